#include "core/binary_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace varnel {
namespace {

// Long writes go to the system in pieces: every byte arrives once, in order,
// whatever the length and wherever a piece begins.
TEST(AtomicFileWriter, LongWritesArriveWhole) {
  const std::string folder = ::testing::TempDir() + "binary_file_test";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/long.bin";
  for (const uint64_t length : {(uint64_t{1} << 20) - 1, uint64_t{1} << 20, (uint64_t{1} << 20) + 1,
                                (uint64_t{3} << 20) + 7}) {
    std::vector<char> bytes(length);
    for (uint64_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 2654435761u >> 13);
    {
      AtomicFileWriter out(path);
      ASSERT_TRUE(out.writeBytes("abc", 3));
      ASSERT_TRUE(out.writeBytes(bytes.data(), length));
      ASSERT_TRUE(out.commit());
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> read((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    ASSERT_EQ(read.size(), length + 3) << length;
    EXPECT_EQ(std::string(read.begin(), read.begin() + 3), "abc");
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), read.begin() + 3)) << length;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace varnel
