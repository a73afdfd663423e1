// The bundled sample case: it loads, every built page opens and closes on it and finds the host
// data it binds, and its results hold together as an exchanger's results must.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platefin/controls/bound_field.h"
#include "platefin/pages/common/module_state.h"

// Built only with the workbench (PLATEFIN_BUILD_WORKBENCH), which defines PLATEFIN_WORKBENCH.
#ifdef PLATEFIN_WORKBENCH

#include "tools/workbench/case_save.h"
#include "tools/workbench/page_json.h"
#include "tools/workbench/workbench.h"

namespace platefin::workbench {
namespace {

using ::testing::IsEmpty;

// Tables laid out for 20 streams bind one name per stream ("..._Str7"); a case of three
// streams holds the first three.
bool BeyondTheStreams(const std::string& name, int streams) {
  const auto at = name.rfind("_Str");
  if (at == std::string::npos || at + 4 >= name.size()) return false;
  int n = 0;
  for (size_t i = at + 4; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    n = n * 10 + (name[i] - '0');
  }
  return n > streams;
}

// The page names LoadForm is asked for: the per-stream pages once for every stream.
std::vector<std::string> BuiltPageNames(int streams) {
  std::vector<std::string> names;
  for (const auto& entry : component::PageCatalogue()) {
    if (entry.make() == nullptr) continue;
    if (entry.kind != component::PageKind::kPerStream) {
      names.emplace_back(entry.name);
      continue;
    }
    for (int s = 1; s <= streams; ++s) names.push_back(std::string(entry.name) + std::to_string(s));
  }
  return names;
}

TEST(SampleCase, EveryBuiltPageOpensResizesAndClosesOnIt) {
  auto session = Session::Open(CaseChoice{});
  const int streams = session->host().number_of_streams();
  ASSERT_EQ(streams, 3);
  const auto names = BuiltPageNames(streams);
  ASSERT_THAT(names, ::testing::Not(IsEmpty()));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto page = session->component().LoadForm(name, session->stand_in().host, kHostWindow);
    ASSERT_NE(page, nullptr) << "LoadForm gave no page on the sample case";
    float w = 12000;
    float h = 9000;
    EXPECT_NO_THROW(page->Resize(w, h));
    EXPECT_NO_THROW(page->CloseForm());
    EXPECT_TRUE(page->IsClosed());
  }
}

TEST(SampleCase, EveryBoundNameOfABuiltPageIsInTheCase) {
  // So that every page shows values, not empty captions. Read through the public page view, as
  // a host that draws pages itself would find the names.
  auto session = Session::Open(CaseChoice{});
  memory::MemoryHost& host = session->host();
  for (const std::string& name : BuiltPageNames(host.number_of_streams())) {
    SCOPED_TRACE(name);
    auto page = session->component().LoadForm(name, session->stand_in().host, kHostWindow);
    ASSERT_NE(page, nullptr);
    for (const view::ControlView& c : page->View({.values = false}).controls) {
      std::vector<std::string> bound = c.bound_names;
      if (c.kind == view::ControlKind::kField) bound.push_back(c.variable);
      for (const std::string& variable : bound) {
        if (variable.empty() || BeyondTheStreams(variable, host.number_of_streams())) continue;
        EXPECT_TRUE(controls::FindBoundItem(host, variable))
            << c.id << " binds \"" << variable << "\", which the sample case lacks";
      }
    }
    page->CloseForm();
  }
}

// The number of streams of the sample case goes 3 -> 5 -> 3 -> 5 as a user changes it: through
// the component's check of an edited "Exch_NumStreams" and through the stream-count edit of the
// application options. Every change runs its per-stream checks and notices without a failure,
// every per-stream page of every stream then opens, and a case of five streams saved as the web
// view downloads it reads back and checks streams 1 to 5.
TEST(SampleCase, TheStreamCountGrowsAndShrinksThroughBothPaths) {
  using Step = nlohmann::json;
  struct Path {
    const char* name;
    std::function<std::vector<Step>(int)> steps;
  };
  const Path paths[] = {
      {"CCCheck",
       [](int n) {
         return std::vector<Step>{{{"do", "set"}, {"scalar", "Exch_NumStreams"}, {"value", n}},
                                  {{"do", "call"}, {"target", "component"}, {"member", "CCCheck"}}};
       }},
      {"frmPlaApplOpt",
       [](int n) {
         return std::vector<Step>{
             {{"do", "answer"}, {"msgbox", {"OK"}}},
             {{"do", "LoadForm"}, {"page", "frmPlaApplOpt"}, {"as", "options"}},
             {{"do", "user"},
              {"target", "options"},
              {"control", "QELEdit1(0)"},
              {"action", "enter"},
              {"value", n}},
             {{"do", "call"}, {"target", "options"}, {"member", "CloseForm"}}};
       }},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    auto session = Session::Open(CaseChoice{});
    ASSERT_EQ(session->host().number_of_streams(), 3);
    for (const int n : {5, 3, 5}) {
      SCOPED_TRACE("to " + std::to_string(n) + " streams");
      PageTable pages;
      std::string out;
      for (const Step& step : path.steps(n)) out += RunLiveStep(*session, pages, step);
      EXPECT_THAT(out, ::testing::Not(::testing::HasSubstr("!! "))) << out.substr(0, 2000);
      EXPECT_THAT(out, ::testing::HasSubstr("Host.SetNumberOfStreams(" + std::to_string(n) + ")"));
      EXPECT_THAT(out,
                  ::testing::HasSubstr(
                      R"(UIServices.NotifyCountChange(<HostApp>, "Exch_NumStreams", 0, Empty))"));
      if (n == 5) {  // the checks reached the last new stream
        EXPECT_THAT(out, ::testing::HasSubstr(R"(SetTabStatus("frmAplComp5")"));
      }
      ASSERT_EQ(session->host().number_of_streams(), n);
      for (const std::string kind : {"frmAplComp", "frmAplPhysProp"}) {
        for (int stream = 1; stream <= n; ++stream) {
          const std::string name = kind + std::to_string(stream);
          auto page = session->component().LoadForm(name, session->stand_in().host, kHostWindow);
          ASSERT_NE(page, nullptr) << name << " gives no page after the change";
          page->CloseForm();
        }
      }
    }
    // The case as the web view downloads it reads back and checks every stream.
    const std::string saved = SaveCase(session->host(), nlohmann::json::object()).dump();
    auto reread = Session::OpenText(saved, "downloaded.json");
    ASSERT_EQ(reread->host().number_of_streams(), 5);
    const CheckRun run = RunChecks(*reread, "downloaded.json");
    for (const CheckFailure& f : run.failures) ADD_FAILURE() << f.step << ": " << f.message;
    std::vector<std::string> checked;
    for (const auto& status : run.report.statuses) {
      if (checked.empty() || checked.back() != status.page) checked.push_back(status.page);
    }
    for (int stream = 1; stream <= 5; ++stream) {
      for (const std::string kind : {"frmAplComp", "frmAplPhysProp"}) {
        const std::string page = kind + std::to_string(stream);
        EXPECT_NE(std::find(checked.begin(), checked.end(), page), checked.end()) << page;
      }
    }
  }
}

TEST(SampleCase, LayoutOfEveryBuiltPageIsItsDesign) {
  // The layout reports the designed places, never the hidden-tab shift, for every control.
  for (const auto& entry : component::PageCatalogue()) {
    if (entry.make() == nullptr) continue;
    SCOPED_TRACE(entry.name);
    std::ostringstream out;
    PrintLayout(ResolvePage(std::string(entry.name), std::nullopt), out);
    const auto j = nlohmann::json::parse(out.str());
    auto page = entry.make();
    const controls::FormDef& form = page->Tree().form();
    EXPECT_EQ(j["tabControl"]["width"], form.tab_width);
    EXPECT_EQ(j["tabControl"]["height"], form.tab_height);
    ASSERT_EQ(j["controls"].size(), form.controls.size());
    for (size_t i = 0; i < form.controls.size(); ++i) {
      const controls::ControlDef& def = form.controls[i];
      const auto& c = j["controls"][i];
      SCOPED_TRACE(std::string(def.name) + "(" + std::to_string(def.index) + ")");
      EXPECT_EQ(c["name"], std::string(def.name));
      EXPECT_EQ(c["kind"], std::string(def.kind));
      EXPECT_EQ(c["tab"], def.tab);
      EXPECT_EQ(c["left"], def.left);
      EXPECT_EQ(c["top"], def.top);
      EXPECT_EQ(c["width"], def.width);
      EXPECT_EQ(c["height"], def.height);
      EXPECT_EQ(c["tag"], std::string(def.tag));
    }
  }
}

// ---- The physics of the sample's results ----

class SampleResults : public ::testing::Test {
 protected:
  void SetUp() override { session_ = Session::Open(CaseChoice{}); }
  const memory::MemoryVariable& Result(const std::string& name) {
    return session_->host().result(name);
  }
  double At(const std::string& name, int row, int column = 1) {
    return Result(name).value(row, column).ToDouble();
  }
  std::unique_ptr<Session> session_;
};

TEST_F(SampleResults, ProfilesAreMonotonicAlongTheFlowAndHotStaysAboveCold) {
  const int points = Result("Point_DistanceFromA").rows();
  ASSERT_GT(points, 10);
  for (int p = 1; p < points; ++p) {
    SCOPED_TRACE("point " + std::to_string(p));
    // The hot gas flows from end A to end B and cools; both cold streams flow the other way
    // and warm up.
    EXPECT_GT(At("StreamPoint_Temperature_Str1", p), At("StreamPoint_Temperature_Str1", p + 1));
    EXPECT_GE(At("StreamPoint_Temperature_Str2", p), At("StreamPoint_Temperature_Str2", p + 1));
    EXPECT_GE(At("StreamPoint_Temperature_Str3", p), At("StreamPoint_Temperature_Str3", p + 1));
  }
  for (int p = 1; p <= points; ++p) {
    const double hot = At("StreamPoint_Temperature_Str1", p);
    EXPECT_GT(hot, At("StreamPoint_Temperature_Str2", p));
    EXPECT_GT(hot, At("StreamPoint_Temperature_Str3", p));
    EXPECT_GT(hot, At("WallTemp_Mean", p));
  }
}

TEST_F(SampleResults, HeatBalanceClosesAndStreamLoadsAgree) {
  memory::MemoryHost& host = session_->host();
  const double hot = host.result_scalar("ExchCalc_HeatLoadHot").value().ToDouble();
  const double cold = host.result_scalar("ExchCalc_HeatLoadCold").value().ToDouble();
  EXPECT_NEAR(hot, cold, 0.02 * hot);
  const auto& loads = host.input("Strm_HeatLoad");
  EXPECT_NEAR(loads.value(1).ToDouble(), loads.value(2).ToDouble() + loads.value(3).ToDouble(),
              0.02 * hot);
  // The stream's own balance: flow times enthalpy change.
  const auto& flow = host.input("Strm_FlowRate");
  const auto& h_in = host.input("Strm_InletSpEnthalpy");
  const auto& h_out = host.input("Strm_OutletSpEnthalpy");
  for (int s = 1; s <= 3; ++s) {
    EXPECT_NEAR(
        flow.value(s).ToDouble() * std::abs(h_out.value(s).ToDouble() - h_in.value(s).ToDouble()),
        loads.value(s).ToDouble(), 0.01 * loads.value(s).ToDouble() + 0.5);
  }
}

TEST_F(SampleResults, EverySavedWallLiesBetweenTheTwoLayersItSeparates) {
  memory::MemoryHost& host = session_->host();
  const int walls = host.result_scalar("PartingSheet_NumWalls").value().ToInt32();
  const int layers = host.result_scalar("Exch_NumLayers").value().ToInt32();
  const int saved = host.result_scalar("PartingSheet_NumPointPlots").value().ToInt32();
  ASSERT_EQ(walls, layers - 1);
  ASSERT_EQ(Result("PartingSheet_Temperatures").rows(), walls);
  ASSERT_EQ(Result("PartingSheet_Temperatures").columns(), saved);
  ASSERT_EQ(Result("LayerSaved_Temperatures").rows(), layers);
  for (int i = 1; i <= saved; ++i) {
    for (int w = 1; w <= walls; ++w) {
      const double below = At("LayerSaved_Temperatures", w, i);
      const double above = At("LayerSaved_Temperatures", w + 1, i);
      const double t = At("PartingSheet_Temperatures", w, i);
      // Values are rounded to 0.01 K in the case file.
      EXPECT_LE(t, std::max(below, above) + 0.011) << "wall " << w << ", saved point " << i;
      EXPECT_GE(t, std::min(below, above) - 0.011) << "wall " << w << ", saved point " << i;
    }
  }
}

TEST_F(SampleResults, LayerDetailsAddUpToTheStreamLoads) {
  memory::MemoryHost& host = session_->host();
  const auto& counts = host.input("Layer_NumLayers");
  int total = 0;
  for (int t = 1; t <= 3; ++t) {
    const int layers = counts.value(t).ToInt32();
    total += layers;
    double relative = 0;
    for (int l = 1; l <= layers; ++l) relative += At("LayerDetail_RelativeHeatLoad", l, t);
    EXPECT_NEAR(relative / layers, 1.0, 1e-3) << "stream " << t;
  }
  EXPECT_EQ(total, host.result_scalar("Exch_NumLayers").value().ToInt32());
}

TEST_F(SampleResults, RecapHoldsTwoCasesAndMessagesAreThere) {
  memory::MemoryHost& host = session_->host();
  const auto& recap = host.input("RecapVariables");
  ASSERT_GT(recap.rows(), 0);
  for (int i = 1; i <= recap.rows(); ++i) {
    const std::string name = recap.value(i).ToText();
    ASSERT_NE(host.FindResult(name), nullptr) << name;
    EXPECT_EQ(host.result(name).rows(), 2) << name;
  }
  EXPECT_GT(host.result("PlateFinMsg").rows(), 0);
}

}  // namespace
}  // namespace platefin::workbench

#endif  // PLATEFIN_WORKBENCH
