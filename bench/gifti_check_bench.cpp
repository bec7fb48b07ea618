// The check before every GIFTI read, on the order-7 icosphere written
// GZipBase64Binary: gifticlib's bare read, the check alone and the check
// followed by the read, side by side in one run. Prints checked read / bare
// read (target at most 2), the check's peak memory for orders 5 and 7 (flat in
// the size of the data), and how fast a file whose Dim0 no memory could hold
// is refused.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "gifti/gifti_image.h"
#include "gifti/gifti_read.h"
#include "tests/support/icosphere.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path& workDir() {
  static fs::path dir;
  return dir;
}

std::string sphereFile(int order) {
  return (workDir() / ("ico" + std::to_string(order) + ".surf.gii")).string();
}

std::string hugeDimFile() { return (workDir() / "huge_dim0.surf.gii").string(); }

// A small ASCII surface whose point set claims 99999999999 rows.
void writeHugeDimFile() {
  std::ofstream out(hugeDimFile());
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GIFTI Version=\"1.0\" "
         "NumberOfDataArrays=\"1\"><DataArray Intent=\"NIFTI_INTENT_POINTSET\" "
         "DataType=\"NIFTI_TYPE_FLOAT32\" ArrayIndexingOrder=\"RowMajorOrder\" "
         "Dimensionality=\"2\" Dim0=\"99999999999\" Dim1=\"3\" Encoding=\"ASCII\" "
         "Endian=\"LittleEndian\"><Data>";
  for (int i = 0; i < 3000; ++i) out << "0.000000 1.000000 2.000000\n";
  out << "</Data></DataArray></GIFTI>\n";
}

void BM_BareRead(benchmark::State& state) {
  const std::string path = sphereFile(7);
  for (auto _ : state) {
    varnel::GiftiImagePtr image(gifti_read_image(path.c_str(), 1));
    if (!image) state.SkipWithError("gifticlib could not read the sphere");
  }
}
BENCHMARK(BM_BareRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckedRead(benchmark::State& state) {
  const std::string path = sphereFile(7);
  for (auto _ : state) {
    std::string problem;
    varnel::GiftiImagePtr image = varnel_bench::readGifti(path, problem);
    if (!image) state.SkipWithError(problem.c_str());
  }
}
BENCHMARK(BM_CheckedRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckAlone(benchmark::State& state) {
  const std::string path = sphereFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string problem;
    if (!varnel_bench::checkGifti(path, problem)) state.SkipWithError(problem.c_str());
  }
}
BENCHMARK(BM_CheckAlone)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RefuseHugeDim0(benchmark::State& state) {
  for (auto _ : state) {
    std::string problem;
    if (varnel_bench::checkGifti(hugeDimFile(), problem)) state.SkipWithError("not refused");
  }
}
BENCHMARK(BM_RefuseHugeDim0)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Keeps the real time per iteration of every benchmark.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.iterations > 0 && run.run_type == Run::RT_Iteration) {
        seconds_[run.run_name.str()] =
            run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
  }
  double seconds(const std::string& name) const {
    const auto it = seconds_.find(name);
    return it != seconds_.end() ? it->second : 0.0;
  }

 private:
  std::map<std::string, double> seconds_;
};

// The peak resident memory of this process, from the kernel's own count.
long peakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Checks a file in a fresh copy of this program and returns that copy's peak
// memory in KiB: the check's own, with nothing of the benchmarks around it.
long checkPeakKiB(const std::string& self, const std::string& path) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>("--check-once"),
                             const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  long kib = -1;
  if (spawned == 0) {
    FILE* reply = fdopen(out[0], "r");
    if (reply == nullptr || std::fscanf(reply, "%ld", &kib) != 1) kib = -1;
    if (reply != nullptr) std::fclose(reply);
    int status = 0;
    waitpid(pid, &status, 0);
  } else {
    close(out[0]);
  }
  return kib;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--check-once") == 0) {
    std::string problem;
    varnel_bench::checkGifti(argv[2], problem);
    std::printf("%ld\n", peakKiB());
    return 0;
  }
  char pattern[] = "/tmp/varnel-check-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  workDir() = pattern;
  for (int order : {5, 7}) varnel_bench::writeIcosphereGifti(order, sphereFile(order));
  writeHugeDimFile();

  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  const double bare = collector.seconds("BM_BareRead/real_time");
  const double checked = collector.seconds("BM_CheckedRead/real_time");
  const double check = collector.seconds("BM_CheckAlone/7/real_time");
  if (bare > 0) {
    std::printf("\ncheck + gifticlib's read / gifticlib's bare read: %.2f (target at most 2)\n",
                checked / bare);
    std::printf("check alone / gifticlib's bare read: %.2f\n", check / bare);
  }
  const std::string self = fs::canonical("/proc/self/exe").string();
  const auto mib = [](long kib) { return static_cast<double>(kib) / 1024.0; };
  std::printf(
      "peak memory of the check: order 5 (%.1f MB file) %.1f MiB, order 7 (%.1f MB) %.1f MiB\n",
      static_cast<double>(fs::file_size(sphereFile(5))) / 1e6,
      mib(checkPeakKiB(self, sphereFile(5))),
      static_cast<double>(fs::file_size(sphereFile(7))) / 1e6,
      mib(checkPeakKiB(self, sphereFile(7))));
  std::printf("Dim0=\"99999999999\" in a %.0f KB file: refused in %.3f ms, peak memory %.1f MiB\n",
              static_cast<double>(fs::file_size(hugeDimFile())) / 1e3,
              1e3 * collector.seconds("BM_RefuseHugeDim0/real_time"),
              mib(checkPeakKiB(self, hugeDimFile())));

  fs::remove_all(workDir());
  benchmark::Shutdown();
  return 0;
}
