// Input pages this build does not carry yet: each gives no page. A page's own file replaces its
// line here when it is built.
#include "platefin/pages/page_factories.h"

namespace platefin::pages {

PagePtr MakeFrmPlaDescr() { return nullptr; }
PagePtr MakeFrmPlaProcessData() { return nullptr; }
PagePtr MakeFrmPlaFins() { return nullptr; }
PagePtr MakeFrmPlaFinPerformance() { return nullptr; }
PagePtr MakeFrmPlaExchanger() { return nullptr; }
PagePtr MakeFrmPlaLayerTypes() { return nullptr; }
PagePtr MakeFrmPlaThermosiphons() { return nullptr; }
PagePtr MakeFrmPlaPipework() { return nullptr; }
PagePtr MakeFrmPlaCalcOptions() { return nullptr; }
PagePtr MakeFrmPlaDesignOptions() { return nullptr; }
PagePtr MakeFrmPlaThermalAnalysis() { return nullptr; }

}  // namespace platefin::pages
