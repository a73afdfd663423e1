// Geometry of the distributors and the pipework, one bound result grid per tab page; every grid
// follows a resize.
#include "platefin/pages/results/frmPlaOutDistributorsHeaders.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// Twenty names, as many as the datasize of 20 on the inlet and outlet grids, which share this
// list. The compiler joins the pieces into one string, so the comma that ends a piece has to stay:
// without it "Dist. 11" and "Dist. 12" would run together into one name and the list would hold
// nineteen.
constexpr std::string_view kDistributorHeadings =
    "Dist. 1,Dist. 2,Dist. 3,Dist. 4,Dist. 5,Dist. 6,Dist. 7,Dist. 8,Dist. 9,Dist. 10,Dist. 11,"
    "Dist. 12,Dist. 13,Dist. 14,Dist. 15,Dist. 16,Dist. 17,Dist. 18,Dist. 19,Dist. 20";
// Shared by the redistributor and the intermediate distributor grids, both with a datasize of 20,
// so a change to a heading here shows on two tab pages.
constexpr std::string_view kSpecialDistributorHeadings =
    "Spec.Dist. 1,Spec.Dist. 2,Spec.Dist. 3,Spec.Dist. 4,Spec.Dist. 5,Spec.Dist. 6,"
    "Spec.Dist. 7,Spec.Dist. 8,Spec.Dist. 9,Spec.Dist. 10,Spec.Dist. 11,Spec.Dist. 12,"
    "Spec.Dist. 13,Spec.Dist. 14,Spec.Dist. 15,Spec.Dist. 16,Spec.Dist. 17,Spec.Dist. 18,"
    "Spec.Dist. 19,Spec.Dist. 20";

// The names are plain text that the compiler cannot check, so a misspelt one still builds. Their
// order matches kOutletBinding name for name, sixteen in each with only the prefix differing.
// Change both lists together to keep the two tab pages comparable.
constexpr std::string_view kInletBinding =
    "DistIn_StreamNo,DistIn_Type,DistIn_HeaderLocation,DistIn_LengthA,DistIn_LengthB,"
    "DistIn_NozzleIntDiameter,DistIn_NumNozzlesPerUnit,DistIn_HeaderIntDiameter,"
    "DistIn_FinNoPad1,DistIn_FinType,DistIn_FinHeight,DistIn_FinThickness,DistIn_FinFrequency,"
    "DistIn_FinNoPad2,DistIn_SurfaceArea,DistIn_PercentAreaHT";
// Outlet counterpart of kInletBinding: DistOut_ replaces DistIn_ and the order is the same.
constexpr std::string_view kOutletBinding =
    "DistOut_StreamNo,DistOut_Type,DistOut_HeaderLocation,DistOut_LengthA,DistOut_LengthB,"
    "DistOut_NozzleIntDiameter,DistOut_NumNozzlesPerUnit,DistOut_HeaderIntDiameter,"
    "DistOut_FinNoPad1,DistOut_FinType,DistOut_FinHeight,DistOut_FinThickness,"
    "DistOut_FinFrequency,DistOut_FinNoPad2,DistOut_SurfaceArea,DistOut_PercentAreaHT";
// Nineteen names, not the sixteen of the inlet list. A flow fraction and a third pad are added,
// the area and its percentage come once for the main flow and once for the header flow, and there
// is no header diameter.
constexpr std::string_view kRedistributorBinding =
    "Redist_StreamNo,Redist_Type,Redist_HeaderLocation,Redist_FlowFraction,Redist_LengthA,"
    "Redist_LengthB,Redist_NozzleIntDiameter,Redist_NumNozzlesPerUnit,Redist_FinNoPad1,"
    "Redist_FinType,Redist_FinHeight,Redist_FinThickness,Redist_FinFrequency,Redist_FinNoPad2,"
    "Redist_FinNoPad3,Redist_MainFlowSurfaceArea,Redist_MainFlowPercentAreaHT,"
    "Redist_HeaderFlowSurfaceArea,Redist_HeaderFlowPercentAreaHT";
// Thirteen names: the inlet list without its two nozzle entries and its header diameter.
constexpr std::string_view kIntermediateBinding =
    "DistInt_StreamNo,DistInt_Type,DistInt_HeaderLocation,DistInt_LengthA,DistInt_LengthB,"
    "DistInt_FinNoPad1,DistInt_FinType,DistInt_FinHeight,DistInt_FinThickness,"
    "DistInt_FinFrequency,DistInt_FinNoPad2,DistInt_SurfaceArea,DistInt_PercentAreaHT";
// Five inlet names, then the same five for the outlet in the same order. The pipework grid has no
// heading list; it sets autonumbering instead.
constexpr std::string_view kPipeworkBinding =
    "Pipework_FlowArea1In,Pipework_FlowAreaNIn,Pipework_NumBendsIn,Pipework_LengthPipeIn,"
    "Pipework_RiseIn,Pipework_FlowArea1Out,Pipework_FlowAreaNOut,Pipework_NumBendsOut,"
    "Pipework_LengthPipeOut,Pipework_RiseOut";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELBinding1",                 .kind = k::kBinding,    .tab = 0, .visible = false},
  {.name = "grdInletDistributors",        .kind = k::kResultGrid, .tab = 0, .left = 120, .top = 480, .width = 18375, .height = 4815, .settings = {{"binding", kInletBinding},         {"heading", kDistributorHeadings},        {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datasize", "20"}}},
  {.name = "grdOutletDistributors",       .kind = k::kResultGrid, .tab = 1, .left = 120, .top = 480, .width = 18495, .height = 4815, .settings = {{"binding", kOutletBinding},        {"heading", kDistributorHeadings},        {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datasize", "20"}}},
  {.name = "grdRedistributors",           .kind = k::kResultGrid, .tab = 2, .left = 120, .top = 480, .width = 18375, .height = 5535, .settings = {{"binding", kRedistributorBinding}, {"heading", kSpecialDistributorHeadings}, {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datawidth", "1250"}, {"datasize", "20"}}},
  {.name = "grdIntermediateDistributors", .kind = k::kResultGrid, .tab = 3, .left = 120, .top = 480, .width = 18495, .height = 4215, .settings = {{"binding", kIntermediateBinding},  {"heading", kSpecialDistributorHeadings}, {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"datawidth", "1250"}, {"datasize", "20"}}},
  {.name = "grdPipework",                 .kind = k::kResultGrid, .tab = 4, .left = 120, .top = 480, .width = 18375, .height = 3375, .settings = {{"binding", kPipeworkBinding},                                                 {"captionrowheight", "300"}, {"captioncolwidth", "3000"}, {"dataorientation", "1"}, {"autonumbering", "True"}, {"datasize", "12"}}},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaOutDistributorsHeaders",
    .caption = "Form1",
    .width = 10140,
    .height = 6105,
    .tab_name = "tabPlaOutDistributorsHeaders",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 11500,
    .tab_height = 9500,
    .tab_tag = "tabPlaOutDistributorsHeaders",
    .tab_count = 5,
    .tabs = {"Tab 0", "Tab 1", "Tab 2", "Tab 3", "Tab 4"},
    .controls = kControls,
};

// Being constexpr, the table is worked out while compiling. The entries refer to the grids by
// name, so a grid renamed in kControls must be renamed here too. As stored, the grids reach past
// the tab control: the inlet grid ends at 120 + 18375 = 18495, against a tab width of 11500.
constexpr FitEntry kFits[] = {
    FitIn(kControls, "grdInletDistributors"), FitIn(kControls, "grdOutletDistributors"),
    FitIn(kControls, "grdRedistributors"),    FitIn(kControls, "grdIntermediateDistributors"),
    FitIn(kControls, "grdPipework"),
};

// Holds the address of kForm, which a constexpr object may do only because kForm has static
// storage. Do not move these tables into a function as plain locals.
constexpr ResultPageSpec kSpec = {.page = {.form = &kForm, .fits = kFits}};

}  // namespace

// Passes on nothing but the constant spec, so a change to the page's layout is made in the tables
// above and not here.
frmPlaOutDistributorsHeaders::frmPlaOutDistributorsHeaders() : ResultPage(kSpec) {}

// Defined after the unnamed namespace closes. Inside it, the function would have internal linkage
// and would not be the one declared in page_factories.h.
PagePtr MakeFrmPlaOutDistributorsHeaders() {
  // Each call creates a separate page. The pointer to the concrete class converts to PagePtr, and
  // the shared pointer still destroys the object as the class it was created with.
  return std::make_shared<frmPlaOutDistributorsHeaders>();
}

}  // namespace platefin::pages
