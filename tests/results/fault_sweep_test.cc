// Every boundary call of a successful LoadForm made to fail in turn. Failures inside the
// skip-on-error steps (the saved-point table, and the wall page's letter column) leave a usable
// page; every other failure gives no page, restores the pointer and leaves nothing of the page
// behind, and the next LoadForm works.
#include <ostream>
#include <string>
#include <vector>

#include "tests/results/result_pages_fixture.h"

namespace platefin::test {
namespace {

using ::testing::IsSubsetOf;

struct SweepCase {
  const char* page;
  // The skip-on-error calls run from the first line containing `skip_from` (the host lookup
  // just before it included) up to the line before the first containing `skip_to`.
  const char* skip_from;
  const char* skip_to;
};

// Test listings show the page rather than the bytes of the case.
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.page; }

class FaultSweepTest : public ResultPagesTest, public ::testing::WithParamInterface<SweepCase> {
 protected:
  void Fresh() {
    Use(ResultCase{});
    log().ResetCount();
  }

  // Call numbers (1-based) of the skip-on-error range in a trace of a successful LoadForm.
  std::pair<int64_t, int64_t> SkipRange(const std::vector<std::string>& trace) const {
    const SweepCase& c = GetParam();
    if (c.skip_from == nullptr) return {0, -1};
    int64_t from = -1;
    int64_t to = -1;
    for (size_t i = 0; i < trace.size(); ++i) {
      if (from < 0 && trace[i].find(c.skip_from) != std::string::npos) {
        from = static_cast<int64_t>(i);  // the collection call before the lookup
      }
      if (from >= 0 && trace[i].find(c.skip_to) != std::string::npos) {
        to = static_cast<int64_t>(i) - 1;
        break;
      }
    }
    EXPECT_GE(from, 1) << JoinLines(trace);
    EXPECT_GT(to, from) << JoinLines(trace);
    // Line i is call i + 1; the host collection call before the first lookup belongs to it.
    return {from, to + 1};
  }
};

TEST_P(FaultSweepTest, EveryFailingCallIsSkippedOrGivesNoPage) {
  const SweepCase& c = GetParam();
  Fresh();
  auto reference = Load(c.page);
  ASSERT_NE(reference, nullptr);
  const int64_t calls = log().call_count();
  const std::vector<std::string> trace = Trace();
  const auto [skip_first, skip_last] = SkipRange(trace);
  reference->CloseForm();
  ASSERT_GT(calls, 20);

  const std::vector<std::string> allowed_temporaries = {"Layer_Type_Letter"};
  int skipped = 0;
  // The last call puts the pointer back; it is tried twice, so failing it once still gives the
  // page (tested on its own).
  for (int64_t n = 1; n < calls; ++n) {
    SCOPED_TRACE("failing call " + std::to_string(n) + ": " + trace[static_cast<size_t>(n - 1)]);
    Fresh();
    log().FailCall(n);
    auto page = Load(c.page);
    log().FailCall(0);
    EXPECT_EQ(world_.platform->mouse_pointer(), 0);
    const bool in_skip_range = n >= skip_first && n <= skip_last;
    if (in_skip_range) {
      ++skipped;
      ASSERT_NE(page, nullptr);
      float w = 12000;
      float h = 9000;
      EXPECT_NO_THROW(page->Resize(w, h));
      EXPECT_NO_THROW(page->CloseForm());
    } else {
      EXPECT_EQ(page, nullptr);
      page.reset();
    }
    EXPECT_THAT(TemporaryNames(), IsSubsetOf(allowed_temporaries));
    // The next request works and builds everything again.
    auto next = Load(c.page);
    ASSERT_NE(next, nullptr);
    if (std::string(c.page) == "frmPlaOutWallHeat") {
      EXPECT_EQ(GridOf(next, "grdbSavedWallTemperatures").binding(),
                std::string(kSavedPointBinding) + WallColumns(1, 3));
    }
    if (std::string(c.page) == "frmPlaOutTemperatureQuality") {
      EXPECT_EQ(GridOf(next, "grdbLayerTemperatures").binding(),
                std::string(kSavedPointBinding) + WallColumns(1, 4));
    }
    next->CloseForm();
  }
  if (c.skip_from != nullptr) {
    EXPECT_GT(skipped, 100);
  } else {
    EXPECT_EQ(skipped, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    ResultPages, FaultSweepTest,
    ::testing::Values(SweepCase{"frmPlaOutWallHeat",
                                "ResultScalars.Item(\"PartingSheet_NumWalls\")",
                                "Control(frmPlaOutWallHeat.QELBinding1).Attach("},
                      SweepCase{"frmPlaOutTemperatureQuality",
                                "ResultScalars.Item(\"Exch_NumLayers\")",
                                "Control(frmPlaOutTemperatureQuality.QELBinding1).Attach("},
                      SweepCase{"frmPlaOutStreamDetails", nullptr, nullptr}),
    [](const ::testing::TestParamInfo<SweepCase>& param_info) {
      return std::string(param_info.param.page);
    });

}  // namespace
}  // namespace platefin::test
