#pragma once
#include <optional>
#include <string>

namespace varnel_cli {

// The finite float a whole text is, as strtof reads it; none for an empty
// text, anything after the number, or a value out of range.
std::optional<float> finiteNumber(const std::string& text);

}  // namespace varnel_cli
