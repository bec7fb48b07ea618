#include "smp/distribution_parameters.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "core/text_format.h"
#include "gifti/gifti_metadata.h"
#include "hostapi/host_callbacks.h"
#include "smp/map_types.h"

namespace varnel {
namespace {

// What the host's number input returns when the user gives no number: its
// lowest value less one.
constexpr float kInputLowest = -1000.0f;
constexpr float kInputHighest = 1000.0f;
constexpr float kInputCancelled = kInputLowest - 1.0f;

// The parameters end up as 32-bit degrees of freedom, truncated toward zero.
bool fitsDegreesOfFreedom(double value) {
  if (!std::isfinite(value)) return false;
  const double truncated = std::trunc(value);
  return truncated >= -2147483648.0 && truncated <= 2147483647.0;
}

// A decimal number that fits the degrees of freedom.
std::optional<double> parseNumber(const char* text) {
  const std::optional<double> value = decimalNumber(text);
  if (!value || !fitsDegreesOfFreedom(*value)) return std::nullopt;
  return value;
}

// The number of "intent_p1" to "intent_p3", or 0 for any other name.
int parameterNumber(const char* name) {
  if (name == nullptr) return 0;
  for (int n = 1; n <= 3; ++n) {
    if (std::strcmp(name, formatText("intent_p%d", n).c_str()) == 0) return n;
  }
  return 0;
}

std::optional<double> askUser(const char* prompt, int number) {
  const float answer = ktGetFloatInput(prompt, 0.0f, kInputLowest, kInputHighest);
  if (answer == kInputCancelled) return std::nullopt;
  if (!fitsDegreesOfFreedom(static_cast<double>(answer))) {
    ktLogText(formatText("The answer %g for distribution parameter %d is not usable.",
                         static_cast<double>(answer), number));
    return std::nullopt;
  }
  return static_cast<double>(answer);
}

}  // namespace

bool distributionParameters(const gifti_image& image, int index, DistributionParameters& params) {
  params = DistributionParameters();
  const giiDataArray& array = *image.darray[index];
  double* values[3] = {&params.p1, &params.p2, &params.p3};
  bool found[3] = {false, false, false};
  const giiMetaData& meta = array.meta;
  for (int k = 0; k < meta.length && meta.name != nullptr; ++k) {
    const int number = parameterNumber(meta.name[k]);
    if (number == 0) continue;
    const char* text = meta.value != nullptr ? meta.value[k] : nullptr;
    // A later entry of the same name overrides an earlier one, an unusable one too.
    const std::optional<double> value = parseNumber(text);
    found[number - 1] = value.has_value();
    *values[number - 1] = value.value_or(0.0);
    if (value) {
      ktLogText(formatText("Found distribution parameter %d: '%f' of intent '%s'", number, *value,
                           nifti_intent_string(array.intent)));
    } else {
      ktLogText(formatText("Distribution parameter %d of DataArray %d is not a usable number: '%s'",
                           number, index + 1, text != nullptr ? text : ""));
    }
  }
  if (found[0]) return true;
  if (array.intent == NIFTI_INTENT_ZSCORE || array.intent == NIFTI_INTENT_PVAL) return true;

  const std::optional<double> first =
      askUser("Please enter the first degrees of freedom parameter (see manual for help)", 1);
  if (!first) return false;
  params.p1 = *first;
  if (parameterCountOfMapType(mapTypeOfIntent(array.intent)) > 1) {
    const std::optional<double> second =
        askUser("Please enter the second degrees of freedom parameter ", 2);
    if (!second) return false;
    params.p2 = *second;
  }
  return true;
}

}  // namespace varnel
