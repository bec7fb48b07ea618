/*
 * Checks how surface maps travel between the host's current surface and the SMPFile model, in both
 * directions. For reading, a map file is loaded into the host and taken back with obtainSMPFile or
 * smpFileFromHost, then compared with the model it was written from. For handing over,
 * smpFileToHost receives a model and the tests look at what the host reports through currentMaps,
 * currentMapsFileName and messageBoxes. The host's state sits behind free functions, not in the
 * fixture, so the order of opening a surface, loading maps and handing over decides each result.
 */
#include "smp/smp_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostapi/host_callbacks.h"
#include "smp/smp_io.h"
#include "smp_host_fixture.h"

namespace varnel {
namespace {

class SMPHost : public MapsHostTest {
 protected:
  // A version-5 model of n maps over the tetrahedron, as an import builds it.
  static SMPFile newMaps(int n, const std::string& fileName) {
    SMPFile m;
    m.FileVersion = 5;
    m.NrOfVertices = 4;
    m.NrOfMaps = static_cast<int16_t>(n);
    m.FileName = fileName;
    for (int i = 0; i < n; ++i) {
      SMPMap map;
      // The first map gets another type than the rest, and the degrees of freedom run in opposite
      // directions: n = 3 gives 10/40, 11/39 and 12/38. A mix-up of maps, or of DF1 with DF2,
      // therefore shows in the comparisons.
      map.MapType = i == 0 ? 4 : 1;
      map.MapName = "map " + std::to_string(i + 1);
      map.DF1 = 10 + i;
      map.DF2 = 40 - i;
      map.Data.assign({static_cast<float>(i), 1.5f, -2.0f, 8.0f});
      m.Maps.push_back(std::move(map));
    }
    return m;
  }
};

TEST_F(SMPHost, TheHostsMapsAreTakenOverAsVersionTwo) {
  openTetrahedron();
  const SMPFile written = writeTetrahedronMaps("s1_maps.smp");
  loadMaps(written.FileName);
  const SMPFile m = obtainSMPFile("none", false);
  ASSERT_FALSE(m.NotObtained);
  EXPECT_EQ(m.FileVersion, 2);
  EXPECT_EQ(m.FileName, path("s1_maps.smp"));
  EXPECT_EQ(m.SurfaceFileName, path("s1_maps.srf"));
  EXPECT_EQ(m.NrOfVertices, 4);
  ASSERT_EQ(m.NrOfMaps, 2);
  // Asserted and not just expected, since the loop below indexes both maps.
  ASSERT_EQ(m.Maps.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const SMPMap& got = m.Maps[i];
    const SMPMap& want = written.Maps[i];
    EXPECT_EQ(got.MapType, want.MapType);
    EXPECT_EQ(got.MapName, want.MapName);
    EXPECT_EQ(got.ThresholdMin, want.ThresholdMin);
    EXPECT_EQ(got.ThresholdMax, want.ThresholdMax);
    EXPECT_EQ(got.DF1, want.DF1);
    EXPECT_EQ(got.DF2, want.DF2);
    EXPECT_EQ(mapValues(got), mapValues(want));
    // What the host does not hand out stays zero; of the lags only the overlay comes.
    EXPECT_EQ(got.ClusterSize, 0);
    EXPECT_EQ(got.NrOfLags, 0);
    EXPECT_EQ(got.TransparentColorFactor, 0.0f);
  }
  EXPECT_EQ(m.Maps[1].CrossCorrelationOverlay, 1);
  EXPECT_EQ(ardanis::logLines(), std::vector<std::string>{"SMP name: " + path("s1_maps.smp")});
}

TEST_F(SMPHost, HostRecordsNoMapFileCanHoldAreAFailedObtain) {
  openTetrahedron();
  // Two maps are loaded so that the last case fails only at its third map; the other cases are
  // refused for counts that are impossible in themselves.
  loadMaps(writeTetrahedronMaps("s1_maps.smp").FileName);
  const struct {
    const char* what;
    int32_t maps;
    // A model counts its maps in 16 signed bits, so 32767 is the largest count and 32768 the first
    // that cannot be held.
    int32_t vertices;
  } cases[] = {{"negative map count", -1, 4},
               {"more maps than 16 bits hold", 32768, 4},
               {"negative vertex count", 2, -4},
               // The host hands out no values for the third map.
               {"more maps than the host has", 3, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The record is filled by hand and passed straight to smpFileFromHost, because loading a real
    // file could not produce such counts.
    HostSMPList record{};
    record.nrOfMaps = c.maps;
    record.nrOfVertices = c.vertices;
    const SMPFile m = smpFileFromHost(record);
    EXPECT_TRUE(m.NotObtained);
  }
  // Without a zero byte the name ends with its record.
  HostSMPList record{};
  // A count of zero is a valid record, unlike the negative one above: the result is an obtained
  // model without maps.
  record.nrOfMaps = 0;
  std::fill(std::begin(record.fileName), std::end(record.fileName), 'x');
  const SMPFile m = smpFileFromHost(record);
  ASSERT_FALSE(m.NotObtained);
  EXPECT_EQ(m.FileName, std::string(sizeof record.fileName, 'x'));
}

TEST_F(SMPHost, NoMapsOnTheSurfaceIsAFailedObtain) {
  for (bool withSurface : {false, true}) {
    SCOPED_TRACE(withSurface);
    // The log is compared as a whole below, so the second round has to start from a fresh host.
    ardanis::resetHost();
    if (withSurface) openTetrahedron();
    const SMPFile m = obtainSMPFile("none", false);
    EXPECT_TRUE(m.NotObtained);
    // A version of -1 goes with NotObtained and marks a model that was never filled.
    EXPECT_EQ(m.FileVersion, -1);
    EXPECT_EQ(ardanis::logLines(),
              std::vector<std::string>{"Reading of surface map did not succeed."});
  }
}

TEST_F(SMPHost, HandedOverMapsAreNewMapsUnderTheFirstIndices) {
  openTetrahedron();
  // The surface already holds maps from a file: the new ones take their place.
  loadMaps(writeTetrahedronMaps("old.smp").FileName);
  SMPFile model = newMaps(3, path("new.smp"));
  // Longer than the host's name field, so the hand-over has to cut it; the two other names fit and
  // arrive whole.
  model.Maps[2].MapName = std::string(300, 'n');
  ASSERT_TRUE(smpFileToHost(model));
  const std::vector<ardanis::HostMapInfo> maps = ardanis::currentMaps();
  ASSERT_EQ(maps.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(maps[i].mapType, model.Maps[i].MapType);
    EXPECT_EQ(maps[i].df1, model.Maps[i].DF1);
    EXPECT_EQ(maps[i].df2, model.Maps[i].DF2);
    EXPECT_EQ(maps[i].createdMark, 1.0f);
    EXPECT_EQ(maps[i].values, mapValues(model.Maps[i]));
  }
  EXPECT_EQ(maps[0].name, "map 1");
  // The name text holds 256 bytes, its zero byte included.
  EXPECT_EQ(maps[2].name, std::string(255, 'n'));
  // The hand-over does not pass on the model's own file name: the maps go by S1_LH.smp, and
  // new.smp appears only once that file is loaded below.
  EXPECT_EQ(ardanis::currentMapsFileName(), path("S1_LH.smp"));

  // Loading the written file then leaves the file's maps, once.
  model.Maps[2].MapName = "map 3";
  ASSERT_TRUE(encodeSMPFile(model, model.FileName));
  EXPECT_EQ(ktLoadSMPsToCurrentSRF(model.FileName.c_str()), 1);
  // Three and not six: the load replaces the maps handed over and does not append to them.
  ASSERT_EQ(ardanis::currentMaps().size(), 3u);
  EXPECT_EQ(ardanis::currentMaps()[2].name, "map 3");
  EXPECT_EQ(ardanis::currentMapsFileName(), model.FileName);
}

TEST_F(SMPHost, EachHandOverStartsFromTheFirstIndex) {
  openTetrahedron();
  ASSERT_TRUE(smpFileToHost(newMaps(3, path("first.smp"))));
  // Not loaded in between: the second hand-over replaces the first.
  SMPFile second = newMaps(2, path("second.smp"));
  // Both models call their second map "map 2", so the changed first name is what tells the second
  // hand-over from the first.
  second.Maps[0].MapName = "second";
  ASSERT_TRUE(smpFileToHost(second));
  const std::vector<ardanis::HostMapInfo> maps = ardanis::currentMaps();
  // Three maps were there before; two now means that index 2 did not survive from the first
  // hand-over.
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(maps[0].name, "second");
  EXPECT_EQ(maps[1].name, "map 2");
}

TEST_F(SMPHost, MapsAreNotHandedToASurfaceOfAnotherSize) {
  const std::string refusal =
      "The number of vertices of the map is not equal to number of vertices in surface. "
      "Process terminated.";
  // No current surface.
  EXPECT_FALSE(smpFileToHost(newMaps(1, path("a.smp"))));
  EXPECT_EQ(ardanis::messageBoxes(), std::vector<std::string>{refusal});

  openTetrahedron();
  loadMaps(writeTetrahedronMaps("old.smp").FileName);
  SMPFile larger = newMaps(2, path("b.smp"));
  // Only the count is changed, to 5 against the tetrahedron's 4 vertices, which is enough for the
  // refusal.
  larger.NrOfVertices = 5;
  EXPECT_FALSE(smpFileToHost(larger));
  EXPECT_EQ(ardanis::messageBoxes().back(), refusal);
  // The host keeps what it had.
  EXPECT_EQ(ardanis::currentMaps().size(), 2u);
  EXPECT_EQ(ardanis::currentMapsFileName(), path("old.smp"));
}

}  // namespace
}  // namespace varnel
