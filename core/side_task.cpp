/*
 * Runs one piece of work on a thread of its own, or at once inside the constructor on Windows and
 * where no thread can be started. An exception from the work is kept in failed_ and rethrown by
 * wait; the destructor joins too, but drops it.
 */
#include "core/side_task.h"

#include <utility>

#ifndef _WIN32
#include <thread>
#endif

namespace varnel {

#ifdef _WIN32
struct SideTask::Thread {};
#else
struct SideTask::Thread {
  std::thread thread;
};
#endif

SideTask::SideTask(std::function<void()> work) : work_(std::move(work)) {
#ifndef _WIN32
  try {
    auto thread = std::make_unique<Thread>();
    // The thread uses this object through `this`, so the object must stay in place until the join.
    // If starting throws, the work has not begun, and running it below cannot do it twice.
    thread->thread = std::thread([this] { run(); });
    thread_ = std::move(thread);
    return;
  } catch (...) {
    // No thread to be had: the work is done here.
  }
#endif
  run();
}

SideTask::~SideTask() {
#ifndef _WIN32
  if (thread_ && thread_->thread.joinable()) thread_->thread.join();
#endif
}

void SideTask::run() {
  try {
    work_();
  } catch (...) {
    // An exception leaving a thread's function would end the process.
    failed_ = std::current_exception();
  }
}

void SideTask::wait() {
#ifndef _WIN32
  // The join comes before failed_ is read, as the thread may still be writing it.
  if (thread_ && thread_->thread.joinable()) thread_->thread.join();
#endif
  if (failed_) {
    std::exception_ptr failed = failed_;
    // Cleared first, so a second wait returns quietly.
    failed_ = nullptr;
    std::rethrow_exception(failed);
  }
}

}  // namespace varnel
