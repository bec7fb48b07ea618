#pragma once
#include <string>

namespace varnel {

// printf-style formatting into a string of any length. The format is always
// one of our own literals; user data only ever travels as an argument.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace varnel
