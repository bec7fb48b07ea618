/*
 * Pins the tables that turn map type codes into NIfTI intents, names and parameter counts, and the
 * table that turns intents back into map types. The first two tests check each direction by rows,
 * and the last one chains them to show which codes survive an export followed by an import.
 */
#include "smp/map_types.h"

#include <gtest/gtest.h>

#include <string>

#include "gifti/gifti_image.h"

namespace varnel {
namespace {

TEST(MapTypes, EachCodeHasItsIntentNamesAndParameterCount) {
  // The intent name is a column of its own, not the constant's spelling: 11 has NIFTI_INTENT_NONE
  // but the name NIFTI_INTENT_UNKNOWN. Codes without an entry, here 0, 6 and -1, fall back to no
  // intent and no parameters.
  const struct {
    int32_t mapType;
    int intent;
    const char* reportName;
    const char* intentName;
    int parameters;
  } rows[] = {
      {1, NIFTI_INTENT_TTEST, "T-test", "NIFTI_INTENT_TTEST", 1},
      {2, NIFTI_INTENT_CORREL, "Correlation", "NIFTI_INTENT_CORREL", 1},
      {3, NIFTI_INTENT_CORREL, "Cross-correlation", "NIFTI_INTENT_CORREL", 1},
      {4, NIFTI_INTENT_FTEST, "F-test", "NIFTI_INTENT_FTEST", 2},
      {5, NIFTI_INTENT_ZSCORE, "Unknown", "NIFTI_INTENT_ZSCORE", 0},
      {11, NIFTI_INTENT_NONE, "Percent signal change", "NIFTI_INTENT_UNKNOWN", 0},
      {14, NIFTI_INTENT_CHISQ, "Unknown", "NIFTI_INTENT_CHI", 1},
      {15, NIFTI_INTENT_BETA, "Unknown", "NIFTI_INTENT_BETA", 2},
      {0, NIFTI_INTENT_NONE, "Unknown", "NIFTI_INTENT_NONE", 0},
      {6, NIFTI_INTENT_NONE, "Unknown", "NIFTI_INTENT_NONE", 0},
      {-1, NIFTI_INTENT_NONE, "Unknown", "NIFTI_INTENT_NONE", 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mapType);
    EXPECT_EQ(intentOfMapType(r.mapType), r.intent);
    // One side is a std::string so that characters are compared; two C strings would be compared
    // by address.
    EXPECT_EQ(std::string(reportNameOfMapType(r.mapType)), r.reportName);
    EXPECT_EQ(std::string(intentNameOfMapType(r.mapType)), r.intentName);
    EXPECT_EQ(parameterCountOfMapType(r.mapType), r.parameters);
  }
}

TEST(MapTypes, IntentsBecomeMapTypesAsTheImportTableSays) {
  const struct {
    int intent;
    int32_t mapType;
  } rows[] = {
      {NIFTI_INTENT_NONE, 14},
      {NIFTI_INTENT_CORREL, 2},
      {NIFTI_INTENT_TTEST, 1},
      {NIFTI_INTENT_FTEST, 4},
      {NIFTI_INTENT_ZSCORE, 5},
      {NIFTI_INTENT_BETA, 15},
      // Every intent without a row of its own, chi-square included.
      {NIFTI_INTENT_CHISQ, 1},
      {NIFTI_INTENT_PVAL, 1},
      {NIFTI_INTENT_LOGPVAL, 1},
      {NIFTI_INTENT_LABEL, 1},
      {1, 1},
      {-7, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.intent);
    EXPECT_EQ(mapTypeOfIntent(r.intent), r.mapType);
  }
}

TEST(MapTypes, ExportAndImportDisagreeWhereTheTablesDo) {
  // Types that do not come back as themselves.
  EXPECT_EQ(mapTypeOfIntent(intentOfMapType(3)), 2);
  // No intent has its own import row, 14, while chi-square falls to the default, 1. Two round
  // trips therefore take 11 to 14 and then to 1.
  EXPECT_EQ(mapTypeOfIntent(intentOfMapType(11)), 14);
  EXPECT_EQ(mapTypeOfIntent(intentOfMapType(14)), 1);
  for (int32_t same : {1, 2, 4, 5, 15}) EXPECT_EQ(mapTypeOfIntent(intentOfMapType(same)), same);
}

}  // namespace
}  // namespace varnel
