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
    // An exception from `run` is not caught here, so it ends the whole batch, unlike in a worker
    // process.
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
#include <sys/socket.h>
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

// At file scope because a signal handler is given nothing but the signal number. A worker gets
// copies of both ends by fork and closes them in leave().
int signalPipe[2] = {-1, -1};

// Does nothing but write one byte, as write is among the few calls allowed in a signal handler.
// The interrupted code may be about to look at errno, so its value is put back.
void onSignal(int signal) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signal);
  if (write(signalPipe[1], &byte, 1) < 0) {
    // The pipe is full of signals already: one more says nothing new.
  }
  errno = saved;
}

// Goes on after short and interrupted writes; at another error the rest of the bytes is dropped
// without a word.
void writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Sets the descriptor to -1, so a second call does nothing and a number reused by a later open is
// not closed by mistake.
void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// While the batch runs, its signals are read from a pipe by the loop that
// waits for the workers; a worker gets back what was there before.
class SignalCatch {
 public:
  SignalCatch() {
    // Non-blocking at both ends: the handler must not hang on a full pipe, and takeSignals reads
    // until the pipe is empty.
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
    // The old handlers come back before the pipe closes, or a signal in between would make
    // onSignal write to a closed descriptor.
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
  size_t worker = 0;
  int fds[kStreams] = {-1, -1, -1};
  // The worker's output in the order it came, each piece with its stream.
  std::vector<std::pair<int, std::string> > output;
  std::string record;
  WorkerReport report;
};

// A worker takes file after file, so that the memory one file's run made is
// there for the next one's, not mapped and cleared afresh in a new process.
struct Worker {
  pid_t pid = -1;
  int control = -1;  // the parent's end: files are handed out through it
  bool busy = false;
  std::vector<std::string> writeFolders;  // of the files it ran, each once
};

constexpr size_t kNoFile = static_cast<size_t>(-1);
// Ends a worker's record: a record without it was cut short.
constexpr char kRecordEnd = '\0';

// One message between parent and worker: a file's index, with room for the three pipe ends.
// It points into itself, so it stays where it was made.
struct Envelope {
  explicit Envelope(uint64_t index) : number(index) {
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = room;
    message.msg_controllen = sizeof room;
  }
  Envelope(const Envelope&) = delete;
  Envelope& operator=(const Envelope&) = delete;

  uint64_t number;
  iovec part{&number, sizeof number};
  alignas(cmsghdr) char room[CMSG_SPACE(sizeof(int) * kStreams)]{};
  msghdr message{};
};

// A file for a worker: its index, and the write ends of its three pipes.
bool handOut(int control, size_t index, const int fds[kStreams]) {
  Envelope envelope(index);
  msghdr& message = envelope.message;
  cmsghdr* rights = CMSG_FIRSTHDR(&message);
  rights->cmsg_level = SOL_SOCKET;
  rights->cmsg_type = SCM_RIGHTS;
  rights->cmsg_len = CMSG_LEN(sizeof(int) * kStreams);
  std::memcpy(CMSG_DATA(rights), fds, sizeof(int) * kStreams);
  while (true) {
    if (sendmsg(control, &message, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof envelope.number)) {
      return true;
    }
    if (errno != EINTR) return false;
  }
}

// The next file in a worker, or kNoFile once the parent hands out no more.
size_t takeFile(int control, int fds[kStreams]) {
  Envelope envelope(0);
  msghdr& message = envelope.message;
  const uint64_t& number = envelope.number;
  ssize_t n;
  while ((n = recvmsg(control, &message, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
  }
  const cmsghdr* rights =
      n == static_cast<ssize_t>(sizeof number) ? CMSG_FIRSTHDR(&message) : nullptr;
  if (rights == nullptr || rights->cmsg_level != SOL_SOCKET || rights->cmsg_type != SCM_RIGHTS ||
      rights->cmsg_len != CMSG_LEN(sizeof(int) * kStreams)) {
    return kNoFile;
  }
  std::memcpy(fds, CMSG_DATA(rights), sizeof(int) * kStreams);
  return static_cast<size_t>(number);
}

// Turns a waitpid status into words, such as "ended by signal 9 (Killed)" or "ended with status
// 2".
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
  // Counts four descriptors a worker and 64 for the rest: 512 workers want 512 * 4 + 64 = 2112, so
  // a soft limit of 1024 is raised to that, or to the hard limit if it is lower. With 8 workers 96
  // are wanted and 1024 stays.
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
    // An idle worker told that no file follows ends; one that got a signal ends by it.
    for (Worker& worker : workers_) closeFd(worker.control);
    for (Worker& worker : workers_) {
      if (worker.pid > 0) waitFor(worker.pid);
    }
    signals_ = nullptr;
    if (signal_ == 0) return;
    // What finished is shown, what did not start is not; then the batch ends
    // as the signal would have ended it.
    if (batch_.beforeShow) batch_.beforeShow();
    for (; shown_ < states_.size(); ++shown_) {
      if (states_[shown_].stage == FileState::Done) show(shown_);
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
  static int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
  }

  // Asks for the plan once and keeps it, as this runs again each time the file is considered. Only
  // running workers count: what a finished one held is free. A clash holds back the later files
  // too, which keeps the starting order.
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

  // An idle worker, a new one when none is idle; the number of workers on failure.
  size_t idleWorker(std::string& problem) {
    for (size_t w = 0; w < workers_.size(); ++w) {
      if (workers_[w].pid > 0 && !workers_[w].busy) return w;
    }
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
      problem = std::strerror(errno);
      return workers_.size();
    }
    if (batch_.beforeFork) batch_.beforeFork();
    signals_->block();
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
      close(ends[0]);
      worker(ends[1], parent);
    }
    const int forkError = errno;
    signals_->unblock();
    if (batch_.afterFork) batch_.afterFork();
    close(ends[1]);
    if (pid < 0) {
      close(ends[0]);
      problem = std::strerror(forkError);
      return workers_.size();
    }
    // A place of a worker that ended is taken again.
    for (size_t w = 0; w < workers_.size(); ++w) {
      if (workers_[w].pid <= 0) {
        workers_[w] = Worker{pid, ends[0], false, {}};
        return w;
      }
    }
    workers_.push_back(Worker{pid, ends[0], false, {}});
    return workers_.size() - 1;
  }

  bool start(size_t index, std::string& problem) {
    const size_t w = idleWorker(problem);
    if (w == workers_.size()) return false;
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
    const int given[kStreams] = {pipes[kOutput][1], pipes[kError][1], pipes[kRecord][1]};
    const bool handed = handOut(workers_[w].control, index, given);
    const int handError = errno;
    FileState& state = states_[index];
    for (int i = 0; i < kStreams; ++i) {
      close(pipes[i][1]);
      if (!handed) {
        close(pipes[i][0]);
      } else {
        state.fds[i] = pipes[i][0];
        fcntl(state.fds[i], F_SETFL, fcntl(state.fds[i], F_GETFL) | O_NONBLOCK);
      }
    }
    if (!handed) {
      // The worker ended while idle: its place goes, and the file waits for another.
      retire(w);
      problem = std::strerror(handError);
      return running_ == 0 ? start(index, problem) : false;
    }
    workers_[w].busy = true;
    std::vector<std::string>& folders = workers_[w].writeFolders;
    if (std::find(folders.begin(), folders.end(), state.plan.writeFolder) == folders.end()) {
      folders.push_back(state.plan.writeFolder);
    }
    state.worker = w;
    state.stage = FileState::Running;
    ++running_;
    if (batch_.started) batch_.started(index);
    return true;
  }

  // Ends the parent's hold on a worker that ended; what it left is removed.
  int retire(size_t w) {
    Worker& worker = workers_[w];
    closeFd(worker.control);
    const int status = waitFor(worker.pid);
    removeLeftoversOf(worker.pid, worker.writeFolders);
    worker = Worker{};
    return status;
  }

  [[noreturn]] void worker(int control, pid_t parent) {
    // A worker whose parent is gone ends as if interrupted.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    signals_->leave();
    for (FileState& other : states_) {
      for (int& fd : other.fds) closeFd(fd);
    }
    for (Worker& other : workers_) closeFd(other.control);
    if (batch_.startWorker) batch_.startWorker();
    signals_->unblock();
    const int nothing = open("/dev/null", O_RDWR);
    if (nothing >= 0) {
      dup2(nothing, STDIN_FILENO);
      dup2(nothing, STDOUT_FILENO);
      dup2(nothing, STDERR_FILENO);
    }
    int fds[kStreams];
    for (size_t index; (index = takeFile(control, fds)) != kNoFile;) {
      dup2(fds[kOutput], STDOUT_FILENO);
      dup2(fds[kError], STDERR_FILENO);
      close(fds[kOutput]);
      close(fds[kError]);
      bool ended = false;
      std::string message;
      try {
        const auto [ok, record] = batch_.run(index);
        message = (ok ? "1" : "0") + record + kRecordEnd;
      } catch (const std::exception& error) {
        std::cerr << "varnel: " << error.what() << '\n';
        ended = true;
      }
      std::cout.flush();
      std::cerr.flush();
      std::fflush(nullptr);
      if (ended) _exit(2);
      writeAll(fds[kRecord], message);
      // The file's pipes close here: the parent then knows its output whole.
      if (nothing >= 0) {
        dup2(nothing, STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
      }
      close(fds[kRecord]);
    }
    if (batch_.finishWorker) batch_.finishWorker();
    _exit(0);
  }

  void waitForWorkers() {
    std::vector<pollfd> polled;
    std::vector<std::pair<size_t, int> > owners;
    polled.push_back({signals_->fd(), POLLIN, 0});
    owners.emplace_back(kNoFile, 0);
    for (size_t i = shown_; i < next_; ++i) {
      for (int stream = 0; stream < kStreams; ++stream) {
        if (states_[i].fds[stream] < 0) continue;
        polled.push_back({states_[i].fds[stream], POLLIN, 0});
        owners.emplace_back(i, stream);
      }
    }
    // An idle worker says nothing: its socket stirs only when it has ended.
    for (size_t w = 0; w < workers_.size(); ++w) {
      if (workers_[w].pid <= 0 || workers_[w].busy) continue;
      polled.push_back({workers_[w].control, POLLIN, 0});
      owners.emplace_back(kNoFile, static_cast<int>(w));
    }
    if (poll(polled.data(), polled.size(), -1) < 0) {
      if (errno == EINTR) return;
      throw std::system_error(errno, std::generic_category(), "cannot wait for the workers");
    }
    if (polled[0].revents != 0) takeSignals();
    for (size_t k = 1; k < polled.size(); ++k) {
      if (polled[k].revents == 0) continue;
      if (owners[k].first == kNoFile) {
        const auto w = static_cast<size_t>(owners[k].second);
        if (workers_[w].pid > 0 && !workers_[w].busy) retire(w);
      } else {
        readFrom(owners[k].first, owners[k].second);
      }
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
      for (const Worker& worker : workers_) {
        if (worker.pid > 0) kill(worker.pid, signal_);
      }
    }
  }

  void readFrom(size_t index, int stream) {
    FileState& state = states_[index];
    char buffer[65536];
    // One read a round, at most 64 KiB; poll reports the stream again if more is left, so one busy
    // worker does not hold up the others.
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
    --running_;
    state.stage = FileState::Done;
    WorkerReport& report = state.report;
    report.reported = state.record.size() >= 2 && state.record.back() == kRecordEnd;
    if (report.reported) {
      report.ok = state.record[0] == '1';
      report.record = state.record.substr(1, state.record.size() - 2);
      workers_[state.worker].busy = false;
    } else {
      // The worker ended in the middle of the file: only this file fails.
      report.ending = howItEnded(retire(state.worker));
      // Unless a signal to the whole group ended it. The kernel sends such a
      // signal to every member before it lets one be waited for, so once the
      // worker is waited for this process's own is in the pipe.
      takeSignals();
    }
  }

  void replay(const FileState& state) {
    for (const auto& [stream, bytes] : state.output) {
      writeAll(stream == kOutput ? STDOUT_FILENO : STDERR_FILENO, bytes);
    }
  }

  // A file's output, and its outcome to the batch. After a signal only a file
  // its worker finished counts: one whose worker ended midway was interrupted.
  void show(size_t index) {
    const FileState& state = states_[index];
    replay(state);
    if (signal_ == 0 || state.report.reported) batch_.finished(index, state.report);
  }

  void showFinished() {
    if (shown_ == states_.size() || states_[shown_].stage != FileState::Done) return;
    if (batch_.beforeShow) batch_.beforeShow();
    while (shown_ < states_.size() && states_[shown_].stage == FileState::Done) {
      show(shown_);
      ++shown_;
    }
    if (shown_ < states_.size() && signal_ == 0 && batch_.awaiting) batch_.awaiting(shown_);
  }

  const ParallelBatch& batch_;
  std::vector<FileState> states_;
  std::vector<Worker> workers_;
  SignalCatch* signals_ = nullptr;
  size_t next_ = 0;   // the next file to start
  size_t shown_ = 0;  // the next file whose output is shown
  size_t running_ = 0;
  int signal_ = 0;
};

int processorsAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask counts only processors this process may use. The call fails where the
  // machine has more than a cpu_set_t can hold; the number of processors online is used then.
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
  // The lower bound of 1 covers an empty batch. For example, 8 jobs for 3 files give 3 workers,
  // and 600 jobs for 1000 files give kMaxJobs, 512.
  return std::max<size_t>(1, std::min(static_cast<size_t>(std::min(wanted, kMaxJobs)), files));
}

void runParallelBatch(const ParallelBatch& batch) {
  BatchRun run(batch);
  run.run();
}

}  // namespace varnel_cli

#endif
