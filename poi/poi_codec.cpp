#include "poi/poi_codec.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "core/binary_file.h"

namespace varnel {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The fewest bytes a record can take: a name and an info line of two quotes
// each, five numbers and three keys, each followed by a separator.
constexpr size_t kSmallestRecord = 22;
// A vertex index is at least one digit and a separator.
constexpr size_t kSmallestVertex = 2;

// Reads the .poi text by tokens (runs of non-blank characters) and by lines.
class POITextReader {
 public:
  explicit POITextReader(std::string_view text) : text_(text) {}

  size_t remaining() const { return text_.size() - at_; }

  bool token(std::string_view& out) {
    while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
    const size_t start = at_;
    while (at_ < text_.size() && !isBlank(text_[at_])) ++at_;
    out = text_.substr(start, at_ - start);
    return !out.empty();
  }

  bool skipToken() {
    std::string_view ignored;
    return token(ignored);
  }

  // A whole token of decimal digits with an optional sign that fits 32 bits.
  bool number(int32_t& value) {
    std::string_view t;
    if (!token(t)) return false;
    if (t.front() == '+') {
      t.remove_prefix(1);
      if (t.empty() || t.front() == '-') return false;
    }
    const char* end = t.data() + t.size();
    const auto [stop, error] = std::from_chars(t.data(), end, value);
    return error == std::errc() && stop == end;
  }

  bool count(int32_t& value) { return number(value) && value >= 0; }

  bool keyAndNumber(int32_t& value) { return skipToken() && number(value); }
  bool keyAndCount(int32_t& value) { return skipToken() && count(value); }

  // Everything up to the next line end, which is consumed; a CR before it is
  // part of the line end. False when nothing is left.
  bool line(std::string_view& out) {
    if (at_ >= text_.size()) return false;
    const size_t lineEnd = text_.find('\n', at_);
    const size_t end = lineEnd == std::string_view::npos ? text_.size() : lineEnd;
    out = text_.substr(at_, end - at_);
    if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
    at_ = lineEnd == std::string_view::npos ? end : end + 1;
    return true;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

bool isBlankLine(std::string_view line) {
  for (char c : line) {
    if (!isBlank(c)) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The text between a line's first and last double quote.
bool quotedText(std::string_view line, std::string& text) {
  const size_t first = line.find('"');
  const size_t last = line.rfind('"');
  if (first == std::string_view::npos || last == first) return false;
  text = limitPOIText(std::string(line.substr(first + 1, last - first - 1)));
  return true;
}

bool readRecord(POITextReader& in, POIRecord& record) {
  std::string_view line;
  // The rest of the line before, then any blank lines, then the name line.
  do {
    if (!in.line(line)) return false;
  } while (isBlankLine(line));
  if (!quotedText(line, record.NameOfPOI)) return false;
  if (!in.line(line) || !quotedText(line, record.InfoTextFile)) return false;

  int32_t red = 0, green = 0, blue = 0;
  if (!in.keyAndNumber(red) || !in.number(green) || !in.number(blue) ||
      !packPOIColor(red, green, blue, record.ColorOfPOI)) {
    return false;
  }
  if (!in.keyAndNumber(record.LabelVertex) || !in.keyAndCount(record.NrOfVertices)) return false;
  const size_t n = static_cast<size_t>(record.NrOfVertices);
  if (n > in.remaining() / kSmallestVertex) return false;
  std::vector<int32_t> vertices(n);
  for (int32_t& v : vertices) {
    if (!in.number(v)) return false;
  }
  record.Vertices.assign(std::move(vertices));
  return true;
}

// Collects the text in a buffer of its own and hands it to the file in large
// pieces.
class POITextWriter {
 public:
  explicit POITextWriter(const std::string& path) : out_(path), buffer_(kChunk) {}

  void text(std::string_view s) {
    if (s.size() > room()) {
      flush();
      if (s.size() > room()) {
        ok_ = ok_ && out_.writeBytes(s.data(), s.size());
        return;
      }
    }
    std::memcpy(buffer_.data() + used_, s.data(), s.size());
    used_ += s.size();
  }
  void number(int64_t value) {
    if (room() < kLongestNumber) flush();
    char* at = buffer_.data() + used_;
    used_ = static_cast<size_t>(std::to_chars(at, at + kLongestNumber, value).ptr - buffer_.data());
  }
  // The host platform's text line end, whatever the platform we run on.
  void lineEnd() { text("\r\n"); }
  // A patch's text between quotes: the reader takes what lies between the
  // line's first and last quote, so quotes inside it come back as they are.
  void quoted(const std::string& s) {
    text("\"");
    text(s);
    text("\"");
  }
  bool commit() {
    flush();
    return ok_ && out_.commit();
  }

 private:
  static constexpr size_t kChunk = 1 << 16;
  static constexpr size_t kLongestNumber = 24;

  size_t room() const { return buffer_.size() - used_; }
  void flush() {
    ok_ = ok_ && out_.isOpen() && out_.writeBytes(buffer_.data(), used_);
    used_ = 0;
  }

  AtomicFileWriter out_;
  std::vector<char> buffer_;
  size_t used_ = 0;
  bool ok_ = true;
};

// Why one text would not read back as it stands, or empty.
std::string textProblem(const std::string& text, const std::string& what) {
  if (std::any_of(text.begin(), text.end(), isPOIControlCharacter)) {
    return what +
           " holds a line end, tab or other control character, which the file's lines "
           "do not keep";
  }
  if (text.size() > kPOITextLimit) {
    return what + " is longer than the " + std::to_string(kPOITextLimit) +
           " characters the file keeps";
  }
  return {};
}

bool holdsItsCounts(const POIFile& m) {
  if (m.NrOfPOIs < 0 || m.Records.size() != static_cast<size_t>(m.NrOfPOIs)) return false;
  for (const POIRecord& r : m.Records) {
    if (r.NrOfVertices < 0 || r.Vertices.size() < static_cast<size_t>(r.NrOfVertices)) return false;
  }
  return true;
}

}  // namespace

bool parsePOIText(const std::string& text, POIFile& m) {
  POITextReader in(text);
  std::string_view line;
  if (!in.keyAndNumber(m.FileVersion) || !in.skipToken() || !in.line(line)) return false;
  // The rest of its line, so that a path with blanks stays whole.
  m.FromMeshFile = limitPOIText(std::string(trimmed(line)));
  if (!in.keyAndCount(m.NrOfMeshVertices) || !in.keyAndCount(m.NrOfPOIs)) return false;
  if (static_cast<size_t>(m.NrOfPOIs) > in.remaining() / kSmallestRecord) return false;
  // Grown as records arrive, so a count the text does not back costs nothing.
  m.Records.clear();
  for (int32_t i = 0; i < m.NrOfPOIs; ++i) {
    POIRecord record;
    if (!readRecord(in, record)) return false;
    m.Records.push_back(std::move(record));
  }
  return in.keyAndCount(m.NrOfPOIMTCs);
}

bool decodePOIFile(const std::string& path, POIFile& model) {
  model.FileName = path;
  BinaryFileReader in(path);
  if (!in.isOpen()) return false;
  std::string text(static_cast<size_t>(in.remaining()), '\0');
  if (!in.readBytes(text.data(), text.size())) return false;
  return parsePOIText(text, model);
}

std::string unwritablePOIText(const POIFile& m) {
  std::string problem = textProblem(m.FromMeshFile, "the mesh file name");
  if (problem.empty() && !m.FromMeshFile.empty() &&
      (isBlank(m.FromMeshFile.front()) || isBlank(m.FromMeshFile.back()))) {
    problem = "the mesh file name begins or ends with a blank, which the file does not keep";
  }
  for (size_t i = 0; problem.empty() && i < m.Records.size(); ++i) {
    const std::string patch = " of patch " + std::to_string(i + 1);
    problem = textProblem(m.Records[i].NameOfPOI, "the name" + patch);
    if (problem.empty()) {
      problem = textProblem(m.Records[i].InfoTextFile, "the info text file name" + patch);
    }
  }
  return problem;
}

bool encodePOIFile(const POIFile& m, const std::string& path) {
  if (!holdsItsCounts(m) || !unwritablePOIText(m).empty()) return false;
  POITextWriter out(path);
  out.text("FileVersion:      ");
  out.number(m.FileVersion);
  out.lineEnd();
  out.lineEnd();
  // The mesh field as the reader gives it back: the rest of its line, the
  // quotes of the host's files included. A file that names no mesh holds two
  // quotes, which its readers take for the field.
  out.text("FromMeshFile:     ");
  out.text(m.FromMeshFile.empty() ? std::string_view("\"\"") : std::string_view(m.FromMeshFile));
  out.lineEnd();
  out.lineEnd();
  out.text("NrOfMeshVertices: ");
  out.number(m.NrOfMeshVertices);
  out.lineEnd();
  out.lineEnd();
  out.lineEnd();
  out.text("NrOfPOIs:         ");
  out.number(m.NrOfPOIs);
  out.lineEnd();
  out.lineEnd();
  for (const POIRecord& r : m.Records) {
    out.text("NameOfPOI:        ");
    out.quoted(r.NameOfPOI);
    out.lineEnd();
    out.text("InfoTextFile:     ");
    out.quoted(r.InfoTextFile);
    out.lineEnd();
    const POIColor color = unpackPOIColor(r.ColorOfPOI);
    out.text("ColorOfPOI:       ");
    out.number(color.red);
    out.text(" ");
    out.number(color.green);
    out.text(" ");
    out.number(color.blue);
    out.lineEnd();
    out.text("LabelVertex:      ");
    out.number(r.LabelVertex);
    out.lineEnd();
    out.text("NrOfVertices:     ");
    out.number(r.NrOfVertices);
    out.lineEnd();
    for (size_t v = 0; v < static_cast<size_t>(r.NrOfVertices); ++v) {
      out.number(r.Vertices[v]);
      out.lineEnd();
    }
    out.lineEnd();
  }
  out.lineEnd();
  out.text("NrOfPOIMTCs: ");
  out.number(m.NrOfPOIMTCs);
  out.lineEnd();
  return out.commit();
}

}  // namespace varnel
