// The calculation options (first tab page), the convergence controls (second) and the
// flow-distribution options (third). The page only binds controls, and Resize fits none of
// them: both spreads keep their designed sizes.
#include "platefin/pages/input/frmPlaCalcOptions.h"

#include "platefin/pages/common/stream_headings.h"
#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELComboBox1", .index = 1, .kind = k::kComboBox, .tab = 0, .left = 240, .top = 600,  .width = 4500,  .height = 375,  .settings = {{"variable", "Calc_LongCond"},                {"captionwidth", "2000"}, {"captionvisibility", "2"}}},
  {.name = "QELComboBox1", .index = 0, .kind = k::kComboBox, .tab = 0, .left = 240, .top = 1080, .width = 4500,  .height = 375,  .settings = {{"variable", "Calc_Distributors"},            {"captionwidth", "3000"}, {"captionvisibility", "2"}}},
  {.name = "QELComboBox1", .index = 3, .kind = k::kComboBox, .tab = 0, .left = 240, .top = 1560, .width = 4500,  .height = 375,  .settings = {{"variable", "Calc_OutputMetalTemperatures"}, {"captionwidth", "3000"}, {"captionvisibility", "2"}}},
  {.name = "QELEdit1",     .index = 4, .kind = k::kEdit,     .tab = 0, .left = 240, .top = 2040, .width = 4500,  .height = 330,  .settings = {{"variable", "Calc_NumLoadSplitPoints"},      {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELSpread2",               .kind = k::kSpread,   .tab = 0, .left = 120, .top = 2760, .width = 10215, .height = 1095, .settings = {{"binding", "Calc_SplitDistanceFromA"}, {"heading", "1,2,3,4,5,6"}, {"captionrowheight", "300"}, {"captioncolwidth", "2500"}, {"dataorientation", "1"}}},
  {.name = "QELEdit1",     .index = 5, .kind = k::kEdit,     .tab = 1, .left = 240, .top = 600,  .width = 4500,  .height = 375,  .settings = {{"variable", "Conv_MaxIterations"},       {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELEdit1",     .index = 2, .kind = k::kEdit,     .tab = 1, .left = 240, .top = 1080, .width = 4500,  .height = 375,  .settings = {{"variable", "Conv_ToleranceQ"},          {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELEdit1",     .index = 1, .kind = k::kEdit,     .tab = 1, .left = 240, .top = 1560, .width = 4500,  .height = 375,  .settings = {{"variable", "Conv_ToleranceP"},          {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELEdit1",     .index = 0, .kind = k::kEdit,     .tab = 1, .left = 240, .top = 2040, .width = 4500,  .height = 375,  .settings = {{"variable", "Conv_Relaxation"},          {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELComboBox1", .index = 4, .kind = k::kComboBox, .tab = 1, .left = 240, .top = 2520, .width = 4500,  .height = 375,  .settings = {{"variable", "Conv_GridResolution"},      {"captionwidth", "2000"}, {"captionvisibility", "2"}}},
  {.name = "QELComboBox1", .index = 5, .kind = k::kComboBox, .tab = 1, .left = 240, .top = 3000, .width = 4500,  .height = 375,  .settings = {{"variable", "Conv_Criterion"},           {"captionwidth", "2000"}, {"captionvisibility", "2"}}},
  {.name = "QELEdit1",     .index = 3, .kind = k::kEdit,     .tab = 1, .left = 240, .top = 3480, .width = 4500,  .height = 375,  .settings = {{"variable", "Conv_StepSize"},            {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELEdit1",     .index = 6, .kind = k::kEdit,     .tab = 1, .left = 240, .top = 3960, .width = 4500,  .height = 375,  .settings = {{"variable", "Conv_StepThSiph"},          {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELEdit1",     .index = 7, .kind = k::kEdit,     .tab = 1, .left = 240, .top = 4440, .width = 4500,  .height = 375,  .settings = {{"variable", "Conv_MaxPrelimIterations"}, {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELEdit1",     .index = 8, .kind = k::kEdit,     .tab = 1, .left = 240, .top = 4920, .width = 4500,  .height = 375,  .settings = {{"variable", "Conv_NumXsteps"},           {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELComboBox1", .index = 2, .kind = k::kComboBox, .tab = 1, .left = 240, .top = 5400, .width = 4500,  .height = 375,  .settings = {{"variable", "Conv_UpdateCoeffs"},        {"captionwidth", "2000"}, {"captionvisibility", "2"}}},
  {.name = "QELComboBox1", .index = 6, .kind = k::kComboBox, .tab = 2, .left = 240, .top = 600,  .width = 4500,  .height = 375,  .settings = {{"variable", "Calc_FlowDistribution"},    {"captionwidth", "3000"}, {"captionvisibility", "2"}}},
  {.name = "QELSpread1",   .index = 0, .kind = k::kSpread,   .tab = 2, .left = 120, .top = 1320, .width = 6855,  .height = 1815, .settings = {{"binding", "StrSpec_FlowExcessLayer1,StrSpec_FlowExcessLayerN"}, {"heading", kStreamHeadings}, {"captionrowheight", "300"}, {"captioncolwidth", "2500"}, {"dataorientation", "1"}}},
  {.name = "QELBinding1",              .kind = k::kBinding,  .tab = 2, .visible = false},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaCalcOptions",
    .caption = "frmPlaCalcOptions",
    .width = 10815,
    .height = 7455,
    .tab_name = "tabPlaCalcOptions",
    .tab_left = 120,
    .tab_top = 120,
    .tab_width = 10455,
    .tab_height = 7095,
    .tab_tag = "tabPlaCalcOptions",
    .tab_count = 3,
    .tabs = {"Tab 0", "Tab 1", "Tab 2"},
    .controls = kControls,
};

// With an empty fits list the designed sizes have to lie inside the tab control by themselves:
// QELSpread2 ends at 120 + 10215 = 10335 against a tab_width of 10455, and QELSpread1 at 120 +
// 6855 = 6975. Whoever widens a spread has to redo that sum, or name the spread in fits as
// frmPlaDesignOptions does. prepare_after_embed is left out and so keeps the default of PageSpec,
// while frmPlaApplOpt and frmPlaDescr set it to true. The order of the constants matters too:
// kForm refers to kControls and kSpec to kForm, so each must be declared before its user.
constexpr PageSpec kSpec = {.form = &kForm, .fits = {}};

}  // namespace

// The class overrides nothing, so the page is what EmbeddedForm makes of kSpec, and a field is
// changed by editing its row in kControls. Controls share names and differ by index, and the rows
// follow the screen from top to bottom, not the index: the first row is QELComboBox1(1) for
// Calc_LongCond, the second QELComboBox1(0) for Calc_Distributors. Code that looks up a control
// therefore needs name and index, not the row position. The indexes have no gaps, 0 to 6 for the
// combo boxes and 0 to 8 for the edits, so a new control takes the next number.
frmPlaCalcOptions::frmPlaCalcOptions() : EmbeddedForm(kSpec) {}

// Each call makes a separate page object, and the pages have only the constant tables above in
// common. The result is handed over as a PagePtr, so a caller needs neither this class nor its
// header. The function has to stay outside the unnamed namespace, because a name in there cannot
// be linked from other source files, while the tables stay inside it so that kControls, kForm and
// kSpec can exist in every page's source without clashing.
PagePtr MakeFrmPlaCalcOptions() { return std::make_shared<frmPlaCalcOptions>(); }

}  // namespace platefin::pages
