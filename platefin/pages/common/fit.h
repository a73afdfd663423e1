#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platefin/controls/control.h"
#include "platefin/controls/layout.h"

namespace platefin::pages {

// How a control follows a Resize of its page, given the clamped page size (w, h).
enum class FitRule {
  kFull,       // FitToPage(w, h)
  kStrip,      // FitToPage(w, own current Height): only the width follows
  kPlot,       // SetPlotSize(w - 500, h - own Top)
  kFullMode2,  // FitToPage(w, h, 2)
};

struct FitEntry {
  static constexpr std::size_t kByName = static_cast<std::size_t>(-1);
  std::string_view control;
  int index = -1;
  FitRule rule = FitRule::kFull;
  // The control's row among the page's layout rows when the page gives it (FitIn): the load
  // then finds it without hashing its name.
  std::size_t at = kByName;
};

// The fit of control `control` (element `index` of an array, -1 outside one) with its row among
// the page's layout `rows` found while compiling; a name the rows do not hold fails the build.
consteval FitEntry FitIn(std::span<const controls::ControlDef> rows, std::string_view control,
                         FitRule rule = FitRule::kFull, int index = -1) {
  const controls::LayoutRef ref = controls::RowOf(rows, control, index);
  // The row's own view of the name: the model built from the row shares it.
  return {.control = rows[ref.row].name, .index = index, .rule = rule, .at = ref.row};
}

// Applies one rule to one control of the tree.
void ApplyFit(controls::ControlTree& tree, const FitEntry& entry, float w, float h);
// The same on the entry's control, found already.
void ApplyFit(controls::Control& control, const FitEntry& entry, float w, float h);

// Applies the rules in their order.
void ApplyFits(controls::ControlTree& tree, std::span<const FitEntry> entries, float w, float h);

}  // namespace platefin::pages
