/*
 * Builds the text of trace lines: the Trace* helpers format single arguments and results, and
 * CallRecord::Line joins the finished pieces without quoting or escaping them again.
 */
#include "platefin/host/trace_format.h"

namespace platefin {

std::string CallRecord::Line() const {
  std::string line = target + "." + member + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) line += ", ";
    line += args[i];
  }
  line += ")";
  // Tests the flag and not the text, so a result that formats to nothing still shows its arrow.
  if (has_result) line += " -> " + result;
  return line;
}

std::string TraceText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // The backslash is escaped too, so a quote inside the text cannot be mistaken for the closing
    // one.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

std::string TraceNumber(double value) { return ShortestNumberText(value); }

std::string TraceBool(bool value) { return value ? "true" : "false"; }

std::string TraceValue(const Variant& value) {
  switch (value.kind()) {
    case Variant::Kind::kEmpty: return "Empty";
    case Variant::Kind::kBool: return TraceBool(value.ToBool());
    case Variant::Kind::kInt32:
    // Every int32 fits a double exactly, so both kinds can share this path.
    case Variant::Kind::kDouble: return TraceNumber(value.ToDouble());
    case Variant::Kind::kText: return TraceText(value.text());
  }
  return "Empty";
}

std::string TraceObject(std::string_view kind, std::string_view name) {
  std::string out = "<";
  out += kind;
  if (!name.empty()) {
    out += ' ';
    out += name;
  }
  out += '>';
  return out;
}

}  // namespace platefin
