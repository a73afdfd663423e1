// The page as the host sees it: the names LoadForm accepts, the stored layout, the stream
// binding, the order of the attach and the resize.
#include "platefin/controls/grid.h"
#include "platefin/controls/property_controls.h"
#include "platefin/pages/page_factories.h"
#include "tests/physprop/physprop_fixture.h"

namespace platefin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class PhysPropPageTest : public PhysPropTest {};

// The case needs 20 streams because the default of 3 would leave the host's variables too small
// for streams 12 and 20.
TEST_F(PhysPropPageTest, LoadFormGivesAPageForStreamsOneToTwentyOnly) {
  Use("PlateFin", 20);
  for (int16_t stream : {int16_t{1}, int16_t{12}, int16_t{20}}) {
    SCOPED_TRACE(stream);
    auto page = Load(stream);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Stream(), stream);
    EXPECT_EQ(page->StreamText(), std::to_string(stream));
    EXPECT_EQ(page->FormKey(), "frmAplPhysProp" + std::to_string(stream));
    EXPECT_EQ(page->TabKey(), "tabAplPhysProp");
    page->CloseForm();
  }
  // Zero and 21 lie just outside the range, then come a negative number, no number and a letter.
  // The last name carries a valid stream number, so only its lower case can get it refused: form
  // names are matched by case.
  for (const char* name : {"frmAplPhysProp0", "frmAplPhysProp21", "frmAplPhysProp-1",
                           "frmAplPhysProp", "frmAplPhysPropX", "frmaplphysprop2"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LoadByName(name), nullptr);
    // A refused name must also leave the pointer at its default, not at whatever the load set
    // while it worked.
    EXPECT_EQ(platform().mouse_pointer(), host::kDefaultPointer);
  }
}

TEST_F(PhysPropPageTest, LayoutHoldsTheStoredSettings) {
  // The factory page is never attached to a host, so these are the settings as stored. After an
  // attach to PlateFin the curve lists would already have lost their two non-Newtonian names.
  auto page = pages::MakeFrmAplPhysProp();
  ASSERT_NE(page, nullptr);
  controls::ControlTree& tree = page->Tree();
  const controls::Place window = tree.page_window().design_place();
  EXPECT_EQ(window.left, 60);
  EXPECT_EQ(window.top, 345);
  EXPECT_EQ(window.width, 7875);
  EXPECT_EQ(window.height, 6165);
  controls::TabControl& tab = tree.tab_control();
  EXPECT_EQ(tab.name(), "tabAplPhysProp");
  EXPECT_EQ(tab.tag(), "tabAplPhysProp");
  EXPECT_EQ(tab.place().width, 7455);
  EXPECT_EQ(tab.place().height, 5895);
  EXPECT_THAT(tab.captions(),
              ElementsAre("Property Curves", "VLE Curve Compositions", "Tab 2", "Tab 3"));

  auto& grid = tree.Find<controls::PropertyControl>("PropertyControl1");
  EXPECT_EQ(grid.kind(), "QELPropGrid");
  EXPECT_EQ(grid.setting("gridvariables"), Joined(FullCurves()));
  // The blank after the second comma belongs to the stored text. The setting is compared as a raw
  // string, so tidying it here makes the test fail.
  EXPECT_EQ(grid.setting("griddatawidths"),
            "1100,1100, 1100,1100,1100,1100,1100,1100,1100,1100,1100,1100,1100,1100,1100,1100");
  EXPECT_EQ(grid.setting("gridheadings"),
            "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24");
  EXPECT_EQ(grid.setting("rangeoptionvariable"), "TemperatureRangeOption");
  EXPECT_EQ(grid.setting("curvesetvariable"), "NumberOfCurves");
  EXPECT_EQ(grid.setting("overwritevariable"), "OverwriteProperties");

  auto& vle = tree.Find<controls::Grid>("grdbVLECompositions");
  // The designed binding has 1 + 50 * 2 = 101 names. The second-liquid fractions are absent; they
  // are bound only when a databank supplies the components.
  std::vector<std::string> designed{"Temperature"};
  for (int k = 1; k <= 50; ++k) {
    // Numbers have two digits: 7 gives "Comp07LiqMoleFrc", 12 gives "Comp12LiqMoleFrc".
    const std::string number = (k < 10 ? "0" : "") + std::to_string(k);
    designed.push_back("Comp" + number + "LiqMoleFrc");
    designed.push_back("Comp" + number + "VapMoleFrc");
  }
  EXPECT_THAT(vle.BoundNames(), ElementsAreArray(designed));
  const std::string widths = vle.setting("datawidth");
  EXPECT_EQ(widths.substr(0, 10), "1000,1500,");
  // 100 commas separate 101 widths, one for each bound column.
  EXPECT_EQ(std::count(widths.begin(), widths.end(), ','), 100);
  // The search starts at index 1 to step over the leading 1000, which proves that the temperature
  // column alone has that width.
  EXPECT_EQ(widths.find("1000", 1), std::string::npos);

  EXPECT_EQ(tree.Find<controls::Plot>("PropertiesPlot1").setting("plotyvariables"),
            Joined(FullCurves()));
  EXPECT_EQ(tree.Find<controls::Label>("Label1").tag(), "MoleFractions");
  EXPECT_EQ(tree.Find<controls::Grid>("grdComponentProperties").BoundNames().front(), "DBSymb");
  page->Unload();
}

TEST_F(PhysPropPageTest, WritingStreamPointsTheFourControlsAtItInOrder) {
  auto page = pages::MakeFrmAplPhysProp();
  page->Tree();  // loaded first, so the trace holds only the writer's calls
  StartRecording();
  page->SetStream(7);
  EXPECT_THAT(Lines(),
              ElementsAre("Control(frmAplPhysProp.PropertyControl1).SetElementInArray(7)",
                          "Control(frmAplPhysProp.PropertiesPlot1).SetElementInArray(7)",
                          "Control(frmAplPhysProp.grdbVLECompositions).SetElementInArray(7)",
                          "Control(frmAplPhysProp.grdComponentProperties).SetElementInArray(7)"));
  EXPECT_EQ(page->Stream(), 7);

  // A stream the module has no slot for is refused before anything changes.
  StartRecording();
  // A try block instead of EXPECT_THROW, because the error's code is checked too. If SetStream
  // returns normally, ADD_FAILURE reports it and the test goes on to the checks below.
  try {
    page->SetStream(21);
    ADD_FAILURE() << "stream 21 was accepted";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kInvalidArgument);
  }
  EXPECT_THAT(Lines(), IsEmpty());
  EXPECT_EQ(page->Stream(), 7);
  page->Unload();
}

TEST_F(PhysPropPageTest, AttachSendsTheDirtyCommandsAroundTheSetUp) {
  // Recording has to start before Load, since the attach runs inside LoadForm.
  StartRecording();
  auto page = Load(2);
  ASSERT_NE(page, nullptr);
  // These are landmarks of the attach, not its whole trace. The 200 in ReparentWindow is
  // kHostWindow, the window the fixture hands to LoadForm.
  EXPECT_THAT(Lines(), ContainsLinesInOrder({
                           "Host.SendCommand(\"IgnoreIsDirty\")",
                           "Host.ApplicationName() -> \"PlateFin\"",
                           "Control(frmAplPhysProp.PropertiesPlot1).SetTitle(\"Stream 2 :\")",
                           "Control(frmAplPhysProp.QELBinding1).Attach(<HostApp>)",
                           "UIServices.ReparentWindow(4097, 200)",
                           "Control(frmAplPhysProp.tabAplPhysProp).Width() -> 7455",
                           "Host.SendCommand(\"ResetIsDirty\")",
                           "Platform.SetMousePointer(0)",
                       }));
  // ElementsAre allows no third command, so the set-up between the two must send none of its own.
  EXPECT_THAT(host().commands(), ElementsAre("IgnoreIsDirty", "ResetIsDirty"));
  // The original size is the tab's designed size, 7455 by 5895. Resize uses it as the lower limit.
  EXPECT_EQ(page->OrgWidth(), 7455);
  EXPECT_EQ(page->OrgHeight(), 5895);
  page->CloseForm();
}

TEST_F(PhysPropPageTest, ResizeFitsTheFourControlsWithTheClampedSize) {
  auto page = Load(1);
  ASSERT_NE(page, nullptr);
  // Started after Load, so that the exact list below holds the calls of Resize alone.
  StartRecording();
  // One value on each side of the limit: 12000 exceeds the original width of 7455 and passes
  // unchanged, while 100 is below the original height of 5895 and is raised to it. The tab is
  // moved first, then each control is fitted to the same clamped size.
  float w = 12000;
  float h = 100;
  page->Resize(w, h);
  EXPECT_THAT(Lines(),
              ElementsAre("Control(frmAplPhysProp.tabAplPhysProp).Move(0, 0, 12000, 5895)",
                          "Control(frmAplPhysProp.PropertyControl1).FitToPage(12000, 5895)",
                          "Control(frmAplPhysProp.grdbVLECompositions).FitToPage(12000, 5895)",
                          "Control(frmAplPhysProp.PropertiesPlot1).FitToPage(12000, 5895)",
                          "Control(frmAplPhysProp.grdComponentProperties).FitToPage(12000, 5895)"));
  page->CloseForm();
  EXPECT_TRUE(page->IsClosed());
}

TEST_F(PhysPropPageTest, MembersAreReachableByName) {
  auto page = Load(2);
  ASSERT_NE(page, nullptr);
  pages::DispatchArgs args;
  // Without arguments the member is read, and it returns the stream that Load(2) set.
  EXPECT_EQ(page->Invoke("Stream", args).ToInt32(), 2);
  // The three checks take the host from the arguments, so it is filled in before the first of
  // them. Their results are dropped; the test only asks that each name is found and the call does
  // not throw.
  args.host = app();
  EXPECT_NO_THROW(page->Invoke("LiqCheck", args));
  // A lower-case name is accepted here, whereas LoadForm refuses "frmaplphysprop2".
  EXPECT_NO_THROW(page->Invoke("vapcheck", args));
  EXPECT_NO_THROW(page->Invoke("CCCheck", args));
  page->CloseForm();
}

}  // namespace
}  // namespace platefin::test
