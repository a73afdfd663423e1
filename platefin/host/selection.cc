/*
 * Each selection is recorded before it is changed, and the records are replayed front to back by
 * Restore or, when that never ran, by the destructor. Both go through ApplyTwice, which hands
 * exceptions back as a pointer, so one stubborn entry cannot end the loop.
 */
#include "platefin/host/selection.h"

#include <exception>

namespace platefin::host {
namespace {

// `Entry` is a template parameter because the real type is private to SelectionRestore and cannot
// be named here.
template <class Entry>
void Apply(const Entry& e) {
  if (e.column) {
    e.variable->SetColumn(e.saved);
  } else {
    e.variable->SetPage(e.saved);
  }
}

// The first failure, if any (also when the second try gave the selection back).
template <class Entry>
std::exception_ptr ApplyTwice(const Entry& e) noexcept {
  std::exception_ptr failure;
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      Apply(e);
      return failure;
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  return failure;
}

}  // namespace

SelectionRestore::~SelectionRestore() {
  if (restored_) return;
  for (const Entry& e : entries_) (void)ApplyTwice(e);
}

void SelectionRestore::SelectColumn(const Ref<Variable>& variable, int16_t column) {
  SelectColumn(variable, column, variable->Column());
}

void SelectionRestore::SelectPage(const Ref<Variable>& variable, int16_t page) {
  SelectPage(variable, page, variable->Page());
}

void SelectionRestore::SelectColumn(const Ref<Variable>& variable, int16_t column, int16_t saved) {
  entries_.push_back({variable, true, saved});
  variable->SetColumn(column);
}

void SelectionRestore::SelectPage(const Ref<Variable>& variable, int16_t page, int16_t saved) {
  entries_.push_back({variable, false, saved});
  variable->SetPage(page);
}

void SelectionRestore::Restore() {
  // Set before the loop so that the destructor does not replay the entries when the rethrow below
  // unwinds the caller.
  restored_ = true;
  std::exception_ptr first_failure;
  for (const Entry& e : entries_) {
    std::exception_ptr failure = ApplyTwice(e);
    if (!first_failure) first_failure = failure;
  }
  if (first_failure) std::rethrow_exception(first_failure);
}

}  // namespace platefin::host
