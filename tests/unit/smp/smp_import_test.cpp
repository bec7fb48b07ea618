/*
 * Checks the import of GIFTI statistic arrays into a surface map file, from images built in memory
 * and once through the dispatcher from a file on disk. The fixture answers number prompts from a
 * queue and records their texts, so a test can tell whether a parameter came from metadata or was
 * asked for. Arrays are checked first, then parameters are gathered, then the .smp file is
 * written, and last the host may load it. The tests follow that order and check what a stop at
 * each stage leaves behind.
 */
#include "smp/smp_import.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/file_kinds.h"
#include "import_test_images.h"
#include "plugin/import_dispatcher.h"
#include "smp/smp_codec.h"
#include "smp_host_fixture.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// A metadata entry to plant in a test array. Null and empty text are different cases here, and
// addMeta keeps them apart.
struct Meta {
  const char* name;   // null: an entry without a name
  const char* value;  // null: an entry without a value
};

TestArray statistic(int intent, std::vector<double> values = {0.5, -1.5, 2.25, 4.0}) {
  // The length is taken before values is moved from; afterwards the vector could no longer be
  // relied on to give it. It becomes the single dimension, so four values mean four vertices.
  const int n = static_cast<int>(values.size());
  return {intent, NIFTI_TYPE_FLOAT32, {n}, std::move(values)};
}

// Adds metadata to array i as the entries are given, empty names and values included.
void addMeta(gifti_image& image, int i, const std::vector<Meta>& entries) {
  giiMetaData& meta = image.darray[i]->meta;
  // Entries the array already has are left alone; the new ones start at this index.
  const int first = meta.length;
  // Added under names of their own, then named: gifticlib adds no name twice.
  for (const Meta& e : entries) {
    const std::string unique = "entry" + std::to_string(meta.length);
    // The assertion returns from this helper alone, so the calling test goes on after a failure
    // here. A null value is added as empty text first and replaced in the second pass.
    ASSERT_EQ(gifti_add_to_meta(&meta, unique.c_str(), e.value != nullptr ? e.value : "", 0), 0);
  }
  for (size_t k = 0; k < entries.size(); ++k) {
    const Meta& e = entries[k];
    const int at = first + static_cast<int>(k);
    // gifticlib releases these strings with free, so the replacement has to come from strdup and
    // the old string is freed here.
    std::free(meta.name[at]);
    meta.name[at] = e.name != nullptr ? strdup(e.name) : nullptr;
    if (e.value == nullptr) {
      std::free(meta.value[at]);
      // Set to null after the free, or the library would free the same block again along with the
      // image.
      meta.value[at] = nullptr;
    }
  }
}

class SMPImport : public MapsHostTest {
 protected:
  void SetUp() override {
    MapsHostTest::SetUp();
    // The number input answers from the queue and notes every prompt.
    ardanis::setFloatInputFallback([this](const std::string& prompt) -> std::optional<float> {
      // The prompt is noted before the queue is looked at, so a prompt that ends in a cancel is
      // counted too.
      prompts_.push_back(prompt);
      // An empty queue plays the user who cancels: a test that queues too few answers gets a
      // failed import, not a default of 0.
      if (answers_.empty()) return std::nullopt;
      const float answer = answers_.front();
      answers_.pop_front();
      return answer;
    });
  }

  // Imports as if the image had been read from s1.func.gii in the test folder. The name serves to
  // derive the output, s1.func.smp, which the tests then look for.
  bool import(const gifti_image& image, bool report = false, bool open = false) {
    return importSurfaceMapsFromGifti(image, path("s1.func.gii"), report, open);
  }

  SMPFile written() const {
    // EXPECT is used since ASSERT cannot stand in a function that returns a value. After a failed
    // read the caller gets whatever m holds, so its own checks are likely to fail as well.
    SMPFile m;
    EXPECT_EQ(decodeSMPFile(path("s1.func.smp"), m), SMPReadStatus::Ok);
    return m;
  }

  // Looks for a whole line, unlike loggedContaining, which is satisfied by a part of one.
  static bool logged(const std::string& line) {
    for (const std::string& l : ardanis::logLines()) {
      if (l == line) return true;
    }
    return false;
  }

  static bool loggedContaining(const std::string& part) {
    for (const std::string& line : ardanis::logLines()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  // Answers still to be given, front first. Tests that loop over cases refill the queue for each
  // case, since leftovers would answer the next one's prompts.
  std::deque<float> answers_;
  // Prompts in the order they were shown. It grows over the whole test unless a case clears it.
  std::vector<std::string> prompts_;
};

const char* const kFirstPrompt =
    "Please enter the first degrees of freedom parameter (see manual for help)";
// The blank at the end belongs to the expected text.
const char* const kSecondPrompt = "Please enter the second degrees of freedom parameter ";

// Runs one array per intent without metadata, so needed parameters have to come from prompts.
// Answers are cut towards zero: -5.5 gives -5 and 12.9 gives 12. An array without an intent
// becomes type 14, while p-value and chi-square arrays both become type 1 under the t-test name,
// the first without a prompt and the second with one.
TEST_F(SMPImport, EachIntentGivesItsMapTypeNameAndPrompts) {
  const struct {
    int intent;
    std::vector<float> answers;
    int32_t mapType;
    const char* name;
    size_t prompts;
    int32_t df1, df2;
  } cases[] = {
      {NIFTI_INTENT_NONE, {7.0f}, 14, "NIFTI_INTENT_CHI", 1, 7, 0},
      {NIFTI_INTENT_CORREL, {30.0f}, 2, "NIFTI_INTENT_CORREL", 1, 30, 0},
      {NIFTI_INTENT_TTEST, {-5.5f}, 1, "NIFTI_INTENT_TTEST", 1, -5, 0},
      {NIFTI_INTENT_FTEST, {3.0f, 40.0f}, 4, "NIFTI_INTENT_FTEST", 2, 3, 40},
      {NIFTI_INTENT_ZSCORE, {}, 5, "NIFTI_INTENT_ZSCORE", 0, 0, 0},
      {NIFTI_INTENT_BETA, {2.0f, 12.9f}, 15, "NIFTI_INTENT_BETA", 2, 2, 12},
      {NIFTI_INTENT_PVAL, {}, 1, "NIFTI_INTENT_TTEST", 0, 0, 0},
      {NIFTI_INTENT_CHISQ, {9.99f}, 1, "NIFTI_INTENT_TTEST", 1, 9, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.intent);
    ardanis::clearLog();
    // One fixture serves all the cases, so prompts and log lines of the case before have to go.
    prompts_.clear();
    answers_.assign(c.answers.begin(), c.answers.end());
    GiftiImagePtr image = makeImage({statistic(c.intent)});
    ASSERT_TRUE(import(*image));
    EXPECT_EQ(prompts_.size(), c.prompts);
    const std::vector<std::string> expected = {kFirstPrompt, kSecondPrompt};
    // The expected list is the first c.prompts texts of the pair, so a lone prompt has to be the
    // first one. The count in the table can be 2 at most.
    EXPECT_EQ(prompts_, std::vector<std::string>(expected.begin(), expected.begin() + c.prompts));

    const SMPFile m = written();
    EXPECT_EQ(m.FileVersion, 5);
    EXPECT_EQ(m.NrOfVertices, 4);
    EXPECT_EQ(m.NrOfMaps, 1);
    EXPECT_EQ(m.SurfaceFileName, "untitled.srf");
    // Stops the test before Maps[0] is read from an empty vector.
    ASSERT_EQ(m.Maps.size(), 1u);
    const SMPMap& map = m.Maps[0];
    EXPECT_EQ(map.MapType, c.mapType);
    EXPECT_EQ(map.MapName, c.name);
    EXPECT_EQ(map.DF1, c.df1);
    EXPECT_EQ(map.DF2, c.df2);
    EXPECT_EQ(mapValues(map), (std::vector<float>{0.5f, -1.5f, 2.25f, 4.0f}));
    // The display defaults of every imported map.
    EXPECT_EQ(map.ClusterSize, 25);
    EXPECT_EQ(map.EnableClusterCheck, 1);
    EXPECT_EQ(map.ThresholdMin, 2.282f);
    EXPECT_EQ(map.ThresholdMax, 8.0f);
    EXPECT_EQ(map.ContrastXRCMaps, 1);
    EXPECT_EQ(map.Version5Setting, 3);
    EXPECT_EQ(map.CortexBonferroni, 0);
    EXPECT_EQ(map.CriticalValueColor.red, 192);
    EXPECT_EQ(map.MaximumValueColor.green, 192);
    EXPECT_EQ(map.CriticalValueColor2.blue, 128);
    EXPECT_EQ(map.MaximumValueColor2.green, 128);
    EXPECT_EQ(map.MaximumValueColor2.blue, 255);
    EXPECT_EQ(map.UseVMPColor, 0);
    EXPECT_EQ(map.Version5Text, "<default>");
    EXPECT_EQ(map.TransparentColorFactor, 1.0f);
    EXPECT_EQ(ardanis::logLines().back(), "SMP saved as:\n" + path("s1.func.smp"));
  }
}

// A usable number in intent_p1 or intent_p2 replaces the prompt. The log shows it before it is
// cut: "27.9" is logged as 27.900000 and stored as 27. Range is judged after cutting, so
// -2147483648.9 still fits as the lowest 32-bit value, while 1e10 does not and leads to a prompt.
// When a name occurs twice the later entry counts even if it is unusable: 5 followed by x asks the
// user.
TEST_F(SMPImport, MetadataGivesTheParametersWhereItHoldsUsableNumbers) {
  const struct {
    const char* what;
    int intent;
    std::vector<Meta> meta;
    std::vector<float> answers;
    // An F-test with a first parameter alone expects 0 here: the missing second one stays 0 and is
    // not asked for.
    size_t prompts;
    // The lowest 32-bit value is spelt -2147483647 - 1 in the table, because 2147483648 does not
    // fit an int before the minus sign is applied.
    int32_t df1, df2;
    // Null where the case checks no log line.
    const char* logged;
  } cases[] = {
      {"decimal",
       NIFTI_INTENT_TTEST,
       {{"intent_p1", "27.9"}},
       {},
       0,
       27,
       0,
       "Found distribution parameter 1: '27.900000' of intent 'T-statistic'"},
      {"first only",
       NIFTI_INTENT_FTEST,
       {{"intent_p1", "3"}},
       {},
       0,
       3,
       0,
       "Found distribution parameter 1: '3.000000' of intent 'F-statistic'"},
      {"both",
       NIFTI_INTENT_FTEST,
       {{"intent_p2", "40"}, {"intent_p1", "3"}},
       {},
       0,
       3,
       40,
       "Found distribution parameter 2: '40.000000' of intent 'F-statistic'"},
      {"later entry wins",
       NIFTI_INTENT_TTEST,
       {{"intent_p1", "5"}, {"intent_p1", "8"}},
       {},
       0,
       8,
       0,
       "Found distribution parameter 1: '8.000000' of intent 'T-statistic'"},
      {"unnamed entry skipped",
       NIFTI_INTENT_TTEST,
       {{nullptr, "5"}, {"intent_p1", "6"}},
       {},
       0,
       6,
       0,
       "Found distribution parameter 1: '6.000000' of intent 'T-statistic'"},
      {"blanks around", NIFTI_INTENT_TTEST, {{"intent_p1", " 12 "}}, {}, 0, 12, 0, nullptr},
      {"most negative",
       NIFTI_INTENT_TTEST,
       {{"intent_p1", "-2147483648.9"}},
       {},
       0,
       -2147483647 - 1,
       0,
       nullptr},
      {"not a number",
       NIFTI_INTENT_TTEST,
       {{"intent_p1", "nan"}},
       {4.0f},
       1,
       4,
       0,
       "Distribution parameter 1 of DataArray 1 is not a usable number: 'nan'"},
      {"beyond 32 bits",
       NIFTI_INTENT_TTEST,
       {{"intent_p1", "1e10"}},
       {4.0f},
       1,
       4,
       0,
       "Distribution parameter 1 of DataArray 1 is not a usable number: '1e10'"},
      {"empty",
       NIFTI_INTENT_TTEST,
       {{"intent_p1", ""}},
       {4.0f},
       1,
       4,
       0,
       "Distribution parameter 1 of DataArray 1 is not a usable number: ''"},
      {"missing value",
       NIFTI_INTENT_TTEST,
       {{"intent_p1", nullptr}},
       {4.0f},
       1,
       4,
       0,
       "Distribution parameter 1 of DataArray 1 is not a usable number: ''"},
      {"trailing text", NIFTI_INTENT_TTEST, {{"intent_p1", "3 dof"}}, {4.0f}, 1, 4, 0, nullptr},
      {"unusable later entry",
       NIFTI_INTENT_TTEST,
       {{"intent_p1", "5"}, {"intent_p1", "x"}},
       {4.0f},
       1,
       4,
       0,
       nullptr},
      // Without a first parameter both are asked for; the answer takes the place of the second.
      {"second only", NIFTI_INTENT_FTEST, {{"intent_p2", "9"}}, {3.0f, 40.0f}, 2, 3, 40, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ardanis::clearLog();
    prompts_.clear();
    answers_.assign(c.answers.begin(), c.answers.end());
    GiftiImagePtr image = makeImage({statistic(c.intent)});
    // Entries go in after the image is made and in table order, which the cases with repeated
    // names depend on.
    addMeta(*image, 0, c.meta);
    ASSERT_TRUE(import(*image));
    EXPECT_EQ(prompts_.size(), c.prompts);
    const SMPFile m = written();
    ASSERT_EQ(m.Maps.size(), 1u);
    EXPECT_EQ(m.Maps[0].DF1, c.df1);
    EXPECT_EQ(m.Maps[0].DF2, c.df2);
    if (c.logged != nullptr) {
      EXPECT_TRUE(logged(c.logged)) << c.logged;
    }
  }
}

// A "Name" entry names the map; the host's texts are in its code page when
// every name has its characters there.
TEST_F(SMPImport, TheNameMetadataNamesTheMap) {
  const std::string cafe = "caf\xC3\xA9";   // UTF-8
  const std::string snow = "\xE2\x98\x83";  // U+2603, which the code page has not
  // Longer than a map name may be: the "long" case expects the first 254 of these 300 characters.
  const std::string longName(300, 'n');
  const struct {
    const char* what;
    std::vector<std::vector<Meta>> meta;  // per array, two arrays
    std::vector<std::string> names;
    // One name outside the code page switches the whole file to UTF-8. The café name is stored as
    // the single byte E9 when it is alone, but keeps its two bytes C3 A9 when the snowman name is
    // beside it.
    bool utf8Logged;
  } cases[] = {
      {"none", {{}, {}}, {"NIFTI_INTENT_TTEST", "NIFTI_INTENT_ZSCORE"}, false},
      {"both", {{{"Name", "left"}}, {{"Name", "right"}}}, {"left", "right"}, false},
      {"empty or null",
       {{{"Name", ""}}, {{"Name", nullptr}}},
       {"NIFTI_INTENT_TTEST", "NIFTI_INTENT_ZSCORE"},
       false},
      {"the last", {{{"Name", "a"}, {"Name", "b"}}, {}}, {"b", "NIFTI_INTENT_ZSCORE"}, false},
      {"other case", {{{"name", "a"}}, {}}, {"NIFTI_INTENT_TTEST", "NIFTI_INTENT_ZSCORE"}, false},
      {"code page", {{{"Name", cafe.c_str()}}, {}}, {"caf\xE9", "NIFTI_INTENT_ZSCORE"}, false},
      {"not in the code page",
       {{{"Name", cafe.c_str()}}, {{"Name", snow.c_str()}}},
       {cafe, snow},
       true},
      {"long",
       {{{"Name", longName.c_str()}}, {}},
       {std::string(254, 'n'), "NIFTI_INTENT_ZSCORE"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ardanis::clearLog();
    // One answer is enough for both arrays: the t-test asks for one parameter and the z-score for
    // none.
    answers_.assign({30.0f});
    GiftiImagePtr image =
        makeImage({statistic(NIFTI_INTENT_TTEST), statistic(NIFTI_INTENT_ZSCORE)});
    addMeta(*image, 0, c.meta[0]);
    addMeta(*image, 1, c.meta[1]);
    ASSERT_TRUE(import(*image));
    const SMPFile m = written();
    ASSERT_EQ(m.Maps.size(), 2u);
    EXPECT_EQ(m.Maps[0].MapName, c.names[0]);
    EXPECT_EQ(m.Maps[1].MapName, c.names[1]);
    EXPECT_EQ(loggedContaining("Map names written in UTF-8"), c.utf8Logged);
  }
}

TEST_F(SMPImport, ACancelledOrUnusableAnswerEndsTheImportWithNothingWritten) {
  const struct {
    const char* what;
    std::vector<float> answers;
    // For the first case, answers 1 and 2 serve the first array and 3 the second array's first
    // prompt. The fourth prompt finds the queue empty, and the third array is not reached.
    size_t prompts;
  } cases[] = {
      // The second prompt of the second of three F-test arrays.
      {"second prompt cancelled", {1.0f, 2.0f, 3.0f}, 4},
      {"first prompt cancelled", {}, 1},
      {"answer beyond 32 bits", {1e10f}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ardanis::clearLog();
    prompts_.clear();
    answers_.assign(c.answers.begin(), c.answers.end());
    GiftiImagePtr image = makeImage({statistic(NIFTI_INTENT_FTEST), statistic(NIFTI_INTENT_FTEST),
                                     statistic(NIFTI_INTENT_FTEST)});
    EXPECT_FALSE(import(*image));
    EXPECT_EQ(prompts_.size(), c.prompts);
    EXPECT_EQ(ardanis::logLines().back(), "Distribution parameters missing.");
    // The first array of the first case was already complete, yet no file with that one map may be
    // left.
    EXPECT_FALSE(fs::exists(path("s1.func.smp")));
  }
  // The log was last cleared at the start of the final case, so this sees the lines of the 1e10
  // answer alone. That case has to stay last in the table.
  EXPECT_TRUE(loggedContaining("is not usable"));
}

TEST_F(SMPImport, EveryArrayIsCheckedBeforeAnythingIsAskedOrWritten) {
  TestArray wide = statistic(NIFTI_INTENT_TTEST, {1, 2, 3, 4, 5, 6, 7, 8});
  // statistic gave this array the single dimension 8. As 4 by 2 it has as many rows as the others
  // have vertices, but two values for each.
  wide.dims = {4, 2};
  // No values means a first dimension of 0, so this array would set a vertex count of zero.
  TestArray empty = statistic(NIFTI_INTENT_TTEST, {});
  const struct {
    const char* what;
    std::vector<TestArray> arrays;
    int broken;  // array whose nvals or data are spoilt, or -1
    // The log counts arrays from one, so broken index 2 is reported as DataArray 3.
    const char* named;
  } cases[] = {
      {"too few values", {statistic(3), statistic(3, {1, 2, 3})}, -1, "DataArray 2"},
      {"two values per vertex", {statistic(3), wide}, -1, "DataArray 2"},
      {"first array two per vertex", {wide, statistic(3)}, -1, "DataArray 1"},
      {"no vertices", {empty, statistic(3)}, -1, "DataArray 1"},
      {"counts that disagree", {statistic(3), statistic(3), statistic(3)}, 2, "DataArray 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ardanis::clearLog();
    prompts_.clear();
    GiftiImagePtr image = makeImage(c.arrays);
    // Now nvals says 5 while the dimension and the data hold 4; trusting nvals would read beyond
    // the data.
    if (c.broken >= 0) image->darray[c.broken]->nvals = 5;
    EXPECT_FALSE(import(*image));
    ASSERT_FALSE(ardanis::logLines().empty());
    const std::string& line = ardanis::logLines().back();
    EXPECT_EQ(line.rfind("GIFTI surface map not imported: ", 0), 0u) << line;
    EXPECT_NE(line.find(c.named), std::string::npos) << line;
    // These are t-test arrays without metadata, which would ask for a parameter. No prompt
    // therefore proves that the checks come first, even when a later array is the bad one.
    EXPECT_TRUE(prompts_.empty());
    EXPECT_FALSE(fs::exists(path("s1.func.smp")));
  }

  // No data at all behind an array that claims values.
  GiftiImagePtr image = makeImage({statistic(3), statistic(3)});
  std::free(image->darray[1]->data);
  // Besides making the case, the null keeps the image's own cleanup from freeing the block a
  // second time. nvals still claims four values.
  image->darray[1]->data = nullptr;
  EXPECT_FALSE(import(*image));
  EXPECT_NE(ardanis::logLines().back().find("DataArray 2"), std::string::npos);
}

TEST_F(SMPImport, OtherNumberTypesAreConvertedAndLongerArraysCut) {
  TestArray column = statistic(NIFTI_INTENT_ZSCORE, {1, 2, 3, 4});
  // Two dimensions are accepted when the second is 1, in contrast to the 4 by 2 array that is
  // refused above.
  column.dims = {4, 1};
  // All four integers are exact as floats, 2000000 being well under 2^24, so they can be compared
  // for equality after conversion.
  TestArray integers = {NIFTI_INTENT_ZSCORE, NIFTI_TYPE_INT32, {4}, {-3, 0, 7, 2000000}};
  // 0.1 and 1e-3 have no exact binary form; the expected values are those doubles rounded to
  // float.
  TestArray doubles = {NIFTI_INTENT_ZSCORE, NIFTI_TYPE_FLOAT64, {4}, {0.1, 1e-3, -2.5, 1e30}};
  // The first array fixes the vertex count at 4, so the last two of these six values are dropped.
  // A shorter array would be refused instead of filled up.
  TestArray longer = statistic(NIFTI_INTENT_ZSCORE, {9, 8, 7, 6, 5, 4});
  GiftiImagePtr image = makeImage({column, integers, doubles, longer});
  ASSERT_TRUE(import(*image));
  const SMPFile m = written();
  ASSERT_EQ(m.Maps.size(), 4u);
  EXPECT_EQ(mapValues(m.Maps[0]), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(mapValues(m.Maps[1]), (std::vector<float>{-3, 0, 7, 2000000}));
  EXPECT_EQ(mapValues(m.Maps[2]), (std::vector<float>{0.1f, 1e-3f, -2.5f, 1e30f}));
  EXPECT_EQ(mapValues(m.Maps[3]), (std::vector<float>{9, 8, 7, 6}));
}

TEST_F(SMPImport, AnImageOfMoreArraysThanAMapFileHoldsIsRefused) {
  const int dims[1] = {4};
  // 32768 is one more than the largest 16-bit signed number, the type of NrOfMaps; cast without a
  // check it would turn negative. Z-score arrays need no parameters, so no prompt can end the
  // import first.
  GiftiImagePtr image(
      gifti_create_image(32768, NIFTI_INTENT_ZSCORE, NIFTI_TYPE_FLOAT32, 1, dims, 1));
  ASSERT_TRUE(image);
  EXPECT_FALSE(import(*image));
  EXPECT_EQ(ardanis::logLines().back(),
            "GIFTI surface map not imported: The file holds 32768 data arrays; a surface map "
            "file holds at most 32767.");
  EXPECT_FALSE(fs::exists(path("s1.func.smp")));
}

TEST_F(SMPImport, AFailedWriteIsLoggedAndFalse) {
  // A folder holds the output name, so the file cannot be put in place.
  fs::create_directory(path("s1.func.smp"));
  GiftiImagePtr image = makeImage({statistic(NIFTI_INTENT_ZSCORE)});
  EXPECT_FALSE(import(*image));
  EXPECT_EQ(ardanis::logLines().back(), "SMP file not saved:\n" + path("s1.func.smp"));
  // Nothing may be left inside the folder by the failed write.
  EXPECT_TRUE(fs::is_empty(path("s1.func.smp")));
}

TEST_F(SMPImport, WithoutOpenTheHostIsNotTouched) {
  openTetrahedron();
  // Gives the host maps of its own, so that a replacement by the import would show in the current
  // file name.
  loadMaps(writeTetrahedronMaps("old.smp").FileName);
  GiftiImagePtr image = makeImage({statistic(NIFTI_INTENT_ZSCORE)});
  ASSERT_TRUE(import(*image, true, false));
  EXPECT_EQ(ardanis::currentMapsFileName(), path("old.smp"));
  EXPECT_TRUE(ardanis::mapLoadRequests().empty());
  // The report follows the saved line.
  const std::vector<std::string>& log = ardanis::logLines();
  // Guards the index below: with fewer than two lines, log.size() - 2 would wrap round to a huge
  // unsigned number or miss the saved line.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "SMP saved as:\n" + path("s1.func.smp"));
  EXPECT_EQ(log.back().rfind("\nSMP filename: \n" + path("s1.func.smp"), 0), 0u);
}

TEST_F(SMPImport, OpenHandsTheMapsOverAndLoadsTheirFile) {
  openTetrahedron();
  GiftiImagePtr image = makeImage({statistic(NIFTI_INTENT_FTEST), statistic(NIFTI_INTENT_ZSCORE)});
  // Both parameters are in the metadata, so the F-test needs no answers and the values 3 and 40
  // can be followed into the host's map.
  addMeta(*image, 0, {{"intent_p1", "3"}, {"intent_p2", "40"}});
  ASSERT_TRUE(import(*image, false, true));
  EXPECT_EQ(ardanis::mapLoadRequests(), std::vector<std::string>{path("s1.func.smp")});
  const std::vector<ardanis::HostMapInfo> maps = ardanis::currentMaps();
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(maps[0].name, "NIFTI_INTENT_FTEST");
  EXPECT_EQ(maps[0].df1, 3);
  EXPECT_EQ(maps[0].df2, 40);
  EXPECT_EQ(maps[1].mapType, 5);
  // The values are read from the host and not from the file, which shows that the maps arrived
  // there.
  EXPECT_EQ(maps[1].values, (std::vector<float>{0.5f, -1.5f, 2.25f, 4.0f}));
  EXPECT_TRUE(ardanis::messageBoxes().empty());
}

TEST_F(SMPImport, OpenWithoutAFittingSurfaceKeepsTheFileAndFails) {
  GiftiImagePtr image = makeImage({statistic(NIFTI_INTENT_ZSCORE)});
  // No surface is open, so the map's four vertices match nothing. The file is written before the
  // host is tried, which is why it still exists although the result is false.
  EXPECT_FALSE(import(*image, false, true));
  EXPECT_EQ(ardanis::messageBoxes(),
            std::vector<std::string>{"The number of vertices of the map is not equal to number "
                                     "of vertices in surface. Process terminated."});
  EXPECT_TRUE(fs::exists(path("s1.func.smp")));
  EXPECT_TRUE(ardanis::mapLoadRequests().empty());
}

TEST_F(SMPImport, AFileTheHostCannotLoadIsShownAndTheImportStands) {
  openTetrahedron();
  // The surface fits this time and just the host's load fails. That is reported in a message box
  // but the result stays true, unlike the vertex mismatch above.
  ardanis::refuseMapLoads(true);
  GiftiImagePtr image = makeImage({statistic(NIFTI_INTENT_ZSCORE)});
  EXPECT_TRUE(import(*image, false, true));
  EXPECT_EQ(
      ardanis::messageBoxes(),
      std::vector<std::string>{"Surface map (SMP) could not be loaded on current surface (SRF)."});
}

TEST_F(SMPImport, TheDispatcherTakesStatisticFilesHere) {
  // A label array next to a t-statistic array: both become t maps.
  GiftiImagePtr image = makeImage({labelArray({1, 2, 1, 2}), statistic(NIFTI_INTENT_TTEST)});
  // With a parameter in each array's metadata no prompt comes up. The label array needs one too,
  // since it is treated as a t-test.
  addMeta(*image, 0, {{"intent_p1", "10"}});
  addMeta(*image, 1, {{"intent_p1", "11"}});
  const std::string file = path("s1.func.gii");
  // gifti_write_image returns 0 on success, and the last argument asks for the data to be written
  // along with the header. This test needs a real file, because the dispatcher reads the one
  // chosen in the dialog.
  ASSERT_EQ(gifti_write_image(image.get(), file.c_str(), 1), 0);
  ardanis::queueFileAnswer(file);
  ASSERT_TRUE(importFromGifti(kSMPFileType, false, false, false, false));
  EXPECT_EQ(ardanis::fileDialogRequests()[0].title, "Please select the GIFTI statistical file");
  // The dispatcher adds its own line after the importer's, so the saved line is no longer the last
  // one.
  EXPECT_EQ(ardanis::logLines().back(), "GIFTI surface map successfully imported.");
  const SMPFile m = written();
  ASSERT_EQ(m.Maps.size(), 2u);
  EXPECT_EQ(m.Maps[0].MapType, 1);
  EXPECT_EQ(m.Maps[0].MapName, "NIFTI_INTENT_TTEST");
  EXPECT_EQ(m.Maps[0].DF1, 10);
  // Label keys become plain float values, in the same vertex order.
  EXPECT_EQ(mapValues(m.Maps[0]), (std::vector<float>{1, 2, 1, 2}));
  EXPECT_EQ(m.Maps[1].DF1, 11);
}

}  // namespace
}  // namespace varnel
