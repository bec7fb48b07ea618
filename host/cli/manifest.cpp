/*
 * Reads a tab-separated table of inputs into a Manifest. The first line that is not blank is the
 * header, and each of its cells is looked up in kColumns, which says whether the command takes the
 * column and where its cells go in a row. A fault of the file or its header throws a UsageError
 * and ends the reading, while a fault of a single row is kept in that row's `problem`, so the
 * other rows can still run.
 */
#include "host/cli/manifest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/file_kinds.h"
#include "host/cli/number_word.h"

namespace fs = std::filesystem;

namespace varnel_cli {
namespace {

// The columns: what each needs of the command, where a path column's cells
// go in the row, and whether the command line gives the same already.
struct Column {
  const char* name;
  bool importOnly;
  // A pointer to the row's text member, which lets readManifest fill every path column with one
  // statement.
  std::string ManifestRow::*path;  // null for df
  bool (*givenOnCommandLine)(const Options&);
};
// The order here is the order in which the error about an unknown column lists them.
const Column kColumns[] = {
    {kInputColumn, false, &ManifestRow::input, [](const Options& o) { return !o.files.empty(); }},
    {kSurfaceColumn, false, &ManifestRow::surface,
     [](const Options& o) { return o.documents.count(varnel::kSRFFileType) != 0; }},
    {kMeshColumn, true, &ManifestRow::mesh, [](const Options& o) { return !o.meshFile.empty(); }},
    {kColorsColumn, true, &ManifestRow::colors,
     [](const Options& o) { return !o.colorsFile.empty(); }},
    {kDfColumn, true, nullptr, [](const Options& o) { return !o.dfAnswers.empty(); }},
};

// The match is exact: case counts and blanks around a name are not trimmed. "colours" becomes
// "colors" here, so the rest of the code knows one spelling.
const Column* columnNamed(const std::string& cell) {
  const std::string name = cell == "colours" ? kColorsColumn : cell;
  for (const Column& c : kColumns) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

// "input, surface, mesh, colors and df"
std::string columnList() {
  std::string list;
  for (size_t k = 0; k < std::size(kColumns); ++k) {
    if (k > 0) list += k + 1 == std::size(kColumns) ? " and " : ", ";
    list += kColumns[k].name;
  }
  return list;
}

// Gives at least one cell, and empty ones keep their place: "a", two tabs and "b" give "a", "" and
// "b", and a tab at the end gives a last empty cell.
std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> found;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    found.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return found;
    start = tab + 1;
  }
}

// Numbers separated by blanks or commas; false for anything else.
bool numbers(const std::string& text, std::vector<float>& out, std::string& bad) {
  // "12, 30" becomes "12  30" and gives 12 and 30. An empty cell gives no numbers and is no
  // failure. Numbers before a bad word stay in `out`.
  std::string spaced = text;
  std::replace(spaced.begin(), spaced.end(), ',', ' ');
  std::istringstream words(spaced);
  std::string word;
  while (words >> word) {
    const std::optional<float> value = finiteNumber(word);
    if (!value) {
      bad = word;
      return false;
    }
    out.push_back(*value);
  }
  return true;
}

std::string fromManifest(const fs::path& folder, const std::string& cell) {
  // An empty cell must stay empty: joined to the folder it would name the folder, and a missing
  // partner would look like a given one.
  if (cell.empty()) return cell;
  const fs::path path(cell);
  return path.is_absolute() ? cell : (folder / path).string();
}

}  // namespace

bool Manifest::has(const std::string& column) const {
  return std::find(columns.begin(), columns.end(), column) != columns.end();
}

std::string Manifest::rowName(const ManifestRow& row) const {
  return path + " line " + std::to_string(row.line);
}

Manifest readManifest(const Options& o) {
  Manifest manifest;
  manifest.path = o.manifestFile;
  // Binary, so that line ends arrive alike on every platform; the '\r' of a Windows line end is
  // taken off below.
  std::ifstream in(o.manifestFile, std::ios::binary);
  // Some systems open a folder as a stream and fail only at the first read, hence the second test.
  if (!in || fs::is_directory(o.manifestFile)) {
    throw UsageError("cannot read the manifest " + o.manifestFile);
  }
  const fs::path folder = fs::path(o.manifestFile).parent_path();
  std::string line;
  size_t number = 0;
  bool header = true;
  std::vector<const Column*> columns;  // of the header, in its order
  while (std::getline(in, line)) {
    // Blank lines count too, so that the number in a failure line is the one an editor shows.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line of nothing but tabs is also blank here, not a row without an input.
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    const std::vector<std::string> row = cells(line);
    if (header) {
      header = false;
      for (const std::string& cell : row) {
        const Column* column = columnNamed(cell);
        if (column == nullptr) {
          throw UsageError(o.manifestFile + ": unknown column '" + cell + "'; the columns are " +
                           columnList());
        }
        const std::string name = column->name;
        if (column->importOnly && o.command != Command::Import) {
          throw UsageError(o.manifestFile + ": the column " + name + " goes with import");
        }
        // Compared by the name from kColumns, so "colors" and "colours" in one header are two of
        // the same column.
        if (manifest.has(name)) throw UsageError(o.manifestFile + ": two columns " + name);
        if (column->givenOnCommandLine(o)) {
          throw UsageError(o.manifestFile + ": its column " + name +
                           " and the command line both give it");
        }
        manifest.columns.push_back(name);
        columns.push_back(column);
      }
      if (!manifest.has(kInputColumn)) throw UsageError(o.manifestFile + ": no column input");
      // Documents on the host's surface would go with the first row's.
      if (manifest.has(kSurfaceColumn) &&
          o.documents.size() > o.documents.count(varnel::kSRFFileType)) {
        // A surface on the command line was already refused with this column, so what remains in
        // `documents` at this point are the others.
        throw UsageError(
            o.manifestFile +
            ": with a column surface, --mtc, --smp and --poi have no surface to go on");
      }
      continue;
    }
    ManifestRow r;
    r.line = number;
    // Of several faults a row keeps the first one found; the later tests write `problem` only
    // while it is empty.
    if (row.size() > manifest.columns.size()) {
      r.problem = std::to_string(row.size()) + " cells for " +
                  std::to_string(manifest.columns.size()) + " columns";
    }
    // Cells a row leaves off at its end are empty.
    for (size_t k = 0; k < columns.size() && k < row.size(); ++k) {
      const Column& column = *columns[k];
      const std::string& cell = row[k];
      if (column.path != nullptr) r.*column.path = fromManifest(folder, cell);
      std::string bad;
      // numbers stands before the test of `problem`, so the df values are read even for a row that
      // already has one.
      if (column.path == nullptr && !numbers(cell, r.df, bad) && r.problem.empty()) {
        r.problem = "its df '" + cell + "' holds '" + bad + "', not a number";
      }
    }
    if (r.input.empty() && r.problem.empty()) r.problem = "no input";
    manifest.rows.push_back(std::move(r));
  }
  // getline stops at the end of the file and at a read error alike; bad() tells the error, so a
  // table cut short is not taken as whole.
  if (in.bad()) throw UsageError("cannot read the manifest " + o.manifestFile);
  // Still empty when the file held nothing but blank lines, as a header without input was refused
  // above.
  if (manifest.columns.empty()) throw UsageError(o.manifestFile + ": no column input");
  if (manifest.rows.empty()) throw UsageError(o.manifestFile + ": no rows");
  return manifest;
}

}  // namespace varnel_cli
