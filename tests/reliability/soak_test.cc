// Open, resize and close every built page many times in one process. Under LeakSanitizer (the
// sanitize preset, or scripts/test's soak run) the process must end with nothing leaked; here the
// records the module keeps, the temporaries in the host and the boundary log must stay within a
// fixed bound however many cycles run. PLATEFIN_SOAK_CYCLES sets the cycles per page (default
// 200; scripts/test runs 10000).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platefin/component/CPlateFin.h"
#include "platefin/component/page_catalogue.h"
#include "platefin/host/memory/standin.h"
#include "platefin/host/memory/trace.h"
#include "platefin/pages/common/module_state.h"

namespace platefin::test {
namespace {

int Cycles() {
  const char* text = std::getenv("PLATEFIN_SOAK_CYCLES");
  const int n = text != nullptr ? std::atoi(text) : 0;
  return n > 0 ? n : 200;
}

std::string SampleText() {
  std::ifstream in(std::string(PLATEFIN_SOURCE_DIR) + "/examples/cases/sample.json",
                   std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Soak, EveryPageOpensResizesAndClosesWithoutGrowth) {
  const int cycles = Cycles();
  const std::string sample = SampleText();
  int pages_swept = 0;
  for (const auto& entry : component::PageCatalogue()) {
    if (entry.make() == nullptr) continue;
    std::string name(entry.name);
    if (entry.kind == component::PageKind::kPerStream) name += "1";
    SCOPED_TRACE(name);
    pages::ResetModuleState();
    auto world = memory::StandIn::FromJsonText(sample, "sample case");
    pages::InstallPlatform(world.platform);
    component::CPlateFin component;
    size_t temporaries_after_first = 0;
    for (int i = 0; i < cycles; ++i) {
      auto page = component.LoadForm(name, world.host, 200);
      ASSERT_NE(page, nullptr) << "cycle " << i;
      float w = 9000.0F + static_cast<float>(i % 7) * 500.0F;
      float h = 7000.0F + static_cast<float>(i % 5) * 500.0F;
      page->Resize(w, h);
      page->XYMove(120.0F, 60.0F);
      page->CloseForm();
      ASSERT_TRUE(page->IsClosed());
      const size_t temporaries = world.host->temporary_variables().variables().items().size();
      if (i == 0) temporaries_after_first = temporaries;
      // Nothing the module keeps grows with the cycles: no page stays registered, no temporary
      // stays in the host (beyond the shared letter column the first cycle may make), nothing is
      // written to a log nobody reads.
      ASSERT_LE(pages::State().loaded_pages.size(), 1u) << "cycle " << i;
      ASSERT_EQ(temporaries, temporaries_after_first) << "cycle " << i;
      ASSERT_TRUE(world.log->lines().empty());
      ASSERT_TRUE(world.platform->message_boxes().empty());
      // What the stand-in records of the calls stays within its own bound.
      ASSERT_LE(world.host->ui().reparent_calls().size(), 2 * memory::kRecordLimit);
      ASSERT_LE(world.platform->pointer_history().size(), 2 * memory::kRecordLimit);
      ASSERT_LE(world.host->commands().size(), 2 * memory::kRecordLimit);
    }
    ++pages_swept;
    // What the stand-in itself records of the calls, at the end.
    RecordProperty(name + "_reparent_records",
                   static_cast<int>(world.host->ui().reparent_calls().size()));
    RecordProperty(name + "_pointer_records",
                   static_cast<int>(world.platform->pointer_history().size()));
  }
  EXPECT_GE(pages_swept, 30);
  pages::ResetModuleState();
}

}  // namespace
}  // namespace platefin::test
