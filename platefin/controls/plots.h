#pragma once

#include <cstdint>
#include <string>

#include "platefin/controls/control.h"

namespace platefin::controls {

// Controls that only follow the page size: bound texts (QELText) and the message panel
// (QELMessageTabs). Like tables they never become smaller than designed.
class FitControl : public Control {
 public:
  using Control::Control;
  void FitToPage(float width, float height);
};

// Plots and the exchanger diagram. How a plot lays itself out inside the size it is given
// belongs to the plot; the model keeps the size and counts redraws.
class Plot : public FitControl {
 public:
  using FitControl::FitControl;

  int redraw_count() const { return redraws_; }
  const std::string& stream_number() const { return stream_number_; }

  void SetPlotSize(float width, float height);
  void Redraw();
  std::string StreamNumber();
  void SetStreamNumber(const std::string& number);
  void SetElementInArray(int32_t element);
  void SetTitle(std::string title);
  // The curves the properties plot offers against its x variables (comma-separated names).
  std::string YVariables();
  void SetYVariables(const std::string& list);
  void SetYVariables(LastingText list);

 private:
  int redraws_ = 0;
  std::string stream_number_;
};

}  // namespace platefin::controls
