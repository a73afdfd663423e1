// The property-method options of the component page: the method remembered by name, so that it
// survives another package file's list, and the flash option that follows it.
#include "platefin/properties/frmAplComp.h"

namespace platefin::properties {
namespace {

// The flash option a stream gets from its property method unless the user chose one.
std::string FlashDefault(const std::string& method_name) {
  return method_name == "REFPROP" ? "3" : "4";
}

}  // namespace

void frmAplComp::SyncPropertyMethodNames() {
  Host().SendCommand("IgnoreIsDirty");
  const int16_t streams = Host().NumberOfStreams();
  const bool side_host = SideHost();
  for (int16_t i = 1; i <= streams; ++i) {
    if (!side_host) {
      auto remembered = Input("PropertyMethodString");
      remembered->SetItemText(i, Input("TolvaPropertyMethod")->ItemListText(i));
      const std::string name = remembered->ItemText(i);
      auto flash = Input("FlashOption");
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
      const std::string flash_default = FlashDefault(name);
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
    const std::string remembered = Input("PropertyMethodString")->ItemText(stream_);
    auto method = Input("TolvaPropertyMethod");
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
