// Every boundary call of the component page's attach, close, databank change and tab clicks,
// failed once in turn: the failure reaches the caller as a host failure, nothing is left in the
// host's window, and the page (or the module) stays usable.
#include <functional>
#include <string>

#include "platefin/component/CPlateFin.h"
#include "platefin/pages/common/module_state.h"
#include "tests/comp_page/comp_page_fixture.h"

namespace platefin::properties::testing {
namespace {

using ::testing::IsEmpty;

class FaultSweepTest : public CompPageTest {
 protected:
  // A stream on every databank, with the data each one reaches.
  void Case() {
    Build(HostKind::kOther, 3);
    SetChoice(1, 1);
    SetVle(1, 5);
    SetComponents(1, "KelmDBSymbol", {"A", "B"}, {0, 0});
    SetChoice(2, 2);
    host().input("TolvaFileName").set_item(1, 1, Variant("c:\\a.tlrbkp"));
    SetComponents(2, "TolvaDBSymbol", {"METH"});
    SetChoice(3, 3);
    Thermo("CalorixInfo3", /*ready=*/true);
    Thermo("CalorixInfo1", /*ready=*/false);
    SetComponents(3, "CalorixDBSymbols", {"Propane"});
    host().ui().SetMessageText("LosePropertiesWarning", "lose");
    for (int16_t s = 1; s <= 3; ++s) PhysProp(s);
  }

  // Runs `action` once to count its boundary calls, then once more per call with that call
  // failing. `setup` gives a fresh page before each run; `after` checks what is left.
  void Sweep(const std::function<std::shared_ptr<frmAplComp>()>& setup,
             const std::function<void(frmAplComp&)>& action,
             const std::function<void(frmAplComp&, bool failed)>& after) {
    auto page = setup();
    log().ResetCount();
    action(*page);
    const int64_t calls = log().call_count();
    ASSERT_GT(calls, 3);
    for (int64_t n = 1; n <= calls; ++n) {
      SCOPED_TRACE("failing call " + std::to_string(n));
      page = setup();
      log().ClearLines();
      log().ResetCount();
      log().FailCall(n);
      bool failed = false;
      try {
        action(*page);
      } catch (const Error& e) {
        failed = true;
        EXPECT_EQ(e.code(), ErrorCode::kHostFailure) << e.what();
      }
      log().FailCall(0);
      after(*page, failed);
    }
  }
};

TEST_F(FaultSweepTest, AttachGivesNoPageAndLeavesTheModuleUsable) {
  for (const char* name : {"frmAplComp1", "frmAplComp2", "frmAplComp3"}) {
    SCOPED_TRACE(name);
    Case();
    component::CPlateFin component;
    log().ResetCount();
    ASSERT_NE(component.LoadForm(name, app(), kHostWindow), nullptr);
    const int64_t calls = log().call_count();
    for (int64_t n = 1; n <= calls; ++n) {
      SCOPED_TRACE("failing call " + std::to_string(n));
      log().SetRecording(true);
      log().ClearLines();
      log().ResetCount();
      log().FailCall(n);
      auto page = component.LoadForm(name, app(), kHostWindow);
      log().FailCall(0);
      // Calls inside a best-effort step may fail without failing the attach.
      if (page) {
        page->CloseForm();
        continue;
      }
      EXPECT_EQ(platform().mouse_pointer(), 0);
      EXPECT_THAT(test::WindowsLeftIn(Lines(), host().ui(), kHostWindow), IsEmpty());
      const int stream = name[std::string_view(name).size() - 1] - '0';
      if (const auto& entry = pages::StreamPropInterface(stream)) {
        EXPECT_EQ(entry->app(), nullptr);
      }
    }
    auto page = component.LoadForm(name, app(), kHostWindow);
    ASSERT_NE(page, nullptr);
    page->CloseForm();
  }
}

TEST_F(FaultSweepTest, CloseFailsCleanlyAndCanBeCompleted) {
  Case();
  Sweep([this] { return Open(1); }, [](frmAplComp& page) { page.CloseForm(); },
        [](frmAplComp& page, bool failed) {
          if (!failed || page.IsClosed()) return;
          // A close that failed half-way is finished by the next one.
          EXPECT_NO_THROW(page.CloseForm());
          EXPECT_TRUE(page.IsClosed());
        });
}

TEST_F(FaultSweepTest, TheDatabankChangeFailsCleanly) {
  Case();
  for (const int to : {2, 3, 5}) {
    SCOPED_TRACE(to);
    Sweep(
        [this] {
          SetChoice(1, 1);
          return Open(1);
        },
        [to](frmAplComp& page) {
          page.Tree().Find<controls::BoundField>("cmbDBToBeUsed").UserEnters(Variant(to));
        },
        [](frmAplComp& page, bool) {
          EXPECT_TRUE(page.IsAttached());
          EXPECT_NO_THROW(page.CloseForm());
        });
  }
}

TEST_F(FaultSweepTest, TabClicksFailCleanly) {
  Case();
  for (const int16_t stream : {int16_t{1}, int16_t{2}, int16_t{3}}) {
    for (const int tab : {1, 2, 3, 4}) {
      SCOPED_TRACE("stream " + std::to_string(stream) + " tab " + std::to_string(tab));
      Sweep([this, stream] { return Open(stream); },
            [tab](frmAplComp& page) { page.Tree().tab_control().UserClicksTab(tab); },
            [](frmAplComp& page, bool) { EXPECT_NO_THROW(page.CloseForm()); });
    }
  }
}

}  // namespace
}  // namespace platefin::properties::testing
