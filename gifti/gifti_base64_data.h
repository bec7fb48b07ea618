#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "gifti/gifti_data_check.h"

namespace varnel {

// A Base64Binary block that decodes to exactly `expectedBytes`, or with
// `compressed` a GZipBase64Binary block: Base64 of one zlib stream that
// inflates to exactly that many bytes with a good checksum and nothing after
// it. White space anywhere in the text is skipped. Given `out`, the bytes
// are decoded (and inflated) into it; otherwise they are checked in pieces
// of fixed size and never kept. With `countOnly` only the characters are
// checked and counted, nothing is decoded: a Base64Binary block must still
// come to the bytes expected, a compressed one is not inflated. `what` names
// what the bytes are for: "dimensions 642 x 3 of NIFTI_TYPE_FLOAT32".
class Base64DataCheck : public GiftiDataCheck {
 public:
  Base64DataCheck(long long expectedBytes, bool compressed, std::string what,
                  GiftiDataBuffer* out = nullptr, bool countOnly = false);
  ~Base64DataCheck() override;
  bool take(const char* text, size_t length) override;
  bool finish() override;

 private:
  struct Inflater;
  size_t takeGroups(const char* text, size_t length);
  bool putBytes(const unsigned char* bytes, int count);
  bool flushPiece();
  bool inflatePiece();
  bool keepPiece();

  long long expected_;
  bool compressed_;
  std::string what_;
  GiftiDataBuffer* out_;
  bool countOnly_;
  uint32_t group_ = 0;
  int sextets_ = 0;     // of the group of four characters being read
  int padding_ = 0;     // "=" seen in that group
  bool ended_ = false;  // a padded group ended the text
  long long decoded_ = 0;
  std::unique_ptr<unsigned char[]> piece_;  // decoded bytes not yet passed on
  size_t pieceLength_ = 0;
  std::unique_ptr<Inflater> inflater_;
};

}  // namespace varnel
