/*
 * Decides whether a GIFTI file is sound by streaming it through expat in pieces of 64 KiB.
 * checkGiftiFile opens the file and FileCheck::run feeds the parser, whose static callbacks
 * forward to start, text and end. start has structure_ judge the tag, then reads attributes or
 * sets up data_ for a block of numbers; text passes characters to data_; end finishes and drops it
 * before closing the element in structure_. A problem found in a callback is kept in problem_ with
 * failed_ set, and run returns it once expat hands control back.
 */
#include "gifti/gifti_file_check.h"

#include <expat.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/text_format.h"
#include "gifti/gifti_array_attributes.h"
#include "gifti/gifti_ascii_data.h"
#include "gifti/gifti_base64_data.h"
#include "gifti/gifti_element_structure.h"
#include "gifti/gifti_external_data.h"
#include "gifti/gifti_image.h"
#include "gifti/gifti_label_attributes.h"

namespace varnel {
namespace {

constexpr int kChunkBytes = 64 * 1024;

const GiftiNumberType kMatrixNumbers{GiftiNumberType::Kind::Float64, 0, 0, "NIFTI_TYPE_FLOAT64"};

// One pass of expat over the file. The handlers stop the parser at the
// first problem; nothing of the data is kept beyond the current piece.
class FileCheck {
 public:
  // The parser is null when memory runs out, which run reports. Passing no encoding leaves expat
  // to go by the document itself.
  explicit FileCheck(const std::string& path) : path_(path), parser_(XML_ParserCreate(nullptr)) {}
  ~FileCheck() {
    if (parser_ != nullptr) XML_ParserFree(parser_);
  }
  FileCheck(const FileCheck&) = delete;
  FileCheck& operator=(const FileCheck&) = delete;

  bool run(std::FILE* file, std::string& problem);

 private:
  static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<FileCheck*>(self)->start(name, attributes);
  }
  static void XMLCALL onEnd(void* self, const XML_Char*) { static_cast<FileCheck*>(self)->end(); }
  static void XMLCALL onText(void* self, const XML_Char* text, int length) {
    static_cast<FileCheck*>(self)->text(text, length);
  }
  static void XMLCALL onCdataEnd(void* self) { static_cast<FileCheck*>(self)->cdataEnded_ = true; }
  // Entities must be declared before they are used, so stopping at the declaration means none is
  // expanded into the text.
  static void XMLCALL onEntity(void* self, const XML_Char*, int, const XML_Char*, int,
                               const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    static_cast<FileCheck*>(self)->stopAtLine("entity declarations are not read");
  }

  void start(const char* name, const char** attributes);
  void end();
  void text(const char* text, int length);
  void startArray(const char** attributes);
  void startData();

  // XML_FALSE makes the stop final. Expat may still deliver some callbacks after it, so start, end
  // and text return at once when failed_ is set, which also keeps the first problem from being
  // overwritten.
  void stop(std::string problem) {
    problem_ = std::move(problem);
    failed_ = true;
    XML_StopParser(parser_, XML_FALSE);
  }
  // The line is that of the event being handled, so this must be called from within a callback.
  void stopAtLine(const std::string& what) {
    stop(formatText("line %lu: %s", static_cast<unsigned long>(XML_GetCurrentLineNumber(parser_)),
                    what.c_str()));
  }
  void stopInArray(const std::string& what) {
    stop(formatText("DataArray %lld: %s", arrays_, what.c_str()));
  }

  std::string path_;
  XML_Parser parser_;
  GiftiElementStructure structure_;
  std::string problem_;
  bool failed_ = false;
  bool cdataEnded_ = false;  // in the current element
  // Set from the root's attribute, which is read before a DataArray can open.
  long long declaredArrays_ = 0;
  // Also the number of the current DataArray in messages, counting from 1.
  long long arrays_ = 0;
  // Filled at the DataArray start tag and used by its Data element.
  GiftiArrayAttributes array_;
  LabelAttributeCheck labels_;
  // Null outside those elements and for external data, so text arriving then is not checked as
  // numbers.
  std::unique_ptr<GiftiDataCheck> data_;  // of the open Data or MatrixData element
};

void FileCheck::start(const char* name, const char** attributes) {
  if (failed_) return;
  cdataEnded_ = false;
  std::string problem;
  // The structure is checked first, so the cases below can rely on an element standing in its
  // proper place.
  if (!structure_.open(name, problem)) {
    stopAtLine(problem);
    return;
  }
  switch (structure_.current()) {
    case GiftiElement::GIFTI: {
      // The limit is INT_MAX because gifticlib keeps the number of arrays in an int.
      const char* declared = attributeValue(attributes, "NumberOfDataArrays");
      if (declared == nullptr) {
        stopAtLine("NumberOfDataArrays is missing");
      } else if (!parseWholeNumber(declared, INT_MAX, declaredArrays_)) {
        stopAtLine(
            formatText("NumberOfDataArrays \"%s\" is not a whole non-negative number", declared));
      }
      break;
    }
    case GiftiElement::DataArray:
      startArray(attributes);
      break;
    case GiftiElement::Data:
      startData();
      break;
    case GiftiElement::LabelTable:
      labels_.startTable();
      break;
    case GiftiElement::Label:
      if (!labels_.label(attributes, problem)) stopAtLine(problem);
      break;
    case GiftiElement::MatrixData:
      data_ = std::make_unique<AsciiDataCheck>(kMatrixNumbers, 16, "a 4 x 4 matrix");
      break;
    default:
      break;
  }
}

void FileCheck::startArray(const char** attributes) {
  // gifticlib makes room for the declared arrays only.
  if (++arrays_ > declaredArrays_) {
    // With 2 declared, the third DataArray is refused at its start tag, before its attributes are
    // read.
    stopAtLine(formatText("more DataArrays than NumberOfDataArrays (%lld)", declaredArrays_));
    return;
  }
  // Starts from defaults, so an attribute this array leaves out does not keep the previous array's
  // value.
  array_ = GiftiArrayAttributes{};
  std::string problem;
  if (!readArrayAttributes(attributes, array_, problem)) {
    stopInArray(problem);
    return;
  }
  if (array_.encoding == GIFTI_ENCODING_EXTBIN &&
      !checkExternalData(externalDataPath(path_, array_.externalFileName),
                         array_.externalFileOffset, array_.byteCount, problem)) {
    stopInArray(problem);
  }
}

// ASCII data are measured in values and Base64 data in decoded bytes: 642 x 3 of
// NIFTI_TYPE_FLOAT32 is 1926 values or 7704 bytes. No output buffer is passed, so the Base64 bytes
// are checked and dropped.
void FileCheck::startData() {
  const std::string dims = "dimensions " + dimensionsText(array_);
  const std::string ofType = dims + " of " + array_.numbers.name;
  switch (array_.encoding) {
    case GIFTI_ENCODING_ASCII:
      data_ = std::make_unique<AsciiDataCheck>(array_.numbers, array_.valueCount, dims);
      break;
    case GIFTI_ENCODING_B64BIN:
      data_ = std::make_unique<Base64DataCheck>(array_.byteCount, false, ofType);
      break;
    case GIFTI_ENCODING_B64GZ:
      data_ = std::make_unique<Base64DataCheck>(array_.byteCount, true, ofType);
      break;
    default:
      // External data were checked with the attributes; the text is not read.
      break;
  }
}

void FileCheck::end() {
  if (failed_) return;
  cdataEnded_ = false;
  // Read before structure_.close, which pops the element.
  const GiftiElement element = structure_.current();
  if (data_ && (element == GiftiElement::Data || element == GiftiElement::MatrixData)) {
    // Only the end tag shows that data are too short; take can refuse bad or surplus text earlier,
    // but not notice what has yet to come.
    const bool backed = data_->finish();
    if (!backed) {
      stopInArray(data_->problem());
      return;
    }
    // Dropped here so that the white space before the next tag is not taken as more data.
    data_.reset();
  }
  std::string problem;
  if (!structure_.close(problem)) {
    stopAtLine(problem);
    return;
  }
  // Surplus arrays were refused at their start tags, so this catches a file with too few, such as
  // 2 arrays where 3 are declared.
  if (element == GiftiElement::GIFTI && arrays_ != declaredArrays_) {
    stop(formatText("NumberOfDataArrays is %lld, but the file holds %lld", declaredArrays_,
                    arrays_));
  }
}

// gifticlib takes the text of these elements from one CDATA section and
// crashes on text that follows one.
bool endsWithCdata(GiftiElement element) {
  switch (element) {
    case GiftiElement::Name:
    case GiftiElement::Value:
    case GiftiElement::Label:
    case GiftiElement::DataSpace:
    case GiftiElement::TransformedSpace:
      return true;
    default:
      return false;
  }
}

void FileCheck::text(const char* text, int length) {
  if (failed_ || length <= 0) return;
  // Even a line break between the end of the CDATA section and the end tag is refused, as is text
  // from a second section. The flag is cleared at each tag, which loses nothing because these
  // elements hold no children.
  if (cdataEnded_ && structure_.depth() > 0 && endsWithCdata(structure_.current())) {
    stopAtLine(
        formatText("text after a CDATA section in %s", giftiElementName(structure_.current())));
    return;
  }
  if (!data_) return;
  // Expat may split the text of one element over several calls, even in the middle of a number, so
  // the checker has to carry its state from one call to the next.
  if (!data_->take(text, static_cast<size_t>(length))) stopInArray(data_->problem());
}

// Good for one file per object: neither the parser nor the counts are reset afterwards.
bool FileCheck::run(std::FILE* file, std::string& problem) {
  if (parser_ == nullptr) {
    problem = "no memory to read the file";
    return false;
  }
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(parser_, onStart, onEnd);
  XML_SetCharacterDataHandler(parser_, onText);
  XML_SetCdataSectionHandler(parser_, nullptr, onCdataEnd);
  XML_SetEntityDeclHandler(parser_, onEntity);
  for (;;) {
    void* buffer = XML_GetBuffer(parser_, kChunkBytes);
    if (buffer == nullptr) {
      problem = "no memory to read the file";
      return false;
    }
    const size_t got = std::fread(buffer, 1, kChunkBytes, file);
    // Tested before the short count is interpreted, since a failed read also returns fewer bytes
    // and would pass for the end of the file.
    if (std::ferror(file)) {
      problem = "the file cannot be read";
      return false;
    }
    // A file of exactly 64 KiB fills the first read, so a second round with 0 bytes tells expat
    // that the document is complete.
    const bool last = got < static_cast<size_t>(kChunkBytes);
    const XML_Status status = XML_ParseBuffer(parser_, static_cast<int>(got), last);
    // Comes before the status test: a stop from a callback also makes the parse fail, but expat
    // would only say that parsing was aborted.
    if (failed_) {
      problem = problem_;
      return false;
    }
    if (status != XML_STATUS_OK) {
      problem =
          formatText("line %lu: %s", static_cast<unsigned long>(XML_GetCurrentLineNumber(parser_)),
                     XML_ErrorString(XML_GetErrorCode(parser_)));
      return false;
    }
    if (last) return true;
  }
}

}  // namespace

bool checkGiftiFile(const std::string& path, std::string& problem) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) {
    problem = "the file is missing";
    return false;
  }
  // Tested before fopen, because opening a FIFO for reading can wait for a writer that never
  // comes.
  if (!std::filesystem::is_regular_file(status)) {
    problem = "not a regular file";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    problem = "the file cannot be opened";
    return false;
  }
  FileCheck check(path);
  const bool sound = check.run(file, problem);
  std::fclose(file);
  return sound;
}

}  // namespace varnel
