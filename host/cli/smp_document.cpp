#include <string>

#include "host/cli/cli_options.h"
#include "host/cli/host_documents.h"

namespace varnel_cli {

void openMapsDocument(const std::string&) { throw UsageError("this host keeps no maps yet"); }

}  // namespace varnel_cli
