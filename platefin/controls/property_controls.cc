/*
 * The property controls are modelled by the calls they report and the few values they hold: named
 * settings, the busy flag and a shared thermo object. Page calls report first and then change
 * state, while UserAction brings in what the user did, updates the state and raises the matching
 * event. ClearProperties is the one member that reaches past the control, into the input variables
 * of a host.
 */
#include "platefin/controls/property_controls.h"

#include <vector>

namespace platefin::controls {

void PropertyControl::SetElementInArray(int32_t element) {
  ReportCall("SetElementInArray", {element});
  set_number_setting("elementinarray", element);
}

host::Ref<host::HostObject> PropertyControl::ThermoInfo() {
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
  // Dropped only after the report, so a report that throws leaves the object held. ThermoInfo then
  // gives an empty reference until SetThermoInfo is called again.
  thermo_.reset();
}

void PropertyControl::RefreshComponents() { ReportCall("RefreshComponents"); }

std::string PropertyControl::PackageSelection() {
  // UserAction replaces this setting when packageChanged carries a text, so the page reads the
  // user's latest choice here.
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
  ReportCallResult("Busy", {}, busy_);
  return busy_;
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

void PropertyControl::SetGridVariables(LastingText list) {
  ReportCall("SetGridVariables", {list.view()});
  set_setting("gridvariables", list);
}

std::string PropertyControl::CurveSetting() {
  std::string v = setting("curvesetvariable");
  ReportCallResult("CurveSetting", {}, v);
  return v;
}

std::string PropertyControl::RangeOptionVariable() {
  std::string v = setting("rangeoptionvariable");
  ReportCallResult("RangeOptionVariable", {}, v);
  return v;
}

namespace {

// Empty pieces are dropped, unlike in the table's own splitting: "A,,B," gives A and B, and an
// empty text gives no names. Spaces around a name are kept.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const size_t end = comma == std::string::npos ? text.size() : comma;
    if (end > start) out.push_back(text.substr(start, end - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace

void PropertyControl::ClearProperties(std::optional<bool> flag,
                                      const std::shared_ptr<host::HostApp>& host) {
  // The call is reported with just the arguments the caller gave, and before the checks below, so
  // a call they refuse has still been reported.
  const CallArg host_arg = CallArg::Object(host.get());
  if (flag) {
    ReportCall("ClearProperties", {*flag, host_arg});
  } else {
    ReportCall("ClearProperties", {host_arg});
  }
  const std::shared_ptr<host::HostApp>& target = host ? host : tree().host();
  if (!target) {
    throw Error(ErrorCode::kInvalidArgument,
                "ClearProperties on " + page() + "." + ArrayName() +
                    " needs a host: none was given and the page is not attached");
  }
  // A grid nobody pointed at a stream shows the first one, as the kit's tables do.
  const std::string shown = setting("elementinarray");
  double element = 1;
  // The upper bound is the largest int16_t, which keeps the cast below in range. A fraction is cut
  // off there: 2.7 passes and becomes stream 2, while 0.5 is refused. Both checks throw before any
  // variable is emptied.
  if (!shown.empty() && (!ParseNumber(shown, element) || element < 1 || element > 32767)) {
    throw Error(ErrorCode::kInvalidState, "ClearProperties on " + page() + "." + ArrayName() +
                                              ": the grid shows no stream (\"" + shown + "\")");
  }
  const auto stream = static_cast<int16_t>(element);
  auto inputs = target->InputVariables();
  for (const std::string& name : SplitList(setting("gridvariables"))) {
    // A listed name for which the host gives no variable is skipped, and the rest are still
    // emptied.
    if (auto variable = inputs->Item(name)) variable->ClearPage(stream, 0);
  }
}

void PropertyControl::UserAction(std::string_view action, const Variant& value) {
  if (action == "generateRequested") {
    if (OnGenerateRequested) OnGenerateRequested();
    return;
  }
  if (action == "setChanged") {
    const int32_t set = value.ToInt32();
    if (OnSetChanged) OnSetChanged(set);
    return;
  }
  if (action == "statusChanged") {
    const bool status = value.ToBool();
    if (OnStatusChanged) OnStatusChanged(status);
    return;
  }
  if (action == "packageChanged") {
    // Stored before the event, so a handler that asks for PackageSelection gets the new package. A
    // value that is not text keeps the old selection, yet the event is still raised.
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
