// The other result pages, not carried by this build yet.
#include "platefin/pages/page_factories.h"

namespace platefin::pages {

// Every factory here returns an empty PagePtr, so a caller has to test the pointer before using
// the page. A page's own source defines the same function, and one program can hold only one
// definition: when frmPlaOutWarnings.cc joins the build, its line here has to go.
PagePtr MakeFrmPlaOutInpSum() { return nullptr; }
PagePtr MakeFrmPlaOutWarnings() { return nullptr; }
PagePtr MakeFrmPlaOutRecap() { return nullptr; }
PagePtr MakeFrmPlaOutResSummary() { return nullptr; }
PagePtr MakeFrmPlaOutThermalPerformance() { return nullptr; }
PagePtr MakeFrmPlaOutPressureChange() { return nullptr; }
PagePtr MakeFrmPlaOutThermosiphons() { return nullptr; }
PagePtr MakeFrmPlaOutSolutionOverview() { return nullptr; }
PagePtr MakeFrmPlaOutExchangerDiagram() { return nullptr; }
PagePtr MakeFrmPlaOutExchanger() { return nullptr; }
PagePtr MakeFrmPlaOutDistributorsHeaders() { return nullptr; }
PagePtr MakeFrmPlaOutFins() { return nullptr; }
PagePtr MakeFrmPlaOutStreamProperties() { return nullptr; }
PagePtr MakeFrmPlaOutDiagnostics() { return nullptr; }

}  // namespace platefin::pages
