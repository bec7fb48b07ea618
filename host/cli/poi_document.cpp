#include <string>

#include "host/cli/cli_options.h"
#include "host/cli/host_documents.h"

namespace varnel_cli {

void openPatchesDocument(const std::string&) { throw UsageError("this host keeps no patches yet"); }

}  // namespace varnel_cli
