// What the embedded form protocol does on each exchanger input page, one table row per page,
// and how each page copes with a host that fails any one of the calls a load makes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platefin/controls/grid.h"
#include "platefin/controls/tab_control.h"
#include "platefin/pages/page_factories.h"
#include "tests/input/input_page_fixture.h"

namespace platefin::test {
namespace {

using ::testing::ElementsAreArray;

struct PageRow {
  std::string page;
  std::string tab;
  std::vector<std::string> captions;
  int32_t org_width;
  int32_t org_height;
  // The controls Resize fits after moving the tab control, in order.
  std::vector<std::string> fits;
  bool has_cccheck = false;
};

const std::vector<PageRow>& Pages() {
  static const std::vector<PageRow> rows = {
      {"frmPlaDescr", "tabPlaDescr", {"Tab 0"}, 6435, 5520, {}},
      {"frmPlaProcessData",
       "tabPlaProcessData",
       {"Tab 0", "Tab 1", "Tab 2"},
       8070,
       6165,
       {"QELSpread1(0)", "QELSpread1(1)", "QELSpread1(2)"},
       true},
      {"frmPlaLayerTypes", "tabPlaLayerTypes", {"Tab 0"}, 8475, 7095, {"spreadLayers2"}},
      {"frmPlaPipework", "tabPlaPipework", {"Tab 0"}, 8070, 7815, {"spreadPipework2"}},
      {"frmPlaFinPerformance", "tabPlaFinPerformance", {"Tab 0"}, 7635, 7095, {"spreadFins3"}},
      {"frmPlaExchanger",
       "tabPlaExchanger",
       {"Tab 0", "Tab 1"},
       12375,
       6255,
       {"spreadExchanger1", "spreadExchanger2"}},
      {"frmPlaFins", "tabPlaFins", {"Tab 0"}, 7635, 7095, {"spreadFins1"}},
      {"frmPlaThermosiphons",
       "tabPlaThermosiphons",
       {"Tab 0"},
       11775,
       8895,
       {"spreadThermosiphons"}},
      {"frmPlaCalcOptions", "tabPlaCalcOptions", {"Tab 0", "Tab 1", "Tab 2"}, 10455, 7095, {}},
      {"frmPlaDesignOptions",
       "tabPlaDesignOptions",
       {"Tab 0", "Tab 1", "Tab 2"},
       11175,
       7575,
       {"QELSpread1"}},
      {"frmPlaThermalAnalysis",
       "tabPlaThermalAnalysis",
       {"Tab 0", "Tab 1"},
       11295,
       10455,
       {"spreadThermalAnalysis"}},
  };
  return rows;
}

// The trace of one Resize: the tab control moved to the clamped size, then each listed control
// fitted with the same pair.
std::vector<std::string> ResizeLines(const PageRow& row, int w, int h) {
  const std::string size = std::to_string(w) + ", " + std::to_string(h);
  std::vector<std::string> lines = {"Control(" + row.page + "." + row.tab + ").Move(0, 0, " + size +
                                    ")"};
  for (const std::string& fit : row.fits) {
    lines.push_back("Control(" + row.page + "." + fit + ").FitToPage(" + size + ")");
  }
  return lines;
}

class InputPagesProtocolTest : public InputPageTest {};

TEST_F(InputPagesProtocolTest, EachPageAttachesItsTabControlAtItsDesignedSize) {
  for (const PageRow& row : Pages()) {
    SCOPED_TRACE(row.page);
    auto page = Load(row.page);
    ASSERT_NE(page, nullptr);
    controls::TabControl& tab = page->Tree().tab_control();
    EXPECT_EQ(page->Control(), &tab);
    EXPECT_EQ(tab.name(), row.tab);
    EXPECT_EQ(tab.tag(), row.tab);  // the Tag holds the tab control's own name
    EXPECT_EQ(tab.tab_count(), static_cast<int>(row.captions.size()));
    EXPECT_EQ(tab.captions(), row.captions);
    EXPECT_EQ(page->OrgWidth(), row.org_width);
    EXPECT_EQ(page->OrgHeight(), row.org_height);
    EXPECT_EQ(world_.host->ui().parent_of(tab.window_handle()), kHostWindow);
    EXPECT_FALSE(page->Tree().page_window().visible());
    EXPECT_TRUE(page->Tree().Find<controls::Binding>("QELBinding1").attached());
    page->CloseForm();
  }
}

TEST_F(InputPagesProtocolTest, ResizeClampsToTheAttachSizeAndFitsTheListedControlsInOrder) {
  struct Offer {
    float w, h;
  };
  // Larger than every page; smaller than every page; wider but lower than most.
  const Offer offers[] = {{12000, 9000}, {5000, 5000}, {0, 0}, {13000, 100}};
  for (const PageRow& row : Pages()) {
    SCOPED_TRACE(row.page);
    auto page = Load(row.page);
    ASSERT_NE(page, nullptr);
    for (const Offer& offer : offers) {
      SCOPED_TRACE(testing::Message() << offer.w << " x " << offer.h);
      world_.log->ClearLines();
      float w = offer.w;
      float h = offer.h;
      page->Resize(w, h);
      const int cw = std::max(static_cast<int>(offer.w), row.org_width);
      const int ch = std::max(static_cast<int>(offer.h), row.org_height);
      EXPECT_THAT(Trace(), ElementsAreArray(ResizeLines(row, cw, ch)));
      EXPECT_EQ(page->Tree().tab_control().place().width, static_cast<float>(cw));
    }
    EXPECT_EQ(page->OrgWidth(), row.org_width);
    EXPECT_EQ(page->OrgHeight(), row.org_height);
    page->CloseForm();
  }
}

// The figures the process-data page is known by, spelled out.
TEST_F(InputPagesProtocolTest, ProcessDataFitsItsThreeSpreadsWithTheClampedSize) {
  auto page = Load("frmPlaProcessData");
  ASSERT_NE(page, nullptr);
  float w = 12000;
  float h = 9000;
  world_.log->ClearLines();
  page->Resize(w, h);
  EXPECT_THAT(Trace(), ElementsAreArray({
                           "Control(frmPlaProcessData.tabPlaProcessData).Move(0, 0, 12000, 9000)",
                           "Control(frmPlaProcessData.QELSpread1(0)).FitToPage(12000, 9000)",
                           "Control(frmPlaProcessData.QELSpread1(1)).FitToPage(12000, 9000)",
                           "Control(frmPlaProcessData.QELSpread1(2)).FitToPage(12000, 9000)",
                       }));
  w = 5000;
  h = 5000;
  world_.log->ClearLines();
  page->Resize(w, h);
  EXPECT_THAT(LinesWithPrefix(Trace(), "Control(frmPlaProcessData.QELSpread1"),
              ElementsAreArray({
                  "Control(frmPlaProcessData.QELSpread1(0)).FitToPage(8070, 6165)",
                  "Control(frmPlaProcessData.QELSpread1(1)).FitToPage(8070, 6165)",
                  "Control(frmPlaProcessData.QELSpread1(2)).FitToPage(8070, 6165)",
              }));
}

TEST_F(InputPagesProtocolTest, OnlyTheProcessDataPageOffersACheck) {
  for (const PageRow& row : Pages()) {
    SCOPED_TRACE(row.page);
    auto page = Load(row.page);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->HasCCCheck(), row.has_cccheck);
    pages::DispatchArgs args;
    args.host = world_.host;
    if (row.has_cccheck) {
      EXPECT_NO_THROW(page->Invoke("CCCheck", args));
    } else {
      try {
        page->Invoke("CCCheck", args);
        ADD_FAILURE() << "no error";
      } catch (const Error& e) {
        EXPECT_EQ(e.code(), ErrorCode::kMemberNotFound);
      }
    }
    page->CloseForm();
  }
}

TEST_F(InputPagesProtocolTest, CloseFormGivesTheTabControlBackAndDetaches) {
  for (const PageRow& row : Pages()) {
    SCOPED_TRACE(row.page);
    auto page = Load(row.page);
    ASSERT_NE(page, nullptr);
    const int32_t tab_hwnd = page->Tree().tab_control().window_handle();
    const int32_t page_hwnd = page->Tree().page_window().window_handle();
    world_.log->ClearLines();
    page->CloseForm();
    EXPECT_TRUE(
        LinesAppearInOrder(Trace(), {"UIServices.ReparentWindow(" + std::to_string(tab_hwnd) +
                                         ", " + std::to_string(page_hwnd) + ")",
                                     "Control(" + row.page + ".QELBinding1).Detach()"}));
    EXPECT_EQ(world_.host->ui().parent_of(tab_hwnd), page_hwnd);
    EXPECT_TRUE(page->IsClosed());
    EXPECT_FALSE(page->IsAttached());
  }
}

// A case with the counts the selectors read, so that their loads make every call they can.
memory::StandIn CaseWithTypeCounts() {
  return CaseBuilder()
      .Scalar("Exch_NumLayerTypes", 3)
      .Scalar("Exch_NumPipeworkTypes", 2)
      .Scalar("Exch_NumFinTypes", 4)
      .Build();
}

// For every boundary call a successful load makes, a host failing that call gives no page,
// puts the pointer back, keeps no page loaded, and leaves the next load working.
TEST_F(InputPagesProtocolTest, EveryFailingCallOfALoadGivesNoPageAndTheNextLoadWorks) {
  Use(CaseWithTypeCounts());
  world_.log->SetRecording(false);
  for (const PageRow& row : Pages()) {
    SCOPED_TRACE(row.page);
    world_.log->ResetCount();
    auto good = Load(row.page);
    ASSERT_NE(good, nullptr);
    const int64_t calls = world_.log->call_count();
    good->CloseForm();
    good.reset();
    ASSERT_GT(calls, 5);
    const size_t loaded_before = pages::LoadedPages().size();
    // The last call puts the pointer back; it is tried twice, so failing it once still gives the
    // page (tested on its own).
    for (int64_t n = 1; n < calls; ++n) {
      world_.log->ResetCount();
      world_.log->FailCall(n);
      EXPECT_EQ(Load(row.page), nullptr) << "failing call " << n;
      world_.log->FailCall(0);
      EXPECT_EQ(world_.platform->mouse_pointer(), host::kDefaultPointer) << "failing call " << n;
      EXPECT_EQ(pages::LoadedPages().size(), loaded_before) << "failing call " << n;
      auto again = Load(row.page);
      ASSERT_NE(again, nullptr) << "after failing call " << n;
      again->CloseForm();
    }
  }
  EXPECT_TRUE(world_.platform->message_boxes().empty());
}

// Column headings as the pages store them, built here from the rule: `count` entries
// prefix + i, comma-separated, with one blank after the comma from entry `spaced_from` on.
std::string Headings(const std::string& prefix, int count, int spaced_from = 0) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    if (i > 1) text += ",";
    if (spaced_from > 0 && i >= spaced_from) text += " ";
    text += prefix + std::to_string(i);
  }
  return text;
}

TEST_F(InputPagesProtocolTest, SpreadsCarryTheirHeadingListsExactlyAsStored) {
  struct Spread {
    std::string page;
    std::string name;
    int index;
    std::string heading;
    size_t columns;
  };
  const std::string streams = Headings("Stream ", 20, 16);
  const Spread spreads[] = {
      {"frmPlaProcessData", "QELSpread1", 0, streams, 20},
      {"frmPlaProcessData", "QELSpread1", 1, streams, 20},
      {"frmPlaProcessData", "QELSpread1", 2, Headings("Draw-off Number ", 20, 16), 20},
      {"frmPlaLayerTypes", "spreadLayers2", -1, Headings("", 25), 25},
      {"frmPlaPipework", "spreadPipework2", -1,
       "Element 1,Element 2,Element 3,Element 4,Element 5,Element 6,Element 7,Element 8,"
       "Element 9,Element 10, Element 11,Element 12",
       12},
      {"frmPlaFinPerformance", "spreadFins3", -1, "", 0},  // numbered rows, no headings
      {"frmPlaExchanger", "spreadExchanger1", -1, Headings("Dist. ", 20), 20},
      {"frmPlaExchanger", "spreadExchanger2", -1, Headings("Spec.Dist. ", 20), 20},
      {"frmPlaFins", "spreadFins1", -1, Headings("Fin ", 20), 20},
      {"frmPlaThermosiphons", "spreadThermosiphons", -1, Headings("Thermosiphon ", 3, 2), 3},
      {"frmPlaCalcOptions", "QELSpread2", -1, Headings("", 6), 6},
      {"frmPlaCalcOptions", "QELSpread1", 0, streams, 20},
      {"frmPlaDesignOptions", "QELSpread1", -1, streams, 20},
      {"frmPlaThermalAnalysis", "spreadThermalAnalysis", -1, streams, 20},
  };
  for (const Spread& s : spreads) {
    SCOPED_TRACE(s.page + "." + s.name);
    auto page = Load(s.page);
    ASSERT_NE(page, nullptr);
    const auto& grid = page->Tree().Find<controls::Grid>(s.name, s.index);
    EXPECT_EQ(grid.setting("heading"), s.heading);
    if (s.columns > 0) {
      EXPECT_EQ(grid.Headings().size(), s.columns);
    }
    page->CloseForm();
  }
}

}  // namespace
}  // namespace platefin::test
