/*
 * Rebuilds what a module reported from the text lines of a boundary trace. ReadCaseReport passes
 * each line to ParseTraceLine, which splits it into target, member, arguments and result, and Read
 * picks out the calls that set a page status or switch a variable. ReportBuilder folds these into
 * two lists, finding earlier entries through index maps, so a later line overwrites the value of
 * an earlier one. The trace must therefore be given in the order the calls were made.
 */
#include "platefin/host/memory/check_report.h"

#include <map>
#include <tuple>
#include <utility>

#include "platefin/host/memory/memory_variable.h"

namespace platefin::memory {
namespace {

// Reads one argument starting at `pos`; leaves `pos` after it.
std::optional<TracedArg> ReadArg(std::string_view text, size_t& pos) {
  TracedArg arg;
  if (pos < text.size() && text[pos] == '"') {
    arg.quoted = true;
    // A backslash is dropped and the next character is taken as it stands, so "a\"b" yields a"b
    // and the inner quote does not end the text.
    for (++pos; pos < text.size(); ++pos) {
      char c = text[pos];
      if (c == '\\' && pos + 1 < text.size()) {
        arg.text += text[++pos];
      } else if (c == '"') {
        ++pos;
        return arg;
      } else {
        arg.text += c;
      }
    }
    return std::nullopt;  // the text never ended
  }
  // Anything else runs to the next ", " or to the end of the list.
  const size_t end = text.find(", ", pos);
  const size_t stop = end == std::string_view::npos ? text.size() : end;
  arg.text = std::string(text.substr(pos, stop - pos));
  // `pos` stays on the separator; ParseTraceLine checks it and steps over it.
  pos = stop;
  return arg;
}

// The position of the ')' that closes the '(' at `open`, skipping quoted texts.
size_t Closing(std::string_view line, size_t open) {
  int depth = 0;
  bool in_text = false;
  for (size_t i = open; i < line.size(); ++i) {
    const char c = line[i];
    if (in_text) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_text = false;
      }
    } else if (c == '"') {
      in_text = true;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      // The depth drops only for a ')' outside a text. For Variable(A).SetActive(true) with `open`
      // at 8 the result is 10.
      return i;
    }
  }
  return std::string_view::npos;
}

// An Empty argument counts as false.
bool FlagOf(const TracedArg& arg) {
  const Variant v = arg.AsValue();
  return !v.IsEmpty() && v.ToBool();
}

class ReportBuilder {
 public:
  void Status(const std::string& page, const std::string& tab, const std::string& index,
              std::optional<bool> ReportedStatus::*field, bool value) {
    const auto key = std::make_tuple(page, tab, index);
    // The index stored is the one the new entry will get from push_back below. For a known key
    // emplace changes nothing and `it` leads to the existing entry. Indexes stay valid when the
    // vector grows, which pointers would not.
    auto [it, added] = status_index_.emplace(key, report_.statuses.size());
    if (added) {
      ReportedStatus status;
      status.page = page;
      status.tab = tab;
      double number = 0;
      // The bounds keep the cast to int32_t defined. Anything else is shown as 0, but such entries
      // stay apart because the key holds the index as text.
      const bool whole = ParseNumber(index, number) && number >= -1e9 && number <= 1e9;
      status.index = whole ? static_cast<int32_t>(number) : 0;
      report_.statuses.push_back(std::move(status));
    }
    // Only the flag chosen by the member pointer changes; the other two keep what earlier calls
    // reported.
    report_.statuses[it->second].*field = value;
  }

  void Switch(const std::string& variable, int16_t stream, bool in_input) {
    // Names match regardless of letter case, as everywhere in the host.
    auto [it, added] =
        switch_index_.emplace(std::make_pair(FoldCase(variable), stream), report_.switches.size());
    // The entry keeps the spelling of the first report, while the key is case-folded.
    if (added) report_.switches.push_back({variable, stream, in_input});
    report_.switches[it->second].in_input = in_input;
  }

  CaseReport Take() { return std::move(report_); }

 private:
  CaseReport report_;
  std::map<std::tuple<std::string, std::string, std::string>, size_t> status_index_;
  std::map<std::pair<std::string, int16_t>, size_t> switch_index_;
};

// Calls are matched by target, member and argument count; whatever does not match adds nothing to
// the report.
void Read(const ParsedCall& call, ReportBuilder& report) {
  const auto& a = call.args;
  if (call.target == "Navigator" && call.member == "SetTabStatus" && a.size() == 4) {
    report.Status(a[0].text, a[1].text, a[2].text, &ReportedStatus::complete, FlagOf(a[3]));
  } else if (call.target == "Host" && call.member == "SetPageStatus" && a.size() == 4) {
    report.Status(a[0].text, a[1].text, a[2].text, &ReportedStatus::available, FlagOf(a[3]));
  } else if (call.target == "Host" && call.member == "SetPageHidden" && a.size() == 4) {
    report.Status(a[0].text, a[1].text, a[2].text, &ReportedStatus::hidden, FlagOf(a[3]));
  } else if (call.target == "Host" && call.member == "SetVariablesActive" && !a.empty()) {
    const bool in_input = FlagOf(a[0]);
    for (size_t i = 1; i < a.size(); ++i) {
      if (!a[i].text.empty()) report.Switch(a[i].text, 0, in_input);
    }
  } else if (call.target.rfind("Variable(", 0) == 0 && call.target.back() == ')') {
    // "Variable(" has 9 characters and the closing bracket is one more: Variable(Fin_Height) has
    // 20, so 10 are taken from position 9, which gives Fin_Height.
    const std::string name = call.target.substr(9, call.target.size() - 10);
    if (call.member == "SetActive" && a.size() == 1) {
      report.Switch(name, 0, FlagOf(a[0]));
    } else if (call.member == "ActiveInColumn" && a.size() == 2) {
      double column = 0;
      // The range is checked before the cast because a larger number does not fit an int16_t.
      if (ParseNumber(a[0].text, column) && column >= 0 && column <= 32767) {
        report.Switch(name, static_cast<int16_t>(column), FlagOf(a[1]));
      }
    }
  }
}

}  // namespace

Variant TracedArg::AsValue() const {
  // A quoted argument stays a text even when it reads true or 12; only bare words are interpreted.
  if (quoted) return Variant(text);
  if (text == "Empty") return {};
  if (text == "true") return true;
  if (text == "false") return false;
  double number = 0;
  if (ParseNumber(text, number)) return number;
  return Variant(text);
}

std::string ReportedStatus::StatusText() const {
  std::string out;
  const auto add = [&out](const char* part) {
    if (!out.empty()) out += ", ";
    out += part;
  };
  // A flag nobody reported is left out: complete set to true and hidden set to false give
  // "complete, shown".
  if (complete) add(*complete ? "complete" : "not complete");
  if (available) add(*available ? "available" : "unavailable");
  if (hidden) add(*hidden ? "hidden" : "shown");
  return out;
}

std::optional<ParsedCall> ParseTraceLine(std::string_view line) {
  ParsedCall call;
  // The target may carry a name in brackets (Variable(Fin_Height), Control(page.name)).
  size_t dot = line.find('.');
  const size_t bracket = line.find('(');
  // A bracket ahead of the first dot belongs to the target, and the name inside may hold a dot
  // itself. In Control(page.name).Left() the separating dot is the one right after the closing
  // bracket.
  if (bracket != std::string_view::npos && bracket < dot) {
    const size_t close = Closing(line, bracket);
    if (close == std::string_view::npos || close + 1 >= line.size() || line[close + 1] != '.') {
      return std::nullopt;
    }
    dot = close + 1;
  }
  if (dot == std::string_view::npos) return std::nullopt;
  call.target = std::string(line.substr(0, dot));
  const size_t open = line.find('(', dot);
  if (open == std::string_view::npos) return std::nullopt;
  call.member = std::string(line.substr(dot + 1, open - dot - 1));
  const size_t close = Closing(line, open);
  if (close == std::string_view::npos) return std::nullopt;

  const std::string_view list = line.substr(open + 1, close - open - 1);
  for (size_t pos = 0; pos < list.size();) {
    std::optional<TracedArg> arg = ReadArg(list, pos);
    if (!arg) return std::nullopt;
    call.args.push_back(std::move(*arg));
    if (pos < list.size()) {
      // After an argument only ", " may follow, so a quoted text with other characters behind it
      // makes the whole line unreadable.
      if (list.compare(pos, 2, ", ") != 0) return std::nullopt;
      pos += 2;
    }
  }

  const std::string_view rest = line.substr(close + 1);
  if (!rest.empty()) {
    if (rest.rfind(" -> ", 0) != 0) return std::nullopt;
    call.result = std::string(rest.substr(4));
    call.failed = call.result.rfind("Error(", 0) == 0;
  }
  return call;
}

CaseReport ReadCaseReport(const std::vector<std::string>& trace) {
  ReportBuilder report;
  for (const std::string& line : trace) {
    const std::optional<ParsedCall> call = ParseTraceLine(line);
    if (call && !call->failed) Read(*call, report);
  }
  return report.Take();
}

}  // namespace platefin::memory
