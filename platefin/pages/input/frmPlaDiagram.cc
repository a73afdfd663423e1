// The input diagram: one diagram control that draws from the host data.
#include "platefin/pages/input/frmPlaDiagram.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "PlateFinDiagram1", .kind = k::kPlateFinDiagram, .tab = 0, .left = 120, .top = 360, .width = 4095, .height = 3855, .settings = {{"drawingname", "PlateFin_Input_Diagram"}}},
  {.name = "QELBinding1",      .kind = k::kBinding,         .tab = 0, .visible = false},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaDiagram",
    .caption = "frmPlaDiagram",
    .width = 5775,
    .height = 5655,
    .tab_name = "tabPlaDiagram",
    .tab_left = 120,
    .tab_top = 120,
    .tab_width = 5415,
    .tab_height = 5295,
    .tab_tag = "tabPlaDiagram",
    .tab_count = 1,
    .tabs = {"Tab 0"},
    .controls = kControls,
};

// The diagram is the only visible control, so it is the one to fit. As designed it ends at 120 +
// 4095 = 4215 across, well short of the tab_width of 5415.
constexpr FitEntry kFits[] = {{"PlateFinDiagram1"}};

constexpr PageSpec kSpec = {.form = &kForm, .fits = kFits};

}  // namespace

// No drawing code belongs here: the control finds its picture through the drawingname setting in
// kControls, so a different diagram means a different setting, not an override.
frmPlaDiagram::frmPlaDiagram() : EmbeddedForm(kSpec) {}

PagePtr MakeFrmPlaDiagram() { return std::make_shared<frmPlaDiagram>(); }

}  // namespace platefin::pages
