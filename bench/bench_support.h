#pragma once
// What the benchmark programs share: running a peer program, reading the
// process's memory figures, and keeping the median of each benchmark.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gifti/gifti_read.h"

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
  return varnel::readGiftiFile(path, varnel::GiftiReadDepth::Header, read, problem);
}

// Runs a program to its end with its standard output thrown away; true when it succeeded.
inline bool runQuietly(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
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

}  // namespace varnel_bench
