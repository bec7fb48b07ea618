/*
 * Tests the way from a GIFTI label image to a patch file and on to the host. Most tests build an
 * image in memory, import it and decode the written .poi file, comparing its records with expected
 * ones. The label table decides which patches there are, the label array which vertices they get,
 * and a node-index array, if present, turns positions into vertex numbers. Failures are judged by
 * the log, the message boxes and the absence of a file. The last test sends exported patches
 * through the dispatcher and back.
 */
#include "poi/poi_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/file_kinds.h"
#include "host/stand_in/ardanis_host_poi.h"
#include "host/stand_in/ardanis_host_srf.h"
#include "icosphere.h"
#include "import_test_images.h"
#include "plugin/import_dispatcher.h"
#include "poi/label_patches.h"
#include "poi/poi_codec.h"
#include "poi/poi_export.h"
#include "poi_test_models.h"
#include "srf/srf_codec.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// This dialog appears only when the labels come with node indices and no surface is open in the
// host.
const char* const kSurfaceDialog =
    "Please select the Ardanis surface file where this POI belongs to";

// Values are given as doubles so that one helper serves every datatype, including numbers such as
// 3e9 that do not fit 32 bits. The row count is taken before the vector is moved from.
TestArray nodeArray(std::vector<double> nodes, int datatype = NIFTI_TYPE_INT32) {
  const int rows = static_cast<int>(nodes.size());
  return {NIFTI_INTENT_NODE_INDEX, datatype, {rows}, std::move(nodes)};
}

// Labels 3, 3, 7, 3, 7; keys 3 (orange) and 7 (blue, but transparent).
GiftiImagePtr threesAndSevens(std::vector<TestArray> arrays) {
  GiftiImagePtr image = makeImage(arrays);
  setLabelTable(*image, {{3, 1.0f, 0.5f, 0.0f, 1.0f}, {7, 0.0f, 0.0f, 1.0f, 0.0f}});
  return image;
}

class POIImport : public ImportHostTest {
 protected:
  // The patches the import wrote for the GIFTI file `name`.
  POIFile written(const std::string& name) {
    // If decoding fails, the test is marked as failed and the empty record set is returned, so a
    // caller that indexes Records should check their number first.
    POIFile m;
    EXPECT_TRUE(decodePOIFile(path(name), m)) << name;
    return m;
  }
  // A surface file of 162 vertices.
  std::string surfaceFile(const std::string& name) {
    // An icosphere of level n has 10 * 4^n + 2 vertices: level 2 gives 162, and level 0 gives the
    // 12 used further down.
    const std::string file = path(name);
    EXPECT_TRUE(encodeSRFFile(varnel::icosphere(2), file));
    return file;
  }
  void openSurface(const std::string& file) {
    std::string error;
    ASSERT_TRUE(ardanis::openSurface(file, error)) << error;
  }
};

// Without node indices a label's position is its vertex, so five labels mean a mesh of five
// vertices and no surface has to be asked for. Only the last extension is exchanged:
// dense.label.gii becomes dense.label.poi.
TEST_F(POIImport, DenseLabelsMakeOnePatchPerEntryOfTheirPositions) {
  GiftiImagePtr image = threesAndSevens({labelArray({3, 3, 7, 3, 7})});
  ASSERT_TRUE(importPOIFromGifti(*image, path("dense.label.gii"), false, false));
  EXPECT_EQ(ardanis::logLines(),
            (std::vector<std::string>{"Determine number of mesh vertices...",
                                      "Number of mesh vertices equal to number of POI nodes: 5",
                                      "POI saved as:\n" + path("dense.label.poi")}));
  EXPECT_TRUE(ardanis::fileDialogRequests().empty());
  const POIFile m = written("dense.label.poi");
  EXPECT_EQ(m.FileVersion, 2);
  // The mesh name in the file is a pair of quotation marks, not an empty text.
  EXPECT_EQ(m.FromMeshFile, "\"\"");
  EXPECT_EQ(m.NrOfMeshVertices, 5);
  EXPECT_EQ(m.NrOfPOIMTCs, 0);
  ASSERT_EQ(m.NrOfPOIs, 2);
  // Half of 255 is 127.5 and rounds up to 128, so orange becomes 255 * 65536 + 128 * 256 =
  // 16744448. Entry 7 is blue with alpha 0, and a fully transparent entry gets colour 0.
  EXPECT_TRUE(samePatches(m.Records[0], testPatch("label3", 255 * 65536 + 128 * 256, {0, 1, 3})));
  EXPECT_TRUE(samePatches(m.Records[1], testPatch("label7", 0, {2, 4})));
}

// The vertex count is sought in a fixed order: the open surface, a surface chosen in the dialog,
// the file's metadata, and last the number of labels, here 5. The metadata value counts only if it
// is a whole number above the largest index. The largest index is 50, so 51 is accepted and 50 is
// not; blanks around the number do no harm.
TEST_F(POIImport, NodeIndicesTakeTheVertexCountFromASurfaceWhenOneIsHad) {
  const std::string surface = surfaceFile("mesh.srf");
  // This file exists but does not decode, which has to lead to the same fallback as a cancelled
  // dialog.
  std::ofstream(path("broken.srf")) << "not a surface";
  const std::string current =
      "Number of mesh vertices: 162. Please note that it is assumed that the imported POI "
      "belongs to the currently opened surface file.\nIf the files do not belong together, the "
      "location of the POI be incorrect.";
  const std::string fromFile = "Number of mesh vertices: 642, as the file's metadata gives it.";
  const std::string notDetermined = "Number of mesh vertices not determined.";
  // The column line holds the one log line that tells which source won. A value such as 50 or
  // 642.5 is quoted in it, while text that is no number, or a number beyond 2^31-1, is passed over
  // with the plain message.
  const struct {
    const char* what;
    bool currentSurface;
    std::string answer;    // empty: the dialog is cancelled
    const char* meshSize;  // the file's "Number of mesh vertices"; null: none
    int32_t vertices;
    std::string line;
    bool asked;
  } cases[] = {
      {"current surface", true, "", nullptr, 162, current, false},
      {"dialog cancelled", false, "", nullptr, 5, notDetermined, true},
      {"surface chosen", false, surface, nullptr, 162, "Number of mesh vertices: 162", true},
      {"unreadable surface chosen", false, path("broken.srf"), nullptr, 5, notDetermined, true},
      // The host and the user know better than the file.
      {"current surface over the file", true, "", "642", 162, current, false},
      {"surface chosen over the file", false, surface, "642", 162, "Number of mesh vertices: 162",
       true},
      {"the file's when cancelled", false, "", "642", 642, fromFile, true},
      {"the file's when unreadable", false, path("broken.srf"), " 642 ", 642, fromFile, true},
      {"the file's when it holds the largest index", false, "", "51", 51,
       "Number of mesh vertices: 51, as the file's metadata gives it.", true},
      {"below the largest index", false, "", "50", 5,
       "The file's \"Number of mesh vertices\", '50', is no count of at least 51 vertices.", true},
      {"not a whole number", false, "", "642.5", 5,
       "The file's \"Number of mesh vertices\", '642.5', is no count of at least 51 vertices.",
       true},
      {"not a number", false, "", "many", 5, notDetermined, true},
      {"beyond a count", false, "", "3000000000", 5, notDetermined, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The dialog requests are counted for each case, so they must start from none. The surface
    // files on disk stay and are used again.
    ardanis::resetHost();
    ASSERT_TRUE(bindHostCallbacks());
    if (c.currentSurface) openSurface(surface);
    if (!c.answer.empty()) ardanis::queueFileAnswer(c.answer);
    GiftiImagePtr image =
        threesAndSevens({nodeArray({10, 20, 30, 40, 50}), labelArray({3, 3, 7, 3, 7})});
    if (c.meshSize != nullptr) {
      ASSERT_EQ(gifti_add_to_meta(&image->meta, "Number of mesh vertices", c.meshSize, 1), 0);
    }
    ASSERT_TRUE(importPOIFromGifti(*image, path("sparse.gii"), false, false));
    EXPECT_TRUE(logged(c.line)) << c.line;
    // The size is asserted first because the next lines read element 0.
    ASSERT_EQ(ardanis::fileDialogRequests().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(ardanis::fileDialogRequests()[0].title, kSurfaceDialog);
      EXPECT_EQ(ardanis::fileDialogRequests()[0].filter, "*.srf");
    }
    const POIFile m = written("sparse.poi");
    EXPECT_EQ(m.NrOfMeshVertices, c.vertices);
    EXPECT_EQ(m.Records[0].Vertices.values(), (std::vector<int32_t>{10, 20, 40}));
    // The label vertex is the first vertex of the patch.
    EXPECT_EQ(m.Records[0].LabelVertex, 10);
    EXPECT_EQ(m.Records[1].Vertices.values(), (std::vector<int32_t>{30, 50}));
  }
}

// With 12 vertices the highest valid index is 11. The data hold both 11 and 12, so the message
// naming 12 shows that the limit is exact. An open surface and one chosen in the dialog are held
// to the same rule.
TEST_F(POIImport, NodeIndicesASurfaceDoesNotHaveAreRefused) {
  const std::string tetrahedron = path("tet.srf");
  SRFFile small = varnel::icosphere(0);  // 12 vertices
  ASSERT_TRUE(encodeSRFFile(small, tetrahedron));
  for (bool current : {true, false}) {
    SCOPED_TRACE(current);
    ardanis::resetHost();
    ASSERT_TRUE(bindHostCallbacks());
    if (current) {
      openSurface(tetrahedron);
    } else {
      ardanis::queueFileAnswer(tetrahedron);
    }
    GiftiImagePtr image =
        threesAndSevens({nodeArray({0, 11, 12, 1, 2}), labelArray({3, 3, 7, 3, 7})});
    EXPECT_FALSE(importPOIFromGifti(*image, path("far.gii"), false, true));
    EXPECT_EQ(ardanis::messageBoxes(),
              std::vector<std::string>{"Vertex 12 of the label data lies beyond the 12 vertices "
                                       "of the surface.\nCannot convert to POI."});
    EXPECT_FALSE(fs::exists(path("far.poi")));
    // The last argument asks the host to load the result, but the refusal comes before anything is
    // written, so there is nothing to load.
    EXPECT_TRUE(ardanis::patchLoadRequests().empty());
  }
}

// Both arrays are stored in the type under test, and the resulting lists must be the same for
// each. The file of one pass is overwritten by the next.
TEST_F(POIImport, LabelsOfAnyIntegerTypeOrWholeFloatsAreTaken) {
  for (int type : {NIFTI_TYPE_UINT8, NIFTI_TYPE_INT16, NIFTI_TYPE_INT64, NIFTI_TYPE_UINT32,
                   NIFTI_TYPE_FLOAT32, NIFTI_TYPE_FLOAT64}) {
    SCOPED_TRACE(type);
    GiftiImagePtr image =
        threesAndSevens({nodeArray({10, 20, 30, 40, 50}, type), labelArray({3, 3, 7, 3, 7}, type)});
    ASSERT_TRUE(importPOIFromGifti(*image, path("typed.gii"), false, false));
    const POIFile m = written("typed.poi");
    EXPECT_EQ(m.Records[0].Vertices.values(), (std::vector<int32_t>{10, 20, 40}));
    EXPECT_EQ(m.Records[1].Vertices.values(), (std::vector<int32_t>{30, 50}));
  }
}

// Labels and node indices must be whole numbers in the range of a signed 32-bit integer. 3e9 shows
// the difference: it fits the unsigned type it is stored in and is still refused. Each case
// expects exactly one log line, which is why the log is cleared every time.
TEST_F(POIImport, DataThatCannotBeReadEndsTheImportWithNothingWritten) {
  const double big = 5e9;
  const struct {
    const char* what;
    std::vector<TestArray> arrays;
    const char* line;
  } cases[] = {
      {"a fraction",
       {labelArray({3, 2.5, 7}, NIFTI_TYPE_FLOAT32)},
       "GIFTI label data not imported: Value 1 (counted from 0) of the label array, 2.5, is not "
       "a 32-bit integer."},
      {"a label beyond 32 bits",
       {labelArray({3, big}, NIFTI_TYPE_INT64)},
       "GIFTI label data not imported: Value 1 (counted from 0) of the label array, 5e+09, is "
       "not a 32-bit integer."},
      {"a node index beyond 32 bits",
       {nodeArray({1, 3e9}, NIFTI_TYPE_UINT32), labelArray({3, 7})},
       "GIFTI label data not imported: Value 1 (counted from 0) of the node-index array, 3e+09, "
       "is not a 32-bit integer."},
      {"fewer node indices than labels",
       {nodeArray({1, 2}), labelArray({3, 3, 7})},
       "GIFTI label data not imported: The node-index array holds 2 values, fewer than the 3 "
       "needed."},
      {"a negative node index",
       {nodeArray({1, -2, 3}), labelArray({3, 3, 7})},
       "GIFTI label data not imported: The node-index array holds the negative vertex index -2."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ardanis::clearLog();
    GiftiImagePtr image = threesAndSevens(c.arrays);
    EXPECT_FALSE(importPOIFromGifti(*image, path("bad.gii"), false, true));
    EXPECT_EQ(ardanis::logLines(), std::vector<std::string>{c.line});
    EXPECT_TRUE(fs::is_empty(dir_));
  }

  GiftiImagePtr missing = threesAndSevens({labelArray({3, 3, 7})});
  // gifticlib allocates with malloc, so the data are released with free. The pointer is then set
  // to null, as the image would otherwise free the same memory again when it is destroyed.
  std::free(missing->darray[0]->data);
  missing->darray[0]->data = nullptr;
  ardanis::clearLog();
  EXPECT_FALSE(importPOIFromGifti(*missing, path("bad.gii"), false, false));
  EXPECT_EQ(ardanis::logLines(),
            std::vector<std::string>{"GIFTI label data not imported: The data of the label array "
                                     "do not match its dimensions."});
  EXPECT_TRUE(fs::is_empty(dir_));
}

// Node indices alone say nothing about patches. This is told in a message box, unlike unreadable
// data, which go to the log.
TEST_F(POIImport, WithoutLabelsThereIsNothingToConvert) {
  GiftiImagePtr image = makeImage({nodeArray({1, 2, 3})});
  EXPECT_FALSE(importPOIFromGifti(*image, path("none.gii"), false, false));
  EXPECT_EQ(ardanis::messageBoxes(),
            std::vector<std::string>{"No label data found in GIFTI file!\nCannot convert to POI."});
  EXPECT_TRUE(fs::is_empty(dir_));
}

// A channel is scaled by 255, rounded and held to 0 to 255: 0.999 gives 254.745 and so 255, and
// 0.0019 gives 0.4845 and so 0. A channel that is not a number becomes 0. Alpha does not scale the
// colour: exactly 0 makes the whole code 0, while 0.5 or not-a-number leaves it as it is.
TEST(POILabelColor, RoundsHalfUpAndHoldsEveryChannelToAByte) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float rgba[4];
    int32_t code;
  } cases[] = {
      {{1.0f, 0.5f, 0.0f, 1.0f}, 255 * 65536 + 128 * 256},
      {{1.0f, 0.5f, 0.0f, 0.0f}, 0},
      {{0.2f, 0.999f, 0.0019f, 0.5f}, 51 * 65536 + 255 * 256},
      {{nan, 2.0f, -1.0f, 1.0f}, 255 * 256},
      {{1e30f, -1e30f, 0.0f, nan}, 255 * 65536},
  };
  for (const auto& c : cases) EXPECT_EQ(poiColorOfLabel(c.rgba), c.code) << c.rgba[0];
  EXPECT_EQ(poiColorOfLabel(nullptr), 0);
}

TEST_F(POIImport, TheTableDecidesThePatchesWhateverTheLabelsHold) {
  // Label 5 has no entry; key 9 occurs nowhere; key 0 is a patch like any
  // other; keys 2 appear twice; the first label array is not used.
  GiftiImagePtr image = makeImage({labelArray({9, 9, 9, 9, 9, 9}), labelArray({0, 2, 5, 2, 0, 2})});
  // The patches follow the order of these entries, not that of their keys. Both entries with key 2
  // receive the full list 1, 3, 5, and position 2, whose label 5 is missing here, ends up in no
  // patch.
  setLabelTable(*image, {{2, 0.0f, 0.0f, 1.0f, 1.0f},
                         {9, 1.0f, 1.0f, 1.0f, 1.0f},
                         {0, 0.0f, 1.0f, 0.0f, 1.0f},
                         {2, 1.0f, 0.0f, 0.0f, 1.0f}});
  // The text is released before the pointer is cleared, which leaves an entry without a name. Its
  // patch gets an empty name.
  std::free(image->labeltable.label[2]);
  image->labeltable.label[2] = nullptr;
  ASSERT_TRUE(importPOIFromGifti(*image, path("table.gii"), false, false));
  const POIFile m = written("table.poi");
  ASSERT_EQ(m.NrOfPOIs, 4);
  EXPECT_TRUE(samePatches(m.Records[0], testPatch("label2", 255, {1, 3, 5})));
  // The first label array is full of nines, so an empty patch proves that the second one was read.
  // White is 255 * 65536 + 255 * 256 + 255 = 16777215.
  EXPECT_TRUE(samePatches(m.Records[1], testPatch("label9", 16777215, {})));
  EXPECT_TRUE(samePatches(m.Records[2], testPatch("", 255 * 256, {0, 4})));
  EXPECT_TRUE(samePatches(m.Records[3], testPatch("label2", 255 * 65536, {1, 3, 5})));
}

// The keys span the whole 32-bit range, so the distance between two of them can overflow an
// int32_t, and a lookup array with a slot for every value in between would need about 4.3 billion
// slots.
TEST_F(POIImport, KeysFarApartOrAtTheEndsOfTheRangeFindTheirLabels) {
  // A double holds every 32-bit integer exactly, so the extremes reach the label array unchanged.
  const double lowest = std::numeric_limits<int32_t>::min();
  const double highest = std::numeric_limits<int32_t>::max();
  GiftiImagePtr image = makeImage({labelArray({lowest, 5, highest, 5, 1000000, lowest, 6, -5})});
  setLabelTable(*image, {{std::numeric_limits<int32_t>::max(), 1, 1, 1, 1},
                         {std::numeric_limits<int32_t>::min(), 1, 1, 1, 1},
                         {1000000, 1, 1, 1, 1},
                         {5, 1, 1, 1, 1},
                         {-5, 1, 1, 1, 1},
                         {77777777, 1, 1, 1, 1}});
  ASSERT_TRUE(importPOIFromGifti(*image, path("far.gii"), false, false));
  const POIFile m = written("far.poi");
  ASSERT_EQ(m.NrOfPOIs, 6);
  // In table order: the highest key is at position 2, the lowest at 0 and 5, 1000000 at 4, 5 at 1
  // and 3, and -5 at 7. Key 77777777 occurs nowhere, and label 6 at position 6 has no entry.
  const std::vector<std::vector<int32_t>> expected = {{2}, {0, 5}, {4}, {1, 3}, {7}, {}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(m.Records[i].Vertices.values(), expected[i]) << i;
  }
}

// The false leaves the table without colour values, which is a different case from a transparent
// or black entry but ends in the same code 0.
TEST_F(POIImport, ATableWithoutColoursGivesColourZero) {
  GiftiImagePtr image = makeImage({labelArray({1, 2, 1})});
  setLabelTable(*image, {{1, 1, 1, 1, 1}, {2, 1, 1, 1, 1}}, false);
  ASSERT_TRUE(importPOIFromGifti(*image, path("plain.gii"), false, false));
  const POIFile m = written("plain.poi");
  EXPECT_TRUE(samePatches(m.Records[0], testPatch("label1", 0, {0, 2})));
  EXPECT_TRUE(samePatches(m.Records[1], testPatch("label2", 0, {1})));
}

// A directory takes the name of the output. A surface is open, so the host would be ready for the
// patches, and the empty list of load requests can only come from the failed write.
TEST_F(POIImport, AFileThatCannotBeWrittenFailsWithoutAskingTheHost) {
  fs::create_directory(path("taken.poi"));
  openSurface(surfaceFile("mesh.srf"));
  GiftiImagePtr image = threesAndSevens({labelArray({3, 3, 7, 3, 7})});
  testing::internal::CaptureStdout();
  EXPECT_FALSE(importPOIFromGifti(*image, path("taken.gii"), true, true));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error while writing POI file\n");
  EXPECT_EQ(ardanis::logLines().back(), "POI file not saved:\n" + path("taken.poi"));
  EXPECT_FALSE(loggedStarting("POI saved as:"));
  EXPECT_FALSE(loggedStarting("\nPOI filename:"));
  EXPECT_TRUE(ardanis::patchLoadRequests().empty());
  EXPECT_TRUE(fs::is_empty(path("taken.poi")));
}

// The import counts as successful once the file is written. Without a surface the host refuses to
// load it, which brings up a message box but does not change the result; with a surface open the
// same import also makes the patches current.
TEST_F(POIImport, TheHostLoadsTheWrittenFileWhenAskedAndCanSayNo) {
  GiftiImagePtr image = threesAndSevens({labelArray({3, 3, 7, 3, 7})});
  ASSERT_TRUE(importPOIFromGifti(*image, path("open.gii"), true, true));
  EXPECT_EQ(ardanis::patchLoadRequests(), std::vector<std::string>{path("open.poi")});
  EXPECT_EQ(ardanis::messageBoxes(),
            std::vector<std::string>{
                "Patch of interest (POI) could not be loaded on current surface (SRF)."});
  const std::vector<std::string>& log = ardanis::logLines();
  // The size is checked first, since size() - 2 would wrap around on a shorter log.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "POI saved as:\n" + path("open.poi"));
  // rfind with position 0 can match only at the start, so this compares the beginning of the
  // report and leaves its remaining text open.
  EXPECT_EQ(log.back().rfind("\nPOI filename: \n" + path("open.poi") + "\n", 0), 0u);

  ardanis::clearLog();
  openSurface(surfaceFile("mesh.srf"));
  ASSERT_TRUE(importPOIFromGifti(*image, path("open.gii"), false, true));
  EXPECT_TRUE(ardanis::messageBoxes().empty());
  ASSERT_NE(ardanis::currentPatches(), nullptr);
  EXPECT_EQ(ardanis::currentPatches()->FileName, path("open.poi"));
}

// The labels are the UTF-8 texts put into the image and the names are the bytes expected in the
// patch file. convertedNames is true if the names are expected in the code page.
struct NameCase {
  const char* what;
  std::vector<std::string> labels, names;
  bool convertedNames;
  bool blanked = false;
};

// googletest finds this function through the namespace of NameCase and then shows the description
// instead of the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

// Adds the parameter to the import fixture, so the cases share its helpers.
class POINames : public POIImport, public ::testing::WithParamInterface<NameCase> {};

const char* const kUtf8NamesLine =
    "Patch names written in UTF-8: not every name has its characters in the host's code page "
    "(Windows-1252).";
const char* const kBlankedNamesLine =
    "Line ends, tabs and other control characters in patch names written as blanks.";

// The encoding is chosen for the file as a whole: a single name that does not fit Windows-1252
// keeps the others in UTF-8 too, so that one file never mixes the two.
TEST_P(POINames, AreWrittenInTheHostsCodePageWhenAllOfThemFit) {
  const NameCase& c = GetParam();
  GiftiImagePtr image = makeImage({labelArray({1, 2})});
  setLabelTable(*image, {{1, 0, 0, 0, 1}, {2, 0, 0, 0, 1}});
  for (size_t i = 0; i < 2; ++i) {
    std::free(image->labeltable.label[i]);
    // The replacement comes from strdup because the image releases its label texts with free.
    image->labeltable.label[i] = strdup(c.labels[i].c_str());
  }
  ASSERT_TRUE(importPOIFromGifti(*image, path("names.label.gii"), false, false));
  const POIFile m = written("names.label.poi");
  ASSERT_EQ(m.Records.size(), 2u);
  EXPECT_EQ(m.Records[0].NameOfPOI, c.names[0]);
  EXPECT_EQ(m.Records[1].NameOfPOI, c.names[1]);
  const std::vector<std::string>& log = ardanis::logLines();
  // The messages are counted rather than searched for, as each may appear once per import and not
  // once per name.
  EXPECT_EQ(std::count(log.begin(), log.end(), kUtf8NamesLine), c.convertedNames ? 0 : 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), kBlankedNamesLine), c.blanked ? 1 : 0);
}

std::string times(size_t n, const std::string& text) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += text;
  return out;
}

// A name holds at most 255 bytes. In the code page that is 255 of the 300 accented letters. In
// UTF-8 each takes two bytes, so 127 letters fill 254, and the 255th byte stays free because it
// would hold half a letter. Blanks replace control characters one for one: carriage return and
// line feed give two, and the byte 7F gives one.
INSTANTIATE_TEST_SUITE_P(
    Labels, POINames,
    ::testing::Values(NameCase{"accents, a dash and an apostrophe fit",
                               {"r\xC3\xA9gion", "V1 \xE2\x80\x93 left\xE2\x80\x99s"},
                               {"r\xE9gion", "V1 \x96 left\x92s"},
                               true},
                      NameCase{"one Greek letter keeps every name in UTF-8",
                               {"r\xC3\xA9gion", "\xCE\xB1 area"},
                               {"r\xC3\xA9gion", "\xCE\xB1 area"},
                               false},
                      // 300 accented letters are 600 bytes in UTF-8, 300 in the code page.
                      NameCase{"a long name is cut in the code page",
                               {times(300, "\xC3\xA9"), "b"},
                               {times(255, "\xE9"), "b"},
                               true},
                      NameCase{"a long UTF-8 name is cut between two characters",
                               {times(300, "\xC3\xA9"), "\xCE\xB1"},
                               {times(127, "\xC3\xA9"), "\xCE\xB1"},
                               false},
                      // The file's lines hold none, so the import says what it made of them.
                      NameCase{"control characters become blanks",
                               {"two\r\nlines", "tab\there\x7F"},
                               {"two  lines", "tab here "},
                               true,
                               true}));

// The names go from the code page to UTF-8 on export and back on import, so they match only if
// both directions use the same table. The literal is split after \xF6 because the following c
// would be read as another hexadecimal digit.
TEST_F(POIImport, ExportedPatchesComeBackInTheirOrderWithTheirNamesAndColours) {
  POIFile original = threePatches(path("S1.poi"));
  // A host name in its code page comes back byte for byte.
  original.Records[2].NameOfPOI =
      "V1 \x96 Br\xF6"
      "ca\x92s \x80";
  GiftiImagePtr image = buildPOIImage(original);
  ASSERT_TRUE(image);
  const std::string gifti = write(*image, "S1.label.gii");
  // The answer has to be waiting before the dispatcher runs, since this call is given no file
  // name.
  ardanis::queueFileAnswer(gifti);
  ASSERT_TRUE(importFromGifti(kPOIFileType, false, false, false, false));
  EXPECT_EQ(ardanis::logLines().back(), "GIFTI label table successfully imported.");
  const POIFile back = written("S1.label.poi");
  ASSERT_EQ(back.NrOfPOIs, 3);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    POIRecord expected = original.Records[i];
    // The GIFTI file does not carry the info text file, so the imported record has none and the
    // expectation is adjusted.
    expected.InfoTextFile = "";
    // gifticlib reads an empty label text as none, which is an empty name too.
    EXPECT_TRUE(samePatches(back.Records[i], expected));
  }
}

}  // namespace
}  // namespace varnel
