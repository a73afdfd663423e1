#pragma once

#include "platefin/pages/common/embedded_form.h"

namespace platefin::pages {

// Thermosiphon specifications, one column per thermosiphon stream.
class frmPlaThermosiphons : public EmbeddedForm {
 public:
  frmPlaThermosiphons();
};

}  // namespace platefin::pages
