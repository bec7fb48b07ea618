/*
 * Moves time courses between the model and the host, whose table has one row of volumes per vertex
 * while the model's Data runs volume by volume. From the host, the counts and table entries are
 * checked before the values are copied or only referred to. Toward the host, the order matters:
 * the model and surface are checked first, then the time course is created, its table is fetched
 * and checked, the values are filled in, and the record is handed over last.
 */
#include "mtc/mtc_host.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "core/failure_texts.h"
#include "core/released_pages.h"
#include "core/text_format.h"
#include "core/value_transpose.h"
#include "hostapi/host_callbacks.h"

namespace varnel {
namespace {

// The values of this many vertices are given back at a time.
constexpr size_t kReleaseVertices = 16384;

void putHostText(char (&field)[kHostMTCTextSize], const std::string& text) {
  // The length stops at the first zero byte in the text and leaves room for the closing one, so
  // the field is terminated even when the text is cut.
  const size_t length = std::min(std::strlen(text.c_str()), kHostMTCTextSize - 1);
  std::memcpy(field, text.c_str(), length);
  field[length] = '\0';
}

bool validCounts(int32_t vertices, int32_t volumes) {
  // The product is taken in 64 bits: 100000 vertices by 30000 volumes are 3000000000 values,
  // beyond the 2147483647 allowed here, and would overflow in 32 bits.
  return vertices >= 0 && volumes >= 0 &&
         static_cast<int64_t>(vertices) * volumes <= std::numeric_limits<int32_t>::max();
}

// A vertex of a time course with volumes needs its values.
bool everyVertexHasValues(const float* const* table, int32_t vertices, int32_t volumes,
                          const char* whose) {
  // With no values to reach, even a null table is accepted.
  if (volumes == 0 || vertices == 0) return true;
  if (table == nullptr) {
    ktLogText(formatText(failureFormat(Failure::TimeCourseWithoutTable), whose));
    return false;
  }
  for (int32_t k = 0; k < vertices; ++k) {
    if (table[k] == nullptr) {
      ktLogText(formatText(failureFormat(Failure::TimeCourseWithoutVertex), whose, k));
      return false;
    }
  }
  return true;
}

}  // namespace

int32_t wholeMilliseconds(float tr) {
  // A NaN would pass through the clamp, and converting it to an integer is undefined.
  if (std::isnan(tr)) return 0;
  const double whole = std::trunc(static_cast<double>(tr));
  // A double holds both limits exactly; a float would round the upper one to 2147483648, which no
  // longer fits. 1999.9 gives 1999, -0.5 gives 0 and 3e9 gives 2147483647.
  constexpr double kLowest = std::numeric_limits<int32_t>::min();
  constexpr double kHighest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(whole, kLowest, kHighest));
}

namespace {

bool readHostTimeCourse(const HostMTC& record, const float* const* table, MTCFile& model,
                        bool copyValues) {
  // The header is filled before any check, so a model that is refused still carries its file name
  // and counts.
  model.NrOfVolumes = record.nrOfVolumes;
  model.NrOfVertices = record.nrOfVertices;
  model.TR = static_cast<float>(record.tr);
  model.FileName = boundedText(record.mtcFileName);
  model.PRTFileName = boundedText(record.prtFileName);
  model.VTCFileName = boundedText(record.vtcFileName);
  model.HRF = 0;
  model.HRFDelta = 0.0f;
  model.HRFTau = 0.0f;
  model.SegmentSize = 0;
  model.SegmentOffset = 0;
  model.HeaderFlag = 0;
  const int32_t nV = model.NrOfVertices;
  const int32_t nVol = model.NrOfVolumes;
  if (!validCounts(nV, nVol)) {
    ktLogText(formatText(failureFormat(Failure::HostTimeCourseCounts), nV, nVol));
    return false;
  }
  if (!everyVertexHasValues(table, nV, nVol, "host's")) return false;
  if (!copyValues) {
    model.VertexTable = table;
    return true;
  }
  const size_t vertices = static_cast<size_t>(nV);
  const size_t volumes = static_cast<size_t>(nVol);
  try {
    model.Data.assign(vertices * volumes, 0.0f);
  } catch (const std::bad_alloc&) {
    ktLogText(failureFormat(Failure::NoMemoryForHostTimeCourse));
    return false;
  }
  // Row k of the table holds vertex k; its value for volume v goes to Data[v * vertices + k].
  rowsToColumns(table, 0, volumes, 0, vertices,
                columnStarts(model.Data.data(), volumes, vertices).data());
  return true;
}

}  // namespace

namespace {

MTCFile modelOfHost(const HostMTC& record, const float* const* table, bool copyValues) {
  MTCFile model;
  if (!readHostTimeCourse(record, table, model, copyValues)) {
    model.FileVersion = kMTCNotObtained;
    model.NotObtained = true;
  }
  return model;
}

}  // namespace

MTCFile mtcFileFromHost(const HostMTC& record, const float* const* table) {
  return modelOfHost(record, table, true);
}

MTCFile mtcFileViewOfHost(const HostMTC& record, const float* const* table) {
  return modelOfHost(record, table, false);
}

bool mtcFileToHost(const MTCFile& model, bool releaseCopied) {
  // The host's record would keep the name cut short.
  if (model.FileName.size() >= kHostMTCTextSize) {
    ktLogText(formatText(failureFormat(Failure::TimeCourseNameTooLong), model.FileName.c_str(),
                         static_cast<int>(kHostMTCTextSize - 1)));
    return false;
  }
  HostSRF surface{};
  // Values belong to vertices by their index, so the two counts must be equal.
  if (ktGetCurrentSRF(&surface) < 1 || surface.nrOfVertices != model.NrOfVertices) {
    ktMessageBox(failureFormat(Failure::TimeSeriesVertexMismatch));
    return false;
  }
  const int32_t nV = model.NrOfVertices;
  const int32_t nVol = model.NrOfVolumes;
  const size_t vertices = nV > 0 ? static_cast<size_t>(nV) : 0;
  const size_t volumes = nVol > 0 ? static_cast<size_t>(nVol) : 0;
  bool held = validCounts(nV, nVol);
  // Without vertices there is nothing to copy, whatever the count of volumes.
  std::vector<const float*> columns(held && vertices > 0 ? volumes : 0);
  // The start of each volume is found before the host creates anything, so a model with too few
  // values fails early. A model that has only a VertexTable is refused here too, as mtcVolume
  // gives null for it.
  for (size_t v = 0; held && v < columns.size(); ++v) {
    columns[v] = mtcVolume(model, v);
    held = columns[v] != nullptr;
  }
  if (!held) {
    ktLogText(failureFormat(Failure::TimeCourseShort));
    return false;
  }

  ktCreateMTCForCurrentSRF(nVol);
  HostMTC record{};
  float** table = ktGetMTCOfCurrentSRF(&record);
  if (table == nullptr) {
    ktLogText(failureFormat(Failure::TimeCourseNotCreated));
    return false;
  }
  // A host that kept an older time course would have us overrun its table.
  if (record.nrOfVertices != nV || record.nrOfVolumes != nVol) {
    ktLogText(formatText(failureFormat(Failure::NewTimeCourseCounts), record.nrOfVertices,
                         record.nrOfVolumes, nV, nVol));
    return false;
  }
  if (!everyVertexHasValues(table, nV, nVol, "host's new")) return false;

  putHostText(record.mtcFileName, model.FileName);
  putHostText(record.vtcFileName, model.VTCFileName);
  putHostText(record.prtFileName, model.PRTFileName);
  record.nrOfVolumes = nVol;
  record.nrOfVertices = nV;
  record.tr = wholeMilliseconds(model.TR);
  record.created = 1;
  record.headerFlag = model.HeaderFlag;

  // The copied values are given back a stretch of vertices at a time, so
  // that the image and the host's table are never both held whole.
  const size_t stretch = releaseCopied ? kReleaseVertices : std::max<size_t>(vertices, 1);
  for (size_t first = 0; first < vertices; first += stretch) {
    const size_t last = std::min(first + stretch, vertices);
    columnsToRows(columns.data(), volumes, first, last, table, 0);
    if (!releaseCopied) continue;
    // From the stretch before: only whole pages are given back, and the one
    // across the boundary is whole only now.
    const size_t from = first >= stretch ? first - stretch : 0;
    for (size_t v = 0; v < volumes; ++v) {
      releasePages(columns[v] + from, (last - from) * sizeof(float));
    }
  }
  // The record goes to the host only after the table is filled.
  ktSetMTCParametersOfCurrentSRF(&record);
  return true;
}

}  // namespace varnel
