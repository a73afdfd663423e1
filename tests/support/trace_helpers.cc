/*
 * Searches a recorded trace, held as a list of text lines, and words the failure when expected
 * lines are not found in order. FirstMissing calls FindLine once per expected line, resuming just
 * past the previous match, and Explain turns its two results into the message. LinesAppearInOrder
 * and InOrderMatcher both go through this pair, so the assertion and the matcher agree in verdict
 * and text. WindowsLeftIn instead reads window numbers out of the trace and checks them against
 * the current state of the UI services.
 */
#include "tests/support/trace_helpers.h"

#include <ostream>
#include <utility>

namespace platefin::test {

std::vector<std::string> LinesWithPrefix(const std::vector<std::string>& trace,
                                         std::string_view prefix) {
  std::vector<std::string> out;
  for (const std::string& line : trace) {
    // substr clamps its count, so a line shorter than the prefix compares unequal instead of
    // throwing.
    if (std::string_view(line).substr(0, prefix.size()) == prefix) out.push_back(line);
  }
  return out;
}

int64_t FindLine(const std::vector<std::string>& trace, std::string_view line, size_t from) {
  for (size_t i = from; i < trace.size(); ++i) {
    if (trace[i] == line) return static_cast<int64_t>(i);
  }
  return -1;
}

std::string JoinLines(const std::vector<std::string>& trace) {
  std::string out;
  for (size_t i = 0; i < trace.size(); ++i) {
    out += "  " + std::to_string(i) + ": " + trace[i] + "\n";
  }
  return out;
}

namespace {

// Index into `expected` of the first line not found in order, or expected.size().
size_t FirstMissing(const std::vector<std::string>& trace, const std::vector<std::string>& expected,
                    size_t& last_found) {
  size_t from = 0;
  last_found = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    int64_t at = FindLine(trace, expected[i], from);
    if (at < 0) return i;
    last_found = static_cast<size_t>(at);
    // Stepping past the match makes a repeated expected line need its own trace line: {A, A}
    // against the trace {A, B} returns 1.
    from = static_cast<size_t>(at) + 1;
  }
  return expected.size();
}

std::string Explain(const std::vector<std::string>& trace, const std::vector<std::string>& expected,
                    size_t missing, size_t last_found) {
  std::string why = "expected line " + std::to_string(missing) + " \"" + expected[missing] + "\"";
  // last_found is also 0 when nothing matched, so only `missing` tells the cases apart; it also
  // keeps missing - 1 from wrapping.
  why += missing == 0 ? " was not found"
                      : " was not found after line " + std::to_string(last_found) + " (where \"" +
                            expected[missing - 1] + "\" matched)";
  // The search after last_found has failed, so a hit from the start lies at or before it, possibly
  // on the matched line itself.
  if (FindLine(trace, expected[missing]) >= 0) why += "; it appears earlier, out of order";
  return why + "\ntrace:\n" + JoinLines(trace);
}

class InOrderMatcher : public ::testing::MatcherInterface<const std::vector<std::string>&> {
 public:
  explicit InOrderMatcher(std::vector<std::string> expected) : expected_(std::move(expected)) {}

  bool MatchAndExplain(const std::vector<std::string>& trace,
                       ::testing::MatchResultListener* listener) const override {
    size_t last = 0;
    size_t missing = FirstMissing(trace, expected_, last);
    if (missing == expected_.size()) return true;
    *listener << Explain(trace, expected_, missing, last);
    return false;
  }

  void DescribeTo(std::ostream* os) const override {
    *os << "contains, in this order:\n" << JoinLines(expected_);
  }
  void DescribeNegationTo(std::ostream* os) const override {
    *os << "does not contain, in this order:\n" << JoinLines(expected_);
  }

 private:
  std::vector<std::string> expected_;
};

}  // namespace

::testing::AssertionResult LinesAppearInOrder(const std::vector<std::string>& trace,
                                              const std::vector<std::string>& expected) {
  size_t last = 0;
  size_t missing = FirstMissing(trace, expected, last);
  if (missing == expected.size()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Explain(trace, expected, missing, last);
}

::testing::Matcher<const std::vector<std::string>&> ContainsLinesInOrder(
    std::vector<std::string> expected) {
  // The returned Matcher takes ownership of the raw pointer.
  return ::testing::MakeMatcher(new InOrderMatcher(std::move(expected)));
}

std::vector<int32_t> WindowsLeftIn(const std::vector<std::string>& trace,
                                   const memory::MemoryUiServices& ui, int32_t host_window) {
  const std::string prefix = "UIServices.ReparentWindow(";
  // The leading ", " keeps window 12 from matching a line that ends in 112.
  const std::string into = ", " + std::to_string(host_window) + ")";
  std::vector<int32_t> left;
  for (const std::string& line : trace) {
    if (line.rfind(prefix, 0) != 0 || !line.ends_with(into)) continue;
    // stoi stops at the first character after the digits, so the rest of the call does no harm.
    const int32_t child = std::stoi(line.substr(prefix.size()));
    // A window moved out again is skipped; one moved in twice and still there is listed twice.
    if (ui.parent_of(child) == host_window) left.push_back(child);
  }
  return left;
}

}  // namespace platefin::test
