/*
 * Checks the header listing of a mesh time course: its exact text, the places it goes to, and the
 * way printHeader gets to it from a chosen file or from the host's current time course.
 * composeMTCHeader makes the text, and reportMTCHeader sends it to an _info.txt file beside the
 * MTC and to the log, so the composed text serves as the expected value for both.
 */
#include "mtc/mtc_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/file_kinds.h"
#include "file_contents.h"
#include "host_fixture.h"
#include "mtc_test_support.h"
#include "plugin/print_dispatcher.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

TEST(MTCReportText, ListsTheHeaderWithTheTRInSixColumns) {
  // The helper supplies a TR of 2000, which fills four of the six columns; the listing therefore
  // shows three spaces, the separator and two of padding.
  MTCFile m = countingTimeCourse(40962, 200, "/data/run1.mtc");
  m.HRF = 1;
  m.HRFDelta = 2.5f;
  m.HRFTau = 1.25f;
  m.SegmentSize = 10;
  m.SegmentOffset = -3;
  EXPECT_EQ(composeMTCHeader(m),
            "\nMTC filename: \n/data/run1.mtc\n"
            "File type: mesh time course (*.mtc)\n"
            "Fileversion: 1\n"
            "Number of vertices: 40962\n"
            "Number of volumes: 200\n"
            "VTC filename: run.vtc\n"
            "PRT filename: task.prt\n"
            "TR in milliseconds:   2000\n"
            "HRF: 1\n"
            "HRF delta: 2.500000\n"
            "HRF tau: 1.250000\n"
            "Segment size: 10\n"
            "Segment offset: -3\n");
}

class MTCReport : public HostTest {};

TEST_F(MTCReport, WritesTheInfoFileWithLFBeforeLoggingTheReport) {
  const MTCFile m = countingTimeCourse(3, 2, path("run1.mtc"));
  ASSERT_TRUE(reportMTCHeader(m, true, true));
  EXPECT_EQ(fileText(path("run1_info.txt")), composeMTCHeader(m));
  EXPECT_EQ(ardanis::logLines(),
            (std::vector<std::string>{"Wrote the header info to disk.", composeMTCHeader(m)}));
}

TEST_F(MTCReport, AnInfoFileThatCannotBeWrittenIsReportedAndNotLogged) {
  // The folder does not exist, so the info file cannot be created. The listing then stays out of
  // the log too, although it was requested.
  const MTCFile m = countingTimeCourse(3, 2, path("missing-folder/run1.mtc"));
  EXPECT_FALSE(reportMTCHeader(m, true, true));
  EXPECT_EQ(ardanis::logLines(),
            std::vector<std::string>{"Error while printing MTC header data to ascii"});
}

TEST_F(MTCReport, PrintFailsOnAFileThatCannotBeRead) {
  const std::string file = path("cut.mtc");
  // The header announces 3 vertices by 2 volumes, 6 values, and the file ends after 3.
  MTCBytes().header(1, 3, 2).values({1, 2, 3}).writeTo(file);
  ardanis::queueFileAnswer(file);
  EXPECT_FALSE(printHeader(kMTCFileType, true, true, true));
  EXPECT_EQ(ardanis::logLines(),
            (std::vector<std::string>{"Error while reading *.mtc file.",
                                      "Reading of mesh time course (MTC) file did not succeed."}));
  EXPECT_FALSE(fs::exists(path("cut_info.txt")));
}

TEST_F(MTCReport, TheCurrentTimeCourseIsListedUnderTheHostsNameWithoutADialog) {
  openSurfaceOfVertices(path("S.srf"), 3);
  const std::string file = path("run1.mtc");
  MTCBytes().header(1, 3, 2, 1500.0f).values({1, 2, 3, 4, 5, 6}).writeTo(file);
  std::string error;
  ASSERT_TRUE(ardanis::openTimeCourse(file, error)) << error;
  // The last argument is false, which takes the host's current time course instead of asking for a
  // file.
  EXPECT_TRUE(printHeader(kMTCFileType, false, true, false));
  EXPECT_TRUE(ardanis::fileDialogRequests().empty());
  const std::string text = fileText(path("run1_info.txt"));
  EXPECT_EQ(text.rfind("\nMTC filename: \n" + file + "\n", 0), 0u) << text;
  EXPECT_NE(text.find("TR in milliseconds:   1500\n"), std::string::npos) << text;
  EXPECT_NE(text.find("VTC filename: run.vtc\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace varnel
