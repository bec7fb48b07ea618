#pragma once
#include <functional>
#include <string>
#include <vector>

namespace varnel_cli {

// Shows the host's log on standard output (unless quiet) and each message box
// on standard error, "varnel: FILE: message: TEXT" while a FILE runs, and
// keeps the texts of each run, which say why it failed.
void showHostOutput(bool quiet);

// A path the plug-in was handed and the one the user gave for it. With
// `stem`, the path without its extension stands for the user's too, so that
// the outputs named after it are shown where they are. With `folder`, the
// path is a folder, shown as the user's before the names in it.
struct ShownPath {
  std::string handed;
  std::string shown;
  bool stem = false;
  bool folder = false;
};
// The paths of the run that starts; texts show them as the user gave them.
void setShownPaths(std::vector<ShownPath> paths);
// The FILE message boxes are attributed to; empty for none.
void setCurrentFile(const std::string& file);
// A text of the plug-in with the paths shown as the user gave them.
std::string shownText(const std::string& text);

// Called before anything is printed (to clear a progress line).
void setBeforeOutput(std::function<void()> beforeOutput);

// Every log text and message box since the last call, each on one line (line
// ends as blanks) and with the user's paths; the host's log is emptied.
std::vector<std::string> takeRunTexts();

}  // namespace varnel_cli
