// The heat leak and thermal conductivities of the core and the kettle entrainment limit (first
// tab page); the area factor, the fin correlations and the per-stream coefficients and
// multipliers (second). The page only binds controls; Resize also fits the per-stream spread.
#include "platefin/pages/input/frmPlaThermalAnalysis.h"

#include "platefin/pages/common/stream_headings.h"
#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// Thirteen variables, one per row, with a column per stream under the shared kStreamHeadings. The
// first six are two groups of three in the order liquid, two-phase, vapor, so each coefficient
// sits three rows above its multiplier: the vapor coefficient is row 3 and the vapor multiplier
// row 6. Keep both groups in step when adding or moving a variable, and keep the comma at the end
// of each joined literal, or two names fuse into one.
constexpr std::string_view kStreamCalcBinding =
    "StrCalc_LiquidHeatTrCoeff,StrCalc_TwoPhaseHeatTrCoeff,StrCalc_VaporHeatTrCoeff,"
    "StrCalc_LiquidHTCMultiplier,StrCalc_TwoPhaseHTCMultiplier,StrCalc_VaporHTCMultiplier,"
    "StrCalc_PressureDropMultiplier,StrCalc_NumVelHeadsInletNozzle,"
    "StrCalc_NumVelHeadsOutletNozzle,StrCalc_XpassVelHeads,StrCalc_PrecalcArrays,"
    "StrCalc_PresetDeltaT,StrCalc_HTCoption";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELPQEdit1",   .index = 0, .kind = k::kPQEdit,   .tab = 0, .left = 120, .top = 600,  .width = 5300, .height = 330, .settings = {{"variable", "Calc_HeatLeak"},           {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELEdit1",     .index = 1, .kind = k::kEdit,     .tab = 0, .left = 120, .top = 1080, .width = 4500, .height = 330, .settings = {{"variable", "Calc_HeatLeakUniformity"}, {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELPQEdit1",   .index = 1, .kind = k::kPQEdit,   .tab = 0, .left = 120, .top = 1560, .width = 5300, .height = 330, .settings = {{"variable", "Exch_ThConB"},             {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELPQEdit1",   .index = 2, .kind = k::kPQEdit,   .tab = 0, .left = 120, .top = 2040, .width = 5300, .height = 330, .settings = {{"variable", "Exch_ThConA"},             {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELEdit1",     .index = 0, .kind = k::kEdit,     .tab = 0, .left = 120, .top = 2520, .width = 4500, .height = 330, .settings = {{"variable", "PFkettle_MaxEntrainment"}, {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELBinding1",              .kind = k::kBinding,  .tab = 0, .visible = false},
  {.name = "QELEdit1",     .index = 2, .kind = k::kEdit,     .tab = 1, .left = 240, .top = 600,  .width = 4500, .height = 330, .settings = {{"variable", "Calc_AreaFactor"},         {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELComboBox1", .index = 1, .kind = k::kComboBox, .tab = 1, .left = 240, .top = 1080, .width = 4500, .height = 375, .settings = {{"variable", "Calc_FinCorrelations"},    {"captionwidth", "2500"}, {"captionvisibility", "2"}}},
  {.name = "spreadThermalAnalysis",    .kind = k::kSpread,   .tab = 1, .left = 120, .top = 1800, .width = 6855, .height = 6255, .settings = {{"binding", kStreamCalcBinding}, {"heading", kStreamHeadings}, {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"uomwidth", "1000"}}},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaThermalAnalysis",
    .caption = "frmPlaThermalAnalysis",
    .width = 11655,
    .height = 10815,
    .tab_name = "tabPlaThermalAnalysis",
    .tab_left = 120,
    .tab_top = 120,
    .tab_width = 11295,
    .tab_height = 10455,
    .tab_tag = "tabPlaThermalAnalysis",
    .tab_count = 2,
    .tabs = {"Tab 0", "Tab 1"},
    .controls = kControls,
};

// The spread is the lowest control on its tab page: the combo box above it ends at 1080 + 375 =
// 1455 and the spread starts at 1800. It can grow downward without covering another control.
constexpr FitEntry kFits[] = {{"spreadThermalAnalysis"}};

// Holds the address of kForm, so the form has to keep static storage; a local would not compile
// here.
constexpr PageSpec kSpec = {.form = &kForm, .fits = kFits};

}  // namespace

// The page adds no state or overrides of its own, so its behavior is that of EmbeddedForm driven
// by kSpec.
frmPlaThermalAnalysis::frmPlaThermalAnalysis() : EmbeddedForm(kSpec) {}

// Each call gives a separate page, owned by whoever holds the returned pointer.
PagePtr MakeFrmPlaThermalAnalysis() { return std::make_shared<frmPlaThermalAnalysis>(); }

}  // namespace platefin::pages
