#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platefin/host/memory/memory_thermo.h"
#include "platefin/host/memory/trace.h"
#include "platefin/host/outside_objects.h"
#include "platefin/host/platform.h"

namespace platefin::memory {

// A message box the module showed and the answer it got.
struct ShownMessageBox {
  host::MsgBoxRequest request;
  host::MsgBoxResult answer;
};

// The Names list handed to the list filler and the Kelm search.
class MemoryNameList : public host::NameList, public Traced {
 public:
  MemoryNameList(std::shared_ptr<BoundaryLog> log, std::string owner);
  std::vector<std::string>& names() { return names_; }
  const std::vector<std::string>& names() const { return names_; }

  std::string TraceName() const override { return TraceObject("NameList", owner_); }
  void Add(const std::string& name) override;
  int32_t Count() override;

 private:
  std::string owner_;
  std::vector<std::string> names_;
};

// What the scripted outside objects do when they run.
struct ListFillerScript {
  bool clears_names = false;  // Run empties Names (the count test then fails)
};

struct KelmSearchScript {
  // Rows the user "chooses": each row gives the values for the named variables in the order
  // of Names (symbol, composition, type); they are appended after the filled rows of the
  // first named variable, in the column of the stream.
  std::vector<std::vector<Variant>> rows;
  bool clears_names = false;
};

struct FinderScript {
  int16_t show_result = 0;  // 1 = accepted
  std::vector<std::string> components;
  std::vector<std::string> databanks;
};

struct RecapDialogScript {
  int16_t result = 1;  // 1 = accepted
  // When set, Show writes these names into the recap variable (items 1..n, the rest emptied).
  std::optional<std::vector<std::string>> chosen;
};

class MemoryComponentListFiller : public host::ComponentListFiller, public Traced {
 public:
  MemoryComponentListFiller(std::shared_ptr<BoundaryLog> log, int32_t serial,
                            ListFillerScript script);
  MemoryNameList& names() { return *names_; }
  bool ran() const { return ran_; }
  int32_t attach_flag() const { return attach_flag_; }

  std::string TraceName() const override;
  host::Ref<host::NameList> Names() override;
  void Attach(const std::shared_ptr<host::HostApp>& host, int32_t flag) override;
  void Run() override;

 private:
  std::string target_;
  ListFillerScript script_;
  std::shared_ptr<MemoryNameList> names_;
  std::shared_ptr<host::HostApp> host_;
  int32_t attach_flag_ = 0;
  bool ran_ = false;
};

class MemoryKelmComponentSearch : public host::KelmComponentSearch, public Traced {
 public:
  MemoryKelmComponentSearch(std::shared_ptr<BoundaryLog> log, int32_t serial,
                            KelmSearchScript script);
  MemoryNameList& names() { return *names_; }
  int16_t stream() const { return stream_; }
  bool other_stream() const { return other_stream_; }
  bool ran() const { return ran_; }

  std::string TraceName() const override;
  host::Ref<host::NameList> Names() override;
  void SetStream(int16_t stream) override;
  void Attach(const std::shared_ptr<host::HostApp>& host, bool other_stream) override;
  // Writes the scripted rows into the named variables of the attached host (untraced: the
  // search is the host family's own code). Without Attach it fails with kInvalidState.
  void Run() override;

 private:
  std::string target_;
  KelmSearchScript script_;
  std::shared_ptr<MemoryNameList> names_;
  std::shared_ptr<host::HostApp> host_;
  int16_t stream_ = 1;
  bool other_stream_ = false;
  bool ran_ = false;
};

class MemoryComponentFinder : public host::ComponentFinder, public Traced {
 public:
  MemoryComponentFinder(std::shared_ptr<BoundaryLog> log, int32_t serial, FinderScript script);
  const std::shared_ptr<host::HostObject>& package_object() const { return package_object_; }
  const std::string& mode() const { return mode_; }

  std::string TraceName() const override;
  void SetPackageObject(const std::shared_ptr<host::HostObject>& package_object) override;
  void SetMode(const std::string& mode) override;
  int16_t Show() override;
  void GetComponents(int32_t& count, std::vector<std::string>& names) override;
  void GetDatabanks(int32_t& count, std::vector<std::string>& list) override;

 private:
  std::string target_;
  FinderScript script_;
  std::shared_ptr<host::HostObject> package_object_;
  std::string mode_;
};

class MemoryRecapVariablesDialog : public host::RecapVariablesDialog, public Traced {
 public:
  MemoryRecapVariablesDialog(std::shared_ptr<BoundaryLog> log, int32_t serial,
                             RecapDialogScript script);
  bool shown() const { return shown_; }

  std::string TraceName() const override;
  void Show(const std::shared_ptr<host::HostApp>& host,
            const std::shared_ptr<host::Variable>& recap_variables) override;
  int16_t Result() override;

 private:
  std::string target_;
  RecapDialogScript script_;
  bool shown_ = false;
};

// The desktop platform of the stand-in: message boxes answered from a queue, the mouse pointer,
// a machine registry, a set of files and the outside objects, all traced through the same
// BoundaryLog as the host. ControlCall counts, records and fails control-kit calls there too.
class ScriptedPlatform : public host::Platform, public Traced {
 public:
  explicit ScriptedPlatform(std::shared_ptr<BoundaryLog> log);

  // --- Scripting ---
  // Answers for OK/Cancel boxes, one per box in order; when the queue is empty a box answers OK.
  // A box with only an OK button answers OK and takes no answer from the queue.
  void QueueMsgBoxAnswer(host::MsgBoxResult answer) { msgbox_answers_.push_back(answer); }
  // Someone to ask when no queued answer is left (an interactive host shows the box and waits
  // for its user); a box with only an OK button is asked too, and answers OK whatever it says.
  // Without one the defaults above hold.
  using MsgBoxAsker = std::function<host::MsgBoxResult(const host::MsgBoxRequest&)>;
  void set_msgbox_asker(MsgBoxAsker asker) { msgbox_asker_ = std::move(asker); }
  // A registry value below the local-machine root; `reported_size` defaults to the size of the
  // text with its terminating zero.
  void SetRegistryValue(const std::string& key_path, const std::string& value_name,
                        std::string data, std::optional<int32_t> reported_size = std::nullopt);
  // Files that exist (matched regardless of letter case, as on the desktop platform).
  void AddFile(const std::string& path);
  void RemoveFile(const std::string& path);
  // Behaviour of the next objects created (kept until changed).
  void set_list_filler_script(ListFillerScript s) { filler_script_ = std::move(s); }
  void set_kelm_search_script(KelmSearchScript s) { kelm_script_ = std::move(s); }
  void set_finder_script(FinderScript s) { finder_script_ = std::move(s); }
  void set_recap_dialog_script(RecapDialogScript s) { recap_script_ = std::move(s); }
  // Hypothetical components whose Load fails, for the thermo components created from now on.
  void set_failing_component_loads(std::vector<int32_t> identifiers) {
    failing_component_loads_ = std::move(identifiers);
  }

  // --- Reading what happened ---
  const std::vector<ShownMessageBox>& message_boxes() const { return message_boxes_; }
  // Every LoadFormFailed heard of: "FORM: Code: message" (not a boundary call, so not traced).
  const std::vector<std::string>& load_failures() const { return load_failures_; }
  void ClearMessageBoxes() { message_boxes_.clear(); }
  int16_t mouse_pointer() const { return pointer_; }
  const std::vector<int16_t>& pointer_history() const { return pointer_history_; }
  // Keys opened and not yet closed.
  size_t open_registry_keys() const { return open_keys_.size(); }
  const std::vector<std::shared_ptr<MemoryComponentListFiller>>& list_fillers() const {
    return fillers_;
  }
  const std::vector<std::shared_ptr<MemoryKelmComponentSearch>>& kelm_searches() const {
    return kelm_searches_;
  }
  const std::vector<std::shared_ptr<MemoryThermoComponent>>& thermo_components() const {
    return components_;
  }
  const std::vector<std::shared_ptr<MemoryRecapVariablesDialog>>& recap_dialogs() const {
    return recap_dialogs_;
  }
  const std::vector<std::shared_ptr<MemoryComponentFinder>>& finders() const { return finders_; }

  // --- host::Platform, each call traced with target "Platform" ---
  host::MsgBoxResult MsgBox(const host::MsgBoxRequest& request) override;
  int16_t MousePointer() override;
  void SetMousePointer(int16_t pointer) override;
  std::optional<int32_t> RegOpenKey(const std::string& path) override;
  host::RegistryRead RegQueryValue(int32_t key, const std::string& value_name,
                                   int32_t buffer_size) override;
  void RegCloseKey(int32_t key) override;
  bool FileExists(const std::string& path) override;
  host::Ref<host::ComponentListFiller> CreateComponentListFiller() override;
  host::Ref<host::KelmComponentSearch> CreateKelmComponentSearch() override;
  host::Ref<host::ThermoComponent> CreateThermoComponent() override;
  host::Ref<host::RecapVariablesDialog> CreateRecapVariablesDialog() override;
  // Knows "FindCompDBSpec.FindCompDBSpecBtn" (a ComponentFinder); other names are kNotFound.
  host::Ref<host::HostObject> CreateObject(const std::string& programmatic_name) override;
  using host::Platform::ControlCall;
  void ControlCall(const LazyCallRecord& call) override;
  void LoadFormFailed(const std::string& form_name, const Error& failure) override;

 private:
  struct RegistryValue {
    std::string data;
    int32_t reported_size;
  };

  std::deque<host::MsgBoxResult> msgbox_answers_;
  MsgBoxAsker msgbox_asker_;
  std::vector<ShownMessageBox> message_boxes_;
  std::vector<std::string> load_failures_;
  int16_t pointer_ = host::kDefaultPointer;
  std::vector<int16_t> pointer_history_;
  // folded key path -> folded value name -> value
  std::unordered_map<std::string, std::unordered_map<std::string, RegistryValue>> registry_;
  std::unordered_map<int32_t, std::string> open_keys_;
  int32_t next_key_ = 0x100;
  std::unordered_set<std::string> files_;
  ListFillerScript filler_script_;
  KelmSearchScript kelm_script_;
  FinderScript finder_script_;
  RecapDialogScript recap_script_;
  std::vector<int32_t> failing_component_loads_;
  std::vector<std::shared_ptr<MemoryComponentListFiller>> fillers_;
  std::vector<std::shared_ptr<MemoryKelmComponentSearch>> kelm_searches_;
  std::vector<std::shared_ptr<MemoryThermoComponent>> components_;
  std::vector<std::shared_ptr<MemoryRecapVariablesDialog>> recap_dialogs_;
  std::vector<std::shared_ptr<MemoryComponentFinder>> finders_;
};

// How a message box request appears in the trace: the text, the buttons (OK or OKCancel), then
// only what differs from the default: the icon (Error, Information), the title (quoted) and
// SystemModal.
std::vector<std::string> MsgBoxTraceArgs(const host::MsgBoxRequest& request);

}  // namespace platefin::memory
