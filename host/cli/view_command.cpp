#include "host/cli/view_command.h"

#ifdef _WIN32
#include <windows.h>

// After windows.h, whose types it takes.
#include <shellapi.h>
#else
#include <spawn.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "core/run_files.h"
#include "host/cli/interrupt_cleanup.h"
#include "host/cli/view_inputs.h"
#include "host/cli/view_page.h"

#ifndef _WIN32
extern char** environ;
#endif

namespace varnel_cli {
namespace {

// A new folder of this run's in the system's temporary folder, and the page
// in it named after the surface.
bool temporaryPage(const std::string& surface, std::string& page, std::string& problem) {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) {
    problem = "there is no temporary folder to write the page in: " + error.message();
    return false;
  }
  const std::string stem = std::filesystem::path(surface).stem().string();
  const std::string prefix = "varnel-view-" + std::to_string(varnel::runProcessId()) + "-";
  for (int n = 1; n < 1000; ++n) {
    const std::filesystem::path folder = base / (prefix + std::to_string(n));
    if (std::filesystem::create_directory(folder, error)) {
      // The page holds the files' data: for its owner's eyes, as they are.
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace, error);
      page = (folder / (stem + ".html")).string();
      return true;
    }
    if (error) break;
  }
  problem = "no new folder can be made in " + base.string() + " for the page" +
            (error ? ": " + error.message() : "");
  return false;
}

bool onDesktop() {
#ifdef _WIN32
  return true;
#else
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
#endif
}

// Hands the page to the desktop's browser; varnel does not wait for it.
void openPage(const std::string& page) {
#ifdef _WIN32
  ShellExecuteA(nullptr, "open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
#else
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(page.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    std::cerr << "varnel: open the page in a browser: " << page << '\n';
  }
#endif
}

}  // namespace

int runView(const Options& o) {
  ViewData data;
  if (!readViewInputs(o.files, o.colorsFile, data)) {
    std::cerr << "varnel: no page written\n";
    return 1;
  }
  std::string page = o.pageFile;
  std::string problem;
  const bool temporary = page.empty();
  if (temporary && !temporaryPage(data.surface.file, page, problem)) {
    std::cerr << "varnel: " << problem << '\n';
    return 1;
  }
  // The page is written beside its name and renamed into place; an
  // interrupted run removes the part it wrote.
  startRunFiles();
  bool written = false;
  try {
    written = writeViewPage(data, viewAssetsFolder(), page, problem);
  } catch (...) {
    finishRunFiles();
    throw;
  }
  finishRunFiles();
  if (!written) {
    std::cerr << "varnel: " << problem << '\n';
    if (temporary) {
      std::error_code ignored;
      std::filesystem::remove(std::filesystem::path(page).parent_path(), ignored);
    }
    return 1;
  }
  for (const std::string& notice : data.notices) std::cerr << "varnel: " << notice << '\n';
  std::cout << page << '\n';
  if (temporary && onDesktop()) openPage(page);
  return 0;
}

}  // namespace varnel_cli
