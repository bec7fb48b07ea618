#include "host/cli/command_runner.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

#include "core/file_kinds.h"
#include "core/text_format.h"
#include "gifti/gifti_read.h"
#include "host/cli/dialog_file.h"
#include "host/cli/failure_reasons.h"
#include "host/cli/file_outcomes.h"
#include "host/cli/host_documents.h"
#include "host/cli/host_output.h"
#include "host/cli/interrupt_cleanup.h"
#include "host/cli/output_folder.h"
#include "host/cli/planned_outputs.h"
#include "host/cli/progress_line.h"
#include "host/stand_in/ardanis_host.h"
#include "host/stand_in/ardanis_host_srf.h"

namespace varnel_cli {
namespace {

// FileTypeId of a FILE to print or export, from its extension; 0 with
// `problem` set when the host would not take the file.
int printOrExportType(const std::string& path, bool print, std::string& problem) {
  problem = dialogFileProblem(path, "");
  if (!problem.empty()) return 0;
  const varnel::FileKindNames* kind = varnel::hostKindOfPath(path, false);
  const varnel::FileKindNames& gifti = varnel::fileKind(varnel::kGiftiFileType);
  if (kind == nullptr && print && varnel::endsWithIgnoringCase(path, gifti.extension))
    kind = &gifti;
  if (kind == nullptr) {
    problem = path + " is not a " +
              varnel::joinedKindNames(&varnel::FileKindNames::extension, print, ", ", " or ") +
              " file";
    return 0;
  }
  return kind->fileTypeId;
}

// The import dialog's wording follows the GIFTI suffix; any .gii is taken.
int importType(const std::string& path, std::string& problem) {
  problem = dialogFileProblem(path, varnel::fileKind(varnel::kGiftiFileType).extension);
  const varnel::FileKindNames* kind = varnel::hostKindOfPath(path, true);
  return kind != nullptr ? kind->fileTypeId : varnel::kSRFFileType;
}

int currentFileTypeId(const std::string& type) {
  const varnel::FileKindNames* kind = varnel::hostKindOfWord(type);
  if (kind == nullptr) throw UsageError("unknown --type " + type);
  return kind->fileTypeId;
}

void openHostDocuments(const Options& o) {
  if (!o.surfaceFile.empty()) openSurfaceDocument(o.surfaceFile);
  if (!o.mtcFile.empty()) openTimeCourseDocument(o.mtcFile);
  if (!o.smpFile.empty()) openMapsDocument(o.smpFile);
  if (!o.poiFile.empty()) openPatchesDocument(o.poiFile);
}

// The distinct intents of a GIFTI file's arrays, by name, in file order; an
// Intent name gifticlib does not know as the file gives it.
std::vector<std::string> intentNames(const std::string& path) {
  std::vector<std::string> names;
  varnel::GiftiFileRead read;
  std::string problem;
  if (!varnel::readGiftiImage(path, varnel::GiftiReadDepth::Structure, read, problem)) return names;
  for (int i = 0; i < read.image->numDA; ++i) {
    std::string name = gifti_intent_to_string(read.image->darray[i]->intent);
    for (const varnel::GiftiUnknownIntent& unknown : read.unknownIntents) {
      if (unknown.array == i) name = unknown.name;
    }
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

bool standardInputIsTerminal() {
#ifdef _WIN32
  // _isatty is true for every character device, the NUL device too: only a
  // console is someone to ask.
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
#else
  return isatty(STDIN_FILENO) != 0;
#endif
}

std::optional<float> askOnTerminal(const std::string& prompt) {
  std::cerr << prompt << ' ' << std::flush;
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(line.c_str(), &end);
  if (line.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}

// How one command runs each of its FILEs.
struct FileRun {
  const char* doneWord;
  // The FileTypeId of a FILE; `problem` set when the host would not take it.
  std::function<int(const std::string& file, std::string& problem)> check;
  // Sets the parameters and answers of one run: the file dialogs' answers in
  // the order they are asked, the FILE first, as the plug-in is given them.
  std::function<void(int fileTypeId, const std::vector<std::string>& answers)> prepare;
  // After a run that succeeded.
  std::function<void()> after;
};

class Session {
 public:
  Session(const Options& options, LoadedPlugin& plugin) : o_(options), plugin_(plugin) {}

  int run() {
    switch (o_.command) {
      case Command::Print:
        if (o_.current) return runCurrent(&Session::setPrintParameters);
        return runFiles({"reported",
                         [](const std::string& file, std::string& problem) {
                           return printOrExportType(file, true, problem);
                         },
                         [this](int type, const std::vector<std::string>& answers) {
                           setPrintParameters(type);
                           ardanis::queueFileAnswer(answers[0]);
                         },
                         nullptr});
      case Command::Export:
        if (o_.current) return runCurrent(&Session::setExportParameters);
        return runFiles({"converted",
                         [](const std::string& file, std::string& problem) {
                           return printOrExportType(file, false, problem);
                         },
                         [this](int type, const std::vector<std::string>& answers) {
                           setExportParameters(type);
                           ardanis::queueFileAnswer(answers[0]);
                         },
                         nullptr});
      case Command::Import:
        return runImports();
      case Command::Exec:
        return runExec();
      case Command::Help:
      case Command::Version:
      case Command::Info:
      case Command::Show:
        break;
    }
    return 0;
  }

 private:
  void setCommonParameters(const char* command, int fileTypeId) {
    ardanis::clearParameters();
    ardanis::setStringParameter("Command", command);
    ardanis::setIntParameter("FileTypeId", fileTypeId);
    ardanis::setIntParameter("UseCurrentFile", o_.current ? 1 : 0);
  }

  void setPrintParameters(int fileTypeId) {
    setCommonParameters("Print", fileTypeId);
    ardanis::setIntParameter("PrintToLog", o_.toLog ? 1 : 0);
    ardanis::setIntParameter("PrintToFile", o_.toFile ? 1 : 0);
  }

  void setExportParameters(int fileTypeId) {
    setCommonParameters("Export", fileTypeId);
    ardanis::setIntParameter("DoExportColors", o_.exportColors ? 1 : 0);
    ardanis::setIntParameter("DoBinaryExport", o_.binary ? 1 : 0);
  }

  // Whether a run writes beside the path it is given.
  bool writes() const { return o_.command != Command::Print || o_.toFile; }

  bool execute() {
    const bool ok = plugin_.execute();
    ardanis::clearFileAnswers();
    return ok;
  }

  // One run of the plug-in on its own; a failure is named like a file's.
  int runOnce(const std::string& what) {
    FileOutcomes outcomes("done");
    takeRunTexts();
    ProgressLine progress(ProgressLine::wanted(o_.quiet));
    progress.startRun(what, 1, 1);
    const bool ok = execute();
    progress.endRun();
    if (ok) {
      outcomes.succeeded();
    } else {
      outcomes.failed(what, mostSpecificReason(takeRunTexts()));
    }
    return outcomes.finish();
  }

  int runCurrent(void (Session::*setParameters)(int)) {
    (this->*setParameters)(currentFileTypeId(o_.currentType));
    return runOnce("the host's current " + o_.currentType);
  }

  // What the command line gives besides the FILE for the dialogs of a run:
  // the colours file and the mesh of an import, in the order they are asked.
  std::vector<std::string> extraDialogPaths() const {
    std::vector<std::string> paths;
    if (o_.command != Command::Import) return paths;
    if (!o_.colorsFile.empty()) paths.push_back(o_.colorsFile);
    if (!o_.meshFile.empty()) paths.push_back(o_.meshFile);
    return paths;
  }

  // Before the first run: the kind of every FILE, and why one is not run
  // (the host would not take it, or it would write what another writes).
  struct PlannedRun {
    int type = 0;
    std::string refusal;  // said as it is
    std::string failure;  // said as the FILE's failure
  };
  std::vector<PlannedRun> plan(const FileRun& how, const OutputFolder* folder) const {
    std::vector<PlannedRun> runs(o_.files.size());
    OutputClaims claims;
    std::map<std::string, std::string> standIns;  // in the output folder, and whose
    for (size_t i = 0; i < o_.files.size(); ++i) {
      const std::string& file = o_.files[i];
      PlannedRun& run = runs[i];
      run.type = how.check(file, run.refusal);
      if (!run.refusal.empty()) continue;
      const std::string handed = folder != nullptr ? folder->pathFor(file) : file;
      if (folder != nullptr) {
        auto [taken, fresh] = standIns.emplace(handed, file);
        std::error_code error;
        if (!fresh && !std::filesystem::equivalent(taken->second, file, error)) {
          run.refusal = file + " has the name of " + taken->second +
                        ", whose outputs it would replace in " + o_.outputDir;
          continue;
        }
      }
      const std::vector<std::string> outputs = plannedOutputs(o_, run.type, file, handed);
      for (const std::string& output : outputs) {
        run.failure = outputNameProblem(output);
        if (!run.failure.empty()) break;
      }
      if (run.failure.empty()) run.failure = claims.claim(file, outputs);
    }
    return runs;
  }

  int runFiles(const FileRun& how) {
    FileOutcomes outcomes(how.doneWord);
    std::optional<OutputFolder> folder;
    if (!o_.outputDir.empty()) folder.emplace(o_.outputDir);
    const std::vector<PlannedRun> runs = plan(how, folder ? &*folder : nullptr);
    ProgressLine progress(ProgressLine::wanted(o_.quiet));
    for (size_t i = 0; i < o_.files.size(); ++i) {
      const std::string& file = o_.files[i];
      const PlannedRun& run = runs[i];
      if (!run.refusal.empty()) {
        outcomes.refused(run.refusal);
        continue;
      }
      if (!run.failure.empty()) {
        outcomes.failed(file, run.failure);
        continue;
      }
      std::string problem;
      std::string path = file;
      if (folder) {
        const bool gifti = o_.command == Command::Import || run.type == varnel::kGiftiFileType;
        path = folder->standIn(file, gifti, problem);
        if (path.empty()) {
          outcomes.refused(problem);
          continue;
        }
      }
      std::vector<std::string> dialogPaths = {path};
      for (const std::string& extra : extraDialogPaths()) dialogPaths.push_back(extra);
      Handover handover;
      if (!handOver(dialogPaths, handover, problem)) {
        if (folder) folder->clear();
        outcomes.refused(problem);
        continue;
      }
      if (writes()) claimFolder(std::filesystem::path(path).parent_path());
      takeRunTexts();
      setCurrentFile(file);
      std::vector<ShownPath> shown = {{handover.paths[0], file, false}};
      for (size_t k = 1; k < dialogPaths.size(); ++k)
        shown.push_back({handover.paths[k], dialogPaths[k], false});
      if (!handover.folder.empty()) shown.push_back({handover.paths[0], path, true});
      setShownPaths(shown);
      questionWithoutTerminal_ = false;
      how.prepare(run.type, handover.paths);
      progress.startRun(file, i + 1, o_.files.size());
      bool ok = false;
      {
        WorkingFolder there(handover.folder);
        ok = execute();
      }
      progress.endRun();
      if (folder) folder->clear();
      const std::vector<std::string> texts = takeRunTexts();
      setCurrentFile("");
      setShownPaths({});
      if (ok) {
        outcomes.succeeded();
        if (how.after) how.after();
      } else {
        const std::string reason = mostSpecificReason(texts);
        outcomes.failed(file, reason, hintFor(reason, file));
      }
    }
    return outcomes.finish();
  }

  std::string hintFor(const std::string& reason, const std::string& file) const {
    HintFacts facts;
    facts.hasSurface = ardanis::hasSurface();
    facts.questionWithoutTerminal = questionWithoutTerminal_;
    facts.file = file;
    if (hintNamesIntents(reason)) facts.intents = intentNames(file);
    return reasonHint(reason, facts);
  }

  // Every file gets the same --df answers, from the first; with none left the
  // terminal is asked, when there is one.
  void answerQuestionsOfOneFile() {
    auto answers = std::make_shared<std::deque<float>>(o_.dfAnswers.begin(), o_.dfAnswers.end());
    const bool terminal = standardInputIsTerminal();
    ardanis::setFloatInputFallback(
        [this, answers, terminal](const std::string& prompt) -> std::optional<float> {
          if (!answers->empty()) {
            const float value = answers->front();
            answers->pop_front();
            return value;
          }
          if (terminal) return askOnTerminal(prompt);
          questionWithoutTerminal_ = true;
          return std::nullopt;
        });
  }

  int runImports() {
    if (!o_.colorsFile.empty()) {
      checkDialogFile(o_.colorsFile, varnel::fileKind(varnel::kGiftiFileType).extension);
    }
    if (!o_.meshFile.empty()) {
      checkDialogFile(o_.meshFile, varnel::fileKind(varnel::kSRFFileType).extension);
    }
    return runFiles({"converted", importType,
                     [this](int type, const std::vector<std::string>& answers) {
                       ardanis::clearParameters();
                       ardanis::setStringParameter("Command", "Import");
                       ardanis::setIntParameter("FileTypeId", type);
                       ardanis::setIntParameter("PrintToLogtab", o_.report ? 1 : 0);
                       ardanis::setIntParameter("OpenInARKT", o_.open ? 1 : 0);
                       ardanis::setIntParameter("ReverseWinding", o_.reverseWinding ? 1 : 0);
                       ardanis::setIntParameter("AddColorsFile", o_.colorsFile.empty() ? 0 : 1);
                       for (const std::string& answer : answers) ardanis::queueFileAnswer(answer);
                       answerQuestionsOfOneFile();
                     },
                     [this] {
                       if (o_.open) openResult();
                     }});
  }

  // What the host's GUI script does with a result it is told to open.
  void openResult() {
    tellLoadedMaps();
    const std::string surface = ardanis::stringParameter("SrfFileName");
    if (surface.empty()) return;
    std::string error;
    if (ardanis::openSurface(surface, error)) {
      std::cerr << "varnel: the host opened " << surface << " as its current surface\n";
    } else {
      std::cerr << "varnel: the host could not open " << surface << ": " << error << '\n';
    }
  }

  int runExec() {
    ardanis::clearParameters();
    for (const auto& [name, value] : o_.assignments) {
      char* end = nullptr;
      errno = 0;
      const long number = std::strtol(value.c_str(), &end, 10);
      if (!value.empty() && *end == '\0' && errno != ERANGE && number >= -2147483647L - 1 &&
          number <= 2147483647L) {
        ardanis::setIntParameter(name, static_cast<int>(number));
      } else {
        ardanis::setStringParameter(name, value);
      }
    }
    for (const std::string& answer : o_.fileAnswers) ardanis::queueFileAnswer(answer);
    for (float value : o_.floatAnswers) ardanis::queueFloatAnswer(value);
    return runOnce("exec");
  }

  const Options& o_;
  LoadedPlugin& plugin_;
  bool questionWithoutTerminal_ = false;
};

}  // namespace

int runCommand(const Options& options, LoadedPlugin& plugin) {
  openHostDocuments(options);
  return Session(options, plugin).run();
}

}  // namespace varnel_cli
