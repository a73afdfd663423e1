// The application-options page: its layout, the count rule of its five edits (the stream count
// going through the module's stream-count change), the calculation-mode rule and its close.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platefin/controls/bound_field.h"
#include "platefin/controls/tab_control.h"
#include "platefin/pages/common/module_state.h"
#include "platefin/pages/page_factories.h"
#include "tests/checks/checks_fixture.h"

namespace platefin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kReduceText = "Fewer streams drop the data of the streams left out.";

class ApplicationOptionsTest : public ChecksTest {
 protected:
  void SetUp() override { UseStreams(3); }

  void UseStreams(int16_t streams, Variant calc_mode = 1) {
    Use(CaseBuilder()
            .Streams(streams)
            .Scalar("Calc_Mode", std::move(calc_mode))
            .Scalar("Exch_Type", 1)
            .Scalar("Exch_NumStreams", streams)
            .Scalar("Exch_NumFinTypes", 4)
            .Scalar("Exch_NumLayerTypes", 3)
            .Scalar("Exch_NumThSiphStreams", 1)
            .Scalar("Exch_NumDistributorTypes", 2)
            .Message("ReduceNumberOfStreams", kReduceText)
            .Build());
    page_ = Load("frmPlaApplOpt");
    ASSERT_NE(page_, nullptr);
    world_.log->ClearLines();
  }

  controls::BoundField& Field(const char* name, int index) {
    return page_->Tree().Find<controls::BoundField>(name, index);
  }
  void EnterStreams(Variant value) { Field("QELEdit1", 0).UserEnters(value); }
  const std::vector<std::string>& Notices() const { return world_.host->ui().count_changes(); }
  std::vector<std::string> DiagramStatus() const {
    return LinesWithPrefix(Trace(), "Host.SetPageStatus(\"frmPlaDiagram\"");
  }

  std::shared_ptr<pages::EmbeddedForm> page_;
};

TEST_F(ApplicationOptionsTest, LayoutHoldsTheTwoListsAndTheFiveCounts) {
  controls::TabControl& tab = page_->Tree().tab_control();
  EXPECT_EQ(tab.name(), "tabPlaApplOpt");
  EXPECT_EQ(tab.tag(), "tabPlaApplOpt");
  EXPECT_EQ(tab.design_place().top, 120);
  EXPECT_EQ(page_->OrgWidth(), 7455);
  EXPECT_EQ(page_->OrgHeight(), 5535);
  EXPECT_THAT(tab.captions(), ElementsAre("Tab 0"));
  struct Row {
    const char* name;
    int index;
    const char* kind;
    int top;
    int height;
    const char* variable;
    const char* caption_width;
  };
  const Row rows[] = {
      {"QELComboBox1", 0, "QELComboBox", 600, 375, "Calc_Mode", "2000"},
      {"QELComboBox1", 1, "QELComboBox", 1080, 375, "Exch_Type", "2000"},
      {"QELEdit1", 0, "QELEdit", 1680, 330, "Exch_NumStreams", "3500"},
      {"QELEdit1", 1, "QELEdit", 2160, 330, "Exch_NumFinTypes", "3500"},
      {"QELEdit1", 2, "QELEdit", 2640, 330, "Exch_NumLayerTypes", "3500"},
      {"QELEdit1", 3, "QELEdit", 3120, 330, "Exch_NumThSiphStreams", "3500"},
      {"QELEdit1", 4, "QELEdit", 3600, 330, "Exch_NumDistributorTypes", "3500"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + "(" + std::to_string(row.index) + ")");
    controls::BoundField& field = Field(row.name, row.index);
    EXPECT_EQ(field.kind(), row.kind);
    const auto place = field.design_place();
    EXPECT_EQ(place.left, 240);
    EXPECT_EQ(place.top, row.top);
    EXPECT_EQ(place.width, 4500);
    EXPECT_EQ(place.height, row.height);
    EXPECT_EQ(field.variable_name(), row.variable);
    EXPECT_EQ(field.setting("captionvisibility"), "2");
    EXPECT_EQ(field.setting("captionwidth"), row.caption_width);
  }
  EXPECT_EQ(page_->Tree().controls().size(), 8u);  // and the binding
}

TEST_F(ApplicationOptionsTest, AStreamCountFromOneToTwentyIsAppliedAndAnythingElseIgnored) {
  struct Row {
    Variant typed;
    int16_t streams_after;
  };
  const Row rows[] = {
      {20, 20},   {5, 5},   {"4", 4},  // numeric text is a count
      {21, 3},    {0, 3},   {-3, 3},
      {"abc", 3}, {2.5, 3}, {70000, 3},  // no whole number, or beyond 16 bits
      {"", 3},    {3, 3},                // unchanged
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.typed));
    UseStreams(3);
    EXPECT_NO_THROW(EnterStreams(row.typed));
    EXPECT_EQ(world_.host->number_of_streams(), row.streams_after);
    const bool applied = row.streams_after != 3;
    EXPECT_EQ(Notices(),
              applied ? std::vector<std::string>{"Exch_NumStreams"} : std::vector<std::string>{});
    EXPECT_EQ(LinesWithPrefix(Trace(), "Navigator.ReloadFormNavigator").size(), applied ? 1u : 0u);
    // More streams: every stream is checked again.
    EXPECT_EQ(Events().size(), applied ? 2u * static_cast<size_t>(row.streams_after) + 2 : 0u);
    EXPECT_THAT(world_.platform->message_boxes(), IsEmpty());
  }
}

// The stream count typed again after a change that failed part-way (the host has the count):
// the change is finished and the notice sent, with no question about fewer streams.
TEST_F(ApplicationOptionsTest, TheSameCountAgainFinishesAChangeThatFailedPartWay) {
  stream_log_->fail_on = {{"phys", 4}};
  EXPECT_EQ(CodeOf([&] { EnterStreams(5); }), ErrorCode::kHostFailure);
  EXPECT_EQ(world_.host->number_of_streams(), 5);
  EXPECT_THAT(Notices(), IsEmpty());
  stream_log_->fail_on.reset();
  Events().clear();
  world_.log->ClearLines();
  EnterStreams(5);
  EXPECT_EQ(Events().size(), 2u * 5 + 2);
  EXPECT_EQ(LinesWithPrefix(Trace(), "Navigator.ReloadFormNavigator").size(), 1u);
  EXPECT_THAT(Notices(), ElementsAre("Exch_NumStreams"));
  EXPECT_THAT(world_.platform->message_boxes(), IsEmpty());
  // Done: the count once more changes nothing.
  EnterStreams(5);
  EXPECT_THAT(Notices(), ElementsAre("Exch_NumStreams"));
}

// The page reaches the stream-count change through the module state, where the component puts
// it; a module state without one is a clear error, not a call into nothing.
TEST_F(ApplicationOptionsTest, WithoutTheStreamCountRoutineTheChangeIsAClearError) {
  pages::State().change_number_of_streams = nullptr;
  EXPECT_EQ(CodeOf([&] { EnterStreams(5); }), ErrorCode::kInvalidState);
  EXPECT_EQ(world_.host->number_of_streams(), 3);
  EXPECT_THAT(Notices(), IsEmpty());
}

TEST_F(ApplicationOptionsTest, FewerStreamsAskFirst) {
  struct Row {
    host::MsgBoxResult answer;
    int16_t streams_after;
    Variant exch_num_streams_after;
    bool notice;
  };
  const Row rows[] = {{host::MsgBoxResult::kOK, 2, 2, true},
                      {host::MsgBoxResult::kCancel, 5, 5, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.notice ? "OK" : "Cancel");
    UseStreams(5);
    world_.platform->QueueMsgBoxAnswer(row.answer);
    EnterStreams(2);
    ASSERT_EQ(world_.platform->message_boxes().size(), 1u);
    const host::MsgBoxRequest& box = world_.platform->message_boxes()[0].request;
    EXPECT_EQ(box.text, kReduceText);
    EXPECT_EQ(box.buttons, host::MsgBoxButtons::kOKCancel);
    EXPECT_FALSE(box.title.has_value());
    EXPECT_TRUE(LinesAppearInOrder(
        Trace(), {"Host.ApplicationName() -> \"PlateFin\"", "Host.MessageContext() -> 0",
                  "UIServices.GetMessageText(\"PlateFin\", \"ReduceNumberOfStreams\", 0) -> \"" +
                      std::string(kReduceText) + "\"",
                  "Platform.MsgBox(\"" + std::string(kReduceText) + "\", OKCancel) -> " +
                      (row.notice ? "OK" : "Cancel")}));
    EXPECT_EQ(world_.host->number_of_streams(), row.streams_after);
    EXPECT_EQ(world_.host->scalar("Exch_NumStreams").value(), row.exch_num_streams_after);
    EXPECT_EQ(Notices().size(), row.notice ? 1u : 0u);
    // Fewer streams need no page check.
    EXPECT_THAT(Events(), IsEmpty());
  }
}

TEST_F(ApplicationOptionsTest, TheOtherCountsNotifyTheHostEveryTime) {
  Field("QELEdit1", 1).UserEnters(4);  // unchanged
  Field("QELEdit1", 1).UserEnters(6);
  Field("QELEdit1", 2).UserEnters(3);
  Field("QELEdit1", 3).UserEnters(0);
  Field("QELEdit1", 4).UserEnters("two");
  EXPECT_THAT(Notices(), ElementsAre("Exch_NumFinTypes", "Exch_NumFinTypes", "Exch_NumLayerTypes",
                                     "Exch_NumThSiphStreams", "Exch_NumDistributorTypes"));
  EXPECT_EQ(world_.host->number_of_streams(), 3);
  EXPECT_THAT(LinesWithPrefix(Trace(), "Host.SetNumberOfStreams"), IsEmpty());
}

TEST_F(ApplicationOptionsTest, CalculationModeFourMakesTheInputDiagramUnavailable) {
  const std::string available = "Host.SetPageStatus(\"frmPlaDiagram\", \"\", -1, -1)";
  const std::string unavailable = "Host.SetPageStatus(\"frmPlaDiagram\", \"\", -1, 0)";
  Field("QELComboBox1", 0).UserEnters(4);
  EXPECT_THAT(DiagramStatus(), ElementsAre(available, unavailable));
  EXPECT_EQ(world_.host->page_status("frmPlaDiagram", "", -1), Variant(0));

  world_.log->ClearLines();
  Field("QELComboBox1", 0).UserEnters(2);
  EXPECT_THAT(DiagramStatus(), ElementsAre(available));
  EXPECT_EQ(world_.host->page_status("frmPlaDiagram", "", -1), Variant(-1));

  // A change of the exchanger type applies the rule for the mode the case has.
  world_.host->scalar("Calc_Mode").set_value(4);
  world_.log->ClearLines();
  Field("QELComboBox1", 1).UserEnters(2);
  EXPECT_THAT(DiagramStatus(), ElementsAre(available, unavailable));
  EXPECT_THAT(Notices(), IsEmpty());
}

TEST_F(ApplicationOptionsTest, ClosingAppliesAStreamCountTypedJustBefore) {
  world_.host->scalar("Exch_NumStreams").set_value(4);
  const int32_t tab_hwnd = page_->Tree().tab_control().window_handle();
  page_->CloseForm();
  EXPECT_EQ(world_.host->number_of_streams(), 4);
  EXPECT_THAT(Notices(), ElementsAre("Exch_NumStreams"));
  // The count first, then the standard close.
  const int64_t notice =
      FindLine(Trace(), "UIServices.NotifyCountChange(<HostApp>, \"Exch_NumStreams\", 0, Empty)");
  ASSERT_GE(notice, 0);
  EXPECT_GE(
      FindLine(Trace(), "Control(frmPlaApplOpt.QELBinding1).Detach()", static_cast<size_t>(notice)),
      0);
  EXPECT_TRUE(page_->IsClosed());
  EXPECT_NE(world_.host->ui().parent_of(tab_hwnd), kHostWindow);
}

TEST_F(ApplicationOptionsTest, ClosingWithTheCountUnchangedOnlyCloses) {
  page_->CloseForm();
  EXPECT_TRUE(page_->IsClosed());
  EXPECT_THAT(Notices(), IsEmpty());
  EXPECT_THAT(world_.platform->message_boxes(), IsEmpty());
  EXPECT_EQ(CodeOf([&] { page_->CloseForm(); }), ErrorCode::kPageClosed);
}

// A close whose count cannot be applied reports the failure and leaves the page open and
// attached, so that nothing the user typed is lost and the host can close it again.
TEST_F(ApplicationOptionsTest, ACloseWhoseCountFailsLeavesThePageOpen) {
  world_.host->scalar("Exch_NumStreams").set_value(4);
  stream_log_->fail_on = {{"comp", 1}};
  EXPECT_EQ(CodeOf([&] { page_->CloseForm(); }), ErrorCode::kHostFailure);
  EXPECT_FALSE(page_->IsClosed());
  EXPECT_TRUE(page_->IsAttached());
  stream_log_->fail_on.reset();
  // The host took the count before the check failed; the next close only closes, and the
  // next entry of the count finishes the change.
  EXPECT_NO_THROW(page_->CloseForm());
  EXPECT_TRUE(page_->IsClosed());
  EXPECT_TRUE(pages::StreamCountChangeUnfinished(world_.host, 4));
}

// A change the host keeps failing must not keep the page open for good: the close that
// follows a failed one closes.
TEST_F(ApplicationOptionsTest, ACountThatKeepsFailingDoesNotKeepThePageOpen) {
  world_.host->scalar("Exch_NumStreams").set_value(4);
  stream_log_->fail_on = {{"comp", 1}};
  EXPECT_EQ(CodeOf([&] { page_->CloseForm(); }), ErrorCode::kHostFailure);
  EXPECT_FALSE(page_->IsClosed());
  EXPECT_NO_THROW(page_->CloseForm());
  EXPECT_TRUE(page_->IsClosed());
  EXPECT_FALSE(page_->IsAttached());
}

TEST_F(ApplicationOptionsTest, TheCheckBorrowsTheHostOnlyWhenThePageHasNone) {
  const long uses = world_.host.use_count();
  auto unattached = pages::MakeFrmPlaApplOpt();
  unattached->CCCheck(world_.host);
  EXPECT_FALSE(unattached->IsAttached());
  EXPECT_FALSE(unattached->IsLoaded());
  EXPECT_EQ(world_.host.use_count(), uses);

  page_->CCCheck(world_.host);
  EXPECT_TRUE(page_->IsAttached());
  EnterStreams(4);  // still working
  EXPECT_EQ(world_.host->number_of_streams(), 4);
  EXPECT_NO_THROW(page_->CloseForm());
}

}  // namespace
}  // namespace platefin::test
