/*
 * Checks how colours become packed 32-bit codes, first for single RGBA values and then for whole
 * surfaces whose label array holds one key per vertex. The parameterised cases pin the arithmetic
 * of directColorCode. The fixture tests send small GIFTI images through vertexColorCodes, which
 * looks each key up in the label table and codes the colour found there. Its result carries the
 * codes beside the state of the table and two messages, so a key without a colour, an unusable key
 * and a wrong label count can be told apart.
 */
#include "srf/label_colors.h"

#include <gtest/gtest.h>

#include <limits>

#include "import_test_images.h"

namespace varnel {
namespace {

struct ColorCase {
  // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
  // digits and underscores.
  const char* name;
  float red, green, blue, alpha;
  int32_t code;
};

class DirectColorCode : public ::testing::TestWithParam<ColorCase> {};

TEST_P(DirectColorCode, TruncatesEachChannelTimes255) {
  const ColorCase& c = GetParam();
  EXPECT_EQ(directColorCode(c.red, c.green, c.blue, c.alpha), c.code);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// 0.5f * 255 = 127.5 is cut to 127, and a blue of 2 gives 510 = 0x1FE, whose high bit lands in the
// green byte. Alpha matters only when it equals zero: 0.5 leaves the colour unscaled, and NaN,
// which compares unequal to zero, keeps it as well.
INSTANTIATE_TEST_SUITE_P(
    Colors, DirectColorCode,
    ::testing::Values(ColorCase{"Red", 1, 0, 0, 1, 0x3FFF0000},
                      ColorCase{"White", 1, 1, 1, 1, 0x3FFFFFFF},
                      ColorCase{"TransparentIsBlack", 1, 1, 1, 0, 0x3F000000},
                      ColorCase{"HalfRedTruncates", 0.5f, 0, 0, 1, 0x3F000000 + 127 * 65536},
                      ColorCase{"Mixed", 0.2f, 0.4f, 0.6f, 0.5f,
                                0x3F000000 + 51 * 65536 + 102 * 256 + 153},
                      ColorCase{"NaNAlphaIsNotZero", 0, 0, 1, kNaN, 0x3F0000FF},
                      ColorCase{"UnclampedBlueCarriesIntoGreen", 0, 0, 2, 1, 0x3F000000 + 510},
                      ColorCase{"NaNChannelCountsZero", kNaN, 1, 0, 1, 0x3F00FF00}),
    [](const ::testing::TestParamInfo<ColorCase>& param) { return param.param.name; });

class VertexColors : public ::testing::Test {
 protected:
  // A surface of `vertices` vertices with a label array of `keys`.
  static GiftiImagePtr labelled(std::vector<double> keys, int datatype = NIFTI_TYPE_INT32) {
    // The mesh is the same tetrahedron whatever the number of keys, so a test can give fewer or
    // more labels than the 4 vertices it asks codes for.
    GiftiImagePtr image =
        makeImage({pointSet(tetrahedronPoints()), triangleArray(tetrahedronTriangles()),
                   labelArray(std::move(keys), datatype)});
    setLabelTable(*image, {{1, 1, 0, 0, 1}, {2, 0, 1, 0, 1}, {3, 0, 0, 1, 1}});
    return image;
  }
  static constexpr int32_t kRed = 0x3FFF0000, kGreen = 0x3F00FF00, kBlue = 0x3F0000FF;
};

TEST_F(VertexColors, KeysGiveTheirTableColoursAndUnknownKeysZero) {
  GiftiImagePtr image = labelled({3, 9, 1, 2});
  // Key 9 has no table entry. Its code 0 lacks the 0x3F top byte and so stays distinct from black,
  // which is 0x3F000000.
  const VertexColoring coloring = vertexColorCodes(*image, 4);
  EXPECT_EQ(coloring.table, LabelTableColors::Colored);
  EXPECT_EQ(coloring.codes, (std::vector<int32_t>{kBlue, 0, kRed, kGreen}));
  EXPECT_TRUE(coloring.problem.empty());
}

TEST_F(VertexColors, LaterTableEntryOfAKeyWins) {
  GiftiImagePtr image = makeImage({labelArray({5, 5})});
  setLabelTable(*image, {{5, 1, 0, 0, 1}, {5, 0, 0, 1, 1}});
  EXPECT_EQ(vertexColorCodes(*image, 2).codes, (std::vector<int32_t>{kBlue, kBlue}));
}

TEST_F(VertexColors, ShortLabelArrayColoursTheFirstVerticesAndALongOneNone) {
  const VertexColoring shorter = vertexColorCodes(*labelled({2, 1}), 4);
  EXPECT_EQ(shorter.codes, (std::vector<int32_t>{kGreen, kRed, 0, 0}));
  EXPECT_EQ(shorter.countMismatch,
            "The colour source has 2 labels for 4 vertices: only the first vertices take their "
            "colours.");
  // One label too many drops all colours, although the first four keys would each find red.
  const VertexColoring longer = vertexColorCodes(*labelled({1, 1, 1, 1, 1}), 4);
  EXPECT_EQ(longer.codes, std::vector<int32_t>(4, 0));
  EXPECT_EQ(longer.countMismatch,
            "The colour source has 5 labels for 4 vertices: no vertex takes its colour.");
  EXPECT_EQ(vertexColorCodes(*labelled({1, 1, 1, 1}), 4).countMismatch, "");
}

TEST_F(VertexColors, FirstLabelOrUnknownIntentArrayIsTaken) {
  // The three arrays hold different keys, so the colour tells which was read: red for the t-test
  // array, green for the one without intent, blue for the label array.
  GiftiImagePtr image = makeImage({{NIFTI_INTENT_TTEST, NIFTI_TYPE_INT32, {2}, {1, 1}},
                                   {NIFTI_INTENT_NONE, NIFTI_TYPE_INT32, {2}, {2, 2}},
                                   labelArray({3, 3})});
  setLabelTable(*image, {{1, 1, 0, 0, 1}, {2, 0, 1, 0, 1}, {3, 0, 0, 1, 1}});
  EXPECT_EQ(vertexColorCodes(*image, 2).codes, (std::vector<int32_t>{kGreen, kGreen}));
}

TEST_F(VertexColors, OtherKeyTypesAreTakenWhenTheyAreWholeNumbers) {
  for (int datatype : {NIFTI_TYPE_FLOAT32, NIFTI_TYPE_FLOAT64, NIFTI_TYPE_INT16, NIFTI_TYPE_UINT8,
                       NIFTI_TYPE_INT64}) {
    SCOPED_TRACE(datatype);
    // Three keys for 4 vertices leave the last code 0; that shortage is no key problem, so the
    // problem text stays empty.
    const VertexColoring coloring = vertexColorCodes(*labelled({1, 2, 3}, datatype), 4);
    EXPECT_EQ(coloring.codes, (std::vector<int32_t>{kRed, kGreen, kBlue, 0}));
    EXPECT_TRUE(coloring.problem.empty());
  }
}

TEST_F(VertexColors, KeysThatAreNoWholeNumbersLeaveCodeZeroAndSaySo) {
  // A fraction, two values beyond 2147483647 and a NaN. 5e9 fits its 64-bit type but not a 32-bit
  // key. One such key zeroes the whole result, even for the valid key 1 before it.
  const struct {
    std::vector<double> keys;
    int datatype;
  } cases[] = {{{1, 2.5}, NIFTI_TYPE_FLOAT32},
               {{1, 3e10}, NIFTI_TYPE_FLOAT64},
               {{1, 5e9}, NIFTI_TYPE_INT64},
               {{1, std::numeric_limits<double>::quiet_NaN()}, NIFTI_TYPE_FLOAT64}};
  for (const auto& c : cases) {
    const VertexColoring coloring = vertexColorCodes(*labelled(c.keys, c.datatype), 4);
    EXPECT_EQ(coloring.codes, std::vector<int32_t>(4, 0));
    EXPECT_NE(coloring.problem.find("not whole 32-bit numbers"), std::string::npos);
  }
}

TEST_F(VertexColors, TableWithoutColoursOrEntriesColoursNothing) {
  GiftiImagePtr uncoloured = makeImage({labelArray({1, 1})});
  setLabelTable(*uncoloured, {{1, 1, 0, 0, 1}}, false);
  EXPECT_EQ(vertexColorCodes(*uncoloured, 2).table, LabelTableColors::NoColorValues);
  EXPECT_EQ(vertexColorCodes(*uncoloured, 2).codes, std::vector<int32_t>(2, 0));
  GiftiImagePtr empty = makeImage({labelArray({1, 1})});
  EXPECT_EQ(vertexColorCodes(*empty, 2).table, LabelTableColors::Empty);
}

}  // namespace
}  // namespace varnel
