// The diagnostics page carries no content controls: only the binding, so the host receives a
// tab control with one empty page.
#include "platefin/pages/results/frmPlaOutDiagnostics.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

constexpr ControlDef kControls[] = {
    {.name = "QELBinding1", .kind = k::kBinding, .tab = 0, .visible = false},
};

constexpr controls::FormDef kForm = {
    .page = "frmPlaOutDiagnostics",
    .caption = "Form1",
    .width = 5580,
    .height = 4155,
    .tab_name = "tabPlaOutDiagnostics",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 11655,
    .tab_height = 10095,
    .tab_tag = "tabPlaOutDiagnostics",
    .tab_count = 1,
    .tabs = {"Tab 0"},
    .controls = kControls,
};

constexpr ResultPageSpec kSpec = {.page = {.form = &kForm, .fits = {}}};

}  // namespace

frmPlaOutDiagnostics::frmPlaOutDiagnostics() : ResultPage(kSpec) {}

PagePtr MakeFrmPlaOutDiagnostics() { return std::make_shared<frmPlaOutDiagnostics>(); }

}  // namespace platefin::pages
