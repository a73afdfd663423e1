/*
 * Builds the small per-stream pages and the set-up that the check tests share. Use resets the
 * module, installs a new host and log, then points the two page factories at SmallStreamPage.
 * Checks and unloads of those pages append to that one log, which tests compare with lists such as
 * the one from AlternatingChecks.
 */
#include "tests/checks/checks_fixture.h"

namespace platefin::test {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

constexpr ControlDef kControls[] = {
    {.name = "QELBinding1", .kind = k::kBinding, .visible = false},
};

constexpr controls::FormDef kCompForm = {
    .page = "frmAplComp",
    .caption = "frmAplComp",
    .width = 2000,
    .height = 1000,
    .tab_name = "tabAplComp",
    .tab_width = 1800,
    .tab_height = 800,
    .tab_tag = "tabAplComp",
    .tab_count = 1,
    .tabs = {"Tab 0"},
    .controls = kControls,
};
constexpr controls::FormDef kPhysForm = {
    .page = "frmAplPhysProp",
    .caption = "frmAplPhysProp",
    .width = 2000,
    .height = 1000,
    .tab_name = "tabAplPhysProp",
    .tab_width = 1800,
    .tab_height = 800,
    .tab_tag = "tabAplPhysProp",
    .tab_count = 1,
    .tabs = {"Tab 0"},
    .controls = kControls,
};
constexpr pages::PageSpec kCompSpec = {.form = &kCompForm};
constexpr pages::PageSpec kPhysSpec = {.form = &kPhysForm};

}  // namespace

// An empty extra adds no trailing space, because tests compare whole event strings.
void SmallStreamPage::Record(const std::string& what, const std::string& extra) {
  log_->events.push_back(kind_ + " " + std::to_string(stream_) + " " + what +
                         (extra.empty() ? "" : " " + extra));
}

void SmallStreamPage::CCCheck(const std::shared_ptr<host::HostApp>& p_app) {
  CheckOpen();
  // Read before set_app, since the last step releases the host only if this check took it.
  const bool attached = IsAttached();
  Record("check", attached ? "attached" : "");
  if (!attached) set_app(p_app);
  Tree();
  const controls::FormDef& form = *spec().form;
  // For comp on stream 2 this sends "frmAplComp2", "tabAplComp", 0, true.
  App().FormNavigator()->SetTabStatus(std::string(form.page) + std::to_string(stream_),
                                      std::string(form.tab_name), 0, true);
  // Throwing here skips the release below, so the page stays attached; the "check" event is
  // already logged.
  if (log_->fail_on && log_->fail_on->first == kind_ && log_->fail_on->second == stream_) {
    throw Error(ErrorCode::kHostFailure,
                "the check of " + kind_ + " " + std::to_string(stream_) + " failed on purpose");
  }
  if (!attached) set_app(nullptr);
}

void InstallSmallStreamPages(const std::shared_ptr<StreamPageLog>& log) {
  // The factory holds its own reference to the log, so a later Use cannot leave it dangling.
  pages::State().make_comp_for_testing = [log] {
    ++log->created;
    return std::make_shared<SmallStreamPage>(kCompSpec, "comp", log);
  };
  pages::State().make_phys_prop_for_testing = [log] {
    ++log->created;
    return std::make_shared<SmallStreamPage>(kPhysSpec, "phys", log);
  };
}

void ChecksTest::Use(memory::StandIn s) {
  component_.reset();
  // Must come before the small pages are installed, as a reset removes them.
  pages::ResetModuleState();
  world_ = std::move(s);
  pages::InstallPlatform(world_.platform);
  stream_log_ = std::make_shared<StreamPageLog>();
  InstallSmallStreamPages(stream_log_);
  component_ = std::make_unique<component::CPlateFin>();
  world_.log->SetRecording(true);
}

// Call after Use, which installs the small pages again.
void ChecksTest::UseModulePages() {
  pages::State().make_comp_for_testing = nullptr;
  pages::State().make_phys_prop_for_testing = nullptr;
}

void ChecksTest::TearDown() {
  component_.reset();
  pages::ResetModuleState();
}

// With n = 0 the list is empty; unload events are left for the caller to append.
std::vector<std::string> ChecksTest::AlternatingChecks(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) {
    out.push_back("comp " + std::to_string(i) + " check");
    out.push_back("phys " + std::to_string(i) + " check");
  }
  return out;
}

}  // namespace platefin::test
