// Page open, resize and close are interactive: these measure them on the stand-in host for
// every page the module carries, on the bundled sample case when it is there.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platefin/component/CPlateFin.h"
#include "platefin/component/page_catalogue.h"
#include "platefin/host/memory/standin.h"
#include "platefin/pages/common/module_state.h"

namespace {

using platefin::component::CPlateFin;

platefin::memory::StandIn MakeWorld() {
  const std::string sample = std::string(PLATEFIN_SOURCE_DIR) + "/examples/cases/sample.json";
  if (std::filesystem::exists(sample)) return platefin::memory::StandIn::FromFile(sample);
  return platefin::memory::StandIn::Empty();
}

std::string RequestName(std::string_view page) {
  // The per-stream pages carry their stream number.
  if (page == "frmAplComp" || page == "frmAplPhysProp") return std::string(page) + "1";
  return std::string(page);
}

void BM_LoadResizeClose(benchmark::State& state, std::string name) {
  auto world = MakeWorld();
  platefin::pages::ResetModuleState();
  platefin::pages::InstallPlatform(world.platform);
  CPlateFin component;
  for (auto _ : state) {
    auto page = component.LoadForm(name, world.host, 200);
    if (!page) {
      state.SkipWithError("the page did not load");
      break;
    }
    float w = 12000;
    float h = 9000;
    page->Resize(w, h);
    page->CloseForm();
  }
}

void BM_Resize(benchmark::State& state, std::string name) {
  auto world = MakeWorld();
  platefin::pages::ResetModuleState();
  platefin::pages::InstallPlatform(world.platform);
  CPlateFin component;
  auto page = component.LoadForm(name, world.host, 200);
  if (!page) {
    state.SkipWithError("the page did not load");
    return;
  }
  float size = 8000;
  for (auto _ : state) {
    float w = size;
    float h = size;
    page->Resize(w, h);
    size = size == 8000 ? 14000 : 8000;
  }
  page->CloseForm();
}

// Registers one benchmark pair per page the module carries.
const bool kRegistered = [] {
  for (const auto& entry : platefin::component::PageCatalogue()) {
    if (entry.make() == nullptr) continue;
    const std::string request = RequestName(entry.name);
    benchmark::RegisterBenchmark(("LoadResizeClose/" + std::string(entry.name)).c_str(),
                                 BM_LoadResizeClose, request);
    benchmark::RegisterBenchmark(("Resize/" + std::string(entry.name)).c_str(), BM_Resize, request);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
