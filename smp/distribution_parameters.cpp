/*
 * Finds the distribution parameters of one statistic array, first in its metadata and, without a
 * usable first parameter, by asking the user. Metadata entries are applied in file order and each
 * is logged. An answer from the user passes the same range test as a metadata value, and a
 * cancelled or refused one ends the call with false.
 */
#include "smp/distribution_parameters.h"

#include <optional>

#include "core/failure_texts.h"
#include "core/text_format.h"
#include "core/varnel_parameters.h"
#include "gifti/gifti_metadata.h"
#include "hostapi/host_callbacks.h"
#include "smp/distribution_metadata.h"
#include "smp/map_types.h"

namespace varnel {
namespace {

// What the host's number input returns when the user gives no number: its
// lowest value less one.
constexpr float kInputLowest = -1000.0f;
constexpr float kInputHighest = 1000.0f;
// This is -1001, which a float holds exactly, so askUser can compare with ==.
constexpr float kInputCancelled = kInputLowest - 1.0f;

// What the question is about, for a command that asked to be told.
void nameQuestionedMap(const giiDataArray& array, int index) {
  if (ktGetIntParameter(kNameQuestionedMapParameter) == 0) return;
  std::string what = formatText("DataArray %d", index + 1);
  const char* name = giftiMetadataValue(array.meta, "Name");
  if (name != nullptr && *name != '\0') what += formatText(" \"%s\"", name);
  what += formatText(", %s", nifti_intent_string(array.intent));
  ktSetStringParameter(kQuestionedMapParameter, what.c_str());
}

std::optional<double> askUser(const char* prompt, int number) {
  const float answer = ktGetFloatInput(prompt, 0.0f, kInputLowest, kInputHighest);
  if (answer == kInputCancelled) return std::nullopt;
  if (!fitsDegreesOfFreedom(static_cast<double>(answer))) {
    ktLogText(formatText(failureFormat(Failure::DistributionAnswerUnusable),
                         static_cast<double>(answer), number));
    return std::nullopt;
  }
  return static_cast<double>(answer);
}

}  // namespace

bool distributionParameters(const gifti_image& image, int index, DistributionParameters& params) {
  // Clears what an earlier call left in params; parameters that are not found stay 0.
  params = DistributionParameters();
  const giiDataArray& array = *image.darray[index];
  double* values[3] = {&params.p1, &params.p2, &params.p3};
  bool found[3] = {false, false, false};
  for (const ParameterEntry& entry : parameterEntries(array)) {
    const int number = entry.number;
    // An unusable entry overwrites too: "intent_p1" of 12 followed by "intent_p1" of abc leaves
    // found[0] false and p1 at 0, so the array counts as having no first parameter.
    found[number - 1] = entry.value.has_value();
    *values[number - 1] = entry.value.value_or(0.0);
    if (entry.value) {
      ktLogText(formatText("Found distribution parameter %d: '%f' of intent '%s'", number,
                           *entry.value, nifti_intent_string(array.intent)));
    } else {
      ktLogText(formatText(failureFormat(Failure::DistributionParameterUnusable), number, index + 1,
                           entry.text != nullptr ? entry.text : ""));
    }
  }
  // Only the first parameter decides whether to ask; a second or third one missing beside it stays
  // 0 without a question.
  if (found[0]) return true;
  if (array.intent == NIFTI_INTENT_ZSCORE || array.intent == NIFTI_INTENT_PVAL) return true;

  nameQuestionedMap(array, index);
  const std::optional<double> first =
      askUser("Please enter the first degrees of freedom parameter (see manual for help)", 1);
  if (!first) return false;
  params.p1 = *first;
  if (parameterCountOfMapType(mapTypeOfIntent(array.intent)) > 1) {
    const std::optional<double> second =
        askUser("Please enter the second degrees of freedom parameter ", 2);
    if (!second) return false;
    // Replaces whatever "intent_p2" gave, since both numbers are asked for together.
    params.p2 = *second;
  }
  return true;
}

}  // namespace varnel
