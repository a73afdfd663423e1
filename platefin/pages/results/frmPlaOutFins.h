#pragma once

#include "platefin/pages/results/result_page.h"

namespace platefin::pages {

// A result page without content: two empty tab pages, fin geometry and fin performance.
class frmPlaOutFins : public ResultPage {
 public:
  frmPlaOutFins();
};

}  // namespace platefin::pages
