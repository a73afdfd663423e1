#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platefin/controls/bound_field.h"
#include "platefin/controls/grid.h"
#include "platefin/controls/property_controls.h"
#include "platefin/controls/standard.h"
#include "platefin/controls/tab_control.h"
#include "platefin/host/host_app.h"
#include "platefin/pages/common/embedded_form.h"
#include "platefin/properties/CUIPropInterface.h"
#include "platefin/properties/component_form.h"

namespace platefin::properties {

// The component page of one stream: where the stream's physical properties come from (the
// databank choice), its components and composition, its property methods and the parameters
// between its components. One instance per stream; the page name the navigator knows is
// "frmAplComp" followed by the stream number.
//
// The page works through the stream's CUIPropInterface (slot Stream of the module's stream
// table), which switches host variables in and out of the input and shows the page's grids,
// frames and buttons for the databank choice.
class frmAplComp : public pages::EmbeddedForm, public ComponentForm {
 public:
  frmAplComp();
  ~frmAplComp() override;

  // --- Protocol ---
  // The page's own attach; a stream outside 1 to 20 fails before anything is touched.
  void SetApp(const std::shared_ptr<host::HostApp>& my_app, int32_t h_parent) override;
  void CloseForm() override;
  bool HasStream() const override { return true; }
  int16_t Stream() override;
  void SetStream(int16_t stream) override;
  bool HasCCCheck() const override { return true; }
  // The page's check. On a page that is not attached it borrows p_app for the call and leaves
  // the page as it found it, whether the check succeeds or fails.
  void CCCheck(const std::shared_ptr<host::HostApp>& p_app) override;
  // Re-decides which tabs are shown and available.
  void CSCompCheck(const std::shared_ptr<host::HostApp>& p_app);
  // Keeps the host reference and does nothing else.
  void SetAppOnly(const std::shared_ptr<host::HostApp>& app);

  // ComponentForm: the stream property interface reaches the page's controls by name.
  controls::Control& FindControl(std::string_view name) override;
  // From the page's handles, without a lookup by name.
  controls::Control& KnownControl(FormControl control) override;

  // --- Page state, for renderers and tests; reading it calls nothing outside ---
  const std::string& stream_text() const { return stream_text_; }
  const std::string& page_name() const { return page_name_; }
  const std::string& tab_name() const { return tab_name_; }
  const controls::Grid* comp_grid() const { return comp_grid_; }
  const host::Ref<host::Variable>& comp_symbol_variable() const { return comp_symbol_variable_; }
  const host::Ref<host::Variable>& comp_type_variable() const { return comp_type_variable_; }
  const std::string& loaded_package_file() const { return loaded_package_file_; }
  const host::Ref<host::Variable>& name_buffer() const { return name_buffer_; }
  int16_t interaction_count() const { return interaction_count_; }
  bool tab_refresh_pending(int flag) const {
    return tab_refresh_pending_.at(static_cast<size_t>(flag));
  }
  int16_t last_databank_choice() const { return last_databank_choice_; }
  bool page_initialised() const { return page_initialised_; }
  bool suppress_selection_events() const { return suppress_selection_events_; }
  int32_t last_anchor_width() const { return last_anchor_width_; }
  int32_t last_anchor_height() const { return last_anchor_height_; }
  float last_page_width() const { return last_page_width_; }
  float last_page_height() const { return last_page_height_; }
  bool holds_navigator() const { return navigator_ != nullptr; }
  bool holds_host() const { return IsAttached(); }

 protected:
  void OnLoad() override;
  void WireEvents() override;
  void BeforeMove(float w, float h) override;
  void AfterFits(float w, float h) override;
  void OnUnload() override;
  std::optional<Variant> InvokeExtra(std::string_view member, pages::DispatchArgs& args) override;

 private:
  // --- Attach, close and tabs (frmAplComp.cc) ---
  void TakeHandles();
  void CheckStreamNumber(std::string_view member) const;
  void BindPerStreamControls();
  void PointGridsAtStream();
  void SelectStreamColumns();
  CUIPropInterface& EnsureStreamInterface();
  void AttachThermo();
  void PrepareStream();
  // The two halves of binding the side variables: the navigator's nodes, then the controls.
  void AddSideScalarsToNodes();
  void BindSideVariables();
  void AddNodeScalar(host::NavigatorNode& node, host::NodeControls& controls,
                     const std::string& name, bool flag);
  void EmbedPage(int32_t h_parent);
  void ApplyPendingPackage();
  void ReleaseHeldVariables();
  void OnTabClick();
  void OnMethodTabShown(int16_t choice);
  void OnInteractionTabShown(int16_t choice);

  // --- Databank choice (frmAplComp_databank.cc) ---
  int16_t GetDatabankChoice();
  void SetDatabankChoice(int16_t value);
  void OnCmbDBToBeUsedValueChanged(const Variant& value);
  void ApplyDatabankChoice(int16_t choice);
  void ClearStreamProperties();
  void ClearVleCompositions();
  // The stream's thermodynamics object; empty when the host holds no holder for the stream.
  host::Ref<host::ThermoObject> StreamThermo();
  void WriteOverwriteDefaults();
  void ReloadMethodChoices();
  int16_t VleMethodOf(int16_t stream);
  int16_t ApplicationTypeOf(int16_t stream);

  // --- Tab status and parameter grids (frmAplComp_status.cc) ---
  void InitialiseOnce();
  void UpdateTabStatus();
  void UpdateMethodTabStatus();
  bool MethodTabComplete();
  void FillNameBuffer();
  void SetUpParameterGrids(bool refresh);
  void SetUpInteractionGrid(bool refresh);
  void SetUpNrtlGrid(bool refresh);
  void SetUpUniquacGrid(bool refresh);
  void SelectHeldColumns();
  void SendTabStatus(int32_t tab, bool complete);
  void OnParameterGridCellChanged(int32_t tab);

  // --- Consistency check (frmAplComp_check.cc) ---
  void BorrowHost(const std::shared_ptr<host::HostApp>& p_app);
  void ReturnBorrowedHost() noexcept;

  // --- Shared helpers ---
  // A typed handle, loading the page first: the handles are taken when the page loads, so the
  // handle is read only after the load (it is passed by reference for that).
  template <class T>
  T& Use(T* const& handle) {
    EnsureLoaded();
    return *handle;
  }
  // A variable the page holds; kInvalidState naming `what` while it holds none.
  // A check box value the host holds: ticked when it reads as a non-zero number or as "True".
  static bool Ticked(const Variant& value);
  // Member and variable names match in any letter case.
  static bool SameName(std::string_view a, std::string_view b);
  static host::Variable& Held(const host::Ref<host::Variable>& variable, std::string_view what);
  host::HostApp& Host() const;
  const std::shared_ptr<host::HostApp>& HostRef() const;
  host::Navigator& Nav() const;
  // The held UI services, or the host's own on a page that only runs its check.
  host::Ref<host::UiServices> UI() const;
  CUIPropInterface& StreamInterface() const;
  HostFamily Family();
  bool SideHost() { return Family() != HostFamily::kOther; }
  std::string SideSuffixOf(int16_t stream);
  int16_t EffectiveStream();
  host::Ref<host::Variable> Input(const std::string& name);
  host::Ref<host::Scalar> ScalarNamed(const std::string& name);
  host::Ref<host::HostObject> ThermoHolderObject(const std::string& holder);
  // The object the named holder holds; nothing when the host has no such holder.
  std::optional<host::Ref<host::HostObject>> FindThermoHolderObject(const std::string& holder);
  // "CalorixInfo" and the stream number, or the side suffix on the two-sided hosts.
  std::string ThermoHolderName();

  // --- Package file, component list and property methods ---
  // (frmAplComp_package.cc, frmAplComp_components.cc, frmAplComp_methods.cc)
  // Wires the events of the package file, component list and property-method controls.
  void WireListEvents();

  // Package file (frmAplComp_package.cc).
  void OnSelectionOptionClick(int option);
  void OnCmdImportClick();
  void OnCmdReferenceClick();
  void ImportPackageBackup();
  void ReferenceProblemFile();
  void VerifyPackageFile();
  void SetUpPackageSelection();
  void ApplyPackageSelection();
  void LoadPackageLists(const std::string& file_name);
  void OnTolvaFileNameValueChanged(const Variant& value);
  void OnTolvaFileNameLostFocus();
  void OnCmdTolvaPropertiesClick();
  // The warning before a package file replaces the stream's components; true on OK.
  bool ConfirmPackageFileChange();
  // Lets the first stream's file name take `file` with input status 1, and points the first
  // package-file holder at it.
  void TakeFirstFileName(const std::string& file);
  // Holders of the package file in ThermoInfos: the first side's and the second side's.
  std::string FirstPackageHolder();
  std::string SecondPackageHolder();
  void RemoveHolderIfPresent(const std::string& holder);
  host::PackageFileObject& PackageHolderObject(const std::string& holder);
  host::Ref<host::PropertiesManagerApi> Manager();
  // The package object of `stream` after CreateTPObj for `file_name`, stored back.
  host::Ref<host::HostObject> CreatePackageObject(int16_t stream, const std::string& file_name,
                                                  const Variant& open_browser = {});
  // The stream's package file name (element of "TolvaFileName" or the side scalar) of `stream`.
  std::string PackageFileNameOf(int16_t stream);
  static std::string UpperCaseName(const std::string& name);

  // Component list (frmAplComp_components.cc).
  void OnCmdSearchClick();
  void OnCmdDeleteClick();
  void OnCmdInsertClick();
  void SearchPackageComponents();
  void RunKelmSearch(controls::Grid& grid, const std::shared_ptr<host::Variable>& symbols,
                     bool other_stream);
  void AddPackageComponents(int32_t count, const std::vector<std::string>& names);
  void OnKelmCellChanged(const std::string& variable_name);
  void OnKelmRowSelected(int32_t row);
  void OnTolvaCellChanged();
  void OnCalorixCellChanged();
  void OnPackageGridRowSelected(int32_t row);
  controls::Grid& CurrentCompGrid();
  void FillComponentTypes();
  void MarkTabsForRefresh();

  // Property methods (frmAplComp_methods.cc).
  void OnCbPropMethodValueChanged();
  void OnCbFreeWaterMethodValueChanged();
  void OnVleMethodValueChanged();
  void OnAchkAdvancedValueChanged(const Variant& value);
  void OnModelPhaseClick(int index);
  void OnModelChanged();
  void OnPackageChanged();
  void SyncPropertyMethodNames();
  // Selects the stream's page of "TolvaPropertyMethod" (other hosts) and returns the variable.
  host::Ref<host::Variable> SelectOwnMethodPage();
  // The property method of `stream` as the list text of its own page of "TolvaPropertyMethod".
  std::string MethodOnOwnPage(int16_t stream);
  void RebindMethodCombos();
  // --- end of the package file, component list and property methods block ---

  // --- State ---
  int16_t stream_ = 0;
  std::string stream_text_;
  std::string page_name_;
  std::string tab_name_;
  host::Ref<host::Navigator> navigator_;
  host::Ref<host::UiServices> ui_services_;
  controls::Grid* comp_grid_ = nullptr;
  host::Ref<host::Variable> comp_symbol_variable_;
  host::Ref<host::Variable> comp_type_variable_;
  std::string loaded_package_file_;
  host::Ref<host::Variable> name_buffer_;
  int16_t interaction_count_ = 0;
  std::array<bool, 4> tab_refresh_pending_ = {};
  int16_t last_databank_choice_ = 0;
  bool page_initialised_ = false;
  bool suppress_selection_events_ = false;
  int32_t last_anchor_width_ = 0;
  int32_t last_anchor_height_ = 0;
  float last_page_width_ = 0;
  float last_page_height_ = 0;
  // While CCCheck runs; and whether the host refused to prepare the stream's Calorix package
  // during it.
  bool in_check_ = false;
  bool prepare_refused_in_check_ = false;

  // --- Typed handles, taken once when the page loads ---
  controls::TabControl* tab_ = nullptr;
  controls::Binding* binding_ = nullptr;
  controls::BoundField* cmb_db_to_be_used_ = nullptr;
  controls::BoundField* cbob_comp_spc_ = nullptr;
  controls::Grid* grdb_kelm_ = nullptr;
  controls::Grid* grdb_tolva_ = nullptr;
  controls::Grid* grdb_calorix_ = nullptr;
  controls::BoundField* qel_pq_flow_rate_ = nullptr;
  controls::Frame* fra_search_ = nullptr;
  controls::Frame* frame1_ = nullptr;
  controls::Frame* frame2_ = nullptr;
  controls::Frame* frame3_ = nullptr;
  controls::Frame* fra_tolva_props_file_ = nullptr;
  controls::Button* cmd_search_ = nullptr;
  controls::Button* cmd_delete_ = nullptr;
  controls::Button* cmd_insert_ = nullptr;
  controls::FileDialog* comdlg_pfd_ = nullptr;
  controls::BoundField* qel_combo_box2_ = nullptr;
  controls::BoundField* qel_combo_box1_ = nullptr;
  controls::BoundField* cb_prop_method_ = nullptr;
  controls::BoundField* cb_free_water_method_ = nullptr;
  controls::BoundField* cb_solubility_ = nullptr;
  controls::BoundField* cb_flash_option_ = nullptr;
  controls::PropertyControl* qel_prop_pkg1_ = nullptr;
  controls::PropertyControl* qel_prop_model1_ = nullptr;
  controls::BoundField* achk_advanced_ = nullptr;
  controls::CheckBox* chk_advanced_ = nullptr;
  controls::OptionButton* op_model_phase0_ = nullptr;
  controls::OptionButton* op_model_phase1_ = nullptr;
  controls::Grid* grdb_interaction_ = nullptr;
  controls::PropertyControl* qel_prop_ip1_ = nullptr;
  controls::Grid* grdb_nrtl_ = nullptr;
  controls::Grid* grdb_uniquac_ = nullptr;
  controls::OptionButton* tolva_selection_option1_ = nullptr;
  controls::OptionButton* tolva_selection_option2_ = nullptr;
  controls::OptionButton* tolva_selection_option3_ = nullptr;
  controls::Button* cmd_import_ = nullptr;
  controls::Button* cmd_reference_ = nullptr;
  controls::BoundField* txtb_tolva_file_name_ = nullptr;
  controls::Button* cmd_tolva_properties_ = nullptr;
};

}  // namespace platefin::properties
