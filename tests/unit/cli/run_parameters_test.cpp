#include "host/cli/run_parameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line_words.h"

namespace varnel_cli {
namespace {

// The parameters as "Name=number" or "Name='text'", in the order set.
std::string said(const HostParameters& parameters) {
  std::string text;
  for (const HostParameter& p : parameters) {
    if (!text.empty()) text += ' ';
    text += p.name + "=" + (p.isText ? "'" + p.text + "'" : std::to_string(p.number));
  }
  return text;
}

// What the host's GUI script would set for each command, and the parameters
// the host never sends only when they are asked for.
TEST(RunParameters, AreWhatTheHostsScriptSetsForEachCommand) {
  struct Case {
    std::vector<std::string> words;
    int fileTypeId;
    bool colorsFile;
    const char* outputFolder;
    std::string parameters;
  };
  const Case cases[] = {
      {{"print", "--to-file", "--no-log", "a.srf"},
       2,
       false,
       "",
       "Command='Print' FileTypeId=2 UseCurrentFile=0 VarnelNameWriteFailure=1 PrintToLog=0 "
       "PrintToFile=1"},
      {{"export", "a.srf"},
       2,
       false,
       "out",
       "Command='Export' FileTypeId=2 UseCurrentFile=0 VarnelNameWriteFailure=1 DoExportColors=0 "
       "DoBinaryExport=0 VarnelOutputFolderPath='out'"},
      {{"export", "--workbench", "--current", "--type", "mtc"},
       3,
       false,
       "",
       "Command='Export' FileTypeId=3 UseCurrentFile=1 VarnelNameWriteFailure=1 DoExportColors=0 "
       "DoBinaryExport=0 VarnelExportEncoding=2 VarnelStructure='auto' VarnelDenseLabels=1 "
       "VarnelTimeSeriesSuffix='.func.gii'"},
      {{"import", "--open", "--reverse-winding", "a.gii"},
       2,
       true,
       "",
       "Command='Import' FileTypeId=2 PrintToLogtab=0 OpenInARKT=1 ReverseWinding=1 "
       "AddColorsFile=1 VarnelNameWriteFailure=1 VarnelNameQuestionedMap=1"},
      // An integer where the whole value is one that fits, else the text.
      {{"exec", "A=-5", "B=2147483648", "C=", "D=7x", "E=a=b"},
       0,
       false,
       "",
       "A=-5 B='2147483648' C='' D='7x' E='a=b'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    RunFacts facts;
    facts.fileTypeId = c.fileTypeId;
    facts.colorsFile = c.colorsFile;
    facts.outputFolder = c.outputFolder;
    EXPECT_EQ(said(runParameters(parse(c.words), facts)), c.parameters);
  }
}

}  // namespace
}  // namespace varnel_cli
