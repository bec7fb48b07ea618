#include "host/cli/view_inputs.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>

#include "core/code_page.h"
#include "core/file_kinds.h"
#include "core/text_format.h"
#include "gifti/gifti_classification.h"
#include "gifti/gifti_read.h"
#include "host/cli/dialog_file.h"
#include "host/cli/host_documents.h"
#include "mtc/gifti_mtc_input.h"
#include "poi/gifti_poi_input.h"
#include "smp/distribution_metadata.h"
#include "smp/gifti_smp_input.h"
#include "smp/map_types.h"
#include "srf/gifti_srf_input.h"
#include "srf/label_colors.h"

namespace varnel_cli {
namespace {

// Host texts are in its code page unless they are UTF-8 already; the page is UTF-8.
std::string pageText(const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const size_t length = varnel::nextUtf8(text, at, c);
    if (length == 0) return varnel::cp1252ToUtf8(text);
    at += length;
  }
  return text;
}

ViewColour rgbOf(const varnel::RGBBytes& c) { return {c.red, c.green, c.blue}; }

uint8_t channel(float fraction) {
  if (!(fraction > 0.0f)) return 0;
  return fraction >= 1.0f ? 255 : static_cast<uint8_t>(std::lround(fraction * 255.0f));
}

// A vertex's colour from its host colour code, as the host draws it.
void putColour(int32_t code, const varnel::RGBAColor& convex, const varnel::RGBAColor& concave,
               uint8_t* rgba) {
  if (code >= varnel::kDirectColorBase) {
    const int32_t rgb = code - varnel::kDirectColorBase;
    rgba[0] = static_cast<uint8_t>((rgb >> 16) & 0xFF);
    rgba[1] = static_cast<uint8_t>((rgb >> 8) & 0xFF);
    rgba[2] = static_cast<uint8_t>(rgb & 0xFF);
  } else {
    const varnel::RGBAColor& c = code == 1 ? concave : convex;
    rgba[0] = channel(c.red);
    rgba[1] = channel(c.green);
    rgba[2] = channel(c.blue);
  }
  rgba[3] = 255;
}

// The colour of an uncoloured vertex of a GIFTI surface: the page's own grey.
constexpr uint8_t kPlainGrey = 200;

std::vector<uint8_t> coloursOfCodes(const int32_t* codes, size_t count,
                                    const varnel::RGBAColor& convex,
                                    const varnel::RGBAColor& concave) {
  std::vector<uint8_t> rgba(count * 4);
  for (size_t v = 0; v < count; ++v) putColour(codes[v], convex, concave, &rgba[4 * v]);
  return rgba;
}

std::vector<uint8_t> coloursOfDirectCodes(const std::vector<int32_t>& codes) {
  std::vector<uint8_t> rgba(codes.size() * 4, kPlainGrey);
  const varnel::RGBAColor none;
  for (size_t v = 0; v < codes.size(); ++v) {
    if (codes[v] != 0) putColour(codes[v], none, none, &rgba[4 * v]);
    rgba[4 * v + 3] = 255;
  }
  return rgba;
}

// How many frames of `vertexCount` values a page keeps of `frames`: those
// within kViewValueLimit, and always the first.
int32_t framesKept(int32_t frames, int32_t vertexCount) {
  if (frames <= 0 || vertexCount <= 0) return std::max(frames, 0);
  const size_t fit = std::max<size_t>(kViewValueLimit / static_cast<size_t>(vertexCount), 1);
  return static_cast<int32_t>(std::min(static_cast<size_t>(frames), fit));
}

// Say what a page leaves out of a file.
void noteKept(ViewData& data, const std::string& file, const char* what, int32_t kept,
              int32_t total) {
  if (kept >= total) return;
  data.notices.push_back(file + ": the page holds " + what + " 1 to " + std::to_string(kept) +
                         " of " + std::to_string(total) + ", " + std::to_string(kViewValueLimit) +
                         " values at most of one file");
}

// Copies the values of a frame; a value that is no finite number shows as 0.
void appendFrame(std::vector<float>& to, const float* values, size_t count) {
  const size_t at = to.size();
  to.insert(to.end(), values, values + count);
  for (size_t i = at; i < to.size(); ++i) {
    if (!std::isfinite(to[i])) to[i] = 0.0f;
  }
}

// A file as read, before the surface it must belong to is known.
struct Input {
  std::string file;
  varnel::FileTypeId kind = varnel::kGiftiFileType;
  int32_t vertexCount = 0;  // the vertices the file's values are for
  std::optional<ViewSurface> surface;
  std::vector<int32_t> colourCodes;  // a GIFTI surface's label-table colours; empty: none
  std::optional<ViewMaps> maps;
  std::optional<ViewTimeCourse> timeCourse;
  // Patches: the records and, from GIFTI, whether their vertices are node
  // indices (else positions, as many as the surface has vertices).
  std::vector<varnel::POIRecord> patchRecords;
  bool fromGifti = false;
  bool sparse = false;
};

ViewSurface surfaceOf(const std::string& file, const varnel::SRFFile& m) {
  ViewSurface s;
  s.file = file;
  s.vertexCount = m.NrOfVertices;
  const size_t n = static_cast<size_t>(std::max(m.NrOfVertices, 0));
  s.points.resize(3 * n);
  for (size_t v = 0; v < n; ++v) {
    s.points[3 * v] = m.VertexX[v];
    s.points[3 * v + 1] = m.VertexY[v];
    s.points[3 * v + 2] = m.VertexZ[v];
  }
  s.triangles.assign(m.Triangles.begin(), m.Triangles.end());
  s.colours = coloursOfCodes(m.VertexColors.data(), n, m.ConvexColor, m.ConcaveColor);
  return s;
}

ViewMaps mapsOf(const std::string& file, const varnel::SMPFile& m, ViewData& data) {
  ViewMaps maps;
  maps.file = file;
  maps.framesInFile = static_cast<int32_t>(m.Maps.size());
  const int32_t kept = framesKept(maps.framesInFile, m.NrOfVertices);
  noteKept(data, file, "maps", kept, maps.framesInFile);
  const size_t n = static_cast<size_t>(std::max(m.NrOfVertices, 0));
  const bool secondColours = m.FileVersion >= 4;
  for (int32_t k = 0; k < kept; ++k) {
    const varnel::SMPMap& from = m.Maps[static_cast<size_t>(k)];
    ViewMap map;
    map.name = pageText(from.MapName);
    const std::string report = varnel::reportNameOfMapType(from.MapType);
    map.statistic = report != "Unknown" ? report : varnel::intentNameOfMapType(from.MapType);
    map.parameterCount = varnel::parameterCountOfMapType(from.MapType);
    map.df1 = from.DF1;
    map.df2 = from.DF2;
    map.thresholdMin = from.ThresholdMin;
    map.thresholdMax = from.ThresholdMax;
    map.critical = rgbOf(from.CriticalValueColor);
    map.maximum = rgbOf(from.MaximumValueColor);
    // A file before version 4 has one pair of colours, for both signs.
    map.criticalNegative =
        rgbOf(secondColours ? from.CriticalValueColor2 : from.CriticalValueColor);
    map.maximumNegative = rgbOf(secondColours ? from.MaximumValueColor2 : from.MaximumValueColor);
    maps.maps.push_back(std::move(map));
    appendFrame(maps.values, from.Data.data(), n);
  }
  return maps;
}

ViewTimeCourse timeCourseOf(const std::string& file, const varnel::MTCFile& m, ViewData& data) {
  ViewTimeCourse course;
  course.file = file;
  course.tr = m.TR;
  course.framesInFile = m.NrOfVolumes;
  const int32_t kept = framesKept(m.NrOfVolumes, m.NrOfVertices);
  noteKept(data, file, "volumes", kept, m.NrOfVolumes);
  const size_t n = static_cast<size_t>(std::max(m.NrOfVertices, 0));
  for (int32_t v = 0; v < kept; ++v) {
    const float* values = varnel::mtcVolume(m, static_cast<size_t>(v));
    if (values != nullptr) appendFrame(course.values, values, n);
  }
  return course;
}

bool readGifti(Input& in, ViewData& data, std::string& problem) {
  in.fromGifti = true;
  varnel::GiftiFileRead read;
  if (!readGiftiFile(in.file, read, problem)) return false;
  const gifti_image& image = *read.image;
  switch (varnel::classifyGiftiImage(image)) {
    case varnel::GiftiImportKind::Surface: {
      varnel::SurfaceArrays arrays;
      if (!varnel::readSurfaceArrays(image, arrays, problem)) return false;
      in.kind = varnel::kSRFFileType;
      ViewSurface s;
      s.file = in.file;
      s.vertexCount = arrays.vertexCount;
      s.points = std::move(arrays.coordinates);
      s.triangles.assign(arrays.triangles.begin(), arrays.triangles.end());
      const varnel::VertexColoring coloring =
          varnel::vertexColorCodes(image, static_cast<size_t>(arrays.vertexCount));
      if (coloring.table == varnel::LabelTableColors::Colored && coloring.problem.empty() &&
          coloring.countMismatch.empty()) {
        in.colourCodes = coloring.codes;
      }
      in.surface = std::move(s);
      return true;
    }
    case varnel::GiftiImportKind::TimeCourse: {
      varnel::MTCFile m;
      if (!varnel::timeCourseFromImage(image, in.file, m, problem)) return false;
      in.kind = varnel::kMTCFileType;
      in.vertexCount = m.NrOfVertices;
      in.timeCourse = timeCourseOf(in.file, m, data);
      return true;
    }
    case varnel::GiftiImportKind::SurfaceMap: {
      varnel::SMPFile m;
      if (!varnel::surfaceMapsFromGifti(image, in.file, m, problem)) return false;
      // The degrees of freedom the arrays' metadata give, as the import takes
      // them; the import asks for those missing, the page shows them as 0.
      for (size_t i = 0; i < m.Maps.size(); ++i) {
        for (const varnel::ParameterEntry& entry : varnel::parameterEntries(*image.darray[i])) {
          int32_t& df = entry.number == 1 ? m.Maps[i].DF1 : m.Maps[i].DF2;
          if (entry.number <= 2) df = entry.value ? varnel::degreesOfFreedom(*entry.value) : 0;
        }
      }
      in.kind = varnel::kSMPFileType;
      in.vertexCount = m.NrOfVertices;
      in.maps = mapsOf(in.file, m, data);
      return true;
    }
    case varnel::GiftiImportKind::Patches: {
      varnel::POILabelData labels;
      if (!varnel::patchesFromImage(image, labels, problem)) return false;
      in.kind = varnel::kPOIFileType;
      in.sparse = labels.sparse;
      in.vertexCount = labels.labelCount;
      in.patchRecords = std::move(labels.patches);
      return true;
    }
    case varnel::GiftiImportKind::Unsupported:
      break;
  }
  problem = "holds no point set, time series, statistic or label array to show";
  return false;
}

bool readInput(Input& in, ViewData& data, std::string& problem) {
  const varnel::FileKindNames* kind = varnel::hostKindOfPath(in.file, false);
  if (kind == nullptr) {
    if (varnel::endsWithIgnoringCase(in.file, varnel::fileKind(varnel::kGiftiFileType).extension))
      return readGifti(in, data, problem);
    problem = "is not a " +
              varnel::joinedKindNames(&varnel::FileKindNames::extension, true, ", ", " or ") +
              " file";
    return false;
  }
  in.kind = kind->fileTypeId;
  switch (kind->fileTypeId) {
    case varnel::kSRFFileType: {
      varnel::SRFFile m;
      bool badTriangle = false;
      if (!readSurfaceFile(in.file, m, badTriangle, problem)) return false;
      if (badTriangle) {
        problem = kBadTriangleProblem;
        return false;
      }
      in.surface = surfaceOf(in.file, m);
      return true;
    }
    case varnel::kMTCFileType: {
      varnel::MTCFile m;
      if (!readTimeCourseFile(in.file, m, problem)) return false;
      in.vertexCount = m.NrOfVertices;
      in.timeCourse = timeCourseOf(in.file, m, data);
      return true;
    }
    case varnel::kSMPFileType: {
      varnel::SMPFile m;
      if (!readMapsFile(in.file, m, problem)) return false;
      in.vertexCount = m.NrOfVertices;
      in.maps = mapsOf(in.file, m, data);
      return true;
    }
    case varnel::kPOIFileType: {
      varnel::POIFile m;
      if (!readPatchesFile(in.file, m, problem)) return false;
      in.vertexCount = m.NrOfMeshVertices;
      in.patchRecords = std::move(m.Records);
      return true;
    }
    case varnel::kGiftiFileType:
      break;
  }
  return false;
}

std::string countMismatch(const Input& in, const ViewSurface& surface) {
  return "holds values for " + std::to_string(in.vertexCount) + " vertices, but the surface " +
         surface.file + " has " + std::to_string(surface.vertexCount);
}

// The patches of a file as per-vertex numbers; `problem` when they do not
// lie on the surface.
bool patchesOn(const Input& in, const ViewSurface& surface, ViewPatches& patches,
               std::string& problem) {
  // Node indices name their vertices; labels without them are one per vertex.
  const bool byNodes = in.fromGifti && in.sparse;
  if (!byNodes && in.vertexCount != surface.vertexCount) {
    problem = in.fromGifti ? countMismatch(in, surface)
                           : "is for a surface of " + std::to_string(in.vertexCount) +
                                 " vertices, but the surface " + surface.file + " has " +
                                 std::to_string(surface.vertexCount);
    return false;
  }
  patches.file = in.file;
  patches.labels.assign(static_cast<size_t>(surface.vertexCount), 0.0f);
  for (const varnel::POIRecord& record : in.patchRecords) {
    ViewPatch patch;
    patch.name = pageText(record.NameOfPOI);
    const varnel::POIColor c = varnel::unpackPOIColor(record.ColorOfPOI);
    patch.colour = {static_cast<uint8_t>(std::clamp<int64_t>(c.red, 0, 255)),
                    static_cast<uint8_t>(std::clamp<int64_t>(c.green, 0, 255)),
                    static_cast<uint8_t>(std::clamp<int64_t>(c.blue, 0, 255))};
    patch.vertexCount = static_cast<int64_t>(record.Vertices.size());
    patches.patches.push_back(std::move(patch));
    const float number = static_cast<float>(patches.patches.size());
    for (int32_t v : record.Vertices) {
      if (v < 0 || v >= surface.vertexCount) {
        problem = "the patch \"" + patches.patches.back().name + "\" names vertex " +
                  std::to_string(v) + ", which the surface " + surface.file + " of " +
                  std::to_string(surface.vertexCount) + " vertices does not have";
        return false;
      }
      patches.labels[static_cast<size_t>(v)] = number;
    }
  }
  return true;
}

// The colours of a .label.gii for the surface, as the import takes them.
bool coloursOn(const std::string& file, const ViewSurface& surface, std::vector<int32_t>& codes,
               std::string& problem) {
  problem = dialogFileProblem(file, varnel::fileKind(varnel::kGiftiFileType).extension);
  if (!problem.empty()) return false;
  varnel::GiftiFileRead read;
  if (!readGiftiFile(file, read, problem)) return false;
  varnel::VertexColoring coloring =
      varnel::vertexColorCodes(*read.image, static_cast<size_t>(surface.vertexCount));
  if (coloring.table != varnel::LabelTableColors::Colored) {
    problem = "holds no colours: its label table has no colour values";
  } else if (!coloring.countMismatch.empty()) {
    problem = coloring.countMismatch;
  } else if (!coloring.problem.empty()) {
    problem = coloring.problem;
  } else {
    codes = std::move(coloring.codes);
    return true;
  }
  return false;
}

}  // namespace

bool readViewInputs(const std::vector<std::string>& files, const std::string& coloursFile,
                    ViewData& data) {
  bool ok = true;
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
    if (!readInput(in, data, problem)) {
      fail(file, problem.empty() ? "cannot be read" : problem);
      continue;
    }
    inputs.push_back(std::move(in));
  }

  const Input* surfaceInput = nullptr;
  for (const Input& in : inputs) {
    if (!in.surface) continue;
    if (surfaceInput != nullptr) {
      fail(in.file, "a page shows one surface, and " + surfaceInput->file + " is given before it");
    } else {
      surfaceInput = &in;
    }
  }
  if (surfaceInput == nullptr) {
    if (ok) {
      std::cerr << "varnel: no surface given: view takes one "
                << varnel::fileKind(varnel::kSRFFileType).extension << " or "
                << varnel::fileKind(varnel::kSRFFileType).giftiSuffix
                << " file with what belongs to it\n";
    }
    return false;
  }
  data.surface = *surfaceInput->surface;
  const ViewSurface& surface = data.surface;
  if (!surfaceInput->colourCodes.empty())
    data.surface.colours = coloursOfDirectCodes(surfaceInput->colourCodes);
  if (!coloursFile.empty()) {
    std::vector<int32_t> codes;
    std::string problem;
    if (coloursOn(coloursFile, surface, codes, problem)) {
      data.surface.colours = coloursOfDirectCodes(codes);
    } else {
      fail(coloursFile, problem);
    }
  }

  for (Input& in : inputs) {
    if (&in == surfaceInput || in.surface) continue;
    if (in.kind == varnel::kPOIFileType) {
      ViewPatches patches;
      std::string problem;
      if (patchesOn(in, surface, patches, problem)) {
        data.patches.push_back(std::move(patches));
      } else {
        fail(in.file, problem);
      }
      continue;
    }
    if (in.vertexCount != surface.vertexCount) {
      fail(in.file, countMismatch(in, surface));
      continue;
    }
    if (in.maps) data.maps.push_back(std::move(*in.maps));
    if (in.timeCourse) data.timeCourses.push_back(std::move(*in.timeCourse));
  }
  return ok;
}

}  // namespace varnel_cli
