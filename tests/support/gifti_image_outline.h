/*
 * Describes a gifticlib image in memory to the streaming writer. Metadata and labels are copied at
 * once, while each array is described when the writer asks for its index, and its values flow
 * through a second function into the writer's sink. Both functions keep plain pointers into the
 * image, so the image and its data must outlive the outline.
 */
#pragma once
// The outline of an image of gifticlib's, so that our writer writes what
// gifti_write_image writes of the same image: the oracle comparisons.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "gifti/gifti_encoding.h"
#include "gifti/gifti_image.h"
#include "gifti/gifti_outline.h"

namespace varnel_test {

inline std::vector<varnel::GiftiMetadataEntry> outlineMetadata(const giiMetaData& meta) {
  std::vector<varnel::GiftiMetadataEntry> entries;
  for (int i = 0; i < meta.length; ++i) {
    entries.push_back({meta.name[i] ? meta.name[i] : "", meta.value[i] ? meta.value[i] : ""});
  }
  return entries;
}

// Every value handed over in pieces of `piece` values, so that the pieces
// meet anywhere in a row, a Base64 group or a compressed block.
inline varnel::GiftiOutline outlineOfImage(const gifti_image& image, size_t piece = 1000) {
  varnel::GiftiOutline outline;
  outline.metadata = outlineMetadata(image.meta);
  const giiLabelTable& table = image.labeltable;
  for (int i = 0; i < table.length; ++i) {
    varnel::GiftiLabelEntry label;
    label.key = table.key[i];
    label.name = table.label[i] ? table.label[i] : "";
    // The colours lie in one flat array, four floats to an entry: entry 2 starts at rgba[8].
    std::copy_n(table.rgba + 4 * i, 4, label.rgba);
    outline.labels.push_back(label);
  }
  outline.arrayCount = static_cast<size_t>(image.numDA);
  const gifti_image* source = &image;
  outline.array = [source, piece](size_t index) {
    const giiDataArray& da = *source->darray[index];
    varnel::GiftiArrayOutline array;
    array.intent = da.intent;
    array.datatype = da.datatype;
    array.numDim = da.num_dim;
    for (int d = 0; d < 6; ++d) array.dims[d] = da.dims[d];
    array.encoding =
        varnel::encodingOfGiftiCode(da.encoding).value_or(varnel::GiftiEncoding::Ascii);
    array.metadata = outlineMetadata(da.meta);
    for (int c = 0; c < da.numCS; ++c) {
      varnel::GiftiCoordinateSystem system;
      system.dataspace = da.coordsys[c]->dataspace;
      system.xformspace = da.coordsys[c]->xformspace;
      std::memcpy(system.xform, da.coordsys[c]->xform, sizeof system.xform);
      array.coordinateSystems.push_back(system);
    }
    const void* data = da.data;
    const size_t count = static_cast<size_t>(da.nvals);
    const int datatype = da.datatype;
    array.values = [data, count, datatype, piece](varnel::GiftiValueSink& sink) {
      for (size_t first = 0; first < count; first += piece) {
        // The last piece takes what is left: 2500 values in pieces of 1000 go out as 1000, 1000
        // and 500. A piece of 0 would never advance.
        const size_t n = std::min(piece, count - first);
        // Any type other than FLOAT32 is read as int32, so the image must hold one of these two.
        const bool put = datatype == NIFTI_TYPE_FLOAT32
                             ? sink.put(static_cast<const float*>(data) + first, n)
                             : sink.put(static_cast<const int32_t*>(data) + first, n);
        if (!put) return false;
      }
      return true;
    };
    return array;
  };
  return outline;
}

}  // namespace varnel_test
