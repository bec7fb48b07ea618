#include "gifti/gifti_text.h"

#include <cstdint>
#include <vector>

namespace varnel {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The code points of a valid UTF-8 text (no overlong forms, no surrogates,
// nothing beyond U+10FFFF); false for any other text.
bool decodeUtf8(const std::string& text, std::vector<uint32_t>& points) {
  const size_t n = text.size();
  points.clear();
  points.reserve(n);
  for (size_t i = 0; i < n;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t point = 0, lowest = 0;
    if (c < 0x80) {
      length = 1;
      point = c;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      point = c & 0x1Fu;
      lowest = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      point = c & 0x0Fu;
      lowest = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      point = c & 0x07u;
      lowest = 0x10000;
    } else {
      return false;
    }
    if (n - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if (!isContinuation(next)) return false;
      point = (point << 6) | (next & 0x3Fu);
    }
    if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    points.push_back(point);
    i += length;
  }
  return true;
}

bool isRefused(uint32_t point) {
  return point < 0x20 || (point >= 0x7F && point <= 0x9F) || point == 0xFFFE || point == 0xFFFF;
}

void appendUtf8(uint32_t point, std::string& out) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace

std::string giftiCharacterData(const std::string& text) {
  std::vector<uint32_t> points;
  if (!decodeUtf8(text, points)) {
    points.clear();
    for (char c : text) points.push_back(static_cast<unsigned char>(c));
  }
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (uint32_t point : points) {
    if (isRefused(point)) point = ' ';
    if (point == '>' && out.size() >= 2 && out.compare(out.size() - 2, 2, "]]") == 0) out += ' ';
    appendUtf8(point, out);
  }
  return out;
}

}  // namespace varnel
