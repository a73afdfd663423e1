#include "platefin/controls/property_controls.h"

namespace platefin::controls {

void PropertyControl::SetElementInArray(int32_t element) {
  ReportCall("SetElementInArray", {element});
  set_setting("elementinarray", std::to_string(element));
}

std::shared_ptr<host::HostObject> PropertyControl::ThermoInfo() {
  ReportCallResult("ThermoInfo", {}, CallArg::Object(thermo_.get()));
  return thermo_;
}

void PropertyControl::SetThermoInfo(const std::shared_ptr<host::HostObject>& thermo) {
  ReportCall("SetThermoInfo", {CallArg::Object(thermo.get())});
  thermo_ = thermo;
}

void PropertyControl::LoadFromThermo() { ReportCall("LoadFromThermo"); }

void PropertyControl::Apply() { ReportCall("Apply"); }

void PropertyControl::Detach() {
  ReportCall("Detach");
  thermo_.reset();
}

void PropertyControl::RefreshComponents() { ReportCall("RefreshComponents"); }

std::string PropertyControl::PackageSelection() {
  std::string v = setting("packageselection");
  ReportCallResult("PackageSelection", {}, v);
  return v;
}

std::string PropertyControl::ModelSelection() {
  std::string v = setting("modelselection");
  ReportCallResult("ModelSelection", {}, v);
  return v;
}

void PropertyControl::SetPhase(const std::string& phase) {
  ReportCall("SetPhase", {phase});
  set_setting("phase", phase);
}

bool PropertyControl::Busy() {
  ReportCallResult("Busy", {}, false);
  return false;
}

std::string PropertyControl::GridVariables() {
  std::string v = setting("gridvariables");
  ReportCallResult("GridVariables", {}, v);
  return v;
}

void PropertyControl::SetGridVariables(const std::string& list) {
  ReportCall("SetGridVariables", {list});
  set_setting("gridvariables", list);
}

void PropertyControl::ClearProperties(std::optional<bool> flag,
                                      const std::shared_ptr<host::HostApp>& host) {
  std::vector<std::string> args;
  if (flag) args.push_back(TraceBool(*flag));
  args.push_back(host ? "<Host>" : "Nothing");
  Report("ClearProperties", std::move(args));
}

}  // namespace platefin::controls
