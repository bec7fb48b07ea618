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

// A host file dialog and what it asks for, which the user is told was not
// selected when it is cancelled ("surface file").
struct FileDialogTexts {
  const char* title;
  const char* filter;
  const char* selected;
};

// Everything about one kind of file that needs no host: the names users and
// the host see, what the kind becomes in GIFTI and back, and its dialogs. The
// plug-in pairs it with the kind's operations; varnel, a host, reads only this.
struct FileKindNames {
  FileTypeId fileTypeId;
  const char* word;              // as --type names it
  const char* extension;         // the host's own file
  const char* giftiSuffix;       // what the export writes
  const char* userName;          // what a user calls such a file
  const char* filter = nullptr;  // what the host's file dialogs show of the kind
  // A null title: the kind has no such dialog.
  FileDialogTexts exportDialog{nullptr, nullptr, nullptr};
  FileDialogTexts printDialog{nullptr, nullptr, nullptr};
  const char* importDialogTitle = nullptr;

  static constexpr FileKindNames named(FileTypeId id, const char* word, const char* extension,
                                       const char* giftiSuffix, const char* userName) {
    return FileKindNames{id, word, extension, giftiSuffix, userName};
  }
  constexpr FileKindNames filteredBy(const char* dialogFilter) const {
    FileKindNames kind = *this;
    kind.filter = dialogFilter;
    return kind;
  }
  // The dialogs show the filter set before.
  constexpr FileKindNames exportedFrom(const char* title, const char* selected) const {
    FileKindNames kind = *this;
    kind.exportDialog = {title, filter, selected};
    return kind;
  }
  constexpr FileKindNames printedFrom(const char* title, const char* selected) const {
    FileKindNames kind = *this;
    kind.printDialog = {title, filter, selected};
    return kind;
  }
  constexpr FileKindNames importedFrom(const char* title) const {
    FileKindNames kind = *this;
    kind.importDialogTitle = title;
    return kind;
  }
};

// The names of a FileTypeId, or null for a number that names no kind.
const FileKindNames* fileKindNames(int fileTypeId);

// The names of a kind there is.
const FileKindNames& fileKind(FileTypeId fileTypeId);

// The host format (FileTypeId 2 to 5) whose own file has this extension, or
// whose GIFTI suffix it is when `gifti` is set; null when none has. Case is
// ignored.
const FileKindNames* hostKindOfPath(const std::string& path, bool gifti);

// The host format named by a --type word ("srf", "mtc", ...), or null.
const FileKindNames* hostKindOfWord(const std::string& word);

// The kind whose own file has exactly this extension, GIFTI's included, or null.
const FileKindNames* fileKindOfExtension(const std::string& extension);

// One field of every kind, joined: "srf, mtc, smp or poi" with ", " and
// " or ". GIFTI comes first when `withGifti` is set.
std::string joinedKindNames(const char* FileKindNames::*field, bool withGifti,
                            const std::string& separator, const std::string& lastSeparator);

// Every row, GIFTI first, then by FileTypeId.
const FileKindNames* fileKindsBegin();
const FileKindNames* fileKindsEnd();

}  // namespace varnel
