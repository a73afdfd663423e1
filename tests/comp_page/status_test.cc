// What the navigator shows for the component page's tabs, the name buffer of the parameter
// grids, and two streams whose data differ on pages open at the same time.
#include <string>
#include <vector>

#include "platefin/pages/common/module_state.h"
#include "tests/comp_page/comp_page_fixture.h"

namespace platefin::properties::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StatusTest : public CompPageTest {
 protected:
  // A Kelm stream with `count` components named C1, C2, ... of type 0.
  void KelmStream(int16_t stream, int count, int method) {
    SetChoice(stream, 1);
    SetVle(stream, method);
    std::vector<std::string> symbols;
    for (int i = 1; i <= count; ++i) symbols.push_back("C" + std::to_string(i));
    SetComponents(stream, "KelmDBSymbol", symbols, std::vector<Variant>(symbols.size(), 0));
    host().input("KelmDBComposition").set_value(1, stream, 1, Variant(1));
  }
  // Every pair parameter of the stream's first `count` components.
  void AllPairs(const std::string& prefix, int16_t stream, int count) {
    for (int k = 1; k <= count; ++k) {
      for (int i = 1; i <= count; ++i) {
        host().input(prefix + detail::ComponentNumber(k)).set_value(i, stream, 1, Variant("0.1"));
      }
    }
  }
};

TEST_F(StatusTest, NrtlMethodWithTwelveComponentsOffersTenAndChecksTheNrtlTab) {
  KelmStream(1, 12, 8);
  AllPairs("EqInter", 1, 12);
  auto page = Open(1);
  const size_t before = host().navigator().tab_status_calls().size();

  page->CCCheck(app());

  EXPECT_EQ(page->interaction_count(), 10);
  std::vector<std::string> names;
  for (int i = 1; i <= 10; ++i) names.push_back(host().input("StrBuff").item(i).ToText());
  EXPECT_EQ(names.front(), "C1");
  EXPECT_EQ(names.back(), "C10");
  EXPECT_FALSE(host().input("StrBuff").active());
  std::vector<std::string> calls;
  const auto& all = host().navigator().tab_status_calls();
  for (size_t i = before; i < all.size(); ++i) {
    calls.push_back(std::to_string(all[i].index) + ":" + (all[i].complete ? "true" : "false"));
  }
  // Tab 0, tab 1, the interaction tab, then 3 and 4 complete before tab 3 gets the NRTL check,
  // which finds the NRTL parameters missing.
  EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 6),
              ElementsAre("0:true", "1:true", "2:true", "3:true", "4:true", "3:false"));
}

TEST_F(StatusTest, MethodsWithoutParametersCountTheParameterTabsComplete) {
  KelmStream(1, 2, 3);
  Open(1);
  EXPECT_THAT(StatusCalls("frmAplComp1"),
              ElementsAre("0:true", "1:true", "2:true", "3:true", "4:true"));
}

TEST_F(StatusTest, AnUnavailableMethodTabIsCompleteAndTheComponentsGoUnchecked) {
  // Method 0 makes the property-method tab unavailable.
  KelmStream(1, 2, 0);
  Open(1);
  const auto calls = StatusCalls("frmAplComp1");
  EXPECT_THAT(calls, ::testing::Each(::testing::Ne("0:true")));
  EXPECT_THAT(calls, ::testing::Contains("1:true"));
}

TEST_F(StatusTest, ThePackageFileSendsNoMethodTabStatusOfItsOwn) {
  SetChoice(1, 2);
  SetComponents(1, "TolvaDBSymbol", {"METH"});
  Open(1);
  EXPECT_THAT(StatusCalls("frmAplComp1"), ::testing::Each(::testing::Ne("1:true")));
}

TEST_F(StatusTest, TheCalorixMethodTabFollowsThePackage) {
  struct Case {
    const char* label;
    bool ready;
    const char* package_name;
    const char* want;
  };
  const Case cases[] = {{"PackageNamed", true, "Peng-Robinson", "1:true"},
                        {"PackageUnnamed", true, "", "1:false"},
                        // The host refused to prepare the package, so the stream holds no
                        // thermo object to ask: the status says incomplete instead of failing.
                        {"NotPrepared", false, "Peng-Robinson", "1:false"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Build();
    SetChoice(1, 3);
    Thermo("CalorixInfo1", c.ready, c.package_name);
    // Refused by both applications of the choice in the check.
    host().ui().QueuePrepareThermo(false);
    host().ui().QueuePrepareThermo(false);
    Make(1)->CCCheck(app());
    EXPECT_EQ(host().navigator().tab_status("frmAplComp1", "tabAplComp", 1),
              std::string(c.want) == "1:true");
  }
}

// The host's variables are shared by every page: a page of stream 1 opened after the page of
// stream 2 moves their column to stream 1. Stream 2's checks must still judge stream 2.
TEST_F(StatusTest, TwoOpenPagesEachJudgeTheirOwnStream) {
  // Stream 2: two components of type 1, which need no interaction parameters, and complete
  // UNIQUAC parameters of its own. Stream 1: components that need parameters and have none.
  SetChoice(2, 1);
  SetVle(2, 5);
  SetComponents(2, "KelmDBSymbol", {"H1", "H2"}, {1, 1});
  for (int i = 1; i <= 2; ++i) {
    host().input("EqSurPar").set_value(i, 2, 1, Variant("0.5"));
    host().input("EqVolPar").set_value(i, 2, 1, Variant("0.3"));
  }
  KelmStream(1, 3, 5);
  auto page2 = Open(2);
  auto page1 = Open(1);
  EXPECT_EQ(host().input("KelmDBSymbol").selected_column(), 1);
  const size_t before = host().navigator().tab_status_calls().size();

  page2->CCCheck(app());

  std::vector<std::string> stream2;
  const auto& all = host().navigator().tab_status_calls();
  for (size_t i = before; i < all.size(); ++i) {
    if (all[i].page != "frmAplComp2") continue;
    stream2.push_back(std::to_string(all[i].index) + ":" + (all[i].complete ? "true" : "false"));
  }
  EXPECT_THAT(stream2, ::testing::Contains("2:true"));
  EXPECT_THAT(stream2, ::testing::Each(::testing::Ne("2:false")));
  EXPECT_THAT(stream2, ::testing::Each(::testing::Ne("4:false")));
  // And stream 1 is still judged on its own, missing, parameters.
  const size_t mid = host().navigator().tab_status_calls().size();
  page1->CCCheck(app());
  std::vector<std::string> stream1;
  for (size_t i = mid; i < all.size(); ++i) {
    stream1.push_back(std::to_string(all[i].index) + ":" + (all[i].complete ? "true" : "false"));
  }
  EXPECT_THAT(stream1, ::testing::Contains("2:false"));
  EXPECT_THAT(stream1, ::testing::Contains("4:false"));
}

TEST_F(StatusTest, ParameterGridEditsRecheckTheirTab) {
  KelmStream(1, 2, 8);
  auto page = Open(1);
  auto& tree = page->Tree();
  const size_t before = host().navigator().tab_status_calls().size();

  AllPairs("EqNRTL", 1, 2);
  tree.Find<controls::Grid>("grdbNRTL").UserAction("cellChanged", Variant("EqNRTL01"));
  tree.Find<controls::Grid>("grdbInteraction").UserAction("cellChanged", Variant("EqInter01"));
  tree.Find<controls::Grid>("grdbUniquac").UserAction("cellChanged", Variant("EqSurPar"));

  std::vector<std::string> calls;
  const auto& all = host().navigator().tab_status_calls();
  for (size_t i = before; i < all.size(); ++i) {
    calls.push_back(std::to_string(all[i].index) + ":" + (all[i].complete ? "true" : "false"));
  }
  EXPECT_THAT(calls, ElementsAre("3:true", "2:false", "4:false"));
}

TEST_F(StatusTest, TheParameterGridsAreSetUpForTheStreamAtAttach) {
  KelmStream(2, 3, 8);
  auto page = Open(2);
  auto& tree = page->Tree();
  EXPECT_EQ(tree.Find<controls::Grid>("grdbInteraction").binding(),
            "StrBuff,EqInter01,EqInter02,EqInter03");
  EXPECT_EQ(tree.Find<controls::Grid>("grdbNRTL").binding(), "StrBuff,EqNRTL01,EqNRTL02,EqNRTL03");
  EXPECT_EQ(tree.Find<controls::Grid>("grdbNRTL").tag(), "@Symmetric2");
  // The UNIQUAC grid belongs to method 5 only.
  EXPECT_EQ(tree.Find<controls::Grid>("grdbUniquac").binding(), "EqSurPar,EqVolPar");
  EXPECT_EQ(host().input("StrBuff").item(3).ToText(), "C3");
}

}  // namespace
}  // namespace platefin::properties::testing
