/*
 * Builds one self-contained HTML page from a template, the drawing library, its notices and the
 * data of a surface. The data travels in two forms: pageData describes it as JSON, while the large
 * arrays are registered with Blocks, which gives back a number for the JSON to name each by.
 * Blocks keeps references and encodes the arrays only when the page is written, so pageData has to
 * run first and the ViewData has to outlive the writing. writeViewPage puts the pieces out in
 * template order and commits the file once all of them are written.
 */
#include "host/cli/view_page.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

#include "core/base64_groups.h"
#include "core/binary_file.h"
#include "host/cli/plugin_loader.h"
#include "host/cli/shown_fields.h"

namespace varnel_cli {
namespace {

// Where the template takes the library and the data.
constexpr const char* kLibraryMark = "<!--varnel:library-->";
constexpr const char* kDataMark = "<!--varnel:data-->";
// A template without this mark is accepted, while the other two must both be there.
constexpr const char* kNoticesMark = "<!--varnel:notices-->";

// Also the file by which viewAssetsFolder recognises an installed folder.
constexpr const char* kTemplateName = "view_page.html";
constexpr const char* kLibraryName = "niivue.js";
constexpr const char* kNoticesName = "NOTICES.txt";

// The magic number and scalar flag of the drawing library's own mesh format,
// whose header-only form carries per-vertex values.
constexpr uint16_t kLayerMagic = 23117;
constexpr uint16_t kLayerScalars = 8;

bool readWhole(const std::filesystem::path& path, std::string& text) {
  // Binary mode keeps the bytes as they are, without line-end translation. An empty file counts as
  // read.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Base64 of the bytes written to it, straight into the page.
class Base64Writer {
 public:
  // Holds a reference, so the file writer must outlive it. One object encodes one block: any
  // number of puts, then finish once.
  explicit Base64Writer(varnel::AtomicFileWriter& out) : out_(out) {}

  // Base64 turns three bytes into four digits, so a put of two or four bytes does not end on a
  // group; `groups_` carries the remainder from call to call. A failed write is not reported here
  // but by finish.
  void put(const void* data, size_t bytes) {
    const size_t used = text_.size();
    text_.resize(used + varnel::Base64Groups::digitsFor(bytes));
    char* end = groups_.put(static_cast<const unsigned char*>(data), bytes, &text_[used]);
    // The text was first grown to the room the digits may need; this cuts it to what was written.
    text_.resize(static_cast<size_t>(end - text_.data()));
    if (text_.size() >= kChunk) flush();
  }
  void putUint16(uint16_t value) {
    const unsigned char b[2] = {static_cast<unsigned char>(value & 0xFF),
                                static_cast<unsigned char>(value >> 8)};
    put(b, 2);
  }
  // Shifts fix the byte order as little-endian on any machine: 163842, or 0x00028002, goes out as
  // 02 80 02 00.
  void putUint32(uint32_t value) {
    unsigned char b[4];
    for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
    put(b, 4);
  }
  void putFloats(const std::vector<float>& values) {
    for (float value : values) {
      uint32_t bits = 0;
      // Copies the bit pattern, which a cast would turn into a rounded integer; it needs a float
      // of four bytes.
      std::memcpy(&bits, &value, sizeof bits);
      putUint32(bits);
    }
  }
  // Writes the last, incomplete group and what is still buffered. Without this call the end of the
  // block would be missing.
  bool finish() {
    char last[4];
    text_.append(last, static_cast<size_t>(groups_.finish(last) - last));
    flush();
    return ok_;
  }

 private:
  void flush() {
    // One failed write leaves `ok_` false for good. The buffer is emptied either way, so it does
    // not grow after a failure.
    if (!text_.empty() && !out_.writeBytes(text_.data(), text_.size())) ok_ = false;
    text_.clear();
  }

  // Digits gathered before they go to the file, so that four-byte puts do not each cause a write.
  static constexpr size_t kChunk = size_t{1} << 16;
  varnel::AtomicFileWriter& out_;
  varnel::Base64Groups groups_;
  std::string text_;
  bool ok_ = true;
};

Shown colour(const ViewColour& c) {
  Shown s = Shown::list();
  s.append(Shown::integer(c.red));
  s.append(Shown::integer(c.green));
  s.append(Shown::integer(c.blue));
  return s;
}

// The page's blocks of values, each in a script element of its own, named in
// the page's data by number.
class Blocks {
 public:
  // A block of the mesh's points or triangles, as little-endian numbers.
  Shown points(const std::vector<float>& values) {
    // The vector is captured by reference and read only in write(); it must still exist and be
    // unchanged then.
    return add([&values](Base64Writer& w) { w.putFloats(values); });
  }
  Shown triangles(const std::vector<uint32_t>& values) {
    return add([&values](Base64Writer& w) {
      for (uint32_t v : values) w.putUint32(v);
    });
  }
  Shown bytes(const std::vector<uint8_t>& values) {
    return add([&values](Base64Writer& w) { w.put(values.data(), values.size()); });
  }
  // A layer of `vertexCount` values per frame, in the form the library's
  // layers are read from.
  Shown layer(const std::vector<float>& values, int32_t vertexCount) {
    // The header takes 16 bytes: two 16-bit and three 32-bit numbers. The frame count is not among
    // them; it follows from the number of values divided by `vertexCount`, which is captured by
    // value because the parameter is gone when this runs.
    return add([&values, vertexCount](Base64Writer& w) {
      w.putUint16(kLayerMagic);
      w.putUint16(kLayerScalars);
      w.putUint32(0);
      w.putUint32(static_cast<uint32_t>(vertexCount));
      w.putUint32(0);
      w.putFloats(values);
    });
  }

  // Block ids count from 0 in the order of adding, matching the numbers add() gave out. Each block
  // gets its own encoder, so it can be decoded alone. Base64 has no "<", so the digits cannot end
  // the script element.
  bool write(varnel::AtomicFileWriter& out) const {
    for (size_t i = 0; i < writers_.size(); ++i) {
      const std::string open = "<script type=\"application/octet-stream\" id=\"varnel-block-" +
                               std::to_string(i) + "\">";
      const std::string close = "</script>\n";
      if (!out.writeBytes(open.data(), open.size())) return false;
      Base64Writer base64(out);
      writers_[i](base64);
      if (!base64.finish() || !out.writeBytes(close.data(), close.size())) return false;
    }
    return true;
  }

 private:
  using Writer = std::function<void(Base64Writer&)>;
  // The number returned is the writer's place in the list, so writers must not be removed or
  // reordered once the JSON names them.
  Shown add(Writer writer) {
    writers_.push_back(std::move(writer));
    return Shown::integer(static_cast<int64_t>(writers_.size() - 1));
  }
  std::vector<Writer> writers_;
};

float minimumOf(const std::vector<float>& values) {
  // Starting from the first value rather than 0 gives the true minimum of a layer above zero: 2
  // and 5 give 2. No values give 0.
  float m = values.empty() ? 0.0f : values[0];
  for (float v : values) m = v < m ? v : m;
  return m;
}

float maximumOf(const std::vector<float>& values) {
  float m = values.empty() ? 0.0f : values[0];
  for (float v : values) m = v > m ? v : m;
  return m;
}

// Adds the fields maps and time courses share to `group` and hands it back for the caller to add
// its own. The minimum and maximum cover the frames kept, which may be fewer than `framesInFile`.
// Without values there is no "layer" field.
Shown framesData(const ViewFrames& f, int32_t vertexCount, Blocks& blocks, Shown group) {
  group.add("file", Shown::text(f.file));
  group.add("framesInFile", Shown::integer(f.framesInFile));
  group.add("minimum", Shown::number(minimumOf(f.values)));
  group.add("maximum", Shown::number(maximumOf(f.values)));
  if (!f.values.empty()) group.add("layer", blocks.layer(f.values, vertexCount));
  return group;
}

Shown pageData(const ViewData& data, Blocks& blocks) {
  const ViewSurface& surface = data.surface;
  Shown page = Shown::group();
  // Each reference from add or append is finished with before its parent gets another entry, so
  // the code does not depend on earlier entries staying in place. Keep that order when adding
  // fields.
  Shown& s = page.add("surface", Shown::group());
  s.add("file", Shown::text(surface.file));
  s.add("vertexCount", Shown::integer(surface.vertexCount));
  // Indices lie flat, three to a triangle: 6 indices are 2 triangles.
  s.add("triangleCount", Shown::integer(static_cast<int64_t>(surface.triangles.size() / 3)));
  s.add("points", blocks.points(surface.points));
  s.add("triangles", blocks.triangles(surface.triangles));
  // With colours the surface takes blocks 0, 1 and 2, and the first layer is block 3; without them
  // the field is absent and the first layer is block 2.
  if (!surface.colours.empty()) s.add("colours", blocks.bytes(surface.colours));

  Shown& maps = page.add("maps", Shown::list());
  for (const ViewMaps& file : data.maps) {
    Shown entry = framesData(file, surface.vertexCount, blocks, Shown::group());
    Shown& list = entry.add("maps", Shown::list());
    for (const ViewMap& m : file.maps) {
      Shown& map = list.append(Shown::group());
      map.add("name", Shown::text(m.name));
      map.add("statistic", Shown::text(m.statistic));
      map.add("parameterCount", Shown::integer(m.parameterCount));
      map.add("df1", Shown::integer(m.df1));
      map.add("df2", Shown::integer(m.df2));
      map.add("thresholdMin", Shown::number(m.thresholdMin));
      map.add("thresholdMax", Shown::number(m.thresholdMax));
      map.add("critical", colour(m.critical));
      map.add("maximum", colour(m.maximum));
      map.add("criticalNegative", colour(m.criticalNegative));
      map.add("maximumNegative", colour(m.maximumNegative));
    }
    maps.append(std::move(entry));
  }
  Shown& courses = page.add("timeCourses", Shown::list());
  for (const ViewTimeCourse& course : data.timeCourses) {
    Shown entry = framesData(course, surface.vertexCount, blocks, Shown::group());
    entry.add("tr", Shown::number(course.tr));
    courses.append(std::move(entry));
  }
  Shown& patchFiles = page.add("patches", Shown::list());
  for (const ViewPatches& file : data.patches) {
    Shown& entry = patchFiles.append(Shown::group());
    entry.add("file", Shown::text(file.file));
    // Labels hold one number per vertex, so this is a layer of a single frame.
    entry.add("layer", blocks.layer(file.labels, surface.vertexCount));
    Shown& list = entry.add("patches", Shown::list());
    for (const ViewPatch& p : file.patches) {
      Shown& patch = list.append(Shown::group());
      patch.add("name", Shown::text(p.name));
      patch.add("colour", colour(p.colour));
      patch.add("vertexCount", Shown::integer(p.vertexCount));
    }
  }
  Shown& notices = page.add("notices", Shown::list());
  for (const std::string& notice : data.notices) notices.append(Shown::text(notice));
  return page;
}

// JSON inside a script element: a "<" only ever stands in a text, where its
// escape keeps "</script>" from ending the element.
std::string scriptJson(const Shown& value) {
  std::ostringstream json;
  value.writeJson(json, 0);
  std::string out;
  for (char c : json.str()) {
    if (c == '<') {
      out += "\\u003c";
    } else {
      out += c;
    }
  }
  return out;
}

// Text inside an element, as HTML reads it back.
std::string htmlText(const std::string& text) {
  std::string out;
  // One pass over the input, so the ampersand of an inserted entity is not itself replaced.
  for (char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// Tries the installed layout first, with the assets beside the command's own folder, then the one
// below that folder. The second is returned without a check; writeViewPage reports what it lacks.
std::string viewAssetsFolder() {
  const std::filesystem::path dir = commandFolder();
  std::error_code error;
  const std::filesystem::path installed = dir / ".." / "share" / "varnel" / "view";
  // With the error code, a lookup that fails counts as not found instead of throwing.
  if (std::filesystem::exists(installed / kTemplateName, error))
    return installed.lexically_normal().string();
  return (dir / "share" / "varnel" / "view").string();
}

bool writeViewPage(const ViewData& data, const std::string& assets, const std::string& path,
                   std::string& problem) {
  const std::filesystem::path folder(assets);
  std::string page, library, notices;
  // All three are read before the output is opened, so a missing one leaves an earlier page
  // untouched.
  if (!readWhole(folder / kTemplateName, page) || !readWhole(folder / kLibraryName, library) ||
      !readWhole(folder / kNoticesName, notices)) {
    problem = "the page's template, library and notices are not all in " + assets +
              " (build or install varnel again)";
    return false;
  }
  // The page carries the library, so it carries the library's notices too.
  const size_t noticesAt = page.find(kNoticesMark);
  // Done before the other marks are looked up, because the insertion shifts what follows. The
  // escaped notices contain no "<" and so cannot bring in a mark of their own.
  if (noticesAt != std::string::npos)
    page.replace(noticesAt, std::strlen(kNoticesMark), htmlText(notices));
  const size_t libraryAt = page.find(kLibraryMark);
  const size_t dataAt = page.find(kDataMark);
  // The order matters as well: the text between the marks is cut out by an unsigned subtraction,
  // which would wrap if the data mark came first. With the 21-character library mark at 100 and
  // the data mark at 150, the middle starts at 121 and is 29 long.
  if (libraryAt == std::string::npos || dataAt == std::string::npos || dataAt < libraryAt) {
    problem = "the page template in " + assets + " is damaged (build or install varnel again)";
    return false;
  }

  Blocks blocks;
  // Registers the blocks as it builds the JSON, so it must come before `blocks.write`.
  const std::string json = scriptJson(pageData(data, blocks));
  // Cleared so that a number found after a failure does not stem from an earlier call.
  errno = 0;
  varnel::AtomicFileWriter out(path);
  auto write = [&out](const std::string& text) { return out.writeBytes(text.data(), text.size()); };
  // The chain stops at the first failed write. The library goes out as a piece of its own and is
  // not searched, so text in it that looks like a mark does no harm.
  bool ok = out.isOpen() && write(page.substr(0, libraryAt)) && write("<script>") &&
            write(library) && write("</script>") &&
            write(page.substr(libraryAt + std::strlen(kLibraryMark),
                              dataAt - libraryAt - std::strlen(kLibraryMark))) &&
            write("<script type=\"application/json\" id=\"varnel-data\">") && write(json) &&
            write("</script>\n") && blocks.write(out) &&
            write(page.substr(dataAt + std::strlen(kDataMark)));
  // Reached with `ok` still true only after every piece is written, so a partial page is not
  // committed.
  ok = ok && out.commit();
  if (!ok) {
    // Taken before the message is built, since building it may change errno.
    const int error = errno;
    problem = "cannot write the page " + path + ": " +
              (error != 0 ? std::strerror(error) : "the write did not complete");
    return false;
  }
  return true;
}

}  // namespace varnel_cli
