// The curve checks: which source of properties a stream keeps, the curve tab's status, and the
// stream selections of the host variables before and after.
#include <ostream>

#include "platefin/pages/page_factories.h"
#include "tests/physprop/physprop_fixture.h"

namespace platefin::test {
namespace {

using ::testing::ElementsAre;

// Temperature stands in this list and in the vapour one, so a test that compares the two phases
// has to treat it apart.
const std::vector<std::string> kLiquid = {
    "Temperature",     "LiquidSpecificHeat", "LiquidThermalConductivity",
    "LiquidViscosity", "LiquidDensity",      "LiquidSurfaceTension"};
const std::vector<std::string> kVapour = {
    "Temperature",    "VaporSpecificHeat", "VaporThermalConductivity",
    "VaporViscosity", "VaporDensity",      "VaporMolecularWeight"};

class ChecksTest : public PhysPropTest {
 protected:
  // Gives every named curve the same two points on one stream; these tests care whether a curve
  // has points, not what they are.
  void Curves(int16_t stream, const std::vector<std::string>& names) {
    for (const std::string& name : names) SetCurve(name, stream, {1.5, 2.5});
  }
  // The flag is read for the variable as a whole, with no stream, so a check of one stream shows
  // up here whichever stream holds the data.
  bool Active(const std::string& name) { return host().input(name).active(); }
  // rfind with position 0 can match only at the start, so this keeps lines that begin with "Host."
  // and drops those where the text comes later.
  std::vector<std::string> HostLines() {
    std::vector<std::string> out;
    for (const std::string& line : Lines()) {
      if (line.rfind("Host.", 0) == 0) out.push_back(line);
    }
    return out;
  }
};

// Stream 1 has both components and liquid curves, the mix for which the first source case below
// expects the curves to go off. Here both stay active, and the host sees just the name query and
// the status.
TEST_F(ChecksTest, OnRuloOnlyTheTabStatusIsSet) {
  Use("Rulo");
  Curves(1, kLiquid);
  SetSymbols("KelmDBSymbol", 1, {"A"});
  auto page = Unattached(1);
  StartRecording();
  page->CCCheck(app());
  EXPECT_THAT(HostLines(),
              ElementsAre("Host.ApplicationName() -> \"Rulo\"",
                          "Host.SetPageStatus(\"frmAplPhysProp1\", \"tabAplPhysProp\", 0, true)"));
  EXPECT_TRUE(Active("Temperature"));
  EXPECT_TRUE(Active("KelmDBSymbol"));
  page->Unload();
}

// The flags up to curves describe the data set up; the last two are the result expected of the
// check.
struct SourceCase {
  const char* what;
  bool liquid;               // the liquid check (else the vapour check)
  bool components;           // databank components for the checked stream
  bool other_components;     // components for another stream only
  bool curves;               // curves of the checked phase for the checked stream
  bool curves_switched_off;  // expected
  bool components_switched_off;
};

// GoogleTest finds this by argument lookup and names a failing case by its description instead of
// dumping the struct's bytes.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.what; }

// clang-format off
const SourceCase kSourceCases[] = {
  // what                                      liquid comps  other  curves  curves off  comps off
  {"liquid: components and curves",            true,  true,  false, true,   true,       false},
  {"liquid: components only",                  true,  true,  false, false,  true,       false},
  {"liquid: curves only",                      true,  false, false, true,   false,      true},
  {"liquid: neither",                          true,  false, false, false,  false,      false},
  {"liquid: another stream's components",      true,  false, true,  true,   false,      true},
  {"vapour: components and curves",            false, true,  false, true,   true,       false},
  {"vapour: curves only",                      false, false, false, true,   false,      true},
  {"vapour: neither",                          false, false, false, false,  false,      false},
};
// clang-format on

class SourceTest : public ChecksTest, public ::testing::WithParamInterface<SourceCase> {};

// Stream 2 is the one checked. In the case with another stream's components, those on stream 1
// must not count, so the curves stay active and KelmDBSymbol is switched off.
TEST_P(SourceTest, DatabankComponentsWinOverCurves) {
  const SourceCase& c = GetParam();
  const std::vector<std::string>& checked = c.liquid ? kLiquid : kVapour;
  if (c.components) SetSymbols("KelmDBSymbol", 2, {"METHANE", "ETHANE"});
  if (c.other_components) SetSymbols("KelmDBSymbol", 1, {"METHANE"});
  if (c.curves) Curves(2, checked);
  // Gives the unchecked phase data of its own, so the loop at the end can show that the check left
  // that phase alone.
  Curves(1, c.liquid ? kVapour : kLiquid);  // the other phase, on another stream
  auto page = Unattached(2);
  if (c.liquid) {
    page->LiqCheck(app());
  } else {
    page->VapCheck(app());
  }
  for (const std::string& name : checked) EXPECT_EQ(Active(name), !c.curves_switched_off) << name;
  EXPECT_EQ(Active("KelmDBSymbol"), !c.components_switched_off);
  // Temperature is left out because it belongs to both phases and has already been compared as
  // part of the checked one.
  for (const std::string& name : c.liquid ? kVapour : kLiquid) {
    if (name != "Temperature") {
      EXPECT_TRUE(Active(name)) << name;
    }
  }
  page->Unload();
}

INSTANTIATE_TEST_SUITE_P(PhysProp, SourceTest, ::testing::ValuesIn(kSourceCases));

// With components present, a check that runs switches its curves off. LiquidDensity still active
// therefore means a skipped check, and VaporDensity inactive means one that ran.
TEST_F(ChecksTest, ACurveTabNotInUseIsNotChecked) {
  SetSymbols("KelmDBSymbol", 2, {"A"});
  Curves(2, kLiquid);
  Curves(2, kVapour);
  host().SetPageStatusForTesting("frmAplPhysProp2", "tabAplPhysProp", 1, false);
  auto page = Unattached(2);
  page->CCCheck(app());
  EXPECT_TRUE(Active("LiquidDensity"));  // liquid check skipped
  EXPECT_FALSE(Active("VaporDensity"));  // vapour check ran
  page->Unload();
}

struct PointsCase {
  int points;
  bool complete;
};

class TemperatureCheckTest : public ChecksTest, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(TemperatureCheckTest, OnePointMakesTheCurveTabComplete) {
  std::vector<Variant> points(static_cast<size_t>(GetParam().points), Variant(-20));
  SetCurve("Temperature", 2, points);
  // Were these three points counted, the case with 0 points would come out complete.
  SetCurve("Temperature", 1, {5, 6, 7});  // another stream's points do not count
  // Starts switched off, so finding it active afterwards is the work of the check and not the
  // initial state.
  host().input("Temperature").set_active(false);
  auto page = Unattached(2);
  page->CCCheck(app());
  EXPECT_TRUE(Active("Temperature"));
  EXPECT_EQ(host().navigator().tab_status("frmAplPhysProp2", "tabAplPhysProp", 0),
            GetParam().complete);
  // Two separate states: the navigator holds whether the tab is complete, the host whether it is
  // in use. With 0 points the first is false while this one stays true.
  EXPECT_EQ(host().page_status("frmAplPhysProp2", "tabAplPhysProp", 0), Variant(true));
  page->Unload();
}

INSTANTIATE_TEST_SUITE_P(PhysProp, TemperatureCheckTest,
                         ::testing::Values(PointsCase{0, false}, PointsCase{1, true},
                                           PointsCase{8, true}));

TEST_F(ChecksTest, AnUnavailableCurveTabSendsNoStatus) {
  host().SetPageStatusForTesting("frmAplPhysProp2", "tabAplPhysProp", 0, false);
  auto page = Unattached(2);
  page->CCCheck(app());
  // nullopt means no status was ever sent, which differs from the false sent for an incomplete
  // tab.
  EXPECT_EQ(host().navigator().tab_status("frmAplPhysProp2", "tabAplPhysProp", 0), std::nullopt);
  page->Unload();
}

TEST_F(ChecksTest, SelectionsComeBackAsTheTemperatureHadThem) {
  SetSymbols("KelmDBSymbol", 2, {"A"});
  Curves(2, kLiquid);
  host().input("KelmDBSymbol").select_column(3);
  // Temperature starts on page 1 and two curves on page 3, while the checked stream is 2. The
  // expected 1 thus rules out both a leftover stream selection and each curve getting its own page
  // back.
  host().input("Temperature").select_page(1);
  host().input("LiquidDensity").select_page(3);
  host().input("VaporDensity").select_page(3);
  auto page = Unattached(2);
  page->CCCheck(app());
  EXPECT_EQ(host().input("KelmDBSymbol").selected_column(), 3);
  // Every curve of a checked phase takes the temperature's page back.
  for (const auto* names : {&kLiquid, &kVapour}) {
    for (const std::string& name : *names) {
      EXPECT_EQ(host().input(name).selected_page(), 1) << name;
    }
  }
  page->Unload();
}

// Both pages run the same check on the same stream and differ only in having been loaded into the
// host first. The loaded one ends with CloseForm, the other with Unload.
TEST_F(ChecksTest, AnOpenPageKeepsItsHostAndAnUnattachedOneDoesNot) {
  auto open = Load(2);
  ASSERT_NE(open, nullptr);
  open->CCCheck(app());
  EXPECT_TRUE(open->IsAttached());
  open->CloseForm();

  auto check = Unattached(2);
  check->CCCheck(app());
  EXPECT_FALSE(check->IsAttached());
  check->Unload();
}

TEST_F(ChecksTest, AStreamMustBeSetFirst) {
  // The page is made directly, without the fixture's helper that takes a stream, so no stream has
  // been set when the check runs.
  auto page = std::dynamic_pointer_cast<properties::frmAplPhysProp>(pages::MakeFrmAplPhysProp());
  ASSERT_NE(page, nullptr);
  try {
    page->CCCheck(app());
    // ADD_FAILURE does not return, unlike FAIL, so the page is still unloaded when no error comes.
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kInvalidState);
  }
  page->Unload();
}

}  // namespace
}  // namespace platefin::test
