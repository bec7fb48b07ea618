/*
 * Checks the POI text format in both directions: encodePOIFile writes a model to a file,
 * decodePOIFile reads a file, and parsePOIText reads a text in memory. One exact text fixes the
 * layout. Round trips then show that what was written reads back the same, and the refusal tests
 * show which texts are not read and which models are not written. The last test covers the packing
 * of three colour parts into one number.
 */
#include "poi/poi_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_contents.h"
#include "host_fixture.h"
#include "poi_test_models.h"

namespace varnel {
namespace {

// The writer's text of threePatches, with LF for each CR LF.
const char* const kThreePatchesText =
    "FileVersion:      2\n"
    "\n"
    "FromMeshFile:     \"C:\\data\\S1 LH.srf\"\n"
    "\n"
    "NrOfMeshVertices: 642\n"
    "\n"
    "\n"
    "NrOfPOIs:         3\n"
    "\n"
    "NameOfPOI:        \"Broca area\"\n"
    "InfoTextFile:     \"broca.txt\"\n"
    "ColorOfPOI:       255 0 0\n"
    "LabelVertex:      3\n"
    "NrOfVertices:     2\n"
    "3\n"
    "4\n"
    "\n"
    "NameOfPOI:        \"\"\n"
    "InfoTextFile:     \"\"\n"
    "ColorOfPOI:       255 255 255\n"
    "LabelVertex:      0\n"
    "NrOfVertices:     0\n"
    "\n"
    "NameOfPOI:        \"V1 \"left\"\"\n"
    "InfoTextFile:     \"\"\n"
    "ColorOfPOI:       1 2 3\n"
    "LabelVertex:      7\n"
    "NrOfVertices:     3\n"
    "7\n"
    "4\n"
    "9\n"
    "\n"
    "\n"
    "NrOfPOIMTCs: 1\n";

// Puts a CR before each LF. The input must have bare LF line ends, since a CR LF would come out
// with two CRs.
std::string withCRLF(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Leaves out FileName and FromMeshFile. The mesh name can come back different from the model's,
// because an empty one is written as two quotes, so the tests that care compare it themselves.
void expectSameModel(const POIFile& read, const POIFile& written) {
  EXPECT_EQ(read.FileVersion, written.FileVersion);
  EXPECT_EQ(read.NrOfMeshVertices, written.NrOfMeshVertices);
  EXPECT_EQ(read.NrOfPOIs, written.NrOfPOIs);
  EXPECT_EQ(read.NrOfPOIMTCs, written.NrOfPOIMTCs);
  // Guards the indexing below. A failed ASSERT leaves this function only; the calling test goes
  // on.
  ASSERT_EQ(read.Records.size(), written.Records.size());
  for (size_t i = 0; i < read.Records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(samePatches(read.Records[i], written.Records[i]));
  }
}

using POICodec = HostTest;

TEST_F(POICodec, WritesTheExactLayoutWithTheHostsLineEnds) {
  const POIFile m = threePatches(path("S1.poi"));
  ASSERT_TRUE(encodePOIFile(m, m.FileName));
  EXPECT_EQ(fileText(m.FileName), withCRLF(kThreePatchesText));
}

TEST_F(POICodec, WithoutPatchesWritesTheHeaderAndTheTimeCourseCount) {
  POIFile m = threePatches(path("none.poi"));
  m.Records.clear();
  // The count and the list are separate fields, so both have to be emptied for the model to agree
  // with itself.
  m.NrOfPOIs = 0;
  ASSERT_TRUE(encodePOIFile(m, m.FileName));
  // The blank line after the patch count and the one before the time-course count both stay, so
  // two stand together when no patch lies between them.
  EXPECT_EQ(fileText(m.FileName),
            withCRLF("FileVersion:      2\n\nFromMeshFile:     \"C:\\data\\S1 LH.srf\"\n\n"
                     "NrOfMeshVertices: 642\n\n\nNrOfPOIs:         0\n\n\nNrOfPOIMTCs: 1\n"));
  POIFile read;
  ASSERT_TRUE(decodePOIFile(m.FileName, read));
  expectSameModel(read, m);
}

TEST_F(POICodec, ReadsBackWhatItWroteWithTheMeshFileInItsQuotes) {
  const POIFile m = threePatches(path("S1.poi"));
  ASSERT_TRUE(encodePOIFile(m, m.FileName));
  POIFile read;
  ASSERT_TRUE(decodePOIFile(m.FileName, read));
  EXPECT_EQ(read.FileName, m.FileName);
  // The quotes belong to the mesh name that is read, while patch names and info files lose their
  // outer pair.
  EXPECT_EQ(read.FromMeshFile, "\"C:\\data\\S1 LH.srf\"");
  expectSameModel(read, m);
}

TEST_F(POICodec, ReadsLineEndsBlankLinesAndVertexLayoutsAsTheyCome) {
  // Mixes LF and CR LF, puts several keys or vertices on one line, adds blanks after names, and
  // uses signs on numbers. Numbers are split at any white space, whereas mesh name, patch name and
  // info file each take the rest of their line.
  const std::string text =
      "FileVersion: -7\n"
      "FromMeshFile:   \"/data/my surface.srf\"  \t\n"
      "NrOfMeshVertices: 10 NrOfPOIs: +2\n"
      "\n"
      "   \t\r\n"
      "NameOfPOI: \"a \"quoted\" name\"   \r\n"
      "InfoTextFile: \"\"\n"
      "ColorOfPOI: 0 0 255 LabelVertex: 5 NrOfVertices: 4\n"
      "5 6\n"
      "7\t8\n"
      "NameOfPOI: \"second\"\r\n"
      "InfoTextFile: \"notes.txt\"\r\n"
      "ColorOfPOI: 255 0 0\r\n"
      "LabelVertex: -1\r\n"
      "NrOfVertices: 0\r\n"
      "NrOfPOIMTCs: 3 anything after this is not read";
  POIFile m;
  ASSERT_TRUE(parsePOIText(text, m));
  EXPECT_EQ(m.FileVersion, -7);
  EXPECT_EQ(m.FromMeshFile, "\"/data/my surface.srf\"");
  EXPECT_EQ(m.NrOfMeshVertices, 10);
  ASSERT_EQ(m.NrOfPOIs, 2);
  // The colour 0 0 255 packs to 0 * 65536 + 0 * 256 + 255 = 255. Quotes inside the name stay; the
  // first and last on the line go.
  EXPECT_TRUE(samePatches(m.Records[0], testPatch("a \"quoted\" name", 255, {5, 6, 7, 8})));
  POIRecord second = testPatch("second", 255 * 65536, {}, "notes.txt");
  // A label vertex of -1 is taken as it is, although counts must not be negative.
  second.LabelVertex = -1;
  EXPECT_TRUE(samePatches(m.Records[1], second));
  EXPECT_EQ(m.NrOfPOIMTCs, 3);
}

TEST(POIText, EveryTextEndingEarlyIsRefused) {
  // Whatever the cut: inside a key, a number, a name, a record or the last count.
  const std::string full = withCRLF(kThreePatchesText);
  // The position just after the final count, the last digit 1 in the text. The line end behind it
  // is not needed, so a text cut exactly here must still be read.
  const size_t complete = full.rfind('1') + 1;
  for (size_t length = 0; length < complete; ++length) {
    POIFile m;
    EXPECT_FALSE(parsePOIText(full.substr(0, length), m)) << "cut after " << length << " bytes";
  }
  POIFile m;
  EXPECT_TRUE(parsePOIText(full.substr(0, complete), m));
}

TEST(POIText, RefusesWhatIsNoWhole32BitNumberOrNoCountOrNoQuotedLine) {
  // The cases are put together from these three parts. The first line of header is 15 characters
  // long, so header.substr(15) drops the version line and lets a case supply its own.
  const std::string header = "FileVersion: 2\nFromMeshFile: \"\"\nNrOfMeshVertices: 4\n";
  // The name and info lines have no key here, and some cases shorten the others to C, L and N: the
  // reader goes by position and does not compare key names. record.substr(4) drops the name line,
  // record.substr(7) the info line too.
  const std::string record = "\"x\"\n\"\"\nColorOfPOI: 1 2 3\nLabelVertex: 0\nNrOfVertices: 1\n0\n";
  const std::string end = "NrOfPOIMTCs: 0\n";
  // Each text has one fault and is otherwise complete. The number 4294967297 is 2^32 + 1 and would
  // wrap to 1 in 32 bits; one record follows it, so a reader that let it wrap would accept the
  // text.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a word for the version", "FileVersion: two\n" + header.substr(15) + "NrOfPOIs: 0\n" + end},
      {"a fraction", header + "NrOfPOIs: 1.5\n" + end},
      {"digits and letters", header + "NrOfPOIs: 1x\n" + record + end},
      {"beyond 32 bits", header + "NrOfPOIs: 4294967297\n" + record + end},
      {"just beyond int32",
       "FileVersion: 2147483648\n" + header.substr(15) + "NrOfPOIs: 0\n" + end},
      {"two signs", header + "NrOfPOIs: +-1\n" + record + end},
      {"a negative patch count", header + "NrOfPOIs: -1\n" + end},
      {"a negative mesh count",
       "FileVersion: 2\nFromMeshFile: \"\"\nNrOfMeshVertices: -4\nNrOfPOIs: 0\n" + end},
      {"a negative vertex count",
       header + "NrOfPOIs: 1\n\"x\"\n\"\"\nC: 1 2 3\nL: 0\nN: -1\n" + end},
      {"a negative time-course count", header + "NrOfPOIs: 0\nNrOfPOIMTCs: -1\n"},
      {"more patches than the text holds", header + "NrOfPOIs: 2000000000\n" + record + end},
      {"more vertices than the text holds",
       header + "NrOfPOIs: 1\n\"x\"\n\"\"\nC: 1 2 3\nL: 0\nN: 2147483647\n0\n" + end},
      {"a name without quotes", header + "NrOfPOIs: 1\nNameOfPOI: x\n" + record.substr(4) + end},
      {"a name with one quote", header + "NrOfPOIs: 1\nNameOfPOI: \"x\n" + record.substr(4) + end},
      {"an info line without quotes",
       header + "NrOfPOIs: 1\n\"x\"\nInfoTextFile:\n" + record.substr(7) + end},
      {"a blank line between name and info",
       header + "NrOfPOIs: 1\n\"x\"\n\n" + record.substr(4) + end},
      {"a colour beyond the code",
       header + "NrOfPOIs: 1\n\"x\"\n\"\"\nC: 32768 0 0\nL: 0\nN: 0\n" + end},
      {"no time-course count", header + "NrOfPOIs: 1\n" + record},
  };
  // Shows that the parts form a readable text, so a refusal below comes from the fault of the case
  // and not from the parts.
  POIFile good;
  ASSERT_TRUE(parsePOIText(header + "NrOfPOIs: 1\n" + record + end, good));
  for (const auto& c : cases) {
    POIFile m;
    EXPECT_FALSE(parsePOIText(c.text, m)) << c.what;
  }
}

TEST(POIText, CutsLongTextsTo255Characters) {
  const std::string longName(300, 'n');
  const std::string longPath(400, 'p');
  const std::string text = "FileVersion: 2\nFromMeshFile: " + longPath +
                           "\nNrOfMeshVertices: 4\nNrOfPOIs: 1\n\"" + longName + "\"\n\"" +
                           longName + "\"\nC: 0 0 0\nL: 0\nN: 0\nNrOfPOIMTCs: 0\n";
  POIFile m;
  ASSERT_TRUE(parsePOIText(text, m));
  EXPECT_EQ(m.FromMeshFile, std::string(255, 'p'));
  // All 255 characters are n, so the outer quotes are taken off before the cut; otherwise the
  // opening quote would use up one place.
  EXPECT_EQ(m.Records[0].NameOfPOI, std::string(255, 'n'));
  EXPECT_EQ(m.Records[0].InfoTextFile, std::string(255, 'n'));
}

TEST_F(POICodec, EveryTextItTakesReadsBackAsItWas) {
  const std::string awkward[] = {"",
                                 "\"",
                                 "\"\"",
                                 "\"\"\"",
                                 "\"S1_LH.srf\" ]]> caf\xe9",
                                 "left \"V1\"",
                                 "\"quoted\"",
                                 "a\"b",
                                 "  blanks at both ends  ",
                                 " ",
                                 std::string(255, 'x'),
                                 "C:\\data\\S1 LH.srf"};
  for (const std::string& text : awkward) {
    SCOPED_TRACE("[" + text + "]");
    POIFile m = threePatches(path("awkward.poi"));
    m.Records[0].NameOfPOI = text;
    m.Records[2].InfoTextFile = text;
    // The mesh name is written without quotes of its own, so blanks at its ends could not be told
    // from padding and are refused. Names and info files stand inside quotes and keep theirs. For
    // such texts the mesh name of threePatches stays in place.
    const bool blankEnds = !text.empty() && (text.front() == ' ' || text.back() == ' ');
    if (!blankEnds) m.FromMeshFile = text;
    // An empty string means that nothing stands in the way of writing the model.
    ASSERT_EQ(unwritablePOIText(m), "");
    ASSERT_TRUE(encodePOIFile(m, m.FileName));
    POIFile read;
    ASSERT_TRUE(decodePOIFile(m.FileName, read));
    expectSameModel(read, m);
    // A file that names no mesh holds its two quotes, and they are what it names.
    EXPECT_EQ(read.FromMeshFile, m.FromMeshFile.empty() ? "\"\"" : m.FromMeshFile);
  }
}

TEST_F(POICodec, ATextThatWouldReadBackOtherwiseIsRefusedWithNothingWritten) {
  // Each change spoils one text of a good model. The messages count patches from 1, so Records[1]
  // is reported as patch 2. A name of 256 characters is one more than the reader keeps and would
  // come back shorter.
  const struct {
    const char* what;
    void (*change)(POIFile&);
    const char* problem;
  } cases[] = {
      {"a line end in a name", [](POIFile& m) { m.Records[1].NameOfPOI = "two\r\nlines"; },
       "the name of patch 2 holds a line end, tab or other control character"},
      {"a tab in an info file", [](POIFile& m) { m.Records[0].InfoTextFile = "a\tb"; },
       "the info text file name of patch 1 holds a line end, tab or other control character"},
      {"a delete in the mesh name", [](POIFile& m) { m.FromMeshFile = "mesh\x7F"; },
       "the mesh file name holds a line end, tab or other control character"},
      {"a name the reader would cut",
       [](POIFile& m) { m.Records[2].NameOfPOI = std::string(256, 'n'); },
       "the name of patch 3 is longer than the 255 characters the file keeps"},
      {"a blank before the mesh name", [](POIFile& m) { m.FromMeshFile = " S1.srf"; },
       "the mesh file name begins or ends with a blank"},
      {"a blank after the mesh name", [](POIFile& m) { m.FromMeshFile = "\"S1.srf\" "; },
       "the mesh file name begins or ends with a blank"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    POIFile m = threePatches(path("refused.poi"));
    c.change(m);
    // rfind with position 0 tests for a beginning, so the message may go on after the part given
    // here.
    EXPECT_EQ(unwritablePOIText(m).rfind(c.problem, 0), 0u) << unwritablePOIText(m);
    EXPECT_FALSE(encodePOIFile(m, m.FileName));
    EXPECT_FALSE(std::filesystem::exists(m.FileName));
  }
}

TEST_F(POICodec, AFailedWriteLeavesNothingBehindAndAnExistingFileAsItWas) {
  const std::string existing = path("kept.poi");
  std::ofstream(existing) << "the old file";
  POIFile shortList = threePatches(existing);
  shortList.Records[2].NrOfVertices = 4;  // more than its list holds
  POIFile missingRecord = threePatches(existing);
  // The count says four while the list holds three records, so the model contradicts itself.
  missingRecord.NrOfPOIs = 4;
  for (const POIFile* m : {&shortList, &missingRecord}) {
    EXPECT_FALSE(encodePOIFile(*m, existing));
    // The old content must survive, so a failing write may not have emptied or replaced the file.
    EXPECT_EQ(fileText(existing), "the old file");
  }
  EXPECT_FALSE(encodePOIFile(threePatches(""), path("no/such/folder/x.poi")));
  // The folder holds just kept.poi, which shows that the failed writes left no temporary file
  // either. The empty braces stand for the end iterator.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(POICodec, AMissingFileDoesNotReadButNamesTheModel) {
  POIFile m;
  EXPECT_FALSE(decodePOIFile(path("missing.poi"), m));
  // The model takes the path even when reading fails, so a caller can still name the file.
  EXPECT_EQ(m.FileName, path("missing.poi"));
  // A folder exists but is no file to read, and is refused as well.
  EXPECT_FALSE(decodePOIFile(dir_.string(), m));
}

TEST(POIColor, UnpacksByTruncatingDivisionAndPacksWhatFits) {
  // A code is red * 65536 + green * 256 + blue, so 128 * 256 + 7 gives 0, 128, 7. Division
  // truncates toward zero, so -1 leaves red and green at 0 and the remainder -1 as blue; rounding
  // down would give other parts. The largest code, 2147483647, has a red of 32767, so red is not
  // limited to 255.
  const struct {
    int32_t code;
    int64_t red, green, blue;
  } cases[] = {{0, 0, 0, 0},
               {16777215, 255, 255, 255},
               {255 * 65536, 255, 0, 0},
               {128 * 256 + 7, 0, 128, 7},
               {-1, 0, 0, -1},
               {-65536, -1, 0, 0},
               {2147483647, 32767, 255, 255}};
  for (const auto& c : cases) {
    const POIColor color = unpackPOIColor(c.code);
    EXPECT_EQ(color.red, c.red) << c.code;
    EXPECT_EQ(color.green, c.green) << c.code;
    EXPECT_EQ(color.blue, c.blue) << c.code;
    int32_t packed = 0;
    // Packing must give back the same code, for negative codes too.
    EXPECT_TRUE(packPOIColor(color.red, color.green, color.blue, packed));
    EXPECT_EQ(packed, c.code);
  }
  int32_t code = 0;
  // 32768 * 65536 is 2147483648, one more than int32_t holds. On the negative side -32768 would
  // still fit, and -32769 is the first red that does not.
  EXPECT_FALSE(packPOIColor(32768, 0, 0, code));
  EXPECT_FALSE(packPOIColor(-32769, 0, 0, code));
}

}  // namespace
}  // namespace varnel
