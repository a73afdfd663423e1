#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platefin/component/CPlateFin.h"
#include "platefin/controls/bound_field.h"
#include "platefin/host/memory/standin.h"
#include "platefin/pages/common/embedded_form.h"
#include "platefin/pages/common/module_state.h"
#include "tests/support/case_builder.h"
#include "tests/support/trace_helpers.h"

namespace platefin::test {

// The host window the pages are embedded into.
inline constexpr int32_t kHostWindow = 200;

// Drives input pages the way a host does: through CPlateFin::LoadForm on the stand-in.
class InputPageTest : public ::testing::Test {
 protected:
  void SetUp() override { Use(CaseBuilder().Build()); }
  void TearDown() override { pages::ResetModuleState(); }

  // Starts afresh on the stand-in `s`, with the trace recording.
  void Use(memory::StandIn s) {
    pages::ResetModuleState();
    world_ = std::move(s);
    pages::InstallPlatform(world_.platform);
    world_.log->SetRecording(true);
  }

  std::shared_ptr<pages::EmbeddedForm> Load(const std::string& name) {
    return pages::FormOf(component_.LoadForm(name, world_.host, kHostWindow));
  }
  const std::vector<std::string>& Trace() const { return world_.log->lines(); }
  // The control-kit calls of the trace, without the host calls between them.
  std::vector<std::string> ControlTrace() const;

  memory::StandIn world_;
  component::CPlateFin component_;
};

inline std::vector<std::string> InputPageTest::ControlTrace() const {
  std::vector<std::string> out;
  for (const std::string& line : Trace()) {
    if (line.rfind("Control(", 0) == 0) out.push_back(line);
  }
  return out;
}

}  // namespace platefin::test
