#pragma once

#include "platefin/pages/common/embedded_form.h"

namespace platefin::pages {

// Geometry of every fin type, one column per fin.
class frmPlaFins : public EmbeddedForm {
 public:
  frmPlaFins();
};

}  // namespace platefin::pages
