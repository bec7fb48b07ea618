#pragma once
#include <cstddef>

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

}  // namespace varnel
