#pragma once
// Written by tools/hostgen/generate.py from the interfaces of platefin/host/: do not edit.

#include <memory>
#include <string>

#include "platefin/conformance/call_plan.h"
#include "platefin/host/host_app.h"
#include "platefin/host/outside_objects.h"
#include "platefin/host/platform.h"

namespace platefin::conformance {

// The host (and the platform) seen through the plan: every call is counted and named, and the
// plan may make one fail or hand out nothing. Objects handed out are wrapped the same way;
// objects the module hands back are unwrapped, so the host always sees its own.
std::shared_ptr<host::HostApp> WrapHost(std::shared_ptr<host::HostApp> host,
                                        std::shared_ptr<CallPlan> plan);
std::shared_ptr<host::Platform> WrapPlatform(std::shared_ptr<host::Platform> platform,
                                             std::shared_ptr<CallPlan> plan);

}  // namespace platefin::conformance
