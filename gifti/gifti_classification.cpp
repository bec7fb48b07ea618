/*
 * Reduces an image's arrays to a set of intent codes and picks one import kind from that set.
 * classifyGiftiImage depends on giftiIntentSet folding the statistic codes into one, so a single
 * lookup covers them all.
 */
#include "gifti/gifti_classification.h"

namespace varnel {
namespace {

// NIFTI_INTENT_CORREL to NIFTI_INTENT_LOGPVAL; NIFTI_INTENT_LOG10PVAL (24) is not among them.
constexpr int kFirstStatisticIntent = NIFTI_INTENT_CORREL;
constexpr int kLastStatisticIntent = NIFTI_INTENT_LOGPVAL;

}  // namespace

std::set<int> giftiIntentSet(const gifti_image& image) {
  std::set<int> intents;
  if (image.darray == nullptr) return intents;
  for (int i = 0; i < image.numDA; ++i) {
    const giiDataArray* array = image.darray[i];
    // A null entry adds nothing to the set, as does a null array list above.
    if (array == nullptr) continue;
    const bool statistic =
        array->intent >= kFirstStatisticIntent && array->intent <= kLastStatisticIntent;
    intents.insert(statistic ? kFirstStatisticIntent : array->intent);
  }
  return intents;
}

// The order of the tests is the priority: a point set stored with a time series gives Surface, and
// a statistic stored with labels gives SurfaceMap. An empty set gives Unsupported.
GiftiImportKind classifyGiftiImage(const gifti_image& image) {
  const std::set<int> intents = giftiIntentSet(image);
  if (intents.count(NIFTI_INTENT_POINTSET) != 0) return GiftiImportKind::Surface;
  if (intents.count(NIFTI_INTENT_TIME_SERIES) != 0) return GiftiImportKind::TimeCourse;
  if (intents.count(kFirstStatisticIntent) != 0) return GiftiImportKind::SurfaceMap;
  if (intents.count(NIFTI_INTENT_LABEL) != 0) return GiftiImportKind::Patches;
  return GiftiImportKind::Unsupported;
}

bool giftiImportTakesEveryArray(GiftiImportKind kind) {
  switch (kind) {
    case GiftiImportKind::TimeCourse:
    case GiftiImportKind::SurfaceMap:
      return true;
    case GiftiImportKind::Surface:
    case GiftiImportKind::Patches:
    case GiftiImportKind::Unsupported:
      break;
  }
  return false;
}

}  // namespace varnel
