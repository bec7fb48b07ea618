/*
 * Writes small GIFTI files, lets findAttributeFixes collect what must change and compares the copy
 * made by writeFixedCopy with the expected text byte for byte. The fixes object carries the
 * findings from the first call to the second. Old encoding and endian names turn into current
 * ones, and relative names of external data files into full paths. All other text, quotes and
 * spacing included, must come through unchanged.
 */
#include "gifti/gifti_attribute_fixes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "host_fixture.h"

namespace varnel {
namespace {

// file and fixed both lack the closing GIFTI tag, which the test appends. externalNames pairs a
// data array's index, counted from 0, with the name as written in the file, entities decoded.
struct FixCase {
  const char* name;
  std::string file;
  std::string fixed;  // "{dir}" stands for the file's folder; empty when nothing changes
  std::vector<std::pair<int, std::string>> externalNames;
};

// The search resumes behind the inserted text, so a replacement that contains from is not replaced
// again. from must not be empty, or the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

void PrintTo(const FixCase& c, std::ostream* os) { *os << c.name; }

class AttributeFixesOf : public HostTest, public ::testing::WithParamInterface<FixCase> {};

TEST_P(AttributeFixesOf, CopyReadsAsTheOtherReadersReadTheFile) {
  const FixCase& c = GetParam();
  const std::string file = path("in.gii");
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before it is read. Binary mode keeps the line ends as given.
  std::ofstream(file, std::ios::binary) << c.file << "</GIFTI>\n";
  AttributeFixes fixes;
  std::string problem;
  ASSERT_TRUE(findAttributeFixes(file, fixes, problem)) << problem;
  EXPECT_EQ(fixes.externalNames, c.externalNames);
  // An empty fixed text means that no replacement may be reported, and no copy is made.
  if (c.fixed.empty()) {
    EXPECT_TRUE(fixes.replacements.empty());
    return;
  }
  const std::string copy = path("copy.gii");
  ASSERT_TRUE(writeFixedCopy(file, fixes, copy));
  std::ifstream in(copy, std::ios::binary);
  // The test's folder is known only at run time, so its path is filled into the expected text
  // here.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            replaceAll(c.fixed, "{dir}", dir_.string()) + "</GIFTI>\n");
}

const std::string kHead = "<?xml version=\"1.0\"?>\n<GIFTI Version=\"1.0\">\n";
// Closes the DataArray element that each case leaves open in front of it.
const std::string kTail = "<Data>AAAA</Data></DataArray>\n";

// Each case's name becomes part of its test's name, so it must be unique and made of letters and
// digits. In the relative-name case the first array's empty name is not reported, so the only pair
// has index 1; it holds "a&b.dat", while the copy has the ampersand escaped again.
INSTANTIATE_TEST_SUITE_P(
    Files, AttributeFixesOf,
    ::testing::Values(
        FixCase{"CurrentNamesStay",
                kHead + "<DataArray Encoding=\"Base64Binary\" Endian=\"LittleEndian\">" + kTail,
                "",
                {}},
        FixCase{"OldNamesInAnyQuotesAndLayout",
                kHead +
                    "<DataArray Intent='NIFTI_INTENT_POINTSET'\n\tEncoding = "
                    "'GIFTI_ENCODING_B64GZ'\n\tEndian=\"GIFTI_ENDIAN_BIG\">" +
                    kTail + "<DataArray Encoding=\"GIFTI_ENCODING_ASCII\" >" + kTail,
                kHead +
                    "<DataArray Intent='NIFTI_INTENT_POINTSET'\n\tEncoding = "
                    "'GZipBase64Binary'\n\tEndian=\"BigEndian\">" +
                    kTail + "<DataArray Encoding=\"ASCII\" >" + kTail,
                {}},
        // A character reference spells the old name all the same.
        FixCase{"OldNameThroughACharacterReference",
                kHead + "<DataArray Encoding=\"GIFTI_ENCODING_&#66;64BIN\">" + kTail,
                kHead + "<DataArray Encoding=\"Base64Binary\">" + kTail,
                {}},
        FixCase{"OldNamesInTextStay",
                kHead + "<MetaData><MD><Name>GIFTI_ENCODING_ASCII</Name></MD></MetaData>" +
                    "<DataArray Encoding=\"ASCII\">" + kTail,
                "",
                {}},
        FixCase{"RelativeExternalNameResolvedAndEscaped",
                kHead + "<DataArray Encoding=\"ASCII\" ExternalFileName=\"\">" + kTail +
                    "<DataArray Encoding=\"ExternalFileBinary\" "
                    "ExternalFileName=\"sub/a&amp;b.dat\">" +
                    kTail,
                kHead + "<DataArray Encoding=\"ASCII\" ExternalFileName=\"\">" + kTail +
                    "<DataArray Encoding=\"ExternalFileBinary\" "
                    "ExternalFileName=\"{dir}/sub/a&amp;b.dat\">" +
                    kTail,
                {{1, "sub/a&b.dat"}}},
        FixCase{
            "OldExternalEncodingTakesItsNameAlong",
            kHead + "<DataArray Encoding=\"GIFTI_ENCODING_EXTBIN\" ExternalFileName=\"v.dat\">" +
                kTail,
            kHead + "<DataArray Encoding=\"ExternalFileBinary\" ExternalFileName=\"{dir}/v.dat\">" +
                kTail,
            {{0, "v.dat"}}},
        FixCase{
            "AbsoluteOrInlineNamesStay",
            kHead + "<DataArray Encoding=\"ExternalFileBinary\" ExternalFileName=\"/data/v.dat\">" +
                kTail + "<DataArray Encoding=\"Base64Binary\" ExternalFileName=\"v.dat\">" + kTail,
            "",
            {}}),
    [](const ::testing::TestParamInfo<FixCase>& param) { return param.param.name; });

using AttributeFixesFile = HostTest;

// The text ends inside the Data element, so the search must fail although the old name before it
// is complete.
TEST_F(AttributeFixesFile, BrokenXmlWithAnOldNameIsRefused) {
  const std::string file = path("broken.gii");
  std::ofstream(file) << kHead << "<DataArray Encoding=\"GIFTI_ENCODING_ASCII\"><Data>";
  AttributeFixes fixes;
  std::string problem;
  EXPECT_FALSE(findAttributeFixes(file, fixes, problem));
  // rfind from position 0 can match only at the start, which makes this a prefix test. The
  // parser's own wording after the line number is left open.
  EXPECT_EQ(problem.rfind("no well-formed XML (line 3: ", 0), 0u) << problem;
}

}  // namespace
}  // namespace varnel
