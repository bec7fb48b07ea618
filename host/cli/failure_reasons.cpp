/*
 * Works out why a run failed and what advice to add. The format of each known failure text becomes
 * a wildcard pattern, and these patterns, built once, serve both the ranking and the hints.
 * reasonRank looks a text up among them, mostSpecificReason picks the text to report by that rank,
 * and reasonHint tests the chosen reason against single failures to find its advice.
 */
#include "host/cli/failure_reasons.h"

#include <cstring>

namespace varnel_cli {
namespace {

// A failure text as one line matches: each conversion of its format stands
// for any text ("*"), its line ends are blanks.
struct FailurePattern {
  std::string pattern;
  ReasonRank rank;
};

std::string patternOf(const char* format) {
  std::string pattern;
  for (const char* at = format; *at != '\0'; ++at) {
    if (*at == '\n') {
      pattern += ' ';
    } else if (*at != '%') {
      pattern += *at;
    } else if (at[1] == '%') {
      // A doubled percent sign is a literal one: "5%%" gives "5%".
      pattern += *++at;
    } else {
      while (at[1] != '\0' && std::strchr("diouxXeEfFgGaAcspn", at[1]) == nullptr) ++at;
      // Stepping onto the conversion letter lets the loop's own increment pass it, so "%5.2f mm"
      // becomes "* mm". The end check keeps a cut-off conversion from running past the terminator.
      if (at[1] != '\0') ++at;
      pattern += '*';
    }
  }
  return pattern;
}

const std::vector<FailurePattern>& failurePatterns() {
  static const std::vector<FailurePattern> patterns = [] {
    std::vector<FailurePattern> all;
    for (const varnel::FailureText* text = varnel::failureTextsBegin();
         text != varnel::failureTextsEnd(); ++text) {
      all.push_back({patternOf(text->format), text->rank});
    }
    return all;
  }();
  return patterns;
}

// Whether text matches pattern, "*" taking any text (the empty one too).
bool matches(const char* pattern, const char* text) {
  if (*pattern == '\0') return *text == '\0';
  if (*pattern == '*') {
    // Tries each tail of the text, the empty one last, so "a*b" finds the final "b" of "a b b"
    // after the first one fails.
    for (const char* rest = text;; ++rest) {
      if (matches(pattern + 1, rest)) return true;
      if (*rest == '\0') return false;
    }
  }
  // A text that ends early stops here, as its terminator differs from the pattern's character, so
  // nothing past it is read.
  return *pattern == *text && matches(pattern + 1, text + 1);
}

}  // namespace

ReasonRank reasonRank(const std::string& text) {
  for (const FailurePattern& failure : failurePatterns()) {
    // The first pattern in table order decides, even if a later one would match too.
    if (matches(failure.pattern.c_str(), text.c_str())) return failure.rank;
  }
  return ReasonRank::None;
}

std::string mostSpecificReason(const std::vector<std::string>& texts) {
  const std::string* best = nullptr;
  ReasonRank bestRank = ReasonRank::None;
  for (const std::string& text : texts) {
    const ReasonRank rank = reasonRank(text);
    // Strictly greater keeps the earliest text among equals, and a text of rank None can't
    // displace the start value.
    if (rank > bestRank) {
      best = &text;
      bestRank = rank;
    }
  }
  if (best != nullptr) return *best;
  return texts.empty() ? std::string() : texts.back();
}

namespace {
// Whether a text is this failure text.
bool is(const std::string& text, varnel::Failure failure) {
  // The enumerator's value is the index into the table, so the failure texts must stand in the
  // order of the enum.
  return matches(failurePatterns()[static_cast<size_t>(failure)].pattern.c_str(), text.c_str());
}
}  // namespace

bool hintNamesIntents(const std::string& reason) {
  return is(reason, varnel::Failure::NoImportForIntents);
}

std::string reasonHint(const std::string& reason, const HintFacts& facts) {
  if (!facts.hasSurface && is(reason, varnel::Failure::TimeSeriesVertexMismatch)) {
    return "a time-course import needs the surface it belongs to: --surface FILE";
  }
  if (!facts.hasSurface && is(reason, varnel::Failure::MapVertexMismatch)) {
    return "a surface-map import needs the surface it belongs to: --surface FILE";
  }
  if (facts.questionWithoutTerminal && is(reason, varnel::Failure::DistributionParametersMissing)) {
    if (facts.terminalWithheld) {
      return "a parallel batch cannot ask for the degrees of freedom on the terminal: give them "
             "with --df";
    }
    return "give the degrees of freedom with --df";
  }
  if (hintNamesIntents(reason)) {
    std::string held;
    for (const std::string& intent : facts.intents) {
      // The separator goes before each intent but the first: two intents A and B read "A, B".
      held += (held.empty() ? "" : ", ") + intent;
    }
    return "its arrays hold " + (held.empty() ? std::string("no intent") : held) +
           "; an import takes NIFTI_INTENT_POINTSET, NIFTI_INTENT_TIME_SERIES, a statistic "
           "(NIFTI_INTENT_CORREL to NIFTI_INTENT_LOGPVAL) or NIFTI_INTENT_LABEL; varnel print " +
           facts.file + " shows them";
  }
  return "";
}

}  // namespace varnel_cli
