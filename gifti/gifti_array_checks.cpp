/*
 * Finds GIFTI arrays by intent, checks that an array's fields agree with each other, and hands out
 * its leading values as 32-bit floats or integers. The conversions rely on the array's datatype,
 * nvals and data pointer, so checkArrayLayout has to pass first; they test only that nvals reaches
 * the requested count. A refusal returns false or null with a sentence in `problem`, and the array
 * itself is never changed.
 */
#include "gifti/gifti_array_checks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <type_traits>

#include "core/text_format.h"
#include "gifti/gifti_values.h"

namespace varnel {

const giiDataArray* firstArrayWithIntent(const gifti_image& image, int intent) {
  if (image.darray == nullptr) return nullptr;
  for (int i = 0; i < image.numDA; ++i) {
    if (image.darray[i] != nullptr && image.darray[i]->intent == intent) return image.darray[i];
  }
  return nullptr;
}

// A one-dimensional array gives 1, 642 x 3 gives 3, and a negative dimension counts as 0. The loop
// also stops at the length of dims, so a num_dim that was not checked cannot read past it.
long long valuesPerRow(const giiDataArray& array) {
  long long columns = 1;
  // Capped: a product this large is refused anyway and must not overflow.
  for (int k = 1; k < array.num_dim && k < GIFTI_DARRAY_DIM_LEN; ++k)
    columns = std::min(columns * std::max(array.dims[k], 0), 1LL << 40);
  return columns;
}

bool checkArrayLayout(const giiDataArray& array, const char* what, std::string& problem) {
  // Tested first, because num_dim bounds the loop over dims below.
  if (array.num_dim < 1 || array.num_dim > GIFTI_DARRAY_DIM_LEN) {
    problem = formatText("The %s array has %d dimensions.", what, array.num_dim);
    return false;
  }
  long long values = 1;
  for (int k = 0; k < array.num_dim; ++k) {
    if (array.dims[k] < 0) {
      problem = formatText("The %s array has a negative dimension.", what);
      return false;
    }
    values = std::min(values * array.dims[k], 1LL << 40);
  }
  if (array.ind_ord != GIFTI_IND_ORD_ROW_MAJOR && array.ind_ord != GIFTI_IND_ORD_COL_MAJOR) {
    problem = formatText("The %s array has no valid index order.", what);
    return false;
  }
  int nbyper = 0, swapsize = 0;
  gifti_datatype_sizes(array.datatype, &nbyper, &swapsize);
  // A zero dimension makes the product 0, so an empty array passes without data as long as nvals
  // is 0 too. A type for which no size was found is refused by nbyper.
  if (array.nvals != values || nbyper <= 0 || array.nbyper != nbyper ||
      (values > 0 && array.data == nullptr)) {
    problem = formatText("The data of the %s array do not match its dimensions.", what);
    return false;
  }
  return true;
}

namespace {

bool enoughValues(const giiDataArray& array, size_t count, const char* what, std::string& problem) {
  // Needs nvals not to be negative, which checkArrayLayout ensures by matching it to a product of
  // non-negative dimensions.
  if (static_cast<unsigned long long>(array.nvals) >= count) return true;
  problem = formatText("The %s array holds %lld values, fewer than the %zu needed.", what,
                       static_cast<long long>(array.nvals), count);
  return false;
}

}  // namespace

bool arrayValuesAsFloat(const giiDataArray& array, size_t count, const char* what,
                        std::vector<float>& values, std::string& problem) {
  if (!enoughValues(array, count, what, problem)) return false;
  bool ok = true;
  // The lambda runs with a pointer of the array's own type. A return inside it leaves only the
  // lambda, so `ok` carries a refused value out, while `number` tells whether the type could be
  // visited.
  const bool number = visitGiftiValues(array.datatype, array.data, [&](auto* data) {
    using T = std::remove_const_t<std::remove_pointer_t<decltype(data)>>;
    values.resize(count);
    for (size_t i = 0; i < count; ++i) {
      if constexpr (std::is_same_v<T, double>) {
        // Only doubles need the test: even the largest 64-bit integer, about 1.8e19, is far below
        // FLT_MAX, about 3.4e38. NaN and infinities are let through as they are.
        if (std::isfinite(data[i]) && std::fabs(data[i]) > static_cast<double>(FLT_MAX)) {
          problem = formatText("The %s array holds value %zu beyond the range of 32-bit floats.",
                               what, i);
          ok = false;
          return;
        }
      }
      // Integers beyond 2^24 can be rounded here: 16777217 becomes 16777216.
      values[i] = static_cast<float>(data[i]);
    }
  });
  if (!number) {
    problem = formatText("The %s array must hold numbers, not %s.", what,
                         gifti_datatype2str(array.datatype));
    return false;
  }
  return ok;
}

const float* arrayFloats(const giiDataArray& array, size_t count, const char* what,
                         std::vector<float>& values, std::string& problem) {
  // This path leaves `values` untouched and returns a pointer into the array, valid only as long
  // as its data. With too few values the call below repeats the count check and refuses.
  if (array.datatype == NIFTI_TYPE_FLOAT32 && enoughValues(array, count, what, problem)) {
    return static_cast<const float*>(array.data);
  }
  if (!arrayValuesAsFloat(array, count, what, values, problem)) return nullptr;
  return values.data();
}

bool arrayValuesAsInt32(const giiDataArray& array, size_t count, const char* what,
                        std::vector<int32_t>& values, std::string& problem) {
  if (!enoughValues(array, count, what, problem)) return false;
  constexpr double kLowest = std::numeric_limits<int32_t>::min();
  constexpr double kHighest = std::numeric_limits<int32_t>::max();
  bool ok = true;
  const bool number = visitGiftiValues(array.datatype, array.data, [&](auto* data) {
    using T = std::remove_const_t<std::remove_pointer_t<decltype(data)>>;
    values.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const T value = data[i];
      bool fits;
      if constexpr (std::is_floating_point_v<T>) {
        const double v = static_cast<double>(value);
        // Compared as double, which holds both limits exactly; as a float 2147483647 would round
        // up to 2147483648 and let that value in. 3.0 fits, 3.5 does not, and NaN and infinities
        // fail isfinite.
        fits = std::isfinite(v) && v == std::trunc(v) && v >= kLowest && v <= kHighest;
      } else if constexpr (std::is_signed_v<T>) {
        fits = static_cast<long long>(value) >= std::numeric_limits<int32_t>::min() &&
               static_cast<long long>(value) <= std::numeric_limits<int32_t>::max();
      } else {
        fits = static_cast<unsigned long long>(value) <=
               static_cast<unsigned long long>(std::numeric_limits<int32_t>::max());
      }
      if (!fits) {
        problem =
            formatText("Value %zu (counted from 0) of the %s array, %g, is not a 32-bit integer.",
                       i, what, static_cast<double>(value));
        ok = false;
        return;
      }
      // Reached only after the range test, since converting a floating-point value outside the
      // target's range is undefined.
      values[i] = static_cast<int32_t>(value);
    }
  });
  if (!number) {
    problem = formatText("The %s array must hold integers, not %s.", what,
                         gifti_datatype2str(array.datatype));
    return false;
  }
  return ok;
}

}  // namespace varnel
