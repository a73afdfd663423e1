// The physical properties along one stream at a time, chosen in a stream set list.
#include "platefin/pages/results/frmPlaOutStreamProperties.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// Point number, pressure, temperature, enthalpy and quality come first, then the liquid properties
// with surface tension among them, then the vapor ones. The literals join without a separator, so
// a name added at the end of a piece needs its comma.
constexpr std::string_view kPropertiesBinding =
    "StreamProp_PointNumber,StreamProp_Pressure,StreamProp_Temperature,"
    "StreamProp_SpecificEnthalpy,StreamProp_Quality,StreamProp_LiquidDensity,"
    "StreamProp_LiquidSpecificHeat,StreamProp_LiquidViscosity,StreamProp_LiquidThermalCond,"
    "StreamProp_SurfaceTension,StreamProp_LiquidMolecularWeight,StreamProp_VaporDensity,"
    "StreamProp_VaporSpecificHeat,StreamProp_VaporViscosity,StreamProp_VaporThermalCond,"
    "StreamProp_VaporMolecularWeight";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELBinding1",         .kind = k::kBinding,    .tab = 0, .visible = false},
  {.name = "fraStreamProperties", .kind = k::kFrame,      .tab = 0,                                  .left = 120, .top = 360, .width = 21000, .height = 13000, .settings = {{"borderstyle", "0"}}},
  {.name = "Combo1",              .kind = k::kCombo,      .tab = 0, .frame = "fraStreamProperties", .left = 120, .top = 120, .width = 1575,  .height = 315, .caption = "Combo1"},
  {.name = "Label1",              .kind = k::kLabel,      .tab = 0, .frame = "fraStreamProperties", .left = 240, .top = 240, .width = 1455,  .height = 255},
  {.name = "grdstreamproperties", .kind = k::kResultGrid, .tab = 0, .frame = "fraStreamProperties", .left = 120, .top = 480, .width = 20000, .height = 12000, .settings = {{"binding", kPropertiesBinding}, {"captionrowheight", "750"}, {"captioncolwidth", "3000"}, {"datawidth", "700,"}, {"adjustprintscale", "False"}, {"adjustheight", "False"}, {"datasize", "5"}, {"allowdatahiding", "True"}}},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaOutStreamProperties",
    .caption = "Form1",
    .width = 10785,
    .height = 6330,
    .tab_name = "tabPlaOutStreamProperties",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 9500,
    .tab_height = 6500,
    .tab_tag = "tabPlaOutStreamProperties",
    .tab_count = 1,
    .tabs = {"Tab 0"},
    .controls = kControls,
};

// Designed at 20000 by 12000 in a tab control of 9500 by 6500, the grid relies on this entry to be
// sized to the page.
constexpr FitEntry kFits[] = {FitIn(kControls, "grdstreamproperties")};

// Label1 has no caption in kControls, so its text depends on this pairing with Combo1 and on the
// caption passed in OnCombo1Click.
constexpr CaptionCopy kCaptionCopies[] = {CaptionCopyIn(kControls, "Combo1", "Label1")};

constexpr ResultPageSpec kSpec = {
    .page = {.form = &kForm, .fits = kFits},
    .next_set_list = "Combo1",
    .caption_copies = kCaptionCopies,
};

}  // namespace

frmPlaOutStreamProperties::frmPlaOutStreamProperties() : ResultPage(kSpec) {}

// The call to parts() makes sure the page is loaded and yields the list that WireEvents found. The
// one stream list is filled by the shared helper, with no loading flag, as there is no plot here
// to hold back.
void frmPlaOutStreamProperties::PreparePage() { FillSetList(*parts().list, App(), kStreams); }

// Has to come before PreparePage, which dereferences parts_.list; until this assignment the three
// pointers are null. Positions are those of kControls, so the table and the tree must agree in
// order.
void frmPlaOutStreamProperties::WireEvents() {
  controls::ControlTree& tree = Tree();
  parts_ = Parts{
      .list = &ControlAt<controls::ComboList>(tree, PositionIn(kControls, "Combo1")),
      .grid = &ControlAt<controls::Grid>(tree, PositionIn(kControls, "grdstreamproperties")),
      .caption = &ControlAt<controls::Label>(tree, PositionIn(kControls, "Label1")),
  };
  // The handler holds the bare page pointer and is valid only as long as the page. It is attached
  // before the list gets its entries.
  parts_.list->OnClick = [this] { OnCombo1Click(); };
}

void frmPlaOutStreamProperties::OnCombo1Click() {
  const Parts& p = parts();
  // The empty .labels says that no further labels follow the choice; only the grid and the caption
  // label do. The returned stream number is not needed.
  FollowSetSelection(*p.list, {.grid = p.grid, .labels = {}, .caption = p.caption}, app());
}

PagePtr MakeFrmPlaOutStreamProperties() { return std::make_shared<frmPlaOutStreamProperties>(); }

}  // namespace platefin::pages
