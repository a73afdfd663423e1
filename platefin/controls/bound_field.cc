/*
 * Ties page controls to the host's data items by name. The binding puts a host on the control
 * tree, and a field asks the tree for that host and looks its name up again on each read or write,
 * so no item is held between calls. Without a host, or with a name the host lacks, reads come back
 * empty while writes throw.
 */
#include "platefin/controls/bound_field.h"

namespace platefin::controls {

void Binding::Attach(const std::shared_ptr<host::HostApp>& host) {
  // Reported ahead of the null check, so a rejected call is reported too.
  ReportCall("Attach", {CallArg::Object(host.get())});
  if (!host) throw Error(ErrorCode::kInvalidArgument, "QELBinding1.Attach needs a host object");
  tree().set_host(host);
}

void Binding::Detach() {
  ReportCall("Detach");
  // From here on attached() is false and WriteHost throws kInvalidState until the next Attach.
  tree().set_host(nullptr);
}

bool Binding::attached() const { return tree().host() != nullptr; }

// The first collection that has the name wins, so a name found in both Scalars and ResultVariables
// resolves to the scalar. A miss stores null and the search moves on, which leaves at most one of
// the two members set. An empty name finds nothing.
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
    : Control(tree, def), variable_(setting_view("variable")) {
  const std::string_view element = setting_view("elementinarray");
  double e = 0;
  // Empty or unparsable text leaves element_ at its initial value; a fraction is cut toward zero,
  // so 2.7 selects element 2.
  if (!element.empty() && ParseNumber(element, e)) element_ = static_cast<int32_t>(e);
}

std::string BoundField::DisplayText() const {
  const auto& host = tree().host();
  if (!host) return "";
  BoundItem item = FindBoundItem(*host, variable_.str());
  // The element index plays no part for a scalar.
  if (item.scalar) return item.scalar->Text();
  if (item.variable) return item.variable->ItemText(element_);
  return "";
}

std::string BoundField::DisplayCaption() const {
  const auto& host = tree().host();
  if (!host) return "";
  BoundItem item = FindBoundItem(*host, variable_.str());
  if (item.scalar) return item.scalar->Caption();
  if (item.variable) return item.variable->Caption();
  return "";
}

std::string BoundField::Variable() {
  ReportCallResult("Variable", {}, variable_.view());
  return std::string(variable_.view());
}

void BoundField::SetVariable(const std::string& name) {
  ReportCall("SetVariable", {name});
  variable_.assign(name);
  // Lookups read variable_; the setting is written along with it so that the two agree.
  set_setting("variable", name);
}

int32_t BoundField::ElementInArray() {
  ReportCallResult("ElementInArray", {}, element_);
  return element_;
}

void BoundField::SetElementInArray(int32_t element) {
  ReportCall("SetElementInArray", {element});
  element_ = element;
  set_number_setting("elementinarray", element);
}

void BoundField::Rebind(const std::shared_ptr<host::HostApp>& host) {
  ReportCall("Rebind", {CallArg::Object(host.get())});
  // The host passed in is not stored; lookups go on using the tree's host.
  ++rebinds_;
}

void BoundField::BindVariable(const std::string& name, std::optional<int32_t> element) {
  if (element) {
    ReportCall("BindVariable", {name, *element});
  } else {
    ReportCall("BindVariable", {name});
  }
  variable_.assign(name);
  set_setting("variable", name);
  // Without an element the earlier index stays: a field on element 3 that is bound to a new name
  // still reads element 3.
  if (element) {
    element_ = *element;
    set_number_setting("elementinarray", *element);
  }
}

Variant BoundField::Value() {
  const auto& host = tree().host();
  Variant v;
  if (host) {
    BoundItem item = FindBoundItem(*host, variable_.str());
    if (item.scalar) v = item.scalar->Value("");
    if (item.variable) v = item.variable->ItemValue(element_, "");
  }
  // Reported last because the report carries the result, a default Variant if nothing was found.
  ReportCallResult("Value", {}, v);
  return v;
}

void BoundField::WriteHost(const Variant& value) {
  const auto& host = tree().host();
  if (!host) {
    throw Error(ErrorCode::kInvalidState,
                "control " + page() + "." + ArrayName() + " is not attached to a host");
  }
  BoundItem item = FindBoundItem(*host, variable_.str());
  if (item.scalar) {
    item.scalar->SetValue("", value);
  } else if (item.variable) {
    item.variable->SetItemValue(element_, "", value);
  } else {
    throw Error(ErrorCode::kNotFound, "control " + page() + "." + ArrayName() + " is bound to \"" +
                                          variable_.str() + "\", which the host does not have");
  }
}

void BoundField::UserAction(std::string_view action, const Variant& value) {
  if (action == "enter" || action == "select") {
    UserEnters(value);
    return;
  }
  Control::UserAction(action, value);
}

// The host is written before any handler runs, and if that write throws, no handler is called. The
// handlers then run in a fixed order: value changed, lost focus, validate.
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
