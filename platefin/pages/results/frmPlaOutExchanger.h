#pragma once

#include "platefin/pages/results/result_page.h"

namespace platefin::pages {

// The geometry of the exchanger, per stream and per fin type, and the elements of one layer
// type at a time. The layer-type list counts the layer types of the results, not of the input,
// and is a set list the host can move through NextSet.
class frmPlaOutExchanger : public ResultPage {
 public:
  frmPlaOutExchanger();

 protected:
  void PreparePage() override;
  void WireEvents() override;

 private:
  void OnCombo1Click();
};

}  // namespace platefin::pages
