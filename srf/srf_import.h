#pragma once
#include <memory>
#include <string>

#include "core/side_task.h"
#include "gifti/gifti_image.h"
#include "srf/gifti_srf_input.h"
#include "srf/srf_file.h"

namespace varnel {

// The SRF model of a checked GIFTI surface: coordinates, mesh centre,
// triangles (first and third index exchanged when reverseWinding), normals,
// neighbour rings and the default curvature colours. Every vertex colour
// code is 0. The file name is the GIFTI path with ".srf" as extension. Takes
// the arrays over, so that their memory goes as the model grows.
SRFFile surfaceModelFromArrays(SurfaceArrays arrays, const std::string& giftiPath,
                               bool reverseWinding);

// The same model while its neighbour rings are still walked beside the
// caller: all of `model` but its Neighbors and VertexColors is made, and
// neighbours() waits for the rings. Until then nothing may read the model's Neighbors or change its
// triangles.
struct SurfaceModelUnderWay {
  SRFFile model;
  std::unique_ptr<SideTask> walk;

  const NeighborLists& neighbours();
};
std::unique_ptr<SurfaceModelUnderWay> startSurfaceModel(SurfaceArrays arrays,
                                                        const std::string& giftiPath,
                                                        bool reverseWinding);

// Writes the GIFTI surface as an SRF file beside it, coloured from the label
// table of `colors` or, without one, of the image itself. True when the SRF
// file was written.
bool importSurfaceFromGifti(const gifti_image& image, const std::string& giftiPath,
                            bool printToLogtab, bool openInHost, bool reverseWinding,
                            const gifti_image* colors);

}  // namespace varnel
