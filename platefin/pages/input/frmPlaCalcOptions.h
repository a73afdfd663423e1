#pragma once

#include "platefin/pages/common/embedded_form.h"

namespace platefin::pages {

// Calculation options, convergence controls and flow-distribution options.
class frmPlaCalcOptions : public EmbeddedForm {
 public:
  frmPlaCalcOptions();
};

}  // namespace platefin::pages
