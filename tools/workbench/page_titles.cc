/*
 * Turns form names and stored tab captions into the titles a user reads, from two constant tables,
 * one for pages and one for tabs. PageTitle looks up a catalogue name directly. FormTitle and
 * TabTitle are given the name used to load the form, so they pass it through ResolvePage first. A
 * name that cannot be resolved or found leads to a fallback text, not an error.
 */
#include "tools/workbench/page_titles.h"

#include <array>
#include <utility>

#include "tools/workbench/workbench.h"

namespace platefin::workbench {
namespace {

// The size is written out, so a new row needs a higher count: too many rows do not compile, and
// too high a count leaves rows with an empty name and title.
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

// What each tab of a page holds, for the pages whose tabs are stored without a name ("Tab 0"):
// the names a user reads on the tab strip, in tab order. A page of a single tab is named by the
// page's title when it is not listed.
struct PageTabs {
  std::string_view form;
  // A name's position is its tab index. Positions not filled in are empty, which TabTitle takes as
  // having no name to offer.
  std::array<std::string_view, 5> tabs;
};

// Empty strings keep later names at their index: frmAplPhysProp names tabs 2 and 3 only.
constexpr std::array<PageTabs, 17> kTabNames = {{
    {"frmPlaGeneral", {"Geometry", "Layer pattern", "Kettle"}},
    {"frmPlaProcessData", {"Streams", "Stream specifications", "Draw-offs"}},
    {"frmPlaCalcOptions", {"Calculation", "Convergence", "Flow distribution"}},
    {"frmPlaDesignOptions", {"Design", "Size limits", "Stream design"}},
    {"frmPlaThermalAnalysis", {"Heat leak and conduction", "Heat transfer"}},
    {"frmPlaExchanger", {"Distributors", "Special distributors"}},
    {"frmAplPhysProp", {"", "", "Component properties", "Property plot"}},
    {"frmPlaOutExchanger", {"", "", "", "Layer elements"}},
    {"frmPlaOutTemperatureQuality", {"Points", "Parting sheets"}},
    {"frmPlaOutWallHeat",
     {"Wall heat", "Saved wall temperatures", "Wall temperature plot", "Plot tables"}},
    {"frmPlaOutSolutionOverview", {"Convergence", "Heat loads"}},
    {"frmPlaOutStreamDetails", {"Point results", "Detail plot", "Layer results"}},
    {"frmPlaOutDistributorsHeaders",
     {"Inlet distributors", "Outlet distributors", "Redistributors", "Intermediate distributors",
      "Pipework"}},
    {"frmPlaOutPressureChange",
     {"Streams", "Distributor shares", "Redistribution", "Pipework", "Mass flux"}},
    {"frmPlaOutExchangerDiagram", {"Diagram", "Layer pattern", "Layer occupancy"}},
    {"frmPlaOutStreamProperties", {"Stream properties"}},
    {"frmPlaOutWarnings", {"Warnings and notes"}},
}};

// A caption as the page stores it for a tab it gave no name: "Tab " and a number.
bool Unnamed(std::string_view caption) {
  constexpr std::string_view kPrefix = "Tab ";
  // A digit must follow the prefix, so a bare "Tab " counts as a real caption. "Tab 12" is
  // unnamed, "Tab 1a" is not.
  if (caption.size() <= kPrefix.size() || caption.substr(0, kPrefix.size()) != kPrefix) {
    return false;
  }
  for (const char c : caption.substr(kPrefix.size())) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::string_view PageTitle(std::string_view name) {
  for (const auto& [form, title] : kTitles) {
    if (form == name) return title;
  }
  // This is the caller's own text, not a copy, so it must stay alive while the result is in use.
  return name;
}

std::string FormTitle(const std::string& form_name) {
  try {
    // The title table has no stream numbers, so a per-stream name has to be resolved before the
    // lookup. A stream of 0 adds no suffix.
    const PageRequest request = ResolvePage(form_name, std::nullopt);
    const std::string title(PageTitle(request.entry->name));
    if (request.stream > 0) return title + ", stream " + std::to_string(request.stream);
    return title;
  } catch (const UsageError&) {
    // Other kinds of exception pass on to the caller.
    return form_name;
  }
}

std::string TabTitle(const std::string& form_name, int index, const std::string& stored,
                     int tab_count) {
  if (!Unnamed(stored)) return stored;
  std::string_view name = form_name;
  try {
    // The view is used after the temporary request is gone, so the catalogue entry must outlive
    // it. If resolving fails, `name` still refers to `form_name`.
    name = ResolvePage(form_name, std::nullopt).entry->name;
  } catch (const UsageError&) {
  }
  for (const PageTabs& page : kTabNames) {
    if (page.form != name) continue;
    // The sign is checked before the cast, which would turn -1 into a huge index. An empty name
    // does not return here: tab 1 of a frmAplPhysProp page with several tabs keeps its stored "Tab
    // 1".
    if (index >= 0 && static_cast<size_t>(index) < page.tabs.size() &&
        !page.tabs[static_cast<size_t>(index)].empty()) {
      return std::string(page.tabs[static_cast<size_t>(index)]);
    }
  }
  // For example, the only tab of frmPlaFins, stored as "Tab 0", is shown as "Fins".
  if (tab_count == 1) return std::string(PageTitle(name));
  return stored;
}

}  // namespace platefin::workbench
