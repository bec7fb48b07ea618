/*
 * Builds the list of host parameters for one run from the command line's options, and hands such a
 * list to the host. runParameters() picks the set by command, passing exec on to execParameters(),
 * which guesses integer or text from each value. Nothing reaches the host until
 * setHostParameters() is called with the result.
 */
#include "host/cli/run_parameters.h"

#include <cerrno>
#include <cstdlib>

#include "core/varnel_parameters.h"
#include "gifti/gifti_encoding.h"
#include "host/stand_in/ardanis_host.h"
#include "hostapi/output_folder_parameter.h"
#include "kinds/export_choices.h"

namespace varnel_cli {
namespace {

// Collects parameters through chained calls, in call order. A flag is stored as the integer 1 or
// 0. take() moves the list out, so it comes last.
class Parameters {
 public:
  Parameters& number(const std::string& name, int value) {
    list_.push_back({name, false, value, ""});
    return *this;
  }
  Parameters& flag(const std::string& name, bool value) { return number(name, value ? 1 : 0); }
  Parameters& text(const std::string& name, const std::string& value) {
    list_.push_back({name, true, 0, value});
    return *this;
  }
  HostParameters take() { return std::move(list_); }

 private:
  HostParameters list_;
};

void common(Parameters& p, const char* command, const Options& o, const RunFacts& facts) {
  p.text("Command", command)
      .number("FileTypeId", facts.fileTypeId)
      .flag("UseCurrentFile", o.current)
      .number(varnel::kNameWriteFailureParameter, 1);
}

}  // namespace

HostParameters runParameters(const Options& o, const RunFacts& facts) {
  Parameters p;
  switch (o.command) {
    case Command::Print:
      common(p, "Print", o, facts);
      p.flag("PrintToLog", o.toLog).flag("PrintToFile", o.toFile);
      break;
    case Command::Export:
      common(p, "Export", o, facts);
      p.flag("DoExportColors", o.exportColors).flag("DoBinaryExport", o.binary);
      if (o.encoding) {
        p.number(varnel::kExportEncodingParameter, varnel::parameterOfEncoding(*o.encoding));
      }
      // Parameters the host never sends: set only when asked for.
      if (!o.structure.empty()) p.text(varnel::kStructureParameter, o.structure);
      if (o.denseLabels) p.number(varnel::kDenseLabelsParameter, 1);
      if (!o.timeSeriesSuffix.empty())
        p.text(varnel::kTimeSeriesSuffixParameter, o.timeSeriesSuffix);
      break;
    case Command::Import:
      p.text("Command", "Import")
          .number("FileTypeId", facts.fileTypeId)
          .flag("PrintToLogtab", o.report)
          .flag("OpenInARKT", o.open)
          .flag("ReverseWinding", o.reverseWinding)
          .flag("AddColorsFile", facts.colorsFile)
          .number(varnel::kNameWriteFailureParameter, 1)
          .number(varnel::kNameQuestionedMapParameter, 1);
      break;
    case Command::Exec:
      // Returns at once, so exec gets its own assignments and nothing else, not even the output
      // folder added below.
      return execParameters(o);
    case Command::Help:
    case Command::Version:
    case Command::Info:
    case Command::Show:
    case Command::View:
      break;
  }
  if (!facts.outputFolder.empty()) p.text(varnel::kOutputFolderParameter, facts.outputFolder);
  return p.take();
}

HostParameters execParameters(const Options& o) {
  Parameters p;
  for (const auto& [name, value] : o.assignments) {
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(value.c_str(), &end, 10);
    // "12" and "-3" become integers; "12a", "1.5" and an empty value stay text. So does
    // "3000000000", which is beyond int: a 64-bit long is caught by the range test, a 32-bit one
    // by ERANGE, for which errno is cleared above. The lower bound is written as a subtraction
    // because 2147483648 does not fit a 32-bit long.
    if (!value.empty() && *end == '\0' && errno != ERANGE && number >= -2147483647L - 1 &&
        number <= 2147483647L) {
      p.number(name, static_cast<int>(number));
    } else {
      p.text(name, value);
    }
  }
  return p.take();
}

void setHostParameters(const HostParameters& parameters) {
  // Without this, a parameter that only the previous run set would still hold in this one.
  ardanis::clearParameters();
  for (const HostParameter& parameter : parameters) {
    if (parameter.isText) {
      ardanis::setStringParameter(parameter.name, parameter.text);
    } else {
      ardanis::setIntParameter(parameter.name, parameter.number);
    }
  }
}

}  // namespace varnel_cli
