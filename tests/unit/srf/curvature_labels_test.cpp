/*
 * Covers the label image built from a surface's vertex colour codes, and its export as a
 * .label.gii file. The parameterised test feeds lists of codes to buildCurvatureLabelImage and
 * compares the label table and the value of every vertex with expectations written out by hand.
 * The code of vertex 0 chooses between two forms: a fixed table of two curvature labels, or one
 * entry for each distinct code. The export tests then go through exportCurvatureColorLabels and
 * look at the file and the log.
 */
#include "srf/curvature_labels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export_test_support.h"

namespace varnel {
namespace {

struct Entry {
  int key;
  std::string label;
  std::vector<float> rgba;
};

// One surface and its expected outcome. The entries stand in the order of the table, and values
// holds one key per vertex. The text in what also becomes the test's name, so it must be unique
// and made of letters, digits or underscores.
struct LabelCase {
  const char* what;
  std::vector<int32_t> codes;
  std::vector<Entry> entries;
  std::vector<int32_t> values;
};

// Keys are the code minus this base. Code 0 yields the key -1056964608 in the cases below, so the
// base is 1056964608, or 0x3F000000.
constexpr int32_t kBase = kDirectColorBase;

// The two curvature colours differ in every component, alpha included, so a swapped or partly
// copied colour is noticed. FileName stays empty until an export test sets it.
SRFFile surfaceWithCodes(const std::vector<int32_t>& codes) {
  SRFFile s;
  s.NrOfVertices = static_cast<int32_t>(codes.size());
  s.VertexColors.assign(codes);
  s.ConvexColor = {0.332f, 0.733f, 0.98f, 1.0f};
  s.ConcaveColor = {0.1f, 0.24f, 0.32f, 0.5f};
  return s;
}

// Copies the table into comparable values. The colours lie in one flat array with four floats per
// entry, so entry 1 takes the floats 4 to 7.
std::vector<Entry> entriesOf(const giiLabelTable& table) {
  std::vector<Entry> entries;
  for (int i = 0; i < table.length; ++i) {
    entries.push_back({table.key[i], table.label[i],
                       std::vector<float>(table.rgba + 4 * i, table.rgba + 4 * i + 4)});
  }
  return entries;
}

class CurvatureLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(CurvatureLabels, TableAndValuesFollowTheCodeOfVertexZero) {
  const LabelCase& c = GetParam();
  GiftiImagePtr image = buildCurvatureLabelImage(surfaceWithCodes(c.codes));
  ASSERT_TRUE(image);
  // Has to hold before the first array is accessed.
  ASSERT_EQ(image->numDA, 1);
  const giiDataArray& array = *image->darray[0];
  EXPECT_EQ(array.intent, NIFTI_INTENT_LABEL);
  EXPECT_EQ(array.datatype, NIFTI_TYPE_INT32);
  EXPECT_EQ(array.num_dim, 1);
  EXPECT_EQ(array.dims[0], static_cast<int>(c.codes.size()));
  EXPECT_EQ(array.encoding, GIFTI_ENCODING_B64BIN);
  EXPECT_EQ(array.endian, GIFTI_ENDIAN_LITTLE);
  EXPECT_EQ(array.meta.length, 0);
  EXPECT_EQ(image->meta.length, 0);

  const std::vector<Entry> entries = entriesOf(image->labeltable);
  // Equal sizes are required first, as the loop indexes both lists.
  ASSERT_EQ(entries.size(), c.entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].key, c.entries[i].key) << i;
    EXPECT_EQ(entries[i].label, c.entries[i].label) << i;
    EXPECT_EQ(entries[i].rgba, c.entries[i].rgba) << i;
  }
  const int32_t* values = static_cast<const int32_t*>(array.data);
  // Reading the data as 32-bit integers relies on the data type checked above, and on one value
  // for each code.
  EXPECT_EQ(std::vector<int32_t>(values, values + c.codes.size()), c.values);
}

// The smallest step of a colour component: codes hold 0 to 255, the table 0 to 1.
const float k1 = 1.0f / 255.0f;

// A direct colour's key is red * 65536 + green * 256 + blue, so 0x102030 gives 16, 32 and 48, each
// divided by 255. Entries are sorted by code and not by key: INT32_MIN minus the base wraps in 32
// bits to 0x41000000, the largest key of its table, yet it comes first. Its red of 0x4100 is
// clamped to 1. For 0x01000005 the red is 256 and clamped likewise, while the blue of 5 is kept.
INSTANTIATE_TEST_SUITE_P(
    Codes, CurvatureLabels,
    ::testing::Values(
        LabelCase{"curvature",
                  {0, 1, 1, 0},
                  {{0, "Convex Curvature", {0.332f, 0.733f, 0.98f, 1.0f}},
                   {1, "Concave Curvature", {0.1f, 0.24f, 0.32f, 0.5f}}},
                  {0, 1, 1, 0}},
        // Vertex 0 decides: direct colours elsewhere keep their codes and get no entry.
        LabelCase{"curvatureFirst",
                  {1, kBase + 5, 0},
                  {{0, "Convex Curvature", {0.332f, 0.733f, 0.98f, 1.0f}},
                   {1, "Concave Curvature", {0.1f, 0.24f, 0.32f, 0.5f}}},
                  {1, kBase + 5, 0}},
        LabelCase{"oneDirectColor",
                  {kBase + 255 * 65536, kBase + 255 * 65536},
                  {{255 * 65536, "Unknown", {1.0f, 0.0f, 0.0f, 1.0f}}},
                  {255 * 65536, 255 * 65536}},
        // Ascending by code, whatever the vertex order.
        LabelCase{"directColorsSorted",
                  {kBase + 256, kBase + 1, kBase + 256, kBase + 0x102030},
                  {{1, "Unknown", {0.0f, 0.0f, k1, 1.0f}},
                   {256, "Unknown", {0.0f, k1, 0.0f, 1.0f}},
                   {0x102030, "Unknown", {16.0f / 255.0f, 32.0f / 255.0f, 48.0f / 255.0f, 1.0f}}},
                  {256, 1, 256, 0x102030}},
        // Curvature codes after a direct colour become entries of their own
        // under negative keys, named and coloured as in the curvature form.
        LabelCase{"directFirst",
                  {kBase + 1, 0, 1},
                  {{-1056964608, "Convex Curvature", {0.332f, 0.733f, 0.98f, 1.0f}},
                   {-1056964607, "Concave Curvature", {0.1f, 0.24f, 0.32f, 0.5f}},
                   {1, "Unknown", {0.0f, 0.0f, k1, 1.0f}}},
                  {1, -1056964608, -1056964607}},
        // Other codes below the direct colours unpack to components outside
        // 0..1 (truncating division), clamped.
        LabelCase{"otherCodesBelowTheDirectColoursClamped",
                  {kBase + 1, 2, -5, kBase - 1, INT32_MIN},
                  {{0x41000000, "Unknown", {1.0f, 0.0f, 0.0f, 1.0f}},
                   {-1056964613, "Unknown", {0.0f, 0.0f, 0.0f, 1.0f}},
                   {-1056964606, "Unknown", {0.0f, 0.0f, 0.0f, 1.0f}},
                   {-1, "Unknown", {0.0f, 0.0f, 0.0f, 1.0f}},
                   {1, "Unknown", {0.0f, 0.0f, k1, 1.0f}}},
                  {1, -1056964606, -1056964613, -1, 0x41000000}},
        // So do codes past the last direct colour (a red of 256).
        LabelCase{"codesPastTheDirectColoursClamped",
                  {kBase + 0x01000005, kBase + 0xFFFFFF},
                  {{0xFFFFFF, "Unknown", {1.0f, 1.0f, 1.0f, 1.0f}},
                   {0x01000005, "Unknown", {1.0f, 0.0f, 5.0f / 255.0f, 1.0f}}},
                  {0x01000005, 0xFFFFFF}}),
    [](const ::testing::TestParamInfo<LabelCase>& param) { return param.param.what; });

TEST(CurvatureLabelImage, NoImageWithoutAColourForEveryVertex) {
  // Without vertices there is no code of vertex 0 to choose the form by, and the result is empty.
  EXPECT_FALSE(buildCurvatureLabelImage(surfaceWithCodes({})));
  SRFFile shortColors = surfaceWithCodes({0, 1});
  // Three vertices but two codes: the last vertex would have no colour.
  shortColors.NrOfVertices = 3;
  EXPECT_FALSE(buildCurvatureLabelImage(shortColors));
}

using CurvatureLabelExport = ExportHostTest;

TEST_F(CurvatureLabelExport, WritesBesideTheSurfaceAndLogsTheName) {
  SRFFile surface = surfaceWithCodes({0, 1});
  // The output name comes from this path, with .srf replaced by .label.gii in the same folder.
  surface.FileName = path("S1_LH.srf");
  ASSERT_TRUE(exportCurvatureColorLabels(surface));
  const std::string written = path("S1_LH.label.gii");
  EXPECT_TRUE(std::filesystem::exists(written));
  EXPECT_EQ(
      ardanis::logLines(),
      std::vector<std::string>{"Exported Color Label Table to GIfTI format, name:\n " + written});
}

// Two different causes give the same result and log line: the first surface yields an image but
// its folder does not exist, the second yields no image at all.
TEST_F(CurvatureLabelExport, FailureIsLoggedAndReturned) {
  SRFFile unwritable = surfaceWithCodes({0, 1});
  unwritable.FileName = path("missing/S1_LH.srf");
  SRFFile empty = surfaceWithCodes({});
  empty.FileName = path("S1_LH.srf");
  for (const SRFFile* surface : {&unwritable, &empty}) {
    // Cleared for each surface, so that exactly one line is expected from each attempt.
    ardanis::clearLog();
    EXPECT_FALSE(exportCurvatureColorLabels(*surface)) << surface->FileName;
    EXPECT_EQ(
        ardanis::logLines(),
        std::vector<std::string>{"Export Color Label Table to GIfTI format did not succeed."});
  }
  // The surface without vertices had a writable path, so a missing file shows that nothing was
  // created for it.
  EXPECT_FALSE(std::filesystem::exists(path("S1_LH.label.gii")));
}

}  // namespace
}  // namespace varnel
