/*
 * Checks reading, writing, sizing and recognising MTC files. MTCBytes builds files byte by byte,
 * so the reader is tested against bytes that the writer did not make, and the writer against those
 * same bytes. Values lie volume after volume, and the header's counts decide how many must follow.
 * The host's saves are judged by mtcFileMatches, which needs a stamp of the file taken before the
 * save.
 */
#include "mtc/mtc_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "file_contents.h"
#include "host_fixture.h"
#include "mtc_test_support.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// 3 vertices, 2 volumes, values 1 to 6 in file order.
MTCBytes threeByTwo() { return MTCBytes().header(1, 3, 2).values({1, 2, 3, 4, 5, 6}); }

using MTCCodec = HostTest;

TEST_F(MTCCodec, ReadsTheHandMadeFileVolumeAfterVolume) {
  const std::string file = path("run1.mtc");
  threeByTwo().writeTo(file);
  MTCFile m;
  ASSERT_EQ(decodeMTCFile(file, m), MTCReadStatus::Ok);
  EXPECT_EQ(m.FileVersion, 1);
  EXPECT_EQ(m.NrOfVertices, 3);
  EXPECT_EQ(m.NrOfVolumes, 2);
  EXPECT_EQ(m.VTCFileName, "run.vtc");
  EXPECT_EQ(m.PRTFileName, "task.prt");
  EXPECT_EQ(m.HRF, 1);
  EXPECT_EQ(m.TR, 2000.0f);
  EXPECT_EQ(m.HRFDelta, 6.0f);
  EXPECT_EQ(m.HRFTau, 16.0f);
  EXPECT_EQ(m.SegmentSize, 3);
  EXPECT_EQ(m.SegmentOffset, 4);
  EXPECT_EQ(m.HeaderFlag, 1);
  EXPECT_EQ(m.FileName, file);
  // Volume 1 holds 1 2 3, volume 2 holds 4 5 6: vertex 2 has the course 3, 6.
  EXPECT_EQ(m.Data, (std::vector<float>{1, 2, 3, 4, 5, 6}));
  // A value's index is volume * NrOfVertices + vertex: 1 * 3 + 2 = 5 picks the sixth value, 6.
  EXPECT_EQ(m.Data[0 * 3 + 2], 3.0f);
  EXPECT_EQ(m.Data[1 * 3 + 2], 6.0f);
}

TEST_F(MTCCodec, WritesTheSameBytesAndTheSizeItAnnounces) {
  threeByTwo().writeTo(path("in.mtc"));
  MTCFile m;
  ASSERT_EQ(decodeMTCFile(path("in.mtc"), m), MTCReadStatus::Ok);
  const std::string out = path("out.mtc");
  ASSERT_TRUE(encodeMTCFile(m, out));
  // Comparing with the hand-made bytes, not with a second decoding, catches a mistake that reader
  // and writer might share.
  EXPECT_EQ(fileBytes(out), threeByTwo().bytes());
  EXPECT_EQ(mtcFileSize(m), threeByTwo().bytes().size());
  EXPECT_TRUE(mtcFileMatches(out, m, FileStamp{}));
}

// What a host's save of the 3 x 2 time course may leave, over what was there
// before it.
struct SaveCase {
  const char* what;
  std::vector<char> earlier, saved;  // empty: no file, or nothing written
  bool matches;
};

TEST_F(MTCCodec, ASaveIsTheFileThisSaveWroteWithAHeaderOfTheCounts) {
  const std::vector<char> ours = threeByTwo().bytes();
  std::vector<char> longer = ours;
  // The 16 extra bytes lie behind complete values, so the header and its counts still hold.
  longer.insert(longer.end(), 16, '\0');
  // 2 x 3 also makes six values and a file of the same length, so only the counts in the header
  // tell it from ours.
  const std::vector<char> otherCounts =
      MTCBytes().header(1, 2, 3).values({1, 2, 3, 4, 5, 6}).bytes();
  // 20 bytes end inside the header, which takes 39 bytes even with empty names.
  const std::vector<char> cutHeader(ours.begin(), ours.begin() + 20);
  const std::vector<char> newerVersion =
      MTCBytes().header(2, 3, 2).values({1, 2, 3, 4, 5, 6}).bytes();
  const SaveCase cases[] = {
      {"our own file", {}, ours, true},
      {"a longer file of another writer", {}, longer, true},
      {"written over a file of another run", otherCounts, ours, true},
      {"other counts", {}, otherCounts, false},
      {"a header cut short", {}, cutHeader, false},
      {"a version the reader refuses", {}, newerVersion, false},
      {"nothing written, no file", {}, {}, false},
      {"nothing written over a file of the same counts", ours, {}, false},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = path("save.mtc");
    // Clears what the previous case left, so that an empty `earlier` really means no file.
    fs::remove(file);
    // Renamed into place, as our writer does, so that a save is another file
    // even when the clock has not moved on.
    auto write = [&](const std::vector<char>& bytes) {
      {
        // The inner block closes the stream before the rename, so the bytes have been handed over
        // before the file gets its final name.
        std::ofstream out(file + ".new", std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      }
      fs::rename(file + ".new", file);
    };
    if (!c.earlier.empty()) write(c.earlier);
    // The stamp must be taken after the earlier file is in place and before the save. In the last
    // case the old file has the right counts, and only its unchanged stamp shows that nothing was
    // saved.
    const FileStamp before = fileStamp(file);
    if (!c.saved.empty()) write(c.saved);
    MTCFile header;
    header.NrOfVertices = 3;
    header.NrOfVolumes = 2;
    EXPECT_EQ(mtcFileMatches(file, header, before), c.matches);
  }
}

TEST_F(MTCCodec, WritesValuesVolumeByVolumeFromTheSource) {
  const MTCFile expected = countingTimeCourse(3, 5, "");
  MTCFile header = expected;
  // The header goes in without values, so every value in the file must come from the callback.
  header.Data.clear();
  const std::string want = path("want.mtc");
  ASSERT_TRUE(encodeMTCFile(expected, want));
  // Vertex-major values, as the host holds them.
  float courses[3][5];
  // Turns the file's order around: vertex 2 in volume 4 is Data[4 * 3 + 2], the value at 14, and
  // goes to courses[2][4].
  for (int v = 0; v < 5; ++v) {
    for (int k = 0; k < 3; ++k) courses[k][v] = expected.Data[static_cast<size_t>(v * 3 + k)];
  }
  // One volume at a time, blocks that end with a shorter one, and more than there are.
  for (int32_t perCall : {1, 2, 5, 9}) {
    SCOPED_TRACE(perCall);
    const std::string out = path("source.mtc");
    // Tracks the volume that should be asked for next, so a gap, a repeat or a wrong order fails.
    // With perCall 2 the calls are (0, 2), (2, 2) and (4, 1); with 9 there is one call, (0, 5).
    int32_t next = 0;
    ASSERT_TRUE(encodeMTCFile(
        header,
        [&](int32_t first, int32_t count, float* values) {
          EXPECT_EQ(first, next);
          EXPECT_EQ(count, std::min(perCall, 5 - first));
          next = first + count;
          // The block starts at values[0] whatever `first` is, so `b` places a volume in the
          // buffer and `first + b` finds it in the source.
          for (int32_t b = 0; b < count; ++b) {
            for (int k = 0; k < 3; ++k) values[b * 3 + k] = courses[k][first + b];
          }
        },
        perCall, out));
    EXPECT_EQ(next, 5);
    EXPECT_EQ(fileBytes(out), fileBytes(want));
  }
}

TEST_F(MTCCodec, AModelWithFewerValuesThanItsCountsIsNotWritten) {
  MTCFile m = countingTimeCourse(3, 2, "");
  // Five values remain where the counts 3 x 2 call for six. The write must fail without leaving a
  // file.
  m.Data.pop_back();
  EXPECT_FALSE(encodeMTCFile(m, path("short.mtc")));
  EXPECT_FALSE(fs::exists(path("short.mtc")));
}

struct VersionCase {
  int32_t version;
  MTCReadStatus expected;
};

// Takes the parameter through WithParamInterface because HostTest already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class MTCVersion : public HostTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(MTCVersion, VersionsUpToOneAreReadAndKept) {
  const std::string file = path("version.mtc");
  MTCBytes().header(GetParam().version, 3, 2).values({1, 2, 3, 4, 5, 6}).writeTo(file);
  MTCFile m;
  ASSERT_EQ(decodeMTCFile(file, m), GetParam().expected);
  if (GetParam().expected == MTCReadStatus::Ok) {
    EXPECT_EQ(m.FileVersion, GetParam().version);
    EXPECT_EQ(m.Data.size(), 6u);
  }
}

// Zero and negative versions are read like version 1 and keep their number in the model; 2 is the
// first one refused.
INSTANTIATE_TEST_SUITE_P(Versions, MTCVersion,
                         ::testing::Values(VersionCase{1, MTCReadStatus::Ok},
                                           VersionCase{0, MTCReadStatus::Ok},
                                           VersionCase{-5, MTCReadStatus::Ok},
                                           VersionCase{-1, MTCReadStatus::Ok},
                                           VersionCase{2, MTCReadStatus::UnsupportedVersion}));

TEST_F(MTCCodec, AFileCutShortAnywhereIsRefused) {
  const std::vector<char> whole = threeByTwo().bytes();
  const std::string cut = path("cut.mtc");
  // Runs from an empty file to one byte short, so cuts fall within names, numbers and values
  // alike. Even the empty file is Unreadable, not CannotOpen.
  for (size_t length = 0; length < whole.size(); ++length) {
    std::ofstream(cut, std::ios::binary | std::ios::trunc)
        .write(whole.data(), static_cast<std::streamsize>(length));
    MTCFile m;
    EXPECT_EQ(decodeMTCFile(cut, m), MTCReadStatus::Unreadable) << "length " << length;
    // The name is set on failure too, so a caller can still say which file was refused.
    EXPECT_EQ(m.FileName, cut);
  }
}

struct CountCase {
  int32_t vertices;
  int32_t volumes;
  MTCReadStatus expected;
};

class MTCCounts : public HostTest, public ::testing::WithParamInterface<CountCase> {};

// Counts are taken as a header announces them; the few values that follow are
// all the file holds.
TEST_P(MTCCounts, AreCheckedOnTheirOwnAndAgainstTheFile) {
  const std::string file = path("counts.mtc");
  MTCBytes()
      .header(1, GetParam().vertices, GetParam().volumes)
      .values({1, 2, 3, 4, 5, 6})
      .writeTo(file);
  MTCFile m;
  EXPECT_EQ(decodeMTCFile(file, m), GetParam().expected);
}

constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// -2 x -3 makes the 6 values the file does hold, so the signs must be checked before the product.
// 65536 x 32768 is 2147483648, one more than a 32-bit int can hold. With a count of zero no values
// are needed, and the six that follow are left over without harm.
INSTANTIATE_TEST_SUITE_P(
    Counts, MTCCounts,
    ::testing::Values(
        CountCase{2, 3, MTCReadStatus::Ok}, CountCase{-2, -3, MTCReadStatus::Unreadable},
        CountCase{-1, 0, MTCReadStatus::Unreadable}, CountCase{0, -1, MTCReadStatus::Unreadable},
        CountCase{65536, 32768, MTCReadStatus::Unreadable},
        CountCase{kMaxInt, kMaxInt, MTCReadStatus::Unreadable},
        // Fits a 32-bit count, but the file holds 6 values, not a billion.
        CountCase{1000000, 1000, MTCReadStatus::Unreadable},
        CountCase{0, kMaxInt, MTCReadStatus::Ok}, CountCase{3, 0, MTCReadStatus::Ok}));

TEST_F(MTCCodec, AHeaderOfNoVerticesAndTheLargestVolumeCountIsAComplete39ByteFile) {
  const std::string file = path("empty.mtc");
  MTCBytes().header(1, 0, kMaxInt, 2000.0f, "", "").writeTo(file);
  ASSERT_EQ(fs::file_size(file), 39u);
  MTCFile m;
  // Zero vertices times any number of volumes is zero values, so the header alone is complete.
  ASSERT_EQ(decodeMTCFile(file, m), MTCReadStatus::Ok);
  EXPECT_EQ(m.NrOfVolumes, kMaxInt);
  EXPECT_TRUE(m.Data.empty());
  EXPECT_EQ(m.VTCFileName, "");
  EXPECT_EQ(m.PRTFileName, "");
}

// Headers without values: neither count alone may cost memory or reach the values.
class MTCEmptyWrite : public HostTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(MTCEmptyWrite, AHeaderWithoutValuesIsWrittenAlone) {
  MTCFile m;
  m.FileVersion = 1;
  m.NrOfVertices = GetParam().vertices;
  m.NrOfVolumes = GetParam().volumes;
  const std::string file = path("no-values.mtc");
  // Data is empty, which fits the counts because one of them is zero; contrast the model above
  // that is one value short.
  ASSERT_TRUE(encodeMTCFile(m, file));
  EXPECT_EQ(fs::file_size(file), mtcFileSize(m));
  EXPECT_TRUE(mtcFileMatches(file, m, FileStamp{}));
}

INSTANTIATE_TEST_SUITE_P(Counts, MTCEmptyWrite,
                         ::testing::Values(CountCase{kMaxInt, 0, MTCReadStatus::Ok},
                                           CountCase{0, 3, MTCReadStatus::Ok},
                                           CountCase{0, kMaxInt, MTCReadStatus::Ok}));

TEST_F(MTCCodec, ALongNameIsCutAndTheReaderKeepsItsPlace) {
  const std::string longName(300, 'v');
  const std::string file = path("long.mtc");
  MTCBytes()
      .header(1, 3, 2, 1500.0f, longName, "task.prt")
      .values({1, 2, 3, 4, 5, 6})
      .writeTo(file);
  MTCFile m;
  ASSERT_EQ(decodeMTCFile(file, m), MTCReadStatus::Ok);
  // The model keeps only the allowed length, but the reader must step over the rest of the name as
  // well. Otherwise the second name, the TR and the values checked below would be read from the
  // wrong place.
  EXPECT_EQ(m.VTCFileName, std::string(kMaxMTCNameLength, 'v'));
  EXPECT_EQ(m.PRTFileName, "task.prt");
  EXPECT_EQ(m.TR, 1500.0f);
  EXPECT_EQ(m.Data, (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

TEST_F(MTCCodec, AMissingFileCannotBeOpened) {
  MTCFile m;
  // A missing file has its own status, distinct from the Unreadable of a damaged one, and its name
  // is still recorded.
  EXPECT_EQ(decodeMTCFile(path("missing.mtc"), m), MTCReadStatus::CannotOpen);
  EXPECT_EQ(m.FileName, path("missing.mtc"));
}

}  // namespace
}  // namespace varnel
