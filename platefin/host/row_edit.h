#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platefin/host/ref.h"
#include "platefin/host/variables.h"

namespace platefin::host {

// One column of a row delete or insert: a variable and the column of it that loses (or gains)
// the row. `name` names the variable in errors.
struct RowColumn {
  Ref<Variable> variable;
  int16_t column = 1;
  std::string name;
};

// A row delete or insert across several columns is one operation for whoever sees the columns
// side by side: the row leaves (or comes into) every column or none. Every column is checked
// first (the column lies within its variable; for an insert, the last row is empty, so that no
// value is pushed out) and a refusal changes nothing; when the host fails part of the way, the
// columns already changed are put back before the failure goes on. A column shorter than the
// row has nothing there and is left alone. The selected column of each variable is the one its
// DeleteRow works on; it comes back however the operation ends. `who` names the operation in
// errors ("Control(grdbKelmCompSymb).DeleteRow").
void DeleteRowWhole(const std::vector<RowColumn>& columns, int32_t row, const std::string& who);
void InsertRowWhole(const std::vector<RowColumn>& columns, int32_t row, const std::string& who);

}  // namespace platefin::host
