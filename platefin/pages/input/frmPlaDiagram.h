#pragma once

#include "platefin/pages/common/embedded_form.h"

namespace platefin::pages {

// The input diagram of the exchanger, drawn by the diagram control from the host data.
class frmPlaDiagram : public EmbeddedForm {
 public:
  frmPlaDiagram();
};

}  // namespace platefin::pages
