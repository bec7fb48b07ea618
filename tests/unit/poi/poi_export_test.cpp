/*
 * Checks how patch records become a GIFTI label image, first in memory and then as a file on disk.
 * The POIImage tests build an image from the three-patch model, mostly after changing a copy of
 * it, and look into the arrays, label table and metadata. The POIExport tests set up a patch file
 * or a host state, run an export and judge it by the log and the files left behind. A dialog
 * answer has to be queued before the export that asks for it.
 */
#include "poi/poi_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/file_kinds.h"
#include "export_test_support.h"
#include "host/stand_in/ardanis_host_poi.h"
#include "host/stand_in/ardanis_host_srf.h"
#include "plugin/export_dispatcher.h"
#include "poi/poi_codec.h"
#include "poi_test_models.h"
#include "srf/srf_codec.h"

namespace varnel {
namespace {

std::vector<int32_t> valuesOf(const giiDataArray& array) {
  const int32_t* data = static_cast<const int32_t*>(array.data);
  return std::vector<int32_t>(data, data + array.nvals);
}

// Finds the entry by its position, not its key: an entry has four floats in a row, so entry 2 is
// floats 8 to 11.
std::vector<float> colorOf(const giiLabelTable& table, int i) {
  return std::vector<float>(table.rgba + 4 * i, table.rgba + 4 * i + 4);
}

// The node-index and label arrays share this layout and differ only in intent. With one dimension,
// nvals has to equal dims[0].
void expectSparseList(const giiDataArray& array, int intent, int n) {
  EXPECT_EQ(array.intent, intent);
  EXPECT_EQ(array.datatype, NIFTI_TYPE_INT32);
  EXPECT_EQ(array.ind_ord, GIFTI_IND_ORD_ROW_MAJOR);
  EXPECT_EQ(array.num_dim, 1);
  EXPECT_EQ(array.dims[0], n);
  EXPECT_EQ(array.encoding, GIFTI_ENCODING_ASCII);
  EXPECT_EQ(array.endian, GIFTI_ENDIAN_LITTLE);
  EXPECT_EQ(array.ext_fname, nullptr);
  EXPECT_EQ(array.ext_offset, 0);
  EXPECT_EQ(array.nbyper, 4);
  EXPECT_EQ(array.nvals, n);
  EXPECT_EQ(array.meta.length, 0);
  EXPECT_EQ(array.numCS, 0);
}

TEST(POIImage, ListsThePatchesOneAfterTheOtherWithTheirNumbersAndATableEntryEach) {
  GiftiImagePtr image = buildPOIImage(threePatches("/data/S1.poi"));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->numDA, 2);
  EXPECT_STREQ(image->version, "1.0");
  EXPECT_EQ(metadataOf(image->meta),
            (std::vector<std::string>{
                "GIFTI plugin version=1.4",
                "Corresponding (underlying) Ardanis surface=\"C:\\data\\S1 LH.srf\"",
                "Number of mesh vertices=642"}));
  expectSparseList(*image->darray[0], NIFTI_INTENT_NODE_INDEX, 5);
  expectSparseList(*image->darray[1], NIFTI_INTENT_LABEL, 5);
  // The two arrays run in parallel and keep the order of the records. Vertex 4 lies in two
  // patches, so it stands at positions 1 and 3, with label 0 and then label 2.
  EXPECT_EQ(valuesOf(*image->darray[0]), (std::vector<int32_t>{3, 4, 7, 4, 9}));
  EXPECT_EQ(valuesOf(*image->darray[1]), (std::vector<int32_t>{0, 0, 2, 2, 2}));

  const giiLabelTable& table = image->labeltable;
  // Patch 1 has no vertex and so no label in the arrays, but it keeps its entry; without it the
  // keys would no longer equal the positions of the records.
  ASSERT_EQ(table.length, 3);
  EXPECT_EQ(std::vector<int>(table.key, table.key + 3), (std::vector<int>{0, 1, 2}));
  EXPECT_STREQ(table.label[0], "Broca area");
  EXPECT_STREQ(table.label[1], "");
  EXPECT_STREQ(table.label[2], "V1 \"left\"");
  EXPECT_EQ(colorOf(table, 0), (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(colorOf(table, 1), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(colorOf(table, 2),
            (std::vector<float>{1.0f / 255.0f, 2.0f / 255.0f, 3.0f / 255.0f, 1.0f}));
}

// Each channel is brought into 0 to 255 before it becomes a float: the -1 ends as 0.0 and the
// 32767 as 1.0.
TEST(POIImage, ColoursOutsideTheBytesAreHeldToThem) {
  POIFile m = threePatches("/data/S1.poi");
  m.Records[0].ColorOfPOI = 0;
  m.Records[1].ColorOfPOI = -1;          // 0, 0, -1
  m.Records[2].ColorOfPOI = 2147483647;  // 32767, 255, 255
  GiftiImagePtr image = buildPOIImage(m);
  ASSERT_TRUE(image);
  EXPECT_EQ(colorOf(image->labeltable, 0), (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(colorOf(image->labeltable, 1), (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(colorOf(image->labeltable, 2), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST(POIImage, TextsBecomeCharacterDataOfTheFile) {
  POIFile m = threePatches("/data/S1.poi");
  m.FromMeshFile = "C:\\D\xE4ten\\x]]>.srf";
  m.Records[0].NameOfPOI = "a\r\nb";
  // The host's code page: a dash and an apostrophe where Latin-1 has control characters.
  m.Records[2].NameOfPOI = "V1 \x96 left\x92s \x80";
  GiftiImagePtr image = buildPOIImage(m);
  ASSERT_TRUE(image);
  // The sequence ]]> would end a CDATA section, so a blank breaks it up. The single byte E4
  // becomes the UTF-8 pair C3 A4.
  EXPECT_STREQ(image->meta.value[1], "C:\\D\xC3\xA4ten\\x]] >.srf");
  EXPECT_STREQ(image->labeltable.label[0], "a  b");
  EXPECT_STREQ(image->labeltable.label[2], "V1 \xE2\x80\x93 left\xE2\x80\x99s \xE2\x82\xAC");
}

TEST(POIImage, NoImageWithoutAVertexOrWithListsShorterThanTheirCounts) {
  const std::vector<std::pair<const char*, std::function<void(POIFile&)>>> cases = {
      {"no patches",
       [](POIFile& m) {
         // The count goes down with the list; left at 3, it would make this the case of too few
         // records.
         m.Records.clear();
         m.NrOfPOIs = 0;
       }},
      {"only empty patches",
       [](POIFile& m) {
         for (POIRecord& r : m.Records) r = testPatch(r.NameOfPOI, 0, {});
       }},
      {"a list shorter than its count", [](POIFile& m) { m.Records[0].NrOfVertices = 3; }},
      {"fewer records than the count", [](POIFile& m) { m.NrOfPOIs = 4; }},
  };
  for (const auto& [what, change] : cases) {
    POIFile m = threePatches("/data/S1.poi");
    change(m);
    EXPECT_FALSE(buildPOIImage(m)) << what;
  }
}

class POIExport : public ExportHostTest {
 protected:
  // ASSERT cannot be used in a function that returns a value, so a failed write is recorded here
  // and the test runs on.
  std::string writePatches(const POIFile& m) {
    EXPECT_TRUE(encodePOIFile(m, m.FileName));
    return m.FileName;
  }
};

TEST_F(POIExport, WritesTheLabelFileBesideTheInputInASCIIAfterTheReport) {
  const std::string input = writePatches(threePatches(path("S1.poi")));
  ardanis::queueFileAnswer(input);
  ASSERT_TRUE(exportToGifti(kPOIFileType, false, true, false));
  EXPECT_EQ(ardanis::fileDialogRequests()[0].title,
            "Please select the Ardanis patch of interest file");
  const std::string output = path("S1.label.gii");
  const int report = logIndex("\nPOI filename: \n" + input + "\n");
  const int written = logIndex("Exported to GIfTI format, name:\n " + output);
  EXPECT_GE(report, 0);
  EXPECT_GT(written, report);

  GiftiImagePtr back(gifti_read_image(output.c_str(), 1));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->numDA, 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(back->darray[i]->encoding, GIFTI_ENCODING_ASCII);
  EXPECT_EQ(valuesOf(*back->darray[0]), (std::vector<int32_t>{3, 4, 7, 4, 9}));
  EXPECT_EQ(metadataOf(back->meta)[1],
            "Corresponding (underlying) Ardanis surface=\"C:\\data\\S1 LH.srf\"");
}

// "none" with false takes the patches the host holds. The output name comes from their FileName,
// although no host.poi is ever written here, and the vertex count is the 4 of the open
// tetrahedron. The surface comes first because patches belong to one.
TEST_F(POIExport, TheCurrentPatchesAreNamedAfterTheHostsFile) {
  ASSERT_TRUE(encodeSRFFile(tetrahedronSurface(path("S1.srf")), path("S1.srf")));
  std::string error;
  ASSERT_TRUE(ardanis::openSurface(path("S1.srf"), error));
  ASSERT_TRUE(ardanis::setPatches(threePatches(path("host.poi"))));
  ASSERT_TRUE(exportPOIToGifti("none", false, false));
  GiftiImagePtr back(gifti_read_image(path("host.label.gii").c_str(), 1));
  ASSERT_TRUE(back);
  EXPECT_EQ(metadataOf(back->meta)[1], "Corresponding (underlying) Ardanis surface=");
  EXPECT_EQ(metadataOf(back->meta)[2], "Number of mesh vertices=4");
}

TEST_F(POIExport, PatchesWithoutVerticesWriteNoFile) {
  POIFile m = threePatches(path("empty.poi"));
  for (POIRecord& r : m.Records) r = testPatch(r.NameOfPOI, 0, {});
  EXPECT_FALSE(exportPOIToGifti(writePatches(m), true, false));
  EXPECT_GE(logIndex("Export to GIfTI format did not succeed."), 0);
  EXPECT_FALSE(std::filesystem::exists(path("empty.label.gii")));
}

// A directory that is not empty holds the target's name, so the finished file cannot take its
// place.
TEST_F(POIExport, AFailedWriteIsFalseAndLeavesTheTargetAsItWas) {
  const std::string input = writePatches(threePatches(path("S1.poi")));
  std::filesystem::create_directory(path("S1.label.gii"));
  std::ofstream(path("S1.label.gii/inside")) << "kept";
  EXPECT_FALSE(exportPOIToGifti(input, true, false));
  EXPECT_GE(logIndex("Export to GIfTI format did not succeed."), 0);
  EXPECT_EQ(logIndex("Exported to GIfTI format"), -1);
  EXPECT_TRUE(std::filesystem::exists(path("S1.label.gii/inside")));
  // The two entries are S1.poi and the directory, which shows that no partly written file stays
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2);
}

// Both calls fail while the patches are being fetched, before an image is built, so even the
// message about a failed export is absent.
TEST_F(POIExport, PatchesThatCannotBeObtainedWriteNothing) {
  EXPECT_FALSE(exportPOIToGifti(path("absent.poi"), true, false));
  EXPECT_FALSE(exportPOIToGifti("none", false, false));
  EXPECT_EQ(logIndex("Export"), -1);
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

}  // namespace
}  // namespace varnel
