#include "gifti/gifti_reader.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/text_format.h"
#include "gifti/gifti_array_attributes.h"
#include "gifti/gifti_ascii_data.h"
#include "gifti/gifti_base64_data.h"
#include "gifti/gifti_data_check.h"
#include "gifti/gifti_element_structure.h"
#include "gifti/gifti_external_data.h"
#include "gifti/gifti_label_attributes.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

constexpr int kChunkBytes = 64 * 1024;

const GiftiNumberType kMatrixNumbers{GiftiNumberType::Kind::Float64, 0, 0, "NIFTI_TYPE_FLOAT64", 8};

// Lists gifticlib frees with free(), grown by doubling: its own add
// functions grow them one entry at a time, which is quadratic in places.
template <class T>
bool growList(T*& list, int length, int& capacity) {
  if (length < capacity) return true;
  if (capacity > INT_MAX / 2) return false;
  const int wanted = capacity > 0 ? capacity * 2 : 8;
  void* grown = std::realloc(list, static_cast<size_t>(wanted) * sizeof(T));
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
  FileReader(const std::string& path, GiftiReadDepth depth, GiftiFileRead& read)
      : path_(path), depth_(depth), read_(read), parser_(XML_ParserCreate(nullptr)) {}
  ~FileReader() {
    if (parser_ != nullptr) XML_ParserFree(parser_);
  }
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  bool run(std::FILE* file, std::string& problem);

 private:
  static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<FileReader*>(self)->start(name, attributes);
  }
  static void XMLCALL onEnd(void* self, const XML_Char*) { static_cast<FileReader*>(self)->end(); }
  static void XMLCALL onText(void* self, const XML_Char* text, int length) {
    static_cast<FileReader*>(self)->text(text, length);
  }
  static void XMLCALL onEntity(void* self, const XML_Char*, int, const XML_Char*, int,
                               const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    static_cast<FileReader*>(self)->stopAtLine("entity declarations are not read");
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
    stop(formatText("line %lu: %s", static_cast<unsigned long>(XML_GetCurrentLineNumber(parser_)),
                    what.c_str()));
  }
  void stopInArray(const std::string& what) {
    stop(formatText("DataArray %lld: %s", arrays_, what.c_str()));
  }
  void stopWithoutMemory() { stop("no memory to read the file"); }

  giiDataArray* currentArray() const { return arrays_ > 0 ? image_->darray[arrays_ - 1] : nullptr; }
  giiCoordSystem* currentSystem() const {
    giiDataArray* da = currentArray();
    return da != nullptr && da->numCS > 0 ? da->coordsys[da->numCS - 1] : nullptr;
  }

  std::string path_;
  GiftiReadDepth depth_;
  GiftiFileRead& read_;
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
};

void FileReader::start(const char* name, const char** attributes) {
  if (failed_) return;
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
    stopAtLine("NumberOfDataArrays is missing");
    return;
  }
  if (!parseWholeNumber(declared, INT_MAX, declaredArrays_)) {
    stopAtLine(
        formatText("NumberOfDataArrays \"%s\" is not a whole non-negative number", declared));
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
    stopAtLine(formatText("more DataArrays than NumberOfDataArrays (%lld)", declaredArrays_));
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
      !checkExternalData(externalPath_, array_.externalFileOffset, array_.byteCount, problem)) {
    stopInArray(problem);
    return;
  }
  if (depth_ == GiftiReadDepth::Data && !readExternal()) return;
}

bool FileReader::readExternal() {
  buffer_ = std::make_unique<GiftiDataBuffer>(static_cast<size_t>(array_.byteCount));
  std::string problem;
  if (!readExternalData(externalPath_, array_.externalFileOffset, *buffer_, problem)) {
    stopInArray(problem);
    return false;
  }
  return true;
}

void FileReader::startData() {
  const std::string dims = "dimensions " + dimensionsText(array_);
  const std::string ofType = dims + " of " + array_.numbers.name;
  if (depth_ == GiftiReadDepth::Structure) return;
  GiftiDataBuffer* out = nullptr;
  if (depth_ == GiftiReadDepth::Data && array_.encoding != GIFTI_ENCODING_EXTBIN) {
    buffer_ = std::make_unique<GiftiDataBuffer>(static_cast<size_t>(array_.byteCount));
    out = buffer_.get();
  }
  // A header needs no data: only what shows without decoding them is checked.
  const bool countOnly = depth_ == GiftiReadDepth::Header;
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
  return true;
}

void FileReader::end() {
  if (failed_) return;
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
    stop(formatText("NumberOfDataArrays is %lld, but the file holds %lld", declaredArrays_,
                    arrays_));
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
  if (structure_.depth() > 0 && holdsName(structure_.current())) {
    text_.append(text, static_cast<size_t>(length));
    return;
  }
  if (!data_) return;
  if (!data_->take(text, static_cast<size_t>(length))) stopInArray(data_->problem());
}

bool FileReader::run(std::FILE* file, std::string& problem) {
  if (parser_ == nullptr) {
    problem = "no memory to read the file";
    return false;
  }
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(parser_, onStart, onEnd);
  XML_SetCharacterDataHandler(parser_, onText);
  XML_SetEntityDeclHandler(parser_, onEntity);
  for (;;) {
    void* buffer = XML_GetBuffer(parser_, kChunkBytes);
    if (buffer == nullptr) {
      problem = "no memory to read the file";
      return false;
    }
    const size_t got = std::fread(buffer, 1, kChunkBytes, file);
    if (std::ferror(file)) {
      problem = "the file cannot be read";
      return false;
    }
    const bool last = got < static_cast<size_t>(kChunkBytes);
    const XML_Status status = XML_ParseBuffer(parser_, static_cast<int>(got), last);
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

bool readGiftiFile(const std::string& path, GiftiReadDepth depth, GiftiFileRead& read,
                   std::string& problem) {
  read = GiftiFileRead{};
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) {
    problem = "the file is missing";
    return false;
  }
  if (!fs::is_regular_file(status)) {
    problem = "not a regular file";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    problem = "the file cannot be opened";
    return false;
  }
  bool sound = false;
  {
    FileReader reader(path, depth, read);
    sound = reader.run(file, problem);
  }
  std::fclose(file);
  if (!sound) read = GiftiFileRead{};
  return sound;
}

}  // namespace varnel
