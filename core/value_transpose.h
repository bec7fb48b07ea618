#pragma once
#include <cstddef>
#include <vector>

namespace varnel {

// Copies between volume-major and vertex-major values: columns[c][k] is
// rows[k][firstColumn + c], for rows k in [firstRow, lastRow) and columns c
// in [0, columnCount). The values go four by four through a 4 x 4 transpose
// where the processor has one, a block of rows at a time, so that both sides
// are read and written a cache line at a time.
void columnsToRows(const float* const* columns, size_t columnCount, size_t firstRow, size_t lastRow,
                   float* const* rows, size_t firstColumn);
void rowsToColumns(const float* const* rows, size_t firstColumn, size_t columnCount,
                   size_t firstRow, size_t lastRow, float* const* columns);

// The starts of `count` columns of `length` values that lie one after another
// from `block`; none when the columns are empty, whatever their count, which
// then may be anything a header says.
template <class T>
std::vector<T*> columnStarts(T* block, size_t count, size_t length) {
  std::vector<T*> starts(length > 0 ? count : 0);
  for (size_t c = 0; c < starts.size(); ++c) starts[c] = block + c * length;
  return starts;
}

}  // namespace varnel
