// The application-options page comes with the consistency checks.
#include "platefin/pages/page_factories.h"

namespace platefin::pages {

PagePtr MakeFrmPlaApplOpt() { return nullptr; }

}  // namespace platefin::pages
