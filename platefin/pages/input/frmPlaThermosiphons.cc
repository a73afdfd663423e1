// The thermosiphon specifications: one spread with the variables in rows and one column per
// thermosiphon. Resize also fits the spread.
#include "platefin/pages/input/frmPlaThermosiphons.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// The seventh row is stored as "TSspec_Column pressure", with a blank, as the page has always
// bound it; which host variable it shows is up to the host's data model.
constexpr std::string_view kThermosiphonBinding =
    "TSspec_Stream,TSspec_Type,TSspec_Calc,TSspec_LiquidHeight,TSspec_InletHeight,"
    "TSspec_ReturnHeight,TSspec_Column pressure,TSspec_HeadLossIn,TSspec_HeadLossOut";
constexpr std::string_view kThermosiphonHeadings = "Thermosiphon 1, Thermosiphon 2, Thermosiphon 3";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "spreadThermosiphons", .kind = k::kSpread,  .left = 120, .top = 600, .width = 10695, .height = 4335, .settings = {{"binding", kThermosiphonBinding}, {"heading", kThermosiphonHeadings}, {"captionrowheight", "300"}, {"captioncolwidth", "2300"}, {"dataorientation", "1"}, {"datawidth", "2750"}, {"uomwidth", "700"}}},
  {.name = "QELBinding1",         .kind = k::kBinding, .visible = false},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaThermosiphons",
    .caption = "frmPlaThermosiphons",
    .width = 12135,
    .height = 9255,
    .tab_name = "tabPlaThermosiphons",
    .tab_left = 120,
    .tab_top = 120,
    .tab_width = 11775,
    .tab_height = 8895,
    .tab_tag = "tabPlaThermosiphons",
    .tab_count = 1,
    .tabs = {"Tab 0"},
    .controls = kControls,
};

constexpr FitEntry kFits[] = {{"spreadThermosiphons"}};

constexpr PageSpec kSpec = {.form = &kForm, .fits = kFits};

}  // namespace

frmPlaThermosiphons::frmPlaThermosiphons() : EmbeddedForm(kSpec) {}

PagePtr MakeFrmPlaThermosiphons() { return std::make_shared<frmPlaThermosiphons>(); }

}  // namespace platefin::pages
