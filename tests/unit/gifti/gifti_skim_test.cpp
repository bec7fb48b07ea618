/*
 * Checks that skimGiftiFile learns a file's kind, intents and external data names from its markup
 * alone. One text packs several misleading pieces together; it is skimmed whole, then cut short
 * and skimmed again to see the failure and its line number.
 */
#include "gifti/gifti_skim.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "import_test_images.h"

namespace varnel {
namespace {

using GiftiSkimTest = ImportHostTest;

// Makes only the opening tag; the caller adds the data and the closing tag. `rest` lands inside
// the tag, so it can carry more attributes.
std::string array(const std::string& intent, const std::string& encoding, const std::string& rest) {
  return "<DataArray Intent=\"" + intent +
         "\" DataType=\"NIFTI_TYPE_FLOAT32\" ArrayIndexingOrder=\"RowMajorOrder\" "
         "Dimensionality=\"1\" Dim0=\"3\" Encoding=\"" +
         encoding + "\" Endian=\"LittleEndian\" " + rest + ">";
}

// The skim takes kind, intents and external names from the structure: data
// in any state and missing data files do not matter, markup in comments and
// texts is not taken for arrays, and a broken structure is found.
TEST_F(GiftiSkimTest, TakesTheStructureAndPassesOverTheData) {
  const std::string text =
      "<?xml version=\"1.0\"?>\n<GIFTI NumberOfDataArrays=\"4\">"
      "<!-- <DataArray Intent=\"NIFTI_INTENT_POINTSET\"> -->"
      "<MetaData><MD><Name><![CDATA[<DataArray>]]></Name><Value>x</Value></MD></MetaData>" +
      array("NIFTI_INTENT_TIME_SERIES", "ASCII", "") +
      "<Data>0 1 \x01 not numbers</Data></DataArray>" +
      array("NIFTI_INTENT_TIME_SERIES", "Base64Binary", "") + "<Data>@@@</Data></DataArray>" +
      array("NIFTI_INTENT_TIME_SERIES", "ExternalFileBinary",
            "ExternalFileName=\"gone.dat\" ExternalFileOffset=\"0\"") +
      "<Data></Data></DataArray>" +
      array("NIFTI_INTENT_SHAPE_INDEX", "ExternalFileBinary",
            "ExternalFileName=\"gone.dat\" ExternalFileOffset=\"12\"") +
      "<Data/></DataArray></GIFTI>";
  std::ofstream(path("series.gii"), std::ios::binary) << text;
  GiftiSkim skim;
  std::string problem;
  ASSERT_TRUE(skimGiftiFile(path("series.gii"), skim, problem)) << problem;
  EXPECT_EQ(skim.kind, GiftiImportKind::TimeCourse);
  // Four arrays give two intents, each listed once in order of first appearance. The point set
  // named in the comment is not among them.
  EXPECT_EQ(skim.intents,
            (std::vector<std::string>{"NIFTI_INTENT_TIME_SERIES", "NIFTI_INTENT_SHAPE_INDEX"}));
  // Two arrays name gone.dat, at offsets 0 and 12, yet it is listed once.
  EXPECT_EQ(skim.externalFileNames, std::vector<std::string>{"gone.dat"});

  std::ofstream(path("broken.gii"), std::ios::binary) << text.substr(0, text.size() - 20);
  EXPECT_FALSE(skimGiftiFile(path("broken.gii"), skim, problem));
  EXPECT_NE(problem.find("line 2:"), std::string::npos) << problem;
}

}  // namespace
}  // namespace varnel
