#pragma once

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

  bool loading_ = false;
};

}  // namespace platefin::pages
