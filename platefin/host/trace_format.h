#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platefin/host/value.h"

namespace platefin {

// One call across the host boundary, in the form every trace reader expects:
// `Target.Member(arg, ...)`, then ` -> value` when a value came back.
struct CallRecord {
  std::string target;  // Host, UIServices, Variable(NAME), Control(PAGE.NAME), ...
  std::string member;
  std::vector<std::string> args;  // already formatted with the Trace* helpers
  std::string result;             // formatted; empty when the call returns nothing
  bool has_result = false;

  std::string Line() const;
};

// Formatting of trace arguments and results.
std::string TraceText(std::string_view text);  // "a \"b\"" with quotes escaped
std::string TraceNumber(double value);         // shortest exact form
std::string TraceBool(bool value);             // true / false
std::string TraceValue(const Variant& value);  // Empty, numbers plain, texts quoted
std::string TraceObject(std::string_view kind, std::string_view name);  // <Variable NAME>

}  // namespace platefin
