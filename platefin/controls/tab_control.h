#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platefin/controls/control.h"

namespace platefin::controls {

// How far the tabbed-dialog control moves the controls of a tab that is not shown.
inline constexpr float kHiddenTabShift = 75000;

// The page's tabbed-dialog control. Controls on a tab other than the current one are kept
// kHiddenTabShift twips to the left and come back to their place when their tab is selected.
class TabControl : public Control {
 public:
  TabControl(ControlTree& tree, const ControlDef& def, const FormDef& form);

  // Model state.
  int current_tab() const { return current_; }
  int tab_count() const { return static_cast<int>(captions_.size()); }
  const std::vector<std::string>& captions() const { return captions_; }
  bool tab_visible(int tab) const { return tab_visible_.at(static_cast<size_t>(tab)); }

  // Kit members.
  int Tab();
  // Shows another tab; raises OnClick when the shown tab changes.
  void SetTab(int tab);
  bool TabVisible(int tab);
  void SetTabVisible(int tab, bool visible);
  std::string TabCaption(int tab);
  int Tabs();

  // Applies the hidden-tab shift to every top-level control of the page; the tree calls it once
  // after building.
  void PlaceControls();

  void UserAction(std::string_view action, const Variant& value) override;
  void UserClicksTab(int tab);

  std::function<void()> OnClick;

 private:
  void CheckTab(int tab, std::string_view member) const;

  std::vector<std::string> captions_;
  std::vector<bool> tab_visible_;
  int current_;
};

}  // namespace platefin::controls
