// `check`: the case's consistency checks run as a host runs them, reported all at once.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "platefin/host/errors.h"
#include "platefin/host/memory/check_report.h"
#include "tools/workbench/workbench.h"

namespace platefin::workbench {
namespace {

using nlohmann::ordered_json;

// Runs one check; a failure is kept and the next check still runs, so that one problem does not
// hide the rest of the case.
template <class F>
void Step(const char* step, std::vector<CheckFailure>& failures, F&& run) {
  try {
    run();
  } catch (const Error& e) {
    failures.push_back({step, std::string(ErrorCodeName(e.code())), e.what()});
  } catch (const std::exception& e) {
    failures.push_back({step, "Unexpected", e.what()});
  }
}

std::string StreamText(int16_t stream) { return stream == 0 ? "all" : std::to_string(stream); }

void PrintTable(const std::vector<std::vector<std::string>>& rows, std::ostream& out) {
  std::vector<size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  for (const auto& row : rows) {
    std::string line = "  ";
    for (size_t i = 0; i < row.size(); ++i) {
      line += row[i];
      if (i + 1 < row.size()) line += std::string(widths[i] - row[i].size() + 2, ' ');
    }
    out << line << '\n';
  }
}

void PrintText(const CheckRun& run, std::ostream& out) {
  out << "Consistency check of " << run.case_name << ": CCCheck, then FinalCCCheck\n";
  out << "Streams: " << run.streams_before;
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

  if (!run.failures.empty()) out << '\n';
  for (const CheckFailure& f : run.failures) {
    out << "!! " << f.code << ": " << f.step << ": " << f.message << '\n';
  }
}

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
  j["failures"] = ordered_json::array();
  for (const CheckFailure& f : run.failures) {
    j["failures"].push_back({{"step", f.step}, {"code", f.code}, {"message", f.message}});
  }
  j["ok"] = run.failures.empty();
  out << j.dump(2) << '\n';
}

}  // namespace

CheckRun RunChecks(Session& session, const std::string& case_name) {
  CheckRun run;
  run.case_name = case_name;
  memory::BoundaryLog& log = *session.stand_in().log;
  const auto& host = session.stand_in().host;
  run.streams_before = host->number_of_streams();
  log.ClearLines();
  log.SetRecording(true);
  std::vector<CheckFailure> failures;
  Step("CCCheck", failures, [&] { session.component().CCCheck(host); });
  Step("FinalCCCheck", failures, [&] { session.component().FinalCCCheck(host); });
  log.SetRecording(false);
  run.streams_after = host->number_of_streams();
  run.report = memory::ReadCaseReport(log.lines());
  for (CheckFailure& f : failures) run.failures.push_back(std::move(f));
  return run;
}

int PrintCheck(const CheckRun& run, bool json, std::ostream& out) {
  if (json) {
    PrintJson(run, out);
  } else {
    PrintText(run, out);
  }
  return run.failures.empty() ? 0 : 1;
}

}  // namespace platefin::workbench
