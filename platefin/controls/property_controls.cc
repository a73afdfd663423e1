#include "platefin/controls/property_controls.h"

namespace platefin::controls {

void PropertyControl::SetElementInArray(int32_t element) {
  Report("SetElementInArray", {std::to_string(element)});
  set_setting("elementinarray", std::to_string(element));
}

std::shared_ptr<host::HostObject> PropertyControl::ThermoInfo() {
  ReportResult("ThermoInfo", {}, thermo_ ? thermo_->TraceName() : "Nothing");
  return thermo_;
}

void PropertyControl::SetThermoInfo(const std::shared_ptr<host::HostObject>& thermo) {
  Report("SetThermoInfo", {thermo ? thermo->TraceName() : "Nothing"});
  thermo_ = thermo;
}

void PropertyControl::LoadFromThermo() { Report("LoadFromThermo"); }

void PropertyControl::Apply() { Report("Apply"); }

void PropertyControl::Detach() {
  Report("Detach");
  thermo_.reset();
}

void PropertyControl::RefreshComponents() { Report("RefreshComponents"); }

std::string PropertyControl::PackageSelection() {
  std::string v = setting("packageselection");
  ReportResult("PackageSelection", {}, TraceText(v));
  return v;
}

std::string PropertyControl::ModelSelection() {
  std::string v = setting("modelselection");
  ReportResult("ModelSelection", {}, TraceText(v));
  return v;
}

void PropertyControl::SetPhase(const std::string& phase) {
  Report("SetPhase", {TraceText(phase)});
  set_setting("phase", phase);
}

bool PropertyControl::Busy() {
  ReportResult("Busy", {}, TraceBool(busy_));
  return busy_;
}

std::string PropertyControl::GridVariables() {
  std::string v = setting("gridvariables");
  ReportResult("GridVariables", {}, TraceText(v));
  return v;
}

void PropertyControl::SetGridVariables(const std::string& list) {
  Report("SetGridVariables", {TraceText(list)});
  set_setting("gridvariables", list);
}

void PropertyControl::ClearProperties(std::optional<bool> flag,
                                      const std::shared_ptr<host::HostApp>& host) {
  std::vector<std::string> args;
  if (flag) args.push_back(TraceBool(*flag));
  args.push_back(host ? "<Host>" : "Nothing");
  Report("ClearProperties", std::move(args));
}

void PropertyControl::UserAction(std::string_view action, const Variant& value) {
  if (action == "packageChanged") {
    if (value.IsText()) set_setting("packageselection", value.text());
    if (OnPackageChanged) OnPackageChanged();
    return;
  }
  if (action == "modelChanged") {
    if (value.IsText()) set_setting("modelselection", value.text());
    if (OnModelChanged) OnModelChanged();
    return;
  }
  if (action == "busy") {
    busy_ = value.ToBool();
    return;
  }
  Control::UserAction(action, value);
}

}  // namespace platefin::controls
