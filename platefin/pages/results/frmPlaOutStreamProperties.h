#pragma once

#include "platefin/pages/results/result_page.h"

namespace platefin::pages {

// The physical properties along one stream; the stream list is a set list the host can move
// through NextSet.
class frmPlaOutStreamProperties : public ResultPage {
 public:
  frmPlaOutStreamProperties();

 protected:
  void PreparePage() override;
  void WireEvents() override;

 private:
  void OnCombo1Click();
};

}  // namespace platefin::pages
