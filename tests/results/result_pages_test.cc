// The wall, temperature-quality and stream-details pages as a host drives them: attach,
// user actions, resize and close.
#include <string>
#include <vector>

#include "platefin/controls/bound_field.h"
#include "platefin/controls/tab_control.h"
#include "platefin/pages/page_factories.h"
#include "platefin/pages/results/frmPlaOutStreamDetails.h"
#include "tests/results/result_pages_fixture.h"

namespace platefin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Adds a filter over the boundary trace to the shared fixture. The lines keep their trace order,
// so a test can check the sequence of moves and sizings as well as their values.
class ResultPageTest : public ResultPagesTest {
 protected:
  // The lines of the trace that move or size something.
  std::vector<std::string> SizeLines() const {
    std::vector<std::string> out;
    for (const std::string& line : Trace()) {
      // Reads such as a strip's Height() also appear in the trace during a resize; they match none
      // of these patterns and drop out.
      if (line.find(".Move(") != std::string::npos ||
          line.find(".FitToPage(") != std::string::npos ||
          line.find(".SetPlotSize(") != std::string::npos) {
        out.push_back(line);
      }
    }
    return out;
  }
};

// Loads the three pages one after the other in the same world and checks what a host can see of
// each once attached: the tab control it receives, the attach-time size, the binding and the
// parent window.
TEST_F(ResultPageTest, EachPageAttachesWithItsTabControlAndSize) {
  struct Case {
    const char* page;
    const char* tab;
    int tabs;
  };
  const Case cases[] = {
      {"frmPlaOutWallHeat", "tabPlaOutWallHeat", 4},
      {"frmPlaOutTemperatureQuality", "tabPlaOutTemperatureQuality", 2},
      {"frmPlaOutStreamDetails", "tabPlaOutStreamDetails", 3},
  };
  for (const Case& c : cases) {
    auto page = Load(c.page);
    ASSERT_NE(page, nullptr) << c.page;
    auto& tab = page->Tree().tab_control();
    EXPECT_EQ(tab.name(), c.tab);
    EXPECT_EQ(tab.tag(), c.tab);
    EXPECT_EQ(tab.tab_count(), c.tabs);
    EXPECT_EQ(tab.captions()[0], "Tab 0");
    EXPECT_EQ(page->Control(), &tab);
    // This attach-time size is also the lower limit that ResizeFollowsEachPagesRulesInOrder
    // expects: a smaller request is sized as 9500 by 6500.
    EXPECT_EQ(page->OrgWidth(), 9500);
    EXPECT_EQ(page->OrgHeight(), 6500);
    EXPECT_TRUE(page->Tree().Find<controls::Binding>("QELBinding1").attached());
    // 200 is the window handle the fixture's Load passes to LoadForm, so the tab control must now
    // sit under the host's window.
    EXPECT_EQ(world_.host->ui().parent_of(tab.window_handle()), 200);
    EXPECT_TRUE(page->HasCCCheck());
    page->CloseForm();
  }
}

TEST_F(ResultPageTest, WallPageSwitchesThePlotPointNumberOutOfTheInputAtLoad) {
  // Checked before the load, so that the inactive state found afterwards can only come from the
  // page.
  ASSERT_TRUE(host().result("PartingSheet_PlotPointNumber").active());
  auto page = Load("frmPlaOutWallHeat");
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(host().result("PartingSheet_PlotPointNumber").active());
  // The load event runs at the first touch of a control: the saved-wall grid, inside the copy,
  // so the switch falls while change tracking is off.
  EXPECT_TRUE(LinesAppearInOrder(
      Trace(),
      {"ResultScalars.Item(\"PartingSheet_NumWalls\") -> <ResultScalar "
       "PartingSheet_NumWalls>",
       "Host.SetChangeTracking(0)", "Variable(PartingSheet_PlotPointNumber).SetActive(false)",
       "Control(frmPlaOutWallHeat.grdbSavedWallTemperatures).Binding() -> "
       "\"PartingSheet_PointNumber,PartingSheet_DistanceFromA\"",
       "Host.SetChangeTracking(7)", "Control(frmPlaOutWallHeat.QELBinding1).Attach(<HostApp>)"}))
      << JoinLines(Trace());
  page->CloseForm();
}

// With no walls there is no saved-wall column to copy, so the load event is set off by a later
// control call. Which one depends on the letter column: with its source present it is the new
// binding of grdbWallHeat1, without it the attach of QELBinding1.
TEST_F(ResultPageTest, WallPageWithoutWallsLoadsAtTheLetterColumnOrTheAttach) {
  struct Case {
    bool letter_source;
    const char* after;  // the first control call after the load event
  };
  for (const Case c : {Case{true, "Control(frmPlaOutWallHeat.grdbWallHeat1).SetBinding("},
                       Case{false, "Control(frmPlaOutWallHeat.QELBinding1).Attach("}}) {
    SCOPED_TRACE(c.after);
    ResultCase rc;
    rc.walls = 0;
    Use(rc);
    if (!c.letter_source) {
      host().RemoveResultVariable("WallTemp_MaxTwTwLayerType");
      host().RemoveTemporaryVariable("Layer_Type_Letter");
    }
    // Leaves only the lines of the load below in the trace, whichever of the two cases was
    // prepared.
    log().ClearLines();
    auto page = Load("frmPlaOutWallHeat");
    ASSERT_NE(page, nullptr);
    const std::vector<std::string>& lines = Trace();
    // The SetActive line marks the load event. rfind with position 0 is a starts-with test: it
    // gives 0 on a match at the front and npos otherwise.
    const auto load = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.rfind("Variable(PartingSheet_PlotPointNumber).SetActive(false)", 0) == 0;
    });
    ASSERT_NE(load, lines.end()) << JoinLines(lines);
    // The search starts behind the load line, which is why the assertion above must hold first:
    // std::next on the end iterator would be undefined.
    const auto next = std::find_if(std::next(load), lines.end(), [](const std::string& l) {
      return l.rfind("Control(", 0) == 0;
    });
    ASSERT_NE(next, lines.end());
    EXPECT_EQ(next->rfind(c.after, 0), 0u) << *next;
    page->CloseForm();
  }
}

// Each strip grid belongs to one plot: grdbWallTemps to PlateFinWallTemps1 and grdbWallTemps1 to
// PlateFinWallTemps2. The counts are compared after each action, so a handler that redraws both
// plots fails at once.
TEST_F(ResultPageTest, WallStripsRedrawOnlyTheirOwnPlot) {
  auto page = Load("frmPlaOutWallHeat");
  ASSERT_NE(page, nullptr);
  auto& plot1 = Find<controls::Plot>(page, "PlateFinWallTemps1");
  auto& plot2 = Find<controls::Plot>(page, "PlateFinWallTemps2");
  // Loading must not redraw either plot; the counts below rely on starting from zero.
  ASSERT_EQ(plot1.redraw_count(), 0);
  ASSERT_EQ(plot2.redraw_count(), 0);

  GridOf(page, "grdbWallTemps").UserAction("valueChanged", 2);
  EXPECT_EQ(plot1.redraw_count(), 1);
  EXPECT_EQ(plot2.redraw_count(), 0);

  GridOf(page, "grdbWallTemps1").UserAction("valueChanged", 1);
  EXPECT_EQ(plot1.redraw_count(), 1);
  EXPECT_EQ(plot2.redraw_count(), 1);
}

TEST_F(ResultPageTest, ClosingAPageWithTemporariesRemovesThemButNotTheLetters) {
  ResultCase c;
  // Five walls instead of the default three, so the number of temporaries is seen to follow the
  // result and not a fixed count.
  c.walls = 5;
  Use(c);
  auto page = Load("frmPlaOutWallHeat");
  ASSERT_NE(page, nullptr);
  ASSERT_THAT(TemporaryNames(),
              ElementsAre("Layer_Type_Letter", "Temporary_Wall1", "Temporary_Wall2",
                          "Temporary_Wall3", "Temporary_Wall4", "Temporary_Wall5"));
  auto& tab = page->Tree().tab_control();
  // Both handles are taken while the page is still attached, because the expected reparent line
  // below is spelled out with them.
  const int32_t page_window = page->Tree().page_window().window_handle();
  const int32_t tab_window = tab.window_handle();
  log().ClearLines();

  page->CloseForm();
  EXPECT_THAT(TemporaryNames(), ElementsAre("Layer_Type_Letter"));
  // The exact list shows that each wall column is removed once, in ascending order, and that no
  // removal of Layer_Type_Letter is tried.
  EXPECT_THAT(LinesWithPrefix(Trace(), "TemporaryVariables.Remove("),
              ElementsAre("TemporaryVariables.Remove(\"Temporary_Wall1\")",
                          "TemporaryVariables.Remove(\"Temporary_Wall2\")",
                          "TemporaryVariables.Remove(\"Temporary_Wall3\")",
                          "TemporaryVariables.Remove(\"Temporary_Wall4\")",
                          "TemporaryVariables.Remove(\"Temporary_Wall5\")"));
  // The temporaries go first, then the standard close.
  EXPECT_TRUE(
      LinesAppearInOrder(Trace(), {"TemporaryVariables.Remove(\"Temporary_Wall5\")",
                                   "UIServices.ReparentWindow(" + std::to_string(tab_window) +
                                       ", " + std::to_string(page_window) + ")",
                                   "Control(frmPlaOutWallHeat.QELBinding1).Detach()"}))
      << JoinLines(Trace());
  EXPECT_TRUE(page->IsClosed());
}

// The columns are named Temporary_Wall here too, but their number comes from the layers: the
// default case has 4 layers and 3 walls, so four names appear. This page makes no letter column,
// and the host ends with no temporaries at all.
TEST_F(ResultPageTest, ClosingTheTemperatureQualityPageRemovesItsLayerColumns) {
  auto page = Load("frmPlaOutTemperatureQuality");
  ASSERT_NE(page, nullptr);
  EXPECT_THAT(TemporaryNames(), ElementsAre("Temporary_Wall1", "Temporary_Wall2", "Temporary_Wall3",
                                            "Temporary_Wall4"));
  page->CloseForm();
  EXPECT_THAT(TemporaryNames(), IsEmpty());
}

// A failing removal ends the close; the page stays attached with the refused temporary still
// listed, and a second close goes on from it: nothing stays behind in the host.
TEST_F(ResultPageTest, CloseThatFailsOnARemovalCanBeRepeated) {
  auto page = Load("frmPlaOutWallHeat");
  ASSERT_NE(page, nullptr);
  log().ClearLines();
  // The count restarts here so that call numbers are relative to the close. Each removal takes
  // three calls: calls 1 to 3 remove Temporary_Wall1, and call 6 is the Remove of Temporary_Wall2.
  log().ResetCount();
  // Calls of the close: Temporary_Wall1 Name, TemporaryVariables, Remove, Temporary_Wall2 Name,
  // TemporaryVariables, Remove (this one fails).
  log().FailCall(6);
  EXPECT_THROW(page->CloseForm(), Error);
  // Calls are numbered from 1, so 0 matches none and the second close can run through.
  log().FailCall(0);
  EXPECT_FALSE(page->IsClosed());
  // Wall 1 is already gone, wall 2 was refused and wall 3 was not reached. The second close has to
  // start at wall 2; asking again for wall 1 is not needed.
  EXPECT_THAT(TemporaryNames(),
              ElementsAre("Layer_Type_Letter", "Temporary_Wall2", "Temporary_Wall3"));
  page->CloseForm();
  EXPECT_TRUE(page->IsClosed());
  EXPECT_THAT(TemporaryNames(), ElementsAre("Layer_Type_Letter"));
}

// A page driven without a host object reports it instead of reaching through nothing.
TEST_F(ResultPageTest, SavedPointPagesAttachedWithoutAHostFailClearly) {
  // The pages come straight from their factories, since the fixture's Load would supply a host.
  // Both build saved-point columns from host results during SetApp, so a null host must surface
  // there as an Error.
  for (auto make : {&pages::MakeFrmPlaOutWallHeat, &pages::MakeFrmPlaOutTemperatureQuality}) {
    auto page = make();
    ASSERT_NE(page, nullptr);
    EXPECT_THROW(page->SetApp(nullptr, 200), Error);
  }
}

// A temporary the host dropped on its own does not keep the page from closing.
TEST_F(ResultPageTest, CloseGoesOnWhenTheHostDroppedATemporary) {
  auto page = Load("frmPlaOutWallHeat");
  ASSERT_NE(page, nullptr);
  // Removed behind the page's back: the page still lists Temporary_Wall1 when it closes and finds
  // it missing from the host.
  world_.host->TemporaryVariables()->Remove("Temporary_Wall1");
  page->CloseForm();
  EXPECT_TRUE(page->IsClosed());
  EXPECT_THAT(TemporaryNames(), ElementsAre("Layer_Type_Letter"));
}

// Covers the state right after the attach. The lists count from 0 while grids, plot and captions
// count streams from 1, so list index 0 goes with element 1, stream number "1" and "Stream 1".
TEST_F(ResultPageTest, StreamDetailsAttachSelectsStreamOneEverywhereWithoutRedrawingThePlot) {
  auto page = Load("frmPlaOutStreamDetails");
  ASSERT_NE(page, nullptr);
  for (const char* list : {"Combo1", "Combo2", "Combo3"}) {
    EXPECT_THAT(ListOf(page, list).items(), ElementsAre("Stream 1", "Stream 2", "Stream 3"));
    EXPECT_EQ(ListOf(page, list).list_index(), 0) << list;
  }
  auto& plot = Find<controls::Plot>(page, "PlateFinCalcPlot1");
  EXPECT_EQ(plot.stream_number(), "1");
  // The plot has been given its stream number, but filling the lists must not cost a redraw.
  EXPECT_EQ(plot.redraw_count(), 0);
  EXPECT_EQ(GridOf(page, "grdbStreamDetails").element(), 1);
  EXPECT_EQ(GridOf(page, "grdbLayerDetails").element(), 1);
  EXPECT_EQ(Find<controls::Label>(page, "Label1").caption(), "Stream 1");
  EXPECT_EQ(Find<controls::Label>(page, "Label3").caption(), "Stream 1");
  // loading() is asked of the concrete page class. It must be false again by now, after the lists
  // have been filled.
  auto* details = dynamic_cast<pages::frmPlaOutStreamDetails*>(page.get());
  ASSERT_NE(details, nullptr);
  EXPECT_FALSE(details->loading());
  // The letter column is built twice for stream 1: by Combo3's handler and after the lists.
  EXPECT_THAT(
      LinesWithPrefix(Trace(), "Control(frmPlaOutStreamDetails.grdbLayerDetails).SetBinding("),
      ElementsAre(std::string("Control(frmPlaOutStreamDetails.grdbLayerDetails).SetBinding(\"") +
                      kLayerDetailsBinding + "\")",
                  std::string("Control(frmPlaOutStreamDetails.grdbLayerDetails).SetBinding(\"") +
                      kLayerDetailsBinding + "\")"));
}

// Each list drives its own tab: Combo1 the stream grid and Label1, Combo2 the plot, Combo3 the
// layer grid and Label3. After every step the controls of the other two lists are checked as well,
// so a handler that reaches across tabs is caught.
TEST_F(ResultPageTest, StreamDetailsListsAreIndependent) {
  auto page = Load("frmPlaOutStreamDetails");
  ASSERT_NE(page, nullptr);
  auto& plot = Find<controls::Plot>(page, "PlateFinCalcPlot1");

  // Index 2 is the third entry, hence stream number "3" and a single redraw.
  ListOf(page, "Combo2").UserSelects(2);
  EXPECT_EQ(plot.stream_number(), "3");
  EXPECT_EQ(plot.redraw_count(), 1);
  EXPECT_EQ(GridOf(page, "grdbStreamDetails").element(), 1);
  EXPECT_EQ(GridOf(page, "grdbLayerDetails").element(), 1);

  int16_t set = 2;
  // NextSet acts on the first list only: set 2 moves the stream grid and Label1 to stream 2, while
  // Combo2 stays at index 2 and Combo3 at index 0.
  page->NextSet(set);
  EXPECT_EQ(GridOf(page, "grdbStreamDetails").element(), 2);
  EXPECT_EQ(Find<controls::Label>(page, "Label1").caption(), "Stream 2");
  EXPECT_EQ(ListOf(page, "Combo2").list_index(), 2);
  EXPECT_EQ(ListOf(page, "Combo3").list_index(), 0);
  EXPECT_EQ(plot.stream_number(), "3");
  EXPECT_EQ(plot.redraw_count(), 1);
  EXPECT_EQ(GridOf(page, "grdbLayerDetails").element(), 1);
  EXPECT_EQ(Find<controls::Label>(page, "Label3").caption(), "Stream 1");

  ListOf(page, "Combo3").UserSelects(1);
  EXPECT_EQ(GridOf(page, "grdbLayerDetails").element(), 2);
  EXPECT_EQ(Find<controls::Label>(page, "Label3").caption(), "Stream 2");
  EXPECT_EQ(GridOf(page, "grdbStreamDetails").element(), 2);
  EXPECT_EQ(plot.redraw_count(), 1);
}

// A failure inside a list handler ends the handler; what it changed before stays.
TEST_F(ResultPageTest, FailureInsideTheLayerListHandlerEndsOnlyTheHandler) {
  // Where the letter column starts inside the handler, found on a first page.
  auto first = Load("frmPlaOutStreamDetails");
  ASSERT_NE(first, nullptr);
  log().ClearLines();
  log().ResetCount();
  ListOf(first, "Combo3").UserSelects(1);
  // FindLine gives an index from 0 and FailCall takes a number from 1, so line i is call i + 1.
  // This holds only because the lines and the count were reset together just before the selection;
  // the second page repeats the same two resets.
  const int64_t lookup = FindLine(Trace(), "Host.ResultVariables() -> <ResultVariables>");
  ASSERT_GE(lookup, 0) << JoinLines(Trace());
  first->CloseForm();

  auto page = Load("frmPlaOutStreamDetails");
  ASSERT_NE(page, nullptr);
  log().ClearLines();
  log().ResetCount();
  log().FailCall(lookup + 1);
  EXPECT_THROW(ListOf(page, "Combo3").UserSelects(2), Error);
  log().FailCall(0);
  // The grid element and the label are set before the letter lookup, so they already show stream 3
  // when the call fails. The letters come after it, so none may have been written.
  EXPECT_EQ(GridOf(page, "grdbLayerDetails").element(), 3);
  EXPECT_EQ(Find<controls::Label>(page, "Label3").caption(), "Stream 3");
  EXPECT_THAT(LinesWithPrefix(Trace(), "Temporary(Layer_Type_Letter).SetElementValue"), IsEmpty());
  // The page stays usable.
  ListOf(page, "Combo3").UserSelects(2);
  // Row 1, column 3 is layer 1 in stream 3. The default case holds layer type "3" there, which the
  // page turns into the letter C.
  EXPECT_EQ(host().temporary("Layer_Type_Letter").value(1, 3).ToText(), "C");
  page->CloseForm();
}

// The resize rules, with a size below the attach-time size (the controls get the attach-time
// size) and one above it.
TEST_F(ResultPageTest, ResizeFollowsEachPagesRulesInOrder) {
  // A request below 9500 by 6500 is raised to that size, so 9000 by 0 gives 9500 by 6500. Grids
  // get the full size and strips the full width with their own height. Plots get 500 less in width
  // and a fixed amount less in height: 1200 and 1440 on the wall page, 960 on stream details. At
  // 12000 by 9000 that gives 11500 by 7800 and 11500 by 7560.
  struct Case {
    const char* page;
    float w, h;
    std::vector<std::string> lines;
  };
  const std::string wall = "Control(frmPlaOutWallHeat.";
  const std::string quality = "Control(frmPlaOutTemperatureQuality.";
  const std::string details = "Control(frmPlaOutStreamDetails.";
  const Case cases[] = {
      {"frmPlaOutWallHeat",
       100,
       100,
       {wall + "tabPlaOutWallHeat).Move(0, 0, 9500, 6500)",
        wall + "grdbWallHeat1).FitToPage(9500, 6500)",
        wall + "grdbSavedWallTemperatures).FitToPage(9500, 6500)",
        wall + "grdbWallTemps).FitToPage(9500, 615)", wall + "grdbWallTemps1).FitToPage(9500, 855)",
        wall + "PlateFinWallTemps1).SetPlotSize(9000, 5300)",
        wall + "PlateFinWallTemps2).SetPlotSize(9000, 5060)"}},
      {"frmPlaOutWallHeat",
       12000,
       9000,
       {wall + "tabPlaOutWallHeat).Move(0, 0, 12000, 9000)",
        wall + "grdbWallHeat1).FitToPage(12000, 9000)",
        wall + "grdbSavedWallTemperatures).FitToPage(12000, 9000)",
        wall + "grdbWallTemps).FitToPage(12000, 615)",
        wall + "grdbWallTemps1).FitToPage(12000, 855)",
        wall + "PlateFinWallTemps1).SetPlotSize(11500, 7800)",
        wall + "PlateFinWallTemps2).SetPlotSize(11500, 7560)"}},
      {"frmPlaOutTemperatureQuality",
       9000,
       0,
       {quality + "tabPlaOutTemperatureQuality).Move(0, 0, 9500, 6500)",
        quality + "grdbTemperatureQuality).FitToPage(9500, 6500)",
        quality + "grdbLayerTemperatures).FitToPage(9500, 6500)"}},
      {"frmPlaOutStreamDetails",
       100,
       100,
       {details + "tabPlaOutStreamDetails).Move(0, 0, 9500, 6500)",
        details + "grdbStreamDetails).FitToPage(9500, 6500)",
        details + "PlateFinCalcPlot1).SetPlotSize(9000, 5540)",
        details + "grdbLayerDetails).FitToPage(9500, 6500)"}},
      {"frmPlaOutStreamDetails",
       15000,
       7000,
       {details + "tabPlaOutStreamDetails).Move(0, 0, 15000, 7000)",
        details + "grdbStreamDetails).FitToPage(15000, 7000)",
        details + "PlateFinCalcPlot1).SetPlotSize(14500, 6040)",
        details + "grdbLayerDetails).FitToPage(15000, 7000)"}},
  };
  for (const Case& c : cases) {
    auto page = Load(c.page);
    ASSERT_NE(page, nullptr) << c.page;
    // Drops the lines written while loading, so only the resize is compared.
    log().ClearLines();
    float w = c.w;
    float h = c.h;
    page->Resize(w, h);
    // Order and number of lines both count: an extra move or a swapped pair fails the case.
    EXPECT_THAT(SizeLines(), ElementsAreArray(c.lines)) << c.page << " " << c.w << "x" << c.h;
    page->CloseForm();
  }
}

// Looks at the resulting place of the strips, where the test above looks at the calls. Their
// heights of 615 and 855 must survive a resize that makes the page both wider and taller.
TEST_F(ResultPageTest, WallStripsKeepTheirHeightAfterResize) {
  auto page = Load("frmPlaOutWallHeat");
  ASSERT_NE(page, nullptr);
  float w = 14000;
  float h = 9000;
  page->Resize(w, h);
  EXPECT_EQ(GridOf(page, "grdbWallTemps").place().height, 615);
  EXPECT_EQ(GridOf(page, "grdbWallTemps1").place().height, 855);
  EXPECT_GT(GridOf(page, "grdbWallTemps").place().width, 8895);
}

// Keeps three pages open together and spot-checks settings that come from their layouts, which a
// mistyped layout row would change without any call failing.
TEST_F(ResultPageTest, LayoutsKeepTheStoredSettings) {
  auto wall = Load("frmPlaOutWallHeat");
  ASSERT_NE(wall, nullptr);
  // The entries go by position, empty ones included. There are 14, as many as kWallHeatBinding has
  // columns: 700 falls on Point_PointNumber and 500 on Layer_Type_Letter, so a change to the
  // columns needs the same change here.
  EXPECT_EQ(GridOf(wall, "grdbWallHeat1").setting("datawidth"), "700,,,,,,,,,,,,500,");
  EXPECT_EQ(Find<controls::Plot>(wall, "PlateFinWallTemps2").setting("plottype"), "1");
  EXPECT_EQ(Find<controls::Label>(wall, "Label1").caption(),
            "All wall temperatures saved at these points");
  auto quality = Load("frmPlaOutTemperatureQuality");
  ASSERT_NE(quality, nullptr);
  EXPECT_EQ(Find<controls::Label>(quality, "Label2").caption(),
            "Stream temperatures in all layers saved at these points");
  EXPECT_EQ(GridOf(quality, "grdbTemperatureQuality").BoundNames().size(), 13U);
  auto details = Load("frmPlaOutStreamDetails");
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(GridOf(details, "grdbStreamDetails").BoundNames().size(), 19U);
  EXPECT_EQ(Find<controls::Plot>(details, "PlateFinCalcPlot1").setting("plotxvariables"),
            "StreamPoint_DistanceFromA,StreamPoint_HeatLoad");
}

}  // namespace
}  // namespace platefin::test
