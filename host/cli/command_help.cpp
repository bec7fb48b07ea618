#include "host/cli/command_help.h"

namespace varnel_cli {
namespace {

const char* const kIntro =
    R"(Runs the Varnel plug-in in a stand-in for the Ardanis KT host: converts
cortex-surface files between the host's formats and GIFTI and prints header
reports. The host log goes to standard output, each message box to standard
error as "varnel: FILE: message: TEXT" ("varnel: message: TEXT" when no FILE
runs).
)";

const char* const kCommandList = R"(
Commands (varnel COMMAND --help shows one):
  print FILE...         report the header of each .gii, .srf, .mtc, .smp or .poi file
  export FILE...        export each .srf, .mtc, .smp or .poi file to GIFTI
  import FILE.gii...    import each GIFTI file into the host format its arrays hold
  show FILE...          show every field of each file, and a summary of its values
  view FILE...          draw a surface with its maps, time courses and patches in
                        a page that opens in any browser, offline
  info                  show the plug-in's texts as the host reads them
  exec NAME=VALUE...    run the plug-in once with exactly these host parameters
)";

const char* const kCurrentOptions =
    R"(  --current             report or export the host's current object instead of a FILE
  --type srf|mtc|smp|poi  the object --current names
)";

const char* const kOutputOptions =
    R"(  --output-dir DIR      write the outputs into DIR (made when missing) instead
                        of beside each FILE
  --written LIST        write LIST, one JSON line per FILE: "input", "status"
                        ("ok" or "failed"), "reason" of a failure, and
                        "written", the files its run made
  --manifest FILE.tsv   take the FILEs from the rows of a tab-separated table, each
                        with partners of its own: its first line names the
                        columns input, surface, mesh, colors and df (the last
                        three for import); an empty cell gives none, a bad row
                        fails with a line naming it
  --jobs N, -j N        run up to N FILEs at once, each in a worker process of
                        its own (0: one per processor varnel may use); the log
                        of each FILE stays whole and in the order given
)";

const char* const kHostDocuments = R"(
Host documents (any command):
  --surface FILE.srf    open a surface as the host's current surface
  --mtc FILE.mtc        link a time course to it
  --smp FILE.smp        load surface maps onto it
  --poi FILE.poi        load patches of interest onto it
)";

const char* const kGlobalOptions = R"(
Global options (before or after COMMAND):
  --plugin PATH         the plug-in library (default: $VARNEL_PLUGIN, else the one
                        beside this command, else the one in the installed
                        plug-ins folder)
  --host-version X.Y.Z  the version the host reports (default 2.4.0)
  --quiet               keep the host log off standard output
  --version             show varnel's version and the plug-in it loads
  --help                show this text; after COMMAND, that command's help
)";

const char* const kFilesAndStatus = R"(
Each FILE must exist and be of a kind the command takes, as the host's file
dialog would hand it out; "--" ends the options, so a FILE may begin with "-".
Each FILE is run on its own and a failure never stops the others: a FILE that
fails is named on standard error with its reason, "varnel: FILE: TEXT" (with
--quiet too), and with more than one FILE a last line there counts the files
done and failed.
Exit status: 0 when every run of the plug-in succeeded, 1 when one failed,
2 for a usage error or a plug-in that cannot be loaded or initialised.
Stopped by Ctrl-C or a signal, varnel leaves no unfinished file
behind. On a terminal, a run that lasts shows the file it writes on standard
error.
)";

struct CommandText {
  Command command;
  const char* name;
  const char* usage;
  const char* about;
  const char* options;  // the command's own
  bool current;         // takes --current and --type
  bool output;          // takes --output-dir
};

const CommandText kCommands[] = {
    {Command::Print, "print",
     R"(usage: varnel [GLOBAL OPTION...] print [OPTION...] [--] FILE...
       varnel [GLOBAL OPTION...] print [OPTION...] --current --type srf|mtc|smp|poi
)",
     R"(
Reports the header of each FILE in the log: a GIFTI file (.gii), a surface
(.srf), a mesh time course (.mtc), surface maps (.smp) or patches (.poi).
)",
     R"(  --to-file             also write the report beside the file, as NAME_info.txt
  --no-log              do not write the report to the log (needs --to-file)
)",
     true, true},
    {Command::Export, "export",
     R"(usage: varnel [GLOBAL OPTION...] export [OPTION...] [--] FILE...
       varnel [GLOBAL OPTION...] export [OPTION...] --current --type srf|mtc|smp|poi
)",
     R"(
Exports each FILE to GIFTI, named after it: NAME.srf to NAME.surf.gii, .mtc to
.time.gii, .smp to .func.gii, .poi to .label.gii.
)",
     R"(  --colors, --colours   also export a surface's colours as NAME.label.gii
  --binary              ask for binary encoding (the plug-in writes ASCII all the same)
  --encoding ascii|base64|gzip
                        the encoding of the values, also named ASCII,
                        Base64Binary or GZipBase64Binary (default ascii); a
                        surface's colours keep Base64Binary
  --structure NAME|auto write NAME (CortexLeft, CortexRight, Cerebellum, ... as
                        Workbench names them) as every output's anatomical
                        structure; auto: the one each FILE's name marks (_LH,
                        _RH, hemi-L, hemi-R, lh., rh.), a FILE without one named
                        on standard error and exported without
  --dense-labels        write patches as one label per vertex of their mesh,
                        key 0 for vertices in no patch, as label tools take them
  --workbench           the form Workbench opens as it is: --structure auto (or
                        the NAME given), --dense-labels, --encoding gzip (or
                        the one given), and time courses as NAME.func.gii
)",
     true, true},
    {Command::Import, "import",
     R"(usage: varnel [GLOBAL OPTION...] import [OPTION...] [--] FILE.gii...
)",
     R"(
Imports each GIFTI file; the intents of its arrays decide what it becomes: a
point set a surface (NAME.srf), time series a time course of the current
surface (NAME.mtc), statistics surface maps (NAME.smp), labels patches of
interest (NAME.poi). NAME is the file's name without its last extension.
)",
     R"(  --colors FILE.gii     take the surface's colours from this file (also --colours)
  --reverse-winding     reverse the winding of every triangle
  --report              log the header report of what was made
  --open                let the host open, link or load the result
  --df N                an answer to the degrees-of-freedom questions (repeatable;
                        each FILE gets the same answers, in order); with none
                        left the question is asked on the terminal, or
                        cancelled when standard input is not one
  --mesh FILE.srf       the surface a patch import asks for
)",
     false, true},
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
     R"(  --json                the fields as JSON, for scripts: a list with one object per
                        file, its keys the formats' own field names
)",
     false, false},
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
     R"(  --output PAGE.html    write the page here (also -o); without it the page goes
                        into a new temporary folder and, on a desktop, opens
  --colors FILE.gii     colour the surface from this label table (also --colours)
)",
     false, false},
    {Command::Info, "info",
     R"(usage: varnel [GLOBAL OPTION...] info
)",
     R"(
Prints the plug-in's name, version, author, help file, GUI script and
description, as the host reads them.
)",
     "", false, false},
    {Command::Exec, "exec",
     R"(usage: varnel [GLOBAL OPTION...] exec [OPTION...] [--] NAME=VALUE...
)",
     R"(
Sets exactly these host parameters (an integer when the value is one, else
text) and runs the plug-in once, as the host's GUI script would.
)",
     R"(  --answer PATH         the next file-dialog answer (repeatable; none left: cancelled)
  --float N             the next number-input answer (repeatable; none left: cancelled)
)",
     false, false},
};

std::string optionsOf(const CommandText& c) {
  std::string text = c.options;
  if (c.current) text += kCurrentOptions;
  if (c.output) text += kOutputOptions;
  return text;
}

std::string manualLine(const std::string& manual) {
  return "\nThe manual, from tasks step by step to every message: " + manual + "\n";
}

}  // namespace

std::string helpText(Command command, const std::string& manual) {
  for (const CommandText& c : kCommands) {
    if (c.command != command) continue;
    std::string text = std::string(c.usage) + c.about;
    const std::string options = optionsOf(c);
    if (!options.empty()) text += "\nOptions:\n" + options;
    text += kHostDocuments;
    text += kGlobalOptions;
    if (command != Command::Info) text += kFilesAndStatus;
    return text + manualLine(manual);
  }
  std::string text =
      std::string("usage: varnel [GLOBAL OPTION...] COMMAND [OPTION...] [--] [FILE...]\n\n") +
      kIntro + kCommandList;
  for (const CommandText& c : kCommands) {
    const std::string options = optionsOf(c);
    if (!options.empty()) text += std::string("\n") + c.name + " options:\n" + options;
  }
  text += kHostDocuments;
  text += kGlobalOptions;
  text += kFilesAndStatus;
  return text + manualLine(manual);
}

}  // namespace varnel_cli
