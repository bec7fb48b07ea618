/*
 * Checks how the intents of a GIFTI image's arrays decide what the image is imported as. A table
 * of intent lists is turned into in-memory images and classified. Its rows show that a point set
 * outranks a time series, a time series a statistic and a statistic labels, even when the stronger
 * intent comes last. A separate test checks the set of intents that an image is reduced to.
 */
#include "gifti/gifti_classification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_test_images.h"

namespace varnel {
namespace {

struct ClassificationCase {
  const char* name;
  std::vector<int> intents;
  GiftiImportKind expected;
};

class Classification : public ::testing::TestWithParam<ClassificationCase> {};

TEST_P(Classification, FirstMatchingIntentInFixedOrderDecides) {
  std::vector<TestArray> arrays;
  // The arrays differ in their intent alone; type, dimension and empty data stay the same. An
  // empty intent list leaves the image without arrays.
  for (int intent : GetParam().intents) arrays.push_back({intent, NIFTI_TYPE_FLOAT32, {2}, {}});
  GiftiImagePtr image = makeImage(arrays);
  EXPECT_EQ(classifyGiftiImage(*image), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Intents, Classification,
    ::testing::Values(
        ClassificationCase{"PointSetAndTriangles", {1008, 1009}, GiftiImportKind::Surface},
        ClassificationCase{"TrianglesBeforePointSet", {1009, 1008}, GiftiImportKind::Surface},
        ClassificationCase{
            "PointSetWinsOverTimeSeries", {2001, 2001, 1008}, GiftiImportKind::Surface},
        ClassificationCase{"TimeSeriesWinsOverStatistic", {3, 2001}, GiftiImportKind::TimeCourse},
        ClassificationCase{"StatisticWinsOverLabels", {1002, 1002, 5}, GiftiImportKind::SurfaceMap},
        ClassificationCase{"Correl", {2}, GiftiImportKind::SurfaceMap},
        ClassificationCase{"LogPValue", {23}, GiftiImportKind::SurfaceMap},
        ClassificationCase{"Log10PValue", {24}, GiftiImportKind::Unsupported},
        ClassificationCase{"Labels", {1002}, GiftiImportKind::Patches},
        ClassificationCase{"LoneTriangles", {1009}, GiftiImportKind::Unsupported},
        ClassificationCase{"IntentNone", {0}, GiftiImportKind::Unsupported},
        ClassificationCase{"NoArrays", {}, GiftiImportKind::Unsupported}),
    [](const ::testing::TestParamInfo<ClassificationCase>& param) { return param.param.name; });

TEST(GiftiIntentSet, EntersEveryStatisticIntentAsTwo) {
  GiftiImagePtr image = makeImage({{2, NIFTI_TYPE_FLOAT32, {1}, {}},
                                   {17, NIFTI_TYPE_FLOAT32, {1}, {}},
                                   {23, NIFTI_TYPE_FLOAT32, {1}, {}},
                                   {24, NIFTI_TYPE_FLOAT32, {1}, {}},
                                   {1, NIFTI_TYPE_FLOAT32, {1}, {}}});
  // 2, 17 and 23 enter as 2 and merge into one member, while 1 and 24 keep their own numbers, so
  // five arrays give three members.
  EXPECT_EQ(giftiIntentSet(*image), (std::set<int>{1, 2, 24}));
}

}  // namespace
}  // namespace varnel
