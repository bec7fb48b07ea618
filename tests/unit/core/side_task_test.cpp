#include "core/side_task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace varnel {
namespace {

// The work is done by the time wait() returns, beside work of the caller's.
TEST(SideTask, WorkIsDoneWhenWaitReturns) {
  std::vector<int> sides(100000, 0);
  std::vector<int> mine(100000, 0);
  SideTask task([&] {
    for (size_t i = 0; i < sides.size(); ++i) sides[i] = static_cast<int>(i);
  });
  for (size_t i = 0; i < mine.size(); ++i) mine[i] = static_cast<int>(2 * i);
  task.wait();
  for (size_t i = 0; i < sides.size(); ++i) ASSERT_EQ(sides[i], static_cast<int>(i));
}

// What the work throws reaches the caller of wait(), once.
TEST(SideTask, WaitThrowsWhatTheWorkThrew) {
  SideTask task([] { throw std::runtime_error("no room"); });
  EXPECT_THROW(task.wait(), std::runtime_error);
  EXPECT_NO_THROW(task.wait());
}

// A task left without wait() is still finished before it goes.
TEST(SideTask, TheEndWaitsForTheWork) {
  std::atomic<bool> done{false};
  {
    SideTask task([&] {
      volatile long spin = 0;
      for (long i = 0; i < 2000000; ++i) spin = spin + i;
      done = true;
    });
  }
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace varnel
