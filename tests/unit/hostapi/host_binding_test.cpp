/*
 * Checks how bindHostCallbacks fills the global callback table, using a fake module lookup in
 * place of a real host. The fixture clears the table and installs the fake, a test sets which
 * names or module are absent, and then binds. The results are read from the names the fake
 * recorded, from the table entries, or by calling the wrappers that go through the table.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "hostapi/host_callbacks.h"

namespace varnel {
namespace {

// A global shared by the tests, since a plain function pointer carries no state; a test that
// counts calls must set it to 0 first.
int versionCalls = 0;
void fakeVersion(int* major, int* minor, int* release) {
  ++versionCalls;
  *major = 2;
  *minor = 4;
  *release = 1;
}
void fakeAnything() {}

// A host made of whatever names a test gives it.
class FakeLookup : public ModuleLookup {
 public:
  bool moduleLoaded = true;
  std::set<std::string> missing;
  std::vector<std::string> lookedUp;
  std::string moduleAskedFor;

  void* findLoadedModule(const char* name) override {
    moduleAskedFor = name;
    // The fake's own address serves as the module handle, so findEntry can check that the handle
    // found is the one passed back.
    return moduleLoaded ? this : nullptr;
  }
  HostEntry findEntry(void* module, const char* name) override {
    EXPECT_EQ(module, this);
    // Recorded before the missing check, so a name that is not found still counts as looked up.
    lookedUp.push_back(name);
    if (missing.count(name)) return nullptr;
    if (std::string(name) == "ktGetVersionOfArdanisKT") {
      return reinterpret_cast<HostEntry>(&fakeVersion);
    }
    return &fakeAnything;
  }
};

class HostBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table outlives a test, so entries bound by an earlier one must be cleared here.
    hostCallbackTable() = HostCallbackTable();
    setModuleLookup(&lookup);
  }
  // The lookup is a member of the fixture, so its pointer must be withdrawn before the fixture is
  // destroyed.
  void TearDown() override { setModuleLookup(nullptr); }
  HostEntry entry(CallbackId id) { return hostCallbackTable().entries[static_cast<int>(id)]; }

  FakeLookup lookup;
};

TEST_F(HostBinding, LooksUpEveryNameOnceInListOrder) {
  ASSERT_TRUE(bindHostCallbacks());
  EXPECT_EQ(lookup.moduleAskedFor, kHostModuleName);
  ASSERT_EQ(lookup.lookedUp.size(), 150u);
  for (int i = 0; i < kHostCallbackCount; ++i) {
    EXPECT_EQ(lookup.lookedUp[i], hostCallbackName(static_cast<CallbackId>(i)));
  }
  EXPECT_EQ(lookup.lookedUp.front(), "ktGetVersionOfArdanisKT");
  EXPECT_EQ(lookup.lookedUp.back(), "ktLaunchICADialog");
  EXPECT_EQ(std::set<std::string>(lookup.lookedUp.begin(), lookup.lookedUp.end()).size(), 150u);
}

TEST_F(HostBinding, FailsWithoutTheHostModuleAndChangesNothing) {
  // A marker planted in an arbitrary slot: if it survives, the failed bind did not touch the
  // table.
  hostCallbackTable().entries[5] = &fakeAnything;
  lookup.moduleLoaded = false;
  EXPECT_FALSE(bindHostCallbacks());
  EXPECT_TRUE(lookup.lookedUp.empty());
  EXPECT_EQ(hostCallbackTable().entries[5], &fakeAnything);
}

TEST_F(HostBinding, FailsWithoutTheVersionCallbackAndLeavesTheRest) {
  hostCallbackTable().entries[5] = &fakeAnything;
  lookup.missing = {"ktGetVersionOfArdanisKT"};
  EXPECT_FALSE(bindHostCallbacks());
  // One lookup only: the version callback is first in the list, and its absence ends the binding
  // there.
  EXPECT_EQ(lookup.lookedUp.size(), 1u);
  EXPECT_EQ(entry(CallbackId::ktGetVersionOfArdanisKT), nullptr);
  EXPECT_EQ(hostCallbackTable().entries[5], &fakeAnything);
}

TEST_F(HostBinding, AMissingNameThePluginNeverCallsDoesNotStopIt) {
  lookup.missing = {"ktLaunchICADialog", "ktGetScene"};
  ASSERT_TRUE(bindHostCallbacks());
  EXPECT_EQ(entry(CallbackId::ktLaunchICADialog), nullptr);
  EXPECT_EQ(entry(CallbackId::ktGetScene), nullptr);
  EXPECT_NE(entry(CallbackId::ktLogText), nullptr);
  EXPECT_NE(entry(CallbackId::ktSetDlgFloatOutputParameter), nullptr);
  int major = 0, minor = 0, release = 0;
  versionCalls = 0;
  ktGetVersionOfArdanisKT(&major, &minor, &release);
  EXPECT_EQ(versionCalls, 1);
  // Packs the three numbers into one check: 2 * 100 + 4 * 10 + 1 = 241.
  EXPECT_EQ(major * 100 + minor * 10 + release, 241);
}

TEST_F(HostBinding, WrappersOfMissingEntriesAnswerAsAHostThatOffersNothing) {
  lookup.missing = {"ktLogText",
                    "ktGetOpenFileName",
                    "ktGetFloatInput",
                    "ktGetIntParameter",
                    "ktGetStringParameter",
                    "ktGetCurrentSRF",
                    "ktGetMTCOfCurrentSRF",
                    "ktGetScene"};
  ASSERT_TRUE(bindHostCallbacks());
  ktLogText("goes nowhere");
  // Old text in the buffer shows that the string wrapper empties it rather than leaving it as it
  // was.
  char buffer[16] = "stale";
  EXPECT_EQ(ktGetOpenFileName("title", "", "*.srf", buffer), 0);
  // Without a host the answer is one below the given minimum, -1000 - 1, so it cannot be mistaken
  // for a value in range.
  EXPECT_FLOAT_EQ(ktGetFloatInput("df", 0.0f, -1000.0f, 1000.0f), -1001.0f);
  EXPECT_EQ(ktGetIntParameter("FileTypeId"), 0);
  ktGetStringParameter("Command", buffer);
  EXPECT_STREQ(buffer, "");
  HostSRF record{};
  EXPECT_EQ(ktGetCurrentSRF(&record), 0);
  HostMTC mtc{};
  EXPECT_EQ(ktGetMTCOfCurrentSRF(&mtc), nullptr);
  EXPECT_EQ(ktGetScene(1, 2), 0);
}

}  // namespace
}  // namespace varnel
