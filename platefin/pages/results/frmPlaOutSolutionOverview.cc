// Convergence, heat balance and heat loads of the calculation. Only the per-stream grid is wide
// enough to need the page's width; the two overall grids keep their designed size.
#include "platefin/pages/results/frmPlaOutSolutionOverview.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// From stream 16 on the headings begin with a blank, as stored.
constexpr std::string_view kStreamHeadings =
    "Stream 1,Stream 2,Stream 3,Stream 4,Stream 5,Stream 6,Stream 7,Stream 8,Stream 9,Stream 10,"
    "Stream 11,Stream 12,Stream 13,Stream 14,Stream 15, Stream 16, Stream 17, Stream 18,"
    " Stream 19, Stream 20";

// The overall figures for grdSolutionOverview1. ExchCalc_AreaRatio is the exchanger's ratio; the
// stream binding below has its own Strm_AreaRatio, and the two are not interchangeable.
constexpr std::string_view kConvergenceBinding =
    "ExchCalc_Convergence,ExchCalc_ConvergenceQ,ExchCalc_AreaRatio,ExchCalc_HeatBalance";
// The grid bound to these names is the one that also gets a "heading" setting, the twenty entries
// of kStreamHeadings, and the one without a "datatype" setting. The headings are fixed text and do
// not depend on how many streams the case has.
constexpr std::string_view kStreamConvergenceBinding =
    "Strm_ConvergenceQ,Strm_MaxVarianceQ,Strm_ConvergenceP,Strm_AreaRatio";
// Names for the grid on the second tab page, since tab indexes count from 0 and the grid has tab
// 1. Names from ExchCalc_, Calc_ and Design_ are mixed in one list, and each literal but the last
// needs its trailing comma to keep the joined names apart.
constexpr std::string_view kHeatLoadBinding =
    "ExchCalc_HeatLoadHot,ExchCalc_HeatLoadCold,ExchCalc_HeatLoadHotInput,"
    "ExchCalc_HeatLoadColdInput,Calc_HeatLeak,Calc_HeatLeakUniformity,Calc_AreaFactor,"
    "Design_FlowScaling,Design_AreaScaling,Design_UseGeometry,Design_MaxLength,Design_MaxWidth,"
    "Design_MaxDepth,ExchCalc_MaxDTdeltaT,ExchCalc_MaxDTdistance,ExchCalc_MaxDTlayer2,"
    "ExchCalc_MaxDTpoint,ExchCalc_MaxDTstream1,ExchCalc_MaxDTstream2";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELBinding1",          .kind = k::kBinding,    .tab = 0, .visible = false},
  {.name = "grdSolutionOverview1", .kind = k::kResultGrid, .tab = 0, .left = 120, .top = 480,  .width = 5100,  .height = 1215, .settings = {{"binding", kConvergenceBinding},                                  {"datatype", "1"}, {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datawidth", "4000"}, {"datasize", "1"}}},
  {.name = "grdSolutionOverview2", .kind = k::kResultGrid, .tab = 0, .left = 120, .top = 1680, .width = 18495, .height = 1815, .settings = {{"binding", kStreamConvergenceBinding}, {"heading", kStreamHeadings},                   {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"},                        {"datasize", "1"}}},
  {.name = "grdSolutionOverview3", .kind = k::kResultGrid, .tab = 1, .left = 120, .top = 480,  .width = 7095,  .height = 4935, .settings = {{"binding", kHeatLoadBinding},                                     {"datatype", "1"},                              {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datawidth", "4000"}, {"datasize", "1"}}},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaOutSolutionOverview",
    .caption = "Form1",
    .width = 8385,
    .height = 5325,
    .tab_name = "tabPlaOutSolutionOverview",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 11500,
    .tab_height = 9500,
    .tab_tag = "tabPlaOutSolutionOverview",
    .tab_count = 2,
    .tabs = {"Tab 0", "Tab 1"},
    .controls = kControls,
};

// The stream grid starts at 120 and is designed 18495 wide, so its right edge lies at 18615, well
// past the tab control's 11500. The widest of the other two ends at 120 + 7095 = 7215 and fits as
// designed.
constexpr FitEntry kFits[] = {FitIn(kControls, "grdSolutionOverview2")};

// Only the form and the fits are set, because the page has no list to move and no caption to copy.
// Both are referred to, not rebuilt per page, so they must stay constants with static storage.
constexpr ResultPageSpec kSpec = {.page = {.form = &kForm, .fits = kFits}};

}  // namespace

// Everything particular to this page is in kSpec; the class adds no handlers or preparation of its
// own.
frmPlaOutSolutionOverview::frmPlaOutSolutionOverview() : ResultPage(kSpec) {}

PagePtr MakeFrmPlaOutSolutionOverview() { return std::make_shared<frmPlaOutSolutionOverview>(); }

}  // namespace platefin::pages
