#pragma once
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

}  // namespace varnel
