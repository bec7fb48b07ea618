/*
 * Runs nameWithSuffix over a table of paths in which the last dot of the whole text marks the cut.
 */
#include "core/output_naming.h"

#include <gtest/gtest.h>

#include <ostream>

namespace varnel {
namespace {

struct NamingCase {
  const char* path;
  const char* suffix;
  const char* expected;
};

// GoogleTest prints a case through this function. The null path gets its own text, since streaming
// a null char pointer is undefined.
void PrintTo(const NamingCase& c, std::ostream* os) {
  *os << (c.path != nullptr ? c.path : "(null)") << " + " << c.suffix;
}

class NameWithSuffix : public ::testing::TestWithParam<NamingCase> {};

TEST_P(NameWithSuffix, ReplacesEverythingFromTheLastDot) {
  const NamingCase& c = GetParam();
  EXPECT_EQ(nameWithSuffix(c.path, c.suffix), c.expected);
}

// In C:\run.2\lh the last dot sits in the folder name, so lh is lost too. Empty and null paths
// give '' as the stem.
INSTANTIATE_TEST_SUITE_P(
    Paths, NameWithSuffix,
    ::testing::Values(NamingCase{"C:\\data\\S1_LH.srf", ".surf.gii", "C:\\data\\S1_LH.surf.gii"},
                      NamingCase{"C:\\data\\brain.surf.gii", ".srf", "C:\\data\\brain.surf.srf"},
                      NamingCase{"", ".surf.gii", "''.surf.gii"},
                      NamingCase{nullptr, ".srf", "''.srf"},
                      NamingCase{"C:\\run.2\\lh", ".srf", "C:\\run.srf"},
                      NamingCase{".hidden", "_info.txt", "_info.txt"},
                      NamingCase{"/data/S1_LH.srf", "_info.txt", "/data/S1_LH_info.txt"},
                      NamingCase{"/data/noext", ".srf", "/data/noext.srf"}));

}  // namespace
}  // namespace varnel
