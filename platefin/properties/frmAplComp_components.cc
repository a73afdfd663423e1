// The component list of a stream on the component page: the default component types and what
// a change of the list marks for a new set-up.
#include "platefin/properties/frmAplComp.h"

namespace platefin::properties {

// The events of the search, delete and insert buttons, the component grids, the package-file
// selection and the property-method controls are wired here, beside their handlers.
void frmAplComp::WireListEvents() {}

void frmAplComp::FillComponentTypes() {
  if (!comp_symbol_variable_) return;
  host::Variable& symbols = *comp_symbol_variable_;
  symbols.SetColumn(stream_);
  const int32_t count = symbols.FilledRows(stream_);
  if (count <= 0) return;
  host::Variable& types = Held(comp_type_variable_, "component types");
  // The type variable is shared with every other stream's page: read this stream's column.
  types.SetColumn(stream_);
  for (int32_t row = 1; row <= count; ++row) {
    std::string type;
    if (!symbols.ElementText(row, 0).empty()) {
      if (!types.ElementText(row, 0).empty()) continue;
      type = "0";
    } else {
      types.SetElementString(row, 0, "");
    }
    // A default type is not the user's input.
    const int32_t status = types.ElementStatus(row, 0);
    types.SetElementText(row, 0, type);
    types.SetElementStatus(row, 0, status);
    if (comp_grid_ != nullptr) comp_grid_->RefreshCell(row, "ComponentType");
  }
}

void frmAplComp::MarkTabsForRefresh() {
  tab_refresh_pending_.fill(true);
  FillNameBuffer();
}

}  // namespace platefin::properties
