#include "platefin/controls/grid.h"

#include <algorithm>
#include <utility>

#include "platefin/controls/bound_field.h"
#include "platefin/host/errors.h"
#include "platefin/host/row_edit.h"

namespace platefin::controls {
namespace {

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    out.push_back(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace

Grid::Grid(ControlTree& tree, const ControlDef& def) : Control(tree, def) {
  layout_binding_ = LayoutText(setting_view("binding"));
  if (layout_binding_.empty()) layout_binding_ = LayoutText(setting_view("variable"));
  const std::string_view element = setting_view("elementinarray");
  double e = 0;
  if (!element.empty() && ParseNumber(element, e)) element_ = static_cast<int32_t>(e);
}

std::vector<std::string> Grid::Headings() const { return SplitCommas(setting("heading")); }

const std::string& Grid::binding() const {
  if (binding_set_) return *written_setting("binding");
  return layout_binding_.str();
}

std::vector<std::string> Grid::BoundNames() const { return SplitCommas(binding()); }

std::vector<std::vector<std::string>> Grid::DisplayValues(int max_rows) const {
  std::vector<std::vector<std::string>> out;
  const auto& host = tree().host();
  if (!host) return out;
  for (const std::string& name : BoundNames()) {
    std::vector<std::string> row;
    BoundItem item = FindBoundItem(*host, name);
    if (item.scalar) {
      row.push_back(item.scalar->Text());
    } else if (item.variable) {
      const int32_t rows = std::min<int32_t>(item.variable->RowCount(), max_rows);
      const int32_t columns = item.variable->ColumnCount();
      // The outer element selects the column when the variable has one per set.
      const int32_t column = columns >= element_ ? element_ : 1;
      for (int32_t r = 1; r <= rows; ++r) {
        row.push_back(item.variable->ElementValue(r, column, "").ToText());
      }
    }
    out.push_back(std::move(row));
  }
  return out;
}

std::string_view Grid::binding_view() const {
  return binding_set_ ? setting_view("binding") : layout_binding_.view();
}

std::string_view Grid::Binding() {
  const std::string_view binding = binding_view();
  ReportCallResult("Binding", {}, binding);
  return binding;
}

void Grid::AppendToBinding(std::string* written, char separator, std::string_view tail) {
  const bool was_set = written != nullptr;
  if (!was_set) {
    // The first append copies the layout's binding once, with room for the columns a page
    // appends one after the other, so that they grow it in place.
    const std::string_view layout = layout_binding_.view();
    std::string first;
    first.reserve(std::max<size_t>(2 * (layout.size() + tail.size() + 1), 256));
    first.append(layout);
    set_setting("binding", std::move(first));
    binding_set_ = true;
    written = mutable_written_setting("binding");
  }
  std::string& binding = *written;
  const size_t before = binding.size();
  binding += separator;
  binding += tail;
  try {
    ReportCall("SetBinding", {std::string_view(binding)});
  } catch (...) {
    // The call did not go through: the binding is what it was, not even newly written.
    binding.resize(before);
    if (!was_set) {
      erase_written_setting("binding");
      binding_set_ = false;
    }
    throw;
  }
}

void Grid::SetBinding(std::string binding) {
  ReportCall("SetBinding", {binding});
  set_setting("binding", std::move(binding));
  binding_set_ = true;
}

void Grid::SetBinding(LastingText binding) {
  ReportCall("SetBinding", {binding.view()});
  set_setting("binding", binding);
  binding_set_ = true;
}

int32_t Grid::ElementInArray() {
  ReportCallResult("ElementInArray", {}, element_);
  return element_;
}

void Grid::SetElementInArray(int32_t element) {
  ReportCall("SetElementInArray", {element});
  element_ = element;
  set_number_setting("elementinarray", element);
}

void Grid::SetHeading(std::string heading) {
  ReportCall("SetHeading", {heading});
  set_setting("heading", std::move(heading));
}

void Grid::Refresh() {
  ReportCall("Refresh");
  ++refreshes_;
}

void Grid::RefreshColumn(const std::string& variable_name) {
  ReportCall("RefreshColumn", {variable_name});
}

void Grid::RefreshCell(int32_t row, const std::string& variable_name) {
  ReportCall("RefreshCell", {row, variable_name});
}

void Grid::FitToPage(float width, float height) {
  ReportCall("FitToPage", {width, height});
  GrowTowards(width, height);
}

void Grid::FitToPage(float width, float height, int32_t mode) {
  ReportCall("FitToPage", {width, height, mode});
  GrowTowards(width, height);
}

void Grid::SetHighlightedColumn(int32_t column) {
  ReportCall("SetHighlightedColumn", {column});
  set_number_setting("highlightedcolumn", column);
}

void Grid::DeleteColumn(int16_t& column) { ReportCall("DeleteColumn", {column}); }

int32_t Grid::ActiveRow() {
  ReportCallResult("ActiveRow", {}, active_row_);
  return active_row_;
}

// The kit's row delete and insert are one operation: the row goes from (or comes into) every
// column bound to the table. So every bound variable is found and checked before any changes,
// and when the host fails part of the way the variables already changed are put back before the
// failure goes on: the columns never stop pairing up row by row.
std::vector<host::RowColumn> Grid::BoundColumns(std::string_view member) {
  std::vector<host::RowColumn> out;
  const auto& host = tree().host();
  if (!host) return out;
  for (const std::string& name : BoundNames()) {
    BoundItem item = FindBoundItem(*host, name);
    if (item.scalar) continue;  // a scalar has no rows
    if (!item.variable) {
      throw Error(ErrorCode::kObjectNotSet, "Control(" + ArrayName() + ")." + std::string(member) +
                                                ": the host gave no variable \"" + name + "\"");
    }
    out.push_back(host::RowColumn{std::move(item.variable), static_cast<int16_t>(element_), name});
  }
  return out;
}

void Grid::DeleteRow() {
  ReportCall("DeleteRow");
  // The active row goes from every variable the table shows, in the column of its element;
  // the selected column of each variable is left as it was.
  if (!tree().host() || active_row_ < 1) return;
  host::DeleteRowWhole(BoundColumns("DeleteRow"), active_row_,
                       "Control(" + ArrayName() + ").DeleteRow");
}

void Grid::InsertRow() {
  ReportCall("InsertRow");
  // An empty row comes in at the active row of every variable the table shows, in the column
  // of its element; the rows below move down by one. A variable whose last row is filled has
  // no room, and the insert is refused before anything moves: no value is pushed out.
  if (!tree().host() || active_row_ < 1) return;
  host::InsertRowWhole(BoundColumns("InsertRow"), active_row_,
                       "Control(" + ArrayName() + ").InsertRow");
}

void Grid::SetFocus() { ReportCall("SetFocus"); }

void Grid::SetIndex(int32_t set) { ReportCall("SetIndex", {set}); }

void Grid::LockVariable(const std::string& variable_name) {
  ReportCall("LockVariable", {variable_name});
}

void Grid::UserAction(std::string_view action, const Variant& value) {
  if (action == "cellChanged") {
    if (OnCellChanged) OnCellChanged(value.ToText());
    return;
  }
  if (action == "rowSelected") {
    active_row_ = value.ToInt32();
    if (OnRowSelected) OnRowSelected(active_row_);
    return;
  }
  if (action == "columnSelected") {
    if (OnColumnSelected) OnColumnSelected(value.ToInt16());
    return;
  }
  if (action == "valueChanged") {
    if (OnValueChanged) OnValueChanged(value, Variant());
    return;
  }
  Control::UserAction(action, value);
}

}  // namespace platefin::controls
