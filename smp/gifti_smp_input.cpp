#include "smp/gifti_smp_input.h"

#include <utility>
#include <vector>

#include "core/code_page.h"
#include "core/file_kinds.h"
#include "core/output_naming.h"
#include "core/text_format.h"
#include "gifti/gifti_array_checks.h"
#include "gifti/gifti_metadata.h"
#include "hostapi/host_smp.h"
#include "smp/map_types.h"

namespace varnel {
namespace {

// The display settings every imported map starts with.
SMPMap importedMap(int32_t mapType) {
  SMPMap map;
  map.MapType = mapType;
  map.MapName = intentNameOfMapType(mapType);
  map.ClusterSize = 25;
  map.EnableClusterCheck = 1;
  map.ThresholdMin = 2.282f;
  map.ThresholdMax = 8.0f;
  map.ContrastXRCMaps = 1;
  map.Version5Setting = 3;
  map.CortexBonferroni = 0;
  map.CriticalValueColor = {192, 0, 0};
  map.MaximumValueColor = {255, 192, 0};
  map.CriticalValueColor2 = {0, 0, 128};
  map.MaximumValueColor2 = {0, 128, 255};
  map.UseVMPColor = 0;
  map.Version5Text = "<default>";
  map.TransparentColorFactor = 1.0f;
  return map;
}

// Array i checked so that no read leaves its data; its first vertexCount
// values, one per vertex, where they lie when they are floats (else in
// `values`); null with `problem` otherwise.
const float* mapValues(const giiDataArray* array, int i, size_t vertexCount,
                       std::vector<float>& values, std::string& problem) {
  problem.clear();
  const std::string what = formatText("DataArray %d", i + 1);
  if (array == nullptr) {
    problem = formatText("The %s array is missing.", what.c_str());
    return nullptr;
  }
  if (!checkArrayLayout(*array, what.c_str(), problem)) return nullptr;
  if (valuesPerRow(*array) > 1) {
    problem = formatText("The %s array holds %lld values per vertex, not one.", what.c_str(),
                         valuesPerRow(*array));
    return nullptr;
  }
  const float* got = arrayFloats(*array, vertexCount, what.c_str(), values, problem);
  return problem.empty() ? (got != nullptr ? got : values.data()) : nullptr;
}

}  // namespace

bool surfaceMapsFromGifti(const gifti_image& image, const std::string& giftiPath, SMPFile& model,
                          std::string& problem) {
  if (image.numDA > kMaxHostMaps) {
    problem = formatText("The file holds %d data arrays; a surface map file holds at most %d.",
                         image.numDA, kMaxHostMaps);
    return false;
  }
  if (image.numDA < 1 || image.darray == nullptr) {
    problem = "The file holds no data arrays.";
    return false;
  }
  // The first array's length is the number of vertices; it is checked before it counts.
  const giiDataArray* first = image.darray[0];
  std::vector<float> unused;
  mapValues(first, 0, 0, unused, problem);
  if (!problem.empty()) return false;
  if (first->dims[0] < 1) {
    problem = "The DataArray 1 array holds no vertices.";
    return false;
  }

  model = SMPFile();
  model.FileVersion = kSMPWrittenVersion;
  model.NrOfVertices = first->dims[0];
  model.NrOfMaps = static_cast<int16_t>(image.numDA);
  model.SurfaceFileName = std::string("untitled") + fileKind(kSRFFileType).extension;
  model.FileName = outputName(giftiPath, ".smp");
  model.Maps.reserve(static_cast<size_t>(image.numDA));
  const size_t vertexCount = static_cast<size_t>(model.NrOfVertices);
  for (int i = 0; i < image.numDA; ++i) {
    std::vector<float> values;
    const float* taken = mapValues(image.darray[i], i, vertexCount, values, problem);
    if (taken == nullptr) return false;
    SMPMap map = importedMap(mapTypeOfIntent(image.darray[i]->intent));
    const char* name = giftiMetadataValue(image.darray[i]->meta, "Name");
    if (name != nullptr && *name != '\0') map.MapName = name;
    // The image's floats are borrowed: it outlives the model.
    if (values.empty()) {
      map.Data.borrow(taken, vertexCount);
    } else {
      map.Data.assign(std::move(values));
    }
    model.Maps.push_back(std::move(map));
  }
  return true;
}

bool mapNamesToHostCodePage(std::vector<SMPMap>& maps) {
  std::vector<std::string> converted(maps.size());
  bool fits = true;
  for (size_t i = 0; fits && i < maps.size(); ++i)
    fits = utf8ToCp1252(maps[i].MapName, converted[i]);
  for (size_t i = 0; i < maps.size(); ++i) {
    std::string& name = maps[i].MapName;
    if (fits) {
      // One byte a character in the code page, so a cut there falls between two.
      name = std::move(converted[i]);
      if (name.size() > kSMPMaxTextLength) name.resize(kSMPMaxTextLength);
    } else {
      name = cutUtf8(name, kSMPMaxTextLength);
    }
  }
  return fits;
}

}  // namespace varnel
