// The result pages with set lists: the thermal-performance page (hidden tab pages, fin types),
// the exchanger page (layer types of the results) and the stream-properties page (streams).

#include <string>
#include <vector>

#include "platefin/controls/bound_field.h"
#include "platefin/controls/grid.h"
#include "platefin/controls/standard.h"
#include "platefin/controls/tab_control.h"
#include "tests/results_pages/result_pages_fixture.h"

namespace platefin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr char kThermal[] = "frmPlaOutThermalPerformance";
constexpr char kExchanger[] = "frmPlaOutExchanger";
constexpr char kStreamProperties[] = "frmPlaOutStreamProperties";

// The labels that follow the fin-type list, in the order they follow it.
const std::vector<std::string> kFinLabels = {"FinCode", "FinHardway", "FinPrCorrection", "FinType",
                                             "FinUsed"};

// The pages tested here share one pattern: Combo1 lists the sets, and picking one moves a grid,
// some bound labels and a caption to that set. The helpers take the page as an argument, so one
// test can open several pages in turn.
class SetListPagesTest : public ResultPagesTest {
 protected:
  std::shared_ptr<pages::EmbeddedForm> Open(const std::string& name, CaseBuilder b) {
    Use(std::move(b));
    auto page = Load(name);
    // ASSERT_NE cannot be used in a function that returns a value, so this reports the trace and
    // goes on; callers assert on the returned page themselves before using it.
    EXPECT_NE(page, nullptr) << JoinLines(Trace());
    return page;
  }
  static controls::ComboList& List(pages::EmbeddedForm& page) {
    return page.Tree().Find<controls::ComboList>("Combo1");
  }
  static std::string Caption(pages::EmbeddedForm& page, const std::string& label) {
    return page.Tree().Find<controls::Label>(label).caption();
  }
  // Gives the array element a control shows, counted from 1, for grids and bound fields alike. A
  // name that does not lead to a grid is looked up as a BoundField.
  static int32_t Element(pages::EmbeddedForm& page, const std::string& control) {
    if (auto* grid = dynamic_cast<controls::Grid*>(page.Tree().Lookup(control))) {
      return grid->element();
    }
    return page.Tree().Find<controls::BoundField>(control).element();
  }
};

// --- Thermal performance: hidden tab pages ---

struct ZigzagCase {
  // Also becomes the end of the test name, so it has to be unique and made of letters and digits.
  std::string label;
  // False takes the scalar out of the case altogether, and points is then not used.
  bool has_scalar;
  // Held as a Variant so that text which is no number can be given as well.
  Variant points;
  // Expected visibility of tab page 6.
  bool zigzag_shown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ZigzagCase; failures then show the label.
void PrintTo(const ZigzagCase& c, std::ostream* os) { *os << c.label; }

class ZigzagTabTest : public SetListPagesTest, public ::testing::WithParamInterface<ZigzagCase> {};

// Tab page 3 is hidden whatever the case holds. Tab page 6 depends on Zigzag_NumPoint and is
// hidden when there are no points to show.
TEST_P(ZigzagTabTest, DrawOffPageIsAlwaysHiddenAndZigzagPageOnlyWithoutPoints) {
  CaseBuilder b = ResultCase();
  if (GetParam().has_scalar) {
    b.ResultScalar("Zigzag_NumPoint", GetParam().points);
  } else {
    // ResultCase has already added the scalar with "5", so the absent case must remove it.
    b.standin().host->RemoveResultScalar("Zigzag_NumPoint");
  }
  auto page = Open(kThermal, std::move(b));
  ASSERT_NE(page, nullptr);
  auto& tabs = page->Tree().tab_control();
  for (int tab = 0; tab < 7; ++tab) {
    // Tab 3 is false for each parameter, tab 6 follows the parameter, and the other five of the
    // seven pages must stay visible.
    const bool shown = tab == 3 ? false : tab == 6 ? GetParam().zigzag_shown : true;
    EXPECT_EQ(tabs.tab_visible(tab), shown) << "tab page " << tab;
  }
  // The draw-off page goes first, then the fin list is filled.
  EXPECT_TRUE(LinesAppearInOrder(
      Trace(), {ControlLine(kThermal, "tabPlaOutThermalPerformance", "SetTabVisible(3, false)"),
                ControlLine(kThermal, "Combo1", "Clear()")}));
}

// Of these six values just "5" shows the page. An absent scalar, zero, text that is no number, the
// text NaN and an empty text all hide it, and none of them makes the attach fail.
INSTANTIATE_TEST_SUITE_P(ThermalPerformance, ZigzagTabTest,
                         ::testing::Values(ZigzagCase{"Absent", false, {}, false},
                                           ZigzagCase{"Zero", true, "0", false},
                                           ZigzagCase{"Five", true, "5", true},
                                           ZigzagCase{"NotANumber", true, "many", false},
                                           ZigzagCase{"NaNText", true, "NaN", false},
                                           ZigzagCase{"Empty", true, "", false}),
                         [](const auto& case_info) { return case_info.param.label; });

// The attach sees "5" and shows tab page 6. Setting the scalar to 0 afterwards must not hide it,
// because neither Resize nor NextSet decides the question again.
TEST_F(SetListPagesTest, ZigzagPageStaysAsDecidedAtAttach) {
  auto page = Open(kThermal, ResultCase());
  ASSERT_NE(page, nullptr);
  world_.host->result_scalar("Zigzag_NumPoint").set_value(0);
  float w = 20000;
  float h = 15000;
  page->Resize(w, h);
  int16_t set = 2;
  page->NextSet(set);
  EXPECT_TRUE(page->Tree().tab_control().tab_visible(6));
}

// --- Thermal performance: fin types ---

TEST_F(SetListPagesTest, FinListOffersOneEntryPerFinTypeAndAtLeastOne) {
  // A count of 0 still gives the entry "Fin 1", so the page has a set to select and the grid an
  // element to show.
  struct Case {
    int fin_types;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {4, {"Fin 1", "Fin 2", "Fin 3", "Fin 4"}},
      {0, {"Fin 1"}},
      {1, {"Fin 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fin_types);
    // The fixture resets the module state once per test; each pass of the loop loads a new page
    // and needs its own reset.
    pages::ResetModuleState();
    CaseBuilder b = ResultCase();
    b.Scalar("Exch_NumFinTypes", c.fin_types);
    auto page = Open(kThermal, std::move(b));
    ASSERT_NE(page, nullptr);
    EXPECT_THAT(List(*page).items(), ElementsAreArray(c.entries));
    // List indexes start at 0 but sets and elements at 1: index 0, "Fin 1" and element 1 are the
    // same choice.
    EXPECT_EQ(List(*page).list_index(), 0);
    EXPECT_EQ(Caption(*page, "Label6"), "Fin 1");
    EXPECT_EQ(Element(*page, "grdFinPerformance"), 1);
  }
}

// Despite its name, NextSet goes straight to the given set: 3 moves the page from fin 1 to fin 3,
// which is list index 2.
TEST_F(SetListPagesTest, NextSetOnThermalPerformanceSelectsTheFinAndRebindsItsLabelsInOrder) {
  auto page = Open(kThermal, ResultCase());
  ASSERT_NE(page, nullptr);
  ClearTrace();
  int16_t set = 3;
  page->NextSet(set);

  EXPECT_EQ(List(*page).list_index(), 2);
  EXPECT_EQ(Caption(*page, "Label6"), "Fin 3");
  EXPECT_EQ(Element(*page, "grdFinPerformance"), 3);
  // Built in the order the page must work: two grid lines, then two lines for each of the five
  // labels, then the caption, 13 in all.
  std::vector<std::string> expected = {
      ControlLine(kThermal, "grdFinPerformance", "SetElementInArray(3)"),
      ControlLine(kThermal, "grdFinPerformance", "Refresh()")};
  for (const std::string& label : kFinLabels) {
    EXPECT_EQ(Element(*page, label), 3) << label;
    expected.push_back(ControlLine(kThermal, label, "SetElementInArray(3)"));
    expected.push_back(ControlLine(kThermal, label, "Rebind(<HostApp>)"));
  }
  expected.push_back(ControlLine(kThermal, "Label6", "SetCaption(\"Fin 3\")"));
  EXPECT_TRUE(LinesAppearInOrder(Trace(), expected));
  // Each label is rebound right after its element was set, before the next label moves.
  std::vector<std::string> label_lines;
  for (const std::string& line : Trace()) {
    for (const std::string& label : kFinLabels) {
      // rfind with position 0 can match just at the start of the line, so this is a starts-with
      // test.
      if (line.rfind(ControlLine(kThermal, label, ""), 0) == 0) label_lines.push_back(line);
    }
  }
  // Leaves out the two grid lines and the caption line, so ten label lines are compared for
  // equality; an extra or swapped call on a label fails.
  EXPECT_EQ(label_lines, std::vector<std::string>(expected.begin() + 2, expected.end() - 1));
}

// The case has four fin types, so 5 is one past the end, and -1 lies below the first set.
TEST_F(SetListPagesTest, NextSetBeyondTheFinTypesFailsAndChangesNothing) {
  auto page = Open(kThermal, ResultCase());
  ASSERT_NE(page, nullptr);
  // Moves off the first fin beforehand, so that a page falling back to its attach state would not
  // pass as unchanged.
  int16_t two = 2;
  page->NextSet(two);
  ClearTrace();

  for (int16_t bad : {int16_t{5}, int16_t{-1}}) {
    int16_t set = bad;
    // EXPECT_THROW would check the type alone; catching the error lets the test check its code
    // too. ADD_FAILURE does not end the test, so the second value is tried even if the first one
    // is accepted.
    try {
      page->NextSet(set);
      ADD_FAILURE() << "NextSet(" << bad << ") succeeded";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), ErrorCode::kInvalidArgument);
    }
  }
  EXPECT_EQ(List(*page).list_index(), 1);
  EXPECT_EQ(Caption(*page, "Label6"), "Fin 2");
  EXPECT_EQ(Element(*page, "grdFinPerformance"), 2);
  for (const std::string& label : kFinLabels) EXPECT_EQ(Element(*page, label), 2) << label;
  // No call reached the grid, so the number is refused before the controls are touched, not set
  // and then put back.
  EXPECT_TRUE(LinesWithPrefix(Trace(), ControlLine(kThermal, "grdFinPerformance", "")).empty());
}

TEST_F(SetListPagesTest, UserChoiceOfAFinTypeFollowsLikeNextSet) {
  auto page = Open(kThermal, ResultCase());
  ASSERT_NE(page, nullptr);
  // UserSelects counts from 0, so 1 is the second entry, Fin 2.
  List(*page).UserSelects(1);
  EXPECT_EQ(Caption(*page, "Label6"), "Fin 2");
  EXPECT_EQ(Element(*page, "grdFinPerformance"), 2);
  for (const std::string& label : kFinLabels) {
    EXPECT_EQ(Element(*page, label), 2) << label;
    // One rebind belongs to the selection made during the attach and one to this choice.
    EXPECT_EQ(page->Tree().Find<controls::BoundField>(label).rebind_count(), 2) << label;
  }
}

// A missing count is not treated like a count of 0: zero gives a page with one entry, a missing
// scalar gives no page.
TEST_F(SetListPagesTest, ThermalPerformanceWithoutTheFinCountGivesNoPage) {
  CaseBuilder b = ResultCase();
  b.standin().host->RemoveScalar("Exch_NumFinTypes");
  Use(std::move(b));
  EXPECT_EQ(Load(kThermal), nullptr);
  EXPECT_EQ(world_.platform->mouse_pointer(), host::kDefaultPointer);
}

// --- The two layer-type lists ---

TEST_F(SetListPagesTest, ExchangerCountsTheLayerTypesOfTheResults) {
  struct Case {
    int input_count;
    int result_count;
    std::vector<std::string> entries;
  };
  // The two counts differ in each case, so a page reading the input count would list five entries
  // instead of one, or one instead of three.
  const Case cases[] = {
      {5, 0, {"Layer A"}},
      {1, 3, {"Layer A", "Layer B", "Layer C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result_count);
    pages::ResetModuleState();
    CaseBuilder b = ResultCase();
    b.Scalar("Exch_NumLayerTypes", c.input_count)
        .ResultScalar("Exch_NumLayerTypes", c.result_count);
    auto page = Open(kExchanger, std::move(b));
    ASSERT_NE(page, nullptr);
    EXPECT_THAT(List(*page).items(), ElementsAreArray(c.entries));
    EXPECT_EQ(Caption(*page, "Label3"), "Layer A");
    // Recording starts before the load, so this covers the whole attach: one read of the result
    // count and, below, none of the input count. The second prefix does not fit the ResultScalars
    // lines, because they start differently.
    EXPECT_THAT(LinesWithPrefix(Trace(), "ResultScalars.Item(\"Exch_NumLayerTypes\")"),
                ::testing::SizeIs(1));
    EXPECT_TRUE(LinesWithPrefix(Trace(), "Scalars.Item(\"Exch_NumLayerTypes\")").empty());
  }
}

TEST_F(SetListPagesTest, TemperatureQualityCountsTheLayerTypesOfTheInput) {
  // Skips while the page's factory makes nothing; without this the test would fail on a null page.
  if (!PageIsBuilt("frmPlaOutTemperatureQuality")) {
    GTEST_SKIP() << "frmPlaOutTemperatureQuality is not built yet";
  }
  CaseBuilder b = ResultCase();
  // The mirror of the exchanger case: the result count of 0 would give a single entry, the input
  // count of 4 gives four.
  b.Scalar("Exch_NumLayerTypes", 4).ResultScalar("Exch_NumLayerTypes", 0);
  auto page = Open("frmPlaOutTemperatureQuality", std::move(b));
  ASSERT_NE(page, nullptr);
  EXPECT_THAT(List(*page).items(), ElementsAre("Layer A", "Layer B", "Layer C", "Layer D"));
  EXPECT_TRUE(LinesWithPrefix(Trace(), "ResultScalars.Item(\"Exch_NumLayerTypes\")").empty());
}

TEST_F(SetListPagesTest, ChoosingALayerTypeMovesTheGridAndBothLabels) {
  auto page = Open(kExchanger, ResultCase());
  ASSERT_NE(page, nullptr);
  ClearTrace();
  // Index 2 is the third layer type, so the letter is C and the elements go to 3. Each control is
  // refreshed or rebound after its element is set, and the caption comes last.
  List(*page).UserSelects(2);

  EXPECT_EQ(Caption(*page, "Label3"), "Layer C");
  EXPECT_EQ(Element(*page, "grdlayerelements"), 3);
  EXPECT_EQ(Element(*page, "BLabelLayer_NumLayers"), 3);
  EXPECT_EQ(Element(*page, "BLabelLayer_FracDoubleBanked"), 3);
  EXPECT_TRUE(LinesAppearInOrder(
      Trace(), {ControlLine(kExchanger, "grdlayerelements", "SetElementInArray(3)"),
                ControlLine(kExchanger, "grdlayerelements", "Refresh()"),
                ControlLine(kExchanger, "BLabelLayer_NumLayers", "SetElementInArray(3)"),
                ControlLine(kExchanger, "BLabelLayer_NumLayers", "Rebind(<HostApp>)"),
                ControlLine(kExchanger, "BLabelLayer_FracDoubleBanked", "SetElementInArray(3)"),
                ControlLine(kExchanger, "BLabelLayer_FracDoubleBanked", "Rebind(<HostApp>)"),
                ControlLine(kExchanger, "Label3", "SetCaption(\"Layer C\")")}));

  // Going back through NextSet must move the same controls as the user's choice did.
  int16_t set = 1;
  page->NextSet(set);
  EXPECT_EQ(Caption(*page, "Label3"), "Layer A");
  EXPECT_EQ(Element(*page, "grdlayerelements"), 1);
}

// --- Streams ---

TEST_F(SetListPagesTest, StreamPropertiesListsEveryStreamWithoutLeadingZeros) {
  CaseBuilder b = ResultCase();
  // Replaces the three streams of ResultCase; twelve gives numbers of one and two digits, so
  // padding such as "Stream 01" would show.
  b.Streams(12);
  auto page = Open(kStreamProperties, std::move(b));
  ASSERT_NE(page, nullptr);
  std::vector<std::string> expected;
  for (int n = 1; n <= 12; ++n) expected.push_back("Stream " + std::to_string(n));
  EXPECT_THAT(List(*page).items(), ElementsAreArray(expected));
  EXPECT_EQ(Caption(*page, "Label1"), "Stream 1");

  // The last valid set equals the number of streams.
  int16_t set = 12;
  page->NextSet(set);
  EXPECT_EQ(Caption(*page, "Label1"), "Stream 12");
  EXPECT_EQ(Element(*page, "grdstreamproperties"), 12);
}

TEST_F(SetListPagesTest, StreamPropertiesWithoutStreamsAttachesWithAnEmptyList) {
  CaseBuilder b = ResultCase();
  // Unlike the fin and layer lists, the stream list is not filled up to one entry when the count
  // is 0.
  b.Streams(0);
  auto page = Open(kStreamProperties, std::move(b));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(List(*page).items().empty());
  EXPECT_EQ(List(*page).list_index(), -1);
  // Nothing was selected: the grid shows element 1 and the label the list's stored text.
  EXPECT_EQ(Element(*page, "grdstreamproperties"), 1);
  EXPECT_EQ(Caption(*page, "Label1"), "Combo1");
  int16_t set = 1;
  // Even set 1 is refused, as the list has no entry to select.
  EXPECT_THROW(page->NextSet(set), Error);
}

// The caption labels start from the list's stored text when the page loads, before the first
// entry is selected.
TEST_F(SetListPagesTest, PageLoadCopiesTheListTextIntoItsCaptionLabel) {
  struct Case {
    std::string page;
    std::string label;
  };
  const Case cases[] = {
      {kThermal, "Label6"}, {kExchanger, "Label3"}, {kStreamProperties, "Label1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    pages::ResetModuleState();
    auto page = Open(c.page, ResultCase());
    ASSERT_NE(page, nullptr);
    // By the time the load returns, selecting the first entry has overwritten this caption, so the
    // copy can be seen in the trace but no longer in the label. It has to come before the list is
    // cleared.
    EXPECT_TRUE(LinesAppearInOrder(Trace(), {ControlLine(c.page, "Combo1", "Text() -> \"Combo1\""),
                                             ControlLine(c.page, c.label, "SetCaption(\"Combo1\")"),
                                             ControlLine(c.page, "Combo1", "Clear()")}));
  }
}

}  // namespace
}  // namespace platefin::test
