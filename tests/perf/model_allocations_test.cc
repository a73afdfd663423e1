// Building a page's control models copies none of its layout's texts.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platefin/component/CPlateFin.h"
#include "platefin/controls/bound_field.h"
#include "platefin/controls/control.h"
#include "platefin/controls/grid.h"
#include "platefin/host/memory/standin.h"
#include "platefin/pages/common/embedded_form.h"
#include "platefin/pages/common/module_state.h"
#include "platefin/pages/page_factories.h"
#include "platefin/pages/results/saved_point_tables.h"
#include "platefin/properties/CUIPropInterface.h"

// The replacements below pair malloc with free; GCC, seeing them inlined at their callers,
// takes that pairing for a mismatch of new and free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// This test program counts every allocation it makes.
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace platefin {
namespace {

class ModelBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pages::ResetModuleState();
    pages::InstallPlatform(world_.platform);
  }
  void TearDown() override { pages::ResetModuleState(); }

  const controls::FormDef& FormOf(const std::string& page_name) {
    page_ = pages::FormOf(component_.LoadForm(page_name, world_.host, 200));
    EXPECT_NE(page_, nullptr);
    return page_->Tree().form();
  }

  memory::StandIn world_ =
      memory::StandIn::FromFile(std::string(PLATEFIN_SOURCE_DIR) + "/examples/cases/sample.json");
  component::CPlateFin component_;
  pages::PagePtr page_;
};

TEST_F(ModelBuildTest, TakesAtMostTwoAllocationsPerControl) {
  for (const char* name : {"frmPlaGeneral", "frmPlaCalcOptions", "frmPlaOutThermalPerformance"}) {
    const controls::FormDef& form = FormOf(name);
    const long before = g_allocations.load();
    {
      controls::ControlTree tree(form, world_.platform.get(), 1);
      const long during = g_allocations.load() - before;
      const auto models = static_cast<long>(form.controls.size()) + 2;
      EXPECT_LE(during, 2 * models)
          << name << ": " << during << " allocations for " << models << " models";
    }
  }
}

TEST_F(ModelBuildTest, WrittenSettingsReplaceTheLayoutsInPlaceAndNewOnesFollow) {
  const controls::FormDef& form = FormOf("frmPlaGeneral");
  controls::ControlTree tree(form, world_.platform.get(), 1);
  auto& spread = tree.Find<controls::Grid>("QELSpread1", 0);
  EXPECT_EQ(spread.setting_view("binding"), "Layer_NumLayers,Layer_FracDoubleBanked");
  spread.SetBinding("X,Y");
  spread.SetElementInArray(3);
  EXPECT_EQ(spread.binding(), "X,Y");
  EXPECT_EQ(spread.setting("binding"), "X,Y");
  const auto& settings = spread.settings();
  ASSERT_EQ(settings.size(), 7U);
  EXPECT_EQ(settings[0], (std::pair<std::string, std::string>{"binding", "X,Y"}));
  EXPECT_EQ(settings[1].first, "heading");
  EXPECT_EQ(settings[6], (std::pair<std::string, std::string>{"elementinarray", "3"}));
  // A model built afresh from the same table shows the layout again.
  controls::ControlTree again(form, world_.platform.get(), 100);
  EXPECT_EQ(again.Find<controls::Grid>("QELSpread1", 0).binding(),
            "Layer_NumLayers,Layer_FracDoubleBanked");

  auto& edit = tree.Find<controls::BoundField>("QELEdit1", 4);
  EXPECT_EQ(edit.variable_name(), "Exch_NumLayerGroups");
  edit.SetVariable("Exch_Other");
  EXPECT_EQ(edit.variable_name(), "Exch_Other");
  EXPECT_EQ(edit.setting("variable"), "Exch_Other");
}

// A saved-point table appends one column at a time to a grid's binding; after the first append
// the binding grows where it is kept, without being copied out or regrown at each column.
TEST_F(ModelBuildTest, AGridsBindingGrownAColumnAtATimeIsNotRegrownAtEachColumn) {
  const controls::FormDef& form = FormOf("frmPlaGeneral");
  controls::ControlTree tree(form, nullptr, 1);
  auto& spread = tree.Find<controls::Grid>("QELSpread1", 0);
  const std::string layout = spread.binding();
  auto column = [] { return std::string("Temporary_Wall1"); };  // held inside the string
  spread.ExtendBinding(',', column);
  const long before = g_allocations.load();
  for (int n = 2; n <= 12; ++n) spread.ExtendBinding(',', column);
  EXPECT_EQ(g_allocations.load() - before, 0);
  std::string expected = layout;
  for (int n = 1; n <= 12; ++n) expected += ",Temporary_Wall1";
  EXPECT_EQ(spread.binding(), expected);
  EXPECT_EQ(spread.setting_view("binding"), expected);
}

// A saved-point page lists one temporary per column under a name past the small-string buffer
// ("Temporary_Wall10" and on); the list keeps the names in one buffer, so listing the columns
// it made room for allocates nothing per entry, and a move of the list keeps them readable.
TEST(TemporaryNames, ListingReservedColumnsAllocatesNothingPerEntry) {
  constexpr int kColumns = 200;
  std::vector<std::string> names;
  for (int n = 1; n <= kColumns; ++n) names.push_back(pages::SavedPointColumnName(n));
  pages::TemporaryList list;
  list.Reserve(kColumns, kColumns * names.back().size());
  const long before = g_allocations.load();
  for (int n = 1; n <= kColumns; ++n) {
    if (n % 2 == 0) {
      list.AddUnlisted(names[n - 1], static_cast<int16_t>(n), nullptr);
    } else {
      list.Add(names[n - 1], static_cast<int16_t>(n), nullptr);
    }
  }
  // The lookups' table grows a few times; the names and entries do not.
  EXPECT_LE(g_allocations.load() - before, 8);

  std::optional<pages::TemporaryList> moved;
  moved.emplace(std::move(list));
  ASSERT_EQ(moved->size(), static_cast<size_t>(kColumns));
  for (int n = 1; n <= kColumns; ++n) {
    EXPECT_EQ(moved->entries()[n - 1].name, names[n - 1]);
    EXPECT_TRUE(moved->Contains(names[n - 1])) << n;
  }
}

TEST(ControlNames, EveryControlOfALargeTableIsFoundByNameAndIndex) {
  // Many elements of a few arrays, and plain names, so that the name table has to probe.
  static std::string names[3] = {"QELEdit1", "grdA", "lblB"};
  static std::vector<controls::ControlDef> defs;
  for (int i = 0; i < 150; ++i) {
    defs.push_back({.name = names[i % 3], .index = i / 3, .kind = controls::kind::kLabel});
  }
  defs.push_back({.name = "Lone", .kind = controls::kind::kLabel});
  static const controls::FormDef form = {
      .page = "frmT", .tab_name = "tabT", .tab_count = 1, .tabs = {"Tab 0"}, .controls = defs};
  controls::ControlTree tree(form, nullptr, 1);
  for (int i = 0; i < 150; ++i) {
    controls::Control* c = tree.Lookup(names[i % 3], i / 3);
    ASSERT_NE(c, nullptr) << i;
    EXPECT_EQ(c->ArrayName(), names[i % 3] + "(" + std::to_string(i / 3) + ")");
  }
  EXPECT_EQ(tree.Lookup("Lone")->name(), "Lone");
  EXPECT_EQ(tree.Lookup("tabT"), &tree.tab_control());
  EXPECT_EQ(tree.Lookup("Lone", 0), nullptr);
  EXPECT_EQ(tree.Lookup("QELEdit1"), nullptr);
  EXPECT_EQ(tree.Lookup("QELEdit1", 50), nullptr);
  EXPECT_EQ(tree.Lookup("qeledit1", 0), nullptr) << "control names match exactly";
}

// The component page reads a stream's databank choice, application type and VLE method many
// times in one open; the names it asks the host for are built once, not at each read.
TEST_F(ModelBuildTest, ReadingAStreamsSettingsAllocatesNothingOnTheModulesSide) {
  memory::MemoryHost& host = *world_.host;
  using properties::CUIPropInterface;
  (void)CUIPropInterface::VleMethodOf(host, 1);  // the stand-in's own first-use work
  const long before = g_allocations.load();
  for (int16_t stream = 1; stream <= 3; ++stream) {
    (void)CUIPropInterface::DatabankChoice(host, stream);
    (void)CUIPropInterface::ApplicationTypeOf(host, stream);
    (void)CUIPropInterface::VleMethodOf(host, stream);
  }
  EXPECT_EQ(g_allocations.load() - before, 0);
}

}  // namespace
}  // namespace platefin
