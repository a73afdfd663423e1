// The exchanger diagram, the layer pattern with its mirror flag, and the layer occupancy. The
// diagram and the two texts follow a resize; the one-row mirror-pattern grid keeps its size.
#include "platefin/pages/results/frmPlaOutExchangerDiagram.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELBinding1",       .kind = k::kBinding,         .tab = 0, .visible = false},
  {.name = "PlateFinDiagram1",  .kind = k::kPlateFinDiagram, .tab = 0, .left = 120, .top = 360,  .width = 3015, .height = 3015, .settings = {{"drawingname", "PlateFin_Diagram"}}},
  {.name = "QELResultGrid1",    .kind = k::kResultGrid,      .tab = 1, .left = 120, .top = 480,  .width = 5000, .height = 450,  .settings = {{"binding", "Exch_MirrorPattern"}, {"datatype", "1"}, {"captionrowheight", "300"}, {"captioncolwidth", "2000"}, {"dataorientation", "1"}, {"datawidth", "4000"}, {"datasize", "5"}}},
  {.name = "QELLayerPattern",   .kind = k::kText,            .tab = 1, .left = 120, .top = 1080, .width = 5595, .height = 3495, .settings = {{"variable", "Exch_PatternLines"}}},
  {.name = "QELLayerOccupancy", .kind = k::kText,            .tab = 2, .left = 120, .top = 480,  .width = 5600, .height = 3500, .settings = {{"variable", "Exch_LayerLines"}}},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaOutExchangerDiagram",
    .caption = "Form1",
    .width = 6165,
    .height = 4455,
    .tab_name = "tabPlaOutExchangerDiagram",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 9375,
    .tab_height = 6495,
    .tab_tag = "tabPlaOutExchangerDiagram",
    .tab_count = 3,
    .tabs = {"Tab 0", "Tab 1", "Tab 2"},
    .controls = kControls,
};

// QELResultGrid1 is left out on purpose. It shares its tab page with QELLayerPattern and ends at
// 480 + 450 = 930, while the text starts at 1080, which leaves a gap of 150 between them. Check
// that gap before adding the grid here or moving either control.
constexpr FitEntry kFits[] = {FitIn(kControls, "PlateFinDiagram1"),
                              FitIn(kControls, "QELLayerPattern"),
                              FitIn(kControls, "QELLayerOccupancy")};

// Names neither a set list nor caption copies, so those members keep their defaults; this page has
// no selection to follow.
constexpr ResultPageSpec kSpec = {.page = {.form = &kForm, .fits = kFits}};

}  // namespace

// The class adds no members or handlers of its own. What sets this page apart is the spec handed
// to the base.
frmPlaOutExchangerDiagram::frmPlaOutExchangerDiagram() : ResultPage(kSpec) {}

// Returns a new page on each call, owned by the caller through the shared pointer.
PagePtr MakeFrmPlaOutExchangerDiagram() { return std::make_shared<frmPlaOutExchangerDiagram>(); }

}  // namespace platefin::pages
