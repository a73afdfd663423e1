// The curve checks of the physical-property page: per stream, whether the property curves or
// the databank components are the source of the stream's properties, and whether the curve tab
// is complete.
#include <array>
#include <string>

#include "platefin/host/selection.h"
#include "platefin/properties/frmAplPhysProp.h"

namespace platefin::properties {
namespace {

// The names the checks pass, built once rather than at every check of every stream.
struct CurveNames {
  std::array<std::string, 6> names;  // the temperature first
  host::NameArgs args;               // the same, as the host's name arguments
};

CurveNames MakeCurveNames(const std::array<const char*, 6>& names) {
  CurveNames out;
  for (size_t i = 0; i < names.size(); ++i) {
    out.names.at(i) = names.at(i);
    out.args.at(i) = names.at(i);
  }
  return out;
}

const CurveNames& Curves(bool liquid) {
  static const CurveNames kLiquid =
      MakeCurveNames({"Temperature", "LiquidSpecificHeat", "LiquidThermalConductivity",
                      "LiquidViscosity", "LiquidDensity", "LiquidSurfaceTension"});
  static const CurveNames kVapour =
      MakeCurveNames({"Temperature", "VaporSpecificHeat", "VaporThermalConductivity",
                      "VaporViscosity", "VaporDensity", "VaporMolecularWeight"});
  return liquid ? kLiquid : kVapour;
}

struct OneName {
  explicit OneName(const char* text) : name(text) { args.at(0) = text; }
  std::string name;
  host::NameArgs args;
};

const OneName& Symbols() {
  static const OneName kSymbols("KelmDBSymbol");
  return kSymbols;
}

const OneName& Temperature() {
  static const OneName kTemperature("Temperature");
  return kTemperature;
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
  const CurveNames& curves = Curves(liquid);
  // 1. Only when the curve tab of this phase is in use.
  if (!host.GetPageStatus(form_key_, tab_key_, liquid ? 1 : 2)) return;
  // 2. Save the selections.
  auto inputs = InputsOf(host);
  auto symbols = RequireInput(*inputs, Symbols().name);
  const int16_t saved_column = symbols->Column();
  auto temperature = RequireInput(*inputs, curves.names.front());
  const int16_t saved_page = temperature->Page();
  // 3. Select the stream.
  // Other pages read these variables through the same selections: they come back on every way
  // out of the check.
  host::SelectionRestore restore;
  restore.SelectColumn(symbols, stream_, saved_column);
  for (size_t i = 0; i < curves.names.size(); ++i) {
    auto variable = i == 0 ? temperature : RequireInput(*inputs, curves.names.at(i));
    // Every curve goes back to the temperature's page: the curves of a stream share it.
    restore.SelectPage(variable, stream_, saved_page);
  }
  // 4. Decide the source.
  if (host.HasValues(Symbols().args)) {
    host.SetVariablesActive(0, curves.args);
  } else if (host.HasValues(curves.args)) {
    host.SetVariablesActive(0, Symbols().args);
  }
  // 5. Restore.
  restore.Restore();
}

void frmAplPhysProp::TemperatureCheck() {
  host::HostApp& host = App();
  // 1.
  if (!host.GetPageStatus(form_key_, tab_key_, 0)) return;
  // 2.
  auto temperature = RequireInput(*InputsOf(host), Temperature().name);
  host::SelectionRestore restore;
  restore.SelectPage(temperature, stream_);
  // 3.
  host.SetVariablesActive(1, Temperature().args);
  // 4. The host may have moved the selection while switching the variable on.
  temperature->SetPage(stream_);
  const int16_t points = temperature->FilledCount();
  // 5.
  SendTabStatus(host, points > 0);
  // 6.
  restore.Restore();
}

}  // namespace platefin::properties
