// Input from outside that the stand-in and the workbench refuse with a clear error naming the
// source and the place: case files and scenarios that are too large, too deep, not text, or hold
// numbers beyond what the types hold; protocol sizes and places beyond 32-bit twips; a page that
// outlives the module state it was built with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "platefin/component/CPlateFin.h"
#include "platefin/host/memory/case_file.h"
#include "platefin/host/memory/standin.h"
#include "platefin/pages/common/module_state.h"

#ifdef PLATEFIN_RELIABILITY_WORKBENCH
#include "tools/workbench/workbench.h"
#endif

namespace platefin::test {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;

std::string Nested(int depth, const std::string& inner) {
  return std::string(static_cast<size_t>(depth), '[') + inner +
         std::string(static_cast<size_t>(depth), ']');
}

struct BadCase {
  const char* what;
  std::string text;
  std::vector<std::string> message;  // fragments the error names
};

// Each text is refused as a whole with kBadCaseFile, naming the file and the place.
TEST(BadCaseFile, IsRefusedWithItsPlace) {
  const std::string digits(5000, '7');
  const BadCase cases[] = {
      {"a number beyond the double range",
       R"({"result_scalars": {"X": 1e400}})",
       {"case file bad.json: line 1, column ", "number overflow"}},
      {"a 5000-digit whole number",
       R"({"scalars": {"X": )" + digits + "}}",
       {"case file bad.json: line 1, column ", "number overflow"}},
      {"a whole number above the 64-bit range",
       R"({"current_case": 18446744073709551615})",
       {"case file bad.json: at /current_case", "outside"}},
      {"values nested 80000 deep",
       R"({"input_variables": {"X": {"shape": 1, "values": )" + Nested(80000, "1") + "}}}",
       {"case file bad.json: line 1, column ", "nested deeper than"}},
      {"a shape nested 80000 deep",
       R"({"input_variables": {"X": {"shape": )" + Nested(80000, "") + "}}}",
       {"case file bad.json: line 1, column ", "nested deeper than"}},
      {"a zero byte",
       std::string("{\"streams\": 2}\0{\"streams\": -1}", 30),
       {"case file bad.json: line 1, column 15", "zero byte"}},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      (void)memory::LoadCaseText(c.text, "bad.json");
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), ErrorCode::kBadCaseFile);
      for (const std::string& fragment : c.message) EXPECT_THAT(e.what(), HasSubstr(fragment));
    }
  }
}

// Nesting up to the limit still reads (and the limit has room for every real case).
TEST(BadCaseFile, ReasonableNestingAndLargeNumbersAsValuesStillRead) {
  auto s = memory::LoadCaseText(
      R"({"result_scalars": {"Big": 18446744073709551615, "Small": -9223372036854775808},
          "input_variables": {"X": {"shape": [2, 2], "values": [[1, 2], [3, 4]]}}})",
      "good.json");
  EXPECT_DOUBLE_EQ(s.host->result_scalar("Big").value().ToDouble(), 18446744073709551615.0);
  EXPECT_DOUBLE_EQ(s.host->result_scalar("Small").value().ToDouble(), -9223372036854775808.0);
}

class BadFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("platefin_bad_input_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_ / "a_directory.json");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Expect(const std::string& path) {
    try {
      (void)memory::LoadCaseFile(path);
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), ErrorCode::kBadCaseFile);
      return e.what();
    }
    ADD_FAILURE() << path << " was accepted";
    return "";
  }

  fs::path dir_;
};

TEST_F(BadFile, ADirectoryIsNotACaseFile) {
  const std::string path = (dir_ / "a_directory.json").string();
  EXPECT_THAT(Expect(path), AllOf(HasSubstr(path), HasSubstr("is a directory")));
}

TEST_F(BadFile, AnEndlessFileIsReadOnlyUpToTheLimit) {
  EXPECT_THAT(Expect("/dev/zero"),
              AllOf(HasSubstr("case file /dev/zero"), HasSubstr("is larger than")));
}

// The protocol refuses places and sizes that no 32-bit twips value holds, before they reach
// the host; the page stays usable.
TEST(ProtocolInput, SizesAndPlacesBeyondTwipsAreRefused) {
  pages::ResetModuleState();
  auto world = memory::StandIn::Empty();
  pages::InstallPlatform(world.platform);
  component::CPlateFin component;
  auto page = pages::FormOf(component.LoadForm("frmPlaDescr", world.host, 200));
  ASSERT_NE(page, nullptr);
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const float bad : {inf, -inf, nan, 3e9F, -3e9F}) {
    SCOPED_TRACE(bad);
    float w = bad;
    float h = 100;
    EXPECT_THROW(page->Resize(w, h), Error);
    w = 100;
    h = bad;
    EXPECT_THROW(page->Resize(w, h), Error);
    EXPECT_THROW(page->XYMove(bad, std::nullopt), Error);
    EXPECT_THROW(page->XYMove(std::nullopt, bad), Error);
  }
  EXPECT_EQ(page->Control()->Width(), 6435);
  float w = 1e9F;
  float h = 1e9F;
  EXPECT_NO_THROW(page->Resize(w, h));
  EXPECT_NO_THROW(page->CloseForm());
  pages::ResetModuleState();
}

// A host that resets the module while it still holds a page: the page keeps the platform it was
// built with and closes normally (it read freed memory before).
TEST(ProtocolInput, APageOutlivesTheModuleStateItWasBuiltWith) {
  pages::ResetModuleState();
  auto world = memory::StandIn::Empty();
  pages::InstallPlatform(world.platform);
  std::shared_ptr<pages::EmbeddedForm> page;
  {
    component::CPlateFin component;
    page = pages::FormOf(component.LoadForm("frmPlaGeneral", world.host, 200));
  }
  ASSERT_NE(page, nullptr);
  std::weak_ptr<memory::ScriptedPlatform> platform = world.platform;
  world.platform.reset();
  pages::ResetModuleState();
  ASSERT_FALSE(platform.expired());  // the page holds it
  float w = 12000;
  float h = 9000;
  EXPECT_NO_THROW(page->Resize(w, h));
  EXPECT_NO_THROW(page->CloseForm());
  page.reset();
  EXPECT_TRUE(platform.expired());
}

#ifdef PLATEFIN_RELIABILITY_WORKBENCH

class BadScenario : public BadFile {
 protected:
  std::string Run(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    std::ostringstream out;
    try {
      workbench::RunScenario(path.string(), workbench::CaseChoice{}, out);
    } catch (const workbench::UsageError& e) {
      EXPECT_THAT(out.str(), ::testing::IsEmpty()) << "steps ran before the scenario was refused";
      return e.what();
    }
    ADD_FAILURE() << name << " was accepted: " << out.str();
    return "";
  }
};

// Each scenario is refused before any step runs (a UsageError: exit status 2 from the
// workbench), naming the scenario and the place.
TEST_F(BadScenario, IsRefusedBeforeAnythingRuns) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> message;
  };
  const Row rows[] = {
      {"huge_number.json",
       R"({"steps": [{"do": "call", "target": "component", "member": "CCCheck", "args": [1e400]}]})",
       {"huge_number.json: line 1, column ", "number overflow"}},
      {"deep_case.json",
       R"({"case": )" + Nested(80000, "") + R"(, "steps": []})",
       {"deep_case.json: line 1, column ", "nested deeper than"}},
      {"wide_hwnd.json",
       R"({"steps": [{"do": "LoadForm", "page": "frmPlaDescr", "hwnd": 99999999999}]})",
       {"at /steps/0/hwnd", "32-bit window handle"}},
      {"wrapping_hwnd.json",
       R"({"steps": [{"do": "LoadForm", "page": "frmPlaDescr", "hwnd": 18446744073709551615}]})",
       {"at /steps/0/hwnd"}},
      {"huge_set.json",
       R"({"steps": [{"do": "set", "variable": "X", "index": [100000, 100000, 100000], "value": 1}]})",
       {"at /steps/0/index", "more than"}},
      {"bad_fault.json", R"({"steps": [{"do": "failCall", "n": 0}]})", {"at /steps/0/n"}},
      {"wide_index.json",
       R"j({"steps": [{"do": "LoadForm", "page": "frmPlaGeneral", "as": "g"},
                      {"do": "user", "target": "g", "control": "QELEdit1(1e10)",
                       "action": "enter"}]})j",
       {"at /steps/1/control", "0 to 32767"}},
      {"negative_index.json",
       R"j({"steps": [{"do": "user", "target": "g", "control": "QELEdit1(-1)", "action": "enter"}]})j",
       {"at /steps/0/control", "0 to 32767"}},
      {"zero_byte.json",
       std::string("{\"steps\": []}\0", 14),
       {"zero_byte.json: line 1", "zero byte"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string message = Run(row.name, row.text);
    EXPECT_THAT(message, HasSubstr("scenario "));
    for (const std::string& fragment : row.message) EXPECT_THAT(message, HasSubstr(fragment));
  }
  try {
    std::ostringstream out;
    workbench::RunScenario((dir_ / "a_directory.json").string(), workbench::CaseChoice{}, out);
    ADD_FAILURE() << "a directory ran as a scenario";
  } catch (const workbench::UsageError& e) {
    EXPECT_THAT(e.what(), HasSubstr("is a directory"));
  }
}

// The fault steps: the n-th call after the step fails, or the n-th object handed out is Nothing.
TEST_F(BadScenario, FaultStepsAimAtTheCallsAfterThem) {
  const fs::path path = dir_ / "faults.json";
  std::ofstream(path) << R"({"steps": [
      {"do": "LoadForm", "page": "frmPlaDescr", "as": "d"},
      {"do": "failCall", "n": 1},
      {"do": "call", "target": "d", "member": "Resize", "args": [12000, 9000]},
      {"do": "emptyCall", "n": 1},
      {"do": "call", "target": "d", "member": "CloseForm"},
      {"do": "call", "target": "d", "member": "CloseForm"}]})";
  std::ostringstream out;
  workbench::RunScenario(path.string(), workbench::CaseChoice{}, out);
  const std::string text = out.str();
  EXPECT_THAT(text,
              HasSubstr(" -> Error(HostFailure)\n!! HostFailure: stand-in told to fail call"));
  EXPECT_THAT(text, HasSubstr("Host.UIServices() -> Nothing (told to)\n"));
  EXPECT_THAT(text,
              HasSubstr("!! ObjectNotSet: object not set: Host.UIServices() handed out Nothing"));
  // The close that met Nothing left the page attached; the second close works.
  EXPECT_THAT(text, HasSubstr("Control(frmPlaDescr.QELBinding1).Detach()"));
}

#endif  // PLATEFIN_RELIABILITY_WORKBENCH

}  // namespace
}  // namespace platefin::test
