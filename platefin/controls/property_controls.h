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
  host::Ref<host::HostObject> ThermoInfo();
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
  void SetGridVariables(LastingText list);
  // The property grid's stored settings that the physical-property page passes on when it asks
  // the host for curves. CurveSetting is the grid's curve-set variable ("NumberOfCurves" on the
  // page), RangeOptionVariable its temperature-range option variable.
  std::string CurveSetting();
  std::string RangeOptionVariable();
  // "ClearProperties", called by name: empties the property curves of the stream the grid
  // shows (its ElementInArray, 1 when never set): page `stream` of every input variable of its
  // grid-variable list that the host has. The host is the one given, else the one the page's
  // binding is attached to; with neither the call is kInvalidArgument. The flag may be left out
  // (one caller passes only the host, as a named argument); it does not change what is emptied.
  void ClearProperties(std::optional<bool> flag, const std::shared_ptr<host::HostApp>& host);

  // Model state: whether the phase-model control is busy working (what Busy reports).
  bool busy() const { return busy_; }
  void set_busy(bool busy) { busy_ = busy; }

  // User actions: "generateRequested" (no value), "setChanged" (the curve set),
  // "statusChanged" (the tab's completeness); each raises its event. For the Calorix controls
  // "packageChanged" and "modelChanged" (a text value becomes the package or model selection)
  // raise theirs; "busy" (a flag) sets what Busy reports and raises nothing.
  void UserAction(std::string_view action, const Variant& value) override;

  std::function<void()> OnPackageChanged;
  std::function<void()> OnModelChanged;
  // Property grid events: the user asks for curves, shows another curve set, or the grid's
  // completeness changed.
  std::function<void()> OnGenerateRequested;
  std::function<void(int32_t set)> OnSetChanged;
  std::function<void(bool status)> OnStatusChanged;

 private:
  host::Ref<host::HostObject> thermo_;
  bool busy_ = false;
};

}  // namespace platefin::controls
