#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platefin/controls/grid.h"
#include "platefin/host/memory/standin.h"
#include "platefin/pages/common/embedded_form.h"
#include "platefin/pages/common/module_state.h"
#include "platefin/properties/CUIPropInterface.h"
#include "platefin/properties/component_form.h"

namespace platefin::properties::testing {

// A page with the controls of the component page that the stream property interface reaches
// by name, laid out as the component page stores them.
class TestComponentPage : public pages::EmbeddedForm, public ComponentForm {
 public:
  TestComponentPage();
  controls::Control& FindControl(std::string_view name) override;
  controls::Control& control(std::string_view name) { return Get<controls::Control>(name); }
  controls::Grid& grid(std::string_view name) { return Get<controls::Grid>(name); }
};

// The hosts the interface tells apart.
enum class Host { kOther, kRulo, kFenn };
const char* HostName(Host host);

// Builds cases on the stand-in and keeps the module state clean around each test.
class PropInterfaceTest : public ::testing::Test {
 protected:
  PropInterfaceTest();
  ~PropInterfaceTest() override;

  memory::MemoryHost& host() { return *standin_.host; }
  memory::ScriptedPlatform& platform() { return *standin_.platform; }
  memory::BoundaryLog& log() { return *standin_.log; }
  std::shared_ptr<host::HostApp> app() { return standin_.host; }

  // A fresh stand-in, page and module state, for tables that loop inside one test.
  void Restart();

  // Everything a stream's property settings need on `host`, with `streams` streams: the
  // per-stream input variables (other hosts) or side scalars (Rulo, Fenn), the component lists
  // (10 rows per stream) and the parameter variables of `components` components.
  void BuildCase(Host host, int16_t streams = 3);
  void AddParameterVariables(int32_t components, int16_t streams);

  // Trace lines recorded from now on.
  void StartRecording();
  std::vector<std::string> Lines() const { return standin_.log->lines(); }
  // The recorded switches of Active, as "+NAME" / "-NAME", and "+NAME@c" / "-NAME@c" for one
  // column.
  std::vector<std::string> Switches() const;
  // Recorded lines that contain `member`, in order.
  std::vector<std::string> LinesWith(std::string_view member) const;

  // The interface with its host set, as the component page hands it over.
  CUIPropInterface& Interface();

  memory::StandIn standin_ = memory::StandIn::Empty();
  std::shared_ptr<TestComponentPage> page_ = std::make_shared<TestComponentPage>();
  std::unique_ptr<CUIPropInterface> prop_;
};

}  // namespace platefin::properties::testing
