// Temperature and quality per point for the layer type chosen in Combo1, and a saved-point
// table with one temporary column per layer.
#include "platefin/pages/results/frmPlaOutTemperatureQuality.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// Has to equal the .name of the frame entry below. Only the first tab page uses it; the label and
// grid of the second sit directly on the tab.
constexpr std::string_view kFrame = "fraTemperatureQuality";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELBinding1",            .kind = k::kBinding,    .tab = 0, .visible = false},
  {.name = "fraTemperatureQuality",  .kind = k::kFrame,      .tab = 0,                  .left = 0,   .top = 360, .width = 21000, .height = 13000, .settings = {{"borderstyle", "0"}}},
  {.name = "Combo1",                 .kind = k::kCombo,      .tab = 0, .frame = kFrame, .left = 120, .top = 120, .width = 1815,  .height = 315,   .caption = "Combo1"},
  {.name = "Label1",                 .kind = k::kLabel,      .tab = 0, .frame = kFrame, .left = 120, .top = 120, .width = 1215,  .height = 255,   .caption = "Label1"},
  {.name = "grdbTemperatureQuality", .kind = k::kResultGrid, .tab = 0, .frame = kFrame, .left = 120, .top = 480, .width = 19995, .height = 12000, .settings = {{"binding", "Point_PointNumber,Point_DistanceFromA,LayerPoint_StreamNumber,LayerPoint_Temperature,LayerPoint_TemperatureRange,LayerPoint_TemperatureMin,LayerPoint_TemperatureMax,LayerPoint_MaxTwTs,LayerPoint_MaxTwTw,LayerPoint_Quality,LayerPoint_QualityRange,LayerPoint_QualityMin,LayerPoint_QualityMax"}, {"captionrowheight", "1200"}, {"captioncolwidth", "3000"}, {"datawidth", "700,"}, {"adjustprintscale", "False"}, {"adjustheight", "False"}, {"datasize", "20"}, {"allowdatahiding", "True"}}},
  {.name = "Label2",                 .kind = k::kLabel,      .tab = 1,                  .left = 240, .top = 600, .width = 4935,  .height = 375,   .caption = "Stream temperatures in all layers saved at these points"},
  {.name = "grdbLayerTemperatures",  .kind = k::kResultGrid, .tab = 1,                  .left = 240, .top = 960, .width = 9000,  .height = 5000,  .settings = {{"binding", "PartingSheet_PointNumber,PartingSheet_DistanceFromA"}, {"autonumbering", "True"}, {"captionrowheight", "600"}, {"adjustprintscale", "False"}, {"datasize", "5"}}},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaOutTemperatureQuality",
    .caption = "Form1",
    .width = 8040,
    .height = 5265,
    .tab_name = "tabPlaOutTemperatureQuality",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 9500,
    .tab_height = 6500,
    .tab_tag = "tabPlaOutTemperatureQuality",
    .tab_count = 2,
    .tabs = {"Tab 0", "Tab 1"},
    .controls = kControls,
};

// These entries give the control names and the rule directly, without FitIn, so the names must be
// kept in step with kControls by hand. Both tab pages have one grid to size, each with the kFull
// rule.
constexpr FitEntry kFits[] = {
    {.control = "grdbTemperatureQuality", .rule = FitRule::kFull},
    {.control = "grdbLayerTemperatures", .rule = FitRule::kFull},
};

constexpr CaptionCopy kCaptionCopies[] = {{.list = "Combo1", .label = "Label1"}};

// Combo1 is named here, in kCaptionCopies and in three methods below; a new name for the control
// has to reach all of these.
constexpr ResultPageSpec kSpec = {
    .page = {.form = &kForm, .fits = kFits},
    .next_set_list = "Combo1",
    .caption_copies = kCaptionCopies,
};

}  // namespace

// The page derives from SavedPointPage, through which it gets the temporary list that PreparePage
// hands to the table builder.
frmPlaOutTemperatureQuality::frmPlaOutTemperatureQuality() : SavedPointPage(kSpec) {}

void frmPlaOutTemperatureQuality::WireEvents() {
  // The control is looked up by name at each use and no pointers are kept, so the type given to
  // Get must suit the kind in kControls. The lambda holds the bare page pointer and must not be
  // called after the page is gone.
  Get<controls::ComboList>("Combo1").OnClick = [this] { OnCombo1Click(); };
}

// Prepares two independent parts: the layer-type list that drives the first grid, and the
// saved-point table on the second tab. The table covers all layers whatever the list shows, so it
// is built here and not in OnCombo1Click.
void frmPlaOutTemperatureQuality::PreparePage() {
  // The layer-type count comes from the input, not from the results.
  FillList("Combo1", kLayerTypesFromScalars);
  // In kControls the grid is bound to just two variables, the point number and the distance; the
  // columns for the layers come from this call. The page's temporary list is passed as mutable so
  // that the builder can change it.
  BuildSavedPointTable(app(), SavedLayerTemperatures(),
                       Get<controls::Grid>("grdbLayerTemperatures"), mutable_temporary_list());
}

// Only the grid and label of the first tab page follow the chosen layer type; the saved-point
// table stays as it was prepared.
void frmPlaOutTemperatureQuality::OnCombo1Click() {
  FollowList("Combo1", {.grid = &Get<controls::Grid>("grdbTemperatureQuality"),
                        .caption = &Get<controls::Label>("Label1")});
}

PagePtr MakeFrmPlaOutTemperatureQuality() {
  return std::make_shared<frmPlaOutTemperatureQuality>();
}

}  // namespace platefin::pages
