/*
 * Follows a surface from an in-memory GIFTI image to an SRF file on disk. readSurfaceArrays checks
 * the point-set and triangle arrays and converts them to flat row-major vectors,
 * surfaceModelFromArrays turns those into an SRFFile, and importSurfaceFromGifti does the whole
 * job, leaving its traces in the host's log, a string parameter and the written file. The reading
 * tests damage images in memory, while the import tests decode the written file again. The shared
 * tetrahedron arrays feed nearly all of them, so changing that solid changes expected values
 * throughout.
 */
#include "srf/srf_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "import_test_images.h"
#include "srf/srf_codec.h"
#include "srf/srf_report.h"

namespace varnel {
namespace {

// One row of the parameterized test. `name` becomes the suffix of the gtest name, so it must be
// unique in the suite and hold only letters, digits and underscores.
struct InputCase {
  const char* name;
  std::vector<TestArray> arrays;
  const char* problem;  // empty when the input is accepted
};

class SurfaceInput : public ::testing::TestWithParam<InputCase> {};

// Takes its argument by value, so the shared constants keep their own order. A 4 by 3 array in
// column-major order keeps element (r, c) at c * 4 + r, so the x of vertex 1 sits at position 1
// instead of 3 and has to be moved on reading.
TestArray columnMajor(TestArray wanted) {
  wanted.indexOrder = GIFTI_IND_ORD_COL_MAJOR;
  return wanted;
}

TEST_P(SurfaceInput, IsCheckedAndConvertedBeforeUse) {
  GiftiImagePtr image = makeImage(GetParam().arrays);
  SurfaceArrays arrays;
  std::string problem;
  const bool accepted = readSurfaceArrays(*image, arrays, problem);
  EXPECT_EQ(problem, GetParam().problem);
  // The return value and the message must agree: input is accepted exactly when `problem` stays
  // empty. The assertion ends the test on a mismatch, before the arrays are looked at.
  ASSERT_EQ(accepted, problem.empty());
  if (!accepted) return;
  EXPECT_EQ(arrays.vertexCount, 4);
  EXPECT_EQ(arrays.triangleCount, 4);
  // Every accepted row must arrive at these same vectors, whatever its value type, index order or
  // array order. Vertex 0 is the origin and vertices 1 to 3 lie one unit along x, y and z.
  EXPECT_EQ(arrays.coordinates, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(arrays.triangles, (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2}));
}

const TestArray kPoints = pointSet(tetrahedronPoints());
const TestArray kTriangles = triangleArray(tetrahedronTriangles());
// Labels take no part in reading the surface. The ArraysInAnyOrder row puts them before and
// between the needed arrays to show that arrays are found by intent, not by position.
const TestArray kLabels = labelArray({1, 2, 3, 4});

// Messages count triangles and vertices from zero. In {0, 1, 2, 1, 4, 2} the value 4 stands at
// position 4, so it belongs to triangle 4 / 3 = 1, and only vertices 0 to 3 exist.
// WideIndexOutOfRange uses 2^32 + 2, which would shrink to the valid vertex 2 if it were narrowed
// to 32 bits before the range check. DoubleBeyondFloat is finite as a double but above the float
// maximum of about 3.4e38, so it gets its own message, apart from the one for infinity and NaN.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SurfaceInput,
    ::testing::Values(
        InputCase{"RowMajorFloatAndInt", {kPoints, kTriangles}, ""},
        InputCase{"ArraysInAnyOrder", {kLabels, kTriangles, kLabels, kPoints}, ""},
        InputCase{"ColumnMajorConverted", {columnMajor(kPoints), columnMajor(kTriangles)}, ""},
        InputCase{"DoublePointsConverted",
                  {pointSet(tetrahedronPoints(), NIFTI_TYPE_FLOAT64), kTriangles},
                  ""},
        InputCase{"ShortIndicesConverted",
                  {kPoints, triangleArray(tetrahedronTriangles(), NIFTI_TYPE_INT16)},
                  ""},
        InputCase{"ByteIndicesConverted",
                  {kPoints, triangleArray(tetrahedronTriangles(), NIFTI_TYPE_UINT8)},
                  ""},
        InputCase{"LongIndicesConverted",
                  {kPoints, triangleArray(tetrahedronTriangles(), NIFTI_TYPE_INT64)},
                  ""},
        InputCase{"NoTriangles",
                  {kPoints, kLabels},
                  "The GIFTI file holds no triangle array (NIFTI_INTENT_TRIANGLE)."},
        InputCase{"NoPointSet",
                  {kTriangles},
                  "The GIFTI file holds no point-set array (NIFTI_INTENT_POINTSET)."},
        InputCase{"TwoColumnPoints",
                  {{NIFTI_INTENT_POINTSET, NIFTI_TYPE_FLOAT32, {6, 2}, {}}, kTriangles},
                  "The point-set array must have 3 columns, not 2."},
        InputCase{"FlatTriangles",
                  {kPoints, {NIFTI_INTENT_TRIANGLE, NIFTI_TYPE_INT32, {12}, {}}},
                  "The triangle array must have 3 columns, not 1."},
        InputCase{"IntegerPoints",
                  {pointSet(tetrahedronPoints(), NIFTI_TYPE_INT32), kTriangles},
                  "The point-set array must hold floating-point values, not NIFTI_TYPE_INT32."},
        InputCase{"FloatTriangles",
                  {kPoints, triangleArray(tetrahedronTriangles(), NIFTI_TYPE_FLOAT32)},
                  "The triangle array must hold integer values, not NIFTI_TYPE_FLOAT32."},
        InputCase{"IndexPastTheLastVertex",
                  {kPoints, triangleArray({0, 1, 2, 1, 4, 2})},
                  "Triangle 1 names vertex 4, but the point set has 4 vertices."},
        InputCase{"NegativeIndex",
                  {kPoints, triangleArray({0, -1, 2})},
                  "Triangle 0 names vertex -1, but the point set has 4 vertices."},
        InputCase{"WideIndexOutOfRange",
                  {kPoints, triangleArray({0, 1, 4294967296.0 + 2}, NIFTI_TYPE_INT64)},
                  "Triangle 0 names vertex 4294967298, but the point set has 4 vertices."},
        InputCase{
            "DoubleBeyondFloat",
            {pointSet({0, 0, 1e300, 1, 0, 0, 0, 1, 0, 0, 0, 1}, NIFTI_TYPE_FLOAT64), kTriangles},
            "The point-set array holds a coordinate of vertex 0 beyond the range of 32-bit "
            "floats."},
        InputCase{"NotANumberPoint",
                  {pointSet({0, 0, 0, 1, 0, 0, 0, NAN, 0, 0, 0, 1}), kTriangles},
                  "The point-set array holds a coordinate of vertex 2 that is not a finite "
                  "number."},
        InputCase{"InfiniteDoublePoint",
                  {pointSet({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -INFINITY}, NIFTI_TYPE_FLOAT64),
                   kTriangles},
                  "The point-set array holds a coordinate of vertex 3 that is not a finite "
                  "number."}),
    [](const ::testing::TestParamInfo<InputCase>& param) { return param.param.name; });

TEST(SurfaceInputGuards, NegativeDimensionsAndUnknownIndexOrdersAreRefused) {
  // Each entry spoils one field of an otherwise valid image, so nothing else can cause the
  // refusal. darray[0] is the point set and darray[1] the triangles, in the order given to
  // makeImage. The two bad index orders lie on either side of the valid ones.
  const std::vector<std::pair<std::function<void(gifti_image&)>, std::string>> cases = {
      {[](gifti_image& g) { g.darray[0]->dims[0] = -4; },
       "The point-set array has a negative dimension."},
      {[](gifti_image& g) { g.darray[1]->dims[1] = -3; },
       "The triangle array has a negative dimension."},
      {[](gifti_image& g) { g.darray[0]->ind_ord = GIFTI_IND_ORD_UNDEF; },
       "The point-set array has no valid index order."},
      {[](gifti_image& g) { g.darray[1]->ind_ord = GIFTI_IND_ORD_MAX + 1; },
       "The triangle array has no valid index order."},
  };
  for (const auto& [damage, expected] : cases) {
    GiftiImagePtr image = makeImage({kPoints, kTriangles});
    damage(*image);
    SurfaceArrays arrays;
    std::string problem;
    EXPECT_FALSE(readSurfaceArrays(*image, arrays, problem)) << expected;
    EXPECT_EQ(problem, expected);
  }
}

// The dimensions stay at a valid 4 by 3, which calls for 12 values of 4 bytes. The three rounds
// offer 9 values, 2 bytes per value and no buffer at all, so the reader has to compare all three
// fields with the dimensions before it touches the data.
TEST(SurfaceInputGuards, DataThatDoNotFillTheDimensionsAreRefused) {
  for (int damage = 0; damage < 3; ++damage) {
    SCOPED_TRACE(damage);
    GiftiImagePtr image = makeImage({kPoints, kTriangles});
    giiDataArray& triangles = *image->darray[1];
    if (damage == 0) triangles.nvals = 9;
    if (damage == 1) triangles.nbyper = 2;
    if (damage == 2) {
      // Freed by hand because merely dropping the pointer would leak the block. Setting it to null
      // afterwards keeps the later release of the image from meeting a dangling pointer.
      std::free(triangles.data);
      triangles.data = nullptr;
    }
    SurfaceArrays arrays;
    std::string problem;
    EXPECT_FALSE(readSurfaceArrays(*image, arrays, problem));
    EXPECT_EQ(problem, "The data of the triangle array do not match its dimensions.");
  }
}

TEST(SurfaceModel, CentreIsTheSequentialFloatMean) {
  SurfaceArrays arrays;
  // Only the points are filled in, so the model must also be buildable while the triangle vector
  // is empty.
  arrays.vertexCount = 3;
  // 1e8 + 1 + 1 stays 1e8 in float when added in order.
  arrays.coordinates = {1e8f, 3, 0, 1, 6, 0, 1, 9, 0};
  const SRFFile model = surfaceModelFromArrays(arrays, "/data/lh.pial.surf.gii", false);
  EXPECT_EQ(model.MeshCenterX, 1e8f / 3.0f);
  // The plain case beside the rounding one: (3 + 6 + 9) / 3 = 6.
  EXPECT_EQ(model.MeshCenterY, 6.0f);
  // Only the last extension gives way: ".gii" becomes ".srf" and ".surf" stays in the name.
  EXPECT_EQ(model.FileName, "/data/lh.pial.surf.srf");
  EXPECT_EQ(model.Version, 3.0f);
  EXPECT_EQ(model.NrOfStripElements, 0);
}

TEST(SurfaceModel, ReversedWindingSwapsFirstAndThirdIndexAndFlipsNormals) {
  GiftiImagePtr image = makeImage({kPoints, kTriangles});
  SurfaceArrays arrays;
  std::string problem;
  ASSERT_TRUE(readSurfaceArrays(*image, arrays, problem));
  const SRFFile forward = surfaceModelFromArrays(arrays, "t.gii", false);
  const SRFFile reversed = surfaceModelFromArrays(arrays, "t.gii", true);
  // Each triple keeps its middle vertex, so {0, 1, 2} becomes {2, 1, 0} and {0, 2, 3} becomes {3,
  // 2, 0}.
  EXPECT_EQ(reversed.Triangles, (std::vector<int32_t>{2, 1, 0, 3, 2, 0, 1, 3, 0, 2, 3, 1}));
  // The neighbours of vertex 0 follow the reversed winding. Triangles {2, 1, 0}, {3, 2, 0} and {1,
  // 3, 0} lead from 2 to 1, 3 to 2 and 1 to 3, which makes the ring 2, 1, 3 where the forward
  // model has 1, 2, 3.
  EXPECT_EQ(std::vector<int32_t>(reversed.Neighbors.list(0), reversed.Neighbors.list(0) + 3),
            (std::vector<int32_t>{2, 1, 3}));
  for (size_t v = 0; v < 4; ++v) {
    // Exact equality, without a tolerance: reversing may change the sign of a normal but not its
    // rounding.
    EXPECT_EQ(reversed.NormalX[v], -forward.NormalX[v]);
    EXPECT_EQ(reversed.NormalY[v], -forward.NormalY[v]);
    EXPECT_EQ(reversed.NormalZ[v], -forward.NormalZ[v]);
  }
}

class SurfaceImport : public ImportHostTest {};

TEST_F(SurfaceImport, WritesTheSRFBesideTheGiftiFileAndLogsInOrder) {
  GiftiImagePtr image = makeImage({kPoints, kTriangles});
  const std::string gifti = path("lh.pial.surf.gii");
  ASSERT_TRUE(importSurfaceFromGifti(*image, gifti, false, true, false, nullptr));
  const std::string srf = path("lh.pial.surf.srf");
  // The whole log is compared, so an extra, missing or reordered line fails. The null last
  // argument leads to the line about the external color file, and the image has no label table,
  // hence length 0.
  EXPECT_EQ(ardanis::logLines(),
            (std::vector<std::string>{
                "nr of vertices: 4", "No external color file.",
                "Length color labeltable: 0, number of vertices: 4",
                "No predefined colors present (length = 0). Colors will be default Ardanis "
                "colors (blue).",
                "SRF saved as:\n" + srf}));
  EXPECT_EQ(ardanis::stringParameter("SrfFileName"), srf);

  SRFFile written;
  ASSERT_EQ(decodeSRFFile(srf, written), SRFReadStatus::Ok);
  EXPECT_EQ(written.Version, 3.0f);
  EXPECT_EQ(written.NrOfVertices, 4);
  EXPECT_EQ(written.NrOfTriangles, 4);
  // Copied into a plain vector so that EXPECT_EQ can compare and print it. Without colours each of
  // the four vertices gets 0.
  EXPECT_EQ(std::vector<int32_t>(written.VertexColors.begin(), written.VertexColors.end()),
            std::vector<int32_t>(4, 0));
  EXPECT_EQ(written.ConvexColor.blue, 0.98f);
  EXPECT_EQ(written.ConcaveColor.green, 0.24f);
  // The lists of vertices 0 to 3 stand back to back, three entries each, and each goes round its
  // vertex in winding order. For vertex 1, triangle {0, 1, 2} leads from 2 to 0 and {0, 3, 1} from
  // 0 to 3, giving 2, 0, 3.
  EXPECT_EQ(std::vector<int32_t>(written.Neighbors.indices),
            (std::vector<int32_t>{1, 2, 3, 2, 0, 3, 0, 1, 3, 0, 2, 1}));
}

TEST_F(SurfaceImport, ColoursComeFromTheColoursFileWhenOneIsPassed) {
  // The image brings its own red label for all vertices, so any red in the result would show that
  // the separate colours image had not taken precedence.
  GiftiImagePtr image = makeImage({kPoints, kTriangles, labelArray({1, 1, 1, 1})});
  setLabelTable(*image, {{1, 1, 0, 0, 1}});
  GiftiImagePtr colors = makeImage({labelArray({0, 7, 0})});
  setLabelTable(*colors, {{0, 0, 0, 1, 1}, {7, 0, 1, 0, 1}});
  ASSERT_TRUE(
      importSurfaceFromGifti(*image, path("s.surf.gii"), false, false, false, colors.get()));
  EXPECT_FALSE(logged("No external color file."));
  EXPECT_TRUE(logged("Length color labeltable: 2, number of vertices: 4"));
  EXPECT_TRUE(logged("Converting GIFTI colors to Ardanis colors..."));
  EXPECT_TRUE(logged("Assigning converted colors to mesh..."));
  SRFFile written;
  ASSERT_EQ(decodeSRFFile(path("s.surf.srf"), written), SRFReadStatus::Ok);
  // Red, green and blue fill the three low bytes in that order, below a top byte of 0x3F. Label 0
  // is blue (0x0000FF) and label 7 green (0x00FF00). There are three labels for four vertices, so
  // the last vertex is left at 0.
  EXPECT_EQ(std::vector<int32_t>(written.VertexColors.begin(), written.VertexColors.end()),
            (std::vector<int32_t>{0x3F0000FF, 0x3F00FF00, 0x3F0000FF, 0}));
}

TEST_F(SurfaceImport, TableWithoutColourValuesSaysSo) {
  GiftiImagePtr image = makeImage({kPoints, kTriangles, labelArray({1, 1, 1, 1})});
  // The last argument leaves the table with its entry but no colour values. That is reported with
  // another message than a table of length 0, and the import still succeeds.
  setLabelTable(*image, {{1, 1, 0, 0, 1}}, false);
  ASSERT_TRUE(importSurfaceFromGifti(*image, path("s.surf.gii"), false, false, false, nullptr));
  EXPECT_TRUE(
      logged("No predefined colors present (NULL pointer). Colors will be default "
             "Ardanis colors (blue)."));
  EXPECT_FALSE(logged("Converting GIFTI colors to Ardanis colors..."));
}

TEST_F(SurfaceImport, FailedWriteIsNotReportedAsSaved) {
  GiftiImagePtr image = makeImage({kPoints, kTriangles});
  const std::string gifti = path("missing-folder/s.surf.gii");
  EXPECT_FALSE(importSurfaceFromGifti(*image, gifti, false, true, false, nullptr));
  EXPECT_FALSE(loggedStarting("SRF saved as:"));
  EXPECT_TRUE(logged("SRF file not saved:\n" + path("missing-folder/s.surf.srf")));
  // The parameter stays empty after a failed save, so it does not name a file that was never
  // written.
  EXPECT_EQ(ardanis::stringParameter("SrfFileName"), "");
}

TEST_F(SurfaceImport, RejectedInputWritesNothing) {
  GiftiImagePtr image = makeImage({kPoints, triangleArray({0, 1, 7})});
  // The header report is asked for here, yet the refusal must be the only line in the log: a bad
  // index stops the import before anything is reported or written.
  EXPECT_FALSE(importSurfaceFromGifti(*image, path("s.surf.gii"), true, true, false, nullptr));
  EXPECT_EQ(ardanis::logLines(),
            std::vector<std::string>{"GIFTI surface not imported: Triangle 0 names vertex 7, "
                                     "but the point set has 4 vertices."});
  EXPECT_FALSE(std::filesystem::exists(path("s.surf.srf")));
}

TEST_F(SurfaceImport, HeaderReportOfTheNewSurfaceComesBeforeTheSavedLine) {
  GiftiImagePtr image = makeImage({kPoints, kTriangles});
  ASSERT_TRUE(importSurfaceFromGifti(*image, path("s.surf.gii"), true, false, false, nullptr));
  SRFFile written;
  ASSERT_EQ(decodeSRFFile(path("s.surf.srf"), written), SRFReadStatus::Ok);
  const std::vector<std::string>& lines = ardanis::logLines();
  // Guards the lookup below: with fewer than two lines the unsigned `lines.size() - 2` would wrap
  // round to a huge index.
  ASSERT_GE(lines.size(), 2u);
  // Composing the expected text from the decoded file ties the logged report to what is really on
  // disk.
  EXPECT_EQ(lines[lines.size() - 2], composeSRFHeader(written));
  EXPECT_EQ(lines.back(), "SRF saved as:\n" + path("s.surf.srf"));
}

}  // namespace
}  // namespace varnel
