#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/base64_groups.h"
#include "gifti/gifti_encoding.h"
#include "gifti/gifti_outline.h"
#include "gifti/gifti_text_output.h"

namespace varnel {

// The text inside an array's Data element, written as the values arrive, as
// gifticlib writes it: ASCII a row to a line (`columns` values, each followed
// by a blank) below the element's indentation; Base64Binary the little-endian
// bytes in one line; GZipBase64Binary one zlib stream of them at kGZipLevel,
// as Base64 in one line. Values of another type than `datatype` are refused.
class GiftiDataEncoder final : public GiftiValueSink {
 public:
  GiftiDataEncoder(GiftiTextOutput& out, int datatype, GiftiEncoding encoding, int64_t columns,
                   const char* lineIndent);
  ~GiftiDataEncoder() override;
  GiftiDataEncoder(const GiftiDataEncoder&) = delete;
  GiftiDataEncoder& operator=(const GiftiDataEncoder&) = delete;

  bool put(const float* values, size_t count) override;
  bool put(const int32_t* values, size_t count) override;
  // Ends the text: the last Base64 group, the end of the zlib stream. False
  // when the values could not be encoded or written.
  bool finish();
  // The values taken so far.
  int64_t count() const { return count_; }

 private:
  // The values of the array's type (`datatype`), in the file's encoding.
  template <class T>
  bool putValues(const T* values, size_t count, int datatype);
  struct Deflater;

  template <class T>
  bool putAscii(const T* values, size_t count);
  bool putBytes(const unsigned char* bytes, size_t count);
  void putBase64(const unsigned char* bytes, size_t count);
  bool good() const { return failed_ == false && out_.good(); }

  GiftiTextOutput& out_;
  int datatype_;
  GiftiEncoding encoding_;
  int64_t columns_;
  const char* lineIndent_;
  size_t lineIndentLength_;
  int64_t column_ = 0;
  int64_t count_ = 0;
  Base64Groups base64_;
  std::unique_ptr<Deflater> deflater_;
  bool failed_ = false;
};

}  // namespace varnel
