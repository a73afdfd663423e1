// `check`: the case's consistency checks run as a host runs them, reported all at once.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platefin/component/modPlateFin.h"
#include "platefin/host/errors.h"
#include "platefin/host/memory/check_report.h"
#include "platefin/host/trace_format.h"
#include "platefin/pages/common/module_state.h"
#include "tools/workbench/workbench.h"

namespace platefin::workbench {
namespace {

using nlohmann::ordered_json;

// Runs one check; a failure is kept and the next check still runs, so that one problem does not
// hide the rest of the case.
template <class F>
void Step(const char* step, std::vector<CheckFailure>& failures, F&& run) {
  // Whatever `run` changed before it threw stays changed, and the next check starts from that
  // state. Handlers are tried in order, so the one for Error stands first: it can record the error
  // code, where the general one can only say "Unexpected". Each call adds at most one failure,
  // which RunChecks relies on to tell which check failed.
  try {
    run();
  } catch (const Error& e) {
    failures.push_back({step, std::string(ErrorCodeName(e.code())), e.what()});
  } catch (const std::exception& e) {
    failures.push_back({step, "Unexpected", e.what()});
  }
}

// Stream 0 in a switch record stands for all streams.
std::string StreamText(int16_t stream) { return stream == 0 ? "all" : std::to_string(stream); }

constexpr const char* kNumStreams = "Exch_NumStreams";
constexpr const char* kCompPage = "frmAplComp";
constexpr const char* kPhysPropPage = "frmAplPhysProp";

// The place of a per-stream page in the order both checks run the streams (component 1,
// property 1, component 2, ...), from 1; 0 for any other page.
int CheckPosition(const std::string& page) {
  // The offset puts a stream's component page just before its property page: frmAplComp3 gives 2 *
  // 3 - 1 = 5 and frmAplPhysProp3 gives 2 * 3 - 0 = 6.
  for (const auto& [prefix, offset] : {std::pair{kPhysPropPage, 0}, std::pair{kCompPage, 1}}) {
    const std::string_view p(prefix);
    // A page name equal to the bare prefix has no stream number and is passed over here, so it
    // ends at position 0.
    if (page.size() <= p.size() || page.compare(0, p.size(), p) != 0) continue;
    int stream = 0;
    for (size_t i = p.size(); i < page.size(); ++i) {
      // The size is tested before a further digit is added, so `stream` can reach 10009 at most
      // and a long run of digits cannot overflow it.
      if (page[i] < '0' || page[i] > '9' || stream > 1000) return 0;
      stream = stream * 10 + (page[i] - '0');
    }
    // Streams count from 1, so a page numbered 0 has no position.
    return stream < 1 ? 0 : 2 * stream - offset;
  }
  return 0;
}

// The inverse of CheckPosition for positions from 1: 5 is odd and gives frmAplComp3, 6 is even and
// gives (6 + 1) / 2 = 3 in whole numbers, so frmAplPhysProp3.
std::string PageAt(int position) {
  return std::string(position % 2 == 1 ? kCompPage : kPhysPropPage) +
         std::to_string((position + 1) / 2);
}

// The per-stream pages of `streams` streams that a check which failed part-way did not reach:
// those after the last page that reported to the host in `lines`. The page that failed is the
// first of them when it failed before it reported anything.
struct Unreached {
  std::vector<std::string> pages;
  std::string last_reported;  // "" when none reported
};
Unreached UnreachedPages(const std::vector<std::string>& lines, int streams) {
  // Takes the highest position reported, so other pages and repeated reports among the statuses do
  // no harm. It stays 0 when no per-stream page reported, and then every page of the streams is
  // listed.
  int last = 0;
  for (const auto& status : memory::ReadCaseReport(lines).statuses) {
    last = std::max(last, CheckPosition(status.page));
  }
  Unreached out;
  if (last > 0) out.last_reported = PageAt(last);
  // Each stream has two positions. With 3 streams and frmAplComp2 as the last to report (position
  // 3), the pages listed are frmAplPhysProp2, frmAplComp3 and frmAplPhysProp3.
  for (int position = last + 1; position <= 2 * streams; ++position) {
    out.pages.push_back(PageAt(position));
  }
  return out;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

std::string WhyUnreached(const char* step, const Unreached& u) {
  return std::string(step) + " failed before they reported" +
         (u.last_reported.empty() ? " (no per-stream page reported)"
                                  : " (the last page to report was " + u.last_reported + ")");
}

bool HasLine(const std::vector<std::string>& lines, std::string_view prefix) {
  // rfind with start 0 can match only at the beginning of the line, which makes this a prefix
  // test.
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

void PrintTable(const std::vector<std::vector<std::string>>& rows, std::ostream& out) {
  // Widths are gathered over all rows before anything is written, since a later row may hold the
  // longest cell. Rows may differ in length: the max keeps the resize from shrinking the list, and
  // new columns start at width 0.
  std::vector<size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  for (const auto& row : rows) {
    std::string line = "  ";
    for (size_t i = 0; i < row.size(); ++i) {
      line += row[i];
      // Pads to the column width plus two blanks: a cell of 4 in a column of 10 gets 8. The last
      // cell of a row gets none, so lines have no trailing blanks.
      if (i + 1 < row.size()) line += std::string(widths[i] - row[i].size() + 2, ' ');
    }
    out << line << '\n';
  }
}

void PrintText(const CheckRun& run, std::ostream& out) {
  out << "Consistency check of " << run.case_name << ": CCCheck, then FinalCCCheck\n";
  out << "Streams: " << run.streams_before;
  // The second count appears only when the checks changed the number of streams.
  if (run.streams_after != run.streams_before) out << " -> " << run.streams_after;
  out << "\n\n";

  out << "Pages and tabs reported (" << run.report.statuses.size() << "):\n";
  if (run.report.statuses.empty()) {
    out << "  none\n";
  } else {
    std::vector<std::vector<std::string>> rows = {{"page", "tab control", "tab", "status"}};
    for (const auto& s : run.report.statuses) {
      rows.push_back({s.page, s.tab.empty() ? "(whole page)" : s.tab, std::to_string(s.index),
                      s.StatusText()});
    }
    PrintTable(rows, out);
  }

  out << "\nInput variables switched (" << run.report.switches.size() << "):\n";
  if (run.report.switches.empty()) {
    out << "  none\n";
  } else {
    std::vector<std::vector<std::string>> rows = {{"variable", "stream", "now"}};
    for (const auto& s : run.report.switches) {
      rows.push_back(
          {s.variable, StreamText(s.stream), s.in_input ? "in the input" : "out of the input"});
    }
    PrintTable(rows, out);
  }

  out << "\nSkipped (" << run.skipped.size() << "):\n";
  if (run.skipped.empty()) {
    out << "  none\n";
  } else {
    std::vector<std::vector<std::string>> rows = {{"step", "what", "why"}};
    for (const CheckSkip& skip : run.skipped) rows.push_back({skip.step, skip.what, skip.why});
    PrintTable(rows, out);
  }

  // The failures come after the tables, in the order RunChecks stored them, and a run without
  // failures prints nothing here.
  if (!run.failures.empty()) out << '\n';
  for (const CheckFailure& f : run.failures) {
    out << "!! " << f.code << ": " << f.step << ": " << f.message << '\n';
  }
}

// A flag without a value becomes null, which a reader can tell from a reported false.
ordered_json Optional(const std::optional<bool>& flag) {
  return flag ? ordered_json(*flag) : ordered_json(nullptr);
}

void PrintJson(const CheckRun& run, std::ostream& out) {
  ordered_json j;
  j["case"] = run.case_name;
  j["streams"] = {{"before", run.streams_before}, {"after", run.streams_after}};
  j["statuses"] = ordered_json::array();
  for (const auto& s : run.report.statuses) {
    j["statuses"].push_back({{"page", s.page},
                             {"tabControl", s.tab},
                             {"tab", s.index},
                             {"status", s.StatusText()},
                             {"complete", Optional(s.complete)},
                             {"available", Optional(s.available)},
                             {"hidden", Optional(s.hidden)}});
  }
  j["switched"] = ordered_json::array();
  for (const auto& s : run.report.switches) {
    j["switched"].push_back(
        {{"variable", s.variable},
         {"stream", s.stream == 0 ? ordered_json(nullptr) : ordered_json(s.stream)},
         {"input", s.in_input}});
  }
  j["skipped"] = ordered_json::array();
  for (const CheckSkip& skip : run.skipped) {
    j["skipped"].push_back({{"step", skip.step}, {"what", skip.what}, {"why", skip.why}});
  }
  j["failures"] = ordered_json::array();
  for (const CheckFailure& f : run.failures) {
    j["failures"].push_back({{"step", f.step}, {"code", f.code}, {"message", f.message}});
  }
  // Follows the failures alone, as the exit status of PrintCheck does: a run with skipped steps
  // and no failure is still ok.
  j["ok"] = run.failures.empty();
  out << j.dump(2) << '\n';
}

// What CCCheck left out: a count it did not apply (ignored, a failure of the case; or none
// given), and when it failed part-way, the steps it never reached.
void ExplainCCCheck(const CheckRun& run, const std::optional<Variant>& value, bool failed,
                    const std::vector<std::string>& lines, bool page_checks_ran,
                    std::vector<CheckSkip>& skipped, std::vector<CheckFailure>& failures) {
  const char* step = "CCCheck";
  const std::string kept = "the case keeps " + std::to_string(run.streams_before) + " streams";
  // Stays empty unless the scalar gave a count CCCheck can apply. The second half of the function
  // takes a set count to mean that the change and the notice were due.
  std::optional<int16_t> count;
  if (!value) {
    // No scalar to read: the failure of CCCheck says so.
  } else if (value->IsEmptyText() || (value->IsNumeric() && value->ToDouble() <= 0)) {
    skipped.push_back({step, "the stream-count change and the Exch_NumStreams notice",
                       std::string(kNumStreams) + " is " +
                           (value->IsEmptyText() ? std::string("empty") : TraceValue(*value)) +
                           ": no count given (only a count above 0 is applied)"});
  } else if (count = pages::StreamCountOf(*value); !count) {
    // A value that was given but cannot be used is listed both as skipped and as a failure, so it
    // makes the exit status 1. The empty or non-positive value handled above is a skip and nothing
    // more.
    const std::string why = std::string(kNumStreams) + " is " + TraceValue(*value) +
                            ", not a whole number from 1 to " + std::to_string(pages::kMaxStreams);
    skipped.push_back({step, "the stream-count change and the Exch_NumStreams notice", why});
    failures.push_back({step, "IgnoredStreamCount",
                        why + ": CCCheck applied no count and sent no notice; " + kept});
  }
  // The findings on the count hold even for a check that ran to its end; everything below explains
  // where a failed one stopped.
  if (!failed) return;
  // Where it stopped, in the order CCCheck runs: the change, its stream checks, the notice,
  // the checks of the two input pages.
  if (count) {
    // Compared with the count taken before the run, because the host may already hold the new one.
    // The trace line of the setter then tells whether the change was made.
    const bool change_due = *count != run.streams_before;
    const auto set = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.rfind("Host.SetNumberOfStreams(", 0) == 0;
    });
    if (change_due && set == lines.end()) {
      skipped.push_back({step, "the change to " + std::to_string(*count) + " streams",
                         "CCCheck failed before it; " + kept});
    } else if (change_due && *count > run.streams_before) {
      // Reads the trace from the setter on, so pages reported before the change are not taken for
      // its stream checks. Going from 2 to 4 streams, all 8 pages of the 4 streams are expected,
      // not just those of the added ones. A lowered count does not come here.
      const Unreached u = UnreachedPages(std::vector<std::string>(set, lines.end()), *count);
      if (!u.pages.empty()) {
        skipped.push_back(
            {step, "the stream checks of the change: " + Joined(u.pages), WhyUnreached(step, u)});
      }
    }
    // The prefix ends right after the scalar's name, so the rest of the traced call does not
    // affect the match.
    if (!HasLine(lines, "UIServices.NotifyCountChange(<HostApp>, \"" + std::string(kNumStreams))) {
      skipped.push_back({step, "the Exch_NumStreams notice", "CCCheck failed before it"});
    }
  }
  if (!page_checks_ran) {
    skipped.push_back(
        {step, "the checks of frmPlaApplOpt and frmPlaProcessData", "CCCheck failed before them"});
  }
}

void ExplainFinalCCCheck(const CheckRun& run, bool failed, const std::vector<std::string>& lines,
                         const std::shared_ptr<host::HostApp>& host,
                         std::vector<CheckSkip>& skipped) {
  const char* step = "FinalCCCheck";
  if (failed) {
    // Uses the count after the run, since CCCheck may have changed it before this check began.
    const Unreached u = UnreachedPages(lines, run.streams_after);
    if (!u.pages.empty()) skipped.push_back({step, Joined(u.pages), WhyUnreached(step, u)});
    return;
  }
  // The module's own reading of the mode, as FinalCCCheck read it (a failure would have failed
  // the check itself).
  try {
    // Asks the host again, which is harmless to the report: RunChecks has by now stopped recording
    // and read the log.
    if (component::GetStartUpMode(host) == 4 && run.streams_after > 0) {
      skipped.push_back(
          {step, "every per-stream page (" + std::to_string(run.streams_after) + " streams)",
           "the host runs in start-up mode 4, in which there is no final check"});
    }
  } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): no mode, nothing to say
  }
}

}  // namespace

// Takes the state before the run, records both checks in one log, then explains from the trace
// what was left out. The order matters: the checks may change the stream count and create the
// module-wide instances, so the earlier values must be read first.
CheckRun RunChecks(Session& session, const std::string& case_name) {
  CheckRun run;
  run.case_name = case_name;
  memory::BoundaryLog& log = *session.stand_in().log;
  const auto& host = session.stand_in().host;
  run.streams_before = host->number_of_streams();
  std::optional<Variant> count_value;
  // Keeps the value as it was before the checks. Without the scalar it stays unset, and
  // ExplainCCCheck then says nothing about a count.
  if (const auto scalar = host->FindScalar(kNumStreams)) count_value = scalar->value();
  pages::ModuleState& state = pages::State();
  const auto* process_data_before = state.check_process_data.get();
  // Clears older lines first, so that the log holds this run alone and can be split by line count
  // below.
  log.ClearLines();
  log.SetRecording(true);
  std::vector<CheckFailure> failures;
  Step("CCCheck", failures, [&] { session.component().CCCheck(host); });
  const bool cc_failed = !failures.empty();
  // A copy, because the log goes on growing during FinalCCCheck. Its size also marks where the
  // lines of the second check begin.
  const std::vector<std::string> cc_lines = log.lines();
  Step("FinalCCCheck", failures, [&] { session.component().FinalCCCheck(host); });
  // Each Step adds at most one failure, so after a failed CCCheck a second entry is needed to show
  // that FinalCCCheck failed too.
  const bool final_failed = failures.size() > (cc_failed ? 1U : 0U);
  log.SetRecording(false);
  run.streams_after = host->number_of_streams();
  run.report = memory::ReadCaseReport(log.lines());
  // The two input pages' checks leave no trace; their module-wide instances, made on first use,
  // tell whether CCCheck got as far as them (an instance made before cannot tell: taken as run).
  const bool page_checks_ran =
      process_data_before != nullptr || state.check_process_data != nullptr;
  // Held apart from the thrown failures so that it can be placed before them in the result.
  std::vector<CheckFailure> ignored;
  ExplainCCCheck(run, count_value, cc_failed, cc_lines, page_checks_ran, run.skipped, ignored);
  // With 40 lines after CCCheck and 65 in all, these are the last 25. Pages reported by CCCheck
  // must not count as reached by FinalCCCheck.
  const std::vector<std::string> final_lines(
      log.lines().begin() + static_cast<std::ptrdiff_t>(cc_lines.size()), log.lines().end());
  ExplainFinalCCCheck(run, final_failed, final_lines, host, run.skipped);
  for (CheckFailure& f : ignored) run.failures.push_back(std::move(f));
  for (CheckFailure& f : failures) run.failures.push_back(std::move(f));
  return run;
}

int PrintCheck(const CheckRun& run, bool json, std::ostream& out) {
  if (json) {
    PrintJson(run, out);
  } else {
    PrintText(run, out);
  }
  // Skipped steps do not affect the exit status; one failure is enough to make it 1.
  return run.failures.empty() ? 0 : 1;
}

}  // namespace platefin::workbench
