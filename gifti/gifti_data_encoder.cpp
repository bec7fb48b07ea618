/*
 * Turns float or int32 values into the text of one data block as they arrive, so no whole array is
 * held here. The put calls check the type, then either format each value as ASCII or make
 * little-endian bytes, which pass through zlib when the encoding asks for it and end as Base64
 * text. The column, the Base64 state and the zlib stream live on between calls, so an array may be
 * split over several puts. finish must follow the last put, and once failed_ is set, further puts
 * and finish return false.
 */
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

// Copies first and swaps in the copy, so the caller's values stay untouched. On a big-endian
// machine 1.0f lies as 3F 80 00 00 and leaves as 00 00 80 3F.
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
    // deflateEnd may run only on a stream that deflateInit accepted, hence the flag.
    if (open) deflateEnd(&stream);
  }
};

// Keeps the lineIndent pointer and the reference to out, so both must outlive the encoder. A
// column count of zero or less becomes 1, since putAscii would otherwise never meet its end of
// row.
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

// Defined here because unique_ptr needs the complete Deflater to delete it, and the header merely
// declares that type.
GiftiDataEncoder::~GiftiDataEncoder() = default;

template <class T>
bool GiftiDataEncoder::putAscii(const T* values, size_t count) {
  // Has to cover the indentation, one number, the blank and the line break: the writes below go
  // through a bare pointer without checks.
  constexpr size_t kRoom = 2 * kMaxFormattedNumber;
  for (size_t i = 0; i < count; ++i) {
    char* at = out_.room(kRoom);
    if (column_ == 0) {
      std::memcpy(at, lineIndent_, lineIndentLength_);
      at += lineIndentLength_;
    }
    at = formatValue(at, values[i]);
    *at++ = ' ';
    // With 3 columns, seven values break the line after the third and the sixth; column_ stays 1,
    // so the next put carries on in that third row without a new indentation.
    if (++column_ == columns_) {
      *at++ = '\n';
      column_ = 0;
    }
    out_.advance(at);
  }
  return out_.good();
}

void GiftiDataEncoder::putBase64(const unsigned char* bytes, size_t count) {
  // In pieces, so that the room asked for stays well inside a block.
  constexpr size_t kBytesAtOnce = 3 * 4096;
  // A multiple of 3, so a full piece makes whole Base64 groups: 20000 bytes go as 12288 and then
  // 7712.
  for (size_t i = 0; i < count; i += kBytesAtOnce) {
    const size_t n = std::min(kBytesAtOnce, count - i);
    out_.advance(base64_.put(bytes + i, n, out_.room(Base64Groups::digitsFor(n))));
  }
}

bool GiftiDataEncoder::putBytes(const unsigned char* bytes, size_t count) {
  if (!deflater_) {
    putBase64(bytes, count);
    return good();
  }
  z_stream& z = deflater_->stream;
  z.next_in = const_cast<unsigned char*>(bytes);
  z.avail_in = static_cast<uInt>(count);
  // One call may yield no output while zlib gathers input, or fill the buffer and keep the rest
  // inside the stream; whatever is held back comes out in a later call or in finish.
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
  // A wrong type spoils the encoder for good: later puts of the right type are refused too.
  if (datatype_ != datatype) failed_ = true;
  if (!good()) return false;
  count_ += static_cast<int64_t>(count);
  if (encoding_ == GiftiEncoding::Ascii) return putAscii(values, count);
  unsigned char bytes[kPiece];
  constexpr size_t kValues = kPiece / sizeof(T);
  // For 4-byte values a piece holds 16384, so 40000 values go as 16384, 16384 and 7232.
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
    // Z_OK here means the output buffer filled before the stream ended, so deflate is called again
    // with fresh room; anything but Z_STREAM_END at the end counts as failure.
    while (status == Z_OK && good()) {
      z.next_out = deflater_->output.data();
      z.avail_out = static_cast<uInt>(deflater_->output.size());
      status = deflate(&z, Z_FINISH);
      if (status == Z_STREAM_ERROR) failed_ = true;
      putBase64(deflater_->output.data(), deflater_->output.size() - z.avail_out);
    }
    if (status != Z_STREAM_END) failed_ = true;
  }
  // Must come after the zlib tail, which still feeds bytes into the same Base64 state.
  out_.advance(base64_.finish(out_.room(4)));
  return good();
}

}  // namespace varnel
