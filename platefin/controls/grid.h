#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platefin/controls/control.h"
#include "platefin/host/row_edit.h"

namespace platefin::controls {

// Tables: QELSpread (editable), QELGrid and QELResultGrid (read-only). A table shows the
// variables of its binding list, element ElementInArray of the outer index.
class Grid : public Control {
 public:
  Grid(ControlTree& tree, const ControlDef& def);

  // Model state.
  const std::string& binding() const;
  int32_t element() const { return element_; }
  int refresh_count() const { return refreshes_; }
  // The row the user last selected (1 until then); ActiveRow reports the same to the kit.
  int32_t active_row() const { return active_row_; }
  // Column (or row, with data orientation 1) titles: the heading setting split at commas.
  std::vector<std::string> Headings() const;
  std::vector<std::string> BoundNames() const;
  // Values shown now, one row of texts per variable, read from the attached host.
  std::vector<std::vector<std::string>> DisplayValues(int max_rows) const;

  // Kit members.
  // The binding as the table holds it: valid until the table's settings are next written.
  std::string_view Binding();
  void SetBinding(std::string binding);
  void SetBinding(LastingText binding);
  // Reads the binding, appends `separator` and the text `more()` gives, and sets the result:
  // the same Binding and SetBinding calls are reported, in that order, as when the page makes
  // them one after the other, but the binding grows where it is kept rather than being copied
  // out and back, so a table grown a column at a time stays linear in its length. A failure
  // of either call, or of `more`, leaves the binding as it was.
  // `more` must not write this table's settings: the binding is found once for the whole step.
  template <class More>
  void ExtendBinding(char separator, More&& more) {
    std::string* written = binding_set_ ? mutable_written_setting("binding") : nullptr;
    ReportCallResult("Binding", {},
                     written != nullptr ? std::string_view(*written) : layout_binding_.view());
    // A text `more` hands back by reference is appended from where it is, without a copy.
    const auto& tail = more();
    AppendToBinding(written, separator, tail);
  }
  int32_t ElementInArray();
  void SetElementInArray(int32_t element);
  void SetHeading(std::string heading);
  void Refresh();
  void RefreshColumn(const std::string& variable_name);
  void RefreshCell(int32_t row, const std::string& variable_name);
  // Stretches the table towards the offered size; it never becomes smaller than designed.
  void FitToPage(float width, float height);
  void FitToPage(float width, float height, int32_t mode);
  void SetHighlightedColumn(int32_t column);
  void DeleteColumn(int16_t& column);
  int32_t ActiveRow();
  void DeleteRow();
  void InsertRow();
  void SetFocus();
  void SetIndex(int32_t set);
  void LockVariable(const std::string& variable_name);

  void UserAction(std::string_view action, const Variant& value) override;

  std::function<void(const std::string& variable_name)> OnCellChanged;
  std::function<void(int32_t row)> OnRowSelected;
  std::function<void(int16_t column)> OnColumnSelected;
  std::function<void(const Variant& a, const Variant& b)> OnValueChanged;

 private:
  std::string_view binding_view() const;
  // The bound variables of a row delete or insert, each found before either changes anything
  // (a bound name the host has no variable for is refused), in the column of the element.
  std::vector<host::RowColumn> BoundColumns(std::string_view member);
  // `written` is the binding written so far, or nullptr while the layout's holds.
  void AppendToBinding(std::string* written, char separator, std::string_view tail);

  // The stored binding (or variable) until SetBinding; afterwards the "binding" setting.
  LayoutText layout_binding_;
  bool binding_set_ = false;
  int32_t element_ = 1;
  int refreshes_ = 0;
  int32_t active_row_ = 1;
};

}  // namespace platefin::controls
