#include "platefin/component/page_catalogue.h"

#include <unordered_map>

namespace platefin::component {
namespace {

using pages::PagePtr;
constexpr PageKind kIn = PageKind::kInput;
constexpr PageKind kPer = PageKind::kPerStream;
constexpr PageKind kOut = PageKind::kResult;

// clang-format off
constexpr CatalogueEntry kCatalogue[] = {
  {"frmPlaDescr",                  kIn,  &pages::MakeFrmPlaDescr},
  {"frmPlaApplOpt",                kIn,  &pages::MakeFrmPlaApplOpt},
  {"frmPlaProcessData",            kIn,  &pages::MakeFrmPlaProcessData},
  {"frmPlaGeneral",                kIn,  &pages::MakeFrmPlaGeneral},
  {"frmPlaDiagram",                kIn,  &pages::MakeFrmPlaDiagram},
  {"frmPlaFins",                   kIn,  &pages::MakeFrmPlaFins},
  {"frmPlaFinPerformance",         kIn,  &pages::MakeFrmPlaFinPerformance},
  {"frmPlaExchanger",              kIn,  &pages::MakeFrmPlaExchanger},
  {"frmPlaLayerTypes",             kIn,  &pages::MakeFrmPlaLayerTypes},
  {"frmPlaThermosiphons",          kIn,  &pages::MakeFrmPlaThermosiphons},
  {"frmPlaPipework",               kIn,  &pages::MakeFrmPlaPipework},
  {"frmPlaCalcOptions",            kIn,  &pages::MakeFrmPlaCalcOptions},
  {"frmPlaDesignOptions",          kIn,  &pages::MakeFrmPlaDesignOptions},
  {"frmPlaThermalAnalysis",        kIn,  &pages::MakeFrmPlaThermalAnalysis},
  {"frmAplPhysProp",               kPer, &pages::MakeFrmAplPhysProp},
  {"frmAplComp",                   kPer, &pages::MakeFrmAplComp},
  {"frmPlaOutInpSum",              kOut, &pages::MakeFrmPlaOutInpSum},
  {"frmPlaOutWarnings",            kOut, &pages::MakeFrmPlaOutWarnings},
  {"frmPlaOutRecap",               kOut, &pages::MakeFrmPlaOutRecap},
  {"frmPlaOutResSummary",          kOut, &pages::MakeFrmPlaOutResSummary},
  {"frmPlaOutThermalPerformance",  kOut, &pages::MakeFrmPlaOutThermalPerformance},
  {"frmPlaOutPressureChange",      kOut, &pages::MakeFrmPlaOutPressureChange},
  {"frmPlaOutThermosiphons",       kOut, &pages::MakeFrmPlaOutThermosiphons},
  {"frmPlaOutSolutionOverview",    kOut, &pages::MakeFrmPlaOutSolutionOverview},
  {"frmPlaOutExchangerDiagram",    kOut, &pages::MakeFrmPlaOutExchangerDiagram},
  {"frmPlaOutExchanger",           kOut, &pages::MakeFrmPlaOutExchanger},
  {"frmPlaOutDistributorsHeaders", kOut, &pages::MakeFrmPlaOutDistributorsHeaders},
  {"frmPlaOutFins",                kOut, &pages::MakeFrmPlaOutFins},
  {"frmPlaOutStreamDetails",       kOut, &pages::MakeFrmPlaOutStreamDetails},
  {"frmPlaOutStreamProperties",    kOut, &pages::MakeFrmPlaOutStreamProperties},
  {"frmPlaOutTemperatureQuality",  kOut, &pages::MakeFrmPlaOutTemperatureQuality},
  {"frmPlaOutWallHeat",            kOut, &pages::MakeFrmPlaOutWallHeat},
  {"frmPlaOutDiagnostics",         kOut, &pages::MakeFrmPlaOutDiagnostics},
};
// clang-format on

}  // namespace

std::span<const CatalogueEntry> PageCatalogue() { return kCatalogue; }

const CatalogueEntry* FindPage(std::string_view name) {
  // Built once on first use; the table itself is constant.
  static const auto* const kByName = [] {
    auto* map = new std::unordered_map<std::string_view, const CatalogueEntry*>();  // NOLINT
    for (const CatalogueEntry& e : kCatalogue) map->emplace(e.name, &e);
    return map;
  }();
  auto it = kByName->find(name);
  return it == kByName->end() ? nullptr : it->second;
}

std::string_view PageKindName(PageKind kind) {
  switch (kind) {
    case PageKind::kInput: return "input";
    case PageKind::kPerStream: return "per-stream";
    case PageKind::kResult: return "result";
  }
  return "";
}

}  // namespace platefin::component
