#pragma once

#include "platefin/pages/results/result_page.h"

namespace platefin::pages {

// A result page without content: the host receives a tab control with an empty page.
class frmPlaOutInpSum : public ResultPage {
 public:
  frmPlaOutInpSum();
};

}  // namespace platefin::pages
