#include "gifti/gifti_text.h"

#include <cstdint>
#include <vector>

#include "core/code_page.h"

namespace varnel {
namespace {

// The code points of a valid UTF-8 text (no overlong forms, no surrogates,
// nothing beyond U+10FFFF); false for any other text.
bool decodeUtf8(const std::string& text, std::vector<uint32_t>& points) {
  points.clear();
  points.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t point = 0;
    const size_t length = nextUtf8(text, i, point);
    // One bad sequence refuses the whole text, and points may then be partly filled, so the caller
    // clears it before its fallback.
    if (length == 0) return false;
    points.push_back(static_cast<uint32_t>(point));
    i += length;
  }
  return true;
}

bool isRefused(uint32_t point) {
  return point < 0x20 || (point >= 0x7F && point <= 0x9F) || point == 0xFFFE || point == 0xFFFF;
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
    appendUtf8(static_cast<char32_t>(point), out);
  }
  return out;
}

}  // namespace varnel
