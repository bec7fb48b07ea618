/*
 * Builds a surface model from GIFTI arrays and saves it as an SRF file. The neighbour rings are
 * computed in a side task while the caller goes on with normals, coordinates, colours and the
 * first part of the file. Task and caller share one model: the task reads Triangles and writes
 * Neighbors, and the caller keeps to the other fields. neighbours() is where the two meet, and it
 * has to be called before the model is moved or its rings are read.
 */
#include "srf/srf_import.h"

#include <memory>
#include <utility>

#include "core/failure_texts.h"
#include "core/output_naming.h"
#include "core/side_task.h"
#include "core/text_format.h"
#include "hostapi/host_callbacks.h"
#include "srf/label_colors.h"
#include "srf/neighbor_rings.h"
#include "srf/srf_io.h"
#include "srf/srf_report.h"
#include "srf/vertex_normals.h"

namespace varnel {
namespace {

// Logging only: the caller assigns the codes whichever case applies here.
void logColoring(const VertexColoring& coloring) {
  switch (coloring.table) {
    case LabelTableColors::Empty:
      ktLogText(
          "No predefined colors present (length = 0). Colors will be default Ardanis "
          "colors (blue).");
      return;
    case LabelTableColors::NoColorValues:
      ktLogText(
          "No predefined colors present (NULL pointer). Colors will be default Ardanis "
          "colors (blue).");
      return;
    case LabelTableColors::Colored:
      ktLogText("Converting GIFTI colors to Ardanis colors...");
      ktLogText("Assigning converted colors to mesh...");
      if (!coloring.countMismatch.empty()) ktLogText(coloring.countMismatch);
      if (!coloring.problem.empty()) ktLogText(coloring.problem);
      return;
  }
}

}  // namespace

std::unique_ptr<SurfaceModelUnderWay> startSurfaceModel(SurfaceArrays arrays,
                                                        const std::string& giftiPath,
                                                        bool reverseWinding) {
  // Made on the heap because the side task keeps a reference to it: returning the pointer hands
  // over ownership without changing the object's address.
  auto made = std::make_unique<SurfaceModelUnderWay>();
  SRFFile& model = made->model;
  model.FileName = outputName(giftiPath, ".srf");
  model.Reserved = 0;
  model.NrOfVertices = arrays.vertexCount;
  model.NrOfTriangles = arrays.triangleCount;

  const size_t vertexCount = static_cast<size_t>(arrays.vertexCount);
  model.Triangles = std::move(arrays.triangles);
  // Exchanging the first and third corner turns (4, 7, 9) into (9, 7, 4), which reverses the
  // winding. It must be done before the walk and the normals, as both are derived from the
  // triangles.
  if (reverseWinding) {
    // Written as t + 2 < size because size() - 2 would wrap round to a huge number for an empty
    // list.
    for (size_t t = 0; t + 2 < model.Triangles.size(); t += 3) {
      std::swap(model.Triangles[t], model.Triangles[t + 2]);
    }
  }
  model.NrOfStripElements = 0;
  // The rings need only the triangles, which nothing changes from here on:
  // they are walked beside the normals, the coordinates and what the caller
  // does next.
  SurfaceModelUnderWay& under = *made;
  // The count is captured by value, as the local variable is gone once this function returns while
  // the task may still be running.
  under.walk = std::make_unique<SideTask>([&under, vertexCount] {
    under.model.Neighbors = neighborRings(vertexCount, under.model.Triangles);
  });
  // The coordinates go where the sums of the normals were, since fresh pages
  // each cost the system's clearing.
  VertexNormals normals = computeVertexNormals(arrays.coordinates, model.Triangles);
  std::vector<float> x(vertexCount), y(vertexCount), z(vertexCount);
  // Sums in vertex order in 32-bit floats, as the host computes its centre.
  float sumX = 0.0f, sumY = 0.0f, sumZ = 0.0f;
  // Splits the interleaved coordinates and adds them up in one pass. Vertices (0, 0, 0) and (2, 4,
  // 6) give x = {0, 2}, y = {0, 4}, z = {0, 6} and the centre (1, 2, 3). Adding in another order
  // or precision can change the last digits of the centre.
  for (size_t v = 0; v < vertexCount; ++v) {
    x[v] = arrays.coordinates[3 * v];
    y[v] = arrays.coordinates[3 * v + 1];
    z[v] = arrays.coordinates[3 * v + 2];
    sumX += x[v];
    sumY += y[v];
    sumZ += z[v];
  }
  // Without vertices the division would be 0 / 0 and give NaN; the centre stays at 0 instead.
  if (vertexCount > 0) {
    const float count = static_cast<float>(vertexCount);
    model.MeshCenterX = sumX / count;
    model.MeshCenterY = sumY / count;
    model.MeshCenterZ = sumZ / count;
  }
  model.VertexX.assign(std::move(x));
  model.VertexY.assign(std::move(y));
  model.VertexZ.assign(std::move(z));

  model.ConvexColor = {0.332f, 0.733f, 0.98f, 1.0f};
  model.ConcaveColor = {0.1f, 0.24f, 0.32f, 1.0f};
  model.Version = 3.0f;
  model.NormalX.assign(std::move(normals.x));
  model.NormalY.assign(std::move(normals.y));
  model.NormalZ.assign(std::move(normals.z));
  return made;
}

// The first call waits for the task and drops it, so later calls return the finished lists at
// once.
const NeighborLists& SurfaceModelUnderWay::neighbours() {
  if (walk) {
    walk->wait();
    walk.reset();
  }
  return model.Neighbors;
}

SRFFile surfaceModelFromArrays(SurfaceArrays arrays, const std::string& giftiPath,
                               bool reverseWinding) {
  std::unique_ptr<SurfaceModelUnderWay> made =
      startSurfaceModel(std::move(arrays), giftiPath, reverseWinding);
  made->model.VertexColors.assign(
      std::vector<int32_t>(static_cast<size_t>(made->model.NrOfVertices), 0));
  // Needed before the move below: the task writes into this very object, so moving the model
  // earlier would race with it and could lose the rings.
  made->neighbours();
  // The explicit move is required, since a member reached through a pointer is otherwise copied on
  // return.
  return std::move(made->model);
}

bool importSurfaceFromGifti(const gifti_image& image, const std::string& giftiPath,
                            bool printToLogtab, bool openInHost, bool reverseWinding,
                            const gifti_image* colors) {
  SurfaceArrays arrays;
  std::string problem;
  if (!readSurfaceArrays(image, arrays, problem)) {
    ktLogText(formatText(failureFormat(Failure::SurfaceNotImported), problem.c_str()));
    return false;
  }
  // Logged before the arrays are moved away; from then on the count is taken from the model.
  ktLogText(formatText("nr of vertices: %i", arrays.vertexCount));
  std::unique_ptr<SurfaceModelUnderWay> made =
      startSurfaceModel(std::move(arrays), giftiPath, reverseWinding);
  SRFFile& model = made->model;

  if (colors == nullptr) ktLogText("No external color file.");
  const gifti_image& colorSource = colors != nullptr ? *colors : image;
  ktLogText(formatText("Length color labeltable: %i, number of vertices: %i",
                       colorSource.labeltable.length, model.NrOfVertices));
  // The vertex count is the surface's own, even when the colours come from another image.
  VertexColoring coloring = vertexColorCodes(colorSource, static_cast<size_t>(model.NrOfVertices));
  logColoring(coloring);
  model.VertexColors.assign(std::move(coloring.codes));

  // The rings may still be walked while the file's first parts are written.
  const bool written =
      writeSRFFile(model, [&made]() -> const NeighborLists& { return made->neighbours(); });
  // A write that fails early never asks for the rings, so the task is waited for here as well,
  // before the model is reported on or destroyed.
  made->neighbours();
  if (printToLogtab) reportSRFHeader(model, false, true);
  if (!written) {
    ktLogText(formatText(failureFormat(Failure::FileNotSaved), "SRF", model.FileName.c_str()));
    return false;
  }
  ktLogText(formatText("SRF saved as:\n%s", model.FileName.c_str()));
  // The host is given the file name only once the file has been written.
  if (openInHost) ktSetStringParameter("SrfFileName", model.FileName.c_str());
  return true;
}

}  // namespace varnel
