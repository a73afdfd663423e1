/*
 * Prints the shown tab of a page as plain text, one entry per control, with a table beneath where
 * the control holds tabular data. RenderPage takes a snapshot of the page, sorts its shown
 * controls by place and hands each to Describe, which picks a form by kind. The snapshot says what
 * a control is bound to, while the bound values are looked up in the host by variable name.
 * PrintGrid and PrintCurveTable turn them into rows of strings, and PrintTable sets the column
 * widths and prints. Widths are counted in characters, not bytes.
 */
#include "tools/workbench/page_text.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <vector>

#include "platefin/controls/layout.h"
#include "platefin/view/page.h"
#include "tools/workbench/case_items.h"

namespace platefin::workbench {
namespace {

// Rows a table prints. GridColumn reads one more, which is how PrintTable learns that something
// was left out.
constexpr int kMaxRows = 30;
constexpr size_t kMaxCell = 16;  // room for "Temporary_Wall12"

// Characters on screen: UTF-8 continuation bytes take no room of their own.
size_t Width(const std::string& s) {
  return static_cast<size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Shortens text to `width` characters, the last a "~" that marks the cut: 20 characters cut to 16
// keep 15 and the mark. The loop stops only at the first byte of a character, so a multi-byte one
// is never split. `width` must be at least 1, because `width - 1` is unsigned.
std::string Cut(const std::string& s, size_t width) {
  if (Width(s) <= width) return s;
  std::string out;
  size_t w = 0;
  for (char c : s) {
    if ((c & 0xC0) != 0x80 && ++w > width - 1) break;
    out += c;
  }
  return out + "~";
}

// Adds spaces up to `width` characters, on the left when `right` is set. Longer text comes back
// whole, so table cells go through Cut first.
std::string Pad(const std::string& s, size_t width, bool right = false) {
  const size_t w = Width(s);
  if (w >= width) return s;
  return right ? std::string(width - w, ' ') + s : s + std::string(width - w, ' ');
}

using Item = CaseItem;

// An empty value stays empty, so a blank field does not read as a bare unit.
std::string WithUnit(const std::string& value, const Item& item) {
  const memory::Description* d = item.description();
  if (value.empty() || d == nullptr || d->unit.empty()) return value;
  return value + " " + d->unit;
}

// One column (stream, type, ...) of a variable, as a grid bound to it shows it.
std::vector<std::string> GridColumn(const Item& item, int32_t element) {
  std::vector<std::string> out;
  if (item.scalar) {
    out.push_back(ItemText(item, 1));
    return out;
  }
  if (!item.variable) return out;
  const memory::MemoryVariable& v = *item.variable;
  // With 3 columns, element 2 reads column 2, while element 5 falls back to column 1.
  const int32_t column = v.columns() >= element ? element : 1;
  const int32_t page = GridColumnPage(v, element);
  // One row past kMaxRows is read on purpose: 40 filled rows yield 31 cells, and the 31st makes
  // PrintTable add its "... more rows" line.
  for (int32_t r = 1; r <= std::min(v.rows(), kMaxRows + 1); ++r) {
    try {
      out.push_back(Shown(v.description(), v.value(r, column, page)));
    } catch (const std::exception&) {
      out.emplace_back();  // a short last column
    }
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  // Only blanks at the end have been dropped. One between filled cells stays, since a cell's
  // position is its row number.
  return out;
}

// `titles` fixes the number of columns: a shorter row is filled with blank cells, and cells past
// the last title are not printed. A column is as wide as its widest title or cell, up to 32
// characters for the first and 16 for the others.
void PrintTable(const std::vector<std::string>& titles,
                const std::vector<std::vector<std::string>>& rows, const std::string& indent,
                std::ostream& out) {
  std::vector<size_t> widths(titles.size(), 0);
  auto limit = [](size_t column) { return column == 0 ? kMaxCell * 2 : kMaxCell; };
  for (size_t c = 0; c < titles.size(); ++c) widths[c] = std::min(Width(titles[c]), limit(c));
  // Rows past the print limit count too, so a long cell in an unprinted row can widen its column.
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size() && c < widths.size(); ++c) {
      widths[c] = std::max(widths[c], std::min(Width(row[c]), limit(c)));
    }
  }
  // The cut must use the same limits as the widths above; then no cell is wider than its column
  // and the bars line up.
  auto line = [&](const std::vector<std::string>& cells) {
    std::string text = indent;
    for (size_t c = 0; c < widths.size(); ++c) {
      const std::string cell = c < cells.size() ? cells[c] : "";
      text += (c == 0 ? "" : " | ") +
              Pad(Cut(cell, c == 0 ? kMaxCell * 2 : kMaxCell), widths[c], c != 0);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out << text << '\n';
  };
  line(titles);
  std::string rule = indent;
  for (size_t c = 0; c < widths.size(); ++c)
    rule += (c == 0 ? "" : "-+-") + std::string(widths[c], '-');
  out << rule << '\n';
  const size_t shown = std::min(rows.size(), static_cast<size_t>(kMaxRows));
  for (size_t r = 0; r < shown; ++r) line(rows[r]);
  if (rows.size() > shown) out << indent << "... more rows\n";
}

// A stored setting of the control, "" when it has none.
std::string Setting(const view::ControlView& c, std::string_view key) {
  // A setting stored as empty text looks the same to the caller as a missing one.
  for (const auto& [k, v] : c.settings) {
    if (k == key) return v;
  }
  return "";
}

void PrintGrid(const view::ControlView& grid, const memory::MemoryHost& host,
               const std::string& indent, std::ostream& out) {
  const std::vector<std::string>& names = grid.bound_names;
  const std::vector<std::string>& headings = grid.headings;
  const int32_t element = grid.element;
  std::vector<Item> items;
  std::vector<std::vector<std::string>> data;
  size_t longest = 0;
  // A name the case does not hold still gets an item and an empty column, so names, headings,
  // items and data share one index.
  for (const std::string& name : names) {
    items.push_back(FindCaseItem(host, name));
    data.push_back(GridColumn(items.back(), element));
    longest = std::max(longest, data.back().size());
  }
  if (names.empty()) {
    out << indent << "(no binding)\n";
    return;
  }
  if (Setting(grid, "dataorientation") == "1") {
    // One variable per row, the elements across.
    const size_t columns =
        std::max<size_t>(1, std::min(longest, std::max<size_t>(headings.size(), longest)));
    // The column count works out as the longest variable's length, or 1 when there is no data. Two
    // headings over three elements give both headings and then "3".
    std::vector<std::string> titles{""};
    for (size_t c = 0; c < columns; ++c) {
      titles.push_back(c < headings.size() ? headings[c] : std::to_string(c + 1));
    }
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 0; i < names.size(); ++i) {
      std::vector<std::string> row{items[i] ? CaptionOf(items[i], names[i]) : names[i] + " (?)"};
      row.insert(row.end(), data[i].begin(), data[i].end());
      rows.push_back(std::move(row));
    }
    PrintTable(titles, rows, indent, out);
    return;
  }
  // One variable per column, the elements down.
  std::vector<std::string> titles{"#"};
  // The grid's own heading comes first, then the variable's caption. A name the case lacks is
  // marked "(?)" only where no heading replaces it.
  for (size_t i = 0; i < names.size(); ++i) {
    titles.push_back(i < headings.size() && !headings[i].empty()
                         ? headings[i]
                         : (items[i] ? CaptionOf(items[i], names[i]) : names[i] + " (?)"));
  }
  std::vector<std::vector<std::string>> rows;
  for (size_t r = 0; r < longest; ++r) {
    std::vector<std::string> row{std::to_string(r + 1)};
    for (const auto& column : data) row.push_back(r < column.size() ? column[r] : "");
    rows.push_back(std::move(row));
  }
  PrintTable(titles, rows, indent, out);
}

// The property grid's curves for its stream (the page of each curve variable that its
// ElementInArray names): one curve per row, the temperature points across.
void PrintCurveTable(const view::ControlView& grid, const memory::MemoryHost& host,
                     const std::string& indent, std::ostream& out) {
  const std::vector<std::string> names = SplitList(Setting(grid, "gridvariables"));
  double element = 1;
  // A setting that does not parse means stream 1, whatever the failed call left in `element`.
  if (!ParseNumber(Setting(grid, "elementinarray"), element)) element = 1;
  const auto page = static_cast<int32_t>(element);
  std::vector<std::vector<std::string>> rows;
  size_t points = 0;
  for (const std::string& name : names) {
    const Item item = FindCaseItem(host, name);
    std::vector<std::string> row{item ? CaptionOf(item, name) : name + " (?)"};
    // A page the variable does not have leaves the caption alone in the row, so the curve is still
    // listed.
    if (item.variable != nullptr && page >= 1 && page <= item.variable->pages()) {
      const memory::MemoryVariable& v = *item.variable;
      // PrintTable limits rows, not columns, so the points across are capped here: a curve of 50
      // prints its first 30.
      for (int32_t r = 1; r <= std::min(v.rows(), kMaxRows); ++r) {
        row.push_back(Shown(v.description(), v.value(r, 1, page)));
      }
    }
    while (row.size() > 1 && row.back().empty()) row.pop_back();
    // The caption is never removed from the row, so this subtraction cannot wrap below zero.
    points = std::max(points, row.size() - 1);
    rows.push_back(std::move(row));
  }
  std::vector<std::string> titles{"stream " + std::to_string(page)};
  for (size_t p = 1; p <= points; ++p) titles.push_back(std::to_string(p));
  PrintTable(titles, rows, indent, out);
}

// Returns the text that follows the control's id. Tables go to `table_out` instead, because the
// caller has to finish the control's line before printing them.
std::string Describe(const view::ControlView& c, const memory::MemoryHost& host,
                     const std::string& indent, std::ostream& table_out) {
  using view::ControlKind;
  switch (c.kind) {
    case ControlKind::kField: {
      const Item item = FindCaseItem(host, c.variable);
      if (!item) return "\"" + c.variable + "\" (not in the case)";
      const std::string caption =
          item.description()->caption.empty() ? c.variable : item.description()->caption;
      return caption + ": " + WithUnit(ItemText(item, c.element), item);
    }
    case ControlKind::kGrid: PrintGrid(c, host, indent, table_out); return c.kit_class;
    case ControlKind::kList: {
      std::string items;
      for (const auto& text : c.entries) items += (items.empty() ? "" : ", ") + text;
      // A negative `selected` means no choice and prints "[ v]"; any other value must be below the
      // number of entries.
      const std::string shown = c.selected >= 0 ? c.entries[static_cast<size_t>(c.selected)] : "";
      return "[" + shown + " v]  entries: " + items;
    }
    case ControlKind::kOption: return std::string(c.checked ? "(o) " : "( ) ") + c.caption;
    case ControlKind::kCheckBox: return std::string(c.checked ? "[x] " : "[ ] ") + c.caption;
    case ControlKind::kButton: return "[ " + c.caption + " ]" + (c.enabled ? "" : " (disabled)");
    case ControlKind::kFrame: return c.caption.empty() ? "frame" : "frame \"" + c.caption + "\"";
    case ControlKind::kLabel: return "\"" + c.caption + "\"";
    case ControlKind::kProperty:
      // Other property controls fall through and list their stored settings, as plots do.
      if (c.kit_class == controls::kind::kPropGrid) {
        PrintCurveTable(c, host, indent, table_out);
        return c.kit_class + ": the stream's property curves";
      }
      [[fallthrough]];
    case ControlKind::kPlot: {
      std::string text = c.kit_class;
      for (const auto& [key, value] : c.settings) {
        text += "\n" + indent + key + " = " + Cut(value, 100);
      }
      return text;
    }
    case ControlKind::kPanel: {
      // Bound texts and the message panel show every element of their variable, one a line.
      const Item item = FindCaseItem(host, Setting(c, "variable"));
      std::string text = c.kit_class;
      // A scalar's text may hold line breaks, so it is split to indent each line. Blank elements
      // of a variable are left out.
      if (item.scalar) {
        std::stringstream lines(ItemText(item, 1));
        std::string line;
        while (std::getline(lines, line)) text += "\n" + indent + line;
      } else if (item.variable) {
        for (int32_t i = 1; i <= item.variable->element_count(); ++i) {
          const std::string line = ItemText(item, i);
          if (!line.empty()) text += "\n" + indent + line;
        }
      }
      return text;
    }
    default: return c.kit_class;
  }
}

}  // namespace

void RenderPage(view::Page& page, memory::MemoryHost& host, const std::string& title,
                std::ostream& out) {
  // The page as a host that draws it sees it; the values come from the stand-in's model, so
  // nothing is traced.
  const view::PageView view = page.View({.values = false});
  out << title << "  (" << view.place.width << " x " << view.place.height << " twips)\n";
  std::string tabs = "tabs:";
  for (const view::TabView& tab : view.tabs) {
    // The remaining tabs keep their stored index, so the numbers can have gaps: "tabs:  [0
    // Streams]  2 Draw-offs".
    if (!tab.visible) continue;
    const std::string caption = std::to_string(tab.index) + " " + tab.caption;
    tabs += tab.current ? "  [" + caption + "]" : "  " + caption;
  }
  out << tabs << "\n\n";

  // These point into `view.controls`, which must not change while they are in use.
  std::vector<const view::ControlView*> shown;
  for (const view::ControlView& c : view.controls) {
    if (c.shown) shown.push_back(&c);
  }
  // Tops are compared exactly: a control at left 100, top 105 comes after one at left 3000, top
  // 100, though they look level. Controls at the same place keep the page's order because the sort
  // is stable.
  std::stable_sort(shown.begin(), shown.end(),
                   [](const view::ControlView* a, const view::ControlView* b) {
                     return a->place.top != b->place.top ? a->place.top < b->place.top
                                                         : a->place.left < b->place.left;
                   });
  if (shown.empty()) out << "  (no visible controls on this tab)\n";
  for (const view::ControlView* c : shown) {
    std::ostringstream place;
    place << c->place.left << "," << c->place.top;
    std::ostringstream table;
    const std::string text = Describe(*c, host, std::string(30, ' '), table);
    // A place or id longer than its field is not cut; it pushes the rest of the line to the right.
    out << "  " << Pad(place.str(), 11) << " " << Pad(c->id, 16) << " " << text << '\n';
    out << table.str();
  }
}

}  // namespace platefin::workbench
