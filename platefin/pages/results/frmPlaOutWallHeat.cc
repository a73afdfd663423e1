// The parting-sheet results. Two parts are computed here because the host holds them in no
// bindable shape: the saved-wall table (one temporary column per wall) and the layer-type
// letters of the wall-heat grid.
#include "platefin/pages/results/frmPlaOutWallHeat.h"

#include "platefin/controls/plots.h"
#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

constexpr std::string_view kWallPlotTable = "PartingSheet_PlotTableNumber";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELBinding1",               .kind = k::kBinding,         .tab = 0, .visible = false},
  {.name = "grdbWallHeat1",             .kind = k::kResultGrid,      .tab = 0, .left = 120, .top = 480,  .width = 9000, .height = 6000, .settings = {{"captionrowheight", "1000"}, {"captioncolwidth", "3000"}, {"datawidth", "700,,,,,,,,,,,,500,"}, {"adjustprintscale", "False"}, {"datasize", "20"}, {"allowdatahiding", "True"}}},
  {.name = "Label1",                    .kind = k::kLabel,           .tab = 1, .left = 240, .top = 600,  .width = 3135, .height = 255,  .caption = "All wall temperatures saved at these points"},
  {.name = "grdbSavedWallTemperatures", .kind = k::kResultGrid,      .tab = 1, .left = 240, .top = 960,  .width = 9000, .height = 5000, .settings = {{"binding", "PartingSheet_PointNumber,PartingSheet_DistanceFromA"}, {"autonumbering", "True"}, {"captionrowheight", "600"}, {"adjustprintscale", "False"}, {"datasize", "5"}}},
  {.name = "grdbWallTemps",             .kind = k::kResultGrid,      .tab = 2, .left = 120, .top = 480,  .width = 8895, .height = 615,  .settings = {{"binding", "PartingSheet_PlotWallNumber"}, {"captioncolwidth", "3500"}, {"dataorientation", "1"}, {"datawidth", "500"}, {"datasize", "5"}}},
  {.name = "PlateFinWallTemps1",        .kind = k::kPlateFinWallTemps, .tab = 2, .left = 240, .top = 1200, .width = 8895, .height = 4935, .settings = {{"walltemperatures", "PartingSheet_Temperatures"}, {"wallnumbers", "PartingSheet_PlotWallNumber"}, {"linenumbers", kWallPlotTable}, {"distance", "PartingSheet_DistanceFromA"}}},
  {.name = "grdbWallTemps1",            .kind = k::kResultGrid,      .tab = 3, .left = 120, .top = 480,  .width = 8895, .height = 855,  .settings = {{"binding", "PartingSheet_PlotTableNumber,PartingSheet_PlotPointNumber"}, {"captioncolwidth", "3500"}, {"dataorientation", "1"}, {"datawidth", "500,500"}, {"datasize", "5"}}},
  {.name = "PlateFinWallTemps2",        .kind = k::kPlateFinWallTemps, .tab = 3, .left = 240, .top = 1440, .width = 8895, .height = 4695, .settings = {{"walltemperatures", "PartingSheet_Temperatures"}, {"wallnumbers", "PartingSheet_PlotWallNumber"}, {"linenumbers", kWallPlotTable}, {"distance", "PartingSheet_DistanceFromA"}, {"plottype", "1"}}},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaOutWallHeat",
    .caption = "Form1",
    .width = 9315,
    .height = 6285,
    .tab_name = "tabPlaOutWallHeat",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 9500,
    .tab_height = 6500,
    .tab_tag = "tabPlaOutWallHeat",
    .tab_count = 4,
    .tabs = {"Tab 0", "Tab 1", "Tab 2", "Tab 3"},
    .controls = kControls,
};

// The input strips keep their one-row height; the plots leave room for their legend.
constexpr FitEntry kFits[] = {
    {.control = "grdbWallHeat1", .rule = FitRule::kFull},
    {.control = "grdbSavedWallTemperatures", .rule = FitRule::kFull},
    {.control = "grdbWallTemps", .rule = FitRule::kStrip},
    {.control = "grdbWallTemps1", .rule = FitRule::kStrip},
    {.control = "PlateFinWallTemps1", .rule = FitRule::kPlot},
    {.control = "PlateFinWallTemps2", .rule = FitRule::kPlot},
};

constexpr ResultPageSpec kSpec = {.page = {.form = &kForm, .fits = kFits}};

}  // namespace

frmPlaOutWallHeat::frmPlaOutWallHeat() : SavedPointPage(kSpec) {}

void frmPlaOutWallHeat::OnResultLoad() {
  // The load event runs inside SetApp here, after the host reference was kept.
  if (!app()) return;
  static const std::string kPlotPoint = "PartingSheet_PlotPointNumber";
  auto point = App().ResultVariables()->Item(kPlotPoint);
  if (!point) {
    throw Error(ErrorCode::kNotFound,
                "the host has no result variable PartingSheet_PlotPointNumber");
  }
  point->SetActive(false);
}

void frmPlaOutWallHeat::WireEvents() {
  Get<controls::Grid>("grdbWallTemps").OnValueChanged = [this](const Variant&, const Variant&) {
    OnGrdbWallTempsValueChanged();
  };
  Get<controls::Grid>("grdbWallTemps1").OnValueChanged = [this](const Variant&, const Variant&) {
    OnGrdbWallTemps1ValueChanged();
  };
}

void frmPlaOutWallHeat::PreparePage() {
  // The controls (and with them the load event) come at their first use: inside the copy,
  // while change tracking is off, or when there are no walls at the letter column or the
  // binding's attach.
  BuildSavedPointTable(
      app(), SavedWallTemperatures(),
      [this]() -> controls::Grid& { return Get<controls::Grid>("grdbSavedWallTemperatures"); },
      mutable_temporary_list());
  BindWallHeatGrid();
}

void frmPlaOutWallHeat::BindWallHeatGrid() {
  // Part of the skip-on-error attach: the first failure ends the letters, not the attach.
  try {
    BindLetterColumn(
        app(), kWallHeatLetters,
        [this]() -> controls::Grid& { return Get<controls::Grid>("grdbWallHeat1"); }, 0);
  } catch (const Error&) {
  }
}

void frmPlaOutWallHeat::OnGrdbWallTempsValueChanged() {
  Get<controls::Plot>("PlateFinWallTemps1").Redraw();
}

void frmPlaOutWallHeat::OnGrdbWallTemps1ValueChanged() {
  Get<controls::Plot>("PlateFinWallTemps2").Redraw();
}

PagePtr MakeFrmPlaOutWallHeat() { return std::make_shared<frmPlaOutWallHeat>(); }

}  // namespace platefin::pages
