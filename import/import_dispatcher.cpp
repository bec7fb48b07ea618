#include "import/import_dispatcher.h"

#include "plugin/host_callbacks.h"
#include "plugin/text_format.h"

namespace varnel {

bool importFromGifti(int fileTypeId, bool printToLogtab, bool openInHost, bool reverseWinding,
                     bool addColorsFile) {
  ktLogText(formatText("Import (FileTypeId %d, PrintToLogtab %d, OpenInARKT %d, "
                       "ReverseWinding %d, AddColorsFile %d) is not available in this build.",
                       fileTypeId, printToLogtab, openInHost, reverseWinding, addColorsFile));
  return false;
}

}  // namespace varnel
