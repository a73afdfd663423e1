// The `run` subcommand: a script of host actions, with the trace of what crossed the boundary.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>

#include "platefin/controls/control.h"
#include "platefin/host/errors.h"
#include "platefin/host/memory/json_text.h"
#include "platefin/host/trace_format.h"
#include "tools/workbench/page_json.h"
#include "tools/workbench/workbench.h"

namespace platefin::workbench {
namespace {

using nlohmann::json;

// ---- Reading the scenario: everything is checked before anything runs ----

class Reader {
 public:
  // The source only labels messages. Code that runs a step already checked builds a Reader with an
  // empty source, since its conversions are not expected to fail there.
  explicit Reader(std::string source) : source_(std::move(source)) {}

  // Every complaint about a script leaves through here as a UsageError. Being [[noreturn]], it
  // lets functions such as ToVariant end on a call to it without a return value.
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw UsageError("scenario " + source_ + ": at " + where + ": " + what);
  }
  // The reference points into `object`, so it is good only as long as that JSON value lives and is
  // not changed. A key that is present with the value null counts as present.
  const json& Field(const json& object, const std::string& key, const std::string& where) const {
    auto it = object.find(key);
    if (it == object.end()) Fail(where, "missing \"" + key + "\"");
    return *it;
  }
  std::string Text(const json& object, const std::string& key, const std::string& where) const {
    const json& v = Field(object, key, where);
    if (!v.is_string()) Fail(where + "/" + key, "expected a text");
    return v.get<std::string>();
  }
  // Keys outside the list are refused, not skipped: a misspelled optional key, such as "arg" for
  // "args", would otherwise run the step without its arguments and say nothing.
  void Keys(const json& object, std::initializer_list<const char*> allowed,
            const std::string& where) const {
    for (const auto& [key, value] : object.items()) {
      (void)value;
      bool known = false;
      for (const char* k : allowed) known = known || key == k;
      if (!known) Fail(where, "unknown key \"" + key + "\"");
    }
  }
  const std::string& source() const { return source_; }

 private:
  std::string source_;
};

// Used twice for each value: the check calls it only for the failure it may throw and drops the
// result, and the running step calls it again to get the Variant.
Variant ToVariant(const json& v, const Reader& reader, const std::string& where) {
  if (std::optional<Variant> value = memory::JsonHostValue(v)) return *value;
  reader.Fail(where, "expected a value (null, a flag, a number or a text)");
}

// A whole number within [lo, hi], also when the text held one beyond the 64-bit range.
bool WholeIn(const json& v, int64_t lo, int64_t hi) {
  // True for signed and unsigned integers alike. A number written with a fraction, even 2.0, is
  // held as floating point and is refused here.
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned()) {
    // An unsigned value is compared as unsigned. Read as int64_t, 18446744073709551615 would
    // become -1 and pass a range such as -32768 to 32767. A negative `hi` has to be ruled out
    // before its cast, which would turn it into a huge bound; a `lo` of 0 or less holds for every
    // unsigned value.
    const uint64_t u = v.get<uint64_t>();
    return hi >= 0 && u <= static_cast<uint64_t>(hi) && (lo <= 0 || u >= static_cast<uint64_t>(lo));
  }
  const int64_t n = v.get<int64_t>();
  return n >= lo && n <= hi;
}

// A variable that `set` grows holds at most this many elements (as in case files).
constexpr int64_t kMaxSetElements = 1'000'000;

// Each entry is both a step's key and the choice of a host collection. A kind added here also
// needs its place in the key lists of CheckStep and its own branch in Set and Remove, whose last
// alternative takes whatever is left as a temporary variable.
const char* const kItemKinds[] = {"scalar",         "resultScalar",   "variable",
                                  "resultVariable", "globalVariable", "temporaryVariable"};

// Returns the key under which the step names its item. The loop goes on after a match so that a
// second key is noticed: {"scalar": "A", "variable": "B"} is refused instead of one of the two
// winning by its place in the list.
std::string ItemKindOf(const json& step, const Reader& reader, const std::string& where) {
  std::string found;
  for (const char* kind : kItemKinds) {
    if (!step.contains(kind)) continue;
    if (!found.empty()) reader.Fail(where, "names both \"" + found + "\" and \"" + kind + "\"");
    found = kind;
    if (!step[kind].is_string()) reader.Fail(where + "/" + kind, "expected a name");
  }
  if (found.empty()) {
    reader.Fail(where,
                "names no item: give \"scalar\", \"resultScalar\", \"variable\", "
                "\"resultVariable\", \"globalVariable\" or \"temporaryVariable\"");
  }
  return found;
}

// A control named "NAME" or "NAME(i)": the name and the array index (-1 for none). The index
// is checked against the range first, since converting a larger number to int is undefined;
// nullopt when it is not a whole number from 0 to 32767.
struct ControlName {
  std::string name;
  int index = -1;
};
std::optional<ControlName> ParseControlName(const std::string& control) {
  ControlName parsed{control, -1};
  // For "txt(12)" the bracket is at 3 and the size is 7, so the number is the 7 - 3 - 2 = 2
  // characters from position 4. back() is reached only once a bracket was found, so never on an
  // empty text. Without a closing bracket at the end, the whole text stays the name and the index
  // stays -1.
  if (auto open = control.find('('); open != std::string::npos && control.back() == ')') {
    parsed.name = control.substr(0, open);
    const std::string number = control.substr(open + 1, control.size() - open - 2);
    double n = 0;
    // The range is written as a negated "inside" test so that a NaN, for which every comparison is
    // false, is refused too.
    if (!ParseNumber(number, n) || !(n >= 0 && n <= 32767) || n != std::floor(n)) {
      return std::nullopt;
    }
    parsed.index = static_cast<int>(n);
  }
  return parsed;
}

// The scripted answer of the package component finder ({"show", "components", "databanks"})
// or of the Kelm search ({"rows", "clearsNames"}).
void CheckSearchAnswer(const std::string& key, const json& answer, const Reader& reader,
                       const std::string& where) {
  if (!answer.is_object()) reader.Fail(where, "expected an object");
  // A list that is absent passes, because Answer puts an empty one in its place.
  const auto texts = [&](const char* field) {
    if (!answer.contains(field)) return;
    const json& list = answer[field];
    if (!list.is_array()) reader.Fail(where + "/" + field, "expected an array of texts");
    for (const json& t : list) {
      if (!t.is_string()) reader.Fail(where + "/" + field, "expected an array of texts");
    }
  };
  if (key == "finder") {
    reader.Keys(answer, {"show", "components", "databanks"}, where);
    // The range is that of int16_t, to which Answer narrows this number.
    if (answer.contains("show") && !WholeIn(answer["show"], -32768, 32767)) {
      reader.Fail(where + "/show", "expected a whole number (1: accepted)");
    }
    texts("components");
    texts("databanks");
    return;
  }
  reader.Keys(answer, {"rows", "clearsNames"}, where);
  if (answer.contains("clearsNames") && !answer["clearsNames"].is_boolean()) {
    reader.Fail(where + "/clearsNames", "expected true or false");
  }
  if (!answer.contains("rows")) return;
  if (!answer["rows"].is_array()) reader.Fail(where + "/rows", "expected an array of rows");
  // Rows may differ in length. Each value is converted only to see whether it can be, and a
  // failure names its place, such as /rows/0/2 for the third value of the first row.
  for (size_t i = 0; i < answer["rows"].size(); ++i) {
    const json& row = answer["rows"][i];
    const std::string at = where + "/rows/" + std::to_string(i);
    if (!row.is_array()) reader.Fail(at, "expected an array of values");
    for (size_t j = 0; j < row.size(); ++j) ToVariant(row[j], reader, at + "/" + std::to_string(j));
  }
}

// Checks the shape of one step. The Runner relies on it: its methods read required keys with
// operator[], which on a const json is undefined for a missing key, and call get without testing
// the type. What depends on the run, such as whether a page is loaded or a control exists, is left
// to the methods that do the step.
void CheckStep(const json& step, const Reader& reader, const std::string& where) {
  if (!step.is_object()) reader.Fail(where, "a step is an object");
  const std::string what = reader.Text(step, "do", where);
  if (what == "LoadForm") {
    reader.Keys(step, {"do", "page", "as", "hwnd"}, where);
    reader.Text(step, "page", where);
    if (step.contains("as") && !step["as"].is_string())
      reader.Fail(where + "/as", "expected a text");
    // LoadForm casts this number to int32_t without another test, so the bound belongs here.
    if (step.contains("hwnd") && !WholeIn(step["hwnd"], INT32_MIN, INT32_MAX)) {
      reader.Fail(where + "/hwnd", "expected a whole number that fits a 32-bit window handle");
    }
  } else if (what == "call") {
    reader.Keys(step, {"do", "target", "member", "args"}, where);
    reader.Text(step, "target", where);
    reader.Text(step, "member", where);
    if (step.contains("args")) {
      if (!step["args"].is_array()) reader.Fail(where + "/args", "expected an array");
      for (size_t i = 0; i < step["args"].size(); ++i) {
        ToVariant(step["args"][i], reader, where + "/args/" + std::to_string(i));
      }
    }
  } else if (what == "user") {
    reader.Keys(step, {"do", "target", "control", "action", "value"}, where);
    reader.Text(step, "target", where);
    // Only the index is judged here; the parsed name is dropped and User parses the text again.
    if (!ParseControlName(reader.Text(step, "control", where))) {
      reader.Fail(where + "/control", "an array index is a whole number from 0 to 32767");
    }
    reader.Text(step, "action", where);
    if (step.contains("value")) ToVariant(step["value"], reader, where + "/value");
  } else if (what == "set") {
    reader.Keys(step,
                {"do", "scalar", "resultScalar", "variable", "resultVariable", "globalVariable",
                 "temporaryVariable", "index", "value"},
                where);
    ItemKindOf(step, reader, where);
    if (step.contains("index")) {
      const json& index = step["index"];
      // Set copies the indexes into an array of three without a bound of its own, so more than
      // three must not pass.
      if (!index.is_array() || index.empty() || index.size() > 3) {
        reader.Fail(where + "/index", "expected [row], [row, column] or [row, column, page]");
      }
      // The product is the size of a variable that just reaches this element: [1000, 1000] gives
      // exactly 1,000,000 and passes, [2000, 600] gives 1,200,000 and is refused. Testing after
      // each factor keeps the product at most 10^12, well within int64_t. The size of a variable
      // that already exists is not known yet; Set tests the combined shape.
      int64_t elements = 1;
      for (const json& i : index) {
        if (!WholeIn(i, 1, kMaxSetElements)) {
          reader.Fail(where + "/index", "indexes are whole numbers from 1");
        }
        elements *= i.get<int64_t>();
        if (elements > kMaxSetElements) {
          reader.Fail(where + "/index", "the variable would hold more than " +
                                            std::to_string(kMaxSetElements) + " elements");
        }
      }
    }
    // The value must be given, though it may be null.
    ToVariant(reader.Field(step, "value", where), reader, where + "/value");
  } else if (what == "remove") {
    reader.Keys(step,
                {"do", "scalar", "resultScalar", "variable", "resultVariable", "globalVariable",
                 "temporaryVariable"},
                where);
    ItemKindOf(step, reader, where);
  } else if (what == "answer") {
    reader.Keys(step,
                {"do", "msgbox", "file", "selectCase", "prepareThermo", "generateCurves",
                 "loadPropertiesFile", "finder", "kelmSearch"},
                where);
    for (const auto& [key, list] : step.items()) {
      if (key == "do") continue;
      if (key == "finder" || key == "kelmSearch") {
        CheckSearchAnswer(key, list, reader, where + "/" + key);
        continue;
      }
      // An empty array is accepted and queues nothing.
      if (!list.is_array()) reader.Fail(where + "/" + key, "expected an array");
      for (const json& a : list) {
        const bool ok = key == "msgbox" ? a.is_string() && (a == "OK" || a == "Cancel")
                        : key == "file" ? a.is_string()
                                        : a.is_boolean();
        if (!ok) {
          reader.Fail(where + "/" + key, key == "msgbox" ? "answers are \"OK\" or \"Cancel\""
                                         : key == "file" ? "file answers are texts"
                                                         : "answers are true or false");
        }
      }
    }
  } else if (what == "dump") {
    reader.Keys(step, {"do", "target"}, where);
    reader.Text(step, "target", where);
  } else if (what == "failCall" || what == "emptyCall") {
    reader.Keys(step, {"do", "n"}, where);
    // Counting starts at 1, the next call, because Arm adds this number to the calls made so far.
    if (!WholeIn(reader.Field(step, "n", where), 1, INT32_MAX)) {
      reader.Fail(where + "/n", "expected a whole number from 1");
    }
  } else {
    reader.Fail(where + "/do", "unknown step \"" + what +
                                   "\" (LoadForm, call, user, set, remove, answer, dump, "
                                   "failCall or emptyCall)");
  }
}

// ---- Running ----

class Runner {
 public:
  Runner(Session& session, std::ostream& out, PageTable& pages)
      : session_(session), out_(out), pages_(pages) {}

  // Expects steps that CheckStep has accepted. Lines already in the log, for instance from opening
  // the session, are dropped first, so the first step prints only its own calls.
  void Run(const json& steps) {
    memory::BoundaryLog& log = *session_.stand_in().log;
    log.ClearLines();
    log.SetRecording(true);
    // RunOne turns a step's exception into a printed line, so the script goes on after a failed
    // step and recording is switched off at the end.
    for (const json& step : steps) RunOne(step);
    log.SetRecording(false);
  }

  // Runs one step and prints its trace lines and its result or failure, as `run` does.
  void RunOne(const json& step, std::optional<std::string>* refused = nullptr) {
    memory::BoundaryLog& log = *session_.stand_in().log;
    {
      // At most one of the two is set. With neither, the step prints its trace alone.
      std::optional<std::string> result;
      std::optional<std::string> failure;
      try {
        result = Step(step);
      } catch (const memory::RefusedValue& e) {
        failure = std::string(ErrorCodeName(e.code())) + ": " + e.what();
        // Only a refused value is handed back this way; other failures are just printed. The
        // handlers are tried from the top, so a broader one placed above this would leave
        // `refused` unset, and a caller that stops at a refusal would go on with its next step.
        if (refused != nullptr) *refused = e.what();
      } catch (const Error& e) {
        failure = std::string(ErrorCodeName(e.code())) + ": " + e.what();
      } catch (const std::exception& e) {
        failure = std::string("Error: ") + e.what();
      }
      // The trace is printed for a failed step too, so the calls made up to the failure stand
      // above its message. Clearing the log afterwards keeps them out of the next step's trace.
      for (const std::string& line : log.lines()) out_ << line << '\n';
      log.ClearLines();
      if (failure) {
        // The web view finds an action's failure by this "!! " at the start of a line, so the mark
        // is part of the format.
        out_ << "!! " << *failure << '\n';
      } else if (result) {
        out_ << "=> " << *result << '\n';
      }
    }
  }

 private:
  std::optional<std::string> Step(const json& step) {
    const std::string what = step["do"].get<std::string>();
    if (what == "LoadForm") return LoadForm(step);
    if (what == "call") return Call(step);
    if (what == "user") return User(step);
    if (what == "set") return Set(step);
    if (what == "remove") return Remove(step);
    if (what == "answer") return Answer(step);
    if (what == "failCall" || what == "emptyCall") return Arm(what, step["n"].get<int64_t>());
    // Whatever was not named above is taken as a dump. This holds because CheckStep refuses
    // unknown steps; a new kind of step needs a branch in both places.
    return Dump(step);
  }

  // Returns a shared owner, so the form outlives the step even if its entry in the table is
  // replaced meanwhile. A page that was closed can still be found here, as closing it does not
  // remove its entry.
  std::shared_ptr<pages::EmbeddedForm> Page(const std::string& id) {
    auto it = pages_.find(id);
    if (it == pages_.end()) {
      throw Error(ErrorCode::kNotFound, "no page was loaded as \"" + id + "\"");
    }
    return it->second;
  }

  std::optional<std::string> LoadForm(const json& step) {
    const std::string name = step["page"].get<std::string>();
    // Without "as" a page is known by its own name. Giving different ids lets one script hold the
    // same page more than once; loading under an id already in use replaces that entry.
    const std::string id = step.value("as", name);
    const auto hwnd = static_cast<int32_t>(step.value("hwnd", static_cast<int64_t>(kHostWindow)));
    auto page = pages::FormOf(session_.component().LoadForm(name, session_.stand_in().host, hwnd));
    // The entry is erased so that later steps for this id report that no page was loaded, and do
    // not act on a form from an earlier load. The result takes two lines: "=> Empty", then the
    // reason.
    if (!page) {
      pages_.erase(id);
      return "Empty\n" + LoadFailureLine(session_.component(), name);
    }
    pages_[id] = page;
    return "<Page " + name + ">";
  }

  static std::vector<Variant> Args(const json& step) {
    std::vector<Variant> args;
    if (!step.contains("args")) return args;
    Reader reader("");
    for (const json& a : step["args"]) args.push_back(ToVariant(a, reader, ""));
    return args;
  }

  static bool Is(const std::string& a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from `b` as `a`
    // has. The casts are needed since tolower is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  }

  std::optional<std::string> Call(const json& step) {
    const std::string target = step["target"].get<std::string>();
    const std::string member = step["member"].get<std::string>();
    std::vector<Variant> args = Args(step);
    // The word "component" is matched exactly and comes before the table of pages, so a page
    // loaded under that id cannot be reached by a call step. Member names, in contrast, match in
    // any letter case.
    if (target == "component") return CallComponent(member, args);
    pages::DispatchArgs dispatch{std::move(args), session_.stand_in().host};
    const Variant result = Page(target)->Invoke(member, dispatch);
    // Objects come back as their trace names, which are shown as they are.
    if (Is(member, "Control")) return result.IsEmpty() ? "Nothing" : result.ToText();
    // These members are read for their value, so an empty result is still printed as one. Stream
    // counts as a read only without arguments. For other members an empty result means there is
    // nothing to show, and no "=>" line appears.
    const bool getter = Is(member, "OrgWidth") || Is(member, "OrgHeight") ||
                        (Is(member, "Stream") && dispatch.values.empty());
    if (result.IsEmpty() && !getter) return std::nullopt;
    return TraceValue(result);
  }

  std::optional<std::string> CallComponent(const std::string& member,
                                           const std::vector<Variant>& args) {
    component::CPlateFin& c = session_.component();
    const auto& host = session_.stand_in().host;
    if (Is(member, "CCCheck")) {
      c.CCCheck(host);
    } else if (Is(member, "FinalCCCheck")) {
      c.FinalCCCheck(host);
    } else if (Is(member, "PrintCheck")) {
      c.PrintCheck(host);
    } else if (Is(member, "ReplaceNodes")) {
      c.ReplaceNodes(host, nullptr);
    } else if (Is(member, "mApp")) {
      return c.mApp() ? c.mApp()->TraceName() : "Nothing";
    } else if (Is(member, "LoadForm")) {
      // Arguments of a call step are checked only for being values, so their number is tested
      // here. The window is optional, and the page is filed under its own name, as there is no
      // "as".
      if (args.empty()) throw Error(ErrorCode::kInvalidArgument, "LoadForm takes a page name");
      const std::string name = args[0].ToText();
      const int32_t hwnd = args.size() > 1 ? args[1].ToInt32() : kHostWindow;
      auto page = pages::FormOf(c.LoadForm(name, host, hwnd));
      if (!page) return "Empty\n" + LoadFailureLine(c, name);
      pages_[name] = page;
      return "<Page " + name + ">";
    } else {
      throw Error(ErrorCode::kMemberNotFound, "the component has no member " + member);
    }
    // The checks and ReplaceNodes give no value; what they did shows only in the trace lines.
    return std::nullopt;
  }

  std::optional<std::string> User(const json& step) {
    auto page = Page(step["target"].get<std::string>());
    const std::string control = step["control"].get<std::string>();
    // The scenario was checked when it was read; this stays safe for steps built otherwise.
    const std::optional<ControlName> parsed = ParseControlName(control);
    if (!parsed) {
      throw Error(ErrorCode::kInvalidArgument, "control \"" + control + "\": bad array index");
    }
    // For a name without brackets the index is -1, the mark for a control that is not part of an
    // array.
    controls::Control* c = page->Tree().Lookup(parsed->name, parsed->index);
    if (c == nullptr) {
      throw Error(ErrorCode::kNotFound,
                  "page " + std::string(page->PageName()) + " has no control " + control);
    }
    Reader reader("");
    // A step without "value" hands over an empty Variant.
    const Variant value = step.contains("value") ? ToVariant(step["value"], reader, "") : Variant();
    c->UserAction(step["action"].get<std::string>(), value);
    return std::nullopt;
  }

  std::optional<std::string> Set(const json& step) {
    Reader reader("");
    const std::string kind = ItemKindOf(step, reader, "");
    const std::string name = step[kind].get<std::string>();
    Variant value = ToVariant(step["value"], reader, "");
    memory::MemoryHost& host = session_.host();
    if (kind == "scalar" || kind == "resultScalar") {
      // The result is empty when the host has no item of this name. Then there is no description
      // to check the value against, and the item is added before it is written.
      auto existing = kind == "scalar" ? host.FindScalar(name) : host.FindResultScalar(name);
      // The host's own entry is checked like any other write: a value the item refuses
      // leaves it as it was.
      if (existing) memory::AdmitValue(existing->description(), existing->name(), value);
      memory::MemoryScalar& s = existing           ? *existing
                                : kind == "scalar" ? host.AddScalar(name)
                                                   : host.AddResultScalar(name);
      s.set_value(value);
      return std::nullopt;
    }
    // Indexes count from 1. Without "index" the first element is written, and [4] means row 4,
    // column 1, page 1.
    int32_t at[3] = {1, 1, 1};
    if (step.contains("index")) {
      for (size_t i = 0; i < step["index"].size(); ++i) {
        at[i] = static_cast<int32_t>(step["index"][i].get<int64_t>());
      }
    }
    std::shared_ptr<memory::MemoryVariable> v;
    if (kind == "variable") v = host.FindInput(name);
    if (kind == "resultVariable") v = host.FindResult(name);
    if (kind == "globalVariable") v = host.FindGlobal(name);
    if (kind == "temporaryVariable") v = host.FindTemporary(name);
    // The check comes before the variable is reshaped, so a refused value changes neither its
    // elements nor its size.
    if (v) memory::AdmitValue(v->description(), v->name(), value);
    // A new variable is made just large enough to hold the element: [3, 2] gives 3 rows, 2 columns
    // and 1 page.
    const memory::Shape shape{at[0], at[1], at[2]};
    memory::MemoryVariable& var = v                          ? *v
                                  : kind == "variable"       ? host.AddInputVariable(name, shape)
                                  : kind == "resultVariable" ? host.AddResultVariable(name, shape)
                                  : kind == "globalVariable"
                                      ? host.AddGlobalVariable(name, shape)
                                      : host.AddTemporaryVariable(name, shape);
    // A variable only grows here. One of 5 x 1 x 1 written at [2, 3] becomes 5 x 3 x 1, keeping
    // the larger extent in each direction.
    if (at[0] > var.rows() || at[1] > var.columns() || at[2] > var.pages()) {
      const memory::Shape grown{std::max(at[0], var.rows()), std::max(at[1], var.columns()),
                                std::max(at[2], var.pages())};
      // An index that passed CheckStep can still ask for too much together with the present shape:
      // 1,000,000 rows written at [1, 1000000] would need 10^12 elements. That does not fit 32
      // bits, so the first factor is widened before multiplying. The throw comes before Reshape
      // and leaves the variable as it was.
      if (static_cast<int64_t>(grown.rows) * grown.columns * grown.pages > kMaxSetElements) {
        throw Error(ErrorCode::kInvalidArgument, "set " + name +
                                                     ": the variable would hold more than " +
                                                     std::to_string(kMaxSetElements) + " elements");
      }
      var.Reshape(grown);
    }
    var.set_value(at[0], at[1], at[2], std::move(value));
    return std::nullopt;
  }

  std::optional<std::string> Remove(const json& step) {
    Reader reader("");
    const std::string kind = ItemKindOf(step, reader, "");
    const std::string name = step[kind].get<std::string>();
    memory::MemoryHost& host = session_.host();
    const bool removed = kind == "scalar"           ? host.RemoveScalar(name)
                         : kind == "resultScalar"   ? host.RemoveResultScalar(name)
                         : kind == "variable"       ? host.RemoveInputVariable(name)
                         : kind == "resultVariable" ? host.RemoveResultVariable(name)
                         : kind == "globalVariable" ? host.RemoveGlobalVariable(name)
                                                    : host.RemoveTemporaryVariable(name);
    // Removing an item that is not there is a failure of the step, not a silent success.
    if (!removed) throw Error(ErrorCode::kNotFound, "the case has no " + kind + " " + name);
    return std::nullopt;
  }

  // Nothing is asked at this point: the answers are stored for dialogs and searches that later
  // steps set off, so this step must come before the one that needs them.
  std::optional<std::string> Answer(const json& step) {
    memory::MemoryHost& host = session_.host();
    for (const auto& [key, list] : step.items()) {
      // "do", "finder" and "kelmSearch" do not hold arrays and go through this loop as empty ones;
      // the two objects are read below. Each array keeps its order in its own queue, so the order
      // of the keys does not matter.
      for (const json& a : list.is_array() ? list : json::array()) {
        if (key == "msgbox") {
          session_.stand_in().platform->QueueMsgBoxAnswer(a == "OK" ? host::MsgBoxResult::kOK
                                                                    : host::MsgBoxResult::kCancel);
        } else if (key == "file") {
          host.ui().QueueFileDialogAnswer(a.get<std::string>());
        } else if (key == "selectCase") {
          host.ui().QueueSelectCase(a.get<bool>());
        } else if (key == "prepareThermo") {
          host.ui().QueuePrepareThermo(a.get<bool>());
        } else if (key == "generateCurves") {
          host.ui().QueueGenerateCurves(a.get<bool>());
        } else if (key == "loadPropertiesFile") {
          host.QueueLoadPropertiesFile(a.get<bool>());
        }
      }
    }
    // Unlike the queued answers, this sets one whole script at a time. Fields left out get
    // defaults: a result of 0 and empty lists.
    if (step.contains("finder")) {
      const json& f = step["finder"];
      memory::FinderScript script;
      script.show_result = static_cast<int16_t>(f.value("show", 0));
      script.components = f.value("components", std::vector<std::string>{});
      script.databanks = f.value("databanks", std::vector<std::string>{});
      session_.stand_in().platform->set_finder_script(std::move(script));
    }
    if (step.contains("kelmSearch")) {
      const json& k = step["kelmSearch"];
      memory::KelmSearchScript script;
      for (const json& row : k.value("rows", json::array())) {
        std::vector<Variant> values;
        for (const json& v : row) values.push_back(ToVariant(v, Reader(""), ""));
        script.rows.push_back(std::move(values));
      }
      script.clears_names = k.value("clearsNames", false);
      session_.stand_in().platform->set_kelm_search_script(std::move(script));
    }
    return std::nullopt;
  }

  // The n-th boundary call (or object-returning call) from here on fails (or hands out Nothing).
  std::optional<std::string> Arm(const std::string& what, int64_t n) {
    // The log is given a call number counted from its start, not a distance: with 40 calls made,
    // an n of 1 arms call 41. "emptyCall" uses the separate count of object-returning calls, so
    // the same n can mean a different moment.
    memory::BoundaryLog& log = *session_.stand_in().log;
    if (what == "failCall") {
      log.FailCall(log.call_count() + n);
    } else {
      log.EmptyCall(log.object_call_count() + n);
    }
    return std::nullopt;
  }

  std::optional<std::string> Dump(const json& step) {
    auto page = Page(step["target"].get<std::string>());
    if (page->IsClosed()) {
      throw Error(ErrorCode::kPageClosed,
                  "page " + std::string(page->PageName()) + " has been closed");
    }
    // The model is written at once, while RunOne prints the log only after the step returns, so it
    // stands ahead of the step's trace lines. Returning no result keeps it a line of plain JSON
    // without the "=>" mark.
    out_ << PageModelJson(page->Tree(), ModelView::kDump).dump() << '\n';
    return std::nullopt;
  }

  Session& session_;
  std::ostream& out_;
  // Belongs to the caller: the web view keeps its table from one action to the next, while a
  // scenario has one for its whole run.
  PageTable& pages_;
};

}  // namespace

std::string RunLiveStep(Session& session, PageTable& pages, const json& step,
                        std::optional<std::string>* refused) {
  // Each step is checked just before it runs, as there is no script to check in advance. The
  // UsageError of a malformed step goes to the caller, before recording starts; a failure while
  // running ends up in the returned text instead.
  CheckStep(step, Reader("step"), "/");
  memory::BoundaryLog& log = *session.stand_in().log;
  log.ClearLines();
  log.SetRecording(true);
  std::ostringstream out;
  Runner(session, out, pages).RunOne(step, refused);
  log.SetRecording(false);
  return out.str();
}

void RunScenario(const std::string& path, const CaseChoice& fallback_case, std::ostream& out) {
  std::string text;
  try {
    // A file that cannot be read is reported as a usage error, like a mistake within the scenario.
    // The path goes on to RunScenarioText, where it names the source and locates a relative case
    // path.
    text = memory::ReadJsonTextFile(path, "scenario " + path);
  } catch (const Error& e) {
    throw UsageError(e.what());
  }
  RunScenarioText(text, path, fallback_case, out);
}

void RunScenarioText(const std::string& text, const std::string& path,
                     const CaseChoice& fallback_case, std::ostream& out) {
  json scenario;
  try {
    scenario = memory::ParseJsonText(text, "scenario " + path);
  } catch (const Error& e) {
    throw UsageError(e.what());
  }
  const Reader reader(path);
  if (!scenario.is_object()) reader.Fail("/", "a scenario is an object with \"steps\"");
  reader.Keys(scenario, {"description", "case", "steps"}, "/");
  const json& steps = reader.Field(scenario, "steps", "/");
  if (!steps.is_array()) reader.Fail("/steps", "expected an array of steps");
  // All steps are checked before a session is opened, so a mistake in the last one is reported
  // without the first having run.
  for (size_t i = 0; i < steps.size(); ++i)
    CheckStep(steps[i], reader, "/steps/" + std::to_string(i));

  std::unique_ptr<Session> session;
  // The pointer is null only when the key is absent, and then the caller's case is used. A "case"
  // of null is not the same: it matches no branch below and is refused.
  const json* c = scenario.contains("case") ? &scenario["case"] : nullptr;
  if (c == nullptr) {
    session = Session::Open(fallback_case);
  } else if (c->is_string() && *c == "sample") {
    session = Session::Open(CaseChoice{});
  } else if (c->is_string()) {
    // A case path is read relative to the scenario's own folder.
    std::filesystem::path p(c->get<std::string>());
    // With the scenario "runs/a.json", the case "cases/b.json" is read from "runs/cases/b.json",
    // whatever the working directory's own "cases" holds. A scenario given without a folder leaves
    // the path as it is.
    if (p.is_relative()) p = std::filesystem::path(path).parent_path() / p;
    session = Session::Open(CaseChoice{p.string()});
  } else if (c->is_object()) {
    // The object is turned back into text so that an inline case goes through the session's
    // reading of case text. The source names the place within the scenario for its messages.
    session = Session::OpenText(c->dump(), "scenario " + path + " at /case");
  } else {
    reader.Fail("/case", "expected \"sample\", a case file path or an inline case object");
  }
  // Declared after the session so that it is destroyed first: the pages are let go while the
  // session they were loaded from still exists.
  PageTable pages;
  Runner(*session, out, pages).Run(steps);
}

}  // namespace platefin::workbench
