/*
 * Receives the host's calls: initPlugin binds the host callbacks and checks the host's version,
 * and execute then runs one command. The command and its options are not arguments but are read by
 * name through the host's parameter callbacks; each run function collects its own set and hands it
 * to a dispatcher. When a command returns false, the reason of a failed write can go back to the
 * caller through parameters. Both entry points catch exceptions, so that none crosses into the
 * host.
 */
#include "plugin/giftiplugin.h"

#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/failure_texts.h"
#include "core/output_naming.h"
#include "core/text_format.h"
#include "core/varnel_parameters.h"
#include "core/write_failure.h"
#include "gifti/gifti_encoding.h"
#include "gifti/gifti_image.h"
#include "hostapi/host_callbacks.h"
#include "hostapi/output_folder_parameter.h"
#include "plugin/export_dispatcher.h"
#include "plugin/import_dispatcher.h"
#include "plugin/plugin_texts.h"
#include "plugin/print_dispatcher.h"
#include "plugin/version_gate.h"

namespace varnel {

bool versionAtLeast(int32_t major, int32_t minor, int32_t release, int32_t wantMajor,
                    int32_t wantMinor, int32_t wantRelease) {
  // The first part that differs decides: 2.3.0 against a wanted 2.2.5 passes on the minor part,
  // without a look at the release.
  if (major != wantMajor) return major > wantMajor;
  if (minor != wantMinor) return minor > wantMinor;
  return release >= wantRelease;
}

namespace {

// The host fills the command buffer without knowing its size.
constexpr size_t kCommandBufferSize = 112;

bool flag(const char* name) { return ktGetIntParameter(name) != 0; }

// A text parameter; empty for one the host does not know.
std::string text(const char* name) {
  char buffer[kCommandBufferSize] = {};
  ktGetStringParameter(name, buffer);
  // Ends the text within the buffer even if the host filled every byte, so at most 111 characters
  // are kept.
  buffer[kCommandBufferSize - 1] = '\0';
  return buffer;
}

bool runPrint() {
  const int fileTypeId = ktGetIntParameter("FileTypeId");
  const bool toLog = flag("PrintToLog");
  const bool toFile = flag("PrintToFile");
  const bool fromFile = !flag("UseCurrentFile");
  return printHeader(fileTypeId, fromFile, toFile, toLog);
}

bool runImport() {
  const int fileTypeId = ktGetIntParameter("FileTypeId");
  const bool printToLogtab = flag("PrintToLogtab");
  const bool openInHost = flag("OpenInARKT");
  const bool reverseWinding = flag("ReverseWinding");
  const bool addColorsFile = flag("AddColorsFile");
  return importFromGifti(fileTypeId, printToLogtab, openInHost, reverseWinding, addColorsFile);
}

bool runExport() {
  const int fileTypeId = ktGetIntParameter("FileTypeId");
  const bool binary = flag("DoBinaryExport");
  const bool useCurrent = flag("UseCurrentFile");
  const bool colors = flag("DoExportColors");
  const int encodingValue = ktGetIntParameter(kExportEncodingParameter);
  // A number that stands for no encoding ends the command here, before a file dialog can open.
  const std::optional<GiftiEncoding> encoding = encodingOfParameter(encodingValue);
  if (!encoding) {
    ktLogText(formatText(failureFormat(Failure::UnknownExportEncoding), encodingValue,
                         kExportEncodingParameter, encodingParameterValues().c_str()));
    return false;
  }
  // The host sends none of these; varnel does, for pipelines.
  ExportChoices choices;
  choices.structure = text(kStructureParameter);
  choices.denseLabels = flag(kDenseLabelsParameter);
  choices.timeSeriesSuffix = text(kTimeSeriesSuffixParameter);
  return exportToGifti(fileTypeId, useCurrent, binary, colors, *encoding, choices);
}

// The folder the outputs go to; false, after saying so, when the text may
// have been cut.
bool readOutputFolder(std::string& folder) {
  std::vector<char> buffer(kOutputFolderCapacity, '\0');
  ktGetStringParameter(kOutputFolderParameter, buffer.data());
  buffer.back() = '\0';
  folder = buffer.data();
  if (folder.size() <= kLongestOutputFolder) return true;
  ktLogText(formatText(failureFormat(Failure::OutputFolderTooLong),
                       static_cast<int>(kLongestOutputFolder)));
  return false;
}

bool runCommand() {
  ktLogText(formatText("Varnel %s is running!", kPluginVersion));
  char command[kCommandBufferSize] = {};
  ktGetStringParameter("Command", command);
  command[kCommandBufferSize - 1] = '\0';
  ktLogText(formatText("Command received: %s", command));
  std::string folder;
  if (!readOutputFolder(folder)) return false;
  // Needs a name: the object then lives until this function returns and spans the whole command,
  // where an unnamed temporary would be gone before the command ran.
  const OutputFolderScope outputs(folder);
  if (std::strcmp(command, "Import") == 0) return runImport();
  if (std::strcmp(command, "Export") == 0) return runExport();
  if (std::strcmp(command, "Print") == 0) return runPrint();
  ktLogText(formatText(failureFormat(Failure::UnknownCommand), command));
  // An unknown command is logged yet counts as done, so execute does not go on to hand over a
  // write failure.
  return true;
}

void reportFailure(const char* what) {
  ktLogText(formatText(failureFormat(Failure::InternalError), what));
}

// A failed write's reason, to a command that asked for it.
void handOverWriteFailure() {
  const std::optional<WriteFailure> failure = takeWriteFailure();
  if (!failure || ktGetIntParameter(kNameWriteFailureParameter) == 0) return;
  ktSetStringParameter(kWriteFailureTargetParameter, failure->target.c_str());
  ktSetStringParameter(kWriteFailureReasonParameter, failure->reason.c_str());
}

}  // namespace
}  // namespace varnel

using namespace varnel;

giftiplugin::giftiplugin() = default;
giftiplugin::~giftiplugin() = default;

bool giftiplugin::initPlugin() {
  try {
    // Cleared first, so that a repeated call that fails leaves execute refusing to run.
    initialized = false;
    quietGiftiLibrary();
    // Has to precede the version query and the message box, which are themselves calls to the
    // host.
    if (!bindHostCallbacks()) return false;
    // Zeros make a host that fills in nothing count as 0.0.0, which the check against 2.2.0 turns
    // away.
    int major = 0, minor = 0, release = 0;
    ktGetVersionOfArdanisKT(&major, &minor, &release);
    if (!versionAtLeast(major, minor, release, 2, 2, 0)) {
      ktMessageBox(failureFormat(Failure::HostTooOld));
      return false;
    }
    initialized = true;
    return true;
  } catch (...) {
    initialized = false;
    return false;
  }
}

bool giftiplugin::execute() {
  if (!initialized) return false;
  try {
    // The result is dropped on purpose: a failure left by an earlier command must not be reported
    // as this one's.
    takeWriteFailure();
    const bool done = runCommand();
    if (!done) handOverWriteFailure();
    return done;
  } catch (const std::exception& error) {
    // An exception ends in the log and a false result; the write failure is not handed over on
    // this path.
    reportFailure(error.what());
  } catch (...) {
    reportFailure("unknown");
  }
  return false;
}
