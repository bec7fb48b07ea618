/*
 * Holds the command line's options as one table and answers the questions about them: which option
 * a spelling means, whether the given ones fit the command and each other, and what the help says.
 * allOptions joins the fixed rows with one row per host document kind, and the functions here walk
 * that list. findOption looks up a spelling in its place, and unknownOptionText words the error
 * when it finds none. checkGivenOptions works on filled Options, as it depends on the command, the
 * FILEs and the options given.
 */
#include "host/cli/option_table.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "core/anatomical_structures.h"
#include "core/file_kinds.h"
#include "gifti/gifti_encoding.h"
#include "host/cli/host_kinds.h"
#include "host/cli/kind_placeholders.h"
#include "host/cli/number_word.h"
#include "host/cli/parallel_batch.h"

namespace varnel_cli {
namespace {

// `option` is the spelling the user typed, so that the error names the option as it was given.
float parseNumber(const std::string& option, const std::string& text) {
  const std::optional<float> value = finiteNumber(text);
  if (!value) throw UsageError(option + " takes a number, not '" + text + "'");
  return *value;
}

void parseVersion(const std::string& option, const std::string& text, int version[3]) {
  int parts[3];
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t end = i < 2 ? text.find('.', start) : text.size();
    const std::string part = end == std::string::npos ? "" : text.substr(start, end - start);
    char* stop = nullptr;
    errno = 0;
    const long value = std::strtol(part.c_str(), &stop, 10);
    // long has 64 bits on some platforms, so the bounds of int are tested by hand before the cast
    // below.
    if (part.empty() || *stop != '\0' || errno == ERANGE || value < -2147483647L ||
        value > 2147483647L) {
      throw UsageError(option + " takes X.Y.Z, not '" + text + "'");
    }
    parts[i] = static_cast<int>(value);
    start = end + 1;
  }
  // Copied only after all three parts were read, so a refused text leaves the caller's version as
  // it was.
  for (int i = 0; i < 3; ++i) version[i] = parts[i];
}

// Refuses a negative count and one above kMaxJobs. 0 is returned as it is, so whoever uses the
// count has to turn it into the number of processors.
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

// Checks the word against the host kinds and returns it unchanged; the message lists the words
// from the same table of kinds.
std::string parseType(const std::string& option, const std::string& text) {
  if (varnel::hostKindOfWord(text) == nullptr) {
    throw UsageError(option + " takes " +
                     varnel::joinedKindNames(&varnel::FileKindNames::word, false, ", ", " or ") +
                     ", not '" + text + "'");
  }
  return text;
}

using V = const std::string&;
// The commands that share the options for outputs, manifest and jobs.
constexpr unsigned kFileCommands = kPrintBit | kExportBit | kImportBit;
// The commands that can carry options; help and version have no bit here.
constexpr unsigned kAnyCommand = kFileCommands | kShowBit | kInfoBit | kExecBit | kViewBit;

// In the order the help lists them, group by group.
constexpr OptionSpec kOptions[] = {
    // print
    {"--to-file", nullptr, nullptr, kPrintBit, OptionGroup::Own,
     "also write the report beside the file, as NAME_info.txt",
     [](Options& o, V, V) { o.toFile = true; }},
    {"--no-log",
     nullptr,
     nullptr,
     kPrintBit,
     OptionGroup::Own,
     "do not write the report to the log (needs --to-file)",
     [](Options& o, V, V) { o.toLog = false; },
     false,
     {{OptionRule::Needs, "--to-file",
       "print --no-log needs --to-file: without it the report goes nowhere"}}},
    // export
    {"--colors", "--colours", nullptr, kExportBit, OptionGroup::Own,
     "also export a surface's colours as NAME.label.gii",
     [](Options& o, V, V) { o.exportColors = true; }},
    {"--binary", nullptr, nullptr, kExportBit, OptionGroup::Own,
     "ask for binary encoding (the plug-in writes ASCII all the same)",
     [](Options& o, V, V) { o.binary = true; }},
    {"--encoding", nullptr, "ascii|base64|gzip", kExportBit, OptionGroup::Own,
     "the encoding of the values, also named ASCII,\n"
     "Base64Binary or GZipBase64Binary (default ascii); a\n"
     "surface's colours keep Base64Binary",
     [](Options& o, V value, V spelled) {
       // Assigned before it is tested; the throw below ends the parse, so an empty encoding is not
       // used.
       o.encoding = varnel::encodingOfWord(value);
       if (!o.encoding) {
         throw UsageError(spelled + " takes ascii, base64 or gzip (or ASCII, Base64Binary, " +
                          "GZipBase64Binary), not '" + value + "'");
       }
     }},
    {"--structure", nullptr, "NAME|auto", kExportBit, OptionGroup::Own,
     "write NAME (CortexLeft, CortexRight, Cerebellum, ... as\n"
     "Workbench names them) as every output's anatomical\n"
     "structure; auto: the one each FILE's name marks (_LH,\n"
     "_RH, hemi-L, hemi-R, lh., rh.), a FILE without one named\n"
     "on standard error and exported without",
     [](Options& o, V value, V spelled) {
       // "auto" is stored as the word itself; which structure a FILE's name marks is not settled
       // here.
       if (value != varnel::kStructureFromName && !varnel::isWorkbenchStructure(value)) {
         throw UsageError(spelled + " takes " + varnel::kStructureFromName +
                          " or a structure Workbench knows (" +
                          varnel::workbenchStructureNames(", ") + "), not '" + value + "'");
       }
       o.structure = value;
     }},
    {"--dense-labels", nullptr, nullptr, kExportBit, OptionGroup::Own,
     "write patches as one label per vertex of their mesh,\n"
     "key 0 for vertices in no patch, as label tools take them",
     [](Options& o, V, V) { o.denseLabels = true; }},
    {"--workbench", nullptr, nullptr, kExportBit, OptionGroup::Own,
     "the form Workbench opens as it is: --structure auto (or\n"
     "the NAME given), --dense-labels, --encoding gzip (or\n"
     "the one given), and time courses as NAME.func.gii",
     [](Options& o, V, V) { o.workbench = true; }},
    // import
    {"--colors", "--colours", "FILE.gii", kImportBit, OptionGroup::Own,
     "take the surface's colours from this file",
     [](Options& o, V value, V) { o.colorsFile = value; }},
    {"--reverse-winding", nullptr, nullptr, kImportBit, OptionGroup::Own,
     "reverse the winding of every triangle", [](Options& o, V, V) { o.reverseWinding = true; }},
    {"--report", nullptr, nullptr, kImportBit, OptionGroup::Own,
     "log the header report of what was made", [](Options& o, V, V) { o.report = true; }},
    {"--open", nullptr, nullptr, kImportBit, OptionGroup::Own,
     "let the host open, link or load the result", [](Options& o, V, V) { o.open = true; }},
    {"--df", nullptr, "N", kImportBit, OptionGroup::Own,
     "an answer to the degrees-of-freedom questions (repeatable;\n"
     "each FILE gets the same answers, in order); with none\n"
     "left the question is asked on the terminal, or\n"
     "cancelled when standard input is not one",
     [](Options& o, V value, V spelled) { o.dfAnswers.push_back(parseNumber(spelled, value)); }},
    {"--mesh", nullptr, "FILE.srf", kImportBit, OptionGroup::Own,
     "the surface a patch import asks for", [](Options& o, V value, V) { o.meshFile = value; }},
    // view
    {"--output", "-o", "PAGE.html", kViewBit, OptionGroup::Own,
     "write the page here; without it the page goes\n"
     "into a new temporary folder and, on a desktop, opens",
     [](Options& o, V value, V) { o.pageFile = value; }},
    {"--colors", "--colours", "FILE.gii", kViewBit, OptionGroup::Own,
     "colour the surface from this label table",
     [](Options& o, V value, V) { o.colorsFile = value; }},
    // show
    {"--json", nullptr, nullptr, kShowBit, OptionGroup::Own,
     "the fields as JSON, for scripts: a list with one object per\n"
     "file, its keys the formats' own field names",
     [](Options& o, V, V) { o.json = true; }},
    // exec
    {"--answer", nullptr, "PATH", kExecBit, OptionGroup::Own,
     "the next file-dialog answer (repeatable; none left: cancelled)",
     [](Options& o, V value, V) { o.fileAnswers.push_back(value); }},
    {"--float", nullptr, "N", kExecBit, OptionGroup::Own,
     "the next number-input answer (repeatable; none left: cancelled)",
     [](Options& o, V value, V spelled) { o.floatAnswers.push_back(parseNumber(spelled, value)); }},

    {"--current",
     nullptr,
     nullptr,
     kPrintBit | kExportBit,
     OptionGroup::Current,
     "report or export the host's current object instead of a FILE",
     [](Options& o, V, V) { o.current = true; },
     false,
     {{OptionRule::Needs, "--type"}, {OptionRule::NotWith, kFilesWord, "--current takes no FILE"}},
     true},
    {"--type",
     nullptr,
     "{TYPES}",
     kPrintBit | kExportBit,
     OptionGroup::Current,
     "the object --current names",
     [](Options& o, V value, V spelled) { o.currentType = parseType(spelled, value); },
     false,
     {{OptionRule::Needs, "--current", "--type goes with --current"}}},

    {"--output-dir",
     nullptr,
     "DIR",
     kFileCommands,
     OptionGroup::Output,
     "write the outputs into DIR (made when missing) instead\n"
     "of beside each FILE",
     [](Options& o, V value, V) { o.outputDir = value; },
     false,
     // The host names what it makes of its current object after its own file.
     {{OptionRule::NotWith, "--current", "--output-dir goes with FILEs, not with --current"}}},
    {"--written", nullptr, "LIST", kFileCommands, OptionGroup::Output,
     "write LIST, one JSON line per FILE: \"input\", \"status\"\n"
     "(\"ok\" or \"failed\"), \"reason\" of a failure, and\n"
     "\"written\", the files its run made",
     [](Options& o, V value, V) { o.writtenFile = value; }},
    {"--manifest",
     nullptr,
     "FILE.tsv",
     kFileCommands,
     OptionGroup::Output,
     "take the FILEs from the rows of a tab-separated table, each\n"
     "with partners of its own: its first line names the\n"
     "columns input, surface, mesh, colors and df (the last\n"
     "three for import); an empty cell gives none, a bad row\n"
     "fails with a line naming it",
     [](Options& o, V value, V) { o.manifestFile = value; },
     false,
     {{OptionRule::NotWith, "--current", "--manifest names FILEs, not the host's current object"},
      {OptionRule::NotWith, kFilesWord, "--manifest names the FILEs: give no FILE besides"}},
     true},
    {"--jobs",
     "-j",
     "N",
     kFileCommands,
     OptionGroup::Output,
     "run up to N FILEs at once in N worker processes,\n"
     "each taking FILE after FILE (0: one per processor\n"
     "varnel may use); the log of each FILE stays whole\n"
     "and in the order given",
     [](Options& o, V value, V spelled) { o.jobs = parseJobs(spelled, value); },
     false,
     // A result the host opens is the current object of the files after it.
     {{OptionRule::NotWith, "--open",
       "--open hands each result to the next file: leave out --jobs"}},
     false,
     [](const Options& o) { return o.jobs != 1; }},

    {"--plugin", nullptr, "PATH", kAnyCommand, OptionGroup::Global,
     "the plug-in library (default: $VARNEL_PLUGIN, else the one\n"
     "beside this command, else the one in the installed\n"
     "plug-ins folder)",
     [](Options& o, V value, V) { o.pluginPath = value; }},
    {"--host-version", nullptr, "X.Y.Z", kAnyCommand, OptionGroup::Global,
     "the version the host reports (default 2.4.0)",
     [](Options& o, V value, V spelled) { parseVersion(spelled, value, o.hostVersion); }},
    {"--quiet", nullptr, nullptr, kAnyCommand, OptionGroup::Global,
     "keep the host log off standard output", [](Options& o, V, V) { o.quiet = true; }},
    {"--version", nullptr, nullptr, kAnyCommand, OptionGroup::Global,
     "show varnel's version and the plug-in it loads",
     [](Options& o, V, V) { o.command = Command::Version; }, true},
    {"--help", "-h", nullptr, kAnyCommand, OptionGroup::Global,
     "show this text; after COMMAND, that command's help",
     [](Options& o, V, V) {
       // The order matters: the command before --help is saved first, since the next line
       // overwrites it.
       o.helpFor = o.command;
       o.command = Command::Help;
     },
     true},
};

// Runs at compile time over the fixed rows only. The host document rows are made at run time and
// are not checked by it.
constexpr bool everyOptionIsSaid() {
  for (const OptionSpec& option : kOptions) {
    if (option.name == nullptr || option.help == nullptr || *option.help == '\0' ||
        option.take == nullptr || option.commands == 0)
      return false;
  }
  return true;
}
// An option without its help would be one the user cannot find.
static_assert(everyOptionIsSaid(), "every option has its spelling, help, commands and effect");

// The host-document options, one per host format, from varnel's rows of the kinds.
void takeDocument(Options& o, V value, V spelled) {
  // All host document options share this function, so the spelling is what tells the kind. It is
  // compared with the row's full name, as these options have no alias. A second value for the same
  // kind replaces the first.
  for (const HostKindRow* row : hostKindRows()) {
    if (spelled == row->documentOption) o.documents[row->fileTypeId] = value;
  }
}

// Every option: the table's, the host documents after those of the output.
const std::vector<OptionSpec>& allOptions() {
  // Built once, at the first call. The other functions return pointers into this vector, so it
  // must not change afterwards.
  static const std::vector<OptionSpec> options = [] {
    // Static, because the rows hold bare pointers to these texts and outlive this lambda.
    static std::vector<std::string> values;  // the options' texts point here
    // Needed for more than speed: if the vector grew, its strings would move, and the pointers
    // from c_str() taken for earlier rows would dangle. One text is added per host kind, so this
    // size is enough.
    values.reserve(hostKindRows().size());
    std::vector<OptionSpec> all;
    for (const OptionSpec& option : kOptions) {
      // True once, at the first Global row, since after it the last row in `all` is Global. The
      // host document rows so land right before the global ones. back() needs a row to be there,
      // so the table may not begin with a Global option.
      if (option.group == OptionGroup::Global && all.back().group != OptionGroup::Global) {
        for (const HostKindRow* row : hostKindRows()) {
          values.push_back(
              std::string("FILE") +
              varnel::fileKind(static_cast<varnel::FileTypeId>(row->fileTypeId)).extension);
          // view takes its surface and the files of it as FILEs.
          OptionSpec document{row->documentOption,
                              nullptr,
                              values.back().c_str(),
                              kAnyCommand & ~unsigned{kViewBit},
                              OptionGroup::HostDocument,
                              row->documentHelp,
                              takeDocument};
          all.push_back(document);
        }
      }
      all.push_back(option);
    }
    return all;
  }();
  return options;
}

// The whole spelling has to match, in its long or its short form.
bool spelledAs(const OptionSpec& option, const std::string& spelled) {
  return spelled == option.name || (option.alias != nullptr && spelled == option.alias);
}

// The option goes after the command it is for.
bool ownPlace(const OptionSpec& option) {
  // Current counts as well: --current and --type are for print and export alone and have to follow
  // the command.
  return option.group == OptionGroup::Own || option.group == OptionGroup::Current;
}

// An option of the other groups passes here wherever it stands, and checkGivenOptions later tests
// whether it fits the command. For a command's own options the command also picks the row, since
// --colors has three of them: for export, import and view.
bool placedRight(const OptionSpec& option, Command command, bool afterCommand) {
  return !ownPlace(option) || (afterCommand && (option.commands & commandBit(command)) != 0);
}

// Edits from one text to the other (insert, delete, replace, swap two).
size_t editDistance(const std::string& a, const std::string& b) {
  // d[i][j] is the distance between the first i letters of `a` and the first j of `b`. The first
  // row and column are the cost of inserting or deleting everything.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // Two neighbours swapped cost one edit: "--jbos" is 1 away from "--jobs", where two
      // replacements would make it 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// The place in this list is the bit: entry i stands for 1 << i. A new command goes here in the
// order of the k...Bit constants, or the texts would name the wrong command.
const char* const kCommandNames[] = {"print", "export", "import", "show", "info", "exec", "view"};

// Names the commands of a set in the order of kCommandNames; an empty set gives an empty text.
std::string commandList(unsigned commands) {
  std::vector<std::string> names;
  for (size_t i = 0; i < std::size(kCommandNames); ++i) {
    if ((commands & (1u << i)) != 0) names.push_back(kCommandNames[i]);
  }
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    // The last name is joined by "and", the ones before by commas: "print, export and import".
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// Gives the first row with this long name. The rules look up the other option this way, so an
// option named in a rule should have a single row; for --colors the answer would be export's.
const OptionSpec* optionNamed(const std::string& name) {
  for (const OptionSpec& option : allOptions()) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// Whether the option was given and its value asks for something. `given` is looked up by the long
// name, so the parser has to enter that one even when the alias was typed.
bool asks(const OptionSpec& option, const Options& o) {
  if (o.given.count(option.name) == 0) return false;
  // Of the rows a command's own option has under one name, the parser took
  // the command's.
  if (ownPlace(option) && (option.commands & commandBit(o.command)) == 0) return false;
  // --jobs 1 is given but asks for nothing out of the ordinary, so it does not clash with --open.
  return option.asks == nullptr || option.asks(o);
}

// Whether the other side of a rule is there: an option that asks for
// something, or FILEs.
bool present(const char* other, const Options& o) {
  // kFilesWord is no option but stands for the FILEs of the command line, so it is answered before
  // the table is searched.
  if (std::string(other) == kFilesWord) return !o.files.empty();
  const OptionSpec* option = optionNamed(other);
  return option != nullptr && asks(*option, o);
}

// What an option's value is called, the kinds' --type words for {TYPES}.
std::string shownValue(const OptionSpec& option) {
  // An option without a value gives an empty text, since a std::string may not be made from a null
  // pointer.
  return withKinds(option.value != nullptr ? option.value : "");
}

// Uses the rule's own text when it has one. Otherwise it builds a sentence with the other option's
// value: --current alone gives "--current needs --type" followed by the kinds' words. The built
// form says "needs", so a NotWith rule has to bring its own text.
std::string ruleText(const OptionSpec& option, const OptionRule& rule) {
  if (rule.text != nullptr) return rule.text;
  const OptionSpec* other = optionNamed(rule.other);
  std::string text = std::string(option.name) + " needs " + rule.other;
  if (other != nullptr && other->value != nullptr) text += " " + shownValue(*other);
  return text;
}

std::string label(const OptionSpec& option) {
  // Said whole before the help column is measured.
  const std::string value = option.value != nullptr ? " " + shownValue(option) : "";
  // With an alias the value is said twice, as in "--output PAGE.html, -o PAGE.html".
  std::string text = option.name + value;
  // A short spelling takes its value as the long one does.
  if (option.alias != nullptr) text += std::string(", ") + option.alias + value;
  return text;
}

}  // namespace

// Help and Version give 0, which matches no option's commands. A new command needs a case here and
// its name in kCommandNames.
unsigned commandBit(Command command) {
  switch (command) {
    case Command::Print:
      return kPrintBit;
    case Command::Export:
      return kExportBit;
    case Command::Import:
      return kImportBit;
    case Command::Show:
      return kShowBit;
    case Command::Info:
      return kInfoBit;
    case Command::Exec:
      return kExecBit;
    case Command::View:
      return kViewBit;
    case Command::Help:
    case Command::Version:
      break;
  }
  return 0;
}

std::string commandsText(unsigned commands) {
  // One bit for each name: seven names give (1 << 7) - 1 = 127.
  constexpr unsigned kEvery = (1u << std::size(kCommandNames)) - 1;
  if ((commands & kEvery) == kEvery) return "any command";
  // Not 0 here, as the full set returned above. Taking 1 from a number clears its lowest set bit
  // and sets those below, so the test that follows holds just for a single bit: with view alone
  // missing, 64 & 63 is 0 and the text is "any command but view".
  const unsigned missing = kEvery & ~commands;
  // One command left out is said as that one.
  if ((missing & (missing - 1)) == 0) return "any command but " + commandList(missing);
  return commandList(commands);
}

// The union over the group's rows, that is, each command that takes at least one option of the
// group.
unsigned groupCommands(OptionGroup group) {
  unsigned commands = 0;
  for (const OptionSpec& option : allOptions()) {
    if (option.group == group) commands |= option.commands;
  }
  return commands;
}

// Goes through the options twice: first whether each fits the command, then the rules between
// them. An option that is wrong for the command is so reported before a rule it breaks. The first
// fault in table order throws; options that ask for nothing are passed over.
void checkGivenOptions(const Options& o) {
  const unsigned command = commandBit(o.command);
  for (const OptionSpec& option : allOptions()) {
    if (!asks(option, o)) continue;
    if ((option.commands & command) == 0) {
      // --output-dir with show reads "--output-dir goes with print, export and import, not with
      // show".
      const std::string with = commandsText(option.commands);
      // "any command but view" names the one already.
      const bool namesIt = with.rfind("any command but", 0) == 0;
      // A host document option given with view ends at "goes with any command but view"; the
      // second half would say the same again.
      throw UsageError(std::string(option.name) + " goes with " + with +
                       (namesIt ? "" : ", not with " + commandList(command)));
    }
  }
  for (const OptionSpec& option : allOptions()) {
    if (!asks(option, o)) continue;
    for (const OptionRule& rule : option.rules) {
      if (rule.kind == OptionRule::None) continue;
      // One test for both kinds of rule: Needs throws when the other side is absent, NotWith when
      // it is present.
      if (present(rule.other, o) != (rule.kind == OptionRule::Needs))
        throw UsageError(ruleText(option, rule));
    }
  }
}

// True with --current or --manifest, which say themselves what the command works on, so FILEs are
// not to be asked for.
bool inputsNamedByOption(const Options& o) {
  for (const OptionSpec& option : allOptions()) {
    if (option.namesInputs && asks(option, o)) return true;
  }
  return false;
}

// The first row that has the spelling and may stand in this place, or null. After import, --colors
// passes over export's row and finds import's. The pointer stays valid, as it points into the list
// of allOptions.
const OptionSpec* findOption(const std::string& spelled, Command command, bool afterCommand) {
  for (const OptionSpec& option : allOptions()) {
    if (spelledAs(option, spelled) && placedRight(option, command, afterCommand)) return &option;
  }
  return nullptr;
}

// Words the error for a spelling findOption did not find. An option that exists but stands in the
// wrong place is told where it belongs; otherwise the nearest spelling is suggested, if one is
// near enough.
std::string unknownOptionText(const std::string& spelled, Command command, bool afterCommand) {
  unsigned elsewhere = 0;
  for (const OptionSpec& option : allOptions()) {
    // Gathers the commands of all rows with this spelling; 0 means that no option has it.
    if (spelledAs(option, spelled)) elsewhere |= option.commands;
  }
  if (elsewhere != 0) {
    // Before a command there is none to name as the wrong one, so this text just says where the
    // option goes.
    if (!afterCommand)
      return spelled + " goes after the command it is for: " + commandList(elsewhere);
    return spelled + " goes with " + commandList(elsewhere) + ", not with " +
           commandList(commandBit(command));
  }
  std::string text = "unknown option '" + spelled + "'";
  // The nearest spelling among the options `placed` admits, and how near it is.
  const auto nearest = [&](bool placed, const OptionSpec*& meant) {
    const char* best = nullptr;
    size_t bestDistance = 0;
    for (const OptionSpec& option : allOptions()) {
      if (placed && !placedRight(option, command, afterCommand)) continue;
      // Long and short spellings compete alike, and the one that is nearer is suggested as it is
      // spelled.
      for (const char* candidate : {option.name, option.alias}) {
        if (candidate == nullptr) continue;
        // Counted in edits, "--enc" is 5 away from "--encoding" and would be too far. As its
        // beginning it counts as 1 by the test that follows.
        size_t distance = editDistance(spelled, candidate);
        // A beginning that only one option has names that option.
        if (spelled.size() > 3 && std::string(candidate).rfind(spelled, 0) == 0) distance = 1;
        // Strictly nearer, so of two spellings at the same distance the earlier one in the list
        // stays.
        if (best == nullptr || distance < bestDistance) {
          best = candidate;
          bestDistance = distance;
          meant = &option;
        }
      }
    }
    // One letter of a short option is too little to guess from.
    const bool close = best != nullptr && spelled.size() > 2 &&
                       bestDistance <= std::max<size_t>(2, spelled.size() / 4);
    // Up to 2 edits are accepted, or a quarter of the letters typed when that is more: 16 letters
    // allow 4.
    return close ? best : nullptr;
  };
  const OptionSpec* meant = nullptr;
  // Options that would be accepted in this place are tried first; the wider search below comes
  // only when none of them is near.
  if (const char* best = nearest(true, meant)) return text + "; did you mean " + best + "?";
  // Before the command, an option of a command is likelier than a global one.
  if (const char* best = nearest(false, meant); best != nullptr && !afterCommand) {
    // Several rows may share the suggested spelling, so their commands are gathered: --colors is
    // said with export, import and view.
    unsigned commands = 0;
    for (const OptionSpec& option : allOptions()) {
      if (spelledAs(option, best)) commands |= option.commands;
    }
    text += "; did you mean " + std::string(best) + ", after " + commandList(commands) + "?";
  }
  return text;
}

// The help lines of one group, limited to options that at least one of `commands` takes, in the
// order of the table. A group with nothing to show gives an empty text.
std::string optionHelp(OptionGroup group, unsigned commands) {
  constexpr size_t kHelpColumn = 24;
  std::string text;
  for (const OptionSpec& option : allOptions()) {
    if (option.group != group || (option.commands & commands) == 0) continue;
    std::string line = "  " + label(option);
    // A long first column puts the help below it.
    if (line.size() + 2 <= kHelpColumn) {
      // Pads to the help column: "  --quiet" has 9 letters and gets 15 blanks.
      line += std::string(kHelpColumn - line.size(), ' ');
    } else {
      // At 23 or 24 letters two blanks follow and the help starts a little further right, as for "
      // --structure NAME|auto" with 23. Anything longer moves the help to a line of its own.
      line += line.size() <= kHelpColumn ? "  " : "\n" + std::string(kHelpColumn, ' ');
    }
    for (const char* at = option.help; *at != '\0'; ++at) {
      line += *at;
      // The help texts carry bare line breaks, so each further line is indented here to stay under
      // the first.
      if (*at == '\n') line += std::string(kHelpColumn, ' ');
    }
    text += line + '\n';
  }
  return text;
}

}  // namespace varnel_cli
