#include "core/binary_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_contents.h"
#include "test_folder.h"

namespace varnel {
namespace {

// Long writes go to the system in pieces: every byte arrives once, in order,
// whatever the length and wherever a piece begins.
using AtomicFileWriterTest = FolderTest;

TEST_F(AtomicFileWriterTest, LongWritesArriveWhole) {
  const std::string file = path("long.bin");
  for (const uint64_t length : {(uint64_t{1} << 20) - 1, uint64_t{1} << 20, (uint64_t{1} << 20) + 1,
                                (uint64_t{3} << 20) + 7}) {
    std::vector<char> bytes(length);
    for (uint64_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 2654435761u >> 13);
    {
      AtomicFileWriter out(file);
      ASSERT_TRUE(out.writeBytes("abc", 3));
      ASSERT_TRUE(out.writeBytes(bytes.data(), length));
      ASSERT_TRUE(out.commit());
    }
    const std::vector<char> read = fileBytes(file);
    ASSERT_EQ(read.size(), length + 3) << length;
    EXPECT_EQ(std::string(read.begin(), read.begin() + 3), "abc");
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), read.begin() + 3)) << length;
  }
}

}  // namespace
}  // namespace varnel
