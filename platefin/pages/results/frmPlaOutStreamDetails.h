#pragma once

#include "platefin/controls/grid.h"
#include "platefin/controls/plots.h"
#include "platefin/controls/standard.h"
#include "platefin/pages/results/result_page.h"

namespace platefin::pages {

// One stream at a time, three ways, each tab page with its own stream list: the point
// results, a detail plot of them, and the per-layer results with layer types as letters.
class frmPlaOutStreamDetails : public ResultPage {
 public:
  frmPlaOutStreamDetails();

  // True while the preparation fills the stream lists.
  bool loading() const { return loading_; }

 protected:
  void PreparePage() override;
  void WireEvents() override;

 private:
  void FillStreamLists();
  void BindLayerDetails();
  void OnCombo1Click();
  void OnCombo2Click();
  void OnCombo3Click();

  // The controls the preparation and the handlers use, found once when the page's controls are
  // built (they live as long as the tree): a lookup by name at every use would cost more than
  // the host calls it serves.
  struct Parts {
    controls::ComboList* point_list = nullptr;  // Combo1
    controls::ComboList* plot_list = nullptr;   // Combo2
    controls::ComboList* layer_list = nullptr;  // Combo3
    controls::Grid* point_grid = nullptr;
    controls::Label* point_caption = nullptr;
    controls::Plot* plot = nullptr;
    controls::Grid* layer_grid = nullptr;
    controls::Label* layer_caption = nullptr;
  };
  // The page's controls, loading the page first when it is not loaded yet.
  const Parts& parts() {
    EnsureLoaded();
    return parts_;
  }

  Parts parts_;
  bool loading_ = false;
};

}  // namespace platefin::pages
