// The overall summary and the per-stream summary: two bound result grids, both following a
// resize.
#include "platefin/pages/results/frmPlaOutResSummary.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// Comma-separated variable names that grdSummary1 takes through its "binding" setting. Adjacent
// literals join with nothing between them, so each piece except the last must end in its own
// comma: without the one after ExchCalc_MeanTemperatureDifference, that name would fuse with
// ExchCalc_UAvalue.
constexpr std::string_view kOverallBinding =
    "Calc_Mode,Exch_Type,ExchCalc_HeatLoad,ExchCalc_AreaRatio,ExchCalc_MeanTemperatureDifference,"
    "ExchCalc_UAvalue,Exch_CoreLength,Exch_CoreWidth,Exch_NumLayers,Exch_NumFinTypes,"
    "Exch_StackHeight,Exch_NumParallel";
// The names for grdSummary2, where outlet temperature and pressure drop each occur twice, once
// with the Strm_ prefix and once with Strm0_. The two prefixes name different variables, so
// neither entry is a duplicate to drop.
constexpr std::string_view kStreamBinding =
    "Strm_StreamNo,StrSpec_StreamType,Strm_FlowDirection,StrGeom_NumLayers,Strm_FlowRate,"
    "Strm_HeatLoad,Strm_PercentSpecLoad,Strm_AreaRatio,Strm_InletTemperature,"
    "Strm_OutletTemperature,Strm0_OutletTemperature,Strm_InletPressure,Strm_OutletPressure,"
    "Strm_PressureDrop,Strm_PercentAllowedDP,Strm_MaxPressureLoss,Strm0_PressureDrop";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELBinding1", .kind = k::kBinding,    .tab = 0, .visible = false},
  {.name = "grdSummary1", .kind = k::kResultGrid, .tab = 0, .left = 120, .top = 480,  .width = 7095, .height = 3255, .settings = {{"binding", kOverallBinding}, {"datatype", "1"}, {"captionrowheight", "250"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datawidth", "4000"}, {"datasize", "1"}}},
  {.name = "grdSummary2", .kind = k::kResultGrid, .tab = 0, .left = 120, .top = 3600, .width = 9375, .height = 4425, .settings = {{"binding", kStreamBinding},                     {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datawidth", "1000"}, {"datasize", "5"}}},
};
// clang-format on

// The only tab control whose Tag is spelled with a capital T.
constexpr controls::FormDef kForm = {
    .page = "frmPlaOutResSummary",
    .caption = "Summary",
    .width = 10215,
    .height = 7395,
    .tab_name = "tabPlaOutResSummary",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 10575,
    .tab_height = 8535,
    .tab_tag = "TabPlaOutResSummary",
    .tab_count = 1,
    .tabs = {"PlateFin Summary"},
    .controls = kControls,
};

constexpr FitEntry kFits[] = {FitIn(kControls, "grdSummary1"), FitIn(kControls, "grdSummary2")};

// With no set list on the page, next_set_list and caption_copies keep their defaults. The spec
// points at kForm and kFits, whose static storage outlasts each page built from it.
constexpr ResultPageSpec kSpec = {.page = {.form = &kForm, .fits = kFits}};

}  // namespace

// The page overrides nothing: its bindings sit in the control settings and its resizing in kFits,
// so a change to either grid is a change to the tables above.
frmPlaOutResSummary::frmPlaOutResSummary() : ResultPage(kSpec) {}

PagePtr MakeFrmPlaOutResSummary() { return std::make_shared<frmPlaOutResSummary>(); }

}  // namespace platefin::pages
