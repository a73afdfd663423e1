// The per-stream pages this build does not carry yet.
#include "platefin/pages/page_factories.h"

namespace platefin::pages {

PagePtr MakeFrmAplComp() { return nullptr; }

}  // namespace platefin::pages
