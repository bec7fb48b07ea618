/*
 * Turns the command line into Options in one pass from left to right and then checks the
 * combination. parseCommandLine draws words from an Arguments cursor; options go through the
 * option table, whose entries store their own values, and other words become the command,
 * assignments or files. checkCommand comes last because options may stand before or after the
 * words they depend on. Complaints are thrown as UsageError.
 */
#include "host/cli/cli_options.h"

#include <map>
#include <optional>

#include "core/anatomical_structures.h"
#include "core/file_kinds.h"
#include "core/output_naming.h"
#include "host/cli/option_table.h"
#include "host/cli/parallel_batch.h"

namespace varnel_cli {

namespace {

// A cursor over argv that starts behind the program name. peek and take do not look for the end,
// so done must be asked first.
class Arguments {
 public:
  Arguments(int argc, char** argv) : argc_(argc), argv_(argv) {}
  bool done() const { return next_ >= argc_; }
  std::string peek() const { return argv_[next_]; }
  std::string take() { return argv_[next_++]; }
  std::string value(const std::string& option) {
    if (done()) throw UsageError(option + " needs a value");
    // Takes the next word whatever it looks like, so a value may begin with a dash.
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

// The --type values, joined.
std::string typeWords(const char* separator, const char* lastSeparator) {
  return varnel::joinedKindNames(&varnel::FileKindNames::word, false, separator, lastSeparator);
}

// The first broken rule throws, so the order of the checks decides which message a line with
// several mistakes gets. It also changes the options, filling in what workbench implies.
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
    // A manifest stands in for the files, so only a line with neither is refused.
    if (takesFiles && o.files.empty() && o.manifestFile.empty()) throw UsageError("no FILE given");
  }
  if (o.command == Command::Print && !o.toLog && !o.toFile) {
    throw UsageError("print --no-log needs --to-file: without it the report goes nowhere");
  }
  if (!o.outputDir.empty()) {
    // Show and view count as taking files, so they have to be ruled out by name.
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
  // One job is the same as not giving the option, so a value of 1 passes with whatever command is
  // chosen.
  if (o.jobs != 1) {
    if (!takesFiles || o.command == Command::View)
      throw UsageError("--jobs goes with print, export and import");
    if (!parallelBatchesSupported()) {
      throw UsageError("--jobs needs worker processes, which this build cannot start");
    }
    // A result the host opens is the current object of the files after it.
    if (o.open) throw UsageError("--open hands each result to the next file: leave out --jobs");
  }
  if (o.command == Command::View && !o.documents.empty()) {
    throw UsageError("view takes its surface and the files of it as FILEs, not as host documents");
  }
  // Filled in only after the whole line is read, so that a structure or encoding given anywhere on
  // it wins. The dense labels and the time series suffix are set regardless.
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
  // Until this is true, o.command holds only its default, so the two are passed to the option
  // lookup together.
  bool haveCommand = false;
  bool optionsEnded = false;
  while (!args.done()) {
    const std::string arg = args.take();
    // Only the first such word ends the options; a second one is an ordinary word. After it, a
    // file name may begin with a dash.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone dash is too short for an option and is taken as a plain word.
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      // GNU spellings: --jobs=4, and -j4 for a short option.
      std::string spelled = arg;
      std::optional<std::string> attached;
      const size_t equals = arg.find('=');
      // Only a long option is split at an equals sign, and at the first one: --name=a=b gives the
      // value a=b. A short option keeps everything after its letter, so -j4 gives 4 and -j=4 gives
      // =4.
      if (arg[1] == '-' && equals != std::string::npos) {
        spelled = arg.substr(0, equals);
        attached = arg.substr(equals + 1);
      } else if (arg[1] != '-' && arg.size() > 2) {
        spelled = arg.substr(0, 2);
        attached = arg.substr(2);
      }
      const OptionSpec* option = findOption(spelled, o.command, haveCommand);
      if (option == nullptr) {
        // Names a long option without its attached value, but a short one as the whole word typed.
        throw UsageError(unknownOptionText(arg[1] == '-' ? spelled : arg, o.command, haveCommand));
      }
      std::string value;
      // An option without a value name is a flag. Short flags therefore cannot be joined: the
      // second letter would count as an attached value and is refused.
      if (option->value == nullptr) {
        if (attached) throw UsageError(spelled + " takes no value");
      } else if (attached) {
        // An empty text from a shell variable that was never set names nothing.
        if (attached->empty()) throw UsageError(spelled + " needs a value, not an empty text");
        value = *attached;
      } else {
        value = args.value(spelled);
      }
      option->take(o, value, spelled);
      // Such an option returns at once: the words after it are not read and checkCommand does not
      // run, so a missing command or file is no error here.
      if (option->ends) return o;
      continue;
    }
    if (!haveCommand) {
      auto it = kCommands.find(arg);
      if (it == kCommands.end()) throw UsageError("unknown command '" + arg + "'");
      o.command = it->second;
      haveCommand = true;
    } else if (o.command == Command::Exec) {
      // Splits at the first equals sign: A=b=c gives A and b=c, and A= gives an empty value. Only
      // the name must not be empty.
      const size_t equals = arg.find('=');
      if (equals == std::string::npos || equals == 0) {
        throw UsageError("exec takes NAME=VALUE, not '" + arg + "'");
      }
      o.assignments.emplace_back(arg.substr(0, equals), arg.substr(equals + 1));
    } else {
      o.files.push_back(arg);
    }
  }
  // Must come before checkCommand, which takes the command as chosen.
  if (!haveCommand) throw UsageError("no COMMAND given");
  checkCommand(o);
  return o;
}

}  // namespace varnel_cli
