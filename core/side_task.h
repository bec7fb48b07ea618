#pragma once
#include <exception>
#include <functional>
#include <memory>

namespace varnel {

// Work that runs beside the caller's: on a thread of its own where the
// system gives one (not under Windows, whose runtime here has no threads),
// else at once, as it is made. wait() returns when it is done and throws
// what it threw. The work makes no host call and shares nothing it changes.
class SideTask {
 public:
  explicit SideTask(std::function<void()> work);
  ~SideTask();  // waits
  SideTask(const SideTask&) = delete;
  SideTask& operator=(const SideTask&) = delete;

  void wait();

 private:
  struct Thread;
  void run();

  std::function<void()> work_;
  std::exception_ptr failed_;
  std::unique_ptr<Thread> thread_;
};

}  // namespace varnel
