#include "tools/workbench/page_titles.h"

#include <array>
#include <utility>

#include "tools/workbench/workbench.h"

namespace platefin::workbench {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 33> kTitles = {{
    {"frmPlaDescr", "Description"},
    {"frmPlaApplOpt", "Application options"},
    {"frmPlaProcessData", "Process data"},
    {"frmPlaGeneral", "General geometry"},
    {"frmPlaDiagram", "Layer diagram"},
    {"frmPlaFins", "Fins"},
    {"frmPlaFinPerformance", "Fin performance"},
    {"frmPlaExchanger", "Exchanger construction"},
    {"frmPlaLayerTypes", "Layer types"},
    {"frmPlaThermosiphons", "Thermosiphons"},
    {"frmPlaPipework", "Pipework"},
    {"frmPlaCalcOptions", "Calculation options"},
    {"frmPlaDesignOptions", "Design options"},
    {"frmPlaThermalAnalysis", "Thermal analysis"},
    {"frmAplPhysProp", "Physical properties"},
    {"frmAplComp", "Components"},
    {"frmPlaOutInpSum", "Input summary"},
    {"frmPlaOutWarnings", "Warnings and notes"},
    {"frmPlaOutRecap", "Recap"},
    {"frmPlaOutResSummary", "Results summary"},
    {"frmPlaOutThermalPerformance", "Thermal performance"},
    {"frmPlaOutPressureChange", "Pressure change"},
    {"frmPlaOutThermosiphons", "Thermosiphon results"},
    {"frmPlaOutSolutionOverview", "Solution overview"},
    {"frmPlaOutExchangerDiagram", "Exchanger diagram"},
    {"frmPlaOutExchanger", "Exchanger results"},
    {"frmPlaOutDistributorsHeaders", "Distributors and headers"},
    {"frmPlaOutFins", "Fin results"},
    {"frmPlaOutStreamDetails", "Stream details"},
    {"frmPlaOutStreamProperties", "Stream properties"},
    {"frmPlaOutTemperatureQuality", "Temperatures and qualities"},
    {"frmPlaOutWallHeat", "Wall temperatures and heat"},
    {"frmPlaOutDiagnostics", "Diagnostics"},
}};

}  // namespace

std::string_view PageTitle(std::string_view name) {
  for (const auto& [form, title] : kTitles) {
    if (form == name) return title;
  }
  return name;
}

std::string FormTitle(const std::string& form_name) {
  try {
    const PageRequest request = ResolvePage(form_name, std::nullopt);
    const std::string title(PageTitle(request.entry->name));
    if (request.stream > 0) return title + ", stream " + std::to_string(request.stream);
    return title;
  } catch (const UsageError&) {
    return form_name;
  }
}

}  // namespace platefin::workbench
