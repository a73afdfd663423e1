#pragma once

#include <memory>

#include "platefin/host/api.h"
#include "platefin/host/platform.h"

namespace platefin::pages {

// A host installs the platform services (message boxes, mouse pointer, registry, files, the
// creation of outside objects) once, when it loads the module, on the thread that will call
// the module: the module's state, the installed platform with it, is per thread. A load on a
// thread without a platform gives no page.
PLATEFIN_API void InstallPlatform(std::shared_ptr<host::Platform> platform);

// Releases everything the module holds on this thread (the per-stream objects, the check
// instances, the installed platform) and starts afresh: a host that unloads the module calls
// it after closing its pages.
PLATEFIN_API void ResetModuleState();

}  // namespace platefin::pages
