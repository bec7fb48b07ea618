#pragma once
#include <memory>
#include <string>
#include <vector>

namespace varnel_cli {

// The number questions of import runs (degrees of freedom): each run of a
// FILE gets its --df answers first, in order; with none left the terminal is
// asked, when standard input was one as the command began, but never by a
// worker of a batch; else the question is cancelled.
class RunQuestions {
 public:
  RunQuestions();

  // This process is a worker of a batch from now on.
  void becomeWorker() { inWorker_ = true; }
  // Before the run of `file`: its answers, and the map a question names.
  void answerRunOf(const std::string& file, const std::vector<float>& answers);

  // Of the run last prepared: a question was cancelled for want of a
  // terminal, and there was one a worker could not ask.
  bool askedWithoutTerminal() const { return state_->askedWithoutTerminal; }
  bool terminalWithheld() const { return state_->askedWithoutTerminal && terminal_ && inWorker_; }

 private:
  struct State {
    bool askedWithoutTerminal = false;
  };
  const bool terminal_;
  bool inWorker_ = false;
  // Shared with the host's fallback, which may outlive a run.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace varnel_cli
