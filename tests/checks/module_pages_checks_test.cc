// The checks on the module's own per-stream pages and the sample case: the order in which the
// pages report, and that no page instance is left loaded afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "platefin/component/modPlateFin.h"
#include "platefin/host/memory/check_report.h"
#include "platefin/pages/page_factories.h"
#include "tests/checks/checks_fixture.h"

namespace platefin::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

std::string SampleText() {
  std::ifstream in(std::string(PLATEFIN_SOURCE_DIR) + "/examples/cases/sample.json");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ModulePagesChecksTest : public ChecksTest {
 protected:
  void SetUp() override {
    Use(memory::StandIn::FromFile(std::string(PLATEFIN_SOURCE_DIR) +
                                  "/examples/cases/sample.json"));
    UseModulePages();
  }

  static void ExpectNoCheckPageLeft() {
    EXPECT_THAT(pages::LoadedPages(), IsEmpty());
    EXPECT_EQ(pages::State().check_comp, nullptr);
    EXPECT_EQ(pages::State().check_phys_prop, nullptr);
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

// The sample case as it is (three streams): the host grows every per-stream item, so the checks
// of the new streams find their elements.
TEST_F(ModulePagesChecksTest, MoreStreamsCheckEveryStreamOnTheModuleInstances) {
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

// The case text with only the variables asked for by name in `trace`: the same checks, without
// loading the many variables no check looks at.
std::string TrimmedTo(const std::string& text, const std::vector<std::string>& trace) {
  std::set<std::string> asked;
  const std::regex item(R"re(Variables\.Item\("([^"]+)"\))re");
  for (const std::string& line : trace) {
    std::smatch m;
    if (std::regex_search(line, m, item)) asked.insert(m[1].str());
  }
  nlohmann::json json = nlohmann::json::parse(text);
  for (const char* collection : {"input_variables", "result_variables", "global_variables"}) {
    if (!json.contains(collection)) continue;
    nlohmann::json kept = nlohmann::json::object();
    for (auto& [name, variable] : json[collection].items()) {
      if (asked.count(name) != 0) kept[name] = variable;
    }
    json[collection] = kept;
  }
  return json.dump();
}

// Whichever host call fails inside the checks of the module's own pages, or hands out Nothing,
// the failure reaches the caller as a clear error (or is one the page itself turns into a
// status) and no page is left loaded: a check instance left holding the host would be taken
// for an attached page by the next check.
TEST_F(ModulePagesChecksTest, AHostFaultInAPageCheckLeavesNoCheckPageBehind) {
  struct Sweep {
    const char* name;
    std::function<void()> act;
  };
  const Sweep sweeps[] = {
      {"FinalCCCheck", [this] { component_->FinalCCCheck(world_.host); }},
      {"ChangeNumberOfStreams 3 -> 5",
       [this] { component::ChangeNumberOfStreams(world_.host, 5); }},
  };
  const std::string sample = SampleText();
  for (const Sweep& sweep : sweeps) {
    SCOPED_TRACE(sweep.name);
    Use(memory::StandIn::FromJsonText(sample, "sample.json"));
    UseModulePages();
    sweep.act();
    const std::vector<std::string> clean_trace = Trace();
    const std::string text = TrimmedTo(sample, clean_trace);
    const auto start = [&] {
      Use(memory::StandIn::FromJsonText(text, "sample.json, trimmed"));
      UseModulePages();
      world_.log->ResetCount();
    };
    // The trimmed case runs the checks exactly as the full one does.
    start();
    sweep.act();
    ASSERT_EQ(Trace(), clean_trace);
    const int64_t calls = world_.log->call_count();
    const int64_t objects = world_.log->object_call_count();
    // Every few calls, spread over both pages of every stream: the routines treat a failure
    // anywhere in a page's check alike, and the small pages' sweeps cover every call of the
    // routines themselves.
    const int64_t step = std::max<int64_t>(1, calls / 120);
    for (int64_t n = 1; n <= calls; n += step) {
      SCOPED_TRACE("failing call " + std::to_string(n) + " of " + std::to_string(calls));
      start();
      world_.log->SetRecording(false);
      world_.log->FailCall(n);
      // A few failures the component page turns into a status of its own.
      const std::optional<ErrorCode> code = CodeOf(sweep.act);
      if (code) {
        EXPECT_EQ(*code, ErrorCode::kHostFailure);
      }
      world_.log->FailCall(0);
      ExpectNoCheckPageLeft();
    }
    // The same where the host hands out Nothing in place of an object: a clear error or none.
    const int64_t object_step = std::max<int64_t>(1, objects / 60);
    for (int64_t n = 1; n <= objects; n += object_step) {
      SCOPED_TRACE("empty object " + std::to_string(n) + " of " + std::to_string(objects));
      start();
      world_.log->SetRecording(false);
      world_.log->EmptyCall(n);
      try {
        sweep.act();
      } catch (const Error&) {  // NOLINT(bugprone-empty-catch): a clear error is the outcome
      } catch (const std::exception& e) {
        ADD_FAILURE() << "not a platefin::Error: " << e.what();
      }
      world_.log->EmptyCall(0);
      ExpectNoCheckPageLeft();
    }
    // And the next check runs through.
    world_.log->SetRecording(true);
    EXPECT_NO_THROW(component_->FinalCCCheck(world_.host));
    EXPECT_THAT(ReportingPages(), ElementsAreArray(Alternating(world_.host->number_of_streams())));
  }
}

}  // namespace
}  // namespace platefin::test
