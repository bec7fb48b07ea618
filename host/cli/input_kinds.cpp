/*
 * Decides which file kind a command deals with, from a path's extension or a type word. Print and
 * export accept a path only if its extension names a kind, while import falls back to the surface
 * kind. Path failures come back in the problem string, but an unknown type word throws.
 */
#include "host/cli/input_kinds.h"

#include "core/file_kinds.h"
#include "core/text_format.h"
#include "host/cli/dialog_file.h"

namespace varnel_cli {
namespace {

// FileTypeId of a FILE to print or export, from its extension.
int printOrExportKind(const std::string& path, bool print, std::string& problem) {
  problem = dialogFileProblem(path, "");
  if (!problem.empty()) return 0;
  const varnel::FileKindNames* kind = kindOfExtension(path, print);
  if (kind == nullptr) {
    problem = path + " " + notOfTheKinds(print);
    return 0;
  }
  return kind->fileTypeId;
}

// The import dialog's wording follows the GIFTI suffix; any .gii is taken.
int importKind(const std::string& path, std::string& problem) {
  // The kind is returned even when a problem is set, so a caller has to look at the problem and
  // not wait for 0.
  problem = dialogFileProblem(path, varnel::fileKind(varnel::kGiftiFileType).extension);
  const varnel::FileKindNames* kind = varnel::hostKindOfPath(path, true);
  return kind != nullptr ? kind->fileTypeId : varnel::kSRFFileType;
}

}  // namespace

const varnel::FileKindNames* kindOfExtension(const std::string& path, bool orGifti) {
  const varnel::FileKindNames* kind = varnel::hostKindOfPath(path, false);
  const varnel::FileKindNames& gifti = varnel::fileKind(varnel::kGiftiFileType);
  // GIFTI is tried only after the host kinds, so a name that already tells a host kind keeps it.
  if (kind == nullptr && orGifti && varnel::endsWithIgnoringCase(path, gifti.extension))
    kind = &gifti;
  return kind;
}

std::string notOfTheKinds(bool orGifti) {
  return "is not a " +
         varnel::joinedKindNames(&varnel::FileKindNames::extension, orGifti, ", ", " or ") +
         " file";
}

int inputKindOf(Command command, const std::string& path, std::string& problem) {
  if (command == Command::Import) return importKind(path, problem);
  return printOrExportKind(path, command == Command::Print, problem);
}

int currentKindOf(const std::string& typeWord) {
  const varnel::FileKindNames* kind = varnel::hostKindOfWord(typeWord);
  if (kind == nullptr) throw UsageError("unknown --type " + typeWord);
  return kind->fileTypeId;
}

}  // namespace varnel_cli
