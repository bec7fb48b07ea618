/*
 * Checks the copying of a rectangle of floats between a table of rows and a set of separate
 * columns, in both directions. For each shape the columns are filled and copied into the table,
 * then wiped and filled again from that table. Every cell is compared after each step, so a value
 * in the wrong place and a write outside the rectangle both show.
 */
#include "core/value_transpose.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace varnel {
namespace {

// Rows run from firstRow up to but not including lastRow, so the last shape, with 2 and 2, copies
// nothing. firstColumn is a place within a row and must leave room for columnCount.
struct Shape {
  size_t rows, rowWidth, firstRow, lastRow, firstColumn, columnCount;
};

// Stretches that end inside a block of four and of sixteen, and columns
// taken from inside the rows: what lies outside the stretch stays as it was.
const Shape kShapes[] = {
    {1, 1, 0, 1, 0, 1},   {37, 100, 0, 37, 0, 100}, {37, 100, 5, 30, 16, 16}, {64, 7, 3, 61, 2, 5},
    {19, 4, 1, 19, 0, 4}, {40, 100, 16, 40, 96, 4}, {40, 9, 0, 40, 1, 3},     {5, 3, 2, 2, 0, 3},
};

// Row and column can be read back from a failure: row 2, column 3 gives 2003.5. Columns stay below
// 1000, so no two cells share a value, and none can equal the fillers -1 and -2.
float valueAt(size_t row, size_t column) { return static_cast<float>(row * 1000 + column) + 0.5f; }

TEST(ValueTranspose, RowsAndColumnsTradeValuesInPlace) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(::testing::Message()
                 << s.rows << " rows of " << s.rowWidth << ", rows " << s.firstRow << "-"
                 << s.lastRow << ", columns from " << s.firstColumn << " x" << s.columnCount);
    std::vector<float> table(s.rows * s.rowWidth, -1.0f);
    std::vector<float*> rows(s.rows);
    for (size_t k = 0; k < s.rows; ++k) rows[k] = table.data() + k * s.rowWidth;
    // Each column has a place for every row of the table and is indexed by the table's row number,
    // not counted from firstRow. The columns themselves are counted from 0, so column c belongs to
    // firstColumn + c in a row.
    std::vector<std::vector<float>> columnValues(s.columnCount, std::vector<float>(s.rows, -2.0f));
    std::vector<float*> columns(s.columnCount);
    std::vector<const float*> constColumns(s.columnCount);
    for (size_t c = 0; c < s.columnCount; ++c) {
      for (size_t k = 0; k < s.rows; ++k) columnValues[c][k] = valueAt(k, s.firstColumn + c);
      columns[c] = columnValues[c].data();
      constColumns[c] = columns[c];
    }

    columnsToRows(constColumns.data(), s.columnCount, s.firstRow, s.lastRow, rows.data(),
                  s.firstColumn);
    for (size_t k = 0; k < s.rows; ++k) {
      for (size_t j = 0; j < s.rowWidth; ++j) {
        const bool inside = k >= s.firstRow && k < s.lastRow && j >= s.firstColumn &&
                            j < s.firstColumn + s.columnCount;
        ASSERT_EQ(rows[k][j], inside ? valueAt(k, j) : -1.0f) << "row " << k << " column " << j;
      }
    }

    // Refilling to the same length keeps each vector's memory, so the pointers in columns stay
    // valid for the copy back.
    for (auto& column : columnValues) column.assign(s.rows, -2.0f);
    rowsToColumns(rows.data(), s.firstColumn, s.columnCount, s.firstRow, s.lastRow, columns.data());
    for (size_t c = 0; c < s.columnCount; ++c) {
      for (size_t k = 0; k < s.rows; ++k) {
        const bool inside = k >= s.firstRow && k < s.lastRow;
        ASSERT_EQ(columns[c][k], inside ? valueAt(k, s.firstColumn + c) : -2.0f)
            << "column " << c << " row " << k;
      }
    }
  }
}

}  // namespace
}  // namespace varnel
