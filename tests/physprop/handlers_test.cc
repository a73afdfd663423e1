// What the page does when the user acts on it, and the property grid's "ClearProperties".
#include <ostream>

#include "platefin/controls/grid.h"
#include "platefin/controls/property_controls.h"
#include "platefin/pages/page_factories.h"
#include "tests/physprop/physprop_fixture.h"

namespace platefin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class HandlersTest : public PhysPropTest {
 protected:
  // A function that returns a value cannot use ASSERT_NE, so a failed load is reported here and
  // the null page still goes back to the caller.
  std::shared_ptr<properties::frmAplPhysProp> Open(int16_t stream) {
    auto page = Load(stream);
    EXPECT_NE(page, nullptr);
    return page;
  }
  // The reference points into the page's own tree, so callers must hold the page for as long as
  // they use the control.
  static controls::PropertyControl& Grid(properties::frmAplPhysProp& page) {
    return page.Tree().Find<controls::PropertyControl>("PropertyControl1");
  }
  static controls::Grid& Vle(properties::frmAplPhysProp& page) {
    return page.Tree().Find<controls::Grid>("grdbVLECompositions");
  }
};

TEST_F(HandlersTest, ShowingTheCompositionTabSelectsTheStreamOnEveryCompositionVariable) {
  auto page = Open(2);
  // Taken after opening, so any refresh made while the page loads is left out and the test looks
  // for exactly one more.
  const int refreshes = Vle(*page).refresh_count();
  StartRecording();
  page->Tree().tab_control().UserClicksTab(1);
  for (const std::string& name : CompositionNames()) {
    EXPECT_EQ(host().input(name).selected_page(), 2) << name;
  }
  // The loop above sees only the final selection; counting the lines also catches a variable
  // selected twice.
  EXPECT_EQ(LinesWith(").SetPage(2)").size(), 150U);
  const auto lines = Lines();
  // Guards the index below: size() is unsigned, so size() - 2 on a shorter list would wrap to a
  // huge number.
  ASSERT_GE(lines.size(), 2U);
  // The order matters as well as the calls: the grid is told its stream before the refresh that
  // closes the trace.
  EXPECT_EQ(lines[lines.size() - 2],
            "Control(frmAplPhysProp.grdbVLECompositions).SetElementInArray(2)");
  EXPECT_EQ(lines.back(), "Control(frmAplPhysProp.grdbVLECompositions).Refresh()");
  EXPECT_EQ(Vle(*page).refresh_count(), refreshes + 1);
  page->CloseForm();
}

TEST_F(HandlersTest, ShowingTabTwoRedrawsThePlotAndTabThreeDoesNothing) {
  auto page = Open(1);
  auto& plot = page->Tree().Find<controls::Plot>("PropertiesPlot1");
  page->Tree().tab_control().UserClicksTab(2);
  EXPECT_EQ(plot.redraw_count(), 1);
  StartRecording();
  page->Tree().tab_control().UserClicksTab(3);
  EXPECT_EQ(plot.redraw_count(), 1);
  // This is the whole trace: the click sets the tab and the tab is read back once, with no call to
  // a variable, the plot or the host.
  EXPECT_THAT(Lines(), ElementsAre("Control(frmAplPhysProp.tabAplPhysProp).SetTab(3)",
                                   "Control(frmAplPhysProp.tabAplPhysProp).Tab() -> 3"));
  StartRecording();
  page->Tree().tab_control().UserClicksTab(0);
  EXPECT_THAT(LinesWith("Variable("), IsEmpty());
  page->CloseForm();
}

// generated is the answer the host is told to give; range_option is the name the request must
// carry. It depends on the host and, for Rulo and Fenn, on the stream too.
struct GenerateCase {
  const char* host;
  int16_t stream;
  bool generated;
  const char* range_option;
};

// Lets GoogleTest label a failing case in words, for example "Rulo stream 2 refused".
void PrintTo(const GenerateCase& c, std::ostream* os) {
  *os << c.host << " stream " << c.stream << (c.generated ? " generated" : " refused");
}

const GenerateCase kGenerateCases[] = {
    {"PlateFin", 2, true, "TemperatureRangeOption"},
    {"PlateFin", 3, false, "TemperatureRangeOption"},
    {"Plix", 1, true, "TemperatureRangeOption"},
    {"Rulo", 1, true, "TempRangeOptHS"},
    {"Rulo", 2, false, "TempRangeOptCS"},
    {"Fenn", 1, true, "TempRangeOptTS"},
    {"Fenn", 3, true, "TempRangeOptOT"},
};

class GenerateTest : public HandlersTest, public ::testing::WithParamInterface<GenerateCase> {};

// A refused request is still a request: the range option and grid variables are checked either
// way, and only the completeness sent to the navigator follows the answer.
TEST_P(GenerateTest, AsksTheHostForCurvesAndReportsTheTabStatus) {
  const GenerateCase& c = GetParam();
  Use(c.host);
  auto page = Open(c.stream);
  // The answer has to be queued before the action, because the action is what makes the page ask
  // for curves.
  host().ui().QueueGenerateCurves(c.generated);
  Grid(*page).UserAction("generateRequested", Variant());
  const auto& requests = host().ui().curve_requests();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].stream, c.stream);
  EXPECT_EQ(requests[0].curve_setting, "NumberOfCurves");
  EXPECT_EQ(requests[0].range_option, c.range_option);
  EXPECT_EQ(requests[0].grid_variables,
            Joined(std::string(c.host) == "Plix" ? FullCurves() : NewtonianCurves()));
  const auto& calls = host().navigator().tab_status_calls();
  ASSERT_FALSE(calls.empty());
  // The navigator knows the page by its name with the stream number added, such as
  // frmAplPhysProp2, while control lines in the trace use the plain name.
  EXPECT_EQ(calls.back().page, "frmAplPhysProp" + std::to_string(c.stream));
  EXPECT_EQ(calls.back().tab, "tabAplPhysProp");
  EXPECT_EQ(calls.back().index, 0);
  EXPECT_EQ(calls.back().complete, c.generated);
  page->CloseForm();
}

INSTANTIATE_TEST_SUITE_P(PhysProp, GenerateTest, ::testing::ValuesIn(kGenerateCases));

// A curve set is selected as the column of each composition variable and as the grid's index,
// whereas the stream, in the tab test above, goes to the page and the element in the array.
TEST_F(HandlersTest, AnotherCurveSetSelectsItOnTheCompositionsAndTheGrid) {
  auto page = Open(2);
  StartRecording();
  Grid(*page).UserAction("setChanged", Variant(2));
  for (const std::string& name : CompositionNames()) {
    EXPECT_EQ(host().input(name).selected_column(), 2) << name;
  }
  const auto lines = Lines();
  ASSERT_GE(lines.size(), 2U);
  EXPECT_EQ(lines[lines.size() - 2], "Control(frmAplPhysProp.grdbVLECompositions).SetIndex(2)");
  EXPECT_EQ(lines.back(), "Control(frmAplPhysProp.grdbVLECompositions).Refresh()");
  page->CloseForm();
}

TEST_F(HandlersTest, AStatusChangeGoesToTheNavigator) {
  auto page = Open(3);
  Grid(*page).UserAction("statusChanged", Variant(false));
  Grid(*page).UserAction("statusChanged", Variant(true));
  const auto& calls = host().navigator().tab_status_calls();
  // Exactly two, one for each action, so opening the page must not have sent a status itself.
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_FALSE(calls[0].complete);
  EXPECT_TRUE(calls[1].complete);
  EXPECT_EQ(calls[1].page, "frmAplPhysProp3");
  page->CloseForm();
}

// --- ClearProperties ---

class ClearPropertiesTest : public HandlersTest {
 protected:
  void SetUp() override {
    // Both streams get the same four variables. Temperature differs by stream, 10 and 20 on the
    // first and 20 and 40 on the second, so a mix-up between them shows. The int16_t braces give
    // the list the type the loop variable has.
    for (int16_t s : {int16_t{1}, int16_t{2}}) {
      SetCurve("Temperature", s, {10 * s, 20 * s});
      SetCurve("LiquidDensity", s, {600, 610});
      SetCurve("HtLdCumul", s, {1, 2});
      SetCurve("Comp01LiqMoleFrc", s, {0.5, 0.5});
    }
  }
  // In value(), the first number is the point and the last the stream: value(2, 1, 1) reads 610,
  // the second point on stream 1. Stream 1 must keep its data, and the composition fraction stays
  // even on stream 2.
  void ExpectStreamTwoEmptiedOnly(bool heat_load_too) {
    EXPECT_EQ(host().input("Temperature").value(1, 1, 2).ToText(), "");
    EXPECT_EQ(host().input("LiquidDensity").value(2, 1, 2).ToText(), "");
    EXPECT_EQ(host().input("HtLdCumul").value(1, 1, 2).ToText(), heat_load_too ? "" : "1");
    EXPECT_EQ(host().input("Temperature").value(1, 1, 1).ToInt32(), 10);
    EXPECT_EQ(host().input("LiquidDensity").value(2, 1, 1).ToInt32(), 610);
    EXPECT_EQ(host().input("Comp01LiqMoleFrc").value(1, 1, 2).ToDouble(), 0.5);
  }
};

TEST_F(ClearPropertiesTest, OnAPageOfItsStreamEmptiesThatStreamsCurves) {
  // As the component page does: find or make the stream's page, never attached.
  auto page = pages::MakeFrmAplPhysProp();
  page->SetStream(2);
  page->Tree().Find<controls::PropertyControl>("PropertyControl1").ClearProperties(true, app());
  // No databank choice was set here, so the heat load is expected to keep its 1.
  ExpectStreamTwoEmptiedOnly(false);
  page->Unload();
}

TEST_F(ClearPropertiesTest, WithTheFlagLeftOutActsTheSame) {
  SetDatabank(2, 5);  // the grid lists the heat load instead of the enthalpy
  auto page = Open(2);
  StartRecording();
  Grid(*page).ClearProperties(std::nullopt, app());
  // The trace shows only the host argument; a flag that was left out takes no place in the line.
  EXPECT_EQ(Lines().front(), "Control(frmAplPhysProp.PropertyControl1).ClearProperties(<HostApp>)");
  ExpectStreamTwoEmptiedOnly(true);
  page->CloseForm();
}

TEST_F(ClearPropertiesTest, APageWhoseStreamWasNeverSetEmptiesTheFirstStream) {
  // The component page's package change uses the module's own instance, which may never have
  // been given a stream.
  auto page = pages::MakeFrmAplPhysProp();
  page->Tree()
      .Find<controls::PropertyControl>("PropertyControl1")
      .ClearProperties(std::nullopt, app());
  EXPECT_EQ(host().input("Temperature").value(1, 1, 1).ToText(), "");
  // 20 is the first temperature of stream 2, so clearing stayed within stream 1.
  EXPECT_EQ(host().input("Temperature").value(1, 1, 2).ToInt32(), 20);
  page->Unload();
}

TEST_F(ClearPropertiesTest, WithoutAnyHostItIsRefused) {
  auto page = pages::MakeFrmAplPhysProp();
  page->SetStream(2);
  auto& grid = page->Tree().Find<controls::PropertyControl>("PropertyControl1");
  try {
    // The page was never attached and the argument is null, so the control has no host from either
    // side.
    grid.ClearProperties(true, nullptr);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kInvalidArgument);
  }
  // The refusal must come before anything is emptied, so stream 2 still has its first temperature.
  EXPECT_EQ(host().input("Temperature").value(1, 1, 2).ToInt32(), 20);
  page->Unload();
}

}  // namespace
}  // namespace platefin::test
