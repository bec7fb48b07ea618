/*
 * Checks the header report of a surface from its text to its delivery. composeSRFHeader builds the
 * text, reportSRFHeader writes it to an info file, logs it or does both, and printHeader first
 * obtains a surface, from a file dialog or from the host, and then reports it. The fixture tests
 * share a temporary folder and the host's recorded log, dialogs and message boxes, so file answers
 * must be queued before the call that asks for them.
 */
#include "srf/srf_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/file_kinds.h"
#include "file_contents.h"
#include "host/stand_in/ardanis_host_srf.h"
#include "host_fixture.h"
#include "plugin/print_dispatcher.h"
#include "srf/srf_io.h"
#include "srf_test_models.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// The numbers come from tetrahedronModel, so the two must change together. The text starts with an
// empty line and shows the version with one decimal and the other floats with six.
const char* const kTetrahedronReport =
    "\nSRF filename: \n/data/S1_LH.srf\n"
    "File type: surface (*.srf)\n"
    "File version: 4.0\n"
    "Number of vertices: 4\n"
    "Number of triangles: 4\n"
    "Mesh center: X: 0.250000, Y: 0.500000, Z: -0.750000\n"
    "Mesh curvature colors: \n"
    "Concave red: 0.500000, green: 0.600000, blue: 0.700000\n"
    "Concave alpha: 0.800000\n"
    "Convex red: 0.100000, green: 0.200000, blue: 0.300000\n"
    "Convex alpha: 0.400000\n";

TEST(SRFReportText, ListsTheHeaderConcaveColourFirst) {
  SRFFile m = tetrahedronModel();
  m.FileName = "/data/S1_LH.srf";
  EXPECT_EQ(composeSRFHeader(m), kTetrahedronReport);
}

class SRFReport : public HostTest {
 protected:
  // Ends in a slash so that a file name can be appended directly.
  std::string dir() const { return dir_.string() + "/"; }
};

TEST_F(SRFReport, WritesTheInfoFileWithCRLFBeforeLoggingTheReport) {
  SRFFile m = tetrahedronModel();
  m.FileName = dir() + "S1_LH.srf";
  ASSERT_TRUE(reportSRFHeader(m, true, true));
  std::string expected = composeSRFHeader(m);
  // Inserting "\r" moves the newline to at + 1, so the search goes on at at + 2. Starting at at +
  // 1 would find the same newline for ever.
  for (size_t at = expected.find('\n'); at != std::string::npos; at = expected.find('\n', at + 2)) {
    expected.insert(at, "\r");
  }
  EXPECT_EQ(fileText(dir() + "S1_LH_info.txt"), expected);
  // The log keeps plain "\n" line ends; only the file gets CRLF.
  EXPECT_EQ(ardanis::logLines(),
            (std::vector<std::string>{"Wrote the header info to disk.", composeSRFHeader(m)}));
}

TEST_F(SRFReport, WithNeitherFlagNothingIsWrittenOrLogged) {
  SRFFile m = tetrahedronModel();
  m.FileName = dir() + "quiet.srf";
  // Having nothing to do counts as success.
  EXPECT_TRUE(reportSRFHeader(m, false, false));
  EXPECT_TRUE(ardanis::logLines().empty());
  EXPECT_FALSE(fs::exists(dir() + "quiet_info.txt"));
}

TEST_F(SRFReport, AnInfoFileThatCannotBeWrittenIsReportedAndNotLogged) {
  SRFFile m = tetrahedronModel();
  m.FileName = dir() + "missing-folder/S1.srf";
  // Both outputs are asked for, but the failed file ends the call, so the error is the only line
  // logged.
  EXPECT_FALSE(reportSRFHeader(m, true, true));
  EXPECT_EQ(ardanis::logLines(),
            std::vector<std::string>{"Error while printing SRF header data to ascii"});
}

TEST_F(SRFReport, PrintReportsTheChosenFile) {
  const std::string file = dir() + "chosen.srf";
  ASSERT_TRUE(encodeSRFFile(tetrahedronModel(), file));
  ardanis::queueFileAnswer(file);
  EXPECT_TRUE(printHeader(kSRFFileType, true, false, true));
  ASSERT_EQ(ardanis::logLines().size(), 1u);
  EXPECT_NE(ardanis::logLines()[0].find("File version: 4.0\n"), std::string::npos);
}

TEST_F(SRFReport, PrintFailsWhenTheSurfaceCannotBeHad) {
  // No current surface in the host.
  EXPECT_FALSE(printHeader(kSRFFileType, false, false, true));
  EXPECT_EQ(ardanis::logLines(),
            std::vector<std::string>{"Reading of surface file did not succeed."});
  // With the second argument false the user is not asked for a file, even when the host has
  // nothing to offer.
  EXPECT_TRUE(ardanis::fileDialogRequests().empty());
}

TEST_F(SRFReport, AnUnsupportedVersionIsShownAndNotReported) {
  SRFFile m = tetrahedronModel();
  // The encoder writes version 2.0 as told; it is the reader that refuses it, with a message box
  // for the user and a line in the log.
  m.Version = 2.0f;
  const std::string file = dir() + "old.srf";
  ASSERT_TRUE(encodeSRFFile(m, file));
  ardanis::queueFileAnswer(file);
  EXPECT_FALSE(printHeader(kSRFFileType, true, false, true));
  EXPECT_EQ(ardanis::messageBoxes(), std::vector<std::string>{"SRF file version is not supported"});
  EXPECT_EQ(ardanis::logLines(),
            std::vector<std::string>{"Reading of surface file did not succeed."});
}

TEST_F(SRFReport, TheHostSurfaceKeepsItsWholeNameAndReportsVersion35) {
  std::string folder = dir();
  // Three folder names of 100 letters push the path past 300 characters, while each single name
  // stays below the usual limit of 255. A fixed buffer of 260 characters would cut it short.
  for (int i = 0; i < 3; ++i) folder += std::string(100, static_cast<char>('a' + i)) + "/";
  fs::create_directories(folder);
  const std::string longName = folder + "S1_LH.srf";
  ASSERT_TRUE(encodeSRFFile(tetrahedronModel(), longName));
  std::string error;
  ASSERT_TRUE(ardanis::openSurface(longName, error)) << error;
  const SRFFile m = obtainSRFFile("none", false);
  // The file on disk was written as version 4.0, but a model taken from the host reports 3.5. Both
  // alphas come back as 1.0 instead of the file's 0.4 and 0.8, while the colour itself is kept.
  EXPECT_EQ(m.Version, 3.5f);
  EXPECT_EQ(m.FileName, longName);
  EXPECT_EQ(m.ConvexColor.alpha, 1.0f);
  EXPECT_EQ(m.ConcaveColor.alpha, 1.0f);
  EXPECT_EQ(m.ConcaveColor.red, 0.5f);
  EXPECT_EQ(m.Reserved, 0);
  EXPECT_EQ(m.Triangles, tetrahedronModel().Triangles);
  EXPECT_EQ(m.NrOfStripElements, 0);
  // The name is logged twice: as the host gave it and as the model holds it.
  EXPECT_EQ(ardanis::logLines(), (std::vector<std::string>{longName, longName}));
}

}  // namespace
}  // namespace varnel
