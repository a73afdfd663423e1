// The overall geometry of the exchanger core, its layer arrangement and the kettle data.
// The page only binds controls: an empty preparation step, no events.
#include "platefin/pages/input/frmPlaGeneral.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// Column headings for the spread QELSpread1 index 0, whose two bound variables form the rows. The
// compiler joins the two literals into one list of 21 entries, Layer A to Layer U, and the comma
// alone separates entries: the one that closes the first literal keeps "Layer K" and "Layer L"
// apart, and without it they would merge into "Layer KLayer L" and shift each later heading one
// column to the left. The wording matches the choices on frmPlaLayerTypes, which puts the prefix
// "Layer " before a letter, so rename both together or the user sees two names for one layer type.
constexpr std::string_view kLayerHeadings =
    "Layer A,Layer B,Layer C,Layer D,Layer E,Layer F,Layer G,Layer H,Layer I,Layer J,Layer K,"
    "Layer L,Layer M,Layer N,Layer O,Layer P,Layer Q,Layer R,Layer S,Layer T,Layer U";

// clang-format off
constexpr ControlDef kControls[] = {
  // name             index kind          tab  left  top   width height
  {.name = "QELEdit1",     .index = 0, .kind = k::kEdit,     .tab = 0, .left = 240, .top = 600,  .width = 4500, .height = 330, .settings = {{"variable", "Exch_NumParallel"},           {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELEdit1",     .index = 1, .kind = k::kEdit,     .tab = 0, .left = 240, .top = 1080, .width = 4500, .height = 330, .settings = {{"variable", "Exch_NumPerUnit"},            {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELComboBox1", .index = 1, .kind = k::kComboBox, .tab = 0, .left = 240, .top = 1560, .width = 4500, .height = 330, .settings = {{"variable", "Exch_Orientation"},           {"captionwidth", "1500"}, {"captionvisibility", "2"}}},
  {.name = "QELComboBox1", .index = 0, .kind = k::kComboBox, .tab = 0, .left = 240, .top = 1920, .width = 4500, .height = 330, .settings = {{"variable", "Exch_Metal"},                 {"captionwidth", "1500"}, {"captionvisibility", "2"}}},
  {.name = "QELPQEdit1",   .index = 0, .kind = k::kPQEdit,   .tab = 0, .left = 240, .top = 2400, .width = 5300, .height = 330, .settings = {{"variable", "Exch_CoreLength"},            {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELPQEdit1",   .index = 1, .kind = k::kPQEdit,   .tab = 0, .left = 240, .top = 2760, .width = 5300, .height = 330, .settings = {{"variable", "Exch_CoreWidth"},             {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELPQEdit1",   .index = 2, .kind = k::kPQEdit,   .tab = 0, .left = 240, .top = 3120, .width = 5300, .height = 330, .settings = {{"variable", "Exch_StackHeight"},           {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELPQEdit1",   .index = 3, .kind = k::kPQEdit,   .tab = 0, .left = 240, .top = 3480, .width = 5300, .height = 330, .settings = {{"variable", "Exch_SideBarWidth"},          {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELPQEdit1",   .index = 4, .kind = k::kPQEdit,   .tab = 0, .left = 240, .top = 3840, .width = 5300, .height = 330, .settings = {{"variable", "Exch_EffectiveWidth"},        {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELPQEdit1",   .index = 5, .kind = k::kPQEdit,   .tab = 0, .left = 240, .top = 4200, .width = 5300, .height = 330, .settings = {{"variable", "Exch_PartingSheetThickness"}, {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELPQEdit1",   .index = 6, .kind = k::kPQEdit,   .tab = 0, .left = 240, .top = 4560, .width = 5300, .height = 330, .settings = {{"variable", "Exch_CapSheetThickness"},     {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELEdit1",     .index = 2, .kind = k::kEdit,     .tab = 0, .left = 240, .top = 5040, .width = 4500, .height = 330, .settings = {{"variable", "Exch_NumXpasses"},            {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELEdit1",     .index = 4, .kind = k::kEdit,     .tab = 0, .left = 240, .top = 5460, .width = 4500, .height = 330, .settings = {{"variable", "Exch_NumLayerGroups"},        {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELBinding1",              .kind = k::kBinding,  .tab = 0, .visible = false},
  {.name = "QELSpread1",   .index = 1, .kind = k::kSpread,   .tab = 1, .left = 120, .top = 600,  .width = 6855, .height = 3615, .settings = {{"binding", "Exch_LayerPattern"}, {"autonumbering", "True"}, {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"datawidth", "7000"}}},
  {.name = "QELComboBox1", .index = 2, .kind = k::kComboBox, .tab = 1, .left = 120, .top = 4320, .width = 6105, .height = 330,  .settings = {{"variable", "Exch_MirrorPattern"}, {"captionwidth", "2800"}, {"captionvisibility", "2"}}},
  {.name = "QELSpread1",   .index = 0, .kind = k::kSpread,   .tab = 1, .left = 120, .top = 4920, .width = 6855, .height = 1275, .settings = {{"binding", "Layer_NumLayers,Layer_FracDoubleBanked"}, {"heading", kLayerHeadings}, {"captionrowheight", "300"}, {"captioncolwidth", "2000"}, {"dataorientation", "1"}, {"datawidth", "1000"}}},
  {.name = "QELPQEdit1",   .index = 7, .kind = k::kPQEdit,   .tab = 2, .left = 240, .top = 600,  .width = 5295, .height = 330, .settings = {{"variable", "PFkettle_IntDiameter"},  {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELPQEdit1",   .index = 8, .kind = k::kPQEdit,   .tab = 2, .left = 240, .top = 1080, .width = 5295, .height = 330, .settings = {{"variable", "PFkettle_ExchHeight"},   {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELPQEdit1",   .index = 9, .kind = k::kPQEdit,   .tab = 2, .left = 240, .top = 1560, .width = 5295, .height = 330, .settings = {{"variable", "PFkettle_LiquidHeight"}, {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "QELEdit1",     .index = 3, .kind = k::kEdit,     .tab = 2, .left = 240, .top = 2040, .width = 4500, .height = 330, .settings = {{"variable", "PFkettle_NumNozzles"},   {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaGeneral",
    .caption = "frmPlaGeneral",
    .width = 8175,
    .height = 7215,
    .tab_name = "tabPlaGeneral",
    .tab_left = 120,
    .tab_top = 120,
    .tab_width = 7815,
    .tab_height = 6855,
    .tab_tag = "tabPlaGeneral",
    .tab_count = 3,
    .tabs = {"Tab 0", "Tab 1", "Tab 2"},
    .controls = kControls,
};

// The layer-pattern spread keeps its designed size; only the layers-per-type spread follows.
constexpr FitEntry kFits[] = {{"QELSpread1", 0}};

// Joins the control table with the resize list. The 0 in kFits is the control's index, not its
// position in kControls, where the row with index 1 comes first. Both spreads are called
// QELSpread1, so the index alone tells them apart: 0 is the one at top 4920, and 1 would pick the
// layer pattern instead. That one has little room to grow, since it ends at 600 + 3615 = 4215 and
// the combo box below it starts at 4320. The spec points at kForm, which must therefore stay at
// namespace scope and outlive the pages built from it.
constexpr PageSpec kSpec = {.form = &kForm, .fits = kFits};

}  // namespace

// Hands the base the whole description of the page, so a new field needs a row in kControls and no
// code here. Each instance is built from the same constants, which hold the layout only; anything
// that differs between two open pages has to live in the object. The constants are fixed at
// compile time, so they are ready even if a page is created while other statics are still being
// set up.
frmPlaGeneral::frmPlaGeneral() : EmbeddedForm(kSpec) {}

// Makes a new page on each call and keeps no reference to it, so the caller's pointer is the first
// owner and the page goes away with the last copy. A null PagePtr is what the factories in
// not_built.cc return for a page the build does not carry; here a failed construction shows up as
// an exception instead, never as null.
PagePtr MakeFrmPlaGeneral() { return std::make_shared<frmPlaGeneral>(); }

}  // namespace platefin::pages
