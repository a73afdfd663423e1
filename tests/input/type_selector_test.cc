// The three type-selector pages: the list their preparation step fills from the count, the
// first selection, and the controls that follow when the user picks another type.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platefin/controls/bound_field.h"
#include "platefin/controls/grid.h"
#include "platefin/controls/standard.h"
#include "tests/input/input_page_fixture.h"

namespace platefin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct SelectorRow {
  std::string page;
  std::string count_scalar;
  std::string spread;
  // The fields that follow the selection, in the order they are rebound.
  std::vector<std::string> fields;
};

const std::vector<SelectorRow>& Selectors() {
  static const std::vector<SelectorRow> rows = {
      // The group number follows the layer type like the other three per-type edits.
      {"frmPlaLayerTypes",
       "Exch_NumLayerTypes",
       "spreadLayers2",
       {"LayerFrac", "LayerNumLayers", "LayerNumStreams", "LayerGroup"}},
      {"frmPlaPipework",
       "Exch_NumPipeworkTypes",
       "spreadPipework2",
       {"PipeworkForType", "PipeworkForNumber"}},
      {"frmPlaFinPerformance",
       "Exch_NumFinTypes",
       "spreadFins3",
       {"FinCode", "FinHardway", "FinPrCorrection", "FinPr", "FinType", "FinUsed"}},
  };
  return rows;
}

// The control calls one selection makes: the spread moved to type k and refreshed, then each
// following field pointed at k and rebound to the host.
std::vector<std::string> SelectionLines(const SelectorRow& row, int k) {
  const std::string target = "Control(" + row.page + ".";
  const std::string element = "SetElementInArray(" + std::to_string(k) + ")";
  std::vector<std::string> lines = {target + row.spread + ")." + element,
                                    target + row.spread + ").Refresh()"};
  for (const std::string& field : row.fields) {
    lines.push_back(target + field + ")." + element);
    lines.push_back(target + field + ").Rebind(<HostApp>)");
  }
  return lines;
}

class TypeSelectorTest : public InputPageTest {
 protected:
  // A case whose count scalar holds `count`; no scalar at all when `count` is nullopt.
  std::shared_ptr<pages::EmbeddedForm> LoadWithCount(const SelectorRow& row,
                                                     std::optional<Variant> count) {
    CaseBuilder b;
    if (count) b.Scalar(row.count_scalar, *count);
    Use(b.Build());
    return Load(row.page);
  }

  static void ExpectOnType(pages::EmbeddedForm& page, const SelectorRow& row, int k) {
    auto& tree = page.Tree();
    EXPECT_EQ(tree.Find<controls::Grid>(row.spread).element(), k) << row.spread;
    for (const std::string& field : row.fields) {
      EXPECT_EQ(tree.Find<controls::BoundField>(field).element(), k) << field;
    }
  }
};

std::vector<std::string> Numbered(const std::string& prefix, int count) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

TEST_F(TypeSelectorTest, TheListHasOneEntryPerTypeAndTheFirstIsSelected) {
  const SelectorRow& layers = Selectors()[0];
  const SelectorRow& pipework = Selectors()[1];
  const SelectorRow& fins = Selectors()[2];
  struct Case {
    const SelectorRow& row;
    Variant count;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {layers, 3, {"Layer A", "Layer B", "Layer C"}},
      {layers, 0, {"Layer A"}},
      {layers, 26, {"Layer A", "Layer B", "Layer C", "Layer D", "Layer E", "Layer F", "Layer G",
                    "Layer H", "Layer I", "Layer J", "Layer K", "Layer L", "Layer M", "Layer N",
                    "Layer O", "Layer P", "Layer Q", "Layer R", "Layer S", "Layer T", "Layer U",
                    "Layer V", "Layer W", "Layer X", "Layer Y", "Layer Z"}},
      {pipework, 12, Numbered("Pipework ", 12)},
      {pipework, 0, {"Pipework 1"}},
      {fins, 0, {"Fin 1"}},
      {fins, 5, Numbered("Fin ", 5)},
      {fins, "4", Numbered("Fin ", 4)},  // numeric text reads as its number
      {fins, 2.5, Numbered("Fin ", 2)},  // whole-number reading rounds half to even
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.page + " with " + c.count.ToText());
    auto page = LoadWithCount(c.row, c.count);
    ASSERT_NE(page, nullptr);
    const auto& combo = page->Tree().Find<controls::ComboList>("Combo1");
    EXPECT_THAT(combo.items(), ElementsAreArray(c.entries));
    EXPECT_EQ(combo.list_index(), 0);
    ExpectOnType(*page, c.row, 1);
  }
}

// A count the list cannot be built from opens the page on its first type, as a count of 0 does,
// instead of failing the load or leaving a list with nothing to pick.
TEST_F(TypeSelectorTest, AMissingNegativeOrUnreadableCountGivesOneEntry) {
  const std::optional<Variant> bad_counts[] = {std::nullopt,  Variant(-2),   Variant("many"),
                                               Variant(""),   Variant(),     Variant(40000),
                                               Variant(-0.4), Variant(1e300)};
  for (const SelectorRow& row : Selectors()) {
    for (const std::optional<Variant>& count : bad_counts) {
      SCOPED_TRACE(row.page + " with " + (count ? "\"" + count->ToText() + "\"" : "no scalar"));
      auto page = LoadWithCount(row, count);
      ASSERT_NE(page, nullptr);
      const auto& combo = page->Tree().Find<controls::ComboList>("Combo1");
      ASSERT_EQ(combo.items().size(), 1U);
      EXPECT_EQ(combo.list_index(), 0);
      ExpectOnType(*page, row, 1);
      EXPECT_TRUE(page->Tree().Find<controls::Binding>("QELBinding1").attached());
      page->CloseForm();
    }
  }
}

TEST_F(TypeSelectorTest, PreparationFillsTheListAndSelectsTypeOneBeforeTheBindingAttaches) {
  const SelectorRow& layers = Selectors()[0];
  auto page = LoadWithCount(layers, 2);
  ASSERT_NE(page, nullptr);
  std::vector<std::string> expected = {
      "Scalar(Exch_NumLayerTypes).Value(\"\") -> 2",
      "Control(frmPlaLayerTypes.Combo1).Clear()",
      "Control(frmPlaLayerTypes.Combo1).AddItem(\"Layer A\")",
      "Control(frmPlaLayerTypes.Combo1).AddItem(\"Layer B\")",
      "Control(frmPlaLayerTypes.Combo1).SetListIndex(0)",
  };
  for (const std::string& line : SelectionLines(layers, 1)) expected.push_back(line);
  expected.push_back("Control(frmPlaLayerTypes.QELBinding1).Attach(<HostApp>)");
  EXPECT_TRUE(LinesAppearInOrder(Trace(), expected));
}

TEST_F(TypeSelectorTest, PickingATypeRebindsTheListedControlsInOrderAndNothingElse) {
  for (const SelectorRow& row : Selectors()) {
    SCOPED_TRACE(row.page);
    auto page = LoadWithCount(row, 5);
    ASSERT_NE(page, nullptr);
    auto& combo = page->Tree().Find<controls::ComboList>("Combo1");
    for (int k : {4, 1, 5}) {
      SCOPED_TRACE(k);
      world_.log->ClearLines();
      combo.UserSelects(k - 1);
      std::vector<std::string> expected = {
          "Control(" + row.page + ".Combo1).SetListIndex(" + std::to_string(k - 1) + ")",
          "Control(" + row.page + ".Combo1).ListIndex() -> " + std::to_string(k - 1)};
      for (const std::string& line : SelectionLines(row, k)) expected.push_back(line);
      EXPECT_THAT(ControlTrace(), ElementsAreArray(expected));
      ExpectOnType(*page, row, k);
    }
    page->CloseForm();
  }
}

// The fin page's fields and spread show, and edit, the picked fin's elements of the host data.
TEST_F(TypeSelectorTest, FinFourShowsTheFourthFinAndFinOneBringsTheFirstBack) {
  Use(CaseBuilder()
          .Scalar("Exch_NumFinTypes", 4)
          .InputVariable("Fin_CodeNo", {.rows = 4})
          .Values({"F-1", "F-2", "F-3", "F-4"})
          .InputVariable("Fin_PrCorrection", {.rows = 4})
          .Values({0.1, 0.2, 0.3, 0.4})
          .Build());
  auto page = Load("frmPlaFinPerformance");
  ASSERT_NE(page, nullptr);
  auto& tree = page->Tree();
  auto& code = tree.Find<controls::BoundField>("FinCode");
  auto& pr = tree.Find<controls::BoundField>("FinPr");
  auto& pr_value = tree.Find<controls::BoundField>("FinPrCorrection");
  EXPECT_EQ(code.DisplayText(), "F-1");

  tree.Find<controls::ComboList>("Combo1").UserSelects(3);
  EXPECT_EQ(code.DisplayText(), "F-4");
  EXPECT_EQ(pr.DisplayText(), "0.4");
  EXPECT_EQ(pr_value.DisplayText(), "0.4");
  EXPECT_EQ(tree.Find<controls::Grid>("spreadFins3").element(), 4);
  code.UserEnters("F-4b");
  EXPECT_EQ(world_.host->input("Fin_CodeNo").ItemText(4), "F-4b");
  EXPECT_EQ(world_.host->input("Fin_CodeNo").ItemText(1), "F-1");

  tree.Find<controls::ComboList>("Combo1").UserSelects(0);
  EXPECT_EQ(code.DisplayText(), "F-1");
  EXPECT_EQ(tree.Find<controls::Grid>("spreadFins3").element(), 1);
}

// The layer group number belongs to the layer type: editing it with Layer B picked must not
// overwrite the group number of Layer A.
TEST_F(TypeSelectorTest, TheLayerGroupFollowsTheLayerType) {
  Use(CaseBuilder()
          .Scalar("Exch_NumLayerTypes", 3)
          .InputVariable("Layer_LayerGroupNo", {.rows = 3})
          .Values({1, 2, 3})
          .Build());
  auto page = Load("frmPlaLayerTypes");
  ASSERT_NE(page, nullptr);
  auto& group = page->Tree().Find<controls::BoundField>("LayerGroup");
  page->Tree().Find<controls::ComboList>("Combo1").UserSelects(1);
  EXPECT_EQ(group.DisplayText(), "2");
  group.UserEnters(7);
  EXPECT_THAT(std::vector<std::string>({world_.host->input("Layer_LayerGroupNo").ItemText(1),
                                        world_.host->input("Layer_LayerGroupNo").ItemText(2)}),
              ElementsAre("1", "7"));
}

TEST_F(TypeSelectorTest, AChangedCountShowsOnTheNextLoadOnly) {
  const SelectorRow& pipework = Selectors()[1];
  auto page = LoadWithCount(pipework, 2);
  ASSERT_NE(page, nullptr);
  world_.host->scalar("Exch_NumPipeworkTypes").SetValue("", 3);
  EXPECT_EQ(page->Tree().Find<controls::ComboList>("Combo1").items().size(), 2U);
  auto next = Load("frmPlaPipework");
  ASSERT_NE(next, nullptr);
  EXPECT_THAT(next->Tree().Find<controls::ComboList>("Combo1").items(),
              ElementsAreArray(Numbered("Pipework ", 3)));
}

}  // namespace
}  // namespace platefin::test
