/*
 * Finds out which output files a run wrote for one input and puts the result into JSON lines.
 * Building an OutputWatch records the state of each path the run could write, so it must exist
 * before the run starts; written() looks at the same paths again and keeps those that are new or
 * changed. recordLine turns one input's outcome into text, and writeRecordLines stores a batch of
 * such lines through an atomic writer.
 */
#include "host/cli/written_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "core/binary_file.h"
#include "core/file_kinds.h"
#include "core/output_naming.h"

namespace varnel_cli {
namespace {

// Every name the plug-in or the host gives what it makes of a path.
std::vector<std::string> possibleOutputs(const std::string& path, const std::string& folder) {
  std::vector<std::string> names;
  auto add = [&](const char* suffix) {
    const std::string name = varnel::nameInFolder(path, suffix, folder);
    // Kinds may share a suffix; a name kept twice would be reported twice by written().
    for (const std::string& known : names) {
      if (known == name) return;
    }
    names.push_back(name);
  };
  for (const varnel::FileKindNames* kind = varnel::fileKindsBegin(); kind != varnel::fileKindsEnd();
       ++kind) {
    if (kind->fileTypeId == varnel::kGiftiFileType) continue;
    add(kind->extension);
    add(kind->giftiSuffix);
  }
  add(varnel::kReportSuffix);
  add(varnel::kSurfaceColoursSuffix);
  return names;
}

void appendJsonString(std::string& out, const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  auto escape = [&](unsigned code) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xF];
  };
  out += '"';
  const size_t size = text.size();
  for (size_t i = 0; i < size;) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      escape(c);
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      // A whole, shortest-form UTF-8 sequence passes as it is.
      size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                      : c >= 0xE0 && c <= 0xEF ? 3
                      : c >= 0xF0 && c <= 0xF4 ? 4
                                               : 0;
      // The length is tested before any following byte is read, so a sequence cut off by the end
      // of the text falls through to the escape.
      if (length != 0 && i + length <= size) {
        const auto second = static_cast<unsigned char>(text[i + 1]);
        bool valid = (second & 0xC0) == 0x80;
        // A second byte under 0xA0 after 0xE0, or under 0x90 after 0xF0, would be an overlong
        // form; 0x90 or more after 0xF4 would pass U+10FFFF.
        if (c == 0xE0) valid = valid && second >= 0xA0;
        if (c == 0xED) valid = valid && second < 0xA0;  // no surrogates
        if (c == 0xF0) valid = valid && second >= 0x90;
        if (c == 0xF4) valid = valid && second < 0x90;
        for (size_t k = 2; k < length; ++k) {
          valid = valid && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (valid) {
          out.append(text, i, length);
          i += length;
          continue;
        }
      }
      escape(0xDC00 + c);
      ++i;
    }
  }
  out += '"';
}

}  // namespace

OutputWatch::Seen OutputWatch::look(const std::string& path) {
  Seen seen;
  seen.path = path;
  std::error_code error;
  const auto modified = std::filesystem::last_write_time(path, error);
  // A path whose time cannot be read counts as absent.
  if (error) return seen;
  seen.present = true;
  seen.modified = static_cast<long long>(modified.time_since_epoch().count());
#ifndef _WIN32
  // Where this is not compiled in, or stat fails, both numbers stay 0 and the comparison rests on
  // presence and time.
  struct stat status;
  if (stat(path.c_str(), &status) == 0) {
    seen.device = static_cast<unsigned long long>(status.st_dev);
    seen.inode = static_cast<unsigned long long>(status.st_ino);
  }
#endif
  return seen;
}

OutputWatch::OutputWatch(const std::string& input, const std::string& folder) {
  for (const std::string& path : possibleOutputs(input, folder)) before_.push_back(look(path));
}

std::vector<std::string> OutputWatch::written() const {
  std::vector<std::string> paths;
  for (const Seen& old : before_) {
    const Seen now = look(old.path);
    // An output that was there before and is gone now was not written.
    if (!now.present) continue;
    // The inode shows a file renamed into place even when both times fall on the same clock tick.
    if (!old.present || now.device != old.device || now.inode != old.inode ||
        now.modified != old.modified) {
      paths.push_back(old.path);
    }
  }
  return paths;
}

std::string recordLine(const FileRecord& record) {
  std::string line = "{\"input\": ";
  appendJsonString(line, record.input);
  line += ", \"status\": ";
  // A non-empty unfinished text wins over ok, and it also suppresses the reason below.
  appendJsonString(line, !record.unfinished.empty() ? record.unfinished
                         : record.ok                ? std::string("ok")
                                                    : std::string("failed"));
  // A failure without a reason of its own is said to have failed.
  if (!record.ok && record.unfinished.empty()) {
    line += ", \"reason\": ";
    appendJsonString(line, record.reason.empty() ? std::string("failed") : record.reason);
  }
  line += ", \"written\": [";
  for (size_t i = 0; i < record.written.size(); ++i) {
    if (i > 0) line += ", ";
    appendJsonString(line, record.written[i]);
  }
  line += "]}";
  return line;
}

bool writeRecordLines(const std::string& path, const std::vector<std::string>& lines) {
  varnel::AtomicFileWriter out(path);
  for (const std::string& line : lines) {
    // Leaving before commit() means the lines written so far never become the file at path.
    if (!out.writeBytes(line.data(), line.size()) || !out.writeBytes("\n", 1)) return false;
  }
  return out.commit();
}

}  // namespace varnel_cli
