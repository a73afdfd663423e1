// The property-method options of the component page: the method remembered by name, so that it
// survives another package file's list, and the flash option that follows it.
#include "platefin/host/errors.h"
#include "platefin/host/selection.h"
#include "platefin/pages/common/module_state.h"
#include "platefin/pages/page_factories.h"
#include "platefin/properties/frmAplComp.h"
#include "platefin/properties/input_names.h"

namespace platefin::properties {
namespace {

// The flash option a stream gets from its property method unless the user chose one.
const std::string& FlashDefault(const std::string& method_name) {
  static const std::string kReferenceFlash = "3";
  static const std::string kOtherFlash = "4";
  return method_name == "REFPROP" ? kReferenceFlash : kOtherFlash;
}

constexpr int32_t kMethodTabRefresh = 1;

// The navigator's names of the physical-property page whose tab a package change makes
// incomplete; the same on every host.
constexpr const char* kPhysPropPage = "frmAplPhysProp";
constexpr const char* kPhysPropTab = "tabRuloPhysPropCS";

}  // namespace

void frmAplComp::OnCbPropMethodValueChanged() {
  if (!SideHost()) {
    const auto method = SelectOwnMethodPage();
    Input(names::kPropertyMethodString)->SetItemText(stream_, method->ItemListText(stream_));
  } else {
    const std::string suffix = SideSuffixOf(stream_);
    ScalarNamed("PropMethod" + suffix + "STR")
        ->SetText(ScalarNamed("PropMethod" + suffix)->ListText());
  }
  SyncPropertyMethodNames();
}

void frmAplComp::OnCbFreeWaterMethodValueChanged() {
  if (!SideHost()) {
    Input("FreeWaterMethodString")
        ->SetItemText(stream_, Input(names::kFreeWaterMethod)->ItemListText(stream_));
    return;
  }
  const std::string suffix = SideSuffixOf(stream_);
  ScalarNamed("FreeWaterMethod" + suffix + "STR")
      ->SetText(ScalarNamed("FreeWaterMethod" + suffix)->ListText());
}

void frmAplComp::OnVleMethodValueChanged() {
  // Which tabs the stream needs follows its method.
  CSCompCheck(HostRef());
  UpdateTabStatus();
}

void frmAplComp::OnAchkAdvancedValueChanged(const Variant& value) {
  auto thermo = std::dynamic_pointer_cast<host::ThermoObject>(Use(qel_prop_pkg1_).ThermoInfo());
  if (!thermo || !thermo->IsReady()) return;
  if (Ticked(value)) {
    qel_prop_pkg1_->SetVisible(false);
    qel_prop_model1_->SetVisible(true);
    op_model_phase0_->SetVisible(true);
    op_model_phase1_->SetVisible(true);
    op_model_phase1_->SetValue(true);
    return;
  }
  qel_prop_pkg1_->SetVisible(true);
  qel_prop_model1_->SetVisible(false);
  op_model_phase0_->SetVisible(false);
  op_model_phase1_->SetVisible(false);
}

void frmAplComp::OnModelPhaseClick(int index) {
  Use(qel_prop_model1_).SetPhase(index == 0 ? "Liquid" : "Vapor");
}

void frmAplComp::OnModelChanged() {
  UpdateMethodTabStatus();
  // The interaction-parameter control is given the thermo object again at its next visit.
  tab_refresh_pending_[kMethodTabRefresh] = true;
}

void frmAplComp::OnPackageChanged() {
  UpdateMethodTabStatus();
  tab_refresh_pending_[kMethodTabRefresh] = true;
  if (Use(qel_prop_model1_).Busy()) return;
  // The module's own physical-property page is shared by every stream and still shows
  // whichever stream its last user left: point it at this stream first, so that only this
  // stream's curves are cleared.
  std::shared_ptr<pages::EmbeddedForm>& phys_prop = pages::State().check_phys_prop;
  if (!phys_prop) phys_prop = pages::MakeFrmAplPhysProp();
  if (!phys_prop) {
    throw Error(ErrorCode::kInvalidState,
                "this build has no physical-property page, so the property curves of stream " +
                    stream_text_ + " cannot be cleared");
  }
  phys_prop->SetStream(stream_);
  phys_prop->Tree()
      .Find<controls::PropertyControl>("PropertyControl1")
      .ClearProperties(std::nullopt, HostRef());
  Nav().SetTabStatus(kPhysPropPage, kPhysPropTab, 0, false);
}

host::Ref<host::Variable> frmAplComp::SelectOwnMethodPage() {
  // The page's method combo shows and writes the selected page of the variable, and another
  // stream's page may have selected its own since: this page selects its stream's page again,
  // and leaves it selected for the combo, as the attach does.
  auto method = Input(names::kTolvaPropertyMethod);
  method->SetPage(stream_);
  return method;
}

std::string frmAplComp::MethodOnOwnPage(int16_t stream) {
  // Each stream's method lives on the stream's own page of the variable, and the page selected
  // is whichever page (of whichever stream) chose it last: read it on its own page, or every
  // other stream's remembered name is overwritten with what another page shows.
  auto method = Input(names::kTolvaPropertyMethod);
  host::SelectionRestore selection;
  selection.SelectPage(method, stream);
  std::string text = method->ItemListText(stream);
  selection.Restore();
  return text;
}

void frmAplComp::SyncPropertyMethodNames() {
  Host().SendCommand("IgnoreIsDirty");
  const int16_t streams = Host().NumberOfStreams();
  const bool side_host = SideHost();
  for (int16_t i = 1; i <= streams; ++i) {
    if (!side_host) {
      auto remembered = Input(names::kPropertyMethodString);
      remembered->SetItemText(i, MethodOnOwnPage(i));
      const std::string name = remembered->ItemText(i);
      auto flash = Input(names::kFlashOption);
      if (!flash->IsItemInput(i)) {
        flash->SetItemText(i, FlashDefault(name));
        flash->SetItemInputStatus(i, 0);
      }
      continue;
    }
    const std::string suffix = SideSuffixOf(i);
    auto remembered = ScalarNamed("PropMethod" + suffix + "STR");
    remembered->SetText(ScalarNamed("PropMethod" + suffix)->ListText());
    const std::string name = remembered->Text();
    auto flash = ScalarNamed("FlashOption" + suffix);
    if (!flash->IsInput()) {
      const std::string& flash_default = FlashDefault(name);
      flash->SetText(flash_default);
      flash->SetInputStatus(0);
      flash->SetDefaultText(flash_default);
    }
  }
  Host().SendCommand("ResetIsDirty");
}

void frmAplComp::RebindMethodCombos() {
  if (!SideHost()) {
    Use(cb_prop_method_).BindVariable("TolvaPropertyMethod", stream_);
    cb_free_water_method_->BindVariable("FreeWaterMethod", stream_);
    cb_solubility_->BindVariable("Solubility", stream_);
    cb_flash_option_->BindVariable("FlashOption", stream_);
    const std::string remembered = Input(names::kPropertyMethodString)->ItemText(stream_);
    const auto method = SelectOwnMethodPage();
    if (!remembered.empty() && remembered != method->ItemListText(stream_)) {
      method->SetItemListText(stream_, remembered);
    }
    return;
  }
  const std::string suffix = SideSuffixOf(stream_);
  Use(cb_prop_method_).BindVariable("PropMethod" + suffix);
  cb_free_water_method_->BindVariable("FreeWaterMethod" + suffix);
  cb_solubility_->BindVariable("Solubility" + suffix);
  cb_flash_option_->BindVariable("FlashOption" + suffix);
  const std::string remembered = ScalarNamed("PropMethod" + suffix + "STR")->Text();
  auto method = ScalarNamed("PropMethod" + suffix);
  if (!remembered.empty() && remembered != method->ListText()) method->SetListText(remembered);
}

}  // namespace platefin::properties
