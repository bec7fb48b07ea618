#include "host/cli/cli_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

#include "core/anatomical_structures.h"
#include "core/file_kinds.h"
#include "core/output_naming.h"
#include "host/cli/parallel_batch.h"

namespace varnel_cli {

namespace {

class Arguments {
 public:
  Arguments(int argc, char** argv) : argc_(argc), argv_(argv) {}
  bool done() const { return next_ >= argc_; }
  std::string peek() const { return argv_[next_]; }
  std::string take() { return argv_[next_++]; }
  std::string value(const std::string& option) {
    if (done()) throw UsageError(option + " needs a value");
    std::string text = take();
    // An empty text from a shell variable that was never set names nothing.
    if (text.empty()) throw UsageError(option + " needs a value, not an empty text");
    return text;
  }

 private:
  int argc_;
  char** argv_;
  int next_ = 1;
};

float parseNumber(const std::string& option, const std::string& text) {
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value)) {
    throw UsageError(option + " takes a number, not '" + text + "'");
  }
  return value;
}

void parseVersion(const std::string& text, int version[3]) {
  int parts[3];
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t end = i < 2 ? text.find('.', start) : text.size();
    const std::string part = end == std::string::npos ? "" : text.substr(start, end - start);
    char* stop = nullptr;
    errno = 0;
    const long value = std::strtol(part.c_str(), &stop, 10);
    if (part.empty() || *stop != '\0' || errno == ERANGE || value < -2147483647L ||
        value > 2147483647L) {
      throw UsageError("--host-version takes X.Y.Z, not '" + text + "'");
    }
    parts[i] = static_cast<int>(value);
    start = end + 1;
  }
  for (int i = 0; i < 3; ++i) version[i] = parts[i];
}

int parseJobs(const std::string& option, const std::string& text) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE || value < 0 || value > kMaxJobs) {
    throw UsageError(option + " takes a count of worker processes from 0 (one per processor) to " +
                     std::to_string(kMaxJobs) + ", not '" + text + "'");
  }
  return static_cast<int>(value);
}

// The --type values, joined.
std::string typeWords(const char* separator, const char* lastSeparator) {
  return varnel::joinedKindNames(&varnel::FileKindNames::word, false, separator, lastSeparator);
}

// Options every command takes: the host's documents, and where outputs go.
bool parseHostDocument(const std::string& arg, Arguments& args, Options& o) {
  if (arg == "--output-dir") {
    o.outputDir = args.value(arg);
  } else if (arg == "--written") {
    o.writtenFile = args.value(arg);
  } else if (arg == "--manifest") {
    o.manifestFile = args.value(arg);
  } else if (arg == "--jobs" || arg == "-j") {
    o.jobs = parseJobs(arg, args.value(arg));
  } else if (arg == "--surface") {
    o.surfaceFile = args.value(arg);
  } else if (arg == "--mtc") {
    o.mtcFile = args.value(arg);
  } else if (arg == "--smp") {
    o.smpFile = args.value(arg);
  } else if (arg == "--poi") {
    o.poiFile = args.value(arg);
  } else {
    return false;
  }
  return true;
}

bool parseCurrent(const std::string& arg, Arguments& args, Options& o) {
  if (arg == "--current") {
    o.current = true;
  } else if (arg == "--type") {
    o.currentType = args.value(arg);
    if (varnel::hostKindOfWord(o.currentType) == nullptr) {
      throw UsageError("--type takes " + typeWords(", ", " or ") + ", not '" + o.currentType + "'");
    }
  } else {
    return false;
  }
  return true;
}

// Sets a flag option; always true, so that it reads as "the option was taken".
bool setFlag(bool& flag, bool value) {
  flag = value;
  return true;
}

bool takeValue(std::string& target, const std::string& option, Arguments& args) {
  target = args.value(option);
  return true;
}

bool takeNumber(std::vector<float>& target, const std::string& option, Arguments& args) {
  target.push_back(parseNumber(option, args.value(option)));
  return true;
}

bool takeStructure(std::string& target, const std::string& option, Arguments& args) {
  target = args.value(option);
  if (target != varnel::kStructureFromName && !varnel::isWorkbenchStructure(target)) {
    throw UsageError(option + " takes " + varnel::kStructureFromName +
                     " or a structure Workbench knows (" + varnel::workbenchStructureNames(", ") +
                     "), not '" + target + "'");
  }
  return true;
}

bool takeEncoding(std::optional<varnel::GiftiEncoding>& target, const std::string& option,
                  Arguments& args) {
  const std::string word = args.value(option);
  target = varnel::encodingOfWord(word);
  if (!target) {
    throw UsageError(option + " takes ascii, base64 or gzip (or ASCII, Base64Binary, " +
                     "GZipBase64Binary), not '" + word + "'");
  }
  return true;
}

bool parseCommandOption(const std::string& arg, Arguments& args, Options& o) {
  switch (o.command) {
    case Command::Print:
      if (arg == "--to-file") return setFlag(o.toFile, true);
      if (arg == "--no-log") return setFlag(o.toLog, false);
      return parseCurrent(arg, args, o);
    case Command::Export:
      if (arg == "--colors" || arg == "--colours") return setFlag(o.exportColors, true);
      if (arg == "--binary") return setFlag(o.binary, true);
      if (arg == "--encoding") return takeEncoding(o.encoding, arg, args);
      if (arg == "--structure") return takeStructure(o.structure, arg, args);
      if (arg == "--dense-labels") return setFlag(o.denseLabels, true);
      if (arg == "--workbench") return setFlag(o.workbench, true);
      return parseCurrent(arg, args, o);
    case Command::Import:
      if (arg == "--colors" || arg == "--colours") return takeValue(o.colorsFile, arg, args);
      if (arg == "--reverse-winding") return setFlag(o.reverseWinding, true);
      if (arg == "--report") return setFlag(o.report, true);
      if (arg == "--open") return setFlag(o.open, true);
      if (arg == "--mesh") return takeValue(o.meshFile, arg, args);
      if (arg == "--df") return takeNumber(o.dfAnswers, arg, args);
      return false;
    case Command::Show:
      if (arg == "--json") return setFlag(o.json, true);
      return false;
    case Command::View:
      if (arg == "--output" || arg == "-o") return takeValue(o.pageFile, arg, args);
      if (arg == "--colors" || arg == "--colours") return takeValue(o.colorsFile, arg, args);
      return false;
    case Command::Exec:
      if (arg == "--answer") {
        o.fileAnswers.push_back(args.value(arg));
        return true;
      }
      if (arg == "--float") return takeNumber(o.floatAnswers, arg, args);
      return false;
    case Command::Help:
    case Command::Version:
    case Command::Info:
      return false;
  }
  return false;
}

void checkCommand(Options& o) {
  const bool takesFiles = o.command == Command::Print || o.command == Command::Export ||
                          o.command == Command::Import || o.command == Command::Show ||
                          o.command == Command::View;
  if (!takesFiles && !o.files.empty()) throw UsageError("unexpected argument '" + o.files[0] + "'");
  if (o.current) {
    if (o.currentType.empty()) throw UsageError("--current needs --type " + typeWords("|", "|"));
    if (!o.files.empty()) throw UsageError("--current takes no FILE");
  } else {
    if (!o.currentType.empty()) throw UsageError("--type goes with --current");
    if (takesFiles && o.files.empty() && o.manifestFile.empty()) throw UsageError("no FILE given");
  }
  if (o.command == Command::Print && !o.toLog && !o.toFile) {
    throw UsageError("print --no-log needs --to-file: without it the report goes nowhere");
  }
  if (!o.outputDir.empty()) {
    if (!takesFiles || o.command == Command::Show || o.command == Command::View)
      throw UsageError("--output-dir goes with print, export and import");
    // The host names what it makes of its current object after its own file.
    if (o.current) throw UsageError("--output-dir goes with FILEs, not with --current");
  }
  if (!o.manifestFile.empty()) {
    if (!takesFiles || o.command == Command::Show || o.command == Command::View)
      throw UsageError("--manifest goes with print, export and import");
    if (o.current) throw UsageError("--manifest names FILEs, not the host's current object");
    if (!o.files.empty()) throw UsageError("--manifest names the FILEs: give no FILE besides");
  }
  if (!o.writtenFile.empty() && (!takesFiles || o.command == Command::View)) {
    throw UsageError("--written goes with print, export and import");
  }
  if (o.jobs != 1) {
    if (!takesFiles || o.command == Command::View)
      throw UsageError("--jobs goes with print, export and import");
    if (!parallelBatchesSupported()) {
      throw UsageError("--jobs needs worker processes, which this build cannot start");
    }
    // A result the host opens is the current object of the files after it.
    if (o.open) throw UsageError("--open hands each result to the next file: leave out --jobs");
  }
  if (o.command == Command::View &&
      (!o.surfaceFile.empty() || !o.mtcFile.empty() || !o.smpFile.empty() || !o.poiFile.empty())) {
    throw UsageError("view takes its surface and the files of it as FILEs, not as host documents");
  }
  if (o.workbench) {
    // A structure given stands; "auto" takes each file's from its name.
    if (o.structure.empty()) o.structure = varnel::kStructureFromName;
    o.denseLabels = true;
    if (!o.encoding) o.encoding = varnel::GiftiEncoding::GZipBase64Binary;
    o.timeSeriesSuffix = varnel::kWorkbenchMetricSuffix;
  }
  if (o.command == Command::Exec && o.assignments.empty()) {
    throw UsageError("exec needs at least one NAME=VALUE");
  }
}

}  // namespace

Options parseCommandLine(int argc, char** argv) {
  static const std::map<std::string, Command> kCommands = {
      {"print", Command::Print}, {"export", Command::Export}, {"import", Command::Import},
      {"info", Command::Info},   {"exec", Command::Exec},     {"show", Command::Show},
      {"view", Command::View}};
  Options o;
  Arguments args(argc, argv);
  bool haveCommand = false;
  bool optionsEnded = false;
  while (!args.done()) {
    const std::string arg = args.take();
    if (!optionsEnded) {
      if (arg == "--") {
        optionsEnded = true;
        continue;
      }
      if (arg == "--help" || arg == "-h") {
        o.helpFor = haveCommand ? o.command : Command::Help;
        o.command = Command::Help;
        return o;
      }
      if (arg == "--version") {
        o.command = Command::Version;
        return o;
      }
      if (arg == "--plugin") {
        o.pluginPath = args.value(arg);
        continue;
      }
      if (arg == "--host-version") {
        parseVersion(args.value(arg), o.hostVersion);
        continue;
      }
      if (arg == "--quiet") {
        o.quiet = true;
        continue;
      }
      if (parseHostDocument(arg, args, o)) continue;
      if (haveCommand && parseCommandOption(arg, args, o)) continue;
      if (arg.size() > 1 && arg[0] == '-') throw UsageError("unknown option '" + arg + "'");
    }
    if (!haveCommand) {
      auto it = kCommands.find(arg);
      if (it == kCommands.end()) throw UsageError("unknown command '" + arg + "'");
      o.command = it->second;
      haveCommand = true;
    } else if (o.command == Command::Exec) {
      const size_t equals = arg.find('=');
      if (equals == std::string::npos || equals == 0) {
        throw UsageError("exec takes NAME=VALUE, not '" + arg + "'");
      }
      o.assignments.emplace_back(arg.substr(0, equals), arg.substr(equals + 1));
    } else {
      o.files.push_back(arg);
    }
  }
  if (!haveCommand) throw UsageError("no COMMAND given");
  checkCommand(o);
  return o;
}

}  // namespace varnel_cli
