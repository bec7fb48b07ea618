#include "host/cli/cli_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

namespace varnel_cli {

const char* const kUsage =
    R"(usage: varnel [--plugin PATH] [--host-version X.Y.Z] [--quiet] COMMAND [OPTIONS] [FILE...]

Runs the Varnel plug-in in a stand-in for the Ardanis KT host: converts
cortex-surface files between the host's formats and GIFTI and prints header
reports. The host log goes to standard output, each message box to standard
error as "varnel: message: TEXT".

Commands:
  print FILE...         report the header of each file: .gii, .srf, .mtc, .smp, .poi
      --to-file         also write the report beside the file, as NAME_info.txt
      --no-log          do not write the report to the log
  export FILE...        export each .srf, .mtc, .smp or .poi file to GIFTI
      --colors          also export a surface's colours as a .label.gii file
      --binary          ask for binary encoding (the plug-in writes ASCII all the same)
  import FILE.gii...    import each GIFTI file: .surf.gii, .time.gii, .func.gii, .label.gii
      --colors FILE.gii take the surface's colours from this file
      --reverse-winding reverse the winding of every triangle
      --report          log the header report of what was made
      --open            let the host open, link or load the result
      --df N            the next degrees-of-freedom answer (repeatable); with none
                        left the question is asked on the terminal, or cancelled
                        when standard input is not one
      --mesh FILE.srf   the surface a patch import asks for
  info                  print the plug-in's name, version, author, help file,
                        GUI script and description
  exec NAME=VALUE...    set exactly these host parameters (an integer when the
                        value is one, else text) and run the plug-in once
      --answer PATH     the next file-dialog answer (repeatable; none left: cancelled)
      --float N         the next number-input answer (repeatable; none left: cancelled)

With print and export:
  --current             report or export the host's current object instead of a file
  --type srf|mtc|smp|poi  the object --current names

Host documents, with any command:
  --surface FILE.srf    open a surface as the host's current surface
  --mtc FILE, --smp FILE, --poi FILE
                        link a time course, load maps or load patches onto it

Global options:
  --plugin PATH         the plug-in library (default: $VARNEL_PLUGIN, else the one
                        beside this command)
  --host-version X.Y.Z  the version the host reports (default 2.4.0)
  --quiet               keep the host log off standard output
  --help                show this text

A FILE must exist and match what the host's file dialog would accept.
Exit status: 0 when every run of the plug-in succeeded, 1 when one failed,
2 for a usage error or a plug-in that cannot be loaded or initialised.
)";

namespace {

class Arguments {
 public:
  Arguments(int argc, char** argv) : argc_(argc), argv_(argv) {}
  bool done() const { return next_ >= argc_; }
  std::string peek() const { return argv_[next_]; }
  std::string take() { return argv_[next_++]; }
  std::string value(const std::string& option) {
    if (done()) throw UsageError(option + " needs a value");
    return take();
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

// Options every command takes: the host's documents.
bool parseHostDocument(const std::string& arg, Arguments& args, Options& o) {
  if (arg == "--surface") {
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
    if (o.currentType != "srf" && o.currentType != "mtc" && o.currentType != "smp" &&
        o.currentType != "poi") {
      throw UsageError("--type takes srf, mtc, smp or poi, not '" + o.currentType + "'");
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

bool parseCommandOption(const std::string& arg, Arguments& args, Options& o) {
  switch (o.command) {
    case Command::Print:
      if (arg == "--to-file") return setFlag(o.toFile, true);
      if (arg == "--no-log") return setFlag(o.toLog, false);
      return parseCurrent(arg, args, o);
    case Command::Export:
      if (arg == "--colors") return setFlag(o.exportColors, true);
      if (arg == "--binary") return setFlag(o.binary, true);
      return parseCurrent(arg, args, o);
    case Command::Import:
      if (arg == "--colors") return takeValue(o.colorsFile, arg, args);
      if (arg == "--reverse-winding") return setFlag(o.reverseWinding, true);
      if (arg == "--report") return setFlag(o.report, true);
      if (arg == "--open") return setFlag(o.open, true);
      if (arg == "--mesh") return takeValue(o.meshFile, arg, args);
      if (arg == "--df") return takeNumber(o.dfAnswers, arg, args);
      return false;
    case Command::Exec:
      if (arg == "--answer") {
        o.fileAnswers.push_back(args.value(arg));
        return true;
      }
      if (arg == "--float") return takeNumber(o.floatAnswers, arg, args);
      return false;
    case Command::Help:
    case Command::Info:
      return false;
  }
  return false;
}

void checkCommand(const Options& o) {
  const bool takesFiles =
      o.command == Command::Print || o.command == Command::Export || o.command == Command::Import;
  if (!takesFiles && !o.files.empty()) throw UsageError("unexpected argument '" + o.files[0] + "'");
  if (o.current) {
    if (o.currentType.empty()) throw UsageError("--current needs --type srf|mtc|smp|poi");
    if (!o.files.empty()) throw UsageError("--current takes no FILE");
  } else {
    if (!o.currentType.empty()) throw UsageError("--type goes with --current");
    if (takesFiles && o.files.empty()) throw UsageError("no FILE given");
  }
  if (o.command == Command::Exec && o.assignments.empty()) {
    throw UsageError("exec needs at least one NAME=VALUE");
  }
}

}  // namespace

Options parseCommandLine(int argc, char** argv) {
  static const std::map<std::string, Command> kCommands = {{"print", Command::Print},
                                                           {"export", Command::Export},
                                                           {"import", Command::Import},
                                                           {"info", Command::Info},
                                                           {"exec", Command::Exec}};
  Options o;
  Arguments args(argc, argv);
  bool haveCommand = false;
  while (!args.done()) {
    const std::string arg = args.take();
    if (arg == "--help" || arg == "-h") {
      o.command = Command::Help;
      return o;
    }
    if (arg == "--plugin") {
      o.pluginPath = args.value(arg);
    } else if (arg == "--host-version") {
      parseVersion(args.value(arg), o.hostVersion);
    } else if (arg == "--quiet") {
      o.quiet = true;
    } else if (parseHostDocument(arg, args, o)) {
    } else if (!haveCommand) {
      auto it = kCommands.find(arg);
      if (it == kCommands.end()) throw UsageError("unknown command '" + arg + "'");
      o.command = it->second;
      haveCommand = true;
    } else if (parseCommandOption(arg, args, o)) {
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "--") {
      throw UsageError("unknown option '" + arg + "'");
    } else if (o.command == Command::Exec) {
      const size_t equals = arg.find('=');
      if (equals == std::string::npos || equals == 0) {
        throw UsageError("exec takes NAME=VALUE, not '" + arg + "'");
      }
      o.assignments.emplace_back(arg.substr(0, equals), arg.substr(equals + 1));
    } else if (arg != "--") {
      o.files.push_back(arg);
    }
  }
  if (!haveCommand) throw UsageError("no COMMAND given");
  checkCommand(o);
  return o;
}

}  // namespace varnel_cli
