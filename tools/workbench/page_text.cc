#include "tools/workbench/page_text.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <vector>

#include "platefin/controls/bound_field.h"
#include "platefin/controls/grid.h"
#include "platefin/controls/plots.h"
#include "platefin/controls/property_controls.h"
#include "platefin/controls/standard.h"
#include "platefin/controls/tab_control.h"
#include "tools/workbench/case_items.h"

namespace platefin::workbench {
namespace {

constexpr int kMaxRows = 30;
constexpr size_t kMaxCell = 16;  // room for "Temporary_Wall12"

// Characters on screen: UTF-8 continuation bytes take no room of their own.
size_t Width(const std::string& s) {
  return static_cast<size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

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

std::string Pad(const std::string& s, size_t width, bool right = false) {
  const size_t w = Width(s);
  if (w >= width) return s;
  return right ? std::string(width - w, ' ') + s : s + std::string(width - w, ' ');
}

using Item = CaseItem;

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
  const int32_t column = v.columns() >= element ? element : 1;
  const int32_t page = v.selected_page();
  for (int32_t r = 1; r <= std::min(v.rows(), kMaxRows + 1); ++r) {
    try {
      out.push_back(Shown(v.description(), v.value(r, column, page)));
    } catch (const std::exception&) {
      out.emplace_back();  // a short last column
    }
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

void PrintTable(const std::vector<std::string>& titles,
                const std::vector<std::vector<std::string>>& rows, const std::string& indent,
                std::ostream& out) {
  std::vector<size_t> widths(titles.size(), 0);
  auto limit = [](size_t column) { return column == 0 ? kMaxCell * 2 : kMaxCell; };
  for (size_t c = 0; c < titles.size(); ++c) widths[c] = std::min(Width(titles[c]), limit(c));
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size() && c < widths.size(); ++c) {
      widths[c] = std::max(widths[c], std::min(Width(row[c]), limit(c)));
    }
  }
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

void PrintGrid(const controls::Grid& grid, const memory::MemoryHost& host,
               const std::string& indent, std::ostream& out) {
  const std::vector<std::string> names = SplitList(grid.binding());
  const std::vector<std::string> headings = grid.Headings();
  const int32_t element = grid.element();
  std::vector<Item> items;
  std::vector<std::vector<std::string>> data;
  size_t longest = 0;
  for (const std::string& name : names) {
    items.push_back(FindCaseItem(host, name));
    data.push_back(GridColumn(items.back(), element));
    longest = std::max(longest, data.back().size());
  }
  if (names.empty()) {
    out << indent << "(no binding)\n";
    return;
  }
  if (grid.setting("dataorientation") == "1") {
    // One variable per row, the elements across.
    const size_t columns =
        std::max<size_t>(1, std::min(longest, std::max<size_t>(headings.size(), longest)));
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
void PrintCurveTable(const controls::PropertyControl& grid, const memory::MemoryHost& host,
                     const std::string& indent, std::ostream& out) {
  const std::vector<std::string> names = SplitList(grid.setting("gridvariables"));
  double element = 1;
  if (!ParseNumber(grid.setting("elementinarray"), element)) element = 1;
  const auto page = static_cast<int32_t>(element);
  std::vector<std::vector<std::string>> rows;
  size_t points = 0;
  for (const std::string& name : names) {
    const Item item = FindCaseItem(host, name);
    std::vector<std::string> row{item ? CaptionOf(item, name) : name + " (?)"};
    if (item.variable != nullptr && page >= 1 && page <= item.variable->pages()) {
      const memory::MemoryVariable& v = *item.variable;
      for (int32_t r = 1; r <= std::min(v.rows(), kMaxRows); ++r) {
        row.push_back(Shown(v.description(), v.value(r, 1, page)));
      }
    }
    while (row.size() > 1 && row.back().empty()) row.pop_back();
    points = std::max(points, row.size() - 1);
    rows.push_back(std::move(row));
  }
  std::vector<std::string> titles{"stream " + std::to_string(page)};
  for (size_t p = 1; p <= points; ++p) titles.push_back(std::to_string(p));
  PrintTable(titles, rows, indent, out);
}

std::string Describe(controls::Control& c, const memory::MemoryHost& host,
                     const std::string& indent, std::ostream& table_out) {
  using namespace controls;  // NOLINT(google-build-using-namespace)
  if (auto* field = dynamic_cast<BoundField*>(&c)) {
    const Item item = FindCaseItem(host, field->variable_name());
    if (!item) return "\"" + field->variable_name() + "\" (not in the case)";
    const std::string caption =
        item.description()->caption.empty() ? field->variable_name() : item.description()->caption;
    return caption + ": " + WithUnit(ItemText(item, field->element()), item);
  }
  if (auto* grid = dynamic_cast<Grid*>(&c)) {
    PrintGrid(*grid, host, indent, table_out);
    return c.kind();
  }
  if (auto* list = dynamic_cast<ComboList*>(&c)) {
    std::string items;
    for (const auto& text : list->items()) items += (items.empty() ? "" : ", ") + text;
    const std::string shown =
        list->list_index() >= 0 ? list->items()[static_cast<size_t>(list->list_index())] : "";
    return "[" + shown + " v]  entries: " + items;
  }
  if (auto* option = dynamic_cast<OptionButton*>(&c)) {
    return std::string(option->value() ? "(o) " : "( ) ") + c.caption();
  }
  if (auto* check = dynamic_cast<CheckBox*>(&c)) {
    return std::string(check->value() != 0 ? "[x] " : "[ ] ") + c.caption();
  }
  if (dynamic_cast<Button*>(&c) != nullptr) {
    return "[ " + c.caption() + " ]" + (c.enabled() ? "" : " (disabled)");
  }
  if (dynamic_cast<Frame*>(&c) != nullptr) {
    return c.caption().empty() ? "frame" : "frame \"" + c.caption() + "\"";
  }
  if (dynamic_cast<Label*>(&c) != nullptr) return "\"" + c.caption() + "\"";
  if (auto* property_grid = dynamic_cast<PropertyControl*>(&c);
      property_grid != nullptr && c.kind() == kind::kPropGrid) {
    PrintCurveTable(*property_grid, host, indent, table_out);
    return c.kind() + ": the stream's property curves";
  }
  if (dynamic_cast<Plot*>(&c) != nullptr || dynamic_cast<PropertyControl*>(&c) != nullptr) {
    std::string text = c.kind();
    for (const auto& [key, value] : c.settings()) {
      text += "\n" + indent + key + " = " + Cut(value, 100);
    }
    return text;
  }
  if (dynamic_cast<FitControl*>(&c) != nullptr) {
    // Bound texts and the message panel show every element of their variable, one a line.
    const Item item = FindCaseItem(host, c.setting("variable"));
    std::string text = c.kind();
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
  return c.kind();
}

}  // namespace

void RenderPage(pages::EmbeddedForm& page, memory::MemoryHost& host, const std::string& title,
                std::ostream& out) {
  controls::ControlTree& tree = page.Tree();
  controls::TabControl& tab = tree.tab_control();
  const controls::Place size = tab.place();
  out << title << "  (" << size.width << " x " << size.height << " twips)\n";
  std::string tabs = "tabs:";
  for (int i = 0; i < tab.tab_count(); ++i) {
    if (!tab.tab_visible(i)) continue;
    const std::string caption = std::to_string(i) + " " + tab.captions()[static_cast<size_t>(i)];
    tabs += i == tab.current_tab() ? "  [" + caption + "]" : "  " + caption;
  }
  out << tabs << "\n\n";

  struct Entry {
    controls::Control* control;
    controls::Place at;  // in tab-page coordinates
  };
  std::vector<Entry> shown;
  for (const auto& c : tree.controls()) {
    if (!c->visible() || c->tab() != tab.current_tab()) continue;
    controls::Place at = c->design_place();
    // Frames may sit in frames: a control shows only when every frame around it does.
    bool inside_hidden_frame = false;
    int depth = 0;
    for (controls::Control* frame = c->frame().empty() ? nullptr : tree.Lookup(c->frame());
         frame != nullptr && depth < 8;
         frame = frame->frame().empty() ? nullptr : tree.Lookup(frame->frame()), ++depth) {
      if (!frame->visible()) inside_hidden_frame = true;
      at.left += frame->design_place().left;
      at.top += frame->design_place().top;
    }
    if (inside_hidden_frame) continue;
    if (c->kind() == controls::kind::kFileDialog) continue;
    shown.push_back({c.get(), at});
  }
  std::stable_sort(shown.begin(), shown.end(), [](const Entry& a, const Entry& b) {
    return a.at.top != b.at.top ? a.at.top < b.at.top : a.at.left < b.at.left;
  });
  if (shown.empty()) out << "  (no visible controls on this tab)\n";
  for (const Entry& e : shown) {
    std::ostringstream place;
    place << e.at.left << "," << e.at.top;
    std::ostringstream table;
    const std::string text = Describe(*e.control, host, std::string(30, ' '), table);
    out << "  " << Pad(place.str(), 11) << " " << Pad(e.control->ArrayName(), 16) << " " << text
        << '\n';
    out << table.str();
  }
}

}  // namespace platefin::workbench
