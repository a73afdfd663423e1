/*
 * Keeps the tabs' captions and visible flags and decides which tab's controls are in place. A
 * user's click and a call from code both go through SetTab, which checks the index, records the
 * new tab, moves the controls and then raises OnClick, so a handler finds the page already
 * rearranged.
 */
#include "platefin/controls/tab_control.h"

namespace platefin::controls {

TabControl::TabControl(ControlTree& tree, const ControlDef& def, const FormDef& form)
    : Control(tree, def), current_(form.current_tab) {
  // The captions kept here define tab_count(), so a form with 3 tabs accepts indexes 0 to 2.
  for (int i = 0; i < form.tab_count && i < kMaxTabs; ++i) {
    captions_.emplace_back(form.tabs[i]);
  }
  tab_visible_.assign(captions_.size(), true);
}

void TabControl::PlaceControls() {
  // Controls inside a frame move with their frame; only the top-level ones are shifted.
  for (const auto& c : tree().controls()) {
    // Controls with a negative tab stay where they are, whichever tab is shown.
    if (c->tab() < 0 || c->in_frame()) continue;
    c->ShiftForTab(c->tab() != current_);
  }
}

void TabControl::CheckTab(int tab, std::string_view member) const {
  if (tab < 0 || tab >= tab_count()) {
    throw Error(ErrorCode::kIndexOutOfRange,
                "tab control " + page() + "." + name() + "." + std::string(member) + ": tab " +
                    std::to_string(tab) + " outside 0 to " + std::to_string(tab_count() - 1));
  }
}

int TabControl::Tab() {
  ReportCallResult("Tab", {}, current_);
  return current_;
}

void TabControl::SetTab(int tab) {
  ReportCall("SetTab", {tab});
  CheckTab(tab, "SetTab");
  // Choosing the shown tab again moves nothing and raises no OnClick.
  if (tab == current_) return;
  current_ = tab;
  PlaceControls();
  if (OnClick) OnClick();
}

bool TabControl::TabVisible(int tab) {
  // Checked before reporting, because the report already reads the flag at this index.
  CheckTab(tab, "TabVisible");
  ReportCallResult("TabVisible", {tab}, tab_visible(tab));
  return tab_visible(tab);
}

void TabControl::SetTabVisible(int tab, bool visible) {
  ReportCall("SetTabVisible", {tab, visible});
  CheckTab(tab, "SetTabVisible");
  // Only the flag changes; the current tab and the controls' places stay as they are.
  tab_visible_[static_cast<size_t>(tab)] = visible;
}

std::string TabControl::TabCaption(int tab) {
  CheckTab(tab, "TabCaption");
  ReportCallResult("TabCaption", {tab}, captions_[tab]);
  return captions_[static_cast<size_t>(tab)];
}

int TabControl::Tabs() {
  ReportCallResult("Tabs", {}, tab_count());
  return tab_count();
}

void TabControl::UserAction(std::string_view action, const Variant& value) {
  if (action == "clickTab") {
    UserClicksTab(value.ToInt32());
    return;
  }
  Control::UserAction(action, value);
}

void TabControl::UserClicksTab(int tab) { SetTab(tab); }

}  // namespace platefin::controls
