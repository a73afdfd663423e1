#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platefin/controls/grid.h"
#include "platefin/host/host_app.h"
#include "platefin/host/navigator.h"
#include "platefin/host/thermo.h"
#include "platefin/host/ui_services.h"
#include "platefin/host/variables.h"
#include "platefin/properties/component_form.h"

namespace platefin::properties {

// The hosts that keep a stream's property settings as side scalars instead of per-stream input
// variables. Names are compared exactly.
enum class HostFamily { kOther, kRulo, kFenn };
HostFamily FamilyOf(std::string_view application_name);

// "HS"/"CS" on Rulo, "TS"/"OT" on Fenn (stream 1 takes the first), "" on other hosts.
std::string SideSuffixFor(HostFamily family, int16_t stream);

// The per-stream object that applies a stream's choice of property source to the host data and
// to the stream's component page, keeps the stream's thermodynamics component list, decides
// which tabs of the component page are shown and reports the completeness of its tabs.
//
// It holds counted references to outside objects only. The host reference it is given through
// SetApp is replaced for the duration of CheckDataBank and dropped at its end; every other
// operation takes the host as an argument.
class CUIPropInterface {
 public:
  CUIPropInterface() = default;
  // Releases the thermo object, the host, the UI services, the navigator, the symbol variable
  // and the component-type variable, in that order.
  ~CUIPropInterface();
  CUIPropInterface(const CUIPropInterface&) = delete;
  CUIPropInterface& operator=(const CUIPropInterface&) = delete;

  // Properties. SetApp keeps the host, then its UI services and its navigator; a null host is
  // kInvalidArgument and changes nothing.
  void SetApp(const std::shared_ptr<host::HostApp>& v_new_value);
  const host::Ref<host::ThermoObject>& Thermo() const { return thermo_; }
  void SetThermo(const std::shared_ptr<host::ThermoObject>& v_new_value) { thermo_ = v_new_value; }
  // Drops the host reference (the UI services and navigator stay), as CheckDataBank does at its
  // end; for a caller whose operation ended before CheckDataBank could.
  void ReleaseApp() noexcept { app_.reset(); }

  // State, for the component page and tests; reading it calls nothing outside.
  const std::shared_ptr<host::HostApp>& app() const { return app_; }
  const host::Ref<host::UiServices>& ui_services() const { return ui_services_; }
  const host::Ref<host::Navigator>& navigator() const { return navigator_; }
  const host::Ref<host::Variable>& symbol_variable() const { return symbol_variable_; }
  const host::Ref<host::Variable>& component_type_variable() const {
    return component_type_variable_;
  }
  const std::string& side_suffix() const { return side_suffix_; }

  // Applies the databank choice `db_to_be_used` of `stream`: switches the host variables of the
  // choice in and the others out, shows and enables the page's grids, frames and buttons, and
  // hands back the component-type variable (m_type), the component grid (m_grid_symb, left as
  // it was when no databank is chosen), the component-symbol variable (m_symb) and, for a loaded
  // package file, its name in upper case (m_prop_name). m_service is accepted and not used.
  // A failing host call or a missing control or variable ends the call; what was done stays.
  void CheckDataBank(const std::shared_ptr<host::HostApp>& m_app,
                     const std::shared_ptr<host::HostObject>& m_service,
                     std::shared_ptr<host::Variable>& m_type, controls::Grid*& m_grid_symb,
                     std::shared_ptr<host::Variable>& m_symb, std::string& m_prop_name,
                     ComponentForm& my_form, int16_t db_to_be_used, int16_t stream);

  // Fills the stream's Calorix list variables through the thermodynamics package's list filler,
  // refreshes the grid and rebuilds the thermo object's components. db_symb is not used.
  void FillList(const std::shared_ptr<host::HostApp>& m_app, controls::Grid& grdb,
                const std::shared_ptr<host::Variable>& db_symb, int16_t stream);
  // Rebuilds the thermo object's components from the stream's stored Calorix list.
  void RefreshList(const std::shared_ptr<host::HostApp>& m_app, int16_t stream);
  // Reports whether the component tab (0) of the page is complete; sets the symbol variable.
  void CheckComponents(const std::shared_ptr<host::HostApp>& m_app, int16_t stream,
                       const std::string& hx_form, const std::string& hx_tab);
  // Hides or shows tabs 1 to 5 of the page and sets whether tabs 1 to 4 are available.
  void CheckComponentViews(const std::shared_ptr<host::HostApp>& m_app, int16_t stream,
                           const std::string& hx_form, const std::string& hx_tab);

  // Completeness of the interaction (2), NRTL (3) and UNIQUAC (4) tabs. They read the symbol and
  // component-type variables of the last CheckDataBank or CheckComponents.
  void CheckInteraction(const std::shared_ptr<host::HostApp>& m_app, int16_t stream,
                        const std::string& hx_form, const std::string& hx_tab);
  void CheckNRTL(const std::shared_ptr<host::HostApp>& m_app, int16_t stream,
                 const std::string& hx_form, const std::string& hx_tab);
  void CheckUniquac(const std::shared_ptr<host::HostApp>& m_app, int16_t stream,
                    const std::string& hx_form, const std::string& hx_tab);

  // Set up the parameter grids for the stream: the binding list, the stream element and, for
  // the stream in the last column of a parameter variable, that column's length. A refresh
  // flag other than 0 refreshes the grid at the end. An element count beyond the 16-bit range
  // is kOverflow.
  void SetInteraction(const std::shared_ptr<host::HostApp>& m_app,
                      const std::shared_ptr<host::Variable>& m_str_buff, controls::Grid& hx_grid,
                      int16_t stream, int16_t refresh);
  void SetNRTL(const std::shared_ptr<host::HostApp>& m_app,
               const std::shared_ptr<host::Variable>& m_str_buff, controls::Grid& hx_grid,
               int16_t stream, int16_t refresh);
  void SetUniquac(const std::shared_ptr<host::HostApp>& m_app,
                  const std::shared_ptr<host::Variable>& m_str_buff, controls::Grid& hx_grid,
                  int16_t stream, int16_t refresh);

  // The stream's databank choice, application type and VLE calculation method, read from the
  // given host (not the stored one) and converted to 16-bit.
  static int16_t DatabankChoice(host::HostApp& host, int16_t stream);
  static int16_t ApplicationTypeOf(host::HostApp& host, int16_t stream);
  static int16_t VleMethodOf(host::HostApp& host, int16_t stream);

  // Reads a text value below the machine-wide registry root; `default_text` when the key or the
  // value cannot be read. Never reads beyond what the value holds.
  static std::string ReadMachineRegistryString(const std::string& key_path,
                                               const std::string& value_name,
                                               const std::string& default_text);

 private:
  // CheckDataBank steps.
  // The package file of the stream as step 3 finds it.
  struct PackageFile {
    host::Ref<host::Variable> variable;  // other hosts
    host::Ref<host::Scalar> scalar;      // Rulo and Fenn
    bool loaded = false;
    int16_t index = 0;
  };
  void ResetPage(ComponentForm& form);
  PackageFile ReadPackageFile(int16_t db_to_be_used, int16_t stream);
  void SelectComponentType(std::shared_ptr<host::Variable>& m_type, int16_t stream);
  void SwitchCurveRange(bool on);
  void ShowMethodFrames(ComponentForm& form, int16_t db_to_be_used);
  void ApplyKelm(ComponentForm& form, std::shared_ptr<host::Variable>& m_symb,
                 controls::Grid*& m_grid_symb, int16_t stream);
  void ApplyTolva(ComponentForm& form, std::shared_ptr<host::Variable>& m_symb,
                  controls::Grid*& m_grid_symb, std::string& m_prop_name, const PackageFile& file,
                  int16_t stream);
  void ApplyCalorix(ComponentForm& form, std::shared_ptr<host::Variable>& m_symb,
                    controls::Grid*& m_grid_symb, int16_t stream);
  void ApplyNoDatabank(ComponentForm& form, std::shared_ptr<host::Variable>& m_symb,
                       int16_t stream);
  void SelectSymbolVariable(const std::string& name, std::shared_ptr<host::Variable>& m_symb,
                            int16_t stream);
  void SwitchOptionsGroup(bool on);
  void SwitchCompositionOption(bool on);

  // Shared routines; they work through the stored host, only inside CheckDataBank.
  void SetInputActive(const std::string& name, bool flag);
  void SetScalarActive(const std::string& base_name, bool flag);
  void SetNamedScalarActive(const std::string& name, bool flag);
  host::HostApp& StoredApp() const;
  bool SideHost() const { return family_ != HostFamily::kOther; }

  // Component routines; they report their own failures in a message box.
  void ClearThermoComponents();
  void AddHypotheticalComponent(int32_t identifier);
  static void LoadHypothetical(const std::string& databases_path,
                               const std::shared_ptr<host::ThermoComponent>& component,
                               int32_t identifier);
  void AddHypotheticalComponents(host::Variable& hyp_ids, int32_t count);

  // Interaction-parameter routines.
  void CheckPairs(host::HostApp& host, const std::string& prefix, int32_t tab, int16_t stream,
                  const std::string& hx_form, const std::string& hx_tab);
  void SetPairGrid(host::HostApp& host, const std::string& prefix, const std::string& tag,
                   const std::shared_ptr<host::Variable>& m_str_buff, controls::Grid& hx_grid,
                   int16_t stream, int16_t refresh);
  host::Variable& Symbols() const;
  host::Variable& ComponentTypes() const;
  host::Navigator& StatusNavigator() const;

  // Destruction order matters to hosts that count references: see the destructor.
  host::Ref<host::ThermoObject> thermo_;
  std::shared_ptr<host::HostApp> app_;
  host::Ref<host::UiServices> ui_services_;
  host::Ref<host::Navigator> navigator_;
  host::Ref<host::Variable> symbol_variable_;
  host::Ref<host::Variable> component_type_variable_;
  std::string side_suffix_;

  // The host family of the CheckDataBank call in progress.
  HostFamily family_ = HostFamily::kOther;
};

// Small helpers the stream property interface and the component page share.
namespace detail {

// The named input variable or scalar; a name the host does not have is kNotFound.
host::Ref<host::Variable> RequireInput(host::HostApp& host, const std::string& name);
host::Ref<host::Scalar> RequireScalar(host::HostApp& host, const std::string& name);

// The component number written with at least two digits: "01", ..., "10", ..., "100".
std::string ComponentNumber(int32_t k);

// 16-bit signed arithmetic that fails with kOverflow instead of wrapping.
int16_t Checked16(int64_t value, std::string_view what);

}  // namespace detail

}  // namespace platefin::properties
