// The geometry of every fin type: one spread with the fin variables in rows and one column per
// fin. Resize also fits the spread.
#include "platefin/pages/input/frmPlaFins.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

constexpr std::string_view kFinHeadings =
    "Fin 1,Fin 2,Fin 3,Fin 4,Fin 5,Fin 6,Fin 7,Fin 8,Fin 9,Fin 10,Fin 11,Fin 12,Fin 13,Fin 14,"
    "Fin 15,Fin 16,Fin 17,Fin 18,Fin 19,Fin 20";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "spreadFins1", .kind = k::kSpread,  .left = 120, .top = 600, .width = 6975, .height = 4095, .settings = {{"binding", "Fin_CodeNo,Fin_Used,Fin_Type,Fin_Height,Fin_Thickness,Fin_Frequency,Fin_Porosity,Fin_SerrationLength"}, {"heading", kFinHeadings}, {"captionrowheight", "300"}, {"captioncolwidth", "1800"}, {"dataorientation", "1"}, {"datawidth", "1100"}, {"uomwidth", "700"}}},
  {.name = "QELBinding1", .kind = k::kBinding, .visible = false},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaFins",
    .caption = "frmPlaFins",
    .width = 7995,
    .height = 7575,
    .tab_name = "tabPlaFins",
    .tab_left = 120,
    .tab_top = 240,
    .tab_width = 7635,
    .tab_height = 7095,
    .tab_tag = "tabPlaFins",
    .tab_count = 1,
    .tabs = {"Tab 0"},
    .controls = kControls,
};

constexpr FitEntry kFits[] = {{"spreadFins1"}};

constexpr PageSpec kSpec = {.form = &kForm, .fits = kFits};

}  // namespace

frmPlaFins::frmPlaFins() : EmbeddedForm(kSpec) {}

PagePtr MakeFrmPlaFins() { return std::make_shared<frmPlaFins>(); }

}  // namespace platefin::pages
