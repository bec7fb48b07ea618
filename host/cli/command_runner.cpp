#include "host/cli/command_runner.h"

#include <functional>
#include <iostream>
#include <optional>

#include "core/anatomical_structures.h"
#include "core/file_kinds.h"
#include "core/text_format.h"
#include "host/cli/batch_executor.h"
#include "host/cli/batch_report.h"
#include "host/cli/dialog_file.h"
#include "host/cli/host_documents.h"
#include "host/cli/host_kinds.h"
#include "host/cli/host_output.h"
#include "host/cli/interrupt_cleanup.h"
#include "host/cli/manifest.h"
#include "host/cli/opened_result.h"
#include "host/cli/output_folder.h"
#include "host/cli/parallel_batch.h"
#include "host/cli/planned_outputs.h"
#include "host/cli/progress_line.h"
#include "host/cli/run_failure.h"
#include "host/cli/run_parameters.h"
#include "host/cli/run_planner.h"
#include "host/cli/run_questions.h"
#include "host/cli/written_files.h"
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
  for (const HostKindRow* row : hostKindRows()) {
    auto document = o.documents.find(row->fileTypeId);
    if (document != o.documents.end()) row->openDocument(document->second);
  }
}

// How one command runs each of its FILEs.
struct FileRun {
  const char* doneWord;
  // The FileTypeId of a FILE; `problem` set when the host would not take it.
  std::function<int(const std::string& file, std::string& problem)> check;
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
        if (o_.current) return runCurrent();
        return runFiles({"reported",
                         [](const std::string& file, std::string& problem) {
                           return printOrExportType(file, true, problem);
                         },
                         nullptr});
      case Command::Export:
        if (o_.current) {
          tellWithoutStructure(currentDocument());
          return runCurrent();
        }
        return runFiles({"converted",
                         [this](const std::string& file, std::string& problem) {
                           const int type = printOrExportType(file, false, problem);
                           if (problem.empty()) tellWithoutStructure(file);
                           return type;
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
      const RunFailure failure = failureOfRun(takeRunTexts(), "", nullptr);
      outcome.record.reason = failure.reason;
      outcome.hint = failure.hint;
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

  int runCurrent() {
    RunFacts facts;
    facts.fileTypeId = currentFileTypeId(o_.currentType);
    setHostParameters(runParameters(o_, facts));
    return runOnce("the host's current " + o_.currentType, currentDocument());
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
    RunFacts facts;
    facts.fileTypeId = run.type;
    facts.colorsFile = !colorsFileOf(index).empty();
    facts.outputFolder = outputFolder;
    setHostParameters(runParameters(o_, facts));
    // The file dialogs' answers in the order they are asked, the FILE first,
    // as the plug-in is given them.
    for (const std::string& answer : handover.paths) ardanis::queueFileAnswer(answer);
    if (o_.command == Command::Import) questions_.answerRunOf(file, dfAnswersOf(index));
    progress.startRun(file, index + 1, o_.files.size());
    bool ok = false;
    {
      WorkingFolder there(handover.folder);
      ok = execute();
    }
    progress.endRun();
    const std::vector<std::string> texts = takeRunTexts();
    RunFailure failure;
    if (!ok) failure = failureOfRun(texts, file, &questions_);
    setCurrentFile("");
    setShownPaths({});
    record.written = watch.written();
    record.ok = ok;
    if (ok) {
      if (how.after) how.after();
    } else {
      record.reason = failure.reason;
      outcome.hint = failure.hint;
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
        questions_.becomeWorker();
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

  int runImports() {
    if (!o_.colorsFile.empty()) {
      checkDialogFile(o_.colorsFile, varnel::fileKind(varnel::kGiftiFileType).extension);
    }
    if (!o_.meshFile.empty()) {
      checkDialogFile(o_.meshFile, varnel::fileKind(varnel::kSRFFileType).extension);
    }
    return runFiles({"converted", importType, [this] {
                       if (o_.open) openImportResult();
                     }});
  }

  int runExec() {
    setHostParameters(execParameters(o_));
    for (const std::string& answer : o_.fileAnswers) ardanis::queueFileAnswer(answer);
    for (float value : o_.floatAnswers) ardanis::queueFloatAnswer(value);
    return runOnce("exec", "");
  }

  const Options& o_;
  LoadedPlugin& plugin_;
  const Manifest* manifest_;
  RunQuestions questions_;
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
