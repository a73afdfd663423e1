#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platefin/host/errors.h"
#include "platefin/host/host_object.h"
#include "platefin/host/platform.h"
#include "platefin/host/trace_format.h"
#include "platefin/host/value.h"

namespace platefin::memory {

// What BoundaryLog::Call gives back for a body returning R: objects as checked references.
template <class R>
struct CallResultOf {
  using type = R;
  static constexpr bool kObject = false;
};
template <class T>
requires std::is_base_of_v<host::HostObject, T>
struct CallResultOf<std::shared_ptr<T>> {
  using type = host::Ref<T>;
  static constexpr bool kObject = true;
};
template <class T>
struct CallResultOf<host::Ref<T>> {
  using type = host::Ref<T>;
  static constexpr bool kObject = true;
};

// Every call that crosses into the stand-in, and every control-kit call the platform hears of,
// passes through one BoundaryLog: it counts the call, makes it fail when told to, and, while
// recording, keeps one trace line per call in the order the calls started.
class BoundaryLog {
 public:
  // The handle of a call in progress; End attaches the value that came back.
  struct Ticket {
    int64_t line = -1;        // index into lines(), -1 when not recorded
    uint64_t generation = 0;  // lines cleared since: the result is dropped
  };

  void SetRecording(bool on) { recording_ = on; }
  bool recording() const { return recording_; }
  const std::vector<std::string>& lines() const { return lines_; }
  void ClearLines();

  // Calls counted since the last ResetCount (or since creation).
  int64_t call_count() const { return count_; }
  void ResetCount();
  // The n-th call counted from the last ResetCount throws kHostFailure instead of acting;
  // 0 means never.
  void FailCall(int64_t n) { fail_at_ = n; }
  int64_t fail_at() const { return fail_at_; }
  // Calls that return an object, counted since the last ResetCount. The n-th of them hands out
  // Nothing without acting (its line ends in " -> Nothing (told to)"); 0 means never.
  int64_t object_call_count() const { return object_count_; }
  void EmptyCall(int64_t n) { empty_at_ = n; }
  int64_t empty_at() const { return empty_at_; }
  // While recording: the index in lines() of each call that returned an object, in order (so
  // entry n - 1 is the line of the call EmptyCall(n) aims at, counted from ClearLines).
  const std::vector<int64_t>& object_call_lines() const { return object_lines_; }

  // Counts the call, records its line when recording, and throws when it is the call told to
  // fail (the line then ends in " -> Error(HostFailure)").
  Ticket Begin(const CallRecord& call);
  // Appends " -> result" to the line of the call.
  void End(const Ticket& ticket, const std::string& result);
  // Marks the line of a call that failed with " -> Error(Code)".
  void Fail(const Ticket& ticket, ErrorCode code);

  // Runs `body` as one boundary call of `target`.`member`(args): counted, maybe failed,
  // recorded, with the value it returns formatted by TraceResult.
  // A call that returns an object hands it out as a host::Ref; an empty one names the call.
  template <class F>
  auto Call(std::string_view target, std::string_view member, std::vector<std::string> args,
            F&& body) -> typename CallResultOf<decltype(body())>::type;

 private:
  bool recording_ = false;
  std::vector<std::string> lines_;
  uint64_t generation_ = 0;
  int64_t count_ = 0;
  int64_t fail_at_ = 0;
  int64_t object_count_ = 0;
  int64_t empty_at_ = 0;
  std::vector<int64_t> object_lines_;
};

// How values returned by a call appear after " -> ".
inline std::string TraceResult(const Variant& v) { return TraceValue(v); }
inline std::string TraceResult(bool v) { return TraceBool(v); }
inline std::string TraceResult(const std::string& v) { return TraceText(v); }
inline std::string TraceResult(int16_t v) { return TraceNumber(v); }
inline std::string TraceResult(int32_t v) { return TraceNumber(v); }
inline std::string TraceResult(float v) { return TraceNumber(v); }
inline std::string TraceResult(double v) { return TraceNumber(v); }
std::string TraceResult(host::MsgBoxResult v);
std::string TraceResult(const std::optional<int32_t>& v);
std::string TraceResult(const host::RegistryRead& v);
// A null object is "Nothing".
template <class T>
requires std::is_base_of_v<host::HostObject, T> std::string TraceResult(
    const std::shared_ptr<T>& object) {
  return object ? object->TraceName() : std::string("Nothing");
}
std::string TraceArg(const host::HostObject* object);  // <Object ...> or Nothing

template <class F>
auto BoundaryLog::Call(std::string_view target, std::string_view member,
                       std::vector<std::string> args, F&& body) ->
    typename CallResultOf<decltype(body())>::type {
  using R = decltype(body());
  CallRecord call{std::string(target), std::string(member), std::move(args), "", false};
  Ticket ticket = Begin(call);
  try {
    if constexpr (std::is_void_v<R>) {
      body();
    } else if constexpr (CallResultOf<R>::kObject) {
      using Out = typename CallResultOf<R>::type;
      ++object_count_;
      if (ticket.line >= 0) object_lines_.push_back(ticket.line);
      if (empty_at_ > 0 && object_count_ == empty_at_) {
        End(ticket, "Nothing (told to)");
        return Out(nullptr, call.Line());
      }
      Out result = body();
      End(ticket, TraceResult(result));
      if (!result) return Out(nullptr, call.Line());
      return result;
    } else {
      auto result = body();
      End(ticket, TraceResult(result));
      return result;
    }
  } catch (const Error& e) {
    Fail(ticket, e.code());
    throw;
  } catch (...) {
    Fail(ticket, ErrorCode::kHostFailure);
    throw;
  }
}

// The stand-in objects share the log of their host; this base keeps it.
class Traced {
 public:
  explicit Traced(std::shared_ptr<BoundaryLog> log) : log_(std::move(log)) {}
  BoundaryLog& log() const { return *log_; }
  const std::shared_ptr<BoundaryLog>& shared_log() const { return log_; }

 private:
  std::shared_ptr<BoundaryLog> log_;
};

}  // namespace platefin::memory
