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

// The sample case with its per-stream input laid out for `streams` streams instead of three, as
// a host lays it out for more streams than the case uses: every extent of three (rows, stream
// columns, stream pages) and every list of three values grows, the new places empty.
memory::StandIn SampleWithRoomFor(int streams) {
  std::ifstream in(std::string(PLATEFIN_SOURCE_DIR) + "/examples/cases/sample.json");
  nlohmann::json sample = nlohmann::json::parse(in);
  for (auto& [name, variable] : sample["input_variables"].items()) {
    const auto shape = variable.find("shape");
    if (shape == variable.end()) {
      const auto values = variable.find("values");
      if (values != variable.end() && values->is_array() && values->size() == 3) {
        variable["shape"] = streams;
      }
      continue;
    }
    if (!shape->is_array()) continue;
    for (auto& extent : *shape) {
      if (extent == 3) extent = streams;
    }
  }
  return memory::StandIn::FromJsonText(sample.dump(), "sample.json, widened");
}

class ModulePagesChecksTest : public ChecksTest {
 protected:
  void SetUp() override {
    Use(memory::StandIn::FromFile(std::string(PLATEFIN_SOURCE_DIR) +
                                  "/examples/cases/sample.json"));
    UseModulePages();
  }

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
  for (int stream = 1; stream <= 3; ++stream) {
    EXPECT_NE(pages::StreamPropInterface(stream), nullptr) << stream;
  }
  EXPECT_EQ(pages::StreamPropInterface(4), nullptr);
}

// The final check's own instances, one per page and stream: each is created only after the one
// before it was unloaded, and none is kept by the module afterwards.
TEST_F(ModulePagesChecksTest, FinalCheckCreatesAndUnloadsOnePageAtATime) {
  struct Made {
    std::string kind;
    std::shared_ptr<pages::EmbeddedForm> page;
    bool others_unloaded;  // when it was created
  };
  auto made = std::make_shared<std::vector<Made>>();
  const auto record = [made](std::string kind, pages::PagePtr page) {
    bool others_unloaded = true;
    for (const Made& m : *made) others_unloaded = others_unloaded && m.page->IsClosed();
    made->push_back({std::move(kind), page, others_unloaded});
    return page;
  };
  pages::State().make_comp_for_testing = [record] {
    return record("comp", pages::MakeFrmAplComp());
  };
  pages::State().make_phys_prop_for_testing = [record] {
    return record("phys", pages::MakeFrmAplPhysProp());
  };
  component_->FinalCCCheck(world_.host);
  ASSERT_EQ(made->size(), 6U);
  for (size_t i = 0; i < made->size(); ++i) {
    const Made& m = (*made)[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(m.kind, i % 2 == 0 ? "comp" : "phys");
    EXPECT_TRUE(m.others_unloaded);
    EXPECT_TRUE(m.page->IsClosed());
    EXPECT_FALSE(m.page->IsAttached());
    EXPECT_EQ(m.page.use_count(), 1);  // dropped by the module
  }
  // ... and they checked component 1, property 1, component 2, and so on.
  EXPECT_THAT(ReportingPages(), ElementsAreArray(Alternating(3)));
}

TEST_F(ModulePagesChecksTest, MoreStreamsCheckEveryStreamOnTheModuleInstances) {
  Use(SampleWithRoomFor(5));
  UseModulePages();
  component::ChangeNumberOfStreams(world_.host, 5);
  EXPECT_EQ(world_.host->number_of_streams(), 5);
  EXPECT_THAT(ReportingPages(), ElementsAreArray(Alternating(5)));
  EXPECT_THAT(pages::LoadedPages(), IsEmpty());
  EXPECT_EQ(pages::State().check_comp, nullptr);
  EXPECT_EQ(pages::State().check_phys_prop, nullptr);
  // A page the user opens afterwards works on the stream the check set up.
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
