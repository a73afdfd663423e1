#pragma once

#include "platefin/controls/bound_field.h"
#include "platefin/controls/grid.h"
#include "platefin/controls/standard.h"
#include "platefin/controls/tab_control.h"
#include "platefin/pages/results/result_page.h"

namespace platefin::pages {

// The main thermal results: streams, temperature profile as table and plot, fin performance per
// fin type, layer heat loads and the zigzag diagram. The page hides the draw-off tab page always
// and the zigzag tab page when the case has no zigzag points; the fin-type list is a set list
// the host can move through NextSet.
class frmPlaOutThermalPerformance : public ResultPage {
 public:
  frmPlaOutThermalPerformance();

 protected:
  void PreparePage() override;
  void WireEvents() override;

 private:
  void HideTabPages();
  int16_t ZigzagPointCount();
  void OnCombo1Click();

  // The tab control, the fin-type list and what follows it, found once when the page's
  // controls are built.
  struct Parts {
    controls::TabControl* tabs = nullptr;
    controls::ComboList* list = nullptr;
    controls::Grid* grid = nullptr;
    // FinCode, FinHardway, FinPrCorrection, FinType, FinUsed: the order they follow in.
    controls::BoundField* labels[5] = {};
    controls::Label* caption = nullptr;
  };
  const Parts& parts() {
    EnsureLoaded();
    return parts_;
  }

  Parts parts_;
};

}  // namespace platefin::pages
