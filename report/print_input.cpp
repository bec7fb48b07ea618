/*
 * Settles which path a print operation works on: the fixed text "none" without a dialog when no
 * file is wanted, otherwise the user's choice, with a message box when there is none.
 */
#include "report/print_input.h"

#include "plugin/file_dialog.h"
#include "plugin/host_callbacks.h"

namespace varnel {

std::optional<std::string> choosePrintInput(const PrintInput& input, bool fromFile) {
  if (!fromFile) return std::string("none");
  std::optional<std::string> path = askForFile(input.dialogTitle, input.filter);
  if (!path) ktMessageBox(input.noFileMessage);
  return path;
}

}  // namespace varnel
