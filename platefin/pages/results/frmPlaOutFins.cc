// The fins result page carries no content controls: the host receives a tab control with two
// empty pages, fin geometry (holding only the binding) and fin performance.
#include "platefin/pages/results/frmPlaOutFins.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

constexpr ControlDef kControls[] = {
    {.name = "QELBinding1", .kind = k::kBinding, .tab = 0, .visible = false},
};

constexpr controls::FormDef kForm = {
    .page = "frmPlaOutFins",
    .caption = "Fins",
    .width = 11880,
    .height = 9585,
    .tab_name = "tabPlaOutFins",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 11775,
    .tab_height = 7575,
    .tab_tag = "tabPlaOutFins",
    .tab_count = 2,
    .tabs = {"Fin Geometry", "Fin Performance"},
    .controls = kControls,
};

constexpr ResultPageSpec kSpec = {.page = {.form = &kForm, .fits = {}}};

}  // namespace

frmPlaOutFins::frmPlaOutFins() : ResultPage(kSpec) {}

PagePtr MakeFrmPlaOutFins() { return std::make_shared<frmPlaOutFins>(); }

}  // namespace platefin::pages
