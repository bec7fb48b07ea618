/*
 * Holds one constant row of names and dialog texts per kind of file and answers lookups by number,
 * path, word or extension with a linear search over it. The rows are built at compile time by
 * chained calls that each return a changed copy, so filteredBy has to come before exportedFrom and
 * printedFrom, which copy the filter into their dialogs. Pointers returned refer to the table
 * itself and stay valid for the whole run; most lookups answer null when nothing matches.
 */
#include "core/file_kinds.h"

#include <cstddef>
#include <iterator>

#include "core/text_format.h"

namespace varnel {
namespace {

// The texts are the host's: each byte as the user sees it, print and export
// differing for the same kind. A cancelled dialog names what it asked for in
// the text of Failure::NoFileSelected.
constexpr FileKindNames kFileKinds[] = {
    FileKindNames::named(kGiftiFileType, "gii", ".gii", ".gii", "a GIFTI file")
        .filteredBy("*.gii")
        .printedFrom("Please select the GIFTI file", "GIFTI file"),
    FileKindNames::named(kSRFFileType, "srf", ".srf", ".surf.gii", "a surface file")
        .filteredBy("*.srf")
        .exportedFrom("Please select the Ardanis surface file", "surface file")
        .printedFrom("Please select the Ardanis surface file", "surface file")
        .importedFrom("Please select the GIFTI surface file"),
    FileKindNames::named(kMTCFileType, "mtc", ".mtc", ".time.gii", "a mesh time course file")
        .filteredBy("*.mtc")
        .exportedFrom("Please select the Ardanis mesh time course file", "mesh time course file")
        .printedFrom("Please select the Ardanis Mesh Time Course file", "Mesh Time Course file")
        .importedFrom("Please select the GIFTI time series file"),
    FileKindNames::named(kSMPFileType, "smp", ".smp", ".func.gii", "a surface map file")
        .filteredBy("*.smp")
        .exportedFrom("Please select the Ardanis surface map file", "surface map file")
        .printedFrom("Please select the Ardanis Surface Map", "surface map file")
        .importedFrom("Please select the GIFTI statistical file"),
    FileKindNames::named(kPOIFileType, "poi", ".poi", ".label.gii", "a patch of interest file")
        .filteredBy("*.poi")
        .exportedFrom("Please select the Ardanis patch of interest file", "*.poi file")
        .printedFrom("Please select the Ardanis POI file", "POI file")
        .importedFrom("Please select the GIFTI label file"),
};

constexpr bool inFileTypeIdOrder() {
  for (size_t i = 0; i < std::size(kFileKinds); ++i) {
    // Type numbers start at 1 and rows at 0: the SRF row, at index 1, must carry 2.
    if (kFileKinds[i].fileTypeId != static_cast<int>(i) + 1) return false;
  }
  return true;
}
static_assert(inFileTypeIdOrder(), "one row per FileTypeId, GIFTI first, in order");

// GIFTI is the exchange format, not one of the host's own, so the two host lookups below pass over
// its row.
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

const FileKindNames& fileKind(FileTypeId fileTypeId) {
  // Every enumerator has its row (checked above).
  const FileKindNames* kind = fileKindNames(fileTypeId);
  // The first row is reached only with a number cast into FileTypeId from outside its enumerators;
  // it keeps the reference valid.
  return kind != nullptr ? *kind : kFileKinds[0];
}

const FileKindNames* hostKindOfPath(const std::string& path, bool gifti) {
  for (const FileKindNames& kind : kFileKinds) {
    // Skipping GIFTI matters here: its suffix ".gii" also ends "lh.surf.gii", and as the first row
    // it would win over SRF.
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

// Unlike the path lookup, this compares exactly and with case: ".srf" matches, ".SRF" and "lh.srf"
// give null.
const FileKindNames* fileKindOfExtension(const std::string& extension) {
  for (const FileKindNames& kind : kFileKinds) {
    if (extension == kind.extension) return &kind;
  }
  return nullptr;
}

std::string joinedKindNames(const char* FileKindNames::*field, bool withGifti,
                            const std::string& separator, const std::string& lastSeparator) {
  std::string text;
  // Leaving out GIFTI by starting one row later relies on its being first, which the static_assert
  // above ensures.
  const FileKindNames* first = withGifti ? std::begin(kFileKinds) : std::begin(kFileKinds) + 1;
  for (const FileKindNames* kind = first; kind != std::end(kFileKinds); ++kind) {
    // The separator goes before an entry, so none leads or trails; the last entry gets
    // lastSeparator, which yields "smp or poi" at the end.
    if (kind != first) text += kind + 1 == std::end(kFileKinds) ? lastSeparator : separator;
    text += kind->*field;
  }
  return text;
}

}  // namespace varnel
