#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platefin/component/CPlateFin.h"
#include "platefin/host/memory/standin.h"
#include "platefin/pages/common/embedded_form.h"
#include "platefin/pages/common/module_state.h"
#include "tests/support/case_builder.h"
#include "tests/support/trace_helpers.h"

namespace platefin::test {

inline constexpr int32_t kHostWindow = 200;

// What the small per-stream pages below did, in order: "comp 2 check", "phys 2 unload", ...
// A check that started on a page holding a host reference says so ("comp 2 check attached"):
// the checks must always start on pages that have none.
struct StreamPageLog {
  std::vector<std::string> events;
  int created = 0;
  // The check of this page kind and stream fails with kHostFailure after its host call.
  std::optional<std::pair<std::string, int16_t>> fail_on;
};

// A per-stream page of the smallest kind: a tab control and a binding. Its check behaves like
// the real pages' in what the callers rely on: it takes the host when it has none, loads the
// page, makes one host call (the navigator status of its tab 0), and gives the host back at
// the end; a check that fails keeps the host until the page is unloaded.
class SmallStreamPage : public pages::EmbeddedForm {
 public:
  SmallStreamPage(const pages::PageSpec& spec, std::string kind, std::shared_ptr<StreamPageLog> log)
      : EmbeddedForm(spec), kind_(std::move(kind)), log_(std::move(log)) {}

  bool HasStream() const override { return true; }
  int16_t Stream() override { return stream_; }
  void SetStream(int16_t stream) override {
    CheckOpen();
    stream_ = stream;
  }
  bool HasCCCheck() const override { return true; }
  void CCCheck(const std::shared_ptr<host::HostApp>& p_app) override;

 protected:
  void OnUnload() override { Record("unload"); }

 private:
  void Record(const std::string& what, const std::string& extra = "");

  std::string kind_;
  std::shared_ptr<StreamPageLog> log_;
  int16_t stream_ = 0;
};

// Puts the small pages in place of the module's per-stream pages for the checks (until the
// module state is reset); every page created is counted in `log`.
void InstallSmallStreamPages(const std::shared_ptr<StreamPageLog>& log);

// Runs the component and its checks on a stand-in case, with the small per-stream pages in
// place of the module's (unless a test says otherwise), the trace recording.
class ChecksTest : public ::testing::Test {
 protected:
  void SetUp() override { Use(CaseBuilder().Streams(3).Scalar("Exch_NumStreams", 3).Build()); }
  void TearDown() override;

  void Use(memory::StandIn s);
  // Put the module's own per-stream pages back.
  void UseModulePages();

  const std::vector<std::string>& Trace() const { return world_.log->lines(); }
  std::vector<std::string>& Events() { return stream_log_->events; }
  // "comp 1 check", "phys 1 check", ..., for streams 1 to n.
  static std::vector<std::string> AlternatingChecks(int n);

  std::shared_ptr<pages::EmbeddedForm> Load(const std::string& name) {
    return pages::FormOf(component_->LoadForm(name, world_.host, kHostWindow));
  }

  memory::StandIn world_;
  std::shared_ptr<StreamPageLog> stream_log_ = std::make_shared<StreamPageLog>();
  std::unique_ptr<component::CPlateFin> component_;
};

// The error code of what `f` throws; nullopt when it throws nothing.
template <class F>
std::optional<ErrorCode> CodeOf(F&& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.code();
  }
  return std::nullopt;
}

}  // namespace platefin::test
