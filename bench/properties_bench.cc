// The per-stream property checks run over every stream of a case: here 20 streams of 50
// components each, with full interaction and NRTL parameter tables, on the stand-in host.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platefin/controls/grid.h"
#include "platefin/controls/layout.h"
#include "platefin/host/memory/standin.h"
#include "platefin/pages/common/embedded_form.h"
#include "platefin/pages/common/module_state.h"
#include "platefin/properties/CUIPropInterface.h"
#include "platefin/properties/component_form.h"

namespace {

using platefin::Variant;
namespace controls = platefin::controls;
namespace k = platefin::controls::kind;

// These two counts size both the variables and the loops, so the case and the timed work scale
// together. The pair tables grow with the square of the components: 50 x 50 x 20 gives 50,000
// values for EqInter and as many for EqNRTL.
constexpr int16_t kStreams = 20;
constexpr int32_t kComponents = 50;

// Only the controls the property interface reaches on the component page.
constexpr controls::ControlDef kControls[] = {
    {.name = "grdbKelmCompSymb", .kind = k::kSpread},
    {.name = "grdbTolvaCompSymb", .kind = k::kSpread},
    {.name = "grdbCalorixCompSymb", .kind = k::kSpread},
    {.name = "fraSearch", .kind = k::kFrame},
    {.name = "cmdSearch", .kind = k::kButton},
    {.name = "cmdDelete", .kind = k::kButton},
    {.name = "cmdInsert", .kind = k::kButton},
    {.name = "QELBinding1", .kind = k::kBinding},
    {.name = "Frame1", .kind = k::kFrame},
    {.name = "Frame2", .kind = k::kFrame},
    {.name = "Frame3", .kind = k::kFrame},
    {.name = "QELPropPkg1", .kind = k::kPropPkg},
    {.name = "QELPropModel1", .kind = k::kPropModel},
    {.name = "chkAdvanced", .kind = k::kCheck},
    {.name = "grdbInteraction", .kind = k::kSpread},
    {.name = "QELPropIP1", .kind = k::kPropIP},
    {.name = "grdbNRTL", .kind = k::kSpread},
    {.name = "grdbUniquac", .kind = k::kSpread},
    {.name = "fraTolvaPropsFile", .kind = k::kFrame},
};
// The page and tab names must agree with the strings BM_StreamChecks passes: "frmAplComp" with the
// stream number appended, and "tabAplComp".
constexpr controls::FormDef kForm = {
    .page = "frmAplComp", .tab_name = "tabAplComp", .tab_count = 6, .controls = kControls};
// Holds only a pointer to kForm, which therefore has to stay at namespace scope and outlive every
// page built from it.
constexpr platefin::pages::PageSpec kSpec = {.form = &kForm};

// One object plays both roles: it owns the control models built from kSpec and is the form the
// property interface looks its controls up on.
class BenchComponentPage : public platefin::pages::EmbeddedForm,
                           public platefin::properties::ComponentForm {
 public:
  BenchComponentPage() : EmbeddedForm(kSpec) {}
  // Returns a reference, so there is no null answer for an absent name: a control the interface
  // newly asks for has to be added to kControls.
  controls::Control& FindControl(std::string_view name) override {
    return Get<controls::Control>(name);
  }
  controls::Grid& grid(std::string_view name) { return Get<controls::Grid>(name); }
};

// A Kelm case of kStreams streams with kComponents components each and every parameter set.
platefin::memory::StandIn BuildCase() {
  auto s = platefin::memory::StandIn::Empty();
  auto& host = *s.host;
  host.set_number_of_streams(kStreams);
  for (const char* name : {"ComponentType", "KelmDBSymbol", "KelmDBComposition", "TolvaDBSymbol",
                           "TolvaDBName", "TolvaDBComposition", "CalorixDBSymbols",
                           "CalorixDBComposition", "CalorixDBHypID", "CalorixDBHypMW"}) {
    host.AddInputVariable(name, {.rows = kComponents, .columns = kStreams});
  }
  // One row and a column per stream. Only DBToBeUsed, ApplicationType and VLECalculationMethod get
  // values below; the others merely exist.
  for (const char* name :
       {"TolvaFileName", "DBToBeUsed", "ApplicationType", "VLECalculationMethod",
        "VLECalculationType", "CompositionSpecification", "FlashOption", "PropertyMethod",
        "FreeWaterMethod", "Solubility", "TemperatureRangeOption", "TemperatureHigh",
        "TemperatureLow", "NumberOfPointsOnCurve"}) {
    host.AddInputVariable(name, {.rows = 1, .columns = kStreams});
  }
  // The pair parameters are one variable per component, 100 in all. The fill loop builds the names
  // with the same helper, so both places must change together.
  for (int32_t c = 1; c <= kComponents; ++c) {
    host.AddInputVariable("EqInter" + platefin::properties::detail::ComponentNumber(c),
                          {.rows = kComponents, .columns = kStreams});
    host.AddInputVariable("EqNRTL" + platefin::properties::detail::ComponentNumber(c),
                          {.rows = kComponents, .columns = kStreams});
  }
  host.AddInputVariable("EqSurPar", {.rows = kComponents, .columns = kStreams});
  host.AddInputVariable("EqVolPar", {.rows = kComponents, .columns = kStreams});
  // Has no stream dimension: BM_ParameterGrids hands this one buffer to every grid setup of every
  // stream.
  host.AddInputVariable("StrBuff", {.rows = kComponents});
  for (int16_t stream = 1; stream <= kStreams; ++stream) {
    // With a single row, the item number equals the stream's column: set_item(3, 1, ...) writes
    // stream 3.
    host.input("DBToBeUsed").set_item(stream, 1, Variant(1));
    host.input("ApplicationType").set_item(stream, 1, Variant(1));
    host.input("VLECalculationMethod").set_item(stream, 1, Variant(1));
    for (int32_t row = 1; row <= kComponents; ++row) {
      host.input("KelmDBSymbol").set_value(row, stream, 1, Variant("C" + std::to_string(row)));
      // 0.02 is 1 / 50, so the fractions of a stream add up to 1; it has to follow any change of
      // kComponents.
      host.input("KelmDBComposition").set_value(row, stream, 1, Variant(0.02));
      host.input("ComponentType").set_value(row, stream, 1, Variant(1));
      // Fills the diagonal too, where other equals row.
      for (int32_t other = 1; other <= kComponents; ++other) {
        host.input("EqInter" + platefin::properties::detail::ComponentNumber(other))
            .set_value(row, stream, 1, Variant(0.1));
        host.input("EqNRTL" + platefin::properties::detail::ComponentNumber(other))
            .set_value(row, stream, 1, Variant(0.2));
      }
    }
  }
  return s;
}

// Applies the databank choice and runs every per-stream check, stream after stream.
void BM_StreamChecks(benchmark::State& state) {
  // Everything before the loop is untimed. The module state is shared by the benchmarks of this
  // process, so each one resets it and installs its own platform first.
  auto s = BuildCase();
  platefin::pages::ResetModuleState();
  platefin::pages::InstallPlatform(s.platform);
  auto page = std::make_shared<BenchComponentPage>();
  platefin::properties::CUIPropInterface prop;
  prop.SetApp(s.host);
  for (auto _ : state) {
    for (int16_t stream = 1; stream <= kStreams; ++stream) {
      const std::string form = "frmAplComp" + std::to_string(stream);
      // Declared per stream so that nothing carries over from the stream before; the benchmark
      // itself never reads them after the call.
      std::shared_ptr<platefin::host::Variable> type;
      std::shared_ptr<platefin::host::Variable> symb;
      controls::Grid* grid = nullptr;
      std::string name;
      // Comes first because the checks below are meant to run with this stream's databank applied.
      prop.CheckDataBank(s.host, nullptr, type, grid, symb, name, *page, 1, stream);
      prop.CheckComponents(s.host, stream, form, "tabAplComp");
      prop.CheckComponentViews(s.host, stream, form, "tabAplComp");
      prop.CheckInteraction(s.host, stream, form, "tabAplComp");
      prop.CheckNRTL(s.host, stream, form, "tabAplComp");
      prop.CheckUniquac(s.host, stream, form, "tabAplComp");
    }
  }
  // Plain counters, not rates: the reported time covers all the streams, so 40 ms would mean 2 ms
  // per stream.
  state.counters["streams"] = kStreams;
  state.counters["components"] = kComponents;
}
BENCHMARK(BM_StreamChecks)->Unit(benchmark::kMillisecond);

// Sets up the three parameter grids of every stream.
void BM_ParameterGrids(benchmark::State& state) {
  auto s = BuildCase();
  platefin::pages::ResetModuleState();
  platefin::pages::InstallPlatform(s.platform);
  auto page = std::make_shared<BenchComponentPage>();
  platefin::properties::CUIPropInterface prop;
  prop.SetApp(s.host);
  // Looked up once, outside the timed loop, so the lookup by name does not count.
  auto buffer = s.host->InputVariables()->Item("StrBuff");
  for (auto _ : state) {
    for (int16_t stream = 1; stream <= kStreams; ++stream) {
      std::shared_ptr<platefin::host::Variable> type;
      std::shared_ptr<platefin::host::Variable> symb;
      controls::Grid* grid = nullptr;
      std::string name;
      // Timed as well: the figure holds one databank check per stream besides the three grid
      // setups, 80 calls per iteration.
      prop.CheckDataBank(s.host, nullptr, type, grid, symb, name, *page, 1, stream);
      // The same three grids serve every stream, so each setup after the first works on a grid
      // already filled for another stream, not on a fresh one.
      prop.SetInteraction(s.host, buffer, page->grid("grdbInteraction"), stream, 0);
      prop.SetNRTL(s.host, buffer, page->grid("grdbNRTL"), stream, 0);
      prop.SetUniquac(s.host, buffer, page->grid("grdbUniquac"), stream, 0);
    }
  }
}
BENCHMARK(BM_ParameterGrids)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
