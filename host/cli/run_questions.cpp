/*
 * Answers the number questions the host asks during a run. answerRunOf() installs a callback that
 * uses up the given answers, then asks on the terminal if it may, and otherwise cancels the
 * question and records that in the shared State.
 */
#include "host/cli/run_questions.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <deque>
#include <iostream>
#include <optional>

#include "core/varnel_parameters.h"
#include "host/cli/number_word.h"
#include "host/stand_in/ardanis_host.h"

namespace varnel_cli {
namespace {

bool standardInputIsTerminal() {
#ifdef _WIN32
  // _isatty is true for every character device, the NUL device too: only a
  // console is someone to ask.
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
#else
  return isatty(STDIN_FILENO) != 0;
#endif
}

std::optional<float> askOnTerminal(const std::string& prompt) {
  // The prompt goes to standard error, which keeps it out of results on standard output.
  std::cerr << prompt << ' ' << std::flush;
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  return finiteNumber(line);
}

// The plug-in's question with the file and the map it is for.
std::string questionAbout(const std::string& file, const std::string& prompt) {
  const std::string map = ardanis::stringParameter(varnel::kQuestionedMapParameter);
  std::string about = file;
  if (!map.empty()) about += (about.empty() ? "" : ", ") + map;
  return about.empty() ? prompt : about + ": " + prompt;
}

}  // namespace

RunQuestions::RunQuestions() : terminal_(standardInputIsTerminal()) {}

void RunQuestions::answerRunOf(const std::string& file, const std::vector<float>& given) {
  state_->askedWithoutTerminal = false;
  // Shared, so that copies of the callback draw on one queue. With 10 and 20 given, the third
  // question finds it empty.
  auto answers = std::make_shared<std::deque<float>>(given.begin(), given.end());
  // Fixed here for the whole run: becomeWorker() has to come before this call to have an effect on
  // it.
  const bool mayAsk = terminal_ && !inWorker_;
  ardanis::setFloatInputFallback(
      [answers, mayAsk, file, state = state_](const std::string& prompt) -> std::optional<float> {
        if (!answers->empty()) {
          const float value = answers->front();
          answers->pop_front();
          return value;
        }
        if (mayAsk) return askOnTerminal(questionAbout(file, prompt));
        state->askedWithoutTerminal = true;
        return std::nullopt;
      });
}

}  // namespace varnel_cli
