#pragma once

#include "platefin/pages/results/result_page.h"

namespace platefin::pages {

// The results of a thermosiphon.
class frmPlaOutThermosiphons : public ResultPage {
 public:
  frmPlaOutThermosiphons();
};

}  // namespace platefin::pages
