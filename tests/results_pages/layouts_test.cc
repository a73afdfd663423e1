// Stored layout facts of the result pages that the host and the user see: heading lists as
// stored (with the blanks some of them carry), controls that keep their size on a resize, the
// pages without content and the message page's binding outside its tab control.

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

// "Stream 1" to "Stream 15", then " Stream 16" to " Stream 20" with their leading blank.
std::vector<std::string> StreamHeadings() {
  std::vector<std::string> out;
  for (int n = 1; n <= 20; ++n)
    out.push_back((n >= 16 ? " Stream " : "Stream ") + std::to_string(n));
  return out;
}
// Numbers the headings from 1 and gives first_prefix to the first one alone. Numbered("Distributor
// ", " Distributor ", 20) yields "Distributor 1", then " Distributor 2" up to " Distributor 20";
// passing the same prefix twice yields a uniform list.
std::vector<std::string> Numbered(const std::string& first_prefix, const std::string& prefix,
                                  int count) {
  std::vector<std::string> out;
  for (int n = 1; n <= count; ++n)
    out.push_back((n == 1 ? first_prefix : prefix) + std::to_string(n));
  return out;
}
// 'A' to 'U' makes 21 headings, one more than the 20 of the numbered lists, so this list cannot
// share their count.
std::vector<std::string> LayerHeadings() {
  std::vector<std::string> out;
  for (char c = 'A'; c <= 'U'; ++c) out.push_back(std::string("Layer ") + c);
  return out;
}

// An empty headings list is a real expectation: the grid must then report no headings at all,
// because ElementsAreArray on an empty list matches nothing but an empty one.
struct HeadingCase {
  std::string page;
  std::string grid;
  std::vector<std::string> headings;
};

// The pages come straight from the catalogue and are never loaded into a host, so what is compared
// is the heading list the layout itself stores, before any case data could play a part. The
// comparison is exact, so a lost or added blank fails it.
TEST(ResultHeadingsTest, GridsCarryTheirHeadingListsExactlyAsStored) {
  const std::vector<std::string> dist = Numbered("Dist. ", "Dist. ", 20);
  const std::vector<std::string> long_dist = Numbered("Distributor ", " Distributor ", 20);
  const std::vector<std::string> special_dist = Numbered("Spec.Dist. ", "Spec.Dist. ", 20);
  const HeadingCase cases[] = {
      {"frmPlaOutPressureChange", "grdpressurechange1", StreamHeadings()},
      {"frmPlaOutPressureChange", "grdpressurechange2", dist},
      {"frmPlaOutPressureChange", "grdpressurechange3", long_dist},
      {"frmPlaOutPressureChange", "grdpressurechange4", {}},
      {"frmPlaOutPressureChange", "grdpressurechange5", {}},
      {"frmPlaOutPressureChange", "grdpressurechange6", dist},
      {"frmPlaOutDistributorsHeaders", "grdInletDistributors", dist},
      {"frmPlaOutDistributorsHeaders", "grdOutletDistributors", dist},
      {"frmPlaOutDistributorsHeaders", "grdRedistributors", special_dist},
      {"frmPlaOutDistributorsHeaders", "grdIntermediateDistributors", special_dist},
      {"frmPlaOutDistributorsHeaders", "grdPipework", {}},
      {"frmPlaOutSolutionOverview", "grdSolutionOverview2", StreamHeadings()},
      {"frmPlaOutExchanger", "grdStreamGeometry", StreamHeadings()},
      {"frmPlaOutExchanger", "grdFinGeometry", Numbered("Fin ", "Fin ", 20)},
      {"frmPlaOutThermalPerformance", "grdbWallHeat2", LayerHeadings()},
      {"frmPlaOutThermosiphons", "grdThermosiphonPerformance1", {"Thermosiphon Number 1"}},
  };
  for (const HeadingCase& c : cases) {
    SCOPED_TRACE(c.page + "." + c.grid);
    // The result of FindPage is used without a check, so each row must name a page that is in the
    // catalogue.
    auto page = component::FindPage(c.page)->make();
    ASSERT_NE(page, nullptr);
    EXPECT_THAT(page->Tree().Find<controls::Grid>(c.grid).Headings(), ElementsAreArray(c.headings));
    // This page was made but never attached, so it is unloaded directly instead of going through
    // CloseForm as the loaded pages below do.
    page->Unload();
  }
  // The two neighbours that differ: column 15 without, column 16 with the blank.
  EXPECT_EQ(StreamHeadings()[14], "Stream 15");
  EXPECT_EQ(StreamHeadings()[15], " Stream 16");
}

// The base set-up runs first and the result case is chosen after it, so the case is in place
// before a test body calls Load.
class LayoutsTest : public ResultPagesTest {
 protected:
  void SetUp() override {
    ResultPagesTest::SetUp();
    UseResultCase();
  }
};

TEST_F(LayoutsTest, ControlsThatAreNotListedKeepTheirDesignedSizeOnResize) {
  struct Case {
    std::string page;
    std::string control;
    float width, height;
  };
  // Width and height are the designed size, which must survive the resize unchanged. The last row
  // is the exception: grdbWallHeat3 is fitted as a strip, so its width of 10695 has to grow while
  // its height of 855 stays.
  const Case cases[] = {
      {"frmPlaOutExchangerDiagram", "QELResultGrid1", 5000, 450},
      {"frmPlaOutSolutionOverview", "grdSolutionOverview1", 5100, 1215},
      {"frmPlaOutSolutionOverview", "grdSolutionOverview3", 7095, 4935},
      {"frmPlaOutPressureChange", "grdpressurechange6", 10575, 3855},
      {"frmPlaOutThermalPerformance", "grdbWallHeat3", 10695, 855},  // strip: only the width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page + "." + c.control);
    auto page = Load(c.page);
    ASSERT_NE(page, nullptr);
    // The offer is larger both ways than the attach-time size of each page in the table, the
    // largest being 11500 by 9500. The resize therefore really enlarges the page, and a control
    // that was fitted by mistake would show a changed size.
    float w = 30000;
    float h = 20000;
    page->Resize(w, h);
    const controls::Place p = page->Tree().Lookup(c.control)->place();
    if (c.control == "grdbWallHeat3") {
      EXPECT_GT(p.width, c.width);
    } else {
      EXPECT_EQ(p.width, c.width);
    }
    EXPECT_EQ(p.height, c.height);
    page->CloseForm();
  }
}

// A page without content still holds one control, its binding, which here sits on tab page 0. With
// nothing to fit, a resize has to come down to the single Move of the tab control.
TEST_F(LayoutsTest, PagesWithoutContentEmbedOnlyTheirEmptyTabPages) {
  for (const std::string name : {"frmPlaOutInpSum", "frmPlaOutDiagnostics", "frmPlaOutFins"}) {
    SCOPED_TRACE(name);
    auto page = Load(name);
    ASSERT_NE(page, nullptr);
    const auto& controls = page->Tree().controls();
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0]->name(), "QELBinding1");
    EXPECT_EQ(controls[0]->tab(), 0);
    // ElementsAre below matches the whole trace, so the lines recorded during the attach have to
    // go first.
    ClearTrace();
    // 20000 by 15000 exceeds the attach-time size of all three pages, so the Move carries the
    // offered numbers unchanged. A smaller offer would be raised to the attach-time size and the
    // expected line would no longer match.
    float w = 20000;
    float h = 15000;
    page->Resize(w, h);
    EXPECT_THAT(Trace(),
                ElementsAre(ControlLine(name, "tab" + name.substr(3), "Move(0, 0, 20000, 15000)")));
    page->CloseForm();
  }
  // This page is empty too but has two tab pages, so its captions are checked separately from the
  // loop.
  auto fins = Load("frmPlaOutFins");
  ASSERT_NE(fins, nullptr);
  EXPECT_THAT(fins->Tree().tab_control().captions(),
              ElementsAre("Fin Geometry", "Fin Performance"));
}

TEST_F(LayoutsTest, MessagePageBindsItsPanelFromOutsideTheTabControl) {
  auto page = Load("frmPlaOutWarnings");
  ASSERT_NE(page, nullptr);
  // Tab -1 means the control sits on the page window and not on a tab page. The panel it serves is
  // on tab page 0, so binding and panel have different parents here.
  EXPECT_EQ(page->Tree().Lookup("QELBinding1")->tab(), -1);
  const controls::Control& panel = *page->Tree().Lookup("msgPlateFin");
  EXPECT_EQ(panel.kind(), "QELMessageTabs");
  EXPECT_EQ(panel.tab(), 0);
  EXPECT_EQ(panel.setting("variable"), "PlateFinMsg");
  EXPECT_EQ(page->Tree().tab_control().tag(), "");
  EXPECT_EQ(page->Tree().page_window().caption(), "Form1");
}

TEST_F(LayoutsTest, RecapButtonsSitInTheirFrameWithTheirCaptionsAndTags) {
  auto page = Load("frmPlaOutRecap");
  ASSERT_NE(page, nullptr);
  struct Case {
    std::string name;
    std::string caption;
    std::string tag;
    float left;
    bool enabled;
  };
  // The buttons stand side by side in steps of 1500 from the left edge of their frame. The enabled
  // flags are those right after the load, before anything has been selected: Customize alone can
  // be used then.
  const Case cases[] = {
      {"cmdDelete", "Delete", "Delete", 0, false},
      {"cmdSelect", "Select Case", "SelectCase", 1500, false},
      {"cmdCustomize", "Customize...", "Customize", 3000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& button = page->Tree().Find<controls::Button>(c.name);
    EXPECT_EQ(button.frame(), "frmCmd");
    EXPECT_EQ(button.caption(), c.caption);
    EXPECT_EQ(button.tag(), c.tag);
    EXPECT_EQ(button.place().left, c.left);
    EXPECT_EQ(button.enabled(), c.enabled);
  }
  const auto& label = page->Tree().Find<controls::Label>("Label1");
  EXPECT_EQ(label.caption(), "Current selected case:");
  EXPECT_EQ(label.tag(), "CurrentSelectedCase");
}

// The match is ordered, so each member list also fixes the sequence in which the tree holds the
// controls: the Combo1 list first, its labels and fields next, the grid last. Moving a control
// within the layout means moving it here as well.
TEST_F(LayoutsTest, SetListsAndTheirFollowersSitInTheirFrames) {
  struct Case {
    std::string page;
    std::string frame;
    std::vector<std::string> members;
  };
  const Case cases[] = {
      {"frmPlaOutThermalPerformance",
       "fraFinPerformance",
       {"Combo1", "Label6", "Label1", "FinCode", "Label2", "FinUsed", "Label3", "FinType", "Label4",
        "FinPrCorrection", "Label5", "FinHardway", "grdFinPerformance"}},
      {"frmPlaOutExchanger",
       "fraLayerElements",
       {"Combo1", "Label3", "Label1", "BLabelLayer_NumLayers", "Label2",
        "BLabelLayer_FracDoubleBanked", "grdlayerelements"}},
      {"frmPlaOutStreamProperties",
       "fraStreamProperties",
       {"Combo1", "Label1", "grdstreamproperties"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    auto page = Load(c.page);
    ASSERT_NE(page, nullptr);
    std::vector<std::string> in_frame;
    for (const auto& control : page->Tree().controls()) {
      if (control->frame() == c.frame) in_frame.push_back(control->name());
    }
    EXPECT_THAT(in_frame, ElementsAreArray(c.members));
    page->CloseForm();
  }
}

}  // namespace
}  // namespace platefin::test
