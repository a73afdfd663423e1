// Result pages built on the saved-point tables, not carried by this build yet.
#include "platefin/pages/page_factories.h"

namespace platefin::pages {

PagePtr MakeFrmPlaOutStreamDetails() { return nullptr; }
PagePtr MakeFrmPlaOutTemperatureQuality() { return nullptr; }
PagePtr MakeFrmPlaOutWallHeat() { return nullptr; }

}  // namespace platefin::pages
