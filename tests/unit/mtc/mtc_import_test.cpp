/*
 * Checks the way from a GIFTI time series to a mesh time course in the host and an MTC file on
 * disk. timeCourseFromImage turns the arrays into a model and needs no surface;
 * importTimeCourseFromGifti also hands the model to the host's current surface, has it saved, and
 * reports or links it when its last two arguments ask for that. Tests that expect an import to
 * succeed must first open a surface with as many vertices as each volume needs. Refusals are
 * judged by the log and by what did not reach the host.
 */
#include "mtc/mtc_import.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "import_test_images.h"
#include "mtc/gifti_mtc_input.h"
#include "mtc/mtc_codec.h"
#include "mtc_test_support.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// One volume as a one-dimensional array. The row count is taken before the values are moved into
// the result, because a moved-from vector need not keep its size.
TestArray series(std::vector<double> values, int datatype = NIFTI_TYPE_FLOAT32) {
  const int rows = static_cast<int>(values.size());
  return {NIFTI_INTENT_TIME_SERIES, datatype, {rows}, std::move(values)};
}

// Makes `count` values rising by one from `first`: counting(3, 5) gives 5, 6, 7.
std::vector<double> counting(int count, double first) {
  std::vector<double> values;
  for (int i = 0; i < count; ++i) values.push_back(first + i);
  return values;
}

class TimeCourseImport : public ImportHostTest {
 protected:
  // Reads back what the import saved. A failed read is noted with EXPECT and an incomplete model
  // is returned, since ASSERT cannot be used in a function that returns a value.
  MTCFile saved(const std::string& name) const {
    MTCFile m;
    EXPECT_EQ(decodeMTCFile(path(name), m), MTCReadStatus::Ok);
    return m;
  }
  // Nothing reached the host and nothing was saved.
  void expectNothingImported() const {
    // Looks at three separate places, the host's time course, the file and the log, so an import
    // that stops halfway is noticed. It relies on the test having used run1.time.gii as its source
    // name.
    EXPECT_FALSE(hostTimeCourse().present);
    EXPECT_FALSE(fs::exists(path("run1.time.mtc")));
    EXPECT_FALSE(loggedStarting("MTC saved as:"));
  }
};

TEST_F(TimeCourseImport, EveryArrayBecomesAVolumeOfTheCurrentSurface) {
  openSurfaceOfVertices(path("S.srf"), 1000);
  // The volumes start at 0, 1000 and 5000, so a value tells both its volume and its vertex. The
  // third array is not a time series by intent, yet it still becomes a volume.
  GiftiImagePtr image = makeImage(
      {series(counting(1000, 0)), series(counting(1000, 1000)), labelArray(counting(1000, 5000))});
  ASSERT_EQ(gifti_add_to_meta(&image->meta, "TimeStep", "2000.000000", 1), 0);
  ASSERT_TRUE(importTimeCourseFromGifti(*image, path("run1.time.gii"), false, false));

  const HostTimeCourse host = hostTimeCourse();
  ASSERT_TRUE(host.present);
  EXPECT_EQ(host.volumes, 3);
  EXPECT_EQ(host.vertices, 1000);
  EXPECT_EQ(host.tr, 2000);
  EXPECT_EQ(host.headerFlag, 1);
  // The host holds one course per vertex: vertex 7 has 0 + 7, 1000 + 7 and 5000 + 7.
  EXPECT_EQ(host.courses[7], (std::vector<float>{7, 1007, 5007}));

  // Only the last extension is replaced.
  const MTCFile m = saved("run1.time.mtc");
  EXPECT_EQ(m.NrOfVolumes, 3);
  EXPECT_EQ(m.NrOfVertices, 1000);
  // The file holds volume after volume, so vertex 7 of the third volume is at 2 * 1000 + 7 = 2007.
  EXPECT_EQ(m.Data[2007], 5007.0f);
  EXPECT_EQ(m.TR, 2000.0f);
  EXPECT_EQ(m.VTCFileName, "<none>");
  EXPECT_EQ(m.PRTFileName, "<none>");
  EXPECT_EQ(ardanis::logLines().back(), "MTC saved as:\n" + path("run1.time.mtc"));
  // The report was not asked for, so its first line must be absent from the log.
  EXPECT_FALSE(loggedStarting("\nMTC filename:"));
}

struct ConversionCase {
  const char* name;
  // Becomes volume 2; volume 1 is the same four floats in every case.
  TestArray second;
  std::vector<float> expected;  // volume 2
};

class TimeCourseConversion : public TimeCourseImport,
                             public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(TimeCourseConversion, TakesTheFirstValuesOfEachArrayAsFloats) {
  openSurfaceOfVertices(path("S.srf"), 4);
  GiftiImagePtr image = makeImage({series({1, 2, 3, 4}), GetParam().second});
  ASSERT_TRUE(importTimeCourseFromGifti(*image, path("run1.time.gii"), false, false));
  const MTCFile m = saved("run1.time.mtc");
  // Skips the four values of volume 1 and compares the rest, so extra values at the end would be
  // noticed as well.
  EXPECT_EQ(std::vector<float>(m.Data.begin() + 4, m.Data.end()), GetParam().expected);
}

// LongerArray has six values where four are needed, and its last two, 5 and 4, are dropped.
// OneColumn is two-dimensional, but a second dimension of 1 still means one value per vertex. 3e20
// is large yet within the range of a 32-bit float.
INSTANTIATE_TEST_SUITE_P(
    Arrays, TimeCourseConversion,
    ::testing::Values(
        ConversionCase{"Float", series({0.5, -1.25, 3e20, 4}), {0.5f, -1.25f, 3e20f, 4}},
        ConversionCase{
            "Double", series({0.5, -1.25, 3, 4}, NIFTI_TYPE_FLOAT64), {0.5f, -1.25f, 3, 4}},
        ConversionCase{"Short", series({-7, 2, 3, 4}, NIFTI_TYPE_INT16), {-7, 2, 3, 4}},
        ConversionCase{"Byte", series({255, 2, 3, 4}, NIFTI_TYPE_UINT8), {255, 2, 3, 4}},
        ConversionCase{"LongerArray", series({9, 8, 7, 6, 5, 4}), {9, 8, 7, 6}},
        ConversionCase{"OneColumn",
                       {NIFTI_INTENT_TIME_SERIES, NIFTI_TYPE_FLOAT32, {4, 1}, {5, 6, 7, 8}},
                       {5, 6, 7, 8}},
        ConversionCase{"OtherIntent", labelArray({1, 2, 3, 4}), {1, 2, 3, 4}}),
    [](const auto& test) { return std::string(test.param.name); });

struct RefusalCase {
  const char* name;
  // A function rather than an image, so that each image is built inside its own running test and
  // not when the parameters are gathered.
  std::function<GiftiImagePtr()> image;
  const char* problem;
};

class TimeCourseRefusal : public TimeCourseImport,
                          public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(TimeCourseRefusal, EndsTheImportNamingTheArray) {
  openSurfaceOfVertices(path("S.srf"), 4);
  GiftiImagePtr image = GetParam().image();
  // Report and link are both asked for, so the single log line also shows that a refused series
  // gets no report.
  EXPECT_FALSE(importTimeCourseFromGifti(*image, path("run1.time.gii"), true, true));
  EXPECT_EQ(ardanis::logLines(), std::vector<std::string>{std::string("GIFTI time series not "
                                                                      "imported: ") +
                                                          GetParam().problem});
  expectNothingImported();
}

// The first array is sound and sets four values per volume, so whatever is wrong lies in volume 2,
// as the expected messages say.
GiftiImagePtr withSecond(TestArray second) { return makeImage({series({1, 2, 3, 4}), second}); }

// Lets a case alter the second array after makeImage has built it properly, for states that
// makeImage's own arguments are not used to describe.
GiftiImagePtr alteredSecond(const std::function<void(giiDataArray&)>& alter) {
  GiftiImagePtr image = withSecond(series({1, 2, 3, 4}));
  alter(*image->darray[1]);
  return image;
}

// Dimensions 4 x 2 give 8 values, two for each of 4 vertices. 1e39 fits a double but not a float,
// whose largest value is about 3.4e38; it is called value 1 because values are counted from 0,
// while volumes are counted from 1. CountsDisagree announces 8 values over a dimension of 4.
INSTANTIATE_TEST_SUITE_P(
    Arrays, TimeCourseRefusal,
    ::testing::Values(
        RefusalCase{"TooShort",
                    [] {
                      return withSecond(series({1, 2, 3}));
                    },
                    "The volume 2 array holds 3 values, fewer than the 4 needed."},
        RefusalCase{"TwoValuesPerVertex",
                    [] {
                      return withSecond(
                          {NIFTI_INTENT_TIME_SERIES, NIFTI_TYPE_FLOAT32, {4, 2}, counting(8, 0)});
                    },
                    "The volume 2 array holds 2 values per vertex, not one."},
        RefusalCase{"NotNumbers",
                    [] {
                      return withSecond({NIFTI_INTENT_TIME_SERIES, NIFTI_TYPE_RGB24, {4}, {}});
                    },
                    "The volume 2 array must hold numbers, not NIFTI_TYPE_RGB24."},
        RefusalCase{"BeyondFloat",
                    [] {
                      return withSecond(series({1, 1e39, 3, 4}, NIFTI_TYPE_FLOAT64));
                    },
                    "The volume 2 array holds value 1 beyond the range of 32-bit floats."},
        RefusalCase{"NoData",
                    [] {
                      return alteredSecond([](giiDataArray& a) {
                        // gifticlib allocates data with the C functions, so it is released with
                        // free. The pointer is then cleared, or the image's own release would free
                        // the same memory again.
                        std::free(a.data);
                        a.data = nullptr;
                      });
                    },
                    "The data of the volume 2 array do not match its dimensions."},
        RefusalCase{"CountsDisagree",
                    [] { return alteredSecond([](giiDataArray& a) { a.nvals = 8; }); },
                    "The data of the volume 2 array do not match its dimensions."},
        RefusalCase{"NoArrays", [] { return makeImage({}); },
                    "The GIFTI file holds no data arrays."},
        RefusalCase{"NoVertices", [] { return makeImage({series({})}); },
                    "The volume 1 array holds no values."}),
    [](const auto& test) { return std::string(test.param.name); });

// The export writes the TR in milliseconds as "TimeStep"; anything that is no
// usable TR leaves the 0 of a new time course.
TEST_F(TimeCourseImport, TheTRIsAPositiveTimeStep) {
  // Blanks around a number are accepted, but other text after it is not, so "2 s" gives 0. "1e39"
  // overflows a float, and "nan" and "inf" are no usable times. Of two entries the later one
  // counts: 1500 then 2000 gives 2000.
  const struct {
    std::vector<const char*> steps;  // "TimeStep" entries, in order
    float tr;
  } cases[] = {
      {{"2000.000000"}, 2000.0f},
      {{" 2.5 "}, 2.5f},
      {{}, 0.0f},
      {{"0.000000"}, 0.0f},
      {{"-2000"}, 0.0f},
      {{"2 s"}, 0.0f},
      {{""}, 0.0f},
      {{"1e39"}, 0.0f},
      {{"nan"}, 0.0f},
      {{"inf"}, 0.0f},
      {{"1500", "2000"}, 2000.0f},
  };
  for (const auto& c : cases) {
    GiftiImagePtr image = makeImage({series({1, 2, 3})});
    // Added under names of their own, then named: gifticlib adds no name twice.
    for (const char* step : c.steps) {
      // The current length makes each name new: entry0, then entry1.
      const std::string unique = "entry" + std::to_string(image->meta.length);
      ASSERT_EQ(gifti_add_to_meta(&image->meta, unique.c_str(), step, 0), 0);
      // Adding has raised the length, so length - 1 is the new entry. Its name is swapped for a
      // strdup copy because gifticlib later frees it.
      std::free(image->meta.name[image->meta.length - 1]);
      image->meta.name[image->meta.length - 1] = strdup("TimeStep");
    }
    MTCFile model;
    std::string problem;
    // No surface is open here: the conversion depends on the image alone.
    ASSERT_TRUE(timeCourseFromImage(*image, path("t.time.gii"), model, problem)) << problem;
    // The text for a failure must not call back() on an empty list, hence "none" for the case
    // without entries.
    EXPECT_EQ(model.TR, c.tr) << (c.steps.empty() ? "none" : c.steps.back());
  }
}

// Float arrays are not copied: the model sees them where the image holds
// them; other types are converted into the model's own values.
TEST_F(TimeCourseImport, FloatVolumesAreTheImagesOwnValues) {
  // The model will point into this image's memory, so the image has to stay alive for as long as
  // the model's volumes are read.
  GiftiImagePtr floats = makeImage({series({1, 2, 3}), series({4, 5, 6})});
  MTCFile model;
  std::string problem;
  ASSERT_TRUE(timeCourseFromImage(*floats, path("f.time.gii"), model, problem)) << problem;
  EXPECT_TRUE(model.Data.empty());
  ASSERT_EQ(model.VolumeViews.size(), 2u);
  // Compares addresses, not values: a copy with equal numbers would fail.
  EXPECT_EQ(model.VolumeViews[1], floats->darray[1]->data);
  EXPECT_EQ(mtcVolume(model, 1)[2], 6.0f);

  GiftiImagePtr mixed = makeImage({series({1, 2, 3}), series({4, 5, 6}, NIFTI_TYPE_FLOAT64)});
  ASSERT_TRUE(timeCourseFromImage(*mixed, path("m.time.gii"), model, problem)) << problem;
  // One double array is enough to make the whole series converted values, including the volume
  // that was float already. The model is the one used above, so this also shows that its old views
  // are dropped.
  EXPECT_TRUE(model.VolumeViews.empty());
  EXPECT_EQ(model.Data, (std::vector<float>{1, 2, 3, 4, 5, 6}));
  // Volumes are counted from 0, so 2 is one past the last of the two and gives null.
  EXPECT_EQ(mtcVolume(model, 2), nullptr);
}

TEST_F(TimeCourseImport, AMissingArrayIsRefusedByItsNumber) {
  openSurfaceOfVertices(path("S.srf"), 4);
  GiftiImagePtr image = makeImage({series({1, 2, 3, 4}), series({1, 2, 3, 4})});
  giiDataArray* second = image->darray[1];
  image->darray[1] = nullptr;
  EXPECT_FALSE(importTimeCourseFromGifti(*image, path("run1.time.gii"), false, false));
  // The array is put back before the image goes out of scope, so that it is freed with the image.
  image->darray[1] = second;
  EXPECT_EQ(ardanis::logLines().back(),
            "GIFTI time series not imported: The volume 2 array is missing.");
  expectNothingImported();
}

TEST_F(TimeCourseImport, MoreValuesThanA32BitCountAreRefusedBeforeAnyIsRead) {
  openSurfaceOfVertices(path("S.srf"), 4);
  GiftiImagePtr image = makeImage({series({1}), series({1})});
  for (int i = 0; i < 2; ++i) {
    giiDataArray& array = *image->darray[i];
    // Announced, not present: the data must not be touched.
    array.dims[0] = (1 << 30) + 1;
    // Each array announces 2^30 + 1 = 1073741825 values, which fits an int. Together they make
    // 2147483650, just above the largest int, 2147483647, so only the total gives them away.
    array.nvals = array.dims[0];
  }
  EXPECT_FALSE(importTimeCourseFromGifti(*image, path("run1.time.gii"), false, false));
  EXPECT_EQ(ardanis::logLines().back(),
            "GIFTI time series not imported: The time series holds 2147483650 values, more than "
            "a time course can hold.");
  expectNothingImported();
}

TEST_F(TimeCourseImport, WithoutACurrentSurfaceOfItsSizeNothingIsSavedOrLogged) {
  GiftiImagePtr image = makeImage({series({1, 2, 3, 4})});
  EXPECT_FALSE(importTimeCourseFromGifti(*image, path("run1.time.gii"), true, true));
  openSurfaceOfVertices(path("S.srf"), 5);
  // The first call had no surface at all; this one has five vertices against the four of the
  // series. Each refusal is told in a message box, which makes two in all, and none goes to the
  // log.
  EXPECT_FALSE(importTimeCourseFromGifti(*image, path("run1.time.gii"), true, true));
  EXPECT_EQ(ardanis::messageBoxes().size(), 2u);
  EXPECT_TRUE(ardanis::logLines().empty());
  expectNothingImported();
}

// A host that answers the save without writing anything.
int saveNothing(const char*) { return 1; }

TEST_F(TimeCourseImport, ASaveThatWroteNothingIsAFailureOverAFileOfTheSameCountsToo) {
  openSurfaceOfVertices(path("S.srf"), 4);
  // Takes the place of the host's save and reports success, so the import can learn only from the
  // disk that no file was written.
  replaceCallback(CallbackId::ktSaveMTCOfCurrentSRF, &saveNothing);
  GiftiImagePtr image = makeImage({series({1, 2, 3, 4})});
  EXPECT_FALSE(importTimeCourseFromGifti(*image, path("run1.time.gii"), false, false));
  EXPECT_EQ(ardanis::logLines().back(), "MTC file not saved:\n" + path("run1.time.mtc"));
  // A file of another run under that name, even of these counts, is not this run's save.
  ardanis::clearLog();
  // Four vertices and one volume are just what the import would save, so the header alone would
  // pass. The failure must come from the file not having changed since before the save.
  MTCBytes().header(1, 4, 1).values({0, 0, 0, 0}).writeTo(path("run1.time.mtc"));
  EXPECT_FALSE(importTimeCourseFromGifti(*image, path("run1.time.gii"), false, false));
  EXPECT_EQ(ardanis::logLines().back(), "MTC file not saved:\n" + path("run1.time.mtc"));
  EXPECT_FALSE(loggedStarting("MTC saved as:"));
}

// A host that writes a correct file of its own layout: our header and values,
// and more after them.
int saveWithATrailer(const char* file) {
  // The two 64-bit zeros add 16 bytes behind the four values, so the file is longer than the one
  // our writer would make for these counts.
  MTCBytes().header(1, 4, 1).values({1, 2, 3, 4}).put<int64_t>(0).put<int64_t>(0).writeTo(file);
  return 1;
}

TEST_F(TimeCourseImport, AHostsSaveOfAnotherLengthIsASave) {
  openSurfaceOfVertices(path("S.srf"), 4);
  replaceCallback(CallbackId::ktSaveMTCOfCurrentSRF, &saveWithATrailer);
  GiftiImagePtr image = makeImage({series({1, 2, 3, 4})});
  // Success here means the file's length is not compared exactly; the header's counts and a fresh
  // file are what matter.
  EXPECT_TRUE(importTimeCourseFromGifti(*image, path("run1.time.gii"), false, false));
  EXPECT_EQ(ardanis::logLines().back(), "MTC saved as:\n" + path("run1.time.mtc"));
}

// Kept at namespace scope because a host call-back is a plain function pointer and cannot capture
// anything. It outlives a test, so the test that uses it clears it first.
std::vector<std::string> linkCalls;
// Notes the file and flags as one text and returns 0, which the import takes as a failed link.
int refuseLink(const char* file, int flags) {
  linkCalls.push_back(std::string(file) + " " + std::to_string(flags));
  return 0;
}

TEST_F(TimeCourseImport, ReportsAndLinksOnlyWhenAsked) {
  openSurfaceOfVertices(path("S.srf"), 4);
  replaceCallback(CallbackId::ktLinkMTCToCurrentSRF, &refuseLink);
  GiftiImagePtr image = makeImage({series({1, 2, 3, 4})});
  linkCalls.clear();
  // The first run asks for neither report nor link, so the refusing call-back is not reached and
  // no message appears.
  ASSERT_TRUE(importTimeCourseFromGifti(*image, path("quiet.time.gii"), false, false));
  EXPECT_TRUE(linkCalls.empty());
  EXPECT_TRUE(ardanis::messageBoxes().empty());

  ardanis::clearLog();
  // A link that fails is told, but the time course was made and saved.
  ASSERT_TRUE(importTimeCourseFromGifti(*image, path("run1.time.gii"), true, true));
  // The link is asked for once, with the name of the saved file and the flags 0.
  EXPECT_EQ(linkCalls, std::vector<std::string>{path("run1.time.mtc") + " 0"});
  EXPECT_EQ(ardanis::messageBoxes(),
            std::vector<std::string>{
                "Mesh time course file (MTC) could not be loaded on current surface file (SRF)."});
  ASSERT_EQ(ardanis::logLines().size(), 2u);
  // The report must begin with the saved file's name, and it comes before the line about the save.
  EXPECT_EQ(ardanis::logLines()[0].rfind("\nMTC filename: \n" + path("run1.time.mtc") + "\n", 0),
            0u);
  EXPECT_EQ(ardanis::logLines()[1], "MTC saved as:\n" + path("run1.time.mtc"));
}

TEST_F(TimeCourseImport, TheSavedFileIsLinkedByTheHost) {
  openSurfaceOfVertices(path("S.srf"), 4);
  GiftiImagePtr image = makeImage({series({1, 2, 3, 4}), series({5, 6, 7, 8})});
  ASSERT_TRUE(importTimeCourseFromGifti(*image, path("run1.time.gii"), false, true));
  EXPECT_TRUE(ardanis::messageBoxes().empty());
  const HostTimeCourse host = hostTimeCourse();
  EXPECT_EQ(host.mtcFileName, path("run1.time.mtc"));
  // Vertex 3 is the last of four: 4 in the first volume and 8 in the second.
  EXPECT_EQ(host.courses[3], (std::vector<float>{4, 8}));
}

}  // namespace
}  // namespace varnel
