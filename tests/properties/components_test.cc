// The component side of a stream: the Calorix list and the thermo object's components, the
// machine registry read, the component tab's status and which tabs the page shows.
#include <gmock/gmock.h>

#include <optional>
#include <ostream>
#include <regex>

#include "prop_fixture.h"

namespace platefin::properties::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Shared by the list tests and the registry tests; a value has to be stored under this same key
// for the code to find it.
constexpr const char* kCalorixKey = "SOFTWARE\\Velorin\\Calorix";
constexpr const char* kDatabasesPath = "C:\\Calorix\\Databases";

// Works on stream 2 of a kOther host throughout, which is why the column is a plain 2 in the
// helpers and in the calls.
class ComponentListTest : public PropInterfaceTest {
 protected:
  // Restart() discards what is set here, so a test that calls it has to build the case again and,
  // if it needs the path, store the registry value again.
  ComponentListTest() {
    BuildCase(Host::kOther, 2);
    platform().SetRegistryValue(kCalorixKey, "DatabasesPath", kDatabasesPath);
  }

  // The stream's thermo object, holding two components from an earlier list.
  memory::MemoryThermoObject& GiveThermo() {
    // The 2 in the name matches the stream the fixture works on.
    auto& thermo = host().thermo_infos().AddThermoObject("CalorixInfo2");
    thermo.set_ready(true);
    // Leftovers that every rebuild has to remove; a routine that only added components would leave
    // them in front.
    thermo.components().entries() = {"old1", "old2"};
    // SetThermo wants the shared pointer, which comes from the holder, while the tests keep the
    // plain reference to look at the component list afterwards.
    Interface().SetThermo(std::dynamic_pointer_cast<host::ThermoObject>(
        host().thermo_infos().holder("CalorixInfo2")->object()));
    return thermo;
  }

  // Calorix components of stream 2 with their hypothetical identifiers.
  void SetList(const std::vector<std::pair<std::string, Variant>>& rows) {
    // Rows count from 1, so rows[0] goes to row 1. Symbol and identifier of a component share the
    // row number.
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto row = static_cast<int32_t>(i + 1);
      host().input("CalorixDBSymbols").set_value(row, 2, 1, Variant(rows[i].first));
      // Stored as given, so a test can put text where a number is expected.
      host().input("CalorixDBHypID").set_value(row, 2, 1, rows[i].second);
    }
  }

  // The components the platform created, by serial (1-based), as the thermo list shows them.
  std::string Component(size_t serial) const {
    // The serial counts created components, including those that failed to load, so it can differ
    // from the position in the thermo list. With too few components, at() throws instead of
    // reading past the end.
    return standin_.platform->thermo_components().at(serial - 1)->TraceName();
  }

  controls::Grid& CalorixGrid() { return page_->grid("grdbCalorixCompSymb"); }
};

// Follows one complete fill: the filler gets the names and runs, the columns of stream 2 are
// selected, the grid is refreshed, and the thermo list is emptied and built again from the
// identifiers.
TEST_F(ComponentListTest, FillListRunsTheFillerAndRebuildsTheComponents) {
  auto& thermo = GiveThermo();
  SetList({{"HYPO1", 101}, {"HYPO2", 102}});

  Interface().FillList(app(), CalorixGrid(), nullptr, 2);

  ASSERT_EQ(platform().list_fillers().size(), 1U);
  auto& filler = *platform().list_fillers()[0];
  // The order counts, with the four variables first and the program name last.
  EXPECT_THAT(filler.names().names(), ElementsAre("CalorixDBSymbols", "CalorixDBComposition",
                                                  "CalorixDBHypID", "CalorixDBHypMW", "PlateFin"));
  EXPECT_TRUE(filler.ran());
  EXPECT_EQ(filler.attach_flag(), 0);
  for (const char* name :
       {"CalorixDBSymbols", "CalorixDBComposition", "CalorixDBHypID", "CalorixDBHypMW"}) {
    EXPECT_EQ(host().input(name).selected_column(), 2) << name;
  }
  EXPECT_EQ(CalorixGrid().refresh_count(), 1);

  // The old components are gone; one new component per list row, loaded from the databases.
  EXPECT_THAT(thermo.components().entries(), ElementsAre(Component(1), Component(2)));
  EXPECT_THAT(thermo.components().add_paths(), ElementsAre(kDatabasesPath, kDatabasesPath));
  const auto& made = platform().thermo_components();
  // Stops the test if a component is missing, because the lines below index into the list.
  ASSERT_EQ(made.size(), 2U);
  EXPECT_EQ(made[0]->identifier(), 101);
  EXPECT_EQ(made[1]->identifier(), 102);
  EXPECT_EQ(made[1]->databases_path(), kDatabasesPath);
  EXPECT_TRUE(platform().message_boxes().empty());
  // The databases path is read from the registry during the fill, and the key must be closed again
  // afterwards.
  EXPECT_EQ(platform().open_registry_keys(), 0U);
}

TEST_F(ComponentListTest, FillListLeavesTheGridWhenTheFillerEmptiedItsNames) {
  GiveThermo();
  // Makes the filler come back with an empty list of names, the one sign on which the grid is not
  // refreshed.
  platform().set_list_filler_script({.clears_names = true});

  Interface().FillList(app(), CalorixGrid(), nullptr, 2);

  EXPECT_EQ(CalorixGrid().refresh_count(), 0);
}

TEST_F(ComponentListTest, AComponentThatFailsToLoadIsReportedAndTheOthersAreStillAdded) {
  // Filling and refreshing must treat a failed load alike, so both run through the same checks.
  for (const bool refresh : {false, true}) {
    SCOPED_TRACE(refresh ? "RefreshList" : "FillList");
    Restart();
    BuildCase(Host::kOther, 2);
    platform().SetRegistryValue(kCalorixKey, "DatabasesPath", kDatabasesPath);
    auto& thermo = GiveThermo();
    SetList({{"HYPO1", 101}, {"HYPO2", 102}, {"HYPO3", 103}});
    // The middle one fails, so the test also shows that the loop goes on to the component after
    // it.
    platform().set_failing_component_loads({102});

    if (refresh) {
      Interface().RefreshList(app(), 2);
    } else {
      Interface().FillList(app(), CalorixGrid(), nullptr, 2);
    }

    ASSERT_EQ(platform().message_boxes().size(), 1U);
    const auto& box = platform().message_boxes()[0].request;
    // The report has to name the identifier, since it is all the user has to find the component.
    EXPECT_THAT(box.text, HasSubstr("102"));
    EXPECT_EQ(box.buttons, host::MsgBoxButtons::kOK);
    // The second component was created but not added, so the entries are serials 1 and 3, and the
    // old ones are gone.
    EXPECT_THAT(thermo.components().entries(), ElementsAre(Component(1), Component(3)));
    EXPECT_EQ(host().input("CalorixDBHypID").selected_column(), 2);
  }
}

// The absent object is reported and not thrown, so each step runs and reports for itself: with two
// rows that makes 1 + 2 = 3 messages.
TEST_F(ComponentListTest, WithoutAThermoObjectEveryComponentRoutineReportsAndTheListStillRuns) {
  SetList({{"HYPO1", 101}, {"HYPO2", 102}});

  Interface().RefreshList(app(), 2);

  // One report for emptying the list, one for each component.
  ASSERT_EQ(platform().message_boxes().size(), 3U);
  for (const auto& box : platform().message_boxes()) {
    EXPECT_THAT(box.request.text, HasSubstr("thermodynamics object"));
  }
}

TEST_F(ComponentListTest, AnIdentifierThatIsNoNumberEndsTheOperation) {
  auto& thermo = GiveThermo();
  // The bad value sits between two good ones, so the result shows both what was done before it and
  // that nothing came after.
  SetList({{"HYPO1", 101}, {"HYPO2", Variant("abc")}, {"HYPO3", 103}});

  try {
    Interface().RefreshList(app(), 2);
    FAIL() << "the bad identifier was not reported";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kTypeMismatch);
  }
  // Row 1 is in, and row 3 was never reached. The old entries are gone as well, because the list
  // is emptied before the first identifier is read.
  EXPECT_THAT(thermo.components().entries(), ElementsAre(Component(1)));
  // Unlike a failed load, a failed conversion goes to the caller as an exception and shows no
  // message.
  EXPECT_TRUE(platform().message_boxes().empty());
}

TEST_F(ComponentListTest, WithoutTheRegistryValueComponentsLoadFromAnEmptyPath) {
  // Drops the path that the constructor stored; BuildCase alone does not bring it back.
  Restart();
  BuildCase(Host::kOther, 2);
  auto& thermo = GiveThermo();
  SetList({{"HYPO1", 7}});

  Interface().RefreshList(app(), 2);

  ASSERT_EQ(platform().thermo_components().size(), 1U);
  // A missing path is no reason to skip the load: it is tried with an empty path and the component
  // is added.
  EXPECT_TRUE(platform().thermo_components()[0]->loaded());
  EXPECT_EQ(platform().thermo_components()[0]->databases_path(), "");
  EXPECT_THAT(thermo.components().add_paths(), ElementsAre(""));
}

// The registry read takes the value without its terminating zero and never more than the
// value holds, whatever size the registry reports.
struct RegistryCase {
  const char* label;
  // A std::string and not a plain pointer, because one row holds a zero byte inside the value.
  std::optional<std::string> data;  // none: no such value
  // The size the registry claims, which may differ from the real one; none means that no false
  // size is given.
  std::optional<int32_t> reported_size;
  const char* want;
};

void PrintTo(const RegistryCase& c, std::ostream* os) { *os << c.label; }

class RegistryTable : public PropInterfaceTest,
                      public ::testing::WithParamInterface<RegistryCase> {};

// Stores one value, reads it back with "dflt" as the fallback, and checks that no key stays open,
// whichever way the read ended.
TEST_P(RegistryTable, ReadsTheValueSafely) {
  const RegistryCase& c = GetParam();
  // Makes sure the key exists in every row, so NoSuchValue tests a missing value. The missing key
  // has its own test below.
  platform().SetRegistryValue(kCalorixKey, "Other", "x");
  if (c.data) platform().SetRegistryValue(kCalorixKey, "DatabasesPath", *c.data, c.reported_size);

  EXPECT_EQ(CUIPropInterface::ReadMachineRegistryString(kCalorixKey, "DatabasesPath", "dflt"),
            c.want);
  EXPECT_EQ(platform().open_registry_keys(), 0U);
}

// The reported size includes the terminating zero, so 3 leaves two characters, "C:". Size 0 counts
// as no value and gives the default, while a stored empty value gives an empty string. 5000 is
// more than there is and must still end at "C:\\db". EmbeddedZero passes its length, 5 + 1 + 4 =
// 10, because a plain literal would stop at the zero; the read itself must stop there.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryTable,
    ::testing::Values(RegistryCase{"WellFormed", "C:\\db", std::nullopt, "C:\\db"},
                      RegistryCase{"NoSuchValue", std::nullopt, std::nullopt, "dflt"},
                      RegistryCase{"ReportedSizeBeyondTheData", "C:\\db", 5000, "C:\\db"},
                      RegistryCase{"ReportedSizeZero", "C:\\db", 0, "dflt"},
                      RegistryCase{"ReportedSizeShort", "C:\\db", 3, "C:"},
                      RegistryCase{"EmbeddedZero", std::string("C:\\db\0junk", 10), std::nullopt,
                                   "C:\\db"},
                      RegistryCase{"EmptyValue", "", std::nullopt, ""}),
    [](const ::testing::TestParamInfo<RegistryCase>& p) { return p.param.label; });

// Nothing is stored here, so already opening the key fails, and the caller still gets the default
// and no error.
TEST_F(PropInterfaceTest, RegistryReadOfAMissingKeyGivesTheDefault) {
  EXPECT_EQ(CUIPropInterface::ReadMachineRegistryString(kCalorixKey, "DatabasesPath", "dflt"),
            "dflt");
}

TEST_F(PropInterfaceTest, RegistryValueLongerThanTheBufferIsCutAtTheBuffer) {
  const std::string long_path(3000, 'p');
  platform().SetRegistryValue(kCalorixKey, "DatabasesPath", long_path);

  const std::string got =
      CUIPropInterface::ReadMachineRegistryString(kCalorixKey, "DatabasesPath", "dflt");

  EXPECT_LE(got.size(), 1023U);
  // Compares against a piece of the same length as the result, so what is returned must be the
  // unchanged beginning of the value.
  EXPECT_EQ(got, long_path.substr(0, got.size()));
  EXPECT_EQ(platform().open_registry_keys(), 0U);
}

// The status of the component tab (0).
struct ComponentsCase {
  const char* label;
  Host host;
  int16_t choice;
  // Goes with compositions by index, one table row per entry, so the two lists need the same
  // length. An empty string leaves a gap.
  std::vector<std::string> symbols;
  std::vector<std::string> compositions;
  std::optional<bool> status;  // none: no status is sent
  // The variable the interface must hold afterwards; null means that the call has to finish
  // without setting one.
  const char* symbol_variable;
};

void PrintTo(const ComponentsCase& c, std::ostream* os) { *os << c.label; }

// One row covers both where the choice is read from and what the component rows lead to.
class CheckComponentsTable : public PropInterfaceTest,
                             public ::testing::WithParamInterface<ComponentsCase> {};

TEST_P(CheckComponentsTable, ReportsTheComponentTab) {
  const ComponentsCase& c = GetParam();
  BuildCase(c.host, 2);
  if (c.host == Host::kOther) {
    // On kOther the choice is element 2 of a variable. The side hosts read it from the scalar of
    // the side, and stream 2 is the second side on both.
    host().input("DBToBeUsed").set_item(2, 1, Variant(c.choice));
  } else {
    host()
        .scalar(c.host == Host::kRulo ? "DBToBeUsedCS" : "DBToBeUsedOT")
        .set_value(Variant(c.choice));
  }
  // Choices without a databank fall back to the Kelm names here, so there are filled rows that the
  // call must ignore, as in NoDatabankSendsNothing.
  const char* composition = c.choice == 2   ? "TolvaDBComposition"
                            : c.choice == 3 ? "CalorixDBComposition"
                                            : "KelmDBComposition";
  const char* symbols = c.choice == 2   ? "TolvaDBSymbol"
                        : c.choice == 3 ? "CalorixDBSymbols"
                                        : "KelmDBSymbol";
  for (size_t i = 0; i < c.symbols.size(); ++i) {
    const auto row = static_cast<int32_t>(i + 1);
    host().input(symbols).set_value(row, 2, 1, Variant(c.symbols[i]));
    host().input(composition).set_value(row, 2, 1, Variant(c.compositions[i]));
  }

  Interface().CheckComponents(app(), 2, "frmAplComp2", "tabAplComp");

  const auto& calls = host().navigator().tab_status_calls();
  // Sending nothing is different from sending false: the tab then keeps the status it had.
  if (!c.status) {
    EXPECT_TRUE(calls.empty());
  } else {
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].page, "frmAplComp2");
    EXPECT_EQ(calls[0].tab, "tabAplComp");
    EXPECT_EQ(calls[0].index, 0);
    EXPECT_EQ(calls[0].complete, *c.status);
  }
  if (c.symbol_variable) {
    ASSERT_NE(prop_->symbol_variable(), nullptr);
    EXPECT_EQ(prop_->symbol_variable()->Name(), c.symbol_variable);
    EXPECT_EQ(host().input(c.symbol_variable).selected_column(), 2);
    EXPECT_EQ(host().input(composition).selected_column(), 2);
  } else {
    EXPECT_EQ(prop_->symbol_variable(), nullptr);
  }
}

// A single component is complete without a composition; from two on, at least one composition is
// needed, in any row. GapInTheList shows that an empty row does not end the count: stopping there
// would leave one component and report true, but "C" makes it two and the result is false. Choice
// 4 is complete without any list, while 0 and 5 send no status.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckComponentsTable,
    ::testing::Values(
        ComponentsCase{"UserCurvesAreComplete", Host::kOther, 4, {}, {}, true, nullptr},
        ComponentsCase{
            "NoDatabankSendsNothing", Host::kOther, 0, {"A", "B"}, {"", ""}, std::nullopt, nullptr},
        ComponentsCase{
            "FlowRateCurvesSendNothing", Host::kOther, 5, {"A"}, {""}, std::nullopt, nullptr},
        ComponentsCase{"NoComponents", Host::kOther, 1, {}, {}, false, "KelmDBSymbol"},
        ComponentsCase{
            "OneComponentNeedsNoComposition", Host::kOther, 1, {"A"}, {""}, true, "KelmDBSymbol"},
        ComponentsCase{
            "OneCompositionGiven", Host::kOther, 2, {"A", "B"}, {"", "0.5"}, true, "TolvaDBSymbol"},
        ComponentsCase{
            "NoCompositionGiven", Host::kOther, 3, {"A", "B"}, {"", ""}, false, "CalorixDBSymbols"},
        ComponentsCase{
            "GapInTheList", Host::kOther, 1, {"A", "", "C"}, {"", "", ""}, false, "KelmDBSymbol"},
        ComponentsCase{
            "RuloReadsTheSideScalar", Host::kRulo, 1, {"A", "B"}, {"1", ""}, true, "KelmDBSymbol"},
        ComponentsCase{"FennReadsTheSideScalar",
                       Host::kFenn,
                       3,
                       {"A", "B"},
                       {"", ""},
                       false,
                       "CalorixDBSymbols"}),
    [](const ::testing::TestParamInfo<ComponentsCase>& p) { return p.param.label; });

// Which tabs the page shows (hide/show) and which are available (on/off), in order.
struct ViewsCase {
  const char* label;
  Host host;
  int16_t stream;
  int16_t choice;
  int16_t application_type;
  // On the side hosts this value goes into both method scalars.
  int16_t method;
  // A word and the tab index: "hide5" hides tab 5, "off4" makes tab 4 unavailable.
  std::vector<std::string> want;
};

void PrintTo(const ViewsCase& c, std::ostream* os) { *os << c.label; }

// Turns the recorded host calls into short words, so that a row can state the whole sequence of
// tab changes in one line.
class CheckComponentViewsTable : public PropInterfaceTest,
                                 public ::testing::WithParamInterface<ViewsCase> {
 protected:
  std::vector<std::string> TabCalls() const {
    // Three captures: the kind of call, the tab index and the flag. Page and tab control names are
    // skipped here and checked separately in the test. Being static, the expression is compiled
    // only once.
    static const std::regex kCall(
        R"re(Host\.SetPage(Hidden|Status)\("[^"]*", "[^"]*", (\d+), (true|false)\))re");
    std::vector<std::string> out;
    for (const std::string& line : Lines()) {
      std::smatch m;
      if (!std::regex_search(line, m, kCall)) continue;
      const bool flag = m[3] == "true";
      // SetPageHidden with 5 and true becomes "hide5", SetPageStatus with 4 and false becomes
      // "off4". The flag's sense is opposite in the two: true hides in one and enables in the
      // other.
      const std::string word = m[1] == "Hidden" ? (flag ? "hide" : "show") : (flag ? "on" : "off");
      out.push_back(word + m[2].str());
    }
    return out;
  }
};

TEST_P(CheckComponentViewsTable, HidesAndEnablesTheTabs) {
  const ViewsCase& c = GetParam();
  BuildCase(c.host, 3);
  if (c.host == Host::kOther) {
    host().input("DBToBeUsed").set_item(c.stream, 1, Variant(c.choice));
    host().input("ApplicationType").set_item(c.stream, 1, Variant(c.application_type));
    host().input("VLECalculationMethod").set_item(c.stream, 1, Variant(c.method));
  } else {
    // Picks the scalars of the side that the stream belongs to: stream 2 on Fenn gives
    // "DBToBeUsedOT", stream 1 on Rulo "DBToBeUsedHS".
    const std::string side =
        SideSuffixFor(c.host == Host::kRulo ? HostFamily::kRulo : HostFamily::kFenn, c.stream);
    host().scalar("DBToBeUsed" + side).set_value(Variant(c.choice));
    host().scalar("ApplType" + side).set_value(Variant(c.application_type));
    // Both scalars get the same number, so the row does not depend on which of them is read.
    // VleMethodFollowsTheSideOnRuloAndFenn tells them apart.
    host().scalar("CondCurCalcMeth").set_value(Variant(c.method));
    host().scalar("VapCurCalcMeth").set_value(Variant(c.method));
  }
  StartRecording();

  Interface().CheckComponentViews(app(), c.stream, "frmAplComp" + std::to_string(c.stream),
                                  "tabAplComp");

  EXPECT_THAT(TabCalls(), ElementsAreArray(c.want));
  const std::string page = "frmAplComp" + std::to_string(c.stream);
  // TabCalls drops the names, so this makes sure that every call went to the page of this stream.
  for (const std::string& line : LinesWith("Host.SetPage")) {
    EXPECT_THAT(line, HasSubstr("(\"" + page + "\", \"tabAplComp\", ")) << line;
  }
}

// Visibility of all five tabs comes first, availability after it. Under choice 1, method 8 opens
// tabs 2 and 3, method 5 tabs 2 and 4, method 6 only tab 2, and method 3 none of them. Method 0
// also turns tab 1 off. Application type 1 closes tabs 2 to 4 even with method 8, while 0 and 3
// let the method decide. Choice 2 shows tabs 1 and 5, choice 3 tabs 1 and 2, and the other choices
// hide everything.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckComponentViewsTable,
    ::testing::Values(
        ViewsCase{"KelmNrtl",
                  Host::kOther,
                  2,
                  1,
                  0,
                  8,
                  {"show1", "show2", "show3", "show4", "hide5", "on2", "on3", "off4"}},
        ViewsCase{"KelmUniquac",
                  Host::kOther,
                  2,
                  1,
                  3,
                  5,
                  {"show1", "show2", "show3", "show4", "hide5", "on2", "off3", "on4"}},
        ViewsCase{"KelmInteractionOnly",
                  Host::kOther,
                  2,
                  1,
                  3,
                  6,
                  {"show1", "show2", "show3", "show4", "hide5", "on2", "off3", "off4"}},
        ViewsCase{"KelmNoParameters",
                  Host::kOther,
                  2,
                  1,
                  0,
                  3,
                  {"show1", "show2", "show3", "show4", "hide5", "off2", "off3", "off4"}},
        ViewsCase{"KelmNoMethod",
                  Host::kOther,
                  2,
                  1,
                  0,
                  0,
                  {"show1", "show2", "show3", "show4", "hide5", "off1", "off2", "off3", "off4"}},
        ViewsCase{"KelmOtherApplication",
                  Host::kOther,
                  2,
                  1,
                  1,
                  8,
                  {"show1", "show2", "show3", "show4", "hide5", "off2", "off3", "off4"}},
        ViewsCase{"FennSecondSideHidesAllYetSetsAvailability",
                  Host::kFenn,
                  2,
                  1,
                  0,
                  8,
                  {"hide1", "hide2", "hide3", "hide4", "hide5", "off1", "off2", "off3", "off4"}},
        ViewsCase{"FennFirstSide",
                  Host::kFenn,
                  1,
                  1,
                  3,
                  8,
                  {"show1", "show2", "show3", "show4", "hide5", "on2", "on3", "off4"}},
        ViewsCase{"RuloSecondSideReadsTheVapourMethod",
                  Host::kRulo,
                  2,
                  1,
                  0,
                  5,
                  {"show1", "show2", "show3", "show4", "hide5", "on2", "off3", "on4"}},
        ViewsCase{
            "PackageFile", Host::kOther, 2, 2, 0, 8, {"show1", "hide2", "hide3", "hide4", "show5"}},
        ViewsCase{"Calorix",
                  Host::kOther,
                  2,
                  3,
                  0,
                  8,
                  {"show1", "show2", "hide3", "hide4", "hide5", "on2"}},
        ViewsCase{
            "NoDatabank", Host::kOther, 2, 0, 0, 8, {"hide1", "hide2", "hide3", "hide4", "hide5"}},
        ViewsCase{
            "UserCurves", Host::kOther, 3, 4, 0, 8, {"hide1", "hide2", "hide3", "hide4", "hide5"}},
        ViewsCase{"FlowRateCurves",
                  Host::kRulo,
                  1,
                  5,
                  0,
                  8,
                  {"hide1", "hide2", "hide3", "hide4", "hide5"}}),
    [](const ::testing::TestParamInfo<ViewsCase>& p) { return p.param.label; });

TEST_F(PropInterfaceTest, CheckComponentViewsReadsTheApplicationTypeWhateverTheChoice) {
  BuildCase(Host::kOther, 2);
  // The package-file choice sets only visibility, so neither setting affects its outcome. The
  // trace still has to show the application type read once.
  host().input("DBToBeUsed").set_item(2, 1, Variant(2));
  host().input("ApplicationType").set_item(2, 1, Variant(0));
  StartRecording();

  Interface().CheckComponentViews(app(), 2, "frmAplComp2", "tabAplComp");

  EXPECT_EQ(LinesWith("Variable(ApplicationType).ItemValue(2, \"\") -> 0").size(), 1U);
  // The method, in contrast, is read only when the choice needs it.
  EXPECT_TRUE(LinesWith("VLECalculationMethod").empty());
}

// The readers of a stream's settings on the three kinds of host.
TEST_F(PropInterfaceTest, VleMethodFollowsTheSideOnRuloAndFenn) {
  struct Case {
    Host host;
    int16_t stream;
    // Matters for Fenn stream 1 only, where the value 2 moves the reading to the other scalar.
    int16_t other_side_application;  // Fenn: application type of stream 2
    int16_t want;
  };
  // Each source holds its own number, 11, 22 or 33, so the result tells which one was read. Fenn
  // stream 1 gives 11 when the other side's type is 1 or 3, but 33 when it is 2. Rulo stream 3 and
  // Fenn stream 2 have no method and give 0.
  const Case cases[] = {
      {Host::kOther, 2, 0, 22},  // element 2 of VLECalculationMethod
      {Host::kRulo, 1, 0, 11},   // CondCurCalcMeth
      {Host::kRulo, 2, 0, 33},   // VapCurCalcMeth
      {Host::kRulo, 3, 0, 0},   {Host::kFenn, 1, 1, 11}, {Host::kFenn, 1, 3, 11},
      {Host::kFenn, 1, 2, 33},  {Host::kFenn, 2, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(HostName(c.host)) + " stream " + std::to_string(c.stream));
    // Values from the previous row must not remain, since rows that expect 0 rely on nothing else
    // being picked up.
    Restart();
    BuildCase(c.host, 3);
    if (c.host == Host::kOther) {
      host().input("VLECalculationMethod").set_item(2, 1, Variant(22));
    } else {
      host().scalar("CondCurCalcMeth").set_value(Variant(11));
      host().scalar("VapCurCalcMeth").set_value(Variant(33));
      if (c.host == Host::kFenn) {
        host().scalar("ApplTypeOT").set_value(Variant(c.other_side_application));
      }
    }
    EXPECT_EQ(CUIPropInterface::VleMethodOf(host(), c.stream), c.want);
  }
}

TEST_F(PropInterfaceTest, ReadersConvertToSixteenBits) {
  BuildCase(Host::kRulo, 3);
  // Text and, below, a floating-point number: both have to come out as plain integers.
  host().scalar("DBToBeUsedHS").set_value(Variant("2"));
  host().scalar("DBToBeUsedCS").set_value(Variant(3.0));
  // Above 32767, the largest 16-bit value. A silent cut would give 40000 - 65536 = -25536, so the
  // reader has to throw instead.
  host().scalar("ApplTypeCS").set_value(Variant(40000));

  EXPECT_EQ(CUIPropInterface::DatabankChoice(host(), 1), 2);
  // Stream 3 reads the same CS scalar as stream 2, because both belong to the second side on Rulo.
  EXPECT_EQ(CUIPropInterface::DatabankChoice(host(), 3), 3);
  try {
    CUIPropInterface::ApplicationTypeOf(host(), 2);
    FAIL() << "40000 read as 16-bit";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kOverflow);
  }
}

}  // namespace
}  // namespace platefin::properties::testing
