/*
 * Writes a GIFTI outline as XML in one forward pass: the prolog, the image metadata, the label
 * table, then the arrays in turn. XmlText puts tags and numbers into the text output, and a
 * GiftiDataEncoder puts an array's values into the same output, so calls must come in file order.
 * An array is asked for by its index only when its turn comes. A failing array ends the pass
 * before commit, the one step that moves the file into place.
 */
#include "gifti/gifti_stream_writer.h"

#include <cstdint>
#include <cstring>

#include "gifti/gifti_data_encoder.h"
#include "gifti/gifti_image.h"
#include "gifti/gifti_number_format.h"
#include "gifti/gifti_text_output.h"

namespace varnel {
namespace {

// gifticlib indents three blanks a level.
constexpr const char* kIndent[] = {"", "   ", "      ", "         ", "            "};
// Attributes after the first line up under it: "   <DataArray ".
constexpr const char* kAttributeIndent = "              ";

// Adds pieces of XML as they are, without escaping: the caller's text must already fit an
// attribute or a CDATA section. It only refers to the output, which must outlive it.
class XmlText {
 public:
  explicit XmlText(GiftiTextOutput& out) : out_(out) {}

  // The level indexes kIndent, which has entries for 0 to 4.
  void line(int level, const char* text) {
    out_.append(kIndent[level], std::strlen(kIndent[level]));
    out_.append(text, std::strlen(text));
    out_.append('\n');
  }
  void raw(const char* text) { out_.append(text, std::strlen(text)); }
  void raw(const std::string& text) { out_.append(text); }
  // Formats straight into the output's block: room makes kMaxFormattedNumber bytes free, and
  // advance takes the end the formatter returns. Nothing may be appended between the two, or it
  // would be overwritten.
  void whole(int64_t value) {
    char* at = out_.room(kMaxFormattedNumber);
    out_.advance(formatWhole(at, value));
  }
  void fixed(double value) {
    char* at = out_.room(kMaxFormattedNumber);
    out_.advance(formatFixed6(at, value));
  }
  void general(double value) {
    char* at = out_.room(kMaxFormattedNumber);
    out_.advance(formatGeneral6(at, value));
  }
  // <Tag><![CDATA[text]]></Tag> on a line of its own.
  void characterData(int level, const char* tag, const std::string& text) {
    raw(kIndent[level]);
    raw("<");
    raw(tag);
    raw("><![CDATA[");
    raw(text);
    raw("]]></");
    raw(tag);
    raw(">\n");
  }

 private:
  GiftiTextOutput& out_;
};

// A null libraryVersion leaves the version entry out, as for the metadata of an array. With a
// version the element is never empty, so the short form needs both no entries and no version.
void writeMetadata(XmlText& xml, int level, const std::vector<GiftiMetadataEntry>& entries,
                   const char* libraryVersion) {
  if (entries.empty() && libraryVersion == nullptr) {
    xml.line(level, "<MetaData/>");
    return;
  }
  xml.line(level, "<MetaData>");
  auto entry = [&](const std::string& name, const std::string& value) {
    xml.line(level + 1, "<MD>");
    xml.characterData(level + 2, "Name", name);
    xml.characterData(level + 2, "Value", value);
    xml.line(level + 1, "</MD>");
  };
  for (const GiftiMetadataEntry& e : entries) entry(e.name, e.value);
  if (libraryVersion != nullptr) entry("gifticlib-version", libraryVersion);
  xml.line(level, "</MetaData>");
}

void writeLabelTable(XmlText& xml, const std::vector<GiftiLabelEntry>& labels) {
  if (labels.empty()) {
    xml.line(1, "<LabelTable/>");
    return;
  }
  xml.line(1, "<LabelTable>");
  // Each piece closes the quote of the value before it and opens the next. Red starts with a blank
  // instead, since the key's quote is already closed, and the quote of Alpha is closed after the
  // loop.
  static const char* const kColours[] = {" Red=\"", "\" Green=\"", "\" Blue=\"", "\" Alpha=\""};
  for (const GiftiLabelEntry& label : labels) {
    xml.raw(kIndent[2]);
    xml.raw("<Label Key=\"");
    xml.whole(label.key);
    xml.raw("\"");
    for (int c = 0; c < 4; ++c) {
      xml.raw(kColours[c]);
      xml.general(static_cast<double>(label.rgba[c]));
    }
    xml.raw("\"><![CDATA[");
    xml.raw(label.name);
    xml.raw("]]></Label>\n");
  }
  xml.line(1, "</LabelTable>");
}

void writeCoordinateSystem(XmlText& xml, const GiftiCoordinateSystem& system) {
  xml.line(2, "<CoordinateSystemTransformMatrix>");
  xml.characterData(3, "DataSpace", system.dataspace);
  xml.characterData(3, "TransformedSpace", system.xformspace);
  xml.line(3, "<MatrixData>");
  for (const auto& row : system.xform) {
    xml.raw(kIndent[4]);
    for (double value : row) {
      // The last value of a row gets its blank too.
      xml.fixed(value);
      xml.raw(" ");
    }
    xml.raw("\n");
  }
  xml.line(3, "</MatrixData>");
  xml.line(2, "</CoordinateSystemTransformMatrix>");
}

// Leaves the line end to the caller, because the last attribute is followed by the closing bracket
// and not by a new line.
void attribute(XmlText& xml, bool first, const char* name, const char* value) {
  if (!first) xml.raw(kAttributeIndent);
  xml.raw(name);
  xml.raw("=\"");
  xml.raw(value);
  xml.raw("\"");
}

void writeArrayStart(XmlText& xml, const GiftiArrayOutline& array) {
  xml.raw(kIndent[1]);
  xml.raw("<DataArray ");
  attribute(xml, true, "Intent", gifti_intent_to_string(array.intent));
  xml.raw("\n");
  attribute(xml, false, "DataType", gifti_datatype2str(array.datatype));
  xml.raw("\n");
  attribute(xml, false, "ArrayIndexingOrder", "RowMajorOrder");
  xml.raw("\n");
  xml.raw(kAttributeIndent);
  xml.raw("Dimensionality=\"");
  xml.whole(array.numDim);
  xml.raw("\"\n");
  // An array of 100 by 3 gives Dim0="100" and Dim1="3".
  for (int d = 0; d < array.numDim; ++d) {
    xml.raw(kAttributeIndent);
    xml.raw("Dim");
    xml.whole(d);
    xml.raw("=\"");
    xml.whole(array.dims[d]);
    xml.raw("\"\n");
  }
  attribute(xml, false, "Encoding", giftiNameOfEncoding(array.encoding));
  xml.raw("\n");
  attribute(xml, false, "Endian", "LittleEndian");
  xml.raw("\n");
  attribute(xml, false, "ExternalFileName", "");
  xml.raw("\n");
  // gifticlib leaves an offset of 0 empty.
  attribute(xml, false, "ExternalFileOffset", "");
  xml.raw(">\n");
}

// Asked before any byte of the array is written. More than six dimensions are refused because
// valueCount multiplies only the first six and would count such an array short. A count of 0
// stands for an empty array as well as for dimensions that are negative or overflow.
bool writable(const GiftiArrayOutline& array) {
  if (array.datatype != NIFTI_TYPE_FLOAT32 && array.datatype != NIFTI_TYPE_INT32) return false;
  if (array.numDim < 1 || array.numDim > 6 || !array.values) return false;
  if (array.encoding == GiftiEncoding::Ascii && array.numDim > 2) return false;
  return array.valueCount() > 0;
}

bool writeArray(XmlText& xml, GiftiTextOutput& out, const GiftiArrayOutline& array) {
  if (!writable(array)) return false;
  writeArrayStart(xml, array);
  writeMetadata(xml, 2, array.metadata, nullptr);
  for (const GiftiCoordinateSystem& system : array.coordinateSystems) {
    writeCoordinateSystem(xml, system);
  }
  const bool ascii = array.encoding == GiftiEncoding::Ascii;
  xml.raw(kIndent[2]);
  xml.raw(ascii ? "<Data>\n" : "<Data>");
  // The dimension argument is 3 for an array of 100 by 3, and 1 for an array of one dimension or
  // of more than two.
  GiftiDataEncoder encoder(out, array.datatype, array.encoding,
                           array.numDim == 2 ? array.dims[1] : 1, kIndent[3]);
  // The order matters: the values are fed in, finish ends the encoding, and only then is the count
  // compared. For 100 by 3, a source that gives 299 values fails here.
  if (!array.values(encoder) || !encoder.finish() || encoder.count() != array.valueCount()) {
    return false;
  }
  // The opening tag of ASCII data ended its line, so the closing tag starts a new one and needs
  // the indent; otherwise it follows the data directly.
  if (ascii) xml.raw(kIndent[2]);
  xml.raw("</Data>\n");
  xml.line(1, "</DataArray>");
  // A failed write stays recorded in the output, so one check covers the blocks written so far;
  // commit answers for what is still gathered.
  return out.good();
}

}  // namespace

// Gives 0 when a dimension is not positive or the product would pass INT64_MAX, which the division
// finds before the multiplication can overflow. 100 by 3 runs 1, 100, 300. Without dimensions the
// result is 1, so writable has to check numDim itself.
int64_t GiftiArrayOutline::valueCount() const {
  int64_t count = 1;
  for (int d = 0; d < numDim && d < 6; ++d) {
    if (dims[d] <= 0 || count > INT64_MAX / dims[d]) return 0;
    count *= dims[d];
  }
  return count;
}

bool writeGiftiOutline(const GiftiOutline& outline, const std::string& path) {
  GiftiTextOutput out(path);
  if (!out.good()) return false;
  XmlText xml(out);
  xml.line(0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  xml.line(0, "<!DOCTYPE GIFTI SYSTEM \"http://gifti.projects.nitrc.org/gifti.dtd\">");
  xml.raw("<GIFTI Version=\"1.0\"  NumberOfDataArrays=\"");
  xml.whole(static_cast<int64_t>(outline.arrayCount));
  xml.raw("\">\n");
  writeMetadata(xml, 1, outline.metadata, gifticlib_version());
  writeLabelTable(xml, outline.labels);
  for (size_t i = 0; i < outline.arrayCount; ++i) {
    // A missing array source matters only when arrayCount is above 0. Returning here skips commit,
    // so the target stays as it was.
    if (!outline.array || !writeArray(xml, out, outline.array(i))) return false;
  }
  xml.line(0, "</GIFTI>");
  return out.commit();
}

}  // namespace varnel
