#pragma once
#include <cstdint>

#include "gifti/gifti_image.h"

namespace varnel {

// Calls visit with a GIFTI array's data as a pointer to its element type.
// False, without a call, for a data type that is not a plain number.
template <class Visit>
bool visitGiftiValues(int datatype, const void* data, Visit&& visit) {
  switch (datatype) {
    case NIFTI_TYPE_INT8:
      visit(static_cast<const int8_t*>(data));
      return true;
    case NIFTI_TYPE_UINT8:
      visit(static_cast<const uint8_t*>(data));
      return true;
    case NIFTI_TYPE_INT16:
      visit(static_cast<const int16_t*>(data));
      return true;
    case NIFTI_TYPE_UINT16:
      visit(static_cast<const uint16_t*>(data));
      return true;
    case NIFTI_TYPE_INT32:
      visit(static_cast<const int32_t*>(data));
      return true;
    case NIFTI_TYPE_UINT32:
      visit(static_cast<const uint32_t*>(data));
      return true;
    case NIFTI_TYPE_INT64:
      visit(static_cast<const int64_t*>(data));
      return true;
    case NIFTI_TYPE_UINT64:
      visit(static_cast<const uint64_t*>(data));
      return true;
    case NIFTI_TYPE_FLOAT32:
      visit(static_cast<const float*>(data));
      return true;
    case NIFTI_TYPE_FLOAT64:
      visit(static_cast<const double*>(data));
      return true;
    default:
      return false;
  }
}

}  // namespace varnel
