#include "host/cli/parallel_batch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "file_contents.h"
#include "test_folder.h"

namespace varnel_cli {
namespace {

using ParallelBatchTest = varnel::FolderTest;

// What the parent learnt of each file, in the order it learnt it.
struct Outcome {
  size_t index;
  WorkerReport report;
};

// Each run says which process ran it; `dies` ends its worker in the middle of that file.
std::vector<Outcome> runBatch(size_t files, size_t workers, size_t dies, std::string& output) {
  std::vector<Outcome> outcomes;
  ParallelBatch batch;
  batch.files = files;
  batch.workers = workers;
  batch.plan = [](size_t) { return BatchFile(); };
  batch.run = [dies](size_t index) {
    std::cout << "file " << index << '\n';
    if (index == dies) {
      std::cout.flush();
      _exit(3);
    }
    return std::make_pair(index % 2 == 0, std::to_string(getpid()));
  };
  batch.finished = [&](size_t index, const WorkerReport& report) {
    outcomes.push_back({index, report});
  };
  ::testing::internal::CaptureStdout();
  runParallelBatch(batch);
  output = ::testing::internal::GetCapturedStdout();
  return outcomes;
}

TEST_F(ParallelBatchTest, WorkersTakeFileAfterFileAndADyingOneFailsOnlyItsFile) {
  if (!parallelBatchesSupported()) GTEST_SKIP() << "no worker processes here";
  struct Case {
    size_t files, workers, dies;
  };
  for (const Case& c : {Case{12, 3, 99}, Case{12, 3, 4}, Case{5, 1, 0}, Case{7, 2, 6}}) {
    SCOPED_TRACE("files " + std::to_string(c.files) + ", workers " + std::to_string(c.workers) +
                 ", dies " + std::to_string(c.dies));
    std::string output;
    const std::vector<Outcome> outcomes = runBatch(c.files, c.workers, c.dies, output);
    ASSERT_EQ(outcomes.size(), c.files);
    std::string expected;
    std::set<std::string> processes;
    for (size_t i = 0; i < c.files; ++i) {
      expected += "file " + std::to_string(i) + '\n';
      const Outcome& o = outcomes[i];
      EXPECT_EQ(o.index, i);
      if (i == c.dies) {
        EXPECT_FALSE(o.report.reported);
        EXPECT_EQ(o.report.ending, "ended with status 3");
        continue;
      }
      ASSERT_TRUE(o.report.reported) << o.report.ending;
      EXPECT_EQ(o.report.ok, i % 2 == 0);
      EXPECT_NE(o.report.record, std::to_string(getpid()));
      processes.insert(o.report.record);
    }
    EXPECT_EQ(output, expected);
    // A worker that died is replaced; otherwise no more processes than workers.
    EXPECT_LE(processes.size(), c.workers + (c.dies < c.files ? 1 : 0));
    EXPECT_LT(processes.size(), c.files - (c.dies < c.files ? 1 : 0));
  }
}

// A file whose worker had told it done when the signal came counts as finished,
// even while a file before it still ran and its output waited to be shown.
TEST_F(ParallelBatchTest, AFileDoneBeforeTheSignalIsFinishedBehindARunningOne) {
  if (!parallelBatchesSupported()) GTEST_SKIP() << "no worker processes here";
  const std::string told = path("told");
  EXPECT_EXIT(
      {
        ParallelBatch batch;
        batch.files = 2;
        batch.workers = 2;
        batch.plan = [](size_t) { return BatchFile(); };
        batch.run = [](size_t index) {
          if (index == 0) {
            // The second file is done by now; the batch is interrupted while this one runs.
            usleep(300000);
            kill(getppid(), SIGINT);
            pause();
          }
          return std::make_pair(true, std::string("done"));
        };
        batch.finished = [&](size_t index, const WorkerReport& report) {
          std::ofstream(told, std::ios::app)
              << "finished " << index << (report.reported ? " reported" : " not reported") << '\n';
        };
        runParallelBatch(batch);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGINT), "");
  EXPECT_EQ(varnel::fileText(told), "finished 1 reported\n");
}

}  // namespace
}  // namespace varnel_cli
