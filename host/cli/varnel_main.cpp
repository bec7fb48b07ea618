// varnel: runs the plug-in in the host stand-in, from the command line.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "core/plugin_version.h"
#include "gifti/gifti_image.h"
#include "host/cli/cli_options.h"
#include "host/cli/command_help.h"
#include "host/cli/command_runner.h"
#include "host/cli/host_output.h"
#include "host/cli/interrupt_cleanup.h"
#include "host/cli/plugin_loader.h"
#include "host/cli/show_command.h"
#include "host/cli/view_command.h"
#include "host/stand_in/ardanis_host.h"

using namespace varnel_cli;

namespace {

// Exit status for a wrong command line, and also for a plug-in that cannot be loaded or started
// and for exceptions that reach main.
constexpr int kUsageStatus = 2;

int usageError(const std::string& message) {
  std::cerr << "varnel: " << message << "\n(see varnel --help)\n";
  return kUsageStatus;
}

void printInfo(const PluginTexts& t) {
  std::cout << "Name: " << t.name << "\nVersion: " << t.version << "\nAuthor: " << t.author
            << "\nHelp file: " << t.helpFile << "\nGUI script: " << t.guiScript
            << "\nDescription: " << t.description << '\n';
}

// The path given in the options wins, then VARNEL_PLUGIN, then the default. A variable that is set
// but empty counts as not set.
std::string pluginPath(const Options& options) {
  if (!options.pluginPath.empty()) return options.pluginPath;
  if (const char* fromEnvironment = std::getenv("VARNEL_PLUGIN")) {
    if (*fromEnvironment != '\0') return fromEnvironment;
  }
  return defaultPluginPath();
}

// The manual lies beside the plug-in, in a build as in an install.
std::string manualPath() {
  // The error_code overload reports failure without throwing, so help can still be printed with
  // the plain path. The manual is looked for beside the default plug-in, even when the options
  // name another one.
  std::error_code error;
  const std::filesystem::path manual =
      std::filesystem::path(defaultPluginPath()).parent_path() / "VarnelHelp" / "index.html";
  const std::filesystem::path absolute = std::filesystem::weakly_canonical(manual, error);
  return (error ? manual : absolute).string();
}

int run(int argc, char** argv) {
  Options options;
  try {
    options = parseCommandLine(argc, argv);
  } catch (const UsageError& error) {
    return usageError(error.what());
  }
  if (options.command == Command::Help) {
    std::cout << helpText(options.helpFor, manualPath());
    return 0;
  }
  // The files' own fields, read without the plug-in.
  if (options.command == Command::Show) return runShow(options);
  if (options.command == Command::View) return runView(options);
  if (options.command == Command::Version) std::cout << "varnel " << varnel::kPluginVersion << '\n';

  ardanis::setHostVersion(options.hostVersion[0], options.hostVersion[1], options.hostVersion[2]);
  showHostOutput(options.quiet);

  LoadedPlugin plugin;
  std::string error;
  const std::string path = pluginPath(options);
  if (!plugin.load(path, error)) {
    std::cerr << "varnel: " << error << '\n';
    return kUsageStatus;
  }
  if (options.command == Command::Version) {
    std::cout << "plug-in: " << path << "\nplug-in version: " << plugin.texts().version << '\n';
    return 0;
  }
  if (options.command == Command::Info) {
    printInfo(plugin.texts());
    return 0;
  }
  if (!plugin.start(error)) {
    std::cerr << "varnel: " << error << '\n';
    return kUsageStatus;
  }
  startRunFiles();
  int status = kUsageStatus;
  try {
    status = runCommand(options, plugin);
  } catch (const UsageError& usage) {
    status = usageError(usage.what());
  } catch (...) {
    finishRunFiles();
    throw;
  }
  finishRunFiles();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
  // A write past the file-size limit must fail as a write, so the command can
  // say so and keep the earlier file, rather than end the process.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
#ifdef __GLIBC__
  // Large blocks come from the heap and go back to it, not to the system: a
  // conversion frees arrays as large as those it makes next, and fresh pages
  // from the system cost their clearing each time.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
  varnel::quietGiftiLibrary();
  try {
    return run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "varnel: " << error.what() << '\n';
    return kUsageStatus;
  }
}
