/*
 * Extracts vertex coordinates and triangles from a GIFTI image and converts them to row-major
 * 32-bit arrays. Intents, layout and row counts are checked first; then the stored data type picks
 * a template instance that checks and converts value by value. The first failure ends the reading
 * with false and its reason in problem.
 */
#include "srf/gifti_srf_input.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <type_traits>
#include <utility>

#include "core/text_format.h"
#include "gifti/gifti_array_checks.h"
#include "gifti/gifti_values.h"
#include "srf/triangle_indices.h"

namespace varnel {
namespace {

constexpr long long kColumns = 3;

// Reads element (row, column) of a three-column array in either index order.
class ThreeColumns {
 public:
  ThreeColumns(long long rows, bool rowMajor) : rows_(rows), rowMajor_(rowMajor) {}
  // With 10 rows, element (2, 1) lies at 2 * 3 + 1 = 7 in row-major order and at 1 * 10 + 2 = 12
  // in column-major order.
  long long index(long long row, long long column) const {
    return rowMajor_ ? row * kColumns + column : column * rows_ + row;
  }

 private:
  long long rows_;
  bool rowMajor_;
};

// Checks that the array holds a whole rows x 3 table of values of its type,
// so that no read can leave its data.
bool checkLayout(const giiDataArray& array, const char* what, std::string& problem) {
  // The general check comes first: the row width is worked out only for an array that passed it.
  if (!checkArrayLayout(array, what, problem)) return false;
  const long long columns = valuesPerRow(array);
  if (columns != kColumns) {
    problem = formatText("The %s array must have 3 columns, not %lld.", what, columns);
    return false;
  }
  return true;
}

template <class T>
bool convertCoordinates(const giiDataArray& array, std::vector<float>& out, std::string& problem) {
  const T* data = static_cast<const T*>(array.data);
  // Held as long long so that products with the column count do not overflow a 32-bit int:
  // 1000000000 rows make 3000000000 values.
  const long long rows = array.dims[0];
  const ThreeColumns table(rows, array.ind_ord == GIFTI_IND_ORD_ROW_MAJOR);
  out.resize(static_cast<size_t>(rows * kColumns));
  for (long long row = 0; row < rows; ++row) {
    for (long long column = 0; column < kColumns; ++column) {
      const T value = data[table.index(row, column)];
      // gifticlib reads "nan" and "inf" as numbers; no vertex can stand there.
      if (!std::isfinite(value)) {
        problem = formatText(
            "The point-set array holds a coordinate of vertex %lld that is not a finite number.",
            row);
        return false;
      }
      // The range test precedes the cast, since converting a double beyond the float range is
      // undefined: 1e39 exceeds FLT_MAX, about 3.4e38, and is refused. Values that are floats
      // already need no such test.
      if constexpr (!std::is_same_v<T, float>) {
        if (std::isfinite(value) && std::fabs(value) > static_cast<T>(FLT_MAX)) {
          problem = formatText(
              "The point-set array holds a coordinate of vertex %lld beyond "
              "the range of 32-bit floats.",
              row);
          return false;
        }
      }
      // Written row by row whatever the source order, so x, y and z of a vertex end up side by
      // side.
      out[static_cast<size_t>(row * kColumns + column)] = static_cast<float>(value);
    }
  }
  return true;
}

template <class T>
bool convertTriangles(const giiDataArray& array, int32_t vertexCount, std::vector<int32_t>& out,
                      std::string& problem) {
  const T* data = static_cast<const T*>(array.data);
  const long long rows = array.dims[0];
  const ThreeColumns table(rows, array.ind_ord == GIFTI_IND_ORD_ROW_MAJOR);
  out.resize(static_cast<size_t>(rows * kColumns));
  for (long long row = 0; row < rows; ++row) {
    for (long long column = 0; column < kColumns; ++column) {
      const T value = data[table.index(row, column)];
      // Tested in the array's own type, before the cast below could change a value too wide for
      // int32_t. With 4 vertices, indices 0 to 3 pass and 4 is refused.
      if (!isVertexIndex(value, vertexCount)) {
        problem = formatText("Triangle %lld names vertex %s, but the point set has %d vertices.",
                             row, std::to_string(value).c_str(), vertexCount);
        return false;
      }
      out[static_cast<size_t>(row * kColumns + column)] = static_cast<int32_t>(value);
    }
  }
  return true;
}

bool readCoordinates(const giiDataArray& array, std::vector<float>& out, std::string& problem) {
  bool ok = false;
  // Tells a wrong data type from bad values: if it stays false, the message about the type
  // applies; otherwise convertCoordinates has already set problem when it failed.
  bool floating = false;
  visitGiftiValues(array.datatype, array.data, [&](auto* values) {
    using T = std::remove_const_t<std::remove_pointer_t<decltype(values)>>;
    // Resolved at compile time, so the converter is not instantiated for integer types, for which
    // its floating-point checks make no sense.
    if constexpr (std::is_floating_point_v<T>) {
      floating = true;
      ok = convertCoordinates<T>(array, out, problem);
    }
  });
  if (floating) return ok;
  problem = formatText("The point-set array must hold floating-point values, not %s.",
                       gifti_datatype2str(array.datatype));
  return false;
}

bool readTriangles(const giiDataArray& array, int32_t vertexCount, std::vector<int32_t>& out,
                   std::string& problem) {
  bool ok = false;
  // Set for integer data even when a triangle is refused, so the message about the type cannot
  // replace the one naming the bad index.
  bool integral = false;
  visitGiftiValues(array.datatype, array.data, [&](auto* values) {
    using T = std::remove_const_t<std::remove_pointer_t<decltype(values)>>;
    if constexpr (std::is_integral_v<T>) {
      integral = true;
      ok = convertTriangles<T>(array, vertexCount, out, problem);
    }
  });
  if (integral) return ok;
  problem = formatText("The triangle array must hold integer values, not %s.",
                       gifti_datatype2str(array.datatype));
  return false;
}

}  // namespace

bool readSurfaceArrays(const gifti_image& image, SurfaceArrays& arrays, std::string& problem) {
  const giiDataArray* points = firstArrayWithIntent(image, NIFTI_INTENT_POINTSET);
  if (points == nullptr) {
    problem = "The GIFTI file holds no point-set array (NIFTI_INTENT_POINTSET).";
    return false;
  }
  const giiDataArray* triangles = firstArrayWithIntent(image, NIFTI_INTENT_TRIANGLE);
  if (triangles == nullptr) {
    problem = "The GIFTI file holds no triangle array (NIFTI_INTENT_TRIANGLE).";
    return false;
  }
  // Must pass before dims[0] is taken as a row count and before any value is read. The point set
  // is checked first, so its problem is the one reported when both are wrong.
  if (!checkLayout(*points, "point-set", problem) ||
      !checkLayout(*triangles, "triangle", problem)) {
    return false;
  }
  // A file may give an array no rows; a surface needs both.
  if (points->dims[0] < 1) {
    problem = "The point-set array holds no vertices.";
    return false;
  }
  if (triangles->dims[0] < 1) {
    problem = "The triangle array holds no triangles.";
    return false;
  }
  // Filled apart from the caller's arrays, which change only once both conversions have succeeded.
  SurfaceArrays result;
  result.vertexCount = points->dims[0];
  result.triangleCount = triangles->dims[0];
  if (!readCoordinates(*points, result.coordinates, problem) ||
      !readTriangles(*triangles, result.vertexCount, result.triangles, problem)) {
    return false;
  }
  arrays = std::move(result);
  return true;
}

}  // namespace varnel
