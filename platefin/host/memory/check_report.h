#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platefin/host/value.h"

namespace platefin::memory {

// What the module reported to the host while it checked a case, as the host saw it: read back
// from the trace of the boundary calls (recording on). A call that failed reported nothing.

// The last status reported for one tab of a page (index -1 and tab "" for the whole page).
struct ReportedStatus {
  std::string page;
  std::string tab;
  int32_t index = 0;
  std::optional<bool> complete;   // Navigator.SetTabStatus
  std::optional<bool> available;  // Host.SetPageStatus
  std::optional<bool> hidden;     // Host.SetPageHidden

  // "complete", "not complete", "unavailable", ... joined with ", " in that order.
  std::string StatusText() const;
};

// The last switch of an input variable in or out of the input. Stream 0 is the whole variable
// (SetActive, Host.SetVariablesActive); otherwise the stream's column (ActiveInColumn).
struct InputSwitch {
  std::string variable;
  int16_t stream = 0;
  bool in_input = false;
};

struct CaseReport {
  // Each in the order it was first reported, with the last value reported for it.
  std::vector<ReportedStatus> statuses;
  std::vector<InputSwitch> switches;
};

CaseReport ReadCaseReport(const std::vector<std::string>& trace);

// One trace line taken apart: `Target.Member(arg, ...)` and what follows it. Texts come back
// without their quotes and escapes; `quoted` tells them from the other arguments.
struct TracedArg {
  std::string text;
  bool quoted = false;

  // The argument as the value it was written from: a text, a number, a flag or Empty.
  Variant AsValue() const;
};
struct ParsedCall {
  std::string target;
  std::string member;
  std::vector<TracedArg> args;
  std::string result;   // what follows " -> ", "" when nothing came back
  bool failed = false;  // the call ended in an error
};
// nullopt for a line that is not in the trace form.
std::optional<ParsedCall> ParseTraceLine(std::string_view line);

}  // namespace platefin::memory
