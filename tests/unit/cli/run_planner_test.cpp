#include "host/cli/run_planner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel_cli {
namespace {

// A world of names only: ".bad" is refused, ".long" names an output too long
// to hold, and each input writes NAME.out in the output folder (or beside it).
PlanningFacts facts(const std::string& folder) {
  PlanningFacts f;
  f.kindOf = [](const std::string& input, std::string& problem) {
    if (input.size() > 4 && input.compare(input.size() - 4, 4, ".bad") == 0) {
      problem = input + " is not a file the host takes";
      return 0;
    }
    return 2;
  };
  f.outputsOf = [folder](int, const std::string& input) {
    const std::string stem = input.substr(0, input.rfind('.'));
    const std::string name = stem.substr(stem.rfind('/') + 1);
    const std::string there =
        folder.empty() ? stem.substr(0, stem.size() - name.size()) : folder + "/";
    return std::vector<std::string>{there + name + ".out"};
  };
  f.nameProblem = [](const std::string& output) {
    return output.find("long") != std::string::npos ? "its output " + output + " is too long"
                                                    : std::string();
  };
  return f;
}

TEST(RunPlanner, RefusesWhatTheHostWouldNotTakeAndWhatWouldBeWrittenTwice) {
  const std::vector<std::string> inputs = {"a/s1.srf", "b/s1.srf", "c/x.bad", "d/long.srf",
                                           "a/s2.srf"};
  const std::vector<PlannedRun> beside = planRuns(inputs, "", facts(""));
  ASSERT_EQ(beside.size(), inputs.size());
  // Beside each input the same names do not meet.
  EXPECT_EQ(beside[0].outputs, std::vector<std::string>{"a/s1.out"});
  EXPECT_EQ(beside[0].writeFolder, "a");
  EXPECT_EQ(beside[1].failure, "");
  EXPECT_EQ(beside[2].refusal, "c/x.bad is not a file the host takes");
  EXPECT_EQ(beside[2].writeFolder, "");
  EXPECT_EQ(beside[3].failure, "its output d/long.out is too long");

  // In one output folder the second s1 would replace the first's output.
  const std::vector<PlannedRun> together = planRuns(inputs, "out", facts("out"));
  EXPECT_EQ(together[0].failure, "");
  EXPECT_EQ(together[0].writeFolder, "out");
  EXPECT_EQ(together[1].failure,
            "its output out/s1.out is also the output of a/s1.srf, which this command writes "
            "first; it is not written twice");
  EXPECT_EQ(together[4].failure, "");
  // A refused input claims nothing: a later one of its name still runs.
  const std::vector<PlannedRun> afterRefusal =
      planRuns({"c/s3.bad", "e/s3.srf"}, "out", facts("out"));
  EXPECT_FALSE(afterRefusal[0].refusal.empty());
  EXPECT_EQ(afterRefusal[1].failure, "");
}

}  // namespace
}  // namespace varnel_cli
