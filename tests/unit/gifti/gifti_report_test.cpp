#include "gifti/gifti_report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/file_kinds.h"
#include "export_test_support.h"
#include "file_contents.h"
#include "plugin/print_dispatcher.h"
#include "srf/srf_export.h"

namespace varnel {
namespace {

// One matrix row to a line, each value led by a tab and printed with six decimals.
const char* const kIdentityLines =
    "Matrix data:\n"
    "\t1.000000\t0.000000\t0.000000\t0.000000\n"
    "\t0.000000\t1.000000\t0.000000\t0.000000\n"
    "\t0.000000\t0.000000\t1.000000\t0.000000\n"
    "\t0.000000\t0.000000\t0.000000\t1.000000\n";

TEST(GiftiHeader, SurfaceImageListsBothArraysAndThePointSetsSystem) {
  GiftiImagePtr image = buildSurfaceImage(tetrahedronSurface("/data/S1_LH.srf"));
  ASSERT_TRUE(image);
  // The first piece is made a std::string because kIdentityLines is a plain pointer: two char
  // pointers cannot be added, but with a string on the left every later + joins text.
  const std::string expected =
      std::string(
          "\nGIfTI filename: \n/data/S1_LH.surf.gii\n"
          "Number of MetaData tags: 1\n"
          "Number: 0\nName: GIFTI plugin version\nValue: 1.4\n"
          "\nDataArray 1\nGIfTI intent: \nNIFTI_INTENT_POINTSET\n"
          "GIfTI data type: \nNIFTI_TYPE_FLOAT32\n"
          "ArrayIndexingOrder: 1\nDimensionality: 2\nDim0: 4\nDim1: 3\n"
          "Encoding: ASCII\nEndian: LittleEndian\n"
          "External file name: (null)\nExternal file offset: 0\n"
          "Number of MetaData tags of DataArray: 3\n"
          "Number: 0\nName: AnatomicalStructurePrimary\nValue: CortexLeft\n"
          "Number: 1\nName: AnatomicalStructureSecondary\nValue: Unknown\n"
          "Number: 2\nName: GeometricType\nValue: Unknown\n"
          "Data space: NIFTI_XFORM_TALAIRACH\n"
          "XForm space: NIFTI_XFORM_TALAIRACH\n") +
      kIdentityLines +
      "\nDataArray 2\nGIfTI intent: \nNIFTI_INTENT_TRIANGLE\n"
      "GIfTI data type: \nNIFTI_TYPE_INT32\n"
      "ArrayIndexingOrder: 1\nDimensionality: 2\nDim0: 4\nDim1: 3\n"
      "Encoding: ASCII\nEndian: LittleEndian\n"
      "External file name: (null)\nExternal file offset: 0\n"
      "Number of MetaData tags of DataArray: 1\n"
      "Number: 0\nName: TopologicalType\nValue: CLOSED\n";
  // The name at the top of the report is the one passed here, ending in .surf.gii, not the .srf
  // name the image was built from. Only the point set has data space, XForm space and matrix
  // lines; the triangle array goes straight from its offset to its metadata.
  EXPECT_EQ(composeGiftiHeader(*image, "/data/S1_LH.surf.gii"), expected);
}

// One altered array and the report lines that depend on it. The codes are plain ints so that a
// case can also hold values outside the library's enumerations.
struct ArrayCase {
  // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
  // letters, digits and underscores.
  const char* what;
  int numDim;
  int encoding;
  int endian;
  const char* expected;  // the array's lines from its data type on
};

class GiftiHeaderArray : public ::testing::TestWithParam<ArrayCase> {};

TEST_P(GiftiHeaderArray, DimensionsAndNamesOfAnArray) {
  const ArrayCase& c = GetParam();
  // Three sizes are handed over in every case, but only the first numDim count: with numDim 1 the
  // expected text has Dim0: 7 and Dim1: 0, not 5.
  const int dims[3] = {7, 5, 2};
  // The last argument, 0, asks for no data to be allocated; the header text needs none.
  GiftiImagePtr image(
      gifti_create_image(1, NIFTI_INTENT_NONE, NIFTI_TYPE_FLOAT32, c.numDim, dims, 0));
  ASSERT_TRUE(image);
  image->darray[0]->encoding = c.encoding;
  image->darray[0]->endian = c.endian;
  // The name must be a heap copy, because gifticlib frees ext_fname along with the array; a
  // literal put here would be freed too.
  image->darray[0]->ext_fname = gifti_strdup("values.bin");
  // This is 2 to the power of 32, so an offset squeezed into 32 bits on its way to the text would
  // come out as 0.
  image->darray[0]->ext_offset = 4294967296LL;
  const std::string expected = std::string(
                                   "\nGIfTI filename: \nx.gii\nNumber of MetaData tags: 0\n"
                                   "\nDataArray 1\nGIfTI intent: \nNIFTI_INTENT_NONE\n"
                                   "GIfTI data type: \nNIFTI_TYPE_FLOAT32\n"
                                   "ArrayIndexingOrder: 1\n") +
                               c.expected +
                               "External file name: values.bin\n"
                               "External file offset: 4294967296\n"
                               "Number of MetaData tags of DataArray: 0\n";
  EXPECT_EQ(composeGiftiHeader(*image, "x.gii"), expected);
}

// The codes 9 and 3 lie past the known encodings and byte orders, and -1 lies below them; they
// print as INDEX OUT OF RANGE. The library's own undefined codes are in range and print as
// Undefined.
INSTANTIATE_TEST_SUITE_P(
    Arrays, GiftiHeaderArray,
    ::testing::Values(
        // Dim1 stands even for one dimension; Dim2 only from three on.
        ArrayCase{
            "oneDim", 1, GIFTI_ENCODING_B64BIN, GIFTI_ENDIAN_BIG,
            "Dimensionality: 1\nDim0: 7\nDim1: 0\nEncoding: Base64Binary\nEndian: BigEndian\n"},
        ArrayCase{"threeDims", 3, GIFTI_ENCODING_B64GZ, GIFTI_ENDIAN_UNDEF,
                  "Dimensionality: 3\nDim0: 7\nDim1: 5\nDim2: 2\n"
                  "Encoding: GZipBase64Binary\nEndian: Undefined\n"},
        ArrayCase{"external", 2, GIFTI_ENCODING_EXTBIN, GIFTI_ENDIAN_LITTLE,
                  "Dimensionality: 2\nDim0: 7\nDim1: 5\n"
                  "Encoding: ExternalFileBinary\nEndian: LittleEndian\n"},
        ArrayCase{"outOfRange", 2, 9, 3,
                  "Dimensionality: 2\nDim0: 7\nDim1: 5\n"
                  "Encoding: INDEX OUT OF RANGE\nEndian: INDEX OUT OF RANGE\n"},
        ArrayCase{"undefined", 2, GIFTI_ENCODING_UNDEF, -1,
                  "Dimensionality: 2\nDim0: 7\nDim1: 5\n"
                  "Encoding: Undefined\nEndian: INDEX OUT OF RANGE\n"}),
    [](const ::testing::TestParamInfo<ArrayCase>& param) { return param.param.what; });

TEST(GiftiHeader, PointSetWithoutCoordinateSystemListsNone) {
  GiftiImagePtr image = buildSurfaceImage(tetrahedronSurface("S1.srf"));
  ASSERT_TRUE(image);
  // This frees the coordinate systems and also sets their count to zero, so the image can still be
  // released normally afterwards.
  gifti_free_CS_list(image->darray[0]);
  const std::string text = composeGiftiHeader(*image, "S1.surf.gii");
  EXPECT_EQ(text.find("Data space"), std::string::npos);
  EXPECT_EQ(text.find("Matrix data"), std::string::npos);
  // The second array must still be listed: a point set without a system leaves out its own lines
  // but does not end the report.
  EXPECT_NE(text.find("\nDataArray 2\n"), std::string::npos);
}

class GiftiPrint : public ExportHostTest {
 protected:
  // Writes a real surface file for printHeader to read back, and returns its path. The check is an
  // EXPECT because an ASSERT returns without a value, which a function returning a string cannot
  // do. The final 1 makes gifticlib write the data as well as the structure.
  std::string writeSurfaceFile() {
    const std::string file = path("S1_LH.surf.gii");
    GiftiImagePtr image = buildSurfaceImage(tetrahedronSurface(path("S1_LH.srf")));
    EXPECT_EQ(gifti_write_image(image.get(), file.c_str(), 1), 0);
    return file;
  }
};

// No answer is queued here, so the dialog ends without a file. The user gets a message box and the
// log stays empty.
TEST_F(GiftiPrint, NoFileChosen) {
  EXPECT_FALSE(printHeader(kGiftiFileType, true, true, true));
  // Asserted rather than expected, since the next lines read entry 0 and would run past an empty
  // list.
  ASSERT_EQ(ardanis::fileDialogRequests().size(), 1u);
  EXPECT_EQ(ardanis::fileDialogRequests()[0].title, "Please select the GIFTI file");
  EXPECT_EQ(ardanis::fileDialogRequests()[0].filter, "*.gii");
  EXPECT_EQ(ardanis::messageBoxes(),
            std::vector<std::string>{"No GIFTI file was selected. Procedure finished."});
  EXPECT_TRUE(ardanis::logLines().empty());
}

TEST_F(GiftiPrint, UnreadableFileIsNamedInOneLine) {
  const std::string file = path("broken.gii");
  // The temporary stream is closed at the end of this statement, so the unfinished tag is on disk
  // before printHeader opens the file.
  std::ofstream(file) << "<GIFTI";
  ardanis::queueFileAnswer(file);
  EXPECT_FALSE(printHeader(kGiftiFileType, true, true, true));
  EXPECT_EQ(ardanis::logLines(),
            std::vector<std::string>{"GIFTI file " + file + ", line 1: unclosed token"});
  // This is the name a report on broken.gii would get; a file that cannot be read must not leave
  // one.
  EXPECT_FALSE(std::filesystem::exists(path("broken_info.txt")));
}

TEST_F(GiftiPrint, FileIsWrittenBeforeTheReportIsLogged) {
  const std::string file = writeSurfaceFile();
  ardanis::queueFileAnswer(file);
  EXPECT_TRUE(printHeader(kGiftiFileType, true, true, true));
  const std::vector<std::string>& log = ardanis::logLines();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "Wrote the header info to disk.");
  // Searching backwards from position 0 can only match at the very start, so this tests a prefix:
  // the log entry must open with the chosen file's name.
  EXPECT_EQ(log[1].rfind("\nGIfTI filename: \n" + file + "\n", 0), 0u);
  EXPECT_NE(log[1].find("External file name: (null)\nExternal file offset: 0\n"),
            std::string::npos);

  // The last "." of S1_LH.surf.gii is the one that goes.
  const std::string written = fileText(path("S1_LH.surf_info.txt"));
  // The log breaks lines with "\n" and the file with "\r\n". The expected file text is therefore
  // the log entry with a "\r" put before each "\n": "Dim0: 4\n" becomes "Dim0: 4\r\n".
  std::string crlf;
  for (char ch : log[1]) {
    if (ch == '\n') crlf += '\r';
    crlf += ch;
  }
  EXPECT_EQ(written, crlf);
}

TEST_F(GiftiPrint, NeitherFileNorLogStillReports) {
  ardanis::queueFileAnswer(writeSurfaceFile());
  // With the last two arguments off there is neither a file nor a log line, but the call still
  // returns true: success means the header was read, not that it was put anywhere.
  EXPECT_TRUE(printHeader(kGiftiFileType, true, false, false));
  EXPECT_TRUE(ardanis::logLines().empty());
  EXPECT_FALSE(std::filesystem::exists(path("S1_LH.surf_info.txt")));
}

TEST_F(GiftiPrint, MissingImageIsNotReported) {
  // A null image is answered with false and one error line in place of the report.
  EXPECT_FALSE(reportGiftiHeader(nullptr, false, true, "x.gii"));
  EXPECT_EQ(ardanis::logLines(),
            std::vector<std::string>{"Error while printing GIfTI header data to ascii"});
}

}  // namespace
}  // namespace varnel
