// The input summary page carries no content controls: only the binding, so the host receives
// a tab control with one empty page.
#include "platefin/pages/results/frmPlaOutInpSum.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

constexpr ControlDef kControls[] = {
    {.name = "QELBinding1", .kind = k::kBinding, .tab = 0, .visible = false},
};

constexpr controls::FormDef kForm = {
    .page = "frmPlaOutInpSum",
    .caption = "Form1",
    .width = 8340,
    .height = 8475,
    .tab_name = "tabPlaOutInpSum",
    .tab_left = 120,
    .tab_top = 240,
    .tab_width = 11655,
    .tab_height = 8295,
    .tab_tag = "tabPlaOutInpSum",
    .tab_count = 1,
    .tabs = {"Tab 0"},
    .controls = kControls,
};

constexpr ResultPageSpec kSpec = {.page = {.form = &kForm, .fits = {}}};

}  // namespace

frmPlaOutInpSum::frmPlaOutInpSum() : ResultPage(kSpec) {}

PagePtr MakeFrmPlaOutInpSum() { return std::make_shared<frmPlaOutInpSum>(); }

}  // namespace platefin::pages
