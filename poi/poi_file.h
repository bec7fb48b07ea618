#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace varnel {

// The vertex indices of one patch: either values of the model's own, shared
// read-only by every copy of the record (two patches of one key hold the same
// list once, and the lists of an import share one buffer), or the host's
// array, which the model only reads.
class POIVertexList {
 public:
  POIVertexList() = default;
  explicit POIVertexList(std::vector<int32_t> values) { assign(std::move(values)); }

  void assign(std::vector<int32_t> values) {
    auto owned = std::make_shared<const std::vector<int32_t>>(std::move(values));
    data_ = owned->data();
    size_ = owned->size();
    owned_ = std::move(owned);
  }
  // Shares `size` values from `offset` on of a buffer that several lists hold.
  void share(std::shared_ptr<const std::vector<int32_t>> buffer, size_t offset, size_t size) {
    data_ = buffer->data() + offset;
    size_ = size;
    owned_ = std::move(buffer);
  }
  void borrow(const int32_t* data, size_t size) {
    owned_.reset();
    data_ = data;
    size_ = size;
  }

  const int32_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const int32_t& operator[](size_t i) const { return data_[i]; }
  const int32_t* begin() const { return data_; }
  const int32_t* end() const { return data_ + size_; }
  std::vector<int32_t> values() const { return std::vector<int32_t>(begin(), end()); }

 private:
  std::shared_ptr<const std::vector<int32_t>> owned_;
  const int32_t* data_ = nullptr;
  size_t size_ = 0;
};

// One patch of interest: a named, coloured set of vertices of a surface.
struct POIRecord {
  int32_t NrOfVertices = 0;
  std::string NameOfPOI;
  int32_t ColorOfPOI = 0;  // packed R*65536 + G*256 + B
  int32_t LabelVertex = 0;
  std::string InfoTextFile;
  POIVertexList Vertices;
};

// The patches of interest of one surface, as the host's .poi text file holds them.
struct POIFile {
  int32_t FileVersion = 0;   // -1 when the model could not be obtained
  bool NotObtained = false;  // the mark callers test: a version is only data
  std::string FromMeshFile;
  int32_t NrOfMeshVertices = 0;
  int32_t NrOfPOIs = 0;
  int32_t NrOfPOIMTCs = 0;
  std::string FileName;
  std::vector<POIRecord> Records;
};

inline constexpr int32_t kPOINotObtained = -1;

// The longest text a model holds; longer ones are cut.
inline constexpr size_t kPOITextLimit = 255;

inline std::string limitPOIText(std::string text) {
  if (text.size() > kPOITextLimit) text.resize(kPOITextLimit);
  return text;
}

// A byte the file's lines do not keep in a text: a line end, a tab or another
// control character.
inline bool isPOIControlCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

struct POIColor {
  int64_t red = 0, green = 0, blue = 0;
};

// The components of a packed colour code, each division truncating toward
// zero; for codes 0 to 16777215 the three bytes of the code.
inline POIColor unpackPOIColor(int32_t code) {
  const int64_t c = code;
  POIColor color;
  color.red = c / 65536;
  color.green = (c - color.red * 65536) / 256;
  color.blue = c - color.red * 65536 - color.green * 256;
  return color;
}

// R*65536 + G*256 + B, computed in 64 bits: false when it does not fit a code.
inline bool packPOIColor(int64_t red, int64_t green, int64_t blue, int32_t& code) {
  constexpr int64_t kLimit = int64_t{1} << 40;
  if (red < -kLimit || red > kLimit || green < -kLimit || green > kLimit || blue < -kLimit ||
      blue > kLimit) {
    return false;
  }
  const int64_t packed = red * 65536 + green * 256 + blue;
  if (packed < INT32_MIN || packed > INT32_MAX) return false;
  code = static_cast<int32_t>(packed);
  return true;
}

}  // namespace varnel
