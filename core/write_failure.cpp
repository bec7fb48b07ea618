#include "core/write_failure.h"

#include <cstring>

namespace varnel {
namespace {

// One command at a time runs on the host's thread.
std::optional<WriteFailure>& noted() {
  static std::optional<WriteFailure> failure;
  return failure;
}

}  // namespace

void noteWriteFailure(const std::string& target, int error) {
  if (error != 0) noteWriteFailure(target, std::string(std::strerror(error)));
}

void noteWriteFailure(const std::string& target, const std::string& reason) {
  if (!reason.empty()) noted() = WriteFailure{target, reason};
}

std::optional<WriteFailure> takeWriteFailure() {
  std::optional<WriteFailure> failure;
  failure.swap(noted());
  return failure;
}

}  // namespace varnel
