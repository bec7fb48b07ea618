/*
 * Checks how output names are made from input paths: by replacing the suffix, by moving the name
 * into an output folder, and by which GIFTI suffixes are accepted. The folder can be passed
 * directly to nameInFolder or be set for a while by an OutputFolderScope, which outputName then
 * follows. Both ways are held to the same expected names.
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

// GoogleTest finds this by its argument type and uses it to show a parameter. The null path needs
// its own text, since streaming a null char pointer is undefined.
void PrintTo(const NamingCase& c, std::ostream* os) {
  *os << (c.path != nullptr ? c.path : "(null)") << " + " << c.suffix;
}

class NameWithSuffix : public ::testing::TestWithParam<NamingCase> {};

// The last dot is sought in the whole path, folders included: "C:\run.2\lh" has its only dot in
// the folder, so "\lh" is lost and "C:\run.srf" remains. An empty or null path is written as two
// quote marks before the suffix.
TEST_P(NameWithSuffix, ReplacesEverythingFromTheLastDot) {
  const NamingCase& c = GetParam();
  EXPECT_EQ(nameWithSuffix(c.path, c.suffix), c.expected);
}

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

struct FolderCase {
  const char* path;
  const char* folder;
  const char* expected;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.path << " into " << c.folder; }

class NameInFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(NameInFolder, NamesTheFilesOwnNameThere) {
  const FolderCase& c = GetParam();
  EXPECT_EQ(nameInFolder(c.path, ".srf", c.folder), c.expected);
  // The scope has to be a named object: a temporary would end with its own statement, before
  // outputName is called.
  const OutputFolderScope scope(c.folder);
  EXPECT_EQ(outputName(c.path, ".srf"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, NameInFolder,
    ::testing::Values(FolderCase{"/data/brain.surf.gii", "", "/data/brain.surf.srf"},
                      FolderCase{"/data/brain.surf.gii", "out", "out/brain.surf.srf"},
                      FolderCase{"/data/brain.surf.gii", "/x/out/", "/x/out/brain.surf.srf"},
                      // A "." in the input's folders or in the output folder cuts nothing.
                      FolderCase{"/run.2/lh", "/x/v1.0", "/x/v1.0/lh.srf"},
                      FolderCase{"lh.gii", "o", "o/lh.srf"}));

// The folder holds only while the scope lives. After the inner block the same call names a file
// beside the input again, so one command's folder does not reach the next.
TEST(OutputFolderScope, EndsWithTheCommand) {
  {
    const OutputFolderScope scope("out");
    EXPECT_EQ(outputName("/data/a.gii", ".srf"), "out/a.srf");
  }
  EXPECT_EQ(outputName("/data/a.gii", ".srf"), "/data/a.srf");
}

// What a chosen suffix may be: it stays in the input's folder and ends as GIFTI.
TEST(GiftiSuffix, IsADotAndANameEndingInGii) {
  const struct {
    const char* suffix;
    bool taken;
  } cases[] = {
      {".func.gii", true}, {".time.gii", true},      {"_bold.func.gii", false}, {".gii", false},
      {".x.gii", true},    {".a-b_c.gii", true},     {".func.GII", false},      {"func.gii", false},
      {"./x.gii", false},  {".\\x.gii", false},      {". x.gii", false},        {"", false},
      {"..gii", false},    {".func.gii.txt", false},
  };
  // At least one character must stand between the first dot and ".gii", which is why ".gii" and
  // "..gii" fail. The ending is case-sensitive, and slashes, backslashes and spaces are refused.
  for (const auto& c : cases) EXPECT_EQ(isGiftiSuffix(c.suffix), c.taken) << c.suffix;
}

}  // namespace
}  // namespace varnel
