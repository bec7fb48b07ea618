#pragma once
// What the benchmark programs share: reading GIFTI as the plug-in does,
// running a peer program, values that do not compress, reading the process's
// memory figures, keeping the median of each benchmark, timing a step, and the
// icosphere as a GIFTI file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gifti/gifti_image.h"
#include "gifti/gifti_read.h"
#include "tests/support/icosphere.h"

namespace varnel_bench {

// A GIFTI file as the plug-in reads it, with its data; null with `problem` when refused.
inline varnel::GiftiImagePtr readGifti(const std::string& path, std::string& problem) {
  varnel::GiftiFileRead read;
  if (!varnel::readGiftiImage(path, varnel::GiftiReadDepth::Data, read, problem)) return nullptr;
  return std::move(read.image);
}

// The reader's pass over a file at the depth of a header print.
inline bool checkGifti(const std::string& path, std::string& problem) {
  varnel::GiftiFileRead read;
  return varnel::readGiftiImage(path, varnel::GiftiReadDepth::Header, read, problem);
}

// Runs a program to its end, in `folder` when given, with its standard output thrown away,
// and its standard error too unless `keepErrors`; true when it succeeded.
inline bool runDiscarding(const std::vector<std::string>& command, bool keepErrors,
                          const std::string& folder) {
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (!keepErrors) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Runs a program to its end with its standard output thrown away; true when it succeeded.
inline bool runQuietly(const std::vector<std::string>& command) {
  return runDiscarding(command, true, "");
}

// Runs a command in `folder` (when given) with its output thrown away; its
// wall time in seconds, or -1.
inline double timed(const std::vector<std::string>& command, const std::string& folder = "") {
  const auto start = std::chrono::steady_clock::now();
  const bool ran = runDiscarding(command, false, folder);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return ran ? took.count() : -1.0;
}

// Values that do not compress much, as measured data do not.
class Values {
 public:
  float next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<float>(static_cast<int32_t>(state_ >> 32)) / 2147483648.0f * 300.0f;
  }

 private:
  uint64_t state_ = 42;
};

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// kB of a field of /proc/self/status.
inline long statusKB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  }
  return -1;
}

// Keeps the median real time of each benchmark while it prints as usual.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name == "median")
        medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;
};

// Registers a step that is timed as a whole: `body` returns false when it failed.
template <class Body>
void registerTimed(const char* name, Body body, benchmark::TimeUnit unit = benchmark::kMillisecond,
                   int iterations = 1, int repetitions = 7) {
  benchmark::RegisterBenchmark(name,
                               [body](benchmark::State& state) {
                                 for (auto _ : state) {
                                   if (!body()) state.SkipWithError("failed");
                                 }
                               })
      ->Unit(unit)
      ->UseRealTime()
      ->Iterations(iterations)
      ->Repetitions(repetitions);
}

// Runs a program to its end with its output thrown away; its peak resident
// memory in KiB, or -1 when it failed.
inline long peakOfChild(const std::vector<std::string>& command) {
  std::fflush(nullptr);  // or the child's exit would write our buffered output again
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return -1;
  }
  return usage.ru_maxrss;
}

inline std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Peak resident memory of a program in KiB. A forked child's peak counts the
// pages it shares with its parent, so a fresh copy of `self` (a benchmark
// program that answers --peak-of with peakOfChild), small yet, starts the
// program and reports its peak.
inline long peakMemoryOf(const std::string& self, const std::vector<std::string>& command) {
  std::string line = shellQuoted(self) + " --peak-of";
  for (const std::string& a : command) line += " " + shellQuoted(a);
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return -1;
  long kib = -1;
  if (std::fscanf(pipe, "%ld", &kib) != 1) kib = -1;
  pclose(pipe);
  return kib;
}

// The icosphere of that order as a gifticlib surface image, its two arrays
// as gifticlib makes them.
inline gifti_image* icosphereGiftiImage(int order) {
  const varnel::SRFFile sphere = varnel::icosphere(order);
  const int dims[2] = {sphere.NrOfVertices, 3};
  gifti_image* image = gifti_create_image(2, NIFTI_INTENT_POINTSET, NIFTI_TYPE_FLOAT32, 2, dims, 1);
  auto* points = static_cast<float*>(image->darray[0]->data);
  for (size_t v = 0; v < sphere.VertexX.size(); ++v) {
    points[3 * v] = sphere.VertexX[v];
    points[3 * v + 1] = sphere.VertexY[v];
    points[3 * v + 2] = sphere.VertexZ[v];
  }
  giiDataArray& triangles = *image->darray[1];
  triangles.intent = NIFTI_INTENT_TRIANGLE;
  triangles.datatype = NIFTI_TYPE_INT32;
  triangles.dims[0] = sphere.NrOfTriangles;
  triangles.nvals = 3LL * sphere.NrOfTriangles;
  std::free(triangles.data);
  triangles.data = std::malloc(sphere.Triangles.size() * sizeof(int32_t));
  std::memcpy(triangles.data, sphere.Triangles.data(), sphere.Triangles.size() * sizeof(int32_t));
  return image;
}

// The icosphere of that order as a GIFTI surface, written with gifticlib and
// compressed as the tools write surfaces.
inline void writeIcosphereGifti(int order, const std::string& path) {
  gifti_image* image = icosphereGiftiImage(order);
  for (int i = 0; i < 2; ++i) image->darray[i]->encoding = GIFTI_ENCODING_B64GZ;
  if (gifti_write_image(image, path.c_str(), 1) != 0) std::abort();
  gifti_free_image(image);
}

}  // namespace varnel_bench
