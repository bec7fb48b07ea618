#include "host/cli/command_help.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel_cli {
namespace {

// The help of a command is made from the rows of the options it takes: the
// host documents are listed where they go, and said to go everywhere but view.
TEST(CommandHelp, ListsTheOptionsACommandTakesWithTheCommandsTheyGoWith) {
  struct Case {
    Command command;
    bool hostDocuments;
  };
  const Case cases[] = {{Command::Help, true},
                        {Command::Print, true},
                        {Command::Show, true},
                        {Command::Info, true},
                        {Command::View, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.command));
    const std::string help = helpText(c.command, "manual.html");
    EXPECT_EQ(help.find("Host documents (any command but view):\n  --surface FILE.srf") !=
                  std::string::npos,
              c.hostDocuments);
    EXPECT_EQ(help.find("--surface") != std::string::npos, c.hostDocuments);
    EXPECT_NE(help.find("Global options (any command, before or after COMMAND):\n  --plugin"),
              std::string::npos);
  }
  // A command's help lists the options of the output only where they go.
  EXPECT_NE(helpText(Command::Export, "m").find("--jobs N, -j N"), std::string::npos);
  EXPECT_EQ(helpText(Command::Show, "m").find("--jobs N, -j N"), std::string::npos);
}

}  // namespace
}  // namespace varnel_cli
