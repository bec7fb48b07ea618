/*
 * Checks that a surface with inconsistent contents is handed back as not obtained, whether it
 * comes from an SRF file or from the host. obtainSRFFile reads the named file when its flag is
 * true and takes the host's current surface when it is false, and srfFileFromHost checks the raw
 * pointers and counts of a host record. A refusal shows in the returned model, through NotObtained
 * and Version, and in the log, which the tests compare as a whole.
 */
#include "srf/srf_io.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/stand_in/ardanis_host_srf.h"
#include "host_fixture.h"
#include "srf/srf_codec.h"
#include "srf/srf_host.h"
#include "srf_test_models.h"

namespace varnel {
namespace {

using SRFInput = HostTest;

TEST_F(SRFInput, FileWithATriangleNamingAMissingVertexIsNotObtained) {
  SRFFile bad = tetrahedronModel();
  // Position 7 is the second index of triangle 7 / 3 = 2, and 4 is the first number past the valid
  // vertices 0 to 3.
  bad.Triangles[7] = 4;
  const std::string file = path("bad.srf");
  // The encoder writes the bad index without complaint, so the check under test is the one made on
  // reading.
  ASSERT_TRUE(encodeSRFFile(bad, file));
  const SRFFile m = obtainSRFFile(file, true);
  EXPECT_TRUE(m.NotObtained);
  EXPECT_EQ(m.Version, kSRFNotObtained);
  EXPECT_EQ(ardanis::logLines(),
            (std::vector<std::string>{"Triangle 2 names vertex 4, but the surface has 4 vertices.",
                                      "Error while reading surface file " + file + ".",
                                      "Reading of surface file did not succeed."}));
  EXPECT_TRUE(ardanis::messageBoxes().empty());
}

// The host's record of a tetrahedron, pointing into `m`.
HostSRF hostRecord(SRFFile& m, std::vector<int32_t>& triangles) {
  HostSRF r{};
  r.nrOfVertices = m.NrOfVertices;
  r.nrOfTriangles = m.NrOfTriangles;
  // The record borrows the model's memory through non-const pointers, hence the casts. `m` must
  // outlive the record and must not be resized meanwhile.
  r.vertexX = const_cast<float*>(m.VertexX.data());
  r.vertexY = const_cast<float*>(m.VertexY.data());
  r.vertexZ = const_cast<float*>(m.VertexZ.data());
  r.normalX = const_cast<float*>(m.NormalX.data());
  r.normalY = const_cast<float*>(m.NormalY.data());
  r.normalZ = const_cast<float*>(m.NormalZ.data());
  r.vertexColors = const_cast<int32_t*>(m.VertexColors.data());
  // The triangles go into a vector owned by the caller, so a test can overwrite an index through
  // the record without touching the model, and the pointer stays valid after this function
  // returns.
  triangles = m.Triangles;
  r.triangles = triangles.data();
  r.fileName = "C:\\S1\\S1_LH.srf";
  return r;
}

TEST_F(SRFInput, HostRecordWithoutWhatItsCountsCallForIsRefused) {
  // Position 11 is the last index of triangle 3. Lowering the vertex count to 3 makes vertex 3
  // invalid, and triangle 1 is the one reported.
  const std::vector<std::pair<std::function<void(HostSRF&)>, std::string>> cases = {
      {[](HostSRF& r) { r.vertexY = nullptr; },
       "The current surface comes without its vertex coordinates."},
      {[](HostSRF& r) { r.normalZ = nullptr; }, "The current surface comes without its normals."},
      {[](HostSRF& r) { r.vertexColors = nullptr; },
       "The current surface comes without its vertex colours."},
      {[](HostSRF& r) { r.triangles = nullptr; },
       "The current surface comes without its triangles."},
      {[](HostSRF& r) { r.nrOfTriangles = -1; },
       "The current surface has 4 vertices and -1 triangles."},
      {[](HostSRF& r) { r.triangles[11] = -1; },
       "Triangle 3 names vertex -1, but the current surface has 4 vertices."},
      {[](HostSRF& r) { r.nrOfVertices = 3; },
       "Triangle 1 names vertex 3, but the current surface has 3 vertices."},
  };
  for (const auto& [damage, line] : cases) {
    // The log keeps growing across rounds, and the comparison below covers all of it.
    ardanis::clearLog();
    SRFFile host = tetrahedronModel();
    std::vector<int32_t> triangles;
    HostSRF record = hostRecord(host, triangles);
    damage(record);
    const SRFFile m = srfFileFromHost(record);
    EXPECT_TRUE(m.NotObtained) << line;
    EXPECT_EQ(m.Version, kSRFNotObtained) << line;
    EXPECT_EQ(ardanis::logLines(),
              (std::vector<std::string>{"C:\\S1\\S1_LH.srf", "C:\\S1\\S1_LH.srf", line}));
  }
}

TEST_F(SRFInput, EmptyHostSurfaceNeedsNoArrays) {
  // Null arrays are refused only when a count calls for them. Here both counts are zero, so the
  // result is an empty but valid model.
  HostSRF record{};
  record.fileName = "empty.srf";
  const SRFFile m = srfFileFromHost(record);
  EXPECT_FALSE(m.NotObtained);
  EXPECT_EQ(m.NrOfVertices, 0);
  EXPECT_TRUE(m.Triangles.empty());
}

TEST_F(SRFInput, CurrentSurfaceWithATriangleNamingAMissingVertexIsNotObtained) {
  SRFFile bad = tetrahedronModel();
  bad.Triangles[0] = 7;
  const std::string file = path("bad.srf");
  ASSERT_TRUE(encodeSRFFile(bad, file));
  std::string error;
  // The host opens the damaged file successfully, so the bad index has to be caught when its
  // current surface is taken over.
  ASSERT_TRUE(ardanis::openSurface(file, error)) << error;
  const SRFFile m = obtainSRFFile("none", false);
  EXPECT_TRUE(m.NotObtained);
  EXPECT_EQ(m.Version, kSRFNotObtained);
  // The two name lines come before the refusal, and there is no "Error while reading surface file"
  // line because no file is read on this route.
  EXPECT_EQ(ardanis::logLines(),
            (std::vector<std::string>{
                file, file, "Triangle 0 names vertex 7, but the current surface has 4 vertices.",
                "Reading of surface file did not succeed."}));
}

}  // namespace
}  // namespace varnel
