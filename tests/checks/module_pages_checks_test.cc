// The checks on the module's own per-stream pages and the sample case: the order in which the
// pages report, and that no page instance is left loaded afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platefin/component/modPlateFin.h"
#include "platefin/host/memory/check_report.h"
#include "platefin/pages/page_factories.h"
#include "tests/checks/checks_fixture.h"

namespace platefin::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The sample case with its per-stream tables widened from three streams to `streams`, as a
// host lays them out for more streams than the case uses.
memory::StandIn SampleWithRoomFor(int streams) {
  std::ifstream in(std::string(PLATEFIN_SOURCE_DIR) + "/examples/cases/sample.json");
  nlohmann::json sample = nlohmann::json::parse(in);
  for (auto& [name, variable] : sample["input_variables"].items()) {
    const auto found = variable.find("shape");
    if (found == variable.end() || !found->is_array()) continue;
    auto& shape = *found;
    for (size_t axis = 1; axis < shape.size(); ++axis) {
      if (shape[axis] == 3) shape[axis] = streams;
    }
  }
  return memory::StandIn::FromJsonText(sample.dump(), "sample.json, widened");
}

class ModulePagesChecksTest : public ChecksTest {
 protected:
  // The module's pages where they are built; a small page stands in for one not built yet.
  void SetUp() override {
    const bool comp_built = pages::MakeFrmAplComp() != nullptr;
    const bool phys_built = pages::MakeFrmAplPhysProp() != nullptr;
    if (!comp_built && !phys_built) GTEST_SKIP() << "the per-stream pages are not built yet";
    Use(memory::StandIn::FromFile(std::string(PLATEFIN_SOURCE_DIR) +
                                  "/examples/cases/sample.json"));
    KeepBuiltPages();
  }
  void KeepBuiltPages() {
    if (pages::MakeFrmAplComp() != nullptr) pages::State().make_comp_for_testing = nullptr;
    if (pages::MakeFrmAplPhysProp() != nullptr) pages::State().make_phys_prop_for_testing = nullptr;
  }
  static bool ComponentPageBuilt() { return pages::MakeFrmAplComp() != nullptr; }

  // The per-stream pages in the order they first reported a status.
  std::vector<std::string> ReportingPages() const {
    std::vector<std::string> out;
    for (const auto& status : memory::ReadCaseReport(Trace()).statuses) {
      if (status.page.rfind("frmApl", 0) != 0) continue;
      if (std::find(out.begin(), out.end(), status.page) == out.end()) out.push_back(status.page);
    }
    return out;
  }
  static std::vector<std::string> Alternating(int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) {
      out.push_back("frmAplComp" + std::to_string(i));
      out.push_back("frmAplPhysProp" + std::to_string(i));
    }
    return out;
  }
};

TEST_F(ModulePagesChecksTest, FinalCheckReportsStreamByStreamAndLeavesNoPageLoaded) {
  component_->FinalCCCheck(world_.host);
  EXPECT_THAT(ReportingPages(), ElementsAreArray(Alternating(3)));
  EXPECT_THAT(pages::LoadedPages(), IsEmpty());
  EXPECT_EQ(pages::State().check_comp, nullptr);
  EXPECT_EQ(pages::State().check_phys_prop, nullptr);
  // Each stream's property object is there for the pages the user opens later.
  if (!ComponentPageBuilt()) return;
  for (int stream = 1; stream <= 3; ++stream) {
    EXPECT_NE(pages::StreamPropInterface(stream), nullptr) << stream;
  }
  EXPECT_EQ(pages::StreamPropInterface(4), nullptr);
}

TEST_F(ModulePagesChecksTest, MoreStreamsCheckEveryStreamOnTheModuleInstances) {
  Use(SampleWithRoomFor(5));
  KeepBuiltPages();
  component::ChangeNumberOfStreams(world_.host, 5);
  EXPECT_EQ(world_.host->number_of_streams(), 5);
  EXPECT_THAT(ReportingPages(), ElementsAreArray(Alternating(5)));
  EXPECT_THAT(pages::LoadedPages(), IsEmpty());
  EXPECT_EQ(pages::State().check_comp, nullptr);
  EXPECT_EQ(pages::State().check_phys_prop, nullptr);
  // A page the user opens afterwards works on the stream the check set up.
  if (!ComponentPageBuilt()) return;
  auto page = Load("frmAplComp5");
  ASSERT_NE(page, nullptr);
  page->CloseForm();
}

TEST_F(ModulePagesChecksTest, FewerStreamsCheckNoPage) {
  component::ChangeNumberOfStreams(world_.host, 2);
  EXPECT_EQ(world_.host->number_of_streams(), 2);
  EXPECT_THAT(ReportingPages(), IsEmpty());
  EXPECT_EQ(pages::State().check_comp, nullptr);
}

}  // namespace
}  // namespace platefin::test
