#include "host/stand_in/mtc_documents.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "core/text_format.h"
#include "core/value_transpose.h"
#include "host/stand_in/ardanis_host_mtc.h"
#include "host/stand_in/srf_documents.h"
#include "mtc/mtc_codec.h"

namespace ardanis {
namespace {

// The one slot behind all functions here; null until a time course is created or linked, and again
// after a reset.
std::unique_ptr<TimeCourseDocument>& storedTimeCourse() {
  static std::unique_ptr<TimeCourseDocument> document;
  return document;
}

// Takes only fields of exactly the size of mtcFileName. The text ends at its first NUL or is cut
// to leave room for the closing one.
void putText(char (&field)[sizeof(varnel::HostMTC::mtcFileName)], const std::string& text) {
  const size_t length = std::min(std::strlen(text.c_str()), sizeof field - 1);
  std::memcpy(field, text.c_str(), length);
  field[length] = '\0';
}

// The record's whole milliseconds: cut toward zero, held at the integer's ends.
int32_t wholeMilliseconds(float tr) {
  // NaN has to go first: clamp would let it through, and converting it to an integer is undefined.
  // Otherwise 2000.7 gives 2000 and -1.5 gives -1.
  if (std::isnan(tr)) return 0;
  const double whole = std::trunc(static_cast<double>(tr));
  return static_cast<int32_t>(std::clamp<double>(whole, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}

// A document of zeros for the current surface; null when it cannot be had.
std::unique_ptr<TimeCourseDocument> newDocument(int32_t volumes) {
  const varnel::SRFFile* surface = currentSurface();
  if (surface == nullptr || volumes < 0) return nullptr;
  const int32_t vertices = std::max<int32_t>(surface->NrOfVertices, 0);
  // Multiplied in 64 bits, so that the test itself cannot overflow: 50000 vertices by 50000
  // volumes make 2500000000 values, over the limit of 2147483647, and are refused.
  if (static_cast<int64_t>(vertices) * volumes > std::numeric_limits<int32_t>::max()) {
    return nullptr;
  }
  auto document = std::make_unique<TimeCourseDocument>();
  document->surface = surface;
  document->header.nrOfVertices = vertices;
  document->header.nrOfVolumes = volumes;
  const size_t count = static_cast<size_t>(vertices) * static_cast<size_t>(volumes);
  // calloc may return null for a size of zero, which would look like a lack of memory, so at least
  // one value is requested.
  document->values.reset(static_cast<float*>(std::calloc(count > 0 ? count : 1, sizeof(float))));
  if (!document->values) return nullptr;
  try {
    // Never empty, so that the table handed out is never null.
    document->table.reserve(static_cast<size_t>(vertices) + 1);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  for (int32_t k = 0; k < vertices; ++k) {
    // With 3 volumes, vertex 2 starts at value 6. The pointers stay good when the document is
    // moved into the slot, since the value block itself does not move.
    document->table.push_back(document->values.get() +
                              static_cast<size_t>(k) * static_cast<size_t>(volumes));
  }
  return document;
}

}  // namespace

TimeCourseDocument* currentTimeCourse() {
  // A document that does not match is hidden, not freed: it is found again if its surface becomes
  // current once more. The vertex count is compared as well, because the same surface object may
  // have changed its size.
  TimeCourseDocument* document = storedTimeCourse().get();
  const varnel::SRFFile* surface = currentSurface();
  // A time course stays with the surface it was made for.
  if (document == nullptr || surface == nullptr || document->surface != surface ||
      document->header.nrOfVertices != surface->NrOfVertices) {
    return nullptr;
  }
  return document;
}

bool createTimeCourse(int32_t volumes) {
  std::unique_ptr<TimeCourseDocument> document = newDocument(volumes);
  if (!document) return false;
  storedTimeCourse() = std::move(document);
  return true;
}

bool linkTimeCourse(const std::string& path, std::string& error) {
  const varnel::SRFFile* surface = currentSurface();
  if (surface == nullptr) {
    error = "there is no current surface to link it to";
    return false;
  }
  varnel::MTCFile file;
  switch (varnel::decodeMTCFile(path, file)) {
    case varnel::MTCReadStatus::Ok:
      break;
    case varnel::MTCReadStatus::UnsupportedVersion:
      error = "unsupported MTC version";
      return false;
    case varnel::MTCReadStatus::CannotOpen:
    case varnel::MTCReadStatus::Unreadable:
      error = "not a readable MTC file";
      return false;
  }
  // The new document is sized by the surface, while the copy below runs over the file's vertices,
  // so the two counts must agree first.
  if (file.NrOfVertices != surface->NrOfVertices) {
    error = "it has " + std::to_string(file.NrOfVertices) + " vertices, the surface " +
            std::to_string(surface->NrOfVertices);
    return false;
  }
  std::unique_ptr<TimeCourseDocument> document = newDocument(file.NrOfVolumes);
  if (!document) {
    error = "there is not enough memory for it";
    return false;
  }
  const size_t vertices = static_cast<size_t>(file.NrOfVertices);
  const size_t volumes = static_cast<size_t>(file.NrOfVolumes);
  // Turns the file's order into the table's: with 3 vertices, value 4 of the file is volume 1 of
  // vertex 1 and lands in table[1][1].
  varnel::columnsToRows(varnel::columnStarts(file.Data.data(), volumes, vertices).data(), volumes,
                        0, vertices, document->table.data(), 0);
  varnel::HostMTC& h = document->header;
  h.headerFlag = file.HeaderFlag;
  // The record holds whole milliseconds only, so a TR of 1500.5 is kept, and later saved, as 1500.
  h.tr = wholeMilliseconds(file.TR);
  putText(h.mtcFileName, path);
  putText(h.prtFileName, file.PRTFileName);
  putText(h.vtcFileName, file.VTCFileName);
  document->hrf = file.HRF;
  document->hrfDelta = file.HRFDelta;
  document->hrfTau = file.HRFTau;
  document->segmentSize = file.SegmentSize;
  document->segmentOffset = file.SegmentOffset;
  // This frees the earlier document; a table handed out from it must not be used afterwards.
  storedTimeCourse() = std::move(document);
  return true;
}

bool saveTimeCourse(const std::string& path) {
  TimeCourseDocument* document = currentTimeCourse();
  if (document == nullptr) return false;
  const varnel::HostMTC& h = document->header;
  varnel::MTCFile header;
  header.FileVersion = 1;
  header.NrOfVertices = h.nrOfVertices;
  header.NrOfVolumes = h.nrOfVolumes;
  header.VTCFileName = varnel::boundedText(h.vtcFileName);
  header.PRTFileName = varnel::boundedText(h.prtFileName);
  header.HRF = document->hrf;
  header.TR = static_cast<float>(h.tr);
  header.HRFDelta = document->hrfDelta;
  header.HRFTau = document->hrfTau;
  header.SegmentSize = document->segmentSize;
  header.SegmentOffset = document->segmentOffset;
  header.HeaderFlag = static_cast<int8_t>(h.headerFlag);
  // The file is volume after volume, the table vertex after vertex: a call
  // takes sixteen volumes, one cache line of each vertex's course.
  constexpr int32_t kVolumesPerCall = 16;
  const size_t vertices = h.nrOfVertices > 0 ? static_cast<size_t>(h.nrOfVertices) : 0;
  const float* const* table = document->table.data();
  // The encoder asks for a run of volumes at a time. Volume first + j of each vertex goes into
  // column j of the buffer, and each column is one whole volume.
  const bool saved = varnel::encodeMTCFile(
      header,
      [&](int32_t first, int32_t count, float* values) {
        const size_t volumes = static_cast<size_t>(count);
        varnel::rowsToColumns(table, static_cast<size_t>(first), volumes, 0, vertices,
                              varnel::columnStarts(values, volumes, vertices).data());
      },
      kVolumesPerCall, path);
  // The record takes the new file name only once the file is written; after a failed save it still
  // names the former one.
  if (saved) putText(document->header.mtcFileName, path);
  return saved;
}

// Frees the values along with the document, so table pointers handed out before end here.
void resetTimeCourses() { storedTimeCourse().reset(); }

bool openTimeCourse(const std::string& path, std::string& error) {
  return linkTimeCourse(path, error);
}

bool hasTimeCourse() { return currentTimeCourse() != nullptr; }

}  // namespace ardanis
