#pragma once
#include <cstddef>
#include <cstdint>

#include "hostapi/host_mtc.h"
#include "mtc/mtc_file.h"

namespace varnel {

// The host's texts fill fields of this size, their zero byte included.
inline constexpr size_t kHostMTCTextSize = sizeof(HostMTC::mtcFileName);

// A model of the host's time course: the header from the record, the values
// from its vertex-major table (one entry per vertex pointing to NrOfVolumes
// values). The fields the record does not carry are 0. Marked NotObtained,
// after logging why, for counts no table can have, a vertex without values or
// too little memory.
MTCFile mtcFileFromHost(const HostMTC& record, const float* const* table);

// The same model without a copy of the values: they stay in the host's table
// (VertexTable), which must outlive the model.
MTCFile mtcFileViewOfHost(const HostMTC& record, const float* const* table);

// Creates a new time course on the host's current surface with the model's
// header and values. False, with the host's surface untouched, when there is
// no current surface or it has another number of vertices (the user is told),
// or when the host's new time course is not of the model's size (logged).
// Texts longer than the record's fields are cut. With `releaseCopied` the
// pages of the model's values go back to the system as they are copied: the
// caller reads them no more (they read as zeros), and the values are not held
// twice over.
bool mtcFileToHost(const MTCFile& model, bool releaseCopied = false);

// The TR in whole milliseconds, cut toward zero; beyond the range of the
// record's integer it stops at its ends, and a NaN gives 0.
int32_t wholeMilliseconds(float tr);

}  // namespace varnel
