#pragma once

#include "platefin/pages/results/result_page.h"

namespace platefin::pages {

// The overall summary of the case and a summary per stream.
class frmPlaOutResSummary : public ResultPage {
 public:
  frmPlaOutResSummary();
};

}  // namespace platefin::pages
