/*
 * Finds DataArray attribute values that have to read differently and writes a copy of the file
 * with just those bytes exchanged. findAttributeFixes() first searches the raw bytes for telltale
 * text and only then parses with expat, whose startElement() handler collects a TagFix for each
 * affected tag in a ScanState. The parser tells where a tag lies but not where its values are, so
 * replacementsOf() reads each tag again to find them. The replacements come out in file order,
 * which writeFixedCopy() needs because it goes through the file once, front to back.
 */
#include "gifti/gifti_attribute_fixes.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "core/text_format.h"
#include "gifti/gifti_external_data.h"

namespace varnel {
namespace {

// Also the most that XML_Parse gets in one call, so it has to fit an int.
constexpr size_t kChunk = 1 << 20;

// What gifticlib 1.08 and earlier wrote, in the names it knows today.
const std::map<std::string_view, const char*> kLegacyEncodings = {
    {"GIFTI_ENCODING_ASCII", "ASCII"},
    {"GIFTI_ENCODING_B64BIN", "Base64Binary"},
    {"GIFTI_ENCODING_B64GZ", "GZipBase64Binary"},
    {"GIFTI_ENCODING_EXTBIN", "ExternalFileBinary"},
};
const std::map<std::string_view, const char*> kLegacyEndians = {
    {"GIFTI_ENDIAN_BIG", "BigEndian"},
    {"GIFTI_ENDIAN_LITTLE", "LittleEndian"},
};
constexpr std::string_view kExternalEncoding = "ExternalFileBinary";

struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file != nullptr) std::fclose(file);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Whether the file holds any text that a fix could concern. A character
// reference ("&#") could spell one in disguise, so it counts as well.
bool mentionsFixableText(const std::string& path) {
  // "GIFTI_EN" begins all the legacy encoding and endian names, so one needle covers both tables.
  // A new table entry that starts otherwise needs a needle of its own, or its files are never
  // parsed.
  static const std::array<std::string_view, 3> kNeedles = {"GIFTI_EN", kExternalEncoding, "&#"};
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return true;  // let the parse say what is wrong
  // Each chunk is searched with the end of the one before, for a needle cut in two.
  constexpr size_t kOverlap = 32;
  std::vector<char> buffer(kOverlap + kChunk);
  size_t kept = 0;
  size_t got = 0;
  while ((got = std::fread(buffer.data() + kept, 1, kChunk, file.get())) > 0) {
    const std::string_view text(buffer.data(), kept + got);
    for (std::string_view needle : kNeedles) {
      if (text.find(needle) != std::string_view::npos) return true;
    }
    kept = std::min(kOverlap, text.size());
    // The next read lands behind the kept tail. The 32 bytes exceed the longest needle, which has
    // 18, so a needle cut by a chunk border is whole in the next round. After a short read the two
    // ranges can overlap, hence memmove.
    std::memmove(buffer.data(), text.data() + text.size() - kept, kept);
  }
  // A read error counts as a hit, so the caller goes on to the parse, which can report it.
  return std::ferror(file.get()) != 0;
}

// A DataArray start tag that needs a fix, as the parser saw it.
struct TagFix {
  int array = 0;
  uint64_t offset = 0;  // of the tag's '<'
  uint64_t length = 0;
  std::map<std::string, std::string> values;  // attribute -> replacement text
  std::optional<std::string> externalName;    // as written, when it is replaced
};

// Handed to startElement() as expat's user data. The parser is borrowed, just to ask for the
// position of the current tag, and tags grows in document order.
struct ScanState {
  std::string giftiPath;
  XML_Parser parser = nullptr;
  int arrays = 0;
  std::vector<TagFix> tags;
};

// Both kinds of quote are escaped because the text is put between the quotes already in the file,
// which may be either.
std::string escapeAttribute(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void XMLCALL startElement(void* data, const XML_Char* name, const XML_Char** attributes) {
  ScanState& state = *static_cast<ScanState*>(data);
  if (std::strcmp(name, "DataArray") != 0) return;
  // Counted before any early return, so the index is the array's place among all DataArray
  // elements, whether or not it needs a fix.
  const int array = state.arrays++;
  std::map<std::string, std::string> given;
  for (const XML_Char** a = attributes; a[0] != nullptr && a[1] != nullptr; a += 2)
    given[a[0]] = a[1];

  TagFix fix;
  fix.array = array;
  // A missing attribute gives an empty string here, which matches no legacy name.
  std::string encoding = given["Encoding"];
  if (const auto legacy = kLegacyEncodings.find(encoding); legacy != kLegacyEncodings.end()) {
    fix.values["Encoding"] = legacy->second;
    // The test for an external file below must see today's name, so that an array written with
    // GIFTI_ENCODING_EXTBIN gets its file name resolved too.
    encoding = legacy->second;
  }
  if (const auto legacy = kLegacyEndians.find(given["Endian"]); legacy != kLegacyEndians.end())
    fix.values["Endian"] = legacy->second;
  const auto external = given.find("ExternalFileName");
  if (encoding == kExternalEncoding && external != given.end() && !external->second.empty() &&
      !std::filesystem::path(external->second).is_absolute()) {
    fix.values["ExternalFileName"] =
        escapeAttribute(resolveExternalFileName(state.giftiPath, external->second));
    fix.externalName = external->second;
  }
  if (fix.values.empty()) return;
  fix.offset = static_cast<uint64_t>(XML_GetCurrentByteIndex(state.parser));
  fix.length = static_cast<uint64_t>(XML_GetCurrentByteCount(state.parser));
  state.tags.push_back(std::move(fix));
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The value ranges of the attributes of one start tag, by attribute name,
// relative to the tag; false when the tag is not one start tag.
bool attributeRanges(const std::string& tag,
                     std::map<std::string, std::pair<size_t, size_t>>& ranges) {
  size_t at = 0;
  if (tag.empty() || tag[at++] != '<') return false;
  while (at < tag.size() && !isSpace(tag[at]) && tag[at] != '>' && tag[at] != '/') ++at;
  while (true) {
    while (at < tag.size() && isSpace(tag[at])) ++at;
    if (at >= tag.size()) return false;
    // A quoted value is skipped whole further down, so a ">" inside one does not end the tag here.
    if (tag[at] == '>' || tag[at] == '/') return true;
    const size_t nameStart = at;
    while (at < tag.size() && !isSpace(tag[at]) && tag[at] != '=') ++at;
    const std::string name = tag.substr(nameStart, at - nameStart);
    while (at < tag.size() && isSpace(tag[at])) ++at;
    if (at >= tag.size() || tag[at++] != '=') return false;
    while (at < tag.size() && isSpace(tag[at])) ++at;
    if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) return false;
    // The value runs to the same kind of quote that opened it; the other kind may stand inside.
    const char quote = tag[at++];
    const size_t valueStart = at;
    while (at < tag.size() && tag[at] != quote) ++at;
    if (at >= tag.size()) return false;
    // In <A b="cd"> the value of b starts at 6 and is 2 long, quotes excluded.
    ranges[name] = {valueStart, at - valueStart};
    ++at;
  }
}

// Turns the fixes of the tags into byte replacements, reading each tag back.
bool replacementsOf(const std::string& path, const std::vector<TagFix>& tags,
                    AttributeFixes& fixes) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  for (const TagFix& fix : tags) {
    std::string tag(fix.length, '\0');
    // fseek takes a long, so an offset beyond its range is refused rather than cut. expat reports
    // a length of zero for a tag that comes from an internal entity, which has no bytes of its own
    // to replace.
    if (fix.length == 0 || fix.offset > static_cast<uint64_t>(LONG_MAX) ||
        std::fseek(file.get(), static_cast<long>(fix.offset), SEEK_SET) != 0 ||
        std::fread(tag.data(), 1, tag.size(), file.get()) != tag.size()) {
      return false;
    }
    std::map<std::string, std::pair<size_t, size_t>> ranges;
    if (!attributeRanges(tag, ranges)) return false;
    std::vector<AttributeReplacement> ofTag;
    for (const auto& [name, text] : fix.values) {
      const auto range = ranges.find(name);
      if (range == ranges.end()) return false;
      // From the tag to the file: a value at 6 in a tag at 500 is replaced at 506.
      ofTag.push_back({fix.offset + range->second.first, range->second.second, text});
    }
    // The map yields the values by attribute name, not by place. Sorting within the tag is enough,
    // since the tags themselves are already in file order.
    std::sort(ofTag.begin(), ofTag.end(),
              [](const auto& a, const auto& b) { return a.offset < b.offset; });
    fixes.replacements.insert(fixes.replacements.end(), ofTag.begin(), ofTag.end());
    if (fix.externalName) fixes.externalNames.emplace_back(fix.array, *fix.externalName);
  }
  return true;
}

}  // namespace

std::string resolveExternalFileName(const std::string& giftiPath, const std::string& name) {
  // The rewritten copy lives elsewhere, so a name beside the .gii must become absolute.
  const std::string beside = externalDataPath(giftiPath, name);
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::absolute(beside, error);
  return error ? beside : resolved.string();
}

bool findAttributeFixes(const std::string& path, AttributeFixes& fixes, std::string& problem) {
  // Cleared first, so the early return below means that there is nothing to fix, even when the
  // caller reuses the object.
  fixes = AttributeFixes();
  if (!mentionsFixableText(path)) return true;

  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                      XML_ParserFree);
  File file(std::fopen(path.c_str(), "rb"));
  if (!parser || !file) {
    problem = "it cannot be opened";
    return false;
  }
  ScanState state;
  state.giftiPath = path;
  state.parser = parser.get();
  XML_SetUserData(parser.get(), &state);
  XML_SetStartElementHandler(parser.get(), startElement);
  std::vector<char> chunk(kChunk);
  bool last = false;
  while (!last) {
    const size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
    if (std::ferror(file.get())) {
      problem = "it cannot be read";
      return false;
    }
    // A short read marks the end of the file. If the size is an exact multiple of the chunk, one
    // more read gets 0 bytes and still gives expat its final call, without which an unclosed
    // document would go unnoticed.
    last = got < chunk.size();
    if (XML_Parse(parser.get(), chunk.data(), static_cast<int>(got), last) != XML_STATUS_OK) {
      problem = formatText("no well-formed XML (line %lu: %s)",
                           static_cast<unsigned long>(XML_GetCurrentLineNumber(parser.get())),
                           XML_ErrorString(XML_GetErrorCode(parser.get())));
      return false;
    }
  }
  if (!replacementsOf(path, state.tags, fixes)) {
    // Replacements gathered before the failing tag are dropped, so no caller can apply half a set.
    fixes = AttributeFixes();
    problem = "the attributes of a DataArray cannot be read back";
    return false;
  }
  return true;
}

bool writeFixedCopy(const std::string& path, const AttributeFixes& fixes, const std::string& copy) {
  File in(std::fopen(path.c_str(), "rb"));
  // "x": never write through a file that is already there.
  File out(std::fopen(copy.c_str(), "wbx"));
  if (!in || !out) return false;
  std::vector<char> chunk(kChunk);
  uint64_t position = 0;
  // Copies the bytes up to `end` (or to the end of the file).
  auto copyUpTo = [&](std::optional<uint64_t> end) {
    while (!end || position < *end) {
      const size_t want =
          end ? static_cast<size_t>(std::min<uint64_t>(chunk.size(), *end - position))
              : chunk.size();
      const size_t got = std::fread(chunk.data(), 1, want, in.get());
      if (got > 0 && std::fwrite(chunk.data(), 1, got, out.get()) != got) return false;
      position += got;
      // Running out of bytes is the normal end only when copying the rest of the file. Ahead of a
      // replacement it means the file is shorter than the offsets say.
      if (got < want) return !end && std::ferror(in.get()) == 0;
    }
    return true;
  };
  for (const AttributeReplacement& r : fixes.replacements) {
    // An offset behind the position means unsorted or overlapping replacements. Otherwise, for
    // offset 100 and length 20, bytes up to 99 are copied, the new text is written and reading
    // resumes at 120.
    if (r.offset < position || !copyUpTo(r.offset) ||
        std::fwrite(r.text.data(), 1, r.text.size(), out.get()) != r.text.size() ||
        std::fseek(in.get(), static_cast<long>(r.offset + r.length), SEEK_SET) != 0) {
      return false;
    }
    position = r.offset + r.length;
  }
  if (!copyUpTo(std::nullopt)) return false;
  // Closing writes out what is still buffered, so a full disk may show only here. release() keeps
  // FileCloser from closing the file a second time.
  return std::fclose(out.release()) == 0;
}

}  // namespace varnel
