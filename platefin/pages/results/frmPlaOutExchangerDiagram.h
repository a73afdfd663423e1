#pragma once

#include "platefin/pages/results/result_page.h"

namespace platefin::pages {

// The exchanger diagram, the layer pattern and the layer occupancy.
class frmPlaOutExchangerDiagram : public ResultPage {
 public:
  frmPlaOutExchangerDiagram();
};

}  // namespace platefin::pages
