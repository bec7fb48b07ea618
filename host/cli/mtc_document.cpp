/*
 * Gives time courses their row among the host kinds: how the host opens one, how its fields are
 * shown and how it becomes part of a view. A file is read through readTimeCourseFile for showing
 * and for viewing alike, so both report the same problems, while a GIFTI image is first turned
 * into the same MTCFile. Both ways to a view end in timeCourseOf. Opening throws a UsageError on
 * failure; showing and viewing return false with `problem` filled in.
 */
#include <string>
#include <vector>

#include "core/file_kinds.h"
#include "host/cli/cli_options.h"
#include "host/cli/dialog_file.h"
#include "host/cli/host_documents.h"
#include "host/cli/host_kinds.h"
#include "host/stand_in/ardanis_host_mtc.h"
#include "mtc/gifti_mtc_input.h"
#include "mtc/mtc_codec.h"

namespace varnel_cli {

// Linked to the surface opened before it, and loaded in memory.
void openTimeCourseDocument(const std::string& path) {
  // Comes before the host is asked, with the extension taken from the table of kinds.
  checkDialogFile(path, varnel::fileKind(varnel::kMTCFileType).extension);
  std::string error;
  if (!ardanis::openTimeCourse(path, error)) {
    throw UsageError("cannot open the time course " + path + ": " + error);
  }
}

namespace {

// Copies the header values and the kept volumes into the view's form. `framesInFile` holds the
// file's own count, so a view with fewer frames can still tell how many there were.
ViewTimeCourse timeCourseOf(const std::string& path, const varnel::MTCFile& m,
                            std::vector<std::string>& notices) {
  ViewTimeCourse course;
  course.file = path;
  course.vertexCount = m.NrOfVertices;
  course.tr = m.TR;
  course.framesInFile = m.NrOfVolumes;
  const int32_t kept = viewFramesKept(path, "volumes", m.NrOfVolumes, m.NrOfVertices, notices);
  // A negative count becomes 0 here; converted to size_t as it is, it would turn into a huge
  // length.
  const size_t n = static_cast<size_t>(m.NrOfVertices > 0 ? m.NrOfVertices : 0);
  for (int32_t v = 0; v < kept; ++v) {
    const float* values = varnel::mtcVolume(m, static_cast<size_t>(v));
    // A volume that mtcVolume does not give is left out, so `values` can hold fewer frames than
    // `kept`.
    if (values != nullptr) appendViewFrame(course.values, values, n);
  }
  return course;
}

// Read as `varnel show` and `varnel view` read it.
bool readTimeCourseFile(const std::string& path, varnel::MTCFile& m, std::string& problem) {
  // The switch has no default: a status added to MTCReadStatus needs its own case, or it would
  // pass as a success. `problem` gets a phrase without the path, which the caller has.
  switch (varnel::decodeMTCFile(path, m)) {
    case varnel::MTCReadStatus::Ok:
      break;
    case varnel::MTCReadStatus::CannotOpen:
      problem = "cannot be opened";
      return false;
    case varnel::MTCReadStatus::UnsupportedVersion:
      // The version is read from `m` although decoding failed, so decodeMTCFile has to fill it in
      // before it gives this status.
      problem = "MTC file version " + std::to_string(m.FileVersion) + " is not supported";
      return false;
    case varnel::MTCReadStatus::Unreadable:
      problem = "cannot be read: it ends early or holds an impossible count";
      return false;
  }
  return true;
}

}  // namespace

// Fields are added only once the file has been read, so a failure leaves `s` as it came.
bool showTimeCourseFile(const std::string& path, Shown& s, std::string& problem) {
  varnel::MTCFile m;
  if (!readTimeCourseFile(path, m, problem)) return false;
  s.add("FileVersion", Shown::integer(m.FileVersion));
  s.add("NrOfVertices", Shown::integer(m.NrOfVertices));
  s.add("NrOfVolumes", Shown::integer(m.NrOfVolumes));
  s.add("VTCFileName", Shown::hostText(m.VTCFileName));
  s.add("PRTFileName", Shown::hostText(m.PRTFileName));
  s.add("HRF", Shown::integer(m.HRF));
  s.add("TR", Shown::number(m.TR));
  s.add("HRFDelta", Shown::number(m.HRFDelta));
  s.add("HRFTau", Shown::number(m.HRFTau));
  s.add("SegmentSize", Shown::integer(m.SegmentSize));
  s.add("SegmentOffset", Shown::integer(m.SegmentOffset));
  s.add("HeaderFlag", Shown::integer(m.HeaderFlag));
  // The values go in through summaryOf, not one by one like the header's fields.
  s.add("Values", summaryOf(m.Data.data(), m.Data.size()));
  return true;
}

// On failure `course` is left untouched, as it is assigned after the reading succeeded.
bool viewTimeCourseFile(const std::string& path, ViewTimeCourse& course,
                        std::vector<std::string>& notices, std::string& problem) {
  varnel::MTCFile m;
  if (!readTimeCourseFile(path, m, problem)) return false;
  course = timeCourseOf(path, m, notices);
  return true;
}

// The same for a time course held in a GIFTI image: timeCourseFromImage fills an MTCFile, and
// `path` also becomes the file name the view holds.
bool viewTimeCourseImage(const gifti_image& image, const std::string& path, ViewTimeCourse& course,
                         std::vector<std::string>& notices, std::string& problem) {
  varnel::MTCFile m;
  if (!varnel::timeCourseFromImage(image, path, m, problem)) return false;
  course = timeCourseOf(path, m, notices);
  return true;
}

// Built at the first call and kept to the end of the program, so callers may hold on to the
// reference and the texts in it.
const HostKindRow& mtcHostKind() {
  static const HostKindRow row{varnel::kMTCFileType,
                               "--mtc",
                               "link a time course to it",
                               openTimeCourseDocument,
                               showTimeCourseFile,
                               [](const std::string& path, ViewInput& in,
                                  std::vector<std::string>& notices, std::string& problem) {
                                 // The optional must hold a value before it can be passed on. It
                                 // still holds one when the reading fails, so the returned false
                                 // is what tells a failure.
                                 in.timeCourse.emplace();
                                 return viewTimeCourseFile(path, *in.timeCourse, notices, problem);
                               },
                               nullptr,
                               true};
  return row;
}

}  // namespace varnel_cli
