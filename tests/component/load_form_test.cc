#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platefin/component/CPlateFin.h"
#include "platefin/component/page_catalogue.h"
#include "platefin/controls/grid.h"
#include "platefin/controls/plots.h"
#include "platefin/controls/tab_control.h"
#include "platefin/host/memory/standin.h"
#include "platefin/pages/common/module_state.h"
#include "tests/support/trace_helpers.h"

namespace platefin::component {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// True when `expected` appear in `lines` in that order (other lines may come between).
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  auto it = lines.begin();
  for (const auto& e : expected) {
    it = std::find(it, lines.end(), e);
    if (it == lines.end()) return false;
    ++it;
  }
  return true;
}

class LoadFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pages::ResetModuleState();
    pages::InstallPlatform(world_.platform);
    world_.log->SetRecording(true);
  }
  void TearDown() override { pages::ResetModuleState(); }

  std::shared_ptr<pages::EmbeddedForm> Load(const std::string& name) {
    return pages::FormOf(component_.LoadForm(name, world_.host, 200));
  }
  const std::vector<std::string>& Trace() const { return world_.log->lines(); }

  memory::StandIn world_ = memory::StandIn::Empty();
  CPlateFin component_;
};

TEST_F(LoadFormTest, AttachesGeneralPageAndEmbedsItsTabControl) {
  auto page = Load("frmPlaGeneral");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->OrgWidth(), 7815);
  EXPECT_EQ(page->OrgHeight(), 6855);
  auto& tab = page->Tree().tab_control();
  EXPECT_EQ(page->Control(), &tab);
  EXPECT_FALSE(page->Tree().page_window().visible());
  EXPECT_EQ(component_.mApp(), world_.host);
  const std::string hwnd = std::to_string(tab.window_handle());
  EXPECT_TRUE(InOrder(
      Trace(),
      {"Platform.SetMousePointer(11)", "Control(frmPlaGeneral.QELBinding1).Attach(<HostApp>)",
       "Control(frmPlaGeneral.frmPlaGeneral).SetVisible(false)",
       "UIServices.ReparentWindow(" + hwnd + ", 200)",
       "Control(frmPlaGeneral.tabPlaGeneral).Height() -> 6855",
       "Control(frmPlaGeneral.tabPlaGeneral).Width() -> 7815", "Platform.SetMousePointer(0)"}))
      << ::testing::PrintToString(Trace());
  EXPECT_THAT(world_.platform->pointer_history(), ElementsAre(11, 0));
}

TEST_F(LoadFormTest, ResizeClampsToAttachSizeAndFitsOnlyTheListedControls) {
  auto page = Load("frmPlaGeneral");
  ASSERT_NE(page, nullptr);
  struct Case {
    float w, h;
    std::string move, fit;
  };
  const Case cases[] = {
      {12000, 9000, "Move(0, 0, 12000, 9000)", "FitToPage(12000, 9000)"},
      {100, 100, "Move(0, 0, 7815, 6855)", "FitToPage(7815, 6855)"},
      {9000, 10, "Move(0, 0, 9000, 6855)", "FitToPage(9000, 6855)"},
      {0, 0, "Move(0, 0, 7815, 6855)", "FitToPage(7815, 6855)"},
  };
  for (const Case& c : cases) {
    world_.log->ClearLines();
    float w = c.w;
    float h = c.h;
    page->Resize(w, h);
    EXPECT_THAT(Trace(), ElementsAre("Control(frmPlaGeneral.tabPlaGeneral)." + c.move,
                                     "Control(frmPlaGeneral.QELSpread1(0))." + c.fit));
  }
  const auto place = page->Tree().tab_control().place();
  EXPECT_EQ(place.left, 0);
  EXPECT_EQ(place.width, 7815);
  EXPECT_EQ(page->OrgWidth(), 7815);  // a resize never changes the attach-time size
}

TEST_F(LoadFormTest, XYMoveKeepsSizeAndAnyCoordinateLeftOut) {
  auto page = Load("frmPlaGeneral");
  ASSERT_NE(page, nullptr);
  float w = 9000;
  float h = 8000;
  page->Resize(w, h);
  auto& tab = page->Tree().tab_control();
  page->XYMove(300.0F, std::nullopt);
  EXPECT_EQ(tab.place().left, 300);
  EXPECT_EQ(tab.place().top, 0);
  page->XYMove(std::nullopt, 450.0F);
  EXPECT_EQ(tab.place().left, 300);
  EXPECT_EQ(tab.place().top, 450);
  page->XYMove(10.0F, 20.0F);
  EXPECT_EQ(tab.place().left, 10);
  EXPECT_EQ(tab.place().top, 20);
  EXPECT_EQ(tab.place().width, 9000);
  EXPECT_EQ(tab.place().height, 8000);
}

TEST_F(LoadFormTest, CloseFormGivesTabBackDetachesAndThenEveryMemberThrows) {
  auto page = Load("frmPlaGeneral");
  ASSERT_NE(page, nullptr);
  const std::string tab_hwnd = std::to_string(page->Tree().tab_control().window_handle());
  const std::string page_hwnd = std::to_string(page->Tree().page_window().window_handle());
  world_.log->ClearLines();
  page->CloseForm();
  EXPECT_TRUE(InOrder(Trace(), {"UIServices.ReparentWindow(" + tab_hwnd + ", " + page_hwnd + ")",
                                "Control(frmPlaGeneral.QELBinding1).Detach()"}))
      << ::testing::PrintToString(Trace());
  EXPECT_TRUE(page->IsClosed());
  EXPECT_FALSE(page->IsLoaded());
  float w = 1;
  float h = 1;
  auto expect_closed = [](auto&& call) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), ErrorCode::kPageClosed);
      EXPECT_THAT(e.what(), HasSubstr("frmPlaGeneral"));
    }
  };
  expect_closed([&] { page->Resize(w, h); });
  expect_closed([&] { page->XYMove(1.0F, 1.0F); });
  expect_closed([&] { page->Control(); });
  expect_closed([&] { page->OrgWidth(); });
  expect_closed([&] { page->OrgHeight(); });
  expect_closed([&] { page->CloseForm(); });
  expect_closed([&] { page->SetApp(world_.host, 1); });
  pages::DispatchArgs args;
  expect_closed([&] { page->Invoke("OrgWidth", args); });
}

TEST_F(LoadFormTest, DiagramPageFitsItsDiagram) {
  auto page = Load("frmPlaDiagram");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->OrgWidth(), 5415);
  EXPECT_EQ(page->OrgHeight(), 5295);
  auto& diagram = page->Tree().Find<controls::Plot>("PlateFinDiagram1");
  EXPECT_EQ(diagram.setting("drawingname"), "PlateFin_Input_Diagram");
  world_.log->ClearLines();
  float w = 6000;
  float h = 6000;
  page->Resize(w, h);
  EXPECT_THAT(Trace(),
              ElementsAre("Control(frmPlaDiagram.tabPlaDiagram).Move(0, 0, 6000, 6000)",
                          "Control(frmPlaDiagram.PlateFinDiagram1).FitToPage(6000, 6000)"));
}

TEST_F(LoadFormTest, GeneralPageShowsEachControlOnlyOnItsOwnTab) {
  auto page = Load("frmPlaGeneral");
  ASSERT_NE(page, nullptr);
  auto& tree = page->Tree();
  for (int shown : {0, 1, 2, 0}) {
    tree.tab_control().SetTab(shown);
    for (const auto& c : tree.controls()) {
      if (c->tab() > 1) continue;
      const auto design = c->design_place();
      const float expected = c->tab() == shown ? design.left : design.left - 75000;
      EXPECT_EQ(c->place().left, expected) << c->ArrayName() << " with tab " << shown;
    }
  }
  // The designed places of two controls, one per tab.
  EXPECT_EQ(tree.Lookup("QELPQEdit1", 4)->design_place().top, 3840);
  EXPECT_EQ(tree.Lookup("QELSpread1", 0)->design_place().width, 6855);
}

TEST_F(LoadFormTest, NamesOfNoPageGiveNothingAndShowNothing) {
  for (const std::string name :
       {"frmAplComp", "frmaplcomp2", "frmAplCompX", "frmPlaNothing", "", "frmPlaGeneralX",
        "frmPlaOutExchangerDiagramX", "frmAplPhysProp"}) {
    EXPECT_EQ(Load(name), nullptr) << name;
    EXPECT_EQ(world_.platform->mouse_pointer(), 0) << name;
  }
  EXPECT_TRUE(world_.platform->message_boxes().empty());
}

TEST_F(LoadFormTest, NullHostIsAClearErrorNotACrash) {
  try {
    component_.LoadForm("frmPlaGeneral", nullptr, 200);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kInvalidArgument);
  }
}

TEST_F(LoadFormTest, PagesAreComparedWholeAndEachLoadGivesANewPage) {
  EXPECT_EQ(PageCatalogue().size(), 33U);
  EXPECT_EQ(PageCatalogue().front().name, "frmPlaDescr");
  EXPECT_EQ(PageCatalogue().back().name, "frmPlaOutDiagnostics");
  EXPECT_EQ(FindPage("frmPlaOutExchanger")->name, "frmPlaOutExchanger");
  EXPECT_NE(FindPage("frmPlaOutExchanger"), FindPage("frmPlaOutExchangerDiagram"));
  EXPECT_EQ(FindPage("frmplageneral"), nullptr);
  auto a = Load("frmPlaGeneral");
  auto b = Load("frmPlaGeneral");
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
}

// Every page is found by its exact name and by nothing near it.
TEST_F(LoadFormTest, EveryPageIsFoundByItsNameAlone) {
  for (const CatalogueEntry& entry : PageCatalogue()) {
    const std::string name(entry.name);
    EXPECT_EQ(FindPage(name), &entry) << name;
    EXPECT_EQ(FindPage(name + "1"), nullptr) << name;
    EXPECT_EQ(FindPage(name.substr(0, name.size() - 1)), nullptr) << name;
    std::string other = name;
    other[name.size() / 2] ^= 0x20;
    EXPECT_EQ(FindPage(other), nullptr) << other;
  }
  EXPECT_EQ(FindPage(""), nullptr);
}

// A page is listed as loaded while it is open and taken off the list as it closes, so that
// the list holds nothing of a page the host has dropped.
TEST_F(LoadFormTest, AClosedPageLeavesTheLoadedListAsItCloses) {
  auto first = Load("frmPlaGeneral");
  auto second = Load("frmPlaPipework");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(pages::LoadedPages().size(), 2U);
  first->CloseForm();
  ASSERT_EQ(pages::State().loaded_pages.size(), 1U);
  EXPECT_EQ(pages::State().loaded_pages.front().page, second.get());
  second->CloseForm();
  EXPECT_TRUE(pages::State().loaded_pages.empty());
  EXPECT_TRUE(pages::LoadedPages().empty());
}

TEST_F(LoadFormTest, MembersCanBeCalledByName) {
  auto page = Load("frmPlaGeneral");
  ASSERT_NE(page, nullptr);
  pages::DispatchArgs args;
  EXPECT_EQ(page->Invoke("OrgWidth", args).ToInt32(), 7815);
  EXPECT_EQ(page->Invoke("Control", args).ToText(), "<Control frmPlaGeneral.tabPlaGeneral>");
  args.values = {12000, 9000};
  page->Invoke("Resize", args);
  EXPECT_EQ(page->Tree().tab_control().place().width, 12000);
  for (const char* missing : {"NextSet", "CCCheck", "Stream", "Frobnicate"}) {
    try {
      page->Invoke(missing, args);
      ADD_FAILURE() << missing;
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), ErrorCode::kMemberNotFound) << missing;
    }
  }
}

// For every boundary call a successful load makes, a host failing that call gives no page, puts
// the pointer back and leaves the module able to load the page again.
TEST_F(LoadFormTest, EveryFailingBoundaryCallGivesNoPageAndLeavesTheModuleUsable) {
  // Pages that need case data to open (and the saved-point pages, some of whose calls are
  // skipped on failure by design) are swept with a case of their own in the result tests.
  const std::vector<std::string_view> swept_with_their_case = {
      "frmPlaOutTemperatureQuality", "frmPlaOutWallHeat", "frmPlaOutRecap",
      "frmPlaOutThermalPerformance", "frmPlaOutExchanger",
      // Opened with their stream number; swept in the per-stream page tests.
      "frmAplPhysProp", "frmAplComp"};
  for (const auto& entry : PageCatalogue()) {
    if (entry.make() == nullptr) continue;
    if (std::find(swept_with_their_case.begin(), swept_with_their_case.end(), entry.name) !=
        swept_with_their_case.end()) {
      continue;
    }
    SCOPED_TRACE(entry.name);
    world_.log->ResetCount();
    ASSERT_NE(Load(std::string(entry.name)), nullptr);
    const int64_t calls = world_.log->call_count();
    ASSERT_GT(calls, 3);
    // The last call puts the pointer back; it is tried twice, so failing it once still gives the
    // page (tested on its own).
    for (int64_t n = 1; n < calls; ++n) {
      world_.log->ClearLines();
      world_.log->ResetCount();
      world_.log->FailCall(n);
      EXPECT_EQ(Load(std::string(entry.name)), nullptr) << "failing call " << n;
      EXPECT_EQ(world_.platform->mouse_pointer(), 0) << "failing call " << n;
      EXPECT_THAT(test::WindowsLeftIn(Trace(), world_.host->ui(), 200), ::testing::IsEmpty())
          << "failing call " << n;
      world_.log->FailCall(0);
    }
    EXPECT_NE(Load(std::string(entry.name)), nullptr);
  }
}

// A pointer that comes back on the second try is back: the page is returned.
TEST_F(LoadFormTest, APointerRestoredOnTheSecondTryReturnsThePage) {
  world_.log->ResetCount();
  ASSERT_NE(Load("frmPlaGeneral"), nullptr);
  const int64_t last_call = world_.log->call_count();
  world_.log->ClearLines();
  world_.log->ResetCount();
  world_.log->FailCall(last_call);
  auto page = Load("frmPlaGeneral");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(world_.platform->mouse_pointer(), 0);
  EXPECT_EQ(world_.host->ui().parent_of(page->Tree().tab_control().window_handle()), 200);
  page->CloseForm();
}

// A platform that never lets the pointer go back to the default.
class StuckPointerPlatform : public memory::ScriptedPlatform {
 public:
  using ScriptedPlatform::ScriptedPlatform;
  void SetMousePointer(int16_t pointer) override {
    if (pointer == host::kDefaultPointer) {
      throw Error(ErrorCode::kHostFailure, "the pointer cannot be set");
    }
    ScriptedPlatform::SetMousePointer(pointer);
  }
};

// When putting the pointer back fails both times, the load reports failure; the page that had
// attached gives its tab control back instead of leaving it in the host window.
TEST_F(LoadFormTest, APointerThatCannotBeRestoredFailsTheLoadAndClosesThePage) {
  pages::InstallPlatform(std::make_shared<StuckPointerPlatform>(world_.log));
  world_.log->ClearLines();
  EXPECT_EQ(Load("frmPlaGeneral"), nullptr);
  ASSERT_TRUE(component_.LastLoadFailure().has_value());
  EXPECT_THAT(component_.LastLoadFailure()->what(), HasSubstr("mouse pointer"));
  EXPECT_THAT(test::WindowsLeftIn(Trace(), world_.host->ui(), 200), ::testing::IsEmpty());
  EXPECT_TRUE(InOrder(Trace(), {"Control(frmPlaGeneral.QELBinding1).Attach(<HostApp>)",
                                "Control(frmPlaGeneral.QELBinding1).Detach()"}))
      << ::testing::PrintToString(Trace());
  EXPECT_TRUE(pages::LoadedPages().empty());
}

}  // namespace
}  // namespace platefin::component

namespace platefin::component {
namespace {

// A platform whose failure handler itself fails.
class FailingReportPlatform : public memory::ScriptedPlatform {
 public:
  using ScriptedPlatform::ScriptedPlatform;
  void LoadFormFailed(const std::string& form_name, const Error& failure) override {
    ScriptedPlatform::LoadFormFailed(form_name, failure);
    throw Error(ErrorCode::kHostFailure, "the log is full");
  }
};

// Each load that gives no page keeps why, tells the platform, and the next load replaces it.
TEST_F(LoadFormTest, AFailedLoadKeepsItsReasonUntilTheNextLoad) {
  struct Case {
    std::string name;
    ErrorCode code;
    std::string message;
  };
  const Case cases[] = {
      {"frmPlaNothing", ErrorCode::kNotFound, "\"frmPlaNothing\" is not a page of the module"},
      {"frmAplComp", ErrorCode::kTypeMismatch, "carries no stream number"},
      // The empty case has none of the component page's data.
      {"frmAplComp1", ErrorCode::kNotFound, "the host has no input variable \"DBToBeUsed\""},
      {"frmAplComp21", ErrorCode::kInvalidArgument, "21"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Load(c.name), nullptr);
    ASSERT_TRUE(component_.LastLoadFailure().has_value());
    EXPECT_EQ(component_.LastLoadFailure()->code(), c.code);
    EXPECT_THAT(component_.LastLoadFailure()->what(), HasSubstr(c.message));
    ASSERT_FALSE(world_.platform->load_failures().empty());
    EXPECT_THAT(world_.platform->load_failures().back(), HasSubstr(c.name + ": "));
    EXPECT_THAT(world_.platform->load_failures().back(), HasSubstr(c.message));
    // The seed's contract stays: the pointer is back and nothing was shown.
    EXPECT_EQ(world_.platform->mouse_pointer(), 0);
    EXPECT_TRUE(world_.platform->message_boxes().empty());
  }
  EXPECT_EQ(world_.platform->load_failures().size(), std::size(cases));
  auto page = Load("frmPlaGeneral");
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(component_.LastLoadFailure().has_value());
  EXPECT_EQ(world_.platform->load_failures().size(), std::size(cases));
}

// The stream number after a per-stream page's name reads as the same text would convert as a
// value, whether it is plain digits or not.
TEST_F(LoadFormTest, AStreamNumberReadsAsItsTextConvertsAsAValue) {
  for (const std::string rest :
       {"1", "07", "20", "0020", "0", "21", "9999", "99999", " 3", "3 ", "2.0", "x", "-1", "1e1"}) {
    SCOPED_TRACE("\"" + rest + "\"");
    // The empty case holds none of the page's data: a stream in range gets as far as asking
    // for its first variable.
    ErrorCode expected = ErrorCode::kNotFound;
    try {
      const int16_t stream = Variant(rest).ToInt16();
      if (stream < 1 || stream > pages::kMaxStreams) expected = ErrorCode::kInvalidArgument;
    } catch (const Error& e) {
      expected = e.code();
    }
    ASSERT_EQ(Load("frmAplComp" + rest), nullptr);
    ASSERT_TRUE(component_.LastLoadFailure().has_value());
    EXPECT_EQ(component_.LastLoadFailure()->code(), expected)
        << component_.LastLoadFailure()->what();
  }
}

TEST_F(LoadFormTest, ALoadWithoutAPlatformSaysSo) {
  pages::ResetModuleState();  // as on a thread where the host installed nothing
  EXPECT_EQ(Load("frmPlaGeneral"), nullptr);
  ASSERT_TRUE(component_.LastLoadFailure().has_value());
  EXPECT_EQ(component_.LastLoadFailure()->code(), ErrorCode::kInvalidState);
  EXPECT_THAT(component_.LastLoadFailure()->what(), HasSubstr("InstallPlatform"));
}

TEST_F(LoadFormTest, AFailingFailureHandlerChangesNothing) {
  auto platform = std::make_shared<FailingReportPlatform>(world_.log);
  pages::InstallPlatform(platform);
  std::shared_ptr<pages::EmbeddedForm> page;
  EXPECT_NO_THROW(page = Load("frmAplComp1"));
  EXPECT_EQ(page, nullptr);
  EXPECT_EQ(platform->load_failures().size(), 1U);
  EXPECT_EQ(component_.LastLoadFailure()->code(), ErrorCode::kNotFound);
}

// A host failure that is no platefin::Error still gives no page, and a reason.
TEST_F(LoadFormTest, AForeignExceptionIsKeptAsAHostFailure) {
  class ThrowingPlatform : public memory::ScriptedPlatform {
   public:
    using ScriptedPlatform::ScriptedPlatform;
    void SetMousePointer(int16_t pointer) override {
      if (pointer == host::kBusyPointer) throw std::runtime_error("cursor service gone");
      ScriptedPlatform::SetMousePointer(pointer);
    }
  };
  pages::InstallPlatform(std::make_shared<ThrowingPlatform>(world_.log));
  EXPECT_EQ(Load("frmPlaGeneral"), nullptr);
  ASSERT_TRUE(component_.LastLoadFailure().has_value());
  EXPECT_EQ(component_.LastLoadFailure()->code(), ErrorCode::kHostFailure);
  EXPECT_THAT(component_.LastLoadFailure()->what(), HasSubstr("cursor service gone"));
}

}  // namespace
}  // namespace platefin::component
