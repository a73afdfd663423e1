// The results of a thermosiphon: one bound result grid that follows a resize.
#include "platefin/pages/results/frmPlaOutThermosiphons.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// Twenty-four names in one comma-separated list, with TSspec_ and TSstream_ names deliberately
// interleaved rather than grouped by prefix. Each literal but the last ends in a comma, because
// the compiler joins them without adding one.
constexpr std::string_view kPerformanceBinding =
    "TSspec_Stream,TSspec_Type,TSspec_Calc,TSstream_FlowRate,TSstream_FlowRateSpecified,"
    "TSstream_OutletQuality,TSstream_ColumnQuality,TSstream_DPratio,TSstream_InletHead,"
    "TSstream_DPinletFric,TSstream_DPinletExtra,TSstream_DPexchangerFric,"
    "TSstream_DPexchangerGrav,TSstream_DPoutletTotal,TSstream_DPerrorIn,TSstream_DPerrorOut,"
    "TSspec_ColumnPressure,TSstream_InletPressure,TSstream_HeadLossIn,TSstream_HeadLossOut,"
    "TSstream_ExtraHeight,TSspec_LiquidHeight,TSspec_InletHeight,TSspec_ReturnHeight";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELBinding1",                 .kind = k::kBinding,    .tab = 0, .visible = false},
  {.name = "grdThermosiphonPerformance1", .kind = k::kResultGrid, .tab = 0, .left = 120, .top = 480, .width = 11055, .height = 6735, .settings = {{"binding", kPerformanceBinding}, {"heading", "Thermosiphon Number 1"}, {"captionrowheight", "250"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datawidth", "3000"}, {"datasize", "1"}}},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaOutThermosiphons",
    .caption = "Thermosiphons",
    .width = 9705,
    .height = 6150,
    .tab_name = "tabPlaOutThermosiphons",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 11500,
    .tab_height = 9500,
    .tab_tag = "tabPlaOutThermosiphons",
    .tab_count = 1,
    .tabs = {"Thermosiphon Performance"},
    .controls = kControls,
};

// The name must match the grid's row in kControls; the binding row is invisible and takes no part
// in the resize.
constexpr FitEntry kFits[] = {FitIn(kControls, "grdThermosiphonPerformance1")};

// With no next_set_list, HasNextSet() is false and a NextSet call ends in kMemberNotFound. With no
// caption copies, the loop in OnLoad has nothing to do.
constexpr ResultPageSpec kSpec = {.page = {.form = &kForm, .fits = kFits}};

}  // namespace

// The class overrides no hook, so the layout and the spec alone determine what this page adds to
// ResultPage.
frmPlaOutThermosiphons::frmPlaOutThermosiphons() : ResultPage(kSpec) {}

PagePtr MakeFrmPlaOutThermosiphons() { return std::make_shared<frmPlaOutThermosiphons>(); }

}  // namespace platefin::pages
