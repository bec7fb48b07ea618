/*
 * Assembles the help as one string, either one command's page or the whole help. The wording sits
 * in constants and in a table with a row per command, while the option lists come from optionHelp,
 * filtered by a bit mask of commands. helpText joins these pieces in reading order and passes them
 * through withKinds, which deals with the braced placeholders such as {HOST EXTENSIONS}; the
 * manual's line is added after that step. The pieces carry their own newlines, so the blank lines
 * between sections depend on how each text begins and ends.
 */
#include "host/cli/command_help.h"

#include <tuple>
#include <utility>

#include "core/file_kinds.h"
#include "host/cli/kind_placeholders.h"
#include "host/cli/option_table.h"

namespace varnel_cli {
namespace {

const char* const kIntro =
    R"(Runs the Varnel plug-in in a stand-in for the Ardanis KT host: converts
cortex-surface files between the host's formats and GIFTI and prints header
reports. The host log goes to standard output, each message box to standard
error as "varnel: FILE: message: TEXT" ("varnel: message: TEXT" when no FILE
runs).
)";

// Written apart from kCommands, so a command added to that table does not appear here by itself.
// The text opens with a newline, which leaves a blank line after kIntro.
const char* const kCommandList = R"(
Commands (varnel COMMAND --help shows one):
  print FILE...         report the header of each {ALL EXTENSIONS} file
  export FILE...        export each {HOST EXTENSIONS} file to GIFTI
  import FILE.gii...    import each GIFTI file into the host format its arrays hold
  show FILE...          show every field of each file, and a summary of its values
  view FILE...          draw a surface with its maps, time courses and patches in
                        a page that opens in any browser, offline
  info                  show the plug-in's texts as the host reads them
  exec NAME=VALUE...    run the plug-in once with exactly these host parameters
)";

// Shared by the whole help and the single pages, except the page of info, which takes no FILE.
const char* const kFilesAndStatus = R"(
Each FILE must exist and be of a kind the command takes, as the host's file
dialog would hand it out; "--" ends the options, so a FILE may begin with "-".
A value may also follow its option as --jobs=4, or -j4 for a short one.
Each FILE is run on its own and a failure never stops the others: a FILE that
fails is named on standard error with its reason, "varnel: FILE: TEXT" (with
--quiet too), and with more than one FILE a last line there counts the files
done and failed.
Exit status: 0 when every run of the plug-in succeeded, 1 when one failed,
2 for a usage error or a plug-in that cannot be loaded or initialised.
Stopped by Ctrl-C or a signal, varnel leaves no unfinished file behind, and
still writes the --written list (a FILE not finished is "interrupted" or
"not started") and the count. On a terminal, a run that lasts shows the file
it writes on standard
error.
)";

// One command's wording, in the order its page prints it; the option lists go between about and
// examples. usage ends with a newline and about starts with one, which makes the blank line
// between them.
struct CommandText {
  Command command;
  const char* name;
  const char* usage;
  const char* about;
  // helpText cuts out the first example by this layout: a command line starts with two spaces and
  // "varnel", and its description is indented further.
  const char* examples;  // each a command line with what it does
};

// Row order is the order of the sections and examples in the whole help. Help and Version have no
// row, so helpText answers both with the whole help.
const CommandText kCommands[] = {
    {Command::Print, "print",
     R"(usage: varnel [GLOBAL OPTION...] print [OPTION...] [--] FILE...
       varnel [GLOBAL OPTION...] print [OPTION...] --current --type {TYPES}
)",
     R"(
Reports the header of each FILE in the log: a GIFTI file (.gii) or a file of
a host format ({HOST EXTENSIONS}).
)",
     R"(  varnel print S1_LH.srf
      the surface's header report, in the log
  varnel print --to-file --no-log --output-dir reports maps/*.smp
      each report only as reports/NAME_info.txt
  varnel print --current --type srf --surface S1_LH.srf
      the report of the host's current surface
)"},
    {Command::Export, "export",
     R"(usage: varnel [GLOBAL OPTION...] export [OPTION...] [--] FILE...
       varnel [GLOBAL OPTION...] export [OPTION...] --current --type {TYPES}
)",
     R"(
Exports each FILE to GIFTI, named after it:
  {EXPORT NAMES}.
)",
     R"(  varnel export --colors S1_LH.srf
      S1_LH.surf.gii, and its colours as S1_LH.label.gii
  varnel -j 0 export --output-dir out --written out/list.jsonl data/*/*.mtc
      every time course at once into out, with a JSON line per file
  varnel export --current --type smp --surface S1_LH.srf --smp maps.smp
      the maps loaded onto the host's current surface
)"},
    {Command::Import, "import",
     R"(usage: varnel [GLOBAL OPTION...] import [OPTION...] [--] FILE.gii...
)",
     R"(
Imports each GIFTI file into the host format that the intents of its arrays
call for: a point set becomes a surface, what sits on a surface goes onto the
current one. The result is named NAME plus one of {HOST EXTENSIONS},
NAME being the file's name without its last extension.
)",
     R"(  varnel import --report S1_LH.surf.gii
      the surface as S1_LH.surf.srf, its report in the log
  varnel import --surface S1_LH.srf run1.time.gii
      a time course onto the surface it belongs to
  varnel import --df 12 --df 3 --output-dir out maps.func.gii
      maps whose degrees of freedom the file does not hold
)"},
    {Command::Show, "show",
     R"(usage: varnel [GLOBAL OPTION...] show [--json] [--] FILE...
)",
     R"(
Shows every field of each file, read by varnel itself rather than by the
plug-in: a GIFTI file's arrays with their attributes, metadata, coordinate
systems and label table; a surface's, time course's, maps' or patches' header
and, for maps and patches, every map and patch. The values of each array, map
or patch are summed up by count, minimum, maximum, mean and the count of
values that are no finite number. Nothing is refused for what it holds: an
intent varnel does not import is shown as it is read.
)",
     R"(  varnel show maps.smp
      every map's type, name, degrees of freedom and value range
  varnel show --json S1_LH.surf.gii
      the arrays, metadata and label table as JSON
)"},
    {Command::View, "view",
     R"(usage: varnel [GLOBAL OPTION...] view [OPTION...] [--] SURFACE [FILE...]
)",
     R"(
Draws one surface (.srf or a GIFTI point set) with the maps (.smp or GIFTI
statistics), time courses (.mtc or GIFTI time series) and patches (.poi or
GIFTI labels) of it in one HTML page that holds everything it shows: it
opens from the file, in any browser with WebGL2, with no server or network.
Each file is read as the commands read it; one that cannot be read or holds
values for another number of vertices is named on standard error, and then
no page is written. Of a time course or maps file the page holds at most
16777216 values (a 163842-vertex surface: 102 volumes or maps); a larger one
keeps its first volumes or maps and says so on standard error and in the
page. The page's path goes to standard output.
)",
     R"(  varnel view S1_LH.srf S1_LH_maps.smp S1_LH_patches.poi
      the surface with its maps and patches, in a page that opens
  varnel view -o page.html S1_LH.surf.gii S1_LH_run1.time.gii
      a GIFTI surface and its time course, as page.html
)"},
    {Command::Info, "info",
     R"(usage: varnel [GLOBAL OPTION...] info
)",
     R"(
Prints the plug-in's name, version, author, help file, GUI script and
description, as the host reads them.
)",
     R"(  varnel --plugin build/libVarnel.so info
      the texts of another plug-in library
)"},
    {Command::Exec, "exec",
     R"(usage: varnel [GLOBAL OPTION...] exec [OPTION...] [--] NAME=VALUE...
)",
     R"(
Sets exactly these host parameters (an integer when the value is one, else
text) and runs the plug-in once, as the host's GUI script would.
)",
     R"(  varnel exec Command=Print FileTypeId=2 PrintToLog=1 --answer S1_LH.srf
      the host parameters of a surface report, its dialog answered
)"},
};

// The options `varnel COMMAND --help` lists under "Options:".
std::string optionsOf(const CommandText& c) {
  // One bit picks this command's options out of each group. When all three lists are empty the
  // result is empty too, and helpText then leaves out the heading.
  const unsigned bit = commandBit(c.command);
  return optionHelp(OptionGroup::Own, bit) + optionHelp(OptionGroup::Current, bit) +
         optionHelp(OptionGroup::Output, bit);
}

// The host documents and the global options, each headed by the commands
// they go with; those `command` takes, or all for the whole help.
std::string sharedOptions(unsigned commands) {
  std::string text;
  // The third item is a tail for the heading; it is empty for host documents, so just the global
  // options are said to go before or after COMMAND.
  for (const auto& [group, title, where] :
       {std::make_tuple(OptionGroup::HostDocument, "Host documents", ""),
        std::make_tuple(OptionGroup::Global, "Global options", ", before or after COMMAND")}) {
    const unsigned with = groupCommands(group);
    if ((with & commands) == 0) continue;
    // The heading names the commands the group goes with, not just the one asked about, while the
    // list under it is limited to `commands`.
    text += std::string("\n") + title + " (" + commandsText(with) + where + "):\n" +
            optionHelp(group, commands);
  }
  return text;
}

// The last section, before the manual's line.
std::string examplesOf(const CommandText& c) { return std::string("\nExamples:\n") + c.examples; }

// The path is joined on after withKinds has run, so braces in it stay as they are.
std::string manualLine(const std::string& manual) {
  return "\nThe manual, from tasks step by step to every message: " + manual + "\n";
}

}  // namespace

// A command found in the table returns from inside the loop with its own page. Any other value
// falls out of the loop to the whole help, so there is no failing case.
std::string helpText(Command command, const std::string& manual) {
  for (const CommandText& c : kCommands) {
    if (c.command != command) continue;
    std::string text = std::string(c.usage) + c.about;
    const std::string options = optionsOf(c);
    if (!options.empty()) text += "\nOptions:\n" + options;
    text += sharedOptions(commandBit(command));
    if (command != Command::Info) text += kFilesAndStatus;
    return withKinds(text + examplesOf(c)) + manualLine(manual);
  }
  std::string text =
      std::string("usage: varnel [GLOBAL OPTION...] COMMAND [OPTION...] [--] [FILE...]\n\n") +
      kIntro + kCommandList;
  // Collected during the loop but joined last, so that one Examples section follows all the
  // options and the exit status.
  std::string examples = "\nExamples:\n";
  for (const CommandText& c : kCommands) {
    const std::string options = optionsOf(c);
    if (!options.empty()) text += std::string("\n") + c.name + " options:\n" + options;
    // The first example of each command.
    const std::string own = c.examples;
    // The search starts after the first line, so it finds the newline in front of the second
    // example. For print, the first command line ends at index 24 and its description at 71;
    // `second` is 71, and the first 72 characters are kept, closing newline included. The
    // description's deeper indent keeps it from matching. info and exec have a single example, so
    // nothing is found and the text is taken whole.
    const size_t second = own.find("\n  varnel", own.find('\n') + 1);
    examples += second == std::string::npos ? own : own.substr(0, second + 1);
  }
  // With every bit set, a group is listed as soon as it goes with one command, and its options are
  // not narrowed to a single command.
  text += sharedOptions(~0u);
  text += kFilesAndStatus;
  return withKinds(text + examples) + manualLine(manual);
}

}  // namespace varnel_cli
