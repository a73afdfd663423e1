// The data of one layer type at a time: Combo1 picks the type ("Layer A", "Layer B", ...), and
// the per-type edits and the layer-element spread show that type's elements.
#include "platefin/pages/input/frmPlaLayerTypes.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

constexpr std::string_view kElementHeadings =
    "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "Combo1",          .kind = k::kCombo,   .left = 240,  .top = 600,  .width = 2055, .height = 315, .caption = "Combo1"},
  {.name = "LayerNumLayers",  .kind = k::kEdit,    .left = 240,  .top = 1100, .width = 3000, .height = 330, .settings = {{"variable", "Layer_NumLayers"},        {"elementinarray", "1"}, {"captionvisibility", "2"}, {"captionwidth", "2000"}}},
  {.name = "LayerFrac",       .kind = k::kEdit,    .left = 240,  .top = 1580, .width = 3000, .height = 330, .settings = {{"variable", "Layer_FracDoubleBanked"}, {"elementinarray", "1"}, {"captionvisibility", "2"}, {"captionwidth", "2000"}}},
  {.name = "LayerNumStreams", .kind = k::kEdit,    .left = 3600, .top = 1100, .width = 3000, .height = 330, .settings = {{"variable", "Layer_NumStreams"},       {"elementinarray", "1"}, {"captionvisibility", "2"}, {"captionwidth", "2000"}}},
  {.name = "LayerGroup",      .kind = k::kEdit,    .left = 3600, .top = 1560, .width = 3000, .height = 330, .settings = {{"variable", "Layer_LayerGroupNo"},     {"elementinarray", "1"}, {"captionvisibility", "2"}, {"captionwidth", "2000"}}},
  {.name = "spreadLayers2",   .kind = k::kSpread,  .left = 120,  .top = 2180, .width = 8055, .height = 4455, .settings = {{"binding", "Layer_ElementType,Layer_ElementNo,Layer_ElementLength,Layer_ElementDistance"}, {"heading", kElementHeadings}, {"captioncolwidth", "500"}, {"datawidth", "2600,1200,1200,1500"}}},
  {.name = "QELBinding1",     .kind = k::kBinding, .visible = false},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaLayerTypes",
    .caption = "frmPlaLayerTypes",
    .width = 8835,
    .height = 7455,
    .tab_name = "tabPlaLayerTypes",
    .tab_left = 120,
    .tab_top = 120,
    .tab_width = 8475,
    .tab_height = 7095,
    .tab_tag = "tabPlaLayerTypes",
    .tab_count = 1,
    .tabs = {"Tab 0"},
    .controls = kControls,
};

constexpr FitEntry kFits[] = {{"spreadLayers2"}};

constexpr PageSpec kSpec = {.form = &kForm, .fits = kFits};

// The group number is kept per layer type like the other three edits, so it follows the
// selection too: left on type 1 it would show, and take edits for, Layer A whatever layer
// type the user picked. It comes last so the other three keep their order.
constexpr controls::LayoutRef kFollowingFields[] = {
    controls::RowOf(kControls, "LayerFrac"),
    controls::RowOf(kControls, "LayerNumLayers"),
    controls::RowOf(kControls, "LayerNumStreams"),
    controls::RowOf(kControls, "LayerGroup"),
};

const std::string kCountScalar = "Exch_NumLayerTypes";

constexpr TypeSelectorDef kSelector = {
    .count_scalar = kCountScalar,
    .prefix = "Layer ",
    .label = TypeLabel::kLetter,
    .combo = controls::RowOf(kControls, "Combo1"),
    .spread = controls::RowOf(kControls, "spreadLayers2"),
    .fields = kFollowingFields,
};

}  // namespace

frmPlaLayerTypes::frmPlaLayerTypes() : TypeSelectorPage(kSpec, kSelector) {}

PagePtr MakeFrmPlaLayerTypes() { return std::make_shared<frmPlaLayerTypes>(); }

}  // namespace platefin::pages
