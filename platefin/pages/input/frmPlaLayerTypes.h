#pragma once

#include "platefin/pages/common/type_selector.h"

namespace platefin::pages {

// Data of one layer type at a time, picked in the layer-type selector.
class frmPlaLayerTypes : public TypeSelectorPage {
 public:
  frmPlaLayerTypes();
};

}  // namespace platefin::pages
