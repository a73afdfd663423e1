#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platefin/controls/control.h"

namespace platefin::controls {

// A plain drop-down list (Combo1, ...). Selecting an entry from code raises Click at once.
class ComboList : public Control {
 public:
  ComboList(ControlTree& tree, const ControlDef& def);

  const std::vector<std::string>& items() const { return items_; }
  int list_index() const { return index_; }

  void Clear();
  void AddItem(const std::string& text);
  void AddItem(std::string&& text);
  int ListCount();
  int ListIndex();
  // -1 leaves no entry selected; an index outside -1 to ListCount - 1 is an error
  // (kInvalidArgument) that leaves the selection as it was.
  void SetListIndex(int index);
  // The stored text until an entry is selected, then the selected entry's text; read in place,
  // valid until the selection changes.
  const std::string& Text();

  void UserAction(std::string_view action, const Variant& value) override;
  void UserSelects(int index);

  std::function<void()> OnClick;

 private:
  void ReserveFirstItems();
  std::vector<std::string> items_;
  int index_ = -1;
  std::string text_;
};

class Label : public Control {
 public:
  using Control::Control;
  std::string Caption();
  void SetCaption(const std::string& caption);
};

class Frame : public Control {
 public:
  using Control::Control;
};

class Button : public Control {
 public:
  using Control::Control;
  void UserAction(std::string_view action, const Variant& value) override;
  void UserClicks();
  std::function<void()> OnClick;
};

// Option button; selecting it (by the user or from code) raises Click, and clears the other
// option buttons of its container. Selecting from code one that is already selected raises
// nothing (a user's click always raises Click). The
// stored setting "value" ("True") selects it at load.
class OptionButton : public Control {
 public:
  OptionButton(ControlTree& tree, const ControlDef& def);
  bool value() const { return value_; }
  bool Value();
  void SetValue(bool value);
  void UserAction(std::string_view action, const Variant& value) override;
  std::function<void()> OnClick;

 private:
  void Select();

  bool value_ = false;
};

// Check box: Value 1 when ticked, 0 when not.
class CheckBox : public Control {
 public:
  using Control::Control;
  int value() const { return value_; }
  int Value();
  void SetValue(int value);
  void UserAction(std::string_view action, const Variant& value) override;
  std::function<void()> OnClick;

 private:
  int value_ = 0;
};

// The common file dialog: the UI services open it with the filter set here.
class FileDialog : public Control, public host::FileDialogObject {
 public:
  FileDialog(ControlTree& tree, const ControlDef& def);
  std::string TraceName() const override { return Control::TraceName(); }
  std::string Filter() override;
  void SetFilter(const std::string& filter);
  std::string DefaultExt() override;
  void SetDefaultExt(const std::string& ext);

 private:
  std::string filter_;
  std::string default_ext_;
};

}  // namespace platefin::controls
