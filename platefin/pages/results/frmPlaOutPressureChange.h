#pragma once

#include "platefin/pages/results/result_page.h"

namespace platefin::pages {

// Pressure changes per stream and per distributor, of the pipework, and the mass fluxes.
class frmPlaOutPressureChange : public ResultPage {
 public:
  frmPlaOutPressureChange();
};

}  // namespace platefin::pages
