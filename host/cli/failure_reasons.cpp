#include "host/cli/failure_reasons.h"

#include <algorithm>

#include "core/file_kinds.h"

namespace varnel_cli {
namespace {

// The plug-in's failure texts, one line each; "*" stands for any text (a
// path, a number, a problem).
struct FailureText {
  std::string pattern;
  ReasonRank rank;
};

// A text that names a kind by its extension ("Error while reading *.mtc file.").
std::string withExtension(const char* before, varnel::FileTypeId kind, const char* after) {
  return before + std::string(varnel::fileKind(kind).extension) + after;
}

const std::vector<FailureText>& failureTexts() {
  static const std::vector<FailureText> texts = {
      // Every run and every dialog.
      {"Can not execute this plugin - Ardanis KT version 2.2 or higher required.",
       ReasonRank::Specific},
      {"Varnel: the command stopped on an internal error: *", ReasonRank::Specific},
      {"The output folder is longer than the * bytes the plug-in takes.", ReasonRank::Specific},
      {"No * was selected. Procedure finished.", ReasonRank::Specific},
      // Reading the host's files and objects.
      {"SRF file version is not supported", ReasonRank::Specific},
      {"Triangle * names vertex *, but the * has * vertices.", ReasonRank::Specific},
      {"The current surface has * vertices and * triangles.", ReasonRank::Specific},
      {"The current surface comes without its *", ReasonRank::Specific},
      {"Error while reading surface file *.", ReasonRank::Reading},
      {"Reading of surface file did not succeed.", ReasonRank::Closing},
      {"File could not be accessed. Please check if it is opened in other programs.",
       ReasonRank::Specific},
      {"Could not get current mesh time course (MTC). *", ReasonRank::Specific},
      {"The host's mesh time course has * vertices and * volumes.", ReasonRank::Specific},
      {"The * mesh time course has no value table.", ReasonRank::Specific},
      {"The * mesh time course has no values for vertex *.", ReasonRank::Specific},
      {"There is not enough memory for the host's mesh time course.", ReasonRank::Specific},
      {"There is not enough memory for * values.", ReasonRank::Specific},
      {withExtension("Error while reading *", varnel::kMTCFileType, " file."), ReasonRank::Reading},
      {"Reading of mesh time course (MTC) file did not succeed.", ReasonRank::Closing},
      {"The host holds * maps of * vertices, which no surface map file can.", ReasonRank::Specific},
      {"The host handed out map * without its values or name.", ReasonRank::Specific},
      {"The host gave no room for map *.", ReasonRank::Specific},
      {"Error while reading SMP data", ReasonRank::Reading},
      {"Reading of surface map did not succeed.", ReasonRank::Closing},
      {withExtension("Error while reading *", varnel::kPOIFileType, " file."), ReasonRank::Reading},
      {"Reading of patch of interest did not succeed.", ReasonRank::Closing},
      // Export.
      {"Export to GIfTI format did not succeed.", ReasonRank::Closing},
      {"Export Color Label Table to GIfTI format did not succeed.", ReasonRank::Closing},
      {"The anatomical structure '*' is not one Workbench knows.", ReasonRank::Specific},
      {"The time-series suffix '*' is no GIFTI file suffix such as .func.gii.",
       ReasonRank::Specific},
      {"The patch lists are shorter than their counts.", ReasonRank::Specific},
      {"The patches name no mesh size (NrOfMeshVertices *): a label for every vertex needs it.",
       ReasonRank::Specific},
      {"Vertex * of patch * lies outside the * vertices of the mesh.", ReasonRank::Specific},
      // Import.
      {"GIFTI file *, *", ReasonRank::Specific},
      {"The GIFTI file * could not be read.", ReasonRank::Reading},
      {"GIfTI filetype not supported (check INTENT code by making headerdump).",
       ReasonRank::Specific},
      {"GIFTI surface not imported: *", ReasonRank::Specific},
      {"GIFTI time series not imported: *", ReasonRank::Specific},
      {"GIFTI surface map not imported: *", ReasonRank::Specific},
      {"GIFTI label data not imported: *", ReasonRank::Specific},
      {"Number of mesh vertices not determined.", ReasonRank::Specific},
      {"Distribution parameters missing.", ReasonRank::Specific},
      {"Distribution parameter * of DataArray * is not a usable number: '*'", ReasonRank::Specific},
      {"The answer * for distribution parameter * is not usable.", ReasonRank::Specific},
      {"The number of vertices of the time series is not equal to number of vertices in surface. "
       "Process terminated.",
       ReasonRank::Specific},
      {"The number of vertices of the map is not equal to number of vertices in surface. Process "
       "terminated.",
       ReasonRank::Specific},
      {"The host's new mesh time course has * vertices and * volumes instead of * and *.",
       ReasonRank::Specific},
      {"The host did not create the mesh time course.", ReasonRank::Specific},
      {"The mesh time course holds fewer values than its counts announce.", ReasonRank::Specific},
      {"The surface maps do not hold a value for every vertex.", ReasonRank::Specific},
      {"Mesh time course file (MTC) could not be loaded on current surface file (SRF).",
       ReasonRank::Specific},
      {"Surface map (SMP) could not be loaded on current surface (SRF).", ReasonRank::Specific},
      {"Patch of interest (POI) could not be loaded on current surface (SRF).",
       ReasonRank::Specific},
      {"No label data found in GIFTI file! Cannot convert to POI.", ReasonRank::Specific},
      {"Vertex * of the label data lies beyond the * vertices of the surface. Cannot convert to "
       "POI.",
       ReasonRank::Specific},
      {"SRF file not saved: *", ReasonRank::Closing},
      {"MTC file not saved: *", ReasonRank::Closing},
      {"The MTC file name * is longer than the * bytes the host keeps of it.",
       ReasonRank::Specific},
      {"SMP file not saved: *", ReasonRank::Closing},
      {"POI file not saved: *", ReasonRank::Closing},
      // Header reports.
      {"Error while printing * header data to ascii", ReasonRank::Closing},
      {"Error while reading GIfTI file *.", ReasonRank::Reading},
  };
  return texts;
}

// Whether text matches pattern, "*" taking any text (the empty one too).
bool matches(const char* pattern, const char* text) {
  if (*pattern == '\0') return *text == '\0';
  if (*pattern == '*') {
    for (const char* rest = text;; ++rest) {
      if (matches(pattern + 1, rest)) return true;
      if (*rest == '\0') return false;
    }
  }
  return *pattern == *text && matches(pattern + 1, text + 1);
}

}  // namespace

ReasonRank reasonRank(const std::string& text) {
  for (const FailureText& failure : failureTexts()) {
    if (matches(failure.pattern.c_str(), text.c_str())) return failure.rank;
  }
  return ReasonRank::None;
}

std::string mostSpecificReason(const std::vector<std::string>& texts) {
  const std::string* best = nullptr;
  ReasonRank bestRank = ReasonRank::None;
  for (const std::string& text : texts) {
    const ReasonRank rank = reasonRank(text);
    if (rank > bestRank) {
      best = &text;
      bestRank = rank;
    }
  }
  if (best != nullptr) return *best;
  return texts.empty() ? std::string() : texts.back();
}

namespace {
const char* const kNoImportText =
    "GIfTI filetype not supported (check INTENT code by making headerdump).";
}  // namespace

bool hintNamesIntents(const std::string& reason) { return reason == kNoImportText; }

std::string reasonHint(const std::string& reason, const HintFacts& facts) {
  if (!facts.hasSurface &&
      reason.rfind("The number of vertices of the time series is not equal", 0) == 0) {
    return "a time-course import needs the surface it belongs to: --surface FILE";
  }
  if (!facts.hasSurface && reason.rfind("The number of vertices of the map is not equal", 0) == 0) {
    return "a surface-map import needs the surface it belongs to: --surface FILE";
  }
  if (facts.questionWithoutTerminal && reason == "Distribution parameters missing.") {
    if (facts.terminalWithheld) {
      return "a parallel batch cannot ask for the degrees of freedom on the terminal: give them "
             "with --df";
    }
    return "give the degrees of freedom with --df";
  }
  if (reason == kNoImportText) {
    std::string held;
    for (const std::string& intent : facts.intents) {
      held += (held.empty() ? "" : ", ") + intent;
    }
    return "its arrays hold " + (held.empty() ? std::string("no intent") : held) +
           "; an import takes NIFTI_INTENT_POINTSET, NIFTI_INTENT_TIME_SERIES, a statistic "
           "(NIFTI_INTENT_CORREL to NIFTI_INTENT_LOGPVAL) or NIFTI_INTENT_LABEL; varnel print " +
           facts.file + " shows them";
  }
  return "";
}

}  // namespace varnel_cli
