#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platefin/host/host_app.h"
#include "platefin/host/value.h"
#include "platefin/pages/common/embedded_form.h"
#include "platefin/pages/common/module_state.h"

// The module-wide routines behind the consistency checks: how the host was started, and the one
// place where the number of streams of the case changes.
namespace platefin::component {

// The host's start-up mode. 13 stands for mode 3 with the run button enabled; every other mode
// comes back as the host gives it. A host that hands out no service object is kObjectNotSet.
int16_t GetStartUpMode(const std::shared_ptr<host::HostApp>& app);

// Applies a new number of streams to the case: the host's count, its UI services and its
// navigator, and, when streams were added, the checks of both per-stream pages for every stream
// on the module-wide check instances, which are unloaded afterwards.
//
// The current count changes nothing at all, unless the last change to it did not run to its
// end (below). A count that is not a number (kTypeMismatch), beyond 16 bits (kOverflow), not a
// whole number or outside 1 to 20 (kInvalidArgument) fails before anything is changed.
//
// A failure after the host was given the new count (its UI services, the navigator, a page
// check) reaches the caller; a failing page check unloads both check instances first. The host
// keeps the new count, and the change is remembered as unfinished: a retry with the same count
// runs the whole change again, from the count before the failure, so that the navigator, the
// stream checks and the caller's notice all happen. Nothing is rolled back.
void ChangeNumberOfStreams(const std::shared_ptr<host::HostApp>& app, const Variant& count);

// Installs ChangeNumberOfStreams in the module state, where the pages reach it.
void InstallStreamCountRoutine();

using pages::StreamCountOf;

// The two per-stream pages the checks run on, new and not loaded: the module's own pages unless
// a test installed its own in the module state. A page this build does not carry is
// kInvalidState.
std::shared_ptr<pages::EmbeddedForm> NewComponentPage();
std::shared_ptr<pages::EmbeddedForm> NewPhysPropPage();

// Creates a page with `make`, runs its check for `stream` and unloads it, also when the check
// fails (the failure then reaches the caller).
void CheckStreamOnNewPage(std::shared_ptr<pages::EmbeddedForm> (*make)(), int16_t stream,
                          const std::shared_ptr<host::HostApp>& app);

}  // namespace platefin::component
