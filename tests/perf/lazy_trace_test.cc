// Calls nobody records cost no text, and what the stand-in keeps stays bounded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platefin/component/CPlateFin.h"
#include "platefin/controls/control.h"
#include "platefin/controls/grid.h"
#include "platefin/controls/tab_control.h"
#include "platefin/host/errors.h"
#include "platefin/host/memory/standin.h"
#include "platefin/pages/common/module_state.h"

namespace platefin {
namespace {

using memory::StandIn;

// An object that counts how often its trace name is asked for.
class CountingObject : public host::HostObject {
 public:
  std::string TraceName() const override {
    ++asked;
    return "<Counting>";
  }
  // Mutable because TraceName is const. The tests read it through the same shared pointer they
  // hand to the host, so it totals the requests made by all calls so far.
  mutable int asked = 0;
};

// One object goes through three calls that differ only in how the log treats them: unrecorded,
// failing, recorded. The running count of 0, 1 and 2 ties each formatting to its cause.
TEST(LazyTrace, AnArgumentIsFormattedOnlyForARecordedLineOrTheMessageOfAFailure) {
  StandIn s = StandIn::Empty();
  auto object = std::make_shared<CountingObject>();

  s.host->SetPropertiesObject(1, object);
  EXPECT_EQ(object->asked, 0) << "formatted a call nobody records";
  EXPECT_EQ(s.log->call_count(), 1) << "calls are counted all the same";

  // One call has already been counted, so the next one is number 2 and fails. Recording is still
  // off, which leaves the error message as the sole reason to format the argument.
  s.log->FailCall(2);
  try {
    s.host->SetPropertiesObject(1, object);
    FAIL() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kHostFailure);
    EXPECT_THAT(e.what(), ::testing::HasSubstr("Host.SetPropertiesObject(1, <Counting>)"));
  }
  EXPECT_EQ(object->asked, 1);

  s.log->SetRecording(true);
  s.host->SetPropertiesObject(2, object);
  EXPECT_EQ(object->asked, 2);
  EXPECT_EQ(s.log->lines().back(), "Host.SetPropertiesObject(2, <Counting>)");
}

// The result takes the same two steps as the argument above: read once with recording off, once
// with it on.
TEST(LazyTrace, AResultIsFormattedOnlyForARecordedLine) {
  StandIn s = StandIn::Empty();
  auto object = std::make_shared<CountingObject>();
  s.host->set_properties_object(1, object);
  EXPECT_EQ(s.host->PropertiesObject(1), object);
  EXPECT_EQ(object->asked, 0);
  s.log->SetRecording(true);
  // The returned object is dropped on purpose; the call is made for the line it leaves in the log.
  s.host->PropertiesObject(1);
  EXPECT_EQ(object->asked, 1);
  EXPECT_EQ(s.log->lines().back(), "Host.PropertiesObject(1) -> <Counting>");
}

// A platform that sees every control call and asks for its record only when told to.
class CountingPlatform : public memory::ScriptedPlatform {
 public:
  using host::Platform::ControlCall;
  using memory::ScriptedPlatform::ScriptedPlatform;
  // The call arrives as an unformatted record, and Record() is what turns it into text. Counting
  // comes first and needs no text, so a test can tell a call that was seen from one that was
  // spelled out.
  void ControlCall(const LazyCallRecord& call) override {
    ++calls;
    if (want_text) lines.push_back(call.Record().Line());
  }
  int calls = 0;
  bool want_text = false;
  std::vector<std::string> lines;
};

// clang-format off
constexpr controls::ControlDef kGridOnly[] = {
  {.name = "grdA", .kind = controls::kind::kResultGrid, .settings = {{"binding", "A,B"}}},
};
// clang-format on
constexpr controls::FormDef kGridForm = {
    .page = "frmT", .tab_name = "tabT", .tab_count = 1, .tabs = {"Tab 0"}, .controls = kGridOnly};

TEST(LazyTrace, ControlCallsShowTheirArgumentsAsTheTraceDoes) {
  StandIn s = StandIn::Empty();
  CountingPlatform platform(s.log);
  controls::ControlTree tree(kGridForm, &platform, 10);
  auto& grid = tree.Find<controls::Grid>("grdA");
  auto& tab = tree.tab_control();

  // The platform does not want text yet, so this call must raise the count and leave the lines
  // empty. It also leaves out the third argument, which the later call gives as -2.
  grid.FitToPage(12000.5F, 9000);
  EXPECT_EQ(platform.calls, 1);
  EXPECT_TRUE(platform.lines.empty());

  platform.want_text = true;
  grid.FitToPage(12000.5F, 9000, -2);
  grid.RefreshCell(3, "Say \"hi\"");
  grid.Binding();
  tab.SetTabVisible(0, false);
  tab.Tabs();
  // The handle is not a number the test can fix in advance, so the expected line is built from
  // window_handle(). The 1 shown for Tabs() is the form's tab_count.
  grid.hWnd();
  EXPECT_THAT(platform.lines,
              ::testing::ElementsAre(
                  "Control(frmT.grdA).FitToPage(12000.5, 9000, -2)",
                  "Control(frmT.grdA).RefreshCell(3, \"Say \\\"hi\\\"\")",
                  "Control(frmT.grdA).Binding() -> \"A,B\"",
                  "Control(frmT.tabT).SetTabVisible(0, false)", "Control(frmT.tabT).Tabs() -> 1",
                  "Control(frmT.grdA).hWnd() -> " + std::to_string(grid.window_handle())));
}

// Each kind of argument reads as the formatting helpers the kit used before made it.
TEST(LazyTrace, CallArgumentsFormatAsTheTraceHelpers) {
  // Pairs an argument with the text expected of it. The named values and the counted object are
  // declared before the table, so they are still alive when the loop formats the last case,
  // whichever way CallArg holds them.
  struct Case {
    controls::CallArg arg;
    std::string text;
  };
  const Variant empty;
  const Variant number(2.5);
  const Variant text("x");
  const std::string owned = "owned \"q\"";
  auto object = std::make_shared<CountingObject>();
  const Case cases[] = {
      {true, TraceBool(true)},
      {false, TraceBool(false)},
      {int16_t{-3}, std::to_string(-3)},
      {size_t{40}, std::to_string(size_t{40})},
      {int32_t{2147483647}, std::to_string(2147483647)},
      {0.1F, controls::TraceTwips(0.1F)},
      {-75000.0F, controls::TraceTwips(-75000.0F)},
      {"a\\b", TraceText("a\\b")},
      {owned, TraceText(owned)},
      {std::string_view(""), TraceText("")},
      {empty, TraceValue(empty)},
      {number, TraceValue(number)},
      {text, TraceValue(text)},
      {controls::CallArg::Object(nullptr), "Nothing"},
      {controls::CallArg::Object(object.get()), "<Counting>"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.arg.Format(), c.text);
}

// Growing a binding in place reports what reading it and setting it report, and any of the
// three calls failing (Binding, the host call giving the tail, SetBinding) leaves it as it was.
TEST(GrowingBinding, ReportsReadAndSetAndLeavesTheBindingAsItWasOnAnyFailure) {
  StandIn s = StandIn::Empty();
  controls::ControlTree tree(kGridForm, s.platform.get(), 10);
  auto& grid = tree.Find<controls::Grid>("grdA");
  // The tail goes through the log's Call, so it is counted and can be made to fail like any other
  // boundary call. That makes it the second of the three calls in ExtendBinding.
  auto tail = [&] { return s.log->Call("Host", "Name", {}, [] { return std::string("C"); }); };
  s.log->SetRecording(true);
  grid.ExtendBinding(',', tail);
  EXPECT_EQ(grid.binding(), "A,B,C");
  EXPECT_THAT(s.log->lines(), ::testing::ElementsAre("Control(frmT.grdA).Binding() -> \"A,B\"",
                                                     "Host.Name() -> \"C\"",
                                                     "Control(frmT.grdA).SetBinding(\"A,B,C\")"));

  // 1 fails the Binding read, 2 the tail and 3 SetBinding. Each is tried on a grid that still has
  // the layout's binding and on one already written to, which gives six runs.
  for (int failing = 1; failing <= 3; ++failing) {
    for (const bool set_before : {false, true}) {
      // A new tree for each run starts from the layout's "A,B" again, so an extension made in an
      // earlier run cannot hide a fault in this one.
      controls::ControlTree fresh(kGridForm, s.platform.get(), 10);
      auto& g = fresh.Find<controls::Grid>("grdA");
      if (set_before) g.SetBinding("X");
      const std::string before = g.binding();
      // The binding's text alone would not show a setting entry added before the failure, so the
      // number of settings is compared too.
      const size_t shown = g.settings().size();
      // Must follow the setup: SetBinding("X") is a counted call itself, and without the reset the
      // failing number would no longer point at ExtendBinding's own calls.
      s.log->ResetCount();
      s.log->FailCall(failing);
      EXPECT_THROW(g.ExtendBinding(',', tail), Error) << failing;
      // Disarms the failure so that the retry below can succeed. The retry shows the grid is still
      // usable: "X" becomes "X,C", and "A,B" becomes "A,B,C".
      s.log->FailCall(0);
      EXPECT_EQ(g.binding(), before) << failing;
      EXPECT_EQ(g.settings().size(), shown) << failing;
      g.ExtendBinding(',', tail);
      EXPECT_EQ(g.binding(), before + ",C") << failing;
    }
  }
}

TEST(StandInRecords, StayBoundedOverManyOpensAndKeepTheLatest) {
  StandIn s = StandIn::FromFile(std::string(PLATEFIN_SOURCE_DIR) + "/examples/cases/sample.json");
  pages::ResetModuleState();
  pages::InstallPlatform(s.platform);
  component::CPlateFin component;
  // Three times the limit, so even a single entry per open would pass the bound of twice the limit
  // if nothing were ever dropped.
  const int opens = 3 * static_cast<int>(memory::kRecordLimit);
  for (int i = 0; i < opens; ++i) {
    auto page = component.LoadForm("frmPlaOutDiagnostics", s.host, 200);
    ASSERT_NE(page, nullptr);
    page->CloseForm();
  }
  const auto& ui = s.host->ui();
  EXPECT_LE(ui.reparent_calls().size(), 2 * memory::kRecordLimit);
  // The lower bound catches trimming that throws away too much, such as emptying the whole record.
  EXPECT_GE(ui.reparent_calls().size(), memory::kRecordLimit);
  EXPECT_LE(s.platform->pointer_history().size(), 2 * memory::kRecordLimit);
  // The latest are kept: the last open put the tab control into the host and back.
  const auto [child, parent] = ui.reparent_calls().back();
  EXPECT_EQ(ui.parent_of(child), parent);
  // 200 is the window the page was loaded into, so after the close the tab control must have some
  // other parent.
  EXPECT_NE(parent, 200);
  EXPECT_EQ(s.platform->pointer_history().back(), host::kDefaultPointer);
  pages::ResetModuleState();
}

TEST(StandInRecords, RecentKeepsTheLatestEntriesInOrder) {
  std::vector<int> record;
  for (int i = 0; i < 5000; ++i) memory::Recent(record).push_back(i);
  ASSERT_GE(record.size(), memory::kRecordLimit);
  ASSERT_LE(record.size(), 2 * memory::kRecordLimit);
  for (size_t i = 0; i < record.size(); ++i) {
    // The kept entries must be an unbroken tail of 0 to 4999. With 1500 kept, for example,
    // record[0] is 5000 - 1500 + 0 = 3500 and the last is 4999.
    EXPECT_EQ(record[i], 5000 - static_cast<int>(record.size()) + static_cast<int>(i));
  }
}

}  // namespace
}  // namespace platefin
