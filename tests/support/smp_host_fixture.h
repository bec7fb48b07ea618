#pragma once
#include <gtest/gtest.h>

#include <string>

#include "host/stand_in/ardanis_host_smp.h"
#include "host/stand_in/ardanis_host_srf.h"
#include "host_fixture.h"
#include "smp/smp_codec.h"
#include "smp_test_models.h"
#include "srf/srf_codec.h"
#include "srf_test_models.h"

namespace varnel {

// A host whose current surface is a tetrahedron (four vertices), and maps for it.
class MapsHostTest : public HostTest {
 protected:
  void openTetrahedron(const std::string& name = "S1_LH.srf") {
    const std::string file = path(name);
    ASSERT_TRUE(encodeSRFFile(tetrahedronModel(), file));
    std::string error;
    ASSERT_TRUE(ardanis::openSurface(file, error)) << error;
  }

  // A t map and a cross-correlation map over four vertices, written to the
  // folder under name.
  SMPFile writeTetrahedronMaps(const std::string& name) {
    SMPFile maps = tellingMaps(path(name));
    maps.NrOfVertices = 4;
    maps.Maps[0].Data.assign({0.5f, -1.25f, 3.0f, 4.0f});
    maps.Maps[1].Data.assign({1.0f, 2.0f, 3.0f, -4.0f});
    EXPECT_TRUE(encodeSMPFile(maps, maps.FileName));
    return maps;
  }

  void loadMaps(const std::string& file) {
    std::string error;
    ASSERT_TRUE(ardanis::loadMaps(file, error)) << error;
  }
};

}  // namespace varnel
