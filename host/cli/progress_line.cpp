/*
 * Draws and erases one status line on standard error from a thread of its own, while the caller
 * says which run it describes. startRun() and continueRun() set the file and its position under
 * State's mutex; loop() wakes at an interval and draws them with the write in progress; endRun()
 * and clear() erase the line. The constructor starts the thread and registers clear() as the hook
 * before other output. Without a State, as after ProgressLine(false), the calls do nothing.
 * pause() and resume() stop and restart the thread. On Windows the bodies are empty.
 */
#include "host/cli/progress_line.h"

#include <cstdio>
#include <cstdlib>

#include "host/cli/host_output.h"
#include "host/cli/interrupt_cleanup.h"

#ifdef _WIN32
// Windows builds have no threads of the C++ library: no progress there.
namespace varnel_cli {
struct ProgressLine::State {};
bool ProgressLine::wanted(bool) { return false; }
ProgressLine::ProgressLine(bool) {}
ProgressLine::~ProgressLine() = default;
void ProgressLine::startRun(const std::string&, size_t, size_t) {}
void ProgressLine::continueRun(const std::string&, size_t, size_t) {}
void ProgressLine::endRun() {}
void ProgressLine::clear() {}
void ProgressLine::pause() {}
void ProgressLine::resume() {}
void ProgressLine::startThread() {}
}  // namespace varnel_cli
#else
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace varnel_cli {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;
constexpr Milliseconds kShowAfter(1000);
constexpr Milliseconds kInterval(200);
constexpr Milliseconds kShortestInterval(10);

// VARNEL_PROGRESS_DELAY_MS: how long a run lasts before the line shows, so that
// a test need not make a run last a second. A shorter delay updates as often.
Milliseconds showAfter() {
  const char* text = std::getenv("VARNEL_PROGRESS_DELAY_MS");
  // strtoull would skip blanks and accept a sign, turning -1 into a huge number, so the first
  // character must be a digit. An unset or empty variable ends here too.
  if (text == nullptr || *text < '0' || *text > '9') return kShowAfter;
  char* end = nullptr;
  const unsigned long long ms = std::strtoull(text, &end, 10);
  // The limit is one day in milliseconds. It also catches overflow, for which strtoull returns its
  // largest value.
  if (*end != '\0' || ms > 86400000ULL) return kShowAfter;
  return Milliseconds(static_cast<Milliseconds::rep>(ms));
}

// 1572864 bytes give "1.5 MB"; 1048575 are still below the switch and give "1024 kB".
std::string sizeText(uint64_t bytes) {
  char text[32];
  if (bytes >= 1024 * 1024) {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  } else {
    std::snprintf(text, sizeof text, "%.0f kB", static_cast<double>(bytes) / 1024.0);
  }
  return text;
}

size_t terminalWidth() {
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace

struct ProgressLine::State {
  // Held around the run's fields and around show() and hide(), so that drawing and erasing never
  // interleave.
  std::mutex mutex;
  std::condition_variable wake;
  std::thread thread;
  bool stopping = false;
  bool running = false;
  bool shown = false;  // a line stands on the terminal
  std::string file;
  size_t index = 0, count = 0;
  Clock::time_point started;
  const Milliseconds after = showAfter();
  // The default delay of 1000 ms gives 200, a delay of 50 gives 50, and 0 gives 10, which keeps
  // the loop from spinning. It is computed from `after`, which must stay declared before it.
  const Milliseconds interval = std::clamp(after, kShortestInterval, kInterval);

  void show(const std::string& line) {
    std::string text = line;
    const size_t width = terminalWidth();
    // The last column stays free: a line that wrapped would take two rows, and the erase sequence
    // clears only the one the cursor is on.
    if (width > 1 && text.size() > width - 1) text.resize(width - 1);
    std::fputs(("\r\033[K" + text).c_str(), stderr);
    std::fflush(stderr);
    shown = true;
  }

  void hide() {
    if (!shown) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown = false;
  }

  void loop() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
      // The mutex is free only during this wait, so callers change the run between two drawings.
      // An early wake does no harm, as the conditions are tested afresh below.
      wake.wait_for(lock, interval);
      if (stopping || !running || Clock::now() - started < after) continue;
      std::string line = "varnel: ";
      if (count > 1) line += std::to_string(index) + "/" + std::to_string(count) + " ";
      line += file;
      std::string target;
      uint64_t bytes = 0;
      if (currentWrite(target, bytes)) {
        line += ": writing " + shownText(target) + ", " + sizeText(bytes);
      }
      show(line);
    }
  }
};

bool ProgressLine::wanted(bool quiet) { return !quiet && isatty(STDERR_FILENO) != 0; }

ProgressLine::ProgressLine(bool shown) {
  if (!shown) return;
  state_ = new State;
  startThread();
  setBeforeOutput([this] { clear(); });
}

void ProgressLine::startThread() {
  // Interrupts are the main thread's to handle.
  sigset_t interrupts, before;
  sigemptyset(&interrupts);
  sigaddset(&interrupts, SIGINT);
  sigaddset(&interrupts, SIGTERM);
  sigaddset(&interrupts, SIGHUP);
  // A new thread inherits the signal mask of its creator, so the signals are blocked before it
  // starts and the caller's mask is put back afterwards.
  pthread_sigmask(SIG_BLOCK, &interrupts, &before);
  state_->thread = std::thread([this] { state_->loop(); });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void ProgressLine::pause() {
  if (state_ == nullptr || !state_->thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->stopping = true;
  }
  // Woken and joined with the mutex released, because the thread must take it again to leave its
  // wait. A line already drawn stays on the terminal.
  state_->wake.notify_all();
  state_->thread.join();
  // Left set, it would end the loop of the thread that resume() starts at once.
  state_->stopping = false;
}

void ProgressLine::resume() {
  if (state_ == nullptr || state_->thread.joinable()) return;
  startThread();
}

ProgressLine::~ProgressLine() {
  if (state_ == nullptr) return;
  // The hook calls clear() on this object, so it goes before the state is deleted.
  setBeforeOutput(nullptr);
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->stopping = true;
    state_->hide();
  }
  state_->wake.notify_all();
  if (state_->thread.joinable()) state_->thread.join();
  delete state_;
}

void ProgressLine::startRun(const std::string& file, size_t index, size_t count) {
  if (state_ == nullptr) return;
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->running = true;
  state_->file = file;
  state_->index = index;
  state_->count = count;
  state_->started = Clock::now();
}

// Leaves `started` alone, unlike startRun(): the delay counts from the start of the batch and the
// line does not vanish for another second at each file.
void ProgressLine::continueRun(const std::string& file, size_t index, size_t count) {
  if (state_ == nullptr) return;
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->running = true;
  state_->file = file;
  state_->index = index;
  state_->count = count;
}

void ProgressLine::endRun() {
  if (state_ == nullptr) return;
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->running = false;
  state_->hide();
}

// The run stays marked as running, so the line returns at the next wake. The mutex is not
// recursive: whoever holds it must not get here.
void ProgressLine::clear() {
  if (state_ == nullptr) return;
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->hide();
}

}  // namespace varnel_cli
#endif
