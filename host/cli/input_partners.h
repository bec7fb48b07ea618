#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "host/cli/cli_options.h"
#include "host/cli/manifest.h"

namespace varnel_cli {

// The partners of each input of a command: its manifest row's where the
// manifest has their column, else the command line's.
class InputPartners {
 public:
  // `manifest` null without --manifest; both outlive this.
  InputPartners(const Options& options, const Manifest* manifest)
      : o_(options), manifest_(manifest) {}

  const std::string& colorsFile(size_t index) const;
  const std::string& meshFile(size_t index) const;
  const std::vector<float>& dfAnswers(size_t index) const;
  // What the dialogs of a run ask for besides the FILE: the colours file and
  // the mesh of an import, in the order they are asked.
  std::vector<std::string> extraDialogPaths(size_t index) const;

  bool fromManifest() const { return manifest_ != nullptr; }
  // Of a manifest: why the row of input `index` cannot run, said with its
  // name (empty when it can), and its name.
  std::string rowProblem(size_t index) const;
  std::string rowName(size_t index) const;
  // The host's current surface for input `index`, when the manifest has a
  // surface column: the row's, or none; false with `problem` when it cannot
  // be opened.
  bool openRowSurface(size_t index, std::string& problem) const;

 private:
  const ManifestRow& row(size_t index) const { return manifest_->rows[index]; }
  bool rowGives(const char* column) const { return manifest_ != nullptr && manifest_->has(column); }

  const Options& o_;
  const Manifest* manifest_;
};

}  // namespace varnel_cli
