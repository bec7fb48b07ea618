/*
 * Checks the export of surface maps to GIFTI at two levels: the image built in memory from a map
 * file's contents, and the whole path from an .smp file or the host's maps to a .func.gii file.
 * Images are compared field by field, while files are read back through the GIFTI reader. The
 * failure cases check both the false result and that whatever already has the output name stays as
 * it was.
 */
#include "smp/smp_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "export_test_support.h"
#include "file_contents.h"
#include "gifti/gifti_read.h"
#include "smp/smp_codec.h"
#include "smp_host_fixture.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Maps of every known type and one unknown, over three vertices.
SMPFile mapsOfEveryType(const std::string& fileName) {
  SMPFile m = tellingMaps(fileName);
  // The maps of tellingMaps are dropped, but its vertex count of three stays and must match the
  // three values given to the maps below.
  m.Maps.clear();
  const int32_t types[] = {1, 2, 3, 4, 5, 11, 14, 15, 99};
  for (int32_t type : types) {
    // The host's names are in its code page: 0xE9 is its e with an acute accent.
    const std::string name = type == 99 ? "caf\xE9" : "map " + std::to_string(type);
    m.Maps.push_back(tellingMap(type, {0.5f, static_cast<float>(type), -1.0f}, name));
    // Type 4 gets 25 and 0, the others -3 and their own type number, so a swapped pair of
    // parameters or a dropped negative or zero would show in the metadata.
    m.Maps.back().DF1 = type == 4 ? 25 : -3;
    m.Maps.back().DF2 = type == 4 ? 0 : type;
  }
  // The count has to equal the number of maps, or the image is refused, as the miscounted case
  // below shows.
  m.NrOfMaps = static_cast<int16_t>(m.Maps.size());
  return m;
}

class SMPExport : public MapsHostTest {};

TEST_F(SMPExport, EachMapIsOneDimensionalWithItsIntentDegreesOfFreedomAndName) {
  const SMPFile maps = mapsOfEveryType("/data/S1.smp");
  GiftiImagePtr image = buildSurfaceMapImage(maps);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->compressed, 0);
  EXPECT_EQ(metadataOf(image->meta), std::vector<std::string>{"GIFTI plugin version=1.4"});
  ASSERT_EQ(image->numDA, 9);
  // Expected intents in the order of the types above: 1 gives 3, and types 2 and 3 both give 2, so
  // the intent alone does not tell those two apart. Type 11 and the unknown 99 both fall back to
  // 0, which is no intent.
  const int intents[] = {3, 2, 2, 4, 5, 0, 6, 7, 0};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const giiDataArray& array = *image->darray[i];
    const SMPMap& map = maps.Maps[static_cast<size_t>(i)];
    EXPECT_EQ(array.intent, intents[i]);
    EXPECT_EQ(array.datatype, NIFTI_TYPE_FLOAT32);
    EXPECT_EQ(array.ind_ord, GIFTI_IND_ORD_ROW_MAJOR);
    EXPECT_EQ(array.num_dim, 1);
    EXPECT_EQ(array.dims[0], 3);
    EXPECT_EQ(array.dims[1], 0);
    EXPECT_EQ(array.encoding, GIFTI_ENCODING_ASCII);
    EXPECT_EQ(array.endian, GIFTI_ENDIAN_LITTLE);
    EXPECT_EQ(array.ext_offset, 0);
    EXPECT_EQ(array.nbyper, 4);
    EXPECT_EQ(array.nvals, 3);
    // The order of the entries is checked too: both parameters come before the name. The last
    // map's single byte 0xE9 has to come out as the two UTF-8 bytes C3 A9.
    EXPECT_EQ(metadataOf(array.meta),
              (std::vector<std::string>{
                  "intent_p1=" + std::to_string(map.DF1), "intent_p2=" + std::to_string(map.DF2),
                  "Name=" + (i == 8 ? std::string("caf\xC3\xA9")
                                    : "map " + std::to_string(map.MapType))}));
    // Copied: the image frees its own values.
    ASSERT_NE(array.data, static_cast<const void*>(map.Data.data()));
    const float* values = static_cast<const float*>(array.data);
    EXPECT_EQ(std::vector<float>(values, values + 3), mapValues(map));
  }
  EXPECT_EQ(metadataOf(image->darray[3]->meta),
            (std::vector<std::string>{"intent_p1=25", "intent_p2=0", "Name=map 4"}));
}

TEST_F(SMPExport, NoVerticesOrAShortMapGiveNoImage) {
  SMPFile none = tellingMaps("/data/S1.smp");
  none.NrOfVertices = 0;
  // The values go as well, so that lengths and vertex count agree and the zero count is the one
  // reason for refusal.
  for (SMPMap& map : none.Maps) map.Data.assign({});
  SMPFile shortMap = tellingMaps("/data/S1.smp");
  // Two values for three vertices: copying by vertex count would read past the end of this map.
  shortMap.Maps[1].Data.assign({1.0f, 2.0f});
  SMPFile miscounted = tellingMaps("/data/S1.smp");
  // Claims a third map while Maps holds two.
  miscounted.NrOfMaps = 3;
  for (const SMPFile* maps : {&none, &shortMap, &miscounted}) {
    EXPECT_FALSE(buildSurfaceMapImage(*maps));
  }
}

TEST_F(SMPExport, TheFileLogsEachMapThenTheNameAndReadsBack) {
  const SMPFile maps = tellingMaps(path("S1_maps.smp"));
  ASSERT_TRUE(encodeSMPFile(maps, maps.FileName));
  ASSERT_TRUE(exportSurfaceMapsToGifti(maps.FileName, true, true));
  const std::string output = path("S1_maps.func.gii");
  const std::vector<std::string>& log = ardanis::logLines();
  ASSERT_EQ(log.size(), 5u);
  // rfind with position 0 tests whether the line starts with this text; the rest of the report is
  // not compared here.
  EXPECT_EQ(log[0].rfind("\nSMP filename: \n" + maps.FileName, 0), 0u);
  // The output name is logged twice: alone after the last map, then inside the closing message.
  EXPECT_EQ(std::vector<std::string>(log.begin() + 1, log.end()),
            (std::vector<std::string>{"Adding map number: 1", "Adding map number: 2", output,
                                      "Exported to GIfTI format, name:\n " + output}));
  std::string problem;
  GiftiFileRead read;
  readGiftiImage(output, GiftiReadDepth::Data, read, problem);
  GiftiImagePtr image = std::move(read.image);
  ASSERT_TRUE(image) << problem;
  ASSERT_EQ(image->numDA, 2);
  EXPECT_EQ(image->darray[1]->intent, NIFTI_INTENT_CORREL);
  EXPECT_EQ(image->darray[1]->encoding, GIFTI_ENCODING_ASCII);
  const float* values = static_cast<const float*>(image->darray[0]->data);
  // These values are exact in binary and short in decimal, so they survive the ASCII encoding and
  // can be compared for equality.
  EXPECT_EQ(std::vector<float>(values, values + 3), (std::vector<float>{0.5f, -1.25f, 3.0f}));
}

TEST_F(SMPExport, NoMapsMakeAFileWithTheVersionAlone) {
  SMPFile maps = tellingMaps(path("empty.smp"));
  maps.Maps.clear();
  // A file without maps is a valid export as long as the count agrees, unlike one without
  // vertices, which is refused.
  maps.NrOfMaps = 0;
  ASSERT_TRUE(encodeSMPFile(maps, maps.FileName));
  ASSERT_TRUE(exportSurfaceMapsToGifti(maps.FileName, true, false));
  std::string problem;
  GiftiFileRead read;
  readGiftiImage(path("empty.func.gii"), GiftiReadDepth::Data, read, problem);
  GiftiImagePtr image = std::move(read.image);
  ASSERT_TRUE(image) << problem;
  EXPECT_EQ(image->numDA, 0);
  EXPECT_EQ(metadataOf(image->meta).front(), "GIFTI plugin version=1.4");
}

TEST_F(SMPExport, TheHostsMapsAreWrittenBesideTheirFile) {
  openTetrahedron();
  loadMaps(writeTetrahedronMaps("s1_maps.smp").FileName);
  // With the second argument false the maps come from the host, so "none" is not used as a path.
  // The output name follows the loaded file: s1_maps.smp gives s1_maps.func.gii.
  ASSERT_TRUE(exportSurfaceMapsToGifti("none", false, false));
  std::string problem;
  GiftiFileRead read;
  readGiftiImage(path("s1_maps.func.gii"), GiftiReadDepth::Data, read, problem);
  GiftiImagePtr image = std::move(read.image);
  ASSERT_TRUE(image) << problem;
  ASSERT_EQ(image->numDA, 2);
  const float* values = static_cast<const float*>(image->darray[1]->data);
  EXPECT_EQ(std::vector<float>(values, values + 4), (std::vector<float>{1.0f, 2.0f, 3.0f, -4.0f}));
}

TEST_F(SMPExport, AFailedExportIsFalseAndLeavesTheOutputNameAlone) {
  // Maps that cannot be had.
  EXPECT_FALSE(exportSurfaceMapsToGifti("none", false, false));
  EXPECT_EQ(ardanis::logLines(),
            std::vector<std::string>{"Reading of surface map did not succeed."});

  // No vertices: an existing output stays as it was.
  ardanis::clearLog();
  SMPFile none = tellingMaps(path("none.smp"));
  none.NrOfVertices = 0;
  ASSERT_TRUE(encodeSMPFile(none, none.FileName));
  // Known content under the output name shows that a refused export neither truncates nor deletes
  // an earlier result.
  writeFileBytes(path("none.func.gii"), {'o', 'l', 'd'});
  EXPECT_FALSE(exportSurfaceMapsToGifti(none.FileName, true, false));
  EXPECT_EQ(ardanis::logLines().back(), "Export to GIfTI format did not succeed.");
  EXPECT_EQ(fileBytes(path("none.func.gii")), (std::vector<char>{'o', 'l', 'd'}));

  // A write that fails: the output name is taken by a folder.
  ardanis::clearLog();
  const SMPFile maps = tellingMaps(path("taken.smp"));
  ASSERT_TRUE(encodeSMPFile(maps, maps.FileName));
  fs::create_directory(path("taken.func.gii"));
  EXPECT_FALSE(exportSurfaceMapsToGifti(maps.FileName, true, false));
  EXPECT_EQ(ardanis::logLines().back(), "Export to GIfTI format did not succeed.");
  EXPECT_TRUE(fs::is_directory(path("taken.func.gii")));
  // The folder must also stay empty, so nothing was written or moved into it on the way to the
  // failure.
  EXPECT_TRUE(fs::is_empty(path("taken.func.gii")));
}

}  // namespace
}  // namespace varnel
