#pragma once

#include "platefin/pages/results/result_page.h"

namespace platefin::pages {

// Geometry of the inlet, outlet, re- and intermediate distributors and of the pipework.
class frmPlaOutDistributorsHeaders : public ResultPage {
 public:
  frmPlaOutDistributorsHeaders();
};

}  // namespace platefin::pages
