#include "mtc/mtc_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "host_fixture.h"
#include "mtc/mtc_io.h"
#include "mtc_test_support.h"

namespace varnel {
namespace {

const char* const kVertexCountMessage =
    "The number of vertices of the time series is not equal to number of vertices in surface. "
    "Process terminated.";

// Zeroes the field and then copies at most its full size. A text as long as the field is therefore
// left without a terminating zero.
void putText(char (&field)[kHostMTCTextSize], const std::string& text) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text.data(), std::min(text.size(), sizeof field));
}

TEST(MTCFromHost, TakesTheVertexMajorTableVolumeAfterVolume) {
  HostMTC record{};
  record.nrOfVolumes = 2;
  record.nrOfVertices = 2;
  record.tr = 1500;
  record.headerFlag = 5;
  putText(record.mtcFileName, "/data/run1.mtc");
  putText(record.prtFileName, "task.prt");
  putText(record.vtcFileName, "run1.vtc");
  float vertex0[] = {10, 11};
  float vertex1[] = {20, 21};
  // Indexed by vertex, then volume: the model takes 10, 20 for the first volume and 11, 21 for the
  // second.
  float* table[] = {vertex0, vertex1};
  MTCFile m;
  // Preset so that the check for 0 below shows that the whole model is replaced, with no old value
  // left in it.
  m.HRF = 9;
  m = mtcFileFromHost(record, table);
  ASSERT_FALSE(m.NotObtained);
  EXPECT_EQ(m.Data, (std::vector<float>{10, 20, 11, 21}));
  EXPECT_EQ(m.TR, 1500.0f);
  EXPECT_EQ(m.FileName, "/data/run1.mtc");
  EXPECT_EQ(m.PRTFileName, "task.prt");
  EXPECT_EQ(m.VTCFileName, "run1.vtc");
  // What the record does not carry is 0.
  EXPECT_EQ(m.HRF, 0);
  // The record's flag was set to 5, but it is not carried over into the model.
  EXPECT_EQ(m.HeaderFlag, 0);
  EXPECT_EQ(m.SegmentOffset, 0);
}

TEST(MTCFromHost, ReadsATextThatFillsItsFieldNoFurther) {
  HostMTC record{};
  // Fills the field to its last byte without a terminator, so reading has to stop at the field's
  // size and not search for a zero beyond it.
  std::memset(record.mtcFileName, 'm', sizeof record.mtcFileName);
  std::memset(record.prtFileName, 'p', sizeof record.prtFileName);
  // Both counts are 0, so no row is needed and a null table is accepted.
  const MTCFile m = mtcFileFromHost(record, nullptr);
  ASSERT_FALSE(m.NotObtained);
  EXPECT_EQ(m.FileName, std::string(kHostMTCTextSize, 'm'));
  EXPECT_EQ(m.PRTFileName, std::string(kHostMTCTextSize, 'p'));
}

class MTCHost : public HostTest {};

TEST_F(MTCHost, RefusesATableItCannotRead) {
  float values[] = {1, 2};
  float* withGap[] = {values, nullptr};
  struct {
    int32_t vertices, volumes;
    float** table;
  } cases[] = {{2, 2, withGap}, {2, 2, nullptr}, {-2, -3, withGap}, {65536, 65536, withGap}};
  // Covers a null row, a null table, negative counts whose product is positive, and 65536 * 65536,
  // which is 2 to the power 32 and would wrap to 0 in 32 bits. The table has only two rows, so
  // oversized counts must be refused before rows are read.
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    ardanis::clearLog();
    HostMTC record{};
    record.nrOfVertices = c.vertices;
    record.nrOfVolumes = c.volumes;
    const MTCFile m = mtcFileFromHost(record, c.table);
    EXPECT_TRUE(m.NotObtained);
    // Each refusal is told once, no matter how many rows would have been bad.
    EXPECT_EQ(ardanis::logLines().size(), 1u);
  }
}

TEST_F(MTCHost, AHostWithoutATimeCourseInMemoryGivesAModelMarkedNotObtained) {
  openSurfaceOfVertices(path("S.srf"), 3);
  const MTCFile m = obtainMTCFile("none", false);
  EXPECT_TRUE(m.NotObtained);
  EXPECT_EQ(m.FileVersion, kMTCNotObtained);
  EXPECT_EQ(ardanis::logLines(),
            (std::vector<std::string>{
                "Could not get current mesh time course (MTC).\nPlease select the option 'Load in "
                "memory' when linking the MTC.",
                "Reading of mesh time course (MTC) file did not succeed."}));
}

TEST_F(MTCHost, AFileThatStoresVersionMinusOneIsObtained) {
  // A stored version of -1 is legal, so callers must test the NotObtained flag and not deduce
  // failure from the version.
  const std::string file = path("minus.mtc");
  MTCBytes().header(-1, 3, 1).values({1, 2, 3}).writeTo(file);
  const MTCFile m = obtainMTCFile(file, true);
  EXPECT_FALSE(m.NotObtained);
  EXPECT_EQ(m.FileVersion, -1);
  EXPECT_TRUE(ardanis::logLines().empty());
}

TEST_F(MTCHost, ReadFailuresAreToldAsTheHostTellsThem) {
  const std::string unreadable = path("cut.mtc");
  // The header announces 6 values but only 2 follow, so the file opens and then fails while being
  // read.
  MTCBytes().header(1, 3, 2).values({1, 2}).writeTo(unreadable);
  const std::string newer = path("v2.mtc");
  MTCBytes().header(2, 3, 1).values({1, 2, 3}).writeTo(newer);
  const struct {
    std::string file;
    std::vector<std::string> log;
    std::vector<std::string> messages;
  } cases[] = {
      {unreadable,
       {"Error while reading *.mtc file.",
        "Reading of mesh time course (MTC) file did not succeed."},
       {}},
      {newer, {"Reading of mesh time course (MTC) file did not succeed."}, {}},
      {path("missing.mtc"),
       {"Reading of mesh time course (MTC) file did not succeed."},
       {"File could not be accessed.\nPlease check if it is opened in other programs."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ardanis::clearLog();
    const MTCFile m = obtainMTCFile(c.file, true);
    EXPECT_TRUE(m.NotObtained);
    EXPECT_EQ(m.FileName, c.file);
    EXPECT_EQ(ardanis::logLines(), c.log);
    // Only the file that cannot be opened brings up a message box; the other two failures are told
    // in the log alone.
    EXPECT_EQ(ardanis::messageBoxes(), c.messages);
  }
}

TEST_F(MTCHost, HandsTheModelOverAsANewTimeCourseOfTheCurrentSurface) {
  openSurfaceOfVertices(path("S.srf"), 3);
  MTCFile m = countingTimeCourse(3, 2, path("run1.time.mtc"));
  // The host keeps whole milliseconds, so the fraction is cut off and not rounded: 2000.9 arrives
  // as 2000.
  m.TR = 2000.9f;
  m.HeaderFlag = -1;
  m.VTCFileName = std::string(300, 'v');
  ASSERT_TRUE(mtcFileToHost(m));
  const HostTimeCourse host = hostTimeCourse();
  ASSERT_TRUE(host.present);
  EXPECT_EQ(host.vertices, 3);
  EXPECT_EQ(host.volumes, 2);
  EXPECT_EQ(host.tr, 2000);
  EXPECT_EQ(host.headerFlag, -1);
  EXPECT_EQ(host.created, 1);
  EXPECT_EQ(host.mtcFileName, path("run1.time.mtc"));
  EXPECT_EQ(host.prtFileName, "task.prt");
  // On the way to the host one byte is kept for the terminator, so the 300 letters are cut to one
  // less than the field's size. Reading from the host, in contrast, accepts a completely filled
  // field.
  EXPECT_EQ(host.vtcFileName, std::string(kHostMTCTextSize - 1, 'v'));
  // Data 1 2 3 | 4 5 6 by volume: vertex k's course is k+1, k+4.
  EXPECT_EQ(host.courses, (std::vector<std::vector<float>>{{1, 4}, {2, 5}, {3, 6}}));
}

TEST_F(MTCHost, NoSurfaceOrAnotherVertexCountLeavesTheHostUnchanged) {
  const MTCFile m = countingTimeCourse(3, 2, path("run1.mtc"));
  // No surface is open yet, and this is told with the same message as the wrong vertex count of 4
  // against 3 below.
  EXPECT_FALSE(mtcFileToHost(m));
  openSurfaceOfVertices(path("S.srf"), 4);
  EXPECT_FALSE(mtcFileToHost(m));
  EXPECT_EQ(ardanis::messageBoxes(),
            (std::vector<std::string>{kVertexCountMessage, kVertexCountMessage}));
  EXPECT_FALSE(hostTimeCourse().present);
}

// A host that does not create what it is asked for keeps the time course it had.
int createNothing(int) { return 1; }

TEST_F(MTCHost, AHostThatKeptAnOlderTimeCourseIsNotWrittenInto) {
  openSurfaceOfVertices(path("S.srf"), 3);
  const std::string older = path("older.mtc");
  MTCBytes().header(1, 3, 1).values({7, 8, 9}).writeTo(older);
  std::string error;
  ASSERT_TRUE(ardanis::openTimeCourse(older, error)) << error;
  // Replaced only after the older time course is open. The replacement returns 1 but creates
  // nothing, so the return value alone cannot show that the host has new storage.
  replaceCallback(CallbackId::ktCreateMTCForCurrentSRF, &createNothing);

  // The host still holds 3 x 1 values. Writing four volumes would run past the end of each
  // vertex's row, so the counts in the host must be compared with the model's before anything is
  // copied.
  EXPECT_FALSE(mtcFileToHost(countingTimeCourse(3, 4, path("run1.mtc"))));
  EXPECT_EQ(ardanis::logLines().back(),
            "The host's new mesh time course has 3 vertices and 1 volumes instead of 3 and 4.");
  const HostTimeCourse host = hostTimeCourse();
  EXPECT_EQ(host.mtcFileName, older);
  // The older values are still there, which shows that the refusal came before the first write.
  EXPECT_EQ(host.courses, (std::vector<std::vector<float>>{{7}, {8}, {9}}));
}

// Converting a float outside the integer's range is undefined in C++, so 1e20 and infinity must be
// limited to the nearest end before the cast. NaN compares false with both limits and needs its
// own answer, which is 0.
TEST(MTCWholeMilliseconds, CutsTowardZeroAndStopsAtTheIntegersEnds) {
  const struct {
    float tr;
    int32_t expected;
  } cases[] = {{2000.9f, 2000},
               {1500.0f, 1500},
               {-1.5f, -1},
               {0.5f, 0},
               {1e20f, std::numeric_limits<int32_t>::max()},
               {-1e20f, std::numeric_limits<int32_t>::min()},
               {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
               {std::nanf(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(wholeMilliseconds(c.tr), c.expected) << c.tr;
}

}  // namespace
}  // namespace varnel
