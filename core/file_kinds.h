#pragma once
#include <string>

namespace varnel {

// The host's numbers for the kinds of file, as the GUI script sets them in
// the FileTypeId parameter.
enum FileTypeId : int {
  kGiftiFileType = 1,
  kSRFFileType = 2,
  kMTCFileType = 3,
  kSMPFileType = 4,
  kPOIFileType = 5,
};

// The names of one kind of file: what the host's dialogs filter on and what
// the kind becomes in GIFTI and back.
struct FileKindNames {
  FileTypeId fileTypeId;
  const char* word;         // "srf", as --type names it
  const char* extension;    // ".srf": the host's own file
  const char* giftiSuffix;  // ".surf.gii": what the export writes
};

// The row of a FileTypeId, or null for a number that names no kind.
const FileKindNames* fileKindNames(int fileTypeId);

// The host format (FileTypeId 2 to 5) whose own file has this extension, or
// whose GIFTI suffix it is when `gifti` is set; null when none has. Case is
// ignored.
const FileKindNames* hostKindOfPath(const std::string& path, bool gifti);

// The host format named by a --type word ("srf", "mtc", ...), or null.
const FileKindNames* hostKindOfWord(const std::string& word);

// Every row, GIFTI first, then by FileTypeId.
const FileKindNames* fileKindsBegin();
const FileKindNames* fileKindsEnd();

}  // namespace varnel
