#pragma once

#include <memory>

#include "platefin/pages/common/embedded_form.h"

// One factory per page. A factory returns a new, not yet loaded page, or nullptr for a page
// that this build does not carry yet.
namespace platefin::pages {

using PagePtr = std::shared_ptr<EmbeddedForm>;

// Input pages (pages/input).
PagePtr MakeFrmPlaDescr();
PagePtr MakeFrmPlaApplOpt();
PagePtr MakeFrmPlaProcessData();
PagePtr MakeFrmPlaGeneral();
PagePtr MakeFrmPlaDiagram();
PagePtr MakeFrmPlaFins();
PagePtr MakeFrmPlaFinPerformance();
PagePtr MakeFrmPlaExchanger();
PagePtr MakeFrmPlaLayerTypes();
PagePtr MakeFrmPlaThermosiphons();
PagePtr MakeFrmPlaPipework();
PagePtr MakeFrmPlaCalcOptions();
PagePtr MakeFrmPlaDesignOptions();
PagePtr MakeFrmPlaThermalAnalysis();

// Per-stream pages (properties).
PagePtr MakeFrmAplPhysProp();
PagePtr MakeFrmAplComp();

// Result pages (pages/results).
PagePtr MakeFrmPlaOutInpSum();
PagePtr MakeFrmPlaOutWarnings();
PagePtr MakeFrmPlaOutRecap();
PagePtr MakeFrmPlaOutResSummary();
PagePtr MakeFrmPlaOutThermalPerformance();
PagePtr MakeFrmPlaOutPressureChange();
PagePtr MakeFrmPlaOutThermosiphons();
PagePtr MakeFrmPlaOutSolutionOverview();
PagePtr MakeFrmPlaOutExchangerDiagram();
PagePtr MakeFrmPlaOutExchanger();
PagePtr MakeFrmPlaOutDistributorsHeaders();
PagePtr MakeFrmPlaOutFins();
PagePtr MakeFrmPlaOutStreamDetails();
PagePtr MakeFrmPlaOutStreamProperties();
PagePtr MakeFrmPlaOutTemperatureQuality();
PagePtr MakeFrmPlaOutWallHeat();
PagePtr MakeFrmPlaOutDiagnostics();

}  // namespace platefin::pages
