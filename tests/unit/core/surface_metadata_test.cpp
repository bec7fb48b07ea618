/*
 * Checks the four GIFTI surface descriptions that are guessed from markers in a file name: primary
 * and secondary structure, geometric type and topological type. Each case gives one name to all
 * four functions, which answer independently of each other. Most cases hold a pair of markers that
 * compete, so the table fixes the order in which they are tried.
 */
#include "core/surface_metadata.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

struct MetadataCase {
  const char* fileName;
  const char* primary;
  const char* secondary;
  const char* geometric;
  const char* topological;
};

class SurfaceMetadata : public ::testing::TestWithParam<MetadataCase> {};

// The order of trying decides, not the place in the name: "S1_RH_LH.srf" gives CortexLeft although
// "_RH" stands first in it.
TEST_P(SurfaceMetadata, FirstSuffixFoundDecides) {
  const MetadataCase& c = GetParam();
  EXPECT_EQ(anatomicalStructurePrimaryFromName(c.fileName), c.primary);
  EXPECT_EQ(anatomicalStructureSecondaryFromName(c.fileName), c.secondary);
  EXPECT_EQ(geometricTypeFromName(c.fileName), c.geometric);
  EXPECT_EQ(topologicalTypeFromName(c.fileName), c.topological);
}

// Without a known marker the first three answers are "Unknown", but the topology falls back to
// "CLOSED"; in these cases only "_FLAT" changes it. "S1_INFL1000.srf" and "S1_INFL_2.srf" both
// come out as plain "Inflated", while "_INFL1500" is told apart as "VeryInflated".
INSTANTIATE_TEST_SUITE_P(
    Names, SurfaceMetadata,
    ::testing::Values(
        MetadataCase{"C:\\data\\lh.white.srf", "Unknown", "Unknown", "Unknown", "CLOSED"},
        MetadataCase{"", "Unknown", "Unknown", "Unknown", "CLOSED"},
        MetadataCase{"S1_LH_WM_INFL1500.srf", "CortexLeft", "GrayWhite", "VeryInflated", "CLOSED"},
        // Case-sensitive.
        MetadataCase{"S1_lh_wm_flat.srf", "Unknown", "Unknown", "Unknown", "CLOSED"},
        // The whole path counts, not only the file's own name.
        MetadataCase{"C:\\S1_RH\\brain.srf", "CortexRight", "Unknown", "Unknown", "CLOSED"},
        MetadataCase{"/data/S1_HEAD_LH.srf", "Head", "Unknown", "Unknown", "CLOSED"},
        // "_GM" is tried before "_WM", "_FLAT" before "_INFL500".
        MetadataCase{"S1_WM_GM.srf", "Unknown", "Pial", "Unknown", "CLOSED"},
        MetadataCase{"S1_INFL500_FLAT.srf", "Unknown", "Unknown", "Flat", "FLAT"},
        MetadataCase{"S1_INFL1000.srf", "Unknown", "Unknown", "Inflated", "CLOSED"},
        MetadataCase{"S1_INFL_2.srf", "Unknown", "Unknown", "Inflated", "CLOSED"},
        MetadataCase{"S1_RECOSM.srf", "Unknown", "Unknown", "Reconstruction", "CLOSED"},
        MetadataCase{"S1_SPHERE.srf", "Unknown", "Unknown", "Sphere", "CLOSED"},
        // "_RHLH" holds "_RH" and must be tried before it.
        MetadataCase{"S1_RHLH.srf", "CortexRightAndLeft", "Unknown", "Unknown", "CLOSED"},
        MetadataCase{"S1_RH_LH.srf", "CortexLeft", "Unknown", "Unknown", "CLOSED"}));

}  // namespace
}  // namespace varnel
