/*
 * Checks the conversion of a mesh time course into a GIfTI image and the export of that image to
 * disk. The first group builds images straight from models in memory and inspects arrays, metadata
 * and log. The second runs the whole export, from an MTC file or from the time course the host
 * holds, then reads the written file back with the GIfTI library. Failed exports are judged by the
 * return value, the log and what is found at the output path.
 */
#include "mtc/mtc_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "export_test_support.h"
#include "mtc_test_support.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Copies nvals floats out of the array's untyped data. The array must be of type FLOAT32 and its
// data loaded, since nothing here checks either.
std::vector<float> valuesOf(const giiDataArray& array) {
  const float* data = static_cast<const float*>(array.data);
  return std::vector<float>(data, data + array.nvals);
}

class TimeCourseImage : public ExportHostTest {};

TEST_F(TimeCourseImage, OneTimeSeriesArrayPerVolume) {
  GiftiImagePtr image = buildTimeCourseImage(countingTimeCourse(3, 2, "/data/run1.mtc"));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->numDA, 2);
  EXPECT_EQ(image->compressed, 0);
  EXPECT_EQ(metadataOf(image->meta),
            (std::vector<std::string>{"GIFTI plugin version=1.4", "TimeStep=2000.000000"}));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const giiDataArray& array = *image->darray[i];
    EXPECT_EQ(array.intent, NIFTI_INTENT_TIME_SERIES);
    EXPECT_EQ(array.datatype, NIFTI_TYPE_FLOAT32);
    EXPECT_EQ(array.ind_ord, GIFTI_IND_ORD_ROW_MAJOR);
    EXPECT_EQ(array.num_dim, 1);
    EXPECT_EQ(array.dims[0], 3);
    // The array has one dimension, the vertices; the second stays 0 because time runs over the
    // arrays and not inside one.
    EXPECT_EQ(array.dims[1], 0);
    EXPECT_EQ(array.encoding, GIFTI_ENCODING_ASCII);
    EXPECT_EQ(array.endian, GIFTI_ENDIAN_LITTLE);
    EXPECT_EQ(array.ext_offset, 0);
    EXPECT_EQ(array.nbyper, 4);
    EXPECT_EQ(array.meta.length, 0);
  }
  EXPECT_EQ(valuesOf(*image->darray[0]), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(valuesOf(*image->darray[1]), (std::vector<float>{4, 5, 6}));
  // Volumes are numbered from 1 in the log, while the arrays are indexed from 0.
  EXPECT_EQ(ardanis::logLines(),
            (std::vector<std::string>{"Adding mesh time course of volume: 1",
                                      "Adding mesh time course of volume: 2"}));
}

TEST_F(TimeCourseImage, TheTimeStepIsTheTRWithSixDecimals) {
  const struct {
    float tr;
    const char* timeStep;
  } cases[] = {{2.5f, "TimeStep=2.500000"}, {0.0f, "TimeStep=0.000000"}};
  for (const auto& c : cases) {
    MTCFile m = countingTimeCourse(3, 1, "run1.mtc");
    m.TR = c.tr;
    GiftiImagePtr image = buildTimeCourseImage(m);
    ASSERT_TRUE(image);
    // The time step is the second entry, after the plug-in version.
    EXPECT_EQ(metadataOf(image->meta)[1], c.timeStep);
  }
}

// Four models are refused: one with 5 values for 3 x 2, two with volumes but no vertices, and one
// with negative counts, whose product of 6 looks valid by itself.
TEST_F(TimeCourseImage, IsRefusedBeforeAnyArrayWhenTheCountsCannotHoldValues) {
  const int32_t kMaxInt = std::numeric_limits<int32_t>::max();
  MTCFile shortData = countingTimeCourse(3, 2, "run1.mtc");
  shortData.Data.pop_back();
  MTCFile noVertices = countingTimeCourse(0, 2, "run1.mtc");
  MTCFile mostVolumes = countingTimeCourse(0, 0, "run1.mtc");
  // A loop that added an array for each volume before checking the vertices would run 2147483647
  // times here.
  mostVolumes.NrOfVolumes = kMaxInt;
  MTCFile negative = countingTimeCourse(0, 0, "run1.mtc");
  negative.NrOfVertices = -2;
  negative.NrOfVolumes = -3;
  for (const MTCFile* m : {&shortData, &noVertices, &mostVolumes, &negative}) {
    EXPECT_FALSE(buildTimeCourseImage(*m)) << m->NrOfVertices << " x " << m->NrOfVolumes;
  }
  // Adding an array writes a log line, so an empty log shows that the refusal came first.
  EXPECT_TRUE(ardanis::logLines().empty());
}

class TimeCourseExport : public ExportHostTest {};

TEST_F(TimeCourseExport, WritesTheFileBesideItsInputAsASCIIWhateverIsAsked) {
  const std::string input = path("run1.mtc");
  MTCBytes().header(1, 3, 2).values({1, 2, 3, 4, 5, 6}).writeTo(input);
  // The last argument is true here and false in the other exports, yet the array read back is
  // still ASCII.
  ASSERT_TRUE(exportTimeCourseToGifti(input, true, true));
  const std::string output = path("run1.time.gii");
  // The second argument asks the library to load the data too, which valuesOf needs.
  GiftiImagePtr read(gifti_read_image(output.c_str(), 1));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->numDA, 2);
  EXPECT_EQ(read->darray[1]->encoding, GIFTI_ENCODING_ASCII);
  EXPECT_EQ(valuesOf(*read->darray[1]), (std::vector<float>{4, 5, 6}));
  const int report = logIndex("\nMTC filename: \n" + input);
  ASSERT_GE(report, 0);
  // The report of the input must come directly before the volume lines, with nothing logged in
  // between.
  EXPECT_EQ(logIndex("Adding mesh time course of volume: 1"), report + 1);
  EXPECT_EQ(logIndex("Adding mesh time course of volume: 2"), report + 2);
  EXPECT_EQ(ardanis::logLines().back(), "Exported to GIfTI format, name:\n " + output);
}

TEST_F(TimeCourseExport, NoVolumesGiveAnImageWithoutArrays) {
  const std::string input = path("rest.mtc");
  MTCBytes().header(1, 3, 0).writeTo(input);
  ASSERT_TRUE(exportTimeCourseToGifti(input, true, false));
  GiftiImagePtr read(gifti_read_image(path("rest.time.gii").c_str(), 1));
  ASSERT_TRUE(read);
  // Vertices without volumes are valid and give a file with no arrays, whereas volumes without
  // vertices are refused.
  EXPECT_EQ(read->numDA, 0);
  EXPECT_EQ(logIndex("Adding"), -1);
}

TEST_F(TimeCourseExport, VolumesWithoutVerticesAreRefusedAtOnce) {
  // A complete 39-byte file the reader takes: 0 vertices, 2147483647 volumes.
  const std::string input = path("huge.mtc");
  MTCBytes().header(1, 0, std::numeric_limits<int32_t>::max(), 2000.0f, "", "").writeTo(input);
  EXPECT_FALSE(exportTimeCourseToGifti(input, true, false));
  EXPECT_EQ(ardanis::logLines().back(), "Export to GIfTI format did not succeed.");
  EXPECT_EQ(logIndex("Adding"), -1);
  EXPECT_FALSE(fs::exists(path("huge.time.gii")));
}

TEST_F(TimeCourseExport, AFileThatCannotBeWrittenIsAFailure) {
  const std::string input = path("run1.mtc");
  MTCBytes().header(1, 3, 1).values({1, 2, 3}).writeTo(input);
  // A directory under the output's name makes the write fail whatever rights the user has.
  fs::create_directory(path("run1.time.gii"));
  EXPECT_FALSE(exportTimeCourseToGifti(input, true, false));
  EXPECT_EQ(ardanis::logLines().back(), "Export to GIfTI format did not succeed.");
  EXPECT_TRUE(fs::is_directory(path("run1.time.gii")));
}

TEST_F(TimeCourseExport, TheCurrentTimeCourseLandsBesideTheHostsFile) {
  // The surface has as many vertices as the time course opened on it below.
  openSurfaceOfVertices(path("S.srf"), 2);
  const std::string file = path("linked.mtc");
  // Vertex 0 has the course 10, 11 and vertex 1 the course 20, 21.
  MTCBytes().header(1, 2, 2).values({10, 20, 11, 21}).writeTo(file);
  std::string error;
  ASSERT_TRUE(ardanis::openTimeCourse(file, error)) << error;
  // With the first flag false the data come from the host, and the output is named after the
  // host's file, not after the text "none".
  ASSERT_TRUE(exportTimeCourseToGifti("none", false, false));
  GiftiImagePtr read(gifti_read_image(path("linked.time.gii").c_str(), 1));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->numDA, 2);
  // The host keeps a course per vertex, so the export has to regroup 10, 11 and 20, 21 into one
  // array per volume.
  EXPECT_EQ(valuesOf(*read->darray[0]), (std::vector<float>{10, 20}));
  EXPECT_EQ(valuesOf(*read->darray[1]), (std::vector<float>{11, 21}));
}

TEST_F(TimeCourseExport, NothingIsWrittenWhenTheHostHasNoTimeCourse) {
  openSurfaceOfVertices(path("S.srf"), 2);
  EXPECT_FALSE(exportTimeCourseToGifti("none", false, false));
  EXPECT_EQ(ardanis::logLines().back(), "Reading of mesh time course (MTC) file did not succeed.");
}

}  // namespace
}  // namespace varnel
