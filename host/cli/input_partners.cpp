/*
 * Chooses, for each input, between the values of its manifest row and those of the command line.
 * The choice goes by column: a column the manifest has replaces the option for every row. Row
 * checks and the opening of a row's surface build on the same rows and report problems under the
 * row's name.
 */
#include "host/cli/input_partners.h"

#include "core/file_kinds.h"
#include "host/cli/dialog_file.h"
#include "host/stand_in/ardanis_host_srf.h"

namespace varnel_cli {

const std::string& InputPartners::colorsFile(size_t index) const {
  // An empty cell counts as given, so it means no colours file and does not fall back to the
  // option.
  return rowGives(kColorsColumn) ? row(index).colors : o_.colorsFile;
}

const std::string& InputPartners::meshFile(size_t index) const {
  return rowGives(kMeshColumn) ? row(index).mesh : o_.meshFile;
}

const std::vector<float>& InputPartners::dfAnswers(size_t index) const {
  return rowGives(kDfColumn) ? row(index).df : o_.dfAnswers;
}

std::vector<std::string> InputPartners::extraDialogPaths(size_t index) const {
  std::vector<std::string> paths;
  if (o_.command != Command::Import) return paths;
  if (!colorsFile(index).empty()) paths.push_back(colorsFile(index));
  if (!meshFile(index).empty()) paths.push_back(meshFile(index));
  return paths;
}

std::string InputPartners::rowProblem(size_t index) const {
  if (manifest_ == nullptr) return "";
  const ManifestRow& r = row(index);
  // The row's own problem comes first, then surface, mesh and colours; each check runs only while
  // none is found, so the first one is reported.
  std::string problem = r.problem;
  const std::string srf = varnel::fileKind(varnel::kSRFFileType).extension;
  const std::string gii = varnel::fileKind(varnel::kGiftiFileType).extension;
  if (problem.empty() && !r.surface.empty()) problem = dialogFileProblem(r.surface, srf);
  if (problem.empty() && !r.mesh.empty()) problem = dialogFileProblem(r.mesh, srf);
  if (problem.empty() && !r.colors.empty()) problem = dialogFileProblem(r.colors, gii);
  return problem.empty() ? "" : manifest_->rowName(r) + ": " + problem;
}

std::string InputPartners::rowName(size_t index) const {
  return manifest_ != nullptr ? manifest_->rowName(row(index)) : "";
}

bool InputPartners::openRowSurface(size_t index, std::string& problem) const {
  if (!rowGives(kSurfaceColumn)) return true;
  const ManifestRow& r = row(index);
  // Closing first keeps the surface of an earlier row from serving this one, also when the cell is
  // empty or the opening fails.
  ardanis::closeSurface();
  if (r.surface.empty()) return true;
  std::string error;
  if (ardanis::openSurface(r.surface, error)) return true;
  problem = manifest_->rowName(r) + ": cannot open the surface " + r.surface + ": " + error;
  return false;
}

}  // namespace varnel_cli
