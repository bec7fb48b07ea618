#include "host/cli/command_runner.h"

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define STDIN_FILENO 0
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "core/file_kinds.h"
#include "host/cli/dialog_file.h"
#include "host/cli/host_documents.h"
#include "host/stand_in/ardanis_host.h"

namespace varnel_cli {
namespace {

const std::string kPrintKinds = "a .gii, .srf, .mtc, .smp or .poi file";
const std::string kExportKinds = "a .srf, .mtc, .smp or .poi file";

// FileTypeId of a FILE to print or export, from its extension; the file is
// checked as well.
int checkedFileTypeId(const std::string& path, bool print, const std::string& what) {
  const varnel::FileKindNames* kind = varnel::hostKindOfPath(path, false);
  if (kind == nullptr && print && endsWithIgnoringCase(path, ".gii"))
    kind = varnel::fileKindNames(varnel::kGiftiFileType);
  if (kind == nullptr) throw UsageError(path + ": not " + what);
  checkDialogFile(path, kind->extension);
  return kind->fileTypeId;
}

// The import dialog's wording follows the GIFTI suffix; any .gii is taken.
int importFileTypeId(const std::string& path) {
  checkDialogFile(path, ".gii");
  const varnel::FileKindNames* kind = varnel::hostKindOfPath(path, true);
  return kind != nullptr ? kind->fileTypeId : varnel::kSRFFileType;
}

int currentFileTypeId(const std::string& type) {
  const varnel::FileKindNames* kind = varnel::hostKindOfWord(type);
  if (kind == nullptr) throw UsageError("unknown --type " + type);
  return kind->fileTypeId;
}

void openHostDocuments(const Options& o) {
  if (!o.surfaceFile.empty()) openSurfaceDocument(o.surfaceFile);
  if (!o.mtcFile.empty()) openTimeCourseDocument(o.mtcFile);
  if (!o.smpFile.empty()) openMapsDocument(o.smpFile);
  if (!o.poiFile.empty()) openPatchesDocument(o.poiFile);
}

std::optional<float> askOnTerminal(const std::string& prompt) {
  std::cerr << prompt << ' ' << std::flush;
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(line.c_str(), &end);
  if (line.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}

class Session {
 public:
  Session(const Options& options, LoadedPlugin& plugin) : o_(options), plugin_(plugin) {}

  int run() {
    switch (o_.command) {
      case Command::Print:
        return runEach(true, kPrintKinds, [&](int type) {
          setCommonParameters("Print", type);
          ardanis::setIntParameter("PrintToLog", o_.toLog ? 1 : 0);
          ardanis::setIntParameter("PrintToFile", o_.toFile ? 1 : 0);
        });
      case Command::Export:
        return runEach(false, kExportKinds, [&](int type) {
          setCommonParameters("Export", type);
          ardanis::setIntParameter("DoExportColors", o_.exportColors ? 1 : 0);
          ardanis::setIntParameter("DoBinaryExport", o_.binary ? 1 : 0);
        });
      case Command::Import:
        return runImports();
      case Command::Exec:
        return runExec();
      case Command::Help:
      case Command::Info:
        break;
    }
    return 0;
  }

 private:
  void setCommonParameters(const char* command, int fileTypeId) {
    ardanis::clearParameters();
    ardanis::setStringParameter("Command", command);
    ardanis::setIntParameter("FileTypeId", fileTypeId);
    ardanis::setIntParameter("UseCurrentFile", o_.current ? 1 : 0);
  }

  bool execute() {
    const bool ok = plugin_.execute();
    ardanis::clearFileAnswers();
    return ok;
  }

  template <class SetParameters>
  int runEach(bool print, const std::string& what, SetParameters setParameters) {
    if (o_.current) {
      setParameters(currentFileTypeId(o_.currentType));
      return execute() ? 0 : 1;
    }
    std::vector<int> types;
    for (const std::string& file : o_.files) types.push_back(checkedFileTypeId(file, print, what));
    int status = 0;
    for (size_t i = 0; i < o_.files.size(); ++i) {
      setParameters(types[i]);
      ardanis::queueFileAnswer(o_.files[i]);
      if (!execute()) status = 1;
    }
    return status;
  }

  int runImports() {
    std::vector<int> types;
    for (const std::string& file : o_.files) types.push_back(importFileTypeId(file));
    if (!o_.colorsFile.empty()) checkDialogFile(o_.colorsFile, ".gii");
    if (!o_.meshFile.empty()) checkDialogFile(o_.meshFile, ".srf");
    for (float df : o_.dfAnswers) ardanis::queueFloatAnswer(df);
    if (isatty(STDIN_FILENO)) ardanis::setFloatInputFallback(askOnTerminal);

    int status = 0;
    for (size_t i = 0; i < o_.files.size(); ++i) {
      ardanis::clearParameters();
      ardanis::setStringParameter("Command", "Import");
      ardanis::setIntParameter("FileTypeId", types[i]);
      ardanis::setIntParameter("PrintToLogtab", o_.report ? 1 : 0);
      ardanis::setIntParameter("OpenInARKT", o_.open ? 1 : 0);
      ardanis::setIntParameter("ReverseWinding", o_.reverseWinding ? 1 : 0);
      ardanis::setIntParameter("AddColorsFile", o_.colorsFile.empty() ? 0 : 1);
      ardanis::queueFileAnswer(o_.files[i]);
      if (!o_.colorsFile.empty()) ardanis::queueFileAnswer(o_.colorsFile);
      if (!o_.meshFile.empty()) ardanis::queueFileAnswer(o_.meshFile);
      const bool ok = execute();
      if (!ok) status = 1;
      if (ok && o_.open) openResult();
    }
    return status;
  }

  // What the host's GUI script does with a result it is told to open.
  void openResult() {
    tellLoadedMaps();
    const std::string surface = ardanis::stringParameter("SrfFileName");
    if (surface.empty()) return;
    std::string error;
    if (ardanis::openSurface(surface, error)) {
      std::cerr << "varnel: the host opened " << surface << " as its current surface\n";
    } else {
      std::cerr << "varnel: the host could not open " << surface << ": " << error << '\n';
    }
  }

  int runExec() {
    ardanis::clearParameters();
    for (const auto& [name, value] : o_.assignments) {
      char* end = nullptr;
      errno = 0;
      const long number = std::strtol(value.c_str(), &end, 10);
      if (!value.empty() && *end == '\0' && errno != ERANGE && number >= -2147483647L - 1 &&
          number <= 2147483647L) {
        ardanis::setIntParameter(name, static_cast<int>(number));
      } else {
        ardanis::setStringParameter(name, value);
      }
    }
    for (const std::string& answer : o_.fileAnswers) ardanis::queueFileAnswer(answer);
    for (float value : o_.floatAnswers) ardanis::queueFloatAnswer(value);
    return execute() ? 0 : 1;
  }

  const Options& o_;
  LoadedPlugin& plugin_;
};

}  // namespace

int runCommand(const Options& options, LoadedPlugin& plugin) {
  openHostDocuments(options);
  return Session(options, plugin).run();
}

}  // namespace varnel_cli
