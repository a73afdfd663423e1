#pragma once

#include "platefin/pages/results/saved_point_tables.h"

namespace platefin::pages {

// Wall (parting-sheet) results: temperatures and heat per point, the temperatures of every
// wall at the saved points, and two wall-temperature plots with their input strips.
class frmPlaOutWallHeat : public SavedPointPage {
 public:
  frmPlaOutWallHeat();

 protected:
  void PreparePage() override;
  void OnResultLoad() override;
  void WireEvents() override;

 private:
  void BindWallHeatGrid();
  void OnGrdbWallTempsValueChanged();
  void OnGrdbWallTemps1ValueChanged();
};

}  // namespace platefin::pages
