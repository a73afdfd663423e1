#pragma once

#include "platefin/pages/common/embedded_form.h"

namespace platefin::pages {

// Free-text description of the case: five heading lines and three remark lines.
class frmPlaDescr : public EmbeddedForm {
 public:
  frmPlaDescr();
};

}  // namespace platefin::pages
