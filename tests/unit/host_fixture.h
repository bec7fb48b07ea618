#pragma once
#include <gtest/gtest.h>

#include "host/stand_in/ardanis_host.h"
#include "plugin/host_callbacks.h"

namespace varnel {

// Binds the plug-in's call-backs to the host stand-in of this process and
// starts each test with a fresh host.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setModuleLookup(nullptr);
    ardanis::resetHost();
    ASSERT_TRUE(bindHostCallbacks());
  }
};

}  // namespace varnel
