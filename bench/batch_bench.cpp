// varnel at scale: whole varnel processes importing batches of order-7
// surfaces (163842 vertices), with one worker, with eight, and with one per
// processor (--jobs 0).
// VARNEL_BENCH_COMMAND=PATH measures the varnel at PATH instead of this build's.
#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "bench/bench_support.h"
#include "srf/srf_codec.h"
#include "tests/support/icosphere.h"

namespace {

namespace fs = std::filesystem;

// Bounds the file count of every batch below: the links are made once up to this number, and a
// batch takes the first of them, so no second argument in Args may exceed it.
constexpr int kMostFiles = 100;

// Set by main before the benchmarks run; the benchmark function receives only its State, so the
// command and the directory reach it this way.
std::string& measuredCommand() {
  static std::string command;
  return command;
}

fs::path& workDir() {
  static fs::path dir;
  return dir;
}

std::string inputPath(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "s%03d.surf.gii", index);
  return (workDir() / "in" / name).string();
}

// The surface as varnel exports it, under a name of its own for each file of
// a batch; the names share one file, as the data are the same.
bool makeInputs() {
  const fs::path srf = workDir() / "ico7.srf";
  if (!varnel::encodeSRFFile(varnel::icosphere(7), srf.string())) return false;
  // Made with this build's varnel even when another is measured, so both import the same input.
  // The export lands beside the SRF file as ico7.surf.gii, which the links below point to.
  if (!varnel_bench::runQuietly({VARNEL_COMMAND, "--quiet", "export", srf.string()})) return false;
  std::error_code error;
  fs::create_directories(workDir() / "in", error);
  for (int i = 0; i < kMostFiles; ++i) {
    // A failure to create the directory above also surfaces here, since no link can be made in it.
    fs::create_hard_link(workDir() / "ico7.surf.gii", inputPath(i), error);
    if (error) return false;
  }
  return true;
}

// A batch whose varnel failed has no figure: the run fails, whatever the others give.
bool batchFailed = false;

void BM_ImportBatch(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  const int files = static_cast<int>(state.range(1));
  const fs::path out = workDir() / "out";
  std::vector<std::string> command = {measuredCommand(),    "--quiet", "--jobs",
                                      std::to_string(jobs), "import",  "--output-dir",
                                      out.string()};
  for (int i = 0; i < files; ++i) command.push_back(inputPath(i));
  for (auto _ : state) {
    // Each batch starts with no output directory, and deleting the previous batch's files stays
    // out of its time.
    state.PauseTiming();
    std::error_code error;
    fs::remove_all(out, error);
    state.ResumeTiming();
    if (!varnel_bench::runQuietly(command)) {
      state.SkipWithError("varnel failed");
      batchFailed = true;
    }
  }
  state.counters["files"] = files;
}
// Each repetition is one whole batch. Wall time is used because the work happens in a child
// process, whose processor time is not this one's.
BENCHMARK(BM_ImportBatch)
    ->Args({1, 25})
    ->Args({1, 100})
    ->Args({8, 25})
    ->Args({8, 50})
    ->Args({8, 100})
    ->Args({1, 60})
    ->Args({0, 60})
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The median seconds of each batch, by its arguments ("8/100").
class BatchReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // The time is in the benchmark's own unit, here seconds, which main relies on when it prints
      // and compares.
      if (run.aggregate_name == "median") medians[run.run_name.args] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/varnel-batch-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  workDir() = pattern;
  const char* other = std::getenv("VARNEL_BENCH_COMMAND");
  // An empty variable counts as unset.
  measuredCommand() = other != nullptr && *other != '\0' ? other : VARNEL_COMMAND;
  if (!makeInputs()) {
    std::fprintf(stderr, "could not make the inputs in %s\n", pattern);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  BatchReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code error;
  fs::remove_all(workDir(), error);
  // Checked after the clean-up, so a failed run leaves no directory behind either.
  if (batchFailed) return 1;

  // A batch that did not run, as under a benchmark filter, gives 0, which the tests for positive
  // values below rely on.
  auto seconds = [&](int jobs, int files) {
    return reporter.medians[std::to_string(jobs) + "/" + std::to_string(files)];
  };
  cpu_set_t set;
  CPU_ZERO(&set);
  // Counts the processors this process may run on, not those of the machine; 0 when unknown, which
  // switches off the targets that need a minimum number.
  const int processors = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
  const double oneOf60 = seconds(1, 60);
  const double all = oneOf60 > 0 ? seconds(0, 60) / oneOf60 : 0;
  std::printf(
      "60 imports: a worker per processor / --jobs 1 = %.3f (target at most 0.125 with 15 "
      "processors)\n",
      all);
  const double one = seconds(1, 100), eight = seconds(8, 100);
  // Without both 100-file figures the 60-file pair alone decides, and it must have a figure.
  if (one <= 0 || eight <= 0) return all > 0 && (processors < 15 || all <= 0.125) ? 0 : 1;
  const double ratio = eight / one;
  std::printf(
      "\n100 imports: --jobs 8 %.2f s / --jobs 1 %.2f s = %.3f (target at most 0.25 with "
      "8 or more processors; %d here)\n",
      eight, one, ratio, processors);
  std::printf("time per file, --jobs 1: 25 files %.0f ms, 100 files %.0f ms\n",
              1000 * seconds(1, 25) / 25, 1000 * one / 100);
  std::printf("time per file, --jobs 8: 25 files %.0f ms, 50 files %.0f ms, 100 files %.0f ms\n",
              1000 * seconds(8, 25) / 25, 1000 * seconds(8, 50) / 50, 1000 * eight / 100);
  // Time per file may rise by a fifth at most: if 25 files take 5 s (0.2 s each), 100 files may
  // take 24 s. This holds for any number of processors, unlike the ratios.
  const bool grows = eight / 100 > 1.2 * seconds(8, 25) / 25;
  return (processors >= 8 && ratio > 0.25) || (processors >= 15 && all > 0.125) || grows ? 1 : 0;
}
