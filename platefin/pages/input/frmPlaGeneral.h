#pragma once

#include "platefin/pages/common/embedded_form.h"

namespace platefin::pages {

// General geometry of the exchanger core.
class frmPlaGeneral : public EmbeddedForm {
 public:
  frmPlaGeneral();
};

}  // namespace platefin::pages
