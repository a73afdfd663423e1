#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platefin/host/api.h"
#include "platefin/host/host_app.h"
#include "platefin/host/value.h"
#include "platefin/host/window.h"

// What a host sees of a page: the embedded form protocol it drives, and a read-only view of the
// page's controls with typed user actions, for a host that draws pages itself. Nothing here
// exposes the module's control models; a host never needs to cast to reach a control.

namespace platefin::view {

// Place and size in twips (1/1440 inch).
struct Place {
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
};

// What a control is, as a host that draws it needs to know. `ControlView::kit_class` names the
// exact class of the control kit ("QELEdit", "QELComboBox", "QELSpread", ...).
enum class ControlKind : uint8_t {
  kTabControl,  // the page's tabbed dialog (PageView::tabs)
  kField,       // a bound field: edit, bound list, bound check box or bound label
  kList,        // a plain drop-down list: entries and the one selected
  kLabel,
  kFrame,  // holds the controls that name it in `frame`
  kButton,
  kOption,    // option button: `checked`
  kCheckBox,  // plain check box: `checked`
  kGrid,      // a table of host variables: `bound_names`, `headings`, `values`
  kPlot,      // plots and diagrams: drawn by the host from `settings`
  kPanel,     // bound texts and the message panel: they follow the page size
  kProperty,  // the property controls of the per-stream pages
  kOther,     // not drawn: the binding control, the file dialog
};

// What a user can do to a control. The value an action carries is given with each kind.
enum class ActionKind : uint8_t {
  kEnter,              // field: the value typed (or the list value chosen); the field is left
  kSelect,             // plain list: the 0-based entry index, -1 for none
  kClick,              // button and option button: no value; check box: Empty toggles, 0 or 1 sets
  kClickTab,           // tab control: the tab index
  kCellChanged,        // grid: the name of the variable whose cell the user changed
  kRowSelected,        // grid: the 1-based row
  kColumnSelected,     // grid: the 1-based column
  kValueChanged,       // grid: the value entered
  kGenerateRequested,  // property grid: no value
  kSetChanged,         // property grid: the curve set shown
  kStatusChanged,      // property controls: whether the tab is complete
  kPackageChanged,     // package control: the package chosen (text)
  kModelChanged,       // model control: the model chosen (text)
  kBusy,               // model control: whether it is busy working (raises nothing)
};

// The action's name as scenario scripts and traces write it ("enter", "clickTab", ...).
constexpr std::string_view ActionName(ActionKind kind) {
  switch (kind) {
    case ActionKind::kEnter: return "enter";
    case ActionKind::kSelect: return "select";
    case ActionKind::kClick: return "click";
    case ActionKind::kClickTab: return "clickTab";
    case ActionKind::kCellChanged: return "cellChanged";
    case ActionKind::kRowSelected: return "rowSelected";
    case ActionKind::kColumnSelected: return "columnSelected";
    case ActionKind::kValueChanged: return "valueChanged";
    case ActionKind::kGenerateRequested: return "generateRequested";
    case ActionKind::kSetChanged: return "setChanged";
    case ActionKind::kStatusChanged: return "statusChanged";
    case ActionKind::kPackageChanged: return "packageChanged";
    case ActionKind::kModelChanged: return "modelChanged";
    case ActionKind::kBusy: return "busy";
  }
  return "";
}

// The kind's name as the view's text forms write it ("field", "tabControl", ...).
constexpr std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::kTabControl: return "tabControl";
    case ControlKind::kField: return "field";
    case ControlKind::kList: return "list";
    case ControlKind::kLabel: return "label";
    case ControlKind::kFrame: return "frame";
    case ControlKind::kButton: return "button";
    case ControlKind::kOption: return "option";
    case ControlKind::kCheckBox: return "checkBox";
    case ControlKind::kGrid: return "grid";
    case ControlKind::kPlot: return "plot";
    case ControlKind::kPanel: return "panel";
    case ControlKind::kProperty: return "property";
    case ControlKind::kOther: return "other";
  }
  return "";
}

// One user action with its value.
struct UserAction {
  ActionKind kind = ActionKind::kClick;
  Variant value;

  static UserAction Enter(Variant value) { return {ActionKind::kEnter, std::move(value)}; }
  static UserAction Select(int32_t index) { return {ActionKind::kSelect, Variant(index)}; }
  static UserAction Click() { return {ActionKind::kClick, Variant()}; }
  static UserAction SetChecked(bool checked) {
    return {ActionKind::kClick, Variant(int32_t{checked ? 1 : 0})};
  }
  static UserAction ClickTab(int32_t tab) { return {ActionKind::kClickTab, Variant(tab)}; }
};

// A control as it stands now. Read-only: it is a copy, valid after the page changes or closes.
struct ControlView {
  std::string name;
  int index = -1;  // the index in its control array, -1 when it is not in one
  std::string id;  // "QELEdit1(0)" for an element of a control array, else the name
  std::string kit_class;
  ControlKind kind = ControlKind::kOther;
  int tab = -1;       // the tab it stands on, -1 for none (it shows on every tab)
  std::string frame;  // the frame that holds it, "" for none
  // Where it stands when its tab is shown, in the tab control's coordinates (the places of the
  // frames around it added), never the shift the tabbed dialog applies to hidden tabs.
  Place place;
  bool visible = true;
  bool enabled = true;
  // Visible, on the shown tab (or on none) and in no hidden frame: what a drawing of the page
  // shows now.
  bool shown = false;
  int32_t window_handle = 0;
  std::string caption;
  std::string tag;
  // Bound fields: the host item and its 1-based element.
  std::string variable;
  int32_t element = 1;
  // Plain lists: the entries and the 0-based entry selected (-1 for none).
  std::vector<std::string> entries;
  int selected = -1;
  // Option buttons and plain check boxes.
  bool checked = false;
  // Grids: the host items of its binding, in order, and its column (or row) titles.
  std::vector<std::string> bound_names;
  std::vector<std::string> headings;
  // Read from the host only with ViewOptions::values: a field's text, and for a grid one row of
  // texts per bound name (at most ViewOptions::max_rows each).
  std::string text;
  std::vector<std::vector<std::string>> values;
  // The settings stored with the control, in order (the layout's, then those written since).
  std::vector<std::pair<std::string, std::string>> settings;
  // The actions Page::Act accepts for this control.
  std::vector<ActionKind> actions;
};

struct TabView {
  int index = 0;
  std::string caption;
  bool visible = true;
  bool current = false;
};

struct PageView {
  std::string page;         // the page class ("frmAplComp" for every stream's component page)
  std::string tab_control;  // the name of the control the host's window holds ("tabAplComp")
  int32_t window_handle = 0;
  Place place;  // the tab control's place and size now
  std::vector<TabView> tabs;
  int current_tab = 0;
  // Every control of the page in layout order, the tab control excepted.
  std::vector<ControlView> controls;
};

struct ViewOptions {
  // Read the values bound fields and grids show from the attached host. These are ordinary
  // host calls (a recording host sees them, a failing one makes View fail).
  bool values = true;
  int max_rows = 500;
};

// A page handed out by CPlateFin::LoadForm. The host drives it through the embedded form
// protocol and finally calls CloseForm; afterwards every member except PageName and IsClosed
// throws PageClosed. Every call is made on the thread that loaded the page.
class PLATEFIN_API Page {
 public:
  virtual ~Page() = default;

  virtual std::string_view PageName() const = 0;
  virtual bool IsClosed() const = 0;

  // The protocol. Resize offers the host window's size (the page never becomes smaller than
  // OrgWidth x OrgHeight); XYMove moves the page inside the host window (a coordinate left out
  // stays).
  virtual void Resize(float& w_parent, float& h_parent) = 0;
  virtual void XYMove(std::optional<float> left, std::optional<float> top) = 0;
  // The window embedded in the host's window (the page's tab control).
  virtual host::WindowObject* Control() = 0;
  virtual int32_t OrgWidth() = 0;
  virtual int32_t OrgHeight() = 0;
  virtual void CloseForm() = 0;
  // Per-stream pages: the stream (1 to 20). Others throw MemberNotFound.
  virtual bool HasStream() const = 0;
  virtual int16_t Stream() = 0;
  // The five result pages with a set list: shows set `set`. Others throw MemberNotFound.
  virtual bool HasNextSet() const = 0;
  virtual void NextSet(int16_t& set) = 0;

  // Any member by name, for hosts that call pages late-bound: the protocol members above, plus
  // what a page adds ("CCCheck" takes the host object as `host`). By-reference arguments come
  // back in `values`. An unknown member is MemberNotFound.
  virtual Variant CallByName(std::string_view member, std::vector<Variant>& values,
                             const std::shared_ptr<host::HostApp>& host) = 0;

  // The page's controls as they stand now.
  virtual PageView View(const ViewOptions& options) = 0;
  PageView View() { return View(ViewOptions{}); }
  // Does what a user does to control `name` (`index` in a control array, -1 otherwise): the
  // control changes, a bound one writes the host, and the page reacts as to the user. A control
  // the page does not have is NotFound; an action the control does not take is InvalidArgument.
  virtual void Act(std::string_view name, int index, const UserAction& action) = 0;
};

}  // namespace platefin::view
