/*
 * Keeps the trace text of boundary calls: a call gets a ticket when it starts, and End or Fail
 * later appends the outcome to the line that ticket indexes.
 */
#include "platefin/host/memory/trace.h"

namespace platefin::memory {

void BoundaryLog::ClearLines() {
  lines_.clear();
  object_lines_.clear();
  // A call still running holds an index into the old lines; the new generation makes End drop its
  // result instead of marking a later call's line.
  ++generation_;
}

void BoundaryLog::ResetCount() {
  count_ = 0;
  object_count_ = 0;
  // With FailCall(3) and recording off, the limit returns to 2: two calls run quietly and the
  // third reaches BeginLazy, which fails it.
  Requiet();
}

BoundaryLog::Ticket BoundaryLog::Begin(const CallRecord& call) {
  return BeginLazy([&] { return call.Line(); });
}

void BoundaryLog::FailNow(const Ticket& ticket, const std::string& line) {
  // The message is made before the line is marked: `line` may be the recorded line itself.
  std::string message = "stand-in told to fail call " + std::to_string(count_) + ": " + line;
  Requiet();  // the calls after it run quietly again
  Fail(ticket, ErrorCode::kHostFailure);
  // BeginLazy runs outside the try block of TracedCall, so this error does not mark the line
  // twice.
  throw Error(ErrorCode::kHostFailure, std::move(message));
}

void BoundaryLog::End(const Ticket& ticket, const std::string& result) {
  if (ticket.line < 0 || ticket.generation != generation_) return;
  lines_[static_cast<size_t>(ticket.line)] += " -> " + result;
}

void BoundaryLog::Fail(const Ticket& ticket, ErrorCode code) {
  End(ticket, "Error(" + std::string(ErrorCodeName(code)) + ")");
}

std::string TraceResult(host::MsgBoxResult v) {
  return v == host::MsgBoxResult::kOK ? "OK" : "Cancel";
}

std::string TraceResult(const std::optional<int32_t>& v) {
  return v ? TraceNumber(*v) : std::string("Nothing");
}

std::string TraceResult(const host::RegistryRead& v) {
  if (!v.ok) return "NotFound";
  return TraceText(v.data) + " size " + TraceNumber(v.reported_size);
}

std::string TraceArg(const host::HostObject* object) {
  return object != nullptr ? object->TraceName() : std::string("Nothing");
}

}  // namespace platefin::memory
