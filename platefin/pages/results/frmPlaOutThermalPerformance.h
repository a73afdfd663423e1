#pragma once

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
};

}  // namespace platefin::pages
