#include "tools/workbench/contract.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>

#include "platefin/controls/bound_field.h"
#include "platefin/controls/grid.h"
#include "platefin/host/folded_names.h"
#include "platefin/host/memory/check_report.h"
#include "platefin/pages/common/module_state.h"

namespace platefin::workbench {
namespace {

// One line of the boundary trace: Target(name).Member(args) -> result.
struct TraceCall {
  std::string kind;  // "Host", "Variable", "InputVariables", ...
  std::string name;  // inside the target's parentheses, "" when none
  std::string member;
  std::vector<std::string> quoted;  // the quoted arguments, unescaped, in order
  std::string result;               // after " -> ", "" when none
};

// The stand-in's reading of a trace line, with the target split into its kind and name.
std::optional<TraceCall> ParseTraceLine(const std::string& line) {
  const std::optional<memory::ParsedCall> parsed = memory::ParseTraceLine(line);
  if (!parsed) return std::nullopt;
  TraceCall call;
  const std::string& target = parsed->target;
  const size_t bracket = target.find('(');
  call.kind = target.substr(0, bracket);
  if (bracket != std::string::npos)
    call.name = target.substr(bracket + 1, target.size() - bracket - 2);
  call.member = parsed->member;
  for (const memory::TracedArg& arg : parsed->args) {
    if (arg.quoted) call.quoted.push_back(arg.text);
  }
  call.result = parsed->result;
  return call;
}

// The interface a trace target belongs to.
std::string InterfaceOf(const std::string& kind) {
  static const std::map<std::string, std::string> kInterfaces = {
      {"Host", "HostApp"},
      {"InputVariables", "VariableCollection"},
      {"ResultVariables", "VariableCollection"},
      {"GlobalVariables", "VariableCollection"},
      {"TemporaryVariables", "TemporaryVariableCollection"},
      {"Scalars", "ScalarCollection"},
      {"ResultScalars", "ScalarCollection"},
      {"Variable", "Variable"},
      {"Temporary", "Variable"},
      {"Scalar", "Scalar"},
      {"ResultScalar", "Scalar"},
      {"UIServices", "UiServices"},
      {"PropertiesManager", "PropertiesManagerApi"},
      {"ThermoInfos", "ThermoInfoCollection"},
      {"Names", "NameList"},
  };
  auto it = kInterfaces.find(kind);
  return it == kInterfaces.end() ? kind : it->second;
}

bool IsCollection(const std::string& kind) {
  return kind == "InputVariables" || kind == "ResultVariables" || kind == "GlobalVariables" ||
         kind == "TemporaryVariables" || kind == "Scalars" || kind == "ResultScalars" ||
         kind == "ThermoInfos";
}

// The collections whose items a target of this kind can be.
bool ItemKindMatches(const std::string& target_kind, const std::string& collection) {
  if (target_kind == "Variable") {
    return collection == "InputVariables" || collection == "ResultVariables" ||
           collection == "GlobalVariables";
  }
  if (target_kind == "Temporary") return collection == "TemporaryVariables";
  if (target_kind == "Scalar") return collection == "Scalars";
  if (target_kind == "ResultScalar") return collection == "ResultScalars";
  if (target_kind == "ThermoHolder") return collection == "ThermoInfos";
  return false;
}

bool IsWrite(const std::string& member) {
  if (member == "SetColumn" || member == "SetPage") return false;  // a selection, not data
  return member.rfind("Set", 0) == 0 || member.rfind("Clear", 0) == 0 || member == "PutItem" ||
         member == "DeleteRow" || member == "ResetItem" || member == "ActiveInColumn";
}

std::string ShapeOf(const memory::MemoryVariable& v) {
  return std::to_string(v.rows()) + " x " + std::to_string(v.columns()) + " x " +
         std::to_string(v.pages());
}

// Where the case holds an item of that name, looked up as a bound control does.
struct CaseItem {
  std::string collection;
  std::string shape;
};
std::optional<CaseItem> FindInCase(memory::MemoryHost& host, const std::string& collection,
                                   const std::string& name) {
  auto variable = [&](const std::shared_ptr<memory::MemoryVariable>& v) -> std::optional<CaseItem> {
    if (!v) return std::nullopt;
    return CaseItem{collection, ShapeOf(*v)};
  };
  if (collection == "InputVariables") return variable(host.FindInput(name));
  if (collection == "ResultVariables") return variable(host.FindResult(name));
  if (collection == "GlobalVariables") return variable(host.FindGlobal(name));
  if (collection == "TemporaryVariables") return variable(host.FindTemporary(name));
  if (collection == "Scalars") {
    if (host.FindScalar(name)) return CaseItem{collection, "scalar"};
    return std::nullopt;
  }
  if (collection == "ResultScalars") {
    if (host.FindResultScalar(name)) return CaseItem{collection, "scalar"};
    return std::nullopt;
  }
  if (collection == "ThermoInfos") {
    if (host.thermo_infos().holder(name)) return CaseItem{collection, "holder"};
    return std::nullopt;
  }
  return std::nullopt;
}

// The order a bound control looks an item up in.
constexpr std::array<std::string_view, 6> kBindingOrder = {"Scalars",         "InputVariables",
                                                           "ResultScalars",   "ResultVariables",
                                                           "GlobalVariables", "TemporaryVariables"};

std::optional<CaseItem> FindBound(memory::MemoryHost& host, const std::string& name) {
  for (std::string_view collection : kBindingOrder) {
    if (auto found = FindInCase(host, std::string(collection), name)) return found;
  }
  return std::nullopt;
}

void RemoveFromCase(memory::MemoryHost& host, const std::string& collection,
                    const std::string& name) {
  if (collection == "InputVariables") host.RemoveInputVariable(name);
  if (collection == "ResultVariables") host.RemoveResultVariable(name);
  if (collection == "GlobalVariables") host.RemoveGlobalVariable(name);
  if (collection == "TemporaryVariables") host.RemoveTemporaryVariable(name);
  if (collection == "Scalars") host.RemoveScalar(name);
  if (collection == "ResultScalars") host.RemoveResultScalar(name);
  if (collection == "ThermoInfos") host.thermo_infos().Remove(name);
}

// Adds a generous item where the page looked for one the case lacks (to follow a host
// family's branch through); false when the collection cannot be given one.
bool AddToCase(memory::MemoryHost& host, const std::string& collection, const std::string& name) {
  const memory::Shape roomy{50, pages::kMaxStreams, pages::kMaxStreams};
  if (collection == "InputVariables") {
    host.AddInputVariable(name, roomy);
  } else if (collection == "ResultVariables") {
    host.AddResultVariable(name, roomy);
  } else if (collection == "GlobalVariables") {
    host.AddGlobalVariable(name, roomy);
  } else if (collection == "Scalars") {
    host.AddScalar(name);
  } else if (collection == "ResultScalars") {
    host.AddResultScalar(name);
  } else {
    return false;
  }
  return true;
}

// Setting keys that name host items; other settings count only when they name a case item.
bool NamesItems(std::string_view key) {
  const auto ends_with = [&](std::string_view end) {
    return key.size() >= end.size() && key.substr(key.size() - end.size()) == end;
  };
  return key == "variable" || key == "binding" || ends_with("variable") || ends_with("variables");
}

std::vector<std::string> SplitList(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    std::string part(text.substr(start, comma - start));
    while (!part.empty() && part.front() == ' ') part.erase(part.begin());
    while (!part.empty() && part.back() == ' ') part.pop_back();
    if (!part.empty()) out.push_back(std::move(part));
    start = comma + 1;
  }
  return out;
}

struct Run {
  std::unique_ptr<Session> session;
  std::shared_ptr<view::Page> page;
  std::vector<std::string> attach_lines;
};

// A fresh session on the case, LoadForm recorded.
Run Attach(const CaseChoice& choice, const std::string& form_name,
           const std::function<void(memory::MemoryHost&)>& prepare = {}) {
  Run run;
  run.session = Session::Open(choice);
  if (prepare) prepare(run.session->host());
  memory::BoundaryLog& log = *run.session->stand_in().log;
  log.ClearLines();
  log.SetRecording(true);
  run.page =
      run.session->component().LoadForm(form_name, run.session->stand_in().host, kHostWindow);
  run.attach_lines = log.lines();
  log.ClearLines();
  return run;
}

// A page opened only to see whether it opens; what its close does is not the question.
void CloseQuietly(view::Page& page) {
  try {
    page.CloseForm();
  } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch)
  }
}

std::string Folded(const std::string& name) {
  std::string out = name;
  for (char& c : out) c = host::FoldedNameChar(c);
  return out;
}

// The items a trace looks up, "Collection NAME" folded, in order.
std::vector<std::pair<std::string, std::string>> LookUps(const std::vector<std::string>& lines) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::string& line : lines) {
    auto call = ParseTraceLine(line);
    if (!call || call->quoted.empty()) continue;
    if (call->member == "Item" && IsCollection(call->kind)) {
      out.emplace_back(call->kind, call->quoted[0]);
    }
  }
  return out;
}

class ContractBuilder {
 public:
  ContractBuilder(const CaseChoice& choice, const PageRequest& request)
      : choice_(choice), request_(request) {}

  PageContract Build() {
    contract_.form_name = request_.form_name;
    contract_.case_name = choice_.path.empty() ? std::string(kSampleCaseName) : choice_.path;
    Run run = Attach(choice_, request_.form_name);
    memory::MemoryHost& host = run.session->host();
    contract_.application_name = host.application_name();
    Absorb(run.attach_lines, "attach", host);
    if (!run.page) {
      contract_.load_failure = LoadFailureLine(run.session->component(), request_.form_name);
    } else {
      AbsorbBindings(*run.page, host);
      memory::BoundaryLog& log = *run.session->stand_in().log;
      log.SetRecording(true);
      float w = 12000;
      float h = 9000;
      const auto step = [&](const char* name, const std::function<void()>& act) {
        try {
          act();
        } catch (const Error& e) {
          contract_.protocol_failures.push_back(
              std::string(name) + ": " + std::string(ErrorCodeName(e.code())) + ": " + e.what());
        }
        Absorb(log.lines(), name, host);
        log.ClearLines();
      };
      step("resize", [&] { run.page->Resize(w, h); });
      // What a host that draws the page reads through the page's view: every bound value.
      step("show", [&] { (void)run.page->View(); });
      step("close", [&] { run.page->CloseForm(); });
      log.SetRecording(false);
      Classify();
    }
    DropSearchMisses();
    if (contract_.reads_application_name) Families(run.attach_lines);
    std::sort(contract_.items.begin(), contract_.items.end(),
              [](const ContractItem& a, const ContractItem& b) {
                return std::tie(a.collection, a.name) < std::tie(b.collection, b.name);
              });
    return contract_;
  }

 private:
  ContractItem& ItemFor(const std::string& collection, const std::string& name) {
    const std::string key = collection + " " + Folded(name);
    auto it = index_.find(key);
    if (it != index_.end()) return contract_.items[it->second];
    index_[key] = contract_.items.size();
    ContractItem item;
    item.name = name;
    item.collection = collection;
    contract_.items.push_back(std::move(item));
    return contract_.items.back();
  }

  ContractItem* ItemNamed(const std::string& target_kind, const std::string& name) {
    for (auto& item : contract_.items) {
      if (ItemKindMatches(target_kind, item.collection) && Folded(item.name) == Folded(name)) {
        return &item;
      }
    }
    return nullptr;
  }

  void Absorb(const std::vector<std::string>& lines, const std::string& step,
              memory::MemoryHost& host) {
    for (const std::string& line : lines) {
      auto call = ParseTraceLine(line);
      if (!call || call->kind == "Control") continue;
      const std::string iface = InterfaceOf(call->kind);
      contract_.host_members[iface + "." + call->member].insert(step);
      if (call->kind == "Host" && call->member == "ApplicationName") {
        contract_.reads_application_name = true;
      }
      if (call->member == "Item" && IsCollection(call->kind) && !call->quoted.empty()) {
        ContractItem& item = ItemFor(call->kind, call->quoted[0]);
        if (step == "attach") item.looked_up_at_attach = true;
        continue;
      }
      if (call->kind == "TemporaryVariables" && call->member == "Add" && call->quoted.size() > 1) {
        const std::string& name = call->quoted[1];
        if (std::find(contract_.created.begin(), contract_.created.end(), name) ==
            contract_.created.end()) {
          contract_.created.push_back(name);
        }
        continue;
      }
      if (call->kind == "Host" &&
          (call->member == "HasValues" || call->member == "SetVariablesActive")) {
        for (const std::string& name : call->quoted) {
          if (name.empty()) continue;
          ContractItem& item = ItemFor("InputVariables", name);
          item.members.insert("(by name through Host." + call->member + ")");
          if (step == "attach") item.looked_up_at_attach = true;
          if (call->member == "HasValues") {
            item.read = true;
          } else {
            item.written = true;
          }
        }
        continue;
      }
      if (call->name.empty()) continue;
      if (ContractItem* item = ItemNamed(call->kind, call->name)) {
        item->members.insert(call->member);
        if (call->member == "SetColumn") item->stream_axis = Axis(item->stream_axis, "column");
        if (call->member == "SetPage") item->stream_axis = Axis(item->stream_axis, "page");
        if (IsWrite(call->member)) {
          item->written = true;
        } else if (call->member != "SetColumn" && call->member != "SetPage") {
          item->read = true;
        }
      }
    }
    for (auto& item : contract_.items) {
      if (auto found = FindInCase(host, item.collection, item.name)) {
        item.in_case = true;
        item.shape = found->shape;
      }
    }
  }

  // A bound control searches the collections in turn, so a name it finds in one was asked
  // of the others first: those misses are no items of the page.
  void DropSearchMisses() {
    std::set<std::string> held;
    for (const auto& item : contract_.items) {
      if (item.in_case) held.insert(Folded(item.name));
    }
    std::erase_if(contract_.items, [&](const ContractItem& item) {
      return !item.in_case && held.count(Folded(item.name)) != 0;
    });
    index_.clear();
  }

  static std::string Axis(const std::string& was, const std::string& now) {
    if (was.empty() || was == now) return now;
    return "column and page";
  }

  void AbsorbBindings(view::Page& page, memory::MemoryHost& host) {
    view::ViewOptions names_only;
    names_only.values = false;
    for (const view::ControlView& control : page.View(names_only).controls) {
      std::vector<std::pair<std::string, std::string>> named = control.settings;
      if (!control.variable.empty()) named.emplace_back("variable", control.variable);
      for (const std::string& name : control.bound_names) named.emplace_back("binding", name);
      for (const auto& [key, value] : named) {
        for (const std::string& name : SplitList(value)) {
          std::optional<CaseItem> found = FindBound(host, name);
          if (!found && !NamesItems(key)) continue;
          ContractItem& item =
              ItemFor(found ? found->collection : std::string("(not in the case)"), name);
          item.bound_by.insert(control.id);
          item.read = true;
          if (found) {
            item.in_case = true;
            item.shape = found->shape;
          }
        }
      }
    }
  }

  // Takes each item the attach looked up out of a fresh copy of the case in turn.
  void Classify() {
    for (auto& item : contract_.items) {
      if (!item.looked_up_at_attach) {
        item.need = "bound";
        continue;
      }
      if (!item.in_case || std::find(contract_.created.begin(), contract_.created.end(),
                                     item.name) != contract_.created.end()) {
        item.need = "optional";
        continue;
      }
      Run without = Attach(choice_, request_.form_name, [&](memory::MemoryHost& host) {
        RemoveFromCase(host, item.collection, item.name);
      });
      if (without.page) {
        item.need = "optional";
        // The rest of the protocol may need it all the same.
        try {
          float w = 12000;
          float h = 9000;
          without.page->Resize(w, h);
        } catch (const Error& e) {
          item.need = "needed to resize";
          item.failure = "Resize: " + std::string(ErrorCodeName(e.code())) + ": " + e.what();
        }
        try {
          without.page->CloseForm();
        } catch (const Error& e) {
          if (item.failure.empty()) {
            item.need = "needed to close";
            item.failure = "CloseForm: " + std::string(ErrorCodeName(e.code())) + ": " + e.what();
          }
        }
      } else {
        item.need = "needed";
        item.failure = LoadFailureLine(without.session->component(), request_.form_name).substr(3);
      }
    }
  }

  // The attach under each host family name the module tells apart; an item such a host keeps
  // that the case lacks is added (roomy) so that the branch is followed to its end.
  void Families(const std::vector<std::string>& default_lines) {
    std::set<std::string> base;
    for (const auto& [collection, name] : LookUps(default_lines)) {
      base.insert(collection + " " + name);
    }
    for (const char* family : {"Rulo", "Fenn", "Plix"}) {
      FamilyBranch branch;
      branch.application_name = family;
      std::set<std::string> added;
      std::vector<std::string> lines;
      for (int attempt = 0; attempt < 60; ++attempt) {
        Run run = Attach(choice_, request_.form_name, [&](memory::MemoryHost& host) {
          host.set_application_name(family);
          for (const std::string& entry : added) {
            const size_t space = entry.find(' ');
            AddToCase(host, entry.substr(0, space), entry.substr(space + 1));
          }
        });
        lines = run.attach_lines;
        if (run.page) {
          CloseQuietly(*run.page);
          branch.stops.clear();
          break;
        }
        branch.stops = LoadFailureLine(run.session->component(), request_.form_name).substr(3);
        // The item looked for last that the case did not have.
        std::optional<std::string> missing;
        for (const std::string& line : lines) {
          auto call = ParseTraceLine(line);
          if (call && call->member == "Item" && IsCollection(call->kind) && !call->quoted.empty() &&
              call->result == "Nothing") {
            missing = call->kind + " " + call->quoted[0];
          }
        }
        if (!missing || added.count(*missing) != 0 ||
            !AddToCase(run.session->host(), missing->substr(0, missing->find(' ')),
                       missing->substr(missing->find(' ') + 1))) {
          break;
        }
        added.insert(*missing);
      }
      std::set<std::string> seen;
      for (const auto& [collection, name] : LookUps(lines)) seen.insert(collection + " " + name);
      for (const auto& s : seen) {
        if (base.count(s) == 0) branch.reads_also.push_back(s);
      }
      for (const auto& s : base) {
        if (seen.count(s) == 0) branch.reads_not.push_back(s);
      }
      contract_.families.push_back(std::move(branch));
    }
  }

  const CaseChoice& choice_;
  const PageRequest& request_;
  PageContract contract_;
  std::map<std::string, size_t> index_;
};

std::string Join(const std::set<std::string>& parts, std::string_view sep) {
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += sep;
    out += p;
  }
  return out;
}

std::string Join(const std::vector<std::string>& parts, std::string_view sep) {
  return Join(std::set<std::string>(parts.begin(), parts.end()), sep);
}

// Names that differ only in a trailing number, one after another, as one line
// ("Temporary_Wall1" to "Temporary_Wall23" as "Temporary_Wall<n>, n = 1 to 23").
std::vector<std::string> CollapseNumbered(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  size_t i = 0;
  const auto split = [](const std::string& name) {
    size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])) != 0) {
      --digits;
    }
    const std::string number = name.substr(digits);
    return std::pair<std::string, long>(
        name.substr(0, digits), number.empty() || number.size() > 6 ? -1 : std::stol(number));
  };
  while (i < names.size()) {
    const auto [stem, first] = split(names[i]);
    size_t j = i + 1;
    long last = first;
    while (first >= 0 && j < names.size()) {
      const auto [next_stem, n] = split(names[j]);
      if (next_stem != stem || n != last + 1) break;
      last = n;
      ++j;
    }
    if (j - i > 2) {
      out.push_back(stem + "<n>, n = " + std::to_string(first) + " to " + std::to_string(last));
    } else {
      for (size_t k = i; k < j; ++k) out.push_back(names[k]);
    }
    i = j;
  }
  return out;
}

std::string Access(const ContractItem& item) {
  if (item.read && item.written) return "read, write";
  if (item.written) return "write";
  if (item.read) return "read";
  return "looked up";
}

std::string NeedText(const ContractItem& item) {
  if (item.need == "needed") return "**needed**";
  if (item.need == "needed to resize") return "opens without it; **Resize needs it**";
  if (item.need == "needed to close") return "opens without it; **CloseForm needs it**";
  if (item.need == "optional") return item.in_case ? "read, may be missing" : "looked up, absent";
  if (item.need == "bound") return "bound only";
  return "-";
}

std::string Cell(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out.empty() ? "-" : out;
}

}  // namespace

PageContract MakeContract(const CaseChoice& choice, const PageRequest& request) {
  return ContractBuilder(choice, request).Build();
}

void PrintContract(const PageContract& c, std::ostream& out) {
  out << "# " << c.form_name << ": data contract\n\n"
      << "Generated by `platefin-workbench contract " << c.form_name
      << "` (do not edit by hand): the page opened as a host opens it (`LoadForm`, `Resize` to "
         "12000 x 9000, its bound values shown, `CloseForm`) on "
      << c.case_name << ", application \"" << c.application_name
      << "\", every boundary call recorded; then each item the attach "
         "looks up taken out of a fresh copy of the case in turn.\n\n";
  if (!c.load_failure.empty()) {
    out << "On this case `LoadForm` gives no page: `" << c.load_failure.substr(3) << "`.\n\n";
  }
  for (const auto& failure : c.protocol_failures) {
    out << "On this case the page fails in `" << failure << "`.\n\n";
  }
  size_t needed = 0;
  for (const auto& item : c.items) needed += item.need == "needed" ? 1 : 0;
  out << "## Host items (" << c.items.size() << ", " << needed << " needed at attach)\n\n"
      << "- **needed**: without it `LoadForm` gives no page (the reason shown);\n"
      << "- opens without it, Resize or CloseForm needs it: the page opens, but that member "
         "fails without it;\n"
      << "- read, may be missing: looked up at attach, the page opens without it;\n"
      << "- bound only: named by a control, read or written when shown or edited.\n\n"
      << "Shape: rows x columns x pages in this case. Stream: the index the page selects its "
         "stream with.\n\n"
      << "| Item | Collection | Shape | Stream | Access | At attach | Bound by | Without it |\n"
      << "|---|---|---|---|---|---|---|---|\n";
  for (const auto& item : c.items) {
    out << "| " << Cell(item.name) << " | " << Cell(item.collection) << " | "
        << Cell(item.in_case ? item.shape : "not in the case") << " | " << Cell(item.stream_axis)
        << " | " << Access(item) << " | " << NeedText(item) << " | "
        << Cell(Join(item.bound_by, ", ")) << " | "
        << Cell(item.failure.empty() ? "" : "`" + item.failure + "`") << " |\n";
  }
  if (!c.created.empty()) {
    out << "\n## Temporary variables the page adds (and removes when it closes)\n\n";
    for (const auto& name : CollapseNumbered(c.created)) out << "- " << name << "\n";
  }
  out << "\n## Host members called\n\n| Member | When |\n|---|---|\n";
  for (const auto& [member, steps] : c.host_members) {
    out << "| " << member << " | " << Join(steps, ", ") << " |\n";
  }
  out << "\n## Host families (`ApplicationName`)\n\n";
  if (!c.reads_application_name) {
    out << "The page does not read `ApplicationName`: every host sees the same contract.\n";
  } else {
    out << "The attach reads `ApplicationName`. Under another name it looks up (items the case "
           "lacks were added to follow the branch):\n\n";
    for (const auto& f : c.families) {
      out << "- \"" << f.application_name << "\": ";
      if (f.reads_also.empty() && f.reads_not.empty()) out << "the same items";
      if (!f.reads_also.empty()) out << "also " << Join(f.reads_also, ", ");
      if (!f.reads_not.empty()) {
        out << (f.reads_also.empty() ? "" : "; ") << "not " << Join(f.reads_not, ", ");
      }
      if (!f.stops.empty()) out << "; the attach then stops: `" << f.stops << "`";
      out << ".\n";
    }
  }
}

nlohmann::ordered_json ContractJson(const PageContract& c) {
  nlohmann::ordered_json j;
  j["page"] = c.form_name;
  j["case"] = c.case_name;
  j["applicationName"] = c.application_name;
  j["loadFailure"] = c.load_failure.empty() ? nlohmann::ordered_json(nullptr)
                                            : nlohmann::ordered_json(c.load_failure.substr(3));
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const auto& item : c.items) {
    nlohmann::ordered_json i;
    i["name"] = item.name;
    i["collection"] = item.collection;
    i["inCase"] = item.in_case;
    i["shape"] = item.shape;
    i["streamAxis"] = item.stream_axis;
    i["read"] = item.read;
    i["written"] = item.written;
    i["attach"] = item.need;
    i["boundBy"] = item.bound_by;
    i["failure"] = item.failure;
    i["members"] = item.members;
    items.push_back(std::move(i));
  }
  j["items"] = std::move(items);
  j["created"] = c.created;
  nlohmann::ordered_json members = nlohmann::ordered_json::object();
  for (const auto& [member, steps] : c.host_members) members[member] = steps;
  j["hostMembers"] = std::move(members);
  j["readsApplicationName"] = c.reads_application_name;
  nlohmann::ordered_json families = nlohmann::ordered_json::array();
  for (const auto& f : c.families) {
    families.push_back({{"applicationName", f.application_name},
                        {"readsAlso", f.reads_also},
                        {"readsNot", f.reads_not},
                        {"stops", f.stops}});
  }
  j["families"] = std::move(families);
  return j;
}

void PrintHostMemberTable(const std::vector<PageContract>& contracts, std::ostream& out) {
  // member -> kind -> pages calling it
  std::map<std::string, std::map<component::PageKind, int>> uses;
  std::map<component::PageKind, int> pages_of_kind;
  for (const auto& c : contracts) {
    const PageRequest request = ResolvePage(c.form_name, std::nullopt);
    ++pages_of_kind[request.entry->kind];
    for (const auto& [member, steps] : c.host_members) ++uses[member][request.entry->kind];
  }
  const component::PageKind kinds[] = {component::PageKind::kInput, component::PageKind::kPerStream,
                                       component::PageKind::kResult};
  out << "| Interface.member |";
  for (auto kind : kinds) {
    out << " " << component::PageKindName(kind) << " pages (of " << pages_of_kind[kind] << ") |";
  }
  out << "\n|---|---|---|---|\n";
  for (const auto& [member, by_kind] : uses) {
    out << "| " << member << " |";
    for (auto kind : kinds) {
      auto it = by_kind.find(kind);
      out << " " << (it == by_kind.end() ? std::string("-") : std::to_string(it->second)) << " |";
    }
    out << '\n';
  }
}

int WriteAllContracts(const CaseChoice& choice, const std::string& dir, const std::string& doc,
                      bool check, std::ostream& out) {
  namespace fs = std::filesystem;
  std::vector<PageContract> contracts;
  std::map<std::string, std::string> files;  // file name -> text
  std::ostringstream index;
  index << "# Data contracts of the pages\n\n"
        << "Generated by `platefin-workbench contract --all --out docs/pages` (do not edit by "
           "hand; CI regenerates and compares them). The per-stream pages are shown for "
           "stream 1. host-members.md lists the host members each family of pages calls.\n\n"
        << "| Page | Kind | Items | Needed at attach |\n|---|---|---|---|\n";
  for (const auto& entry : component::PageCatalogue()) {
    const PageRequest request = ResolvePage(
        std::string(entry.name),
        entry.kind == component::PageKind::kPerStream ? std::optional<int>(1) : std::nullopt);
    contracts.push_back(MakeContract(choice, request));
    const PageContract& c = contracts.back();
    std::ostringstream text;
    PrintContract(c, text);
    files[c.form_name + ".md"] = text.str();
    size_t needed = 0;
    for (const auto& item : c.items) needed += item.need == "needed" ? 1 : 0;
    index << "| [" << c.form_name << "](" << c.form_name << ".md) | "
          << component::PageKindName(entry.kind) << " | " << c.items.size() << " | " << needed
          << " |\n";
  }
  files["README.md"] = index.str();
  std::ostringstream table;
  PrintHostMemberTable(contracts, table);
  files["host-members.md"] =
      "# Host members each family of pages calls\n\nGenerated with the page contracts: the "
      "number of pages of each kind that call the member while they open, resize and close on "
      "the bundled sample case.\n\n" +
      table.str();

  const auto read = [](const fs::path& p) -> std::optional<std::string> {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  int status = 0;
  const auto settle = [&](const fs::path& path, const std::string& text) {
    if (check) {
      if (read(path) != text) {
        out << "differs: " << path.string() << '\n';
        status = 1;
      }
      return;
    }
    std::ofstream o(path, std::ios::binary);
    o << text;
    if (!o) throw std::runtime_error("cannot write " + path.string());
  };
  if (!check) fs::create_directories(dir);
  for (const auto& [name, text] : files) settle(fs::path(dir) / name, text);
  if (!doc.empty()) {
    static const std::string kBegin = "<!-- host-members: generated, do not edit -->\n";
    static const std::string kEnd = "<!-- host-members: end -->\n";
    std::optional<std::string> text = read(doc);
    if (!text) throw std::runtime_error("cannot read " + doc);
    const size_t begin = text->find(kBegin);
    const size_t end = text->find(kEnd);
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
      throw std::runtime_error(doc + " has no host-members markers");
    }
    std::string spliced = text->substr(0, begin + kBegin.size()) + table.str() + text->substr(end);
    settle(doc, spliced);
  }
  if (check && status == 0) out << "the contracts in " << dir << " are up to date\n";
  if (check && status != 0) {
    out << "regenerate them: platefin-workbench contract --all --out docs/pages --doc "
           "docs/host-integration.md\n";
  }
  return status;
}

}  // namespace platefin::workbench
