#pragma once

// Shared ground of the result-page tests: a case on which every result page attaches, and a
// fixture that loads pages through the component the way a host does.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platefin/component/CPlateFin.h"
#include "platefin/component/page_catalogue.h"
#include "platefin/controls/control.h"
#include "platefin/host/memory/standin.h"
#include "platefin/pages/common/embedded_form.h"
#include "platefin/pages/common/module_state.h"
#include "tests/support/case_builder.h"
#include "tests/support/trace_helpers.h"

namespace platefin::test {

// The window the host embeds its pages in.
inline constexpr int32_t kHostWindow = 200;

// A case with what every result page reads while it attaches: three streams, two input layer
// types, three result layer types, four fin types, five zigzag points, three recap variables
// and the recap's global variables; the wall page's plot-point variable.
inline CaseBuilder ResultCase() {
  CaseBuilder b;
  b.Streams(3)
      .CurrentCase(1)
      .Scalar("Exch_NumLayerTypes", 2)
      .Scalar("Exch_NumFinTypes", 4)
      .ResultScalar("Exch_NumLayerTypes", 3)
      .ResultScalar("Zigzag_NumPoint", "5")
      .InputVariable("RecapVariables", {.rows = 5})
      .Values({"Strm_HeatLoad", "Exch_CoreLength", "Exch_Type"})
      .GlobalVariable("TubeType")
      .GlobalVariable("RecapCaseAttr", {.rows = 5})
      .ResultVariable("PartingSheet_PlotPointNumber");
  return b;
}

// True when this build carries the page (pages still to come have a factory that makes none).
inline bool PageIsBuilt(const std::string& name) {
  const component::CatalogueEntry* entry = component::FindPage(name);
  return entry != nullptr && entry->make() != nullptr;
}

class ResultPagesTest : public ::testing::Test {
 protected:
  void SetUp() override { pages::ResetModuleState(); }
  void TearDown() override { pages::ResetModuleState(); }

  // Takes the stand-in of the case and installs its platform; recording starts.
  void Use(CaseBuilder builder) {
    world_ = builder.Build();
    pages::InstallPlatform(world_.platform);
    world_.log->SetRecording(true);
  }
  void UseResultCase() { Use(ResultCase()); }

  std::shared_ptr<pages::EmbeddedForm> Load(const std::string& name) {
    return pages::FormOf(component_.LoadForm(name, world_.host, kHostWindow));
  }

  const std::vector<std::string>& Trace() const { return world_.log->lines(); }
  void ClearTrace() { world_.log->ClearLines(); }

  memory::StandIn world_ = memory::StandIn::Empty();
  component::CPlateFin component_;
};

// "Control(page.name).member(args)" as the trace shows a control-kit call.
inline std::string ControlLine(const std::string& page, const std::string& control,
                               const std::string& call) {
  return "Control(" + page + "." + control + ")." + call;
}

// Twips as the trace prints them.
inline std::string Twips(float value) { return controls::TraceTwips(value); }

}  // namespace platefin::test
