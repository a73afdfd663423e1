#include "tools/workbench/page_view.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

#include "platefin/controls/bound_field.h"
#include "platefin/controls/grid.h"
#include "platefin/controls/plots.h"
#include "platefin/controls/property_controls.h"
#include "platefin/controls/standard.h"
#include "platefin/controls/tab_control.h"
#include "tools/workbench/case_items.h"
#include "tools/workbench/page_titles.h"

namespace platefin::workbench {
namespace {

namespace k = controls::kind;

// Rows of a grid drawn; the rest is marked as more.
constexpr int kMaxGridRows = 200;
// Digits a result table shows of a number.
constexpr int kSignificantDigits = 5;
// Frames within frames deeper than this are not followed (a layout cannot loop through them).
constexpr int kMaxFrameDepth = 16;
// The narrowest grid column a picture draws, pixels.
constexpr double kMinColumnPx = 52;

using Item = CaseItem;

// The entries of an enumeration with the one the value selects; a value the list does not hold
// comes first, so the drop-down shows what the case holds.
std::vector<ChoiceView> Choices(const memory::Description& d, const Variant& value,
                                const std::string& shown) {
  std::vector<ChoiceView> out;
  bool any = false;
  for (const auto& entry : d.list) {
    const bool selected = entry.text == shown;
    any = any || selected;
    out.push_back({entry.text, entry.value, selected});
  }
  if (!any && !shown.empty()) out.insert(out.begin(), {shown, value, true});
  return out;
}

// A value as a table cell shows it: an entry's text, or a number without program notation in
// the range engineers read. Results carry a fixed number of significant digits; an entry the
// user edits keeps every digit it has.
std::string CellText(const memory::Description& d, const Variant& v, bool result) {
  if (!d.list.empty() || v.kind() != Variant::Kind::kDouble) return Shown(d, v);
  const double x = v.ToDouble();
  const double a = std::fabs(x);
  if (!std::isfinite(x) || a == 0 || a < 1e-6 || a >= 1e9) return Shown(d, v);
  char buffer[64];
  if (result) {
    const int decimals =
        std::max(0, kSignificantDigits - 1 - static_cast<int>(std::floor(std::log10(a))));
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
    if (written.ec == std::errc()) return std::string(buffer, written.ptr);
    return Shown(d, v);
  }
  // The fewest decimals that read back as the same number.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
  if (written.ec == std::errc()) return std::string(buffer, written.ptr);
  return Shown(d, v);
}

// A heading for a variable the case gives no caption: its name without the prefix of the
// temporaries, with the number apart ("Temporary_Wall12" reads "Wall 12").
std::string PlainName(const std::string& name) {
  std::string text = name.rfind("Temporary_", 0) == 0 ? name.substr(10) : name;
  for (char& c : text) {
    if (c == '_') c = ' ';
  }
  const size_t digits = text.find_last_not_of("0123456789");
  if (digits != std::string::npos && digits + 1 < text.size() && text[digits] != ' ') {
    text.insert(digits + 1, " ");
  }
  return text;
}

// One column of a variable as a grid bound to it shows it, with the element each cell is.
std::vector<GridCellView> GridColumn(const Item& item, const std::string& name, int32_t element,
                                     bool editable) {
  std::vector<GridCellView> out;
  if (item.scalar) {
    const memory::Description& d = item.scalar->description();
    GridCellView cell{CellText(d, item.scalar->value(), !editable), std::nullopt};
    if (editable) {
      cell.cell = CaseCell{item.kind, name, 1, 1, 1};
      if (!d.list.empty()) cell.choices = Choices(d, item.scalar->value(), cell.text);
    }
    out.push_back(std::move(cell));
    return out;
  }
  if (!item.variable) return out;
  const memory::MemoryVariable& v = *item.variable;
  const int32_t column = v.columns() >= element ? element : 1;
  const int32_t page = GridColumnPage(v, element);
  for (int32_t r = 1; r <= std::min(v.rows(), kMaxGridRows + 1); ++r) {
    GridCellView cell;
    Variant value;
    try {
      value = v.value(r, column, page);
    } catch (const std::exception&) {
      break;  // a short last column
    }
    cell.text = CellText(v.description(), value, !editable);
    if (editable) {
      cell.cell = CaseCell{item.kind, name, r, column, page};
      if (!v.description().list.empty()) cell.choices = Choices(v.description(), value, cell.text);
    }
    out.push_back(std::move(cell));
  }
  while (!out.empty() && out.back().text.empty() && !editable) out.pop_back();
  return out;
}

GridView ViewGrid(const controls::Grid& grid, const memory::MemoryHost& host) {
  GridView view;
  // Spreads are edited by the user; a result grid only where its page reacts to a change
  // (the input strips of the wall plots).
  view.editable = grid.kind() == k::kSpread || static_cast<bool>(grid.OnValueChanged) ||
                  static_cast<bool>(grid.OnCellChanged);
  const std::vector<std::string> names = SplitList(grid.binding());
  const std::vector<std::string> headings = grid.Headings();
  std::vector<Item> items;
  std::vector<std::vector<GridCellView>> data;
  std::vector<std::string> shown_names;
  std::vector<std::string> shown_headings;
  size_t longest = 0;
  // A bound name the case does not hold (a stream or wall it does not have) gets no column.
  for (size_t i = 0; i < names.size(); ++i) {
    Item item = FindCaseItem(host, names[i]);
    if (!item) continue;
    items.push_back(std::move(item));
    shown_names.push_back(names[i]);
    shown_headings.push_back(i < headings.size() ? headings[i] : "");
    data.push_back(GridColumn(items.back(), names[i], grid.element(), view.editable));
    longest = std::max(longest, data.back().size());
  }
  if (longest > static_cast<size_t>(kMaxGridRows)) {
    view.more_rows = true;
    longest = kMaxGridRows;
  }
  // The saved-point tables name their temporaries Temporary_Wall1, ... for walls and layers
  // alike; the temperature-quality page's table has one column per layer.
  const bool layer_columns = grid.name_view() == "grdbLayerTemperatures";
  auto title_of = [&](size_t i) {
    const memory::Description* d = items[i].description();
    if (d != nullptr && !d->caption.empty()) return CaptionOf(items[i], shown_names[i]);
    std::string title = PlainName(shown_names[i]);
    if (layer_columns && title.rfind("Wall ", 0) == 0 &&
        shown_names[i].rfind("Temporary_Wall", 0) == 0) {
      title.replace(0, 4, "Layer");
    }
    return title;
  };
  if (grid.setting("dataorientation") == "1") {
    // One variable per row, the elements across.
    view.titles.emplace_back();
    for (size_t c = 0; c < std::max<size_t>(1, longest); ++c) {
      view.titles.push_back(c < headings.size() ? headings[c] : std::to_string(c + 1));
    }
    for (size_t i = 0; i < shown_names.size(); ++i) {
      std::vector<GridCellView> row{{title_of(i), std::nullopt}};
      for (size_t c = 0; c < data[i].size() && c < longest; ++c) row.push_back(data[i][c]);
      view.rows.push_back(std::move(row));
    }
    return view;
  }
  // One variable per column, the elements down.
  view.titles.emplace_back("#");
  for (size_t i = 0; i < shown_names.size(); ++i) {
    view.titles.push_back(!shown_headings[i].empty() ? shown_headings[i] : title_of(i));
  }
  view.rows_selectable = view.editable || static_cast<bool>(grid.OnRowSelected);
  view.active_row = grid.active_row();
  for (size_t r = 0; r < longest; ++r) {
    std::vector<GridCellView> row{{std::to_string(r + 1), std::nullopt}};
    for (const auto& column : data) {
      row.push_back(r < column.size() ? column[r] : GridCellView{});
    }
    view.rows.push_back(std::move(row));
  }
  return view;
}

// The property grid: its stream's curves (the page of each curve variable its element names),
// one curve a row, the temperature points across, as `show` prints them.
GridView ViewCurves(const controls::Control& grid, const memory::MemoryHost& host) {
  GridView view;
  double element = 1;
  if (!ParseNumber(grid.setting("elementinarray"), element)) element = 1;
  const auto page = static_cast<int32_t>(element);
  size_t points = 0;
  for (const std::string& name : SplitList(grid.setting("gridvariables"))) {
    const Item item = FindCaseItem(host, name);
    if (!item) continue;  // a curve the case does not hold
    std::vector<GridCellView> row{{CaptionOf(item, name), std::nullopt}};
    if (item.variable != nullptr && page >= 1 && page <= item.variable->pages()) {
      const memory::MemoryVariable& v = *item.variable;
      for (int32_t r = 1; r <= std::min(v.rows(), kMaxGridRows); ++r) {
        row.push_back({CellText(v.description(), v.value(r, 1, page), true), std::nullopt});
      }
    }
    while (row.size() > 1 && row.back().text.empty()) row.pop_back();
    points = std::max(points, row.size() - 1);
    view.rows.push_back(std::move(row));
  }
  view.titles.push_back("stream " + std::to_string(page));
  for (size_t p = 1; p <= points; ++p) view.titles.push_back(std::to_string(p));
  return view;
}

void ViewBoundField(const controls::BoundField& field, const memory::MemoryHost& host,
                    ControlView& view) {
  const Item item = FindCaseItem(host, field.variable_name());
  view.shape = field.kind() == k::kBLabel     ? Shape::kLabel
               : field.kind() == k::kComboBox ? Shape::kBoundList
               : field.kind() == k::kCheckBox ? Shape::kCheck
                                              : Shape::kEdit;
  if (!item) {
    view.missing = true;
    view.caption = field.variable_name();
    view.text = "\"" + field.variable_name() + "\" (not in the case)";
    return;
  }
  const memory::Description& d = *item.description();
  view.caption = d.caption.empty() ? field.variable_name() : d.caption;
  const Variant value = ItemValue(item, field.element());
  view.text = CellText(d, value, view.shape == Shape::kLabel);
  view.unit = d.unit;
  if (d.type != memory::ValueType::kAny) view.value_type = memory::ValueTypeName(d.type);
  if (view.shape == Shape::kCheck) {
    view.checked = value.IsNumeric() && value.ToDouble() != 0;
  }
  // An edit of an enumeration is a drop-down of its entries: nothing else could be entered.
  if (view.shape == Shape::kEdit && !d.list.empty()) view.shape = Shape::kBoundList;
  if (view.shape == Shape::kBoundList) view.choices = Choices(d, value, view.text);
}

void ViewText(const controls::Control& c, const memory::MemoryHost& host, ControlView& view) {
  view.shape = Shape::kText;
  const Item item = FindCaseItem(host, c.setting("variable"));
  if (item.scalar) {
    std::stringstream lines(ItemText(item, 1));
    std::string line;
    while (std::getline(lines, line)) view.lines.push_back(line);
  } else if (item.variable) {
    for (int32_t i = 1; i <= item.variable->element_count(); ++i) {
      const std::string line = ItemText(item, i);
      if (!line.empty()) view.lines.push_back(line);
    }
  } else if (!c.setting("variable").empty()) {
    view.missing = true;
    view.lines.push_back("\"" + c.setting("variable") + "\" (not in the case)");
  }
  view.text = view.lines.empty() ? "" : view.lines.front();
}

// Fills `view`, a fresh one: views are large, so each is built where it stays.
void ViewControl(controls::Control& c, const controls::Place& at, const memory::MemoryHost& host,
                 ControlView& view) {
  using namespace controls;  // NOLINT(google-build-using-namespace)
  view.id = c.ArrayName();
  view.kind = c.kind();
  view.at = at;
  view.enabled = c.enabled();
  view.caption = c.caption();
  double caption_width = 0;
  if (ParseNumber(c.setting("captionwidth"), caption_width) && caption_width > 0 &&
      caption_width < at.width) {
    view.caption_width = static_cast<float>(caption_width);
  }
  if (auto* field = dynamic_cast<BoundField*>(&c)) {
    ViewBoundField(*field, host, view);
  } else if (auto* grid = dynamic_cast<Grid*>(&c)) {
    view.shape = Shape::kGrid;
    view.grid = ViewGrid(*grid, host);
  } else if (auto* list = dynamic_cast<ComboList*>(&c)) {
    view.shape = Shape::kList;
    for (size_t i = 0; i < list->items().size(); ++i) {
      const bool selected = static_cast<int>(i) == list->list_index();
      view.choices.push_back({list->items()[i], static_cast<int>(i), selected});
      if (selected) view.text = list->items()[i];
    }
  } else if (auto* option = dynamic_cast<OptionButton*>(&c)) {
    view.shape = Shape::kOption;
    view.checked = option->value();
    view.text = view.caption;
  } else if (auto* check = dynamic_cast<CheckBox*>(&c)) {
    view.shape = Shape::kCheck;
    view.checked = check->value() != 0;
    view.text = view.caption;
  } else if (dynamic_cast<Button*>(&c) != nullptr) {
    view.shape = Shape::kButton;
    view.text = view.caption;
  } else if (dynamic_cast<Frame*>(&c) != nullptr) {
    view.shape = Shape::kFrame;
    view.text = view.caption;
    view.bordered = c.setting("borderstyle") != "0";
  } else if (dynamic_cast<Label*>(&c) != nullptr) {
    view.shape = Shape::kLabel;
    view.text = view.caption;
  } else if (dynamic_cast<Plot*>(&c) != nullptr) {
    view.shape = Shape::kPlot;
    view.plot = BuildPlot(c, host);
    view.text = view.plot.title.empty() ? c.kind() : view.plot.title;
  } else if (c.kind() == k::kPropGrid) {
    view.shape = Shape::kGrid;
    view.grid = ViewCurves(c, host);
  } else if (dynamic_cast<PropertyControl*>(&c) != nullptr) {
    view.shape = Shape::kOther;
    view.text = c.kind();
    view.lines.push_back(c.kind());
    for (const auto& [key, value] : c.settings()) view.lines.push_back(key + " = " + value);
  } else if (dynamic_cast<FitControl*>(&c) != nullptr) {
    ViewText(c, host, view);
  } else {
    view.text = c.kind();
  }
}

std::string Px(double twips) { return PixelText(twips / kTwipsPerPixel); }

std::string P(double px) { return Px(px * kTwipsPerPixel); }

// Text that fits a box of `width` pixels at the 11-pixel font: about 6 pixels a character,
// capitals nearer 8 (headings are often all capitals).
std::string Fit(const std::string& text, double width) {
  const double room = std::max(6.0, width);
  double used = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((text[i] & 0xC0) == 0x80) continue;
    used += (text[i] >= 'A' && text[i] <= 'Z') || text[i] == 'w' || text[i] == 'm' ? 7.8 : 6.2;
    if (used > room) return text.substr(0, i) + "\u2026";
  }
  return text;
}

// A heading as at most two lines of `width` pixels: its words go on the first line while they
// fit, the rest on the second, cut where that does not fit either.
std::pair<std::string, std::string> TwoLines(const std::string& text, double width) {
  if (Fit(text, width) == text) return {text, ""};
  size_t split = std::string::npos;
  for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
    const std::string first = text.substr(0, at);
    if (Fit(first, width) != first) break;
    split = at;
  }
  if (split == std::string::npos) return {Fit(text, width), ""};
  return {text.substr(0, split), Fit(text.substr(split + 1), width)};
}

void SvgGrid(const ControlView& c, double x, double y, double w, double h, std::ostream& o) {
  const double row_h = 16;
  const size_t columns = c.grid.titles.size();
  if (columns == 0) return;
  const double first = std::min(140.0, w * 0.3);
  // A picture cannot scroll: columns keep a readable width, and those that do not fit are
  // counted in the last place instead.
  const double other =
      columns > 1 ? std::max(kMinColumnPx, (w - first) / static_cast<double>(columns - 1)) : 0;
  size_t drawn = columns;
  if (columns > 1) {
    const auto room = static_cast<size_t>(std::max(0.0, (w - first) / other));
    if (room + 1 < columns) drawn = std::max<size_t>(1, room);
  }
  auto column_x = [&](size_t i) {
    return i == 0 ? x : x + first + other * static_cast<double>(i - 1);
  };
  auto column_w = [&](size_t i) { return i == 0 ? first : other; };
  // Headings too long for their column take a second line, and the heading row with them,
  // where the box has room for it without losing a row it would show under one line.
  std::vector<std::pair<std::string, std::string>> headings;
  bool two_lines = false;
  for (size_t i = 0; i < drawn; ++i) {
    headings.push_back(TwoLines(c.grid.titles[i], column_w(i) - 12));
    two_lines = two_lines || !headings.back().second.empty();
  }
  const auto rows_under = [&](double head) {
    return static_cast<size_t>(std::max(0.0, (h - head) / row_h));
  };
  if (two_lines && rows_under(2 * row_h) < std::min(c.grid.rows.size(), rows_under(row_h))) {
    two_lines = false;
    for (size_t i = 0; i < drawn; ++i) headings[i] = {Fit(c.grid.titles[i], column_w(i) - 12), ""};
  }
  const double head_h = two_lines ? 2 * row_h : row_h;
  const size_t fits = rows_under(head_h);
  o << "<g class=\"grid-cells\">";
  for (size_t i = 0; i < drawn; ++i) {
    o << "<text class=\"heading\" x=\"" << P(column_x(i) + 2) << "\" y=\"" << P(y + 12) << "\">"
      << Escape(headings[i].first);
    if (!headings[i].second.empty()) {
      o << "<tspan x=\"" << P(column_x(i) + 2) << "\" dy=\"" << P(row_h) << "\">"
        << Escape(headings[i].second) << "</tspan>";
    }
    o << "</text>";
  }
  if (drawn < columns) {
    o << "<text class=\"more\" x=\"" << P(column_x(drawn) + 2) << "\" y=\"" << P(y + 12)
      << "\" fill=\"#777\">+" << (columns - drawn) << " more</text>";
  }
  for (size_t r = 0; r < c.grid.rows.size() && r < fits; ++r) {
    const double ry = y + head_h + row_h * static_cast<double>(r);
    o << "<line stroke=\"#e4e4e4\" x1=\"" << P(x) << "\" y1=\"" << P(ry) << "\" x2=\"" << P(x + w)
      << "\" y2=\"" << P(ry) << "\"/>";
    const auto& row = c.grid.rows[r];
    for (size_t i = 0; i < row.size() && i < drawn; ++i) {
      if (row[i].text.empty()) continue;
      o << "<text class=\"cell\" x=\"" << P(column_x(i) + 2) << "\" y=\"" << P(ry + 12) << "\">"
        << Escape(Fit(row[i].text, column_w(i) - 12)) << "</text>";
    }
  }
  o << "</g>";
}

}  // namespace

namespace {

// A flag as the module hands it to the host; anything that is not one reads as false.
bool Flag(const Variant& v) {
  try {
    return !v.IsEmpty() && v.ToBool();
  } catch (const std::exception&) {
    return false;
  }
}

// A row of a table as the web view draws it at its 11-pixel font, in twips, with a little to
// spare: rows of fields (editable tables, lists) stand taller than rows of text.
constexpr float kDrawnTextRow = 300;
constexpr float kDrawnFieldRow = 375;

// The height the page's layout gives a control, twips; 0 when the layout does not list it.
float LayoutHeight(const controls::ControlTree& tree, const controls::Control& c) {
  for (const controls::ControlDef& def : tree.form().controls) {
    if (def.name == c.name_view() && def.index == c.index()) return static_cast<float>(def.height);
  }
  return 0;
}

// A table is as tall as its heading row and rows, not as the box the page stretched it to: a
// table stretched to the foot of the page would lie over whatever stands below it. A table with
// more rows than it draws keeps its box and scrolls. A table without rows keeps the size its
// layout gives it, so it still reads as a table and not as a lone heading row. The heading row is
// reckoned one line high; headings that wrap to more lines are measured by the browser, which
// may let the table grow to the box it was given (`room`). The web view draws rows taller than
// the desktop does, so a short table (an input strip of one or two rows) that the desktop shows
// whole in its box would lose its last row here: it is drawn tall enough for its rows, into the
// free space below it only (GrownGridsStopAbove).
void FitGridToRows(ControlView& grid, const controls::Control& c,
                   const controls::ControlTree& tree) {
  if (grid.grid.more_rows) return;
  const float drawn_row = grid.grid.editable ? kDrawnFieldRow : kDrawnTextRow;
  float row = drawn_row;
  float heading = kDrawnTextRow;
  try {
    const float caption = std::stof(c.setting("captionrowheight"));
    row = std::max(row, caption);
    heading = std::max(heading, caption);
  } catch (const std::exception&) {
  }
  const size_t data_rows = grid.grid.rows.size();
  const float rows = static_cast<float>(data_rows + (grid.grid.titles.empty() ? 0 : 1));
  grid.room = grid.at.height;
  // Two pixels for the border, so the last row is not cut.
  float fitted = rows * row + 30;
  if (grid.grid.rows.empty()) fitted = std::max(fitted, LayoutHeight(tree, c));
  const float needed =
      (grid.grid.titles.empty() ? 0 : heading) + static_cast<float>(data_rows) * drawn_row + 30;
  if (data_rows > 0 && needed > grid.at.height) {
    grid.stored_height = grid.at.height;
    grid.at.height = needed;
    grid.room = needed;
  } else {
    grid.at.height = std::min(grid.at.height, fitted);
  }
}

// A table drawn taller than its stored box ends above whatever stands below it and at the foot
// of the page, and keeps at least its stored height; it scrolls for what it cannot show.
void GrownGridsStopAbove(std::vector<ControlView>& controls, float page_height) {
  for (ControlView& grown : controls) {
    if (grown.shape != Shape::kGrid || grown.stored_height <= 0) continue;
    float height = std::min(grown.at.height, page_height - grown.at.top);
    for (const ControlView& lower : controls) {
      if (&lower == &grown || lower.at.top <= grown.at.top) continue;
      const bool side_by_side = lower.at.left >= grown.at.left + grown.at.width ||
                                grown.at.left >= lower.at.left + lower.at.width;
      if (!side_by_side) height = std::min(height, lower.at.top - grown.at.top - 30);
    }
    grown.at.height = std::max(grown.stored_height, height);
    grown.room = grown.at.height;
  }
}

// Tables share no space: one that reaches below the top of another under it ends there, and
// scrolls for what it cannot show.
void KeepGridsApart(std::vector<ControlView>& controls) {
  for (ControlView& upper : controls) {
    if (upper.shape != Shape::kGrid) continue;
    for (const ControlView& lower : controls) {
      if (&lower == &upper || lower.shape != Shape::kGrid) continue;
      const bool side_by_side = lower.at.left >= upper.at.left + upper.at.width ||
                                upper.at.left >= lower.at.left + lower.at.width;
      if (side_by_side || lower.at.top <= upper.at.top) continue;
      const float below = std::max(0.0F, lower.at.top - upper.at.top - 30);
      upper.at.height = std::min(upper.at.height, below);
      upper.room = std::min(upper.room, below);
    }
  }
}

}  // namespace

PageView ViewPage(pages::EmbeddedForm& page, const memory::MemoryHost& host,
                  const std::string& title) {
  controls::ControlTree& tree = page.Tree();
  controls::TabControl& tab = tree.tab_control();
  PageView view;
  view.title = title;
  view.tab_control = tab.ArrayName();
  view.width = tab.place().width;
  view.height = tab.place().height;
  // The tabs the module leaves visible: those it hides on the tab control or reports hidden to
  // the host (the tab shown stays, whatever was reported).
  const std::string& strip = view.tab_control;
  for (int i = 0; i < tab.tab_count(); ++i) {
    const bool current = i == tab.current_tab();
    const auto hidden = host.page_hidden(title, strip, i);
    if (!current && (!tab.tab_visible(i) || (hidden && Flag(*hidden)))) continue;
    TabView t{i, TabTitle(title, i, tab.captions()[static_cast<size_t>(i)], tab.tab_count()),
              current, std::nullopt, std::nullopt};
    t.complete = host.navigator().tab_status(title, strip, i);
    if (const auto available = host.page_status(title, strip, i)) t.available = Flag(*available);
    view.tabs.push_back(std::move(t));
  }
  view.controls.reserve(tree.controls().size());
  for (const auto& c : tree.controls()) {
    if (!c->visible() || c->tab() != tab.current_tab()) continue;
    if (c->kind() == k::kFileDialog || c->kind() == k::kBinding) continue;
    controls::Place at = c->design_place();
    // A control shows only when every frame around it does; each frame's place is within the
    // one around it.
    bool shown = true;
    std::string outer = c->frame();
    for (int depth = 0; shown && !outer.empty() && depth < kMaxFrameDepth; ++depth) {
      controls::Control* frame = tree.Lookup(outer);
      if (frame == nullptr) break;
      shown = frame->visible();
      at.left += frame->design_place().left;
      at.top += frame->design_place().top;
      outer = frame->frame();
    }
    if (!shown) continue;
    ControlView& shown_view = view.controls.emplace_back();
    try {
      ViewControl(*c, at, host, shown_view);
      if (shown_view.shape == Shape::kGrid) FitGridToRows(shown_view, *c, tree);
    } catch (const std::exception& e) {
      // A case the control cannot show (a variable shorter than its shape says) spoils that
      // control only.
      ControlView failed;
      failed.id = c->ArrayName();
      failed.kind = c->kind();
      failed.at = at;
      failed.missing = true;
      failed.text = std::string("cannot be shown: ") + e.what();
      failed.lines = {failed.text};
      shown_view = std::move(failed);
    }
  }
  // The tab strip is drawn over the top of the tab control, so a tab whose content starts at the
  // very top (the message panel at 0, a frame at 36 twips) would lie under it: the whole tab
  // moves down together, and its controls keep their places among themselves.
  float top = kTabStripTwips;
  for (const ControlView& c : view.controls) top = std::min(top, c.at.top);
  for (ControlView& c : view.controls) c.at.top += kTabStripTwips - top;
  GrownGridsStopAbove(view.controls, view.height);
  KeepGridsApart(view.controls);
  // Frames first, so the controls they hold are drawn on top; then plain labels, which the
  // desktop paints on their container beneath every windowed control (a set list placed over its
  // caption label hides it); then the rest in their stored order.
  const auto layer = [](const ControlView& c) {
    return c.shape == Shape::kFrame ? 0 : c.kind == k::kLabel ? 1 : 2;
  };
  std::vector<int> layers;
  layers.reserve(view.controls.size());
  for (const ControlView& c : view.controls) layers.push_back(layer(c));
  std::vector<ControlView> layered;
  layered.reserve(view.controls.size());
  for (int l = 0; l <= 2; ++l) {
    for (size_t i = 0; i < view.controls.size(); ++i) {
      if (layers[i] == l) layered.push_back(std::move(view.controls[i]));
    }
  }
  view.controls = std::move(layered);
  for (size_t i = 0; i < view.controls.size(); ++i) view.controls[i].z = static_cast<int>(i);
  return view;
}

std::optional<int> OpeningTab(std::string_view page_kind) {
  if (page_kind == "frmAplComp") return 0;
  return std::nullopt;
}

char* WritePixels(char* w, double px) {
  // Most places are whole pixels: written as the whole number the general form below would
  // leave after dropping ".0" (a negative zero keeps its sign there, so it takes that way).
  if (px == std::trunc(px) && std::fabs(px) < 1e15 && (px != 0 || !std::signbit(px))) {
    return std::to_chars(w, w + kPixelChars, static_cast<int64_t>(px)).ptr;
  }
  // Tenths, rounded as the general form rounds them, when the value is not near a tie between
  // two tenths (where the product's own rounding could tip it) and does not round to a negative
  // zero.
  if (std::fabs(px) < 1e6) {
    const double tenths = px * 10;
    const double below = std::floor(tenths);
    const double fraction = tenths - below;
    if (std::fabs(fraction - 0.5) > 1e-6) {
      const auto n = static_cast<int64_t>(fraction < 0.5 ? below : below + 1);
      if (n != 0 || px > 0) {
        if (n < 0) *w++ = '-';
        const int64_t whole = (n < 0 ? -n : n) / 10;
        const int64_t tenth = (n < 0 ? -n : n) % 10;
        w = std::to_chars(w, w + kPixelChars - 1, whole).ptr;
        if (tenth != 0) {
          *w++ = '.';
          *w++ = static_cast<char>('0' + tenth);
        }
        return w;
      }
    }
  }
  // kPixelChars is wide enough for any double in fixed notation with one decimal.
  const auto [end, error] = std::to_chars(w, w + kPixelChars, px, std::chars_format::fixed, 1);
  if (error != std::errc()) return w;
  if (end - w > 2 && end[-2] == '.' && end[-1] == '0') return end - 2;
  return end;
}

void AppendPixels(std::string& out, double px) {
  char buffer[kPixelChars];
  out.append(buffer, WritePixels(buffer, px));
}

std::string PixelText(double px) {
  std::string s;
  AppendPixels(s, px);
  return s;
}

namespace {

// The bytes text cannot carry into markup as they are: the five that mean something there,
// control characters, and every byte of 0x80 or more (checked as UTF-8 one by one).
constexpr std::array<bool, 256> kHtmlSpecial = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[static_cast<size_t>(c)] = true;
  for (const char c : {'&', '<', '>', '"', '\''}) table[static_cast<unsigned char>(c)] = true;
  for (int c = 0x80; c < 0x100; ++c) table[static_cast<size_t>(c)] = true;
  return table;
}();

}  // namespace

namespace {

// The length of the well-formed UTF-8 sequence at `i` (a byte of 0x80 or more) that markup
// keeps; 0 when there is none (the byte then becomes U+FFFD). Noncharacters U+FFFE and U+FFFF
// are not kept either.
size_t KeptSequence(std::string_view text, size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  const size_t length = c >= 0xF0 && c <= 0xF4  ? 4
                        : c >= 0xE0 && c < 0xF0 ? 3
                        : c >= 0xC2 && c < 0xE0 ? 2
                                                : 0;
  bool ok = length != 0 && i + length <= text.size();
  for (size_t j = 1; ok && j < length; ++j) {
    ok = (static_cast<unsigned char>(text[i + j]) & 0xC0) == 0x80;
  }
  if (ok && length == 3) {
    const auto c1 = static_cast<unsigned char>(text[i + 1]);
    ok = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0) &&
         !(c == 0xEF && c1 == 0xBF && static_cast<unsigned char>(text[i + 2]) >= 0xBE);
  }
  if (ok && length == 4) {
    const auto c1 = static_cast<unsigned char>(text[i + 1]);
    ok = !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
  }
  return ok ? length : 0;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    // Plain text goes over in runs.
    size_t plain = i;
    while (plain < text.size() && !kHtmlSpecial[static_cast<unsigned char>(text[plain])]) {
      ++plain;
    }
    out.append(text.data() + i, plain - i);
    i = plain;
    if (i == text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
          if (c == '\t' || c == '\n' || c == '\r') out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    // A well-formed UTF-8 sequence is kept; anything else becomes U+FFFD.
    if (const size_t length = KeptSequence(text, i); length != 0) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out += kReplacement;
      ++i;
    }
  }
}

namespace {

// The same bytes, and the backslash, which a JSON string escapes.
constexpr std::array<bool, 256> kJsonMarkupSpecial = [] {
  std::array<bool, 256> table = kHtmlSpecial;
  table['\\'] = true;
  return table;
}();

template <size_t N>
void Put(char*& w, const char (&text)[N]) {
  std::memcpy(w, text, N - 1);
  w += N - 1;
}

}  // namespace

char* WriteEscaped(char* w, std::string_view text, bool json) {
  const std::array<bool, 256>& special = json ? kJsonMarkupSpecial : kHtmlSpecial;
  const size_t size = text.size();
  for (size_t i = 0; i < size;) {
    while (i < size && !special[static_cast<unsigned char>(text[i])]) *w++ = text[i++];
    if (i == size) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '&': Put(w, "&amp;"); break;
        case '<': Put(w, "&lt;"); break;
        case '>': Put(w, "&gt;"); break;
        case '"': Put(w, "&quot;"); break;
        case '\'': Put(w, "&#39;"); break;
        case '\\': Put(w, "\\\\"); break;  // only inside a JSON string
        case '\t': json ? Put(w, "\\t") : Put(w, "\t"); break;
        case '\n': json ? Put(w, "\\n") : Put(w, "\n"); break;
        case '\r': json ? Put(w, "\\r") : Put(w, "\r"); break;
        default: break;  // other control characters are dropped
      }
      ++i;
      continue;
    }
    if (const size_t length = KeptSequence(text, i); length != 0) {
      std::memcpy(w, text.data() + i, length);
      w += length;
      i += length;
    } else {
      Put(w, "\xEF\xBF\xBD");
      ++i;
    }
  }
  return w;
}

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

std::string PageSvg(const PageView& view) {
  std::ostringstream o;
  const double w = view.width / kTwipsPerPixel;
  const double h = view.height / kTwipsPerPixel;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << P(w) << "\" height=\"" << P(h)
    << "\" viewBox=\"0 0 " << P(w) << " " << P(h) << "\" font-family=\"sans-serif\" "
    << "font-size=\"11\" data-page=\"" << Escape(view.title) << "\">\n"
    << "<title>" << Escape(view.title) << "</title>\n"
    << "<rect class=\"tab-page\" x=\"0\" y=\"0\" width=\"" << P(w) << "\" height=\"" << P(h)
    << "\" fill=\"#f3f3f3\" stroke=\"#888\"/>\n";
  double tx = 2;
  for (const TabView& t : view.tabs) {
    const double tw = 16 + 7.2 * static_cast<double>(t.caption.size());
    o << "<g class=\"tab" << (t.current ? " current" : "") << "\" data-tab=\"" << t.index
      << "\"><rect x=\"" << P(tx) << "\" y=\"2\" width=\"" << P(tw) << "\" height=\"18\" fill=\""
      << (t.current ? "#ffffff" : "#dddddd") << "\" stroke=\"#888\"/><text x=\"" << P(tx + 7)
      << "\" y=\"15\"" << (t.current ? " font-weight=\"bold\"" : "") << ">" << Escape(t.caption)
      << "</text></g>\n";
    tx += tw + 2;
  }
  for (const ControlView& c : view.controls) {
    const double x = c.at.left / kTwipsPerPixel;
    const double y = c.at.top / kTwipsPerPixel;
    const double cw = c.at.width / kTwipsPerPixel;
    const double ch = c.at.height / kTwipsPerPixel;
    o << "<g class=\"control\" data-control=\"" << Escape(c.id) << "\" data-kind=\""
      << Escape(c.kind) << "\"" << (c.enabled ? "" : " opacity=\"0.5\"") << ">";
    std::string text = c.text;
    if (!c.unit.empty() && !c.missing && c.shape != Shape::kCheck) text += " " + c.unit;
    // Bound fields read as `show` prints them: caption, value, unit.
    const bool field = c.shape == Shape::kEdit || c.shape == Shape::kBoundList;
    if (field && !c.missing && !c.caption.empty()) text = c.caption + ": " + text;
    const char* fill = "none";
    const char* stroke = "none";
    switch (c.shape) {
      case Shape::kEdit:
        fill = "#ffffff";
        stroke = "#7a7a7a";
        break;
      case Shape::kBoundList:
      case Shape::kList:
        fill = "#ffffff";
        stroke = "#7a7a7a";
        text += " \u25BE";
        break;
      case Shape::kButton:
        fill = "#e6e6e6";
        stroke = "#555";
        break;
      case Shape::kFrame: stroke = c.bordered ? "#b0b0b0" : "none"; break;
      case Shape::kGrid:
      case Shape::kText:
      case Shape::kOther:
        fill = "#ffffff";
        stroke = "#9a9a9a";
        break;
      case Shape::kOption: text = std::string(c.checked ? "\u25C9 " : "\u25CB ") + text; break;
      case Shape::kCheck:
        text = std::string(c.checked ? "\u2611 " : "\u2610 ") +
               (c.kind == controls::kind::kCheckBox ? c.caption : text);
        break;
      case Shape::kLabel:
      case Shape::kPlot: break;
    }
    if (c.missing) stroke = "#c00";
    o << "<rect x=\"" << P(x) << "\" y=\"" << P(y) << "\" width=\"" << P(cw) << "\" height=\""
      << P(ch) << "\" fill=\"" << fill << "\" stroke=\"" << stroke << "\"/>";
    if (!c.caption.empty() || c.missing)
      o << "<title>" << Escape(c.id + ": " + c.caption) << "</title>";
    if (c.shape == Shape::kPlot) {
      o << PlotSvg(c.plot, x, y, cw, ch);
      // The plot's name, so every control carries one text of its own.
      o << "<text class=\"ctl-text\" x=\"" << P(x + 3) << "\" y=\"" << P(y + ch - 3)
        << "\" font-size=\"9\" fill=\"#777\">" << Escape(c.id) << "</text>";
    } else if (c.shape == Shape::kGrid) {
      // The grid's name goes inside, at the foot: above it, it would cross the control above.
      o << "<text class=\"ctl-text\" x=\"" << P(x + cw - 3) << "\" y=\"" << P(y + ch - 3)
        << "\" text-anchor=\"end\" font-size=\"9\" fill=\"#777\">" << Escape(c.id) << "</text>";
      SvgGrid(c, x, y, cw, ch, o);
    } else if (c.shape == Shape::kFrame) {
      o << "<text class=\"ctl-text\" x=\"" << P(x + 6) << "\" y=\"" << P(y + 4)
        << "\" fill=\"#444\">" << Escape(Fit(text, cw)) << "</text>";
    } else if (c.shape == Shape::kLabel && ch >= 24 && Fit(text, cw - 3) != text) {
      // A label whose box holds two lines wraps there, as a desktop label does, drawn smaller
      // where it must be, rather than run over what stands beside it.
      int size = 11;
      std::pair<std::string, std::string> lines;
      for (; size >= 8; --size) {
        lines = TwoLines(text, (cw - 3) * 11 / size);
        const bool whole =
            lines.second.empty() ? lines.first == text : lines.first + " " + lines.second == text;
        if (whole || size == 8) break;
      }
      o << "<text class=\"ctl-text\" x=\"" << P(x + 3) << "\" y=\"" << P(y + 10)
        << "\" font-size=\"" << size << "\">" << Escape(lines.first) << "<tspan x=\"" << P(x + 3)
        << "\" dy=\"" << size + 1 << "\">" << Escape(lines.second) << "</tspan></text>";
    } else {
      const double anchor_x = c.shape == Shape::kButton ? x + cw / 2 : x + 3;
      o << "<text class=\"ctl-text\" x=\"" << P(anchor_x) << "\" y=\""
        << P(y + std::min(ch, 18.0) / 2 + 4) << "\""
        << (c.shape == Shape::kButton ? " text-anchor=\"middle\"" : "")
        << (c.missing ? " fill=\"#c00\"" : "") << ">" << Escape(Fit(text, cw + 40)) << "</text>";
      double ly = y + 28;
      for (size_t i = 1; i < c.lines.size() && ly < y + ch; ++i, ly += 13) {
        o << "<text class=\"line\" x=\"" << P(x + 3) << "\" y=\"" << P(ly) << "\">"
          << Escape(Fit(c.lines[i], cw)) << "</text>";
      }
    }
    o << "</g>\n";
  }
  o << "</svg>\n";
  return o.str();
}

}  // namespace platefin::workbench
