// The data contract the workbench generates for a page, held against what the page really does
// on the sample case: every item it marks as needed is, every other item is not.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#ifdef PLATEFIN_WORKBENCH

#include "platefin/host/folded_names.h"
#include "tools/workbench/contract.h"

namespace platefin::workbench {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Where the case file keeps the items of each collection.
const std::map<std::string, std::string> kSections = {
    {"InputVariables", "input_variables"},   {"ResultVariables", "result_variables"},
    {"GlobalVariables", "global_variables"}, {"Scalars", "scalars"},
    {"ResultScalars", "result_scalars"},     {"ThermoInfos", "thermo_infos"},
};

// Takes the item out of the case, its name matched regardless of letter case as the host does.
bool Erase(nlohmann::json& c, const std::string& collection, const std::string& name) {
  auto section = kSections.find(collection);
  if (section == kSections.end() || !c.contains(section->second)) return false;
  nlohmann::json& items = c[section->second];
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (host::FoldedNameEqual()(it.key(), name)) {
      items.erase(it);
      return true;
    }
  }
  return false;
}

class ContractTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    contract_ = new PageContract(MakeContract({}, ResolvePage("frmAplComp1", std::nullopt)));
  }
  static void TearDownTestSuite() {
    delete contract_;
    contract_ = nullptr;
  }
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("platefin_contract_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static nlohmann::json Sample() { return nlohmann::json::parse(SampleCaseText()); }

  // LoadForm, Resize and CloseForm of the page on the case, in-process: "" when all went
  // through, else what failed.
  static std::string Protocol(const nlohmann::json& c) {
    auto session = Session::OpenText(c.dump(), "test case");
    auto page = session->component().LoadForm("frmAplComp1", session->stand_in().host, 100);
    if (!page) return "LoadForm";
    try {
      float w = 12000;
      float h = 9000;
      page->Resize(w, h);
    } catch (const Error& e) {
      return std::string("Resize: ") + e.what();
    }
    try {
      page->CloseForm();
    } catch (const Error& e) {
      return std::string("CloseForm: ") + e.what();
    }
    return "";
  }

  static const PageContract* contract_;
  fs::path dir_;
};

const PageContract* ContractTest::contract_ = nullptr;

TEST_F(ContractTest, EveryItemMarkedNeededGivesNoPageAndTheWorkbenchNamesIt) {
  int needed = 0;
  for (const ContractItem& item : contract_->items) {
    if (item.need != "needed") continue;
    ++needed;
    SCOPED_TRACE(item.collection + " " + item.name);
    nlohmann::json c = Sample();
    ASSERT_TRUE(Erase(c, item.collection, item.name));
    const fs::path file = dir_ / "case.json";
    std::ofstream(file) << c.dump();
    const fs::path out = dir_ / "out.txt";
    const std::string command = std::string("'") + PLATEFIN_WORKBENCH + "' --case '" +
                                file.string() + "' show frmAplComp1 >'" + out.string() +
                                "' 2>&1 </dev/null";
    const int raw = std::system(command.c_str());  // NOLINT(cert-env33-c)
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    EXPECT_THAT(text.str(), HasSubstr("!! LoadForm frmAplComp1: "));
    EXPECT_THAT(text.str(), HasSubstr("\"" + item.name + "\""));
  }
  // The component page's attach reads its lists, settings and property method.
  EXPECT_GE(needed, 20);
}

TEST_F(ContractTest, ItemsNotMarkedNeededCanEachBeMissing) {
  int others = 0;
  for (const ContractItem& item : contract_->items) {
    if (item.need == "needed" || !item.in_case) continue;
    ++others;
    SCOPED_TRACE(item.collection + " " + item.name + " (" + item.need + ")");
    nlohmann::json c = Sample();
    ASSERT_TRUE(Erase(c, item.collection, item.name));
    const std::string failed = Protocol(c);
    if (item.need == "needed to close") {
      // The page opens, and its close names what it missed.
      EXPECT_THAT(failed, HasSubstr("CloseForm: "));
      EXPECT_THAT(failed, HasSubstr(item.name));
    } else {
      EXPECT_EQ(failed, "");
    }
  }
  EXPECT_GT(others, 5);
}

// Nothing the contract leaves out is needed: a case holding only the needed items (of every
// collection the page could look in) still opens the page.
TEST_F(ContractTest, TheNeededItemsAloneAreEnough) {
  std::set<std::string> needed;
  for (const ContractItem& item : contract_->items) {
    if (item.need.rfind("needed", 0) == 0) needed.insert(item.collection + " " + item.name);
  }
  nlohmann::json c = Sample();
  for (const auto& [collection, section] : kSections) {
    std::vector<std::string> names;
    for (auto it = c[section].begin(); it != c[section].end(); ++it) names.push_back(it.key());
    for (const std::string& name : names) {
      if (needed.count(collection + " " + name) == 0) Erase(c, collection, name);
    }
  }
  EXPECT_EQ(c["input_variables"].size() + c["scalars"].size(), needed.size());
  EXPECT_EQ(Protocol(c), "");
}

TEST_F(ContractTest, ItemsCarryShapeStreamAxisAndTheHostFamiliesTheirOwnItems) {
  std::map<std::string, const ContractItem*> by_name;
  for (const ContractItem& item : contract_->items) by_name[item.name] = &item;
  ASSERT_TRUE(by_name.count("KelmDBSymbol"));
  EXPECT_EQ(by_name["KelmDBSymbol"]->shape, "10 x 3 x 1");
  EXPECT_EQ(by_name["KelmDBSymbol"]->stream_axis, "column");
  EXPECT_TRUE(by_name["KelmDBSymbol"]->written);
  EXPECT_EQ(by_name["TolvaPropertyMethod"]->stream_axis, "page");
  EXPECT_EQ(by_name["EqNRTL01"]->need, "bound");
  EXPECT_TRUE(by_name["EqNRTL01"]->bound_by.count("grdbNRTL"));
  EXPECT_TRUE(contract_->reads_application_name);
  ASSERT_EQ(contract_->families.size(), 3U);
  const FamilyBranch& rulo = contract_->families[0];
  EXPECT_EQ(rulo.application_name, "Rulo");
  EXPECT_THAT(rulo.reads_also, ::testing::Contains("Scalars DBToBeUsedHS"));
  EXPECT_THAT(rulo.reads_not, ::testing::Contains("InputVariables DBToBeUsed"));
  EXPECT_EQ(rulo.stops, "");
  EXPECT_TRUE(contract_->host_members.count("UiServices.ReparentWindow"));
  EXPECT_TRUE(contract_->host_members.at("UiServices.AnchorControl").count("resize"));
}

TEST_F(ContractTest, JsonAndTextSayTheSame) {
  const nlohmann::ordered_json j = ContractJson(*contract_);
  EXPECT_EQ(j["page"], "frmAplComp1");
  EXPECT_EQ(j["items"].size(), contract_->items.size());
  std::ostringstream text;
  PrintContract(*contract_, text);
  for (const ContractItem& item : contract_->items) {
    EXPECT_THAT(text.str(), HasSubstr("| " + item.name + " | " + item.collection + " |"));
  }
  EXPECT_THAT(text.str(),
              HasSubstr("`LoadForm frmAplComp1: NotFound: the host has no input variable "
                        "\"DBToBeUsed\"`"));
}

// A page that cannot open on the case says why instead of listing nothing.
TEST(ContractOfAPageThatFails, SaysWhyItGaveNoPage) {
  const fs::path file =
      fs::temp_directory_path() / ("platefin_contract_empty_" + std::to_string(::getpid()));
  std::ofstream(file) << R"({"streams": 1})";
  const PageContract c = MakeContract({file.string()}, ResolvePage("frmPlaOutRecap", std::nullopt));
  fs::remove(file);
  EXPECT_THAT(c.load_failure, HasSubstr("no input variable RecapVariables"));
  std::ostringstream text;
  PrintContract(c, text);
  EXPECT_THAT(text.str(), HasSubstr("On this case `LoadForm` gives no page"));
}

}  // namespace
}  // namespace platefin::workbench

#endif  // PLATEFIN_WORKBENCH
