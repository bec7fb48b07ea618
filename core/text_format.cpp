/*
 * Small text helpers: printf-style formatting into a string of the needed length, reading
 * fixed-size character fields, and a suffix test that ignores case.
 */
#include "core/text_format.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace varnel {

std::string formatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // This pass only measures. It uses up its argument list, so it works on a copy.
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (length > 0) {
    text.resize(static_cast<size_t>(length));
    std::vsnprintf(&text[0], text.size() + 1, format, args);
  }
  va_end(args);
  return text;
}

std::string boundedText(const char* field, size_t capacity) {
  // A field filled to capacity has no zero byte and is taken whole.
  const void* end = std::memchr(field, '\0', capacity);
  const size_t length =
      end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - field) : capacity;
  return std::string(field, length);
}

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
  // std::equal walks the whole suffix backwards, so a shorter text would be overrun.
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace varnel
