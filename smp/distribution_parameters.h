#pragma once
#include "gifti/gifti_image.h"

namespace varnel {

// The distribution parameters of a statistic array. Kept in double, so that
// every 32-bit degrees-of-freedom number survives.
struct DistributionParameters {
  double p1 = 0.0;
  double p2 = 0.0;
  double p3 = 0.0;
};

// Takes the parameters of data array `index` from its "intent_p1" to
// "intent_p3" metadata. Without a usable "intent_p1" it asks the user for the
// first and, when the array's map type takes two, the second degrees of
// freedom; z-score and p-value arrays take none. A value that is not a finite
// decimal number within the 32-bit integer range counts as not given and is
// logged. False when the user cancels a prompt or answers with such a value.
bool distributionParameters(const gifti_image& image, int index, DistributionParameters& params);

}  // namespace varnel
