#pragma once
#include "host/cli/cli_options.h"
#include "host/cli/plugin_loader.h"

namespace varnel_cli {

// Runs a print, export, import or exec: opens the host's documents, plans
// every input (input_kinds, input_partners, run_planner), runs each with its
// host parameters (run_parameters, run_questions) one after another or in
// workers (batch_executor), and tells what became of it (batch_report,
// run_failure). Returns the exit status; throws UsageError for a file the
// host would not accept.
int runCommand(const Options& options, LoadedPlugin& plugin);

}  // namespace varnel_cli
