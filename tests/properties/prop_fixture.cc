/*
 * Gives the property tests an in-memory platform, a component page and a host filled with the
 * variables of a case. The constructor and Restart install the platform, BuildCase and
 * AddParameterVariables then add variables to its host, and Interface creates the object under
 * test on first use. The platform, the page and that object are members, while the pages module
 * keeps state of its own that has to be reset along with them. StartRecording, Switches and
 * LinesWith turn the host's call log into text that tests can compare.
 */
#include "prop_fixture.h"

#include <regex>

#include "platefin/controls/layout.h"

namespace platefin::properties::testing {
namespace {

namespace k = controls::kind;
using controls::ControlDef;

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "grdbKelmCompSymb",    .kind = k::kSpread,   .tab = 0, .left = 120, .top = 1335, .width = 8130, .height = 3000, .tag = "@UnfixedSize", .settings = {{"binding", "KelmDBSymbol,KelmDBComposition,ComponentType"}}},
  {.name = "grdbTolvaCompSymb",   .kind = k::kSpread,   .tab = 0, .left = 120, .top = 1335, .width = 8610, .height = 3000, .tag = "@UnfixedSize", .settings = {{"binding", "TolvaDBName,TolvaDBComposition,TolvaDBSymbol"}}},
  {.name = "grdbCalorixCompSymb", .kind = k::kSpread,   .tab = 0, .left = 120, .top = 1335, .width = 8130, .height = 3000, .tag = "@UnfixedSize", .settings = {{"binding", "CalorixDBSymbols,CalorixDBComposition,CalorixDBHypID"}}},
  {.name = "fraSearch",           .kind = k::kFrame,    .tab = 0, .left = 240, .top = 4750, .width = 6735, .height = 405},
  {.name = "cmdSearch",           .kind = k::kButton,   .tab = 0, .frame = "fraSearch", .width = 1815, .height = 345, .caption = "Search Databank...", .tag = "SearchDatabank"},
  {.name = "cmdDelete",           .kind = k::kButton,   .tab = 0, .frame = "fraSearch", .left = 3240, .width = 1215, .height = 345, .caption = "Delete Row", .tag = "DeleteRow", .enabled = false},
  {.name = "cmdInsert",           .kind = k::kButton,   .tab = 0, .frame = "fraSearch", .left = 4680, .width = 1215, .height = 345, .caption = "Insert Row", .tag = "InsertRow", .visible = false, .enabled = false},
  {.name = "QELBinding1",         .kind = k::kBinding,  .tab = 0, .visible = false},
  {.name = "Frame1",              .kind = k::kFrame,    .tab = 1, .left = 240, .top = 620, .width = 6735, .height = 1455, .caption = "Kelm Databank"},
  {.name = "Frame2",              .kind = k::kFrame,    .tab = 1, .left = 240, .top = 620, .width = 6735, .height = 3615, .caption = "Tolva Properties Databank"},
  {.name = "Frame3",              .kind = k::kFrame,    .tab = 1, .left = 240, .top = 620, .width = 7575, .height = 5775},
  {.name = "QELPropPkg1",         .kind = k::kPropPkg,  .tab = 1, .frame = "Frame3", .width = 6375, .height = 4335, .visible = false},
  {.name = "QELPropModel1",       .kind = k::kPropModel, .tab = 1, .frame = "Frame3", .width = 6375, .height = 4335, .visible = false},
  {.name = "chkAdvanced",         .kind = k::kCheck,    .tab = 1, .frame = "Frame3", .left = 120, .top = 4440, .width = 5175, .height = 495, .caption = "Advanced (Check this box to specify individual phase models)", .visible = false},
  {.name = "grdbInteraction",     .kind = k::kSpread,   .tab = 2, .left = 210, .top = 800, .width = 5955, .height = 3975, .settings = {{"binding", "EqInter01"}}},
  {.name = "QELPropIP1",          .kind = k::kPropIP,   .tab = 2, .left = 210, .top = 620, .width = 8415, .height = 4335, .visible = false},
  {.name = "grdbNRTL",            .kind = k::kSpread,   .tab = 3, .left = 240, .top = 1010, .width = 5910, .height = 3975, .settings = {{"binding", "EqNRTL01"}}},
  {.name = "grdbUniquac",         .kind = k::kSpread,   .tab = 4, .left = 210, .top = 740, .width = 5910, .height = 4215, .settings = {{"binding", "EqSurPar,EqVolPar"}}},
  {.name = "fraTolvaPropsFile",   .kind = k::kFrame,    .tab = 5, .left = 120, .top = 360, .width = 9015, .height = 5655},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmAplComp",
    .caption = "Components",
    .width = 9480,
    .height = 7140,
    .tab_name = "tabAplComp",
    .tab_width = 9360,
    .tab_height = 6735,
    .tab_tag = "tabAplComp",
    .tab_count = 6,
    .tabs = {"Composition", "Property Method", "Interaction", "NRTL", "UNIQUAC",
             "Advanced Options"},
    .current_tab = 5,
    .controls = kControls,
};

// Refers to kForm, which refers to kControls, so these tables must keep static storage. The
// bindings in kControls are also expected values: tests compare against them, such as EqInter01
// for grdbInteraction, to show that a set-up changed nothing.
constexpr pages::PageSpec kSpec = {.form = &kForm, .fits = {}};

// Used for Host::kOther, with one row and a column per stream, so item n belongs to stream n.
const char* const kPerStreamInputs[] = {"TolvaFileName",
                                        "DBToBeUsed",
                                        "ApplicationType",
                                        "VLECalculationMethod",
                                        "VLECalculationType",
                                        "CompositionSpecification",
                                        "FlashOption",
                                        "PropertyMethod",
                                        "FreeWaterMethod",
                                        "Solubility",
                                        "TemperatureRangeOption",
                                        "TemperatureHigh",
                                        "TemperatureLow",
                                        "NumberOfPointsOnCurve"};

// Added for every host, with ten rows per stream column. A test with more than ten components has
// to supply longer lists itself.
const char* const kComponentLists[] = {
    "ComponentType",  "KelmDBSymbol",       "KelmDBComposition", "TolvaDBSymbol",
    "TolvaDBName",    "TolvaDBComposition", "CalorixDBSymbols",  "CalorixDBComposition",
    "CalorixDBHypID", "CalorixDBHypMW"};

// Base names for the hosts that keep a scalar per side; BuildCase appends the side, so TempHigh
// becomes TempHighHS. Several differ from the per-stream names, such as ApplType against
// ApplicationType, so neither table can replace the other.
const char* const kSideScalars[] = {
    "TolvaFileName",   "DBToBeUsed", "ApplType",     "CompSpc",  "FlashOption", "PropMethod",
    "FreewaterMethod", "Solubility", "TempRangeOpt", "TempHigh", "TempLow",     "NumPtsOnCrv"};

}  // namespace

TestComponentPage::TestComponentPage() : EmbeddedForm(kSpec) {}

// Asks for the common base type, so one call serves grids, frames and buttons alike.
controls::Control& TestComponentPage::FindControl(std::string_view name) {
  return Get<controls::Control>(name);
}

// kOther leaves the switch and gets the name after it. Leaving out a default label lets the
// compiler warn when an enumerator is added without a case.
const char* HostName(Host host) {
  switch (host) {
    case Host::kRulo: return "Rulo";
    case Host::kFenn: return "Fenn";
    case Host::kOther: break;
  }
  return "PlateFin";
}

// The module state lies outside the fixture and could carry over from an earlier test, so it is
// cleared before the new platform is installed.
PropInterfaceTest::PropInterfaceTest() {
  pages::ResetModuleState();
  pages::InstallPlatform(standin_.platform);
}

// The object under test goes first because it has worked with the page, then the page, then the
// module state. The platform in standin_ is a member and is destroyed after this body, so it still
// exists during all three steps.
PropInterfaceTest::~PropInterfaceTest() {
  prop_.reset();
  page_.reset();
  pages::ResetModuleState();
}

// Tears down in the order of the destructor, then starts again with an empty platform. Variables
// have to be added anew, and references taken earlier from the host or the page must not be used
// any more. The page is rebuilt at once, after the platform is in place, while prop_ stays empty
// until Interface() is called.
void PropInterfaceTest::Restart() {
  prop_.reset();
  page_.reset();
  pages::ResetModuleState();
  standin_ = memory::StandIn::Empty();
  pages::InstallPlatform(standin_.platform);
  page_ = std::make_shared<TestComponentPage>();
}

void PropInterfaceTest::BuildCase(Host which, int16_t streams) {
  host().set_application_name(HostName(which));
  host().set_number_of_streams(streams);
  for (const char* name : kComponentLists) {
    host().AddInputVariable(name, {.rows = 10, .columns = streams});
  }
  // This host keeps its settings in variables with a column per stream and has no sides, so the
  // scalars below are skipped.
  if (which == Host::kOther) {
    for (const char* name : kPerStreamInputs) {
      host().AddInputVariable(name, {.rows = 1, .columns = streams});
    }
    return;
  }
  // kOther has already returned, which leaves kFenn as the other case.
  const std::vector<std::string> sides = which == Host::kRulo
                                             ? std::vector<std::string>{"HS", "CS"}
                                             : std::vector<std::string>{"TS", "OT"};
  // Twelve base names on two sides give 24 scalars, from TolvaFileNameHS to NumPtsOnCrvCS for
  // Host::kRulo.
  for (const std::string& side : sides) {
    for (const char* base : kSideScalars) host().AddScalar(std::string(base) + side);
  }
  // These three belong to no side and are added once, without a suffix.
  for (const char* name : {"CondCurCalcMeth", "CondCurCalcType", "VapCurCalcMeth"}) {
    host().AddScalar(name);
  }
}

// The parameter of pair (i, k) is stored in the variable numbered k, at row i and in the column of
// the stream. Three components and two streams give EqInter01 to EqInter03 and the same for
// EqNRTL, with 3 * 2 = 6 elements each. The UNIQUAC parameters belong to single components, so one
// variable of each kind is enough.
void PropInterfaceTest::AddParameterVariables(int32_t components, int16_t streams) {
  for (int32_t k = 1; k <= components; ++k) {
    const std::string number = detail::ComponentNumber(k);
    host().AddInputVariable("EqInter" + number, {.rows = components, .columns = streams});
    host().AddInputVariable("EqNRTL" + number, {.rows = components, .columns = streams});
  }
  host().AddInputVariable("EqSurPar", {.rows = components, .columns = streams});
  host().AddInputVariable("EqVolPar", {.rows = components, .columns = streams});
}

// Clearing first drops lines from before the call, so a test sees just what follows.
void PropInterfaceTest::StartRecording() {
  log().ClearLines();
  log().SetRecording(true);
}

// Shortens the recorded activation calls to signs and names, in call order, and leaves out other
// lines. Variable(Solubility).SetActive(true) becomes +Solubility, and
// Variable(Solubility).ActiveInColumn(2, false) becomes -Solubility@2.
std::vector<std::string> PropInterfaceTest::Switches() const {
  // The first group does not capture, so m[1] is the name and m[2] the flag. In kColumn the column
  // comes in between and the flag is m[3]; a new capturing group would shift these numbers. Both
  // patterns are static, so they are compiled once.
  static const std::regex kActive(R"((?:Variable|Scalar)\((\w+)\)\.SetActive\((true|false)\))");
  static const std::regex kColumn(R"(Variable\((\w+)\)\.ActiveInColumn\((\d+), (true|false)\))");
  std::vector<std::string> out;
  for (const std::string& line : Lines()) {
    std::smatch m;
    if (std::regex_search(line, m, kActive)) {
      out.push_back((m[2] == "true" ? "+" : "-") + m[1].str());
    } else if (std::regex_search(line, m, kColumn)) {
      out.push_back((m[3] == "true" ? "+" : "-") + m[1].str() + "@" + m[2].str());
    }
  }
  return out;
}

// Compares plain text, not a pattern, so a search such as "Control(" needs no escaping.
std::vector<std::string> PropInterfaceTest::LinesWith(std::string_view member) const {
  std::vector<std::string> out;
  for (const std::string& line : Lines()) {
    if (line.find(member) != std::string::npos) out.push_back(line);
  }
  return out;
}

// Later calls return the same object, so a databank applied through it still holds for the checks
// that follow. SetApp runs once per object, right after creation. After Restart the next call
// makes a new object, and the databank has to be applied again.
CUIPropInterface& PropInterfaceTest::Interface() {
  if (!prop_) {
    prop_ = std::make_unique<CUIPropInterface>();
    prop_->SetApp(app());
  }
  return *prop_;
}

}  // namespace platefin::properties::testing
