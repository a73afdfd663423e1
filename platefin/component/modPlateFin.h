#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platefin/host/host_app.h"
#include "platefin/host/value.h"
#include "platefin/pages/common/embedded_form.h"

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
// The current count changes nothing at all. A count that is not a number (kTypeMismatch),
// beyond 16 bits (kOverflow) or outside 1 to 20 (kInvalidArgument) fails before anything is
// changed. A failing page check unloads both check instances and then reaches the caller; the
// host keeps the new count.
void ChangeNumberOfStreams(const std::shared_ptr<host::HostApp>& app, const Variant& count);

// The value as a number of streams the case can hold: a whole number from 1 to 20, or nothing
// for any other value (text that is no number, fractions, counts out of range).
std::optional<int16_t> StreamCountOf(const Variant& value);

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
