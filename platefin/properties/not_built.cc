// The per-stream pages this build does not carry yet.
#include "platefin/pages/page_factories.h"

namespace platefin::pages {

PagePtr MakeFrmAplPhysProp() { return nullptr; }

}  // namespace platefin::pages
