/*
 * Reads and writes surface map files field by field, in the order the format stores them. A file
 * is a short header followed by the maps, each made of settings, texts and one float per vertex.
 * Reading follows the version in the header and leaves out fields that older versions lack, while
 * writing produces a single version. Reader and writer have to list the fields in the same order,
 * since nothing in the data marks where a field begins.
 */
#include "smp/smp_codec.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/binary_file.h"
#include "smp/map_types.h"

namespace varnel {
namespace {

// Up to and including the zero byte; the characters beyond the format's
// length are skipped, so the reader keeps its place.
bool readText(BinaryFileReader& in, std::string& text) {
  // Reading goes on past the length limit until the zero byte turns up; stopping at the limit
  // would make the next field start in the middle of the text. Data that ends before a zero byte
  // is a failure.
  text.clear();
  for (;;) {
    char c = 0;
    if (!in.readValue(c)) return false;
    if (c == '\0') return true;
    if (text.size() < kSMPMaxTextLength) text += c;
  }
}

bool readColor(BinaryFileReader& in, RGBBytes& color) {
  return in.readValue(color.red) && in.readValue(color.green) && in.readValue(color.blue);
}

SMPReadStatus readMap(BinaryFileReader& in, int16_t version, int32_t vertexCount, SMPMap& map) {
  bool ok = in.readValue(map.MapType);
  // The lag fields exist in the file only for this type, so the map type must be read before the
  // reader knows what follows.
  if (ok && map.MapType == kCrossCorrelationMap) {
    ok = in.readValue(map.NrOfLags) && in.readValue(map.MinLag) && in.readValue(map.MaxLag) &&
         in.readValue(map.CrossCorrelationOverlay);
  }
  // The chain stops at the first failed read. A version test that holds counts as success without
  // reading: for version 3 ContrastXRCMaps, the second colour pair and both Version5 fields are
  // skipped and keep the values SMPMap starts with, while version 4 skips only the Version5
  // fields.
  ok = ok && in.readValue(map.ClusterSize) && in.readValue(map.EnableClusterCheck) &&
       in.readValue(map.ThresholdMin) && in.readValue(map.ThresholdMax) &&
       (version < 4 || in.readValue(map.ContrastXRCMaps)) && in.readValue(map.DF1) &&
       in.readValue(map.DF2) && (version < 5 || in.readValue(map.Version5Setting)) &&
       in.readValue(map.CortexBonferroni) && readColor(in, map.CriticalValueColor) &&
       readColor(in, map.MaximumValueColor) &&
       (version < 4 ||
        (readColor(in, map.CriticalValueColor2) && readColor(in, map.MaximumValueColor2))) &&
       in.readValue(map.UseVMPColor) && (version < 5 || readText(in, map.Version5Text)) &&
       in.readValue(map.TransparentColorFactor) && readText(in, map.MapName);
  if (!ok) return SMPReadStatus::FileError;
  std::vector<float> values;
  // Failing here is reported as DataError, which lets callers tell bad vertex values from a bad
  // header or bad settings.
  if (!in.readArray(vertexCount, values)) return SMPReadStatus::DataError;
  map.Data.assign(std::move(values));
  return SMPReadStatus::Ok;
}

bool writeText(AtomicFileWriter& out, const std::string& text) {
  // What the format keeps of it: up to its first zero byte, at most the longest text.
  const size_t length = std::min(std::strlen(text.c_str()), kSMPMaxTextLength);
  // A string holding "ab", a zero byte and "cd" is written as "ab" and one zero byte. Writing its
  // full size would make readText stop early and take "cd" for the next field.
  return out.writeBytes(text.data(), length) && out.writeValue('\0');
}

bool writeColor(AtomicFileWriter& out, const RGBBytes& color) {
  return out.writeValue(color.red) && out.writeValue(color.green) && out.writeValue(color.blue);
}

// Writes the fields without any version test, which is why isWritable accepts one version only. A
// field added here needs its counterpart at the same place in readMap.
bool writeMap(AtomicFileWriter& out, const SMPMap& map, size_t vertexCount) {
  bool ok = out.writeValue(map.MapType);
  if (ok && map.MapType == kCrossCorrelationMap) {
    ok = out.writeValue(map.NrOfLags) && out.writeValue(map.MinLag) && out.writeValue(map.MaxLag) &&
         out.writeValue(map.CrossCorrelationOverlay);
  }
  return ok && out.writeValue(map.ClusterSize) && out.writeValue(map.EnableClusterCheck) &&
         out.writeValue(map.ThresholdMin) && out.writeValue(map.ThresholdMax) &&
         out.writeValue(map.ContrastXRCMaps) && out.writeValue(map.DF1) &&
         out.writeValue(map.DF2) && out.writeValue(map.Version5Setting) &&
         out.writeValue(map.CortexBonferroni) && writeColor(out, map.CriticalValueColor) &&
         writeColor(out, map.MaximumValueColor) && writeColor(out, map.CriticalValueColor2) &&
         writeColor(out, map.MaximumValueColor2) && out.writeValue(map.UseVMPColor) &&
         writeText(out, map.Version5Text) && out.writeValue(map.TransparentColorFactor) &&
         writeText(out, map.MapName) && out.writeArray(map.Data.data(), vertexCount);
}

bool isWritable(const SMPFile& m) {
  // The reader trusts the map count in the header to know how many maps follow, so it must agree
  // with the maps held.
  if (m.FileVersion != kSMPWrittenVersion || m.NrOfVertices < 0 || m.NrOfMaps < 0 ||
      static_cast<size_t>(m.NrOfMaps) != m.Maps.size()) {
    return false;
  }
  const size_t vertexCount = static_cast<size_t>(m.NrOfVertices);
  // A map shorter than the count would be written with whatever lies behind it.
  return std::all_of(m.Maps.begin(), m.Maps.end(), [&](const SMPMap& map) {
    // A longer list is allowed, and only its first vertexCount values are written. A null pointer
    // is accepted only when there are no vertices.
    return map.Data.size() >= vertexCount && (vertexCount == 0 || map.Data.data() != nullptr);
  });
}

}  // namespace

SMPReadStatus decodeSMPFile(const std::string& path, SMPFile& model) {
  model.FileName = path;
  BinaryFileReader in(path);
  if (!in.isOpen()) return SMPReadStatus::CannotOpen;
  // The counts are signed in the file, so negative ones are refused before they serve as a loop
  // bound and an array length.
  if (!in.readValue(model.FileVersion) || !in.readValue(model.NrOfVertices) ||
      !in.readValue(model.NrOfMaps) || !readText(in, model.SurfaceFileName) ||
      model.NrOfVertices < 0 || model.NrOfMaps < 0) {
    return SMPReadStatus::FileError;
  }
  // Grown map by map: a count the file cannot hold fails before it costs memory.
  model.Maps.clear();
  for (int16_t i = 0; i < model.NrOfMaps; ++i) {
    SMPMap map;
    const SMPReadStatus status = readMap(in, model.FileVersion, model.NrOfVertices, map);
    // Maps read before the failure remain in the model, so only a status of Ok means that it is
    // complete.
    if (status != SMPReadStatus::Ok) return status;
    model.Maps.push_back(std::move(map));
  }
  return SMPReadStatus::Ok;
}

bool encodeSMPFile(const SMPFile& m, const std::string& path) {
  // The model is checked before the writer is created, so an unsuitable one never gets as far as
  // opening the output.
  if (!isWritable(m)) return false;
  AtomicFileWriter out(path);
  bool ok = out.isOpen() && out.writeValue(m.FileVersion) && out.writeValue(m.NrOfVertices) &&
            out.writeValue(m.NrOfMaps) && writeText(out, m.SurfaceFileName);
  for (const SMPMap& map : m.Maps) {
    // Once a write has failed, ok stays false: the remaining maps are passed over and commit is
    // not called.
    ok = ok && writeMap(out, map, static_cast<size_t>(m.NrOfVertices));
  }
  return ok && out.commit();
}

}  // namespace varnel
