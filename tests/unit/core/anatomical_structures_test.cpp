/*
 * Checks how a hemisphere is read from a file's name and which names count as Workbench
 * structures. The first test runs a table of paths through structureFromFileName, where an empty
 * result means that nothing in the name decided. The second takes the names one by one and then
 * looks at the start of the joined list.
 */
#include "core/anatomical_structures.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(StructureFromFileName, TheNameMarksIt) {
  const struct {
    const char* path;
    const char* structure;
  } cases[] = {
      {"/data/S1_LH.srf", "CortexLeft"},
      {"C:\\data\\S1_RH_run1.mtc", "CortexRight"},
      {"sub-01_hemi-L_bold.mtc", "CortexLeft"},
      {"sub-01_ses-2_hemi-R.func.gii", "CortexRight"},
      {"lh.white.srf", "CortexLeft"},
      {"/subjects/bert/surf/rh.pial.srf", "CortexRight"},
      // The surface's own markers first.
      {"sub-01_hemi-L_S1_RH.srf", "CortexRight"},
      // Folders do not count, nor markers of another case or both hemispheres.
      {"/data/S1_LH/brain.srf", ""},
      {"C:\\S1_RH\\brain.srf", ""},
      {"S1_lh.srf", ""},
      {"S1_RHLH.srf", ""},
      {"S1_HEAD.srf", ""},
      {"sub-01_hemi-LR.mtc", ""},
      {"sub-01-hemi-L.mtc", ""},
      {"xlh.white.srf", ""},
      {"", ""},
  };
  // The path is printed on failure because the cases share one expectation.
  for (const auto& c : cases) EXPECT_EQ(structureFromFileName(c.path), c.structure) << c.path;
}

TEST(WorkbenchStructure, IsOneOfItsNames) {
  EXPECT_TRUE(isWorkbenchStructure("CortexLeft"));
  EXPECT_TRUE(isWorkbenchStructure("Cerebellum"));
  EXPECT_FALSE(isWorkbenchStructure("cortexleft"));
  EXPECT_FALSE(isWorkbenchStructure("CORTEX_LEFT"));
  EXPECT_FALSE(isWorkbenchStructure("Invalid"));
  EXPECT_FALSE(isWorkbenchStructure(kStructureFromName));
  // Searching backwards from position 0 can match only at the very start, so this tests the order
  // of the first three names and leaves the rest of the list open.
  EXPECT_EQ(workbenchStructureNames(", ").rfind("CortexLeft, CortexRight, Cerebellum, ", 0), 0u);
}

}  // namespace
}  // namespace varnel
