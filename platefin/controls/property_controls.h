#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
  // "ClearProperties", called by name: empties the property data of the grid's stream. The
  // flag may be left out (one caller passes only the host, as a named argument).
  void ClearProperties(std::optional<bool> flag, const std::shared_ptr<host::HostApp>& host);

  // Model state: whether the phase-model control is busy working (what Busy reports).
  bool busy() const { return busy_; }
  void set_busy(bool busy) { busy_ = busy; }

  // User actions of the Calorix controls: "packageChanged" and "modelChanged" (the value, when
  // it is a text, becomes the package or model selection) raise their events; "busy" (a flag)
  // sets what Busy reports and raises nothing.
  void UserAction(std::string_view action, const Variant& value) override;

  std::function<void()> OnPackageChanged;
  std::function<void()> OnModelChanged;

 private:
  std::shared_ptr<host::HostObject> thermo_;
  bool busy_ = false;
};

}  // namespace platefin::controls
