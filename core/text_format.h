#pragma once
#include <cstddef>
#include <string>

#ifdef _WIN32
// C++ on mingw-w64 formats with the C99 printf, not the system's.
#define VARNEL_PRINTF gnu_printf
#else
#define VARNEL_PRINTF printf
#endif

namespace varnel {

// printf-style formatting into a string of any length. The format is always
// one of our own literals; user data only ever travels as an argument.
std::string formatText(const char* format, ...) __attribute__((format(VARNEL_PRINTF, 1, 2)));

// The text in a field of `capacity` bytes: up to its zero byte, or the whole
// field when it has none. Never reads past the field.
std::string boundedText(const char* field, size_t capacity);

template <size_t N>
std::string boundedText(const char (&field)[N]) {
  return boundedText(field, N);
}

// True when `text` ends with `suffix`, ASCII case ignored.
bool endsWithIgnoringCase(const std::string& text, const std::string& suffix);

}  // namespace varnel
