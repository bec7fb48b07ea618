/*
 * Drives giftiplugin the way a host does: initPlugin once, then named text and number parameters,
 * then execute, which reads them and runs the command. Results show in the return value, the log,
 * the message boxes, the dialogs asked for and the files written. execute needs a successful
 * initPlugin before it, and several tests check that it returns false without one. The last test
 * replaces the module lookup, so that initPlugin finds no host to connect to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/stand_in/ardanis_host_srf.h"
#include "host_fixture.h"
#include "hostapi/output_folder_parameter.h"
#include "plugin/giftiplugin.h"
#include "srf_test_models.h"

namespace varnel {
namespace {

class PluginDispatch : public HostTest {
 protected:
  // Clears the parameters first so that nothing from an earlier call carries over. A test that
  // needs further parameters therefore sets all of them itself and calls execute directly, because
  // run would wipe them.
  bool run(const char* command, int fileTypeId) {
    ardanis::clearParameters();
    ardanis::setStringParameter("Command", command);
    ardanis::setIntParameter("FileTypeId", fileTypeId);
    ardanis::setIntParameter("PrintToLog", 1);
    return plugin.execute();
  }
  // Matches a whole log entry, not a part of one, so the expected text must be complete.
  static bool logged(const std::string& text) {
    const auto& log = ardanis::logLines();
    return std::find(log.begin(), log.end(), text) != log.end();
  }

  // GoogleTest builds a new fixture for each test, so the plug-in starts every test without
  // initPlugin having run.
  giftiplugin plugin;
};

TEST_F(PluginDispatch, DoesNothingBeforeInitPlugin) {
  EXPECT_FALSE(run("Print", 2));
  EXPECT_TRUE(ardanis::logLines().empty());
}

TEST_F(PluginDispatch, RefusesHostsOlderThan220) {
  // The third number does not help: 2.1.9 is still below 2.2.
  ardanis::setHostVersion(2, 1, 9);
  EXPECT_FALSE(plugin.initPlugin());
  EXPECT_EQ(ardanis::messageBoxes(),
            std::vector<std::string>{
                "Can not execute this plugin - Ardanis KT version 2.2 or higher required."});
  EXPECT_FALSE(run("Print", 2));
  EXPECT_TRUE(ardanis::logLines().empty());
}

TEST_F(PluginDispatch, AFailedSecondInitLeavesThePluginUninitialised) {
  ASSERT_TRUE(plugin.initPlugin());
  ardanis::setHostVersion(1, 0, 0);
  EXPECT_FALSE(plugin.initPlugin());
  // Print with type 0 succeeds on an initialised plug-in, so false here can only come from the
  // failed second initPlugin.
  EXPECT_FALSE(run("Print", 0));
}

TEST_F(PluginDispatch, LogsTheRunningLineAndTheCommandOnEveryCall) {
  ASSERT_TRUE(plugin.initPlugin());
  // Types 0 and 6 have nothing to print, yet the command still counts as a success and leaves just
  // its two opening lines.
  EXPECT_TRUE(run("Print", 0));
  EXPECT_TRUE(run("Print", 6));
  const std::vector<std::string> expected = {"Varnel 1.4 is running!", "Command received: Print",
                                             "Varnel 1.4 is running!", "Command received: Print"};
  EXPECT_EQ(ardanis::logLines(), expected);
  EXPECT_TRUE(ardanis::fileDialogRequests().empty());
}

TEST_F(PluginDispatch, AnUnknownCommandIsLoggedAndSucceeds) {
  ASSERT_TRUE(plugin.initPlugin());
  // Commands must match exactly. One that is not known is no failure for the host: execute logs it
  // and returns true.
  EXPECT_TRUE(run("import", 2));
  EXPECT_TRUE(logged("Received unknown command: import"));
  EXPECT_TRUE(ardanis::fileDialogRequests().empty());
}

TEST_F(PluginDispatch, ALongCommandTextIsCutToTheCommandBuffer) {
  ASSERT_TRUE(plugin.initPlugin());
  // The expected line holds exactly kMaxStringParameter letters, so the test needs that limit to
  // be below the 300 sent.
  EXPECT_TRUE(run(std::string(300, 'x').c_str(), 2));
  EXPECT_TRUE(
      logged("Received unknown command: " + std::string(ardanis::kMaxStringParameter, 'x')));
}

TEST_F(PluginDispatch, PrintOfASurfaceAsksForAnSRFFile) {
  ASSERT_TRUE(plugin.initPlugin());
  EXPECT_FALSE(run("Print", 2));
  // ASSERT and not EXPECT, because the next lines index the first request.
  ASSERT_EQ(ardanis::fileDialogRequests().size(), 1u);
  EXPECT_EQ(ardanis::fileDialogRequests()[0].title, "Please select the Ardanis surface file");
  EXPECT_EQ(ardanis::fileDialogRequests()[0].filter, "*.srf");
  EXPECT_EQ(ardanis::messageBoxes(),
            std::vector<std::string>{"No surface file was selected. Procedure finished."});
}

TEST_F(PluginDispatch, PrintOfTheCurrentSurfaceReportsItWithoutADialog) {
  const std::string file = path("current.srf");
  ASSERT_TRUE(encodeSRFFile(tetrahedronModel(), file));
  std::string error;
  ASSERT_TRUE(ardanis::openSurface(file, error)) << error;
  ASSERT_TRUE(plugin.initPlugin());
  // Set by hand because run would clear UseCurrentFile before execute could read it.
  ardanis::setIntParameter("UseCurrentFile", 1);
  ardanis::setStringParameter("Command", "Print");
  ardanis::setIntParameter("FileTypeId", 2);
  ardanis::setIntParameter("PrintToLog", 1);
  EXPECT_TRUE(plugin.execute());
  EXPECT_TRUE(ardanis::fileDialogRequests().empty());
  // The report is a single log entry with line ends inside it, hence the search for parts of the
  // last entry.
  const std::string& report = ardanis::logLines().back();
  EXPECT_NE(report.find("File version: 3.5\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\nSRF filename: \n" + file + "\n"), std::string::npos) << report;
}

// The output folder parameter: longer than any other text parameter, and
// refused rather than cut beyond what the plug-in's buffer holds.
TEST_F(PluginDispatch, OutputsGoIntoTheFolderTheOutputFolderParameterNames) {
  const std::string input = path("S1_LH.srf");
  ASSERT_TRUE(encodeSRFFile(tetrahedronModel(), input));
  const std::string folder = path(std::string(150, 'o'));
  std::filesystem::create_directory(folder);
  ASSERT_TRUE(plugin.initPlugin());
  struct Case {
    const char* command;
    const char* flag;
    const char* output;
  };
  // Export with DoExportColors writes both a surface and a label file, so it stands here twice,
  // once for each output. The names come from the input: S1_LH.srf gives S1_LH.surf.gii,
  // S1_LH.label.gii and S1_LH_info.txt.
  for (const Case& c : {Case{"Export", "DoExportColors", "S1_LH.surf.gii"},
                        Case{"Export", "DoExportColors", "S1_LH.label.gii"},
                        Case{"Print", "PrintToFile", "S1_LH_info.txt"}}) {
    ardanis::clearParameters();
    ardanis::setStringParameter("Command", c.command);
    ardanis::setIntParameter("FileTypeId", 2);
    ardanis::setIntParameter(c.flag, 1);
    ardanis::setStringParameter(kOutputFolderParameter, folder);
    ardanis::queueFileAnswer(input);
    EXPECT_TRUE(plugin.execute()) << c.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + c.output)) << c.output;
    // The output must not appear beside the input as well.
    EXPECT_FALSE(std::filesystem::exists(path(c.output))) << c.output;
  }
}

TEST_F(PluginDispatch, AnOutputFolderTooLongForItsBufferIsRefused) {
  const std::string input = path("S1_LH.srf");
  ASSERT_TRUE(encodeSRFFile(tetrahedronModel(), input));
  ASSERT_TRUE(plugin.initPlugin());
  const std::string refusal = "The output folder is longer than the " +
                              std::to_string(kLongestOutputFolder) + " bytes the plug-in takes.";
  // The shortest length that is refused, and one that goes well beyond the buffer itself.
  for (size_t length : {kLongestOutputFolder + 1, kOutputFolderCapacity + 100}) {
    ardanis::clearLog();
    ardanis::clearParameters();
    ardanis::setStringParameter("Command", "Export");
    ardanis::setIntParameter("FileTypeId", 2);
    ardanis::setStringParameter(kOutputFolderParameter, "/" + std::string(length - 1, 'o'));
    ardanis::queueFileAnswer(input);
    EXPECT_FALSE(plugin.execute()) << length;
    EXPECT_TRUE(logged(refusal)) << length;
    EXPECT_TRUE(ardanis::fileDialogRequests().empty()) << length;
    // The refusal comes before any dialog, so the queued answer is still there and would carry
    // over into the next round.
    ardanis::clearFileAnswers();
  }
}

TEST_F(PluginDispatch, AnExceptionEndsTheCommandWithALogLineAndFalse) {
  const std::vector<std::pair<std::function<void()>, std::string>> throwers = {
      {[] { throw std::runtime_error("the host went away"); }, "the host went away"},
      {[] { throw 42; }, "unknown"},
  };
  ASSERT_TRUE(plugin.initPlugin());
  for (const auto& [raise, what] : throwers) {
    ardanis::clearLog();
    bool raised = false;
    // The initialised capture copies the function, because a structured binding cannot be captured
    // directly before C++20. The flag limits the listener to one throw per round.
    ardanis::setLogListener([&, thrower = raise](const std::string& line) {
      if (!raised && line == "Command received: Print") {
        raised = true;
        thrower();
      }
    });
    EXPECT_FALSE(run("Print", 0)) << what;
    // The listener refers to raised, which ends with this round of the loop, so it must be removed
    // before then.
    ardanis::setLogListener(nullptr);
    // The host records a line before it calls the listener, so the command line is in the log
    // although the listener threw on it.
    EXPECT_EQ(
        ardanis::logLines(),
        (std::vector<std::string>{"Varnel 1.4 is running!", "Command received: Print",
                                  "Varnel: the command stopped on an internal error: " + what}));
    // The next command runs as usual.
    EXPECT_TRUE(run("Print", 0));
  }
}

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

// Finds neither a module nor an entry, as in a process where the host is not loaded.
class NoHostModule : public ModuleLookup {
 public:
  void* findLoadedModule(const char*) override { return nullptr; }
  HostEntry findEntry(void*, const char*) override { return nullptr; }
};

TEST_F(PluginDispatch, InitPluginFailsQuietlyWithoutTheHostModule) {
  NoHostModule lookup;
  setModuleLookup(&lookup);
  EXPECT_FALSE(plugin.initPlugin());
  // The plug-in code holds a pointer to the local lookup, so it must be taken out before the test
  // returns.
  setModuleLookup(nullptr);
  // Unlike a host that is too old, a missing one brings up no message box.
  EXPECT_TRUE(ardanis::messageBoxes().empty());
  EXPECT_FALSE(run("Print", 0));
}

}  // namespace
}  // namespace varnel
