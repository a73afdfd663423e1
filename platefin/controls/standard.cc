/*
 * Implements the simple page controls and the small string store behind the drop-down list.
 * Getters and setters report the call through ReportCall or ReportCallResult and work on state
 * held in the control. User input arrives by name in UserAction, which handles the one action its
 * control knows and passes others to Control. State changes come before OnClick, so a handler
 * reads the new value.
 */
#include "platefin/controls/standard.h"

#include <memory>

namespace platefin::controls {

ComboList::ComboList(ControlTree& tree, const ControlDef& def)
    : Control(tree, def), text_(def.caption) {}

void ComboList::Clear() {
  ReportCall("Clear");
  items_.clear();
  // Reset together with the items, since Text would otherwise index into an emptied list.
  index_ = -1;
  text_.clear();
}

// size_ tells which storage holds the entries, so it is reset last. Later entries start inline
// again, even after a spill.
void ListEntries::clear() {
  if (size_ <= kInline) {
    std::destroy_n(inline_.entries, size_);
  } else {
    more_.clear();
  }
  size_ = 0;
}

void ListEntries::Spill() {
  // Add calls this with exactly kInline entries, before storing the fifth. Reserving 8 first means
  // a failed allocation leaves the inline entries untouched, and the pushes that follow, the fifth
  // included, need no new storage.
  more_.reserve(kInline * 2);
  for (std::string& e : inline_.entries) more_.push_back(std::move(e));
  // Moved-from strings still need destroying, and the union does not do it by itself.
  std::destroy_n(inline_.entries, kInline);
}

// The entry is copied straight into the list: no text made in between only to be moved.
void ComboList::AddItem(const std::string& text) {
  ReportCall("AddItem", {text});
  items_.push_back(text);
}

void ComboList::AddItem(std::string&& text) {
  // Reported before the move below, which may leave text empty.
  ReportCall("AddItem", {text});
  items_.push_back(std::move(text));
}

int ComboList::ListCount() {
  ReportCallResult("ListCount", {}, items_.size());
  return static_cast<int>(items_.size());
}

int ComboList::ListIndex() {
  ReportCallResult("ListIndex", {}, index_);
  return index_;
}

void ComboList::SetListIndex(int index) {
  ReportCall("SetListIndex", {index});
  // The size is cast to int because in an unsigned comparison -1 would become a huge value and be
  // refused. With 3 entries, -1 to 2 pass.
  if (index < -1 || index >= static_cast<int>(items_.size())) {
    throw Error(ErrorCode::kInvalidArgument,
                "Invalid property value: list " + page() + "." + ArrayName() + " has " +
                    std::to_string(items_.size()) + " entries, index " + std::to_string(index) +
                    " is outside -1 to " + std::to_string(items_.size() - 1));
  }
  index_ = index;
  // A selected entry is its own text; the stored text counts only while none is selected.
  if (index < 0) text_.clear();
  // Runs even when index repeats the current selection or is -1.
  if (OnClick) OnClick();
}

const std::string& ComboList::Text() {
  const std::string& text = index_ >= 0 ? items_[static_cast<size_t>(index_)] : text_;
  ReportCallResult("Text", {}, text);
  return text;
}

void ComboList::UserAction(std::string_view action, const Variant& value) {
  if (action == "select") {
    UserSelects(value.ToInt32());
    return;
  }
  Control::UserAction(action, value);
}

void ComboList::UserSelects(int index) { SetListIndex(index); }

std::string Label::Caption() {
  ReportCallResult("Caption", {}, caption());
  return caption();
}

void Label::SetCaption(const std::string& caption) {
  ReportCall("SetCaption", {caption});
  set_caption_model(caption);
}

void Button::UserAction(std::string_view action, const Variant& value) {
  if (action == "click") {
    UserClicks();
    return;
  }
  Control::UserAction(action, value);
}

void Button::UserClicks() {
  if (!enabled()) {
    throw Error(ErrorCode::kInvalidState,
                "button " + page() + "." + ArrayName() + " is disabled and cannot be clicked");
  }
  if (OnClick) OnClick();
}

// A stored "True" only sets the flag: no OnClick runs and the rest of the group is not cleared.
OptionButton::OptionButton(ControlTree& tree, const ControlDef& def)
    : Control(tree, def), value_(setting("value") == "True") {}

// Option buttons in one container (the same frame on the same tab) form one group.
void OptionButton::Select() {
  // The others are cleared through value_ directly, so they raise no OnClick.
  for (const auto& c : tree().controls()) {
    auto* other = dynamic_cast<OptionButton*>(c.get());
    if (other != nullptr && other != this && other->tab() == tab() && other->frame() == frame()) {
      other->value_ = false;
    }
  }
  value_ = true;
  if (OnClick) OnClick();
}

bool OptionButton::Value() {
  ReportCallResult("Value", {}, value_);
  return value_;
}

void OptionButton::SetValue(bool value) {
  ReportCall("SetValue", {value});
  // Clearing touches this button alone and raises nothing, so a group can end up with none
  // selected.
  if (!value) {
    value_ = false;
    return;
  }
  if (!value_) Select();
}

void OptionButton::UserAction(std::string_view action, const Variant& value) {
  if (action == "click") {
    // A user's click raises Click even on the option already selected.
    value_ = false;
    Select();
    return;
  }
  Control::UserAction(action, value);
}

int CheckBox::Value() {
  ReportCallResult("Value", {}, value_);
  return value_;
}

void CheckBox::SetValue(int value) {
  ReportCall("SetValue", {value});
  value_ = value;
}

void CheckBox::UserAction(std::string_view action, const Variant& value) {
  if (action == "click") {
    // Without a value the click toggles: 0 becomes 1, any other number becomes 0. A given value is
    // stored as its number.
    value_ = value.IsEmpty() ? (value_ == 0 ? 1 : 0) : value.ToInt32();
    if (OnClick) OnClick();
    return;
  }
  Control::UserAction(action, value);
}

FileDialog::FileDialog(ControlTree& tree, const ControlDef& def)
    : Control(tree, def), filter_(setting("filter")), default_ext_(setting("defaultext")) {}

std::string FileDialog::Filter() {
  ReportCallResult("Filter", {}, filter_);
  return filter_;
}

void FileDialog::SetFilter(const std::string& filter) {
  ReportCall("SetFilter", {filter});
  filter_ = filter;
}

std::string FileDialog::DefaultExt() {
  ReportCallResult("DefaultExt", {}, default_ext_);
  return default_ext_;
}

void FileDialog::SetDefaultExt(const std::string& ext) {
  ReportCall("SetDefaultExt", {ext});
  default_ext_ = ext;
}

}  // namespace platefin::controls
