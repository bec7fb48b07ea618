#include "poi/poi_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/file_kinds.h"
#include "file_contents.h"
#include "host/stand_in/ardanis_host_poi.h"
#include "host/stand_in/ardanis_host_srf.h"
#include "host_fixture.h"
#include "plugin/print_dispatcher.h"
#include "poi/poi_codec.h"
#include "poi_test_models.h"
#include "srf/srf_codec.h"
#include "srf_test_models.h"

namespace varnel {
namespace {

const char* const kHeader =
    "\nPOI filename: \n/data/S1.poi\n"
    "File type: Patch of Interest (*.poi)\n"
    "File version: 2\n"
    "From Mesh File: \"C:\\data\\S1 LH.srf\"\n"
    "Number of vertices: 642\n"
    "Number of POIs: 3\n"
    "Number of POI MTCs: 1\n";

// 66051 is 0x010203, three different bytes, so swapping two colour channels would change the
// printed number. The second patch has no vertices and an empty name, yet its lines are still
// printed with nothing after the label.
const char* const kPatches =
    "\nDetails for map nr: 1\n\n"
    "Number of vertices: 2\n"
    "POI name: Broca area\n"
    "Color code: 16711680\n"
    "Reference Vertex: 3\n"
    "Info Text File: broca.txt\n"
    "\nDetails for map nr: 2\n\n"
    "Number of vertices: 0\n"
    "POI name: \n"
    "Color code: 16777215\n"
    "Reference Vertex: 0\n"
    "Info Text File: \n"
    "\nDetails for map nr: 3\n\n"
    "Number of vertices: 3\n"
    "POI name: V1 \"left\"\n"
    "Color code: 66051\n"
    "Reference Vertex: 7\n"
    "Info Text File: \n";

TEST(POIReportText, ListsTheHeaderThenEachPatchNumberedFromOne) {
  POIFile m = threePatches("/data/S1.poi");
  EXPECT_EQ(composePOIHeader(m), std::string(kHeader) + kPatches);
  // Without records the patch part vanishes, while the count line still prints 3: it comes from
  // NrOfPOIs, not from the size of Records.
  m.Records.clear();
  m.NrOfPOIs = 3;  // the header says what the file said
  EXPECT_EQ(composePOIHeader(m), kHeader);
}

using POIReport = HostTest;

TEST_F(POIReport, PrintOfAFileWritesTheInfoFileWithLFAndLogsTheReport) {
  const POIFile m = threePatches(path("S1.poi"));
  ASSERT_TRUE(encodePOIFile(m, m.FileName));
  ardanis::queueFileAnswer(m.FileName);
  EXPECT_TRUE(printHeader(kPOIFileType, true, true, true));
  ASSERT_EQ(ardanis::fileDialogRequests().size(), 1u);
  EXPECT_EQ(ardanis::fileDialogRequests()[0].title, "Please select the Ardanis POI file");
  EXPECT_EQ(ardanis::fileDialogRequests()[0].filter, "*.poi");
  // The expected report is composed from the decoded file rather than from m, so it matches what
  // printing could read back.
  POIFile read;
  ASSERT_TRUE(decodePOIFile(m.FileName, read));
  const std::string report = composePOIHeader(read);
  EXPECT_EQ(fileText(path("S1_info.txt")), report);
  EXPECT_EQ(ardanis::logLines(),
            (std::vector<std::string>{"Wrote the header info to disk.", report}));
}

TEST_F(POIReport, PrintOfTheCurrentPatchesShowsTheHostsNames) {
  ASSERT_TRUE(encodeSRFFile(tetrahedronModel(), path("S1.srf")));
  std::string error;
  ASSERT_TRUE(ardanis::openSurface(path("S1.srf"), error));
  ASSERT_TRUE(ardanis::setPatches(threePatches(path("host.poi"))));
  EXPECT_TRUE(printHeader(kPOIFileType, false, true, false));
  EXPECT_TRUE(ardanis::fileDialogRequests().empty());
  const std::string text = fileText(path("host_info.txt"));
  // threePatches itself gives 642 vertices, as kHeader shows, so the 4 here and the empty mesh
  // name come from the host.
  EXPECT_NE(text.find("File version: 2\nFrom Mesh File: \nNumber of vertices: 4\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(ardanis::logLines(), std::vector<std::string>{"Wrote the header info to disk."});
}

TEST_F(POIReport, PrintFailsWhenNothingIsChosenOrNothingReads) {
  // No answer is queued, so the dialog yields no file name and the message box is the sole
  // outcome.
  EXPECT_FALSE(printHeader(kPOIFileType, true, false, true));
  EXPECT_EQ(ardanis::messageBoxes(),
            std::vector<std::string>{"No POI file was selected. Procedure finished."});
  // The text stops after the vertex count, so decoding fails before any patch is reached and no
  // info file may appear.
  std::ofstream(path("cut.poi")) << "FileVersion: 2\nFromMeshFile: \"\"\nNrOfMeshVertices: 4\n";
  ardanis::queueFileAnswer(path("cut.poi"));
  EXPECT_FALSE(printHeader(kPOIFileType, true, true, true));
  EXPECT_EQ(ardanis::logLines(),
            (std::vector<std::string>{"Error while reading *.poi file.",
                                      "Reading of patch of interest did not succeed."}));
  EXPECT_FALSE(std::filesystem::exists(path("cut_info.txt")));
}

TEST_F(POIReport, AnInfoFileThatCannotBeWrittenIsLoggedInsteadOfTheReport) {
  const POIFile m = threePatches(path("S1.poi"));
  // A folder under the output name makes opening it for writing fail, whatever rights the test
  // runs with.
  std::filesystem::create_directory(path("S1_info.txt"));
  EXPECT_FALSE(reportPOIHeader(m, true, true));
  EXPECT_EQ(ardanis::logLines(),
            std::vector<std::string>{"Error while printing POI header data to ascii"});
}

}  // namespace
}  // namespace varnel
