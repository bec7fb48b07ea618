#include "host/cli/host_output.h"

#include <cstring>
#include <iostream>

#include "core/code_page.h"
#include "host/stand_in/ardanis_host.h"

namespace varnel_cli {
namespace {

std::vector<std::string> runTexts;
std::vector<ShownPath> shownPaths;
std::string currentFile;
std::function<void()> beforeOutput;

// "MTC file not saved:\nPATH" reads as one line with a blank for each line end.
std::string oneLine(const std::string& text) {
  std::string line;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string part = text.substr(start, end - start);
    const size_t first = part.find_first_not_of(" \t\r");
    if (first != std::string::npos) {
      part = part.substr(first, part.find_last_not_of(" \t\r") - first + 1);
      if (!line.empty()) line += ' ';
      line += part;
    }
    start = end + 1;
  }
  return line;
}

// A path in a text stands after a blank, a quote or the start, and before a
// blank, a quote, a closing mark or a full stop that ends the sentence.
bool startsPath(const std::string& text, size_t at) {
  return at == 0 || std::strchr(" \t\n\r'\"(", text[at - 1]) != nullptr;
}

bool endsPath(const std::string& text, size_t at) {
  if (at >= text.size()) return true;
  if (std::strchr(" \t\n\r'\"),:;", text[at]) != nullptr) return true;
  return text[at] == '.' && (at + 1 == text.size() || std::strchr(" \t\n\r", text[at + 1]));
}

bool endsFolder(const std::string& text, size_t at) {
  return at < text.size() && (text[at] == '/' || text[at] == '\\');
}

// The stem is followed by the suffix of an output: ".surf.gii", "_info.txt".
bool endsStem(const std::string& text, size_t at) {
  return at < text.size() && (text[at] == '.' || text[at] == '_');
}

std::string replaced(const std::string& text, const std::string& from, const std::string& to,
                     bool (*ends)(const std::string&, size_t)) {
  if (from.empty() || from == to) return text;
  std::string out;
  size_t done = 0;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
    if (at < done || !startsPath(text, at) || !ends(text, at + from.size())) continue;
    out.append(text, done, at - done);
    out += to;
    done = at + from.size();
  }
  out.append(text, done, std::string::npos);
  return out;
}

std::string withoutExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

void keep(const std::string& text) {
  runTexts.push_back(oneLine(text));
  if (beforeOutput) beforeOutput();
}

}  // namespace

std::string shownText(const std::string& text) {
  std::string shown = text;
  for (const ShownPath& path : shownPaths) {
    shown = replaced(shown, path.handed, path.shown, path.folder ? endsFolder : endsPath);
    if (path.stem) {
      shown =
          replaced(shown, withoutExtension(path.handed), withoutExtension(path.shown), endsStem);
    }
  }
  return shown;
}

namespace {

// The host's texts are in its code page, but for what came in UTF-8 (paths,
// names the patch import kept): each line in UTF-8 for the terminal.
std::string inUtf8(const std::string& text) {
  std::string out;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    out += varnel::hostTextToUtf8(std::string_view(text).substr(start, end - start)) + '\n';
    start = end + 1;
  }
  return out + varnel::hostTextToUtf8(std::string_view(text).substr(start));
}

}  // namespace

void showHostOutput(bool quiet) {
  ardanis::setLogListener([quiet](const std::string& text) {
    const std::string shown = inUtf8(shownText(text));
    keep(shown);
    if (!quiet) std::cout << shown << std::endl;
  });
  ardanis::setMessageListener([](const std::string& text) {
    const std::string shown = inUtf8(shownText(text));
    keep(shown);
    std::cerr << "varnel: " << (currentFile.empty() ? "" : currentFile + ": ")
              << "message: " << shown << std::endl;
  });
}

void setShownPaths(std::vector<ShownPath> paths) { shownPaths = std::move(paths); }

void setCurrentFile(const std::string& file) { currentFile = file; }

void setBeforeOutput(std::function<void()> before) { beforeOutput = std::move(before); }

std::vector<std::string> takeRunTexts() {
  std::vector<std::string> texts;
  texts.swap(runTexts);
  // The host keeps its log too; a batch would pile it up.
  ardanis::clearLog();
  return texts;
}

}  // namespace varnel_cli
