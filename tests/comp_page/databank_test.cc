// A change of the stream's databank choice on the component page: what is refused, what asks
// first, what is written back, and what an accepted change clears.
#include <optional>
#include <string>
#include <vector>

#include "platefin/pages/common/module_state.h"
#include "platefin/pages/page_factories.h"
#include "tests/comp_page/comp_page_fixture.h"

namespace platefin::properties::testing {
namespace {

using test::ContainsLinesInOrder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DatabankTest : public CompPageTest {
 protected:
  // The user picks `v` in the page's databank combo box.
  void Pick(frmAplComp& page, int v) {
    page.Tree().Find<controls::BoundField>("cmbDBToBeUsed").UserEnters(Variant(v));
  }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> out;
    for (const auto& box : standin_.platform->message_boxes()) out.push_back(box.request.text);
    return out;
  }
};

// (from, to, answer) → (message shown, value the host holds afterwards, choice applied).
struct ChangeCase {
  const char* label;
  int from;
  int to;
  std::optional<host::MsgBoxResult> answer;
  const char* message;  // "" for none
  int held_after;
  bool applied;
};

class ChangeTable : public DatabankTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeTable, RefusesAsksAndWritesBackAsTheChangeDemands) {
  const ChangeCase& c = GetParam();
  host().ui().SetMessageText("SimulatorDatabankWarning", "simulator");
  host().ui().SetMessageText("LosePropertiesWarning", "lose");
  if (c.answer) platform().QueueMsgBoxAnswer(*c.answer);
  SetChoice(1, c.from);
  // A method that keeps the property-method tab available: its status update is what records
  // the choice the page has seen.
  SetVle(1, 1);
  SetComponents(1, "KelmDBSymbol", {"A"});
  Thermo("CalorixInfo1", /*ready=*/true);
  auto phys_prop = PhysProp(1);
  auto page = Open(1);
  // The tab-1 status update of the attach has seen the stored choice.
  ASSERT_EQ(page->last_databank_choice(), c.from);
  Record();

  Pick(*page, c.to);

  if (std::string(c.message).empty()) {
    EXPECT_THAT(MessageTexts(), IsEmpty());
  } else {
    EXPECT_THAT(MessageTexts(), ElementsAre(c.message));
  }
  EXPECT_EQ(Choice(1).ToInt32(), c.held_after);
  EXPECT_EQ(!LinesWith("CheckDataBank").empty() || !LinesWith(".SetPageHidden(").empty(),
            c.applied);
  const bool clears = c.applied && c.to < 4;
  EXPECT_EQ(LinesWith("PropertyControl1).ClearProperties(true, <HostApp>)").size(),
            clears ? 1U : 0U);
  EXPECT_EQ(LinesWith(".ClearPage(1, 0)").size(), clears ? 150U : 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeTable,
    ::testing::Values(
        ChangeCase{"SimulatorOnFreshPage", 0, 7, std::nullopt, "simulator", 0, false},
        ChangeCase{"SimulatorFromKelm", 1, 6, std::nullopt, "simulator", 1, false},
        ChangeCase{"KelmToTolvaCancelled", 1, 2, host::MsgBoxResult::kCancel, "lose", 1, false},
        ChangeCase{"KelmToTolvaConfirmed", 1, 2, host::MsgBoxResult::kOK, "lose", 2, true},
        ChangeCase{"CalorixToNothingCancelled", 3, 0, host::MsgBoxResult::kCancel, "lose", 3,
                   false},
        ChangeCase{"KelmToCurvesOnly", 1, 4, std::nullopt, "", 4, true},
        ChangeCase{"TolvaToFlowReference", 2, 5, std::nullopt, "", 5, true},
        ChangeCase{"NothingToKelm", 0, 1, std::nullopt, "", 1, true},
        ChangeCase{"CurvesOnlyToTolva", 4, 2, std::nullopt, "", 2, true}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

TEST_F(DatabankTest, ChoosingThePackageFileResetsTheStreamsPropertyData) {
  SetChoice(2, 0);
  auto phys_prop = PhysProp(2);
  auto other_stream = PhysProp(1);
  auto page = Open(2);
  Record();

  Pick(*page, 2);

  EXPECT_EQ(host().input("OverwriteProperties").item(2).ToInt32(), 2);
  EXPECT_EQ(host().input("TemperatureRangeOption").item(2).ToInt32(), 1);
  const auto cleared = LinesWith(".ClearPage(");
  ASSERT_EQ(cleared.size(), 150U);
  EXPECT_EQ(cleared.front(), "Variable(Comp01LiqMoleFrc).ClearPage(2, 0)");
  EXPECT_EQ(cleared[2], "Variable(Comp01Liq2MoleFrc).ClearPage(2, 0)");
  EXPECT_EQ(cleared.back(), "Variable(Comp50Liq2MoleFrc).ClearPage(2, 0)");
  // Only this stream's page is cleared, and the package selection is set up afterwards.
  EXPECT_THAT(Lines(),
              ContainsLinesInOrder({"Control(frmAplPhysProp.PropertyControl1).ClearProperties("
                                    "true, <HostApp>)",
                                    "Variable(Comp01LiqMoleFrc).ClearPage(2, 0)",
                                    "Control(frmAplComp.cmdImport).SetEnabled(false)"}));
  EXPECT_EQ(LinesWith("ClearProperties").size(), 1U);
  EXPECT_EQ(host().scalar("TolvaPropertySelection").value().ToInt32(), 1);
  EXPECT_TRUE(page->Tree().Find<controls::Grid>("grdbTolvaCompSymb").visible());
}

TEST_F(DatabankTest, WithoutALoadedPhysicalPropertyPageOneIsCreatedAndKept) {
  SetChoice(1, 4);
  auto page = Open(1);
  Record();

  Pick(*page, 1);
  Pick(*page, 4);
  Pick(*page, 0);

  // One page for the stream, found again by the second change; kept loaded, never attached.
  ASSERT_EQ(pages::State().module_pages.size(), 1U);
  auto& kept = *pages::State().module_pages.front();
  EXPECT_EQ(kept.PageName(), "frmAplPhysProp");
  EXPECT_EQ(kept.Stream(), 1);
  EXPECT_TRUE(kept.IsLoaded());
  EXPECT_FALSE(kept.IsAttached());
  EXPECT_EQ(LinesWith("PropertyControl1).ClearProperties(true, <HostApp>)").size(), 2U);
  EXPECT_THAT(LinesWith("ReparentWindow"), IsEmpty());
}

TEST_F(DatabankTest, FlowRateReferenceFollowsTheChoice) {
  auto page = Open(1);
  auto& flow_rate = page->Tree().Find<controls::BoundField>("QELPQFlowRate");
  Pick(*page, 5);
  EXPECT_TRUE(flow_rate.visible());
  Pick(*page, 4);
  EXPECT_FALSE(flow_rate.visible());
}

TEST_F(DatabankTest, ARefusedPackageKeepsTheOldViews) {
  SetChoice(1, 1);
  SetComponents(1, "KelmDBSymbol", {"A"});
  auto& thermo = Thermo("CalorixInfo1", /*ready=*/false);
  auto phys_prop = PhysProp(1);
  auto page = Open(1);
  host().ui().QueuePrepareThermo(false);
  Record();

  Pick(*page, 3);

  EXPECT_EQ(host().ui().prepare_thermo_calls(), 1);
  EXPECT_EQ(thermo.initialise_count(), 0);
  EXPECT_TRUE(page->Tree().Find<controls::Grid>("grdbKelmCompSymb").visible());
  EXPECT_EQ(page->comp_symbol_variable()->Name(), "KelmDBSymbol");
  EXPECT_THAT(LinesWith("SetPageHidden"), IsEmpty());
  EXPECT_EQ(pages::StreamPropInterface(1)->Thermo(), nullptr);
  // The bound control keeps showing the new choice.
  EXPECT_EQ(Choice(1).ToInt32(), 3);
}

// A host that holds no package for the stream offers none: as when it refuses to prepare one,
// the page keeps its views, and it still opens afterwards so another source can be chosen.
TEST_F(DatabankTest, APackageWithoutAHolderKeepsTheViewsAndThePageStillOpens) {
  SetChoice(1, 1);
  SetComponents(1, "KelmDBSymbol", {"A"});
  auto phys_prop = PhysProp(1);
  auto page = Open(1);
  Record();

  EXPECT_NO_THROW(Pick(*page, 3));

  EXPECT_EQ(host().ui().prepare_thermo_calls(), 0);
  EXPECT_TRUE(page->Tree().Find<controls::Grid>("grdbKelmCompSymb").visible());
  EXPECT_EQ(page->comp_symbol_variable()->Name(), "KelmDBSymbol");
  EXPECT_EQ(pages::StreamPropInterface(1)->Thermo(), nullptr);
  EXPECT_EQ(Choice(1).ToInt32(), 3);

  page->CloseForm();
  EXPECT_NO_THROW(Open(1)->CloseForm());
}

TEST_F(DatabankTest, AnAcceptedPackageIsInitialisedAndHeldByTheStream) {
  auto& thermo = Thermo("CalorixInfo1", /*ready=*/false);
  auto phys_prop = PhysProp(1);
  auto page = Open(1);

  Pick(*page, 3);

  EXPECT_EQ(thermo.initialise_count(), 1);
  EXPECT_EQ(pages::StreamPropInterface(1)->Thermo().get(), &thermo);
  EXPECT_TRUE(page->Tree().Find<controls::Grid>("grdbCalorixCompSymb").visible());
  EXPECT_EQ(page->last_databank_choice(), 3);
}

TEST_F(DatabankTest, SideHostsWriteTheChoiceIntoTheSideScalar) {
  Build(HostKind::kRulo, 2);
  host().ui().SetMessageText("SimulatorDatabankWarning", "simulator");
  host().scalar("DBToBeUsedCS").set_value(Variant(1));
  host().scalar("VapCurCalcMeth").set_value(Variant(1));
  auto page = Open(2);

  Pick(*page, 8);

  EXPECT_EQ(host().scalar("DBToBeUsedCS").value().ToInt32(), 1);
  EXPECT_THAT(MessageTexts(), ElementsAre("simulator"));

  auto phys_prop = PhysProp(2);
  Pick(*page, 4);
  Pick(*page, 0);
  EXPECT_EQ(host().scalar("OverwriteProperties" + Suffix(2)).value().ToInt32(), 2);
  EXPECT_EQ(host().scalar("TempRangeOptCS").value().ToText(), "1");
}

}  // namespace
}  // namespace platefin::properties::testing
