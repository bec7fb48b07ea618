/*
 * Builds a time course model from the data arrays of a GIFTI image, one array per volume. It
 * checks every array before using any size or value, takes the vertex count from array 0, then
 * fills a new header. The values are either left in the image and reached through VolumeViews, or
 * converted into Data volume by volume. The caller's model changes only on success.
 */
#include "mtc/gifti_mtc_input.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "core/output_naming.h"
#include "core/text_format.h"
#include "gifti/gifti_array_checks.h"
#include "gifti/gifti_metadata.h"

namespace varnel {
namespace {

// The TR of a time course the export wrote: its "TimeStep", in milliseconds,
// when that is a positive number a TR can hold; 0 as for any new time course.
float timeStepOf(const gifti_image& image) {
  const std::optional<double> step = decimalNumber(giftiMetadataValue(image.meta, "TimeStep"));
  // The upper bound is tested before the cast because converting a double beyond float's range is
  // undefined. A step of 2000 gives 2000.0f, while 0 or -5 gives 0.
  if (!step || *step <= 0.0 || *step > std::numeric_limits<float>::max()) return 0.0f;
  return static_cast<float>(*step);
}

std::string volumeName(int index) { return formatText("volume %d", index + 1); }

// Each array is checked before anything of it is read.
bool checkVolumeArray(const giiDataArray* array, int index, std::string& problem) {
  const std::string what = volumeName(index);
  // Tested first because the checks below dereference the array.
  if (array == nullptr) {
    problem = formatText("The %s array is missing.", what.c_str());
    return false;
  }
  if (!checkArrayLayout(*array, what.c_str(), problem)) return false;
  const long long perVertex = valuesPerRow(*array);
  if (perVertex != 1) {
    problem =
        formatText("The %s array holds %lld values per vertex, not one.", what.c_str(), perVertex);
    return false;
  }
  return true;
}

}  // namespace

bool timeCourseFromImage(const gifti_image& image, const std::string& giftiPath, MTCFile& model,
                         std::string& problem) {
  // numDA counts for nothing without an array list, so a null darray is reported as no arrays.
  const int arrays = image.darray != nullptr ? image.numDA : 0;
  if (arrays < 1) {
    problem = "The GIFTI file holds no data arrays.";
    return false;
  }
  for (int i = 0; i < arrays; ++i) {
    if (!checkVolumeArray(image.darray[i], i, problem)) return false;
  }
  const int32_t vertices = image.darray[0]->dims[0];
  if (vertices < 1) {
    problem = formatText("The %s array holds no values.", volumeName(0).c_str());
    return false;
  }
  // 64-bit, and refused before anything is allocated.
  const int64_t total = static_cast<int64_t>(vertices) * arrays;
  // 40000 vertices by 60000 volumes make 2400000000 values, above the limit of 2147483647.
  if (total > std::numeric_limits<int32_t>::max()) {
    problem = formatText("The time series holds %lld values, more than a time course can hold.",
                         static_cast<long long>(total));
    return false;
  }

  MTCFile m;
  m.FileVersion = 1;
  m.NrOfVertices = vertices;
  m.NrOfVolumes = arrays;
  m.VTCFileName = "<none>";
  m.PRTFileName = "<none>";
  m.HRF = 0;
  m.TR = timeStepOf(image);
  m.HRFDelta = 0.0f;
  m.HRFTau = 0.0f;
  m.SegmentSize = 0;
  m.SegmentOffset = 0;
  m.HeaderFlag = 1;
  m.FileName = outputName(giftiPath, ".mtc");
  const size_t perVolume = static_cast<size_t>(vertices);
  // 32-bit float arrays are taken where they stand: the image outlives the model.
  bool floats = true;
  for (int i = 0; i < arrays; ++i) {
    const giiDataArray& array = *image.darray[i];
    // One array of another type, or one holding fewer than perVolume values, sends all volumes
    // through the conversion below.
    floats = floats && array.datatype == NIFTI_TYPE_FLOAT32 &&
             array.nvals >= static_cast<long long>(perVolume);
  }
  if (floats) {
    for (int i = 0; i < arrays; ++i) {
      m.VolumeViews.push_back(static_cast<const float*>(image.darray[i]->data));
    }
    model = std::move(m);
    return true;
  }
  std::vector<float> volume;
  try {
    m.Data.resize(static_cast<size_t>(total));
    // Reserved inside the try block too, so a shortage of memory for the conversion buffer is
    // reported the same way.
    volume.reserve(perVolume);
  } catch (const std::bad_alloc&) {
    problem =
        formatText("There is not enough memory for %lld values.", static_cast<long long>(total));
    return false;
  }
  for (int i = 0; i < arrays; ++i) {
    if (!arrayValuesAsFloat(*image.darray[i], perVolume, volumeName(i).c_str(), volume, problem)) {
      return false;
    }
    // Volumes lie one after another: with 3 vertices, the volume at index 2 starts at value 6.
    std::copy(volume.begin(), volume.end(),
              m.Data.begin() + static_cast<std::ptrdiff_t>(i * perVolume));
  }
  model = std::move(m);
  return true;
}

}  // namespace varnel
