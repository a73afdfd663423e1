// Pressure changes of the case, one bound result grid per view. The mass-flux grid on the last
// tab page is laid out for its data and does not follow a resize; the one-row pipework grid
// does, like the others.
#include "platefin/pages/results/frmPlaOutPressureChange.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// Headings stored with the grids. From stream 16 on the stream headings begin with a blank;
// the long distributor headings are separated by ", ".
constexpr std::string_view kStreamHeadings =
    "Stream 1,Stream 2,Stream 3,Stream 4,Stream 5,Stream 6,Stream 7,Stream 8,Stream 9,Stream 10,"
    "Stream 11,Stream 12,Stream 13,Stream 14,Stream 15, Stream 16, Stream 17, Stream 18,"
    " Stream 19, Stream 20";
// Used by two grids, the percentage view and the mass-flux view. Both bindings start with
// DistIn_StreamNo, which tells the stream that belongs to each numbered distributor.
constexpr std::string_view kDistributorHeadings =
    "Dist. 1,Dist. 2,Dist. 3,Dist. 4,Dist. 5,Dist. 6,Dist. 7,Dist. 8,Dist. 9,Dist. 10,Dist. 11,"
    "Dist. 12,Dist. 13,Dist. 14,Dist. 15,Dist. 16,Dist. 17,Dist. 18,Dist. 19,Dist. 20";
// The blank after each comma is part of the text. Where the string is split, the comma ends one
// piece and the blank begins the next, as in "Distributor 6," followed by " Distributor 7". Keep
// both halves when the lines are wrapped anew.
constexpr std::string_view kLongDistributorHeadings =
    "Distributor 1, Distributor 2, Distributor 3, Distributor 4, Distributor 5, Distributor 6,"
    " Distributor 7, Distributor 8, Distributor 9, Distributor 10, Distributor 11,"
    " Distributor 12, Distributor 13, Distributor 14, Distributor 15, Distributor 16,"
    " Distributor 17, Distributor 18, Distributor 19, Distributor 20";

// Follows the stream from inlet nozzle to outlet nozzle, with friction before gravity for each
// section between them. The totals come next, and the overall pressure change, the one name with
// the prefix Strm_, closes the list.
constexpr std::string_view kStreamDpBinding =
    "StrmDp_InletNozzle,StrmDp_InletDistributorFriction,StrmDp_InletDistributorGravity,"
    "StrmDp_MainFinFriction,StrmDp_MainFinGravity,StrmDp_RedistributorFriction,"
    "StrmDp_RedistributorGravity,StrmDp_OutletDistributorFriction,"
    "StrmDp_OutletDistributorGravity,StrmDp_OutletNozzle,StrmDp_TotalFriction,"
    "StrmDp_TotalGravity,StrmDp_TotalAcceleration,Strm_PressureChange";
// Not a pure list of percentages. Ten of the fifteen names have the prefix StrmDpPc_; the three
// friction totals near the end have StrmDp_, the prefix of the first grid. In both distributor
// groups the LH and RH names come before the combined one.
constexpr std::string_view kPercentBinding =
    "DistIn_StreamNo,StrmDpPc_InletNozzle,StrmDpPc_InletDistributorFrictionLH,"
    "StrmDpPc_InletDistributorFrictionRH,StrmDpPc_InletDistributorFriction,"
    "StrmDpPc_MainFinFriction,StrmDpPc_OutletDistributorFrictionLH,"
    "StrmDpPc_OutletDistributorFrictionRH,StrmDpPc_OutletDistributorFriction,"
    "StrmDpPc_OutletNozzle,StrmDpPc_RedistributionFriction,StrmDp_TotalFrictionLH,"
    "StrmDp_TotalFrictionRH,StrmDp_TotalFrictionExclNozzle,Strm_MaldistributionRisk";
// Three friction names, then the three gravity names in the same order: through, in and out,
// intermediate. The redistribution figure, its percentage and the total come last.
constexpr std::string_view kRedistributionBinding =
    "Redist_StreamNo,StrmDp_RedistributorThruFriction,StrmDp_RedistributorInOutFriction,"
    "StrmDp_IntermediateDistributorFriction,StrmDp_RedistributorThruGravity,"
    "StrmDp_RedistributorInOutGravity,StrmDp_IntermediateDistributorGravity,"
    "StrmDp_Redistribution,StrmDpPc_Redistribution,StrmDp_TotalForRedistribution";
// A single variable with a grid of its own above the pipework grid. It ends at 600 + 495 = 1095
// and the next grid starts at 1440, so there is room for 345 more before they meet.
constexpr std::string_view kPipeworkForBinding = "Pipework_ForNumber";
// The outlet half has two names more than the inlet half, void fraction and flow pattern, so the
// halves do not pair up one to one.
constexpr std::string_view kPipeworkBinding =
    "PipeIn_ElementType,PipeIn_EntryDp,PipeIn_ElementDp,PipeOut_ElementType,PipeOut_EntryDp,"
    "PipeOut_ElementDp,PipeOut_VoidFraction,PipeOut_FlowPattern";
// Ordered along the flow path, so the outlet side mirrors the inlet side: Distrib1, Distrib2, main
// fin going in, then main fin, Distrib2, Distrib1 coming out. Do not sort the outlet names to look
// like the inlet ones.
constexpr std::string_view kMassFluxBinding =
    "DistIn_StreamNo,StrMflux_InletNozzle,StrMflux_InletDistrib1,StrMflux_InletDistrib2,"
    "StrMflux_InletMainFin,StrMflux_OutletMainFin,StrMflux_OutletDistrib2,"
    "StrMflux_OutletDistrib1,StrMflux_OutletNozzle,StrMflux_InletNozzleRhoVsq,"
    "StrMflux_OutletNozzleRhoVsq,StrMflux_InletNozzleVelocity,StrMflux_OutletNozzleVelocity";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELBinding1",        .kind = k::kBinding,    .tab = 0, .visible = false},
  {.name = "grdpressurechange1", .kind = k::kResultGrid, .tab = 0, .left = 120, .top = 480,  .width = 18375, .height = 4455, .settings = {{"binding", kStreamDpBinding},       {"heading", kStreamHeadings},           {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datasize", "20"}}},
  {.name = "grdpressurechange2", .kind = k::kResultGrid, .tab = 1, .left = 120, .top = 480,  .width = 18495, .height = 4575, .settings = {{"binding", kPercentBinding},        {"heading", kDistributorHeadings},      {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datasize", "5"}}},
  {.name = "grdpressurechange3", .kind = k::kResultGrid, .tab = 2, .left = 120, .top = 480,  .width = 18375, .height = 3495, .settings = {{"binding", kRedistributionBinding}, {"heading", kLongDistributorHeadings},  {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datasize", "5"}}},
  {.name = "grdpressurechange4", .kind = k::kResultGrid, .tab = 3, .left = 240, .top = 600,  .width = 18375, .height = 495,  .settings = {{"binding", kPipeworkForBinding},                                            {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datasize", "5"}}},
  {.name = "grdpressurechange5", .kind = k::kResultGrid, .tab = 3, .left = 240, .top = 1440, .width = 18375, .height = 2415, .settings = {{"binding", kPipeworkBinding},                                               {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datasize", "5"}}},
  {.name = "grdpressurechange6", .kind = k::kResultGrid, .tab = 4, .left = 240, .top = 600,  .width = 10575, .height = 3855, .settings = {{"binding", kMassFluxBinding},       {"heading", kDistributorHeadings},      {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datasize", "5"}}},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaOutPressureChange",
    .caption = "Form1",
    .width = 11070,
    .height = 7020,
    .tab_name = "tabPlaOutPressureChange",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 11500,
    .tab_height = 9500,
    .tab_tag = "tabPlaOutPressureChange",
    .tab_count = 5,
    .tabs = {"Tab 0", "Tab 1", "Tab 2", "Tab 3", "Tab 4"},
    .controls = kControls,
};

// The five listed grids are stored wider than the tab control; the first ends at 120 + 18375 =
// 18495, against a tab width of 11500. The mass-flux grid, which is not listed, ends at 240 +
// 10575 = 10815 and so lies within it.
constexpr FitEntry kFits[] = {
    FitIn(kControls, "grdpressurechange1"), FitIn(kControls, "grdpressurechange2"),
    FitIn(kControls, "grdpressurechange3"), FitIn(kControls, "grdpressurechange4"),
    FitIn(kControls, "grdpressurechange5"),
};

// Ties the form and the list of resizing grids together. A grid added to kControls alone is part
// of the form but is not registered for resizing until it is also in kFits.
constexpr ResultPageSpec kSpec = {.page = {.form = &kForm, .fits = kFits}};

}  // namespace

// There are no events to wire on this page; the grids get their variables from the binding
// settings in kControls.
frmPlaOutPressureChange::frmPlaOutPressureChange() : ResultPage(kSpec) {}

// Has to keep the name and signature declared in page_factories.h, through which other code
// creates the page without knowing its class.
PagePtr MakeFrmPlaOutPressureChange() { return std::make_shared<frmPlaOutPressureChange>(); }

}  // namespace platefin::pages
