#pragma once
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace varnel {

// Where a GIFTI file's external data may lie, whatever links lead there:
// inside the folder tree the .gii file was named in (not that of a link's
// target, as in git-annex, where the .gii is itself a link), or in the
// git-annex object store (.git/annex/objects) of the git work tree that holds
// that folder, whose .git may be a folder, a file naming one, or a link. A
// link beside a received file would otherwise pull any readable file into
// its outputs.

struct ExternalFileCloser {
  void operator()(std::FILE* file) const {
    if (file != nullptr) std::fclose(file);
  }
};
using ExternalFile = std::unique_ptr<std::FILE, ExternalFileCloser>;

enum class ExternalOpen { Opened, Missing, NotRegular, Unreadable, Changed, Outside };

struct OpenedExternalData {
  ExternalFile file;
  unsigned long long size = 0;
  // Where the file opened lies, every link followed.
  std::filesystem::path leadsTo;
};

// Opens `path`, the external data file of the GIFTI file `giftiPath`, and
// checks the file actually opened: one a link swapped meanwhile leads to
// elsewhere is not read. A FIFO or device is not waited for.
ExternalOpen openExternalData(const std::string& giftiPath, const std::filesystem::path& path,
                              OpenedExternalData& out);

}  // namespace varnel
