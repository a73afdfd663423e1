// The process conditions of every stream: one spread per tab page, with the bound variables in
// rows and the streams (or draw-offs) in columns. Resize also fits the three spreads.
#include "platefin/pages/input/frmPlaProcessData.h"

#include "platefin/pages/common/stream_headings.h"
#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

constexpr std::string_view kProcessBinding =
    "Strm_FlowRate,Strm_InletTemperature,Strm_OutletTemperature,Strm_InletMassQuality,"
    "Strm_OutletMassQuality,Strm_InletPressure,Strm_OutletPressure,Strm_InletSpEnthalpy,"
    "Strm_OutletSpEnthalpy,Strm_MaxPressureLoss,Strm_PressureLoss,Strm_HeatLoad,"
    "Strm_ReviseForHeatBalance,Strm_FoulingResistance,Strm_LiquidHeadPressure";
constexpr std::string_view kSpecBinding =
    "StrSpec_StreamType,StrSpec_FlowDirection,StrSpec_DesignPressure,StrSpec_SimulationType,"
    "StrSpec_PressureCalc";
constexpr std::string_view kDrawOffBinding =
    "Strm_DrawOffStream,Strm_DrawOffFraction,Strm_DrawOffTemperature,Strm_DrawOffQuality,"
    "Strm_DrawOffPressure,Strm_DrawOffSpEnthalpy";

// Like the stream headings, the entries from 16 on carry one blank after the comma.
constexpr std::string_view kDrawOffHeadings =
    "Draw-off Number 1,Draw-off Number 2,Draw-off Number 3,Draw-off Number 4,"
    "Draw-off Number 5,Draw-off Number 6,Draw-off Number 7,Draw-off Number 8,"
    "Draw-off Number 9,Draw-off Number 10,Draw-off Number 11,Draw-off Number 12,"
    "Draw-off Number 13,Draw-off Number 14,Draw-off Number 15, Draw-off Number 16,"
    " Draw-off Number 17, Draw-off Number 18, Draw-off Number 19, Draw-off Number 20";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELSpread1", .index = 0, .kind = k::kSpread, .tab = 0, .left = 120, .top = 600, .width = 7695, .height = 5415, .settings = {{"binding", kProcessBinding}, {"heading", kStreamHeadings},   {"captionrowheight", "300"}, {"captioncolwidth", "2500"}, {"dataorientation", "1"}, {"datawidth", "1700"}, {"uomwidth", "1000"}}},
  {.name = "QELSpread1", .index = 1, .kind = k::kSpread, .tab = 1, .left = 120, .top = 600, .width = 7695, .height = 5295, .settings = {{"binding", kSpecBinding},    {"heading", kStreamHeadings},   {"captionrowheight", "300"}, {"captioncolwidth", "2500"}, {"dataorientation", "1"}, {"datawidth", "1700"}, {"uomwidth", "700"}}},
  {.name = "QELSpread1", .index = 2, .kind = k::kSpread, .tab = 2, .left = 120, .top = 600, .width = 7695, .height = 5295, .settings = {{"binding", kDrawOffBinding}, {"heading", kDrawOffHeadings}, {"captionrowheight", "300"}, {"captioncolwidth", "2500"}, {"dataorientation", "1"}, {"datawidth", "1500"}, {"uomwidth", "900"}}},
  {.name = "QELBinding1",            .kind = k::kBinding, .tab = 0, .visible = false},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaProcessData",
    .caption = "frmPlaProcessData",
    .width = 8310,
    .height = 6405,
    .tab_name = "tabPlaProcessData",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 8070,
    .tab_height = 6165,
    .tab_tag = "tabPlaProcessData",
    .tab_count = 3,
    .tabs = {"Tab 0", "Tab 1", "Tab 2"},
    .controls = kControls,
};

constexpr FitEntry kFits[] = {{"QELSpread1", 0}, {"QELSpread1", 1}, {"QELSpread1", 2}};

constexpr PageSpec kSpec = {.form = &kForm, .fits = kFits};

}  // namespace

frmPlaProcessData::frmPlaProcessData() : EmbeddedForm(kSpec) {}

void frmPlaProcessData::PreparePage() { CheckProcessData(); }

// The host reference is borrowed for the check only when the page had none: an instance that
// was never attached must not keep the host alive, while an attached page keeps working.
void frmPlaProcessData::CCCheck(const std::shared_ptr<host::HostApp>& p_app) {
  CheckOpen();
  const bool had_host = app() != nullptr;
  set_app(p_app);
  CheckProcessData();
  if (!had_host) set_app(nullptr);
}

PagePtr MakeFrmPlaProcessData() { return std::make_shared<frmPlaProcessData>(); }

}  // namespace platefin::pages
