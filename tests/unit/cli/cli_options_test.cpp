#include "host/cli/cli_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace varnel_cli {
namespace {

Options parse(std::vector<std::string> words) {
  words.insert(words.begin(), "varnel");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

struct Spelling {
  std::vector<std::string> words;
  std::function<bool(const Options&)> holds;
};

// Every way GNU tools take an option's value, and the other spellings kept.
TEST(CommandLine, TakesTheSpellingsOfGnuTools) {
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
         return o.dfAnswers == std::vector<float>{-3.0f, 2.5f};
       }},
      {{"print", "--output-dir=x=y", "a.srf"},
       [](const Options& o) { return o.outputDir == "x=y"; }},
      {{"print", "--", "--to-file", "-"},
       [](const Options& o) {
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
    EXPECT_TRUE(s.holds(parse(s.words)));
  }
}

struct Refusal {
  std::vector<std::string> words;
  std::string says;
};

// What a refused option is told with: the option meant, or where it belongs.
TEST(CommandLine, RefusesWithTheOptionMeant) {
  const Refusal refusals[] = {
      {{"export", "--colour", "a.srf"}, "unknown option '--colour'; did you mean --colours?"},
      {{"export", "--jbos", "2", "a.srf"}, "unknown option '--jbos'; did you mean --jobs?"},
      {{"export", "--surfce=s.srf", "a.srf"}, "unknown option '--surfce'; did you mean --surface?"},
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
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(::testing::PrintToString(r.words));
    try {
      parse(r.words);
      ADD_FAILURE() << "taken";
    } catch (const UsageError& error) {
      EXPECT_EQ(error.what(), r.says);
    }
  }
}

}  // namespace
}  // namespace varnel_cli
