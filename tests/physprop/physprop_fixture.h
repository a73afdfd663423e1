#pragma once

// Shared ground of the physical-property page tests: a case with the stream's curve,
// composition and component-list variables, and a fixture that opens the page through the
// component the way a host does.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platefin/component/CPlateFin.h"
#include "platefin/host/memory/standin.h"
#include "platefin/pages/common/module_state.h"
#include "platefin/properties/frmAplPhysProp.h"
#include "tests/support/trace_helpers.h"

namespace platefin::test {

inline constexpr int32_t kHostWindow = 200;
inline constexpr int32_t kCurvePoints = 8;
inline constexpr int32_t kCurveSets = 2;
// Rows of the component lists: room for more components than the page handles.
inline constexpr int32_t kSymbolRows = 60;

// The curve lists of the page.
std::vector<std::string> FullCurves();       // 23 names
std::vector<std::string> NewtonianCurves();  // 21 names
std::string Joined(const std::vector<std::string>& names);
// The 150 composition variables, component by component (Liq, Vap, Liq2).
std::vector<std::string> CompositionNames();

class PhysPropTest : public ::testing::Test {
 protected:
  PhysPropTest();
  ~PhysPropTest() override;

  // A fresh case on `application` with `streams` streams: the databank choice of every stream
  // (as input variable, or as side scalars on Rulo and Fenn) 0, the component lists, the curve
  // variables (every curve of the full list and "HtLdCumul") and the composition variables,
  // all empty. The module state starts afresh.
  void Use(const std::string& application, int16_t streams = 3);

  memory::MemoryHost& host() { return *standin_.host; }
  std::shared_ptr<host::HostApp> app() { return standin_.host; }
  memory::BoundaryLog& log() { return *standin_.log; }
  memory::ScriptedPlatform& platform() { return *standin_.platform; }

  // Case data.
  void SetDatabank(int16_t stream, int32_t choice);
  void SetSymbols(const std::string& variable, int16_t stream,
                  const std::vector<std::string>& symbols);
  // Values of a curve variable for a stream (curve set 1), point by point.
  void SetCurve(const std::string& variable, int16_t stream, const std::vector<Variant>& values);

  // CPlateFin.LoadForm("frmAplPhysProp<stream>"), as the page class (nullptr: no page).
  std::shared_ptr<properties::frmAplPhysProp> Load(int16_t stream);
  std::shared_ptr<pages::EmbeddedForm> LoadByName(const std::string& name);
  // A page as the module's checks make one: created, Stream set, never attached.
  std::shared_ptr<properties::frmAplPhysProp> Unattached(int16_t stream);

  // Recording.
  void StartRecording();
  std::vector<std::string> Lines() const { return standin_.log->lines(); }
  std::vector<std::string> LinesWith(const std::string& fragment) const;

  memory::StandIn standin_ = memory::StandIn::Empty();
  std::unique_ptr<component::CPlateFin> component_;
};

}  // namespace platefin::test
