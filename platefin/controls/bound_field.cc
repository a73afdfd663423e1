#include "platefin/controls/bound_field.h"

namespace platefin::controls {

void Binding::Attach(const std::shared_ptr<host::HostApp>& host) {
  Report("Attach", {host ? host->TraceName() : "Nothing"});
  if (!host) throw Error(ErrorCode::kInvalidArgument, "QELBinding1.Attach needs a host object");
  tree().set_host(host);
}

void Binding::Detach() {
  Report("Detach");
  tree().set_host(nullptr);
}

bool Binding::attached() const { return tree().host() != nullptr; }

BoundItem FindBoundItem(host::HostApp& host, const std::string& name) {
  BoundItem item;
  if (name.empty()) return item;
  if ((item.scalar = host.Scalars()->Item(name))) return item;
  if ((item.variable = host.InputVariables()->Item(name))) return item;
  if ((item.scalar = host.ResultScalars()->Item(name))) return item;
  if ((item.variable = host.ResultVariables()->Item(name))) return item;
  if ((item.variable = host.GlobalVariables()->Item(name))) return item;
  item.variable = host.TemporaryVariables()->Item(name);
  return item;
}

BoundField::BoundField(ControlTree& tree, const ControlDef& def)
    : Control(tree, def), variable_(setting("variable")) {
  const std::string element = setting("elementinarray");
  double e = 0;
  if (!element.empty() && ParseNumber(element, e)) element_ = static_cast<int32_t>(e);
}

std::string BoundField::DisplayText() const {
  const auto& host = tree().host();
  if (!host) return "";
  BoundItem item = FindBoundItem(*host, variable_);
  if (item.scalar) return item.scalar->Text();
  if (item.variable) return item.variable->ItemText(element_);
  return "";
}

std::string BoundField::DisplayCaption() const {
  const auto& host = tree().host();
  if (!host) return "";
  BoundItem item = FindBoundItem(*host, variable_);
  if (item.scalar) return item.scalar->Caption();
  if (item.variable) return item.variable->Caption();
  return "";
}

std::string BoundField::Variable() {
  ReportResult("Variable", {}, TraceText(variable_));
  return variable_;
}

void BoundField::SetVariable(const std::string& name) {
  Report("SetVariable", {TraceText(name)});
  variable_ = name;
  set_setting("variable", name);
}

int32_t BoundField::ElementInArray() {
  ReportResult("ElementInArray", {}, std::to_string(element_));
  return element_;
}

void BoundField::SetElementInArray(int32_t element) {
  Report("SetElementInArray", {std::to_string(element)});
  element_ = element;
  set_setting("elementinarray", std::to_string(element));
}

void BoundField::Rebind(const std::shared_ptr<host::HostApp>& host) {
  Report("Rebind", {host ? host->TraceName() : "Nothing"});
  ++rebinds_;
}

void BoundField::BindVariable(const std::string& name, std::optional<int32_t> element) {
  std::vector<std::string> args{TraceText(name)};
  if (element) args.push_back(std::to_string(*element));
  Report("BindVariable", std::move(args));
  variable_ = name;
  set_setting("variable", name);
  if (element) {
    element_ = *element;
    set_setting("elementinarray", std::to_string(*element));
  }
}

Variant BoundField::Value() {
  const auto& host = tree().host();
  Variant v;
  if (host) {
    BoundItem item = FindBoundItem(*host, variable_);
    if (item.scalar) v = item.scalar->Value("");
    if (item.variable) v = item.variable->ItemValue(element_, "");
  }
  ReportResult("Value", {}, TraceValue(v));
  return v;
}

void BoundField::WriteHost(const Variant& value) {
  const auto& host = tree().host();
  if (!host) {
    throw Error(ErrorCode::kInvalidState,
                "control " + page() + "." + ArrayName() + " is not attached to a host");
  }
  BoundItem item = FindBoundItem(*host, variable_);
  if (item.scalar) {
    item.scalar->SetValue("", value);
  } else if (item.variable) {
    item.variable->SetItemValue(element_, "", value);
  } else {
    throw Error(ErrorCode::kNotFound, "control " + page() + "." + ArrayName() + " is bound to \"" +
                                          variable_ + "\", which the host does not have");
  }
}

void BoundField::UserAction(std::string_view action, const Variant& value) {
  if (action == "enter" || action == "select") {
    UserEnters(value);
    return;
  }
  Control::UserAction(action, value);
}

void BoundField::UserEnters(const Variant& value) {
  WriteHost(value);
  if (OnValueChanged) OnValueChanged(value);
  if (OnLostFocus) OnLostFocus();
  if (OnValidate) {
    bool cancel = false;
    OnValidate(index(), cancel);
  }
}

}  // namespace platefin::controls
