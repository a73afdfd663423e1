// The curve checks of the physical-property page: per stream, whether the property curves or
// the databank components are the source of the stream's properties, and whether the curve tab
// is complete.
#include <array>
#include <vector>

#include "platefin/host/selection.h"
#include "platefin/properties/frmAplPhysProp.h"

namespace platefin::properties {
namespace {

constexpr std::array<const char*, 6> kLiquidCurves = {
    "Temperature",     "LiquidSpecificHeat", "LiquidThermalConductivity",
    "LiquidViscosity", "LiquidDensity",      "LiquidSurfaceTension"};
constexpr std::array<const char*, 6> kVapourCurves = {
    "Temperature",    "VaporSpecificHeat", "VaporThermalConductivity",
    "VaporViscosity", "VaporDensity",      "VaporMolecularWeight"};

host::NameArgs OneName(const char* name) {
  host::NameArgs args;
  args.at(0) = name;
  return args;
}

host::NameArgs Names(const std::array<const char*, 6>& names) {
  host::NameArgs args;
  for (size_t i = 0; i < names.size(); ++i) args.at(i) = names[i];
  return args;
}

host::Ref<host::Variable> RequireInput(host::VariableCollection& inputs, const std::string& name) {
  auto variable = inputs.Item(name);
  if (!variable) {
    throw Error(ErrorCode::kNotFound, "the host has no input variable \"" + name + "\"");
  }
  return variable;
}

host::Ref<host::VariableCollection> InputsOf(host::HostApp& host) { return host.InputVariables(); }

}  // namespace

void frmAplPhysProp::CCCheck(const std::shared_ptr<host::HostApp>& p_app) {
  CheckOpen();
  if (!p_app) throw Error(ErrorCode::kInvalidArgument, "frmAplPhysProp.CCCheck needs the host");
  RequireStream("CCCheck");
  // A page that is not open holds the host for this call only, however the call ends; an open
  // page keeps its host reference.
  struct ReleaseOnExit {
    frmAplPhysProp* page;
    bool release;
    ~ReleaseOnExit() {
      if (release) page->set_app(nullptr);
    }
  } release_on_exit{this, app() == nullptr};
  set_app(p_app);

  const bool rulo = App().ApplicationName() == "Rulo";
  if (!rulo) {
    LiqCheck(app());
    VapCheck(app());
    TemperatureCheck();
  }
  App().SetPageStatus(form_key_, tab_key_, 0, Variant(true));
}

void frmAplPhysProp::LiqCheck(const std::shared_ptr<host::HostApp>& host) {
  CheckOpen();
  if (!host) throw Error(ErrorCode::kInvalidArgument, "frmAplPhysProp.LiqCheck needs the host");
  RequireStream("LiqCheck");
  CurveCheck(*host, CurvePhase::kLiquid);
}

void frmAplPhysProp::VapCheck(const std::shared_ptr<host::HostApp>& host) {
  CheckOpen();
  if (!host) throw Error(ErrorCode::kInvalidArgument, "frmAplPhysProp.VapCheck needs the host");
  RequireStream("VapCheck");
  CurveCheck(*host, CurvePhase::kVapour);
}

// Databank components win over curves: with both, the curves are switched off; with curves
// only, the components are.
void frmAplPhysProp::CurveCheck(host::HostApp& host, CurvePhase phase) {
  const bool liquid = phase == CurvePhase::kLiquid;
  const std::array<const char*, 6>& curves = liquid ? kLiquidCurves : kVapourCurves;
  // 1. Only when the curve tab of this phase is in use.
  if (!host.GetPageStatus(form_key_, tab_key_, liquid ? 1 : 2)) return;
  // 2. Save the selections.
  auto inputs = InputsOf(host);
  auto symbols = RequireInput(*inputs, "KelmDBSymbol");
  const int16_t saved_column = symbols->Column();
  auto temperature = RequireInput(*inputs, "Temperature");
  const int16_t saved_page = temperature->Page();
  // 3. Select the stream.
  // Other pages read these variables through the same selections: they come back on every way
  // out of the check.
  host::SelectionRestore restore;
  restore.SelectColumn(symbols, stream_, saved_column);
  for (const char* name : curves) {
    auto variable = name == curves.front() ? temperature : RequireInput(*inputs, name);
    // Every curve goes back to the temperature's page: the curves of a stream share it.
    restore.SelectPage(variable, stream_, saved_page);
  }
  // 4. Decide the source.
  if (host.HasValues(OneName("KelmDBSymbol"))) {
    host.SetVariablesActive(0, Names(curves));
  } else if (host.HasValues(Names(curves))) {
    host.SetVariablesActive(0, OneName("KelmDBSymbol"));
  }
  // 5. Restore.
  restore.Restore();
}

void frmAplPhysProp::TemperatureCheck() {
  host::HostApp& host = App();
  // 1.
  if (!host.GetPageStatus(form_key_, tab_key_, 0)) return;
  // 2.
  auto temperature = RequireInput(*InputsOf(host), "Temperature");
  host::SelectionRestore restore;
  restore.SelectPage(temperature, stream_);
  // 3.
  host.SetVariablesActive(1, OneName("Temperature"));
  // 4. The host may have moved the selection while switching the variable on.
  temperature->SetPage(stream_);
  const int16_t points = temperature->FilledCount();
  // 5.
  SendTabStatus(host, points > 0);
  // 6.
  restore.Restore();
}

}  // namespace platefin::properties
