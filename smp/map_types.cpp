/*
 * Translates between the host's map types and NIfTI intents, and supplies the names and parameter
 * counts that go with a map type. Each public function is a search in one small constant table,
 * with a fallback for keys that have no row. The tables are independent of each other, so a new
 * map type needs a row in each table where the fallback does not suit it.
 */
#include "smp/map_types.h"

#include <cstddef>

#include "gifti/gifti_image.h"

namespace varnel {
namespace {

template <class Key, class Value>
struct Row {
  Key key;
  Value value;
};

// Keeps a function parameter out of template deduction. lookUp takes Key and Value from the table
// alone, and an argument of another type is converted instead of making the deduction fail.
template <class T>
struct Same {
  using type = T;
};

// The value of the key's row, or `otherwise` for a key without one.
template <class Key, class Value, size_t N>
Value lookUp(const Row<Key, Value> (&table)[N], typename Same<Key>::type key,
             typename Same<Value>::type otherwise) {
  // Rows are tried in order, so if a key stood in the table twice, the first row would win.
  for (const Row<Key, Value>& row : table) {
    if (row.key == key) return row.value;
  }
  return otherwise;
}

// Two map types share the correlation intent, so the mapping cannot be undone: cross-correlation
// (3) is exported as NIFTI_INTENT_CORREL, which comes back as correlation (2).
const Row<int32_t, int> kIntentOfMapType[] = {
    {kTStatisticMap, NIFTI_INTENT_TTEST},
    {kCorrelationMap, NIFTI_INTENT_CORREL},
    {kCrossCorrelationMap, NIFTI_INTENT_CORREL},
    {kFStatisticMap, NIFTI_INTENT_FTEST},
    {kZScoreMap, NIFTI_INTENT_ZSCORE},
    {kChiSquareMap, NIFTI_INTENT_CHISQ},
    {kBetaMap, NIFTI_INTENT_BETA},
};

// An intent missing here, such as NIFTI_INTENT_PVAL, falls back to the t-statistic type in
// mapTypeOfIntent.
const Row<int, int32_t> kMapTypeOfIntent[] = {
    {NIFTI_INTENT_NONE, kChiSquareMap},   {NIFTI_INTENT_CORREL, kCorrelationMap},
    {NIFTI_INTENT_TTEST, kTStatisticMap}, {NIFTI_INTENT_FTEST, kFStatisticMap},
    {NIFTI_INTENT_ZSCORE, kZScoreMap},    {NIFTI_INTENT_BETA, kBetaMap},
};

const Row<int32_t, const char*> kIntentNameOfMapType[] = {
    {kTStatisticMap, "NIFTI_INTENT_TTEST"},
    {kCorrelationMap, "NIFTI_INTENT_CORREL"},
    {kCrossCorrelationMap, "NIFTI_INTENT_CORREL"},
    {kFStatisticMap, "NIFTI_INTENT_FTEST"},
    {kZScoreMap, "NIFTI_INTENT_ZSCORE"},
    {kPercentSignalChangeMap, "NIFTI_INTENT_UNKNOWN"},
    {kChiSquareMap, "NIFTI_INTENT_CHI"},
    {kBetaMap, "NIFTI_INTENT_BETA"},
};

// Types without a row, such as z-score and percent signal change, take 0 parameters.
const Row<int32_t, int> kParameterCountOfMapType[] = {
    {kTStatisticMap, 1}, {kCorrelationMap, 1}, {kCrossCorrelationMap, 1},
    {kChiSquareMap, 1},  {kFStatisticMap, 2},  {kBetaMap, 2},
};

const Row<int32_t, const char*> kReportNameOfMapType[] = {
    {kTStatisticMap, "T-test"},
    {kCorrelationMap, "Correlation"},
    {kCrossCorrelationMap, "Cross-correlation"},
    {kFStatisticMap, "F-test"},
    {kPercentSignalChangeMap, "Percent signal change"},
};

}  // namespace

int intentOfMapType(int32_t mapType) {
  return lookUp(kIntentOfMapType, mapType, static_cast<int>(NIFTI_INTENT_NONE));
}

int32_t mapTypeOfIntent(int intent) {
  return lookUp(kMapTypeOfIntent, intent, static_cast<int32_t>(kTStatisticMap));
}

const char* intentNameOfMapType(int32_t mapType) {
  return lookUp(kIntentNameOfMapType, mapType, "NIFTI_INTENT_NONE");
}

int parameterCountOfMapType(int32_t mapType) {
  return lookUp(kParameterCountOfMapType, mapType, 0);
}

const char* reportNameOfMapType(int32_t mapType) {
  return lookUp(kReportNameOfMapType, mapType, "Unknown");
}

}  // namespace varnel
