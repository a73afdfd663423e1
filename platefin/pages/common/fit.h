#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platefin/controls/control.h"

namespace platefin::pages {

// How a control follows a Resize of its page, given the clamped page size (w, h).
enum class FitRule {
  kFull,       // FitToPage(w, h)
  kStrip,      // FitToPage(w, own current Height): only the width follows
  kPlot,       // SetPlotSize(w - 500, h - own Top)
  kFullMode2,  // FitToPage(w, h, 2)
};

struct FitEntry {
  std::string_view control;
  int index = -1;
  FitRule rule = FitRule::kFull;
  // The layout row that holds the control, where the page found it when compiled (see
  // controls::RowOf): the page then finds it there when it loads instead of by name.
  size_t row = kNoRow;
  static constexpr size_t kNoRow = static_cast<size_t>(-1);
};

// Applies one rule to one control of the tree.
void ApplyFit(controls::ControlTree& tree, const FitEntry& entry, float w, float h);
// The same on the entry's control, found already.
void ApplyFit(controls::Control& control, const FitEntry& entry, float w, float h);

// Applies the rules in their order.
void ApplyFits(controls::ControlTree& tree, std::span<const FitEntry> entries, float w, float h);

}  // namespace platefin::pages
