// Robustness of every result page's attach: whichever boundary call fails, LoadForm gives no
// page, the mouse pointer is back at the default, and the next LoadForm on the same host works.

#include <string>
#include <vector>

#include "tests/results_pages/result_pages_fixture.h"

namespace platefin::test {
namespace {

std::vector<std::string> LinesWithSuffix(const std::vector<std::string>& lines,
                                         const std::string& suffix) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (line.size() >= suffix.size() &&
        line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) {
      out.push_back(line);
    }
  }
  return out;
}

std::vector<std::string> ResultPageNames() {
  std::vector<std::string> names;
  for (const auto& entry : component::PageCatalogue()) {
    if (entry.kind == component::PageKind::kResult) names.emplace_back(entry.name);
  }
  return names;
}

class FaultSweepTest : public ResultPagesTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    ResultPagesTest::SetUp();
    if (!PageIsBuilt(GetParam())) GTEST_SKIP() << GetParam() << " is not built yet";
    UseResultCase();
    world_.log->SetRecording(false);
  }

  // Loads and closes the page once; returns the number of boundary calls the load made.
  int64_t CountCallsOfASuccessfulLoad() {
    world_.log->ResetCount();
    auto page = Load(GetParam());
    const int64_t calls = world_.log->call_count();
    EXPECT_NE(page, nullptr);
    if (page) page->CloseForm();
    return calls;
  }
};

// The saved-point tables of these pages skip a failing host call and go on with the next one
// (their Part of the attach is built to survive a half-broken case).
bool SkipsFailuresWhileBuildingTables(const std::string& page) {
  return page == "frmPlaOutWallHeat" || page == "frmPlaOutTemperatureQuality";
}

// A failure in one of the protocol's own steps always ends the attach.
bool IsProtocolStep(const std::string& line, const std::string& page) {
  for (const std::string& prefix :
       {std::string("Platform.SetMousePointer"), std::string("UIServices.ReparentWindow"),
        ControlLine(page, "QELBinding1", ""), ControlLine(page, "tab" + page.substr(3), "")}) {
    if (line.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

TEST_P(FaultSweepTest, EveryFailingCallGivesNoPageAndTheNextLoadWorks) {
  const std::string& name = GetParam();
  const int64_t calls = CountCallsOfASuccessfulLoad();
  ASSERT_GT(calls, 2);  // at least the two pointer changes around the attach
  world_.log->SetRecording(true);
  // The last call puts the pointer back; it is tried twice, so failing it once still gives the
  // page (tested on its own).
  for (int64_t n = 1; n < calls; ++n) {
    SCOPED_TRACE("failing call " + std::to_string(n) + " of " + std::to_string(calls));
    ClearTrace();
    world_.log->ResetCount();
    world_.log->FailCall(n);
    auto failed = Load(name);
    world_.log->FailCall(0);
    EXPECT_EQ(world_.platform->mouse_pointer(), host::kDefaultPointer);
    if (!failed) {
      EXPECT_THAT(WindowsLeftIn(Trace(), world_.host->ui(), kHostWindow), ::testing::IsEmpty());
    }
    if (failed) {
      // Only a page that skips failures in its tables may come back, and only when the call
      // that failed was not one of the protocol's steps.
      const auto failed_lines = LinesWithSuffix(Trace(), " -> Error(HostFailure)");
      ASSERT_EQ(failed_lines.size(), 1u) << JoinLines(Trace());
      EXPECT_TRUE(SkipsFailuresWhileBuildingTables(name)) << failed_lines[0];
      EXPECT_FALSE(IsProtocolStep(failed_lines[0], name)) << failed_lines[0];
      failed->CloseForm();
    }

    auto page = Load(name);
    ASSERT_NE(page, nullptr) << JoinLines(Trace());
    EXPECT_EQ(world_.platform->mouse_pointer(), host::kDefaultPointer);
    page->CloseForm();
  }
  // Nothing of the failed attaches is left loaded in the module.
  EXPECT_TRUE(pages::LoadedPages().empty());
}

INSTANTIATE_TEST_SUITE_P(AllResultPages, FaultSweepTest, ::testing::ValuesIn(ResultPageNames()),
                         [](const auto& name_info) { return name_info.param; });

}  // namespace
}  // namespace platefin::test
