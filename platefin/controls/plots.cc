#include "platefin/controls/plots.h"

#include <algorithm>

namespace platefin::controls {

void FitControl::FitToPage(float width, float height) {
  Report("FitToPage", {TraceTwips(width), TraceTwips(height)});
  GrowTowards(width, height);
}

void Plot::SetPlotSize(float width, float height) {
  Report("SetPlotSize", {TraceTwips(width), TraceTwips(height)});
  Place p = place();
  p.width = std::max(0.0F, width);
  p.height = std::max(0.0F, height);
  set_place(p);
}

void Plot::Redraw() {
  Report("Redraw");
  ++redraws_;
}

std::string Plot::StreamNumber() {
  ReportResult("StreamNumber", {}, TraceText(stream_number_));
  return stream_number_;
}

void Plot::SetStreamNumber(const std::string& number) {
  Report("SetStreamNumber", {TraceText(number)});
  stream_number_ = number;
}

void Plot::SetElementInArray(int32_t element) {
  Report("SetElementInArray", {std::to_string(element)});
  set_setting("elementinarray", std::to_string(element));
}

void Plot::SetTitle(const std::string& title) {
  Report("SetTitle", {TraceText(title)});
  set_setting("title", title);
}

std::string Plot::YVariables() {
  std::string v = setting("plotyvariables");
  ReportResult("YVariables", {}, TraceText(v));
  return v;
}

void Plot::SetYVariables(const std::string& list) {
  Report("SetYVariables", {TraceText(list)});
  set_setting("plotyvariables", list);
}

}  // namespace platefin::controls
