/*
 * Sizes a page's controls to a given width and height, following the rule in each fit entry. The
 * tree overload finds the control by name and index, then hands it to the overload that does the
 * sizing; EmbeddedForm::Resize calls the latter directly for controls it found at load. A
 * control's model class is checked before it is cast, and a rule that does not suit the class
 * throws.
 */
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
  ApplyFit(*c, entry, w, h);
}

void ApplyFit(controls::Control& control, const FitEntry& entry, float w, float h) {
  controls::Control* c = &control;
  // Resize runs often: the model's class is known without asking the language for it.
  const controls::ModelClass model_class = c->model_class();
  auto* grid =
      model_class == controls::ModelClass::kGrid ? static_cast<controls::Grid*>(c) : nullptr;
  switch (entry.rule) {
    case FitRule::kFull:
      if (grid != nullptr) {
        grid->FitToPage(w, h);
      } else if (model_class == controls::ModelClass::kFitControl ||
                 model_class == controls::ModelClass::kPlot) {
        static_cast<controls::FitControl*>(c)->FitToPage(w, h);
      } else {
        WrongRule(*c, "full fit");
      }
      return;
    case FitRule::kStrip:
      if (grid == nullptr) WrongRule(*c, "strip fit");
      // Passing the grid's own height back means that only the width follows the page.
      grid->FitToPage(w, grid->Height());
      return;
    case FitRule::kPlot: {
      if (model_class != controls::ModelClass::kPlot) WrongRule(*c, "plot size");
      auto* plot = static_cast<controls::Plot*>(c);
      // The height is what remains below the plot's top: w = 10000, h = 6000 and Top() = 1200 give
      // 9500 by 4800.
      plot->SetPlotSize(w - kPlotRightMargin, h - plot->Top());
      return;
    }
    case FitRule::kFullMode2:
      if (grid == nullptr) WrongRule(*c, "full fit with mode 2");
      grid->FitToPage(w, h, 2);
      return;
  }
}

// Entries apply in order; a failure stops the loop and leaves earlier controls resized.
void ApplyFits(controls::ControlTree& tree, std::span<const FitEntry> entries, float w, float h) {
  for (const FitEntry& entry : entries) ApplyFit(tree, entry, w, h);
}

}  // namespace platefin::pages
