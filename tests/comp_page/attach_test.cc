// The component page's attach, close, resize and tab clicks, on the plate-fin host and on the two
// hosts that keep a stream's settings as side scalars.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platefin/component/CPlateFin.h"
#include "platefin/pages/common/module_state.h"
#include "tests/comp_page/comp_page_fixture.h"

namespace platefin::properties::testing {
namespace {

using test::ContainsLinesInOrder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AttachTest : public CompPageTest {};

TEST_F(AttachTest, PointsEveryPerStreamControlAndVariableAtTheStream) {
  SetChoice(2, 1);
  SetComponents(2, "KelmDBSymbol", {"A", "B"});
  Record();

  auto page = Open(2);

  EXPECT_EQ(host().commands().front(), "IgnoreIsDirty");
  EXPECT_EQ(host().commands().back(), "ResetIsDirty");
  const std::vector<std::string> element_lines = {
      "Control(frmAplComp.cmbDBToBeUsed).SetElementInArray(2)",
      "Control(frmAplComp.cbobCompSpc).SetElementInArray(2)",
      "Control(frmAplComp.QELComboBox2).SetElementInArray(2)",
      "Control(frmAplComp.QELPQFlowRate).SetElementInArray(2)",
      "Control(frmAplComp.achkAdvanced).SetElementInArray(2)",
      "Control(frmAplComp.QELComboBox1).SetVisible(false)",
      "Control(frmAplComp.cbFlashOption).SetElementInArray(2)",
      "Control(frmAplComp.cbSolubility).SetElementInArray(2)",
      "Control(frmAplComp.cbFreeWaterMethod).SetElementInArray(2)",
      "Control(frmAplComp.cbPropMethod).SetElementInArray(2)",
      "Control(frmAplComp.grdbTolvaCompSymb).SetElementInArray(2)",
      "Control(frmAplComp.grdbKelmCompSymb).SetElementInArray(2)",
      "Control(frmAplComp.grdbCalorixCompSymb).SetElementInArray(2)",
      "Control(frmAplComp.grdbInteraction).SetElementInArray(2)",
      "Control(frmAplComp.grdbNRTL).SetElementInArray(2)",
      "Control(frmAplComp.grdbUniquac).SetElementInArray(2)",
      "Variable(TolvaDBSymbol).SetColumn(2)",
      "Variable(TolvaDBName).SetColumn(2)",
      "Variable(TolvaDBComposition).SetColumn(2)",
      "Variable(KelmDBSymbol).SetColumn(2)",
      "Variable(KelmDBComposition).SetColumn(2)",
      "Variable(ComponentType).SetColumn(2)",
      "Variable(CalorixDBSymbols).SetColumn(2)",
      "Variable(CalorixDBComposition).SetColumn(2)",
      "Variable(CalorixDBHypID).SetColumn(2)",
      "Variable(TolvaPropertyMethod).SetPage(2)",
      "Control(frmAplComp.QELBinding1).Attach(<HostApp>)",
      "UIServices.ReparentWindow(4097, 200)",
      "Control(frmAplComp.CmdTolvaProperties).SetEnabled(true)",
      "Host.SendCommand(\"ResetIsDirty\")"};
  EXPECT_THAT(Lines(), ContainsLinesInOrder(element_lines));
  // The element lines come before anything else touches a control.
  EXPECT_EQ(LinesWith("Control(")[0], element_lines[0]);
  EXPECT_EQ(page->OrgWidth(), 9360);
  EXPECT_EQ(page->OrgHeight(), 6735);
  EXPECT_EQ(page->last_anchor_width(), 9360);
  EXPECT_EQ(page->last_anchor_height(), 6735);
  EXPECT_EQ(pages::StreamPropInterface(2)->symbol_variable()->Name(), "KelmDBSymbol");
  // The default type of a listed component is no user input.
  EXPECT_EQ(host().input("ComponentType").value(1, 2).ToText(), "0");
  EXPECT_EQ(host().input("ComponentType").status(1, 2), 0);
  EXPECT_TRUE(host().navigator().nodes() == nullptr);
}

// What the per-stream controls are bound to on the two side-scalar hosts.
struct SideCase {
  const char* label;
  HostKind host;
  int16_t stream;
  Variant stream2_application_type;
  const char* db_variable;
  const char* method_variable;  // QELComboBox2
  bool curve_type_visible;      // QELComboBox1
  const char* curve_type_variable;
};

class SideBindingTable : public AttachTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(SideBindingTable, BindsTheStreamsSideScalars) {
  const SideCase& c = GetParam();
  Build(c.host, 2);
  host()
      .scalar(std::string("ApplType") + (c.host == HostKind::kRulo ? "CS" : "OT"))
      .set_value(c.stream2_application_type);

  auto page = Open(c.stream);

  auto& tree = page->Tree();
  const std::string suffix = Suffix(c.stream);
  EXPECT_EQ(tree.Find<controls::BoundField>("cmbDBToBeUsed").variable_name(), c.db_variable);
  EXPECT_EQ(tree.Find<controls::BoundField>("cbobCompSpc").variable_name(), "CompSpc" + suffix);
  EXPECT_EQ(tree.Find<controls::BoundField>("QELPQFlowRate").variable_name(), "FlRaRef" + suffix);
  EXPECT_EQ(tree.Find<controls::BoundField>("achkAdvanced").variable_name(),
            "CalorixAdvanced" + suffix);
  EXPECT_EQ(tree.Find<controls::BoundField>("QELComboBox2").variable_name(), c.method_variable);
  auto& curve_type = tree.Find<controls::BoundField>("QELComboBox1");
  EXPECT_EQ(curve_type.visible(), c.curve_type_visible);
  EXPECT_EQ(curve_type.variable_name(), c.curve_type_variable);
  // Side hosts bind by name: no control is pointed at an element of a per-stream variable.
  EXPECT_EQ(tree.Find<controls::BoundField>("cmbDBToBeUsed").element(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, SideBindingTable,
    ::testing::Values(SideCase{"RuloStream2", HostKind::kRulo, 2, 0, "DBToBeUsedCS",
                               "VapCurCalcMeth", false, ""},
                      SideCase{"RuloStream1", HostKind::kRulo, 1, 0, "DBToBeUsedHS",
                               "CondCurCalcMeth", true, "CondCurCalcType"},
                      SideCase{"FennStream2", HostKind::kFenn, 2, 0, "DBToBeUsedOT",
                               "CondCurCalcMeth", false, ""},
                      SideCase{"FennStream1OtherSideCondenses", HostKind::kFenn, 1, 3,
                               "DBToBeUsedTS", "CondCurCalcMeth", true, "CondCurCalcType"},
                      SideCase{"FennStream1OtherSideBoils", HostKind::kFenn, 1, 2, "DBToBeUsedTS",
                               "VapCurCalcMeth", true, "CondCurCalcType"}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

TEST_F(AttachTest, NavigatorNodesGetTheSideScalarsOnce) {
  Build(HostKind::kRulo, 2);
  auto& composition = host().navigator().AddNode("frmAplComp2tabAplComp0", 12, 3);
  auto& method = host().navigator().AddNode("frmAplComp2tabAplComp1", 13, 0);

  Open(2)->CloseForm();
  Open(2)->CloseForm();

  std::vector<std::string> added;
  for (const auto& s : composition.controls().added()) added.push_back(s->Name());
  EXPECT_THAT(added, ElementsAre("DBToBeUsedCS", "CompSpcCS", "FlRaRefCS", "CalorixAdvancedCS"));
  EXPECT_EQ(host().scalar("DBToBeUsedCS").node_index(), Variant(12));
  EXPECT_EQ(host().scalar("DBToBeUsedCS").node_flag(), -1);
  EXPECT_EQ(host().scalar("FlRaRefCS").node_flag(), -1);
  EXPECT_EQ(host().scalar("CompSpcCS").node_flag(), 0);
  ASSERT_EQ(method.controls().added().size(), 1U);
  EXPECT_EQ(method.controls().added()[0]->Name(), "VapCurCalcMeth");
  EXPECT_EQ(host().scalar("VapCurCalcMeth").node_index(), Variant(13));
}

TEST_F(AttachTest, ANodeWithoutTheFlowRateScalarGetsTheOtherThree) {
  Build(HostKind::kFenn, 2);
  host().RemoveScalar("FlRaRefOT");
  auto& composition = host().navigator().AddNode("frmAplComp2tabAplComp0", 4, 3);
  auto& method = host().navigator().AddNode("frmAplComp2tabAplComp1", 5, 0);

  Open(2);

  std::vector<std::string> added;
  for (const auto& s : composition.controls().added()) added.push_back(s->Name());
  EXPECT_THAT(added, ElementsAre("DBToBeUsedOT", "CompSpcOT", "CalorixAdvancedOT"));
  // Fenn's second side has no condensing-curve settings of its own.
  EXPECT_THAT(method.controls().added(), IsEmpty());
}

// The grid set-up, the file names and the flow-rate reference are prepared on a best-effort
// basis: a stream whose parameter variables or file-name scalar are missing still opens.
TEST_F(AttachTest, PreparationStepsThatFailDoNotStopTheAttach) {
  SetChoice(1, 1);
  SetVle(1, 5);
  SetComponents(1, "KelmDBSymbol", {"A", "B"});
  host().RemoveInputVariable("EqInter02");
  host().RemoveScalar("TolvaReferenceFilename");
  Record();

  auto page = Open(1);

  EXPECT_TRUE(page->IsAttached());
  EXPECT_FALSE(host().input("TolvaFileName").active());
  // The third step still ran after the two that failed.
  EXPECT_THAT(Lines(), ContainsLinesInOrder({"Variable(TolvaFileName).SetActive(false)",
                                             "Control(frmAplComp.QELPQFlowRate).SetVisible(false)",
                                             "Control(frmAplComp.QELBinding1).Attach(<HostApp>)"}));
}

TEST_F(AttachTest, StreamsOutsideTheTableGiveNoPageAndTouchNothing) {
  Build(HostKind::kOther, 20);
  component::CPlateFin component;
  for (const char* name : {"frmAplComp0", "frmAplComp21", "frmAplComp-1"}) {
    SCOPED_TRACE(name);
    Record();
    EXPECT_EQ(component.LoadForm(name, app(), kHostWindow), nullptr);
    EXPECT_THAT(LinesWith("Host."), IsEmpty());
    EXPECT_THAT(LinesWith("Control("), IsEmpty());
  }
  for (const auto& slot : pages::State().stream_prop_interfaces) EXPECT_EQ(slot, nullptr);
  EXPECT_NE(component.LoadForm("frmAplComp20", app(), kHostWindow), nullptr);
}

// A per-stream list variable without a column for the stream is refused at attach, naming the
// variable and what the page needs, instead of the stream's data going to another column.
TEST_F(AttachTest, AListVariableWithoutTheStreamsColumnGivesNoPageAndSaysWhy) {
  for (const char* name : {"TolvaDBSymbol", "ComponentType", "CalorixDBHypID"}) {
    SCOPED_TRACE(name);
    Build(HostKind::kOther, 3);
    host().AddInputVariable(name, {.rows = kRows, .columns = 2});
    component::CPlateFin component;
    EXPECT_EQ(component.LoadForm("frmAplComp3", app(), kHostWindow), nullptr);
    ASSERT_TRUE(component.LastLoadFailure().has_value());
    EXPECT_EQ(component.LastLoadFailure()->code(), ErrorCode::kInvalidArgument);
    EXPECT_THAT(component.LastLoadFailure()->what(),
                ::testing::HasSubstr("input variable \"" + std::string(name) +
                                     "\" has 2 column(s); the component page of stream 3 keeps "
                                     "the stream in column 3"));
    // Streams that have their column still open.
    EXPECT_NE(component.LoadForm("frmAplComp2", app(), kHostWindow), nullptr);
  }
}

TEST_F(AttachTest, FlowRateReferenceShowsOnlyForChoiceFive) {
  for (const int choice : {5, 4, 1, 0}) {
    SCOPED_TRACE(choice);
    Build();
    SetChoice(1, choice);
    auto page = Open(1);
    EXPECT_EQ(page->Tree().Find<controls::BoundField>("QELPQFlowRate").visible(), choice == 5);
  }
}

TEST_F(AttachTest, ResizeKeepsTheDesignedSizeAndMovesTheButtonRowDown) {
  SetChoice(1, 1);
  auto page = Open(1);
  Record();

  float w = 5000;
  float h = 5000;
  page->Resize(w, h);

  auto& tree = page->Tree();
  EXPECT_EQ(tree.tab_control().place().width, 9360);
  EXPECT_EQ(tree.tab_control().place().height, 6735);
  EXPECT_THAT(Lines(),
              ContainsLinesInOrder(
                  {"Control(frmAplComp.grdbKelmCompSymb).FitToPage(9360, 6735)",
                   "Control(frmAplComp.grdbCalorixCompSymb).FitToPage(9360, 6735)",
                   "Control(frmAplComp.grdbTolvaCompSymb).FitToPage(9360, 6735)",
                   "Control(frmAplComp.grdbInteraction).FitToPage(9360, 6735)",
                   "Control(frmAplComp.grdbNRTL).FitToPage(9360, 6735)",
                   "Control(frmAplComp.grdbUniquac).FitToPage(9360, 6735, 2)",
                   "UIServices.AnchorControl(<Control frmAplComp.fraSearch>, 0, -1, 9360, 6735, "
                   "9360, 6735)"}));

  const float before = tree.Find<controls::Frame>("fraSearch").design_place().top;
  w = 12000.4F;
  h = 9000;
  page->Resize(w, h);
  EXPECT_EQ(page->last_anchor_width(), 12000);
  EXPECT_EQ(page->last_anchor_height(), 9000);
  EXPECT_FLOAT_EQ(page->last_page_width(), 12000.4F);
  // The button row keeps its distance to the bottom edge and stays where it is across.
  EXPECT_EQ(tree.Find<controls::Frame>("fraSearch").design_place().top, before + 9000 - 6735);
  EXPECT_EQ(tree.Find<controls::Frame>("fraSearch").design_place().left, 240);
}

TEST_F(AttachTest, CloseGivesTheWindowBackAndDropsEverything) {
  SetChoice(2, 2);
  host().set_stream_has_own_properties(2, true);
  host().scalar("TolvaReferenceFilename").set_value(Variant("a.tlpdf"));
  auto page = Open(2);
  Record();

  page->CloseForm();

  EXPECT_THAT(Lines(), ContainsLinesInOrder({"Variable(TolvaPropertyMethod).SetPage(1)",
                                             "Scalar(TolvaReferenceFilename).SetText(\"\")",
                                             "Control(frmAplComp.QELBinding1).Detach()",
                                             "Control(frmAplComp.QELPropIP1).Detach()",
                                             "Control(frmAplComp.QELPropPkg1).Detach()",
                                             "Control(frmAplComp.QELPropModel1).Detach()",
                                             "UIServices.ReparentWindow(4097, 4096)"}));
  EXPECT_TRUE(page->IsClosed());
  EXPECT_EQ(page->comp_symbol_variable(), nullptr);
  EXPECT_EQ(page->comp_type_variable(), nullptr);
  EXPECT_EQ(page->name_buffer(), nullptr);
  EXPECT_FALSE(page->holds_navigator());
  EXPECT_THROW(page->CloseForm(), Error);
}

// A stream on the Calorix package whose thermo object is not ready yet: the load event marks the
// method tabs unavailable and tab 1 complete.
TEST_F(AttachTest, LoadWithoutAReadyPackageMarksTheMethodTabsUnavailable) {
  SetChoice(3, 3);
  Thermo("CalorixInfo3", /*ready=*/false);
  host().ui().QueuePrepareThermo(false);
  Record();

  auto page = Open(3);

  EXPECT_THAT(Lines(), ContainsLinesInOrder(
                           {"ThermoHolder(CalorixInfo3).Object() -> <ThermoObject CalorixInfo3>",
                            "Control(frmAplComp.QELPropPkg1).SetThermoInfo(<ThermoObject "
                            "CalorixInfo3>)",
                            "Navigator.SetTabStatus(\"frmAplComp3\", \"tabAplComp\", 1, true)",
                            "Host.SetPageStatus(\"frmAplComp3\", \"tabAplComp\", 1, 0)",
                            "Host.SetPageStatus(\"frmAplComp3\", \"tabAplComp\", 5, 0)"}));
  EXPECT_THAT(LinesWith("LoadFromThermo"), IsEmpty());
}

TEST_F(AttachTest, LoadWithAReadyPackageLoadsThePackageControl) {
  SetChoice(3, 3);
  Thermo("CalorixInfo3", /*ready=*/true);

  auto page = Open(3);

  EXPECT_EQ(pages::StreamPropInterface(3)->Thermo().get(),
            host().thermo_infos().thermo_object("CalorixInfo3"));
  EXPECT_EQ(page->Tree().Find<controls::PropertyControl>("QELPropPkg1").ThermoInfo().get(),
            host().thermo_infos().thermo_object("CalorixInfo3"));
}

TEST_F(AttachTest, AHolderThatHoldsNoThermoObjectIsATypeMismatch) {
  SetChoice(3, 3);
  host().thermo_infos().AddPackageFileObject("CalorixInfo3");
  try {
    Open(3);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kTypeMismatch);
    EXPECT_THAT(e.what(), ::testing::HasSubstr("CalorixInfo3"));
  }
}

TEST_F(AttachTest, AnEmptyChoiceOpensAsNothingChosenAndTextFailsTheAttach) {
  host().input("DBToBeUsed").set_item(1, 1, Variant(""));
  host().input("VLECalculationMethod").set_item(1, 1, Variant(""));
  host().input("ApplicationType").set_item(1, 1, Variant());
  auto page = Open(1);
  EXPECT_TRUE(page->IsAttached());

  host().input("DBToBeUsed").set_item(2, 1, Variant("Kelm"));
  try {
    Open(2);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kTypeMismatch);
  }
}

TEST_F(AttachTest, TabClicksSetUpOnlyTheGridsThatAreOutdated) {
  SetChoice(1, 1);
  SetVle(1, 8);
  SetComponents(1, "KelmDBSymbol", {"A", "B"});
  auto page = Open(1);
  auto& tab = page->Tree().tab_control();
  Record();

  tab.UserClicksTab(3);
  tab.UserClicksTab(2);
  tab.UserClicksTab(4);

  // Nothing is outdated after the attach set the grids up.
  EXPECT_THAT(LinesWith("SetBinding"), IsEmpty());
  EXPECT_EQ(page->last_databank_choice(), 1);
}

TEST_F(AttachTest, TheMethodTabHandsAReadyPackageToBothCalorixControls) {
  SetChoice(3, 3);
  Thermo("CalorixInfo3", /*ready=*/true);
  host().input("CalorixAdvanced").set_item(3, 1, Variant(1));
  auto page = Open(3);
  auto& tree = page->Tree();

  tree.tab_control().UserClicksTab(1);

  auto* thermo = host().thermo_infos().thermo_object("CalorixInfo3");
  EXPECT_EQ(tree.Find<controls::PropertyControl>("QELPropModel1").ThermoInfo().get(), thermo);
  EXPECT_FALSE(tree.Find<controls::PropertyControl>("QELPropPkg1").visible());
  EXPECT_TRUE(tree.Find<controls::PropertyControl>("QELPropModel1").visible());
  EXPECT_TRUE(tree.Find<controls::OptionButton>("opModelPhase", 0).visible());
  EXPECT_TRUE(tree.Find<controls::OptionButton>("opModelPhase", 1).value());

  tree.tab_control().UserClicksTab(2);
  EXPECT_TRUE(tree.Find<controls::PropertyControl>("QELPropIP1").visible());
  EXPECT_EQ(tree.Find<controls::PropertyControl>("QELPropIP1").ThermoInfo().get(), thermo);
}

TEST_F(AttachTest, TheMethodTabLoadsThePackageListsOfAStoredFile) {
  SetChoice(2, 2);
  host().input("TolvaFileName").set_item(1, 1, Variant("c:\\x\\Gas.tlrbkp"));
  auto page = Open(2);
  Record();

  page->Tree().tab_control().UserClicksTab(1);

  // Stream 2 has no properties of its own: the package of stream 1, by its upper-case name.
  EXPECT_EQ(host().properties_manager().stream(), 1);
  EXPECT_THAT(host().properties_manager().loaded_lists(), ElementsAre("C:\\X\\GAS.TLRBKP"));
  EXPECT_THAT(Lines(),
              ContainsLinesInOrder(
                  {"Control(frmAplComp.cbPropMethod).BindVariable(\"TolvaPropertyMethod\", 2)",
                   "Control(frmAplComp.TolvaSelectionOption1).SetValue(true)"}));
}

// A package changed on the method tab and never applied is applied on close, before the
// controls let go of the host, and the interaction-parameter control gets the stream's package.
TEST_F(AttachTest, CloseAppliesAPackageChangedOnTheMethodTab) {
  SetChoice(3, 3);
  Thermo("CalorixInfo3", /*ready=*/true);
  auto page = Open(3);
  auto& tree = page->Tree();
  tree.tab_control().UserClicksTab(1);
  tree.Find<controls::PropertyControl>("QELPropModel1").UserAction("modelChanged", Variant("PR"));
  ASSERT_TRUE(page->tab_refresh_pending(1));
  Record();

  page->CloseForm();

  EXPECT_THAT(Lines(), ContainsLinesInOrder({"Control(frmAplComp.QELPropPkg1).Apply()",
                                             "Control(frmAplComp.QELBinding1).Detach()"}));
  // The page's controls go with the close, so the hand-over is read from the record.
  EXPECT_THAT(LinesWith("Control(frmAplComp.QELPropIP1).SetThermoInfo("), ::testing::SizeIs(1));
}

// The three component grids store the control kit's own setting for "row numbers shown".
TEST_F(AttachTest, TheComponentGridsStoreTheKitsRowNumberSetting) {
  auto page = Make(1);
  for (const char* name : {"grdbKelmCompSymb", "grdbTolvaCompSymb", "grdbCalorixCompSymb"}) {
    SCOPED_TRACE(name);
    const auto& grid = page->Tree().Find<controls::Grid>(name);
    EXPECT_EQ(grid.setting("autonumbering"), "True");
    EXPECT_EQ(grid.setting("rownumbers"), "");
  }
  page->Unload();
}

// The stream property interface reaches the page's controls through the page's handles: each is
// the control of its name, and the first reach loads the page.
TEST_F(AttachTest, EachControlTheStreamInterfaceKnowsIsTheControlOfItsName) {
  auto page = Make(1);
  int known = 0;
  for (uint8_t i = 0; !NameOf(FormControl{i}).empty(); ++i, ++known) {
    const FormControl control{i};
    SCOPED_TRACE(std::string(NameOf(control)));
    controls::Control& reached = page->KnownControl(control);
    EXPECT_EQ(&reached, &page->FindControl(NameOf(control)));
  }
  EXPECT_EQ(known, 16);
  page->Unload();
}

// --- Order and faults of the attach ---

// The 1-based position, among the calls counted since `Record`, of the first call whose trace
// line holds `text` (0 when there is none).
int64_t CallPosition(const std::vector<std::string>& lines, std::string_view text) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return static_cast<int64_t>(i) + 1;
  }
  return 0;
}

// The same for the last such call before the first line that holds `before`.
int64_t LastCallBefore(const std::vector<std::string>& lines, std::string_view text,
                       std::string_view before) {
  int64_t found = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(before) != std::string::npos) break;
    if (lines[i].find(text) != std::string::npos) found = static_cast<int64_t>(i) + 1;
  }
  return found;
}

class AttachFaultTest : public CompPageTest {
 protected:
  // Records and counts from now on.
  void Count() {
    Record();
    log().ResetCount();
  }
};

// On Rulo and Fenn the navigator's nodes get their scalars before any control is touched: when
// that fails, the load event (with the tab statuses of a package that is not ready) never ran.
TEST_F(AttachFaultTest, OnTheSideHostsTheNodesComeBeforeTheLoadEvent) {
  for (const HostKind kind : {HostKind::kRulo, HostKind::kFenn}) {
    SCOPED_TRACE(kind == HostKind::kRulo ? "Rulo" : "Fenn");
    Build(kind, 2);
    SetChoice(1, 3);
    Thermo("CalorixInfo1", /*ready=*/false);
    host().ui().QueuePrepareThermo(false);
    Count();
    Open(1)->CloseForm();
    const int64_t get_nodes = CallPosition(Lines(), "Navigator.GetNodes()");
    ASSERT_GT(get_nodes, 0);
    EXPECT_LT(get_nodes, CallPosition(Lines(), "Navigator.SetTabStatus(\"frmAplComp1\""));

    Build(kind, 2);
    SetChoice(1, 3);
    Thermo("CalorixInfo1", /*ready=*/false);
    Count();
    log().FailCall(get_nodes);
    EXPECT_THROW(Open(1), Error);
    log().FailCall(0);
    EXPECT_THAT(StatusCalls("frmAplComp1"), IsEmpty());
  }
}

// The page keeps the size the host asked for before it moves anything: after a move that
// failed, the next grid set-up still fits to that size.
TEST_F(AttachFaultTest, ResizeKeepsTheSizeEvenWhenTheMoveFails) {
  SetChoice(1, 1);
  auto page = Open(1);
  Count();
  float w = 12000;
  float h = 9000;
  page->Resize(w, h);
  const int64_t move = CallPosition(Lines(), "Control(frmAplComp.tabAplComp).Move(");
  ASSERT_GT(move, 0);
  w = 15000;
  h = 11000;
  Count();
  log().FailCall(move);
  EXPECT_THROW(page->Resize(w, h), Error);
  log().FailCall(0);
  EXPECT_FLOAT_EQ(page->last_page_width(), 15000);
  EXPECT_FLOAT_EQ(page->last_page_height(), 11000);
}

// A Calorix holder that holds nothing is a failure of the load event, as it is for the databank
// choice of the same stream: no page, and no tab status of a package nobody could ask about.
TEST_F(AttachFaultTest, AHolderThatHoldsNothingFailsTheLoadLikeTheDatabankChoice) {
  SetChoice(3, 3);
  host().thermo_infos().AddHolder("CalorixInfo3", nullptr);
  try {
    Open(3);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kNotFound);
    EXPECT_THAT(e.what(), ::testing::HasSubstr("CalorixInfo3 holds no thermodynamics object"));
  }
  EXPECT_THAT(StatusCalls("frmAplComp3"), IsEmpty());
}

// Each package file name is switched out of the input on its own: one the host refuses does not
// keep the reference file name in.
TEST_F(AttachFaultTest, AFileNameTheHostRefusesToSwitchOutKeepsNoOtherIn) {
  for (const HostKind kind : {HostKind::kOther, HostKind::kRulo}) {
    SCOPED_TRACE(kind == HostKind::kOther ? "plate-fin host" : "Rulo");
    Build(kind, 2);
    SetChoice(1, 1);
    Count();
    Open(1)->CloseForm();
    const std::string first = kind == HostKind::kOther ? "Variable(TolvaFileName).SetActive(false)"
                                                       : "Scalar(TolvaFileNameHS).SetActive(false)";
    // The switch-off of the attach's preparation, after the one of the databank check.
    const int64_t position = LastCallBefore(Lines(), first, "QELBinding1).Attach(");
    ASSERT_GT(position, 0);

    Build(kind, 2);
    SetChoice(1, 1);
    host().scalar("TolvaReferenceFilename").SetActive(true);
    Count();
    log().FailCall(position);
    auto page = Open(1);
    log().FailCall(0);
    EXPECT_TRUE(page->IsAttached());
    EXPECT_FALSE(host().scalar("TolvaReferenceFilename").active());
    if (kind == HostKind::kRulo) {
      EXPECT_FALSE(host().scalar("TolvaFileNameCS").active());
    }
  }
}

// The stream's property interface holds the host only during an operation, whichever way the
// operation ends: a host that counts its references sees them all come back once the page is
// closed and dropped, or once a check on a page that is not attached is over.
TEST_F(AttachFaultTest, NoHostReferenceIsKeptAfterAnyOperationEnds) {
  struct Scene {
    const char* name;
    std::function<void()> prepare;
    bool check;  // a check on an unattached page, else attach and close
  };
  const Scene scenes[] = {
      {"Calorix without a holder", [this] { SetChoice(3, 3); }, false},
      {"Calorix refused",
       [this] {
         SetChoice(3, 3);
         Thermo("CalorixInfo3", /*ready=*/false);
         host().ui().QueuePrepareThermo(false);
       },
       false},
      {"check of Calorix without a holder", [this] { SetChoice(3, 3); }, true},
      {"Kelm", [this] { SetChoice(3, 1); }, false},
  };
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    const auto run = [&]() {
      auto page = Make(3);
      if (scene.check) {
        page->CCCheck(app());
        return;
      }
      page->SetApp(app(), kHostWindow);
      page->CloseForm();
    };
    Build();
    scene.prepare();
    const long baseline = app().use_count();
    Count();
    run();
    EXPECT_EQ(app().use_count(), baseline);
    const int64_t calls = log().call_count();
    for (int64_t n = 1; n <= calls; ++n) {
      SCOPED_TRACE("failing call " + std::to_string(n));
      Build();
      scene.prepare();
      const long before = app().use_count();
      log().ResetCount();
      log().FailCall(n);
      try {
        run();
      } catch (const Error&) {
      }
      log().FailCall(0);
      EXPECT_EQ(app().use_count(), before);
      if (const auto& slot = pages::StreamPropInterface(3)) {
        EXPECT_EQ(slot->app(), nullptr);
      }
    }
  }
}

// A failure inside the databank check of an attached page does not leave the host with the
// stream's property interface either.
TEST_F(AttachFaultTest, AFailedDatabankChangeOnAnOpenPageKeepsNoHostReference) {
  SetChoice(1, 1);
  auto page = Open(1);
  Count();
  page->Tree().Find<controls::BoundField>("cmbDBToBeUsed").UserAction("select", Variant(4));
  const int64_t calls = log().call_count();
  int failures = 0;
  for (int64_t n = 1; n <= calls; ++n) {
    SCOPED_TRACE("failing call " + std::to_string(n));
    SetChoice(1, 1);
    log().ResetCount();
    log().FailCall(n);
    try {
      page->Tree().Find<controls::BoundField>("cmbDBToBeUsed").UserAction("select", Variant(4));
    } catch (const Error&) {
      ++failures;
    }
    log().FailCall(0);
    EXPECT_EQ(pages::StreamPropInterface(1)->app(), nullptr);
  }
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace platefin::properties::testing
