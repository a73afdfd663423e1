#pragma once

#include "platefin/pages/results/result_page.h"

namespace platefin::pages {

// Convergence and heat balance of the calculation, per stream and overall.
class frmPlaOutSolutionOverview : public ResultPage {
 public:
  frmPlaOutSolutionOverview();
};

}  // namespace platefin::pages
