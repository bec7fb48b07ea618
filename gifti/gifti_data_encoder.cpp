#include "gifti/gifti_data_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "gifti/gifti_image.h"
#include "gifti/gifti_number_format.h"

namespace varnel {
namespace {

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Values made into bytes and compressed in pieces of this many bytes.
constexpr size_t kPiece = size_t{1} << 16;

char* formatValue(char* out, float value) { return formatFloatFixed6(out, value); }
char* formatValue(char* out, int32_t value) { return formatWhole(out, value); }

// The file's byte order is little-endian whatever the machine's.
bool machineIsLittleEndian() {
  const uint32_t probe = 1;
  unsigned char first = 0;
  std::memcpy(&first, &probe, 1);
  return first == 1;
}

template <class T>
void littleEndianBytes(const T* values, size_t count, unsigned char* bytes) {
  std::memcpy(bytes, values, count * sizeof(T));
  if (machineIsLittleEndian()) return;
  for (size_t i = 0; i < count; ++i) {
    unsigned char* value = bytes + i * sizeof(T);
    for (size_t a = 0, b = sizeof(T) - 1; a < b; ++a, --b) std::swap(value[a], value[b]);
  }
}

}  // namespace

struct GiftiDataEncoder::Deflater {
  z_stream stream{};
  bool open = false;
  std::vector<unsigned char> output = std::vector<unsigned char>(kPiece);
  ~Deflater() {
    if (open) deflateEnd(&stream);
  }
};

GiftiDataEncoder::GiftiDataEncoder(GiftiTextOutput& out, int datatype, GiftiEncoding encoding,
                                   int64_t columns, const char* lineIndent)
    : out_(out),
      datatype_(datatype),
      encoding_(encoding),
      columns_(columns > 0 ? columns : 1),
      lineIndent_(lineIndent),
      lineIndentLength_(std::strlen(lineIndent)) {
  if (encoding_ == GiftiEncoding::GZipBase64Binary) {
    deflater_ = std::make_unique<Deflater>();
    deflater_->open = deflateInit(&deflater_->stream, kGZipLevel) == Z_OK;
    failed_ = !deflater_->open;
  }
}

GiftiDataEncoder::~GiftiDataEncoder() = default;

template <class T>
bool GiftiDataEncoder::putAscii(const T* values, size_t count) {
  constexpr size_t kRoom = 2 * kMaxFormattedNumber;
  for (size_t i = 0; i < count; ++i) {
    char* at = out_.room(kRoom);
    if (column_ == 0) {
      std::memcpy(at, lineIndent_, lineIndentLength_);
      at += lineIndentLength_;
    }
    at = formatValue(at, values[i]);
    *at++ = ' ';
    if (++column_ == columns_) {
      *at++ = '\n';
      column_ = 0;
    }
    out_.advance(at);
  }
  return out_.good();
}

void GiftiDataEncoder::putBase64(const unsigned char* bytes, size_t count) {
  size_t i = 0;
  while (carried_ > 0 && carried_ < 3 && i < count) carry_[carried_++] = bytes[i++];
  auto group = [](const unsigned char* b, char* at) {
    const uint32_t bits = (uint32_t{b[0]} << 16) | (uint32_t{b[1]} << 8) | b[2];
    at[0] = kBase64Digits[(bits >> 18) & 63];
    at[1] = kBase64Digits[(bits >> 12) & 63];
    at[2] = kBase64Digits[(bits >> 6) & 63];
    at[3] = kBase64Digits[bits & 63];
  };
  if (carried_ == 3) {
    char* at = out_.room(4);
    group(carry_, at);
    out_.advance(at + 4);
    carried_ = 0;
  }
  constexpr size_t kGroupsAtOnce = 4096;
  while (count - i >= 3) {
    const size_t groups = std::min((count - i) / 3, kGroupsAtOnce);
    char* at = out_.room(4 * groups);
    for (size_t g = 0; g < groups; ++g, i += 3, at += 4) group(bytes + i, at);
    out_.advance(at);
  }
  while (i < count) carry_[carried_++] = bytes[i++];
}

bool GiftiDataEncoder::putBytes(const unsigned char* bytes, size_t count) {
  if (!deflater_) {
    putBase64(bytes, count);
    return good();
  }
  z_stream& z = deflater_->stream;
  z.next_in = const_cast<unsigned char*>(bytes);
  z.avail_in = static_cast<uInt>(count);
  while (z.avail_in > 0 && good()) {
    z.next_out = deflater_->output.data();
    z.avail_out = static_cast<uInt>(deflater_->output.size());
    if (deflate(&z, Z_NO_FLUSH) == Z_STREAM_ERROR) failed_ = true;
    putBase64(deflater_->output.data(), deflater_->output.size() - z.avail_out);
  }
  return good();
}

template <class T>
bool GiftiDataEncoder::putValues(const T* values, size_t count, int datatype) {
  if (datatype_ != datatype) failed_ = true;
  if (!good()) return false;
  count_ += static_cast<int64_t>(count);
  if (encoding_ == GiftiEncoding::Ascii) return putAscii(values, count);
  unsigned char bytes[kPiece];
  constexpr size_t kValues = kPiece / sizeof(T);
  for (size_t first = 0; first < count; first += kValues) {
    const size_t n = std::min(kValues, count - first);
    littleEndianBytes(values + first, n, bytes);
    if (!putBytes(bytes, n * sizeof(T))) return false;
  }
  return good();
}

bool GiftiDataEncoder::put(const float* values, size_t count) {
  return putValues(values, count, NIFTI_TYPE_FLOAT32);
}

bool GiftiDataEncoder::put(const int32_t* values, size_t count) {
  return putValues(values, count, NIFTI_TYPE_INT32);
}

bool GiftiDataEncoder::finish() {
  if (!good()) return false;
  if (deflater_) {
    z_stream& z = deflater_->stream;
    z.next_in = nullptr;
    z.avail_in = 0;
    int status = Z_OK;
    while (status == Z_OK && good()) {
      z.next_out = deflater_->output.data();
      z.avail_out = static_cast<uInt>(deflater_->output.size());
      status = deflate(&z, Z_FINISH);
      if (status == Z_STREAM_ERROR) failed_ = true;
      putBase64(deflater_->output.data(), deflater_->output.size() - z.avail_out);
    }
    if (status != Z_STREAM_END) failed_ = true;
  }
  if (carried_ > 0) {
    const uint32_t second = carried_ > 1 ? carry_[1] : 0;
    const uint32_t bits = (uint32_t{carry_[0]} << 16) | (second << 8);
    char* at = out_.room(4);
    at[0] = kBase64Digits[(bits >> 18) & 63];
    at[1] = kBase64Digits[(bits >> 12) & 63];
    at[2] = carried_ > 1 ? kBase64Digits[(bits >> 6) & 63] : '=';
    at[3] = '=';
    out_.advance(at + 4);
    carried_ = 0;
  }
  return good();
}

}  // namespace varnel
