/*
 * Checks the binary surface format by writing models with encodeSRFFile and reading them back with
 * decodeSRFFile. Valid models must survive the trip in every compared field, while damaged files
 * must give the status that fits the damage. To damage a file, a test writes a good one, loads its
 * bytes, cuts or patches them and stores the result under another name, so the byte offsets used
 * here follow the file layout and must change with it. The last test turns to the writer, which
 * must leave the folder as it was when it fails.
 */
#include "srf/srf_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <vector>

#include "file_contents.h"
#include "host_fixture.h"
#include "srf_test_models.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

void writeBytes(const std::string& path, const std::vector<char>& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the caller decodes it.
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <class T>
std::vector<T> values(const VertexArray<T>& a) {
  return std::vector<T>(a.begin(), a.end());
}

// Each test writes into a folder of its own.
class SRFCodec : public HostTest {
 protected:
  // Every file the test's folder holds, by name.
  std::set<std::string> folderContents() const {
    // Names of subfolders count too, and so would a temporary file left behind, which is what an
    // exact comparison with this set detects.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(SRFCodec, WhatIsWrittenReadsBackFieldForField) {
  const SRFFile original = tetrahedronModel();
  const std::string file = path("roundtrip.srf");
  ASSERT_TRUE(encodeSRFFile(original, file));
  SRFFile read;
  ASSERT_EQ(decodeSRFFile(file, read), SRFReadStatus::Ok);
  EXPECT_EQ(read.Version, original.Version);
  EXPECT_EQ(read.Reserved, 7);
  EXPECT_EQ(read.NrOfVertices, 4);
  EXPECT_EQ(read.NrOfTriangles, 4);
  EXPECT_EQ(read.MeshCenterZ, -0.75f);
  EXPECT_EQ(values(read.VertexZ), values(original.VertexZ));
  EXPECT_EQ(values(read.NormalX), values(original.NormalX));
  EXPECT_EQ(read.ConvexColor.alpha, 0.4f);
  EXPECT_EQ(read.ConcaveColor.red, 0.5f);
  EXPECT_EQ(values(read.VertexColors), values(original.VertexColors));
  EXPECT_EQ(read.Neighbors.offsets, original.Neighbors.offsets);
  EXPECT_EQ(read.Neighbors.indices, original.Neighbors.indices);
  EXPECT_EQ(read.Triangles, original.Triangles);
  EXPECT_EQ(read.StripElements, (std::vector<int32_t>{3, 1}));
  // The file name is the path just read from, so it can differ from the model's own.
  EXPECT_EQ(read.FileName, file);
  // Written again, the file is byte for byte the same.
  const std::string again = path("roundtrip2.srf");
  ASSERT_TRUE(encodeSRFFile(read, again));
  // The byte comparison also covers stored fields that have no check of their own above.
  EXPECT_EQ(fileBytes(again), fileBytes(file));
}

TEST_F(SRFCodec, AnEmptySurfaceIsSixtyFourBytes) {
  SRFFile empty;
  empty.Version = 3.0f;
  const std::string file = path("empty.srf");
  ASSERT_TRUE(encodeSRFFile(empty, file));
  // 28 bytes of header, 32 for the two RGBA colours and 4 for the strip count. Everything else
  // grows with the vertices, triangles or strips.
  EXPECT_EQ(fs::file_size(file), 64u);
  SRFFile read;
  ASSERT_EQ(decodeSRFFile(file, read), SRFReadStatus::Ok);
  EXPECT_EQ(read.NrOfVertices, 0);
  EXPECT_EQ(read.Neighbors.vertexCount(), 0u);
}

TEST_F(SRFCodec, AVertexWithoutNeighboursIsFollowedByTheNextCount) {
  SRFFile m = tetrahedronModel();
  m.Neighbors = NeighborLists();
  const int32_t none[1] = {0};
  const int32_t two[2] = {3, 2};
  // One append per vertex, in vertex order. The last takes only the first of the two values, so
  // the lists are empty, {3, 2}, empty and {3}.
  m.Neighbors.append(none, 0);
  m.Neighbors.append(two, 2);
  m.Neighbors.append(none, 0);
  m.Neighbors.append(two, 1);
  const std::string file = path("sparse.srf");
  ASSERT_TRUE(encodeSRFFile(m, file));
  SRFFile read;
  ASSERT_EQ(decodeSRFFile(file, read), SRFReadStatus::Ok);
  EXPECT_EQ(read.Neighbors.offsets, (std::vector<size_t>{0, 0, 2, 2, 3}));
  EXPECT_EQ(read.Neighbors.indices, (std::vector<int32_t>{3, 2, 3}));
  // The triangles follow the neighbour lists, so they match only if the reader took exactly one
  // count for each empty list.
  EXPECT_EQ(read.Triangles, m.Triangles);
}

struct VersionCase {
  float version;
  SRFReadStatus expected;
};

// Found by GoogleTest through the namespace of VersionCase; it prints the version in place of the
// raw bytes of the struct.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << "version " << c.version; }

// SRFCodec already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class SRFVersion : public SRFCodec, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(SRFVersion, OnlyVersionsThreeToFourAreRead) {
  SRFFile m = tetrahedronModel();
  m.Version = GetParam().version;
  const std::string file = path("version.srf");
  // The writer accepts each of these versions; only reading checks the range.
  ASSERT_TRUE(encodeSRFFile(m, file));
  SRFFile read;
  EXPECT_EQ(decodeSRFFile(file, read), GetParam().expected) << GetParam().version;
}

// Copies the bits unchanged. The integer 4 read this way is a tiny positive number, far below 3,
// so a file with an integer version is refused.
float intBitsAsFloat(int32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// NaN is neither below 3 nor above 4, so it is refused only by a check that asks for a version
// inside the range, not by one that looks for a version outside it.
INSTANTIATE_TEST_SUITE_P(
    Versions, SRFVersion,
    ::testing::Values(VersionCase{3.0f, SRFReadStatus::Ok}, VersionCase{3.5f, SRFReadStatus::Ok},
                      VersionCase{4.0f, SRFReadStatus::Ok},
                      VersionCase{2.9f, SRFReadStatus::UnsupportedVersion},
                      VersionCase{4.01f, SRFReadStatus::UnsupportedVersion},
                      VersionCase{intBitsAsFloat(4), SRFReadStatus::UnsupportedVersion},
                      VersionCase{std::numeric_limits<float>::quiet_NaN(),
                                  SRFReadStatus::UnsupportedVersion}));

TEST_F(SRFCodec, AFileCutShortAnywhereIsRefused) {
  const std::string whole = path("whole.srf");
  ASSERT_TRUE(encodeSRFFile(tetrahedronModel(), whole));
  const std::vector<char> bytes = fileBytes(whole);
  const std::string cut = path("cut.srf");
  // Every length short of the whole file, from an empty file on.
  for (size_t length = 0; length < bytes.size(); ++length) {
    writeBytes(cut, std::vector<char>(bytes.begin(), bytes.begin() + static_cast<long>(length)));
    SRFFile read;
    EXPECT_EQ(decodeSRFFile(cut, read), SRFReadStatus::Unreadable) << "length " << length;
  }
}

TEST_F(SRFCodec, NegativeAndHugeCountsAreRefused) {
  const std::string whole = path("counts.srf");
  ASSERT_TRUE(encodeSRFFile(tetrahedronModel(), whole));
  const std::vector<char> bytes = fileBytes(whole);
  struct Patch {
    size_t offset;
    int32_t value;
  };
  // Header, six coordinate and normal arrays of 4 floats, two RGBA colours and 4 vertex colours:
  // 28 + 96 + 32 + 16 = 172, where the first vertex's neighbour count stands.
  const size_t firstNeighbourCount = 28 + 6 * 16 + 32 + 16;
  // Offsets 8 and 12 hold the vertex and triangle counts. 0x40000000 neighbours of 4 bytes make
  // 2^32 bytes, which would wrap to 0 in 32-bit arithmetic, so the size has to be compared with
  // the file without overflowing.
  for (const Patch& patch :
       {Patch{8, -1}, Patch{12, -1}, Patch{8, 0x7fffffff}, Patch{12, 0x7fffffff},
        Patch{firstNeighbourCount, -3}, Patch{firstNeighbourCount, 0x40000000}}) {
    std::vector<char> changed = bytes;
    std::memcpy(&changed[patch.offset], &patch.value, sizeof patch.value);
    const std::string file = path("patched.srf");
    writeBytes(file, changed);
    SRFFile read;
    EXPECT_EQ(decodeSRFFile(file, read), SRFReadStatus::Unreadable)
        << "offset " << patch.offset << " value " << patch.value;
  }
}

TEST_F(SRFCodec, TrianglesNamingAVertexTheSurfaceLacksAreRefused) {
  const std::string whole = path("indices.srf");
  ASSERT_TRUE(encodeSRFFile(tetrahedronModel(), whole));
  const std::vector<char> bytes = fileBytes(whole);
  const size_t firstNeighbour = 28 + 6 * 16 + 32 + 16 + 4;
  // Counted back from the end: two strip elements, the strip count before them, then the last
  // triangle index.
  const size_t lastIndex = bytes.size() - 4 - 2 * 4 - 4;
  struct Patch {
    size_t offset;
    int32_t value;
    SRFReadStatus expected;
  };
  // With 4 vertices, 3 is the highest valid index and 4 the first invalid one. A bad index has a
  // status of its own, since the file itself could be read to its end.
  for (const Patch& patch :
       {Patch{lastIndex, 3, SRFReadStatus::Ok}, Patch{lastIndex, 4, SRFReadStatus::InvalidTriangle},
        Patch{lastIndex, -1, SRFReadStatus::InvalidTriangle},
        Patch{lastIndex, INT32_MIN, SRFReadStatus::InvalidTriangle},
        // Neighbour lists stay as they are read.
        Patch{firstNeighbour, 99, SRFReadStatus::Ok}}) {
    std::vector<char> changed = bytes;
    std::memcpy(&changed[patch.offset], &patch.value, sizeof patch.value);
    const std::string file = path("patched.srf");
    writeBytes(file, changed);
    SRFFile read;
    EXPECT_EQ(decodeSRFFile(file, read), patch.expected)
        << "offset " << patch.offset << " value " << patch.value;
  }
}

TEST_F(SRFCodec, AMissingFileIsUnreadable) {
  SRFFile read;
  EXPECT_EQ(decodeSRFFile(path("does-not-exist.srf"), read), SRFReadStatus::Unreadable);
}

TEST_F(SRFCodec, AFailedWriteLeavesNoFileAndKeepsTheOldOne) {
  const std::string file = path("kept.srf");
  ASSERT_TRUE(encodeSRFFile(tetrahedronModel(), file));
  const std::vector<char> before = fileBytes(file);

  SRFFile inconsistent = tetrahedronModel();
  inconsistent.NrOfTriangles = 40;  // more than the model holds
  EXPECT_FALSE(encodeSRFFile(inconsistent, file));
  // The old content survives only if the writer does not open the target before it knows that the
  // new file is complete.
  EXPECT_EQ(fileBytes(file), before);
  EXPECT_EQ(folderContents(), std::set<std::string>{"kept.srf"});

  EXPECT_FALSE(encodeSRFFile(tetrahedronModel(), path("no-such-folder/out.srf")));
  EXPECT_FALSE(fs::exists(path("no-such-folder")));

  // The target is a folder: the finished file cannot be moved into place.
  const std::string folder = path("a-folder.srf");
  // The inner folder keeps the target from being empty, so a plain remove could not clear it out
  // of the way either.
  fs::create_directories(folder + "/inside");
  EXPECT_FALSE(encodeSRFFile(tetrahedronModel(), folder));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(folderContents(), (std::set<std::string>{"kept.srf", "a-folder.srf"}));
}

}  // namespace
}  // namespace varnel
