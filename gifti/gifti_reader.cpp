#include "gifti/gifti_reader.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "core/text_format.h"
#include "gifti/gifti_array_attributes.h"
#include "gifti/gifti_ascii_data.h"
#include "gifti/gifti_base64_data.h"
#include "gifti/gifti_data_check.h"
#include "gifti/gifti_element_structure.h"
#include "gifti/gifti_external_data.h"
#include "gifti/gifti_label_attributes.h"
#include "gifti/gifti_refusals.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

constexpr size_t kBufferBytes = 1 << 20;

// Matrix values are read as doubles whatever the array's own type, because their bytes are copied
// straight into xform.
const GiftiNumberType kMatrixNumbers{GiftiNumberType::Kind::Float64, 0, 0, "NIFTI_TYPE_FLOAT64", 8};

// Lists gifticlib frees with free(), grown by doubling: its own add
// functions grow them one entry at a time, which is quadratic in places.
template <class T>
bool growList(T*& list, int length, int& capacity) {
  // Room grows 0, 8, 16, 32 and so on. New entries are not initialised, so a caller must fill an
  // entry before it counts it in the list's length.
  if (length < capacity) return true;
  // Doubling beyond this would overflow the int.
  if (capacity > INT_MAX / 2) return false;
  const int wanted = capacity > 0 ? capacity * 2 : 8;
  void* grown = std::realloc(list, static_cast<size_t>(wanted) * sizeof(T));
  // After a failed realloc the old block is still valid and still held by `list`, so the image can
  // free it as usual.
  if (grown == nullptr) return false;
  list = static_cast<T*>(grown);
  capacity = wanted;
  return true;
}

// A name or value as the image keeps it: without the white space around it,
// which pretty-printers put around a CDATA section, as a copy, or null (as
// gifticlib keeps an empty one).
char* keptText(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && isXmlSpace(text[begin])) ++begin;
  while (end > begin && isXmlSpace(text[end - 1])) --end;
  return begin == end ? nullptr : gifti_strdup(text.substr(begin, end - begin).c_str());
}

// One pass of expat over the file. The handlers stop the parser at the
// first problem; the image is built as the elements pass.
class FileReader {
 public:
  FileReader(const std::string& path, GiftiReadDepth depth, GiftiFileRead& read,
             const GiftiArrayVisit* visit)
      : path_(path),
        depth_(depth),
        read_(read),
        visit_(visit),
        parser_(XML_ParserCreate(nullptr)) {}
  ~FileReader() {
    if (parser_ != nullptr) XML_ParserFree(parser_);
  }
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // With `plainPayloads` false expat is given every byte.
  bool run(std::FILE* file, bool plainPayloads, std::string& problem);
  // A decoder refused text that went to it without expat.
  bool refusedPlainText() const { return refusedPlainText_; }

 private:
  bool atPayload() const;
  bool feed(const char* bytes, size_t length);
  void expatFailed();
  void countLines(const char* bytes, size_t length);
  unsigned long lineNumber() const;
  size_t plainTextEnd(const char* bytes, size_t length) const;
  bool takePayload(const char* bytes, size_t length);

  static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<FileReader*>(self)->start(name, attributes);
  }
  static void XMLCALL onEnd(void* self, const XML_Char*) { static_cast<FileReader*>(self)->end(); }
  static void XMLCALL onText(void* self, const XML_Char* text, int length) {
    static_cast<FileReader*>(self)->text(text, length);
  }
  static void XMLCALL onEntity(void* self, const XML_Char*, int, const XML_Char*, int,
                               const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    static_cast<FileReader*>(self)->stopAtLine(refusalFormat(GiftiRefusal::EntityDeclarations));
  }

  void start(const char* name, const char** attributes);
  void end();
  void text(const char* text, int length);
  void startGifti(const char** attributes);
  void startArray(const char** attributes);
  void startData();
  void startLabel(const char** attributes);
  bool endData(GiftiElement element);
  void endElementText(GiftiElement element);
  bool addMetadata();
  bool addLabel();
  bool readExternal();

  void stop(std::string problem) {
    problem_ = std::move(problem);
    failed_ = true;
    XML_StopParser(parser_, XML_FALSE);
  }
  void stopAtLine(const std::string& what) {
    stop(formatText(refusalFormat(GiftiRefusal::AtLine), lineNumber(), what.c_str()));
  }
  void stopInArray(const std::string& what) {
    stop(formatText(refusalFormat(GiftiRefusal::InArray), arrays_, what.c_str()));
  }
  void stopWithoutMemory() { stop(refusalFormat(GiftiRefusal::NoMemoryForFile)); }

  // The array opened last, also after it has closed; null before the first one. Once startArray
  // succeeds, arrays_ equals the image's numDA, which keeps this index in range.
  giiDataArray* currentArray() const { return arrays_ > 0 ? image_->darray[arrays_ - 1] : nullptr; }
  giiCoordSystem* currentSystem() const {
    giiDataArray* da = currentArray();
    return da != nullptr && da->numCS > 0 ? da->coordsys[da->numCS - 1] : nullptr;
  }

  std::string path_;
  GiftiReadDepth depth_;
  GiftiFileRead& read_;
  const GiftiArrayVisit* visit_;  // null: the data stay in the image
  gifti_image* image_ = nullptr;  // owned by read_
  XML_Parser parser_;
  GiftiElementStructure structure_;
  std::string problem_;
  bool failed_ = false;
  long long declaredArrays_ = 0;
  long long arrays_ = 0;
  int arrayCapacity_ = 0;
  GiftiArrayAttributes array_;
  fs::path externalPath_;
  ExternalDataFiles externalFiles_{path_};
  LabelAttributeCheck labels_;
  int labelCapacity_ = 0;
  int labelKey_ = 0;
  float labelRgba_[4] = {0, 0, 0, 0};
  bool labelColoured_ = false;
  giiMetaData* meta_ = nullptr;  // of the open MetaData element
  int metaCapacity_ = 0;
  std::string mdName_, mdValue_;
  std::string text_;  // of the open Name, Value, Label, DataSpace or TransformedSpace
  std::unique_ptr<GiftiDataBuffer> buffer_;  // the decoded data of the open array
  std::unique_ptr<GiftiDataBuffer> matrix_;  // of the open MatrixData
  std::unique_ptr<GiftiDataCheck> data_;     // of the open Data or MatrixData element
  long long fedToExpat_ = 0;                 // bytes given to expat so far
  long long payloadAt_ = -1;                 // where the open Data element's text begins, in those
  bool payloadOpen_ = false;                 // nothing has come since that start tag
  unsigned long long skippedLines_ = 0;      // in the text expat was not given
  bool afterCarriageReturn_ = false;
  bool refusedPlainText_ = false;
  bool decoderJudgesBytes_ = false;  // the open Data's decoder refuses all but its own characters
};

void FileReader::start(const char* name, const char** attributes) {
  if (failed_) return;
  payloadOpen_ = false;
  std::string problem;
  if (!structure_.open(name, problem)) {
    stopAtLine(problem);
    return;
  }
  if (structure_.skipping()) {
    // A passed-over element inside data parts the words around it.
    if (data_ && !data_->take(" ", 1)) stopInArray(data_->problem());
    return;
  }
  text_.clear();
  switch (structure_.current()) {
    case GiftiElement::GIFTI:
      startGifti(attributes);
      break;
    case GiftiElement::MetaData: {
      giiDataArray* da = currentArray();
      meta_ = structure_.depth() == 2 ? &image_->meta : &da->meta;
      metaCapacity_ = 0;
      break;
    }
    case GiftiElement::MD:
      mdName_.clear();
      mdValue_.clear();
      break;
    case GiftiElement::DataArray:
      startArray(attributes);
      break;
    case GiftiElement::CoordinateSystemTransformMatrix:
      if (gifti_add_empty_CS(currentArray()) != 0) stopWithoutMemory();
      break;
    case GiftiElement::Data:
      startData();
      payloadOpen_ = true;
      payloadAt_ = XML_GetCurrentByteIndex(parser_) + XML_GetCurrentByteCount(parser_);
      break;
    case GiftiElement::LabelTable:
      labels_.startTable();
      labelCapacity_ = 0;
      break;
    case GiftiElement::Label:
      startLabel(attributes);
      break;
    case GiftiElement::MatrixData:
      matrix_ = std::make_unique<GiftiDataBuffer>(sizeof(giiCoordSystem::xform));
      data_ = std::make_unique<AsciiDataCheck>(kMatrixNumbers, 16, "a 4 x 4 matrix", matrix_.get());
      break;
    default:
      break;
  }
}

void FileReader::startGifti(const char** attributes) {
  const char* declared = attributeValue(attributes, "NumberOfDataArrays");
  if (declared == nullptr) {
    stopAtLine(refusalFormat(GiftiRefusal::ArrayCountMissing));
    return;
  }
  if (!parseWholeNumber(declared, INT_MAX, declaredArrays_)) {
    stopAtLine(formatText(refusalFormat(GiftiRefusal::NotWholeNonNegative), "NumberOfDataArrays",
                          declared));
    return;
  }
  read_.image.reset(gifti_create_image(0, NIFTI_INTENT_NONE, NIFTI_TYPE_FLOAT32, 0, nullptr, 0));
  image_ = read_.image.get();
  if (image_ == nullptr) {
    stopWithoutMemory();
    return;
  }
  std::free(image_->version);
  image_->version = nullptr;
  for (const char** a = attributes; a[0] != nullptr; a += 2) {
    if (std::strcmp(a[0], "Version") == 0) {
      image_->version = gifti_strdup(a[1]);
    } else if (std::strcmp(a[0], "NumberOfDataArrays") != 0 &&
               gifti_add_to_nvpairs(&image_->ex_atrs, a[0], a[1]) != 0) {
      stopWithoutMemory();
      return;
    }
  }
}

void FileReader::startArray(const char** attributes) {
  // Arrays are made as they come, not as many as the file declares.
  if (++arrays_ > declaredArrays_) {
    stopAtLine(formatText(refusalFormat(GiftiRefusal::MoreArraysThanCount), declaredArrays_));
    return;
  }
  if (!growList(image_->darray, image_->numDA, arrayCapacity_)) {
    stopWithoutMemory();
    return;
  }
  auto* da = static_cast<giiDataArray*>(std::calloc(1, sizeof(giiDataArray)));
  if (da == nullptr) {
    stopWithoutMemory();
    return;
  }
  gifti_set_DA_defaults(da);
  image_->darray[image_->numDA++] = da;

  array_ = GiftiArrayAttributes{};
  std::string problem;
  if (!readArrayAttributes(attributes, array_, problem)) {
    stopInArray(problem);
    return;
  }
  da->intent = array_.intent;
  if (!array_.unknownIntent.empty()) {
    read_.unknownIntents.push_back({static_cast<int>(arrays_ - 1), array_.unknownIntent});
  }
  da->datatype = array_.datatype;
  da->ind_ord = array_.indexOrder;
  da->num_dim = array_.dimensionality;
  for (int k = 0; k < GIFTI_DARRAY_DIM_LEN; ++k) da->dims[k] = array_.dims[k];
  da->encoding = array_.encoding;
  da->endian = array_.endian;
  da->ext_fname =
      array_.hasExternalFileName ? gifti_strdup(array_.externalFileName.c_str()) : nullptr;
  da->ext_offset = array_.externalFileOffset;
  da->nvals = array_.valueCount;
  da->nbyper = array_.bytesPerValue;
  if (array_.encoding == GIFTI_ENCODING_B64GZ) image_->compressed = 1;
  for (const auto& [name, value] : array_.extra) {
    if (gifti_add_to_nvpairs(&da->ex_atrs, name.c_str(), value.c_str()) != 0) {
      stopWithoutMemory();
      return;
    }
  }
  if (array_.encoding != GIFTI_ENCODING_EXTBIN || depth_ == GiftiReadDepth::Structure) return;
  if (!externalDataPath(path_, array_.externalFileName, externalPath_, problem) ||
      !externalFiles_.check(externalPath_, array_.externalFileOffset, array_.byteCount, problem)) {
    stopInArray(problem);
    return;
  }
  if (depth_ == GiftiReadDepth::Data && !readExternal()) return;
}

bool FileReader::readExternal() {
  buffer_ = std::make_unique<GiftiDataBuffer>(static_cast<size_t>(array_.byteCount));
  std::string problem;
  if (!externalFiles_.read(externalPath_, array_.externalFileOffset, *buffer_, problem)) {
    stopInArray(problem);
    return false;
  }
  return true;
}

void FileReader::startData() {
  const std::string dims = "dimensions " + dimensionsText(array_);
  const std::string ofType = dims + " of " + array_.numbers.name;
  decoderJudgesBytes_ = false;
  if (depth_ == GiftiReadDepth::Structure) return;
  GiftiDataBuffer* out = nullptr;
  if (depth_ == GiftiReadDepth::Data && array_.encoding != GIFTI_ENCODING_EXTBIN) {
    buffer_ = std::make_unique<GiftiDataBuffer>(static_cast<size_t>(array_.byteCount));
    out = buffer_.get();
  }
  // A header needs no data: only what shows without decoding them is checked.
  const bool countOnly = depth_ == GiftiReadDepth::Header;
  decoderJudgesBytes_ = array_.encoding == GIFTI_ENCODING_B64BIN ||
                        array_.encoding == GIFTI_ENCODING_B64GZ ||
                        (array_.encoding == GIFTI_ENCODING_ASCII && !countOnly);
  switch (array_.encoding) {
    case GIFTI_ENCODING_ASCII:
      data_ =
          std::make_unique<AsciiDataCheck>(array_.numbers, array_.valueCount, dims, out, countOnly);
      break;
    case GIFTI_ENCODING_B64BIN:
      data_ = std::make_unique<Base64DataCheck>(array_.byteCount, false, ofType, out, countOnly);
      break;
    case GIFTI_ENCODING_B64GZ:
      data_ = std::make_unique<Base64DataCheck>(array_.byteCount, true, ofType, out, countOnly);
      break;
    default:
      // External data were read with the attributes; the text is not read.
      break;
  }
}

void FileReader::startLabel(const char** attributes) {
  std::string problem;
  if (!labels_.label(attributes, labelKey_, labelRgba_, labelColoured_, problem)) {
    stopAtLine(problem);
  }
}

bool FileReader::addLabel() {
  giiLabelTable& table = image_->labeltable;
  int keys = labelCapacity_, labels = labelCapacity_;
  const int length = table.length;
  if (!growList(table.key, length, keys) || !growList(table.label, length, labels)) return false;
  // A table has colours once one label gives any; four floats a label, grown
  // alongside by the same count, opaque white for the labels that give none.
  if (labelColoured_ || table.rgba != nullptr) {
    const bool first = table.rgba == nullptr;
    if (first || keys != labelCapacity_) {
      void* grown = std::realloc(table.rgba, static_cast<size_t>(keys) * 4 * sizeof(float));
      if (grown == nullptr) return false;
      table.rgba = static_cast<float*>(grown);
    }
    if (first) std::fill(table.rgba, table.rgba + 4 * static_cast<size_t>(length), 1.0f);
    std::memcpy(table.rgba + 4 * static_cast<size_t>(length), labelRgba_, sizeof labelRgba_);
  }
  labelCapacity_ = keys;
  table.key[length] = labelKey_;
  table.label[length] = keptText(text_);
  table.length = length + 1;
  return true;
}

bool FileReader::addMetadata() {
  giiMetaData& meta = *meta_;
  // Two copies of the capacity for the same reason as in addLabel: both lists must grow in the
  // same call.
  int names = metaCapacity_, values = metaCapacity_;
  if (!growList(meta.name, meta.length, names) || !growList(meta.value, meta.length, values)) {
    return false;
  }
  metaCapacity_ = names;
  meta.name[meta.length] = keptText(mdName_);
  meta.value[meta.length] = keptText(mdValue_);
  ++meta.length;
  return true;
}

void FileReader::endElementText(GiftiElement element) {
  giiCoordSystem* system = currentSystem();
  switch (element) {
    case GiftiElement::Name:
      // The name and value wait here until their MD element closes and addMetadata stores them as
      // a pair. One that the MD lacks stays empty and is stored as null.
      mdName_ = std::move(text_);
      break;
    case GiftiElement::Value:
      mdValue_ = std::move(text_);
      break;
    case GiftiElement::MD:
      if (!addMetadata()) stopWithoutMemory();
      break;
    case GiftiElement::Label:
      if (!addLabel()) stopWithoutMemory();
      break;
    case GiftiElement::DataSpace:
      system->dataspace = keptText(text_);
      break;
    case GiftiElement::TransformedSpace:
      system->xformspace = keptText(text_);
      break;
    default:
      break;
  }
  text_.clear();
}

bool FileReader::endData(GiftiElement element) {
  if (data_ && !data_->finish()) {
    stopInArray(data_->problem());
    return false;
  }
  data_.reset();
  if (element == GiftiElement::MatrixData) {
    void* values = matrix_->release();
    std::memcpy(currentSystem()->xform, values, sizeof(giiCoordSystem::xform));
    std::free(values);
    matrix_.reset();
    return true;
  }
  if (!buffer_) return true;
  giiDataArray& da = *currentArray();
  da.data = buffer_->release();
  buffer_.reset();
  // Binary data in the other byte order are turned into this machine's.
  int nbyper = 0, swapsize = 0;
  gifti_datatype_sizes(da.datatype, &nbyper, &swapsize);
  if (da.encoding != GIFTI_ENCODING_ASCII && da.endian != gifti_get_this_endian() && swapsize > 1) {
    gifti_swap_Nbytes(da.data, da.nvals * (nbyper / swapsize), swapsize);
    image_->swapped = 1;
  }
  if (visit_ != nullptr && *visit_) {
    (*visit_)(static_cast<int>(arrays_ - 1), da);
    std::free(da.data);
    da.data = nullptr;
  }
  return true;
}

void FileReader::end() {
  if (failed_) return;
  payloadOpen_ = false;
  std::string problem;
  if (structure_.skipping()) {
    structure_.close(problem);
    return;
  }
  const GiftiElement element = structure_.current();
  if (element == GiftiElement::Data || element == GiftiElement::MatrixData) {
    if (!endData(element)) return;
  }
  if (!structure_.close(problem)) {
    stopAtLine(problem);
    return;
  }
  endElementText(element);
  if (failed_) return;
  if (element == GiftiElement::GIFTI && arrays_ != declaredArrays_) {
    stop(formatText(refusalFormat(GiftiRefusal::ArrayCountMismatch), declaredArrays_, arrays_));
  }
}

// The elements whose text is a name: all their character data, CDATA
// sections and plain text alike, joined.
bool holdsName(GiftiElement element) {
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

void FileReader::text(const char* text, int length) {
  if (failed_ || length <= 0 || structure_.skipping()) return;
  payloadOpen_ = false;
  if (structure_.depth() > 0 && holdsName(structure_.current())) {
    text_.append(text, static_cast<size_t>(length));
    return;
  }
  if (!data_) return;
  if (!data_->take(text, static_cast<size_t>(length))) stopInArray(data_->problem());
}

// Whether expat stands right after a Data start tag, in the element's text.
bool FileReader::atPayload() const {
  return payloadOpen_ && !failed_ && structure_.depth() > 0 &&
         structure_.current() == GiftiElement::Data && payloadAt_ == fedToExpat_;
}

bool FileReader::feed(const char* bytes, size_t length) {
  while (length > 0) {
    const int piece =
        length < static_cast<size_t>(INT_MAX / 2) ? static_cast<int>(length) : INT_MAX / 2;
    const XML_Status status = XML_Parse(parser_, bytes, piece, XML_FALSE);
    fedToExpat_ += piece;
    if (failed_) return false;
    if (status != XML_STATUS_OK) {
      expatFailed();
      return false;
    }
    bytes += piece;
    length -= static_cast<size_t>(piece);
  }
  return true;
}

void FileReader::expatFailed() {
  if (failed_) return;
  failed_ = true;
  problem_ = formatText(refusalFormat(GiftiRefusal::AtLine), lineNumber(),
                        XML_ErrorString(XML_GetErrorCode(parser_)));
}

int isLineBreak(char c) { return c == '\n' || c == '\r' ? 1 : 0; }

// The bytes equal to `c` among `length`, eight at a time.
size_t countOf(const char* bytes, size_t length, char c) {
  constexpr uint64_t kLow = 0x7f7f7f7f7f7f7f7fULL;
  const uint64_t pattern = 0x0101010101010101ULL * static_cast<unsigned char>(c);
  size_t count = 0, i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + i, 8);
    const uint64_t x = word ^ pattern;
    // The high bit of each byte that is zero, exactly.
    const uint64_t zero = ~(((x & kLow) + kLow) | x | kLow);
    // Each flag moved to its byte's low bit; the multiplication sums the bytes.
    count += static_cast<size_t>(((zero >> 7) * 0x0101010101010101ULL) >> 56);
  }
  for (; i < length; ++i) count += bytes[i] == c ? 1 : 0;
  return count;
}

// Expat counts "\r\n", "\r" and "\n" as one line each; the lines of the text
// it is not given are added to its count.
void FileReader::countLines(const char* bytes, size_t length) {
  if (length == 0) return;
  if (std::memchr(bytes, '\r', length) == nullptr) {
    skippedLines_ += countOf(bytes, length, '\n');
    if (afterCarriageReturn_ && bytes[0] == '\n') --skippedLines_;
  } else {
    for (size_t i = 0; i < length; ++i) {
      if (bytes[i] == '\r' || !afterCarriageReturn_) skippedLines_ += isLineBreak(bytes[i]);
      afterCarriageReturn_ = bytes[i] == '\r';
    }
  }
  afterCarriageReturn_ = bytes[length - 1] == '\r';
}

unsigned long FileReader::lineNumber() const {
  return static_cast<unsigned long>(XML_GetCurrentLineNumber(parser_) + skippedLines_);
}

// Where the text of the payload stops being plain characters: at markup
// ("<", "&") or at a byte expat would have to judge (controls, non-ASCII,
// "]" which may start "]]>"). Up to there the text is exactly what expat
// would hand over, and goes to the decoder without it. A structure read
// passes over the text to the next markup unjudged.
size_t FileReader::plainTextEnd(const char* bytes, size_t length) const {
  static const auto plain = [] {
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x7f; ++c) table[static_cast<size_t>(c)] = true;
    table['<'] = table['&'] = table[']'] = false;
    table['\t'] = table['\n'] = table['\r'] = true;
    return table;
  }();
  if (depth_ == GiftiReadDepth::Structure) {
    const char* lt = static_cast<const char*>(std::memchr(bytes, '<', length));
    return lt != nullptr ? static_cast<size_t>(lt - bytes) : length;
  }
  if (decoderJudgesBytes_) {
    // The decoder refuses every byte expat would, and "]", itself.
    const char* lt = static_cast<const char*>(std::memchr(bytes, '<', length));
    const size_t end = lt != nullptr ? static_cast<size_t>(lt - bytes) : length;
    const char* amp = static_cast<const char*>(std::memchr(bytes, '&', end));
    return amp != nullptr ? static_cast<size_t>(amp - bytes) : end;
  }
  size_t i = 0;
  while (i < length && plain[static_cast<unsigned char>(bytes[i])]) ++i;
  return i;
}

bool FileReader::takePayload(const char* bytes, size_t length) {
  if (length == 0) return true;
  if (data_ && !data_->take(bytes, length)) {
    // Expat may have refused a byte the decoder met first: only a read
    // that gives expat every byte can tell which fault the file shows.
    refusedPlainText_ = true;
    stopInArray(data_->problem());
    return false;
  }
  countLines(bytes, length);
  return true;
}

// A Data start tag begins at `at`: "<Data" then white space, ">" or "/".
bool isDataTag(const char* at, const char* end) {
  static constexpr char kTag[] = "<Data";
  constexpr size_t kLength = sizeof kTag - 1;
  if (static_cast<size_t>(end - at) <= kLength || std::memcmp(at, kTag, kLength) != 0) {
    return false;
  }
  const char next = at[kLength];
  return next == '>' || next == '/' || isXmlSpace(next);
}

// The end of the start tag that begins at `at`, past its ">", minding
// quoted attribute values; null when it is not within the bytes.
const char* tagEnd(const char* at, const char* end) {
  char quote = 0;
  for (const char* p = at; p < end; ++p) {
    if (quote != 0) {
      if (*p == quote) quote = 0;
    } else if (*p == '"' || *p == '\'') {
      quote = *p;
    } else if (*p == '>') {
      return p + 1;
    }
  }
  return nullptr;
}

// The file streams through one buffer. Expat parses all of it but the text
// of Data elements: from the end of a Data start tag the plain characters go
// to the decoder straight from the buffer, in large blocks, their lines
// counted for expat's line numbers; at the first markup or unusual byte
// expat takes over again.
bool FileReader::run(std::FILE* file, bool plainPayloads, std::string& problem) {
  if (parser_ == nullptr) {
    problem = refusalFormat(GiftiRefusal::NoMemoryForFile);
    return false;
  }
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(parser_, onStart, onEnd);
  XML_SetCharacterDataHandler(parser_, onText);
  XML_SetEntityDeclHandler(parser_, onEntity);
#if XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 6)
  // The stream is cut at tag ends on purpose: each piece is to be parsed now.
  XML_SetReparseDeferralEnabled(parser_, XML_FALSE);
#endif
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferBytes]);
  if (!buffer) {
    problem = refusalFormat(GiftiRefusal::NoMemoryForFile);
    return false;
  }
  char* const base = buffer.get();
  size_t begin = 0, end = 0;
  bool atEnd = false;
  bool inPayload = false;
  const auto failedWith = [&](const char* reading) {
    problem = failed_ ? problem_ : reading;
    return false;
  };
  for (;;) {
    if (!atEnd && (begin > 0 || end < kBufferBytes)) {
      // Keep the bytes not yet passed on at the front, then fill up.
      if (begin > 0) {
        std::memmove(base, base + begin, end - begin);
        end -= begin;
        begin = 0;
      }
      const size_t got = std::fread(base + end, 1, kBufferBytes - end, file);
      if (std::ferror(file)) return failedWith(refusalFormat(GiftiRefusal::FileCannotBeRead));
      end += got;
      atEnd = got == 0 || std::feof(file);
    }
    const char* const from = base + begin;
    const char* const to = base + end;
    if (inPayload) {
      const size_t plain = plainTextEnd(from, end - begin);
      if (!takePayload(from, plain)) return failedWith("");
      begin += plain;
      // Stopped before the buffer's end: expat reads on from that byte.
      if (begin < end) inPayload = false;
    } else {
      // Up to the next Data start tag, or to near the end of the buffer,
      // where a tag may be cut.
      const char* tag = from;
      const char* stop = nullptr;
      for (;;) {
        tag = static_cast<const char*>(std::memchr(tag, '<', static_cast<size_t>(to - tag)));
        if (tag == nullptr || to - tag < 6) break;
        if (isDataTag(tag, to)) {
          stop = tagEnd(tag, to);
          break;
        }
        ++tag;
      }
      size_t upTo = 0;
      if (stop != nullptr) {
        upTo = static_cast<size_t>(stop - from);
      } else if (atEnd) {
        upTo = end - begin;
      } else if (tag != nullptr && tag > from) {
        upTo = static_cast<size_t>(tag - from);  // the tag comes whole with the next fill
      } else if (tag == nullptr && end - begin > 5) {
        upTo = end - begin - 5;  // "<Data" may be cut at the end
      } else if (begin > 0 || end < kBufferBytes) {
        upTo = 0;
      } else {
        upTo = end - begin;  // a tag longer than the buffer goes to expat as it is
      }
      if (!feed(from, upTo)) return failedWith("");
      begin += upTo;
      inPayload = plainPayloads && atPayload();
      // Expat had the byte before the payload: a carriage return that ended an
      // earlier payload makes no pair with this one's first byte.
      if (inPayload) afterCarriageReturn_ = false;
    }
    if (atEnd && begin == end) break;
  }
  if (XML_Parse(parser_, nullptr, 0, XML_TRUE) != XML_STATUS_OK) expatFailed();
  if (failed_) {
    problem = problem_;
    return false;
  }
  return true;
}

}  // namespace

bool readGiftiPass(const std::string& path, GiftiReadDepth depth, const GiftiArrayVisit* visit,
                   GiftiFileRead& read, std::string& problem) {
  read = GiftiFileRead{};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    problem = refusalFormat(GiftiRefusal::FileCannotBeOpened);
    return false;
  }
  // The arrays the first pass handed over are not handed over again by a second.
  int handed = 0;
  GiftiArrayVisit counted, rest;
  if (visit != nullptr) {
    counted = [&](int index, const giiDataArray& array) {
      handed = index + 1;
      (*visit)(index, array);
    };
    rest = [&](int index, const giiDataArray& array) {
      if (index >= handed) (*visit)(index, array);
    };
  }
  bool sound = false;
  bool again = false;
  {
    FileReader reader(path, depth, read, visit != nullptr ? &counted : nullptr);
    sound = reader.run(file, true, problem);
    again = !sound && reader.refusedPlainText();
  }
  if (again) {
    read = GiftiFileRead{};
    std::rewind(file);
    FileReader reader(path, depth, read, visit != nullptr ? &rest : nullptr);
    sound = reader.run(file, false, problem);
  }
  std::fclose(file);
  if (!sound) read = GiftiFileRead{};
  return sound;
}

}  // namespace varnel
