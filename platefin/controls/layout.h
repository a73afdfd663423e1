#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace platefin::controls {

// A setting stored with a control on its page, passed on to the control unchanged
// ("variable", "binding", "heading", "datawidth", ...). Keys are the stored names in lower case.
struct Setting {
  std::string_view key;
  std::string_view value;
};

inline constexpr int kMaxSettings = 16;

// Control kinds: the kit's class names.
namespace kind {
inline constexpr std::string_view kTabControl = "TabControl";
inline constexpr std::string_view kBinding = "QELBinding";
inline constexpr std::string_view kEdit = "QELEdit";
inline constexpr std::string_view kComboBox = "QELComboBox";
inline constexpr std::string_view kPQEdit = "QELPQEdit";
inline constexpr std::string_view kCheckBox = "QELCheckBox";
inline constexpr std::string_view kBLabel = "BLabel";
inline constexpr std::string_view kSpread = "QELSpread";
inline constexpr std::string_view kGrid = "QELGrid";
inline constexpr std::string_view kResultGrid = "QELResultGrid";
inline constexpr std::string_view kText = "QELText";
inline constexpr std::string_view kMessageTabs = "QELMessageTabs";
inline constexpr std::string_view kPropGrid = "QELPropGrid";
inline constexpr std::string_view kPropPkg = "QELPropPkg";
inline constexpr std::string_view kPropModel = "QELPropModel";
inline constexpr std::string_view kPropIP = "QELPropIP";
inline constexpr std::string_view kPropertiesPlot = "PropertiesPlot";
inline constexpr std::string_view kPlateFinDiagram = "QELPlateFinDiagram.PlateFinDiagram";
inline constexpr std::string_view kPlateFinTempPlots = "PlateFinTempPlots";
inline constexpr std::string_view kPlateFinCalcPlot = "PlateFinCalcPlot";
inline constexpr std::string_view kPlateFinZigzag = "PlateFinZigzag";
inline constexpr std::string_view kPlateFinWallTemps = "PlateFinWallTemps";
// Standard window controls.
inline constexpr std::string_view kCombo = "ComboBox";
inline constexpr std::string_view kLabel = "Label";
inline constexpr std::string_view kFrame = "Frame";
inline constexpr std::string_view kButton = "CommandButton";
inline constexpr std::string_view kOption = "OptionButton";
inline constexpr std::string_view kCheck = "CheckBox";
inline constexpr std::string_view kFileDialog = "CommonDialog";
}  // namespace kind

// One control of a page as stored with the page: one row of the page's layout table.
// Places are in twips, relative to the tab page (or to the frame named in `frame`).
struct ControlDef {
  std::string_view name = {};
  int index = -1;  // element of a control array, -1 outside arrays
  std::string_view kind = {};
  int tab = 0;  // tab page; -1 for a control on the page window outside the tab control
  std::string_view frame = {};
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::string_view caption = {};
  std::string_view tag = {};
  bool visible = true;
  bool enabled = true;
  Setting settings[kMaxSettings] = {};
};

// A control of a page's layout that the page's own tables name, with the row of the layout
// that holds it found when the page is compiled: the page reaches it without a lookup by name.
struct LayoutRef {
  std::string_view name;
  size_t row = 0;
};

// The row of `rows` that holds control `name` (element `index` of a control array, or -1 for a
// control outside any array). A name the layout does not have stops the compile.
consteval LayoutRef RowOf(std::span<const ControlDef> rows, std::string_view name, int index = -1) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].name == name && rows[i].index == index) return LayoutRef{name, i};
  }
  throw "the layout has no control of that name";
}

inline constexpr int kMaxTabs = 8;

// The page's tab control and page window.
struct FormDef {
  std::string_view page = {};     // page name, e.g. "frmPlaGeneral"
  std::string_view caption = {};  // the page window's caption (never shown)
  int left = 0;                   // design place of the page window
  int top = 0;
  int width = 0;  // design size of the page window
  int height = 0;
  std::string_view tab_name = {};  // "tab" + page name without "frm"
  int tab_left = 0;
  int tab_top = 0;
  int tab_width = 0;
  int tab_height = 0;
  std::string_view tab_tag = {};
  int tab_count = 1;
  std::string_view tabs[kMaxTabs] = {};  // stored captions of the first tab_count tab pages
  int current_tab = 0;
  std::span<const ControlDef> controls;
};

}  // namespace platefin::controls
