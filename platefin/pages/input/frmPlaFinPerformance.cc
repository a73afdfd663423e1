// The performance data of one fin type at a time: Combo1 picks the type ("Fin 1", ...), and
// the per-fin fields and the performance spread show that fin's elements.
#include "platefin/pages/input/frmPlaFinPerformance.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// FinPr and FinPrCorrection show the same variable: FinPr is nearly all caption, and
// FinPrCorrection carries the value beside it.
// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "Combo1",          .kind = k::kCombo,    .left = 240,  .top = 600,  .width = 2055, .height = 315, .caption = "Combo1"},
  {.name = "FinCode",         .kind = k::kEdit,     .left = 240,  .top = 1100, .width = 2300, .height = 330, .settings = {{"variable", "Fin_CodeNo"},       {"elementinarray", "1"}, {"captionvisibility", "2"}, {"captionwidth", "1800"}}},
  {.name = "FinUsed",         .kind = k::kComboBox, .left = 3840, .top = 1100, .width = 3000, .height = 330, .settings = {{"variable", "Fin_Used"},         {"elementinarray", "1"}, {"captionvisibility", "2"}, {"captionwidth", "2175"}}},
  {.name = "FinType",         .kind = k::kComboBox, .left = 240,  .top = 1580, .width = 2000, .height = 330, .settings = {{"variable", "Fin_Type"},         {"elementinarray", "1"}, {"captionvisibility", "2"}, {"captionwidth", "750"}}},
  {.name = "FinPr",           .kind = k::kEdit,     .left = 2400, .top = 1580, .width = 1370, .height = 465, .settings = {{"variable", "Fin_PrCorrection"}, {"elementinarray", "1"}, {"captionvisibility", "2"}, {"captionwidth", "1340"}}},
  {.name = "FinPrCorrection", .kind = k::kEdit,     .left = 3840, .top = 1580, .width = 495,  .height = 330, .settings = {{"variable", "Fin_PrCorrection"}, {"elementinarray", "1"}, {"captionwidth", "1400"}}},
  {.name = "FinHardway",      .kind = k::kComboBox, .left = 4560, .top = 1580, .width = 2300, .height = 330, .settings = {{"variable", "Fin_HardwayReFCJ"}, {"elementinarray", "1"}, {"captionvisibility", "2"}, {"captionwidth", "1450"}}},
  {.name = "spreadFins3",     .kind = k::kSpread,   .left = 120,  .top = 2300, .width = 6540, .height = 4500, .settings = {{"binding", "Fin_ReynoldsNo,Fin_FrictionFactor,Fin_ColburnJ"}, {"autonumbering", "True"}, {"captionrowheight", "300"}, {"captioncolwidth", "1000"}, {"datawidth", "1700,1700,1700"}}},
  {.name = "QELBinding1",     .kind = k::kBinding,  .visible = false},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaFinPerformance",
    .caption = "frmPlaFinPerformance",
    .width = 7875,
    .height = 7335,
    .tab_name = "tabPlaFinPerformance",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 7635,
    .tab_height = 7095,
    .tab_tag = "tabPlaFinPerformance",
    .tab_count = 1,
    .tabs = {"Tab 0"},
    .controls = kControls,
};

// Only the spread is fitted. The fields above it end at 1580 + 465 = 2045 at the lowest, and the
// spread starts at 2300, so its top must not move up past them.
constexpr FitEntry kFits[] = {{"spreadFins3"}};

constexpr PageSpec kSpec = {.form = &kForm, .fits = kFits};

// These are the fields that have to move together when another fin is picked. In kControls each
// starts at elementinarray 1, so a per-fin field missing here would go on showing fin 1 while the
// rest show, say, fin 3. FinPr and FinPrCorrection are both listed because each is a control of
// its own, although they share a variable. RowOf finds the rows by name, so reordering kControls
// does no harm, but renaming a control means renaming it here.
constexpr controls::LayoutRef kFollowingFields[] = {
    controls::RowOf(kControls, "FinCode"),         controls::RowOf(kControls, "FinHardway"),
    controls::RowOf(kControls, "FinPrCorrection"), controls::RowOf(kControls, "FinPr"),
    controls::RowOf(kControls, "FinType"),         controls::RowOf(kControls, "FinUsed"),
};

// This needs to be a named object that lives as long as the program: kSelector is constexpr and
// can refer to the string, but cannot copy its text at compile time. The same scalar is edited as
// QELEdit1(1) on frmPlaApplOpt.
const std::string kCountScalar = "Exch_NumFinTypes";

// The space at the end of the prefix separates it from the number, giving "Fin 1" and not "Fin1".
// The spread is named apart from the fields because it binds three variables at once and has no
// elementinarray setting.
constexpr TypeSelectorDef kSelector = {
    .count_scalar = kCountScalar,
    .prefix = "Fin ",
    .label = TypeLabel::kNumber,
    .combo = controls::RowOf(kControls, "Combo1"),
    .spread = controls::RowOf(kControls, "spreadFins3"),
    .fields = kFollowingFields,
};

}  // namespace

// The base is TypeSelectorPage, not EmbeddedForm, and it takes both descriptions. They must come
// from the same kControls, since the selector's references are rows of the table that kSpec's form
// lays out.
frmPlaFinPerformance::frmPlaFinPerformance() : TypeSelectorPage(kSpec, kSelector) {}

PagePtr MakeFrmPlaFinPerformance() { return std::make_shared<frmPlaFinPerformance>(); }

}  // namespace platefin::pages
