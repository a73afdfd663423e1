// The read-only view of a page's controls and the typed user actions: what a host that draws
// pages itself reads and does, without reaching the control models.
#include <algorithm>
#include <string>

#include "platefin/controls/bound_field.h"
#include "platefin/controls/grid.h"
#include "platefin/controls/plots.h"
#include "platefin/controls/property_controls.h"
#include "platefin/controls/standard.h"
#include "platefin/controls/tab_control.h"
#include "platefin/pages/common/embedded_form.h"

namespace platefin::pages {

namespace {

using view::ActionKind;
using view::ControlKind;

// The first cast that succeeds decides, and a cast succeeds for derived classes too. The order
// therefore matters wherever one control class derives from another: the more special class has to
// be tested before its base.
ControlKind KindOf(const controls::Control& c) {
  using namespace controls;
  if (dynamic_cast<const TabControl*>(&c) != nullptr) return ControlKind::kTabControl;
  if (dynamic_cast<const Binding*>(&c) != nullptr) return ControlKind::kOther;
  if (dynamic_cast<const BoundField*>(&c) != nullptr) return ControlKind::kField;
  if (dynamic_cast<const ComboList*>(&c) != nullptr) return ControlKind::kList;
  if (dynamic_cast<const Label*>(&c) != nullptr) return ControlKind::kLabel;
  if (dynamic_cast<const Frame*>(&c) != nullptr) return ControlKind::kFrame;
  if (dynamic_cast<const Button*>(&c) != nullptr) return ControlKind::kButton;
  if (dynamic_cast<const OptionButton*>(&c) != nullptr) return ControlKind::kOption;
  if (dynamic_cast<const CheckBox*>(&c) != nullptr) return ControlKind::kCheckBox;
  if (dynamic_cast<const Grid*>(&c) != nullptr) return ControlKind::kGrid;
  if (dynamic_cast<const PropertyControl*>(&c) != nullptr) return ControlKind::kProperty;
  if (dynamic_cast<const Plot*>(&c) != nullptr) return ControlKind::kPlot;
  // Tested last, so that a control which also matches one of the kinds above keeps that kind.
  if (dynamic_cast<const FitControl*>(&c) != nullptr) return ControlKind::kPanel;
  return ControlKind::kOther;
}

// The binding and the file dialog have no visual of their own on the page.
bool NonVisual(const controls::Control& c) {
  return dynamic_cast<const controls::Binding*>(&c) != nullptr ||
         dynamic_cast<const controls::FileDialog*>(&c) != nullptr;
}

// View lists these actions and Act checks against them, so a change here alters both what a page
// offers and what it accepts. Kinds that are not named, such as labels, frames and plots, get an
// empty list, and Act then refuses every action on them.
std::vector<ActionKind> ActionsOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::kTabControl: return {ActionKind::kClickTab};
    case ControlKind::kField: return {ActionKind::kEnter};
    case ControlKind::kList: return {ActionKind::kSelect};
    case ControlKind::kButton:
    case ControlKind::kOption:
    case ControlKind::kCheckBox: return {ActionKind::kClick};
    case ControlKind::kGrid:
      return {ActionKind::kCellChanged, ActionKind::kRowSelected, ActionKind::kColumnSelected,
              ActionKind::kValueChanged};
    case ControlKind::kProperty:
      return {ActionKind::kGenerateRequested, ActionKind::kSetChanged,   ActionKind::kStatusChanged,
              ActionKind::kPackageChanged,    ActionKind::kModelChanged, ActionKind::kBusy};
    default: return {};
  }
}

view::Place PlaceOf(const controls::Place& p) { return {p.left, p.top, p.width, p.height}; }

// The model's state of the kinds that have one beyond the common members.
void ViewState(const controls::Control& c, const view::ViewOptions& options,
               view::ControlView& out) {
  using namespace controls;
  // At most one branch runs per control. Field text and grid values are read only when
  // options.values is set; names, headings, selection and check state are filled in either way.
  if (const auto* field = dynamic_cast<const BoundField*>(&c)) {
    out.variable = field->variable_name();
    out.element = field->element();
    if (options.values) out.text = field->DisplayText();
  } else if (const auto* list = dynamic_cast<const ComboList*>(&c)) {
    out.entries.assign(list->items().begin(), list->items().end());
    out.selected = list->list_index();
  } else if (const auto* option = dynamic_cast<const OptionButton*>(&c)) {
    out.checked = option->value();
  } else if (const auto* check = dynamic_cast<const CheckBox*>(&c)) {
    // The check box holds a number, and any value other than 0 counts as checked.
    out.checked = check->value() != 0;
  } else if (const auto* grid = dynamic_cast<const Grid*>(&c)) {
    out.bound_names = grid->BoundNames();
    out.headings = grid->Headings();
    out.element = grid->element();
    if (options.values) out.values = grid->DisplayValues(options.max_rows);
  }
}

// Frames may sit in frames: a control's place adds every frame's around it, and it shows only
// when every one of them does. The chain is bounded, so a layout whose frames name each other
// cannot loop.
struct InFrames {
  // Starts as the control's own design place; the walk outwards moves left and top and leaves
  // width and height alone.
  controls::Place at;
  bool frames_visible = true;
};

// A control at left 10 in a frame at left 100, itself in a frame at left 200, comes out at left
// 310.
InFrames PlaceInFrames(const controls::ControlTree& tree, const controls::Control& c) {
  InFrames out{c.design_place()};
  // A frame name the tree does not hold gives null, which ends the walk as if the control had no
  // further frame.
  const controls::Control* frame = c.in_frame() ? tree.Lookup(c.frame()) : nullptr;
  // Eight frames are counted at most; the offsets and visibility of frames further out are left
  // out.
  for (int depth = 0; frame != nullptr && depth < 8; ++depth) {
    // A hidden frame does not stop the walk, so the place is complete for hidden controls as well.
    if (!frame->visible()) out.frames_visible = false;
    out.at.left += frame->design_place().left;
    out.at.top += frame->design_place().top;
    frame = frame->in_frame() ? tree.Lookup(frame->frame()) : nullptr;
  }
  return out;
}

}  // namespace

// Describes the tab control and its tabs first, then each control in the tree's order. The options
// reach only ViewState, so place, visibility and actions do not depend on them.
view::PageView EmbeddedForm::View(const view::ViewOptions& options) {
  controls::ControlTree& tree = Tree();
  controls::TabControl& tab = tree.tab_control();
  view::PageView out;
  out.page = std::string(PageName());
  out.tab_control = tab.ArrayName();
  out.window_handle = tab.window_handle();
  out.place = PlaceOf(tab.place());
  out.current_tab = tab.current_tab();
  for (int i = 0; i < tab.tab_count(); ++i) {
    out.tabs.push_back(
        {i, tab.captions()[static_cast<size_t>(i)], tab.tab_visible(i), i == tab.current_tab()});
  }
  out.controls.reserve(tree.controls().size());
  for (const auto& c : tree.controls()) {
    view::ControlView v;
    v.name = c->name();
    v.index = c->index();
    v.id = c->ArrayName();
    v.kit_class = c->kind();
    // The kind is settled before the actions because ActionsOf works from it, just as Act does
    // with the same control.
    v.kind = KindOf(*c);
    v.tab = c->tab();
    v.frame = c->frame();
    const InFrames in_frames = PlaceInFrames(tree, *c);
    v.place = PlaceOf(in_frames.at);
    // This is the control's own flag; `shown` below also takes in its frames and the current tab.
    v.visible = c->visible();
    v.enabled = c->enabled();
    // A tab below 0 means the control is not tied to one tab and shows whichever is current. A
    // visible control on tab 2 is not shown while tab 1 is current, nor when a frame around it is
    // hidden.
    v.shown = !NonVisual(*c) && v.visible && in_frames.frames_visible &&
              (v.tab < 0 || v.tab == tab.current_tab());
    v.window_handle = c->window_handle();
    v.caption = c->caption();
    v.tag = c->tag();
    v.settings = c->settings();
    v.actions = ActionsOf(v.kind);
    ViewState(*c, options, v);
    out.controls.push_back(std::move(v));
  }
  return out;
}

// Finds the control, checks that its kind takes the action, and only then hands the action on, so
// a refused action never reaches the control.
void EmbeddedForm::Act(std::string_view name, int index, const view::UserAction& action) {
  controls::ControlTree& tree = Tree();
  // The tab control is matched by name here, and only without an index; any other request goes
  // through the tree's lookup.
  controls::Control* c = name == tree.tab_control().name_view() && index < 0
                             ? &tree.tab_control()
                             : tree.Lookup(name, index);
  // Built ahead of both checks because either error message names the control, with element 2 of
  // an array written as name(2).
  std::string id(name);
  if (index >= 0) id += "(" + std::to_string(index) + ")";
  if (c == nullptr) {
    throw Error(ErrorCode::kNotFound, "page " + std::string(PageName()) + " has no control " + id);
  }
  const std::vector<ActionKind> takes = ActionsOf(KindOf(*c));
  if (std::find(takes.begin(), takes.end(), action.kind) == takes.end()) {
    throw Error(ErrorCode::kInvalidArgument,
                "control " + std::string(PageName()) + "." + id + " (" + c->kind() +
                    ") does not take the action \"" + std::string(ActionName(action.kind)) + "\"");
  }
  // The control receives the action by its name, not as the enum value, together with the value
  // the user gave.
  c->UserAction(ActionName(action.kind), action.value);
}

// Gives null when the page is null or is not an EmbeddedForm; otherwise the result shares
// ownership with `page`.
std::shared_ptr<EmbeddedForm> FormOf(const std::shared_ptr<view::Page>& page) {
  return std::dynamic_pointer_cast<EmbeddedForm>(page);
}

}  // namespace platefin::pages
