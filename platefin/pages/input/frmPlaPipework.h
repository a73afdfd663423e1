#pragma once

#include "platefin/pages/common/type_selector.h"

namespace platefin::pages {

// Data of one pipework type at a time, picked in the pipework selector.
class frmPlaPipework : public TypeSelectorPage {
 public:
  frmPlaPipework();
};

}  // namespace platefin::pages
