#pragma once
#include <string>

#include "host/cli/cli_options.h"

namespace varnel_cli {

// The commands an option goes with, as bits.
enum CommandBit : unsigned {
  kPrintBit = 1u << 0,
  kExportBit = 1u << 1,
  kImportBit = 1u << 2,
  kShowBit = 1u << 3,
  kInfoBit = 1u << 4,
  kExecBit = 1u << 5,
  kViewBit = 1u << 6,
};
unsigned commandBit(Command command);

// Where an option stands in the help, and so where it may stand on the line:
// the options of a command come after it, the others anywhere.
enum class OptionGroup {
  Own,           // the command's own
  Current,       // --current and --type
  Output,        // where the outputs go and how many FILEs run at once
  HostDocument,  // the host's documents, any command
  Global,        // before or after COMMAND
};

// One option of varnel: how it is spelt, what it takes, where it goes, its
// help and what it sets. Each option is said here once; the parser, the help,
// the man page and the tests of the manual and the Nipype interfaces read it.
struct OptionSpec {
  const char* name;   // "--jobs"
  const char* alias;  // its other spelling ("-j", "--colours"), or null
  const char* value;  // what its value is called ("N"), null for a flag
  unsigned commands;  // CommandBits of the commands it goes with
  OptionGroup group;
  // The help, its lines after the first indented under it.
  const char* help;
  // Sets what the option says; `spelled` as the user wrote the option.
  void (*take)(Options& options, const std::string& value, const std::string& spelled);
  // The command line ends here (--help, --version).
  bool ends = false;
};

// The option of this spelling that goes with `command` (its own, when
// `afterCommand`; the others anywhere), or null.
const OptionSpec* findOption(const std::string& spelled, Command command, bool afterCommand);

// Why an option that is not one of the command's is refused: it belongs to
// other commands, or it is misspelt ("did you mean --colours?").
std::string unknownOptionText(const std::string& spelled, Command command, bool afterCommand);

// The help lines of the options of one group that go with `commands`.
std::string optionHelp(OptionGroup group, unsigned commands);

}  // namespace varnel_cli
