#pragma once
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gifti/gifti_encoding.h"

namespace varnel_cli {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Command { Help, Version, Info, Print, Export, Import, Exec, Show, View };

// What the command line asks for. Only the syntax is checked here; files are
// checked one by one as they run, as the host's dialog would check them.
struct Options {
  std::string pluginPath;  // empty: VARNEL_PLUGIN, else beside the command
  int hostVersion[3] = {2, 4, 0};
  bool quiet = false;
  // print, export, import: worker processes at once; 0 is one per processor
  // the process may run on.
  int jobs = 1;
  // print, export, import: a JSON line per input with the files it wrote.
  std::string writtenFile;
  Command command = Command::Help;
  // With Command::Help: the command whose help is asked for, Help for all.
  Command helpFor = Command::Help;
  std::vector<std::string> files;
  // print, export, import: where the outputs go; empty: beside each input
  std::string outputDir;
  // print, export, import: the inputs and their partners, a row each
  std::string manifestFile;

  // print
  bool toFile = false;
  bool toLog = true;
  // export
  bool exportColors = false;
  bool binary = false;
  // unset: the parameter is not set, as the host's dialog leaves it
  std::optional<varnel::GiftiEncoding> encoding;
  std::string structure;  // a structure Workbench knows, or "auto"; empty: none
  bool denseLabels = false;
  std::string timeSeriesSuffix;  // empty: the plug-in's own
  bool workbench = false;        // the form Workbench opens as it is
  // print and export
  bool current = false;
  std::string currentType;  // a host format's --type word
  // import and view
  std::string colorsFile;
  // view: the page to write; empty: one in a new temporary folder
  std::string pageFile;
  // import
  bool reverseWinding = false;
  bool report = false;
  bool open = false;
  std::vector<float> dfAnswers;
  std::string meshFile;
  // show
  bool json = false;
  // exec
  std::vector<std::pair<std::string, std::string>> assignments;
  std::vector<std::string> fileAnswers;
  std::vector<float> floatAnswers;
  // host documents, by FileTypeId, each opened by its kind's row (host_kinds.h)
  std::map<int, std::string> documents;
};

Options parseCommandLine(int argc, char** argv);

}  // namespace varnel_cli
