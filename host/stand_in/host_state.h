#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/stand_in/ardanis_host.h"

namespace ardanis {

struct HostState {
  // The initialisers here are what resetHost goes back to, so changing this default changes the
  // version of a fresh host.
  int version[3] = {2, 2, 0};
  std::map<std::string, std::string> stringParameters;
  std::map<std::string, int> intParameters;
  std::map<std::string, float> floatParameters;
  std::vector<std::string> log;
  std::vector<std::string> messages;
  std::function<void(const std::string&)> logListener;
  std::function<void(const std::string&)> messageListener;
  // A deque, as answers are queued at one end and taken from the other.
  std::deque<std::string> fileAnswers;
  std::vector<FileDialogRequest> fileRequests;
  std::deque<float> floatAnswers;
  std::function<std::optional<float>(const std::string&)> floatFallback;
};

// The one host of this process.
HostState& hostState();

}  // namespace ardanis
