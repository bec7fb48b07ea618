/*
 * Builds a gifticlib image in memory from an outline. The image is created without data, then gets
 * its metadata and labels, and then each array is described, allocated and filled in turn. The
 * values arrive through a sink that copies them into the allocated block and counts them, so an
 * array that comes up short or runs over is noticed. The first failure anywhere gives null instead
 * of a partly filled image.
 */
#include "gifti/gifti_outline_image.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace varnel {
namespace {

bool addMetadata(giiMetaData& meta, const std::vector<GiftiMetadataEntry>& entries) {
  for (const GiftiMetadataEntry& e : entries) {
    // The last argument asks gifticlib to replace the value when the name is already there, so a
    // repeated name keeps its later value.
    if (gifti_add_to_meta(&meta, e.name.c_str(), e.value.c_str(), 1) != 0) return false;
  }
  return true;
}

bool setLabels(giiLabelTable& table, const std::vector<GiftiLabelEntry>& labels) {
  if (labels.empty()) return true;
  std::vector<int> keys;
  std::vector<char*> names;
  std::vector<float> rgba;
  for (const GiftiLabelEntry& label : labels) {
    keys.push_back(label.key);
    // The cast only satisfies gifticlib's field type. The source table borrows the names and
    // vectors, and the library duplicates them into the image's table.
    names.push_back(const_cast<char*>(label.name.c_str()));
    rgba.insert(rgba.end(), std::begin(label.rgba), std::end(label.rgba));
  }
  giiLabelTable source{};
  source.length = static_cast<int>(labels.size());
  source.key = keys.data();
  source.label = names.data();
  source.rgba = rgba.data();
  return gifti_copy_LabelTable(&table, &source) == 0;
}

bool addCoordinateSystem(giiDataArray& array, const GiftiCoordinateSystem& system) {
  if (gifti_add_empty_CS(&array) != 0) return false;
  giiCoordSystem& added = *array.coordsys[array.numCS - 1];
  // gifticlib releases these strings with free(), so they must be copies from its own allocator
  // and not pointers into the outline.
  added.dataspace = gifti_strdup(system.dataspace.c_str());
  added.xformspace = gifti_strdup(system.xformspace.c_str());
  std::memcpy(added.xform, system.xform, sizeof added.xform);
  return added.dataspace != nullptr && added.xformspace != nullptr;
}

// Copies the values into the array's data, refusing more than it holds.
class CopyingSink final : public GiftiValueSink {
 public:
  // The caller keeps ownership of `data`, which must have room for `capacity` values of the given
  // datatype.
  CopyingSink(void* data, int datatype, size_t capacity)
      : data_(data), datatype_(datatype), capacity_(capacity) {}
  bool put(const float* values, size_t count) override {
    return datatype_ == NIFTI_TYPE_FLOAT32 && copy(values, count);
  }
  bool put(const int32_t* values, size_t count) override {
    return datatype_ == NIFTI_TYPE_INT32 && copy(values, count);
  }
  size_t copied() const { return copied_; }

 private:
  template <class T>
  bool copy(const T* values, size_t count) {
    // copied_ never exceeds capacity_, so the subtraction cannot wrap, as adding count first
    // could. With room for 12 and 10 copied, a piece of 3 is refused whole.
    if (count > capacity_ - copied_) return false;
    std::copy_n(values, count, static_cast<T*>(data_) + copied_);
    copied_ += count;
    return true;
  }
  void* data_;
  int datatype_;
  size_t capacity_;
  size_t copied_ = 0;
};

// The order matters: nvals and nbyper must be set before the allocation, which takes its size from
// them, and the sink needs the allocated data.
bool setArray(gifti_image& image, int index, const GiftiArrayOutline& outline) {
  giiDataArray& array = *image.darray[index];
  const long long count = outline.valueCount();
  if (count <= 0 || outline.numDim < 1 || outline.numDim > 6) return false;
  array.intent = outline.intent;
  array.datatype = outline.datatype;
  array.ind_ord = GIFTI_IND_ORD_ROW_MAJOR;
  array.num_dim = outline.numDim;
  std::fill(std::begin(array.dims), std::end(array.dims), 0);
  for (int d = 0; d < outline.numDim; ++d) array.dims[d] = static_cast<int>(outline.dims[d]);
  array.encoding = giftiCodeOfEncoding(outline.encoding);
  array.endian = GIFTI_ENDIAN_LITTLE;
  array.ext_offset = 0;
  int nbyper = 0, swapsize = 0;
  gifti_datatype_sizes(outline.datatype, &nbyper, &swapsize);
  array.nbyper = nbyper;
  array.nvals = count;
  if (!addMetadata(array.meta, outline.metadata)) return false;
  for (const GiftiCoordinateSystem& system : outline.coordinateSystems) {
    if (!addCoordinateSystem(array, system)) return false;
  }
  if (gifti_alloc_DA_data(&image, &index, 1) != 0 || array.data == nullptr) return false;
  CopyingSink sink(array.data, outline.datatype, static_cast<size_t>(count));
  // A source may return true after too few values; comparing the count catches that.
  return outline.values && outline.values(sink) && sink.copied() == static_cast<size_t>(count);
}

}  // namespace

GiftiImagePtr giftiImageOfOutline(const GiftiOutline& outline) {
  const int dims[1] = {1};
  const int arrays = static_cast<int>(outline.arrayCount);
  GiftiImagePtr image(
      gifti_create_image(arrays, NIFTI_INTENT_NONE, NIFTI_TYPE_FLOAT32, 1, dims, 0));
  if (!image) return nullptr;
  image->numDA = arrays;
  image->compressed = 0;
  if (!addMetadata(image->meta, outline.metadata) ||
      !setLabels(image->labeltable, outline.labels)) {
    return nullptr;
  }
  for (int i = 0; i < arrays; ++i) {
    // The outline of an array is a temporary, gone before the next one is made.
    if (!outline.array || !setArray(*image, i, outline.array(static_cast<size_t>(i)))) {
      return nullptr;
    }
  }
  return image;
}

}  // namespace varnel
