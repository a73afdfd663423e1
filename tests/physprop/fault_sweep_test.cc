// Every boundary call the page makes, made to fail in turn: while it attaches, while it
// handles the user, while it closes and while it checks. A failure is reported as an error (no
// page, for the attach), never a crash, and leaves neither the host nor the page in a state that
// harms what comes next.
#include <algorithm>
#include <functional>

#include "platefin/controls/property_controls.h"
#include "tests/physprop/physprop_fixture.h"

namespace platefin::test {
namespace {

using ::testing::IsEmpty;

class FaultSweepTest : public PhysPropTest {
 protected:
  void SetUp() override {
    SetDatabank(2, 1);
    SetSymbols("KelmDBSymbol", 2, {"A", "B"});
    for (const char* name : {"Temperature", "LiquidDensity", "VaporDensity"}) {
      SetCurve(name, 2, {1, 2, 3});
    }
  }

  // The boundary calls `action` makes when nothing fails.
  int64_t CountCalls(const std::function<void()>& action) {
    log().ResetCount();
    action();
    return log().call_count();
  }

  int64_t Count(const std::string& command) const {
    const auto& commands = standin_.host->commands();
    return std::count(commands.begin(), commands.end(), command);
  }
};

TEST_F(FaultSweepTest, AttachGivesNoPageAndTheHostStopsIgnoringChanges) {
  std::shared_ptr<properties::frmAplPhysProp> reference;
  const int64_t calls = CountCalls([&] { reference = Load(2); });
  ASSERT_NE(reference, nullptr);
  reference->CloseForm();
  ASSERT_GT(calls, 10);
  // The last call puts the pointer back; it is tried twice, so failing it once still gives the
  // page (tested on its own).
  for (int64_t n = 1; n < calls; ++n) {
    SCOPED_TRACE("failing call " + std::to_string(n) + " of " + std::to_string(calls));
    StartRecording();
    log().ResetCount();
    log().FailCall(n);
    auto failed = Load(2);
    log().FailCall(0);
    EXPECT_EQ(failed, nullptr);
    EXPECT_EQ(platform().mouse_pointer(), host::kDefaultPointer);
    EXPECT_THAT(WindowsLeftIn(Lines(), host().ui(), kHostWindow), IsEmpty());
    EXPECT_EQ(Count("IgnoreIsDirty"), Count("ResetIsDirty"));
  }
  auto again = Load(2);
  ASSERT_NE(again, nullptr);
  again->CloseForm();
}

TEST_F(FaultSweepTest, HandlersReportTheFailureAndWorkAgainAfterwards) {
  auto page = Load(2);
  ASSERT_NE(page, nullptr);
  auto& tab = page->Tree().tab_control();
  auto& grid = page->Tree().Find<controls::PropertyControl>("PropertyControl1");
  const std::vector<std::pair<const char*, std::function<void()>>> actions = {
      {"compositions tab", [&] { tab.UserClicksTab(1); }},
      {"tab 2", [&] { tab.UserClicksTab(2); }},
      {"generate", [&] { grid.UserAction("generateRequested", Variant()); }},
      {"curve set", [&] { grid.UserAction("setChanged", Variant(2)); }},
      {"status", [&] { grid.UserAction("statusChanged", Variant(true)); }},
  };
  for (const auto& [what, action] : actions) {
    SCOPED_TRACE(what);
    tab.SetTab(0);
    const int64_t calls = CountCalls(action);
    ASSERT_GT(calls, 0);
    for (int64_t n = 1; n <= calls; ++n) {
      SCOPED_TRACE("failing call " + std::to_string(n));
      tab.SetTab(0);
      log().ResetCount();
      log().FailCall(n);
      EXPECT_THROW(action(), Error);
      log().FailCall(0);
      tab.SetTab(0);
      EXPECT_NO_THROW(action());
    }
  }
  page->CloseForm();
}

TEST_F(FaultSweepTest, CloseReportsTheFailure) {
  std::shared_ptr<properties::frmAplPhysProp> reference = Load(2);
  ASSERT_NE(reference, nullptr);
  const int64_t calls = CountCalls([&] { reference->CloseForm(); });
  ASSERT_GT(calls, 2);
  for (int64_t n = 1; n <= calls; ++n) {
    SCOPED_TRACE("failing call " + std::to_string(n));
    auto page = Load(2);
    ASSERT_NE(page, nullptr);
    log().ResetCount();
    log().FailCall(n);
    EXPECT_THROW(page->CloseForm(), Error);
    log().FailCall(0);
  }
}

// The checks change the stream selection of shared host variables; whichever call fails, or
// whichever object the host hands out empty, the selections come back and a page that was not
// attached does not keep the host.
class CheckSweepTest : public FaultSweepTest {
 protected:
  void SetUp() override {
    FaultSweepTest::SetUp();
    host().input("KelmDBSymbol").select_column(3);
    for (const std::string& name : kSelectedByPage) host().input(name).select_page(3);
  }

  void ExpectSelectionsBack(properties::frmAplPhysProp& page) {
    EXPECT_EQ(host().input("KelmDBSymbol").selected_column(), 3);
    for (const std::string& name : kSelectedByPage) {
      EXPECT_EQ(host().input(name).selected_page(), 3) << name;
    }
    EXPECT_FALSE(page.IsAttached());
  }

  const std::vector<std::string> kSelectedByPage = {"Temperature",
                                                    "LiquidSpecificHeat",
                                                    "LiquidThermalConductivity",
                                                    "LiquidViscosity",
                                                    "LiquidDensity",
                                                    "LiquidSurfaceTension",
                                                    "VaporSpecificHeat",
                                                    "VaporThermalConductivity",
                                                    "VaporViscosity",
                                                    "VaporDensity",
                                                    "VaporMolecularWeight"};
};

TEST_F(CheckSweepTest, ChecksGiveTheSelectionsBackWhateverFails) {
  auto reference = Unattached(2);
  const int64_t calls = CountCalls([&] { reference->CCCheck(app()); });
  reference->Unload();
  ASSERT_GT(calls, 20);
  for (int64_t n = 1; n <= calls; ++n) {
    SCOPED_TRACE("failing call " + std::to_string(n) + " of " + std::to_string(calls));
    auto page = Unattached(2);
    log().ResetCount();
    log().FailCall(n);
    EXPECT_THROW(page->CCCheck(app()), Error);
    log().FailCall(0);
    ExpectSelectionsBack(*page);
    page->Unload();
  }
}

TEST_F(CheckSweepTest, ChecksGiveTheSelectionsBackWhateverObjectIsEmpty) {
  auto reference = Unattached(2);
  log().ResetCount();
  reference->CCCheck(app());
  const int64_t objects = log().object_call_count();
  reference->Unload();
  ASSERT_GT(objects, 5);
  for (int64_t n = 1; n <= objects; ++n) {
    SCOPED_TRACE("empty object " + std::to_string(n) + " of " + std::to_string(objects));
    auto page = Unattached(2);
    log().ResetCount();
    log().EmptyCall(n);
    EXPECT_THROW(page->CCCheck(app()), Error);
    log().EmptyCall(0);
    ExpectSelectionsBack(*page);
    page->Unload();
  }
}

}  // namespace
}  // namespace platefin::test
