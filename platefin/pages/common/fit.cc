#include "platefin/pages/common/fit.h"

#include "platefin/controls/grid.h"
#include "platefin/controls/plots.h"

namespace platefin::pages {
namespace {

// Plots keep a margin beside them for their legend.
constexpr float kPlotRightMargin = 500;

[[noreturn]] void WrongRule(const controls::Control& c, std::string_view rule) {
  throw Error(ErrorCode::kInvalidArgument, "control " + c.page() + "." + c.ArrayName() + " (" +
                                               c.kind() + ") cannot follow a resize by the " +
                                               std::string(rule) + " rule");
}

}  // namespace

void ApplyFit(controls::ControlTree& tree, const FitEntry& entry, float w, float h) {
  controls::Control* c = tree.Lookup(entry.control, entry.index);
  if (c == nullptr) tree.Find<controls::Control>(entry.control, entry.index);  // throws
  // Resize runs often: a control is asked for the class it has to be only once per rule.
  auto* grid = entry.rule == FitRule::kPlot ? nullptr : dynamic_cast<controls::Grid*>(c);
  switch (entry.rule) {
    case FitRule::kFull:
      if (grid != nullptr) {
        grid->FitToPage(w, h);
      } else if (auto* fit = dynamic_cast<controls::FitControl*>(c); fit != nullptr) {
        fit->FitToPage(w, h);
      } else {
        WrongRule(*c, "full fit");
      }
      return;
    case FitRule::kStrip:
      if (grid == nullptr) WrongRule(*c, "strip fit");
      grid->FitToPage(w, grid->Height());
      return;
    case FitRule::kPlot: {
      auto* plot = dynamic_cast<controls::Plot*>(c);
      if (plot == nullptr) WrongRule(*c, "plot size");
      plot->SetPlotSize(w - kPlotRightMargin, h - plot->Top());
      return;
    }
    case FitRule::kFullMode2:
      if (grid == nullptr) WrongRule(*c, "full fit with mode 2");
      grid->FitToPage(w, h, 2);
      return;
  }
}

void ApplyFits(controls::ControlTree& tree, std::span<const FitEntry> entries, float w, float h) {
  for (const FitEntry& entry : entries) ApplyFit(tree, entry, w, h);
}

}  // namespace platefin::pages
