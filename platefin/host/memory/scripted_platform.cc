/*
 * Answers the platform calls of the program (message boxes, mouse pointer, registry, files,
 * outside objects) from values kept in memory, without touching the real system. Calls from the
 * program mostly go through BoundaryLog's Call, which gets the target, the method, the trace
 * arguments and, as its last lambda, the work itself. The Create methods build an outside object
 * with the shared log, a serial number and usually a script, and keep a share of it in a list of
 * the platform's own. The list-filling objects must be attached to a host before Run, and they
 * share their name list with whoever asks for Names, so names added there are the ones Run sees.
 */
#include "platefin/host/memory/scripted_platform.h"

#include <algorithm>
#include <utility>

#include "platefin/host/errors.h"
#include "platefin/host/memory/memory_host.h"

namespace platefin::memory {

namespace {

// The conversion to double is exact for the 16-bit and 32-bit values this file passes; integers
// beyond 2^53 would lose digits.
std::string N(int64_t v) { return TraceNumber(static_cast<double>(v)); }

std::string Serial(const char* kind, int32_t serial) {
  return std::string(kind) + "(" + N(serial) + ")";
}

// A null pointer fails the cast as well, so it ends in the same error as a host of another kind.
// The reference returned owns nothing: the caller's shared pointer has to outlive its use.
MemoryHost& AttachedHost(const std::shared_ptr<host::HostApp>& host, const std::string& who) {
  auto* memory_host = dynamic_cast<MemoryHost*>(host.get());
  if (memory_host == nullptr) {
    throw Error(ErrorCode::kInvalidState, who + ".Run: not attached to a stand-in host");
  }
  return *memory_host;
}

}  // namespace

// The text and the buttons always come first; the rest is added only when present, so a plain OK
// box without icon or title traces as two arguments. Both makers of a trace line and its readers
// therefore cannot rely on a fixed position for the title.
std::vector<std::string> MsgBoxTraceArgs(const host::MsgBoxRequest& request) {
  std::vector<std::string> args = {
      TraceText(request.text),
      request.buttons == host::MsgBoxButtons::kOKCancel ? "OKCancel" : "OK"};
  if (request.icon == host::MsgBoxIcon::kError) args.emplace_back("Error");
  if (request.icon == host::MsgBoxIcon::kInformation) args.emplace_back("Information");
  if (request.title) args.push_back(TraceText(*request.title));
  if (request.system_modal) args.emplace_back("SystemModal");
  return args;
}

// ---------------------------------------------------------------------------------------------
// Outside objects

MemoryNameList::MemoryNameList(std::shared_ptr<BoundaryLog> log, std::string owner)
    : Traced(std::move(log)), owner_(std::move(owner)) {}

void MemoryNameList::Add(const std::string& name) {
  log().Call([this] { return "Names(" + owner_ + ")"; }, "Add",
             [&] { return TraceArgs{TraceText(name)}; }, [&] { names_.push_back(name); });
}

int32_t MemoryNameList::Count() {
  return log().Call([this] { return "Names(" + owner_ + ")"; }, "Count", {},
                    [&] { return static_cast<int32_t>(names_.size()); });
}

// The log is copied into the base and moved only into the name list, because the base is
// initialised first and a move there would leave the list a null log. The list takes target_ as
// its owner name, so target_ must be declared before names_ in the class.
MemoryComponentListFiller::MemoryComponentListFiller(std::shared_ptr<BoundaryLog> log,
                                                     int32_t serial, ListFillerScript script)
    : Traced(log),
      target_(Serial("ComponentListFiller", serial)),
      script_(script),
      names_(std::make_shared<MemoryNameList>(std::move(log), target_)) {}

std::string MemoryComponentListFiller::TraceName() const { return "<" + target_ + ">"; }

// Hands out the same list on every call, not a copy.
host::Ref<host::NameList> MemoryComponentListFiller::Names() {
  return log().Call(target_, "Names", {},
                    [&] { return std::static_pointer_cast<host::NameList>(names_); });
}

// Keeps a share of the host, so it lives at least until another Attach replaces it or the filler
// goes.
void MemoryComponentListFiller::Attach(const std::shared_ptr<host::HostApp>& host, int32_t flag) {
  log().Call(
      target_, "Attach",
      [&] {
        return TraceArgs{TraceArg(host.get()), N(flag)};
      },
      [&] {
        host_ = host;
        attach_flag_ = flag;
      });
}

// Adds no names and leaves the host as it is: the run is noted and, if the script says so, the
// list is emptied. The host check comes first, so a refused run does not set ran_.
void MemoryComponentListFiller::Run() {
  log().Call(target_, "Run", {}, [&] {
    if (!host_) throw Error(ErrorCode::kInvalidState, target_ + ".Run: not attached to a host");
    ran_ = true;
    if (script_.clears_names) names_->names().clear();
  });
}

// Same order as in the filler: the base copies the log, the name list takes the last share, and
// target_ must be initialised before names_ reads it.
MemoryKelmComponentSearch::MemoryKelmComponentSearch(std::shared_ptr<BoundaryLog> log,
                                                     int32_t serial, KelmSearchScript script)
    : Traced(log),
      target_(Serial("KelmComponentSearch", serial)),
      script_(std::move(script)),
      names_(std::make_shared<MemoryNameList>(std::move(log), target_)) {}

std::string MemoryKelmComponentSearch::TraceName() const { return "<" + target_ + ">"; }

host::Ref<host::NameList> MemoryKelmComponentSearch::Names() {
  return log().Call(target_, "Names", {},
                    [&] { return std::static_pointer_cast<host::NameList>(names_); });
}

// The stream is the column in which Run both looks for the last filled row and writes, so it has
// to be set before Run.
void MemoryKelmComponentSearch::SetStream(int16_t stream) {
  log().Call(
      target_, "SetStream", [&] { return TraceArgs{N(stream)}; }, [&] { stream_ = stream; });
}

// other_stream is kept and traced, but Run does not consult it; the column comes from SetStream
// alone.
void MemoryKelmComponentSearch::Attach(const std::shared_ptr<host::HostApp>& host,
                                       bool other_stream) {
  log().Call(
      target_, "Attach",
      [&] {
        return TraceArgs{TraceArg(host.get()), TraceBool(other_stream)};
      },
      [&] {
        host_ = host;
        other_stream_ = other_stream;
      });
}

// Appends the script's rows to the host's input variables: value k of a row goes to the variable
// that names[k] names, in the column of the stream. It works in two passes, one that checks and
// collects and one that writes.
void MemoryKelmComponentSearch::Run() {
  log().Call(target_, "Run", {}, [&] {
    if (!host_) throw Error(ErrorCode::kInvalidState, target_ + ".Run: not attached to a host");
    MemoryHost& host = AttachedHost(host_, target_);
    // Set before the rows are handled, so a run that throws over a missing variable or a refused
    // value still counts as run, while one without a proper host does not.
    ran_ = true;
    const std::vector<std::string>& names = names_->names();
    // With no rows or no names nothing is written, but the names may still be cleared below.
    if (!script_.rows.empty() && !names.empty()) {
      auto first = host.FindInput(names.front());
      if (!first) {
        throw Error(ErrorCode::kNotFound, target_ + ".Run: no input variable " + names.front());
      }
      // The first empty row of the stream's column of the first named variable.
      int32_t start = 0;
      // Searches upwards from the bottom, so gaps higher up are not filled: with rows 1, 2 and 4
      // taken, start becomes 4 and the first script row goes to row 5. In an empty column start
      // stays 0 and writing begins at row 1. Only the first named variable decides this, which
      // keeps the values of one script row on the same row in all variables.
      for (int32_t r = first->rows(); r >= 1; --r) {
        if (!first->value(r, stream_, first->selected_page()).IsEmptyText()) {
          start = r;
          break;
        }
      }
      // Every value is checked before any is written: rows a variable refuses leave the
      // stream's list as it was.
      std::vector<std::vector<Variant>> admitted;
      for (size_t j = 0; j < script_.rows.size(); ++j) {
        const auto& row = script_.rows[j];
        std::vector<Variant>& values = admitted.emplace_back();
        // Stops at the shorter of the two, so values without a name are dropped and names without
        // a value are left alone.
        for (size_t k = 0; k < row.size() && k < names.size(); ++k) {
          // A copy, so the script keeps its rows for another Run; what AdmitValue leaves in it is
          // what the second pass writes.
          Variant value = row[k];
          if (auto v = host.FindInput(names[k])) {
            AdmitValue(v->description(), v->name(), value);
            // Throws for a row beyond the variable, before anything is written.
            (void)v->value(start + static_cast<int32_t>(j) + 1, stream_, v->selected_page());
          }
          // Pushed even when no variable has that name, since the second pass relies on position k
          // here matching names[k].
          values.push_back(std::move(value));
        }
      }
      for (size_t j = 0; j < admitted.size(); ++j) {
        auto& row = admitted[j];
        for (size_t k = 0; k < row.size(); ++k) {
          auto v = host.FindInput(names[k]);
          if (!v) continue;  // the last name is the application name
          // The same row number as in the check above: with start 4, script rows 0 and 1 go to
          // rows 5 and 6. The value can be moved out because the collected rows are dropped
          // afterwards.
          v->set_value(start + static_cast<int32_t>(j) + 1, stream_, v->selected_page(),
                       std::move(row[k]));
        }
      }
    }
    // Has to stay after the writing: names above refers to this very list, and clearing it earlier
    // would leave the loops nothing to look up.
    if (script_.clears_names) names_->names().clear();
  });
}

MemoryComponentFinder::MemoryComponentFinder(std::shared_ptr<BoundaryLog> log, int32_t serial,
                                             FinderScript script)
    : Traced(std::move(log)),
      target_(Serial("ComponentFinder", serial)),
      script_(std::move(script)) {}

std::string MemoryComponentFinder::TraceName() const { return "<" + target_ + ">"; }

// The package object is held and traced only. Neither it nor the mode changes what Show,
// GetComponents and GetDatabanks answer; that comes from the script.
void MemoryComponentFinder::SetPackageObject(
    const std::shared_ptr<host::HostObject>& package_object) {
  log().Call(
      target_, "SetPackageObject", [&] { return TraceArgs{TraceArg(package_object.get())}; },
      [&] { package_object_ = package_object; });
}

void MemoryComponentFinder::SetMode(const std::string& mode) {
  log().Call(
      target_, "SetMode", [&] { return TraceArgs{TraceText(mode)}; }, [&] { mode_ = mode; });
}

// Returns the scripted result without recording a choice, so GetComponents and GetDatabanks give
// their lists whatever Show returned, and even if it was not called.
int16_t MemoryComponentFinder::Show() {
  return log().Call(target_, "Show", {}, [&] { return script_.show_result; });
}

// Whatever the caller had in names is replaced, and count is taken from the new list, so the two
// agree on return. An empty script gives 0 and an empty list.
void MemoryComponentFinder::GetComponents(int32_t& count, std::vector<std::string>& names) {
  log().Call(target_, "GetComponents", {}, [&] {
    names = script_.components;
    count = static_cast<int32_t>(names.size());
  });
}

void MemoryComponentFinder::GetDatabanks(int32_t& count, std::vector<std::string>& list) {
  log().Call(target_, "GetDatabanks", {}, [&] {
    list = script_.databanks;
    count = static_cast<int32_t>(list.size());
  });
}

MemoryRecapVariablesDialog::MemoryRecapVariablesDialog(std::shared_ptr<BoundaryLog> log,
                                                       int32_t serial, RecapDialogScript script)
    : Traced(std::move(log)),
      target_(Serial("RecapVariablesDialog", serial)),
      script_(std::move(script)) {}

std::string MemoryRecapVariablesDialog::TraceName() const { return "<" + target_ + ">"; }

// Plays the user's choice by writing the chosen names straight into the variable passed in.
void MemoryRecapVariablesDialog::Show(const std::shared_ptr<host::HostApp>& host,
                                      const std::shared_ptr<host::Variable>& recap_variables) {
  log().Call(
      target_, "Show",
      [&] {
        return TraceArgs{TraceArg(host.get()), TraceArg(recap_variables.get())};
      },
      [&] {
        shown_ = true;
        // Only a script with a choice and result 1 touches the variable. In other cases the type
        // of recap_variables is not checked either, so a null one passes.
        if (!script_.chosen || script_.result != 1) return;
        auto* v = dynamic_cast<MemoryVariable*>(recap_variables.get());
        if (v == nullptr) {
          throw Error(ErrorCode::kInvalidArgument, target_ + ".Show: no recap variable given");
        }
        const auto& chosen = *script_.chosen;
        int32_t n = static_cast<int32_t>(chosen.size());
        // Grows a one-column variable to fit and never shrinks it: 5 names for 3 elements make it
        // 5 rows, with its pages kept. A variable with more columns keeps its shape, and names
        // beyond its element count are not written.
        if (n > v->element_count() && v->columns() == 1) v->Reshape(Shape{n, 1, v->pages()});
        int32_t page = std::min(v->selected_page(), v->pages());
        // Walks all elements, not just the chosen ones, so nothing of an earlier choice remains.
        // With 2 names and 4 elements, items 1 and 2 get a name and a 1, items 3 and 4 an empty
        // value and a 0.
        for (int32_t i = 1; i <= v->element_count(); ++i) {
          v->set_item(i, page, i <= n ? Variant(chosen[static_cast<size_t>(i - 1)]) : Variant(),
                      i <= n ? 1 : 0);
        }
      });
}

// The same scripted number that Show tests, so a caller that reads 1 here finds the chosen names
// written, if the script has any.
int16_t MemoryRecapVariablesDialog::Result() {
  return log().Call(target_, "Result", {}, [&] { return script_.result; });
}

// ---------------------------------------------------------------------------------------------
// ScriptedPlatform

ScriptedPlatform::ScriptedPlatform(std::shared_ptr<BoundaryLog> log)
    : Traced(log ? std::move(log) : std::make_shared<BoundaryLog>()) {}

// Creates the key when it is new, which is what lets RegOpenKey find it; setting a value again
// replaces it.
void ScriptedPlatform::SetRegistryValue(const std::string& key_path, const std::string& value_name,
                                        std::string data, std::optional<int32_t> reported_size) {
  // Defaults to one more than the characters, room for a terminator: "abc" reports 4. It must be
  // worked out before data is moved away on the next line.
  int32_t size = reported_size.value_or(static_cast<int32_t>(data.size()) + 1);
  registry_[FoldCase(key_path)][FoldCase(value_name)] = RegistryValue{std::move(data), size};
}

void ScriptedPlatform::AddFile(const std::string& path) { files_.insert(FoldCase(path)); }

void ScriptedPlatform::RemoveFile(const std::string& path) { files_.erase(FoldCase(path)); }

// The answer is kOK unless the box can be cancelled and a queued answer or the asker says
// otherwise.
host::MsgBoxResult ScriptedPlatform::MsgBox(const host::MsgBoxRequest& request) {
  return log().Call(
      "Platform", "MsgBox", [&] { return MsgBoxTraceArgs(request); },
      [&] {
        host::MsgBoxResult answer = host::MsgBoxResult::kOK;
        const bool cancellable = request.buttons == host::MsgBoxButtons::kOKCancel;
        // Only a box with a Cancel button uses up a queued answer. With one answer queued, an OK
        // box shown first gets kOK and leaves the answer for the next OKCancel box.
        if (cancellable && !msgbox_answers_.empty()) {
          answer = msgbox_answers_.front();
          msgbox_answers_.pop_front();
        } else if (msgbox_asker_) {
          // The asker is called for a plain OK box too, so it sees the request, but its reply
          // counts only where there was something to choose. A queued answer takes precedence and
          // the asker is then not called.
          const host::MsgBoxResult asked = msgbox_asker_(request);
          if (cancellable) answer = asked;
        }
        Recent(message_boxes_).push_back(ShownMessageBox{request, answer});
        return answer;
      });
}

int16_t ScriptedPlatform::MousePointer() {
  return log().Call("Platform", "MousePointer", {}, [&] { return pointer_; });
}

void ScriptedPlatform::SetMousePointer(int16_t pointer) {
  log().Call(
      "Platform", "SetMousePointer", [&] { return TraceArgs{N(pointer)}; },
      [&] {
        pointer_ = pointer;
        // Recorded on each call, also when the pointer does not change, so the history shows the
        // calls and not just the transitions.
        Recent(pointer_history_).push_back(pointer);
      });
}

// Gives no value for a path that has no key. Each successful open gets a new number, even for a
// path already open, so two opens need two closes.
std::optional<int32_t> ScriptedPlatform::RegOpenKey(const std::string& path) {
  return log().Call(
      "Platform", "RegOpenKey", [&] { return TraceArgs{TraceText(path)}; },
      [&] {
        std::string folded = FoldCase(path);
        if (registry_.find(folded) == registry_.end()) return std::optional<int32_t>();
        int32_t key = next_key_++;
        // The folded path is kept rather than the values, so a value set after the key was opened
        // is still found through it.
        open_keys_[key] = folded;
        return std::optional<int32_t>(key);
      });
}

// A key that is not open and a value that does not exist both return the default read; ok is set
// only once the value is found.
host::RegistryRead ScriptedPlatform::RegQueryValue(int32_t key, const std::string& value_name,
                                                   int32_t buffer_size) {
  return log().Call(
      "Platform", "RegQueryValue",
      [&] {
        return TraceArgs{N(key), TraceText(value_name), N(buffer_size)};
      },
      [&] {
        host::RegistryRead read;
        auto k = open_keys_.find(key);
        if (k == open_keys_.end()) return read;
        const auto& values = registry_[k->second];
        auto v = values.find(FoldCase(value_name));
        if (v == values.end()) return read;
        read.ok = true;
        // A negative size would turn into a huge one in the cast, so zero and below both mean no
        // room.
        size_t room = buffer_size > 0 ? static_cast<size_t>(buffer_size) : 0;
        read.data = v->second.data.substr(0, room);
        // The stored size, regardless of the cut above: "abcdef" read with room for 4 gives "abcd"
        // but reports 7 by default, from which a caller can tell that the data did not fit.
        read.reported_size = v->second.reported_size;
        return read;
      });
}

void ScriptedPlatform::RegCloseKey(int32_t key) {
  log().Call(
      "Platform", "RegCloseKey", [&] { return TraceArgs{N(key)}; },
      [&] {
        // The erase both closes the key and tells whether it was open, so closing twice, or
        // closing a number never handed out, throws.
        if (open_keys_.erase(key) == 0) {
          throw Error(ErrorCode::kInvalidArgument,
                      "Platform.RegCloseKey: key " + N(key) + " is not open");
        }
      });
}

bool ScriptedPlatform::FileExists(const std::string& path) {
  return log().Call(
      "Platform", "FileExists", [&] { return TraceArgs{TraceText(path)}; },
      [&] { return files_.count(FoldCase(path)) > 0; });
}

// The serial is the list's size plus one, taken before the new object is added, so the first
// filler is number 1. The platform keeps one share of it and the caller gets the other.
host::Ref<host::ComponentListFiller> ScriptedPlatform::CreateComponentListFiller() {
  return log().Call("Platform", "CreateComponentListFiller", {}, [&] {
    auto o = std::make_shared<MemoryComponentListFiller>(
        shared_log(), static_cast<int32_t>(fillers_.size()) + 1, filler_script_);
    Recent(fillers_).push_back(o);
    return std::static_pointer_cast<host::ComponentListFiller>(o);
  });
}

host::Ref<host::KelmComponentSearch> ScriptedPlatform::CreateKelmComponentSearch() {
  return log().Call("Platform", "CreateKelmComponentSearch", {}, [&] {
    auto o = std::make_shared<MemoryKelmComponentSearch>(
        shared_log(), static_cast<int32_t>(kelm_searches_.size()) + 1, kelm_script_);
    Recent(kelm_searches_).push_back(o);
    return std::static_pointer_cast<host::KelmComponentSearch>(o);
  });
}

host::Ref<host::ThermoComponent> ScriptedPlatform::CreateThermoComponent() {
  return log().Call("Platform", "CreateThermoComponent", {}, [&] {
    auto o = std::make_shared<MemoryThermoComponent>(shared_log(),
                                                     static_cast<int32_t>(components_.size()) + 1);
    // Set before the object is handed out, so that even its first load can be made to fail.
    o->set_failing_loads(failing_component_loads_);
    Recent(components_).push_back(o);
    return std::static_pointer_cast<host::ThermoComponent>(o);
  });
}

host::Ref<host::RecapVariablesDialog> ScriptedPlatform::CreateRecapVariablesDialog() {
  return log().Call("Platform", "CreateRecapVariablesDialog", {}, [&] {
    auto o = std::make_shared<MemoryRecapVariablesDialog>(
        shared_log(), static_cast<int32_t>(recap_dialogs_.size()) + 1, recap_script_);
    Recent(recap_dialogs_).push_back(o);
    return std::static_pointer_cast<host::RecapVariablesDialog>(o);
  });
}

host::Ref<host::HostObject> ScriptedPlatform::CreateObject(const std::string& programmatic_name) {
  return log().Call(
      "Platform", "CreateObject", [&] { return TraceArgs{TraceText(programmatic_name)}; },
      [&] {
        // This one name, compared through FoldedNameEqual, is the only one that can be created
        // here; the other outside objects have Create methods of their own.
        if (!FoldedNameEqual{}(programmatic_name, "FindCompDBSpec.FindCompDBSpecBtn")) {
          throw Error(ErrorCode::kNotFound,
                      "Platform.CreateObject: no class is registered as " + programmatic_name);
        }
        auto o = std::make_shared<MemoryComponentFinder>(
            shared_log(), static_cast<int32_t>(finders_.size()) + 1, finder_script_);
        Recent(finders_).push_back(o);
        return std::static_pointer_cast<host::HostObject>(o);
      });
}

// Goes straight to the list of failures, not through the log, so it leaves no call in the trace.
// An entry reads form name, error code name and message, separated by colons.
void ScriptedPlatform::LoadFormFailed(const std::string& form_name, const Error& failure) {
  Recent(load_failures_)
      .push_back(form_name + ": " + std::string(ErrorCodeName(failure.code())) + ": " +
                 failure.what());
}

namespace {

// A control call that is recorded or told to fail.
[[gnu::noinline]] void BeginControlCall(BoundaryLog& log, const LazyCallRecord& call) {
  // The line is built inside the lambda, so its cost arises only if BeginLazy asks for it. Being
  // kept out of line, this function leaves ControlCall's common path short.
  log.BeginLazy([&] { return call.Record().Line(); });
}

}  // namespace

// The call arrives as a lazy record, so when CountQuietly accepts it no text is put together at
// all; otherwise the log gets the chance to record it or to throw.
void ScriptedPlatform::ControlCall(const LazyCallRecord& call) {
  // One nobody records is only counted.
  if (log().CountQuietly()) [[likely]]
    return;
  BeginControlCall(log(), call);
}

}  // namespace platefin::memory
