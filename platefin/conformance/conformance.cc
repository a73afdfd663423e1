/*
 * Runs the module's pages and checks against a host made by a factory and gathers one pass or fail
 * result per rule. Each page is first opened, resized, moved, viewed and closed while a CallPlan
 * records the host and platform calls. The recorded positions then drive two sweeps, one failing
 * calls and one emptying the objects they hand out. The lookups seen in the recordings feed the
 * host rules, so these run after the pages. Each group of checks builds its own Rig, and since a
 * Rig resets the shared module state when it is made and destroyed, two must not be alive
 * together.
 */
#include "platefin/conformance/conformance.h"

#include <algorithm>
#include <iomanip>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "platefin/component/CPlateFin.h"
#include "platefin/component/page_catalogue.h"
#include "platefin/conformance/call_plan.h"
#include "platefin/conformance/fault_host.h"
#include "platefin/pages/common/platform_install.h"

namespace platefin::conformance {
namespace {

constexpr int kMaxStreams = 20;

// A host made by the factory, seen through a plan, with the module's state fresh and its
// platform installed.
struct Rig {
  // Calls made through raw bypass the plan: they are neither counted nor failed. The wrapped host
  // and platform below go through it.
  HostUnderTest raw;
  std::shared_ptr<CallPlan> plan = std::make_shared<CallPlan>();
  std::shared_ptr<host::HostApp> host;
  std::shared_ptr<host::Platform> platform;
  std::unique_ptr<component::CPlateFin> component;

  // The component goes first, while the module state it was used with still stands.
  ~Rig() {
    component.reset();
    pages::ResetModuleState();
  }
};

std::unique_ptr<Rig> MakeRig(const HostFactory& factory) {
  auto rig = std::make_unique<Rig>();
  rig->raw = factory();
  // Only StreamCount catches this. Elsewhere a factory that hands out too little ends
  // RunConformance with the exception.
  if (!rig->raw.host || !rig->raw.platform) {
    throw Error(ErrorCode::kInvalidArgument, "the host factory handed out no host or no platform");
  }
  rig->host = WrapHost(rig->raw.host, rig->plan);
  rig->platform = WrapPlatform(rig->raw.platform, rig->plan);
  // The reset must come before the install, so that the platform lands in the fresh state.
  pages::ResetModuleState();
  pages::InstallPlatform(rig->platform);
  rig->component = std::make_unique<component::CPlateFin>();
  return rig;
}

// Turns a caught exception into one line of text by rethrowing it to learn its type. The pointer
// must not be null, so callers pass std::current_exception() from inside a handler. Error is tried
// first so that its code leads the text.
std::string Describe(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Error& e) {
    return std::string(ErrorCodeName(e.code())) + ": " + e.what();
  } catch (const std::exception& e) {
    return std::string("an exception that is no platefin::Error: ") + e.what();
  } catch (...) {
    return "an exception that is no std::exception";
  }
}

// Tells a failure reported the module's way from a foreign exception. The fault runs and the index
// rule accept the first and report the second.
bool IsModuleError(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Error&) {
    return true;
  } catch (...) {
    return false;
  }
}

// For a LoadForm that returned no page instead of throwing; the reason is then kept in the
// component.
std::string LoadFailure(const component::CPlateFin& component) {
  const auto& failure = component.LastLoadFailure();
  if (!failure) return "LoadForm gave no page and kept no reason";
  return std::string(ErrorCodeName(failure->code())) + ": " + failure->what();
}

// "Variable(DBToBeUsed).ItemValue" as "Variable.ItemValue": the kind of call.
std::string KindOfCall(const std::string& name) {
  std::string out;
  int depth = 0;
  for (char c : name) {
    // The depth rises before the copy test and falls after it, so both brackets are dropped along
    // with what they enclose.
    if (c == '(') ++depth;
    if (depth == 0) out += c;
    if (c == ')') --depth;
  }
  return out;
}

// The positions (1-based) a sweep fails: every call, or the first of each kind.
std::vector<int64_t> Positions(const std::vector<std::string>& names,
                               const std::vector<bool>* only_objects, bool every_call) {
  // Take the calls Host.Scalars, Scalars.Item("a") and Scalars.Item("b"), of which the last two
  // hand out objects. The first of each kind gives 1 and 2. With only_objects set, the first call
  // is not counted and the result is just 1.
  std::vector<int64_t> out;
  std::set<std::string> seen;
  int64_t n = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    if (only_objects != nullptr && !(*only_objects)[i]) continue;
    // Counts only the calls that were not skipped, to agree with the plan, which keeps a separate
    // count of object calls for EmptyCall.
    ++n;
    if (every_call || seen.insert(KindOfCall(names[i])).second) out.push_back(n);
  }
  return out;
}

// Swaps the case of ASCII letters only: "Exch_NumStreams" becomes "eXCH_nUMsTREAMS". Digits and
// underscores stay.
std::string FlipCase(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

// Does the work of one RunConformance call. Run moves the report out, so a Runner is good for one
// run.
class Runner {
 public:
  Runner(const HostFactory& factory, const Options& options)
      : factory_(factory), options_(options) {}

  Report Run() {
    std::vector<std::string> pages = options_.pages;
    // No pages asked for means the whole catalogue.
    if (pages.empty()) {
      for (const auto& entry : component::PageCatalogue()) pages.emplace_back(entry.name);
    }
    for (const std::string& name : pages) {
      // The lookup takes the catalogue name without a stream number, so "frmAplComp1" in the
      // options is reported as unknown.
      const component::CatalogueEntry* entry = component::FindPage(name);
      if (entry == nullptr) {
        Add(name, "is a page of the module", false, "no page of the module has that name");
        continue;
      }
      if (entry->kind != component::PageKind::kPerStream) {
        RunPage(name, true);
        continue;
      }
      const int16_t streams = StreamCount();
      // With three streams, frmAplComp runs as frmAplComp1 to frmAplComp3. Only the first is swept
      // for faults; the others get the plain run.
      for (int16_t s = 1; s <= streams; ++s) RunPage(name + std::to_string(s), s == 1);
    }
    // Must follow the page runs, which fill lookups_.
    HostRules();
    if (options_.component_checks) ComponentRules();
    pages::ResetModuleState();
    return std::move(report_);
  }

 private:
  void Add(const std::string& subject, const std::string& rule, bool passed, std::string detail) {
    report_.results.push_back({subject, rule, passed, std::move(detail)});
  }

  int16_t StreamCount() {
    try {
      auto rig = MakeRig(factory_);
      // A count of 0 becomes 1 and 25 becomes 20, so a per-stream page is tried at least once.
      return std::clamp<int16_t>(rig->raw.host->NumberOfStreams(), 1, kMaxStreams);
    } catch (const std::exception&) {
      return 1;
    }
  }

  // Open, resize and move, view, close; each a rule of its own. Records the calls of the run in
  // the rig's plan when asked.
  struct ProtocolRun {
    // Stays false when LoadForm threw or gave no page; the remaining steps are then not attempted.
    bool opened = false;
    std::vector<std::pair<std::string, std::string>> failures;  // rule, what happened
  };
  // Runs the steps on one page and collects failures instead of throwing, so the caller can report
  // each rule separately.
  ProtocolRun Protocol(Rig& rig, const std::string& form) {
    ProtocolRun run;
    std::shared_ptr<view::Page> page;
    try {
      page = rig.component->LoadForm(form, rig.host, options_.window);
    } catch (...) {
      run.failures.emplace_back("opens", "LoadForm threw " + Describe(std::current_exception()));
      return run;
    }
    if (!page) {
      run.failures.emplace_back("opens", LoadFailure(*rig.component));
      return run;
    }
    run.opened = true;
    // Each step has its own handler, so a failed resize still lets the view and the close be
    // tried.
    const auto step = [&](const char* rule, const std::function<void()>& act) {
      try {
        act();
      } catch (...) {
        run.failures.emplace_back(rule, Describe(std::current_exception()));
      }
    };
    step("resizes and moves", [&] {
      float w = 12000;
      float h = 9000;
      page->Resize(w, h);
      // The second resize goes to half the page's original size, so both a fixed size and one
      // below the original are exercised.
      float small_w = static_cast<float>(page->OrgWidth()) / 2;
      float small_h = static_cast<float>(page->OrgHeight()) / 2;
      page->Resize(small_w, small_h);
      // One axis at a time, with the other left out.
      page->XYMove(240.0F, std::nullopt);
      page->XYMove(std::nullopt, 120.0F);
    });
    step("gives its view", [&] { (void)page->View(); });
    step("closes", [&] {
      page->CloseForm();
      // A CloseForm that returns normally but leaves the page open counts as a failure too.
      if (!page->IsClosed()) throw Error(ErrorCode::kInvalidState, "the page is not closed");
    });
    return run;
  }

  void RunPage(const std::string& form, bool sweep) {
    std::vector<std::string> names;
    std::vector<bool> objects;
    {
      // This rig lives in an inner block so that it is gone before Sweep makes its own; its
      // destructor would otherwise reset the module state under the new one.
      auto rig = MakeRig(factory_);
      // Recording starts once the rig is built, so position 1 is the first call of the page run.
      // Sweep resets the plan before each run to count from the same point.
      rig->plan->SetRecording(true);
      ProtocolRun run = Protocol(*rig, form);
      rig->plan->SetRecording(false);
      names = rig->plan->names();
      objects = rig->plan->objects();
      CollectLookups(names, objects);
      // A rule appears at most once in the failures, so the map loses none.
      std::map<std::string, std::string> failed(run.failures.begin(), run.failures.end());
      for (const char* rule : {"opens", "resizes and moves", "gives its view", "closes"}) {
        auto it = failed.find(rule);
        if (it != failed.end()) {
          Add(form, rule, false, it->second);
        } else if (!run.opened) {
          // When the page did not open, "opens" carries the reason and the other three rules fail
          // as not tried, so the report has four lines for a page either way.
          Add(form, rule, false, "not tried: the page did not open");
        } else {
          Add(form, rule, true, "");
        }
      }
      // A page that does not open without faults gives no useful call list to sweep.
      if (!run.opened) return;
    }
    if (!options_.faults || !sweep) return;
    Sweep(form, names, objects, false);
    Sweep(form, names, objects, true);
  }

  // Fails (or empties) one call at a time on one host, then opens the page once more without.
  void Sweep(const std::string& form, const std::vector<std::string>& names,
             const std::vector<bool>& objects, bool empty) {
    const std::string rule =
        empty ? "survives each object handed out as nothing" : "survives each failing call";
    const std::vector<int64_t> positions =
        Positions(names, empty ? &objects : nullptr, options_.every_call);
    // All positions share one rig, so anything a fault leaves behind in the component or module
    // state meets the next run.
    auto rig = MakeRig(factory_);
    for (int64_t n : positions) {
      // Sets the counters to zero and clears the previous fault before the next one is armed.
      rig->plan->Reset();
      if (empty) {
        rig->plan->EmptyCall(n);
      } else {
        rig->plan->FailCall(n);
      }
      std::optional<std::string> problem = FaultRun(*rig, form);
      // Copied before the Reset below clears it.
      const std::string acted = rig->plan->acted_on();
      rig->plan->Reset();
      if (problem) {
        Add(form, rule, false,
            (empty ? "with " + acted + " handing out nothing: " : "with " + acted + " failing: ") +
                *problem);
        // The first problem ends the sweep, so a sweep adds a single result.
        return;
      }
    }
    // The plan is disarmed by now, so a failure here comes from what the faults left behind.
    ProtocolRun again = Protocol(*rig, form);
    if (!again.failures.empty()) {
      Add(form, rule, false,
          "after the faults the page no longer runs: " + again.failures.front().first + ": " +
              again.failures.front().second);
      return;
    }
    Add(form, rule, true,
        std::to_string(positions.size()) + (empty ? " objects emptied" : " calls failed"));
  }

  // One run with the plan armed: anything but a page or a platefin::Error is a problem, and so
  // is a pointer left busy.
  std::optional<std::string> FaultRun(Rig& rig, const std::string& form) {
    std::shared_ptr<view::Page> page;
    try {
      page = rig.component->LoadForm(form, rig.host, options_.window);
    } catch (...) {
      return "LoadForm threw " + Describe(std::current_exception());
    }
    if (!page) {
      try {
        // Asked of the raw platform, so that the question is not itself counted or failed by the
        // armed plan.
        if (rig.raw.platform->MousePointer() != host::kDefaultPointer) {
          return "LoadForm gave no page and left the mouse pointer busy";
        }
      } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): a host without it
      }
      return std::nullopt;
    }
    // Step 0 resizes and step 1 closes. A module error in the resize is accepted and the close
    // still follows.
    for (int step = 0; step < 2; ++step) {
      try {
        if (step == 0) {
          float w = 12000;
          float h = 9000;
          page->Resize(w, h);
        } else {
          page->CloseForm();
        }
      } catch (...) {
        if (!IsModuleError(std::current_exception())) {
          return (step == 0 ? "Resize threw " : "CloseForm threw ") +
                 Describe(std::current_exception());
        }
      }
    }
    if (!page->IsClosed()) {
      // The close failed part-way: the page is dropped as a host drops it.
      try {
        // The plan fails a single position and its count has moved past it, so this second attempt
        // does not meet the same fault again.
        page->CloseForm();
      } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch)
      }
    }
    return std::nullopt;
  }

  // Every lookup by name that handed out an object, for the letter-case rule.
  void CollectLookups(const std::vector<std::string>& names, const std::vector<bool>& objects) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (!objects[i]) continue;
      const std::string& n = names[i];
      // For Scalars.Item("Exch_NumStreams"), 31 characters long, the match is at 7. The collection
      // is the first 7 characters, and the item starts at 14 and is 31 - 7 - 9 = 15 long. A name
      // that goes on after the bracket is a call on the item, not a lookup, and is skipped.
      const size_t at = n.find(".Item(\"");
      if (at == std::string::npos || n.back() != ')') continue;
      const std::string collection = n.substr(0, at);
      const std::string item = n.substr(at + 7, n.size() - at - 9);
      lookups_.insert({collection, item});
    }
  }

  // The item of that name; nothing also when the host offers no such collection (a host may
  // hand out nothing for a collection its pages do not use).
  static host::Ref<host::HostObject> LookUp(host::HostApp& host, const std::string& collection,
                                            const std::string& name) {
    // Generic because the collections have different types; the item found comes back as a plain
    // HostObject.
    const auto in = [&](const auto& items) -> host::Ref<host::HostObject> {
      if (!items) return nullptr;
      return items->Item(name);
    };
    if (collection == "InputVariables") return in(host.InputVariables());
    if (collection == "ResultVariables") return in(host.ResultVariables());
    if (collection == "GlobalVariables") return in(host.GlobalVariables());
    if (collection == "TemporaryVariables") return in(host.TemporaryVariables());
    if (collection == "Scalars") return in(host.Scalars());
    if (collection == "ResultScalars") return in(host.ResultScalars());
    if (collection == "ThermoInfos") return in(host.ThermoInfos());
    return nullptr;
  }

  void HostRules() {
    auto rig = MakeRig(factory_);
    // The raw host is used, so these rules see its own answers with no plan between.
    host::HostApp& host = *rig->raw.host;
    // Letter case.
    {
      std::optional<std::string> problem;
      size_t tried = 0;
      for (const auto& [collection, name] : lookups_) {
        try {
          // The recorded spelling is tried first. Only when it still gives an item does a miss in
          // the other spelling count against the host.
          if (!LookUp(host, collection, name)) continue;  // a temporary gone since
          ++tried;
          const std::string other = FlipCase(name);
          if (!LookUp(host, collection, other)) {
            problem = collection + ".Item(\"" + other + "\") handed out nothing, where " +
                      collection + ".Item(\"" + name + "\") gives the item";
            break;
          }
        } catch (...) {
          problem = collection + ".Item(\"" + FlipCase(name) +
                    "\") failed: " + Describe(std::current_exception());
          break;
        }
      }
      // No problem text means a pass, also when there was no name to try; the detail then says 0.
      Add("host", "names match regardless of letter case", !problem,
          problem.value_or(std::to_string(tried) + " names looked up in the other letter case"));
    }
    // Unknown names.
    {
      // A collection the host does not offer passes, since LookUp answers nothing for it. An
      // exception is a failure here, even a platefin::Error.
      const std::string unknown = "NoSuchItemOfTheConformanceKit";
      std::optional<std::string> problem;
      for (const char* collection :
           {"InputVariables", "ResultVariables", "GlobalVariables", "TemporaryVariables", "Scalars",
            "ResultScalars", "ThermoInfos"}) {
        try {
          if (LookUp(host, collection, unknown)) {
            problem = std::string(collection) + ".Item(\"" + unknown + "\") handed out an object";
          }
        } catch (...) {
          problem = std::string(collection) + ".Item(\"" + unknown + "\") failed (" +
                    Describe(std::current_exception()) + ") instead of handing out nothing";
        }
        if (problem) break;
      }
      Add("host", "an unknown name answers nothing", !problem,
          problem.value_or("every collection answered nothing"));
    }
    // Index errors.
    {
      std::optional<std::string> problem;
      std::string tried = "no variable was looked up to try";
      for (const auto& [collection, name] : lookups_) {
        // Keeps the four collections of variables and leaves out scalars and thermo infos, which
        // have no rows.
        if (collection.find("Variables") == std::string::npos) continue;
        try {
          auto object = LookUp(host, collection, name);
          auto variable =
              std::dynamic_pointer_cast<host::Variable>(std::shared_ptr<host::HostObject>(object));
          if (!variable) continue;
          // Rows count from 1, so with 3 rows the element asked for is in row 4.
          const int32_t past = variable->RowCount() + 1;
          // Set before the attempt; it becomes the detail of the result only if the call then
          // fails as it should.
          tried = "Variable(" + name + ").ElementValue(" + std::to_string(past) + ", 1) failed";
          try {
            (void)variable->ElementValue(past, 1, Variant());
            problem = "Variable(" + name + ").ElementValue(" + std::to_string(past) +
                      ", 1, Empty), past its " + std::to_string(past - 1) +
                      " rows, answered instead of failing";
          } catch (...) {
            if (!IsModuleError(std::current_exception())) {
              problem = "Variable(" + name + ").ElementValue past its rows threw " +
                        Describe(std::current_exception());
            }
          }
          // One variable is enough, so the loop ends after the first that could be tried.
          break;
        } catch (...) {
          problem = "looking up " + name + " failed: " + Describe(std::current_exception());
          break;
        }
      }
      Add("host", "an element outside a variable is an Error", !problem, problem.value_or(tried));
    }
  }

  void ComponentRules() {
    for (const char* check : {"CCCheck", "FinalCCCheck"}) {
      // A new rig for each check, so the second does not depend on what the first left behind.
      auto rig = MakeRig(factory_);
      try {
        // Compared as a string_view because == on two char pointers would compare addresses.
        if (std::string_view(check) == "CCCheck") {
          rig->component->CCCheck(rig->host);
        } else {
          rig->component->FinalCCCheck(rig->host);
        }
        Add("component", std::string(check) + " passes", true, "");
      } catch (...) {
        Add("component", std::string(check) + " passes", false, Describe(std::current_exception()));
      }
    }
    StreamCountChange();
  }

  void StreamCountChange() {
    const std::string rule = "the number of streams changes up by one and back";
    auto rig = MakeRig(factory_);
    try {
      const int16_t before = rig->host->NumberOfStreams();
      // At 20 there is no room for one more. The rule is recorded as passed with a note, not as a
      // failure.
      if (before >= kMaxStreams) {
        Add("component", rule, true, "not tried: the case has 20 streams already");
        return;
      }
      // Writes the count into the scalar, lets CCCheck carry it over to the host, and then
      // requires the host to report that same count.
      const auto set_count = [&](int16_t count) {
        host::Ref<host::Scalar> scalar = rig->host->Scalars()->Item("Exch_NumStreams");
        if (!scalar) {
          throw Error(ErrorCode::kNotFound, "the host has no scalar \"Exch_NumStreams\"");
        }
        scalar->SetValue("", count);
        rig->component->CCCheck(rig->host);
        if (rig->host->NumberOfStreams() != count) {
          throw Error(ErrorCode::kInvalidState, "after CCCheck with Exch_NumStreams " +
                                                    std::to_string(count) + " the host has " +
                                                    std::to_string(rig->host->NumberOfStreams()) +
                                                    " streams");
        }
      };
      // At most 20 here, since a case that already has 20 has returned.
      const auto added = static_cast<int16_t>(before + 1);
      set_count(added);
      // From 3 streams this opens and closes frmAplComp4 and frmAplPhysProp4, which shows that the
      // added stream has working pages.
      for (const char* kind : {"frmAplComp", "frmAplPhysProp"}) {
        const std::string form = kind + std::to_string(added);
        auto page = rig->component->LoadForm(form, rig->host, options_.window);
        if (!page) {
          throw Error(
              ErrorCode::kInvalidState,
              "the new stream's page " + form + " does not open: " + LoadFailure(*rig->component));
        }
        page->CloseForm();
      }
      // The way back goes through the same check, so a host that can only add streams fails the
      // rule.
      set_count(before);
      Add("component", rule, true,
          std::to_string(before) + " to " + std::to_string(added) + " and back");
    } catch (...) {
      Add("component", rule, false, Describe(std::current_exception()));
    }
  }

  // References, not copies: the caller's factory and options must outlive the Runner.
  const HostFactory& factory_;
  const Options& options_;
  Report report_;
  // A set, so a name looked up by several pages is tried once.
  std::set<std::pair<std::string, std::string>> lookups_;
};

}  // namespace

// A report without results passes.
bool Report::passed() const { return failures() == 0; }

size_t Report::failures() const {
  return static_cast<size_t>(
      std::count_if(results.begin(), results.end(), [](const auto& r) { return !r.passed; }));
}

Report RunConformance(const HostFactory& factory, const Options& options) {
  return Runner(factory, options).Run();
}

void PrintChecklist(const Report& report, std::ostream& out) {
  // The smallest column width; a longer subject widens it for all lines.
  size_t width = 7;
  for (const auto& r : report.results) width = std::max(width, r.subject.size());
  out << "Conformance checklist: " << report.results.size() << " checks, " << report.failures()
      << " failed\n\n";
  for (const auto& r : report.results) {
    // std::left stays on the stream until changed, so std::right follows the subject, while setw
    // holds for that one field only.
    out << (r.passed ? "  ok    " : "  FAIL  ") << std::left << std::setw(static_cast<int>(width))
        << r.subject << std::right << "  " << r.rule;
    // A passed check shows its detail in brackets, a failed one after a colon.
    if (!r.detail.empty()) out << (r.passed ? "  (" + r.detail + ")" : ": " + r.detail);
    out << '\n';
  }
  out << '\n'
      << (report.passed() ? "PASS" : "FAIL") << ": " << report.failures() << " of "
      << report.results.size() << " checks failed\n";
}

}  // namespace platefin::conformance
