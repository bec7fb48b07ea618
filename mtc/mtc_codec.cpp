/*
 * Reads and writes time course files: a header of fixed fields and two zero-terminated names, then
 * the values as floats, one whole volume after another. decodeMTCFile and mtcFileMatches share
 * readHeader, so both accept the same headers. The short encodeMTCFile feeds the streaming one
 * from model.Data, a volume at a time. The field order stands in both readHeader and the streaming
 * encodeMTCFile, and mtcFileSize adds up the same fields, so a change to the format must be made
 * in all three.
 */
#include "mtc/mtc_codec.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "core/binary_file.h"

namespace varnel {
namespace {

constexpr int64_t kMaxValueCount = std::numeric_limits<int32_t>::max();

// A name up to its zero byte. Only the first kMaxMTCNameLength characters are
// kept, but the rest is read past, so the next field is read from its place.
bool readName(BinaryFileReader& in, std::string& name) {
  name.clear();
  for (;;) {
    char c = 0;
    // A name whose zero byte never comes ends here, at the end of the file.
    if (!in.readValue(c)) return false;
    if (c == '\0') return true;
    if (name.size() < kMaxMTCNameLength) name += c;
  }
}

// A name as written: up to an embedded zero byte, if any.
size_t storedLength(const std::string& name) { return std::strlen(name.c_str()); }

bool writeName(AtomicFileWriter& out, const std::string& name) {
  return out.writeBytes(name.c_str(), storedLength(name) + 1);
}

// A zero count lets the other be any size. The product is taken in 64 bits, where two 32-bit
// counts cannot overflow.
bool validCounts(int32_t vertices, int32_t volumes) {
  // Each count on its own: -2 x -3 would pass a test of the product.
  return vertices >= 0 && volumes >= 0 &&
         static_cast<int64_t>(vertices) * volumes <= kMaxValueCount;
}

// Every field before the values.
MTCReadStatus readHeader(BinaryFileReader& in, MTCFile& model) {
  if (!in.isOpen()) return MTCReadStatus::CannotOpen;
  if (!in.readValue(model.FileVersion)) return MTCReadStatus::Unreadable;
  // Tested before the other fields are read, so a newer layout is never taken for this one.
  // Versions below 1 pass.
  if (model.FileVersion > 1) return MTCReadStatus::UnsupportedVersion;

  const bool header = in.readValue(model.NrOfVertices) && in.readValue(model.NrOfVolumes) &&
                      readName(in, model.VTCFileName) && readName(in, model.PRTFileName) &&
                      in.readValue(model.HRF) && in.readValue(model.TR) &&
                      in.readValue(model.HRFDelta) && in.readValue(model.HRFTau) &&
                      in.readValue(model.SegmentSize) && in.readValue(model.SegmentOffset) &&
                      in.readValue(model.HeaderFlag);
  if (!header || !validCounts(model.NrOfVertices, model.NrOfVolumes)) {
    return MTCReadStatus::Unreadable;
  }
  return MTCReadStatus::Ok;
}

}  // namespace

// Fills model in place, so after any status but Ok it may hold just part of a file's header.
MTCReadStatus decodeMTCFile(const std::string& path, MTCFile& model) {
  model.FileName = path;
  BinaryFileReader in(path);
  const MTCReadStatus header = readHeader(in, model);
  if (header != MTCReadStatus::Ok) return header;
  try {
    // Refused before allocating when the file holds fewer values.
    if (!in.readArray(static_cast<int64_t>(model.NrOfVertices) * model.NrOfVolumes, model.Data)) {
      return MTCReadStatus::Unreadable;
    }
  } catch (const std::bad_alloc&) {
    return MTCReadStatus::Unreadable;
  }
  return MTCReadStatus::Ok;
}

bool encodeMTCFile(const MTCFile& header, const MTCVolumeSource& volumes, int32_t volumesPerCall,
                   const std::string& path) {
  const MTCFile& h = header;
  // A step below 1 would keep the loop over the volumes from advancing.
  if (!validCounts(h.NrOfVertices, h.NrOfVolumes) || volumesPerCall < 1) return false;
  AtomicFileWriter out(path);
  bool ok = out.isOpen() && out.writeValue(h.FileVersion) && out.writeValue(h.NrOfVertices) &&
            out.writeValue(h.NrOfVolumes) && writeName(out, h.VTCFileName) &&
            writeName(out, h.PRTFileName) && out.writeValue(h.HRF) && out.writeValue(h.TR) &&
            out.writeValue(h.HRFDelta) && out.writeValue(h.HRFTau) &&
            out.writeValue(h.SegmentSize) && out.writeValue(h.SegmentOffset) &&
            out.writeValue(h.HeaderFlag);
  // Without values nothing follows the header: either count alone may be huge.
  const bool withValues = h.NrOfVertices > 0 && h.NrOfVolumes > 0;
  // The block gets no larger than the volumes need: 7 volumes at 3 per call go out as 3, 3 and 1,
  // while 100 per call is cut to 7.
  const int32_t perCall = std::min(volumesPerCall, std::max<int32_t>(h.NrOfVolumes, 1));
  const size_t vertices = static_cast<size_t>(std::max<int32_t>(h.NrOfVertices, 0));
  std::vector<float> block;
  if (withValues) {
    try {
      block.resize(vertices * static_cast<size_t>(perCall));
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  for (int32_t v = 0; ok && withValues && v < h.NrOfVolumes; v += perCall) {
    const int32_t count = std::min(perCall, h.NrOfVolumes - v);
    // The block is reused and no result is looked at, so the source must overwrite all count *
    // NrOfVertices values.
    volumes(v, count, block.data());
    ok = out.writeArray(block.data(), vertices * static_cast<size_t>(count));
  }
  return ok && out.commit();
}

bool encodeMTCFile(const MTCFile& model, const std::string& path) {
  if (!validCounts(model.NrOfVertices, model.NrOfVolumes)) return false;
  const size_t perVolume = static_cast<size_t>(model.NrOfVertices);
  // The values must stand in Data: a model that has them only as VolumeViews is refused here and
  // needs the other overload.
  if (model.Data.size() < perVolume * static_cast<size_t>(model.NrOfVolumes)) return false;
  return encodeMTCFile(
      model,
      [&](int32_t first, int32_t count, float* values) {
        std::memcpy(values, model.Data.data() + static_cast<size_t>(first) * perVolume,
                    perVolume * static_cast<size_t>(count) * sizeof(float));
      },
      1, path);
}

uint64_t mtcFileSize(const MTCFile& header) {
  // Version, two counts, HRF, TR, HRF delta, HRF tau, segment size and offset, flag.
  constexpr uint64_t kFixedFields = 9 * 4 + 1;
  const uint64_t values = static_cast<uint64_t>(std::max<int32_t>(header.NrOfVertices, 0)) *
                          static_cast<uint64_t>(std::max<int32_t>(header.NrOfVolumes, 0));
  return kFixedFields + storedLength(header.VTCFileName) + 1 + storedLength(header.PRTFileName) +
         1 + values * sizeof(float);
}

// Beyond the stamp and a readable header, just the two counts decide; names and values are not
// compared.
bool mtcFileMatches(const std::string& path, const MTCFile& header, const FileStamp& before) {
  if (!writtenSince(path, before)) return false;
  BinaryFileReader in(path);
  MTCFile saved;
  return readHeader(in, saved) == MTCReadStatus::Ok && saved.NrOfVertices == header.NrOfVertices &&
         saved.NrOfVolumes == header.NrOfVolumes;
}

}  // namespace varnel
