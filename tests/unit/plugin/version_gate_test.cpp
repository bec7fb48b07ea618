/*
 * Checks versionAtLeast against 2.2.0: major, minor and release are compared in that order, and a
 * later part counts only when those before it are equal.
 */
#include "plugin/version_gate.h"

#include <gtest/gtest.h>

#include <ostream>

namespace varnel {
namespace {

struct VersionCase {
  int major, minor, release;
  bool accepted;
};

// GoogleTest finds this function by argument type and uses it to print a case as 2.1.9.
void PrintTo(const VersionCase& c, std::ostream* os) {
  *os << c.major << "." << c.minor << "." << c.release;
}

class VersionGate : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionGate, AcceptsHostsFrom220On) {
  const VersionCase& c = GetParam();
  EXPECT_EQ(versionAtLeast(c.major, c.minor, c.release, 2, 2, 0), c.accepted)
      << c.major << "." << c.minor << "." << c.release;
}

// The larger minor settles 2.3.-5 before its negative release is looked at, while 2.2.-1 ties
// twice and fails on the release.
INSTANTIATE_TEST_SUITE_P(Versions, VersionGate,
                         ::testing::Values(VersionCase{2, 1, 9, false}, VersionCase{2, 2, 0, true},
                                           VersionCase{2, 2, 7, true}, VersionCase{3, 0, 0, true},
                                           VersionCase{2, 3, -5, true},
                                           VersionCase{1, 9, 99, false},
                                           VersionCase{2, 2, -1, false},
                                           VersionCase{-3, 5, 5, false}));

}  // namespace
}  // namespace varnel
