#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "host/cli/cli_options.h"

namespace varnel_cli {

// The columns a manifest may have, named after the options they stand for.
inline constexpr const char* kInputColumn = "input";
inline constexpr const char* kSurfaceColumn = "surface";
inline constexpr const char* kMeshColumn = "mesh";
inline constexpr const char* kColorsColumn = "colors";
inline constexpr const char* kDfColumn = "df";

// One input of a manifest with its partners; a partner the row leaves empty,
// or whose column the manifest lacks, is empty.
struct ManifestRow {
  size_t line = 0;  // in the manifest, from 1
  std::string input, surface, mesh, colors;
  std::vector<float> df;
  std::string problem;  // why the row cannot run; empty when it can
};

// A table of inputs, one row each, tab-separated, its first line naming the
// columns after the options they stand for: input, surface, mesh, colors (or
// colours) and df (numbers separated by blanks or commas). Relative paths are
// taken from the manifest's folder.
struct Manifest {
  std::string path;
  std::vector<std::string> columns;
  std::vector<ManifestRow> rows;

  bool has(const std::string& column) const;
  // How a failure line names a row: "MANIFEST line N".
  std::string rowName(const ManifestRow& row) const;
};

// Reads the manifest of the command line. Throws a UsageError when it cannot
// be read, holds no rows, or its columns are not ones the command takes or
// name what an option of the command line names already. A row that is bad
// on its own only gets its problem.
Manifest readManifest(const Options& options);

}  // namespace varnel_cli
