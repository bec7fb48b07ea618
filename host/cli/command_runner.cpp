/*
 * Carries out the commands that run the plug-in and turns their results into an exit status.
 * runCommand opens the host documents, adds the manifest's rows to the inputs and hands over to
 * Session. For a batch, Session plans every FILE first, then sends each through runFile, in
 * sequence or in workers; a run on the host's current object or an exec goes through runOnce
 * instead. Parameters, dialog answers, the current file and the collected texts are state shared
 * between runs, so each run sets its own before execute and clears or takes what is left after it.
 */
#include "host/cli/command_runner.h"

#include <functional>
#include <iostream>
#include <optional>

#include "core/anatomical_structures.h"
#include "core/file_kinds.h"
#include "host/cli/batch_executor.h"
#include "host/cli/batch_report.h"
#include "host/cli/dialog_file.h"
#include "host/cli/host_kinds.h"
#include "host/cli/host_output.h"
#include "host/cli/input_kinds.h"
#include "host/cli/input_partners.h"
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

namespace varnel_cli {
namespace {

void openHostDocuments(const Options& o) {
  // Walks the table rather than the map, so documents open in the order of the rows whatever their
  // ids are.
  for (const HostKindRow* row : hostKindRows()) {
    auto document = o.documents.find(row->fileTypeId);
    if (document != o.documents.end()) row->openDocument(document->second);
  }
}

// How one command runs each of its FILEs.
struct FileRun {
  const char* doneWord;
  // After a run that succeeded.
  std::function<void()> after;
};

// Keeps references to the options and the plug-in, so both must outlive it. An index given to
// partners_ is a position in o_.files.
class Session {
 public:
  Session(const Options& options, LoadedPlugin& plugin, const Manifest* manifest)
      : o_(options), plugin_(plugin), partners_(options, manifest) {}

  int run() {
    switch (o_.command) {
      case Command::Print:
        if (o_.current) return runCurrent();
        return runFiles({"reported", nullptr});
      case Command::Export:
        if (o_.current) {
          // This path skips plan(), where the FILEs of an export get the same notice.
          tellWithoutStructure(currentDocument());
          return runCurrent();
        }
        return runFiles({"converted", nullptr});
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
    // Just a notice: the export goes ahead. An empty path means the current object has no document
    // to take a name from.
    if (o_.structure != varnel::kStructureFromName || file.empty()) return;
    if (!varnel::structureFromFileName(file).empty()) return;
    std::cerr << "varnel: " << file
              << ": no anatomical structure in its name: exported without one\n";
  }

  // Whether a run writes beside the path it is given.
  bool writes() const { return o_.command != Command::Print || o_.toFile; }

  bool execute() {
    const bool ok = plugin_.execute();
    // Answers the plug-in did not ask for would otherwise be handed to the next run's dialogs.
    ardanis::clearFileAnswers();
    return ok;
  }

  // One run of the plug-in on its own; a failure is named like a file's.
  // Its outputs are named after `document` when there is one.
  int runOnce(const std::string& what, const std::string& document) {
    // With `print --current --type srf --surface S1_LH.srf` the record's input is S1_LH.srf, while
    // progress and failure messages say "the host's current srf".
    RunOutcome outcome;
    outcome.record.input = document.empty() ? what : document;
    BatchReport report("done", o_.writtenFile, {outcome.record.input},
                       ProgressLine::wanted(o_.quiet));
    std::optional<OutputWatch> watch;
    // Set up before the run and asked after it. Without a document, as for exec, there is no watch
    // and the record lists no written files.
    if (!document.empty()) watch.emplace(document, "");
    // The result is dropped on purpose: texts from before this run must not be read as its reason
    // for failing.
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
    report.reported(0, outcome.record.ok, recordLine(outcome.record));
    return report.finish();
  }

  // The file the host's current object of --type came from.
  std::string currentDocument() const {
    auto document = o_.documents.find(currentKindOf(o_.currentType));
    return document != o_.documents.end() ? document->second : "";
  }

  int runCurrent() {
    RunFacts facts;
    facts.fileTypeId = currentKindOf(o_.currentType);
    setHostParameters(runParameters(o_, facts));
    return runOnce("the host's current " + o_.currentType, currentDocument());
  }

  // Before the first run: the kind of every FILE, its outputs, and why one is
  // not run.
  std::vector<PlannedRun> plan(const OutputFolder* folder) const {
    const std::string outputFolder = folder != nullptr ? folder->given() : "";
    PlanningFacts facts;
    facts.kindOf = [this](const std::string& input, std::string& problem) {
      const int type = inputKindOf(o_.command, input, problem);
      // Done while planning, so the notice comes before the first run and not out of a worker.
      if (problem.empty() && o_.command == Command::Export) tellWithoutStructure(input);
      return type;
    };
    // outputFolder is captured by reference, which holds because planRuns is called before this
    // function returns.
    facts.outputsOf = [this, &outputFolder](int type, const std::string& input) {
      return plannedOutputs(o_, type, input, outputFolder);
    };
    facts.nameProblem = outputNameProblem;
    if (partners_.fromManifest()) {
      facts.rowProblem = [this](size_t index) { return partners_.rowProblem(index); };
      facts.rowName = [this](size_t index) { return partners_.rowName(index); };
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
    // A refusal sets `refused`; a failure found in planning, below, fills in the reason alone.
    // Neither reaches the plug-in.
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
    // The FILE stays at index 0 and its partners follow; handover.paths is read by the same
    // indexes below.
    std::vector<std::string> dialogPaths = {file};
    for (const std::string& extra : partners_.extraDialogPaths(index)) dialogPaths.push_back(extra);
    Handover handover;
    // The row's surface is opened only once the paths can be handed over, so a refused handover
    // leaves the host's surface alone.
    if (!handOver(dialogPaths, handover, problem) || !partners_.openRowSurface(index, problem)) {
      return refuse(problem);
    }
    if (writes()) claimFolder(run.writeFolder);
    // From another working folder the output folder is named whole.
    std::string outputFolder;
    if (folder != nullptr) {
      outputFolder = handover.folder.empty() ? folder->given() : folder->absolute();
    }
    // Takes the paths as given, since it is both created and asked outside the WorkingFolder
    // scope, where relative paths still hold.
    const OutputWatch watch(file, folder != nullptr ? folder->given() : "");
    takeRunTexts();
    setCurrentFile(file);
    // Pairs each path the plug-in is handed with the one the user gave, so that messages can name
    // the latter.
    std::vector<ShownPath> shown = {{handover.paths[0], file, false}};
    for (size_t k = 1; k < dialogPaths.size(); ++k)
      shown.push_back({handover.paths[k], dialogPaths[k], false});
    if (!handover.folder.empty()) shown.push_back({handover.paths[0], file, true});
    if (folder != nullptr && outputFolder != folder->given())
      shown.push_back({outputFolder, folder->given(), false, true});
    setShownPaths(shown);
    RunFacts facts;
    facts.fileTypeId = run.type;
    facts.colorsFile = !partners_.colorsFile(index).empty();
    facts.outputFolder = outputFolder;
    setHostParameters(runParameters(o_, facts));
    // The file dialogs' answers in the order they are asked, the FILE first,
    // as the plug-in is given them.
    for (const std::string& answer : handover.paths) ardanis::queueFileAnswer(answer);
    if (o_.command == Command::Import) questions_.answerRunOf(file, partners_.dfAnswers(index));
    progress.startRun(file, index + 1, o_.files.size());
    bool ok = false;
    {
      // The inner scope ends the stay in the other folder before the outputs are looked up.
      WorkingFolder there(handover.folder);
      ok = execute();
    }
    progress.endRun();
    const std::vector<std::string> texts = takeRunTexts();
    RunFailure failure;
    if (!ok) failure = failureOfRun(texts, file, &questions_);
    // Reset so that a later message is not put down to this FILE.
    setCurrentFile("");
    setShownPaths({});
    record.written = watch.written();
    record.ok = ok;
    if (ok) {
      // Runs after the written files are recorded, so what it does is not counted among them.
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
    const std::vector<PlannedRun> runs = plan(inFolder);
    BatchReport report(how.doneWord, o_.writtenFile, o_.files, ProgressLine::wanted(o_.quiet));
    // Captures locals by reference; they live until runAll has returned. `runs` is indexed like
    // o_.files.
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

  int runImports() {
    // Both shared files are checked once, before planning, so a wrong one ends the command as a
    // usage error with no FILE run.
    if (!o_.colorsFile.empty()) {
      checkDialogFile(o_.colorsFile, varnel::fileKind(varnel::kGiftiFileType).extension);
    }
    if (!o_.meshFile.empty()) {
      checkDialogFile(o_.meshFile, varnel::fileKind(varnel::kSRFFileType).extension);
    }
    return runFiles({"converted", [this] {
                       if (o_.open) openImportResult();
                     }});
  }

  int runExec() {
    // The answers are queued in the order given, before the single run that uses them.
    setHostParameters(execParameters(o_));
    for (const std::string& answer : o_.fileAnswers) ardanis::queueFileAnswer(answer);
    for (float value : o_.floatAnswers) ardanis::queueFloatAnswer(value);
    return runOnce("exec", "");
  }

  const Options& o_;
  LoadedPlugin& plugin_;
  InputPartners partners_;
  RunQuestions questions_;
};

}  // namespace

int runCommand(const Options& options, LoadedPlugin& plugin) {
  openHostDocuments(options);
  if (options.manifestFile.empty()) return Session(options, plugin, nullptr).run();
  const Manifest manifest = readManifest(options);
  // A copy, because the caller's options are const. It and the manifest stay alive until run()
  // returns, as Session refers to the copy.
  Options rows = options;
  for (const ManifestRow& row : manifest.rows) {
    // A row without an input still adds an entry, under its row name, so that positions stay in
    // step with the manifest's rows.
    rows.files.push_back(row.input.empty() ? manifest.rowName(row) : row.input);
  }
  return Session(rows, plugin, &manifest).run();
}

}  // namespace varnel_cli
