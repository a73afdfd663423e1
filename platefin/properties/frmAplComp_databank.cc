// The databank choice of the stream: where it lives on each kind of host, what a change does
// (simulator databanks refused, a confirmation before properties are lost, the old value
// written back), the common refresh that applies a choice, and the clearing of the stream's
// physical-property data once its source or components changed.
#include <iterator>
#include <string>
#include <vector>

#include "platefin/controls/property_controls.h"
#include "platefin/host/errors.h"
#include "platefin/host/platform.h"
#include "platefin/host/selection.h"
#include "platefin/pages/common/module_state.h"
#include "platefin/pages/page_factories.h"
#include "platefin/properties/frmAplComp.h"
#include "platefin/properties/input_names.h"

namespace platefin::properties {
namespace {

constexpr int16_t kTolva = 2;
constexpr int16_t kCalorix = 3;
constexpr int16_t kFlowRateReference = 5;
// Choices from here on name a process simulator's databank, which this page cannot use.
constexpr int16_t kFirstSimulatorDatabank = 6;

constexpr std::string_view kPhysPropPage = "frmAplPhysProp";
constexpr int kVleComponents = 50;
constexpr const char* kVleCompositionKinds[] = {"LiqMoleFrc", "VapMoleFrc", "Liq2MoleFrc"};

// "Comp01LiqMoleFrc" ... "Comp50Liq2MoleFrc", component by component, built once: each is
// longer than a short string, and a change of the databank clears all of them.
const std::vector<std::string>& VleCompositionNames() {
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> names;
    names.reserve(kVleComponents * std::size(kVleCompositionKinds));
    for (int n = 1; n <= kVleComponents; ++n) {
      const std::string number = detail::ComponentNumber(n);
      for (const char* kind : kVleCompositionKinds) names.push_back("Comp" + number + kind);
    }
    return names;
  }();
  return kNames;
}

// The value a bound combo box reports: nothing picked reads as 0.
int16_t PickedValue(const Variant& value) {
  return value.IsEmptyText() ? int16_t{0} : value.ToInt16();
}

}  // namespace

int16_t frmAplComp::GetDatabankChoice() {
  return CUIPropInterface::DatabankChoice(Host(), stream_);
}

int16_t frmAplComp::VleMethodOf(int16_t stream) {
  return CUIPropInterface::VleMethodOf(Host(), stream);
}

int16_t frmAplComp::ApplicationTypeOf(int16_t stream) {
  return CUIPropInterface::ApplicationTypeOf(Host(), stream);
}

void frmAplComp::SetDatabankChoice(int16_t value) {
  if (!SideHost()) {
    Input(names::kDBToBeUsed)->SetItemValue(stream_, Variant(""), Variant(value));
    return;
  }
  ScalarNamed("DBToBeUsed" + SideSuffixOf(stream_))->SetValue(Variant(""), Variant(value));
}

void frmAplComp::OnCmbDBToBeUsedValueChanged(const Variant& value) {
  const int16_t v = PickedValue(value);
  const auto keyed_message = [this](const std::string& key, host::MsgBoxButtons buttons) {
    host::MsgBoxRequest request;
    request.text = UI()->GetMessageText(Host().ApplicationName(), key, Host().MessageContext());
    request.buttons = buttons;
    return pages::InstalledPlatform().MsgBox(request);
  };
  if (v >= kFirstSimulatorDatabank) {
    keyed_message("SimulatorDatabankWarning", host::MsgBoxButtons::kOK);
    if (last_databank_choice_ < 0) {
      Input(names::kDBToBeUsed)->ResetItem(stream_);
    } else {
      SetDatabankChoice(last_databank_choice_);
    }
    return;
  }
  const bool leaves_databank = last_databank_choice_ >= 1 && last_databank_choice_ <= 3;
  if (leaves_databank && v != 4 && v != kFlowRateReference) {
    if (keyed_message("LosePropertiesWarning", host::MsgBoxButtons::kOKCancel) ==
        host::MsgBoxResult::kCancel) {
      SetDatabankChoice(last_databank_choice_);
      return;
    }
  }
  ApplyDatabankChoice(v);
  if (v < 4) {
    WriteOverwriteDefaults();
    UpdateTabStatus();
    ClearStreamProperties();
  }
  if (v == kTolva) SetUpPackageSelection();
  Use(qel_pq_flow_rate_).SetVisible(v == kFlowRateReference);
  UpdateTabStatus();
}

void frmAplComp::WriteOverwriteDefaults() {
  if (!SideHost()) {
    Input("OverwriteProperties")->SetItemValue(stream_, Variant(""), Variant(2));
    Input(names::kTemperatureRangeOption)->SetItemValue(stream_, Variant(""), Variant(1));
    return;
  }
  const std::string suffix = SideSuffixOf(stream_);
  ScalarNamed("OverwriteProperties" + suffix)->SetValue(Variant(""), Variant(2));
  ScalarNamed("TempRangeOpt" + suffix)->SetText("1");
}

host::Ref<host::ThermoObject> frmAplComp::StreamThermo() {
  const std::string holder = ThermoHolderName();
  const auto found = FindThermoHolderObject(holder);
  if (!found) return nullptr;
  const host::Ref<host::HostObject>& object = *found;
  if (!object) {
    throw Error(ErrorCode::kNotFound, "holder " + holder + " holds no thermodynamics object");
  }
  auto thermo = std::dynamic_pointer_cast<host::ThermoObject>(object);
  if (!thermo) {
    throw Error(ErrorCode::kTypeMismatch, "holder " + holder + " holds " + object->TraceName() +
                                              ", not a thermodynamics object");
  }
  return thermo;
}

void frmAplComp::ApplyDatabankChoice(int16_t choice) {
  if (choice == kCalorix) {
    host::Ref<host::ThermoObject> thermo = StreamThermo();
    // A host that holds no package for the stream offers none: as when it refuses to prepare
    // one, the page keeps its views (and can still be opened to choose another source).
    if (!thermo) return;
    if (!thermo->IsReady()) {
      // The host may refuse to prepare the package; then the page keeps its views. A check
      // applies the choice twice: a host that refused once is not asked again in the same
      // check.
      if (prepare_refused_in_check_) return;
      if (!UI()->PrepareThermo(HostRef())) {
        if (in_check_) prepare_refused_in_check_ = true;
        return;
      }
      thermo->Initialise();
    }
    StreamInterface().SetThermo(thermo);
  }
  CUIPropInterface& stream_interface = StreamInterface();
  stream_interface.CheckComponentViews(HostRef(), stream_, page_name_, tab_name_);
  stream_interface.CheckDataBank(HostRef(), ui_services_, comp_type_variable_, comp_grid_,
                                 comp_symbol_variable_, loaded_package_file_, *this, choice,
                                 stream_);
  if (choice == kTolva) ReloadMethodChoices();
  UpdateTabStatus();
}

void frmAplComp::ReloadMethodChoices() {
  if (SideHost()) {
    ScalarNamed("PropMethod" + SideSuffixOf(stream_))->ReloadChoices();
    return;
  }
  auto method = Input(names::kTolvaPropertyMethod);
  host::SelectionRestore selection;
  selection.SelectPage(method, stream_);
  method->ReloadChoices(stream_);
  selection.Restore();
}

void frmAplComp::ClearStreamProperties() {
  UpdateTabStatus();
  std::shared_ptr<pages::EmbeddedForm> phys_prop;
  for (const auto& page : pages::LoadedPages()) {
    if (page->PageName() == kPhysPropPage && page->HasStream() && page->Stream() == stream_) {
      phys_prop = page;
      break;
    }
  }
  if (!phys_prop) {
    phys_prop = pages::MakeFrmAplPhysProp();
    if (!phys_prop) {
      throw Error(ErrorCode::kInvalidState,
                  "this build has no physical-property page, so the property curves of stream " +
                      stream_text_ + " cannot be cleared");
    }
    phys_prop->SetStream(stream_);
    // Kept loaded by the module, never attached; the next search finds it.
    pages::KeepModulePage(phys_prop);
  }
  phys_prop->Tree()
      .Find<controls::PropertyControl>("PropertyControl1")
      .ClearProperties(true, HostRef());
  ClearVleCompositions();
}

void frmAplComp::ClearVleCompositions() {
  for (const std::string& name : VleCompositionNames()) Input(name)->ClearPage(stream_, 0);
}

}  // namespace platefin::properties
