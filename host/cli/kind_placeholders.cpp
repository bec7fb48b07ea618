/*
 * Replaces the placeholders in help and error texts with names built from the table of file kinds,
 * so a kind added there shows up in the texts.
 */
#include "host/cli/kind_placeholders.h"

#include <cstring>
#include <utility>

#include "core/file_kinds.h"

namespace varnel_cli {

std::string withKinds(std::string text) {
  std::string exports;
  // The first row of the table is passed over: it gets no export pair.
  for (const varnel::FileKindNames* kind = varnel::fileKindsBegin() + 1;
       kind != varnel::fileKindsEnd(); ++kind) {
    // Just the first pair is spelled with NAME on both sides; the later ones give the bare
    // endings, after a comma.
    exports += std::string(exports.empty() ? "NAME" : ", ") + kind->extension + " to " +
               (exports.empty() ? "NAME" : "") + kind->giftiSuffix;
  }
  const std::pair<const char*, std::string> words[] = {
      {"{TYPES}", varnel::joinedKindNames(&varnel::FileKindNames::word, false, "|", "|")},
      {"{HOST EXTENSIONS}",
       varnel::joinedKindNames(&varnel::FileKindNames::extension, false, ", ", " or ")},
      {"{ALL EXTENSIONS}",
       varnel::joinedKindNames(&varnel::FileKindNames::extension, true, ", ", " or ")},
      {"{EXPORT NAMES}", exports},
  };
  for (const auto& [word, value] : words) {
    // The search resumes where the value was put in, so a value must not contain its own
    // placeholder, or the loop would not end.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at))
      text.replace(at, std::strlen(word), value);
  }
  return text;
}

}  // namespace varnel_cli
