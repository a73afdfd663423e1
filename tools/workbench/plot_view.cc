/*
 * Turns a plot control into an SVG drawing in two stages. BuildPlot reads the control's settings,
 * looks up the case items they name in the memory host and fills a PlotView with series of points
 * or a layer stack. PlotSvg then draws that PlotView into a pixel box without touching the host
 * again. Names that cannot be found are gathered in the PlotView along the way, so a line plot can
 * say what it lacks instead of failing. Missing values travel as empty optionals until the points
 * are paired, and are dropped there.
 */
#include "tools/workbench/plot_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "platefin/controls/layout.h"
#include "platefin/controls/plots.h"
#include "tools/workbench/page_view.h"

namespace platefin::workbench {
namespace {

namespace k = controls::kind;

// A variable of any collection, searched in the order bound controls search.
const memory::MemoryVariable* FindVariable(const memory::MemoryHost& host,
                                           const std::string& name) {
  // An empty name stands for an unset setting and finds nothing. Otherwise the first collection
  // that has the name wins, so an input hides a result of the same name. The pointer returned owns
  // nothing; the builders use it only while they fill one plot.
  if (name.empty()) return nullptr;
  if (auto v = host.FindInput(name)) return v.get();
  if (auto v = host.FindResult(name)) return v.get();
  if (auto v = host.FindGlobal(name)) return v.get();
  if (auto v = host.FindTemporary(name)) return v.get();
  return nullptr;
}

// Inputs are searched before results, and an empty name finds nothing, as in FindVariable.
const memory::MemoryScalar* FindScalar(const memory::MemoryHost& host, const std::string& name) {
  if (name.empty()) return nullptr;
  if (auto s = host.FindScalar(name)) return s.get();
  if (auto s = host.FindResultScalar(name)) return s.get();
  return nullptr;
}

// Text that parses as a number counts as one, so a cell holding the text "12.5" can be plotted.
// Anything else gives an empty optional, which callers treat as a gap and not as zero.
std::optional<double> Number(const Variant& v) {
  if (v.IsNumeric()) return v.ToDouble();
  double d = 0;
  if (v.IsText() && ParseNumber(v.ToText(), d)) return d;
  return std::nullopt;
}

// A whole number held by a scalar or the first element of a variable.
std::optional<int> Count(const memory::MemoryHost& host, const std::string& name) {
  std::optional<double> n;
  // A scalar is asked first; the variable's first element is used only when the scalar is absent
  // or holds no number.
  if (const auto* s = FindScalar(host, name)) n = Number(s->value());
  if (const auto* v = FindVariable(host, name); !n && v && v->element_count() > 0) {
    n = Number(v->item(1, v->selected_page()));
  }
  // The limits are checked before the cast, because converting a NaN or a value too large for int
  // is undefined. A fraction is cut off: 3.9 gives 3.
  if (!n || !std::isfinite(*n) || *n < 0 || *n > 100000) return std::nullopt;
  return static_cast<int>(*n);
}

// One column of a variable: the element `element` picks the stream where the variable has one
// page (or else one column) per stream.
std::vector<std::optional<double>> Column(const memory::MemoryVariable& v, int element = 1) {
  int32_t column = v.selected_column();
  int32_t page = v.selected_page();
  // Pages take precedence over columns. With 4 pages, element 3 reads page 3 in the selected
  // column; with 1 page and 3 columns, element 2 reads column 2. An element that fits neither
  // leaves the selected column and page in place.
  if (v.pages() > 1 && element <= v.pages()) {
    page = element;
  } else if (v.columns() >= element) {
    column = element;
  }
  column = std::clamp(column, 1, v.columns());
  page = std::clamp(page, 1, v.pages());
  std::vector<std::optional<double>> out;
  for (int32_t r = 1; r <= v.rows(); ++r) {
    // The position counted down the columns: with 10 rows, row 3 of column 2 is 13. Reading stops
    // past element_count, so the result can be shorter than rows().
    const int64_t flat = static_cast<int64_t>(column - 1) * v.rows() + r;
    if (flat > v.element_count()) break;
    // An element that is not a number is kept as an empty entry, so index i still means row i + 1
    // when two columns are paired.
    out.push_back(Number(v.value(r, column, page)));
  }
  return out;
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    // For a part of spaces only, find_first_not_of gives npos and the whole part is erased, so it
    // is dropped below. Only leading spaces are removed: "a, b,,c" gives "a", "b" and "c".
    part.erase(0, part.find_first_not_of(' '));
    if (!part.empty()) out.push_back(part);
  }
  return out;
}

// Six significant digits, switching to an exponent for large or tiny values: 0.25 stays "0.25" and
// 1234567 becomes "1.23457e+06". The longest such text fits the buffer easily.
std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%.6g", v);
  return buffer;
}

// Falls back to the variable's name, so a series or axis has something to show where no caption is
// stored.
std::string CaptionOf(const memory::MemoryVariable& v) {
  return v.description().caption.empty() ? v.name() : v.description().caption;
}

// Joins the two columns row by row up to the shorter one. A row is dropped when either value is
// missing or not finite, since an infinity would ruin the axis range; the drawn line then runs
// straight across the gap.
PlotSeries Pair(const std::string& name, const std::vector<std::optional<double>>& x,
                const std::vector<std::optional<double>>& y) {
  PlotSeries s{name, {}};
  for (size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
    if (x[i] && y[i] && std::isfinite(*x[i]) && std::isfinite(*y[i])) {
      s.points.emplace_back(*x[i], *y[i]);
    }
  }
  return s;
}

// Labels one axis from a variable's caption and unit; `x_axis` chooses which.
void Axis(PlotView& plot, bool x_axis, const memory::MemoryVariable& v) {
  (x_axis ? plot.x_label : plot.y_label) = CaptionOf(v);
  (x_axis ? plot.x_unit : plot.y_unit) = v.description().unit;
}

// Looks a variable up and records its name as missing when the case lacks it. An empty name also
// gives nullptr but is not recorded, because the control is then simply not bound to anything.
const memory::MemoryVariable* Need(PlotView& plot, const memory::MemoryHost& host,
                                   const std::string& name) {
  const memory::MemoryVariable* v = FindVariable(host, name);
  if (v == nullptr && !name.empty()) plot.missing.push_back(name);
  return v;
}

// Temperatures of every stream (the y variable with the stream number after it) and the mean
// wall temperature along the exchanger.
void TemperatureProfiles(PlotView& plot, const controls::Control& c,
                         const memory::MemoryHost& host) {
  const auto* x = Need(plot, host, c.setting("plotxvariable"));
  if (x == nullptr) return;
  Axis(plot, true, *x);
  const auto xs = Column(*x);
  const std::string stem = c.setting("plotyvariable");
  for (int s = 1; s <= 20; ++s) {
    const auto* y = FindVariable(host, stem + std::to_string(s));
    // The stream numbers need not be consecutive: with streams 1 and 3 present, 2 is passed over
    // and 3 is still drawn. FindVariable is used instead of Need so that the unused numbers are
    // not reported as missing.
    if (y == nullptr) continue;
    // Only the first stream found sets the label and unit of the shared axis.
    if (plot.y_label.empty()) {
      plot.y_label = "Temperature";
      plot.y_unit = y->description().unit;
    }
    plot.series.push_back(Pair(CaptionOf(*y), xs, Column(*y)));
  }
  // With no stream found at all, the name of the first one is reported, so the note shows which
  // variable was looked for.
  if (plot.series.empty()) plot.missing.push_back(stem + "1");
  if (const auto* wall = Need(plot, host, c.setting("plotwallvariable"))) {
    plot.series.push_back(Pair(CaptionOf(*wall), xs, Column(*wall)));
  }
}

// Wall temperatures (walls x saved points) along the exchanger at the saved points: the walls
// chosen in `wallnumbers`, or (plot type 1) every wall of the saved-wall table `linenumbers`
// names (the case holds one table).
void WallTemperatures(PlotView& plot, const controls::Control& c, const memory::MemoryHost& host) {
  const auto* t = Need(plot, host, c.setting("walltemperatures"));
  const bool table = c.setting("plottype") == "1";
  const auto* chosen = Need(plot, host, c.setting(table ? "linenumbers" : "wallnumbers"));
  const auto* distance = Need(plot, host, c.setting("distance"));
  // Tested only after all three lookups, so that every missing name is listed at once and not just
  // the first.
  if (t == nullptr || chosen == nullptr || distance == nullptr) return;
  Axis(plot, true, *distance);
  plot.y_label = CaptionOf(*t);
  plot.y_unit = t->description().unit;
  std::vector<int> walls;
  // In table mode the chosen variable supplies just the number in the title, "1" if it has none;
  // the lines are all rows of the temperature variable.
  if (table) {
    const auto n = Column(*chosen);
    plot.title =
        "Saved-wall table " + (n.empty() || !n.front() ? std::string("1") : Num(*n.front()));
    for (int w = 1; w <= t->rows(); ++w) walls.push_back(w);
  } else {
    for (const auto& n : Column(*chosen)) {
      // The range test comes before the rounding and still holds after it, since rows() is whole:
      // with 5 rows, 4.6 becomes wall 5, while 5.2 is left out.
      if (n && *n >= 1 && *n <= t->rows()) walls.push_back(static_cast<int>(std::lround(*n)));
    }
  }
  const auto xs = Column(*distance);
  for (int w : walls) {
    PlotSeries s{"Wall " + std::to_string(w), {}};
    // Row w is the wall and column p the saved point, whose distance is entry p - 1 of xs. The
    // shorter of the two ends the line, so neither is read past its end.
    for (int p = 1; p <= t->columns() && p <= static_cast<int>(xs.size()); ++p) {
      const auto y = Number(t->value(w, p));
      if (xs[static_cast<size_t>(p - 1)] && y)
        s.points.emplace_back(*xs[static_cast<size_t>(p - 1)], *y);
    }
    plot.series.push_back(std::move(s));
  }
}

// Layer temperatures across the stack at each zigzag point, and the detailed zigzags with the
// walls between the layers.
void Zigzag(PlotView& plot, const controls::Control& c, const memory::MemoryHost& host) {
  const auto* main = Need(plot, host, c.setting("zigzagmain"));
  if (main == nullptr) return;
  plot.x_label = "Layer";
  plot.y_label = CaptionOf(*main);
  plot.y_unit = main->description().unit;
  // The stated number of points is limited to the columns the variable has, and an unreadable
  // count draws none.
  const int points = std::min(Count(host, c.setting("numberofzigzagpoints")).value_or(0),
                              static_cast<int>(main->columns()));
  for (int p = 1; p <= points; ++p) {
    PlotSeries s{"Zigzag point " + std::to_string(p), {}};
    for (int l = 1; l <= main->rows(); ++l) {
      if (auto y = Number(main->value(l, p))) s.points.emplace_back(l, *y);
    }
    plot.series.push_back(std::move(s));
  }
  // The details are optional: FindVariable is used here, so their absence is not reported and the
  // main lines remain.
  const auto* detail = FindVariable(host, c.setting("zigzagdetails"));
  const int details = Count(host, c.setting("numberofdetailedzigzags")).value_or(0);
  if (detail == nullptr) return;
  for (int d = 1; d <= std::min(details, static_cast<int>(detail->columns())); ++d) {
    PlotSeries s{"Detail " + std::to_string(d), {}};
    const auto ys = Column(*detail, d);
    // Layers and the walls between them alternate.
    for (size_t i = 0; i < ys.size(); ++i) {
      // Entries step by half a layer: index 0 is layer 1, index 1 is the wall at 1.5 and index 2
      // is layer 2. This puts the details on the same x axis as the main lines.
      if (ys[i]) s.points.emplace_back(1 + static_cast<double>(i) / 2, *ys[i]);
    }
    plot.series.push_back(std::move(s));
  }
}

// A stream's (or curve set's) y variables against the first x variable; the y variables drawn
// are those in the unit of the first one the case has, so one axis serves them all.
void Curves(PlotView& plot, const controls::Control& c, const memory::MemoryHost& host,
            int element) {
  // The setting may list several x variables, but only the first is used.
  const auto xs_names = SplitList(c.setting("plotxvariables"));
  if (xs_names.empty()) return;
  const auto* x = Need(plot, host, xs_names.front());
  if (x == nullptr) return;
  Axis(plot, true, *x);
  const auto xs = Column(*x, element);
  // Left unset until a curve is accepted, which keeps "no unit chosen yet" apart from a variable
  // whose unit is an empty string.
  std::optional<std::string> unit;
  for (const std::string& name : SplitList(c.setting("plotyvariables"))) {
    const auto* y = FindVariable(host, name);
    if (y == nullptr || y == x) continue;
    PlotSeries s = Pair(CaptionOf(*y), xs, Column(*y, element));
    // Skipped before the unit is chosen, so a variable without usable points cannot decide the
    // axis and shut out the ones that do have points.
    if (s.points.empty()) continue;
    if (!unit) {
      unit = y->description().unit;
      plot.y_label = CaptionOf(*y);
      plot.y_unit = *unit;
    } else if (*unit != y->description().unit) {
      continue;
    }
    plot.series.push_back(std::move(s));
  }
  // Several curves share the axis: it names them all when that reads as a title, else only the
  // unit (the legend names each curve).
  if (plot.series.size() > 1) {
    std::string names;
    for (const PlotSeries& series : plot.series) {
      names += (names.empty() ? "" : ", ") + series.name;
    }
    // Three names of 10, 12 and 8 characters join to 34 and are shown. A fourth curve, or more
    // than 48 characters, clears the label, and AxisTitle then writes the unit alone.
    plot.y_label = plot.series.size() <= 3 && names.size() <= 48 ? names : "";
  }
}

// A plot's own stream number comes first, if it is between 1 and 20; then the `elementinarray`
// setting, if between 1 and 64; otherwise 1. The result goes to Column as its element.
int StreamOf(const controls::Control& c) {
  double n = 0;
  if (const auto* plot = dynamic_cast<const controls::Plot*>(&c);
      plot && ParseNumber(plot->stream_number(), n) && n >= 1 && n <= 20) {
    return static_cast<int>(n);
  }
  if (ParseNumber(c.setting("elementinarray"), n) && n >= 1 && n <= 64) return static_cast<int>(n);
  return 1;
}

// The layer stack: the letters of the layer pattern, layer 1 first.
void Diagram(PlotView& plot, const controls::Control& c, const memory::MemoryHost& host) {
  plot.diagram = true;
  const bool input = c.setting("drawingname").find("Input") != std::string::npos;
  std::string text;
  auto from_variable = [&] {
    if (const auto* v = FindVariable(host, "Exch_LayerPattern")) {
      for (int32_t i = 1; i <= v->element_count(); ++i) text += v->item(i).ToText();
    }
  };
  auto from_scalar = [&] {
    if (const auto* s = FindScalar(host, "Exch_PatternLines")) text = s->value().ToText();
  };
  // An input drawing prefers the pattern variable and others prefer the scalar. The second source
  // is read only when the first gave no text, so the two are never joined.
  if (input) {
    from_variable();
    if (text.empty()) from_scalar();
  } else {
    from_scalar();
    if (text.empty()) from_variable();
  }
  std::map<char, int> counts;
  for (char ch : text) {
    // Only capital letters count as layers; separators, digits and other characters in the pattern
    // are skipped.
    if (ch >= 'A' && ch <= 'Z') {
      plot.layers += ch;
      ++counts[ch];
    }
  }
  if (plot.layers.empty()) plot.missing.push_back("Exch_LayerPattern");
  for (const auto& [letter, n] : counts) {
    // DiagramSvg reads the letter back from position 6 of this text to colour the legend box, so
    // the "Layer " prefix must keep its six characters. An entry reads like "Layer A: 3 layers".
    plot.legend.push_back(std::string("Layer ") + letter + ": " + std::to_string(n) +
                          (n == 1 ? " layer" : " layers"));
  }
  plot.title = std::to_string(plot.layers.size()) + " layers, layer 1 at the bottom";
}

// Tick values 1, 2 or 5 times a power of ten apart, about five over the range.
std::vector<double> Ticks(double lo, double hi) {
  std::vector<double> out;
  const double range = hi - lo;
  // Written as a negation so that a NaN range is caught along with zero and negative ones, before
  // the logarithm.
  if (!(range > 0)) return {lo};
  const double raw = range / 5;
  const double power = std::pow(10, std::floor(std::log10(raw)));
  double step = power;
  // Takes the first step that leaves at most six intervals. For 0 to 10, raw is 2 and power is 1:
  // a step of 1 gives ten intervals, a step of 2 gives five, so the ticks are 0, 2, 4, 6, 8 and
  // 10.
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * power;
    if (range / step <= 6) break;
  }
  // Starts at the first multiple of the step inside the range. The small tolerance keeps a last
  // tick that rounding has pushed just past `hi`, and a value that is nearly zero is written as 0.
  for (double t = std::ceil(lo / step) * step; t <= hi + step * 1e-9; t += step) {
    out.push_back(std::fabs(t) < step * 1e-9 ? 0 : t);
  }
  return out;
}

std::string Px(double v) { return PixelText(v); }

// The number of series up to which PlotSvg names each one in the legend.
constexpr size_t kLegendMax = 8;

// Shared by series and layer letters; indexes wrap around, so an eleventh series gets the first
// colour again.
constexpr const char* kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                                    "#8c564b", "#e377c2", "#17becf", "#7f7f7f", "#bcbd22"};

// Gives "Label (unit)", "(unit)" without a label, or the label alone without a unit.
std::string AxisTitle(const std::string& label, const std::string& unit) {
  if (unit.empty()) return label;
  return (label.empty() ? "" : label + " ") + "(" + unit + ")";
}

std::string DiagramSvg(const PlotView& plot, double x, double y, double w, double h) {
  std::ostringstream o;
  const double top = y + 18;
  const double bottom = y + h - 4;
  // Takes 45 percent of the width, or less where the legend beside it needs the room: 400 pixels
  // give a bar of 180, while 200 give 50. It never goes below 40.
  const double bar_w = std::max(40.0, std::min(w * 0.45, w - 150));
  const size_t n = plot.layers.size();
  o << "<text class=\"plot-title\" x=\"" << Px(x + 4) << "\" y=\"" << Px(y + 12) << "\">"
    << Escape(plot.title) << "</text>";
  if (n == 0) return o.str();
  const double layer_h = std::max(1.0, (bottom - top) / static_cast<double>(n));
  std::map<char, size_t> colour;
  for (size_t i = 0; i < n; ++i) {
    const char letter = plot.layers[i];
    // Letters get colours in the order they first appear from the bottom. The right side of an
    // assignment is evaluated first since C++17, so size() does not yet count the new letter and
    // the first one gets 0.
    if (!colour.count(letter)) colour[letter] = colour.size();
    // SVG y grows downwards, so the top edge is measured up from the bottom and layer 1 lands
    // lowest.
    const double ly = bottom - static_cast<double>(i + 1) * layer_h;
    o << "<rect class=\"layer\" data-layer=\"" << (i + 1) << "\" x=\"" << Px(x + 30) << "\" y=\""
      << Px(ly) << "\" width=\"" << Px(bar_w) << "\" height=\"" << Px(layer_h) << "\" fill=\""
      << kColours[colour[letter] % std::size(kColours)]
      << "\" fill-opacity=\"0.45\" stroke=\"#333\" stroke-width=\"0.5\"/>";
    // Thinner layers leave no room for a readable letter; the colour and the legend still identify
    // them.
    if (layer_h >= 7) {
      o << "<text class=\"layer-letter\" x=\"" << Px(x + 30 + bar_w / 2) << "\" y=\""
        << Px(ly + layer_h / 2 + 3.5) << "\" text-anchor=\"middle\" font-size=\""
        << Px(std::min(11.0, layer_h - 1)) << "\">" << letter << "</text>";
    }
    // Numbers the first, the last and every fifth layer: 12 layers show 1, 5, 10 and 12.
    if (i == 0 || i + 1 == n || (i + 1) % 5 == 0) {
      o << "<text class=\"tick\" x=\"" << Px(x + 26) << "\" y=\"" << Px(ly + layer_h / 2 + 3.5)
        << "\" text-anchor=\"end\">" << (i + 1) << "</text>";
    }
  }
  double ly = top;
  for (const std::string& entry : plot.legend) {
    const char letter = entry.size() > 6 ? entry[6] : 'A';
    o << "<rect x=\"" << Px(x + 40 + bar_w) << "\" y=\"" << Px(ly) << "\" width=\"10\" "
      << "height=\"10\" fill=\"" << kColours[colour[letter] % std::size(kColours)]
      << "\" fill-opacity=\"0.45\" stroke=\"#333\" stroke-width=\"0.5\"/>"
      << "<text class=\"legend\" x=\"" << Px(x + 54 + bar_w) << "\" y=\"" << Px(ly + 9) << "\">"
      << Escape(entry) << "</text>";
    ly += 15;
  }
  return o.str();
}

}  // namespace

// Picks the builder by the control's kind; a kind not listed gives an empty plot that carries only
// a title. The `title` setting is used only where the builder set none, so "Stream 2" or the layer
// count takes precedence.
PlotView BuildPlot(const controls::Control& c, const memory::MemoryHost& host) {
  PlotView plot;
  const std::string& kind = c.kind();
  if (kind == k::kPlateFinTempPlots) {
    TemperatureProfiles(plot, c, host);
  } else if (kind == k::kPlateFinWallTemps) {
    WallTemperatures(plot, c, host);
  } else if (kind == k::kPlateFinZigzag) {
    Zigzag(plot, c, host);
  } else if (kind == k::kPlateFinCalcPlot) {
    const int stream = StreamOf(c);
    plot.title = "Stream " + std::to_string(stream);
    Curves(plot, c, host, stream);
  } else if (kind == k::kPropertiesPlot) {
    Curves(plot, c, host, StreamOf(c));
  } else if (kind == k::kPlateFinDiagram) {
    Diagram(plot, c, host);
  }
  if (plot.title.empty()) plot.title = c.setting("title");
  return plot;
}

// Draws the frame first, so that everything later lies on top of it. A diagram goes to DiagramSvg;
// other plots get a title and note, then axes and series if there are points and enough room. Text
// from the case passes through Escape to keep the markup well formed.
std::string PlotSvg(const PlotView& plot, double x, double y, double w, double h) {
  std::ostringstream o;
  o << "<rect class=\"plot-frame\" x=\"" << Px(x) << "\" y=\"" << Px(y) << "\" width=\"" << Px(w)
    << "\" height=\"" << Px(h) << "\" fill=\"#fff\" stroke=\"#999\"/>";
  if (plot.diagram) return o.str() + DiagramSvg(plot, x, y, w, h);

  std::string note;
  if (!plot.missing.empty()) {
    note = "not in the case:";
    for (const auto& name : plot.missing) note += " " + name;
  } else if (plot.series.empty()) {
    note = "nothing to plot";
  }
  const double left = x + 58;
  const double right = x + w - 10;
  const double top = y + 20;
  // Many lines (every wall) share a short legend: the first few, then how many more.
  const size_t legend = plot.series.size() > kLegendMax ? kLegendMax - 1 : plot.series.size();
  const size_t legend_rows = (legend + (legend < plot.series.size() ? 1 : 0) + 3) / 4;
  const double bottom = y + h - 40 - 14 * static_cast<double>(legend_rows);
  if (!plot.title.empty()) {
    o << "<text class=\"plot-title\" x=\"" << Px((left + right) / 2) << "\" y=\"" << Px(y + 14)
      << "\" text-anchor=\"middle\">" << Escape(plot.title) << "</text>";
  }
  if (!note.empty()) {
    o << "<text class=\"plot-note\" x=\"" << Px(x + 8) << "\" y=\"" << Px(y + h - 8) << "\">"
      << Escape(note) << "</text>";
  }
  // The limits start inverted so that the first point sets them. With no points x_lo stays above
  // x_hi, and the drawing ends below with the frame, title and note.
  double x_lo = INFINITY, x_hi = -INFINITY, y_lo = INFINITY, y_hi = -INFINITY;
  for (const auto& s : plot.series) {
    for (const auto& [px, py] : s.points) {
      x_lo = std::min(x_lo, px);
      x_hi = std::max(x_hi, px);
      y_lo = std::min(y_lo, py);
      y_hi = std::max(y_hi, py);
    }
  }
  if (!(x_lo <= x_hi) || right - left < 20 || bottom - top < 20) return o.str();
  // A single value would make the range zero and the scaling divide by it, so it is widened by one
  // each way: 5 becomes 4 to 6.
  if (x_hi == x_lo) x_lo -= 1, x_hi += 1;
  if (y_hi == y_lo) y_lo -= 1, y_hi += 1;
  // Keeps the highest and lowest points off the edges: 20 to 40 becomes 19 to 41. The x range gets
  // no such margin.
  const double pad = (y_hi - y_lo) * 0.05;
  y_lo -= pad;
  y_hi += pad;
  auto sx = [&](double v) { return left + (v - x_lo) / (x_hi - x_lo) * (right - left); };
  // Subtracts from the bottom because larger values must lie higher, where the SVG y is smaller.
  auto sy = [&](double v) { return bottom - (v - y_lo) / (y_hi - y_lo) * (bottom - top); };

  o << "<g class=\"axes\" stroke=\"#555\" stroke-width=\"1\"><line x1=\"" << Px(left) << "\" y1=\""
    << Px(bottom) << "\" x2=\"" << Px(right) << "\" y2=\"" << Px(bottom) << "\"/><line x1=\""
    << Px(left) << "\" y1=\"" << Px(top) << "\" x2=\"" << Px(left) << "\" y2=\"" << Px(bottom)
    << "\"/></g>";
  for (double t : Ticks(x_lo, x_hi)) {
    o << "<line stroke=\"#ddd\" x1=\"" << Px(sx(t)) << "\" y1=\"" << Px(top) << "\" x2=\""
      << Px(sx(t)) << "\" y2=\"" << Px(bottom) << "\"/><text class=\"tick\" x=\"" << Px(sx(t))
      << "\" y=\"" << Px(bottom + 13) << "\" text-anchor=\"middle\">" << Num(t) << "</text>";
  }
  for (double t : Ticks(y_lo, y_hi)) {
    o << "<line stroke=\"#ddd\" x1=\"" << Px(left) << "\" y1=\"" << Px(sy(t)) << "\" x2=\""
      << Px(right) << "\" y2=\"" << Px(sy(t)) << "\"/><text class=\"tick\" x=\"" << Px(left - 4)
      << "\" y=\"" << Px(sy(t) + 3.5) << "\" text-anchor=\"end\">" << Num(t) << "</text>";
  }
  o << "<text class=\"axis-title\" x=\"" << Px((left + right) / 2) << "\" y=\"" << Px(bottom + 27)
    << "\" text-anchor=\"middle\">" << Escape(AxisTitle(plot.x_label, plot.x_unit)) << "</text>";
  // After a turn of -90 degrees, a point (a, b) lands at (b, -a). The negated middle height
  // therefore becomes the y position, and x + 13 the distance from the left.
  o << "<text class=\"axis-title\" transform=\"rotate(-90)\" x=\"" << Px(-(top + bottom) / 2)
    << "\" y=\"" << Px(x + 13) << "\" text-anchor=\"middle\">"
    << Escape(AxisTitle(plot.y_label, plot.y_unit)) << "</text>";

  for (size_t i = 0; i < plot.series.size(); ++i) {
    const PlotSeries& s = plot.series[i];
    const char* colour = kColours[i % std::size(kColours)];
    o << "<g class=\"series\" data-series=\"" << Escape(s.name) << "\" data-points=\""
      << s.points.size() << "\"><polyline fill=\"none\" stroke=\"" << colour
      << "\" stroke-width=\"1.5\" points=\"";
    for (size_t p = 0; p < s.points.size(); ++p) {
      o << (p ? " " : "") << Px(sx(s.points[p].first)) << "," << Px(sy(s.points[p].second));
    }
    o << "\"/>";
    // Markers keep a series of one point visible, as a polyline through one point draws no line.
    for (const auto& [px, py] : s.points) {
      o << "<circle class=\"point\" cx=\"" << Px(sx(px)) << "\" cy=\"" << Px(sy(py))
        << "\" r=\"2\" fill=\"" << colour << "\"/>";
    }
    o << "</g>";
    // Series beyond the legend are still drawn; only their names are left out.
    if (i >= legend) continue;
    const double lx = left + static_cast<double>(i % 4) * (right - left) / 4;
    const double ly = bottom + 40 + 14 * static_cast<double>(i / 4);
    o << "<line stroke=\"" << colour << "\" stroke-width=\"2\" x1=\"" << Px(lx) << "\" y1=\""
      << Px(ly - 4) << "\" x2=\"" << Px(lx + 14) << "\" y2=\"" << Px(ly - 4)
      << "\"/><text class=\"legend\" x=\"" << Px(lx + 18) << "\" y=\"" << Px(ly) << "\">"
      << Escape(s.name) << "</text>";
  }
  // The count of unnamed series takes the next free legend place: after seven names that is the
  // fourth place of the second row.
  if (legend < plot.series.size()) {
    const double lx = left + static_cast<double>(legend % 4) * (right - left) / 4;
    const double ly = bottom + 40 + 14 * static_cast<double>(legend / 4);
    o << "<text class=\"legend\" x=\"" << Px(lx + 18) << "\" y=\"" << Px(ly) << "\">and "
      << (plot.series.size() - legend) << " more</text>";
  }
  return o.str();
}

}  // namespace platefin::workbench
