#pragma once

#include "platefin/pages/results/saved_point_tables.h"

namespace platefin::pages {

// Stream temperature and vapour quality along the exchanger for one layer type at a time, and
// the stream temperature of every layer at the saved points.
class frmPlaOutTemperatureQuality : public SavedPointPage {
 public:
  frmPlaOutTemperatureQuality();

 protected:
  void PreparePage() override;
  void WireEvents() override;

 private:
  void OnCombo1Click();
};

}  // namespace platefin::pages
