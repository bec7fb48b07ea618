/*
 * Builds small GIFTI texts from string helpers, writes them to disk and compares the reader's
 * complaint or its decoded image with what is expected. The helpers nest: an array builder fills
 * in one DataArray, a wrapper adds the XML header and the GIFTI root, and a fixture writes the
 * result and runs the reader on it. Refusals are compared by their wording, mostly whole, so a
 * change to a message or to line counting in the reader shows up here. Further tests look into the
 * returned image for number widths, byte order, trimmed texts and label colours. External data
 * files get a fixture of their own, which checks where they may lie and what kind of file they may
 * be.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base64_text.h"
#include "gifti/gifti_read.h"
#include "import_test_images.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Makes the payload for GZipBase64Binary arrays. Despite that encoding's name the bytes are a zlib
// stream, with zlib's header and checksum, and not a gzip file; the GzipInsteadOfZlib case relies
// on the difference.
std::string zlibStream(const std::string& bytes) {
  // compress needs room for the worst case, which for short or random input is longer than the
  // input itself.
  uLongf length = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(length, '\0');
  // length goes in as the room available and comes back as the bytes written, which is why the
  // string is cut to it afterwards. Without the cut the unused zeros would count as data after the
  // end of the stream.
  compress(reinterpret_cast<Bytef*>(out.data()), &length,
           reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()));
  out.resize(length);
  return out;
}

// The bytes of n little-endian float32 values 0, 1, 2...
std::string floatBytes(size_t n) {
  // Six values give 24 bytes, the same numbers as the default ASCII data of pointsArray, so one
  // expected byte string serves for each encoding.
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    const float value = static_cast<float>(i);
    // Copies the float as it lies in memory.
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  return out;
}

// Sixteen numbers, the last row being 0 0 0 1. The MatrixOfFifteenNumbers case cuts one zero out
// of that row by searching for its text, so the spacing here matters. There are no line breaks
// either, which would shift the line numbers the cases expect.
const char kIdentity[] =
    "<CoordinateSystemTransformMatrix><DataSpace>NIFTI_XFORM_UNKNOWN</DataSpace>"
    "<TransformedSpace>NIFTI_XFORM_UNKNOWN</TransformedSpace>"
    "<MatrixData>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</MatrixData>"
    "</CoordinateSystemTransformMatrix>";

// A DataArray of two float32 points in the given encoding, its attributes
// and its data replaceable.
std::string pointsArray(const std::string& encoding = "ASCII",
                        const std::string& data = "0 1 2 3 4 5",
                        const std::string& attributes =
                            "DataType=\"NIFTI_TYPE_FLOAT32\" Dimensionality=\"2\" Dim0=\"2\" "
                            "Dim1=\"3\"") {
  // The attributes argument replaces the whole type and dimension part, so a caller that wants to
  // leave out or spoil one of them passes the others again. Encoding, Endian, intent and index
  // order are written in any case; cases that need one of these missing spell out their DataArray
  // by hand.
  return "<DataArray Intent=\"NIFTI_INTENT_POINTSET\" ArrayIndexingOrder=\"RowMajorOrder\" " +
         attributes + " Encoding=\"" + encoding + "\" Endian=\"LittleEndian\">" + kIdentity +
         "<Data>" + data + "</Data></DataArray>";
}

// One-dimensional arrays of a type, for the ASCII number checks.
std::string valuesArray(const std::string& type, const std::string& data, int count) {
  // Passes the count on as Dim0 unchecked against the data, so a case can declare 0 values and
  // still give one.
  return pointsArray(
      "ASCII", data,
      "DataType=\"" + type + "\" Dimensionality=\"1\" Dim0=\"" + std::to_string(count) + "\"");
}

std::string gifti(const std::string& body, int arrays = 1) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GIFTI Version=\"1.0\" "
         "NumberOfDataArrays=\"" +
         std::to_string(arrays) +
         "\"><MetaData><MD><Name>a</Name><Value>b</Value></MD></MetaData>" + body + "</GIFTI>";
}

// Fixture that turns a text into the reader's verdict. Tests that need the image or a structure
// read call the reader themselves and then compare the message with its file name prefix.
class GiftiFileCheck : public ImportHostTest {
 protected:
  // The problem the check finds in the text, "" when it passes.
  std::string problemOf(const std::string& text, const std::string& name = "case.gii") {
    // The name may contain a folder, which must already exist. That is how a test places the .gii
    // file in a subfolder.
    const std::string file = path(name);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the reader opens the file. Binary mode keeps \r and \n as given, which the line counting
    // cases depend on.
    std::ofstream(file, std::ios::binary) << text;
    std::string problem;
    const bool sound = checkGiftiFile(file, problem);
    // Holds the reader to its contract: success leaves the problem empty and failure fills it in.
    // A failure without a message would otherwise come back as "" and look like a pass.
    EXPECT_EQ(sound, problem.empty()) << problem;
    return sound ? "" : problem;
  }
  // What is wrong, after the "GIFTI file NAME, " every refusal begins with.
  static bool checkGiftiFile(const std::string& file, std::string& problem) {
    GiftiFileRead read;
    // Reads at the Data depth, so payloads are decoded and judged too, not only the markup.
    const bool sound = readGiftiImage(file, GiftiReadDepth::Data, read, problem);
    const std::string named = "GIFTI file " + file + ", ";
    // rfind with position 0 is a test for a prefix. A message without the prefix is left whole, so
    // it fails the comparison visibly instead of being cut in the wrong place.
    if (problem.rfind(named, 0) == 0) problem.erase(0, named.size());
    return sound;
  }
};

// One row of the table below. The name becomes part of the test's name, so it has to be unique and
// made of letters, digits and underscores.
struct CheckCase {
  const char* name;
  std::string text;
  std::string problem;  // empty: the file passes
};

// Adds the parameter to the fixture in a class of its own, so that the plain TEST_F tests can go
// on using GiftiFileCheck without one.
class GiftiFileCheckCases : public GiftiFileCheck,
                            public ::testing::WithParamInterface<CheckCase> {};

TEST_P(GiftiFileCheckCases, FindsTheProblem) {
  // Compares the whole message, so a case also fails when the reader stops at a different fault
  // than the one intended.
  EXPECT_EQ(problemOf(GetParam().text), GetParam().problem);
}

// 24 bytes, or 32 Base64 characters without padding. Base64CutInsideAGroup keeps 10 of them, two
// full groups and half of a third.
const std::string kFloats = floatBytes(6);

INSTANTIATE_TEST_SUITE_P(
    Texts, GiftiFileCheckCases,
    ::testing::Values(
        CheckCase{"AsciiPoints", gifti(pointsArray()), ""},
        CheckCase{"Base64Points", gifti(pointsArray("Base64Binary", base64Text(kFloats))), ""},
        CheckCase{"GZipPoints",
                  gifti(pointsArray("GZipBase64Binary", base64Text(zlibStream(kFloats)))), ""},
        CheckCase{"OlderEncodingNames",
                  gifti(pointsArray("GIFTI_ENCODING_B64GZ", base64Text(zlibStream(kFloats))) +
                            pointsArray("GIFTI_ENCODING_B64BIN", base64Text(kFloats)) +
                            pointsArray("GIFTI_ENCODING_ASCII"),
                        3),
                  ""},
        CheckCase{"Base64BrokenByLines",
                  gifti(pointsArray("Base64Binary", "AAAAAAAA\ngD8AAABAAABA\r\nQAAAgEAAAKBA")), ""},
        CheckCase{"NumbersInCdataAndEntities",
                  gifti(pointsArray("ASCII", "<![CDATA[0 1]]>&#32;2 3\t+4 -5e0")), ""},
        CheckCase{"FloatNotationsAndSpecialValues",
                  gifti(valuesArray("NIFTI_TYPE_FLOAT32", "1e-50 .5 5. nan -inf 3.4028235e38", 6)),
                  ""},
        CheckCase{"WholeNumbersAtTheEndsOfTheirTypes",
                  gifti(valuesArray("NIFTI_TYPE_INT8", "-128 127", 2) +
                            valuesArray("NIFTI_TYPE_UINT64", "18446744073709551615 +0", 2),
                        2),
                  ""},

        CheckCase{"NotXml", gifti(pointsArray()).substr(0, 60), "line 2: unclosed token"},
        CheckCase{"UnknownRoot", "<GIFTY NumberOfDataArrays=\"0\"/>",
                  "line 1: the root element is GIFTY, not GIFTI"},
        CheckCase{"UnknownElementsWithKnownOnesInside",
                  gifti("<Extra><DataArray><Data>x</Data></DataArray><MetaData/></Extra>" +
                            pointsArray("ASCII", "0 1 2<Note>x y</Note>3 4 5"),
                        1),
                  ""},
        CheckCase{"UnknownElementInsideAName",
                  "<GIFTI NumberOfDataArrays=\"0\"><MetaData><MD><Name>a<b>c</b></Name>"
                  "<Value/></MD></MetaData></GIFTI>",
                  ""},
        CheckCase{"SecondMetaData", gifti("<MetaData/>", 0),
                  "line 2: more than one MetaData in GIFTI"},
        CheckCase{"MetaDataNested", "<GIFTI NumberOfDataArrays=\"0\"><MetaData><MetaData/>",
                  "line 1: MetaData inside MetaData"},
        CheckCase{"DataOutsideDataArray", gifti("<Data>1</Data>", 0), "line 2: Data inside GIFTI"},
        // A carriage return that ends one payload makes no pair with the line feed
        // that begins the next.
        CheckCase{"LinesCountedAcrossPayloads",
                  gifti(valuesArray("NIFTI_TYPE_FLOAT32", "1 2 3\r", 3) +
                            valuesArray("NIFTI_TYPE_FLOAT32", "\n4 5 6\n", 3) + "<Data/>",
                        2),
                  "line 5: Data inside GIFTI"},
        CheckCase{"MdWithoutValue",
                  "<GIFTI NumberOfDataArrays=\"0\"><MetaData><MD><Name>a</Name></MD>",
                  "line 1: MD without Value"},
        CheckCase{"ArrayWithoutData",
                  gifti("<DataArray DataType=\"NIFTI_TYPE_INT32\" Encoding=\"ASCII\" "
                        "ArrayIndexingOrder=\"RowMajorOrder\" Dimensionality=\"1\" "
                        "Dim0=\"1\"></DataArray>"),
                  "line 2: DataArray without Data"},
        CheckCase{"EntityDeclaration", "<!DOCTYPE GIFTI [<!ENTITY a \"aaaa\">]>\n" + gifti("", 0),
                  "line 1: entity declarations are not read"},
        CheckCase{"FewerArraysThanDeclared", gifti(pointsArray(), 2),
                  "NumberOfDataArrays is 2, but the file holds 1"},
        CheckCase{"MoreArraysThanDeclared", gifti(pointsArray() + pointsArray(), 1),
                  "line 2: more DataArrays than NumberOfDataArrays (1)"},
        CheckCase{"UndeclaredArrayCount", "<GIFTI><DataArray/></GIFTI>",
                  "line 1: NumberOfDataArrays is missing"},

        CheckCase{
            "LabelsWithoutColours",
            gifti("<LabelTable><Label Key=\"1\">a</Label><Label Index=\"2\"/></LabelTable>", 0),
            ""},
        CheckCase{"LabelWithoutKey",
                  gifti("<LabelTable><Label Key=\"1\"/><Label Kye=\"2\"/></LabelTable>", 0),
                  "line 2: Label 2 has no Key"},
        CheckCase{"LabelKeyNotAWholeNumber",
                  gifti("<LabelTable><Label Key=\"x2\"/></LabelTable>", 0),
                  "line 2: Label 1: Key \"x2\" is not a whole 32-bit number"},
        CheckCase{"LabelColourNotANumber",
                  gifti("<LabelTable><Label Key=\"1\" Red=\"1\" Green=\"0\" Blue=\"\" "
                        "Alpha=\"1\"/></LabelTable>",
                        0),
                  "line 2: Label 1: Blue \"\" is not a number"},
        CheckCase{"UnknownDataType",
                  gifti(pointsArray("ASCII", "0", "DataType=\"NIFTI_TYPE_FLOAT33\"")),
                  "DataArray 1: unknown DataType \"NIFTI_TYPE_FLOAT33\""},
        CheckCase{"UnknownEncoding", gifti(pointsArray("Base64")),
                  "DataArray 1: unknown Encoding \"Base64\""},
        CheckCase{"AsciiOfComplexNumbers",
                  gifti(pointsArray("ASCII", "0", "DataType=\"NIFTI_TYPE_COMPLEX64\"")),
                  "DataArray 1: ASCII data of NIFTI_TYPE_COMPLEX64 are not read"},
        CheckCase{"SevenDimensions",
                  gifti(pointsArray("ASCII", "0",
                                    "DataType=\"NIFTI_TYPE_FLOAT32\" Dimensionality=\"7\"")),
                  "DataArray 1: Dimensionality \"7\" is not 1 to 6"},
        CheckCase{"MissingDimension",
                  gifti(pointsArray("ASCII", "0",
                                    "DataType=\"NIFTI_TYPE_FLOAT32\" Dimensionality=\"2\" "
                                    "Dim0=\"2\"")),
                  "DataArray 1: Dim1 is missing"},
        CheckCase{"NoValuesInEveryEncoding",
                  gifti(valuesArray("NIFTI_TYPE_FLOAT32", "", 0) +
                            valuesArray("NIFTI_TYPE_INT32", " \n", 0) +
                            pointsArray("Base64Binary", "",
                                        "DataType=\"NIFTI_TYPE_FLOAT32\" Dimensionality=\"2\" "
                                        "Dim0=\"3\" Dim1=\"0\"") +
                            pointsArray("GZipBase64Binary", base64Text(zlibStream("")),
                                        "DataType=\"NIFTI_TYPE_FLOAT32\" Dimensionality=\"1\" "
                                        "Dim0=\"0\""),
                        4),
                  ""},
        CheckCase{"NoValuesButNumbers", gifti(valuesArray("NIFTI_TYPE_FLOAT32", "1", 0)),
                  "DataArray 1: 1 numbers for dimensions 0"},
        CheckCase{"NoValuesAndNoCompressedStream",
                  gifti(pointsArray("GZipBase64Binary", "",
                                    "DataType=\"NIFTI_TYPE_FLOAT32\" Dimensionality=\"1\" "
                                    "Dim0=\"0\"")),
                  "DataArray 1: compressed data cut short after 0 bytes"},
        CheckCase{"NegativeDimension",
                  gifti(pointsArray("ASCII", "0",
                                    "DataType=\"NIFTI_TYPE_FLOAT32\" Dimensionality=\"1\" "
                                    "Dim0=\"-1\"")),
                  "DataArray 1: Dim0 \"-1\" is not a whole non-negative number"},
        CheckCase{"ByteCountBeyondAnyMemory",
                  gifti(pointsArray("Base64Binary", "",
                                    "DataType=\"NIFTI_TYPE_FLOAT64\" Dimensionality=\"3\" "
                                    "Dim0=\"2147483647\" Dim1=\"2147483647\" Dim2=\"2147483647\"")),
                  "DataArray 1: dimensions 2147483647 x 2147483647 x 2147483647 are too large"},
        CheckCase{"BinaryWithoutByteOrder",
                  gifti("<DataArray DataType=\"NIFTI_TYPE_INT32\" Encoding=\"Base64Binary\" "
                        "ArrayIndexingOrder=\"RowMajorOrder\" Dimensionality=\"1\" "
                        "Dim0=\"1\"><Data>AAAAAA==</Data></DataArray>"),
                  "DataArray 1: Endian is missing"},

        CheckCase{"MatrixOfFifteenNumbers",
                  gifti(pointsArray()).replace(gifti(pointsArray()).find(" 0 0 0 1<"), 2, ""),
                  "DataArray 1: 15 numbers for a 4 x 4 matrix"},
        CheckCase{"WholeNumberOutOfRange", gifti(valuesArray("NIFTI_TYPE_INT8", "1 128", 2)),
                  "DataArray 1: number 2 (\"128\") is not a whole number in the range of "
                  "NIFTI_TYPE_INT8"},
        CheckCase{"NegativeUnsigned", gifti(valuesArray("NIFTI_TYPE_UINT8", "-1", 1)),
                  "DataArray 1: number 1 (\"-1\") is not a whole number in the range of "
                  "NIFTI_TYPE_UINT8"},
        CheckCase{"TwoSigns", gifti(valuesArray("NIFTI_TYPE_INT32", "+-1", 1)),
                  "DataArray 1: number 1 (\"+-1\") is not a whole number in the range of "
                  "NIFTI_TYPE_INT32"},
        CheckCase{"FloatBeyondItsType", gifti(valuesArray("NIFTI_TYPE_FLOAT32", "1e39", 1)),
                  "DataArray 1: number 1 (\"1e39\") is not a number of NIFTI_TYPE_FLOAT32"},
        CheckCase{"HexadecimalFloat", gifti(valuesArray("NIFTI_TYPE_FLOAT64", "0x10", 1)),
                  "DataArray 1: number 1 (\"0x10\") is not a number of NIFTI_TYPE_FLOAT64"},
        CheckCase{"CommaBetweenNumbers", gifti(valuesArray("NIFTI_TYPE_FLOAT64", "1,2", 2)),
                  "DataArray 1: number 1 (\"1,2\") is not a number of NIFTI_TYPE_FLOAT64"},
        CheckCase{"OverlongNumber",
                  gifti(valuesArray("NIFTI_TYPE_FLOAT64", "1" + std::string(200, '0'), 1)),
                  "DataArray 1: number 1 is longer than 128 characters"},

        CheckCase{"NotBase64", gifti(pointsArray("Base64Binary", "AAAA*AAA")),
                  "DataArray 1: a character that is not Base64 (code 42) in the data"},
        CheckCase{"Base64AfterPadding", gifti(pointsArray("Base64Binary", "AA==AAAA")),
                  "DataArray 1: Base64 data go on after their closing \"=\""},
        CheckCase{"Base64CutInsideAGroup",
                  gifti(pointsArray("Base64Binary", base64Text(kFloats).substr(0, 10))),
                  "DataArray 1: Base64 data cut short inside a group of four"},
        CheckCase{"CompressedDataWithTrailingBytes",
                  gifti(pointsArray("GZipBase64Binary", base64Text(zlibStream(kFloats) + "xyz"))),
                  "DataArray 1: data after the end of the compressed stream"},
        CheckCase{"GzipInsteadOfZlib",
                  gifti(pointsArray("GZipBase64Binary", base64Text("\x1f\x8b\x08\x00" + kFloats))),
                  "DataArray 1: compressed data damaged (incorrect header check)"}),
    [](const ::testing::TestParamInfo<CheckCase>& param) { return param.param.name; });

// The pieces the file is read in must not matter: numbers and Base64 groups
// that straddle them are read whole, and a fault at the very end is found.
TEST_F(GiftiFileCheck, ReadsDataAcrossPieces) {
  // The Base64 text of 60000 floats is 320000 characters long, so a decoder that takes its input
  // in parts has to carry unfinished groups over.
  constexpr int kValues = 60000;  // ASCII text and Base64 of several pieces each
  std::string numbers;
  // The numbers run from 0.125 to 419993.125 and so differ in length, which keeps the ends of the
  // pieces from falling at the same place in a number each time.
  for (int i = 0; i < kValues; ++i) numbers += std::to_string(i * 7) + ".125 ";
  const std::string dims = "DataType=\"NIFTI_TYPE_FLOAT32\" Dimensionality=\"1\" Dim0=\"" +
                           std::to_string(kValues) + "\"";
  // These floats differ from the ASCII numbers; only acceptance is checked here, not the values.
  const std::string binary = floatBytes(kValues);
  // All three encodings go into one file, so the reader also has to start afresh after each long
  // payload.
  EXPECT_EQ(
      problemOf(gifti(pointsArray("ASCII", numbers, dims) +
                          pointsArray("Base64Binary", base64Text(binary), dims) +
                          pointsArray("GZipBase64Binary", base64Text(zlibStream(binary)), dims),
                      3)),
      "");
  // The text ends in a space, so the x stands alone as number 60001. The unreadable number has to
  // be reported, not the surplus over 60000.
  EXPECT_EQ(problemOf(gifti(pointsArray("ASCII", numbers + "x", dims))),
            "DataArray 1: number 60001 (\"x\") is not a number of NIFTI_TYPE_FLOAT32");
  // Three extra bytes make one more full Base64 group, so the text is well formed and only the
  // byte count, 240000 + 3, gives it away.
  EXPECT_EQ(problemOf(gifti(pointsArray("Base64Binary", base64Text(binary + "abc"), dims))),
            "DataArray 1: Base64 data of 240003 bytes for dimensions 60000 of "
            "NIFTI_TYPE_FLOAT32, which take 240000");
}

// The text of Data elements reaches the decoders without expat: what comes
// after a payload is still placed on its own line, look-alikes of a Data tag
// in comments and texts are not taken for one, and a tag cut by the read
// buffer (about a megabyte) is found whole.
TEST_F(GiftiFileCheck, PayloadsKeepTheLinesAndMarkupOfTheFile) {
  const std::string breaks = "0 1\n2 3\r\n4\r5\n";  // four lines: \n, \r\n, \r, \n
  // The Extra end tag matches no open element and serves as a marker whose line the parser must
  // report. A control character and a bare ]]> are not allowed in XML text, so they must be
  // refused as markup faults even inside a payload. The comment within the data splits the numbers
  // without adding any, and &#x20; is a space that separates 3 from 4.
  const std::pair<std::string, std::string> cases[] = {
      {gifti(pointsArray("ASCII", breaks) + "</Extra>"), "line 6: mismatched tag"},
      {gifti(pointsArray("ASCII", "0 1 2\n3 4 \x01 5")), "line 3: not well-formed (invalid token)"},
      {gifti(pointsArray("ASCII", "0 1 2 <!-- <Data> --> 3 4 5")), ""},
      {gifti("<!-- <Data>9 9</Data> -->" + pointsArray("ASCII", "0 1 2 3&#x20;4 5")), ""},
      {gifti(pointsArray("ASCII", "0 1 2 3 4 5 ]]> 6")), "line 2: not well-formed (invalid token)"},
  };
  // Prints the text on failure, since the cases have no names.
  for (const auto& [text, problem] : cases) EXPECT_EQ(problemOf(text), problem) << text;

  // A structure read passes over the data unjudged, and still places what
  // follows them on its line.
  std::ofstream(path("skim.gii"), std::ios::binary)
      << gifti(pointsArray("ASCII", "0 1\n2\x02\n") + "</Extra>");
  GiftiFileRead read;
  std::string problem;
  EXPECT_FALSE(readGiftiImage(path("skim.gii"), GiftiReadDepth::Structure, read, problem));
  // The reader is called directly here, so the message still carries the prefix that
  // checkGiftiFile would strip.
  EXPECT_EQ(problem, "GIFTI file " + path("skim.gii") + ", line 4: mismatched tag");

  // The loop moves the Data tag over the one megabyte mark in steps of three bytes. At shift -3
  // the first half of the six-character tag lies before the mark and the second half after it; at
  // -6 it ends exactly there and at 0 it begins there.
  const std::string binary = floatBytes(6);
  for (int shift = -12; shift <= 12; shift += 3) {
    // The header without its closing tag, so that a comment of adjustable length can be put in
    // before the array.
    const std::string head = gifti("").substr(0, gifti("").find("</GIFTI>"));
    const std::string array = pointsArray("Base64Binary", base64Text(binary));
    const size_t tagAt = array.find("<Data>");
    // The 7 is the length of the comment's own marks, <!-- and -->. Header, comment and the
    // array's part before the tag then add up to 1048576 + shift. A negative shift becomes a huge
    // unsigned number, but unsigned sums wrap around and the result is still right.
    const size_t pad = (1u << 20) + static_cast<size_t>(shift) - head.size() - tagAt - 7;
    const std::string text = head + "<!--" + std::string(pad, 'x') + "-->" + array + "</GIFTI>";
    GiftiFileRead values;
    std::ofstream(path("cut.gii"), std::ios::binary) << text;
    // ASSERT and not EXPECT, because the next check reaches into the image and must not run after
    // a failed read.
    ASSERT_TRUE(readGiftiImage(path("cut.gii"), GiftiReadDepth::Data, values, problem))
        << shift << ": " << problem;
    // Comparing the bytes shows more than acceptance would: the payload has to begin exactly after
    // the tag.
    EXPECT_EQ(std::string(static_cast<const char*>(values.image->darray[0]->data), binary.size()),
              binary)
        << shift;
  }
}

// Each array is handed over with its decoded data, in file order, and let go
// after: the image keeps the rest of the file.
TEST_F(GiftiFileCheck, ArraysAreHandedOverOneByOne) {
  // The three arrays below hold the same six floats in three encodings, so each visit should
  // deliver these bytes.
  const std::string binary = floatBytes(6);
  std::ofstream(path("arrays.gii"), std::ios::binary) << gifti(
      pointsArray("ASCII", "0 1 2 3 4 5") + pointsArray("Base64Binary", base64Text(binary)) +
          pointsArray("GZipBase64Binary", base64Text(zlibStream(binary))),
      3);
  std::vector<std::pair<int, std::string>> seen;
  // The visitor copies the bytes, since the array's data are let go after the visit and a kept
  // pointer would dangle. Their length is 6 values of 4 bytes, 24.
  const GiftiArrayVisit visit = [&seen](int index, const giiDataArray& array) {
    seen.emplace_back(index, std::string(static_cast<const char*>(array.data),
                                         static_cast<size_t>(array.nvals * array.nbyper)));
  };
  GiftiFileRead read;
  std::string problem;
  ASSERT_TRUE(readGiftiImageArrayByArray(path("arrays.gii"), visit, read, problem)) << problem;
  // The index counts from 0, unlike the DataArray numbers in messages, which start at 1.
  const std::vector<std::pair<int, std::string>> expected = {{0, binary}, {1, binary}, {2, binary}};
  EXPECT_EQ(seen, expected);
  // The loop below indexes darray up to 2, so the number of arrays has to be certain first.
  ASSERT_EQ(read.image->numDA, 3);
  for (int i = 0; i < 3; ++i) {
    // Only the values are gone. The description of the array, here its number of values, stays
    // usable after the visits.
    EXPECT_EQ(read.image->darray[i]->data, nullptr);
    EXPECT_EQ(read.image->darray[i]->nvals, 6);
  }
}

// Files as gifticlib writes them, in every encoding, and the files of other
// writers that nibabel ships for its own tests.
TEST_F(GiftiFileCheck, PassesFilesOfOtherWriters) {
  for (int encoding : {GIFTI_ENCODING_ASCII, GIFTI_ENCODING_B64BIN, GIFTI_ENCODING_B64GZ}) {
    // The image mixes float points, triangle indices and labels, so that each encoding is tried on
    // more than one kind of array.
    GiftiImagePtr image = makeImage(
        {pointSet(tetrahedronPoints()), triangleArray(tetrahedronTriangles()), labelArray({1, 2})});
    setLabelTable(*image, {{1, 1, 0, 0, 1}, {2, 0, 1, 0, 1}});
    // Set on each array before writing, as the encoding is a property of the single array and not
    // of the file.
    for (int i = 0; i < image->numDA; ++i) image->darray[i]->encoding = encoding;
    const std::string file = write(*image, "tet" + std::to_string(encoding) + ".gii");
    std::string problem;
    EXPECT_TRUE(checkGiftiFile(file, problem)) << problem;
  }
  // The folder in which the system package of nibabel installs its test data. The test needs that
  // package and fails where these files are absent.
  const fs::path shipped = "/usr/lib/python3/dist-packages/nibabel/gifti/tests/data";
  for (const char* name :
       {"ascii.gii", "base64bin.gii", "gzipbase64.gii", "external.gii", "label.gii",
        "rh.shape.curv.gii", "task.func.gii", "rh.aparc.annot.gii"}) {
    std::string problem;
    EXPECT_TRUE(checkGiftiFile((shipped / name).string(), problem)) << name << ": " << problem;
  }
}

// Fixture for arrays whose values lie in a separate file. It inherits problemOf, so the .gii file
// is written as case.gii unless a test gives another name.
class ExternalData : public GiftiFileCheck {
 protected:
  // Two points whose 24 bytes are read from `name` at `offset`.
  std::string externalArray(const std::string& name, const std::string& offset = "0") {
    // The Data element is left empty and the name and offset travel as attributes. Neither is
    // escaped, so a name must not contain characters that are special in an XML attribute.
    return gifti(pointsArray("ExternalFileBinary", "",
                             "DataType=\"NIFTI_TYPE_FLOAT32\" Dimensionality=\"2\" Dim0=\"2\" "
                             "Dim1=\"3\" ExternalFileName=\"" +
                                 name + "\" ExternalFileOffset=\"" + offset + "\""));
  }
};

TEST_F(ExternalData, IsFoundBesideTheFileWhateverTheCurrentFolder) {
  // Eight floats are 32 bytes, and the array needs 24. From offset 8 they reach exactly to the end
  // of the file; from offset 9 one byte is lacking.
  std::ofstream(path("points.dat"), std::ios::binary) << floatBytes(8);
  // The bare name has to be resolved against the folder of the .gii file. Resolved against the
  // current folder of the test process it would point somewhere else.
  EXPECT_EQ(problemOf(externalArray("points.dat", "8")), "");
  EXPECT_EQ(problemOf(externalArray("points.dat", "9")),
            "DataArray 1: external data file " + path("points.dat") +
                " holds 32 bytes, too few for 24 from offset 9");
}

// A received file must not pull other files of the user into its outputs.
TEST_F(ExternalData, OnlyNamesInsideTheFolderOfTheFile) {
  // The tree has one data file inside sub and one beside it, so that outside.dat really exists and
  // is refused for its place, not for being absent.
  fs::create_directories(path("sub"));
  std::ofstream(path("sub/points.dat"), std::ios::binary) << floatBytes(6);
  std::ofstream(path("outside.dat"), std::ios::binary) << floatBytes(6);
  EXPECT_EQ(problemOf(externalArray("sub/points.dat")), "");
  // This name leads to the very file accepted above, yet it is refused: a detour through .. does
  // not count as inside, even when it comes back.
  EXPECT_EQ(problemOf(externalArray("./sub/../sub/points.dat")),
            "DataArray 1: external data file name \"./sub/../sub/points.dat\" leads out of the "
            "folder of the GIFTI file; put the data file beside the .gii file and give its name "
            "relative to it");
  // Covers an absolute path to an existing data file, a step up to the same file, and an absolute
  // path to a system file. Each must be refused by its name, before its size or content matters.
  for (const std::string& name :
       {path("outside.dat"), std::string("../outside.dat"), std::string("/etc/passwd")}) {
    // The .gii file is written into sub this time, which makes sub the permitted folder and puts
    // outside.dat one level above it.
    EXPECT_EQ(problemOf(externalArray(name), "sub/case.gii"),
              "DataArray 1: external data file name \"" + name +
                  "\" leads out of the folder of the GIFTI file; put the data file beside the "
                  ".gii file and give its name relative to it");
  }
}

// Datasets whose files are links into a store elsewhere keep working.
// A link is followed only where it stays in the folder tree of the .gii file;
// one leading beside that folder is refused, naming where it leads.
TEST_F(ExternalData, ALinkBesideTheFileIsFollowedOnlyInsideItsFolder) {
  // Two stores with the same content, one within the folder of the .gii file and one beside that
  // folder, so that only the place of a link's target decides.
  for (const char* store : {"data/store", "store"}) {
    fs::create_directories(path(store));
    std::ofstream(path(store) + "/object", std::ios::binary) << floatBytes(6);
  }
  fs::create_directories(path("data"));
  // A relative link target counts from the folder of the link. From data, store/object is
  // data/store/object, and ../store/object is the store next to data.
  fs::create_symlink("store/object", path("data/inside.dat"));
  fs::create_symlink("../store/object", path("data/beside.dat"));
  const std::string file = path("data/linked.gii");
  std::ofstream(file, std::ios::binary) << externalArray("inside.dat");
  GiftiFileRead read;
  std::string problem;
  ASSERT_TRUE(readGiftiImage(file, GiftiReadDepth::Data, read, problem)) << problem;
  const float* values = static_cast<const float*>(read.image->darray[0]->data);
  EXPECT_EQ(std::vector<float>(values, values + 6), (std::vector<float>{0, 1, 2, 3, 4, 5}));
  // The image keeps the name as the file gives it, not the target the link was followed to.
  EXPECT_STREQ(read.image->darray[0]->ext_fname, "inside.dat");
  // Resolved with canonical because the test folder may itself be reached through a link, while
  // the message names the real place.
  const std::string resolved = fs::canonical(path("store/object")).string();
  // The refusal is expected at the header depth as well, so a caller that asks for no values still
  // learns of the link.
  for (GiftiReadDepth depth : {GiftiReadDepth::Header, GiftiReadDepth::Data}) {
    std::ofstream(file, std::ios::binary) << externalArray("beside.dat");
    GiftiFileRead refused;
    EXPECT_FALSE(readGiftiImage(file, depth, refused, problem));
    // Searches for a part of the message, as the sentence goes on after this point.
    EXPECT_NE(problem.find("external data file " + path("data/beside.dat") +
                           " leads through a link to " + resolved + ", outside"),
              std::string::npos)
        << problem;
  }
}

TEST_F(ExternalData, MustBeARegularFile) {
  fs::create_directory(path("folder.dat"));
  // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
  // does here. The reader has to look at the kind of file first, or this test would hang.
  ASSERT_EQ(mkfifo(path("pipe.dat").c_str(), 0600), 0);
  // The folder exists and can be opened on some systems, so existence alone is not enough to
  // accept a name.
  const std::pair<std::string, std::string> cases[] = {
      {"missing.dat", " is missing"},
      {"folder.dat", " is not a regular file"},
      {"pipe.dat", " is not a regular file"},
  };
  for (const auto& [name, what] : cases) {
    EXPECT_EQ(problemOf(externalArray(name)),
              "DataArray 1: external data file " + path(name) + what);
  }
  EXPECT_EQ(problemOf(externalArray("")), "DataArray 1: ExternalFileName is missing");
}

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

// The image of one text, read with its data.
GiftiImagePtr imageOf(const std::string& file, const std::string& text) {
  // Later calls with the same name overwrite the file, which lets a loop reuse one path.
  std::ofstream(file, std::ios::binary) << text;
  GiftiFileRead read;
  std::string problem;
  // EXPECT, because gtest's ASSERT macros work only in functions that return nothing. The function
  // therefore returns after a failed read too, and callers must test the image before using it.
  EXPECT_TRUE(readGiftiImage(file, GiftiReadDepth::Data, read, problem)) << problem;
  return std::move(read.image);
}

// The type is named at the call, as in bytesOf<int16_t>({-32768, 32767}), which gives 4 bytes.
// Left to deduction, these literals would be int and give 8.
template <class T>
std::string bytesOf(std::initializer_list<T> values) {
  std::string out;
  for (T v : values) out.append(reinterpret_cast<const char*>(&v), sizeof v);
  return out;
}

// Each case holds exactly two values; the test gets the width of the type by halving the number of
// bytes.
struct DecodeCase {
  const char* type;
  std::string ascii;
  std::string bytes;  // the values in this machine's order
};

using GiftiReaderValues = GiftiFileCheck;

// Each number type comes out in its own width, ASCII and Base64 alike, and
// big-endian data are turned into this machine's order.
TEST_F(GiftiReaderValues, EveryTypeInItsOwnWidth) {
  // Most rows sit at the ends of their type's range, where a conversion through a narrower or
  // wrongly signed type would show. The 64-bit rows would also lose digits if they passed through
  // a double. 1e-400 is too small for a double and is expected to become 0, not an error.
  const DecodeCase cases[] = {
      {"NIFTI_TYPE_INT8", "-128 127", bytesOf<int8_t>({-128, 127})},
      {"NIFTI_TYPE_UINT8", "0 255", bytesOf<uint8_t>({0, 255})},
      {"NIFTI_TYPE_INT16", "-32768 32767", bytesOf<int16_t>({-32768, 32767})},
      {"NIFTI_TYPE_UINT16", "65535 +7", bytesOf<uint16_t>({65535, 7})},
      {"NIFTI_TYPE_INT32", "-2147483648 5", bytesOf<int32_t>({INT32_MIN, 5})},
      {"NIFTI_TYPE_UINT32", "4294967295 0", bytesOf<uint32_t>({4294967295u, 0})},
      {"NIFTI_TYPE_INT64", "-9223372036854775808 1", bytesOf<int64_t>({INT64_MIN, 1})},
      {"NIFTI_TYPE_UINT64", "18446744073709551615 2", bytesOf<uint64_t>({UINT64_MAX, 2})},
      {"NIFTI_TYPE_FLOAT32", "0.1 -3.4028235e38", bytesOf<float>({0.1f, -3.4028235e38f})},
      {"NIFTI_TYPE_FLOAT64", "0.1 1e-400", bytesOf<double>({0.1, 0.0})},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.type);
    // For NIFTI_TYPE_INT16 that is 4 bytes for two values, so 2.
    const int width = static_cast<int>(c.bytes.size() / 2);
    std::string bigEndian = c.bytes;
    for (size_t v = 0; v < 2; ++v) {
      // Reverses the bytes within each value and keeps the order of the values. The uint16 pair
      // 65535 and 7, FF FF 07 00 on a little-endian machine, becomes FF FF 00 07.
      std::reverse(bigEndian.begin() + static_cast<long>(v) * width,
                   bigEndian.begin() + static_cast<long>(v + 1) * width);
    }
    const std::string attributes =
        "DataType=\"" + std::string(c.type) + "\" Dimensionality=\"1\" Dim0=\"2\"";
    // Starts as a LittleEndian array; the attribute is exchanged below, where 12 is the length of
    // the word LittleEndian.
    std::string big = pointsArray("Base64Binary", base64Text(bigEndian), attributes);
    GiftiImagePtr image = imageOf(path("values.gii"),
                                  gifti(pointsArray("ASCII", c.ascii, attributes) +
                                            big.replace(big.find("LittleEndian"), 12, "BigEndian"),
                                        2));
    ASSERT_TRUE(image);
    for (int i = 0; i < 2; ++i) {
      const giiDataArray& array = *image->darray[i];
      EXPECT_EQ(array.nbyper, width);
      // Array 0 comes from the ASCII text and array 1 from the swapped Base64, and both must end
      // in the same bytes.
      EXPECT_EQ(std::string(static_cast<const char*>(array.data), c.bytes.size()), c.bytes);
    }
    // The field keeps the order the file declared, although the data in memory have been turned.
    // Code that swapped again on the strength of it would spoil them.
    EXPECT_EQ(image->darray[1]->endian, GIFTI_ENDIAN_BIG);
    // Values of one byte have no order to turn, so the image must not be marked as swapped for
    // them.
    EXPECT_EQ(image->swapped, width > 1 ? 1 : 0);
  }
}

// Texts as the file gives them but for the white space around them, an empty
// one as none; label colours whatever else a label carries; attributes no
// reader knows kept as extra ones.
TEST_F(GiftiReaderValues, TextsLabelsAndExtraAttributesAsGiven) {
  // An unknown attribute X stands among the colours of the first label, which must not shift the
  // channels. The second label gives its number as Index instead of Key.
  const std::string labels =
      "<LabelTable><Label Key=\"3\" Red=\"1\" X=\"0.5\" Green=\"0.25\" Blue=\"0\" "
      "Alpha=\"1\"><![CDATA[ left ]]></Label><Label Index=\"4\" Red=\"0\" Green=\"0\" "
      "Blue=\"1\" Alpha=\"0\"/></LabelTable>";
  std::string text = gifti(labels + pointsArray("ASCII", "0 1 2 3 4 5",
                                                "DataType=\"NIFTI_TYPE_FLOAT32\" "
                                                "Dimensionality=\"2\" Dim0=\"2\" Dim1=\"3\" "
                                                "Mine=\"yes\""));
  // Empties the value that gifti puts into its MetaData; 16 is the length of the replaced text.
  text.replace(text.find("<Value>b</Value>"), 16, "<Value/>");
  GiftiImagePtr image = imageOf(path("texts.gii"), text);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->meta.length, 1);
  EXPECT_STREQ(image->meta.name[0], "a");
  EXPECT_EQ(image->meta.value[0], nullptr);
  const giiLabelTable& table = image->labeltable;
  ASSERT_EQ(table.length, 2);
  // The 4 comes from the Index attribute.
  EXPECT_EQ(std::vector<int>(table.key, table.key + 2), (std::vector<int>{3, 4}));
  EXPECT_STREQ(table.label[0], "left");
  EXPECT_EQ(table.label[1], nullptr);
  ASSERT_NE(table.rgba, nullptr);
  // Four floats for each label, in the order red, green, blue, alpha, whatever stands between the
  // attributes in the file.
  EXPECT_EQ(std::vector<float>(table.rgba, table.rgba + 8),
            (std::vector<float>{1, 0.25f, 0, 1, 0, 0, 1, 0}));
  const giiDataArray& array = *image->darray[0];
  // Exactly one extra: the attributes the reader knows must not turn up in this list as well.
  ASSERT_EQ(array.ex_atrs.length, 1);
  EXPECT_STREQ(array.ex_atrs.name[0], "Mine");
  ASSERT_EQ(array.numCS, 1);
  EXPECT_STREQ(array.coordsys[0]->dataspace, "NIFTI_XFORM_UNKNOWN");
  EXPECT_EQ(array.coordsys[0]->xform[3][3], 1.0);
}

// A pretty-printed file: every piece of character data of a name joined,
// CDATA sections and plain text alike, and the white space at its ends left out.
TEST_F(GiftiReaderValues, NamesJoinedFromTheirPiecesAndTrimmed) {
  // The second Name consists of two CDATA sections with a \r\n between them, and its Value mixes
  // plain text and CDATA with spaces on both sides. The third pair holds nothing but white space
  // and an empty section.
  const std::string text =
      "<GIFTI NumberOfDataArrays=\"1\"><MetaData><MD>\n <Name>\n   "
      "<![CDATA[intent_p1]]>\n  </Name>\n <Value> 27 </Value></MD><MD><Name><![CDATA[a]]>\r\n"
      "<![CDATA[b]]></Name><Value> x <![CDATA[ y ]]> z\t</Value></MD><MD><Name>\n</Name>"
      "<Value><![CDATA[]]></Value></MD></MetaData><LabelTable><Label Key=\"1\">\n   "
      "<![CDATA[  Cortex one ]]>\n  </Label><Label Key=\"2\"><![CDATA[Gyrus]]> "
      "<![CDATA[pr\xc3\xa9"
      "central]]></Label></LabelTable>" +
      pointsArray() + "</GIFTI>";
  // Puts the name of the data space into a CDATA section with line breaks around it, to show that
  // coordinate system texts are joined and trimmed like names. 11 and 12 are the lengths of the
  // two tags.
  std::string spaced = text;
  spaced.replace(spaced.find("<DataSpace>"), 11, "<DataSpace>\n  <![CDATA[");
  spaced.replace(spaced.find("</DataSpace>"), 12, "]]>\n</DataSpace>");
  GiftiImagePtr image = imageOf(path("pretty.gii"), spaced);
  ASSERT_TRUE(image);
  const giiMetaData& meta = image->meta;
  ASSERT_EQ(meta.length, 3);
  EXPECT_STREQ(meta.name[0], "intent_p1");
  EXPECT_STREQ(meta.value[0], "27");
  EXPECT_STREQ(meta.name[1], "a\nb");  // XML reads every line end as one LF
  // The pieces " x ", " y " and " z\t" are joined first and trimmed afterwards. Trimming each
  // piece would lose the double spaces inside.
  EXPECT_STREQ(meta.value[1], "x  y  z");
  // A text that is empty after trimming is stored as a null pointer, so users of the image must
  // check before reading it.
  EXPECT_EQ(meta.name[2], nullptr);
  EXPECT_EQ(meta.value[2], nullptr);
  const giiLabelTable& table = image->labeltable;
  ASSERT_EQ(table.length, 2);
  EXPECT_STREQ(table.label[0], "Cortex one");
  // The literal is split after \xa9 because the c that follows is a hexadecimal digit and would be
  // taken into the escape.
  EXPECT_STREQ(table.label[1],
               "Gyrus pr\xc3\xa9"
               "central");
  EXPECT_STREQ(image->darray[0]->coordsys[0]->dataspace, "NIFTI_XFORM_UNKNOWN");
}

struct ColourCase {
  const char* name;
  std::string labels;          // Label elements of a table
  std::vector<float> colours;  // empty: the table has none
};

// The colours of a table as Workbench reads them: a channel a label leaves
// out is 1, a label without any is opaque white once another has a colour.
TEST_F(GiftiReaderValues, LabelColoursAsWorkbenchReadsThem) {
  // In the second case label 1 sets only green to 0 and becomes 1 0 1 1, while label 2 sets red
  // and alpha and becomes 0 1 1 0.5. In the third, the labels before the coloured one have to be
  // filled in as white after the fact. An unknown attribute such as Other does not make a label
  // coloured.
  const ColourCase cases[] = {
      {"no Alpha", "<Label Key=\"1\" Red=\"0.5\" Green=\"0\" Blue=\"0.25\"/>", {0.5f, 0, 0.25f, 1}},
      {"only some channels",
       "<Label Key=\"1\" Green=\"0\"/><Label Key=\"2\" Red=\"0\" Alpha=\"0.5\"/>",
       {1, 0, 1, 1, 0, 1, 1, 0.5f}},
      {"uncoloured before and after a coloured one",
       "<Label Key=\"1\"/><Label Key=\"2\"/><Label Key=\"3\" Red=\"0\" Green=\"0\" "
       "Blue=\"0\" Alpha=\"0\"/><Label Key=\"4\">d</Label>",
       {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1}},
      {"none coloured", "<Label Key=\"1\"/><Label Key=\"2\" Other=\"0\"/>", {}},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    GiftiImagePtr image =
        imageOf(path("colours.gii"), gifti("<LabelTable>" + c.labels + "</LabelTable>", 0));
    ASSERT_TRUE(image);
    const giiLabelTable& table = image->labeltable;
    // A table without any colour has no colour list at all, not one filled with white.
    if (c.colours.empty()) {
      EXPECT_EQ(table.rgba, nullptr);
      continue;
    }
    // Checked before the list is read, since the number of floats taken from it below is that of
    // the expectation.
    ASSERT_EQ(4 * static_cast<size_t>(table.length), c.colours.size());
    ASSERT_NE(table.rgba, nullptr);
    EXPECT_EQ(std::vector<float>(table.rgba, table.rgba + c.colours.size()), c.colours);
  }
}

// Many labels, the colours coming in late: the colour list grows with the others.
TEST_F(GiftiReaderValues, ColoursOfALongTable) {
  std::string labels;
  for (int key = 0; key < 1000; ++key) {
    // The first colour comes at label 500, so 500 white entries have to exist before it. From
    // there on only even keys carry a Red, and the odd ones between them must come out white too.
    labels += "<Label Key=\"" + std::to_string(key) + "\"" +
              (key >= 500 && key % 2 == 0 ? " Red=\"0\"" : "") + "/>";
  }
  GiftiImagePtr image =
      imageOf(path("long.gii"), gifti("<LabelTable>" + labels + "</LabelTable>", 0));
  ASSERT_TRUE(image);
  const giiLabelTable& table = image->labeltable;
  ASSERT_EQ(table.length, 1000);
  ASSERT_NE(table.rgba, nullptr);
  for (int key = 0; key < 1000; ++key) {
    EXPECT_EQ(table.key[key], key);
    // Red is the first of a label's four floats: key 502 has it at index 2008, where 0 is
    // expected, and key 503 at 2012, where it is 1.
    EXPECT_EQ(table.rgba[4 * key], key >= 500 && key % 2 == 0 ? 0.0f : 1.0f) << key;
    // No label gives an Alpha, so it is 1 throughout, for the coloured labels as well.
    EXPECT_EQ(table.rgba[4 * key + 3], 1.0f) << key;
  }
}

// Base64 groups broken up by any white space decode as the unbroken text.
TEST_F(GiftiReaderValues, WhiteSpaceAnywhereInBase64) {
  // White space follows characters 0, 3, 6, 9 and so on. As groups have four characters, the
  // breaks fall at a different place in each successive group.
  std::string spaced;
  const std::string encoded = base64Text(zlibStream(kFloats));
  for (size_t i = 0; i < encoded.size(); ++i)
    spaced += encoded.substr(i, 1) + (i % 3 ? "" : " \n\t");
  GiftiImagePtr image = imageOf(path("spaced.gii"), gifti(pointsArray("GZipBase64Binary", spaced)));
  ASSERT_TRUE(image);
  // Comparing the unpacked floats also proves the Base64 step, because a lost or shifted character
  // would damage the compressed stream.
  EXPECT_EQ(std::string(static_cast<const char*>(image->darray[0]->data), kFloats.size()), kFloats);
}

}  // namespace
}  // namespace varnel
