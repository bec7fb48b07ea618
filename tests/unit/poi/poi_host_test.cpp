#include "poi/poi_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/stand_in/ardanis_host_poi.h"
#include "host/stand_in/ardanis_host_srf.h"
#include "host_fixture.h"
#include "poi/poi_codec.h"
#include "poi/poi_io.h"
#include "poi_test_models.h"
#include "srf/srf_codec.h"
#include "srf_test_models.h"

namespace varnel {
namespace {

class POIHost : public HostTest {
 protected:
  // An ASSERT that fails in here leaves only this helper, not the test that called it. The surface
  // has 4 vertices, which tells its count apart from the model's 642.
  void openSurface() {
    const std::string srf = path("S1.srf");
    ASSERT_TRUE(encodeSRFFile(tetrahedronModel(), srf));
    std::string error;
    ASSERT_TRUE(ardanis::openSurface(srf, error)) << error;
  }
  static bool logged(const std::string& line) {
    for (const std::string& l : ardanis::logLines()) {
      if (l == line) return true;
    }
    return false;
  }
};

// The vertex lists are not copied: the obtained records point into the host's own memory, so they
// are valid only as long as the host keeps its patches.
TEST_F(POIHost, TakesTheCurrentPatchesBorrowingTheirVertexLists) {
  openSurface();
  ASSERT_TRUE(ardanis::setPatches(threePatches(path("S1.poi"))));
  const POIFile m = obtainPOIFile("none", false);
  ASSERT_FALSE(m.NotObtained);
  EXPECT_EQ(m.FileVersion, 2);
  EXPECT_EQ(m.FromMeshFile, "");
  EXPECT_EQ(m.NrOfMeshVertices, 4);  // the surface's, not the file's 642
  EXPECT_EQ(m.NrOfPOIs, 3);
  EXPECT_EQ(m.NrOfPOIMTCs, 1);
  EXPECT_EQ(m.FileName, path("S1.poi"));
  const POIFile& host = *ardanis::currentPatches();
  ASSERT_EQ(m.Records.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(samePatches(m.Records[i], host.Records[i]));
    // The pointer of an empty list carries no meaning, so only lists with vertices are compared by
    // address.
    if (!host.Records[i].Vertices.empty()) {
      EXPECT_EQ(m.Records[i].Vertices.data(), host.Records[i].Vertices.data());
    }
  }
}

TEST_F(POIHost, NothingIsObtainedWithoutASurfaceOrPatches) {
  POIFile empty = threePatches(path("empty.poi"));
  empty.Records.clear();
  empty.NrOfPOIs = 0;
  const struct {
    const char* what;
    bool surface;
    const POIFile* patches;
  } cases[] = {{"no surface", false, nullptr},
               {"no patches", true, nullptr},
               {"a patch file without patches", true, &empty}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The log is compared as a whole below, so every case needs a host without the lines, surface
    // or patches of the case before. The callbacks are bound again after the reset.
    ardanis::resetHost();
    ASSERT_TRUE(bindHostCallbacks());
    if (c.surface) openSurface();
    if (c.patches != nullptr) {
      ASSERT_TRUE(ardanis::setPatches(*c.patches));
    }
    const POIFile m = obtainPOIFile("none", false);
    EXPECT_TRUE(m.NotObtained);
    EXPECT_EQ(m.FileVersion, kPOINotObtained);
    EXPECT_EQ(ardanis::logLines(),
              std::vector<std::string>{"Reading of patch of interest did not succeed."});
  }
}

// The reader reports first and obtainPOIFile second; the comparison fixes this order.
TEST_F(POIHost, AFileThatDoesNotReadIsReportedTwice) {
  const POIFile m = obtainPOIFile(path("missing.poi"), true);
  EXPECT_TRUE(m.NotObtained);
  EXPECT_EQ(m.FileVersion, kPOINotObtained);
  EXPECT_EQ(ardanis::logLines(),
            (std::vector<std::string>{"Error while reading *.poi file.",
                                      "Reading of patch of interest did not succeed."}));
}

TEST_F(POIHost, AFailedWriteIsToldOnStandardOutputOnly) {
  POIFile m = threePatches(path("no/such/folder/S1.poi"));
  // Capturing has to begin before the write, and fetching the text ends it.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(writePOIFile(m));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error while writing POI file\n");
  EXPECT_TRUE(ardanis::logLines().empty());
}

// The text is checked before the file is opened, so nothing reaches standard output or the disk.
// The message counts patches from 1: Records[2] is patch 3.
TEST_F(POIHost, ATextThatWouldNotReadBackIsLoggedAndNothingWritten) {
  POIFile m = threePatches(path("S1.poi"));
  m.Records[2].NameOfPOI = "two\nlines";
  testing::internal::CaptureStdout();
  EXPECT_FALSE(writePOIFile(m));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(ardanis::logLines(),
            (std::vector<std::string>{
                "Patch file not written, as it would not read back as it is: the name of patch 3 "
                "holds a line end, tab or other control character, which the file's lines do not "
                "keep."}));
  EXPECT_FALSE(std::filesystem::exists(m.FileName));
}

TEST_F(POIHost, TheStandInLoadsPatchesOnlyOntoASurface) {
  const POIFile written = threePatches(path("S1.poi"));
  ASSERT_TRUE(encodePOIFile(written, written.FileName));
  EXPECT_EQ(ktLoadPOIs(written.FileName.c_str()), 0);
  HostPOIList list{};
  EXPECT_EQ(ktGetPOIs(&list), 0);

  openSurface();
  EXPECT_EQ(ktLoadPOIs(path("missing.poi").c_str()), 0);
  EXPECT_EQ(ktLoadPOIs(written.FileName.c_str()), 1);
  ASSERT_EQ(ktGetPOIs(&list), 1);
  EXPECT_EQ(list.nrOfPOIs, 3);
  EXPECT_EQ(list.nrOfPOIMTCs, 1);
  EXPECT_STREQ(list.fileName, written.FileName.c_str());
  HostPOI patch{};
  // The index counts from 0, so 2 is the last of three patches and 3 gets a null pointer. The
  // record is filled in, while the vertices come back as a pointer with nrOfVertices values behind
  // it.
  const int* vertices = ktGetPOI(2, &patch);
  ASSERT_NE(vertices, nullptr);
  EXPECT_EQ(patch.nrOfVertices, 3);
  EXPECT_STREQ(patch.nameOfPOI, "V1 \"left\"");
  EXPECT_EQ(std::vector<int>(vertices, vertices + 3), (std::vector<int>{7, 4, 9}));
  EXPECT_EQ(ktGetPOI(3, &patch), nullptr);
  // Requests are noted even when the load is refused, hence three entries for one success.
  EXPECT_EQ(ardanis::patchLoadRequests(),
            (std::vector<std::string>{written.FileName, path("missing.poi"), written.FileName}));
}

// A host whose patch records a test writes itself.
std::vector<HostPOI> fakeRecords;
std::vector<int*> fakeLists;
// Record and list are found under the same index, which must be below the number of records added,
// as it is not checked.
int* fakeGetPOI(int index, HostPOI* record) {
  *record = fakeRecords[static_cast<size_t>(index)];
  return fakeLists[static_cast<size_t>(index)];
}

class POIHostRecords : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // This follows the base set-up, so nothing bound there can replace the fake. The cast hides
    // the signature, so fakeGetPOI has to match the one ktGetPOI is called with.
    hostCallbackTable().entries[static_cast<int>(CallbackId::ktGetPOI)] =
        reinterpret_cast<HostEntry>(&fakeGetPOI);
    // These vectors are global and would carry records over from one test to the next.
    fakeRecords.clear();
    fakeLists.clear();
  }
  // Count and list are given separately so that they can contradict each other. The list is only
  // pointed to and must outlive the conversion.
  void addRecord(int32_t count, int* list) {
    HostPOI r{};
    r.nrOfVertices = count;
    fakeRecords.push_back(r);
    fakeLists.push_back(list);
  }
  static HostPOIList listOf(size_t count) {
    HostPOIList list{};
    list.nrOfPOIs = static_cast<int32_t>(count);
    return list;
  }
};

TEST_F(POIHostRecords, TextsAreCopiedWithinTheirFieldsWhetherOrNotTheyEnd) {
  int vertices[2] = {5, 6};
  addRecord(2, vertices);
  std::memset(fakeRecords[0].nameOfPOI, 'n', sizeof fakeRecords[0].nameOfPOI);
  std::memset(fakeRecords[0].infoTextFile, 'i', sizeof fakeRecords[0].infoTextFile);
  fakeRecords[0].colorOfPOI = 0x123456;
  fakeRecords[0].labelVertex = 6;
  HostPOIList list = listOf(1);
  std::memset(list.fileName, 'f', sizeof list.fileName);
  const POIFile m = poiFileFromHost(list, 40);
  ASSERT_FALSE(m.NotObtained);
  // The sources are cleared and overwritten after the conversion: texts that still read as before
  // are copies, whereas the vertex list keeps the address of the local array.
  fakeRecords.clear();
  std::memset(list.fileName, 'x', sizeof list.fileName);
  EXPECT_EQ(m.FileName, std::string(264, 'f'));
  EXPECT_EQ(m.NrOfMeshVertices, 40);
  ASSERT_EQ(m.Records.size(), 1u);
  EXPECT_EQ(m.Records[0].NameOfPOI, std::string(255, 'n'));
  EXPECT_EQ(m.Records[0].InfoTextFile, std::string(255, 'i'));
  EXPECT_EQ(m.Records[0].ColorOfPOI, 0x123456);
  EXPECT_EQ(m.Records[0].LabelVertex, 6);
  EXPECT_EQ(m.Records[0].Vertices.data(), vertices);
  EXPECT_EQ(m.Records[0].NrOfVertices, 2);
}

// An empty patch needs no list, but a count above 0 does. Two counts of 2^30 are each valid, yet
// their sum of 2^31 is one too many. The array behind them holds a single value, so the refusal
// must rest on the counts, without reading vertices.
TEST_F(POIHostRecords, RefusesCountsAndListsItCannotRead) {
  int some[1] = {0};
  const struct {
    const char* what;
    std::vector<std::pair<int32_t, int*>> records;
    bool obtained;
  } cases[] = {
      {"an empty patch without a list", {{0, nullptr}, {1, some}}, true},
      {"a negative count", {{1, some}, {-1, some}}, false},
      {"a missing list", {{1, some}, {2, nullptr}}, false},
      {"more vertices in all than 2^31-1", {{1 << 30, some}, {1 << 30, some}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fakeRecords.clear();
    fakeLists.clear();
    for (const auto& [count, list] : c.records) addRecord(count, list);
    const POIFile m = poiFileFromHost(listOf(c.records.size()), 4);
    EXPECT_EQ(!m.NotObtained, c.obtained);
  }
  HostPOIList negative = listOf(0);
  negative.nrOfPOIs = -1;
  EXPECT_TRUE(poiFileFromHost(negative, 4).NotObtained);
}

}  // namespace
}  // namespace varnel
