#pragma once
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace varnel_cli {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Command { Help, Info, Print, Export, Import, Exec };

// What the command line asks for. Only the syntax is checked here; files are
// checked once the plug-in is up, as the host's dialog would check them.
struct Options {
  std::string pluginPath;  // empty: VARNEL_PLUGIN, else beside the command
  int hostVersion[3] = {2, 4, 0};
  bool quiet = false;
  Command command = Command::Help;
  std::vector<std::string> files;

  // print
  bool toFile = false;
  bool toLog = true;
  // export
  bool exportColors = false;
  bool binary = false;
  // print and export
  bool current = false;
  std::string currentType;  // srf, mtc, smp or poi
  // import
  std::string colorsFile;
  bool reverseWinding = false;
  bool report = false;
  bool open = false;
  std::vector<float> dfAnswers;
  std::string meshFile;
  // exec
  std::vector<std::pair<std::string, std::string>> assignments;
  std::vector<std::string> fileAnswers;
  std::vector<float> floatAnswers;
  // host documents
  std::string surfaceFile;
  std::string mtcFile, smpFile, poiFile;
};

Options parseCommandLine(int argc, char** argv);

extern const char* const kUsage;

}  // namespace varnel_cli
