/*
 * Converts text between Windows-1252 and UTF-8 and shortens UTF-8 at character borders. The work
 * goes one code point at a time: nextUtf8 decodes and checks one, appendUtf8 encodes one, and a
 * small table, searched backwards for the other direction, covers bytes 0x80 to 0x9F. Loops over
 * UTF-8 advance by the length nextUtf8 returns, so they must leave on 0 or they would never end.
 */
#include "core/code_page.h"

#include <cstdint>
#include <utility>

namespace varnel {
namespace {

// The characters of bytes 0x80 to 0x9F; the free ones keep their numbers.
constexpr char32_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t characterOfByte(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80] : byte;
}

bool byteOfCharacter(char32_t c, unsigned char& byte) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    byte = static_cast<unsigned char>(c);
    return true;
  }
  // U+0081 stands in the table and becomes byte 0x81, but U+0085 has no entry, as byte 0x85 means
  // U+2026, and is refused.
  for (unsigned i = 0; i < 32; ++i) {
    if (kHigh[i] == c) {
      byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

}  // namespace

void appendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// `at` must lie inside the text, as the lead byte is read unchecked. When 0 is returned, `c` may
// hold a half-built number.
size_t nextUtf8(std::string_view text, size_t at, char32_t& c) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  size_t length = 0;
  char32_t lowest = 0;
  if (lead < 0x80) {
    c = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1Fu;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0Fu;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07u;
    lowest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    c = (c << 6) | (next & 0x3Fu);
  }
  // The lead byte alone does not rule these out: E0 80 AF decodes to 0x2F, below the 0x800 that
  // three bytes must reach.
  if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

std::string cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (char byte : text) appendUtf8(characterOfByte(static_cast<unsigned char>(byte)), out);
  return out;
}

std::string hostTextToUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const size_t length = nextUtf8(text, at, c);
    // One bad sequence sends the whole text through the code page, the valid part before it
    // included.
    if (length == 0) return cp1252ToUtf8(text);
    at += length;
  }
  return std::string(text);
}

bool utf8ToCp1252(std::string_view text, std::string& out) {
  std::string converted;
  converted.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const size_t length = nextUtf8(text, at, c);
    unsigned char byte = 0;
    if (length == 0 || !byteOfCharacter(c, byte)) return false;
    converted += static_cast<char>(byte);
    at += length;
  }
  // Replaced only after the last read of `text`, so `text` may be a view of `out` itself.
  out = std::move(converted);
  return true;
}

std::string cutUtf8(std::string_view text, size_t limit) {
  if (text.size() <= limit) return std::string(text);
  size_t end = 0;
  for (size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const size_t length = nextUtf8(text, at, c);
    if (length == 0) return std::string(text.substr(0, limit));
    // For "a" and two three-byte characters, a limit of 4 keeps four bytes, while a limit of 3
    // keeps only the "a", as 1 + 3 exceeds it.
    if (at + length > limit) break;
    at += length;
    end = at;
  }
  return std::string(text.substr(0, end));
}

}  // namespace varnel
