#include "host/cli/command_runner.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include "core/anatomical_structures.h"
#include "core/file_kinds.h"
#include "core/text_format.h"
#include "core/varnel_parameters.h"
#include "gifti/gifti_encoding.h"
#include "gifti/gifti_read.h"
#include "host/cli/batch_executor.h"
#include "host/cli/batch_report.h"
#include "host/cli/dialog_file.h"
#include "host/cli/failure_reasons.h"
#include "host/cli/host_documents.h"
#include "host/cli/host_kinds.h"
#include "host/cli/host_output.h"
#include "host/cli/interrupt_cleanup.h"
#include "host/cli/manifest.h"
#include "host/cli/output_folder.h"
#include "host/cli/parallel_batch.h"
#include "host/cli/planned_outputs.h"
#include "host/cli/progress_line.h"
#include "host/cli/run_planner.h"
#include "host/cli/written_files.h"
#include "host/stand_in/ardanis_host.h"
#include "host/stand_in/ardanis_host_srf.h"
#include "hostapi/output_folder_parameter.h"
#include "kinds/export_choices.h"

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
  for (const HostKindRow* row : hostKindRows()) {
    auto document = o.documents.find(row->fileTypeId);
    if (document != o.documents.end()) row->openDocument(document->second);
  }
}

// The distinct intents of a GIFTI file's arrays, by name, in file order; an
// Intent name gifticlib does not know as the file gives it.
std::vector<std::string> intentNames(const std::string& path) {
  const varnel::GiftiSkim* skim = giftiSkimOf(path);
  return skim != nullptr ? skim->intents : std::vector<std::string>();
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
  Session(const Options& options, LoadedPlugin& plugin, const Manifest* manifest)
      : o_(options), plugin_(plugin), manifest_(manifest) {}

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
        if (o_.current) {
          tellWithoutStructure(currentDocument());
          return runCurrent(&Session::setExportParameters);
        }
        return runFiles({"converted",
                         [this](const std::string& file, std::string& problem) {
                           const int type = printOrExportType(file, false, problem);
                           if (problem.empty()) tellWithoutStructure(file);
                           return type;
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
      case Command::View:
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
    ardanis::setIntParameter(varnel::kNameWriteFailureParameter, 1);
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
    if (o_.encoding) {
      ardanis::setIntParameter(varnel::kExportEncodingParameter,
                               varnel::parameterOfEncoding(*o_.encoding));
    }
    // Parameters the host never sends: set only when asked for.
    if (!o_.structure.empty())
      ardanis::setStringParameter(varnel::kStructureParameter, o_.structure);
    if (o_.denseLabels) ardanis::setIntParameter(varnel::kDenseLabelsParameter, 1);
    if (!o_.timeSeriesSuffix.empty())
      ardanis::setStringParameter(varnel::kTimeSeriesSuffixParameter, o_.timeSeriesSuffix);
  }

  // With --structure auto, a FILE whose name marks no structure is named.
  void tellWithoutStructure(const std::string& file) const {
    if (o_.structure != varnel::kStructureFromName || file.empty()) return;
    if (!varnel::structureFromFileName(file).empty()) return;
    std::cerr << "varnel: " << file
              << ": no anatomical structure in its name: exported without one\n";
  }

  // Whether a run writes beside the path it is given.
  bool writes() const { return o_.command != Command::Print || o_.toFile; }

  bool execute() {
    const bool ok = plugin_.execute();
    ardanis::clearFileAnswers();
    return ok;
  }

  // One run of the plug-in on its own; a failure is named like a file's.
  // Its outputs are named after `document` when there is one.
  int runOnce(const std::string& what, const std::string& document) {
    RunOutcome outcome;
    outcome.record.input = document.empty() ? what : document;
    BatchReport report("done", o_.writtenFile, {outcome.record.input},
                       ProgressLine::wanted(o_.quiet));
    std::optional<OutputWatch> watch;
    if (!document.empty()) watch.emplace(document, "");
    takeRunTexts();
    report.started(0);
    report.progress().startRun(what, 1, 1);
    outcome.record.ok = execute();
    report.progress().endRun();
    if (watch) outcome.record.written = watch->written();
    if (!outcome.record.ok) {
      outcome.record.reason = mostSpecificReason(takeRunTexts());
      outcome.hint = writeFailureHint();
    }
    // Its failure is named as the run, not as the document.
    RunOutcome told = outcome;
    told.record.input = what;
    showOutcome(told);
    report.reported(0, outcome.record.ok, recordLine(withReason(outcome.record)));
    return report.finish();
  }

  // The file the host's current object of --type came from.
  std::string currentDocument() const {
    auto document = o_.documents.find(currentFileTypeId(o_.currentType));
    return document != o_.documents.end() ? document->second : "";
  }

  int runCurrent(void (Session::*setParameters)(int)) {
    (this->*setParameters)(currentFileTypeId(o_.currentType));
    return runOnce("the host's current " + o_.currentType, currentDocument());
  }

  bool giftiInput(int type) const {
    return o_.command == Command::Import || type == varnel::kGiftiFileType;
  }

  // What the command line gives besides the FILE for the dialogs of a run:
  // the colours file and the mesh of an import, in the order they are asked.
  std::vector<std::string> extraDialogPaths(size_t index) const {
    std::vector<std::string> paths;
    if (o_.command != Command::Import) return paths;
    if (!colorsFileOf(index).empty()) paths.push_back(colorsFileOf(index));
    if (!meshFileOf(index).empty()) paths.push_back(meshFileOf(index));
    return paths;
  }

  // The partners of the `index`th FILE: its manifest row's where the manifest
  // has their column, else the command line's.
  const ManifestRow* rowOf(size_t index) const {
    return manifest_ != nullptr ? &manifest_->rows[index] : nullptr;
  }
  bool rowGives(const char* column) const { return manifest_ != nullptr && manifest_->has(column); }
  const std::string& colorsFileOf(size_t index) const {
    return rowGives("colors") ? rowOf(index)->colors : o_.colorsFile;
  }
  const std::string& meshFileOf(size_t index) const {
    return rowGives("mesh") ? rowOf(index)->mesh : o_.meshFile;
  }
  const std::vector<float>& dfAnswersOf(size_t index) const {
    return rowGives("df") ? rowOf(index)->df : o_.dfAnswers;
  }

  // Why a manifest row cannot run, said with its name; empty when it can.
  std::string rowProblem(size_t index) const {
    const ManifestRow* row = rowOf(index);
    if (row == nullptr) return "";
    std::string problem = row->problem;
    const std::string srf = varnel::fileKind(varnel::kSRFFileType).extension;
    const std::string gii = varnel::fileKind(varnel::kGiftiFileType).extension;
    if (problem.empty() && !row->surface.empty()) problem = dialogFileProblem(row->surface, srf);
    if (problem.empty() && !row->mesh.empty()) problem = dialogFileProblem(row->mesh, srf);
    if (problem.empty() && !row->colors.empty()) problem = dialogFileProblem(row->colors, gii);
    return problem.empty() ? "" : manifest_->rowName(*row) + ": " + problem;
  }

  // The host's current surface for the `index`th FILE, when the manifest has
  // a surface column: the row's, or none; false with `problem` when it cannot
  // be opened.
  bool openRowSurface(size_t index, std::string& problem) const {
    if (!rowGives("surface")) return true;
    const ManifestRow& row = *rowOf(index);
    ardanis::closeSurface();
    if (row.surface.empty()) return true;
    std::string error;
    if (ardanis::openSurface(row.surface, error)) return true;
    problem = manifest_->rowName(row) + ": cannot open the surface " + row.surface + ": " + error;
    return false;
  }

  // Before the first run: the kind of every FILE, its outputs, and why one is
  // not run.
  std::vector<PlannedRun> plan(const FileRun& how, const OutputFolder* folder) const {
    const std::string outputFolder = folder != nullptr ? folder->given() : "";
    PlanningFacts facts;
    facts.kindOf = how.check;
    facts.outputsOf = [this, &outputFolder](int type, const std::string& input) {
      return plannedOutputs(o_, type, input, outputFolder);
    };
    facts.nameProblem = outputNameProblem;
    if (manifest_ != nullptr) {
      facts.rowProblem = [this](size_t index) { return rowProblem(index); };
      facts.rowName = [this](size_t index) { return manifest_->rowName(*rowOf(index)); };
    }
    return planRuns(o_.files, outputFolder, facts);
  }

  // One FILE of a batch, the `index`th, as planned.
  RunOutcome runFile(const FileRun& how, size_t index, const PlannedRun& run, OutputFolder* folder,
                     ProgressLine& progress) {
    const std::string& file = o_.files[index];
    RunOutcome outcome;
    FileRecord& record = outcome.record;
    record.input = file;
    auto refuse = [&](const std::string& problem) {
      outcome.refused = true;
      record.reason = problem;
      return outcome;
    };
    if (!run.refusal.empty()) return refuse(run.refusal);
    if (!run.failure.empty()) {
      record.reason = run.failure;
      return outcome;
    }
    std::string problem;
    std::vector<std::string> dialogPaths = {file};
    for (const std::string& extra : extraDialogPaths(index)) dialogPaths.push_back(extra);
    Handover handover;
    if (!handOver(dialogPaths, handover, problem) || !openRowSurface(index, problem)) {
      return refuse(problem);
    }
    if (writes()) claimFolder(run.writeFolder);
    // From another working folder the output folder is named whole.
    std::string outputFolder;
    if (folder != nullptr) {
      outputFolder = handover.folder.empty() ? folder->given() : folder->absolute();
    }
    const OutputWatch watch(file, folder != nullptr ? folder->given() : "");
    takeRunTexts();
    setCurrentFile(file);
    std::vector<ShownPath> shown = {{handover.paths[0], file, false}};
    for (size_t k = 1; k < dialogPaths.size(); ++k)
      shown.push_back({handover.paths[k], dialogPaths[k], false});
    if (!handover.folder.empty()) shown.push_back({handover.paths[0], file, true});
    if (folder != nullptr && outputFolder != folder->given())
      shown.push_back({outputFolder, folder->given(), false, true});
    setShownPaths(shown);
    questionWithoutTerminal_ = false;
    runningFile_ = file;
    runIndex_ = index;
    how.prepare(run.type, handover.paths);
    if (!outputFolder.empty())
      ardanis::setStringParameter(varnel::kOutputFolderParameter, outputFolder);
    progress.startRun(file, index + 1, o_.files.size());
    bool ok = false;
    {
      WorkingFolder there(handover.folder);
      ok = execute();
    }
    progress.endRun();
    const std::vector<std::string> texts = takeRunTexts();
    const std::string writeFailure = ok ? std::string() : writeFailureHint();
    setCurrentFile("");
    setShownPaths({});
    record.written = watch.written();
    record.ok = ok;
    if (ok) {
      if (how.after) how.after();
    } else {
      record.reason = mostSpecificReason(texts);
      outcome.hint = !writeFailure.empty() ? writeFailure : hintFor(record.reason, file);
    }
    return outcome;
  }

  int runFiles(const FileRun& how) {
    std::optional<OutputFolder> folder;
    if (!o_.outputDir.empty()) folder.emplace(o_.outputDir);
    OutputFolder* inFolder = folder ? &*folder : nullptr;
    const size_t workers = batchWorkers(o_.jobs, o_.files.size());
    // A parallel batch skims its inputs in parallel too; planning, where
    // collisions are caught, waits for every skim before anything is written.
    if (workers > 1 && o_.command == Command::Import) skimGiftiInputs(o_.files, workers);
    const std::vector<PlannedRun> runs = plan(how, inFolder);
    BatchReport report(how.doneWord, o_.writtenFile, o_.files, ProgressLine::wanted(o_.quiet));
    const RunInput runInput = [&](size_t index, ProgressLine& progress) {
      return runFile(how, index, runs[index], inFolder, progress);
    };
    if (workers > 1) {
      ForkedExecutor(workers, runs, [this] {
        inWorker_ = true;
      }).runAll(o_.files, runInput, report);
    } else {
      SequentialExecutor().runAll(o_.files, runInput, report);
    }
    return report.finish();
  }

  // A failed record names its reason, "failed" when the run gave none.
  static FileRecord withReason(FileRecord record) {
    if (!record.ok && record.reason.empty()) record.reason = "failed";
    return record;
  }

  // What the system said of the write that failed, when the plug-in was asked.
  static std::string writeFailureHint() {
    const std::string why = ardanis::stringParameter(varnel::kWriteFailureReasonParameter);
    if (why.empty()) return "";
    const std::string target = ardanis::stringParameter(varnel::kWriteFailureTargetParameter);
    return shownText(target) + " could not be written: " + why;
  }

  std::string hintFor(const std::string& reason, const std::string& file) const {
    HintFacts facts;
    facts.hasSurface = ardanis::hasSurface();
    facts.questionWithoutTerminal = questionWithoutTerminal_;
    facts.terminalWithheld = questionWithoutTerminal_ && terminal_ && inWorker_;
    facts.file = file;
    if (hintNamesIntents(reason)) facts.intents = intentNames(file);
    return reasonHint(reason, facts);
  }

  // The plug-in's question with the file and the map it is for.
  std::string questionAbout(const std::string& prompt) const {
    const std::string map = ardanis::stringParameter(varnel::kQuestionedMapParameter);
    std::string about = runningFile_;
    if (!map.empty()) about += (about.empty() ? "" : ", ") + map;
    return about.empty() ? prompt : about + ": " + prompt;
  }

  // Every file gets the same --df answers, from the first; with none left the
  // terminal is asked, when there is one, but never by a worker of a batch.
  void answerQuestionsOfOneFile(size_t index) {
    const std::vector<float>& given = dfAnswersOf(index);
    auto answers = std::make_shared<std::deque<float>>(given.begin(), given.end());
    ardanis::setFloatInputFallback(
        [this, answers](const std::string& prompt) -> std::optional<float> {
          if (!answers->empty()) {
            const float value = answers->front();
            answers->pop_front();
            return value;
          }
          if (terminal_ && !inWorker_) return askOnTerminal(questionAbout(prompt));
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
                       ardanis::setIntParameter("AddColorsFile",
                                                colorsFileOf(runIndex_).empty() ? 0 : 1);
                       ardanis::setIntParameter(varnel::kNameWriteFailureParameter, 1);
                       ardanis::setIntParameter(varnel::kNameQuestionedMapParameter, 1);
                       for (const std::string& answer : answers) ardanis::queueFileAnswer(answer);
                       answerQuestionsOfOneFile(runIndex_);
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
    return runOnce("exec", "");
  }

  const Options& o_;
  LoadedPlugin& plugin_;
  // Whether standard input was a terminal when the command began.
  const bool terminal_ = standardInputIsTerminal();
  bool inWorker_ = false;
  const Manifest* manifest_;
  // The FILE a run is prepared for.
  size_t runIndex_ = 0;
  bool questionWithoutTerminal_ = false;
  std::string runningFile_;  // the FILE whose run asks
};

}  // namespace

int runCommand(const Options& options, LoadedPlugin& plugin) {
  openHostDocuments(options);
  if (options.manifestFile.empty()) return Session(options, plugin, nullptr).run();
  const Manifest manifest = readManifest(options);
  Options rows = options;
  for (const ManifestRow& row : manifest.rows) {
    rows.files.push_back(row.input.empty() ? manifest.rowName(row) : row.input);
  }
  return Session(rows, plugin, &manifest).run();
}

}  // namespace varnel_cli
