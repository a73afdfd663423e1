#pragma once

#include "platefin/controls/grid.h"
#include "platefin/controls/standard.h"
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

  // The set list and what follows it, found once when the page's controls are built.
  struct Parts {
    controls::ComboList* list = nullptr;
    controls::Grid* grid = nullptr;
    controls::Label* caption = nullptr;
  };
  const Parts& parts() {
    EnsureLoaded();
    return parts_;
  }

  Parts parts_;
};

}  // namespace platefin::pages
