#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platefin/controls/control.h"

namespace platefin::controls {

// QELBinding: ties every bound control of the page to the host application object.
class Binding : public Control {
 public:
  using Control::Control;
  void Attach(const std::shared_ptr<host::HostApp>& host);
  void Detach();
  bool attached() const;
};

// Where a bound control finds its variable: the first collection that has the name, in the
// order scalars, input variables, result scalars, result variables, global, temporary.
struct BoundItem {
  host::Ref<host::Scalar> scalar;
  host::Ref<host::Variable> variable;
  explicit operator bool() const { return scalar != nullptr || variable != nullptr; }
};
BoundItem FindBoundItem(host::HostApp& host, const std::string& name);

// Bound fields: QELEdit, QELComboBox, QELPQEdit, QELCheckBox and BLabel. The field shows and
// edits element ElementInArray (1-based, 1 by default) of its variable.
class BoundField : public Control {
 public:
  BoundField(ControlTree& tree, const ControlDef& def);

  // Model state.
  const std::string& variable_name() const { return variable_.str(); }
  int32_t element() const { return element_; }
  int rebind_count() const { return rebinds_; }
  // The value as the control shows it now, read from the attached host ("" when detached or
  // when the variable does not exist).
  std::string DisplayText() const;
  std::string DisplayCaption() const;

  // Kit members.
  std::string Variable();
  void SetVariable(const std::string& name);
  int32_t ElementInArray();
  void SetElementInArray(int32_t element);
  void Rebind(const std::shared_ptr<host::HostApp>& host);
  // Binds to another variable (and, on per-stream hosts, element).
  void BindVariable(const std::string& name, std::optional<int32_t> element = std::nullopt);
  // The current value from the host.
  Variant Value();

  void UserAction(std::string_view action, const Variant& value) override;
  // The user types a value and leaves the field: the host is written, ValueChanged raised,
  // then Validate (edits) as the focus leaves.
  void UserEnters(const Variant& value);

  // Control arrays pass the element index as the first argument.
  std::function<void(const Variant& value)> OnValueChanged;
  std::function<void(int index, bool& cancel)> OnValidate;
  std::function<void()> OnLostFocus;

 private:
  void WriteHost(const Variant& value);

  LayoutText variable_;
  int32_t element_ = 1;
  int rebinds_ = 0;
};

}  // namespace platefin::controls
