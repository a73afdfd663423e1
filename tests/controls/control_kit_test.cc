#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platefin/controls/bound_field.h"
#include "platefin/controls/grid.h"
#include "platefin/controls/plots.h"
#include "platefin/controls/standard.h"
#include "platefin/controls/tab_control.h"
#include "platefin/host/memory/standin.h"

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

// Short lists keep their entries inside the list and longer ones on the heap: every length,
// cleared and filled again (shorter, then longer), keeps its entries in order and selectable.
TEST_F(ControlKitTest, ListsOfAnyLengthKeepTheirEntriesThroughClearsAndRefills) {
  auto& combo = tree_.Find<ComboList>("Combo1");
  for (const int count : {0, 1, 4, 5, 9, 3, 12, 0, 6}) {
    SCOPED_TRACE(count);
    combo.Clear();
    EXPECT_EQ(combo.Text(), "");  // a cleared list has no entry selected, not the one before
    std::vector<std::string> expected;
    for (int n = 1; n <= count; ++n) {
      // Long texts too, which do not fit a text's own small room.
      std::string entry =
          (n % 2 == 0 ? "A list entry long enough for the heap " : "Fin ") + std::to_string(n);
      expected.push_back(entry);
      if (n % 3 == 0) {
        combo.AddItem(std::move(entry));
      } else {
        combo.AddItem(entry);
      }
    }
    EXPECT_EQ(std::vector<std::string>(combo.items().begin(), combo.items().end()), expected);
    EXPECT_EQ(combo.ListCount(), count);
    if (count > 0) {
      combo.SetListIndex(count - 1);
      EXPECT_EQ(combo.Text(), expected.back());
    }
  }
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

TEST_F(ControlKitTest, AControlOfABaseClassIsFoundAndOneOfAnotherIsNot) {
  Control* spread = tree_.Lookup("Spread");
  EXPECT_EQ(&tree_.Find<Control>("Spread"), spread);
  EXPECT_EQ(ControlTree::As<Grid>(spread), spread);
  EXPECT_EQ(ControlTree::As<FitControl>(spread), nullptr);
  EXPECT_EQ(ControlTree::As<Grid>(nullptr), nullptr);
  try {
    tree_.Find<BoundField>("Spread");
    FAIL() << "found a grid as a bound field";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kNotFound);
    EXPECT_NE(std::string(e.what()).find("not of the kind"), std::string::npos) << e.what();
  }
}

// Names that share long beginnings and ends, and differ in one byte anywhere, are each found
// as themselves, on a table filled as far as it goes.
TEST(ControlTreeTest, NamesDifferingInAnyOneByteAreToldApart) {
  const std::string base = "lblStreamDetailsValueOfTheRow";
  std::vector<std::string> names;
  for (size_t at = 0; at < base.size(); ++at) {
    std::string name = base;
    name[at] = '#';
    names.push_back(name);
  }
  names.push_back(base);
  names.push_back(base.substr(0, 7));  // shorter than a word
  names.push_back(base.substr(0, 8));  // exactly one
  std::vector<ControlDef> defs;
  for (const std::string& name : names) defs.push_back({.name = name, .kind = k::kLabel});
  defs.push_back({.name = "Arr", .index = 0, .kind = k::kLabel});
  defs.push_back({.name = "Arr", .index = 1, .kind = k::kLabel});
  FormDef form = kForm;
  form.controls = defs;
  ControlTree tree(form, nullptr, 1);
  for (size_t i = 0; i < defs.size(); ++i) {
    Control* c = tree.Lookup(defs[i].name, defs[i].index);
    ASSERT_NE(c, nullptr) << defs[i].name;
    EXPECT_EQ(c, tree.controls()[i].get()) << defs[i].name;
  }
  EXPECT_EQ(tree.Lookup(base + "x"), nullptr);
  EXPECT_EQ(tree.Lookup(base.substr(0, 6)), nullptr);
  EXPECT_EQ(tree.Lookup("Arr"), nullptr);
  EXPECT_EQ(tree.Lookup(""), nullptr);
}

// Settings written after the layout's keep the layout's place when the layout has them and
// follow in the order first written when it does not, however many are written; a write the
// platform refuses is undone, also where undoing it brings the count back below a few.
TEST(ControlTreeTest, WrittenSettingsKeepTheirPlaceAndOrderAndAFailedWriteIsUndone) {
  using Shown = std::vector<std::pair<std::string, std::string>>;
  for (const bool heading_first : {false, true}) {
    SCOPED_TRACE(heading_first);
    memory::StandIn s = memory::StandIn::Empty();
    ControlTree tree(kForm, s.platform.get(), 1);
    auto& grid = tree.Find<Grid>("Spread");
    if (heading_first) grid.SetHeading("X");
    grid.SetElementInArray(3);
    grid.SetHighlightedColumn(2);
    const Shown before = grid.settings();
    // Binding is the first call, SetBinding the second: the binding is written, then undone.
    s.log->ResetCount();
    s.log->FailCall(2);
    EXPECT_THROW(grid.ExtendBinding(',', [] { return std::string("C"); }), Error);
    s.log->FailCall(0);
    EXPECT_EQ(grid.settings(), before);
    EXPECT_EQ(grid.binding(), "A,B");

    grid.ExtendBinding(',', [] { return std::string("C"); });
    grid.SetHeading("X");
    grid.SetElementInArray(-12);
    EXPECT_EQ(grid.settings(), (Shown{{"binding", "A,B,C"},
                                      {"heading", "X"},
                                      {"elementinarray", "-12"},
                                      {"highlightedcolumn", "2"}}));
    EXPECT_EQ(grid.setting("elementinarray"), "-12");
    EXPECT_EQ(grid.element(), -12);
  }
}

// A lasting text is kept as its view, reads back as it is written, however many settings follow
// it, and becomes the model's own text before the model changes it: the text it viewed stays
// as it was.
TEST(ControlTreeTest, ALastingSettingIsAViewUntilTheModelChangesIt) {
  static const std::string table = "T,U,V,W";
  const std::string_view prefix = std::string_view(table).substr(0, 3);
  memory::StandIn s = memory::StandIn::Empty();
  s.log->SetRecording(true);
  ControlTree tree(kForm, s.platform.get(), 1);
  auto& grid = tree.Find<Grid>("Spread");
  grid.SetBinding(controls::LastingText::OfTable(prefix));
  EXPECT_EQ(grid.Binding().data(), table.data()) << "copied";
  grid.SetHeading("X");
  grid.SetElementInArray(3);
  grid.SetHighlightedColumn(2);  // a fourth setting: the entries move out of the model
  EXPECT_EQ(grid.Binding().data(), table.data());
  EXPECT_EQ(grid.setting("binding"), "T,U");
  grid.ExtendBinding(',', [] { return std::string("C"); });
  EXPECT_EQ(grid.binding(), "T,U,C");
  EXPECT_EQ(table, "T,U,V,W");
  grid.SetBinding(controls::LastingText("P,Q"));
  EXPECT_EQ(grid.settings().front(), (std::pair<std::string, std::string>{"binding", "P,Q"}));
  grid.SetBinding(std::string("R"));
  EXPECT_EQ(grid.binding(), "R");
  EXPECT_THAT(s.log->lines(),
              ::testing::IsSupersetOf({"Control(frmTest.Spread).SetBinding(\"T,U\")",
                                       "Control(frmTest.Spread).SetBinding(\"T,U,C\")",
                                       "Control(frmTest.Spread).SetBinding(\"P,Q\")"}));
}

// Texts set again and again (longer, shorter, the one held already) read as the latest.
TEST_F(ControlKitTest, CaptionsTagsAndVariablesSetAgainReadAsTheLatest) {
  auto& label = tree_.Find<Label>("Inside");
  auto& field = tree_.Find<BoundField>("Edit", 0);
  const std::string long_text = "a caption longer than any short string kept in place";
  for (const std::string& text : {long_text, std::string("short"), std::string()}) {
    label.SetCaption(text);
    label.SetCaption(label.caption());
    label.SetTag(text);
    field.SetVariable(text);
    EXPECT_EQ(label.Caption(), text);
    EXPECT_EQ(label.tag(), text);
    EXPECT_EQ(field.variable_name(), text);
    EXPECT_EQ(field.setting("variable"), text);
  }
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
