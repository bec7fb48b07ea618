#include "core/file_kinds.h"

#include <algorithm>
#include <cctype>

namespace varnel {
namespace {

const FileKindNames kFileKinds[] = {
    {kGiftiFileType, "gii", ".gii", ".gii"},     {kSRFFileType, "srf", ".srf", ".surf.gii"},
    {kMTCFileType, "mtc", ".mtc", ".time.gii"},  {kSMPFileType, "smp", ".smp", ".func.gii"},
    {kPOIFileType, "poi", ".poi", ".label.gii"},
};

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

bool isHostKind(const FileKindNames& kind) { return kind.fileTypeId != kGiftiFileType; }

}  // namespace

const FileKindNames* fileKindsBegin() { return std::begin(kFileKinds); }
const FileKindNames* fileKindsEnd() { return std::end(kFileKinds); }

const FileKindNames* fileKindNames(int fileTypeId) {
  for (const FileKindNames& kind : kFileKinds) {
    if (kind.fileTypeId == fileTypeId) return &kind;
  }
  return nullptr;
}

const FileKindNames* hostKindOfPath(const std::string& path, bool gifti) {
  for (const FileKindNames& kind : kFileKinds) {
    if (isHostKind(kind) && endsWithIgnoringCase(path, gifti ? kind.giftiSuffix : kind.extension))
      return &kind;
  }
  return nullptr;
}

const FileKindNames* hostKindOfWord(const std::string& word) {
  for (const FileKindNames& kind : kFileKinds) {
    if (isHostKind(kind) && word == kind.word) return &kind;
  }
  return nullptr;
}

}  // namespace varnel
