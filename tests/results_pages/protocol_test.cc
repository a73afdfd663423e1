// The embedded form protocol on every result page, one table row per page: what the host
// receives at attach, which controls follow a resize and by which rule, whether the page offers
// NextSet, and how it closes.

#include <algorithm>
#include <string>
#include <vector>

#include "platefin/controls/bound_field.h"
#include "platefin/controls/tab_control.h"
#include "platefin/pages/common/fit.h"
#include "tests/results_pages/result_pages_fixture.h"

namespace platefin::test {
namespace {

using pages::FitRule;
using ::testing::ElementsAreArray;

// The rule defaults to kFull, so a table row that gives just a control name, such as {"grdRecap"},
// means a fit to the full page.
struct FitRow {
  std::string control;
  FitRule rule = FitRule::kFull;
};

// The order of fits matters, because the resize test compares the calls as a sequence. The tag is
// kept apart from the tab name since the two can differ, as with "TabPlaOutResSummary" on
// tabPlaOutResSummary.
struct ProtocolRow {
  std::string page;
  std::string tab;
  std::string tag;
  std::vector<std::string> captions;
  int32_t width;  // the tab control's designed size: the attach-time size
  int32_t height;
  std::vector<FitRow> fits;
  bool next_set;
  // False for a page that leaves its tab control in the host window when it closes; the default
  // suits the other pages, so their rows leave it out.
  bool gives_tab_back = true;
};

// GoogleTest finds this overload by the namespace of ProtocolRow and uses it to show the parameter
// in its messages. Without it, the row would be printed as raw bytes.
void PrintTo(const ProtocolRow& row, std::ostream* os) { *os << row.page; }

constexpr FitRule kStrip = FitRule::kStrip;
constexpr FitRule kPlot = FitRule::kPlot;

// clang-format off
const ProtocolRow kRows[] = {
    // The pages built on the saved-point tables.
    {"frmPlaOutWallHeat", "tabPlaOutWallHeat", "tabPlaOutWallHeat",
     {"Tab 0", "Tab 1", "Tab 2", "Tab 3"}, 9500, 6500,
     {{"grdbWallHeat1"}, {"grdbSavedWallTemperatures"}, {"grdbWallTemps", kStrip},
      {"grdbWallTemps1", kStrip}, {"PlateFinWallTemps1", kPlot}, {"PlateFinWallTemps2", kPlot}},
     false},
    {"frmPlaOutTemperatureQuality", "tabPlaOutTemperatureQuality",
     "tabPlaOutTemperatureQuality", {"Tab 0", "Tab 1"}, 9500, 6500,
     {{"grdbTemperatureQuality"}, {"grdbLayerTemperatures"}}, true},
    {"frmPlaOutStreamDetails", "tabPlaOutStreamDetails", "tabPlaOutStreamDetails",
     {"Tab 0", "Tab 1", "Tab 2"}, 9500, 6500,
     {{"grdbStreamDetails"}, {"PlateFinCalcPlot1", kPlot}, {"grdbLayerDetails"}}, true},
    // The other result pages.
    {"frmPlaOutRecap", "tabPlaOutRecap", "", {"Recap of Design"}, 6945, 4245, {{"grdRecap"}},
     false},
    {"frmPlaOutThermalPerformance", "tabPlaOutThermalPerformance", "tabPlaOutThermalPerformance",
     {"Streams", "Temperature Details", "Temperature Graphs", "Streams with Draw-off",
      "Fin Performance", "Layer Heat Loads", "ZigZag Diagram"},
     11500, 9500,
     {{"grdStreams"}, {"grdMainDistributors"}, {"grdFinPerformance"},
      {"PlateFinTempPlots1", kPlot}, {"PlateFinZigzag1", kPlot}, {"grdbWallHeat2"},
      {"grdbWallHeat3", kStrip}},
     true},
    {"frmPlaOutStreamProperties", "tabPlaOutStreamProperties", "tabPlaOutStreamProperties",
     {"Tab 0"}, 9500, 6500, {{"grdstreamproperties"}}, true},
    {"frmPlaOutExchanger", "tabPlaOutExchanger", "tabPlaOutExchanger",
     {"Overall Geometry", "Stream Geometry", "Fin Geometry", "Tab 3"}, 11500, 9500,
     {{"grdOverallGeometry"}, {"grdStreamGeometry"}, {"grdFinGeometry"}, {"grdlayerelements"}},
     true},
    {"frmPlaOutExchangerDiagram", "tabPlaOutExchangerDiagram", "tabPlaOutExchangerDiagram",
     {"Tab 0", "Tab 1", "Tab 2"}, 9375, 6495,
     {{"PlateFinDiagram1"}, {"QELLayerPattern"}, {"QELLayerOccupancy"}}, false},
    {"frmPlaOutPressureChange", "tabPlaOutPressureChange", "tabPlaOutPressureChange",
     {"Tab 0", "Tab 1", "Tab 2", "Tab 3", "Tab 4"}, 11500, 9500,
     {{"grdpressurechange1"}, {"grdpressurechange2"}, {"grdpressurechange3"},
      {"grdpressurechange4"}, {"grdpressurechange5"}},
     false},
    {"frmPlaOutDistributorsHeaders", "tabPlaOutDistributorsHeaders",
     "tabPlaOutDistributorsHeaders", {"Tab 0", "Tab 1", "Tab 2", "Tab 3", "Tab 4"}, 11500, 9500,
     {{"grdInletDistributors"}, {"grdOutletDistributors"}, {"grdRedistributors"},
      {"grdIntermediateDistributors"}, {"grdPipework"}},
     false},
    {"frmPlaOutResSummary", "tabPlaOutResSummary", "TabPlaOutResSummary", {"PlateFin Summary"},
     10575, 8535, {{"grdSummary1"}, {"grdSummary2"}}, false},
    {"frmPlaOutSolutionOverview", "tabPlaOutSolutionOverview", "tabPlaOutSolutionOverview",
     {"Tab 0", "Tab 1"}, 11500, 9500, {{"grdSolutionOverview2"}}, false},
    {"frmPlaOutThermosiphons", "tabPlaOutThermosiphons", "tabPlaOutThermosiphons",
     {"Thermosiphon Performance"}, 11500, 9500, {{"grdThermosiphonPerformance1"}}, false},
    {"frmPlaOutWarnings", "tabPlaOutWarnings", "", {"Tab 0"}, 6255, 4215, {{"msgPlateFin"}},
     false, /*gives_tab_back=*/false},
    {"frmPlaOutInpSum", "tabPlaOutInpSum", "tabPlaOutInpSum", {"Tab 0"}, 11655, 8295, {}, false},
    {"frmPlaOutDiagnostics", "tabPlaOutDiagnostics", "tabPlaOutDiagnostics", {"Tab 0"}, 11655,
     10095, {}, false},
    {"frmPlaOutFins", "tabPlaOutFins", "tabPlaOutFins", {"Fin Geometry", "Fin Performance"},
     11775, 7575, {}, false},
};
// clang-format on

class ResultProtocolTest : public ResultPagesTest,
                           public ::testing::WithParamInterface<ProtocolRow> {
 protected:
  void SetUp() override {
    ResultPagesTest::SetUp();
    // GTEST_SKIP returns from SetUp, so the result case is not set up and the test body does not
    // run for a page that is not built.
    if (!PageIsBuilt(GetParam().page)) GTEST_SKIP() << GetParam().page << " is not built yet";
    UseResultCase();
  }

  // The fit and plot-size calls a resize to (w, h) must make, computed from each control's
  // size and place before the resize.
  std::vector<std::string> ExpectedFits(pages::EmbeddedForm& page, float w, float h) {
    std::vector<std::string> lines;
    for (const FitRow& fit : GetParam().fits) {
      controls::Control* c = page.Tree().Lookup(fit.control);
      EXPECT_NE(c, nullptr) << fit.control;
      // A missing control is reported once and left out, so the remaining rows still yield their
      // expected lines.
      if (c == nullptr) continue;
      // The place has to be read before the resize under test: a strip keeps the height it has
      // now, and a plot's height depends on its current top.
      const controls::Place p = c->place();
      switch (fit.rule) {
        case FitRule::kFull:
          lines.push_back(ControlLine(GetParam().page, fit.control,
                                      "FitToPage(" + Twips(w) + ", " + Twips(h) + ")"));
          break;
        case FitRule::kStrip:
          // A strip takes the new width but keeps its own height. At 15500 by 12000, a strip 855
          // high expects FitToPage(15500, 855).
          lines.push_back(ControlLine(GetParam().page, fit.control,
                                      "FitToPage(" + Twips(w) + ", " + Twips(p.height) + ")"));
          break;
        case FitRule::kPlot:
          // A plot is 500 narrower than the page and reaches from its own top to the bottom edge.
          // At 15500 by 12000, a plot whose top is 600 expects SetPlotSize(15000, 11400).
          lines.push_back(
              ControlLine(GetParam().page, fit.control,
                          "SetPlotSize(" + Twips(w - 500) + ", " + Twips(h - p.top) + ")"));
          break;
        case FitRule::kFullMode2: ADD_FAILURE() << "no result page fits with mode 2"; break;
      }
    }
    return lines;
  }

  // The resize calls the page made, in order.
  std::vector<std::string> FitLines() const {
    std::vector<std::string> out;
    for (const std::string& line : Trace()) {
      // The closing parenthesis in the pattern ties the match to a method called on a control. The
      // Move of the tab control does not match and is checked separately by the resize test.
      if (line.find(").FitToPage(") != std::string::npos ||
          line.find(").SetPlotSize(") != std::string::npos) {
        out.push_back(line);
      }
    }
    return out;
  }
};

TEST_P(ResultProtocolTest, AttachEmbedsTheTabControlAtItsDesignedSize) {
  const ProtocolRow& row = GetParam();
  auto page = Load(row.page);
  ASSERT_NE(page, nullptr) << JoinLines(Trace());

  auto& tab = page->Tree().tab_control();
  EXPECT_EQ(page->Control(), &tab);
  EXPECT_EQ(tab.name(), row.tab);
  EXPECT_EQ(tab.tag(), row.tag);
  EXPECT_THAT(tab.captions(), ElementsAreArray(row.captions));
  EXPECT_EQ(page->OrgWidth(), row.width);
  EXPECT_EQ(page->OrgHeight(), row.height);
  EXPECT_FALSE(page->Tree().page_window().visible());
  // The attach moves the tab control out of the page window and into the host's, while the page
  // window itself stays hidden.
  EXPECT_EQ(world_.host->ui().parent_of(tab.window_handle()), kHostWindow);
  EXPECT_TRUE(page->Tree().Find<controls::Binding>("QELBinding1").attached());
  EXPECT_EQ(world_.platform->mouse_pointer(), host::kDefaultPointer);

  EXPECT_TRUE(page->HasCCCheck());
  EXPECT_NO_THROW(page->CCCheck(world_.host));
  EXPECT_EQ(page->HasNextSet(), row.next_set);
  // A page without NextSet must refuse the call as well as report that it lacks it. ADD_FAILURE is
  // reached if the call returns normally; the catch then checks that the refusal carries
  // kMemberNotFound.
  if (!row.next_set) {
    int16_t set = 1;
    try {
      page->NextSet(set);
      ADD_FAILURE() << row.page << " offers NextSet";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), ErrorCode::kMemberNotFound);
    }
  }
}

TEST_P(ResultProtocolTest, ResizeFitsTheListedControlsInOrderByTheirRule) {
  const ProtocolRow& row = GetParam();
  auto page = Load(row.page);
  ASSERT_NE(page, nullptr) << JoinLines(Trace());

  struct Offer {
    float w, h;    // what the host offers
    float cw, ch;  // what the visual and the controls get
  };
  const float ow = static_cast<float>(row.width);
  const float oh = static_cast<float>(row.height);
  // Width and height are each held at the attach-time size as a minimum, independently of the
  // other. For frmPlaOutRecap, designed at 6945 by 4245, the offers 10945 x 6745, 100 x 100 and
  // 7645 x 0 give 10945 x 6745, 6945 x 4245 and 7645 x 4245. The small offer follows the large one
  // on the same page, so it also shows that the minimum is the attach-time size and not the
  // current one.
  const Offer offers[] = {
      {ow + 4000, oh + 2500, ow + 4000, oh + 2500},  // larger both ways
      {100, 100, ow, oh},                            // smaller: the attach-time size
      {ow + 700, 0, ow + 700, oh},                   // wider but lower: the height is kept
  };
  for (const Offer& offer : offers) {
    // Computed anew for every offer and before Resize, since the previous round may have changed
    // the places the strip and plot rules depend on.
    const std::vector<std::string> expected = ExpectedFits(*page, offer.cw, offer.ch);
    ClearTrace();
    float w = offer.w;
    float h = offer.h;
    page->Resize(w, h);
    // Stops the test here if nothing was recorded, because front() on an empty trace is undefined.
    // The first line must be the tab control's own Move, ahead of the calls on the controls inside
    // it.
    ASSERT_FALSE(Trace().empty());
    EXPECT_EQ(Trace().front(),
              ControlLine(row.page, row.tab,
                          "Move(0, 0, " + Twips(offer.cw) + ", " + Twips(offer.ch) + ")"));
    EXPECT_THAT(FitLines(), ElementsAreArray(expected)) << "offer " << offer.w << " x " << offer.h;
    const controls::Place visual = page->Tree().tab_control().place();
    EXPECT_EQ(visual.width, offer.cw);
    EXPECT_EQ(visual.height, offer.ch);
  }
  // Resizing must not alter the reported original size, which is the minimum for later offers.
  EXPECT_EQ(page->OrgWidth(), row.width);
  EXPECT_EQ(page->OrgHeight(), row.height);
}

TEST_P(ResultProtocolTest, XYMoveKeepsTheSize) {
  const ProtocolRow& row = GetParam();
  auto page = Load(row.page);
  ASSERT_NE(page, nullptr);
  // Each call gives one coordinate and leaves the other as std::nullopt, which keeps its current
  // value: the left of 300 from the first call must still be there after the second sets the top
  // to 450.
  page->XYMove(300, std::nullopt);
  page->XYMove(std::nullopt, 450);
  const controls::Place p = page->Tree().tab_control().place();
  EXPECT_EQ(p.left, 300);
  EXPECT_EQ(p.top, 450);
  EXPECT_EQ(p.width, static_cast<float>(row.width));
  EXPECT_EQ(p.height, static_cast<float>(row.height));
}

TEST_P(ResultProtocolTest, CloseDetachesAndGivesTheTabControlBackUnlessItIsTheMessagePage) {
  const ProtocolRow& row = GetParam();
  auto page = Load(row.page);
  ASSERT_NE(page, nullptr);
  // Both handles are read while the page is still open, since the expected reparent line and the
  // parent checks after CloseForm need them.
  const int32_t tab_window = page->Tree().tab_control().window_handle();
  const int32_t page_window = page->Tree().page_window().window_handle();
  // The attach reparents the tab control too. Its line must be cleared, or the check that the
  // message page makes no such call on closing would find it.
  ClearTrace();

  page->CloseForm();

  EXPECT_TRUE(page->IsClosed());
  EXPECT_THAT(Trace(), ::testing::Contains(ControlLine(row.page, "QELBinding1", "Detach()")));
  const std::string give_back = "UIServices.ReparentWindow(" + std::to_string(tab_window) + ", " +
                                std::to_string(page_window) + ")";
  if (row.gives_tab_back) {
    // The order counts: the tab control returns to the page window before the binding is detached.
    EXPECT_TRUE(
        LinesAppearInOrder(Trace(), {give_back, ControlLine(row.page, "QELBinding1", "Detach()")}));
    EXPECT_EQ(world_.host->ui().parent_of(tab_window), page_window);
  } else {
    // The message page makes no reparent call at all on closing, so its tab control still has the
    // host window as parent afterwards.
    EXPECT_TRUE(LinesWithPrefix(Trace(), "UIServices.ReparentWindow").empty())
        << JoinLines(Trace());
    EXPECT_EQ(world_.host->ui().parent_of(tab_window), kHostWindow);
  }
  // The page object outlives CloseForm, but its members must then answer with kPageClosed instead
  // of a value.
  try {
    page->OrgWidth();
    ADD_FAILURE() << "a closed page answered";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kPageClosed);
  }
}

// The page name becomes the test name. GoogleTest wants these names unique and made of letters,
// digits and underscores, so a page can have one row only.
INSTANTIATE_TEST_SUITE_P(AllResultPages, ResultProtocolTest, ::testing::ValuesIn(kRows),
                         [](const auto& row_info) { return row_info.param.page; });

// The tests above visit just the pages that have a row, so a result page added to the catalogue
// without one would go unnoticed there. Both lists are sorted because their order is irrelevant; a
// missing, extra or doubled name still makes them differ.
TEST(ResultCatalogueTest, EveryResultPageNameIsInTheTable) {
  std::vector<std::string> names;
  for (const auto& entry : component::PageCatalogue()) {
    if (entry.kind == component::PageKind::kResult) names.emplace_back(entry.name);
  }
  std::vector<std::string> rows;
  for (const ProtocolRow& row : kRows) rows.push_back(row.page);
  std::sort(names.begin(), names.end());
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(names, rows);
  // The fixed count also catches a page that was dropped from the catalogue and the table
  // together, which the comparison alone would accept.
  EXPECT_EQ(rows.size(), 17u);
}

}  // namespace
}  // namespace platefin::test
