#pragma once

#include <cstdint>
#include <vector>

#include "platefin/host/ref.h"
#include "platefin/host/variables.h"

namespace platefin::host {

// The column and page selections an operation changes on host variables for its own reads and
// writes. Every page of the host reads a variable through the same selection, so what was
// changed comes back on every way out: `Restore` on the normal way out (a failure to give a
// selection back is then reported), the destructor when the operation failed (quietly: the
// operation's own failure is the one that goes on). Selections come back in the order they were
// changed; each is tried twice, and one that cannot be given back does not keep the others from
// coming back.
class SelectionRestore {
 public:
  SelectionRestore() = default;
  SelectionRestore(const SelectionRestore&) = delete;
  SelectionRestore& operator=(const SelectionRestore&) = delete;
  ~SelectionRestore();

  // Selects `column` (or `page`) on `variable`, first reading the one selected now.
  void SelectColumn(const Ref<Variable>& variable, int16_t column);
  void SelectPage(const Ref<Variable>& variable, int16_t page);
  // The same with a selection the caller read already: it is recorded before the change is
  // asked for, so that a change that fails half-way is undone too.
  void SelectColumn(const Ref<Variable>& variable, int16_t column, int16_t saved);
  void SelectPage(const Ref<Variable>& variable, int16_t page, int16_t saved);

  // Gives every selection back; the first failure, if any, is thrown once all were tried.
  void Restore();

 private:
  struct Entry {
    Ref<Variable> variable;
    bool column;
    int16_t saved;
  };
  std::vector<Entry> entries_;
  bool restored_ = false;
};

}  // namespace platefin::host
