#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platefin/host/host_app.h"
#include "platefin/host/memory/memory_thermo.h"
#include "platefin/host/memory/memory_variable.h"
#include "platefin/host/memory/trace.h"
#include "platefin/host/navigator.h"
#include "platefin/host/ui_services.h"

namespace platefin::memory {

class MemoryHost;

// An opaque package object, as PropertiesManager.CreateTPObj makes one.
class MemoryPackageObject : public host::HostObject {
 public:
  explicit MemoryPackageObject(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }
  std::string TraceName() const override { return TraceObject("PackageObject", file_); }

 private:
  std::string file_;
};

// Keys of page and tab statuses: page and tab names as given (matched regardless of case).
struct TabKey {
  std::string page;
  std::string tab;
  int32_t index = 0;
};

// HostApp.UIServices.
class MemoryUiServices : public host::UiServices, public Traced {
 public:
  MemoryUiServices(std::shared_ptr<BoundaryLog> log, std::weak_ptr<MemoryHost> host);

  // Scripted answers, taken one per call in order; when the queue is empty OpenFileDialog
  // answers "" (cancelled) and PrepareThermo, GenerateCurves and SelectCase answer true.
  void QueueFileDialogAnswer(std::string file) { file_dialog_answers_.push_back(std::move(file)); }
  void QueuePrepareThermo(bool answer) { prepare_thermo_answers_.push_back(answer); }
  void QueueGenerateCurves(bool answer) { generate_curves_answers_.push_back(answer); }
  void QueueSelectCase(bool answer) { select_case_answers_.push_back(answer); }
  // Someone to ask for a file name when no queued answer is left (an interactive host shows
  // the dialog): given the dialog's filter and default extension, "" for cancelled.
  using FileDialogAsker =
      std::function<std::string(const std::string& filter, const std::string& default_ext)>;
  void set_file_dialog_asker(FileDialogAsker asker) { file_dialog_asker_ = std::move(asker); }
  // Message texts by key (case-insensitive); a missing key gives "[no message text for KEY]".
  void SetMessageText(const std::string& key, std::string text);
  // The letter of a case; without one, cases 1 to 26 are "A" to "Z", others their number.
  void SetCaseLetter(int32_t case_number, std::string letter);

  // What the module did, for tests.
  // The parent each window was last given with ReparentWindow (of the latest windows; see
  // kRecordLimit: what the stand-in records is bounded).
  std::optional<int32_t> parent_of(int32_t child) const;
  const std::vector<std::pair<int32_t, int32_t>>& reparent_calls() const { return reparents_; }
  const std::vector<std::string>& count_changes() const { return count_changes_; }
  int32_t stream_count_set_calls() const { return stream_count_sets_; }
  const std::vector<int16_t>& stream_count_updates() const { return stream_count_updates_; }
  // (name, stream) of each LoadProblemFile.
  const std::vector<std::pair<std::string, int16_t>>& problem_files() const {
    return problem_files_;
  }
  struct CurvesRequest {
    int16_t stream;
    std::string curve_setting;
    std::string range_option;
    std::string grid_variables;
  };
  const std::vector<CurvesRequest>& curve_requests() const { return curve_requests_; }
  // (filter, default extension) read from each dialog passed to OpenFileDialog.
  const std::vector<std::pair<std::string, std::string>>& file_dialogs() const {
    return file_dialogs_;
  }
  int32_t prepare_thermo_calls() const { return prepare_thermo_calls_; }

  std::string TraceName() const override { return "<UIServices>"; }
  void ReparentWindow(int32_t child, int32_t parent) override;
  std::string GetMessageText(const std::string& application_name, const std::string& key,
                             const Variant& context) override;
  void NotifyCountChange(const std::shared_ptr<host::HostApp>& host, const std::string& count_name,
                         int32_t zero, Variant& result) override;
  // Flag a non-zero: the control follows the change of width (moves right or left); flag b
  // non-zero: it follows the change of height. The two last sizes become (width, height).
  void AnchorControl(host::WindowObject& control, const Variant& flag_a, const Variant& flag_b,
                     int32_t width, int32_t height, int32_t& last_width,
                     int32_t& last_height) override;
  void StreamCountSet(const std::shared_ptr<host::HostApp>& host) override;
  void UpdateStreamCount(const std::shared_ptr<host::HostApp>& host, int16_t count,
                         Variant& result) override;
  bool PrepareThermo(const std::shared_ptr<host::HostApp>& host) override;
  std::string OpenFileDialog(host::FileDialogObject& dialog) override;
  void LoadProblemFile(const std::shared_ptr<host::HostApp>& host, const std::string& name,
                       int16_t stream) override;
  bool GenerateCurves(const std::shared_ptr<host::HostApp>& host, int16_t stream,
                      const std::string& curve_setting, const std::string& range_option,
                      const std::string& grid_variables) override;
  std::string CaseLetter(int32_t case_number) override;
  bool SelectCase(int32_t case_number, const std::shared_ptr<host::HostApp>& host) override;

 private:
  std::weak_ptr<MemoryHost> host_;
  std::deque<std::string> file_dialog_answers_;
  FileDialogAsker file_dialog_asker_;
  std::deque<bool> prepare_thermo_answers_;
  std::deque<bool> generate_curves_answers_;
  std::deque<bool> select_case_answers_;
  std::unordered_map<std::string, std::string> messages_;
  std::unordered_map<int32_t, std::string> case_letters_;
  std::vector<std::pair<int32_t, int32_t>> reparents_;
  std::vector<std::string> count_changes_;
  int32_t stream_count_sets_ = 0;
  std::vector<int16_t> stream_count_updates_;
  std::vector<std::pair<std::string, int16_t>> problem_files_;
  std::vector<CurvesRequest> curve_requests_;
  std::vector<std::pair<std::string, std::string>> file_dialogs_;
  int32_t prepare_thermo_calls_ = 0;
};

// The controls list of a navigator node: `preset` entries given by the case, then the scalars
// the module added.
class MemoryNodeControls : public host::NodeControls, public Traced {
 public:
  MemoryNodeControls(std::shared_ptr<BoundaryLog> log, std::string key, int32_t preset);
  const std::vector<std::shared_ptr<host::Scalar>>& added() const { return added_; }

  std::string TraceName() const override { return TraceObject("NodeControls", key_); }
  int32_t Count() override;
  void Add(const std::shared_ptr<host::Scalar>& scalar) override;

 private:
  std::string key_;
  int32_t preset_;
  std::vector<std::shared_ptr<host::Scalar>> added_;
};

class MemoryNavigatorNode : public host::NavigatorNode, public Traced {
 public:
  MemoryNavigatorNode(std::shared_ptr<BoundaryLog> log, std::string key, Variant index,
                      int32_t preset_controls);
  const std::string& key() const { return key_; }
  MemoryNodeControls& controls() { return *controls_; }

  std::string TraceName() const override { return TraceObject("NavigatorNode", key_); }
  host::Ref<host::NodeControls> Controls() override;
  Variant Index() override;

 private:
  std::string key_;
  Variant index_;
  std::shared_ptr<MemoryNodeControls> controls_;
};

class MemoryNavigatorNodes : public host::NavigatorNodes, public Traced {
 public:
  explicit MemoryNavigatorNodes(std::shared_ptr<BoundaryLog> log) : Traced(std::move(log)) {}
  MemoryNavigatorNode& AddNode(const std::string& key, Variant index, int32_t preset_controls);
  MemoryNavigatorNode* node(const std::string& key) const;

  std::string TraceName() const override { return "<NavigatorNodes>"; }
  host::Ref<host::NavigatorNode> Item(const std::string& key) override;

 private:
  std::unordered_map<std::string, std::shared_ptr<MemoryNavigatorNode>> nodes_;
};

// HostApp.FormNavigator. GetNodes answers nullptr until the case gives a node.
class MemoryNavigator : public host::Navigator, public Traced {
 public:
  explicit MemoryNavigator(std::shared_ptr<BoundaryLog> log);

  // The last status sent for a tab, if any.
  std::optional<bool> tab_status(const std::string& page, const std::string& tab,
                                 int32_t index) const;
  struct TabStatusCall {
    std::string page;
    std::string tab;
    int32_t index;
    bool complete;
  };
  const std::vector<TabStatusCall>& tab_status_calls() const { return tab_status_calls_; }
  const std::vector<int16_t>& reloads() const { return reloads_; }
  MemoryNavigatorNode& AddNode(const std::string& key, Variant index, int32_t preset_controls);
  MemoryNavigatorNodes* nodes() const { return nodes_.get(); }

  std::string TraceName() const override { return "<Navigator>"; }
  void SetTabStatus(const std::string& page, const std::string& tab, int32_t tab_index,
                    bool complete) override;
  void ReloadFormNavigator(int16_t stream_count) override;
  host::Ref<host::NavigatorNodes> GetNodes() override;

 private:
  PageTabMap<bool> statuses_;
  std::vector<TabStatusCall> tab_status_calls_;
  std::vector<int16_t> reloads_;
  std::shared_ptr<MemoryNavigatorNodes> nodes_;
};

// The service object "QELService".
class MemoryService : public host::Service, public Traced {
 public:
  explicit MemoryService(std::shared_ptr<BoundaryLog> log) : Traced(std::move(log)) {}
  void set_start_up_mode(Variant v) { start_up_mode_ = std::move(v); }
  void set_enable_run_button(Variant v) { enable_run_button_ = std::move(v); }

  std::string TraceName() const override { return "<Service>"; }
  Variant StartUpMode() override;
  Variant EnableRunButton() override;

 private:
  Variant start_up_mode_ = 0;
  Variant enable_run_button_;
};

// HostApp.PropertiesManager. CreateTPObj makes a MemoryPackageObject for the file when the
// object passed in is empty (unless told to leave it empty) and keeps a given one.
class MemoryPropertiesManager : public host::PropertiesManagerApi, public Traced {
 public:
  explicit MemoryPropertiesManager(std::shared_ptr<BoundaryLog> log) : Traced(std::move(log)) {}

  void set_create_leaves_empty(bool v) { create_leaves_empty_ = v; }
  // The lists LoadList gives for a file (name in any letter case): for each named input
  // variable or scalar, its new list entries (another package file's methods).
  using PackageLists = std::vector<std::pair<std::string, std::vector<ListEntry>>>;
  void SetPackageLists(const std::string& file, PackageLists lists);
  // The files CreateTPObj was asked to open in the package browser, in order.
  const std::vector<std::string>& browser_opens() const { return browser_opens_; }
  int16_t stream() const { return stream_; }
  int32_t created() const { return created_; }
  const std::vector<std::string>& loaded_lists() const { return loaded_lists_; }
  // (name, stream) of each PutMyTPCompMultiStream.
  const std::vector<std::pair<std::string, int16_t>>& component_puts() const {
    return component_puts_;
  }
  const std::vector<std::vector<std::string>>& databank_puts() const { return databank_puts_; }

  std::string TraceName() const override { return "<PropertiesManager>"; }
  void SetStream(int16_t stream) override;
  void CreateTPObj(std::shared_ptr<host::HostObject>& package_object,
                   const std::shared_ptr<host::HostApp>& host, const std::string& file_name,
                   const Variant& open_browser) override;
  void LoadList(const std::shared_ptr<host::HostObject>& package_object,
                const std::shared_ptr<host::HostApp>& host, const std::string& file_name) override;
  void PutMyTPCompMultiStream(const std::shared_ptr<host::HostObject>& package_object,
                              const std::shared_ptr<host::HostApp>& host, const std::string& name,
                              int16_t stream) override;
  void PutMyTPDatabanks(const std::shared_ptr<host::HostObject>& package_object, int32_t count,
                        const std::vector<std::string>& list) override;

 private:
  bool create_leaves_empty_ = false;
  void InstallPackageLists(const std::shared_ptr<host::HostApp>& host, const std::string& file);

  std::unordered_map<std::string, PackageLists> package_lists_;
  std::vector<std::string> browser_opens_;
  int16_t stream_ = 0;
  int32_t created_ = 0;
  std::vector<std::string> loaded_lists_;
  std::vector<std::pair<std::string, int16_t>> component_puts_;
  std::vector<std::vector<std::string>> databank_puts_;
};

// The stand-in host application object with its case data. Create it with Create(); every
// interface call goes through the BoundaryLog, the lower-case members and the mutation API
// below do not (tests and the workbench use them to set up and read the case).
class MemoryHost : public host::HostApp,
                   public Traced,
                   public std::enable_shared_from_this<MemoryHost> {
 public:
  static std::shared_ptr<MemoryHost> Create(std::shared_ptr<BoundaryLog> log);
  // Use Create(); public only for make_shared.
  explicit MemoryHost(std::shared_ptr<BoundaryLog> log);

  // --- Case data (mutation API) ---
  // Adding a name that exists already replaces the old item; the old object is marked removed,
  // so a page still holding it gets kHostFailure on its next call.
  MemoryScalar& AddScalar(const std::string& name, Variant value = {});
  MemoryScalar& AddResultScalar(const std::string& name, Variant value = {});
  MemoryVariable& AddInputVariable(const std::string& name, Shape shape = {});
  MemoryVariable& AddResultVariable(const std::string& name, Shape shape = {});
  MemoryVariable& AddGlobalVariable(const std::string& name, Shape shape = {});
  MemoryVariable& AddTemporaryVariable(const std::string& name, Shape shape = {});
  // Removing marks the object removed; false when there was none of that name.
  bool RemoveScalar(const std::string& name);
  bool RemoveResultScalar(const std::string& name);
  bool RemoveInputVariable(const std::string& name);
  bool RemoveResultVariable(const std::string& name);
  bool RemoveGlobalVariable(const std::string& name);
  bool RemoveTemporaryVariable(const std::string& name);

  // Lookups regardless of letter case; the reference forms throw kNotFound naming the item.
  MemoryScalar& scalar(const std::string& name) const;
  MemoryScalar& result_scalar(const std::string& name) const;
  MemoryVariable& input(const std::string& name) const;
  MemoryVariable& result(const std::string& name) const;
  MemoryVariable& global(const std::string& name) const;
  MemoryVariable& temporary(const std::string& name) const;
  std::shared_ptr<MemoryScalar> FindScalar(const std::string& name) const;
  std::shared_ptr<MemoryScalar> FindResultScalar(const std::string& name) const;
  std::shared_ptr<MemoryVariable> FindInput(const std::string& name) const;
  std::shared_ptr<MemoryVariable> FindResult(const std::string& name) const;
  std::shared_ptr<MemoryVariable> FindGlobal(const std::string& name) const;
  std::shared_ptr<MemoryVariable> FindTemporary(const std::string& name) const;
  MemoryVariableCollection& input_variables() { return *inputs_; }
  MemoryVariableCollection& result_variables() { return *results_; }
  MemoryVariableCollection& global_variables() { return *globals_; }
  MemoryTemporaryCollection& temporary_variables() { return *temporaries_; }
  MemoryScalarCollection& scalars() { return *scalars_; }
  MemoryScalarCollection& result_scalars() { return *result_scalars_; }

  // Application state.
  const std::string& application_name() const { return application_name_; }
  void set_application_name(std::string name) { application_name_ = std::move(name); }
  int16_t number_of_streams() const { return number_of_streams_; }
  // Sets the count alone (as a case file does before its variables exist); SetNumberOfStreams
  // also fits every per-stream variable to the new count.
  void set_number_of_streams(int16_t n) { number_of_streams_ = n; }
  int32_t current_case() const { return current_case_; }
  void set_current_case(int32_t c) { current_case_ = c; }
  const Variant& message_context() const { return message_context_; }
  void set_message_context(Variant v) { message_context_ = std::move(v); }
  const Variant& change_tracking() const { return change_tracking_; }
  void set_change_tracking(Variant v) { change_tracking_ = std::move(v); }
  bool stream_has_own_properties(int16_t stream) const;
  void set_stream_has_own_properties(int16_t stream, bool own);
  std::shared_ptr<host::HostObject> properties_object(int16_t stream) const;
  void set_properties_object(int16_t stream, std::shared_ptr<host::HostObject> object);

  // What the module did.
  const std::vector<std::string>& commands() const { return commands_; }
  // The flag last given with SetPageStatus / SetPageHidden, if any.
  std::optional<Variant> page_status(const std::string& page, const std::string& tab,
                                     int32_t index) const;
  std::optional<Variant> page_hidden(const std::string& page, const std::string& tab,
                                     int32_t index) const;
  // What GetPageStatus answers for a tab no one set: true (available) unless changed here.
  void set_page_status_default(bool available) { page_status_default_ = available; }
  void SetPageStatusForTesting(const std::string& page, const std::string& tab, int32_t index,
                               Variant flag);
  const std::vector<int16_t>& components_changed() const { return components_changed_; }
  // (file-name variable or scalar trace name, stream, side suffix) of each properties load.
  struct PropertiesLoad {
    std::string file_object;
    std::string file_name;
    int16_t stream;
    std::string side_suffix;
  };
  const std::vector<PropertiesLoad>& properties_loads() const { return properties_loads_; }
  // Answers of LoadPropertiesFile / LoadPropertiesFileForSide, one per call; true when empty.
  void QueueLoadPropertiesFile(bool loaded) { load_properties_answers_.push_back(loaded); }
  // A load of an empty file name loads the file the stream's package-file holder points at
  // ("TolvaProperties" & stream or & side suffix, its "Filename") and reports the name it loaded
  // in the file name: that file's name, or the one given here (keys in any letter case).
  void SetReportedFileName(const std::string& file, std::string reported);

  // The host's other objects.
  MemoryUiServices& ui() { return *ui_; }
  MemoryNavigator& navigator() { return *navigator_; }
  const MemoryNavigator& navigator() const { return *navigator_; }
  MemoryService& service() { return *service_; }
  MemoryPropertiesManager& properties_manager() { return *properties_manager_; }
  MemoryThermoInfos& thermo_infos() { return *thermo_infos_; }

  // --- host::HostApp, each call traced with target "Host" ---
  std::string ApplicationName() override;
  int16_t NumberOfStreams() override;
  void SetNumberOfStreams(int16_t count) override;
  int32_t CurrentCase() override;
  Variant MessageContext() override;
  void SendCommand(const std::string& command) override;
  void SetPageStatus(const std::string& page, const std::string& tab, int32_t index,
                     const Variant& flag) override;
  bool GetPageStatus(const std::string& page, const std::string& tab, int32_t index) override;
  void SetPageHidden(const std::string& page, const std::string& tab, int32_t index,
                     const Variant& flag) override;
  bool StreamHasOwnProperties(int16_t stream) override;
  void SetStreamHasOwnProperties(int16_t stream, bool own) override;
  Variant ChangeTracking() override;
  void SetChangeTracking(const Variant& value) override;
  bool LoadPropertiesFile(const std::shared_ptr<host::Variable>& file_name,
                          int16_t stream) override;
  bool LoadPropertiesFileForSide(const std::shared_ptr<host::Scalar>& file_name, int16_t stream,
                                 const std::string& side_suffix) override;
  void ComponentsChanged(int16_t stream) override;
  host::Ref<host::HostObject> PropertiesObject(int16_t stream) override;
  void SetPropertiesObject(int16_t stream, const std::shared_ptr<host::HostObject>& obj) override;
  host::Ref<host::PropertiesManagerApi> PropertiesManager() override;
  host::Ref<host::ThermoInfoCollection> ThermoInfos() override;
  // True when every named input variable exists and holds a value for the selected stream: on
  // its selected page and, when it has several columns, in its selected column.
  bool HasValues(const host::NameArgs& names) override;
  // Sets Active of every named input variable (non-zero = active); an unknown name is kNotFound.
  void SetVariablesActive(int32_t active, const host::NameArgs& names) override;
  host::Ref<host::VariableCollection> InputVariables() override;
  host::Ref<host::VariableCollection> ResultVariables() override;
  host::Ref<host::VariableCollection> GlobalVariables() override;
  host::Ref<host::TemporaryVariableCollection> TemporaryVariables() override;
  host::Ref<host::ScalarCollection> Scalars() override;
  host::Ref<host::ScalarCollection> ResultScalars() override;
  host::Ref<host::UiServices> UIServices() override;
  host::Ref<host::Navigator> FormNavigator() override;
  host::Ref<host::Service> QELService() override;

 private:
  void CheckStream(int16_t stream, const char* member) const;
  // Gives every per-stream variable (those with a stream axis) the current number of streams,
  // as a host's data server does when the number changes.
  void FitStreamItems();
  MemoryVariable& AddVariable(MemoryVariableCollection& to, const std::string& name, Shape shape);

  std::string application_name_ = "PlateFin";
  int16_t number_of_streams_ = 2;
  int32_t current_case_ = 1;
  Variant message_context_ = 0;
  Variant change_tracking_ = true;
  std::shared_ptr<MemoryVariableCollection> inputs_;
  std::shared_ptr<MemoryVariableCollection> results_;
  std::shared_ptr<MemoryVariableCollection> globals_;
  std::shared_ptr<MemoryTemporaryCollection> temporaries_;
  std::shared_ptr<MemoryScalarCollection> scalars_;
  std::shared_ptr<MemoryScalarCollection> result_scalars_;
  std::vector<std::string> commands_;
  PageTabMap<Variant> page_statuses_;
  PageTabMap<Variant> page_hidden_;
  bool page_status_default_ = true;
  std::unordered_map<int16_t, bool> own_properties_;
  std::unordered_map<int16_t, std::shared_ptr<host::HostObject>> properties_objects_;
  std::vector<int16_t> components_changed_;
  std::vector<PropertiesLoad> properties_loads_;
  std::deque<bool> load_properties_answers_;
  std::unordered_map<std::string, std::string> reported_file_names_;
  // The name a load of an empty file name reports for the holder, "" when it has none.
  std::string NameLoadedFor(const std::string& holder) const;
  std::shared_ptr<MemoryUiServices> ui_;
  std::shared_ptr<MemoryNavigator> navigator_;
  std::shared_ptr<MemoryService> service_;
  std::shared_ptr<MemoryPropertiesManager> properties_manager_;
  std::shared_ptr<MemoryThermoInfos> thermo_infos_;
};

}  // namespace platefin::memory
