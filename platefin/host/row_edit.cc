#include "platefin/host/row_edit.h"

#include <algorithm>

#include "platefin/host/errors.h"
#include "platefin/host/selection.h"

namespace platefin::host {
namespace {

// What an edit of one column needs to know before it changes anything, and how far it got, so
// that a failure further on can put the column back.
struct ColumnEdit {
  Ref<Variable> variable;
  int16_t column = 1;
  std::string name;
  int32_t length = 0;       // rows of the column
  int16_t selected = 0;     // column selected before the edit (delete only)
  Variant kept;             // delete: the deleted row; insert: the last row, pushed out
  int32_t kept_status = 0;  //   and its input status
  bool row_deleted = false;
  int32_t lowest_written = 0;  // insert: the lowest row written so far (0: none)
};

// Rows of `column` a variable holds: the last column of a variable may be shorter than the
// others when its element count is not a whole number of columns.
int32_t ColumnLength(Variable& variable, int32_t column) {
  const int32_t rows = variable.RowCount();
  const int64_t before = static_cast<int64_t>(column - 1) * rows;
  const int64_t left = static_cast<int64_t>(variable.ElementCount()) - before;
  return static_cast<int32_t>(std::clamp<int64_t>(left, 0, rows));
}

void CopyRow(Variable& variable, int32_t column, int32_t from, int32_t to) {
  const Variant value = variable.ElementValue(from, column, Variant());
  const int32_t status = variable.ElementStatus(from, column);
  variable.SetElementValue(to, column, Variant(), value);
  variable.SetElementStatus(to, column, status);
}

// The columns that hold the row, each checked; a column outside its variable is refused.
std::vector<ColumnEdit> Check(const std::vector<RowColumn>& columns, int32_t row,
                              const std::string& who) {
  std::vector<ColumnEdit> edits;
  for (const RowColumn& c : columns) {
    Variable& variable = *c.variable;
    const int32_t count = variable.ColumnCount();
    if (c.column < 1 || c.column > count) {
      throw Error(ErrorCode::kIndexOutOfRange, who + ": column " + std::to_string(c.column) +
                                                   " is outside the " + std::to_string(count) +
                                                   " column(s) of \"" + c.name + "\"");
    }
    ColumnEdit edit;
    edit.variable = c.variable;
    edit.column = c.column;
    edit.name = c.name;
    edit.length = ColumnLength(variable, c.column);
    // A column shorter than the row has nothing there.
    if (row > edit.length) continue;
    edits.push_back(std::move(edit));
  }
  return edits;
}

// Runs every step of `undo` even when one fails: the failure that made the edit roll back is
// the one the caller is told about.
template <class Undo>
void PutBack(std::vector<ColumnEdit>& edits, Undo&& undo) {
  for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
    try {
      undo(*it);
    } catch (const Error&) {
      // The host refused to take the old content back too; nothing more can be done here.
    }
  }
}

}  // namespace

void DeleteRowWhole(const std::vector<RowColumn>& columns, int32_t row, const std::string& who) {
  std::vector<ColumnEdit> edits = Check(columns, row, who);
  for (ColumnEdit& edit : edits) {
    Variable& variable = *edit.variable;
    edit.selected = variable.Column();
    edit.kept = variable.ElementValue(row, edit.column, Variant());
    edit.kept_status = variable.ElementStatus(row, edit.column);
  }
  SelectionRestore selections;
  try {
    for (ColumnEdit& edit : edits) {
      selections.SelectColumn(edit.variable, edit.column, edit.selected);
      edit.variable->DeleteRow(row);
      edit.row_deleted = true;
    }
    selections.Restore();
  } catch (const Error&) {
    PutBack(edits, [&](ColumnEdit& edit) {
      if (!edit.row_deleted) return;
      // The rows below moved up by one: move them down again and put the deleted row back.
      Variable& variable = *edit.variable;
      for (int32_t r = edit.length; r > row; --r) CopyRow(variable, edit.column, r - 1, r);
      variable.SetElementValue(row, edit.column, Variant(), edit.kept);
      variable.SetElementStatus(row, edit.column, edit.kept_status);
    });
    throw;
  }
}

void InsertRowWhole(const std::vector<RowColumn>& columns, int32_t row, const std::string& who) {
  std::vector<ColumnEdit> edits = Check(columns, row, who);
  for (size_t i = 0; i < edits.size(); ++i) {
    ColumnEdit& edit = edits[i];
    Variable& variable = *edit.variable;
    edit.kept = variable.ElementValue(edit.length, edit.column, Variant());
    edit.kept_status = variable.ElementStatus(edit.length, edit.column);
    if (!edit.kept.IsEmptyText()) {
      throw Error(ErrorCode::kIndexOutOfRange,
                  who + ": the last of the " + std::to_string(edit.length) + " rows of \"" +
                      variable.Name() + "\" is filled, so no row can come in");
    }
  }
  try {
    for (ColumnEdit& edit : edits) {
      Variable& variable = *edit.variable;
      for (int32_t r = edit.length; r > row; --r) {
        edit.lowest_written = r;
        CopyRow(variable, edit.column, r - 1, r);
      }
      edit.lowest_written = row;
      variable.SetElementValue(row, edit.column, Variant(), Variant());
      variable.SetElementStatus(row, edit.column, 0);
    }
  } catch (const Error&) {
    PutBack(edits, [&](ColumnEdit& edit) {
      if (edit.lowest_written == 0) return;
      // Every row from the lowest one written down holds (part of) the row above it: move the
      // rows up again and give the last row back what it held.
      Variable& variable = *edit.variable;
      for (int32_t r = edit.lowest_written; r < edit.length; ++r) {
        CopyRow(variable, edit.column, r + 1, r);
      }
      variable.SetElementValue(edit.length, edit.column, Variant(), edit.kept);
      variable.SetElementStatus(edit.length, edit.column, edit.kept_status);
    });
    throw;
  }
}

}  // namespace platefin::host
