// The geometry of the designed or rated exchanger, with the layer elements of the layer type
// chosen in the set list.
#include "platefin/pages/results/frmPlaOutExchanger.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// From stream 16 on the headings begin with a blank, as stored.
constexpr std::string_view kStreamHeadings =
    "Stream 1,Stream 2,Stream 3,Stream 4,Stream 5,Stream 6,Stream 7,Stream 8,Stream 9,Stream 10,"
    "Stream 11,Stream 12,Stream 13,Stream 14,Stream 15, Stream 16, Stream 17, Stream 18,"
    " Stream 19, Stream 20";
// The list holds twenty names while the fin grid has a datasize of 5, so the two numbers are not
// tied to each other.
constexpr std::string_view kFinHeadings =
    "Fin 1,Fin 2,Fin 3,Fin 4,Fin 5,Fin 6,Fin 7,Fin 8,Fin 9,Fin 10,Fin 11,Fin 12,Fin 13,Fin 14,"
    "Fin 15,Fin 16,Fin 17,Fin 18,Fin 19,Fin 20";

// Twenty variables for a grid with a datasize of 1 and no heading list.
constexpr std::string_view kOverallBinding =
    "Exch_NumParallel,Exch_NumPerUnit,Exch_NumLayers,Exch_Orientation,Exch_CoreLength,"
    "Exch_CoreWidth,Exch_StackHeight,Exch_NumXpasses,Exch_NumLayerGroups,Exch_LengthEndA,"
    "Exch_LengthHeatTransfer,Exch_LengthEndB,Exch_EffectiveWidth,Exch_SideBarWidth,"
    "Exch_PartingSheetThickness,Exch_CapSheetThickness,Exch_Metal,Exch_WeightEmpty,"
    "Exch_WeightFullWater,Exch_WeightOperating";
// Mixes four prefixes: stream specification, stream geometry, and the inlet and outlet
// distributors. The DistIn_ and DistOut_ names also appear in the bindings of
// frmPlaOutDistributorsHeaders, so a variable that is renamed has to be changed on both pages.
constexpr std::string_view kStreamBinding =
    "StrSpec_StreamType,StrSpec_FlowDirection,StrGeom_NumLayers,StrGeom_SurfaceArea,"
    "StrGeom_LengthBefore,StrGeom_LengthDistA,StrGeom_LengthMainFin,StrGeom_LengthDistB,"
    "StrGeom_LengthAfter,DistIn_Type,DistOut_Type,DistIn_HeaderLocation,DistOut_HeaderLocation,"
    "StrGeom_Redistributed,StrGeom_FinCodeNo,StrGeom_FinType,StrGeom_FinHeight,"
    "StrGeom_FinThickness,StrGeom_FinFrequency,StrGeom_Volume";
// The names are text that has to match the host's variables exactly, so keep the spelling as it
// stands, even where two similar names are shortened differently.
constexpr std::string_view kFinBinding =
    "Fin_CodeNo,Fin_Used,Fin_Type,Fin_Height,Fin_Thickness,Fin_Frequency,Fin_Porosity,"
    "Fin_SerrationLength,Fin_ChannelAspectRatio,Fin_BlockageFraction,Fin_HydraulicDiameter,"
    "Fin_FlowAreaPerUnitWidth,Fin_PrimaryPerimrPerUnitWidth,Fin_SecondaryPerimPerUnitWidth";
// Four names, as many as the widths in the grid's datawidth, "2600,1200,1200,1500". When a name is
// added or removed, adjust that list as well.
constexpr std::string_view kLayerElementsBinding =
    "Layer_ElementType,Layer_ElementNo,Layer_ElementLength,Layer_ElementDistance";

// Seven controls on the last tab page name this frame as their container. The frame's own entry
// spells the name out again, so both texts must stay equal.
constexpr std::string_view kLayerFrame = "fraLayerElements";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELBinding1",                  .kind = k::kBinding,    .tab = 0,                        .visible = false},
  {.name = "grdOverallGeometry",           .kind = k::kResultGrid, .tab = 0,                        .left = 120,  .top = 480,  .width = 9375, .height = 5535,  .settings = {{"binding", kOverallBinding}, {"datatype", "1"}, {"captionrowheight", "250"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datawidth", "4000"}, {"datasize", "1"}}},
  {.name = "grdStreamGeometry",            .kind = k::kResultGrid, .tab = 1,                        .left = 120,  .top = 480,  .width = 9495, .height = 5655,  .settings = {{"heading", kStreamHeadings}, {"binding", kStreamBinding}, {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datawidth", "1000"}, {"datasize", "20"}}},
  {.name = "grdFinGeometry",               .kind = k::kResultGrid, .tab = 2,                        .left = 120,  .top = 480,  .width = 9375, .height = 4335,  .settings = {{"heading", kFinHeadings}, {"binding", kFinBinding}, {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datasize", "5"}}},
  {.name = "fraLayerElements",             .kind = k::kFrame,      .tab = 3,                        .left = 120,  .top = 480,  .width = 9135, .height = 11055, .settings = {{"borderstyle", "0"}}},
  {.name = "Combo1",                       .kind = k::kCombo,      .tab = 3, .frame = kLayerFrame,  .left = 120,  .top = 120,  .width = 1815, .height = 315, .caption = "Combo1"},
  {.name = "Label3",                       .kind = k::kLabel,      .tab = 3, .frame = kLayerFrame,  .left = 120,  .top = 120,  .width = 1695, .height = 255},
  {.name = "Label1",                       .kind = k::kLabel,      .tab = 3, .frame = kLayerFrame,  .left = 120,  .top = 600,  .width = 1455, .height = 375,   .caption = "Number of layers"},
  {.name = "BLabelLayer_NumLayers",        .kind = k::kBLabel,     .tab = 3, .frame = kLayerFrame,  .left = 1680, .top = 600,  .width = 1815, .height = 375,   .settings = {{"variable", "Layer_NumLayers"}}},
  {.name = "Label2",                       .kind = k::kLabel,      .tab = 3, .frame = kLayerFrame,  .left = 3480, .top = 600,  .width = 1815, .height = 255,   .caption = "Fraction double banked"},
  {.name = "BLabelLayer_FracDoubleBanked", .kind = k::kBLabel,     .tab = 3, .frame = kLayerFrame,  .left = 5400, .top = 600,  .width = 2655, .height = 375,   .settings = {{"variable", "Layer_FracDoubleBanked"}}},
  {.name = "grdlayerelements",             .kind = k::kResultGrid, .tab = 3, .frame = kLayerFrame,  .left = 120,  .top = 1080, .width = 8055, .height = 9255,  .settings = {{"binding", kLayerElementsBinding}, {"autonumbering", "True"}, {"datawidth", "2600,1200,1200,1500"}, {"datasize", "5"}, {"allowdatahiding", "True"}}},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaOutExchanger",
    .caption = "Exchanger",
    .width = 9330,
    .height = 6810,
    .tab_name = "tabPlaOutExchanger",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 11500,
    .tab_height = 9500,
    .tab_tag = "tabPlaOutExchanger",
    .tab_count = 4,
    .tabs = {"Overall Geometry", "Stream Geometry", "Fin Geometry", "Tab 3"},
    .controls = kControls,
};

// One grid from each tab page. The frame, the combo, the labels and the bound labels are not
// listed, so only the grids are registered to follow a resize.
constexpr FitEntry kFits[] = {
    FitIn(kControls, "grdOverallGeometry"),
    FitIn(kControls, "grdStreamGeometry"),
    FitIn(kControls, "grdFinGeometry"),
    FitIn(kControls, "grdlayerelements"),
};

// Pairs the combo with Label3, which sits at the same left 120 and top 120 inside the frame and
// has no caption of its own in kControls. OnCombo1Click hands the same label on as the caption
// that follows the selection.
constexpr CaptionCopy kCaptionCopies[] = {CaptionCopyIn(kControls, "Combo1", "Label3")};

// The set list named here has to be the combo that WireEvents connects. Otherwise the host would
// step through one list while the grid and labels follow another.
constexpr ResultPageSpec kSpec = {
    .page = {.form = &kForm, .fits = kFits},
    .next_set_list = "Combo1",
    .caption_copies = kCaptionCopies,
};

}  // namespace

// The pointers in parts_ are still null after construction; WireEvents fills them in.
frmPlaOutExchanger::frmPlaOutExchanger() : ResultPage(kSpec) {}

// Reaches the list through parts() and not parts_, because parts() calls EnsureLoaded first.
// Reading parts_ before WireEvents has run would dereference a null pointer.
void frmPlaOutExchanger::PreparePage() {
  // The source passed here decides which layer types are listed. One taken from the input could
  // offer types that the results do not have.
  FillSetList(*parts().list, App(), kLayerTypesFromResultScalars);
}

// Looks each control up by its name in kControls and takes the one at that position in the tree;
// Combo1, for example, is the sixth entry. This relies on the tree having been built from the same
// table. The class asked for has to suit the entry's kind: ComboList for kCombo, Grid for
// kResultGrid, BoundField for kBLabel, Label for kLabel.
void frmPlaOutExchanger::WireEvents() {
  controls::ControlTree& tree = Tree();
  // Replaces the whole struct at once, so a field left out here would go back to null. The
  // pointers do not own the controls and are valid only as long as the tree keeps them.
  parts_ = Parts{
      .list = &ControlAt<controls::ComboList>(tree, PositionIn(kControls, "Combo1")),
      .grid = &ControlAt<controls::Grid>(tree, PositionIn(kControls, "grdlayerelements")),
      .labels = {&ControlAt<controls::BoundField>(tree,
                                                  PositionIn(kControls, "BLabelLayer_NumLayers")),
                 &ControlAt<controls::BoundField>(
                     tree, PositionIn(kControls, "BLabelLayer_FracDoubleBanked"))},
      .caption = &ControlAt<controls::Label>(tree, PositionIn(kControls, "Label3")),
  };
  // Uses parts_ directly, since this is the method that fills it. The handler captures a plain
  // this pointer: it does not keep the page alive and may run only while the page exists.
  parts_.list->OnClick = [this] { OnCombo1Click(); };
}

// Runs when the list reports a click, and brings the grid, the two bound labels and the caption to
// the chosen layer type in one call, so that they show the same set.
void frmPlaOutExchanger::OnCombo1Click() {
  const Parts& p = parts();
  // The labels go over as the array from Parts, number of layers first. Changing their order in
  // WireEvents changes it here too.
  FollowSetSelection(*p.list, {.grid = p.grid, .labels = p.labels, .caption = p.caption}, app());
}

// Creates the page without loading it; the list is filled later, by PreparePage.
PagePtr MakeFrmPlaOutExchanger() { return std::make_shared<frmPlaOutExchanger>(); }

}  // namespace platefin::pages
