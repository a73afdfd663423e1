// Consistency of every result page's layout with itself: a control placed in a frame must find
// that frame on its own tab page, declared before it and wide and tall enough to hold it, or the
// tab control's hidden-tab shift and the frame's clipping leave it on the wrong page or cut off.
// Every control must also sit on a tab page the tab control has (or on the page window).

#include <string>

#include "platefin/controls/standard.h"
#include "platefin/controls/tab_control.h"
#include "tests/results_pages/result_pages_fixture.h"

namespace platefin::test {
namespace {

TEST(ResultLayoutAuditTest, EveryControlSitsOnAnExistingTabAndInsideItsFrame) {
  int pages_seen = 0;
  for (const component::CatalogueEntry& entry : component::PageCatalogue()) {
    if (entry.kind != component::PageKind::kResult) continue;
    const std::string page_name(entry.name);
    SCOPED_TRACE(page_name);
    auto page = entry.make();
    ASSERT_NE(page, nullptr);
    ++pages_seen;
    controls::ControlTree& tree = page->Tree();
    const int tab_count = tree.tab_control().tab_count();
    EXPECT_EQ(tab_count, tree.form().tab_count);
    for (const auto& control : tree.controls()) {
      SCOPED_TRACE(control->ArrayName());
      EXPECT_GE(control->tab(), -1);
      EXPECT_LT(control->tab(), tab_count);
      if (control->frame().empty()) continue;
      const controls::Control* frame = tree.Lookup(control->frame());
      ASSERT_NE(frame, nullptr) << "no frame " << control->frame();
      EXPECT_EQ(frame->kind(), controls::kind::kFrame);
      EXPECT_EQ(frame->tab(), control->tab());
      const controls::Place outer = frame->design_place();
      const controls::Place inner = control->design_place();
      EXPECT_GE(inner.left, 0);
      EXPECT_GE(inner.top, 0);
      EXPECT_LE(inner.left + inner.width, outer.width);
      EXPECT_LE(inner.top + inner.height, outer.height);
      // The frame is declared before what it holds.
      bool frame_first = false;
      for (const auto& earlier : tree.controls()) {
        if (earlier.get() == control.get()) break;
        if (earlier.get() == frame) frame_first = true;
      }
      EXPECT_TRUE(frame_first);
    }
    page->Unload();
  }
  EXPECT_EQ(pages_seen, 17);
}

}  // namespace
}  // namespace platefin::test
