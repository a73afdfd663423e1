#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platefin/controls/control.h"
#include "platefin/host/memory/memory_host.h"

namespace platefin::workbench {

// What a plot control draws, read from the case items its settings name: the temperature
// profiles along the exchanger, the wall temperatures, the zigzag and detail plots and the
// property curves are lines of (x, y) points; the exchanger diagram is the layer stack.
struct PlotSeries {
  std::string name;
  std::vector<std::pair<double, double>> points;
};

struct PlotView {
  std::string title;
  std::string x_label;
  std::string x_unit;
  std::string y_label;
  std::string y_unit;
  std::vector<PlotSeries> series;
  bool diagram = false;
  std::string layers;                // the diagram: letter of each layer, layer 1 first
  std::vector<std::string> legend;   // the diagram: what each letter stands for
  std::vector<std::string> missing;  // names the plot is bound to that the case lacks
};

// The plot a plot control (any kind of the kit's plots) shows now.
PlotView BuildPlot(const controls::Control& plot, const memory::MemoryHost& host);

// The plot drawn into the box (x, y, w, h) in pixels, as SVG elements: axes with values and
// units, one polyline per series with a marker per point, and a legend.
std::string PlotSvg(const PlotView& plot, double x, double y, double w, double h);

}  // namespace platefin::workbench
