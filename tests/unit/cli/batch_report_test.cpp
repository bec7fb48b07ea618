#include "host/cli/batch_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/cli/batch_executor.h"
#include "host/cli/interrupt_signals.h"
#include "test_folder.h"

namespace varnel_cli {
namespace {

class BatchReportTest : public varnel::FolderTest {
 protected:
  static std::vector<std::string> lines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
  }
};

// Captures what is written to std::cerr while it lives.
class CapturedErrors {
 public:
  CapturedErrors() : before_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~CapturedErrors() { std::cerr.rdbuf(before_); }
  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* before_;
};

RunOutcome succeeded(const std::string& input, std::vector<std::string> written) {
  RunOutcome outcome;
  outcome.record.input = input;
  outcome.record.ok = true;
  outcome.record.written = std::move(written);
  return outcome;
}

RunOutcome failed(const std::string& input, const std::string& reason, const std::string& hint) {
  RunOutcome outcome;
  outcome.record.input = input;
  outcome.record.reason = reason;
  outcome.hint = hint;
  return outcome;
}

// Each kind of outcome has its own lines: a failure its reason and hint
// after the input, a refusal its problem as it is, a success none; the count
// closes them, and the list holds every input in input order, whatever order
// they were told in.
TEST_F(BatchReportTest, TellsFailuresTheCountAndTheWrittenListInInputOrder) {
  const std::vector<std::string> inputs = {"a.srf", "b.srf", "c.srf", "d.srf"};
  const std::string list = path("written.jsonl");
  CapturedErrors errors;
  int status = -1;
  {
    BatchReport report("converted", list, inputs, false);
    RunOutcome refusal;
    refusal.record.input = "c.srf";
    refusal.record.reason = "c.srf is a directory";
    refusal.refused = true;
    report.finished(2, refusal);
    report.finished(0, succeeded("a.srf", {"a.surf.gii"}));
    report.finished(1, failed("b.srf", "Error while reading surface file b.srf.",
                              "b.surf.gii could not be written: No space left on device"));
    // A worker's outcome comes as its line, its failure already shown.
    report.reported(3, false, R"({"input": "d.srf", "status": "failed", "reason": "x"})");
    status = report.finish();
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(errors.text(),
            "varnel: c.srf is a directory\n"
            "varnel: b.srf: Error while reading surface file b.srf.\n"
            "varnel: b.srf: b.surf.gii could not be written: No space left on device\n"
            "varnel: 4 files, 1 converted, 3 failed\n");
  EXPECT_EQ(lines(list),
            (std::vector<std::string>{
                R"({"input": "a.srf", "status": "ok", "written": ["a.surf.gii"]})",
                R"({"input": "b.srf", "status": "failed", "reason": "Error while reading )"
                R"(surface file b.srf.", "written": []})",
                R"({"input": "c.srf", "status": "failed", "reason": "c.srf is a directory", )"
                R"("written": []})",
                R"({"input": "d.srf", "status": "failed", "reason": "x"})",
            }));
}

TEST_F(BatchReportTest, OneInputHasNoCountAndAFailureWithoutReasonSaysFailed) {
  const std::string list = path("written.jsonl");
  CapturedErrors errors;
  int status = -1;
  {
    BatchReport report("reported", list, {"a.srf"}, false);
    report.finished(0, failed("a.srf", "", ""));
    status = report.finish();
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(errors.text(), "varnel: a.srf: failed\n");
  EXPECT_EQ(lines(list), std::vector<std::string>{
                             R"({"input": "a.srf", "status": "failed", "reason": "failed", )"
                             R"("written": []})"});
}

TEST_F(BatchReportTest, AListThatCannotBeWrittenFailsTheCommand) {
  CapturedErrors errors;
  const std::string list = path("missing/written.jsonl");
  BatchReport report("converted", list, {"a.srf"}, false);
  report.finished(0, succeeded("a.srf", {}));
  EXPECT_EQ(report.finish(), 1);
  EXPECT_EQ(errors.text(),
            "varnel: the list of written files could not be written to " + list + "\n");
}

#ifndef _WIN32
// One input after another, in order; an interrupt ends the batch where it is,
// and the list still tells every input: finished, interrupted while it ran,
// or not started, with the count of what did not finish.
TEST_F(BatchReportTest, ASequentialBatchRunsInOrderAndAnInterruptStopsItWithItsListWritten) {
  const std::vector<std::string> inputs = {"a.srf", "b.srf", "c.srf"};
  const std::string list = path("written.jsonl");
  const std::string ran = path("ran");
  EXPECT_EXIT(
      {
        catchInterrupts();
        BatchReport report("converted", list, inputs, false);
        SequentialExecutor().runAll(
            inputs,
            [&](size_t index, ProgressLine&) {
              std::ofstream(ran, std::ios::app) << index << '\n';
              if (index == 1) std::raise(SIGINT);
              return succeeded(inputs[index], {});
            },
            report);
        report.finish();
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGINT),
      "varnel: interrupted: 3 files, 1 converted, 0 failed, 2 not finished\n");
  EXPECT_EQ(lines(ran), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(lines(list), (std::vector<std::string>{
                             R"({"input": "a.srf", "status": "ok", "written": []})",
                             R"({"input": "b.srf", "status": "interrupted", "written": []})",
                             R"({"input": "c.srf", "status": "not started", "written": []})",
                         }));
}
#endif

}  // namespace
}  // namespace varnel_cli
