#include <gtest/gtest.h>

#include "platefin/controls/bound_field.h"
#include "platefin/controls/grid.h"
#include "platefin/controls/standard.h"
#include "platefin/controls/tab_control.h"

namespace platefin::controls {
namespace {

namespace k = kind;

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "Edit",   .index = 0, .kind = k::kEdit,   .tab = 0, .left = 240, .top = 600, .width = 100, .height = 30},
  {.name = "Edit",   .index = 1, .kind = k::kEdit,   .tab = 1, .left = 300, .top = 700, .width = 100, .height = 30},
  {.name = "fraA",               .kind = k::kFrame,  .tab = 1, .left = 50,  .top = 50,  .width = 900, .height = 900},
  {.name = "Inside",             .kind = k::kLabel,  .tab = 1, .frame = "fraA", .left = 10, .top = 20, .width = 50, .height = 20},
  {.name = "Combo1",             .kind = k::kCombo,  .tab = 0, .left = 10,  .top = 10,  .width = 100, .height = 30, .caption = "stored"},
  {.name = "Spread",             .kind = k::kSpread, .tab = 2, .left = 120, .top = 600, .width = 2000, .height = 1000, .settings = {{"binding", "A,B"}, {"heading", "Layer A, Layer B"}}},
  {.name = "OnForm",             .kind = k::kBinding, .tab = -1},
};
// clang-format on

constexpr FormDef kForm = {.page = "frmTest",
                           .tab_name = "tabTest",
                           .tab_width = 5000,
                           .tab_height = 4000,
                           .tab_count = 3,
                           .tabs = {"Tab 0", "Tab 1", "Tab 2"},
                           .controls = kControls};

class ControlKitTest : public ::testing::Test {
 protected:
  ControlTree tree_{kForm, nullptr, 100};
};

TEST_F(ControlKitTest, ControlsOfHiddenTabsStandShiftedAndComeBackWhenShown) {
  auto left = [&](std::string_view name, int index = -1) {
    return tree_.Lookup(name, index)->place().left;
  };
  TabControl& tab = tree_.tab_control();
  struct Step {
    int shown;
    float edit0, edit1, frame, inside, spread, on_form;
  };
  const Step steps[] = {
      {0, 240, 300 - 75000, 50 - 75000, 10, 120 - 75000, 0},
      {1, 240 - 75000, 300, 50, 10, 120 - 75000, 0},
      {2, 240 - 75000, 300 - 75000, 50 - 75000, 10, 120, 0},
      {0, 240, 300 - 75000, 50 - 75000, 10, 120 - 75000, 0},
  };
  for (const Step& s : steps) {
    tab.SetTab(s.shown);
    SCOPED_TRACE(s.shown);
    EXPECT_EQ(left("Edit", 0), s.edit0);
    EXPECT_EQ(left("Edit", 1), s.edit1);
    EXPECT_EQ(left("fraA"), s.frame);
    EXPECT_EQ(left("Inside"), s.inside);  // moves with its frame
    EXPECT_EQ(left("Spread"), s.spread);
    EXPECT_EQ(left("OnForm"), s.on_form);
    EXPECT_EQ(tree_.Lookup("Edit", 1)->design_place().left, 300);
  }
}

TEST_F(ControlKitTest, SelectingAnotherTabRaisesClickOnce) {
  TabControl& tab = tree_.tab_control();
  int clicks = 0;
  tab.OnClick = [&] { ++clicks; };
  tab.UserClicksTab(2);
  tab.SetTab(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(tab.current_tab(), 2);
  EXPECT_THROW(tab.SetTab(3), Error);
  EXPECT_EQ(tab.current_tab(), 2);
}

TEST_F(ControlKitTest, ComboRejectsIndexOutsideTheListAndKeepsSelection) {
  auto& combo = tree_.Find<ComboList>("Combo1");
  EXPECT_EQ(combo.Text(), "stored");
  int clicks = 0;
  combo.OnClick = [&] { ++clicks; };
  combo.Clear();
  combo.AddItem("Fin 1");
  combo.AddItem("Fin 2");
  combo.SetListIndex(1);
  EXPECT_EQ(combo.Text(), "Fin 2");
  for (int bad : {2, -2}) {
    try {
      combo.SetListIndex(bad);
      ADD_FAILURE() << bad;
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), ErrorCode::kInvalidArgument);
    }
  }
  EXPECT_EQ(combo.list_index(), 1);
  combo.SetListIndex(-1);
  EXPECT_EQ(combo.Text(), "");
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlKitTest, LookupIsByNameAndArrayIndex) {
  EXPECT_NE(tree_.Lookup("Edit", 0), tree_.Lookup("Edit", 1));
  EXPECT_EQ(tree_.Lookup("Edit"), nullptr);
  EXPECT_EQ(tree_.Lookup("tabTest"), &tree_.tab_control());
  EXPECT_THROW(tree_.Find<Grid>("Edit", 0), Error);  // wrong kind
  EXPECT_THROW(tree_.Find<Grid>("Nope"), Error);
  EXPECT_EQ(tree_.Lookup("Edit", 1)->ArrayName(), "Edit(1)");
}

TEST_F(ControlKitTest, GridKeepsStoredTextsAndNeverShrinksBelowDesign) {
  auto& grid = tree_.Find<Grid>("Spread");
  EXPECT_EQ(grid.Binding(), "A,B");
  EXPECT_EQ(grid.Headings(), (std::vector<std::string>{"Layer A", " Layer B"}));
  grid.FitToPage(100, 100);
  EXPECT_EQ(grid.design_place().width, 2000);
  EXPECT_EQ(grid.design_place().height, 1000);
  grid.FitToPage(9000, 9000);
  EXPECT_GT(grid.design_place().width, 2000);
  EXPECT_GT(grid.design_place().height, 1000);
}

TEST(ControlTreeTest, DuplicateRowsAndUnknownKindsFailLoudly) {
  static constexpr ControlDef kTwice[] = {{.name = "A", .kind = k::kLabel},
                                          {.name = "A", .kind = k::kLabel}};
  static constexpr ControlDef kUnknown[] = {{.name = "A", .kind = "Gizmo"}};
  FormDef form = kForm;
  form.controls = kTwice;
  EXPECT_THROW(ControlTree(form, nullptr, 1), Error);
  form.controls = kUnknown;
  EXPECT_THROW(ControlTree(form, nullptr, 1), Error);
}

}  // namespace
}  // namespace platefin::controls
