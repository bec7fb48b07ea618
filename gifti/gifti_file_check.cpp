#include "gifti/gifti_file_check.h"

namespace varnel {

bool checkGiftiFile(const std::string&, std::string&) { return true; }

}  // namespace varnel
