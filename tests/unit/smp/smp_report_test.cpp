/*
 * Pins down the text report on surface maps and the ways of printing it. The plain tests call
 * composeSMPHeader on models built in memory and compare the text with literals, while the host
 * tests run printHeader on a file from the dialog or on the host's current maps. Both sources end
 * in the same report, which goes to the log and into an info file next to the maps. The file
 * version decides how long it is: below 4 every map is listed, from 4 on only the header appears.
 */
#include "smp/smp_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/file_kinds.h"
#include "file_contents.h"
#include "plugin/print_dispatcher.h"
#include "smp/smp_codec.h"
#include "smp_host_fixture.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// A template: header() puts the version in place of %d, and the rest belongs to the model of
// versionThreeMaps.
const char* const kHeader =
    "\nSMP filename: \n/data/S1_maps.smp\n"
    "File type: surface map (*.smp)\n"
    "File version: %d\n"
    "Number of vertices: 3\n"
    "Number of maps: 2\n"
    "Surface filename: S1_LH.srf\n";

// Written out in full so that spacing and line ends are compared too. Lag lines appear only for
// the cross-correlation map; the t-test map goes straight from its type to the cluster size.
const char* const kMapDetails =
    "\nDetails for map nr: 1\n\n"
    "Map type: T-test\n"
    "Clustersize: 25\n"
    "Enable clustercheck: Yes\n"
    "Minimum threshold: 2.500000\n"
    "Maximum threshold: 8.250000\n"
    "DF 1: 27\n"
    "DF 2: -3\n"
    "Cortex based Bonferroni: Yes\n"
    "Critical value color: 192 0 1\n"
    "Maximum value color: 255 192 2\n"
    "Use VMP color: Yes\n"
    "Transparent color factor: 0.750000\n"
    "Map name: t map\n"
    "\nDetails for map nr: 2\n\n"
    "Map type: Cross-correlation\n"
    // Five texts without line ends, then the cluster size on the same line.
    "Number of lags: 5Minimum lag: -2Maximum lag: 2Cross correlation overlay: 0"
    "Contrast X-RC maps: 0Clustersize: 0\n"
    "Enable clustercheck: No\n"
    "Minimum threshold: 0.000000\n"
    "Maximum threshold: 0.000000\n"
    "DF 1: 0\n"
    "DF 2: 0\n"
    "Cortex based Bonferroni: No\n"
    "Critical value color: 0 0 0\n"
    "Maximum value color: 0 0 0\n"
    "Use VMP color: No\n"
    "Transparent color factor: 0.000000\n"
    "Map name: \n";

std::string header(int version) {
  std::string text = kHeader;
  // Replaces the two characters of %d by a number of any length, so the -1 of one test fits as
  // well.
  text.replace(text.find("%d"), 2, std::to_string(version));
  return text;
}

// Version 3: the first map telling, the second a cross-correlation map of
// zeros but its lags.
SMPFile versionThreeMaps() {
  SMPFile m = tellingMaps("/data/S1_maps.smp");
  m.FileVersion = 3;
  // A default map sets everything to zero, which the report shows as "No", 0 0 0 and an empty
  // name; only the type and three lag fields are then filled in.
  m.Maps[1] = SMPMap();
  m.Maps[1].MapType = 3;
  m.Maps[1].NrOfLags = 5;
  m.Maps[1].MinLag = -2;
  m.Maps[1].MaxLag = 2;
  return m;
}

TEST(SMPReportText, FilesBelowVersionFourListEveryMap) {
  EXPECT_EQ(composeSMPHeader(versionThreeMaps()), header(3) + kMapDetails);
  // The tested border lies between 3 and 4. The -1 is simply a number below 4, so such a model is
  // listed in full too.
  for (int16_t version : {int16_t{4}, int16_t{5}, int16_t{-1}}) {
    SMPFile m = versionThreeMaps();
    m.FileVersion = version;
    EXPECT_EQ(composeSMPHeader(m), version < 4 ? header(version) + kMapDetails : header(version));
  }
}

TEST(SMPReportText, MapTypesAreNamedAsTheReportKnowsThem) {
  SMPFile m = versionThreeMaps();
  // With one map left, a matching type line can only come from the map changed in the loop.
  m.Maps.resize(1);
  const struct {
    int32_t type;
    const char* line;
  } cases[] = {{11, "Map type: Percent signal change\n"},
               {5, "Map type: Unknown\n"},
               {4, "Map type: F-test\n"},
               {2, "Map type: Correlation\n"}};
  for (const auto& c : cases) {
    m.Maps[0].MapType = c.type;
    EXPECT_NE(composeSMPHeader(m).find(c.line), std::string::npos) << c.type;
  }
}

class SMPReport : public MapsHostTest {};

TEST_F(SMPReport, PrintWritesTheInfoFileWithLineFeedsAndLogsTheReport) {
  SMPFile maps = tellingMaps(path("S1_maps.smp"));
  ASSERT_TRUE(encodeSMPFile(maps, maps.FileName));
  // Queued first, since printHeader takes the file from the dialog when its second argument is
  // true.
  ardanis::queueFileAnswer(maps.FileName);
  ASSERT_TRUE(printHeader(kSMPFileType, true, true, true));
  EXPECT_EQ(ardanis::fileDialogRequests()[0].title, "Please select the Ardanis Surface Map");
  EXPECT_EQ(ardanis::fileDialogRequests()[0].filter, "*.smp");
  // The expected report is composed from the decoded file and not from the model in memory,
  // because the file is what the print works on.
  SMPFile read;
  ASSERT_EQ(decodeSMPFile(maps.FileName, read), SMPReadStatus::Ok);
  const std::string report = composeSMPHeader(read);
  const std::vector<char> info = fileBytes(path("S1_maps_info.txt"));
  // Compared byte for byte, so a carriage return before a line feed would fail the test.
  EXPECT_EQ(std::string(info.begin(), info.end()), report);
  // The order matters: the note on the info file comes first, then the whole report as a single
  // log entry.
  EXPECT_EQ(ardanis::logLines(),
            (std::vector<std::string>{"Wrote the header info to disk.", report}));
}

// Each failure has its own channel: a missing choice shows a message box, while a file or host
// without readable maps leaves one log line. The log is cleared in between because it is compared
// as a whole.
TEST_F(SMPReport, PrintFailsWithoutAFileOrMapsToReport) {
  // No file chosen.
  EXPECT_FALSE(printHeader(kSMPFileType, true, false, true));
  EXPECT_EQ(ardanis::messageBoxes(),
            std::vector<std::string>{"No surface map file was selected. Procedure finished."});

  // A file that ends early.
  ardanis::clearLog();
  writeFileBytes(path("cut.smp"), {5, 0, 3, 0});
  ardanis::queueFileAnswer(path("cut.smp"));
  EXPECT_FALSE(printHeader(kSMPFileType, true, false, true));
  EXPECT_EQ(ardanis::logLines(),
            std::vector<std::string>{"Reading of surface map did not succeed."});

  // The host's current surface holds no maps.
  ardanis::clearLog();
  openTetrahedron();
  // False as second argument takes the maps from the host and opens no dialog; the surface is open
  // but holds no maps.
  EXPECT_FALSE(printHeader(kSMPFileType, false, false, true));
  EXPECT_EQ(ardanis::logLines(),
            std::vector<std::string>{"Reading of surface map did not succeed."});
}

TEST_F(SMPReport, TheHostsMapsAreReportedAsVersionTwoUnderTheirFileName) {
  openTetrahedron();
  writeTetrahedronMaps("s1_maps.smp");
  // Loading gives the host the maps and their file name, from which the report's first line and
  // the name of the info file are derived.
  loadMaps(path("s1_maps.smp"));
  ASSERT_TRUE(printHeader(kSMPFileType, false, true, true));
  EXPECT_TRUE(ardanis::fileDialogRequests().empty());
  const std::string report = ardanis::logLines().back();
  EXPECT_EQ(report.rfind("\nSMP filename: \n" + path("s1_maps.smp") + "\n", 0), 0u);
  EXPECT_NE(report.find("File version: 2\n"), std::string::npos);
  EXPECT_NE(report.find("Surface filename: " + path("s1_maps.srf") + "\n"), std::string::npos);
  // Maps from the host carry version 2, below 4, so the details of each map are part of the
  // report.
  EXPECT_NE(report.find("Details for map nr: 2"), std::string::npos);
  EXPECT_TRUE(fs::exists(path("s1_maps_info.txt")));
}

}  // namespace
}  // namespace varnel
