// The component page's consistency check, on instances that are never attached (as the component
// runs it) and on an attached page.
#include <string>
#include <vector>

#include "platefin/pages/common/module_state.h"
#include "tests/comp_page/comp_page_fixture.h"

namespace platefin::properties::testing {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

class CheckTest : public CompPageTest {
 protected:
  // An unattached page keeps nothing of the host once its check is over.
  static void ExpectReturnedToRest(const frmAplComp& page) {
    EXPECT_FALSE(page.holds_host());
    EXPECT_FALSE(page.holds_navigator());
    EXPECT_EQ(page.comp_symbol_variable(), nullptr);
    EXPECT_EQ(page.comp_type_variable(), nullptr);
    EXPECT_EQ(page.name_buffer(), nullptr);
  }
};

TEST_F(CheckTest, TheFirstCheckOfAStreamCreatesItsEntryAndAPageOpenedLaterUsesIt) {
  Build(HostKind::kOther, 5);
  SetChoice(5, 1);
  SetVle(5, 1);
  SetComponents(5, "KelmDBSymbol", {"A"});
  ASSERT_EQ(pages::StreamPropInterface(5), nullptr);

  auto check = Make(5);
  check->CCCheck(app());

  const auto entry = pages::StreamPropInterface(5);
  ASSERT_NE(entry, nullptr);
  ExpectReturnedToRest(*check);
  // The entry holds no host once the choice is applied: the host reference lives no longer than
  // the operation that needed it.
  EXPECT_EQ(entry->app(), nullptr);
  EXPECT_EQ(entry->symbol_variable()->Name(), "KelmDBSymbol");
  check->Unload();

  auto page = Open(5);
  EXPECT_EQ(pages::StreamPropInterface(5), entry);
  EXPECT_THAT(StatusCalls("frmAplComp5"), Contains("0:true"));
}

// No choice the user makes may lock the final check out: a stream taken from the Calorix package
// to the Kelm databank and back, on a host that offers it no package, is still checked, with
// every VLE method.
TEST_F(CheckTest, ACalorixPackageTheHostDoesNotOfferLeavesTheStreamCheckable) {
  for (const int method : {6, 8, 5}) {
    SCOPED_TRACE("VLE method " + std::to_string(method));
    Build();
    SetChoice(3, 3);
    SetVle(3, method);
    SetComponents(3, "CalorixDBSymbols", {"Propane", "Ethane"});
    SetComponents(3, "KelmDBSymbol", {"METHANE", "ETHANE"});
    auto page = Open(3);
    auto& choice = page->Tree().Find<controls::BoundField>("cmbDBToBeUsed");
    platform().QueueMsgBoxAnswer(host::MsgBoxResult::kOK);
    choice.UserAction("select", Variant(1));
    platform().QueueMsgBoxAnswer(host::MsgBoxResult::kOK);
    choice.UserAction("select", Variant(3));
    page->CloseForm();

    auto check = Make(3);
    EXPECT_NO_THROW(check->CCCheck(app()));
    check->Unload();
  }
}

// A check applies the databank choice twice; a host that refuses to prepare the stream's
// Calorix package is asked once per check, not twice, and again at the next check.
TEST_F(CheckTest, AHostThatRefusesThePackageIsAskedOncePerCheck) {
  SetChoice(3, 3);
  Thermo("CalorixInfo3", /*ready=*/false);
  Record();
  for (int check = 1; check <= 2; ++check) {
    host().ui().QueuePrepareThermo(false);
    host().ui().QueuePrepareThermo(false);
    auto page = Make(3);
    page->CCCheck(app());
    page->Unload();
    EXPECT_THAT(LinesWith("UIServices.PrepareThermo("), ::testing::SizeIs(check));
  }
}

TEST_F(CheckTest, OneInstanceChecksEveryStreamFromTheStart) {
  for (int16_t s = 1; s <= 3; ++s) SetChoice(s, s == 2 ? 4 : 1);
  auto check = Make(1);
  Record();
  for (int16_t s = 1; s <= 3; ++s) {
    check->SetStream(s);
    check->CCCheck(app());
    ExpectReturnedToRest(*check);
  }
  // The first-use set-up ran for each stream.
  EXPECT_EQ(LinesWith("Variable(StrBuff).Clear(-1)").size(), 3U);
  for (int16_t s = 1; s <= 3; ++s) EXPECT_NE(pages::StreamPropInterface(s), nullptr);
  // Choice 4: the component tab and the parameter tabs are complete.
  EXPECT_THAT(StatusCalls("frmAplComp2"), Contains("0:true"));
  EXPECT_EQ(host().navigator().tab_status("frmAplComp2", "tabAplComp", 2), true);
  EXPECT_EQ(host().navigator().tab_status("frmAplComp2", "tabAplComp", 4), true);
}

TEST_F(CheckTest, ACheckOnAnAttachedPageUsesThePagesOwnHost) {
  SetChoice(1, 1);
  auto page = Open(1);
  auto other = memory::StandIn::Empty();

  page->CCCheck(other.host);

  EXPECT_TRUE(page->holds_host());
  EXPECT_NE(page->comp_symbol_variable(), nullptr);
  EXPECT_EQ(other.log->call_count(), 0);
  page->CloseForm();
}

// Every boundary call of a check, failed in turn: the failure reaches the caller, and the
// instance is left as it was found, so the next check on it starts from the beginning.
TEST_F(CheckTest, AFailedCheckLeavesTheInstanceAsItFoundIt) {
  SetChoice(1, 1);
  SetVle(1, 5);
  SetComponents(1, "KelmDBSymbol", {"A", "B"});
  auto check = Make(1);
  log().ResetCount();
  check->CCCheck(app());
  const int64_t calls = log().call_count();
  ASSERT_GT(calls, 20);
  for (int64_t n = 1; n <= calls; ++n) {
    SCOPED_TRACE(n);
    log().ResetCount();
    log().FailCall(n);
    bool failed = false;
    try {
      check->CCCheck(app());
    } catch (const Error& e) {
      failed = true;
      EXPECT_EQ(e.code(), ErrorCode::kHostFailure);
    }
    log().FailCall(0);
    ExpectReturnedToRest(*check);
    if (failed) {
      EXPECT_EQ(pages::StreamPropInterface(1)->app(), nullptr);
    }
    // The same instance checks again as if nothing had happened.
    EXPECT_NO_THROW(check->CCCheck(app()));
  }
}

TEST_F(CheckTest, ComponentViewsOfAPackageFileShowTheMethodAndFileTabs) {
  SetChoice(1, 2);
  auto page = Make(1);
  Record();

  page->CSCompCheck(app());

  EXPECT_THAT(
      LinesWith("SetPageHidden"),
      ::testing::ElementsAre("Host.SetPageHidden(\"frmAplComp1\", \"tabAplComp\", 1, false)",
                             "Host.SetPageHidden(\"frmAplComp1\", \"tabAplComp\", 2, true)",
                             "Host.SetPageHidden(\"frmAplComp1\", \"tabAplComp\", 3, true)",
                             "Host.SetPageHidden(\"frmAplComp1\", \"tabAplComp\", 4, true)",
                             "Host.SetPageHidden(\"frmAplComp1\", \"tabAplComp\", 5, false)"));
}

TEST_F(CheckTest, StreamsOutsideTheTableAreRefusedBeforeAnythingRuns) {
  for (const int16_t stream : {int16_t{0}, int16_t{21}}) {
    auto page = Make(stream);
    Record();
    try {
      page->CCCheck(app());
      FAIL() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), ErrorCode::kInvalidArgument);
    }
    EXPECT_THAT(Lines(), IsEmpty());
    EXPECT_FALSE(page->holds_host());
  }
}

TEST_F(CheckTest, MembersAreReachedByName) {
  SetChoice(1, 1);
  auto page = Make(1);
  pages::DispatchArgs args;
  args.host = app();
  page->Invoke("CCCheck", args);
  page->Invoke("cscompcheck", args);
  EXPECT_EQ(page->Invoke("Stream", args).ToInt32(), 1);
  page->Invoke("SetAppOnly", args);
  EXPECT_TRUE(page->holds_host());
}

}  // namespace
}  // namespace platefin::properties::testing
