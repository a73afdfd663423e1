#pragma once

#include "platefin/pages/common/embedded_form.h"

namespace platefin::pages {

// Distributors: inlet and outlet per distributor type, redistributors and headers.
class frmPlaExchanger : public EmbeddedForm {
 public:
  frmPlaExchanger();
};

}  // namespace platefin::pages
