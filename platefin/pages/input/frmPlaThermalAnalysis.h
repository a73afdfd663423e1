#pragma once

#include "platefin/pages/common/embedded_form.h"

namespace platefin::pages {

// Heat leak, conductivities, fin correlations and per-stream coefficients.
class frmPlaThermalAnalysis : public EmbeddedForm {
 public:
  frmPlaThermalAnalysis();
};

}  // namespace platefin::pages
