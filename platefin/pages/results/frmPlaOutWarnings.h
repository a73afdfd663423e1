#pragma once

#include "platefin/pages/results/result_page.h"

namespace platefin::pages {

// The messages of the calculation in one message panel. Its close leaves the tab control where
// the host placed it: the host window is not asked to hand it back.
class frmPlaOutWarnings : public ResultPage {
 public:
  frmPlaOutWarnings();

  void CloseForm() override;
};

}  // namespace platefin::pages
