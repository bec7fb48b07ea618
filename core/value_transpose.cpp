/*
 * Copies a rectangle of floats between an array of column pointers and an array of row pointers,
 * one function for each direction, with no state kept between calls. Both walk the rows in blocks
 * and pass over all columns within a block, in fours through SSE registers where the build has
 * them, then singly. Row numbers are absolute on both sides, while firstColumn shifts the row side
 * only.
 */
#include "core/value_transpose.h"

#include <algorithm>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <xmmintrin.h>
#define VARNEL_TRANSPOSE_4X4 1
#endif

namespace varnel {
namespace {

// Rows handled together: sixteen rows' stretch of four columns and four
// columns' stretch of sixteen rows are each a cache line or so.
constexpr size_t kRowBlock = 16;

}  // namespace

void columnsToRows(const float* const* columns, size_t columnCount, size_t firstRow, size_t lastRow,
                   float* const* rows, size_t firstColumn) {
  for (size_t block = firstRow; block < lastRow; block += kRowBlock) {
    // The last block may be short: rows 3 to 40 go as [3, 19), [19, 35) and [35, 40).
    const size_t end = std::min(block + kRowBlock, lastRow);
    size_t c = 0;
#ifdef VARNEL_TRANSPOSE_4X4
    for (; c + 4 <= columnCount; c += 4) {
      const float* a = columns[c];
      const float* b = columns[c + 1];
      const float* d = columns[c + 2];
      const float* e = columns[c + 3];
      size_t k = block;
      for (; k + 4 <= end; k += 4) {
        // Unaligned loads, because firstRow may be any number and k then need not fall on a
        // 16-byte boundary.
        __m128 r0 = _mm_loadu_ps(a + k), r1 = _mm_loadu_ps(b + k);
        __m128 r2 = _mm_loadu_ps(d + k), r3 = _mm_loadu_ps(e + k);
        // Transposes in place: r0 held a[k] to a[k + 3] and now holds a[k], b[k], d[k], e[k], the
        // start of row k.
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        _mm_storeu_ps(rows[k] + firstColumn + c, r0);
        _mm_storeu_ps(rows[k + 1] + firstColumn + c, r1);
        _mm_storeu_ps(rows[k + 2] + firstColumn + c, r2);
        _mm_storeu_ps(rows[k + 3] + firstColumn + c, r3);
      }
      // Rows short of a group of four: in block [35, 40) only row 39 comes here.
      for (; k < end; ++k) {
        float* to = rows[k] + firstColumn + c;
        to[0] = a[k];
        to[1] = b[k];
        to[2] = d[k];
        to[3] = e[k];
      }
    }
#endif
    // c carries on from the groups of four: of 6 columns, 4 and 5 are left. Without SSE it is
    // still 0 and this loop copies everything.
    for (; c < columnCount; ++c) {
      const float* from = columns[c];
      for (size_t k = block; k < end; ++k) rows[k][firstColumn + c] = from[k];
    }
  }
}

void rowsToColumns(const float* const* rows, size_t firstColumn, size_t columnCount,
                   size_t firstRow, size_t lastRow, float* const* columns) {
  for (size_t block = firstRow; block < lastRow; block += kRowBlock) {
    const size_t end = std::min(block + kRowBlock, lastRow);
    size_t c = 0;
#ifdef VARNEL_TRANSPOSE_4X4
    for (; c + 4 <= columnCount; c += 4) {
      float* a = columns[c];
      float* b = columns[c + 1];
      float* d = columns[c + 2];
      float* e = columns[c + 3];
      const size_t at = firstColumn + c;
      size_t k = block;
      for (; k + 4 <= end; k += 4) {
        __m128 r0 = _mm_loadu_ps(rows[k] + at), r1 = _mm_loadu_ps(rows[k + 1] + at);
        __m128 r2 = _mm_loadu_ps(rows[k + 2] + at), r3 = _mm_loadu_ps(rows[k + 3] + at);
        // The same transpose serves this direction: four row pieces go in, and r0 comes out as
        // four consecutive values of column c.
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        _mm_storeu_ps(a + k, r0);
        _mm_storeu_ps(b + k, r1);
        _mm_storeu_ps(d + k, r2);
        _mm_storeu_ps(e + k, r3);
      }
      for (; k < end; ++k) {
        const float* from = rows[k] + at;
        a[k] = from[0];
        b[k] = from[1];
        d[k] = from[2];
        e[k] = from[3];
      }
    }
#endif
    for (; c < columnCount; ++c) {
      float* to = columns[c];
      for (size_t k = block; k < end; ++k) to[k] = rows[k][firstColumn + c];
    }
  }
}

}  // namespace varnel
