/*
 * Fills in the layout attributes of an array for text output, deriving nvals and nbyper, which
 * size the data to be allocated afterwards.
 */
#include "gifti/gifti_array_shape.h"

#include <algorithm>
#include <iterator>

namespace varnel {

void shapeAsciiArray(giiDataArray& array, int intent, int datatype, int rows, int columns) {
  array.intent = intent;
  array.datatype = datatype;
  array.ind_ord = GIFTI_IND_ORD_ROW_MAJOR;
  array.num_dim = columns == 1 ? 1 : 2;
  std::fill(std::begin(array.dims), std::end(array.dims), 0);
  array.dims[0] = rows;
  if (columns != 1) array.dims[1] = columns;
  array.encoding = GIFTI_ENCODING_ASCII;
  array.endian = GIFTI_ENDIAN_LITTLE;
  array.ext_offset = 0;
  int nbyper = 0, swapsize = 0;
  gifti_datatype_sizes(datatype, &nbyper, &swapsize);
  array.nbyper = nbyper;
  // Widened before multiplying, so 50000 rows of 50000 columns give 2500000000 instead of
  // overflowing int.
  array.nvals = static_cast<long long>(rows) * columns;
}

}  // namespace varnel
