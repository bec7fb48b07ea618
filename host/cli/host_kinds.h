#pragma once
#include <string>
#include <vector>

#include "host/cli/shown_fields.h"
#include "host/cli/view_inputs.h"

namespace varnel_cli {

// What varnel does with one host format, beside the plug-in's row of it
// (K/K_kind): the option that opens a file of the kind as a host document,
// and `varnel show` of such a file. The kind's names (word, extension) are
// its row in core/file_kinds.cpp.
struct HostKindRow {
  int fileTypeId;
  const char* documentOption;  // "--surface"
  const char* documentHelp;    // the option's help
  // Opens the file as a user would open it in the host; throws a usage error
  // when it cannot be.
  void (*openDocument)(const std::string& path);
  // Every field into `shown`; false with `problem` when the file cannot be read.
  bool (*show)(const std::string& path, Shown& shown, std::string& problem);
  // What `varnel view` shows of the file, into its part of `in`; a page's
  // notices of what it leaves out into `notices`.
  bool (*view)(const std::string& path, ViewInput& in, std::vector<std::string>& notices,
               std::string& problem);
  // What `export --colors` writes besides the export, written first; null when
  // the kind has no colours.
  const char* exportColoursSuffix = nullptr;
  // Its export writes time series, which --workbench names with a suffix of
  // its own.
  bool exportIsTimeSeries = false;
};

// Each kind's row, in host/cli/K_document.cpp.
const HostKindRow& srfHostKind();
const HostKindRow& mtcHostKind();
const HostKindRow& smpHostKind();
const HostKindRow& poiHostKind();

// Every row, by FileTypeId: a surface is opened before what sits on it.
const std::vector<const HostKindRow*>& hostKindRows();
const HostKindRow* hostKindRow(int fileTypeId);

}  // namespace varnel_cli
