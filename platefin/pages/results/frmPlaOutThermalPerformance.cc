// The thermal results of the case. Two tab pages are hidden while the page is prepared:
// "Streams with Draw-off" always, "ZigZag Diagram" when there are no zigzag points. The
// decision is taken once; the page does not watch the zigzag points afterwards.
#include "platefin/pages/results/frmPlaOutThermalPerformance.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// Zero-based positions in kForm.tabs, the same numbering as the .tab field of the control rows:
// entry 3 is "Streams with Draw-off" and entry 6 is "ZigZag Diagram". Inserting or reordering a
// tab title means changing these two constants and the rows' .tab values with it.
constexpr int kDrawOffTab = 3;
constexpr int kZigzagTab = 6;

// The pieces are adjacent literals that the compiler joins into one comma-separated list, so each
// piece but the last has to end in its comma; without it two names would run together, as in
// Strm_LayerHeatLoadStrm_InletTemperature.
constexpr std::string_view kStreamsBinding =
    "Strm_StreamNo,Strm_FlowDirection,Strm_FlowRate,Strm_HeatLoad,Strm_LayerHeatLoad,"
    "Strm_InletTemperature,Strm_OutletTemperature,Strm_BubblePoint,Strm_DewPoint,"
    "Strm_InletMassQuality,Strm_OutletMassQuality,Strm_InletSpEnthalpy,Strm_OutletSpEnthalpy,"
    "Strm_FoulingResistance,Strm_DeltaTmin,Strm_DeltaTmean,Strm_MeanHTC,Strm_MeanFinEfficiency";
// Five variables without a stream number, then one temperature for each of the streams 1 to 20, 25
// names in all. PlateFinTempPlots1 is given the stem StreamPoint_Temperature_Str as its
// plotyvariable, so a renamed stem has to change in both places.
constexpr std::string_view kTemperatureDetailsBinding =
    "Point_PointNumber,Point_DistanceFromA,Point_HeatLoad,Point_HeatLoadFraction,WallTemp_Mean,"
    "StreamPoint_Temperature_Str1,StreamPoint_Temperature_Str2,StreamPoint_Temperature_Str3,"
    "StreamPoint_Temperature_Str4,StreamPoint_Temperature_Str5,StreamPoint_Temperature_Str6,"
    "StreamPoint_Temperature_Str7,StreamPoint_Temperature_Str8,StreamPoint_Temperature_Str9,"
    "StreamPoint_Temperature_Str10,StreamPoint_Temperature_Str11,StreamPoint_Temperature_Str12,"
    "StreamPoint_Temperature_Str13,StreamPoint_Temperature_Str14,StreamPoint_Temperature_Str15,"
    "StreamPoint_Temperature_Str16,StreamPoint_Temperature_Str17,StreamPoint_Temperature_Str18,"
    "StreamPoint_Temperature_Str19,StreamPoint_Temperature_Str20";
// Three names, matched by the three widths in grdFinPerformance's datawidth, "1700,1700,1700";
// keep both counts equal when a name is added.
constexpr std::string_view kFinPerformanceBinding =
    "Fin_ReynoldsNo,Fin_FrictionFactor,Fin_ColburnJ";
constexpr std::string_view kSplitBinding = "LayerQ_SplitDistanceFromA,LayerQ_SplitPointNumber";
// Twenty-one headings, A to U, for grdbWallHeat2. The thirteen names that grid binds are three
// without a Sec number and then Sec1 to Sec10, so headings and names are not paired one to one.
constexpr std::string_view kLayerHeadings =
    "Layer A,Layer B,Layer C,Layer D,Layer E,Layer F,Layer G,Layer H,Layer I,Layer J,Layer K,"
    "Layer L,Layer M,Layer N,Layer O,Layer P,Layer Q,Layer R,Layer S,Layer T,Layer U";
constexpr std::string_view kLayerHeatBinding =
    "LayerQ_AllLayers,Layer_NumLayers,LayerQ_PerLayer,LayerQ_PerLayerSec1,LayerQ_PerLayerSec2,"
    "LayerQ_PerLayerSec3,LayerQ_PerLayerSec4,LayerQ_PerLayerSec5,LayerQ_PerLayerSec6,"
    "LayerQ_PerLayerSec7,LayerQ_PerLayerSec8,LayerQ_PerLayerSec9,LayerQ_PerLayerSec10";

// The .frame value of the rows that lie inside the frame. It has to equal the name of the frame's
// own row, which spells the text out again in kControls, so rename both together.
constexpr std::string_view kFinFrame = "fraFinPerformance";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELBinding1",         .kind = k::kBinding,            .tab = 0,                       .visible = false},
  {.name = "grdStreams",          .kind = k::kResultGrid,         .tab = 0,                       .left = 120,  .top = 480,  .width = 9735,  .height = 5055, .settings = {{"binding", kStreamsBinding}, {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datawidth", "1000"}, {"datasize", "5"}}},
  {.name = "grdMainDistributors", .kind = k::kResultGrid,         .tab = 1,                       .left = 120,  .top = 480,  .width = 9975,  .height = 8655, .settings = {{"binding", kTemperatureDetailsBinding}, {"captionrowheight", "1000"}, {"datawidth", "700,"}, {"datasize", "5"}, {"allowdatahiding", "True"}}},
  {.name = "PlateFinTempPlots1",  .kind = k::kPlateFinTempPlots,  .tab = 2,                       .left = 120,  .top = 360,  .width = 6615,  .height = 3375, .settings = {{"plotxvariable", "Point_DistanceFromA"}, {"plotyvariable", "StreamPoint_Temperature_Str"}, {"plotwallvariable", "WallTemp_Mean"}}},
  {.name = "fraFinPerformance",   .kind = k::kFrame,              .tab = 4,                       .left = 120,  .top = 360,  .width = 8895,  .height = 9015, .settings = {{"borderstyle", "0"}}},
  {.name = "Combo1",              .kind = k::kCombo,              .tab = 4, .frame = kFinFrame,   .left = 120,  .top = 120,  .width = 2055,  .height = 315, .caption = "Combo1"},
  {.name = "Label6",              .kind = k::kLabel,              .tab = 4, .frame = kFinFrame,   .left = 120,  .top = 240,  .width = 1575,  .height = 255},
  {.name = "Label1",              .kind = k::kLabel,              .tab = 4, .frame = kFinFrame,   .left = 120,  .top = 840,  .width = 1815,  .height = 255,  .caption = "Fin/code bank number"},
  {.name = "FinCode",             .kind = k::kBLabel,             .tab = 4, .frame = kFinFrame,   .left = 2160, .top = 840,  .width = 495,   .height = 255,  .settings = {{"variable", "Fin_CodeNo"}}},
  {.name = "Label2",              .kind = k::kLabel,              .tab = 4, .frame = kFinFrame,   .left = 5280, .top = 840,  .width = 1815,  .height = 255,  .caption = "Fin used in exchanger"},
  {.name = "FinUsed",             .kind = k::kBLabel,             .tab = 4, .frame = kFinFrame,   .left = 7320, .top = 840,  .width = 825,   .height = 255,  .settings = {{"variable", "Fin_Used"}}},
  {.name = "Label3",              .kind = k::kLabel,              .tab = 4, .frame = kFinFrame,   .left = 120,  .top = 1320, .width = 975,   .height = 255,  .caption = "Fin type"},
  {.name = "FinType",             .kind = k::kBLabel,             .tab = 4, .frame = kFinFrame,   .left = 1440, .top = 1320, .width = 1215,  .height = 255,  .settings = {{"variable", "Fin_Type"}}},
  {.name = "Label4",              .kind = k::kLabel,              .tab = 4, .frame = kFinFrame,   .left = 3240, .top = 1320, .width = 1215,  .height = 375,  .caption = "Prandtl number correction to Cj"},
  {.name = "FinPrCorrection",     .kind = k::kBLabel,             .tab = 4, .frame = kFinFrame,   .left = 4800, .top = 1320, .width = 495,   .height = 255,  .settings = {{"variable", "Fin_PrCorrection"}}},
  {.name = "Label5",              .kind = k::kLabel,              .tab = 4, .frame = kFinFrame,   .left = 5640, .top = 1320, .width = 1575,  .height = 255,  .caption = "Re-f-Cj for hardway"},
  {.name = "FinHardway",          .kind = k::kBLabel,             .tab = 4, .frame = kFinFrame,   .left = 7320, .top = 1320, .width = 855,   .height = 255,  .settings = {{"variable", "Fin_HardwayReFCJ"}}},
  {.name = "grdFinPerformance",   .kind = k::kResultGrid,         .tab = 4, .frame = kFinFrame,   .left = 120,  .top = 1935, .width = 6015,  .height = 5400, .settings = {{"binding", kFinPerformanceBinding}, {"autonumbering", "True"}, {"captionrowheight", "300"}, {"captioncolwidth", "1000"}, {"datawidth", "1700,1700,1700"}, {"datasize", "5"}}},
  {.name = "grdbWallHeat3",       .kind = k::kResultGrid,         .tab = 5,                       .left = 120,  .top = 480,  .width = 10695, .height = 855,  .settings = {{"binding", kSplitBinding}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datasize", "5"}}},
  {.name = "grdbWallHeat2",       .kind = k::kResultGrid,         .tab = 5,                       .left = 120,  .top = 1440, .width = 18255, .height = 3975, .settings = {{"heading", kLayerHeadings}, {"binding", kLayerHeatBinding}, {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datasize", "20"}}},
  {.name = "PlateFinZigzag1",     .kind = k::kPlateFinZigzag,     .tab = 6,                       .left = 120,  .top = 360,  .width = 6375,  .height = 3495, .settings = {{"numberofzigzagpoints", "ZigZag_NumPoint"}, {"numberofdetailedzigzags", "Zigzag_NumDetail"}, {"zigzagdetails", "ZigZag_Detail"}, {"zigzagmain", "ZigZag_Main"}}},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaOutThermalPerformance",
    .caption = "Thermal Performance",
    .width = 11025,
    .height = 10125,
    .tab_name = "tabPlaOutThermalPerformance",
    .tab_left = 120,
    .tab_top = 0,
    .tab_width = 11500,
    .tab_height = 9500,
    .tab_tag = "tabPlaOutThermalPerformance",
    .tab_count = 7,
    .tabs = {"Streams", "Temperature Details", "Temperature Graphs", "Streams with Draw-off",
             "Fin Performance", "Layer Heat Loads", "ZigZag Diagram"},
    .controls = kControls,
};

// The two grids of the "Layer Heat Loads" tab lie one above the other, hence the strip rule for
// grdbWallHeat3: it ends at 480 + 855 = 1335, just above the top of grdbWallHeat2 at 1440, and
// would cover that grid if its height followed the page.
constexpr FitEntry kFits[] = {
    FitIn(kControls, "grdStreams"),
    FitIn(kControls, "grdMainDistributors"),
    FitIn(kControls, "grdFinPerformance"),
    FitIn(kControls, "PlateFinTempPlots1", FitRule::kPlot),
    FitIn(kControls, "PlateFinZigzag1", FitRule::kPlot),
    FitIn(kControls, "grdbWallHeat2"),
    FitIn(kControls, "grdbWallHeat3", FitRule::kStrip),
};

// The copy runs at load, before PreparePage fills the list, so Label6 first takes whatever text
// Combo1 starts with. Later captions come through OnCombo1Click.
constexpr CaptionCopy kCaptionCopies[] = {CaptionCopyIn(kControls, "Combo1", "Label6")};

// Naming a next_set_list is what makes HasNextSet() true for this page. Unlike the names passed
// through PositionIn, this one is a plain text looked up when NextSet runs, so a misspelling would
// not fail the build.
constexpr ResultPageSpec kSpec = {
    .page = {.form = &kForm, .fits = kFits},
    .next_set_list = "Combo1",
    .caption_copies = kCaptionCopies,
};

}  // namespace

frmPlaOutThermalPerformance::frmPlaOutThermalPerformance() : ResultPage(kSpec) {}

// Both steps reach the controls through parts(), which loads the page first if that has not
// happened yet; the pointers in parts_ are null until WireEvents has run.
void frmPlaOutThermalPerformance::PreparePage() {
  HideTabPages();
  // The click handler is already in place here, so a selection made during the fill would reach
  // OnCombo1Click with its followers known.
  FillSetList(*parts().list, App(), kFinTypes);
}

// Pages are only hidden here, never shown again. The second call counts on the index 6 still
// meaning the zigzag page after page 3 is hidden, since both are positions in the full list of
// titles.
void frmPlaOutThermalPerformance::HideTabPages() {
  controls::TabControl& tabs = *parts().tabs;
  tabs.SetTabVisible(kDrawOffTab, false);
  if (ZigzagPointCount() == 0) tabs.SetTabVisible(kZigzagTab, false);
}

// The number of zigzag points of the results; a case without the scalar has none, and a text
// that is not a number counts as none.
int16_t frmPlaOutThermalPerformance::ZigzagPointCount() {
  // Item gives an empty reference for a name the results do not hold, so it has to be tested
  // before ValueText is called.
  auto scalar = App().ResultScalars()->Item("Zigzag_NumPoint");
  if (!scalar) return 0;
  const Variant text(scalar->ValueText());
  // The numeric test comes before the conversion: "12" gives 12, while "abc" gives 0 and so hides
  // the zigzag tab. The typed zero keeps both arms int16_t instead of widening the result to int.
  return text.IsNumeric() ? text.ToInt16() : int16_t{0};
}

// Finds the controls once for the life of the page. The tree owns them and parts_ only borrows, so
// these pointers must not outlive the tree or be deleted here.
void frmPlaOutThermalPerformance::WireEvents() {
  controls::ControlTree& tree = Tree();
  // The positions are worked out while compiling, so a misspelled control name fails the build,
  // whereas a wrong class throws kNotFound at run time. In that case the assignment does not
  // happen and parts_ stays as it was. The labels stand in the order the followers expect, which
  // differs from their order in kControls, so do not sort them by layout.
  parts_ = Parts{
      .tabs = &tree.tab_control(),
      .list = &ControlAt<controls::ComboList>(tree, PositionIn(kControls, "Combo1")),
      .grid = &ControlAt<controls::Grid>(tree, PositionIn(kControls, "grdFinPerformance")),
      .labels = {&ControlAt<controls::BoundField>(tree, PositionIn(kControls, "FinCode")),
                 &ControlAt<controls::BoundField>(tree, PositionIn(kControls, "FinHardway")),
                 &ControlAt<controls::BoundField>(tree, PositionIn(kControls, "FinPrCorrection")),
                 &ControlAt<controls::BoundField>(tree, PositionIn(kControls, "FinType")),
                 &ControlAt<controls::BoundField>(tree, PositionIn(kControls, "FinUsed"))},
      .caption = &ControlAt<controls::Label>(tree, PositionIn(kControls, "Label6")),
  };
  // The handler keeps the raw page pointer, so it may only run while this page exists.
  parts_.list->OnClick = [this] { OnCombo1Click(); };
}

// Runs for a click in the list and also when the host calls NextSet, because moving the set list
// runs the same handler. Grid, labels and caption are therefore brought up to date in one place.
void frmPlaOutThermalPerformance::OnCombo1Click() {
  const Parts& p = parts();
  // The host goes in as the pointer from app(), which can be null, not as the reference that App()
  // gives PreparePage. The returned set number is not needed here.
  FollowSetSelection(*p.list, {.grid = p.grid, .labels = p.labels, .caption = p.caption}, app());
}

PagePtr MakeFrmPlaOutThermalPerformance() {
  return std::make_shared<frmPlaOutThermalPerformance>();
}

}  // namespace platefin::pages
