#pragma once

#include "platefin/pages/common/embedded_form.h"

namespace platefin::pages {

// Options of design mode, size limits and per-stream design settings.
class frmPlaDesignOptions : public EmbeddedForm {
 public:
  frmPlaDesignOptions();
};

}  // namespace platefin::pages
