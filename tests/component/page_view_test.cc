// The public page view: what a host that draws pages itself reads of a page and does to it,
// through CPlateFin and view::Page only.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platefin/component/CPlateFin.h"
#include "platefin/host/errors.h"
#include "platefin/host/memory/standin.h"
#include "platefin/pages/common/platform_install.h"
#include "platefin/view/page.h"

namespace platefin::view {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Ids carry the index in brackets for a control of an array, as in "QELEdit1(0)", and are the bare
// name otherwise, as in "QELBinding1". A missing id throws, which fails the test instead of
// dereferencing end(). The result refers into `view`, so it must not outlive it.
const ControlView& Find(const PageView& view, const std::string& id) {
  auto it = std::find_if(view.controls.begin(), view.controls.end(),
                         [&](const ControlView& c) { return c.id == id; });
  if (it == view.controls.end()) throw std::runtime_error("no control " + id);
  return *it;
}

// Opens the general page of the sample case for each test, so bound controls have host variables
// to show.
class PageViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset also drops the installed platform, so it has to come before InstallPlatform;
    // LoadForm gives no page without one.
    pages::ResetModuleState();
    pages::InstallPlatform(world_.platform);
    page_ = component_.LoadForm("frmPlaGeneral", world_.host, 200);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use page_ without
    // checking it.
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override {
    // As a member, page_ would otherwise live until the fixture is destroyed, which is after the
    // module state is reset.
    page_.reset();
    pages::ResetModuleState();
  }

  memory::StandIn world_ =
      memory::StandIn::FromFile(std::string(PLATEFIN_SOURCE_DIR) + "/examples/cases/sample.json");
  component::CPlateFin component_;
  std::shared_ptr<Page> page_;
};

TEST_F(PageViewTest, ShowsTabsKindsPlacesAndBoundValues) {
  const PageView view = page_->View();
  EXPECT_EQ(view.page, "frmPlaGeneral");
  EXPECT_EQ(view.tab_control, "tabPlaGeneral");
  EXPECT_EQ(view.current_tab, 0);
  // Fatal, because the next line indexes the first tab.
  ASSERT_GE(view.tabs.size(), 3U);
  EXPECT_TRUE(view.tabs[0].current);

  const ControlView& edit = Find(view, "QELEdit1(0)");
  EXPECT_EQ(edit.kind, ControlKind::kField);
  EXPECT_EQ(edit.kit_class, "QELEdit");
  EXPECT_EQ(edit.variable, "Exch_NumParallel");
  EXPECT_EQ(edit.text, world_.host->scalar("Exch_NumParallel").value().ToText());
  EXPECT_TRUE(edit.shown);
  EXPECT_THAT(edit.actions, ElementsAre(ActionKind::kEnter));

  // A control of a tab not shown keeps its designed place, never the hidden-tab shift.
  const ControlView& grid = Find(view, "QELSpread1(1)");
  EXPECT_EQ(grid.kind, ControlKind::kGrid);
  EXPECT_FALSE(grid.shown);
  // The page itself moves controls of hidden tabs left by 75000, so a view that passed on the live
  // place would give 120 - 75000 = -74880 here.
  EXPECT_FLOAT_EQ(grid.place.left, 120);
  EXPECT_THAT(grid.bound_names, ElementsAre("Exch_LayerPattern"));
  ASSERT_EQ(grid.values.size(), 1U);
  EXPECT_FALSE(grid.values[0].empty());

  // The binding control is no drawing's business.
  const ControlView& binding = Find(view, "QELBinding1");
  EXPECT_EQ(binding.kind, ControlKind::kOther);
  EXPECT_FALSE(binding.shown);
  EXPECT_TRUE(binding.actions.empty());
}

TEST_F(PageViewTest, PlacesAControlInFramesWithinFrames) {
  // On the component page an option sits in a frame that sits in a frame: both places count.
  auto comp = component_.LoadForm("frmAplComp1", world_.host, 200);
  ASSERT_NE(comp, nullptr);
  const PageView view = comp->View({.values = false});
  const ControlView& option = Find(view, "TolvaSelectionOption1");
  EXPECT_EQ(option.kind, ControlKind::kOption);
  EXPECT_EQ(option.frame, "TolvaSelection");
  // The option's own left and those of its two frames add up to 360; the tops below add up to
  // 1080.
  EXPECT_FLOAT_EQ(option.place.left, 120 + 120 + 120);
  EXPECT_FLOAT_EQ(option.place.top, 480 + 240 + 360);
  EXPECT_TRUE(option.checked);
  comp->CloseForm();
}

TEST_F(PageViewTest, ReadsTheHostOnlyWhenAskedForValues) {
  // Recording starts only after SetUp has loaded the page, so any line in the log comes from the
  // View call below.
  world_.log->SetRecording(true);
  const PageView view = page_->View({.values = false});
  EXPECT_TRUE(world_.log->lines().empty());
  EXPECT_EQ(Find(view, "QELEdit1(0)").text, "");
  EXPECT_TRUE(Find(view, "QELSpread1(1)").values.empty());
}

TEST_F(PageViewTest, ActionsReachTheHostAndThePage) {
  // The index picks the member of a control array; -1 stands for a control that has none, like the
  // tab control below.
  page_->Act("QELEdit1", 0, UserAction::Enter(Variant(3)));
  EXPECT_EQ(world_.host->scalar("Exch_NumParallel").value().ToInt32(), 3);
  // The temporary view lives to the end of the full expression, long enough for Find's reference
  // into it.
  EXPECT_EQ(Find(page_->View(), "QELEdit1(0)").text, "3");

  page_->Act("tabPlaGeneral", -1, UserAction::ClickTab(1));
  // `view` is a snapshot, so it is taken after the click to see the new tab.
  const PageView view = page_->View();
  EXPECT_EQ(view.current_tab, 1);
  EXPECT_TRUE(Find(view, "QELSpread1(1)").shown);
  EXPECT_FALSE(Find(view, "QELEdit1(0)").shown);
}

TEST_F(PageViewTest, RefusesWhatThePageCannotDo) {
  struct Case {
    const char* name;
    int index;
    UserAction action;
    ErrorCode code;
    const char* says;
  };
  // In turn: a control the page lacks, an action the field does not list (it offers only enter),
  // and a control that offers no action at all.
  const Case cases[] = {
      {"QELEdit9", 0, UserAction::Enter(Variant(1)), ErrorCode::kNotFound, "QELEdit9(0)"},
      {"QELEdit1", 0, UserAction::Select(1), ErrorCode::kInvalidArgument, "\"select\""},
      {"QELBinding1", -1, UserAction::Click(), ErrorCode::kInvalidArgument, "QELBinding"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      page_->Act(c.name, c.index, c.action);
      // Non-fatal and does not throw, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), c.code);
      EXPECT_THAT(e.what(), HasSubstr(c.says));
    }
  }
  // Nothing was written: the refused action on the field left the host alone.
  EXPECT_EQ(world_.host->scalar("Exch_NumParallel").value().ToInt32(), 1);

  page_->CloseForm();
  EXPECT_TRUE(page_->IsClosed());
  // The name stays readable on a closed page, while View throws.
  EXPECT_EQ(page_->PageName(), "frmPlaGeneral");
  try {
    page_->View();
    ADD_FAILURE() << "View after CloseForm";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kPageClosed);
  }
}

TEST_F(PageViewTest, CallsMembersByName) {
  // The width is above the attach-time size and is kept; the height of 100 is below it and is
  // raised to OrgHeight.
  std::vector<Variant> values = {Variant(12000.0), Variant(100.0)};
  page_->CallByName("Resize", values, nullptr);
  EXPECT_FLOAT_EQ(page_->Control()->Width(), 12000);
  EXPECT_FLOAT_EQ(page_->Control()->Height(), static_cast<float>(page_->OrgHeight()));

  std::vector<Variant> none;
  try {
    page_->CallByName("NoSuchMember", none, nullptr);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kMemberNotFound);
  }
}

}  // namespace
}  // namespace platefin::view
