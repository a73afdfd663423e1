#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platefin/host/memory/standin.h"
#include "platefin/properties/frmAplComp.h"
#include "tests/support/trace_helpers.h"

namespace platefin::properties::testing {

enum class HostKind { kOther, kRulo, kFenn };

// A loaded physical-property page of one stream, as the component page finds it among the
// module's loaded pages: only what the search and the clearing reach.
class LoadedPhysPropPage : public pages::EmbeddedForm {
 public:
  explicit LoadedPhysPropPage(int16_t stream);
  bool HasStream() const override { return true; }
  int16_t Stream() override { return stream_; }

 private:
  int16_t stream_;
};

const char* HostName(HostKind kind);

// The component page on a stand-in that holds every variable and scalar the page and the stream
// property interface reach, for any kind of host. Streams start with no databank chosen.
class CompPageTest : public ::testing::Test {
 protected:
  static constexpr int32_t kHostWindow = 200;
  // Component rows offered per stream and parameter variables per pair grid.
  static constexpr int32_t kRows = 14;

  CompPageTest();
  ~CompPageTest() override;

  // Starts over with a fresh stand-in and module state.
  void Build(HostKind kind = HostKind::kOther, int16_t streams = 3);

  memory::MemoryHost& host() { return *standin_.host; }
  const std::shared_ptr<memory::MemoryHost>& app() { return standin_.host; }
  memory::BoundaryLog& log() { return *standin_.log; }
  memory::ScriptedPlatform& platform() { return *standin_.platform; }
  HostKind kind() const { return kind_; }

  // The side suffix of a stream on Rulo and Fenn ("" on other hosts).
  std::string Suffix(int16_t stream) const;
  // A per-stream setting: element `stream` of `input` on other hosts, the scalar `side_base` &
  // suffix on Rulo and Fenn.
  void SetSetting(int16_t stream, const std::string& input, const std::string& side_base,
                  Variant value);
  Variant Setting(int16_t stream, const std::string& input, const std::string& side_base);
  void SetChoice(int16_t stream, Variant choice) {
    SetSetting(stream, "DBToBeUsed", "DBToBeUsed", std::move(choice));
  }
  Variant Choice(int16_t stream) { return Setting(stream, "DBToBeUsed", "DBToBeUsed"); }
  // The VLE method of a stream on other hosts.
  void SetVle(int16_t stream, Variant method);
  // Components of the stream's list `symbol_variable` (and types in "ComponentType").
  void SetComponents(int16_t stream, const std::string& symbol_variable,
                     const std::vector<std::string>& symbols,
                     const std::vector<Variant>& types = {});
  // A thermo holder "CalorixInfo..." for a stream.
  memory::MemoryThermoObject& Thermo(const std::string& holder, bool ready,
                                     const std::string& package = "PR");

  // The stream's physical-property page, loaded and registered like a page the host opened; the
  // test keeps it until the next Build.
  std::shared_ptr<LoadedPhysPropPage> PhysProp(int16_t stream);

  // A new page of the stream, not attached.
  std::shared_ptr<frmAplComp> Make(int16_t stream);
  // A page of the stream attached like LoadForm does it; a failure propagates.
  std::shared_ptr<frmAplComp> Open(int16_t stream);

  void Record();
  const std::vector<std::string>& Lines() const { return standin_.log->lines(); }
  std::vector<std::string> LinesWith(std::string_view text) const;
  // Tab statuses sent to the navigator, as "tab:true" in order, for one page.
  std::vector<std::string> StatusCalls(const std::string& page) const;

  memory::StandIn standin_ = memory::StandIn::Empty();
  HostKind kind_ = HostKind::kOther;
  std::vector<std::shared_ptr<LoadedPhysPropPage>> phys_props_;
};

}  // namespace platefin::properties::testing
