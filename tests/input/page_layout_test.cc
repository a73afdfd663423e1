// Every exchanger input page's control tree as the control kit builds it from the page's
// layout, compared with a reviewed dump in tests/input/layouts/. Set PLATEFIN_UPDATE_LAYOUTS=1
// to rewrite the dumps after a deliberate layout change, and review the difference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platefin/component/page_catalogue.h"
#include "platefin/controls/control.h"
#include "platefin/controls/tab_control.h"
#include "tests/input/input_page_fixture.h"

namespace platefin::test {
namespace {

std::string Twips(float v) { return controls::TraceTwips(v); }

// One line per control: name, kind, tab page, designed place and size, then what is stored
// with it. Settings keep their stored order.
std::string Dump(controls::ControlTree& tree) {
  std::ostringstream out;
  controls::TabControl& tab = tree.tab_control();
  const auto tp = tab.design_place();
  out << "page " << tree.page() << "\n";
  out << "tab " << tab.name() << " place=" << Twips(tp.left) << "," << Twips(tp.top)
      << " size=" << Twips(tp.width) << "x" << Twips(tp.height) << " tag=\"" << tab.tag()
      << "\" tabs=" << tab.tab_count();
  for (const std::string& caption : tab.captions()) out << " \"" << caption << "\"";
  out << "\n";
  for (const auto& c : tree.controls()) {
    const auto p = c->design_place();
    out << c->ArrayName() << " " << c->kind() << " tab=" << c->tab();
    if (!c->frame().empty()) out << " frame=" << c->frame();
    if (c->visible()) {
      out << " place=" << Twips(p.left) << "," << Twips(p.top) << " size=" << Twips(p.width) << "x"
          << Twips(p.height);
    } else {
      out << " hidden";
    }
    if (!c->caption().empty()) out << " caption=\"" << c->caption() << "\"";
    if (!c->tag().empty()) out << " tag=\"" << c->tag() << "\"";
    out << "\n";
    for (const auto& [key, value] : c->settings()) out << "  " << key << "=\"" << value << "\"\n";
  }
  return out.str();
}

std::string LayoutPath(const std::string& page) {
  return std::string(PLATEFIN_SOURCE_DIR) + "/tests/input/layouts/" + page + ".txt";
}

class PageLayoutTest : public InputPageTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PageLayoutTest, ControlTreeMatchesTheReviewedLayout) {
  const std::string& name = GetParam();
  // Loaded but not attached: the tree as stored, before any handler has run.
  const component::CatalogueEntry* entry = component::FindPage(name);
  ASSERT_NE(entry, nullptr);
  auto page = entry->make();
  ASSERT_NE(page, nullptr);
  const std::string dump = Dump(page->Tree());
  const std::string path = LayoutPath(name);
  const char* update = std::getenv("PLATEFIN_UPDATE_LAYOUTS");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(path) << dump;
    GTEST_SKIP() << "rewrote " << path;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in.good()) << "no reviewed layout at " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(dump, expected.str());
}

INSTANTIATE_TEST_SUITE_P(InputPages, PageLayoutTest,
                         ::testing::Values("frmPlaDescr", "frmPlaProcessData", "frmPlaLayerTypes",
                                           "frmPlaPipework", "frmPlaFinPerformance",
                                           "frmPlaExchanger", "frmPlaFins", "frmPlaThermosiphons",
                                           "frmPlaCalcOptions", "frmPlaDesignOptions",
                                           "frmPlaThermalAnalysis"));

}  // namespace
}  // namespace platefin::test
