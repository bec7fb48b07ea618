#include "core/write_failure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/binary_file.h"
#include "test_folder.h"

namespace varnel {
namespace {

// The writer says what the system said of the failure, once, and nothing of a write that worked.
using WriteFailureTest = FolderTest;

TEST_F(WriteFailureTest, TheWriterNotesTheSystemsReason) {
  takeWriteFailure();
  const std::string folder = dir_.string();
  {
    AtomicFileWriter good(folder + "/good.bin");
    ASSERT_TRUE(good.writeBytes("x", 1));
    ASSERT_TRUE(good.commit());
  }
  EXPECT_FALSE(takeWriteFailure());

  const std::string missing = folder + "/no such folder/out.bin";
  {
    AtomicFileWriter out(missing);
    EXPECT_FALSE(out.commit());
  }
  const std::optional<WriteFailure> failure = takeWriteFailure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->target, missing);
  EXPECT_EQ(failure->reason, "No such file or directory");
  EXPECT_FALSE(takeWriteFailure());

  // A directory under the name: the rename is what fails.
  const std::string taken = folder + "/taken";
  std::filesystem::create_directories(taken + "/inside");
  {
    AtomicFileWriter out(taken);
    ASSERT_TRUE(out.writeBytes("x", 1));
    EXPECT_FALSE(out.commit());
  }
  const std::optional<WriteFailure> renamed = takeWriteFailure();
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->target, taken);
  EXPECT_FALSE(renamed->reason.empty());
}

}  // namespace
}  // namespace varnel
