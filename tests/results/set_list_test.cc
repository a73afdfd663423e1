// Set lists and NextSet on the result pages, and the result pages' CCCheck.
#include "platefin/pages/common/set_list.h"

#include <string>
#include <vector>

#include "platefin/component/page_catalogue.h"
#include "tests/results/result_pages_fixture.h"

namespace platefin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The tests drive a page's list in two ways, through loading and through NextSet, and then check
// that the list, the grid's element and the caption agree. The list counts its entries from 0,
// while NextSet and the grid count from 1, so set 2 is list index 1 and element 2.
class SetListTest : public ResultPagesTest {};

// Entry 1 is code 64 + 1 = 65, "A", and entry 26 is code 90, "Z". Both layer-type lists form their
// texts alike, although they take their counts from different places.
TEST(SetEntryTextTest, LettersFromCode64PlusNAndNumbersWithoutLeadingZeros) {
  EXPECT_EQ(pages::SetEntryText(pages::kLayerTypesFromScalars, 1), "Layer A");
  EXPECT_EQ(pages::SetEntryText(pages::kLayerTypesFromResultScalars, 26), "Layer Z");
  EXPECT_EQ(pages::SetEntryText(pages::kFinTypes, 3), "Fin 3");
  EXPECT_EQ(pages::SetEntryText(pages::kStreams, 12), "Stream 12");
}

TEST_F(SetListTest, LayerTypeListReadsTheInputCountAndSelectsTheFirstEntry) {
  struct Case {
    int count;
    std::vector<std::string> entries;
  };
  // A count of 0 still gives one entry, so this page always has something to select in these
  // cases.
  const Case cases[] = {
      {3, {"Layer A", "Layer B", "Layer C"}},
      {0, {"Layer A"}},
      {1, {"Layer A"}},
  };
  for (const Case& k : cases) {
    ResultCase c;
    // The input count and the results' count differ on purpose, so reading the wrong one would
    // give nine entries.
    c.layer_types = k.count;
    c.result_layer_types = 9;  // the results' count is not the one this page reads
    Use(c);
    auto page = Load("frmPlaOutTemperatureQuality");
    ASSERT_NE(page, nullptr) << k.count;
    auto& list = ListOf(page, "Combo1");
    EXPECT_THAT(list.items(), ElementsAreArray(k.entries)) << k.count;
    EXPECT_EQ(list.list_index(), 0);
    // Selecting index 0 moves the grid to element 1.
    EXPECT_EQ(GridOf(page, "grdbTemperatureQuality").element(), 1);
    EXPECT_EQ(Find<controls::Label>(page, "Label1").caption(), "Layer A");
    EXPECT_THAT(LinesWithPrefix(Trace(), "ResultScalars.Item(\"Exch_NumLayerTypes\")"), IsEmpty());
    // The count is read exactly once per load, and the trace line ends with the value that was
    // returned.
    EXPECT_THAT(LinesWithPrefix(Trace(), "Scalar(Exch_NumLayerTypes).Value(\"\")"),
                ElementsAre(HasSubstr(" -> " + std::to_string(k.count))));
    page->CloseForm();
  }
}

TEST_F(SetListTest, LabelShowsTheStoredListTextAtLoadThenTheSelectedEntry) {
  auto page = Load("frmPlaOutTemperatureQuality");
  ASSERT_NE(page, nullptr);
  // The caption is set twice. It first takes the text stored in the list, "Combo1", before the
  // list is cleared and filled. Selecting index 0 then moves the grid, refreshes it and sets the
  // caption to the entry's text, in that order.
  EXPECT_TRUE(LinesAppearInOrder(
      Trace(), {"Control(frmPlaOutTemperatureQuality.Combo1).Text() -> \"Combo1\"",
                "Control(frmPlaOutTemperatureQuality.Label1).SetCaption(\"Combo1\")",
                "Control(frmPlaOutTemperatureQuality.Combo1).Clear()",
                "Control(frmPlaOutTemperatureQuality.Combo1).SetListIndex(0)",
                "Control(frmPlaOutTemperatureQuality.grdbTemperatureQuality).SetElementInArray(1)",
                "Control(frmPlaOutTemperatureQuality.grdbTemperatureQuality).Refresh()",
                "Control(frmPlaOutTemperatureQuality.Label1).SetCaption(\"Layer A\")"}))
      << JoinLines(Trace());
}

TEST_F(SetListTest, NextSetSelectsTheEntryAndTheGridAndCaptionFollow) {
  auto page = Load("frmPlaOutTemperatureQuality");
  ASSERT_NE(page, nullptr);
  auto& list = ListOf(page, "Combo1");
  auto& grid = GridOf(page, "grdbTemperatureQuality");
  auto& label = Find<controls::Label>(page, "Label1");

  int16_t set = 2;
  // NextSet only has to change the selection; the grid and the caption follow as they do after a
  // load.
  page->NextSet(set);
  EXPECT_EQ(list.Text(), "Layer B");
  EXPECT_EQ(grid.element(), 2);
  EXPECT_EQ(label.caption(), "Layer B");

  set = 3;  // the last entry
  page->NextSet(set);
  EXPECT_EQ(grid.element(), 3);
  EXPECT_EQ(label.caption(), "Layer C");
}

TEST_F(SetListTest, NextSetOutsideTheListFailsClearlyAndChangesNothing) {
  auto page = Load("frmPlaOutTemperatureQuality");
  ASSERT_NE(page, nullptr);
  // Moves away from the first entry beforehand, so that a reset to the state after loading would
  // be noticed as a change.
  int16_t two = 2;
  page->NextSet(two);
  auto& list = ListOf(page, "Combo1");
  auto& grid = GridOf(page, "grdbTemperatureQuality");
  // A refresh that leaves the element as it is would show up only in this count.
  const int refreshes = grid.refresh_count();

  // With three entries the valid sets are 0 to 3, so 4 is the first value too high and -1 the
  // first too low.
  for (int16_t bad : {int16_t{5}, int16_t{4}, int16_t{-1}, int16_t{-300}}) {
    int16_t set = bad;
    try {
      page->NextSet(set);
      ADD_FAILURE() << "NextSet(" << bad << ") did not fail";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), ErrorCode::kInvalidArgument);
      // The message must name the rejected value, the list and the valid range, so that a caller
      // can tell what went wrong.
      EXPECT_THAT(e.what(), HasSubstr("NextSet(" + std::to_string(bad) + ")"));
      EXPECT_THAT(e.what(), HasSubstr("Combo1"));
      EXPECT_THAT(e.what(), HasSubstr("between 0 and 3"));
    }
    EXPECT_EQ(list.list_index(), 1);
    EXPECT_EQ(grid.element(), 2);
    EXPECT_EQ(grid.refresh_count(), refreshes);
    EXPECT_EQ(Find<controls::Label>(page, "Label1").caption(), "Layer B");
  }
}

// NextSet(0) leaves no entry selected; the grid and caption keep what they showed.
TEST_F(SetListTest, NextSetZeroLeavesNoEntrySelected) {
  auto page = Load("frmPlaOutStreamDetails");
  ASSERT_NE(page, nullptr);
  int16_t set = 2;
  page->NextSet(set);
  set = 0;
  page->NextSet(set);
  // Index -1 means that nothing is selected. Set 0 is therefore valid and distinct from set 1,
  // which is index 0.
  EXPECT_EQ(ListOf(page, "Combo1").list_index(), -1);
  EXPECT_EQ(GridOf(page, "grdbStreamDetails").element(), 2);
  EXPECT_EQ(Find<controls::Label>(page, "Label1").caption(), "Stream 2");
  set = 1;  // and the list can be moved again afterwards
  page->NextSet(set);
  EXPECT_EQ(GridOf(page, "grdbStreamDetails").element(), 1);
}

TEST_F(SetListTest, NextSetByNameReturnsEmptyAndIsMissingOnTheWallPage) {
  auto quality = Load("frmPlaOutTemperatureQuality");
  ASSERT_NE(quality, nullptr);
  pages::DispatchArgs args{.values = {Variant(3)}, .host = nullptr};
  // Calling by name passes the set as a Variant and must have the same effect as the direct call,
  // with an empty result.
  EXPECT_TRUE(quality->Invoke("NextSet", args).IsEmpty());
  EXPECT_EQ(GridOf(quality, "grdbTemperatureQuality").element(), 3);

  auto wall = Load("frmPlaOutWallHeat");
  ASSERT_NE(wall, nullptr);
  EXPECT_FALSE(wall->HasNextSet());
  int16_t set = 1;
  try {
    wall->NextSet(set);
    ADD_FAILURE() << "the wall page has no NextSet";
  } catch (const Error& e) {
    // The code tells a page without NextSet apart from a page that has it but was given a bad set,
    // which reports kInvalidArgument.
    EXPECT_EQ(e.code(), ErrorCode::kMemberNotFound);
  }
}

TEST_F(SetListTest, StreamListsNumberTheStreamsWithoutLeadingZeros) {
  ResultCase c;
  // Twelve streams take the numbers past one digit, where padding or a sort by text would show.
  c.streams = 12;
  c.layer_detail_types = {{"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"}};
  Use(c);
  auto page = Load("frmPlaOutStreamDetails");
  ASSERT_NE(page, nullptr);
  std::vector<std::string> expected;
  for (int k = 1; k <= 12; ++k) expected.push_back("Stream " + std::to_string(k));
  // All three lists of the page are filled from the same stream count.
  for (const char* list : {"Combo1", "Combo2", "Combo3"}) {
    EXPECT_THAT(ListOf(page, list).items(), ElementsAreArray(expected)) << list;
  }
}

// With no streams the lists stay empty: nothing is selected, the layer grid stays unbound and
// only NextSet(0) is a valid set.
TEST_F(SetListTest, StreamPageWithoutStreamsAttachesWithEmptyLists) {
  ResultCase c;
  c.streams = 0;
  Use(c);
  auto page = Load("frmPlaOutStreamDetails");
  ASSERT_NE(page, nullptr);
  for (const char* list : {"Combo1", "Combo2", "Combo3"}) {
    EXPECT_THAT(ListOf(page, list).items(), IsEmpty()) << list;
    // Nothing is selected, unlike the layer-type list, which gets one entry even for a count of 0.
    EXPECT_EQ(ListOf(page, list).list_index(), -1) << list;
  }
  EXPECT_EQ(GridOf(page, "grdbLayerDetails").binding(), "");
  EXPECT_EQ(Find<controls::Plot>(page, "PlateFinCalcPlot1").stream_number(), "");
  int16_t set = 1;
  // With no entries the range shrinks to 0 alone, so even set 1 is refused.
  EXPECT_THROW(page->NextSet(set), Error);
  set = 0;
  EXPECT_NO_THROW(page->NextSet(set));
}

TEST_F(SetListTest, MissingLayerTypeCountEndsTheAttach) {
  memory::StandIn s = ResultCase{}.Build();
  // Unlike a count of 0, a missing count is an error: the attach ends and Load returns a null
  // page.
  s.host->RemoveScalar("Exch_NumLayerTypes");
  Use(std::move(s));
  EXPECT_EQ(Load("frmPlaOutTemperatureQuality"), nullptr);
  // The pointer must be back at 0 although the attach broke off early.
  EXPECT_EQ(world_.platform->mouse_pointer(), 0);
  // Nothing of the failed page stays behind in the host.
  EXPECT_THAT(TemporaryNames(), IsEmpty());
}

// A result page has nothing to check: CCCheck takes the host object for the call only, does
// not load the page and calls nothing outside.
TEST_F(SetListTest, ResultPageCCCheckHoldsTheHostOnlyForTheCall) {
  for (const char* name :
       {"frmPlaOutWallHeat", "frmPlaOutTemperatureQuality", "frmPlaOutStreamDetails"}) {
    auto page = Load(name);
    ASSERT_NE(page, nullptr) << name;
    // A separate host, not the one the page is attached to, so each new reference to it comes from
    // the check.
    auto other = CaseBuilder().Build().host;
    const long before = other.use_count();
    log().ClearLines();
    EXPECT_TRUE(page->HasCCCheck());
    page->CCCheck(other);
    // An unchanged count shows that the page kept no reference after the call returned.
    EXPECT_EQ(other.use_count(), before) << name;
    EXPECT_THAT(Trace(), IsEmpty()) << name;
    page->CloseForm();
    // After closing, the same call fails, although a page that was never attached accepts it, as
    // shown next.
    EXPECT_THROW(page->CCCheck(other), Error) << name;

    // The way the component uses it: on an instance that is never attached nor loaded.
    auto unattached = component::FindPage(name)->make();
    unattached->CCCheck(other);
    // The check must not load the page as a side effect.
    EXPECT_FALSE(unattached->IsLoaded()) << name;
    EXPECT_EQ(other.use_count(), before) << name;
  }
}

}  // namespace
}  // namespace platefin::test
