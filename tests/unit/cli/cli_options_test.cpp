/*
 * Feeds word lists to parse() in tables and checks either the Options that come back or the
 * UsageError thrown. A Spelling row pairs words with a predicate that must hold on the parsed
 * result; a Refusal row pairs words with the exact message, checked by expectRefused. No row
 * depends on another, as each gets its own parse() call and its words as a trace, so a failed
 * check names the command line it came from.
 */
#include "host/cli/cli_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "command_line_words.h"

namespace varnel_cli {
namespace {

struct Spelling {
  // The words as split by a shell, with no program name in front: the first is already the command
  // or an option.
  std::vector<std::string> words;
  // Looks only at the fields its row is about, so a wrong value elsewhere in the Options goes
  // unnoticed.
  std::function<bool(const Options&)> holds;
};

// Every way GNU tools take an option's value, and the other spellings kept.
TEST(CommandLine, TakesTheSpellingsOfGnuTools) {
  // Two rows differ only in order: "export -h" gives help for Export, while "-h export" gives the
  // general help, with helpFor staying Help.
  const Spelling spellings[] = {
      {{"print", "-j4", "a.srf"}, [](const Options& o) { return o.jobs == 4; }},
      {{"print", "-j", "4", "a.srf"}, [](const Options& o) { return o.jobs == 4; }},
      {{"print", "--jobs=4", "a.srf"}, [](const Options& o) { return o.jobs == 4; }},
      {{"--jobs", "4", "print", "a.srf"}, [](const Options& o) { return o.jobs == 4; }},
      {{"export", "--colours", "a.srf"}, [](const Options& o) { return o.exportColors; }},
      {{"import", "--colours=c.gii", "a.gii"},
       [](const Options& o) { return o.colorsFile == "c.gii"; }},
      // A value may begin with "-", and "=" after the first belongs to it.
      {{"import", "--df", "-3", "--df=2.5", "a.gii"},
       [](const Options& o) {
         // Both values have an exact float form, so == is reliable here; the vector also fixes
         // that repeated --df answers are kept in the order given.
         return o.dfAnswers == std::vector<float>{-3.0f, 2.5f};
       }},
      {{"print", "--output-dir=x=y", "a.srf"},
       [](const Options& o) { return o.outputDir == "x=y"; }},
      {{"print", "--", "--to-file", "-"},
       [](const Options& o) {
         // Both halves matter: after "--" the word --to-file must leave the flag unset and also
         // arrive as a file name, as must the lone "-".
         return !o.toFile && o.files == std::vector<std::string>{"--to-file", "-"};
       }},
      {{"--surface", "s.srf", "print", "--smp=m.smp", "a.srf"},
       [](const Options& o) { return o.documents.size() == 2; }},
      {{"export", "-h"},
       [](const Options& o) { return o.command == Command::Help && o.helpFor == Command::Export; }},
      {{"-h", "export"},
       [](const Options& o) { return o.command == Command::Help && o.helpFor == Command::Help; }},
  };
  for (const Spelling& s : spellings) {
    SCOPED_TRACE(::testing::PrintToString(s.words));
    // A UsageError is not caught here, so a row that parse() refuses fails the test and ends the
    // loop before the later rows.
    EXPECT_TRUE(s.holds(parse(s.words)));
  }
}

struct Refusal {
  std::vector<std::string> words;
  // The whole message, not a part of it: rewording a refusal in the parser means changing its row
  // here.
  std::string says;
};

void expectRefused(const Refusal& r) {
  SCOPED_TRACE(::testing::PrintToString(r.words));
  try {
    parse(r.words);
    // Reached only when parse() returns normally. The failure is non-fatal, so the caller's loop
    // goes on to the next row.
    ADD_FAILURE() << "taken";
  } catch (const UsageError& error) {
    // Comparing with a std::string compares the text, not pointers.
    EXPECT_EQ(error.what(), r.says);
  }
}

// What a refused option is told with: the option meant, or where it belongs.
TEST(CommandLine, RefusesWithTheOptionMeant) {
  // In "print -j a.srf" the option takes the next word as its value, so the complaint is about
  // 'a.srf' as a count, not about a missing value. --zzzzzzzz resembles no option and so gets no
  // suggestion.
  const Refusal refusals[] = {
      {{"export", "--colour", "a.srf"}, "unknown option '--colour'; did you mean --colours?"},
      {{"export", "--jbos", "2", "a.srf"}, "unknown option '--jbos'; did you mean --jobs?"},
      {{"export", "--surfce=s.srf", "a.srf"}, "unknown option '--surfce'; did you mean --surface?"},
      {{"--colour", "export", "a.srf"},
       "unknown option '--colour'; did you mean --colours, after export, import and view?"},
      {{"print", "--colors", "a.srf"},
       "--colors goes with export, import and view, not with print"},
      {{"--json", "show", "a.srf"}, "--json goes after the command it is for: show"},
      {{"print", "--quiet=1", "a.srf"}, "--quiet takes no value"},
      {{"print", "-j", "a.srf"},
       "-j takes a count of worker processes from 0 (one per processor) "
       "to 512, not 'a.srf'"},
      {{"print", "-jx", "a.srf"},
       "-j takes a count of worker processes from 0 (one per "
       "processor) to 512, not 'x'"},
      {{"print", "-x", "a.srf"}, "unknown option '-x'"},
      {{"print", "--zzzzzzzz", "a.srf"}, "unknown option '--zzzzzzzz'"},
      {{"print", "--type=vmr", "--current"}, "--type takes srf, mtc, smp or poi, not 'vmr'"},
  };
  for (const Refusal& r : refusals) expectRefused(r);
}

// Where an option goes and what it needs, said by its row: an option given
// anywhere with a command it does not go with, and one that needs another or
// cannot go with it.
TEST(CommandLine, RefusesOptionsWithACommandOrAnotherOptionTheyDoNotGoWith) {
  // Several rows put the option before the command, so its fit can be judged only once the command
  // is known. --type and --current are tried each without the other, since the two refusals
  // differ.
  const Refusal refusals[] = {
      {{"--jobs", "2", "exec", "A=1"}, "--jobs goes with print, export and import, not with exec"},
      {{"info", "--written", "w.jsonl"},
       "--written goes with print, export and import, not with info"},
      {{"--output-dir", "out", "show", "a.srf"},
       "--output-dir goes with print, export and import, not with show"},
      {{"--surface", "s.srf", "view", "a.srf"}, "--surface goes with any command but view"},
      {{"print", "--current"}, "--current needs --type srf|mtc|smp|poi"},
      {{"print", "--type", "srf", "a.srf"}, "--type goes with --current"},
      {{"print", "--current", "--type", "srf", "a.srf"}, "--current takes no FILE"},
      {{"print", "--no-log", "a.srf"},
       "print --no-log needs --to-file: without it the report goes nowhere"},
      {{"--output-dir", "out", "export", "--current", "--type", "srf"},
       "--output-dir goes with FILEs, not with --current"},
      {{"--manifest", "m.tsv", "export", "--current", "--type", "srf"},
       "--manifest names FILEs, not the host's current object"},
      {{"--manifest", "m.tsv", "export", "a.srf"},
       "--manifest names the FILEs: give no FILE besides"},
      {{"-j2", "import", "--open", "a.gii"},
       "--open hands each result to the next file: leave out --jobs"},
      {{"export"}, "no FILE given"},
      {{"info", "a.srf"}, "unexpected argument 'a.srf'"},
  };
  for (const Refusal& r : refusals) expectRefused(r);
  // What the rules leave alone: one worker is what runs anyway, and an
  // option that names the inputs stands for the FILEs.
  const Spelling taken[] = {
      {{"-j1", "exec", "A=1"}, [](const Options& o) { return o.command == Command::Exec; }},
      {{"-j1", "import", "--open", "a.gii"}, [](const Options& o) { return o.open; }},
      {{"--manifest", "m.tsv", "import"},
       [](const Options& o) { return o.manifestFile == "m.tsv" && o.files.empty(); }},
      {{"print", "--current", "--type", "mtc"},
       [](const Options& o) { return o.current && o.currentType == "mtc"; }},
      {{"--surface", "s.srf", "show", "a.srf"},
       [](const Options& o) { return o.documents.size() == 1; }},
  };
  for (const Spelling& s : taken) {
    SCOPED_TRACE(::testing::PrintToString(s.words));
    // For "-j1 exec" the predicate checks just the command; what counts is that parse() returns at
    // all, where "--jobs 2 exec" above is refused.
    EXPECT_TRUE(s.holds(parse(s.words)));
  }
}

}  // namespace
}  // namespace varnel_cli
