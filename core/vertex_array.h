/*
 * Gives read-only access to an array through one pointer and size, whether the values sit in its
 * own vector or in the host's memory. assign and borrow set the pointer and size together, and
 * copying and moving go back through them, so an owning array points into its own vector. A
 * borrowed array is usable only while the host's memory lives.
 */
#pragma once
#include <cstddef>
#include <vector>

namespace varnel {

// An array a model either owns or borrows from the host. Borrowed arrays stay
// the host's: the model reads them and never frees them.
template <class T>
class VertexArray {
 public:
  VertexArray() = default;
  explicit VertexArray(std::vector<T> values) { assign(std::move(values)); }

  void assign(std::vector<T> values) {
    owned_ = std::move(values);
    data_ = owned_.data();
    size_ = owned_.size();
  }
  void borrow(const T* data, size_t size) {
    owned_.clear();
    owned_.shrink_to_fit();
    data_ = data;
    size_ = size;
  }

  const T* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](size_t i) const { return data_[i]; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

  VertexArray(const VertexArray& other) { copyFrom(other); }
  VertexArray& operator=(const VertexArray& other) {
    if (this != &other) copyFrom(other);
    return *this;
  }
  VertexArray(VertexArray&& other) noexcept { moveFrom(other); }
  VertexArray& operator=(VertexArray&& other) noexcept {
    if (this != &other) moveFrom(other);
    return *this;
  }

 private:
  // Owned values are duplicated; copying a borrowed array copies just the pointer and size.
  void copyFrom(const VertexArray& other) {
    if (other.isOwned()) {
      assign(other.owned_);
    } else {
      borrow(other.data_, other.size_);
    }
  }
  void moveFrom(VertexArray& other) {
    if (other.isOwned()) {
      assign(std::move(other.owned_));
    } else {
      borrow(other.data_, other.size_);
    }
    other.data_ = nullptr;
    other.size_ = 0;
  }
  // Ownership is derived, not stored: data_ and size_ must still describe owned_.
  bool isOwned() const { return data_ == owned_.data() && size_ == owned_.size(); }

  std::vector<T> owned_;
  const T* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace varnel
