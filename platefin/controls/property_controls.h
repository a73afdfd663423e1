#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platefin/controls/plots.h"

namespace platefin::controls {

// The property controls of the per-stream pages (QELPropGrid, QELPropPkg, QELPropModel,
// QELPropIP). The members the pages call are modelled; what the controls show is theirs.
class PropertyControl : public FitControl {
 public:
  using FitControl::FitControl;

  void SetElementInArray(int32_t element);
  std::shared_ptr<host::HostObject> ThermoInfo();
  void SetThermoInfo(const std::shared_ptr<host::HostObject>& thermo);
  void LoadFromThermo();
  void Apply();
  void Detach();
  void RefreshComponents();
  std::string PackageSelection();
  std::string ModelSelection();
  void SetPhase(const std::string& phase);
  bool Busy();
  std::string GridVariables();
  void SetGridVariables(const std::string& list);

  std::function<void()> OnPackageChanged;
  std::function<void()> OnModelChanged;

 private:
  std::shared_ptr<host::HostObject> thermo_;
};

}  // namespace platefin::controls
