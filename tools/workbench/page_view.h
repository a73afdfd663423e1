#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platefin/controls/control.h"
#include "platefin/host/memory/memory_host.h"
#include "platefin/pages/common/embedded_form.h"
#include "tools/workbench/plot_view.h"

namespace platefin::workbench {

// What a drawing of a page needs, read from the control models and the stand-in's case without
// a traced call: the tab strip and every visible control of the shown tab with what it shows.
// The web view draws it as HTML, `render` as SVG.

// Pixels of the drawing: 15 twips a pixel.
inline constexpr float kTwipsPerPixel = 15;
// The height of the drawn tab strip: every control of a tab is drawn below it.
inline constexpr float kTabStripTwips = 360;

// A case element a grid cell or a field shows, as a scenario `set` step names it.
struct CaseCell {
  std::string kind;  // "scalar", "resultScalar", "variable", "resultVariable", ...
  std::string name;
  int32_t row = 1;
  int32_t column = 1;
  int32_t page = 1;
};

struct ChoiceView {
  std::string text;
  Variant value;  // the list value of a bound list, the entry index of a plain list
  bool selected = false;
};

struct GridCellView {
  GridCellView() = default;
  GridCellView(std::string shown, std::optional<CaseCell> at = std::nullopt)  // NOLINT
      : text(std::move(shown)), cell(std::move(at)) {}

  std::string text;
  std::optional<CaseCell> cell;     // set on the cells of an editable grid
  std::vector<ChoiceView> choices;  // an editable cell of an enumeration: its entries
  std::string refusal;  // why the case refused what the user entered here (`text` holds that)
};

struct GridView {
  std::vector<std::string> titles;
  std::vector<std::vector<GridCellView>> rows;
  bool editable = false;
  bool more_rows = false;  // rows beyond those drawn
  // Rows the user can select (one element of the bound variables a row), and the one selected.
  bool rows_selectable = false;
  int32_t active_row = 0;
};

enum class Shape {
  kLabel,      // labels and bound labels: text only
  kEdit,       // bound edits
  kBoundList,  // bound drop-down lists, and bound edits of an enumeration: the variable's list
  kList,       // plain drop-down lists
  kButton,
  kOption,
  kCheck,  // check boxes, bound or not
  kFrame,
  kGrid,
  kPlot,
  kText,   // bound texts and the message panel: lines
  kOther,  // property controls and anything else: the kind and the settings
};

struct ControlView {
  std::string id;  // "QELEdit1(0)": how a scenario names the control
  std::string kind;
  Shape shape = Shape::kOther;
  controls::Place at;  // twips, in the tab control's coordinates
  // A table kept to its rows: the height it may grow to where its headings take more lines than
  // reckoned (twips; at most the box the page gave it). 0: the box is as `at` gives it.
  float room = 0;
  std::string caption;  // what a label, button, option, check box or frame reads; a field's caption
  std::string text;     // the value shown
  float caption_width = 0;  // twips of a field's caption, as the kit's setting gives it; 0: none
  int z = 0;                // the place in the page's drawing order: later ones lie above
  std::string unit;
  std::string value_type;  // a bound field's: "real", "integer", "text", "list"; "" for any
  std::string refusal;     // why the case refused what the user entered (`text` holds that)
  bool missing = false;    // bound to a name the case does not have
  bool enabled = true;
  bool checked = false;
  bool bordered = true;     // a frame stored without a border (borderstyle 0) draws none
  float stored_height = 0;  // a table drawn taller than its stored box: that box's height
  std::vector<ChoiceView> choices;
  std::vector<std::string> lines;
  GridView grid;
  PlotView plot;
};

struct TabView {
  int index = 0;
  std::string caption;
  bool current = false;
  // What the module last reported of the tab to the host and its navigator, if anything.
  std::optional<bool> complete;
  std::optional<bool> available;
};

struct PageView {
  std::string title;  // the name LoadForm was given
  std::string tab_control;
  float width = 0;  // the tab control's size, twips
  float height = 0;
  std::vector<TabView> tabs;  // the visible tabs
  std::vector<ControlView> controls;
};

// The tab a page of that kind is first looked at on, where it is not the tab the page is stored
// on: the component page is stored on its last tab and the navigator opens it on its components.
std::optional<int> OpeningTab(std::string_view page_kind);

// The page as it stands now (it must be attached to `host`).
PageView ViewPage(pages::EmbeddedForm& page, const memory::MemoryHost& host,
                  const std::string& title);

// Text for HTML and XML: the five markup characters escaped, control characters other than
// tab and line breaks dropped, and bytes that are not UTF-8 replaced, so any text from a case
// or the module shows as text and keeps the document well formed.
std::string Escape(std::string_view text);
// The same, appended to `out`.
void AppendEscaped(std::string& out, std::string_view text);
// Writes `text` escaped as AppendEscaped does at `w`, which has room for six bytes a byte of
// it, and gives the end of what it wrote; with `json`, the markup as it reads inside a JSON
// string (a backslash and the kept control characters escaped too).
char* WriteEscaped(char* w, std::string_view text, bool json);

// A number of pixels as the drawings write it: one decimal, none when it is whole.
std::string PixelText(double px);
void AppendPixels(std::string& out, double px);
// The room WritePixels takes, and the same written at `w`; gives the end.
inline constexpr size_t kPixelChars = 400;
char* WritePixels(char* w, double px);

// The whole page as one standalone SVG document, `scale` pixels per 15 twips.
std::string PageSvg(const PageView& view);

}  // namespace platefin::workbench
