#include "host/cli/parallel_batch.h"

#include <algorithm>
#include <tuple>

#include "host/cli/interrupt_cleanup.h"

#ifdef _WIN32

namespace varnel_cli {

bool parallelBatchesSupported() { return false; }

size_t batchWorkers(int, size_t) { return 1; }

// Never reached: the command line refuses --jobs here. In order, in this process.
void runParallelBatch(const ParallelBatch& batch) {
  for (size_t i = 0; i < batch.files; ++i) {
    batch.plan(i);
    WorkerReport report;
    report.reported = true;
    std::tie(report.ok, report.record) = batch.run(i);
    batch.finished(i, report);
  }
}

}  // namespace varnel_cli

#else

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace varnel_cli {
namespace {

constexpr int kForwardedSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kOutput = 0, kError = 1, kRecord = 2, kStreams = 3;

int signalPipe[2] = {-1, -1};

void onSignal(int signal) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signal);
  if (write(signalPipe[1], &byte, 1) < 0) {
    // The pipe is full of signals already: one more says nothing new.
  }
  errno = saved;
}

void writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// While the batch runs, its signals are read from a pipe by the loop that
// waits for the workers; a worker gets back what was there before.
class SignalCatch {
 public:
  SignalCatch() {
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
      throw std::system_error(errno, std::generic_category(), "cannot watch for signals");
    }
    sigemptyset(&set_);
    for (int signal : kForwardedSignals) sigaddset(&set_, signal);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kForwardedSignals); ++i) {
      sigaction(kForwardedSignals[i], nullptr, &before_[i]);
      // A signal the command was started to ignore (nohup, a background job) stays ignored.
      if (before_[i].sa_handler != SIG_IGN) sigaction(kForwardedSignals[i], &action, nullptr);
    }
  }
  ~SignalCatch() {
    restore();
    closeFd(signalPipe[0]);
    closeFd(signalPipe[1]);
  }
  SignalCatch(const SignalCatch&) = delete;
  SignalCatch& operator=(const SignalCatch&) = delete;

  int fd() const { return signalPipe[0]; }
  // Around fork: a signal then reaches the parent's pipe, never a new worker's copy.
  void block() { sigprocmask(SIG_BLOCK, &set_, nullptr); }
  void unblock() { sigprocmask(SIG_UNBLOCK, &set_, nullptr); }
  void restore() {
    for (size_t i = 0; i < std::size(kForwardedSignals); ++i) {
      sigaction(kForwardedSignals[i], &before_[i], nullptr);
    }
  }
  // In a new worker: the handlers it had, and no pipe of the parent's; the
  // signals stay blocked until it has taken its own files.
  void leave() {
    restore();
    closeFd(signalPipe[0]);
    closeFd(signalPipe[1]);
  }

 private:
  sigset_t set_;
  struct sigaction before_[std::size(kForwardedSignals)];
};

struct FileState {
  enum { Waiting, Running, Done } stage = Waiting;
  bool planned = false;
  BatchFile plan;
  pid_t pid = -1;
  int fds[kStreams] = {-1, -1, -1};
  // The worker's output in the order it came, each piece with its stream.
  std::vector<std::pair<int, std::string> > output;
  std::string record;
  WorkerReport report;
};

std::string howItEnded(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const char* name = strsignal(signal);
    return "ended by signal " + std::to_string(signal) +
           (name ? std::string(" (") + name + ")" : "");
  }
  if (WIFEXITED(status)) return "ended with status " + std::to_string(WEXITSTATUS(status));
  return "ended";
}

// Three descriptors a worker: room for them, as far as the hard limit allows.
void allowDescriptors(size_t workers) {
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  const rlim_t wanted = static_cast<rlim_t>(workers * (kStreams + 1) + 64);
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

class BatchRun {
 public:
  explicit BatchRun(const ParallelBatch& batch) : batch_(batch), states_(batch.files) {}

  void run() {
    allowDescriptors(batch_.workers);
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    SignalCatch signals;
    signals_ = &signals;
    while (true) {
      startWhatMayStart();
      if (running_ == 0 && (next_ == states_.size() || signal_ != 0)) break;
      waitForWorkers();
      showFinished();
    }
    signals_ = nullptr;
    if (signal_ == 0) return;
    // What finished is shown, what did not start is not; then the batch ends
    // as the signal would have ended it.
    if (batch_.beforeShow) batch_.beforeShow();
    for (; shown_ < states_.size(); ++shown_) {
      if (states_[shown_].stage == FileState::Done) replay(states_[shown_]);
    }
    // The handler from before takes away this process's own files, then ends it.
    signals.restore();
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal_);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal_);
    _exit(128 + signal_);
  }

 private:
  bool holdsClash(size_t index) {
    FileState& next = states_[index];
    if (!next.planned) {
      next.plan = batch_.plan(index);
      next.planned = true;
    }
    const auto& wanted = next.plan.holds;
    for (size_t i = shown_; i < next_; ++i) {
      if (states_[i].stage != FileState::Running) continue;
      for (const std::string& held : states_[i].plan.holds) {
        if (std::find(wanted.begin(), wanted.end(), held) != wanted.end()) return true;
      }
    }
    return false;
  }

  void startWhatMayStart() {
    while (signal_ == 0 && next_ < states_.size() && running_ < batch_.workers &&
           !holdsClash(next_)) {
      std::string problem;
      if (start(next_, problem)) {
        ++next_;
        continue;
      }
      // Out of processes or descriptors: wait for a worker to end, unless none runs.
      if (running_ > 0) return;
      FileState& state = states_[next_++];
      state.stage = FileState::Done;
      state.report.ending = "could not be started: " + problem;
    }
  }

  bool start(size_t index, std::string& problem) {
    int pipes[kStreams][2];
    int made = 0;
    for (; made < kStreams; ++made) {
      if (pipe2(pipes[made], O_CLOEXEC) != 0) break;
    }
    if (made < kStreams) {
      problem = std::strerror(errno);
      for (int i = 0; i < made; ++i) {
        close(pipes[i][0]);
        close(pipes[i][1]);
      }
      return false;
    }
    if (batch_.beforeFork) batch_.beforeFork();
    signals_->block();
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) worker(index, pipes, parent);
    const int forkError = errno;
    signals_->unblock();
    if (batch_.afterFork) batch_.afterFork();
    FileState& state = states_[index];
    for (int i = 0; i < kStreams; ++i) {
      close(pipes[i][1]);
      if (pid < 0) {
        close(pipes[i][0]);
      } else {
        state.fds[i] = pipes[i][0];
        fcntl(state.fds[i], F_SETFL, fcntl(state.fds[i], F_GETFL) | O_NONBLOCK);
      }
    }
    if (pid < 0) {
      problem = std::strerror(forkError);
      return false;
    }
    state.pid = pid;
    state.stage = FileState::Running;
    ++running_;
    if (batch_.started) batch_.started(index);
    return true;
  }

  [[noreturn]] void worker(size_t index, int pipes[kStreams][2], pid_t parent) {
    // A worker whose parent is gone ends as if interrupted.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    signals_->leave();
    for (FileState& other : states_) {
      for (int& fd : other.fds) closeFd(fd);
    }
    if (batch_.startWorker) batch_.startWorker();
    signals_->unblock();
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) dup2(nothing, STDIN_FILENO);
    dup2(pipes[kOutput][1], STDOUT_FILENO);
    dup2(pipes[kError][1], STDERR_FILENO);
    for (int i = 0; i < kStreams; ++i) close(pipes[i][0]);
    int status = 2;
    std::string message;
    try {
      const auto [ok, record] = batch_.run(index);
      message = (ok ? "1" : "0") + record;
      status = ok ? 0 : 1;
    } catch (const std::exception& error) {
      std::cerr << "varnel: " << error.what() << '\n';
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    if (status != 2) writeAll(pipes[kRecord][1], message);
    _exit(status);
  }

  void waitForWorkers() {
    std::vector<pollfd> polled;
    std::vector<std::pair<size_t, int> > owners;
    polled.push_back({signals_->fd(), POLLIN, 0});
    owners.emplace_back(states_.size(), 0);
    for (size_t i = shown_; i < next_; ++i) {
      for (int stream = 0; stream < kStreams; ++stream) {
        if (states_[i].fds[stream] < 0) continue;
        polled.push_back({states_[i].fds[stream], POLLIN, 0});
        owners.emplace_back(i, stream);
      }
    }
    if (poll(polled.data(), polled.size(), -1) < 0) {
      if (errno == EINTR) return;
      throw std::system_error(errno, std::generic_category(), "cannot wait for the workers");
    }
    if (polled[0].revents != 0) takeSignals();
    for (size_t k = 1; k < polled.size(); ++k) {
      if (polled[k].revents != 0) readFrom(owners[k].first, owners[k].second);
    }
    for (size_t i = shown_; i < next_; ++i) {
      FileState& state = states_[i];
      if (state.stage == FileState::Running && state.fds[kOutput] < 0 && state.fds[kError] < 0 &&
          state.fds[kRecord] < 0) {
        reap(i);
      }
    }
  }

  void takeSignals() {
    unsigned char byte = 0;
    while (read(signals_->fd(), &byte, 1) == 1) {
      signal_ = byte;
      for (size_t i = shown_; i < next_; ++i) {
        if (states_[i].stage == FileState::Running) kill(states_[i].pid, signal_);
      }
    }
  }

  void readFrom(size_t index, int stream) {
    FileState& state = states_[index];
    char buffer[65536];
    const ssize_t n = read(state.fds[stream], buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
      closeFd(state.fds[stream]);
      return;
    }
    const auto bytes = static_cast<size_t>(n);
    if (stream == kRecord) {
      state.record.append(buffer, bytes);
    } else if (!state.output.empty() && state.output.back().first == stream) {
      state.output.back().second.append(buffer, bytes);
    } else {
      state.output.emplace_back(stream, std::string(buffer, bytes));
    }
  }

  void reap(size_t index) {
    FileState& state = states_[index];
    int status = 0;
    while (waitpid(state.pid, &status, 0) < 0 && errno == EINTR) {
    }
    --running_;
    state.stage = FileState::Done;
    WorkerReport& report = state.report;
    report.reported = !state.record.empty() && WIFEXITED(status);
    if (report.reported) {
      report.ok = state.record[0] == '1';
      report.record = state.record.substr(1);
    } else {
      report.ending = howItEnded(status);
      removeLeftoversOf(state.pid, state.plan.writeFolder);
    }
  }

  void replay(const FileState& state) {
    for (const auto& [stream, bytes] : state.output) {
      writeAll(stream == kOutput ? STDOUT_FILENO : STDERR_FILENO, bytes);
    }
  }

  void showFinished() {
    if (shown_ == states_.size() || states_[shown_].stage != FileState::Done) return;
    if (batch_.beforeShow) batch_.beforeShow();
    while (shown_ < states_.size() && states_[shown_].stage == FileState::Done) {
      replay(states_[shown_]);
      if (signal_ == 0) batch_.finished(shown_, states_[shown_].report);
      ++shown_;
    }
    if (shown_ < states_.size() && signal_ == 0 && batch_.awaiting) batch_.awaiting(shown_);
  }

  const ParallelBatch& batch_;
  std::vector<FileState> states_;
  SignalCatch* signals_ = nullptr;
  size_t next_ = 0;   // the next file to start
  size_t shown_ = 0;  // the next file whose output is shown
  size_t running_ = 0;
  int signal_ = 0;
};

int processorsAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

}  // namespace

bool parallelBatchesSupported() { return true; }

size_t batchWorkers(int jobs, size_t files) {
  const int wanted = jobs == 0 ? processorsAvailable() : jobs;
  return std::max<size_t>(1, std::min(static_cast<size_t>(std::min(wanted, kMaxJobs)), files));
}

void runParallelBatch(const ParallelBatch& batch) {
  BatchRun run(batch);
  run.run();
}

}  // namespace varnel_cli

#endif
