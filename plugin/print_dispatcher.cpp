/*
 * Looks up the kind by number, settles where its input comes from, then hands over to the kind's
 * own print function.
 */
#include "plugin/print_dispatcher.h"

#include <optional>
#include <string>

#include "hostapi/file_dialog.h"
#include "plugin/data_kinds.h"

namespace varnel {

bool printHeader(int fileTypeId, bool fromFile, bool toFile, bool toLog) {
  const DataKind* kind = dataKind(fileTypeId);
  if (kind == nullptr || kind->print == nullptr) return true;
  // A kind without a current object needs a file even when fromFile is false.
  const bool asks = fromFile || !kind->printHasCurrentObject;
  std::string input = "none";
  if (asks) {
    const std::optional<std::string> chosen = askForFileOrTell(kind->names->printDialog);
    if (!chosen) return false;
    input = *chosen;
  }
  return kind->print({input, asks, toFile, toLog});
}

}  // namespace varnel
