// Writes the man page of varnel, made from its --help text.
//   varnel_man_page MANUAL OUTPUT
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/plugin_version.h"
#include "host/cli/command_help.h"

namespace {

// A line of the help text as roff shows it: backslashes and a leading dot or
// quote would be read as requests.
std::string roffLine(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: varnel_man_page MANUAL OUTPUT\n";
    return 2;
  }
  const std::string manual = argv[1];
  std::istringstream help(varnel_cli::helpText(varnel_cli::Command::Help, manual));
  std::ostringstream page;
  page << ".TH VARNEL 1 \"\" \"varnel " << varnel::kPluginVersion << "\" \"User Commands\"\n"
       << ".SH NAME\nvarnel \\- convert cortex-surface files between the Ardanis KT formats and "
          "GIFTI\n";
  std::string line;
  std::getline(help, line);
  page << ".SH SYNOPSIS\n.nf\n" << roffLine(line.substr(line.find("varnel"))) << "\n.fi\n";
  // The help's examples make the last section; its line naming the manual is FILES.
  page << ".SH DESCRIPTION\n.nf\n";
  std::string examples;
  bool inExamples = false;
  while (std::getline(help, line)) {
    if (line == "Examples:") {
      inExamples = true;
    } else if (inExamples && !line.empty()) {
      examples += roffLine(line) + '\n';
    } else {
      inExamples = false;
      page << roffLine(line) << '\n';
    }
  }
  page << ".fi\n.SH FILES\n" << roffLine(manual) << "\n.RS\nthe manual, in a web browser\n.RE\n";
  page << ".SH EXAMPLES\n.nf\n" << examples << ".fi\n";
  std::ofstream out(argv[2], std::ios::binary);
  out << page.str();
  out.close();
  if (!out) {
    std::cerr << "varnel_man_page: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
