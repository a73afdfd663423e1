// Whichever boundary call fails during a check, a change of the stream count or a handler of
// the application-options page, the failure reaches the caller as an error, no page is left
// loaded holding the host, and the module goes on working.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platefin/component/modPlateFin.h"
#include "platefin/controls/bound_field.h"
#include "tests/checks/checks_fixture.h"

namespace platefin::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class FaultSweepTest : public ChecksTest {
 protected:
  struct Sweep {
    const char* name;
    int16_t streams;
    Variant exch_num_streams;
    bool with_page;  // load the application-options page before counting
    std::function<void()> act;
  };

  void Start(const Sweep& sweep) {
    Use(CaseBuilder()
            .Streams(sweep.streams)
            .Scalar("Exch_NumStreams", sweep.exch_num_streams)
            .Scalar("Exch_NumFinTypes", 2)
            .Scalar("Calc_Mode", 4)
            .Scalar("Exch_Type", 1)
            .Build());
    world_.log->SetRecording(false);
    page_.reset();
    if (sweep.with_page) page_ = Load("frmPlaApplOpt");
    world_.log->ResetCount();
  }
  controls::BoundField& Field(const char* name, int index) {
    return page_->Tree().Find<controls::BoundField>(name, index);
  }
  // No page of the checks is left loaded, and the module-wide ones hold no host.
  void ExpectNothingLeftBehind() {
    for (const auto& page : pages::LoadedPages()) {
      EXPECT_EQ(page.get(), page_.get()) << "left loaded: " << page->PageName();
    }
    for (const auto* slot : {&pages::State().check_comp, &pages::State().check_phys_prop,
                             &pages::State().check_appl_opt, &pages::State().check_process_data}) {
      if (*slot && !(*slot)->IsClosed()) {
        EXPECT_FALSE((*slot)->IsAttached());
      }
    }
  }
  // The module still checks every stream, each on a page that starts without a host.
  void ExpectTheModuleStillWorks() {
    Events().clear();
    const int16_t before = world_.host->number_of_streams();
    const int16_t more = static_cast<int16_t>(before + 1);
    component::ChangeNumberOfStreams(world_.host, more);
    EXPECT_EQ(world_.host->number_of_streams(), more);
    EXPECT_THAT(Events(), Not(Contains(HasSubstr("attached"))));
    EXPECT_EQ(Events().size(), 2u * static_cast<size_t>(more) + 2);
    // (A close whose own detach failed leaves the page without a host: nothing to close then.)
    if (page_ && page_->IsAttached()) {
      EXPECT_NO_THROW(page_->CloseForm());
    }
  }

  std::vector<Sweep> Sweeps() {
    return {
        {"CCCheck with a new count", 3, 5, false, [this] { component_->CCCheck(world_.host); }},
        {"FinalCCCheck", 3, 3, false, [this] { component_->FinalCCCheck(world_.host); }},
        {"ChangeNumberOfStreams up", 2, 2, false,
         [this] { component::ChangeNumberOfStreams(world_.host, 4); }},
        {"ChangeNumberOfStreams down", 4, 4, false,
         [this] { component::ChangeNumberOfStreams(world_.host, 2); }},
        {"more streams typed", 3, 3, true, [this] { Field("QELEdit1", 0).UserEnters(5); }},
        {"fewer streams typed", 5, 5, true, [this] { Field("QELEdit1", 0).UserEnters(2); }},
        {"fin types typed", 3, 3, true, [this] { Field("QELEdit1", 1).UserEnters(3); }},
        {"calculation mode chosen", 3, 3, true, [this] { Field("QELComboBox1", 0).UserEnters(4); }},
        {"close with a new count", 3, 3, true,
         [this] {
           world_.host->scalar("Exch_NumStreams").set_value(4);
           page_->CloseForm();
         }},
    };
  }

  std::shared_ptr<pages::EmbeddedForm> page_;
};

TEST_F(FaultSweepTest, EveryFailingCallIsReportedAndLeavesTheModuleWorking) {
  for (const Sweep& sweep : Sweeps()) {
    SCOPED_TRACE(sweep.name);
    Start(sweep);
    sweep.act();
    const int64_t calls = world_.log->call_count();
    ASSERT_GT(calls, 2);
    for (int64_t n = 1; n <= calls; ++n) {
      SCOPED_TRACE("failing call " + std::to_string(n) + " of " + std::to_string(calls));
      Start(sweep);
      world_.log->FailCall(n);
      EXPECT_EQ(CodeOf(sweep.act), ErrorCode::kHostFailure);
      world_.log->FailCall(0);
      ExpectNothingLeftBehind();
      ExpectTheModuleStillWorks();
    }
  }
}

// Wherever the host hands out Nothing in place of an object, the call ends in a clear error (or
// goes on without the object), never a crash, and nothing is left behind.
TEST_F(FaultSweepTest, EveryObjectTheHostHandsOutEmptyIsAClearError) {
  for (const Sweep& sweep : Sweeps()) {
    SCOPED_TRACE(sweep.name);
    Start(sweep);
    sweep.act();
    const int64_t objects = world_.log->object_call_count();
    ASSERT_GT(objects, 0);
    for (int64_t n = 1; n <= objects; ++n) {
      SCOPED_TRACE("empty object " + std::to_string(n) + " of " + std::to_string(objects));
      Start(sweep);
      world_.log->EmptyCall(n);
      try {
        sweep.act();
      } catch (const Error&) {  // NOLINT(bugprone-empty-catch): a clear error is the outcome
      } catch (const std::exception& e) {
        ADD_FAILURE() << "not a platefin::Error: " << e.what();
      }
      world_.log->EmptyCall(0);
      ExpectNothingLeftBehind();
      ExpectTheModuleStillWorks();
    }
  }
}

// The host hands out nothing where the module needs an object: a clear error, no crash.
TEST_F(FaultSweepTest, AHostThatHandsOutNothingIsAClearError) {
  Use(CaseBuilder().Streams(3).Build());
  EXPECT_EQ(CodeOf([&] { component_->CCCheck(world_.host); }), ErrorCode::kNotFound);
  EXPECT_EQ(CodeOf([&] { component_->FinalCCCheck(nullptr); }), ErrorCode::kInvalidArgument);
  EXPECT_EQ(CodeOf([&] { component::GetStartUpMode(nullptr); }), ErrorCode::kInvalidArgument);
  EXPECT_EQ(CodeOf([&] { component::ChangeNumberOfStreams(nullptr, 2); }),
            ErrorCode::kInvalidArgument);
}

}  // namespace
}  // namespace platefin::test
