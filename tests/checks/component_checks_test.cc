// The start-up mode, the change of the number of streams, and the component's two consistency
// checks, on the small per-stream pages of the fixture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platefin/component/modPlateFin.h"
#include "platefin/pages/page_factories.h"
#include "tests/checks/checks_fixture.h"

namespace platefin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class ComponentChecksTest : public ChecksTest {
 protected:
  memory::StandIn Case(int16_t streams, Variant exch_num_streams) {
    return CaseBuilder().Streams(streams).Scalar("Exch_NumStreams", exch_num_streams).Build();
  }
  // The calls of the trace that change the case's count or tell the host about it.
  std::vector<std::string> CountCalls() const {
    std::vector<std::string> out;
    for (const std::string& line : Trace()) {
      for (const char* prefix :
           {"Host.SetNumberOfStreams", "UIServices.StreamCountSet", "UIServices.UpdateStreamCount",
            "Navigator.ReloadFormNavigator", "UIServices.NotifyCountChange"}) {
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
      }
    }
    return out;
  }
  bool StreamCheckInstancesGone() const {
    return pages::State().check_comp == nullptr && pages::State().check_phys_prop == nullptr;
  }
};

TEST_F(ComponentChecksTest, StartUpModeGivesThirteenOnlyForModeThreeWithTheRunButton) {
  struct Row {
    Variant mode;
    Variant run_button;
    int16_t expected;
  };
  const Row rows[] = {
      {3, true, 13}, {3, false, 3},     {3, Variant(), 3},
      {4, true, 4},  {0, Variant(), 0}, {"3", true, 13},  // numeric text is the same mode
      {7, true, 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.mode) + " / " + testing::PrintToString(row.run_button));
    Use(CaseBuilder().StartUpMode(row.mode, row.run_button).Build());
    EXPECT_EQ(component::GetStartUpMode(world_.host), row.expected);
  }
  // Mode 3 asks for the run button; any other mode is read a second time and returned.
  Use(CaseBuilder().StartUpMode(3, true).Build());
  component::GetStartUpMode(world_.host);
  EXPECT_THAT(LinesWithPrefix(Trace(), "Service."),
              ElementsAre("Service.StartUpMode() -> 3", "Service.EnableRunButton() -> true"));
  Use(CaseBuilder().StartUpMode(4, true).Build());
  component::GetStartUpMode(world_.host);
  EXPECT_THAT(LinesWithPrefix(Trace(), "Service."),
              ElementsAre("Service.StartUpMode() -> 4", "Service.StartUpMode() -> 4"));
  // A mode that is no number is a clear error, not a mode.
  Use(CaseBuilder().StartUpMode("batch").Build());
  EXPECT_EQ(CodeOf([&] { component::GetStartUpMode(world_.host); }), ErrorCode::kTypeMismatch);
}

TEST_F(ComponentChecksTest, ChangingTheNumberOfStreams) {
  struct Row {
    int16_t from;
    int16_t to;
    std::vector<std::string> count_calls;
    int checked_streams;  // the page checks run for streams 1 to this
  };
  const Row rows[] = {
      {3,
       5,
       {"Host.SetNumberOfStreams(5)", "UIServices.StreamCountSet(<HostApp>)",
        "UIServices.UpdateStreamCount(<HostApp>, 5, 0)", "Navigator.ReloadFormNavigator(5)"},
       5},
      {5,
       3,
       {"Host.SetNumberOfStreams(3)", "UIServices.StreamCountSet(<HostApp>)",
        "UIServices.UpdateStreamCount(<HostApp>, 3, 0)", "Navigator.ReloadFormNavigator(3)"},
       0},
      {3, 3, {}, 0},
      {1,
       20,
       {"Host.SetNumberOfStreams(20)", "UIServices.StreamCountSet(<HostApp>)",
        "UIServices.UpdateStreamCount(<HostApp>, 20, 0)", "Navigator.ReloadFormNavigator(20)"},
       20},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.from << " -> " << row.to);
    Use(Case(row.from, row.from));
    component::ChangeNumberOfStreams(world_.host, row.to);
    EXPECT_EQ(world_.host->number_of_streams(), row.to);
    EXPECT_THAT(CountCalls(), ElementsAreArray(row.count_calls));
    std::vector<std::string> expected = AlternatingChecks(row.checked_streams);
    if (row.checked_streams > 0) {
      expected.push_back("comp " + std::to_string(row.checked_streams) + " unload");
      expected.push_back("phys " + std::to_string(row.checked_streams) + " unload");
    }
    EXPECT_THAT(Events(), ElementsAreArray(expected));
    // One instance of each page served every stream; none is left afterwards.
    EXPECT_EQ(stream_log_->created, row.checked_streams > 0 ? 2 : 0);
    EXPECT_TRUE(StreamCheckInstancesGone());
    EXPECT_THAT(pages::LoadedPages(), IsEmpty());
    if (row.from == row.to) {
      EXPECT_THAT(Trace(), ElementsAre("Host.NumberOfStreams() -> 3"));
    }
  }
}

TEST_F(ComponentChecksTest, CountsTheCaseCannotHoldFailBeforeAnythingChanges) {
  struct Row {
    Variant count;
    ErrorCode code;
  };
  const Row rows[] = {{"five", ErrorCode::kTypeMismatch},
                      {70000, ErrorCode::kOverflow},
                      {21, ErrorCode::kInvalidArgument},
                      {0, ErrorCode::kInvalidArgument},
                      {-2, ErrorCode::kInvalidArgument},
                      // Fractions are refused, not rounded to a count nobody asked for.
                      {2.5, ErrorCode::kInvalidArgument},
                      {3.5, ErrorCode::kInvalidArgument},
                      {"4.5", ErrorCode::kInvalidArgument}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.count));
    Use(Case(3, 3));
    EXPECT_EQ(CodeOf([&] { component::ChangeNumberOfStreams(world_.host, row.count); }), row.code);
    EXPECT_EQ(world_.host->number_of_streams(), 3);
    EXPECT_THAT(CountCalls(), IsEmpty());
    EXPECT_THAT(Events(), IsEmpty());
  }
}

// A page check that fails part-way must not leave an instance behind that still holds the host:
// the next change would take it for an attached page and skip its set-up.
TEST_F(ComponentChecksTest, AFailingPageCheckUnloadsBothInstancesAndTheNextChangeStartsClean) {
  Use(Case(2, 2));
  stream_log_->fail_on = {{"phys", 2}};
  EXPECT_EQ(CodeOf([&] { component::ChangeNumberOfStreams(world_.host, 4); }),
            ErrorCode::kHostFailure);
  EXPECT_THAT(Events(), ElementsAre("comp 1 check", "phys 1 check", "comp 2 check", "phys 2 check",
                                    "comp 2 unload", "phys 2 unload"));
  EXPECT_TRUE(StreamCheckInstancesGone());
  EXPECT_THAT(pages::LoadedPages(), IsEmpty());
  // The host keeps the count it was given: the failure is reported, not undone.
  EXPECT_EQ(world_.host->number_of_streams(), 4);

  stream_log_->fail_on.reset();
  Events().clear();
  component::ChangeNumberOfStreams(world_.host, 5);
  std::vector<std::string> expected = AlternatingChecks(5);
  expected.insert(expected.end(), {"comp 5 unload", "phys 5 unload"});
  EXPECT_THAT(Events(), ElementsAreArray(expected));  // no check says "attached"
  EXPECT_TRUE(StreamCheckInstancesGone());
}

// After a change that failed once the host had the new count, the same count again finishes
// the change: the navigator reload, every stream's check and (through CCCheck) the notice. A
// finished change is not repeated, and another count clears what was left unfinished.
TEST_F(ComponentChecksTest, ARetryWithTheSameCountFinishesAChangeThatStoppedPartWay) {
  struct Retry {
    const char* name;
    std::function<void()> act;
  };
  const Retry retries[] = {
      {"ChangeNumberOfStreams", [this] { component::ChangeNumberOfStreams(world_.host, 4); }},
      {"CCCheck", [this] { component_->CCCheck(world_.host); }},
  };
  for (const Retry& retry : retries) {
    SCOPED_TRACE(retry.name);
    Use(Case(2, 4));
    stream_log_->fail_on = {{"comp", 3}};
    EXPECT_EQ(CodeOf([&] { component_->CCCheck(world_.host); }), ErrorCode::kHostFailure);
    EXPECT_EQ(world_.host->number_of_streams(), 4);
    EXPECT_THAT(world_.host->ui().count_changes(), IsEmpty());  // the notice never came

    stream_log_->fail_on.reset();
    Events().clear();
    world_.log->ClearLines();
    retry.act();
    std::vector<std::string> expected = AlternatingChecks(4);
    expected.insert(expected.end(), {"comp 4 unload", "phys 4 unload"});
    EXPECT_THAT(Events(), ElementsAreArray(expected));
    std::vector<std::string> count_calls = {
        "Host.SetNumberOfStreams(4)", "UIServices.StreamCountSet(<HostApp>)",
        "UIServices.UpdateStreamCount(<HostApp>, 4, 0)", "Navigator.ReloadFormNavigator(4)"};
    if (std::string(retry.name) == "CCCheck") {
      count_calls.push_back(
          "UIServices.NotifyCountChange(<HostApp>, \"Exch_NumStreams\", 0, Empty)");
    }
    EXPECT_THAT(CountCalls(), ElementsAreArray(count_calls));

    // Finished now: the same count is again no change at all.
    Events().clear();
    world_.log->ClearLines();
    component::ChangeNumberOfStreams(world_.host, 4);
    EXPECT_THAT(CountCalls(), IsEmpty());
    EXPECT_THAT(Events(), IsEmpty());
  }

  // Another count in between: the unfinished change is over, the old count is just current.
  Use(Case(2, 4));
  stream_log_->fail_on = {{"comp", 1}};
  EXPECT_EQ(CodeOf([&] { component::ChangeNumberOfStreams(world_.host, 4); }),
            ErrorCode::kHostFailure);
  stream_log_->fail_on.reset();
  component::ChangeNumberOfStreams(world_.host, 3);
  Events().clear();
  world_.log->ClearLines();
  component::ChangeNumberOfStreams(world_.host, 3);
  EXPECT_THAT(CountCalls(), IsEmpty());
  // ... and a change that failed before the host had the count leaves nothing to retry.
  EXPECT_EQ(CodeOf([&] { component::ChangeNumberOfStreams(world_.host, 2.5); }),
            ErrorCode::kInvalidArgument);
  EXPECT_FALSE(pages::StreamCountChangeUnfinished(world_.host, 3));
}

TEST_F(ComponentChecksTest, CCCheckAppliesOnlyACountTheCaseCanHold) {
  struct Row {
    Variant exch_num_streams;
    int16_t streams_after;
    bool notice;
  };
  const Row rows[] = {
      {0, 3, false},  {3, 3, true},       {5, 5, true},    {2, 2, true},      {21, 3, false},
      {-1, 3, false}, {"many", 3, false}, {2.5, 3, false}, {70000, 3, false}, {Variant(), 3, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.exch_num_streams));
    Use(Case(3, row.exch_num_streams));
    component_->CCCheck(world_.host);
    EXPECT_EQ(world_.host->number_of_streams(), row.streams_after);
    std::vector<std::string> count_calls;
    if (row.streams_after != 3) {
      const std::string n = std::to_string(row.streams_after);
      count_calls = {"Host.SetNumberOfStreams(" + n + ")", "UIServices.StreamCountSet(<HostApp>)",
                     "UIServices.UpdateStreamCount(<HostApp>, " + n + ", 0)",
                     "Navigator.ReloadFormNavigator(" + n + ")"};
    }
    if (row.notice) {
      count_calls.push_back(
          "UIServices.NotifyCountChange(<HostApp>, \"Exch_NumStreams\", 0, Empty)");
    }
    EXPECT_THAT(CountCalls(), ElementsAreArray(count_calls));
    // The two page checks run whatever the count was, and keep no host.
    ASSERT_NE(pages::State().check_appl_opt, nullptr);
    ASSERT_NE(pages::State().check_process_data, nullptr);
    EXPECT_FALSE(pages::State().check_appl_opt->IsAttached());
    EXPECT_FALSE(pages::State().check_process_data->IsAttached());
    EXPECT_EQ(component_->mApp(), world_.host);
  }
}

TEST_F(ComponentChecksTest, CCCheckKeepsTheFirstHostAndChecksTheOneItIsGiven) {
  memory::StandIn first = Case(3, 3);
  Use(Case(3, 3));
  component_->set_mApp(first.host);
  world_.host->scalar("Exch_NumStreams").set_value(4);
  const long first_uses = first.host.use_count();
  component_->CCCheck(world_.host);
  EXPECT_EQ(component_->mApp(), first.host);
  // The count is changed in the host given to the check; the notice goes through mApp.
  EXPECT_EQ(world_.host->number_of_streams(), 4);
  EXPECT_EQ(first.host->number_of_streams(), 3);
  EXPECT_THAT(first.host->ui().count_changes(), ElementsAre("Exch_NumStreams"));
  EXPECT_THAT(world_.host->ui().count_changes(), IsEmpty());
  EXPECT_EQ(first.host.use_count(), first_uses);
  EXPECT_EQ(CodeOf([&] { component_->CCCheck(nullptr); }), ErrorCode::kInvalidArgument);
}

TEST_F(ComponentChecksTest, FinalCCCheckRunsEveryStreamOnPagesOfItsOwn) {
  component_->FinalCCCheck(world_.host);
  EXPECT_THAT(Events(),
              ElementsAre("comp 1 check", "comp 1 unload", "phys 1 check", "phys 1 unload",
                          "comp 2 check", "comp 2 unload", "phys 2 check", "phys 2 unload",
                          "comp 3 check", "comp 3 unload", "phys 3 check", "phys 3 unload"));
  EXPECT_EQ(stream_log_->created, 6);
  // The module-wide instances are not used.
  EXPECT_TRUE(StreamCheckInstancesGone());
  EXPECT_THAT(pages::LoadedPages(), IsEmpty());
  EXPECT_THAT(
      LinesWithPrefix(Trace(), "Navigator.SetTabStatus"),
      ElementsAre("Navigator.SetTabStatus(\"frmAplComp1\", \"tabAplComp\", 0, true)",
                  "Navigator.SetTabStatus(\"frmAplPhysProp1\", \"tabAplPhysProp\", 0, true)",
                  "Navigator.SetTabStatus(\"frmAplComp2\", \"tabAplComp\", 0, true)",
                  "Navigator.SetTabStatus(\"frmAplPhysProp2\", \"tabAplPhysProp\", 0, true)",
                  "Navigator.SetTabStatus(\"frmAplComp3\", \"tabAplComp\", 0, true)",
                  "Navigator.SetTabStatus(\"frmAplPhysProp3\", \"tabAplPhysProp\", 0, true)"));
}

TEST_F(ComponentChecksTest, FinalCCCheckInStartUpModeFourCreatesNoPage) {
  Use(CaseBuilder().Streams(3).StartUpMode(4).Build());
  component_->FinalCCCheck(world_.host);
  EXPECT_EQ(stream_log_->created, 0);
  EXPECT_THAT(Events(), IsEmpty());
  EXPECT_THAT(LinesWithPrefix(Trace(), "Host.NumberOfStreams"), IsEmpty());
}

TEST_F(ComponentChecksTest, AFailingFinalCheckUnloadsItsPageAndEndsTheLoop) {
  stream_log_->fail_on = {{"comp", 2}};
  EXPECT_EQ(CodeOf([&] { component_->FinalCCCheck(world_.host); }), ErrorCode::kHostFailure);
  EXPECT_THAT(Events(), ElementsAre("comp 1 check", "comp 1 unload", "phys 1 check",
                                    "phys 1 unload", "comp 2 check", "comp 2 unload"));
  EXPECT_THAT(pages::LoadedPages(), IsEmpty());
}

}  // namespace
}  // namespace platefin::test
