#pragma once
#include <gtest/gtest.h>

#include "host/stand_in/ardanis_host.h"
#include "hostapi/host_callbacks.h"
#include "test_folder.h"

namespace varnel {

// Binds the plug-in's call-backs to the host stand-in of this process and
// starts each test with a fresh host and an empty folder of its own.
class HostTest : public FolderTest {
 protected:
  void SetUp() override {
    setModuleLookup(nullptr);
    ardanis::resetHost();
    ASSERT_TRUE(bindHostCallbacks());
    FolderTest::SetUp();
  }
};

}  // namespace varnel
