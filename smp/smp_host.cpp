/*
 * Moves surface maps between the host and the model. Reading checks the host's counts, then
 * borrows each map's value array, so a model from smpFileFromHost is usable only as long as the
 * host keeps those arrays. Writing goes the other way and copies names and values into memory the
 * host provides. It first checks that the current surface has the model's vertex count and that
 * the model holds all its values.
 */
#include "smp/smp_host.h"

#include <algorithm>
#include <cstring>

#include "core/failure_texts.h"
#include "core/file_kinds.h"
#include "core/output_naming.h"
#include "core/text_format.h"
#include "hostapi/host_callbacks.h"
#include "smp/map_types.h"

namespace varnel {
namespace {

bool readHostMaps(const HostSMPList& record, SMPFile& model) {
  model.FileName = boundedText(record.fileName);
  model.SurfaceFileName = nameWithSuffix(model.FileName, fileKind(kSRFFileType).extension);
  ktLogText(formatText("SMP name: %s", model.FileName.c_str()));
  // Must come before the narrowing to int16_t and the conversions to size_t below, where a
  // negative or too large count would turn into a different number.
  if (record.nrOfMaps < 0 || record.nrOfMaps > kMaxHostMaps || record.nrOfVertices < 0) {
    ktLogText(
        formatText(failureFormat(Failure::HostMapsTooLarge), record.nrOfMaps, record.nrOfVertices));
    return false;
  }
  model.NrOfMaps = static_cast<int16_t>(record.nrOfMaps);
  model.NrOfVertices = record.nrOfVertices;
  // The fields not filled below keep their zero or empty defaults.
  model.FileVersion = 2;
  model.Maps.clear();
  model.Maps.reserve(static_cast<size_t>(record.nrOfMaps));
  for (int32_t i = 0; i < record.nrOfMaps; ++i) {
    HostSMP host{};
    const float* values = ktGetSMPOfCurrentSRF(i, &host);
    // A map of no vertices needs no values: the host may hand out none.
    if ((values == nullptr && record.nrOfVertices > 0) || host.name == nullptr) {
      ktLogText(formatText(failureFormat(Failure::HostMapIncomplete), i + 1));
      return false;
    }
    SMPMap map;
    map.MapType = host.mapType;
    // One byte of the capacity is left for the terminator, as in smpFileToHost.
    map.MapName = boundedText(host.name, kHostMapNameCapacity - 1);
    map.ThresholdMin = host.thresholdMin;
    map.ThresholdMax = host.thresholdMax;
    map.DF1 = host.dof1;
    map.DF2 = host.dof2;
    if (host.mapType == kCrossCorrelationMap) {
      map.CrossCorrelationOverlay = host.crossCorrelationOverlay;
    }
    map.Data.borrow(values, static_cast<size_t>(record.nrOfVertices));
    model.Maps.push_back(std::move(map));
  }
  return true;
}

}  // namespace

SMPFile smpFileFromHost(const HostSMPList& record) {
  SMPFile model;
  if (!readHostMaps(record, model)) {
    // The model may be partly filled when reading fails, for example with the maps before the
    // incomplete one, so callers must test the mark and not the contents.
    model.FileVersion = kSMPNotObtained;
    model.NotObtained = true;
  }
  return model;
}

bool smpFileToHost(const SMPFile& model) {
  HostSRF surface{};
  if (ktGetCurrentSRF(&surface) < 1 || surface.nrOfVertices != model.NrOfVertices) {
    ktMessageBox(failureFormat(Failure::MapVertexMismatch));
    return false;
  }
  if (!holdsAllValues(model)) {
    ktLogText(failureFormat(Failure::MapsShort));
    return false;
  }
  const size_t vertexCount = static_cast<size_t>(std::max(model.NrOfVertices, 0));
  for (int i = 0; i < model.NrOfMaps; ++i) {
    const SMPMap& map = model.Maps[static_cast<size_t>(i)];
    // The order matters: the map is created before its buffers are fetched, and the parameters are
    // set last, once the local record is filled.
    ktCreateSMPForCurrentSRF();
    HostSMP host{};
    float* values = ktGetSMPOfCurrentSRF(i, &host);
    if (values == nullptr || host.name == nullptr) {
      ktLogText(formatText(failureFormat(Failure::HostMapWithoutRoom), i + 1));
      // Maps handled in earlier rounds are already with the host when this returns false.
      return false;
    }
    host.mapType = map.MapType;
    // A longer name is cut by bytes, so the terminator always fits.
    const size_t nameLength = std::min(map.MapName.size(), kHostMapNameCapacity - 1);
    std::memcpy(host.name, map.MapName.data(), nameLength);
    host.name[nameLength] = '\0';
    host.dof1 = map.DF1;
    host.dof2 = map.DF2;
    host.created = 1.0f;
    // Copies exactly vertexCount values even if Data holds more, matching the surface's vertex
    // count checked above.
    std::copy_n(map.Data.data(), vertexCount, values);
    ktSetSMPParametersOfCurrentSRF(i, &host);
  }
  HostSMPList refreshed{};
  ktGetSMPsOfCurrentSRF(&refreshed);
  return true;
}

}  // namespace varnel
