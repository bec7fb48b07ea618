/*
 * Checks the reader and writer of surface map files against bytes laid out by hand, so that a
 * mistake shared by both cannot cancel out. fixtureBytes supplies files of versions 2, 4 and 5 for
 * the reader, whole or cut short, while the writer's output is compared with bytes built from the
 * model's fields. The remaining tests cover the status for each kind of broken file and the rule
 * that a refused write leaves the folder as it was.
 */
#include "smp/smp_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "smp_test_models.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// A file of the version, put together field by field from the format's table:
// a t map named "t" and a cross-correlation map with a 300-character name,
// over two vertices.
std::vector<char> fixtureBytes(int16_t version) {
  // The type of each value sets its width in the file, so the braced types matter: int32_t{2} adds
  // four bytes and int16_t{2} two.
  ByteBuilder b;
  b.put(version).put(int32_t{2}).put(int16_t{2}).text("S1_LH.srf");
  const std::string longName(300, 'n');
  const struct {
    int32_t type;
    const char* name;
    float values[2];
  } maps[] = {{1, "t", {1.5f, -2.5f}}, {3, longName.c_str(), {0.25f, 9.0f}}};
  for (const auto& m : maps) {
    b.put(m.type);
    // The four lag fields sit between the type and the cluster size, and only for type 3. A reader
    // that expected them in the first map, or missed them in the second, would misplace everything
    // behind them.
    if (m.type == 3) b.put(int32_t{5}).put(int32_t{-2}).put(int32_t{2}).put(int32_t{1});
    b.put(int32_t{25}).put(uint8_t{1}).put(2.5f).put(8.0f);
    if (version >= 4) b.put(int32_t{6});
    b.put(int32_t{27}).put(int32_t{3});
    if (version >= 5) b.put(int32_t{3});
    b.put(int32_t{9}).rgb(192, 0, 1).rgb(255, 192, 2);
    // The second pair of colors exists from version 4 on and follows the first pair directly, at
    // three bytes a color.
    if (version >= 4) b.rgb(0, 3, 128).rgb(4, 128, 255);
    b.put(uint8_t{1});
    if (version >= 5) b.text("<default>");
    b.put(0.75f).text(m.name).put(m.values[0]).put(m.values[1]);
  }
  return b.bytes();
}

// Adds a listing of the test folder, so that a test can show that a failed write left no extra
// file.
class SMPCodec : public HostTest {
 protected:
  // A set, because directory_iterator gives entries in no specified order.
  std::set<std::string> folderContents() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(SMPCodec, EveryVersionIsReadWithTheFieldsItCarries) {
  for (int16_t version : {int16_t{2}, int16_t{4}, int16_t{5}}) {
    SCOPED_TRACE(version);
    const std::string file = path("v" + std::to_string(version) + ".smp");
    const std::vector<char> bytes = fixtureBytes(version);
    writeFileBytes(file, bytes);
    // A new model for each version, so that a value kept from the previous round cannot pass for
    // one that was read.
    SMPFile m;
    ASSERT_EQ(decodeSMPFile(file, m), SMPReadStatus::Ok);
    EXPECT_EQ(m.FileName, file);
    EXPECT_EQ(m.FileVersion, version);
    EXPECT_EQ(m.NrOfVertices, 2);
    EXPECT_EQ(m.NrOfMaps, 2);
    EXPECT_EQ(m.SurfaceFileName, "S1_LH.srf");
    ASSERT_EQ(m.Maps.size(), 2u);
    const SMPMap& t = m.Maps[0];
    const SMPMap& cc = m.Maps[1];
    // Lag fields only where the type carries them.
    EXPECT_EQ(t.NrOfLags, 0);
    EXPECT_EQ(t.CrossCorrelationOverlay, 0);
    EXPECT_EQ(cc.NrOfLags, 5);
    EXPECT_EQ(cc.MinLag, -2);
    EXPECT_EQ(cc.MaxLag, 2);
    EXPECT_EQ(cc.CrossCorrelationOverlay, 1);
    for (const SMPMap* map : {&t, &cc}) {
      EXPECT_EQ(map->ClusterSize, 25);
      EXPECT_EQ(map->EnableClusterCheck, 1);
      EXPECT_EQ(map->ThresholdMax, 8.0f);
      EXPECT_EQ(map->DF1, 27);
      EXPECT_EQ(map->DF2, 3);
      EXPECT_EQ(map->CortexBonferroni, 9);
      // The colors checked here and below differ in the channel looked at: blue 2 of (255, 192,
      // 2), green 3 of (0, 3, 128) and red 4 of (4, 128, 255). A swapped color or channel would
      // show.
      EXPECT_EQ(map->MaximumValueColor.blue, 2);
      EXPECT_EQ(map->UseVMPColor, 1);
      EXPECT_EQ(map->TransparentColorFactor, 0.75f);
      // What the version does not carry holds zero and empty texts.
      EXPECT_EQ(map->ContrastXRCMaps, version >= 4 ? 6 : 0);
      EXPECT_EQ(map->CriticalValueColor2.green, version >= 4 ? 3 : 0);
      EXPECT_EQ(map->MaximumValueColor2.red, version >= 4 ? 4 : 0);
      EXPECT_EQ(map->Version5Setting, version >= 5 ? 3 : 0);
      EXPECT_EQ(map->Version5Text, version >= 5 ? "<default>" : "");
    }
    EXPECT_EQ(t.MapName, "t");
    // Cut, and the reader kept its place behind the text's zero byte.
    EXPECT_EQ(cc.MapName, std::string(254, 'n'));
    EXPECT_EQ(mapValues(t), (std::vector<float>{1.5f, -2.5f}));
    // The last value is the file's last four bytes: all of it was consumed.
    EXPECT_EQ(mapValues(cc), (std::vector<float>{0.25f, 9.0f}));

    // One byte less leaves three bytes for the last float. The end falls among the values, hence
    // DataError and not FileError.
    writeFileBytes(file, bytes, bytes.size() - 1);
    EXPECT_EQ(decodeSMPFile(file, m), SMPReadStatus::DataError);
  }
}

TEST_F(SMPCodec, AVersionFiveModelIsWrittenFieldByFieldAndReadBackTheSame) {
  const std::string file = path("maps.smp");
  const SMPFile original = tellingMaps(file);
  ASSERT_TRUE(encodeSMPFile(original, file));

  ByteBuilder b;
  b.put(int16_t{5}).put(int32_t{3}).put(int16_t{2}).text("S1_LH.srf");
  // Settings and values come from the model, so this loop fixes their order and width; the colors
  // are written out as numbers and fix the content too.
  for (const SMPMap& m : original.Maps) {
    b.put(m.MapType);
    if (m.MapType == 3)
      b.put(m.NrOfLags).put(m.MinLag).put(m.MaxLag).put(m.CrossCorrelationOverlay);
    b.put(m.ClusterSize).put(m.EnableClusterCheck).put(m.ThresholdMin).put(m.ThresholdMax);
    b.put(m.ContrastXRCMaps).put(m.DF1).put(m.DF2).put(m.Version5Setting).put(m.CortexBonferroni);
    b.rgb(192, 0, 1).rgb(255, 192, 2).rgb(0, 3, 128).rgb(4, 128, 255).put(m.UseVMPColor);
    b.text(m.Version5Text).put(m.TransparentColorFactor).text(m.MapName);
    for (float v : m.Data) b.put(v);
  }
  // The empty name of the second map is its zero byte alone.
  EXPECT_EQ(fileBytes(file), b.bytes());

  SMPFile read;
  ASSERT_EQ(decodeSMPFile(file, read), SMPReadStatus::Ok);
  ASSERT_EQ(read.Maps.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const SMPMap& a = original.Maps[i];
    const SMPMap& r = read.Maps[i];
    EXPECT_EQ(r.MapType, a.MapType);
    EXPECT_EQ(r.NrOfLags, a.NrOfLags);
    EXPECT_EQ(r.MaxLag, a.MaxLag);
    EXPECT_EQ(r.ContrastXRCMaps, a.ContrastXRCMaps);
    EXPECT_EQ(r.DF2, a.DF2);
    EXPECT_EQ(r.Version5Setting, a.Version5Setting);
    EXPECT_EQ(r.MaximumValueColor2.green, a.MaximumValueColor2.green);
    EXPECT_EQ(r.Version5Text, a.Version5Text);
    EXPECT_EQ(r.MapName, a.MapName);
    EXPECT_EQ(mapValues(r), mapValues(a));
  }
  // Written again, the file is byte for byte the same.
  const std::string again = path("again.smp");
  ASSERT_TRUE(encodeSMPFile(read, again));
  EXPECT_EQ(fileBytes(again), fileBytes(file));
}

TEST_F(SMPCodec, FilesThatEndEarlyOrCountBelowZeroFail) {
  const std::vector<char> good = fixtureBytes(5);
  // Where the first map's block starts and where its values start.
  const size_t header = 2 + 4 + 2 + std::string("S1_LH.srf").size() + 1;
  // The terms follow fixtureBytes for a version 5 map of type 1, which has no lag fields: 12 is
  // four colors, 10 is "<default>" with its zero byte and 2 is "t" with its own. The header is 18
  // bytes and the values start at 84, so any change to the fixture's layout must be repeated here.
  const size_t firstValues = header + 4 + 4 + 1 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 12 + 1 + 10 + 4 + 2;
  const struct {
    const char* what;
    size_t keep;
    SMPReadStatus status;
  } cuts[] = {
      {"empty", 0, SMPReadStatus::FileError},
      {"inside the vertex count", 4, SMPReadStatus::FileError},
      {"inside the surface name", 12, SMPReadStatus::FileError},
      {"before the first map", header, SMPReadStatus::FileError},
      {"inside a map's settings", header + 9, SMPReadStatus::FileError},
      {"inside the first map's values", firstValues + 6, SMPReadStatus::DataError},
  };
  // An end anywhere before the values is a FileError, an end among them a DataError. The last cut
  // keeps 84 + 6 bytes: the first float and half of the second.
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.what);
    const std::string file = path("cut.smp");
    writeFileBytes(file, good, cut.keep);
    SMPFile m;
    EXPECT_EQ(decodeSMPFile(file, m), cut.status);
  }

  const struct {
    const char* what;
    int32_t vertices;
    int16_t maps;
  } counts[] = {{"negative vertices", -1, 0},
                {"negative maps", 2, -1},
                // Far more than the file holds: refused before any of it is allocated.
                {"huge counts", 2147483647, 32767}};
  // With -1 vertices and no maps there is no map block that could fail, so the count itself has to
  // be refused. The huge case asks for 2147483647 * 4 bytes, about 8 GB, for each map from a file
  // of 9 bytes.
  for (const auto& c : counts) {
    SCOPED_TRACE(c.what);
    ByteBuilder b;
    b.put(int16_t{5}).put(c.vertices).put(c.maps).text("");
    const std::string file = path("counts.smp");
    writeFileBytes(file, b.bytes());
    SMPFile m;
    // Any failure will do; which status a bad count gives is left open.
    EXPECT_NE(decodeSMPFile(file, m), SMPReadStatus::Ok);
  }

  SMPFile m;
  EXPECT_EQ(decodeSMPFile(path("missing.smp"), m), SMPReadStatus::CannotOpen);
  // The name is filled in even when the file cannot be opened.
  EXPECT_EQ(m.FileName, path("missing.smp"));
}

TEST_F(SMPCodec, ModelsItCannotWriteLeaveTheTargetAsItWas) {
  const std::string file = path("maps.smp");
  writeFileBytes(file, {'o', 'l', 'd'});
  // Each model breaks one rule and is otherwise writable: a version other than 5, a map with two
  // values for three vertices, and a count of 3 for two maps.
  SMPFile version2 = tellingMaps(file);
  version2.FileVersion = 2;
  SMPFile shortMap = tellingMaps(file);
  shortMap.Maps[1].Data.assign({1.0f, 2.0f});
  SMPFile miscounted = tellingMaps(file);
  miscounted.NrOfMaps = 3;
  const struct {
    const char* what;
    const SMPFile* model;
  } cases[] = {{"version 2", &version2}, {"short map", &shortMap}, {"miscounted", &miscounted}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(encodeSMPFile(*c.model, file));
    EXPECT_EQ(fileBytes(file), (std::vector<char>{'o', 'l', 'd'}));
    // A partly written or temporary file left in the folder would appear in this listing.
    EXPECT_EQ(folderContents(), std::set<std::string>{"maps.smp"});
  }
  // A target that cannot be replaced: the write fails and leaves nothing beside it.
  fs::create_directory(path("taken.smp"));
  EXPECT_FALSE(encodeSMPFile(tellingMaps(file), path("taken.smp")));
  EXPECT_EQ(folderContents(), (std::set<std::string>{"maps.smp", "taken.smp"}));
  // The parent folder is missing, and the writer is expected to fail rather than create it.
  EXPECT_FALSE(encodeSMPFile(tellingMaps(file), path("no/such/folder/maps.smp")));
}

}  // namespace
}  // namespace varnel
