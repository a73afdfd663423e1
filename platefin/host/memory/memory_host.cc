/*
 * Implements the host interfaces in memory, so that a module can run against prepared data and be
 * inspected afterwards. Interface methods go through log().Call with one closure that builds the
 * trace arguments and one that does the work, while the lower-case accessors and the Add, Find and
 * Remove helpers touch the state directly. Methods with no real effect here record the request in
 * a list, and yes-or-no questions take their answers from queues that have a fallback.
 * MemoryHost::Create must be used to build a host, since it connects the UI services that point
 * back to it.
 */
#include "platefin/host/memory/memory_host.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platefin/host/errors.h"

namespace platefin::memory {

namespace {

// The int64_t parameter takes the integer types passed in this code, list sizes included. A double
// holds whole numbers exactly up to 2^53, far beyond any stream, case or window number.
std::string N(int64_t v) { return TraceNumber(static_cast<double>(v)); }

// Prepared answers are used up in the order they were queued, then the fallback applies. With
// {false} queued and a fallback of true, the first call gets false and later ones get true.
template <class T>
T TakeOr(std::deque<T>& queue, T fallback) {
  if (queue.empty()) return fallback;
  T v = std::move(queue.front());
  queue.pop_front();
  return v;
}

// Flags arrive as -1/0 or true/false; anything that is no flag is refused as a real host would.
void CheckFlag(const Variant& flag, const std::string& where) {
  // Empty passes as well as any number, so the callers below must be ready for an Empty flag.
  if (flag.IsEmpty() || flag.IsNumeric()) return;
  if (flag.IsText()) {
    // Case is folded first, so "TRUE" and "False" pass while a text such as "yes" is refused.
    std::string t = FoldCase(flag.text());
    if (t == "true" || t == "false") return;
  }
  throw Error(ErrorCode::kTypeMismatch, where + ": " + TraceValue(flag) + " is not a flag");
}

// Empty names are kept, so the trace shows the call as it was made even though HasValues and
// SetVariablesActive skip them.
std::vector<std::string> NameArgTexts(const host::NameArgs& names) {
  std::vector<std::string> out;
  out.reserve(names.size());
  for (const std::string& n : names) out.push_back(TraceText(n));
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// MemoryUiServices

MemoryUiServices::MemoryUiServices(std::shared_ptr<BoundaryLog> log, std::weak_ptr<MemoryHost> host)
    : Traced(std::move(log)), host_(std::move(host)) {}

void MemoryUiServices::SetMessageText(const std::string& key, std::string text) {
  // GetMessageText folds the key in the same way, which makes the lookup independent of letter
  // case. Both places have to change together.
  messages_[FoldCase(key)] = std::move(text);
}

void MemoryUiServices::SetCaseLetter(int32_t case_number, std::string letter) {
  // A letter set here takes precedence over the one CaseLetter would work out.
  case_letters_[case_number] = std::move(letter);
}

std::optional<int32_t> MemoryUiServices::parent_of(int32_t child) const {
  // The latest reparent of that window among those recorded.
  for (auto it = reparents_.rbegin(); it != reparents_.rend(); ++it) {
    if (it->first == child) return it->second;
  }
  return std::nullopt;
}

void MemoryUiServices::ReparentWindow(int32_t child, int32_t parent) {
  log().Call(
      "UIServices", "ReparentWindow",
      [&] {
        // The child comes first here and in the recorded pair; parent_of relies on that order in
        // the pair.
        return TraceArgs{N(child), N(parent)};
      },
      [&] { Recent(reparents_).emplace_back(child, parent); });
}

// The application name and the context go into the trace only; the key alone selects the text. A
// key without a text gives a bracketed notice naming the key, so the gap shows up wherever the
// message is displayed, and no error is raised.
std::string MemoryUiServices::GetMessageText(const std::string& application_name,
                                             const std::string& key, const Variant& context) {
  return log().Call(
      "UIServices", "GetMessageText",
      [&] {
        return TraceArgs{TraceText(application_name), TraceText(key), TraceValue(context)};
      },
      [&] {
        auto it = messages_.find(FoldCase(key));
        if (it != messages_.end()) return it->second;
        return "[no message text for " + key + "]";
      });
}

void MemoryUiServices::NotifyCountChange(const std::shared_ptr<host::HostApp>& host,
                                         const std::string& count_name, int32_t zero,
                                         Variant& result) {
  log().Call(
      "UIServices", "NotifyCountChange",
      [&] {
        return TraceArgs{TraceArg(host.get()), TraceText(count_name), N(zero), TraceValue(result)};
      },
      [&] {
        // Only the count's name is kept. `result` is an output for the caller and is set to 0
        // whatever it held before.
        Recent(count_changes_).push_back(count_name);
        result = 0;
      });
}

// Moves the control by as much as its surroundings grew since the last call: flag_a ties it to the
// width and flag_b to the height. With last_width 400, width 450, flag_a true and Left at 10, the
// control moves to Left 60.
void MemoryUiServices::AnchorControl(host::WindowObject& control, const Variant& flag_a,
                                     const Variant& flag_b, int32_t width, int32_t height,
                                     int32_t& last_width, int32_t& last_height) {
  log().Call(
      "UIServices", "AnchorControl",
      [&] {
        return TraceArgs{control.TraceName(), TraceValue(flag_a), TraceValue(flag_b), N(width),
                         N(height),           N(last_width),      N(last_height)};
      },
      [&] {
        // Both flags are checked before anything changes, so a refused one leaves the control and
        // the remembered sizes as they were.
        CheckFlag(flag_a, "UIServices.AnchorControl");
        CheckFlag(flag_b, "UIServices.AnchorControl");
        float dx = flag_a.ToBool() ? static_cast<float>(width - last_width) : 0.0F;
        float dy = flag_b.ToBool() ? static_cast<float>(height - last_height) : 0.0F;
        // Without a shift the control is not touched, so no needless Left, Top or Move call
        // reaches it.
        if (dx != 0 || dy != 0) {
          float left = control.Left();
          float top = control.Top();
          control.Move(left + dx, top + dy);
        }
        // The sizes are remembered even when a flag is off or nothing moved; otherwise the next
        // call would count this growth again.
        last_width = width;
        last_height = height;
      });
}

void MemoryUiServices::StreamCountSet(const std::shared_ptr<host::HostApp>& host) {
  // Counts the calls and leaves the number of streams alone.
  log().Call(
      "UIServices", "StreamCountSet", [&] { return TraceArgs{TraceArg(host.get())}; },
      [&] { ++stream_count_sets_; });
}

void MemoryUiServices::UpdateStreamCount(const std::shared_ptr<host::HostApp>& host, int16_t count,
                                         Variant& result) {
  log().Call(
      "UIServices", "UpdateStreamCount",
      [&] {
        return TraceArgs{TraceArg(host.get()), N(count), TraceValue(result)};
      },
      [&] {
        // The count is recorded but not applied to the host; `result` is always set to 0.
        Recent(stream_count_updates_).push_back(count);
        result = 0;
      });
}

bool MemoryUiServices::PrepareThermo(const std::shared_ptr<host::HostApp>& host) {
  return log().Call(
      "UIServices", "PrepareThermo", [&] { return TraceArgs{TraceArg(host.get())}; },
      [&] {
        // Counted before the answer is taken, so refused calls are included.
        ++prepare_thermo_calls_;
        return TakeOr(prepare_thermo_answers_, true);
      });
}

std::string MemoryUiServices::OpenFileDialog(host::FileDialogObject& dialog) {
  return log().Call(
      "UIServices", "OpenFileDialog", [&] { return TraceArgs{dialog.TraceName()}; },
      [&] {
        // The filter and the extension are read and recorded before an answer is chosen, so every
        // request leaves a record however it is answered.
        std::string filter = dialog.Filter();
        std::string ext = dialog.DefaultExt();
        Recent(file_dialogs_).emplace_back(filter, ext);
        // Queued answers come first and the asker is consulted only once they have run out. With
        // neither, the result is an empty text.
        if (file_dialog_answers_.empty() && file_dialog_asker_) {
          return file_dialog_asker_(filter, ext);
        }
        return TakeOr(file_dialog_answers_, std::string());
      });
}

void MemoryUiServices::LoadProblemFile(const std::shared_ptr<host::HostApp>& host,
                                       const std::string& name, int16_t stream) {
  log().Call(
      "UIServices", "LoadProblemFile",
      [&] {
        return TraceArgs{TraceArg(host.get()), TraceText(name), N(stream)};
      },
      [&] { Recent(problem_files_).emplace_back(name, stream); });
}

bool MemoryUiServices::GenerateCurves(const std::shared_ptr<host::HostApp>& host, int16_t stream,
                                      const std::string& curve_setting,
                                      const std::string& range_option,
                                      const std::string& grid_variables) {
  return log().Call(
      "UIServices", "GenerateCurves",
      [&] {
        return TraceArgs{TraceArg(host.get()), N(stream), TraceText(curve_setting),
                         TraceText(range_option), TraceText(grid_variables)};
      },
      [&] {
        // The request is recorded whether the answer turns out true or false.
        Recent(curve_requests_)
            .push_back(CurvesRequest{stream, curve_setting, range_option, grid_variables});
        return TakeOr(generate_curves_answers_, true);
      });
}

std::string MemoryUiServices::CaseLetter(int32_t case_number) {
  return log().Call(
      "UIServices", "CaseLetter", [&] { return TraceArgs{N(case_number)}; },
      [&] {
        // A letter set through SetCaseLetter wins, even for numbers outside 1 to 26. Otherwise
        // case 3 gives 'A' + 3 - 1, which is C, and case 27, having no single letter, gives "27".
        auto it = case_letters_.find(case_number);
        if (it != case_letters_.end()) return it->second;
        if (case_number >= 1 && case_number <= 26) {
          return std::string(1, static_cast<char>('A' + case_number - 1));
        }
        return std::to_string(case_number);
      });
}

bool MemoryUiServices::SelectCase(int32_t case_number, const std::shared_ptr<host::HostApp>& host) {
  return log().Call(
      "UIServices", "SelectCase",
      [&] {
        return TraceArgs{N(case_number), TraceArg(host.get())};
      },
      [&] {
        // A queued false leaves the current case unchanged.
        bool selected = TakeOr(select_case_answers_, true);
        if (selected) {
          // The change goes to the host these services belong to; the `host` argument is only
          // traced. The back pointer is weak because the host owns these services, and a strong
          // one would keep both alive forever. If the host is already gone, the answer is still
          // given.
          if (auto h = host_.lock()) h->set_current_case(case_number);
        }
        return selected;
      });
}

// ---------------------------------------------------------------------------------------------
// Navigator

MemoryNodeControls::MemoryNodeControls(std::shared_ptr<BoundaryLog> log, std::string key,
                                       int32_t preset)
    : Traced(std::move(log)), key_(std::move(key)), preset_(preset) {}

int32_t MemoryNodeControls::Count() {
  // The preset stands for controls the node has from the start, for which no scalars are held
  // here: a preset of 3 and two added scalars make 5.
  return log().Call("NodeControls(" + key_ + ")", "Count", {},
                    [&] { return preset_ + static_cast<int32_t>(added_.size()); });
}

void MemoryNodeControls::Add(const std::shared_ptr<host::Scalar>& scalar) {
  log().Call(
      "NodeControls(" + key_ + ")", "Add", [&] { return TraceArgs{TraceArg(scalar.get())}; },
      [&] {
        // The check sits inside the work closure, so the refusal passes through the log call, and
        // the count stays as it was.
        if (!scalar) {
          throw Error(ErrorCode::kInvalidArgument,
                      "NodeControls(" + key_ + ").Add: no scalar given");
        }
        added_.push_back(scalar);
      });
}

// Members are initialized in the order the class declares them. `controls_` reads `key_` because
// the parameter has already been moved from, so `key_` must be declared before it. The log is
// copied for the base class and moved only into `controls_`, its last user.
MemoryNavigatorNode::MemoryNavigatorNode(std::shared_ptr<BoundaryLog> log, std::string key,
                                         Variant index, int32_t preset_controls)
    : Traced(log),
      key_(std::move(key)),
      index_(std::move(index)),
      controls_(std::make_shared<MemoryNodeControls>(std::move(log), key_, preset_controls)) {}

host::Ref<host::NodeControls> MemoryNavigatorNode::Controls() {
  // The same controls object is handed out each time, so scalars added through one reference are
  // counted through another.
  return log().Call("NavigatorNode(" + key_ + ")", "Controls", {},
                    [&] { return std::static_pointer_cast<host::NodeControls>(controls_); });
}

Variant MemoryNavigatorNode::Index() {
  return log().Call("NavigatorNode(" + key_ + ")", "Index", {}, [&] { return index_; });
}

MemoryNavigatorNode& MemoryNavigatorNodes::AddNode(const std::string& key, Variant index,
                                                   int32_t preset_controls) {
  auto node =
      std::make_shared<MemoryNavigatorNode>(shared_log(), key, std::move(index), preset_controls);
  // Keys are case-folded, so adding "Page" after "page" replaces the node. The returned reference
  // relies on the map's shared pointer; once a node is replaced, it lives on only if someone else
  // holds it.
  nodes_[FoldCase(key)] = node;
  return *node;
}

// Looks a node up without writing to the trace, unlike Item. The pointer is not owning and is null
// for an unknown key.
MemoryNavigatorNode* MemoryNavigatorNodes::node(const std::string& key) const {
  auto it = nodes_.find(FoldCase(key));
  return it == nodes_.end() ? nullptr : it->second.get();
}

host::Ref<host::NavigatorNode> MemoryNavigatorNodes::Item(const std::string& key) {
  return log().Call(
      "NavigatorNodes", "Item", [&] { return TraceArgs{TraceText(key)}; },
      [&] {
        auto it = nodes_.find(FoldCase(key));
        // An unknown key gives an empty reference and no error, so the caller has to test what it
        // gets.
        return std::static_pointer_cast<host::NavigatorNode>(it == nodes_.end() ? nullptr
                                                                                : it->second);
      });
}

MemoryNavigator::MemoryNavigator(std::shared_ptr<BoundaryLog> log) : Traced(std::move(log)) {}

std::optional<bool> MemoryNavigator::tab_status(const std::string& page, const std::string& tab,
                                                int32_t index) const {
  // nullopt means that no status was ever set for this place, which is not the same as a status of
  // false.
  const bool* status = statuses_.Find(page, tab, index);
  if (status == nullptr) return std::nullopt;
  return *status;
}

MemoryNavigatorNode& MemoryNavigator::AddNode(const std::string& key, Variant index,
                                              int32_t preset_controls) {
  // The collection is made by the first AddNode, so a navigator without nodes hands out an empty
  // reference from GetNodes.
  if (!nodes_) nodes_ = std::make_shared<MemoryNavigatorNodes>(shared_log());
  return nodes_->AddNode(key, std::move(index), preset_controls);
}

void MemoryNavigator::SetTabStatus(const std::string& page, const std::string& tab,
                                   int32_t tab_index, bool complete) {
  log().Call(
      "Navigator", "SetTabStatus",
      [&] {
        // ReadCaseReport reads these arguments back by position and expects exactly four, so a
        // change here needs the same change there.
        return TraceArgs{TraceText(page), TraceText(tab), N(tab_index), TraceBool(complete)};
      },
      [&] {
        // Two records are kept: the table holds the last status for each place and answers
        // tab_status, while the list keeps the calls in order.
        statuses_.At(page, tab, tab_index) = complete;
        Recent(tab_status_calls_).push_back(TabStatusCall{page, tab, tab_index, complete});
      });
}

void MemoryNavigator::ReloadFormNavigator(int16_t stream_count) {
  log().Call(
      "Navigator", "ReloadFormNavigator", [&] { return TraceArgs{N(stream_count)}; },
      [&] { Recent(reloads_).push_back(stream_count); });
}

host::Ref<host::NavigatorNodes> MemoryNavigator::GetNodes() {
  // Empty until AddNode has been called at least once.
  return log().Call("Navigator", "GetNodes", {},
                    [&] { return std::static_pointer_cast<host::NavigatorNodes>(nodes_); });
}

// ---------------------------------------------------------------------------------------------
// Service and properties manager

Variant MemoryService::StartUpMode() {
  return log().Call("Service", "StartUpMode", {}, [&] { return start_up_mode_; });
}

Variant MemoryService::EnableRunButton() {
  return log().Call("Service", "EnableRunButton", {}, [&] { return enable_run_button_; });
}

void MemoryPropertiesManager::SetStream(int16_t stream) {
  log().Call(
      "PropertiesManager", "SetStream", [&] { return TraceArgs{N(stream)}; },
      [&] { stream_ = stream; });
}

void MemoryPropertiesManager::CreateTPObj(std::shared_ptr<host::HostObject>& package_object,
                                          const std::shared_ptr<host::HostApp>& host,
                                          const std::string& file_name,
                                          const Variant& open_browser) {
  log().Call(
      "PropertiesManager", "CreateTPObj",
      [&] {
        return TraceArgs{TraceArg(package_object.get()), TraceArg(host.get()), TraceText(file_name),
                         TraceValue(open_browser)};
      },
      [&] {
        // The browser request is noted on its own, whether or not an object is created below. An
        // Empty flag means no browser and is never converted.
        if (!open_browser.IsEmpty() && open_browser.ToBool()) {
          Recent(browser_opens_).push_back(file_name);
        }
        // `package_object` is both input and output: an object passed in is kept, and only an
        // empty one is filled. With create_leaves_empty_ set it stays empty without an error,
        // which lets a caller's handling of that result be exercised. `created_` counts only
        // objects really made.
        if (!package_object && !create_leaves_empty_) {
          package_object = std::make_shared<MemoryPackageObject>(file_name);
          ++created_;
        }
      });
}

void MemoryPropertiesManager::LoadList(const std::shared_ptr<host::HostObject>& package_object,
                                       const std::shared_ptr<host::HostApp>& host,
                                       const std::string& file_name) {
  log().Call(
      "PropertiesManager", "LoadList",
      [&] {
        return TraceArgs{TraceArg(package_object.get()), TraceArg(host.get()),
                         TraceText(file_name)};
      },
      [&] {
        // Recorded before the lists are installed, so the attempt stays on record even if
        // InstallPackageLists throws.
        Recent(loaded_lists_).push_back(file_name);
        InstallPackageLists(host, file_name);
      });
}

void MemoryPropertiesManager::PutMyTPCompMultiStream(
    const std::shared_ptr<host::HostObject>& package_object,
    const std::shared_ptr<host::HostApp>& host, const std::string& name, int16_t stream) {
  log().Call(
      "PropertiesManager", "PutMyTPCompMultiStream",
      [&] {
        return TraceArgs{TraceArg(package_object.get()), TraceArg(host.get()), TraceText(name),
                         N(stream)};
      },
      [&] { Recent(component_puts_).emplace_back(name, stream); });
}

void MemoryPropertiesManager::PutMyTPDatabanks(
    const std::shared_ptr<host::HostObject>& package_object, int32_t count,
    const std::vector<std::string>& list) {
  auto args = [&] {
    TraceArgs out = {TraceArg(package_object.get()), N(count)};
    // The whole list is traced, not just the first `count` entries, so a count that does not match
    // can be seen in the trace.
    for (const std::string& s : list) out.push_back(TraceText(s));
    return out;
  };
  log().Call("PropertiesManager", "PutMyTPDatabanks", args, [&] {
    // This guards the iterator arithmetic below, which would run outside the list. With three
    // databanks a count of 2 stores the first two, while 4 or -1 is refused and nothing is
    // recorded.
    if (count < 0 || static_cast<size_t>(count) > list.size()) {
      throw Error(ErrorCode::kInvalidArgument, "PropertiesManager.PutMyTPDatabanks: count " +
                                                   N(count) + " but " + N(list.size()) +
                                                   " databanks given");
    }
    Recent(databank_puts_).emplace_back(list.begin(), list.begin() + count);
  });
}

// ---------------------------------------------------------------------------------------------
// MemoryHost

std::shared_ptr<MemoryHost> MemoryHost::Create(std::shared_ptr<BoundaryLog> log) {
  // A missing log is replaced at once, because the host and all its parts share this one.
  if (!log) log = std::make_shared<BoundaryLog>();
  auto host = std::make_shared<MemoryHost>(log);
  // The UI services need a weak pointer to the host, and that can be made only when a shared
  // pointer already owns it. The constructor therefore cannot do this step, and a host made
  // without Create has no UI services set by this code.
  host->ui_ = std::make_shared<MemoryUiServices>(log, host);
  return host;
}

// Every part receives the same log, so calls on the host, its collections and its managers end up
// in one trace. The log is copied each time and never moved, since each later initializer still
// needs it.
MemoryHost::MemoryHost(std::shared_ptr<BoundaryLog> log)
    : Traced(log),
      inputs_(
          std::make_shared<MemoryVariableCollection>(log, "InputVariables", VariableKind::kInput)),
      results_(std::make_shared<MemoryVariableCollection>(log, "ResultVariables",
                                                          VariableKind::kResult)),
      globals_(std::make_shared<MemoryVariableCollection>(log, "GlobalVariables",
                                                          VariableKind::kGlobal)),
      temporaries_(std::make_shared<MemoryTemporaryCollection>(log)),
      scalars_(std::make_shared<MemoryScalarCollection>(log, ScalarKind::kInput)),
      result_scalars_(std::make_shared<MemoryScalarCollection>(log, ScalarKind::kResult)),
      navigator_(std::make_shared<MemoryNavigator>(log)),
      service_(std::make_shared<MemoryService>(log)),
      properties_manager_(std::make_shared<MemoryPropertiesManager>(log)),
      thermo_infos_(std::make_shared<MemoryThermoInfos>(log)) {}

MemoryScalar& MemoryHost::AddScalar(const std::string& name, Variant value) {
  auto s = std::make_shared<MemoryScalar>(shared_log(), name, ScalarKind::kInput, std::move(value));
  // Put hands back the item that held the name before, if there was one. It is marked as removed
  // because a caller may still hold a shared pointer to it after the collection has let it go.
  if (auto old = scalars_->scalars().Put(s)) old->MarkRemoved();
  return *s;
}

MemoryScalar& MemoryHost::AddResultScalar(const std::string& name, Variant value) {
  auto s =
      std::make_shared<MemoryScalar>(shared_log(), name, ScalarKind::kResult, std::move(value));
  if (auto old = result_scalars_->scalars().Put(s)) old->MarkRemoved();
  return *s;
}

// The kind comes from the collection, so a variable cannot be filed under a kind other than its
// collection's. The returned reference stays good while the collection holds the variable; adding
// the same name again replaces it.
MemoryVariable& MemoryHost::AddVariable(MemoryVariableCollection& to, const std::string& name,
                                        Shape shape) {
  auto v = std::make_shared<MemoryVariable>(shared_log(), name, to.kind(), shape);
  if (auto old = to.variables().Put(v)) old->MarkRemoved();
  return *v;
}

MemoryVariable& MemoryHost::AddInputVariable(const std::string& name, Shape shape) {
  return AddVariable(*inputs_, name, shape);
}

MemoryVariable& MemoryHost::AddResultVariable(const std::string& name, Shape shape) {
  return AddVariable(*results_, name, shape);
}

MemoryVariable& MemoryHost::AddGlobalVariable(const std::string& name, Shape shape) {
  return AddVariable(*globals_, name, shape);
}

MemoryVariable& MemoryHost::AddTemporaryVariable(const std::string& name, Shape shape) {
  // Temporaries live in a collection of a different type that AddVariable does not accept, so the
  // kind is given here. Replacing works the same way.
  auto v = std::make_shared<MemoryVariable>(shared_log(), name, VariableKind::kTemporary, shape);
  if (auto old = temporaries_->variables().Put(v)) old->MarkRemoved();
  return *v;
}

namespace {
// Taking the item out returns the collection's pointer, which keeps the item alive long enough to
// be marked. An unknown name gives false and changes nothing.
template <class Map>
bool TakeAndMark(Map& map, const std::string& name) {
  auto old = map.Take(name);
  if (!old) return false;
  old->MarkRemoved();
  return true;
}

// The pointer passed in is usually a temporary from one of the Find methods. The reference
// returned therefore depends on the collection still holding the item, and must not be kept across
// a removal or replacement.
template <class T>
T& Required(const std::shared_ptr<T>& item, const char* what, const std::string& name) {
  if (!item) throw Error(ErrorCode::kNotFound, std::string("the case has no ") + what + " " + name);
  return *item;
}
}  // namespace

// The Remove methods work without a trace entry and tell whether the name was there. They differ
// only in the collection they act on.
bool MemoryHost::RemoveScalar(const std::string& name) {
  return TakeAndMark(scalars_->scalars(), name);
}
bool MemoryHost::RemoveResultScalar(const std::string& name) {
  return TakeAndMark(result_scalars_->scalars(), name);
}
bool MemoryHost::RemoveInputVariable(const std::string& name) {
  return TakeAndMark(inputs_->variables(), name);
}
bool MemoryHost::RemoveResultVariable(const std::string& name) {
  return TakeAndMark(results_->variables(), name);
}
bool MemoryHost::RemoveGlobalVariable(const std::string& name) {
  return TakeAndMark(globals_->variables(), name);
}
bool MemoryHost::RemoveTemporaryVariable(const std::string& name) {
  return TakeAndMark(temporaries_->variables(), name);
}

// The Find methods return an empty pointer for an unknown name. Use them where absence is a normal
// outcome, and the lower-case accessors below where it is an error.
std::shared_ptr<MemoryScalar> MemoryHost::FindScalar(const std::string& name) const {
  return scalars_->scalars().Find(name);
}
std::shared_ptr<MemoryScalar> MemoryHost::FindResultScalar(const std::string& name) const {
  return result_scalars_->scalars().Find(name);
}
std::shared_ptr<MemoryVariable> MemoryHost::FindInput(const std::string& name) const {
  return inputs_->variables().Find(name);
}
std::shared_ptr<MemoryVariable> MemoryHost::FindResult(const std::string& name) const {
  return results_->variables().Find(name);
}
std::shared_ptr<MemoryVariable> MemoryHost::FindGlobal(const std::string& name) const {
  return globals_->variables().Find(name);
}
std::shared_ptr<MemoryVariable> MemoryHost::FindTemporary(const std::string& name) const {
  return temporaries_->variables().Find(name);
}

MemoryScalar& MemoryHost::scalar(const std::string& name) const {
  return Required(FindScalar(name), "scalar", name);
}
MemoryScalar& MemoryHost::result_scalar(const std::string& name) const {
  return Required(FindResultScalar(name), "result scalar", name);
}
MemoryVariable& MemoryHost::input(const std::string& name) const {
  // An unknown name throws kNotFound, for example "the case has no input variable Fin_Height".
  return Required(FindInput(name), "input variable", name);
}
MemoryVariable& MemoryHost::result(const std::string& name) const {
  return Required(FindResult(name), "result variable", name);
}
MemoryVariable& MemoryHost::global(const std::string& name) const {
  return Required(FindGlobal(name), "global variable", name);
}
MemoryVariable& MemoryHost::temporary(const std::string& name) const {
  return Required(FindTemporary(name), "temporary variable", name);
}

bool MemoryHost::stream_has_own_properties(int16_t stream) const {
  // A stream without an entry counts as having no properties of its own. Looking it up with find
  // keeps the question from adding an entry.
  auto it = own_properties_.find(stream);
  return it != own_properties_.end() && it->second;
}

void MemoryHost::set_stream_has_own_properties(int16_t stream, bool own) {
  // Sets the same entry as SetStreamHasOwnProperties, but without a trace line or a check of the
  // stream number.
  own_properties_[stream] = own;
}

std::shared_ptr<host::HostObject> MemoryHost::properties_object(int16_t stream) const {
  auto it = properties_objects_.find(stream);
  // A stream with no entry and a stream whose object was set to null look the same to the caller.
  return it == properties_objects_.end() ? nullptr : it->second;
}

void MemoryHost::set_properties_object(int16_t stream, std::shared_ptr<host::HostObject> object) {
  properties_objects_[stream] = std::move(object);
}

std::optional<Variant> MemoryHost::page_status(const std::string& page, const std::string& tab,
                                               int32_t index) const {
  // Returns the flag as it was stored, without turning it into a bool. nullopt means nothing was
  // set, in which case GetPageStatus would answer with its default.
  const Variant* flag = page_statuses_.Find(page, tab, index);
  if (flag == nullptr) return std::nullopt;
  return *flag;
}

std::optional<Variant> MemoryHost::page_hidden(const std::string& page, const std::string& tab,
                                               int32_t index) const {
  const Variant* flag = page_hidden_.Find(page, tab, index);
  if (flag == nullptr) return std::nullopt;
  return *flag;
}

void MemoryHost::SetPageStatusForTesting(const std::string& page, const std::string& tab,
                                         int32_t index, Variant flag) {
  // Applies the same rule as the traced SetPageStatus, so a test cannot store a value that a
  // module could not have stored.
  CheckFlag(flag, "page status of " + page);
  page_statuses_.At(page, tab, index) = std::move(flag);
}

void MemoryHost::CheckStream(int16_t stream, const char* member) const {
  // Streams count from 1, so 0 and negative numbers are refused. There is no comparison with the
  // current number of streams: with two streams set, stream 5 still passes.
  if (stream < 1) {
    throw Error(ErrorCode::kInvalidArgument,
                std::string("Host.") + member + ": stream " + N(stream) + " is not a stream");
  }
}

// --- interface ---

std::string MemoryHost::ApplicationName() {
  return log().Call("Host", "ApplicationName", {}, [&] { return application_name_; });
}

int16_t MemoryHost::NumberOfStreams() {
  return log().Call("Host", "NumberOfStreams", {}, [&] { return number_of_streams_; });
}

void MemoryHost::SetNumberOfStreams(int16_t count) {
  log().Call(
      "Host", "SetNumberOfStreams", [&] { return TraceArgs{N(count)}; },
      [&] {
        // Zero streams are allowed. A negative count is refused before the stored number or any
        // variable changes.
        if (count < 0) {
          throw Error(ErrorCode::kInvalidArgument,
                      "Host.SetNumberOfStreams: " + N(count) + " streams is negative");
        }
        number_of_streams_ = count;
        // Has to follow the assignment, because FitStreamItems reads the new count from the
        // member.
        FitStreamItems();
      });
}

void MemoryHost::FitStreamItems() {
  // The lambda is generic so that it takes the map of each collection whatever its type. All four
  // kinds of variable are fitted; scalars are not touched.
  auto fit = [&](const auto& map) {
    for (const auto& [key, v] : map.items()) v->FitToStreams(number_of_streams_);
  };
  fit(inputs_->variables());
  fit(results_->variables());
  fit(globals_->variables());
  fit(temporaries_->variables());
}

int32_t MemoryHost::CurrentCase() {
  return log().Call("Host", "CurrentCase", {}, [&] { return current_case_; });
}

Variant MemoryHost::MessageContext() {
  return log().Call("Host", "MessageContext", {}, [&] { return message_context_; });
}

void MemoryHost::SendCommand(const std::string& command) {
  log().Call(
      "Host", "SendCommand", [&] { return TraceArgs{TraceText(command)}; },
      [&] { Recent(commands_).push_back(command); });
}

void MemoryHost::SetPageStatus(const std::string& page, const std::string& tab, int32_t index,
                               const Variant& flag) {
  log().Call(
      "Host", "SetPageStatus",
      [&] {
        // ReadCaseReport takes the page, tab, index and flag from these positions; keep their
        // number and order.
        return TraceArgs{TraceText(page), TraceText(tab), N(index), TraceValue(flag)};
      },
      [&] {
        // Checking first means a refused flag leaves the stored status as it was.
        CheckFlag(flag, "Host.SetPageStatus");
        page_statuses_.At(page, tab, index) = flag;
      });
}

bool MemoryHost::GetPageStatus(const std::string& page, const std::string& tab, int32_t index) {
  return log().Call(
      "Host", "GetPageStatus",
      [&] {
        return TraceArgs{TraceText(page), TraceText(tab), N(index)};
      },
      [&] {
        const Variant* flag = page_statuses_.Find(page, tab, index);
        // A place that was never set answers with the default, not with false. The lookup must
        // match page, tab and index together.
        if (flag == nullptr) return page_status_default_;
        return flag->ToBool();
      });
}

void MemoryHost::SetPageHidden(const std::string& page, const std::string& tab, int32_t index,
                               const Variant& flag) {
  log().Call(
      "Host", "SetPageHidden",
      [&] {
        return TraceArgs{TraceText(page), TraceText(tab), N(index), TraceValue(flag)};
      },
      [&] {
        CheckFlag(flag, "Host.SetPageHidden");
        // Hiding has a table of its own, so hiding a page does not alter its status, and showing
        // it again brings nothing back that was lost.
        page_hidden_.At(page, tab, index) = flag;
      });
}

bool MemoryHost::StreamHasOwnProperties(int16_t stream) {
  return log().Call(
      "Host", "StreamHasOwnProperties", [&] { return TraceArgs{N(stream)}; },
      [&] {
        // The check belongs to the interface call only; the lower-case accessor answers false for
        // stream 0, where this one throws.
        CheckStream(stream, "StreamHasOwnProperties");
        return stream_has_own_properties(stream);
      });
}

void MemoryHost::SetStreamHasOwnProperties(int16_t stream, bool own) {
  log().Call(
      "Host", "SetStreamHasOwnProperties",
      [&] {
        return TraceArgs{N(stream), TraceBool(own)};
      },
      [&] {
        CheckStream(stream, "SetStreamHasOwnProperties");
        own_properties_[stream] = own;
      });
}

Variant MemoryHost::ChangeTracking() {
  return log().Call("Host", "ChangeTracking", {}, [&] { return change_tracking_; });
}

void MemoryHost::SetChangeTracking(const Variant& value) {
  log().Call(
      "Host", "SetChangeTracking", [&] { return TraceArgs{TraceValue(value)}; },
      [&] { change_tracking_ = value; });
}

bool MemoryHost::LoadPropertiesFile(const std::shared_ptr<host::Variable>& file_name,
                                    int16_t stream) {
  return log().Call(
      "Host", "LoadPropertiesFile",
      [&] {
        return TraceArgs{TraceArg(file_name.get()), N(stream)};
      },
      [&] {
        // Must come first, since the name of the variable is needed for the record further down.
        if (!file_name) {
          throw Error(ErrorCode::kInvalidArgument,
                      "Host.LoadPropertiesFile: no file-name variable");
        }
        CheckStream(stream, "LoadPropertiesFile");
        std::string text;
        // The file name can be read only from a variable of this in-memory kind that has an
        // element for the stream. Otherwise the text stays empty, and the load is still recorded
        // and answered.
        if (auto* v = dynamic_cast<MemoryVariable*>(file_name.get());
            v != nullptr && stream <= v->element_count()) {
          // A selected page the variable does not have falls back to page 1: with page 3 selected
          // and 2 pages present, page 1 is read.
          const int32_t page = v->selected_page() <= v->pages() ? v->selected_page() : 1;
          text = v->item(stream, page).ToText();
          if (text.empty()) {
            // Without a file name of its own, the stream gets one from NameLoadedFor, asked with a
            // key such as TolvaProperties2 for stream 2. A name found is written back to the
            // element it was read from, so the module sees which file was used.
            text = NameLoadedFor("TolvaProperties" + N(stream));
            if (!text.empty()) v->set_item(stream, page, Variant(text));
          }
        }
        Recent(properties_loads_)
            .push_back(PropertiesLoad{file_name->TraceName(), text, stream, ""});
        // Both load methods draw from this one queue, so a prepared answer goes to whichever is
        // called next.
        return TakeOr(load_properties_answers_, true);
      });
}

bool MemoryHost::LoadPropertiesFileForSide(const std::shared_ptr<host::Scalar>& file_name,
                                           int16_t stream, const std::string& side_suffix) {
  return log().Call(
      "Host", "LoadPropertiesFileForSide",
      [&] {
        return TraceArgs{TraceArg(file_name.get()), N(stream), TraceText(side_suffix)};
      },
      [&] {
        if (!file_name) {
          throw Error(ErrorCode::kInvalidArgument,
                      "Host.LoadPropertiesFileForSide: no file-name scalar");
        }
        std::string text;
        // A scalar holds a single value, so there is no page or element to choose. The key is
        // built from the side suffix where the method above uses the stream number, and here the
        // stream is only recorded.
        if (auto* s = dynamic_cast<MemoryScalar*>(file_name.get())) {
          text = s->value().ToText();
          if (text.empty()) {
            text = NameLoadedFor("TolvaProperties" + side_suffix);
            if (!text.empty()) s->set_value(Variant(text));
          }
        }
        Recent(properties_loads_)
            .push_back(PropertiesLoad{file_name->TraceName(), text, stream, side_suffix});
        return TakeOr(load_properties_answers_, true);
      });
}

void MemoryHost::ComponentsChanged(int16_t stream) {
  log().Call(
      "Host", "ComponentsChanged", [&] { return TraceArgs{N(stream)}; },
      [&] { Recent(components_changed_).push_back(stream); });
}

host::Ref<host::HostObject> MemoryHost::PropertiesObject(int16_t stream) {
  return log().Call(
      "Host", "PropertiesObject", [&] { return TraceArgs{N(stream)}; },
      [&] {
        CheckStream(stream, "PropertiesObject");
        // An empty reference means that no object has been set for this stream.
        return properties_object(stream);
      });
}

void MemoryHost::SetPropertiesObject(int16_t stream, const std::shared_ptr<host::HostObject>& obj) {
  log().Call(
      "Host", "SetPropertiesObject",
      [&] {
        return TraceArgs{N(stream), TraceArg(obj.get())};
      },
      [&] {
        CheckStream(stream, "SetPropertiesObject");
        // Passing null clears the object for the stream; the entry stays, but reads as if there
        // were none.
        properties_objects_[stream] = obj;
      });
}

host::Ref<host::PropertiesManagerApi> MemoryHost::PropertiesManager() {
  return log().Call("Host", "PropertiesManager", {}, [&] {
    // This cast, like those in the other getters, shares ownership with the host, so a caller that
    // keeps the reference keeps the part alive. Repeated calls give the same object, and changes
    // made through it are seen by the host.
    return std::static_pointer_cast<host::PropertiesManagerApi>(properties_manager_);
  });
}

host::Ref<host::ThermoInfoCollection> MemoryHost::ThermoInfos() {
  return log().Call("Host", "ThermoInfos", {}, [&] {
    return std::static_pointer_cast<host::ThermoInfoCollection>(thermo_infos_);
  });
}

// True when every named input variable has at least one filled value in its selected stream. An
// empty list of names, or one of empty names only, gives true. An unknown variable gives false,
// where SetVariablesActive would throw.
bool MemoryHost::HasValues(const host::NameArgs& names) {
  return log().Call(
      "Host", "HasValues", [&] { return NameArgTexts(names); },
      [&] {
        for (const std::string& name : names) {
          if (name.empty()) continue;
          auto v = FindInput(name);
          if (!v) return false;
          int32_t page = v->selected_page();
          // A selected page that does not exist holds no values, so the answer is false.
          if (page > v->pages()) return false;
          // The stream is the selected page and, on a variable with a column per stream, the
          // selected column: other streams' values do not count.
          int32_t first = 1;
          int32_t last = v->element_count();
          if (v->columns() > 1) {
            const int32_t column = v->selected_column();
            if (column < 1 || column > v->columns()) return false;
            // Elements are numbered column by column from 1. With 4 rows and column 2 selected,
            // `first` is (2 - 1) * 4 + 1 = 5 and `last` is at most 2 * 4 = 8. The last column is
            // not cut off, so it runs to the end of the elements.
            first = (column - 1) * v->rows() + 1;
            if (column < v->columns()) last = std::min(last, column * v->rows());
          }
          bool any = false;
          // Stops at the first filled value. If the column starts beyond the last element, the
          // loop never runs and the variable counts as empty.
          for (int32_t i = first; i <= last && !any; ++i) {
            any = !v->item(i, page).IsEmptyText();
          }
          if (!any) return false;
        }
        return true;
      });
}

void MemoryHost::SetVariablesActive(int32_t active, const host::NameArgs& names) {
  auto args = [&] {
    TraceArgs out = NameArgTexts(names);
    // The flag goes in front of the names because the trace follows the order of the parameters,
    // and ReadCaseReport takes the first argument as the flag and the rest as names.
    out.insert(out.begin(), N(active));
    return out;
  };
  log().Call("Host", "SetVariablesActive", args, [&] {
    // Look every name up first so that an unknown one changes nothing.
    std::vector<std::shared_ptr<MemoryVariable>> found;
    for (const std::string& name : names) {
      if (name.empty()) continue;
      auto v = FindInput(name);
      if (!v) {
        throw Error(ErrorCode::kNotFound, "Host.SetVariablesActive: no input variable " + name);
      }
      found.push_back(std::move(v));
    }
    // Any number other than 0 switches the variables on, so -1 and 1 mean the same. A name given
    // twice is simply set twice to the same state.
    for (auto& v : found) v->set_active(active != 0);
  });
}

host::Ref<host::VariableCollection> MemoryHost::InputVariables() {
  return log().Call("Host", "InputVariables", {},
                    [&] { return std::static_pointer_cast<host::VariableCollection>(inputs_); });
}

host::Ref<host::VariableCollection> MemoryHost::ResultVariables() {
  return log().Call("Host", "ResultVariables", {},
                    [&] { return std::static_pointer_cast<host::VariableCollection>(results_); });
}

host::Ref<host::VariableCollection> MemoryHost::GlobalVariables() {
  return log().Call("Host", "GlobalVariables", {},
                    [&] { return std::static_pointer_cast<host::VariableCollection>(globals_); });
}

host::Ref<host::TemporaryVariableCollection> MemoryHost::TemporaryVariables() {
  return log().Call("Host", "TemporaryVariables", {}, [&] {
    return std::static_pointer_cast<host::TemporaryVariableCollection>(temporaries_);
  });
}

host::Ref<host::ScalarCollection> MemoryHost::Scalars() {
  return log().Call("Host", "Scalars", {},
                    [&] { return std::static_pointer_cast<host::ScalarCollection>(scalars_); });
}

host::Ref<host::ScalarCollection> MemoryHost::ResultScalars() {
  return log().Call("Host", "ResultScalars", {}, [&] {
    return std::static_pointer_cast<host::ScalarCollection>(result_scalars_);
  });
}

host::Ref<host::UiServices> MemoryHost::UIServices() {
  return log().Call("Host", "UIServices", {},
                    [&] { return std::static_pointer_cast<host::UiServices>(ui_); });
}

host::Ref<host::Navigator> MemoryHost::FormNavigator() {
  return log().Call("Host", "FormNavigator", {},
                    [&] { return std::static_pointer_cast<host::Navigator>(navigator_); });
}

host::Ref<host::Service> MemoryHost::QELService() {
  return log().Call("Host", "QELService", {},
                    [&] { return std::static_pointer_cast<host::Service>(service_); });
}

}  // namespace platefin::memory
