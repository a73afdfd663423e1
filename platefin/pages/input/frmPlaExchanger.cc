// The distributors: inlet and outlet distributors of each distributor type on the first tab
// page; redistributors, intermediate distributors and their headers on the second. Each spread
// has the variables in rows and one column per distributor; Resize also fits both.
#include "platefin/pages/input/frmPlaExchanger.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

constexpr std::string_view kDistributorBinding =
    "DistIn_StreamNo,DistIn_Type,DistIn_HeaderLocation,DistIn_LengthA,DistIn_LengthB,"
    "DistIn_FinNoPad1,DistIn_FinNoPad2,DistIn_NozzleIntDiameter,DistIn_NumNozzlesPerUnit,"
    "DistOut_Type,DistOut_HeaderLocation,DistOut_LengthA,DistOut_LengthB,DistOut_FinNoPad1,"
    "DistOut_FinNoPad2,DistOut_NozzleIntDiameter,DistOut_NumNozzlesPerUnit";
// The host matches names regardless of case; "ReDist_" is kept as the page stores it.
constexpr std::string_view kSpecialBinding =
    "Redist_StreamNo,Redist_Type,Redist_LengthA,Redist_LengthB,Redist_FinNoPad1,"
    "Redist_FinNoPad2,Redist_FinNoPad3,DistInt_Type,DistInt_LengthA,DistInt_LengthB,"
    "DistInt_FinNoPad1,DistInt_FinNoPad2,ReDist_HeaderType,Redist_HeaderLocation,"
    "ReDist_HeaderNo,ReDist_DrawOffNum,Redist_NozzleIntDiameter,Redist_NumNozzlesPerUnit";

constexpr std::string_view kDistributorHeadings =
    "Dist. 1,Dist. 2,Dist. 3,Dist. 4,Dist. 5,Dist. 6,Dist. 7,Dist. 8,Dist. 9,Dist. 10,"
    "Dist. 11,Dist. 12,Dist. 13,Dist. 14,Dist. 15,Dist. 16,Dist. 17,Dist. 18,Dist. 19,"
    "Dist. 20";
constexpr std::string_view kSpecialHeadings =
    "Spec.Dist. 1,Spec.Dist. 2,Spec.Dist. 3,Spec.Dist. 4,Spec.Dist. 5,Spec.Dist. 6,"
    "Spec.Dist. 7,Spec.Dist. 8,Spec.Dist. 9,Spec.Dist. 10,Spec.Dist. 11,Spec.Dist. 12,"
    "Spec.Dist. 13,Spec.Dist. 14,Spec.Dist. 15,Spec.Dist. 16,Spec.Dist. 17,Spec.Dist. 18,"
    "Spec.Dist. 19,Spec.Dist. 20";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "spreadExchanger1", .kind = k::kSpread,  .tab = 0, .left = 120, .top = 300, .width = 11295, .height = 5895, .settings = {{"binding", kDistributorBinding}, {"heading", kDistributorHeadings}, {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datawidth", "1400"}, {"uomwidth", "700"}}},
  {.name = "spreadExchanger2", .kind = k::kSpread,  .tab = 1, .left = 120, .top = 300, .width = 11775, .height = 5655, .settings = {{"binding", kSpecialBinding},     {"heading", kSpecialHeadings},     {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datawidth", "1400"}, {"uomwidth", "700"}}},
  {.name = "QELBinding1",      .kind = k::kBinding, .tab = 0, .visible = false},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaExchanger",
    .caption = "frmPlaExchanger",
    .width = 12735,
    .height = 6615,
    .tab_name = "tabPlaExchanger",
    .tab_left = 120,
    .tab_top = 120,
    .tab_width = 12375,
    .tab_height = 6255,
    .tab_tag = "tabPlaExchanger",
    .tab_count = 2,
    .tabs = {"Tab 0", "Tab 1"},
    .controls = kControls,
};

constexpr FitEntry kFits[] = {{"spreadExchanger1"}, {"spreadExchanger2"}};

constexpr PageSpec kSpec = {.form = &kForm, .fits = kFits};

}  // namespace

frmPlaExchanger::frmPlaExchanger() : EmbeddedForm(kSpec) {}

PagePtr MakeFrmPlaExchanger() { return std::make_shared<frmPlaExchanger>(); }

}  // namespace platefin::pages
