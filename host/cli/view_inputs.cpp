/*
 * Reads the files of one page request and joins them into one ViewData. A first pass turns each
 * file into a ViewInput by its extension or, for GIFTI, by what its arrays hold. The surface is
 * then picked out, because the rest can be checked only against its vertex count. A last pass
 * moves maps and time courses into the page's data and turns patches into per-vertex numbers. A
 * bad file is reported and skipped, so one run can name several before the result comes back
 * false.
 */
#include "host/cli/view_inputs.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <utility>

#include "core/file_kinds.h"
#include "core/text_format.h"
#include "gifti/gifti_classification.h"
#include "host/cli/dialog_file.h"
#include "host/cli/host_documents.h"
#include "host/cli/host_kinds.h"
#include "host/cli/input_kinds.h"

namespace varnel_cli {
namespace {

using Input = ViewInput;

// Fills the one optional of `in` that matches the arrays. It is made before its conversion runs,
// so after a failure it may be half filled; the caller then drops the whole input.
bool readGifti(Input& in, std::vector<std::string>& notices, std::string& problem) {
  varnel::GiftiFileRead read;
  if (!readGiftiFile(in.file, read, problem)) return false;
  const gifti_image& image = *read.image;
  switch (varnel::classifyGiftiImage(image)) {
    case varnel::GiftiImportKind::Surface:
      in.surface.emplace();
      return viewSurfaceImage(image, in.file, *in.surface, problem);
    case varnel::GiftiImportKind::TimeCourse:
      in.timeCourse.emplace();
      return viewTimeCourseImage(image, in.file, *in.timeCourse, notices, problem);
    case varnel::GiftiImportKind::SurfaceMap:
      in.maps.emplace();
      return viewMapsImage(image, in.file, *in.maps, notices, problem);
    case varnel::GiftiImportKind::Patches:
      in.patches.emplace();
      // The patch conversion is not handed the file name, so the name is set here.
      in.patches->file = in.file;
      return viewPatchesImage(image, *in.patches, problem);
    case varnel::GiftiImportKind::Unsupported:
      break;
  }
  // The problem texts start with a verb because the report puts the file name and a colon before
  // them.
  problem = "holds no point set, time series, statistic or label array to show";
  return false;
}

bool readInput(Input& in, std::vector<std::string>& notices, std::string& problem) {
  const varnel::FileKindNames* kind = kindOfExtension(in.file, true);
  if (kind == nullptr) {
    problem = notOfTheKinds(true);
    return false;
  }
  if (kind->fileTypeId == varnel::kGiftiFileType) return readGifti(in, notices, problem);
  const HostKindRow* row = hostKindRow(kind->fileTypeId);
  // A kind without a row fails with `problem` still empty; readViewInputs then reports "cannot be
  // read".
  return row != nullptr && row->view(in.file, in, notices, problem);
}

std::string valuesMismatch(int32_t vertexCount, const ViewSurface& surface) {
  return "holds values for " + std::to_string(vertexCount) + " vertices, but the surface " +
         surface.file + " has " + std::to_string(surface.vertexCount);
}

// The patches as per-vertex numbers on the surface; `problem` when they do
// not lie on it.
bool placePatches(const ViewPatchList& list, bool fromHostFile, const ViewSurface& surface,
                  ViewPatches& patches, std::string& problem) {
  // A list by node indices has no vertex count to compare, so for it the range check on each
  // vertex below is the one test.
  if (!list.byNodes && list.vertexCount != surface.vertexCount) {
    problem = fromHostFile ? "is for a surface of " + std::to_string(list.vertexCount) +
                                 " vertices, but the surface " + surface.file + " has " +
                                 std::to_string(surface.vertexCount)
                           : valuesMismatch(list.vertexCount, surface);
    return false;
  }
  patches.file = list.file;
  patches.patches = list.patches;
  patches.labels.assign(static_cast<size_t>(surface.vertexCount), 0.0f);
  for (size_t p = 0; p < list.vertices.size(); ++p) {
    // Numbers start at 1 because 0 marks a vertex without a patch. A vertex in the first and third
    // patches gets 1, then 3, and keeps 3.
    const float number = static_cast<float>(p + 1);
    for (int32_t v : list.vertices[p]) {
      // Needed even when the counts agree, since the vertex is about to index `labels`. On failure
      // `patches` stays partly filled, and the caller discards it.
      if (v < 0 || v >= surface.vertexCount) {
        problem = "the patch \"" + list.patches[p].name + "\" names vertex " + std::to_string(v) +
                  ", which the surface " + surface.file + " of " +
                  std::to_string(surface.vertexCount) + " vertices does not have";
        return false;
      }
      patches.labels[static_cast<size_t>(v)] = number;
    }
  }
  return true;
}

bool coloursOn(const std::string& file, const ViewSurface& surface, std::vector<uint8_t>& rgba,
               std::string& problem) {
  problem = dialogFileProblem(file, varnel::fileKind(varnel::kGiftiFileType).extension);
  if (!problem.empty()) return false;
  varnel::GiftiFileRead read;
  return readGiftiFile(file, read, problem) &&
         viewSurfaceColours(*read.image, surface.vertexCount, rgba, problem);
}

}  // namespace

int32_t viewFramesKept(const std::string& file, const char* what, int32_t frames,
                       int32_t vertexCount, std::vector<std::string>& notices) {
  // Keeps a vertex count of zero out of the division below; a negative frame count comes back as
  // 0.
  if (frames <= 0 || vertexCount <= 0) return std::max(frames, 0);
  // For 163842 vertices, 16777216 / 163842 gives 102 whole frames, so a course of 300 volumes
  // keeps 102 and adds a notice. At least one frame is kept, even when it alone exceeds the limit.
  const size_t fit = std::max<size_t>(kViewValueLimit / static_cast<size_t>(vertexCount), 1);
  const int32_t kept = static_cast<int32_t>(std::min(static_cast<size_t>(frames), fit));
  if (kept < frames) {
    notices.push_back(file + ": the page holds " + what + " 1 to " + std::to_string(kept) + " of " +
                      std::to_string(frames) + ", " + std::to_string(kViewValueLimit) +
                      " values at most of one file");
  }
  return kept;
}

// `values` must not point into `to`, which may move its storage as it grows. Only the new values
// are checked, from the old size on.
void appendViewFrame(std::vector<float>& to, const float* values, size_t count) {
  const size_t at = to.size();
  to.insert(to.end(), values, values + count);
  for (size_t i = at; i < to.size(); ++i) {
    if (!std::isfinite(to[i])) to[i] = 0.0f;
  }
}

bool readViewInputs(const std::vector<std::string>& files, const std::string& coloursFile,
                    ViewData& data) {
  bool ok = true;
  // Reports and marks the result as failed but does not stop, so the loops go on to the next file.
  auto fail = [&ok](const std::string& file, const std::string& problem) {
    std::cerr << "varnel: " << file << ": " << problem << '\n';
    ok = false;
  };
  std::vector<Input> inputs;
  for (const std::string& file : files) {
    const std::string refused = dialogFileProblem(file, "");
    if (!refused.empty()) {
      std::cerr << "varnel: " << refused << '\n';
      ok = false;
      continue;
    }
    Input in;
    in.file = file;
    std::string problem;
    if (!readInput(in, data.notices, problem)) {
      fail(file, problem.empty() ? "cannot be read" : problem);
      continue;
    }
    // Only inputs read in full get here; later passes rely on that.
    inputs.push_back(std::move(in));
  }

  // Points into `inputs`, which must not grow from here on.
  const Input* surfaceInput = nullptr;
  for (const Input& in : inputs) {
    if (!in.surface) continue;
    // Such a surface is not taken as the page's, so a later file can still be; the result is false
    // all the same.
    if (in.surface->vertexCount == 0 || in.surface->triangles.empty()) {
      fail(in.file, "holds no triangles to draw");
    } else if (surfaceInput != nullptr) {
      fail(in.file, "a page shows one surface, and " + surfaceInput->file + " is given before it");
    } else {
      surfaceInput = &in;
    }
  }
  if (surfaceInput == nullptr) {
    // After an earlier report this message could mislead: the surface may have been given but not
    // read.
    if (ok) {
      const varnel::FileKindNames& srf = varnel::fileKind(varnel::kSRFFileType);
      std::cerr << "varnel: no surface given: view takes one " << srf.extension << " or "
                << srf.giftiSuffix << " file with what belongs to it\n";
    }
    return false;
  }
  // The checks below measure against this copy, whose vertex count stays fixed while its colours
  // are filled in. Colours that fail do not end the run, so the other files are still checked.
  data.surface = *surfaceInput->surface;
  const ViewSurface& surface = data.surface;
  if (!coloursFile.empty()) {
    std::string problem;
    if (!coloursOn(coloursFile, surface, data.surface.colours, problem)) fail(coloursFile, problem);
  }

  for (Input& in : inputs) {
    if (in.surface) continue;
    std::string problem;
    if (in.patches) {
      ViewPatches patches;
      const bool fromHostFile = varnel::hostKindOfPath(in.file, false) != nullptr;
      if (placePatches(*in.patches, fromHostFile, surface, patches, problem)) {
        data.patches.push_back(std::move(patches));
      } else {
        fail(in.file, problem);
      }
      continue;
    }
    // What is neither surface nor patches must hold maps or a time course. The cast is needed
    // because the two types share only their base, and a conditional expression needs one common
    // type.
    ViewFrames& frames = in.maps ? static_cast<ViewFrames&>(*in.maps) : *in.timeCourse;
    if (frames.vertexCount != surface.vertexCount) {
      fail(in.file, valuesMismatch(frames.vertexCount, surface));
      continue;
    }
    if (in.maps) data.maps.push_back(std::move(*in.maps));
    if (in.timeCourse) data.timeCourses.push_back(std::move(*in.timeCourse));
  }
  // `data` may be partly filled when this is false; runView then writes no page.
  return ok;
}

}  // namespace varnel_cli
