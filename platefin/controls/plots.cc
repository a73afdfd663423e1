/*
 * Plots and fit controls record what the page asks of them as model state. Each setter reports its
 * call first and then stores the value as a place, a named setting or a member, so a report that
 * throws leaves the state as it was.
 */
#include "platefin/controls/plots.h"

#include <algorithm>
#include <utility>

namespace platefin::controls {

void FitControl::FitToPage(float width, float height) {
  ReportCall("FitToPage", {width, height});
  GrowTowards(width, height);
}

void Plot::SetPlotSize(float width, float height) {
  ReportCall("SetPlotSize", {width, height});
  // Starts from the current place so that only the size changes. Negative sizes stop at zero: -5
  // by 300 becomes 0 by 300.
  Place p = place();
  p.width = std::max(0.0F, width);
  p.height = std::max(0.0F, height);
  set_place(p);
}

void Plot::Redraw() {
  ReportCall("Redraw");
  ++redraws_;
}

std::string Plot::StreamNumber() {
  ReportCallResult("StreamNumber", {}, stream_number_);
  return stream_number_;
}

void Plot::SetStreamNumber(const std::string& number) {
  ReportCall("SetStreamNumber", {number});
  stream_number_ = number;
}

void Plot::SetElementInArray(int32_t element) {
  ReportCall("SetElementInArray", {element});
  set_number_setting("elementinarray", element);
}

void Plot::SetTitle(std::string title) {
  ReportCall("SetTitle", {title});
  set_setting("title", std::move(title));
}

std::string Plot::YVariables() {
  std::string v = setting("plotyvariables");
  ReportCallResult("YVariables", {}, v);
  return v;
}

void Plot::SetYVariables(const std::string& list) {
  ReportCall("SetYVariables", {list});
  set_setting("plotyvariables", list);
}

void Plot::SetYVariables(LastingText list) {
  ReportCall("SetYVariables", {list.view()});
  set_setting("plotyvariables", list);
}

}  // namespace platefin::controls
