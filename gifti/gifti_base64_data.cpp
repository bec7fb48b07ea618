#include "gifti/gifti_base64_data.h"

#include <zlib.h>

#include <array>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <tmmintrin.h>
#endif

#include "core/base64_groups.h"
#include "core/text_format.h"
#include "gifti/gifti_refusals.h"

namespace varnel {
namespace {

// The markers must stay negative: take() ORs four table entries and reads a negative result as
// "not four plain characters".
constexpr signed char kNotBase64 = -1;
constexpr signed char kPadding = -2;
constexpr signed char kSpace = -3;

constexpr std::array<signed char, 256> makeSextets() {
  std::array<signed char, 256> table{};
  for (auto& entry : table) entry = kNotBase64;
  for (int i = 0; i < 64; ++i)
    table[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<signed char>(i);
  table['='] = kPadding;
  for (char c : {' ', '\t', '\n', '\r'}) table[static_cast<unsigned char>(c)] = kSpace;
  return table;
}
constexpr std::array<signed char, 256> kSextets = makeSextets();

constexpr uint32_t kNotInGroup = 1u << 31;

// For each place in a group of four, each character's sextet shifted there,
// or kNotInGroup.
constexpr std::array<std::array<uint32_t, 256>, 4> makePlaced() {
  std::array<std::array<uint32_t, 256>, 4> table{};
  for (int place = 0; place < 4; ++place) {
    for (int c = 0; c < 256; ++c) {
      const signed char sextet = kSextets[static_cast<size_t>(c)];
      table[static_cast<size_t>(place)][static_cast<size_t>(c)] =
          sextet < 0 ? kNotInGroup : static_cast<uint32_t>(sextet) << (6 * (3 - place));
    }
  }
  return table;
}
constexpr std::array<std::array<uint32_t, 256>, 4> kPlaced = makePlaced();

// The 24 bits of a group of four characters, with kNotInGroup set when one
// of them is not of the alphabet.
inline uint32_t groupBits(const unsigned char* in) {
  return kPlaced[0][in[0]] | kPlaced[1][in[1]] | kPlaced[2][in[2]] | kPlaced[3][in[3]];
}

constexpr size_t kPieceBytes = 64 * 1024;

}  // namespace

// zlib's stream; without a buffer to keep the bytes, a scratch output that
// is overwritten on every call, so memory stays the same whatever the data.
struct Base64DataCheck::Inflater {
  z_stream stream{};
  bool ready = false;
  bool ended = false;
  long long inflated = 0;
  unsigned char scratch[kPieceBytes];

  // inflateInit expects a zlib header, not the one of a gzip file. A failure is only noted in
  // ready, for inflatePiece() to report.
  Inflater() { ready = inflateInit(&stream) == Z_OK; }
  ~Inflater() {
    if (ready) inflateEnd(&stream);
  }
};

Base64DataCheck::Base64DataCheck(long long expectedBytes, bool compressed, std::string what,
                                 GiftiDataBuffer* out, bool countOnly)
    : expected_(expectedBytes),
      compressed_(compressed),
      what_(std::move(what)),
      out_(countOnly ? nullptr : out),
      countOnly_(countOnly),
      piece_(new unsigned char[kPieceBytes]) {
  // Counting inflates nothing, so inflater_ stays null then and finish() has to return before
  // using it.
  if (compressed_ && !countOnly_) inflater_ = std::make_unique<Inflater>();
}

// Defined here because destroying inflater_ needs the complete Inflater type.
Base64DataCheck::~Base64DataCheck() = default;

namespace {

#if defined(__GNUC__) && defined(__x86_64__)
#define VARNEL_BASE64_SSSE3 1
// Sixteen characters, four groups, at a time while all are of the alphabet:
// a character's high half picks its class and the sextet's offset, its low
// half the classes it belongs to; the sextets are packed into twelve bytes by
// multiply-adds and a shuffle. Returns the groups decoded, a multiple of four.
__attribute__((target("ssse3"))) size_t decodeGroupsBy16(const unsigned char* in, size_t groups,
                                                         unsigned char* out) {
  // Classes by the high half: 1 "+/", 2 digits, 4 "A-O" "a-o", 8 "P-Z" "p-z".
  const __m128i classOfHigh = _mm_setr_epi8(0, 0, 1, 2, 4, 8, 4, 8, 0, 0, 0, 0, 0, 0, 0, 0);
  // For each low half, the classes that hold a character with it.
  const __m128i classesOfLow = _mm_setr_epi8(0x0A, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E,
                                             0x0E, 0x0C, 0x05, 0x04, 0x04, 0x04, 0x05);
  // Sextet minus character, by the high half; "/" is 3 below "+".
  const __m128i offsetOfHigh =
      _mm_setr_epi8(0, 0, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m128i lowHalf = _mm_set1_epi8(0x0F);
  const __m128i slash = _mm_set1_epi8('/');
  const __m128i slashOffset = _mm_set1_epi8(-3);
  const __m128i pairs = _mm_set1_epi32(0x01400140);
  const __m128i triples = _mm_set1_epi32(0x00011000);
  const __m128i bytesInOrder =
      _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  size_t g = 0;
  for (; g + 4 <= groups; g += 4, in += 16, out += 12) {
    const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high = _mm_and_si128(_mm_srli_epi16(text, 4), lowHalf);
    const __m128i low = _mm_and_si128(text, lowHalf);
    const __m128i classes =
        _mm_and_si128(_mm_shuffle_epi8(classOfHigh, high), _mm_shuffle_epi8(classesOfLow, low));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(classes, _mm_setzero_si128())) != 0) break;
    __m128i offset = _mm_shuffle_epi8(offsetOfHigh, high);
    offset = _mm_add_epi8(offset, _mm_and_si128(_mm_cmpeq_epi8(text, slash), slashOffset));
    const __m128i sextets = _mm_add_epi8(text, offset);
    const __m128i packed =
        _mm_shuffle_epi8(_mm_madd_epi16(_mm_maddubs_epi16(sextets, pairs), triples), bytesInOrder);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
    const int last = _mm_cvtsi128_si32(_mm_srli_si128(packed, 8));
    std::memcpy(out + 8, &last, 4);
  }
  return g;
}

bool hasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3") != 0;
  return has;
}
#endif

// Whole groups of four characters, without white space or "=", from
// `text` into `out`: each character's sextet comes from a table that has
// it at its place in the group, so a group takes four look-ups and one test.
size_t decodeGroups(const char* text, size_t groups, unsigned char* out) {
  const auto* in = reinterpret_cast<const unsigned char*>(text);
  size_t g = 0;
#ifdef VARNEL_BASE64_SSSE3
  if (hasSsse3()) {
    g = decodeGroupsBy16(in, groups, out);
    in += 4 * g;
    out += 3 * g;
  }
#endif
  for (; g < groups; ++g, in += 4, out += 3) {
    const uint32_t v = groupBits(in);
    if ((v & kNotInGroup) != 0) break;
    out[0] = static_cast<unsigned char>(v >> 16);
    out[1] = static_cast<unsigned char>(v >> 8);
    out[2] = static_cast<unsigned char>(v);
  }
  return g;
}

}  // namespace

// Whole groups from `text`, as many as fit where they go; the characters
// taken, 0 when the first group is not a plain one.
size_t Base64DataCheck::takeGroups(const char* text, size_t length) {
  size_t groups = length / 4;
  if (groups == 0) return 0;
  if (countOnly_) {
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    size_t g = 0;
    for (; g < groups; ++g, in += 4) {
      if ((groupBits(in) & kNotInGroup) != 0) break;
    }
    decoded_ += static_cast<long long>(g * 3);
    return g * 4;
  }
  // Straight into the array while it has room and no piece waits before them.
  if (!compressed_ && out_ != nullptr && pieceLength_ == 0 && out_->size() < out_->limit()) {
    const size_t room = (out_->limit() - out_->size()) / 3;
    if (room > 0) {
      if (groups > room) groups = room;
      if (!out_->reserve(groups * 3)) {
        fail(refusalFormat(GiftiRefusal::NoMemoryForData));
        return 0;
      }
      const size_t done = decodeGroups(text, groups, reinterpret_cast<unsigned char*>(out_->end()));
      out_->grow(done * 3);
      decoded_ += static_cast<long long>(done * 3);
      return done * 4;
    }
  }
  if (pieceLength_ + 3 > kPieceBytes && !flushPiece()) return 0;
  const size_t fit = (kPieceBytes - pieceLength_) / 3;
  if (groups > fit) groups = fit;
  const size_t done = decodeGroups(text, groups, piece_.get() + pieceLength_);
  pieceLength_ += done * 3;
  decoded_ += static_cast<long long>(done * 3);
  return done * 4;
}

bool Base64DataCheck::take(const char* text, size_t length) {
  unsigned char bytes[3];
  size_t i = 0;
  while (i < length) {
    if (sextets_ == 0 && !ended_) {
      const size_t taken = takeGroups(text + i, length - i);
      if (!problem().empty()) return false;
      if (taken > 0) {
        i += taken;
        continue;
      }
    }
    const signed char sextet = kSextets[static_cast<unsigned char>(text[i++])];
    if (sextet == kSpace) continue;
    if (sextet == kNotBase64) {
      return fail(formatText(refusalFormat(GiftiRefusal::NotBase64),
                             static_cast<unsigned char>(text[i - 1])));
    }
    if (ended_) return fail(refusalFormat(GiftiRefusal::Base64AfterEnd));
    if (sextet == kPadding) {
      // "=" completes a group of two or three characters.
      if (sextets_ + padding_ < 2) return fail(refusalFormat(GiftiRefusal::MisplacedPadding));
      ++padding_;
    } else {
      if (padding_ > 0) return fail(refusalFormat(GiftiRefusal::Base64AfterEnd));
      group_ = (group_ << 6) | static_cast<uint32_t>(sextet);
      ++sextets_;
    }
    if (sextets_ + padding_ < 4) continue;
    group_ <<= 6 * padding_;
    bytes[0] = static_cast<unsigned char>(group_ >> 16);
    bytes[1] = static_cast<unsigned char>(group_ >> 8);
    bytes[2] = static_cast<unsigned char>(group_);
    const int count = 3 - padding_;
    ended_ = padding_ > 0;
    group_ = 0;
    sextets_ = 0;
    padding_ = 0;
    decoded_ += count;
    if (!putBytes(bytes, count)) return false;
  }
  return true;
}

bool Base64DataCheck::putBytes(const unsigned char* bytes, int count) {
  if (countOnly_) return true;
  if (pieceLength_ + static_cast<size_t>(count) > kPieceBytes && !flushPiece()) return false;
  std::memcpy(piece_.get() + pieceLength_, bytes, static_cast<size_t>(count));
  pieceLength_ += static_cast<size_t>(count);
  return true;
}

bool Base64DataCheck::flushPiece() {
  if (countOnly_) return true;
  const bool passed = compressed_ ? inflatePiece() : keepPiece();
  // The piece is filled from its start again, so inflatePiece() must not report success while zlib
  // has input left in it.
  pieceLength_ = 0;
  return passed;
}

// Bytes past the expected ones are only counted, for the failure line.
bool Base64DataCheck::keepPiece() {
  if (out_ == nullptr) return true;
  const size_t room = out_->limit() - out_->size();
  const size_t kept = pieceLength_ < room ? pieceLength_ : room;
  if (kept > 0 && !out_->append(piece_.get(), kept))
    return fail(refusalFormat(GiftiRefusal::NoMemoryForData));
  return true;
}

bool Base64DataCheck::inflatePiece() {
  Inflater& z = *inflater_;
  if (!z.ready) return fail(refusalFormat(GiftiRefusal::NoMemoryToInflate));
  if (pieceLength_ == 0) return true;
  if (z.ended) return fail(refusalFormat(GiftiRefusal::DataAfterStream));
  z.stream.next_in = piece_.get();
  z.stream.avail_in = static_cast<uInt>(pieceLength_);
  const auto tooMuch = [&] {
    return fail(
        formatText(refusalFormat(GiftiRefusal::CompressedTooLarge), expected_, what_.c_str()));
  };
  for (;;) {
    size_t room = sizeof z.scratch;
    unsigned char* into = z.scratch;
    if (out_ != nullptr) {
      // A full buffer holds all the dimensions take: one byte more is too much.
      if (out_->size() == out_->limit()) {
        unsigned char probe = 0;
        z.stream.next_out = &probe;
        z.stream.avail_out = 1;
        const int result = inflate(&z.stream, Z_NO_FLUSH);
        if (z.stream.avail_out == 0) return tooMuch();
        if (result == Z_STREAM_END) {
          z.ended = true;
          if (z.stream.avail_in > 0) return fail(refusalFormat(GiftiRefusal::DataAfterStream));
          return true;
        }
        if (result == Z_BUF_ERROR || (result == Z_OK && z.stream.avail_in == 0)) return true;
        if (result == Z_OK) continue;
        return fail(formatText(refusalFormat(GiftiRefusal::CompressedDamaged),
                               z.stream.msg != nullptr ? z.stream.msg : "not a zlib stream"));
      }
      if (!out_->reserve(kPieceBytes < out_->limit() - out_->size()
                             ? kPieceBytes
                             : out_->limit() - out_->size())) {
        return fail(refusalFormat(GiftiRefusal::NoMemoryForData));
      }
      room = out_->room();
      into = reinterpret_cast<unsigned char*>(out_->end());
    }
    const uInt offered = static_cast<uInt>(room < (1u << 30) ? room : (1u << 30));
    z.stream.next_out = into;
    z.stream.avail_out = offered;
    const int result = inflate(&z.stream, Z_NO_FLUSH);
    const size_t produced = offered - z.stream.avail_out;
    z.inflated += static_cast<long long>(produced);
    if (out_ != nullptr) out_->grow(produced);
    if (z.inflated > expected_) return tooMuch();
    if (result == Z_STREAM_END) {
      z.ended = true;
      if (z.stream.avail_in > 0) return fail(refusalFormat(GiftiRefusal::DataAfterStream));
      return true;
    }
    // zlib waits for more input.
    if (result == Z_BUF_ERROR) return true;
    if (result != Z_OK) {
      return fail(formatText(refusalFormat(GiftiRefusal::CompressedDamaged),
                             z.stream.msg != nullptr ? z.stream.msg : "not a zlib stream"));
    }
    // Output that did not fit comes with the next call.
    if (z.stream.avail_in == 0 && z.stream.avail_out > 0) return true;
  }
}

bool Base64DataCheck::finish() {
  if (sextets_ + padding_ > 0) return fail(refusalFormat(GiftiRefusal::Base64CutShort));
  if (!flushPiece()) return false;
  if (countOnly_ && compressed_) return true;
  if (!compressed_) {
    if (decoded_ == expected_) return true;
    return fail(formatText(refusalFormat(GiftiRefusal::Base64SizeMismatch), decoded_, what_.c_str(),
                           expected_));
  }
  const Inflater& z = *inflater_;
  // Everything has been given to zlib and it still waits for more.
  if (!z.ended)
    return fail(formatText(refusalFormat(GiftiRefusal::CompressedCutShort), z.inflated));
  if (z.inflated == expected_) return true;
  return fail(formatText(refusalFormat(GiftiRefusal::CompressedSizeMismatch), z.inflated,
                         what_.c_str(), expected_));
}

}  // namespace varnel
