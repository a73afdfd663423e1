// The options of design mode (first tab page), the size limits of the designed exchanger
// (second) and the per-stream design settings (third). The page only binds controls; Resize
// also fits the per-stream spread.
#include "platefin/pages/input/frmPlaDesignOptions.h"

#include "platefin/pages/common/stream_headings.h"
#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// The literals are joined into one comma-separated list of 15 variables. Each piece but the last
// must end with its comma: without the one after StrDesign_SameLayerAs, that name and
// StrDesign_PercentMaxDpInNozzle would run together into a single unknown one, and the compiler
// would not notice. The main fins make up 11 of the 15, since the first has no change temperature
// entry and fins 2 to 6 each bring a MainFin and TchangeFin pair, 1 + 5 * 2. Keep a pair together
// when adding or moving names, because the list order is the order the spread receives.
constexpr std::string_view kStreamDesignBinding =
    "StrDesign_NumLayers,StrDesign_Redistribution,StrDesign_SameLayerAs,"
    "StrDesign_PercentMaxDpInNozzle,StrDesign_MainFin,StrDesign_MainFin2,StrDesign_TchangeFin2,"
    "StrDesign_MainFin3,StrDesign_TchangeFin3,StrDesign_MainFin4,StrDesign_TchangeFin4,"
    "StrDesign_MainFin5,StrDesign_TchangeFin5,StrDesign_MainFin6,StrDesign_TchangeFin6";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELComboBox1", .index = 0, .kind = k::kComboBox, .tab = 0, .left = 240, .top = 600,  .width = 4500,  .height = 330,  .settings = {{"variable", "Design_UseGeometry"},     {"captionwidth", "2500"}, {"captionvisibility", "2"}}},
  {.name = "QELEdit1",     .index = 0, .kind = k::kEdit,     .tab = 0, .left = 240, .top = 1080, .width = 4500,  .height = 330,  .settings = {{"variable", "Design_FlowScaling"},     {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELEdit1",     .index = 1, .kind = k::kEdit,     .tab = 0, .left = 240, .top = 1560, .width = 4500,  .height = 330,  .settings = {{"variable", "Design_AreaScaling"},     {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELComboBox1", .index = 2, .kind = k::kComboBox, .tab = 0, .left = 240, .top = 2040, .width = 4500,  .height = 330,  .settings = {{"variable", "Design_GravityDp"},       {"captionwidth", "2500"}, {"captionvisibility", "2"}}},
  {.name = "QELComboBox1", .index = 3, .kind = k::kComboBox, .tab = 0, .left = 240, .top = 2520, .width = 4500,  .height = 330,  .settings = {{"variable", "Design_BankingPriority"}, {"captionwidth", "2500"}, {"captionvisibility", "2"}}},
  {.name = "QELEdit1",     .index = 5, .kind = k::kEdit,     .tab = 0, .left = 240, .top = 3000, .width = 4500,  .height = 330,  .settings = {{"variable", "Design_XsectionRatio"},   {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELComboBox1", .index = 4, .kind = k::kComboBox, .tab = 0, .left = 240, .top = 3480, .width = 4500,  .height = 330,  .settings = {{"variable", "Design_TraceOutput"},     {"captionwidth", "2500"}, {"captionvisibility", "2"}}},
  {.name = "QELComboBox1", .index = 5, .kind = k::kComboBox, .tab = 0, .left = 240, .top = 3960, .width = 4500,  .height = 330,  .settings = {{"variable", "Design_ResistanceBasis"}, {"captionwidth", "2500"}, {"captionvisibility", "2"}}},
  {.name = "QELComboBox1", .index = 6, .kind = k::kComboBox, .tab = 0, .left = 240, .top = 4440, .width = 4500,  .height = 330,  .settings = {{"variable", "Design_LongCondMethod"},  {"captionwidth", "2500"}, {"captionvisibility", "2"}}},
  {.name = "QELEdit1",     .index = 2, .kind = k::kEdit,     .tab = 0, .left = 240, .top = 4920, .width = 4500,  .height = 330,  .settings = {{"variable", "Design_NumSteps"},        {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELBinding1",              .kind = k::kBinding,  .tab = 0, .visible = false},
  {.name = "QELPQEdit1",   .index = 0, .kind = k::kPQEdit,   .tab = 1, .left = 240, .top = 600,  .width = 4500,  .height = 330,  .settings = {{"variable", "Design_MaxLength"},       {"captionwidth", "2500"}, {"captionvisibility", "2"}}},
  {.name = "QELPQEdit1",   .index = 1, .kind = k::kPQEdit,   .tab = 1, .left = 240, .top = 1080, .width = 4500,  .height = 330,  .settings = {{"variable", "Design_MaxWidth"},        {"captionwidth", "2500"}, {"captionvisibility", "2"}}},
  {.name = "QELPQEdit1",   .index = 2, .kind = k::kPQEdit,   .tab = 1, .left = 240, .top = 1560, .width = 4500,  .height = 330,  .settings = {{"variable", "Design_MaxDepth"},        {"captionwidth", "2500"}, {"captionvisibility", "2"}}},
  {.name = "QELSpread1",               .kind = k::kSpread,   .tab = 2, .left = 120, .top = 600,  .width = 10815, .height = 6735, .settings = {{"binding", kStreamDesignBinding}, {"heading", kStreamHeadings}, {"captioncolwidth", "3500"}, {"dataorientation", "1"}}},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaDesignOptions",
    .caption = "frmPlaDesignOptions",
    .width = 11535,
    .height = 7935,
    .tab_name = "tabPlaDesignOptions",
    .tab_left = 120,
    .tab_top = 120,
    .tab_width = 11175,
    .tab_height = 7575,
    .tab_tag = "tabPlaDesignOptions",
    .tab_count = 3,
    .tabs = {"Tab 0", "Tab 1", "Tab 2"},
    .controls = kControls,
};

// The entry has to spell the name exactly as the row in kControls does, since it is plain text
// here. It gives no index because that row has none. By design the spread ends at 120 + 10815 =
// 10935 across and 600 + 6735 = 7335 down, which leaves 240 on both sides of a tab area of 11175
// by 7575.
constexpr FitEntry kFits[] = {{"QELSpread1"}};

// Only the spread is listed for fitting, so the edits and combo boxes of the first two tab pages
// stay as designed. The members must be named in the order PageSpec declares them, form before
// fits, or the initializer does not compile.
constexpr PageSpec kSpec = {.form = &kForm, .fits = kFits};

}  // namespace

// The control indexes have gaps here: QELComboBox1 has 0 and 2 to 6 but no 1, and QELEdit1 has 0,
// 1, 2 and 5 but no 3 or 4. A loop over a plain range, like the ones in frmPlaApplOpt, would
// therefore ask for controls that do not exist.
frmPlaDesignOptions::frmPlaDesignOptions() : EmbeddedForm(kSpec) {}

// Every call returns a new page, so settings changed on one page object do not carry over to the
// next through this function.
PagePtr MakeFrmPlaDesignOptions() { return std::make_shared<frmPlaDesignOptions>(); }

}  // namespace platefin::pages
