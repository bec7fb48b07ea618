/*
 * Opens surfaces in the host, lists the fields of surface files, and turns such files or GIFTI
 * images into points, triangles and vertex colours for a page. Showing and viewing a file share
 * one reading step but treat a triangle with a missing vertex differently: showing reports it
 * beside the fields, viewing refuses the surface. Colours end up as four bytes for each vertex,
 * and the codes of a surface file and those of a label table are resolved by the same function.
 * The row at the end ties opening, showing and viewing to the `--surface` option.
 */
#include <cmath>
#include <string>
#include <utility>

#include "core/file_kinds.h"
#include "core/output_naming.h"
#include "host/cli/cli_options.h"
#include "host/cli/dialog_file.h"
#include "host/cli/host_documents.h"
#include "host/cli/host_kinds.h"
#include "host/stand_in/ardanis_host_srf.h"
#include "srf/gifti_srf_input.h"
#include "srf/label_colors.h"
#include "srf/srf_codec.h"

namespace varnel_cli {

// The host reads the file itself here. Failure is thrown as UsageError, whereas the show and view
// functions return false and fill `problem`.
void openSurfaceDocument(const std::string& path) {
  checkDialogFile(path, varnel::fileKind(varnel::kSRFFileType).extension);
  std::string error;
  if (!ardanis::openSurface(path, error)) {
    throw UsageError("cannot open the surface " + path + ": " + error);
  }
}

namespace {

// The channels are shown as the numbers the file holds, not scaled to 8 bits as in `rgbColour`.
// Four numbers still make a short group, so the text takes one line.
Shown rgba(const varnel::RGBAColor& c) {
  Shown s = Shown::group();
  s.add("Red", Shown::number(c.red));
  s.add("Green", Shown::number(c.green));
  s.add("Blue", Shown::number(c.blue));
  s.add("Alpha", Shown::number(c.alpha));
  return s;
}

constexpr const char* kBadTriangleProblem = "a triangle names a vertex the surface does not have";

// Read as `varnel show` and `varnel view` read it; a surface whose triangles
// name vertices it does not have is read, with `badTriangle` set.
bool readSurfaceFile(const std::string& path, varnel::SRFFile& m, bool& badTriangle,
                     std::string& problem) {
  const varnel::SRFReadStatus status = varnel::decodeSRFFile(path, m);
  if (status == varnel::SRFReadStatus::UnsupportedVersion) {
    problem = "SRF file version is not supported (only 3.0 to 4.0 are read)";
    return false;
  }
  if (status == varnel::SRFReadStatus::Unreadable) {
    problem = "cannot be read: it ends before what its counts announce, or a count is negative";
    return false;
  }
  // Every status not turned away above counts as read, so a new failing status needs its own test
  // before this line. On failure `badTriangle` keeps the value the caller gave it.
  badTriangle = status == varnel::SRFReadStatus::InvalidTriangle;
  return true;
}

// Turns a fraction into a byte: 0.5 gives 127.5, rounded to 128. The test is written as a negation
// so that NaN, for which every comparison is false, gives 0 like a negative value. Fractions from
// 1 up are caught before the cast, which could not hold them.
uint8_t channel(float fraction) {
  if (!(fraction > 0.0f)) return 0;
  return fraction >= 1.0f ? 255 : static_cast<uint8_t>(std::lround(fraction * 255.0f));
}

// A vertex's colour from its colour code, as the host draws it.
void putColour(int32_t code, const varnel::RGBAColor& convex, const varnel::RGBAColor& concave,
               uint8_t* rgba) {
  // A direct colour is the base plus red, green and blue in 8 bits each: base + 0xFF8000 gives
  // 255, 128, 0. Below the base, code 1 takes the concave colour and any other code the convex
  // one.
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
  // The vertex is opaque whatever the alpha of the convex or concave colour.
  rgba[3] = 255;
}

// The colour of a GIFTI surface's vertex without one: the page's own grey.
constexpr uint8_t kPlainGrey = 200;

// The direct colours of a label table's codes; grey where a code is 0.
std::vector<uint8_t> coloursOfDirectCodes(const std::vector<int32_t>& codes) {
  std::vector<uint8_t> rgba(codes.size() * 4, kPlainGrey);
  // Stands in for the convex and concave colours, which a direct code does not use.
  const varnel::RGBAColor none;
  for (size_t v = 0; v < codes.size(); ++v) {
    if (codes[v] != 0) putColour(codes[v], none, none, &rgba[4 * v]);
    // The fill above put the grey value into the alpha byte as well, so a vertex without a colour
    // needs its alpha set here.
    rgba[4 * v + 3] = 255;
  }
  return rgba;
}

}  // namespace

bool showSurfaceFile(const std::string& path, Shown& s, std::string& problem) {
  varnel::SRFFile m;
  bool badTriangle = false;
  if (!readSurfaceFile(path, m, badTriangle, problem)) return false;
  s.add("Version", Shown::number(m.Version));
  s.add("Reserved", Shown::integer(m.Reserved));
  s.add("NrOfVertices", Shown::integer(m.NrOfVertices));
  s.add("NrOfTriangles", Shown::integer(m.NrOfTriangles));
  s.add("MeshCenterX", Shown::number(m.MeshCenterX));
  s.add("MeshCenterY", Shown::number(m.MeshCenterY));
  s.add("MeshCenterZ", Shown::number(m.MeshCenterZ));
  // The length of VertexX serves for all six coordinate and normal arrays, so they must be equally
  // long.
  const size_t n = m.VertexX.size();
  s.add("VertexX", summaryOf(m.VertexX.data(), n));
  s.add("VertexY", summaryOf(m.VertexY.data(), n));
  s.add("VertexZ", summaryOf(m.VertexZ.data(), n));
  s.add("NormalX", summaryOf(m.NormalX.data(), n));
  s.add("NormalY", summaryOf(m.NormalY.data(), n));
  s.add("NormalZ", summaryOf(m.NormalZ.data(), n));
  s.add("ConvexColor", rgba(m.ConvexColor));
  s.add("ConcaveColor", rgba(m.ConcaveColor));
  int64_t convex = 0, concave = 0, direct = 0;
  for (size_t i = 0; i < m.VertexColors.size(); ++i) {
    // The conditional picks the counter itself, not its value, so one addition serves all three.
    // Codes 0, 1, 1 and a direct colour give convex 1, concave 2, direct 1.
    const int32_t code = m.VertexColors.data()[i];
    (code == 0 ? convex : code == 1 ? concave : direct) += 1;
  }
  // The reference points into the fields of `s`, so its three counts have to be added before the
  // next `s.add`, which may move them.
  Shown& colours = s.add("VertexColors", Shown::group());
  colours.add("Convex", Shown::integer(convex));
  colours.add("Concave", Shown::integer(concave));
  colours.add("Direct", Shown::integer(direct));
  s.add("NeighborCount", Shown::integer(static_cast<int64_t>(m.Neighbors.indices.size())));
  s.add("Triangles", summaryOf(m.Triangles.data(), m.Triangles.size()));
  s.add("NrOfStripElements", Shown::integer(m.NrOfStripElements));
  // The result is still true, so the fields of a faulty surface can be looked at. The extra field
  // appears in this case alone.
  if (badTriangle) s.add("Problem", Shown::text(kBadTriangleProblem));
  return true;
}

bool viewSurfaceFile(const std::string& path, ViewSurface& s, std::string& problem) {
  varnel::SRFFile m;
  bool badTriangle = false;
  if (!readSurfaceFile(path, m, badTriangle, problem)) return false;
  // A triangle past the vertices has nothing to be drawn with.
  if (badTriangle) {
    problem = kBadTriangleProblem;
    return false;
  }
  // `s` is first written here, after every check, so a failed call leaves it unchanged.
  s.file = path;
  s.vertexCount = m.NrOfVertices;
  const size_t n = m.VertexX.size();
  // The three coordinate arrays are interleaved: vertex 2 takes places 6, 7 and 8. Its colour
  // takes bytes 8 to 11 of `colours` below.
  s.points.resize(3 * n);
  for (size_t v = 0; v < n; ++v) {
    s.points[3 * v] = m.VertexX[v];
    s.points[3 * v + 1] = m.VertexY[v];
    s.points[3 * v + 2] = m.VertexZ[v];
  }
  s.triangles.assign(m.Triangles.begin(), m.Triangles.end());
  s.colours.resize(4 * n);
  for (size_t v = 0; v < n; ++v)
    putColour(m.VertexColors[v], m.ConvexColor, m.ConcaveColor, &s.colours[4 * v]);
  return true;
}

bool viewSurfaceImage(const gifti_image& image, const std::string& path, ViewSurface& s,
                      std::string& problem) {
  varnel::SurfaceArrays arrays;
  if (!varnel::readSurfaceArrays(image, arrays, problem)) return false;
  s.file = path;
  s.vertexCount = arrays.vertexCount;
  // The coordinates are moved, not copied, so `arrays.coordinates` must not be read after this.
  s.points = std::move(arrays.coordinates);
  s.triangles.assign(arrays.triangles.begin(), arrays.triangles.end());
  // Its own label table colours it when it fits; otherwise it is plain.
  std::string ignored;
  // Missing colours are no failure here, so the reason is dropped and the call still returns true.
  // Clearing removes colours that `s` may have held before.
  if (!viewSurfaceColours(image, s.vertexCount, s.colours, ignored)) s.colours.clear();
  return true;
}

// Gives the first obstacle found, in this order: no colour values in the table, a wrong number of
// labels, any other problem. `rgba` is written on success alone. `vertexCount` must not be
// negative, as it is cast to size_t.
bool viewSurfaceColours(const gifti_image& image, int32_t vertexCount, std::vector<uint8_t>& rgba,
                        std::string& problem) {
  const varnel::VertexColoring coloring =
      varnel::vertexColorCodes(image, static_cast<size_t>(vertexCount));
  if (coloring.table != varnel::LabelTableColors::Colored) {
    problem = "holds no colours: its label table has no colour values";
  } else if (!coloring.countMismatch.empty()) {
    // The import colours what it can; a page shows a surface's colours whole or not at all.
    const giiDataArray* labels = varnel::firstLabelArray(image);
    // Without a label array the message counts 0 vertices, so the pointer is tested before it is
    // used.
    problem = "holds colours for " + std::to_string(labels != nullptr ? labels->nvals : 0) +
              " vertices, but the surface has " + std::to_string(vertexCount);
  } else if (!coloring.problem.empty()) {
    problem = coloring.problem;
  } else {
    rgba = coloursOfDirectCodes(coloring.codes);
    return true;
  }
  return false;
}

// Built on the first call and kept until the program ends, so the reference stays valid.
const HostKindRow& srfHostKind() {
  static const HostKindRow row{
      varnel::kSRFFileType,
      "--surface",
      "open a surface as the host's current surface",
      openSurfaceDocument,
      showSurfaceFile,
      [](const std::string& path, ViewInput& in, std::vector<std::string>&, std::string& problem) {
        // The surface must exist before it can be filled, and it remains after a failure; the
        // returned bool tells whether it holds anything. The list of notices has no name here
        // because a surface adds none.
        in.surface.emplace();
        return viewSurfaceFile(path, *in.surface, problem);
      },
      varnel::kSurfaceColoursSuffix};
  return row;
}

}  // namespace varnel_cli
