#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/stand_in/ardanis_host.h"
#include "hostapi/host_callbacks.h"

namespace varnel {

// Binds the plug-in's call-backs to the host stand-in of this process and
// starts each test with a fresh host and an empty folder of its own.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setModuleLookup(nullptr);
    ardanis::resetHost();
    ASSERT_TRUE(bindHostCallbacks());
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    // The process id keeps apart two builds' runs of the same test.
    dir_ = std::filesystem::temp_directory_path() /
           ("varnel-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

}  // namespace varnel
