#pragma once
#include <cstdint>

namespace varnel {

// The host's codes for what a surface map holds.
enum SMPMapType : int32_t {
  kTStatisticMap = 1,
  kCorrelationMap = 2,
  kCrossCorrelationMap = 3,  // the only type with lag fields
  kFStatisticMap = 4,
  kZScoreMap = 5,
  kPercentSignalChangeMap = 11,
  kChiSquareMap = 14,
  kBetaMap = 15,
};

// The NIfTI intent an exported map is written with; 0 for every code
// without a statistic of its own.
int intentOfMapType(int32_t mapType);

// The map type an imported array becomes. Not the inverse of
// intentOfMapType: untyped arrays become chi-square maps, and every intent
// without a row of its own (chi-square included) a t-statistic map.
int32_t mapTypeOfIntent(int intent);

// The name a new map gets on import.
const char* intentNameOfMapType(int32_t mapType);

// How many degrees-of-freedom numbers a map type takes.
int parameterCountOfMapType(int32_t mapType);

// The name of a map type in the header report.
const char* reportNameOfMapType(int32_t mapType);

}  // namespace varnel
