#pragma once

#include "platefin/pages/common/type_selector.h"

namespace platefin::pages {

// Performance data of one fin type at a time, picked in the fin-type selector.
class frmPlaFinPerformance : public TypeSelectorPage {
 public:
  frmPlaFinPerformance();
};

}  // namespace platefin::pages
