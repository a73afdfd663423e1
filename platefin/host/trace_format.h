#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platefin/host/api.h"
#include "platefin/host/value.h"

namespace platefin {

// One call across the host boundary, in the form every trace reader expects:
// `Target.Member(arg, ...)`, then ` -> value` when a value came back.
struct PLATEFIN_API CallRecord {
  std::string target;  // Host, UIServices, Variable(NAME), Control(PAGE.NAME), ...
  std::string member;
  std::vector<std::string> args;  // already formatted with the Trace* helpers
  std::string result;             // formatted; empty when the call returns nothing
  bool has_result = false;

  std::string Line() const;
};

// A call whose record is made only when someone asks for it (a platform that records the call
// or must name it in an error): reporting a call nobody reads formats nothing. The maker runs
// while the call is being reported and may refer to what the caller holds at that moment.
class PLATEFIN_API LazyCallRecord {
 public:
  template <class Make>
  requires std::is_invocable_r_v<CallRecord, const Make&>
  explicit LazyCallRecord(const Make& make)
      : maker_(&make), make_([](const void* m) { return (*static_cast<const Make*>(m))(); }) {}
  // An already formatted record.
  explicit LazyCallRecord(const CallRecord& record)
      : maker_(&record), make_([](const void* r) { return *static_cast<const CallRecord*>(r); }) {}

  CallRecord Record() const { return make_(maker_); }

 private:
  const void* maker_;
  CallRecord (*make_)(const void*);
};

// Formatting of trace arguments and results.
PLATEFIN_API std::string TraceText(std::string_view text);  // "a \"b\"" with quotes escaped
PLATEFIN_API std::string TraceNumber(double value);         // shortest exact form
PLATEFIN_API std::string TraceBool(bool value);             // true / false
PLATEFIN_API std::string TraceValue(const Variant& value);  // Empty, numbers plain, texts quoted
PLATEFIN_API std::string TraceObject(std::string_view kind,
                                     std::string_view name);  // <Variable NAME>

}  // namespace platefin
