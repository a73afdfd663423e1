// `platefin-workbench check`: in-process on the small per-stream pages, and as a process on
// the bundled sample case and small cases of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platefin/pages/page_factories.h"
#include "tests/checks/checks_fixture.h"

// Built only with the workbench, which defines PLATEFIN_WORKBENCH.
#ifdef PLATEFIN_WORKBENCH
#include "tools/workbench/workbench.h"

namespace platefin::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class WorkbenchCheckTest : public ::testing::Test {
 protected:
  // A session on `json` with the small per-stream pages of the fixture.
  std::unique_ptr<workbench::Session> Open(const std::string& json) {
    auto session = workbench::Session::OpenText(json, "test case");
    InstallSmallStreamPages(log_);
    return session;
  }

  std::shared_ptr<StreamPageLog> log_ = std::make_shared<StreamPageLog>();
};

TEST_F(WorkbenchCheckTest, ReportsEveryTabTheChecksReportedAndTheNewStreamCount) {
  auto session = Open(R"({"streams": 2, "scalars": {"Exch_NumStreams": 3}})");
  const workbench::CheckRun run = workbench::RunChecks(*session, "two.json");
  EXPECT_EQ(run.streams_before, 2);
  EXPECT_EQ(run.streams_after, 3);
  EXPECT_THAT(run.failures, IsEmpty());
  // Streams 1 to 3 once for the change and once for the final check: each tab listed once.
  ASSERT_EQ(run.report.statuses.size(), 6u);
  EXPECT_EQ(run.report.statuses[0].page, "frmAplComp1");
  EXPECT_EQ(run.report.statuses[1].page, "frmAplPhysProp1");
  EXPECT_EQ(run.report.statuses[5].page, "frmAplPhysProp3");
  EXPECT_EQ(log_->created, 2 + 6);

  std::ostringstream text;
  EXPECT_EQ(workbench::PrintCheck(run, false, text), 0);
  EXPECT_THAT(text.str(), HasSubstr("Streams: 2 -> 3"));
  EXPECT_THAT(text.str(), HasSubstr("frmAplPhysProp3  tabAplPhysProp  0    complete"));
  EXPECT_THAT(text.str(), Not(HasSubstr("!!")));

  std::ostringstream json;
  EXPECT_EQ(workbench::PrintCheck(run, true, json), 0);
  const auto j = nlohmann::json::parse(json.str());
  EXPECT_EQ(j["streams"]["after"], 3);
  EXPECT_EQ(j["statuses"].size(), 6u);
  EXPECT_EQ(j["statuses"][0]["tabControl"], "tabAplComp");
  EXPECT_EQ(j["statuses"][0]["complete"], true);
  EXPECT_TRUE(j["statuses"][0]["hidden"].is_null());
  EXPECT_EQ(j["ok"], true);
}

// Where a host stops at the first failure, the report goes on to the final check.
TEST_F(WorkbenchCheckTest, AFailingCheckIsReportedAndTheNextStillRuns) {
  auto session = Open(R"({"streams": 2})");
  const workbench::CheckRun run = workbench::RunChecks(*session, "two.json");
  ASSERT_EQ(run.failures.size(), 1u);
  EXPECT_EQ(run.failures[0].step, "CCCheck");
  EXPECT_EQ(run.failures[0].code, "NotFound");
  // The final check ran both streams all the same.
  EXPECT_EQ(run.report.statuses.size(), 4u);
  std::ostringstream text;
  EXPECT_EQ(workbench::PrintCheck(run, false, text), 1);
  EXPECT_THAT(text.str(), HasSubstr("frmAplPhysProp2  tabAplPhysProp  0    complete\n\n"
                                    "Input variables switched (0):\n  none\n\n"
                                    "Skipped (1):\n"
                                    "  step     what                                               "
                                    "why\n"
                                    "  CCCheck  the checks of frmPlaApplOpt and frmPlaProcessData  "
                                    "CCCheck failed before them\n\n"
                                    "!! NotFound: CCCheck: the host has no scalar "
                                    "\"Exch_NumStreams\"\n"));
}

// A stream whose check fails is the last one listed; the failure names it.
TEST_F(WorkbenchCheckTest, TheFinalCheckStopsAtAFailingStream) {
  auto session = Open(R"({"streams": 3, "scalars": {"Exch_NumStreams": 3}})");
  log_->fail_on = {{"comp", 2}};
  const workbench::CheckRun run = workbench::RunChecks(*session, "three.json");
  ASSERT_EQ(run.failures.size(), 1u);
  EXPECT_EQ(run.failures[0].step, "FinalCCCheck");
  EXPECT_EQ(run.failures[0].message, "the check of comp 2 failed on purpose");
  ASSERT_EQ(run.report.statuses.size(), 3u);
  EXPECT_EQ(run.report.statuses[2].page, "frmAplComp2");
}

// A count CCCheck does not apply is said: one it ignores is a failure of the case (exit 1), no
// count at all only a note; a count it applies leaves nothing skipped.
TEST_F(WorkbenchCheckTest, ACountCCCheckDoesNotApplyIsSaidAndAnIgnoredOneFails) {
  struct Row {
    const char* count;  // JSON
    const char* why;    // "" when nothing is skipped
    bool failure;
  };
  const Row rows[] = {
      {"21", "Exch_NumStreams is 21, not a whole number from 1 to 20", true},
      {"2.5", "Exch_NumStreams is 2.5, not a whole number from 1 to 20", true},
      {"\"many\"", "Exch_NumStreams is \"many\", not a whole number from 1 to 20", true},
      {"0", "Exch_NumStreams is 0: no count given (only a count above 0 is applied)", false},
      {"\"\"", "Exch_NumStreams is empty: no count given (only a count above 0 is applied)", false},
      {"3", "", false},
      {"4", "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.count);
    auto session =
        Open(std::string(R"({"streams": 3, "scalars": {"Exch_NumStreams": )") + row.count + "}}");
    const workbench::CheckRun run = workbench::RunChecks(*session, "three.json");
    if (*row.why == '\0') {
      EXPECT_TRUE(run.skipped.empty());
    } else {
      ASSERT_EQ(run.skipped.size(), 1u);
      EXPECT_EQ(run.skipped[0].step, "CCCheck");
      EXPECT_EQ(run.skipped[0].what, "the stream-count change and the Exch_NumStreams notice");
      EXPECT_EQ(run.skipped[0].why, row.why);
    }
    std::ostringstream text;
    EXPECT_EQ(workbench::PrintCheck(run, false, text), row.failure ? 1 : 0);
    if (row.failure) {
      ASSERT_EQ(run.failures.size(), 1u);
      EXPECT_EQ(run.failures[0].code, "IgnoredStreamCount");
      EXPECT_THAT(text.str(), HasSubstr(std::string("!! IgnoredStreamCount: CCCheck: ") + row.why +
                                        ": CCCheck applied no count and sent no notice; the "
                                        "case keeps 3 streams\n"));
    } else {
      EXPECT_THAT(run.failures, IsEmpty());
    }
  }
}

// A check that stops part-way: the report names the per-stream pages it never reached (after
// the last one that reported), the notice it never sent and the page checks after it.
TEST_F(WorkbenchCheckTest, WhatAFailingCheckNeverReachedIsNamed) {
  auto session = Open(R"({"streams": 2, "scalars": {"Exch_NumStreams": 4}})");
  log_->fail_on = {{"phys", 3}};
  workbench::CheckRun run = workbench::RunChecks(*session, "two.json");
  ASSERT_EQ(run.failures.size(), 2u);  // the change's checks, then the final check's
  ASSERT_EQ(run.skipped.size(), 4u);
  EXPECT_EQ(run.skipped[0].what, "the stream checks of the change: frmAplComp4, frmAplPhysProp4");
  EXPECT_EQ(run.skipped[0].why,
            "CCCheck failed before they reported (the last page to report was frmAplPhysProp3)");
  EXPECT_EQ(run.skipped[1].what, "the Exch_NumStreams notice");
  EXPECT_EQ(run.skipped[2].what, "the checks of frmPlaApplOpt and frmPlaProcessData");
  EXPECT_EQ(run.skipped[3].step, "FinalCCCheck");
  EXPECT_EQ(run.skipped[3].what, "frmAplComp4, frmAplPhysProp4");

  // A final check that fails on its first page: every page after it, in the order they run.
  session.reset();  // one session at a time
  session = Open(R"({"streams": 2, "scalars": {"Exch_NumStreams": 2}})");
  log_->fail_on = {{"comp", 1}};
  run = workbench::RunChecks(*session, "two.json");
  ASSERT_EQ(run.skipped.size(), 1u);
  EXPECT_EQ(run.skipped[0].what, "frmAplPhysProp1, frmAplComp2, frmAplPhysProp2");
  std::ostringstream json;
  EXPECT_EQ(workbench::PrintCheck(run, true, json), 1);
  const auto j = nlohmann::json::parse(json.str());
  ASSERT_EQ(j["skipped"].size(), 1u);
  EXPECT_EQ(j["skipped"][0]["step"], "FinalCCCheck");
  EXPECT_EQ(j["skipped"][0]["why"],
            "FinalCCCheck failed before they reported (the last page to report was frmAplComp1)");
}

TEST_F(WorkbenchCheckTest, StartUpModeFourSaysTheFinalCheckDoesNotRun) {
  auto session = Open(R"({"streams": 2, "start_up_mode": 4, "scalars": {"Exch_NumStreams": 2}})");
  const workbench::CheckRun run = workbench::RunChecks(*session, "two.json");
  EXPECT_THAT(run.report.statuses, IsEmpty());
  EXPECT_THAT(run.failures, IsEmpty());
  std::ostringstream text;
  EXPECT_EQ(workbench::PrintCheck(run, false, text), 0);
  EXPECT_THAT(text.str(), HasSubstr("Pages and tabs reported (0):\n  none\n"));
  EXPECT_THAT(text.str(),
              HasSubstr("FinalCCCheck  every per-stream page (2 streams)  the host runs in "
                        "start-up mode 4, in which there is no final check\n"));
}

struct Result {
  int status = -1;
  std::string out;
};

class WorkbenchCheckProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("platefin_check_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }
  Result Run(const std::string& args) {
    const fs::path out = dir_ / "stdout.txt";
    const std::string command = std::string("'") + PLATEFIN_WORKBENCH + "' " + args + " >'" +
                                out.string() + "' 2>/dev/null </dev/null";
    const int raw = std::system(command.c_str());  // NOLINT(cert-env33-c)
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    r.out = s.str();
    return r;
  }

  fs::path dir_;
};

TEST_F(WorkbenchCheckProcess, TheSampleCaseChecksCleanAndListsEveryStreamTab) {
  const Result r = Run("check --json");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["failures"].size(), 0u);
  std::set<std::string> listed;
  for (const auto& s : j["statuses"]) {
    listed.insert(s["page"].get<std::string>() + " " + std::to_string(s["tab"].get<int>()));
    EXPECT_FALSE(s["status"].get<std::string>().empty());
  }
  for (int stream = 1; stream <= 3; ++stream) {
    for (int tab = 0; tab <= 4; ++tab) {
      EXPECT_TRUE(listed.count("frmAplComp" + std::to_string(stream) + " " + std::to_string(tab)))
          << stream << " " << tab;
    }
    EXPECT_TRUE(listed.count("frmAplPhysProp" + std::to_string(stream) + " 0")) << stream;
  }
}

// A stream without temperature points: its property tab is reported not complete, which is a
// finding about the case, not a failure of the check.
TEST_F(WorkbenchCheckProcess, AnIncompleteStreamIsReportedNotComplete) {
  std::ifstream in(std::string(PLATEFIN_SOURCE_DIR) + "/examples/cases/sample.json");
  nlohmann::json sample = nlohmann::json::parse(in);
  for (auto& value : sample["input_variables"]["Temperature"]["values"][1][0]) value = nullptr;
  const fs::path file = Write("incomplete.json", sample.dump());
  const Result r = Run("check --json --case '" + file.string() + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto j = nlohmann::json::parse(r.out);
  std::map<std::string, std::string> status_of;
  for (const auto& s : j["statuses"]) {
    status_of[s["page"].get<std::string>() + " " + std::to_string(s["tab"].get<int>())] =
        s["status"].get<std::string>();
  }
  EXPECT_THAT(status_of["frmAplPhysProp2 0"], HasSubstr("not complete"));
  EXPECT_THAT(status_of["frmAplPhysProp1 0"], ::testing::StartsWith("complete"));
  EXPECT_THAT(status_of["frmAplPhysProp3 0"], ::testing::StartsWith("complete"));
}

TEST_F(WorkbenchCheckProcess, ACaseWithoutStreamsChecksCleanAndSaysSo) {
  const fs::path file = Write("none.json", R"({"streams": 0, "scalars": {"Exch_NumStreams": 0}})");
  const Result r = Run("--case '" + file.string() + "' check");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr("Consistency check of " + file.string()));
  EXPECT_THAT(r.out, HasSubstr("Pages and tabs reported (0):\n  none\n"));
  EXPECT_THAT(r.out, HasSubstr("Input variables switched (0):\n  none\n"));
  EXPECT_THAT(r.out, Not(HasSubstr("!!")));
}

TEST_F(WorkbenchCheckProcess, AFailureIsOneLineAndExitStatusOne) {
  const fs::path file = Write("no_count.json", R"({"streams": 0})");
  Result r = Run("check --case '" + file.string() + "'");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_THAT(r.out,
              HasSubstr("!! NotFound: CCCheck: the host has no scalar \"Exch_NumStreams\"\n"));
  r = Run("check --json --case '" + file.string() + "'");
  EXPECT_EQ(r.status, 1);
  const auto j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j["failures"].size(), 1u);
  EXPECT_EQ(j["failures"][0]["code"], "NotFound");
  EXPECT_EQ(j["ok"], false);
  // A case that cannot be read is a usage error, as for every subcommand.
  EXPECT_EQ(Run("check --case '" + (dir_ / "missing.json").string() + "'").status, 2);
}

}  // namespace
}  // namespace platefin::test

#endif  // PLATEFIN_WORKBENCH
