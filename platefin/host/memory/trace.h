#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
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

// The formatted arguments of one call.
using TraceArgs = std::vector<std::string>;

// The arguments of a call that takes none: `{}` where a call's arguments go. Unlike an empty
// TraceArgs it is nothing to make and destroy for a call nobody records.
struct NoArgs {};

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

  void SetRecording(bool on) {
    recording_ = on;
    Requiet();
  }
  bool recording() const { return recording_; }
  const std::vector<std::string>& lines() const { return lines_; }
  void ClearLines();

  // Calls counted since the last ResetCount (or since creation).
  int64_t call_count() const { return count_; }
  void ResetCount();
  // The n-th call counted from the last ResetCount throws kHostFailure instead of acting;
  // 0 means never.
  void FailCall(int64_t n) {
    fail_at_ = n;
    Requiet();
  }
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
  // The same with the line made by `line()` only when it is needed: while recording, or for
  // the message of the call told to fail. Calls nobody records cost no formatting.
  template <class MakeLine>
  requires std::is_invocable_r_v<std::string, const MakeLine&> Ticket
  BeginLazy(const MakeLine& line);
  // Counts a call that nobody records and that is not the call told to fail, which then only
  // runs, and says so; any other call is for Call, which counts it.
  bool CountQuietly() {
    if (count_ >= quiet_below_) return false;
    ++count_;
    return true;
  }
  // Whether the value a call returns will be read: only a recorded line shows it.
  bool Wants(const Ticket& ticket) const {
    return ticket.line >= 0 && ticket.generation == generation_;
  }
  // Appends " -> result" to the line of the call.
  void End(const Ticket& ticket, const std::string& result);
  // Marks the line of a call that failed with " -> Error(Code)".
  void Fail(const Ticket& ticket, ErrorCode code);

  // Runs `body` as one boundary call of `target`.`member`(args): counted, maybe failed,
  // recorded, with the value it returns formatted by TraceResult. `target` is a text or a
  // callable that makes it; `args` the formatted arguments ({TraceText(a), ...}) or a callable
  // that makes them ([&] { return TraceArgs{TraceText(a), ...}; }), `{}` for none. The callables
  // run, and the result is formatted, only when the call's line is made (see BeginLazy). A call
  // that returns an object hands it out as a host::Ref; an empty one names the call.
  template <class Target, class Args = NoArgs, class F>
  auto Call(const Target& target, std::string_view member, Args&& args, F&& body) ->
      typename CallResultOf<decltype(body())>::type;

 private:
  // Call for a call that is recorded or told to fail.
  template <class Target, class Args, class F>
  [[gnu::noinline]] auto TracedCall(const Target& target, std::string_view member, const Args& args,
                                    F& body) -> typename CallResultOf<decltype(body())>::type;
  // The line of a call, without its result.
  template <class Target, class Args>
  static std::string LineOf(const Target& target, std::string_view member, const Args& args);
  // The part of Call for a call that returns an object.
  template <class MakeLine, class F>
  auto ObjectCall(const Ticket& ticket, const MakeLine& line, F& body) ->
      typename CallResultOf<decltype(body())>::type;
  // Marks the line of the call told to fail and throws kHostFailure naming it.
  [[noreturn]] void FailNow(const Ticket& ticket, const std::string& line);

  // Sets quiet_below_ from what the log is told.
  void Requiet() {
    if (recording_) {
      quiet_below_ = std::numeric_limits<int64_t>::min();
    } else if (fail_at_ > 0 && count_ < fail_at_) {
      quiet_below_ = fail_at_ - 1;
    } else {
      quiet_below_ = std::numeric_limits<int64_t>::max();
    }
  }

  bool recording_ = false;
  // While the count is below it, a call is neither recorded nor the call told to fail: one
  // comparison for every call nobody records.
  int64_t quiet_below_ = std::numeric_limits<int64_t>::max();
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

namespace trace_detail {
template <class T>
std::string Text(const T& t) {
  if constexpr (std::is_invocable_v<const T&>) {
    return std::string(t());
  } else {
    return std::string(t);
  }
}
// A copy: the line of a call may be made more than once (its trace line, then the name of an
// empty object it handed out).
template <class A>
TraceArgs Args(const A& a) {
  if constexpr (std::is_same_v<A, NoArgs>) {
    return TraceArgs();
  } else if constexpr (std::is_invocable_v<const A&>) {
    return a();
  } else {
    return TraceArgs(a);
  }
}
}  // namespace trace_detail

template <class MakeLine>
requires std::is_invocable_r_v<std::string, const MakeLine&> BoundaryLog::Ticket
BoundaryLog::BeginLazy(const MakeLine& line) {
  ++count_;
  Ticket ticket;
  ticket.generation = generation_;
  if (recording_) {
    ticket.line = static_cast<int64_t>(lines_.size());
    lines_.push_back(line());
  }
  if (fail_at_ > 0 && count_ == fail_at_) FailNow(ticket, recording_ ? lines_.back() : line());
  return ticket;
}

template <class Target, class Args, class F>
auto BoundaryLog::Call(const Target& target, std::string_view member, Args&& args, F&& body) ->
    typename CallResultOf<decltype(body())>::type {
  using R = decltype(body());
  if (!CountQuietly()) [[unlikely]]
    return TracedCall(target, member, args, body);
  // Its line is made only to name the call in the error of an empty object's use.
  if constexpr (CallResultOf<R>::kObject) {
    return ObjectCall(
        Ticket{-1, generation_}, [&] { return LineOf(target, member, args); }, body);
  } else {
    return body();
  }
}

template <class Target, class Args>
std::string BoundaryLog::LineOf(const Target& target, std::string_view member, const Args& args) {
  CallRecord call{trace_detail::Text(target), std::string(member), trace_detail::Args(args), "",
                  false};
  return call.Line();
}

template <class Target, class Args, class F>
auto BoundaryLog::TracedCall(const Target& target, std::string_view member, const Args& args,
                             F& body) -> typename CallResultOf<decltype(body())>::type {
  using R = decltype(body());
  // The line without its result: the trace line, the message of a failure, and the name of
  // the call in the error of an empty object's use.
  auto line = [&] { return LineOf(target, member, args); };
  Ticket ticket = BeginLazy(line);
  try {
    if constexpr (std::is_void_v<R>) {
      body();
    } else if constexpr (CallResultOf<R>::kObject) {
      return ObjectCall(ticket, line, body);
    } else {
      // Nothing records this call: the value goes straight to the caller, without a copy kept
      // for a line nobody reads.
      if (ticket.line < 0) return body();
      decltype(auto) result = body();  // a name is handed on by reference
      if (Wants(ticket)) End(ticket, TraceResult(result));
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

template <class MakeLine, class F>
auto BoundaryLog::ObjectCall(const Ticket& ticket, const MakeLine& line, F& body) ->
    typename CallResultOf<decltype(body())>::type {
  using Out = typename CallResultOf<decltype(body())>::type;
  ++object_count_;
  if (ticket.line >= 0) object_lines_.push_back(ticket.line);
  const bool told_empty = empty_at_ > 0 && object_count_ == empty_at_;
  if (told_empty) End(ticket, "Nothing (told to)");
  // One object made in place and handed back as it is: a call costs no copy of the reference.
  Out result = told_empty ? Out() : Out(body());
  if (!told_empty && Wants(ticket)) End(ticket, TraceResult(result));
  if (!result) result = Out(nullptr, line());
  return result;
}

// What the stand-in keeps of what the module did, for tests and the workbench to read, is
// bounded, so that a long-running host does not grow: a record keeps at least its latest
// kRecordLimit entries and never more than twice that (the trace, which someone asked for,
// is not bounded).
inline constexpr size_t kRecordLimit = 1024;

// The record, with its oldest entries dropped when it is full; push onto what it returns.
template <class T>
std::vector<T>& Recent(std::vector<T>& record) {
  if (record.size() >= 2 * kRecordLimit) {
    record.erase(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(kRecordLimit));
  }
  return record;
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
