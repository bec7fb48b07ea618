#pragma once
#include <string>
#include <vector>

#include "gifti/gifti_classification.h"
#include "gifti/gifti_reader.h"

namespace varnel {

// What a GIFTI file's structure tells before it is converted: from one pass
// that checks the XML and passes over the data by a byte search, so that a
// file costs about what its bytes take to read, whatever their encoding.
// External data files are not looked at.
struct GiftiSkim {
  GiftiImportKind kind = GiftiImportKind::Unsupported;
  // The distinct intents of the arrays in file order; a name gifticlib does
  // not know as the file gives it.
  std::vector<std::string> intents;
  // The external data file names of the arrays, each once, as the file
  // gives them.
  std::vector<std::string> externalFileNames;
};

// False, with `problem` saying what is wrong, when the structure fails the
// reader's checks or the file cannot be read. Files may be skimmed on
// several threads at once.
bool skimGiftiFile(const std::string& path, GiftiSkim& skim, std::string& problem);

}  // namespace varnel
