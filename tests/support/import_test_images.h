/*
 * Builds GIFTI images in memory for the import tests, writes them to files and searches the log. A
 * test describes its data as TestArray values, often through pointSet, triangleArray or
 * labelArray; makeImage turns them into an image and setLabelTable can add a table. Data and table
 * memory comes from calloc and strdup because gifticlib releases an image's parts with free.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "gifti/gifti_image.h"
#include "host_fixture.h"
#include "srf_test_models.h"

namespace varnel {

// One data array of a test image: values are given row after row as doubles
// and stored in the array's own type and index order.
struct TestArray {
  int intent = NIFTI_INTENT_NONE;
  int datatype = NIFTI_TYPE_FLOAT32;
  // The first entry is the row count, so four points have {4, 3}.
  std::vector<int> dims;
  // May be shorter than dims call for, which leaves the rest zero; surplus values are ignored.
  std::vector<double> values;  // row-major
  int indexOrder = GIFTI_IND_ORD_ROW_MAJOR;
};

struct LabelEntry {
  int key;
  float red, green, blue, alpha;
};

// `at` counts elements, not bytes, and data must already have room for it in the array's type.
// FAIL needs a void function and leaves only this one, so the caller carries on after an unknown
// type.
inline void storeValue(giiDataArray& array, size_t at, double value) {
  void* data = array.data;
  switch (array.datatype) {
    case NIFTI_TYPE_FLOAT32:
      static_cast<float*>(data)[at] = static_cast<float>(value);
      break;
    case NIFTI_TYPE_FLOAT64:
      static_cast<double*>(data)[at] = value;
      break;
    case NIFTI_TYPE_INT32:
      static_cast<int32_t*>(data)[at] = static_cast<int32_t>(value);
      break;
    case NIFTI_TYPE_INT16:
      static_cast<int16_t*>(data)[at] = static_cast<int16_t>(value);
      break;
    case NIFTI_TYPE_UINT8:
      static_cast<uint8_t*>(data)[at] = static_cast<uint8_t>(value);
      break;
    case NIFTI_TYPE_INT64:
      static_cast<int64_t*>(data)[at] = static_cast<int64_t>(value);
      break;
    case NIFTI_TYPE_UINT32:
      static_cast<uint32_t*>(data)[at] = static_cast<uint32_t>(value);
      break;
    default:
      FAIL() << "no test storage for data type " << array.datatype;
  }
}

inline GiftiImagePtr makeImage(const std::vector<TestArray>& arrays) {
  const int dims[1] = {1};
  // The last argument asks for no data memory; type, shape and data are set per array below.
  GiftiImagePtr image(gifti_create_image(static_cast<int>(arrays.size()), NIFTI_INTENT_NONE,
                                         NIFTI_TYPE_FLOAT32, 1, dims, 0));
  for (size_t i = 0; i < arrays.size(); ++i) {
    const TestArray& wanted = arrays[i];
    giiDataArray& array = *image->darray[i];
    array.intent = wanted.intent;
    array.datatype = wanted.datatype;
    array.ind_ord = wanted.indexOrder;
    array.encoding = GIFTI_ENCODING_B64GZ;
    array.num_dim = static_cast<int>(wanted.dims.size());
    long long nvals = 1;
    for (size_t k = 0; k < GIFTI_DARRAY_DIM_LEN; ++k) {
      array.dims[k] = k < wanted.dims.size() ? wanted.dims[k] : 0;
      if (k < wanted.dims.size()) nvals *= wanted.dims[k];
    }
    int swapsize = 0;
    // Sets the bytes per value, which the allocation below needs.
    gifti_datatype_sizes(array.datatype, &array.nbyper, &swapsize);
    array.nvals = nvals;
    // calloc may return null for zero bytes, so an array without values still gets room for one.
    // The zero fill covers values the test left out.
    array.data =
        std::calloc(static_cast<size_t>(nvals > 0 ? nvals : 1), static_cast<size_t>(array.nbyper));
    const long long rows = wanted.dims.empty() ? 0 : wanted.dims[0];
    // Dimensions after the first are taken together as columns.
    const long long columns = rows > 0 ? nvals / rows : 0;
    for (size_t v = 0; v < wanted.values.size() && static_cast<long long>(v) < nvals; ++v) {
      const long long row = static_cast<long long>(v) / columns;
      const long long column = static_cast<long long>(v) % columns;
      // In a 2 by 3 array value 4 is row 1, column 1: row-major order stores it at 4, column-major
      // at 1 * 2 + 1 = 3.
      const long long at = wanted.indexOrder == GIFTI_IND_ORD_COL_MAJOR ? column * rows + row
                                                                        : static_cast<long long>(v);
      storeValue(array, static_cast<size_t>(at), wanted.values[v]);
    }
  }
  return image;
}

// Expects an image without a label table, as the pointers are simply overwritten. Without colours,
// rgba stays null while keys and labels are still set.
inline void setLabelTable(gifti_image& image, const std::vector<LabelEntry>& entries,
                          bool withColors = true) {
  giiLabelTable& table = image.labeltable;
  const size_t n = entries.size();
  table.length = static_cast<int>(n);
  // One element more than needed, so that an empty table also asks for a non-zero size.
  table.key = static_cast<int*>(std::calloc(n + 1, sizeof(int)));
  table.label = static_cast<char**>(std::calloc(n + 1, sizeof(char*)));
  table.rgba = withColors ? static_cast<float*>(std::calloc(4 * n + 1, sizeof(float))) : nullptr;
  for (size_t i = 0; i < n; ++i) {
    table.key[i] = entries[i].key;
    // The label needs its own copy, since the temporary string is gone after this statement.
    table.label[i] = strdup(("label" + std::to_string(entries[i].key)).c_str());
    if (withColors) {
      const float rgba[4] = {entries[i].red, entries[i].green, entries[i].blue, entries[i].alpha};
      // Four floats per entry, so entry 2 starts at float 8.
      std::memcpy(table.rgba + 4 * i, rgba, sizeof rgba);
    }
  }
}

// The tetrahedron of the tests as GIFTI rows: x, y, z of each vertex, and
// three vertex indices per triangle.
inline std::vector<double> tetrahedronPoints() {
  const SRFFile m = tetrahedronModel();
  std::vector<double> points;
  for (size_t v = 0; v < m.VertexX.size(); ++v) {
    points.insert(points.end(), {m.VertexX[v], m.VertexY[v], m.VertexZ[v]});
  }
  return points;
}
inline std::vector<double> tetrahedronTriangles() {
  const SRFFile m = tetrahedronModel();
  return std::vector<double>(m.Triangles.begin(), m.Triangles.end());
}

inline TestArray pointSet(std::vector<double> values, int datatype = NIFTI_TYPE_FLOAT32) {
  // Taken before values is moved from. Three numbers make a row, so 12 values give 4 points.
  const int rows = static_cast<int>(values.size() / 3);
  return {NIFTI_INTENT_POINTSET, datatype, {rows, 3}, std::move(values)};
}
inline TestArray triangleArray(std::vector<double> values, int datatype = NIFTI_TYPE_INT32) {
  const int rows = static_cast<int>(values.size() / 3);
  return {NIFTI_INTENT_TRIANGLE, datatype, {rows, 3}, std::move(values)};
}
// One key per vertex in a single dimension, unlike the three-column arrays above.
inline TestArray labelArray(std::vector<double> keys, int datatype = NIFTI_TYPE_INT32) {
  const int rows = static_cast<int>(keys.size());
  return {NIFTI_INTENT_LABEL, datatype, {rows}, std::move(keys)};
}

// A fresh bound host and a folder of the test's own for the files it writes.
class ImportHostTest : public HostTest {
 protected:
  std::string write(const gifti_image& image, const std::string& name) const {
    const std::string file = path(name);
    // gifticlib takes a non-const pointer, hence the cast. EXPECT is used because ASSERT cannot
    // stand in a function that returns a value.
    EXPECT_EQ(gifti_write_image(const_cast<gifti_image*>(&image), file.c_str(), 1), 0);
    return file;
  }

  // Matches the whole line exactly; loggedStarting is for lines whose end varies.
  static bool logged(const std::string& line) {
    for (const std::string& l : ardanis::logLines()) {
      if (l == line) return true;
    }
    return false;
  }
  static bool loggedStarting(const std::string& start) {
    for (const std::string& l : ardanis::logLines()) {
      // Searching backwards from position 0 can only match at the start of the line.
      if (l.rfind(start, 0) == 0) return true;
    }
    return false;
  }
};

}  // namespace varnel
