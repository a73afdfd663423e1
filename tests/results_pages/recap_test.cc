// The recap page: its binding built from "RecapVariables", the case buttons and the case
// operations the page hands to the host, the customize dialog and the anchored button frame.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platefin/controls/grid.h"
#include "platefin/controls/standard.h"
#include "platefin/pages/results/frmPlaOutRecap.h"
#include "tests/results_pages/result_pages_fixture.h"

namespace platefin::test {
namespace {

// Name under which the component loads the page; it is also the first half of the control names in
// the trace lines.
constexpr char kPage[] = "frmPlaOutRecap";

// The control helpers look their control up by name through page_ on each call, so they work once
// Open or OpenOnCase has succeeded.
class RecapTest : public ResultPagesTest {
 protected:
  // Loads the recap page on the result case with `current` as the current case.
  void Open(int32_t current = 1) {
    // Starts from the shared case, whose RecapVariables hold three names in five rows, and changes
    // just the current case.
    CaseBuilder b = ResultCase();
    b.CurrentCase(current);
    Use(std::move(b));
    OpenOnCase();
  }
  // Loads the page from the case last handed to Use, so a test that alters the builder calls Use
  // first and then this. The page goes into a member because ASSERT_NE needs a function that
  // returns void.
  void OpenOnCase() {
    // The cast gives null both when the load produced no page and when the page is of another
    // class; the trace in the message shows how far the attach got.
    page_ = std::dynamic_pointer_cast<pages::frmPlaOutRecap>(Load(kPage));
    ASSERT_NE(page_, nullptr) << JoinLines(Trace());
  }

  controls::Grid& Grid() { return page_->Tree().Find<controls::Grid>("grdRecap"); }
  controls::Button& Select() { return page_->Tree().Find<controls::Button>("cmdSelect"); }
  controls::Button& Delete() { return page_->Tree().Find<controls::Button>("cmdDelete"); }
  controls::Button& Customize() { return page_->Tree().Find<controls::Button>("cmdCustomize"); }
  std::string Letter() { return page_->Tree().Find<controls::Label>("lblCaseLetter").caption(); }
  // Column numbers are case numbers here: column 3 stands for case 3.
  void UserSelectsColumn(int column) { Grid().UserAction("columnSelected", column); }

  std::shared_ptr<pages::frmPlaOutRecap> page_;
};

TEST_F(RecapTest, AttachBindsTheRecapVariablesAndMarksTheCurrentCase) {
  Open(/*current=*/2);
  EXPECT_EQ(Grid().binding(), "Strm_HeatLoad,Exch_CoreLength,Exch_Type");
  // The highlighted column and the letter both follow the current case: case 2 gives column 2 and
  // letter B.
  EXPECT_EQ(Grid().setting("highlightedcolumn"), "2");
  EXPECT_EQ(Letter(), "B");
  EXPECT_FALSE(Select().enabled());
  EXPECT_FALSE(Delete().enabled());
  EXPECT_TRUE(Customize().enabled());
  // 0 means that no other case has been picked yet, which goes with Select and Delete being
  // disabled.
  EXPECT_EQ(page_->selected_case(), 0);
  // "TubeType" is looked up before the page prepares itself; the binding is attached after.
  EXPECT_TRUE(LinesAppearInOrder(
      Trace(),
      {"GlobalVariables.Item(\"TubeType\") -> <Variable TubeType>",
       "InputVariables.Item(\"RecapVariables\") -> <Variable RecapVariables>",
       ControlLine(kPage, "grdRecap", "SetBinding(\"Strm_HeatLoad,Exch_CoreLength,Exch_Type\")"),
       ControlLine(kPage, "grdRecap", "SetHighlightedColumn(2)"),
       "UIServices.CaseLetter(2) -> \"B\"",
       ControlLine(kPage, "lblCaseLetter", "SetCaption(\"B\")"),
       ControlLine(kPage, "QELBinding1", "Attach(<HostApp>)")}));
}

TEST_F(RecapTest, BindingListHasNoBlanksAndNoTrailingCommaAndIsEmptyWithoutNames) {
  struct Case {
    std::vector<Variant> names;
    std::string binding;
  };
  // A long list: far more text than the page first makes room for.
  Case long_list;
  // Nine names of 24 characters and 31 of 25 make 991 characters; with the 39 commas the expected
  // binding is 1030 characters long.
  for (int i = 1; i <= 40; ++i) {
    const std::string name = "Strm_OutletTemperature_" + std::to_string(i);
    long_list.names.emplace_back(name);
    // The comma goes in front of every name but the first, so the expected text ends without one.
    long_list.binding += (i > 1 ? "," : "") + name;
  }
  const Case cases[] = {
      {{"A", "B", "C"}, "A,B,C"},
      {{"Exch_Type"}, "Exch_Type"},
      {{}, ""},
      long_list,
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binding);
    // SetUp resets the module state once per test, but this loop loads four pages within one test,
    // so each pass has to start it afresh.
    pages::ResetModuleState();
    CaseBuilder b = ResultCase();
    // The minimum of four rows leaves empty rows to skip in the short cases: one after A, B, C,
    // three after Exch_Type, and four when there are no names. The long list gets exactly 40 rows
    // and leaves none empty.
    const int32_t rows = std::max<int32_t>(4, static_cast<int32_t>(c.names.size()));
    b.InputVariable("RecapVariables", {.rows = rows}).Values(c.names);
    Use(std::move(b));
    OpenOnCase();
    EXPECT_EQ(Grid().binding(), c.binding);
  }
}

// Picking a column sets the target of the two buttons; the host is asked to switch when Select is
// clicked.
TEST_F(RecapTest, ColumnSelectionEnablesTheCaseButtonsOnlyForAnotherCase) {
  Open(/*current=*/1);
  UserSelectsColumn(3);
  EXPECT_TRUE(Select().enabled());
  EXPECT_TRUE(Delete().enabled());
  EXPECT_EQ(page_->selected_case(), 3);

  // The current case disables both but keeps the other case selected.
  UserSelectsColumn(1);
  EXPECT_FALSE(Select().enabled());
  EXPECT_FALSE(Delete().enabled());
  EXPECT_EQ(page_->selected_case(), 3);
}

TEST_F(RecapTest, SelectMakesTheHostSwitchCasesAndShowsTheNewLetter) {
  Open(/*current=*/1);
  UserSelectsColumn(2);
  // Drops the lines of the attach, so that what is matched below comes from the click alone.
  ClearTrace();
  Select().UserClicks();

  EXPECT_EQ(world_.host->current_case(), 2);
  // The picked case has become the current one, so both buttons go off, just as they do when the
  // user picks the current column.
  EXPECT_FALSE(Select().enabled());
  EXPECT_FALSE(Delete().enabled());
  EXPECT_EQ(Letter(), "B");
  EXPECT_TRUE(LinesAppearInOrder(
      Trace(),
      {"UIServices.SelectCase(2, <HostApp>) -> true",
       ControlLine(kPage, "cmdSelect", "SetEnabled(false)"),
       ControlLine(kPage, "cmdDelete", "SetEnabled(false)"), "UIServices.CaseLetter(2) -> \"B\"",
       ControlLine(kPage, "lblCaseLetter", "SetCaption(\"B\")")}));
  // The highlighted column stays where attach put it.
  EXPECT_EQ(Grid().setting("highlightedcolumn"), "1");
}

TEST_F(RecapTest, RefusedSelectChangesNothing) {
  CaseBuilder b = ResultCase();
  // Queues the host's refusal before the page loads; the click on Select is what uses it up.
  b.SelectCaseAnswer(false);
  Use(std::move(b));
  OpenOnCase();
  UserSelectsColumn(3);
  ClearTrace();
  Select().UserClicks();

  EXPECT_EQ(world_.host->current_case(), 1);
  EXPECT_TRUE(Select().enabled());
  EXPECT_TRUE(Delete().enabled());
  EXPECT_EQ(Letter(), "A");
  EXPECT_EQ(page_->selected_case(), 3);
  const std::vector<std::string> refused = {"Host.UIServices() -> <UIServices>",
                                            "UIServices.SelectCase(3, <HostApp>) -> false"};
  // The whole trace is compared, not an ordered selection of lines: even a SetEnabled or
  // SetCaption that repeats the present value would fail here.
  EXPECT_EQ(Trace(), refused);
}

// For case 3 the page writes "1" into item 3 of RecapCaseAttr and removes grid column 3, after
// switching both buttons off. selected_case stays 3, so it is the disabled state that stops a
// second click from acting on the deleted case.
TEST_F(RecapTest, DeleteDropsTheColumnAndMarksTheCaseWithoutAsking) {
  Open(/*current=*/1);
  UserSelectsColumn(3);
  ClearTrace();
  Delete().UserClicks();

  EXPECT_TRUE(LinesAppearInOrder(Trace(), {ControlLine(kPage, "cmdDelete", "SetEnabled(false)"),
                                           ControlLine(kPage, "cmdSelect", "SetEnabled(false)"),
                                           ControlLine(kPage, "grdRecap", "DeleteColumn(3)"),
                                           "Variable(RecapCaseAttr).SetItemText(3, \"1\")"}));
  EXPECT_EQ(world_.host->global("RecapCaseAttr").item(3).ToText(), "1");
  EXPECT_FALSE(Select().enabled());
  EXPECT_FALSE(Delete().enabled());
  EXPECT_EQ(page_->selected_case(), 3);
  // No message box was recorded, so the delete went ahead without a confirmation.
  EXPECT_TRUE(world_.platform->message_boxes().empty());
  // The other cases keep their attribute.
  EXPECT_TRUE(world_.host->global("RecapCaseAttr").item(2).IsEmptyText());
}

TEST_F(RecapTest, DisabledCaseButtonsCannotBeClicked) {
  Open();
  // UserClicks throws on a disabled button instead of ignoring the click, and the host keeps its
  // case.
  EXPECT_THROW(Select().UserClicks(), Error);
  EXPECT_THROW(Delete().UserClicks(), Error);
  EXPECT_EQ(world_.host->current_case(), 1);
}

TEST_F(RecapTest, AcceptedCustomizeRebindsTheGridToTheChosenVariables) {
  Open();
  // Result 1 accepts the dialog; the cancel test uses 2. Setting the script after the load is
  // early enough, because the page creates the dialog on the click.
  world_.platform->set_recap_dialog_script(
      {.result = 1, .chosen = std::vector<std::string>{"Exch_CoreWidth", "Calc_Mode"}});
  // Taken after the attach, so the check below counts just the refresh caused by the dialog.
  const int refreshes = Grid().refresh_count();
  ClearTrace();
  Customize().UserClicks();

  EXPECT_EQ(Grid().binding(), "Exch_CoreWidth,Calc_Mode");
  EXPECT_EQ(Grid().refresh_count(), refreshes + 1);
  ASSERT_EQ(world_.platform->recap_dialogs().size(), 1u);
  EXPECT_TRUE(world_.platform->recap_dialogs()[0]->shown());
  // Released by the page: only the platform's record of it is left.
  EXPECT_EQ(world_.platform->recap_dialogs()[0].use_count(), 1);
  // The Show line carries the bare name, so the brackets are cut off below: for "<Dlg>", of size
  // 5, substr(1, 3) gives "Dlg".
  const std::string dialog = world_.platform->recap_dialogs()[0]->TraceName();  // "<Name>"
  EXPECT_TRUE(LinesAppearInOrder(
      Trace(), {"Platform.CreateRecapVariablesDialog() -> " + dialog,
                dialog.substr(1, dialog.size() - 2) + ".Show(<HostApp>, <Variable RecapVariables>)",
                ControlLine(kPage, "grdRecap", "SetBinding(\"Exch_CoreWidth,Calc_Mode\")"),
                ControlLine(kPage, "grdRecap", "Refresh()")}));
}

TEST_F(RecapTest, CancelledCustomizeLeavesTheGridUntouched) {
  Open();
  // A chosen name is scripted along with the cancel, so a page that went by the names and not by
  // the result would be caught.
  world_.platform->set_recap_dialog_script(
      {.result = 2, .chosen = std::vector<std::string>{"Exch_CoreWidth"}});
  const int refreshes = Grid().refresh_count();
  ClearTrace();
  Customize().UserClicks();

  EXPECT_EQ(Grid().binding(), "Strm_HeatLoad,Exch_CoreLength,Exch_Type");
  EXPECT_EQ(Grid().refresh_count(), refreshes);
  // With an empty call the prefix fits every call on the grid, so this rules out more than a new
  // binding or a refresh.
  EXPECT_TRUE(LinesWithPrefix(Trace(), ControlLine(kPage, "grdRecap", "")).empty())
      << JoinLines(Trace());
  ASSERT_EQ(world_.platform->recap_dialogs().size(), 1u);
  EXPECT_EQ(world_.platform->recap_dialogs()[0].use_count(), 1);
}

TEST_F(RecapTest, ResizeAnchorsTheButtonFrameFromTheLastSize) {
  Open();
  ClearTrace();
  float w = 8000;
  float h = 6000;
  // The first resize is measured against 6945 by 4245, the size held since attach. The growth of
  // 1055 and 1755 puts the frame at left 3155 and top 5340.
  page_->Resize(w, h);
  EXPECT_TRUE(LinesAppearInOrder(
      Trace(), {ControlLine(kPage, "grdRecap", "FitToPage(8000, 6000)"),
                "UIServices.AnchorControl(<Control frmPlaOutRecap.frmCmd>, -1, -1, 8000, 6000, "
                "6945, 4245)"}));
  EXPECT_EQ(page_->last_width(), 8000);
  EXPECT_EQ(page_->last_height(), 6000);
  // The stand-in moves the frame by the size change.
  const controls::Place frame = page_->Tree().Find<controls::Frame>("frmCmd").place();
  EXPECT_EQ(frame.left, 2100 + (8000 - 6945));
  EXPECT_EQ(frame.top, 3585 + (6000 - 4245));

  // The next resize starts from the stored pair; sizes go to whole twips, halves to even.
  ClearTrace();
  // Both halves are exact in a float, so they are true ties: 9000.5 goes down to the even 9000 and
  // 7001.5 up to the even 7002.
  w = 9000.5F;
  h = 7001.5F;
  page_->Resize(w, h);
  EXPECT_THAT(LinesWithPrefix(Trace(), "UIServices.AnchorControl"),
              ::testing::ElementsAre("UIServices.AnchorControl(<Control frmPlaOutRecap.frmCmd>, "
                                     "-1, -1, 9000, 7002, 8000, 6000)"));
  EXPECT_EQ(page_->last_width(), 9000);
  EXPECT_EQ(page_->last_height(), 7002);
}

TEST_F(RecapTest, ResizeBelowTheAttachSizeAnchorsWithTheAttachSize) {
  Open();
  ClearTrace();
  float w = 10;
  float h = 10;
  // New and last size reach the host as the same pair, so the size change is zero and the frame
  // has no reason to move.
  page_->Resize(w, h);
  EXPECT_THAT(LinesWithPrefix(Trace(), "UIServices.AnchorControl"),
              ::testing::ElementsAre("UIServices.AnchorControl(<Control frmPlaOutRecap.frmCmd>, "
                                     "-1, -1, 6945, 4245, 6945, 4245)"));
}

TEST_F(RecapTest, AttachWithoutTheRecapVariablesGivesNoPage) {
  CaseBuilder b;
  // Both global variables are present, so their lookups are not what fails; the absent input
  // variable is.
  b.GlobalVariable("TubeType").GlobalVariable("RecapCaseAttr", {.rows = 3});
  Use(std::move(b));
  // The failed attach shows up as a null page rather than an exception, and the mouse pointer is
  // back to its default.
  EXPECT_EQ(Load(kPage), nullptr);
  EXPECT_EQ(world_.platform->mouse_pointer(), host::kDefaultPointer);
}

TEST_F(RecapTest, FailedSelectEndsTheHandlerAndKeepsWhatItChanged) {
  Open();
  // Picks case 2 before the call count is reset, so the calls made by this step do not shift the
  // count.
  UserSelectsColumn(2);
  // The host fails on the letter of the new case: the buttons were already disabled.
  world_.log->ResetCount();
  world_.log->FailCall(5);  // UIServices, SelectCase, Enabled, Enabled, UIServices ...
  ClearTrace();
  EXPECT_THROW(Select().UserClicks(), Error);
  // Ends the planned failure before the checks read the state.
  world_.log->FailCall(0);
  // Nothing is rolled back: the host stays on case 2 while the label still shows the letter of
  // case 1.
  EXPECT_EQ(world_.host->current_case(), 2);
  EXPECT_FALSE(Select().enabled());
  EXPECT_EQ(Letter(), "A");
}

}  // namespace
}  // namespace platefin::test
