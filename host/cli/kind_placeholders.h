#pragma once
#include <string>

namespace varnel_cli {

// The kinds named in the texts, from their rows: {TYPES} the --type words,
// {HOST EXTENSIONS} and {ALL EXTENSIONS} their extensions (GIFTI's too), and
// {EXPORT NAMES} what an export names each kind's file.
std::string withKinds(std::string text);

}  // namespace varnel_cli
