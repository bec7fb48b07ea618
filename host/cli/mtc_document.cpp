#include <string>

#include "host/cli/cli_options.h"
#include "host/cli/host_documents.h"

namespace varnel_cli {

void openTimeCourseDocument(const std::string&) {
  throw UsageError("this host keeps no time courses yet");
}

}  // namespace varnel_cli
