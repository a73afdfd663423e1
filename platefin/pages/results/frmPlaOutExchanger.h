#pragma once

#include "platefin/controls/bound_field.h"
#include "platefin/controls/grid.h"
#include "platefin/controls/standard.h"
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

  // The layer-type list and what follows it, found once when the page's controls are built.
  struct Parts {
    controls::ComboList* list = nullptr;
    controls::Grid* grid = nullptr;
    // The number of layers, then the fraction double banked: the order they follow in.
    controls::BoundField* labels[2] = {};
    controls::Label* caption = nullptr;
  };
  const Parts& parts() {
    EnsureLoaded();
    return parts_;
  }

  Parts parts_;
};

}  // namespace platefin::pages
