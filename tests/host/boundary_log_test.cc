#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platefin/host/errors.h"
#include "platefin/host/memory/standin.h"
#include "tests/support/case_builder.h"
#include "tests/support/trace_helpers.h"

namespace platefin {
namespace {

using memory::StandIn;
using test::CaseBuilder;
using test::ContainsLinesInOrder;
using ::testing::ElementsAre;

// The scalar Exch_NumStreams is 3, yet the host's own NumberOfStreams answers 2 in a test below:
// the two are independent here. Row 1 of Fin_Height holds 1.5 and row 2 a text with quotes, which
// exercises the escaping in log lines.
StandIn SmallCase() {
  return CaseBuilder()
      .Scalar("Exch_NumStreams", 3)
      .InputVariable("Fin_Height", {.rows = 2})
      .Values({1.5, "a \"b\""})
      .Recording()
      .Build();
}

TEST(BoundaryLog, RecordsOneLinePerCallWithTheValueThatCameBack) {
  StandIn s = SmallCase();
  auto scalars = s.host->Scalars();
  EXPECT_EQ(scalars->Item("EXCH_NUMSTREAMS")->Value(""), Variant(3));
  auto inputs = s.host->InputVariables();
  auto v = inputs->Item("fin_height");
  v->SetActive(false);
  EXPECT_EQ(v->ElementText(2, 1), "a \"b\"");
  EXPECT_EQ(inputs->Item("Nope"), nullptr);
  // ElementsAre wants the whole log, so an extra call fails the test too. Arguments keep the
  // caller's spelling while objects show the name they were created with; a call without a result
  // has no arrow, and null reads Nothing.
  EXPECT_THAT(s.log->lines(),
              ElementsAre("Host.Scalars() -> <Scalars>",
                          "Scalars.Item(\"EXCH_NUMSTREAMS\") -> <Scalar Exch_NumStreams>",
                          "Scalar(Exch_NumStreams).Value(\"\") -> 3",
                          "Host.InputVariables() -> <InputVariables>",
                          "InputVariables.Item(\"fin_height\") -> <Variable Fin_Height>",
                          "Variable(Fin_Height).SetActive(false)",
                          "Variable(Fin_Height).ElementText(2, 1) -> \"a \\\"b\\\"\"",
                          "InputVariables.Item(\"Nope\") -> Nothing"));
}

TEST(BoundaryLog, ModelAccessIsNeitherCountedNorRecorded) {
  StandIn s = SmallCase();
  s.host->input("Fin_Height").set_value(1, 1, 1, 2.0);
  EXPECT_EQ(s.host->scalar("exch_numstreams").value(), Variant(3));
  EXPECT_EQ(s.log->call_count(), 0);
  EXPECT_TRUE(s.log->lines().empty());
}

TEST(BoundaryLog, AFailingCallIsMarkedWithItsErrorCode) {
  StandIn s = SmallCase();
  auto v = s.host->InputVariables()->Item("Fin_Height");
  // Fin_Height has two rows, so item 9 lies outside it.
  EXPECT_THROW(v->ItemText(9), Error);
  EXPECT_EQ(s.log->lines().back(), "Variable(Fin_Height).ItemText(9) -> Error(IndexOutOfRange)");
}

TEST(FaultInjection, FailsExactlyTheNthCallCountedFromTheLastReset) {
  StandIn s = SmallCase();
  auto inputs = s.host->InputVariables();  // call 1
  // Without this reset InputVariables would be call 1 and Item call 2, so Item would fail instead
  // of SetActive.
  s.log->ResetCount();
  s.log->FailCall(2);
  auto v = inputs->Item("Fin_Height");  // call 1 after the reset
  try {
    v->SetActive(false);  // call 2: fails instead of acting
    FAIL() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kHostFailure);
    EXPECT_NE(std::string(e.what()).find("Variable(Fin_Height).SetActive(false)"),
              std::string::npos)
        << e.what();
  }
  // The model is read directly, so the check uses up no call number. It is still active, which
  // shows that the failed call did not reach the variable.
  EXPECT_TRUE(s.host->input("Fin_Height").active());
  EXPECT_EQ(s.log->lines().back(), "Variable(Fin_Height).SetActive(false) -> Error(HostFailure)");
  v->SetActive(false);  // call 3 acts again
  EXPECT_FALSE(s.host->input("Fin_Height").active());
  // Item, the failed SetActive and the second SetActive: a call that fails still counts.
  EXPECT_EQ(s.log->call_count(), 3);

  s.log->ResetCount();
  EXPECT_EQ(s.log->call_count(), 0);
  // Zero switches the failure off. The reset alone would not: the count starts again, and call 2
  // of the loop would fail.
  s.log->FailCall(0);
  for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(v->Active());
}

// Which call fails depends only on the count since the last reset, not on whether calls are
// recorded, on when the failing call was named, or on the calls before it having run quietly.
TEST(FaultInjection, TheCallToldToFailIsTheNthWhateverRecordsAndWhenItWasNamed) {
  struct Case {
    bool recording;
    int calls_before;  // calls made after the reset, before FailCall
    int64_t fail_at;
    int failing;  // which of the 6 calls after FailCall fails (1-based), 0 for none
  };
  // The last number is fail_at minus calls_before when that is positive, else 0. With 2 calls made
  // and fail_at 3, the next call fails, so 1; with 3 already made, call 3 has passed and nothing
  // fails, so 0.
  const Case cases[] = {{false, 0, 3, 3}, {false, 2, 3, 1}, {false, 3, 3, 0}, {false, 5, 3, 0},
                        {false, 0, 0, 0}, {false, 0, 1, 1}, {true, 0, 2, 2},  {true, 4, 6, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.calls_before) + " calls, then fail call " +
                 std::to_string(c.fail_at) + (c.recording ? ", recording" : ""));
    StandIn s = CaseBuilder().InputVariable("Fin_Height", {.rows = 2}).Build();
    auto v = s.host->InputVariables()->Item("Fin_Height");
    s.log->SetRecording(c.recording);
    s.log->ResetCount();
    // Alternately a call through the generic path and one of the element calls.
    int made = 0;
    auto call = [&] {
      if (made++ % 2 == 0) {
        v->Active();
      } else {
        v->ElementValueSI(1, 1);
      }
    };
    for (int i = 0; i < c.calls_before; ++i) call();
    s.log->FailCall(c.fail_at);
    int failed = 0;
    for (int i = 1; i <= 6; ++i) {
      try {
        call();
      } catch (const Error& e) {
        EXPECT_EQ(e.code(), ErrorCode::kHostFailure);
        EXPECT_EQ(failed, 0) << "a second failure at " << i;
        failed = i;
      }
    }
    EXPECT_EQ(failed, c.failing);
    EXPECT_EQ(s.log->call_count(), c.calls_before + 6);
    // Counted again from a reset, the same call fails again; a trace switched on and off in
    // between changes nothing.
    s.log->SetRecording(!c.recording);
    s.log->SetRecording(c.recording);
    s.log->ResetCount();
    // No calls precede this loop and FailCall is not repeated, so its index is the count since the
    // reset: the case with 3 earlier calls, which failed nothing above, now fails at 3.
    failed = 0;
    for (int i = 1; i <= 6; ++i) {
      try {
        call();
      } catch (const Error&) {
        failed = i;
      }
    }
    EXPECT_EQ(failed, c.fail_at <= 6 ? c.fail_at : 0);
  }
}

TEST(FaultInjection, ControlCallsAreCountedAndFailedThroughTheSameLog) {
  StandIn s = SmallCase();
  s.log->ResetCount();
  s.log->FailCall(3);
  // The last two fields are the result's text and whether there is a result, so this record logs
  // without an arrow. The third call repeats it unchanged; only the count makes it fail.
  CallRecord call{
      "Control(frmPlaGeneral.QELSpread1(0))", "FitToPage", {"12000", "9000"}, "", false};
  s.platform->ControlCall(call);
  s.host->NumberOfStreams();
  EXPECT_THROW(s.platform->ControlCall(call), Error);
  EXPECT_THAT(s.log->lines(),
              ContainsLinesInOrder({"Control(frmPlaGeneral.QELSpread1(0)).FitToPage(12000, 9000)",
                                    "Host.NumberOfStreams() -> 2",
                                    "Control(frmPlaGeneral.QELSpread1(0)).FitToPage(12000, 9000)"
                                    " -> Error(HostFailure)"}));
}

// A window that reports its calls the way the control kit does.
class ReportingWindow : public host::WindowObject {
 public:
  explicit ReportingWindow(host::Platform& platform) : platform_(platform) {}
  std::string TraceName() const override { return "<Control frmTest.fraSearch>"; }
  int32_t hWnd() override { return 7; }
  float Left() override { return Report("Left", {}, left_); }
  float Top() override { return Report("Top", {}, top_); }
  // Width and height are not reported, so reading them leaves no line in the log.
  float Width() override { return 100; }
  float Height() override { return 100; }
  void Move(float left, float top) override {
    // Reported before the position is stored, so if the platform throws, the window stays where it
    // was.
    platform_.ControlCall(CallRecord{
        "Control(frmTest.fraSearch)", "Move", {TraceNumber(left), TraceNumber(top)}, "", false});
    left_ = left;
    top_ = top;
  }
  void Move(float left, float top, float, float) override { Move(left, top); }
  float left_ = 1000;
  float top_ = 2000;

 private:
  float Report(const char* member, std::vector<std::string> args, float value) {
    platform_.ControlCall(CallRecord{"Control(frmTest.fraSearch)", member, std::move(args),
                                     TraceNumber(value), true});
    return value;
  }
  host::Platform& platform_;
};

TEST(AnchorControl, MovesByTheSizeChangeAlongTheFlaggedAxesAndStoresTheNewSize) {
  StandIn s = SmallCase();
  ReportingWindow frame(*s.platform);
  int32_t last_w = 9000;
  int32_t last_h = 6000;
  auto ui = s.host->UIServices();
  s.log->ClearLines();
  // Width grows by 500 and height by 300, but the width flag is 0, so only top moves, from 2000 to
  // 2300. Both last sizes are updated all the same; were last_w left at 9000, the next call would
  // see no width change and left would stay 1000.
  ui->AnchorControl(frame, 0, -1, 9500, 6300, last_w, last_h);  // height only
  EXPECT_EQ(frame.left_, 1000);
  EXPECT_EQ(frame.top_, 2300);
  EXPECT_EQ(last_w, 9500);
  EXPECT_EQ(last_h, 6300);
  // The changes are now -500 and -300, so left goes from 1000 to 500 and top from 2300 back to
  // 2000.
  ui->AnchorControl(frame, -1, -1, 9000, 6000, last_w, last_h);  // both, shrinking
  EXPECT_EQ(frame.left_, 500);
  EXPECT_EQ(frame.top_, 2000);
  // The calls the UI services make on the control come after the AnchorControl line that
  // started them, and the AnchorControl line shows the sizes it was given.
  EXPECT_THAT(s.log->lines(),
              ElementsAre("UIServices.AnchorControl(<Control frmTest.fraSearch>, 0, -1, 9500, "
                          "6300, 9000, 6000)",
                          "Control(frmTest.fraSearch).Left() -> 1000",
                          "Control(frmTest.fraSearch).Top() -> 2000",
                          "Control(frmTest.fraSearch).Move(1000, 2300)",
                          "UIServices.AnchorControl(<Control frmTest.fraSearch>, -1, -1, 9000, "
                          "6000, 9500, 6300)",
                          "Control(frmTest.fraSearch).Left() -> 1000",
                          "Control(frmTest.fraSearch).Top() -> 2300",
                          "Control(frmTest.fraSearch).Move(500, 2000)"));
}

TEST(TraceHelpers, InOrderCheckNamesTheMissingLine) {
  std::vector<std::string> trace = {"A.x()", "B.y(1)", "C.z() -> 2"};
  EXPECT_TRUE(test::LinesAppearInOrder(trace, {"A.x()", "C.z() -> 2"}));
  // Both lines are present, only reversed, so the message must speak of their order.
  auto wrong = test::LinesAppearInOrder(trace, {"C.z() -> 2", "A.x()"});
  EXPECT_FALSE(wrong);
  EXPECT_NE(std::string(wrong.message()).find("out of order"), std::string::npos);
  EXPECT_THAT(test::LinesWithPrefix(trace, "B."), ElementsAre("B.y(1)"));
  EXPECT_EQ(test::FindLine(trace, "C.z() -> 2"), 2);
}

}  // namespace
}  // namespace platefin
