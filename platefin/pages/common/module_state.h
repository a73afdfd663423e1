#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platefin/host/host_app.h"
#include "platefin/host/platform.h"
#include "platefin/host/value.h"
#include "platefin/pages/common/platform_install.h"

namespace platefin::properties {
class CUIPropInterface;
}

namespace platefin::pages {

class EmbeddedForm;

inline constexpr int kMaxStreams = 20;

// The routine that applies a new number of streams to the whole case (the component's
// ChangeNumberOfStreams). The component installs it; pages reach it through the module state,
// so that no page depends on the component above it.
using StreamCountRoutine = void (*)(const std::shared_ptr<host::HostApp>& app,
                                    const Variant& count);

// A stream-count change that set the host's count but did not run to its end (a failure in the
// host's services, the navigator or a stream check): the host keeps the new count, so a retry
// with that count would otherwise find nothing to do and never reload the navigator, check
// the streams or send the notice.
struct UnfinishedStreamCount {
  std::weak_ptr<host::HostApp> host;  // not kept alive: only compared
  int16_t count = 0;                  // what the host was given
  int16_t old_count = 0;              // what it had before
};

// The data shared by every CPlateFin of a thread: the per-stream property objects, the module's
// own page instances for the checks, the loaded pages and the installed platform. It is created
// on first use and released by ResetModuleState.
struct ModuleState {
  std::shared_ptr<host::Platform> platform;
  std::array<std::shared_ptr<properties::CUIPropInterface>, kMaxStreams> stream_prop_interfaces;
  // Module-wide instances used only for the checks; never attached.
  std::shared_ptr<EmbeddedForm> check_appl_opt;
  std::shared_ptr<EmbeddedForm> check_process_data;
  std::shared_ptr<EmbeddedForm> check_comp;
  std::shared_ptr<EmbeddedForm> check_phys_prop;
  // Tests may hand the checks pages of their own in place of the two per-stream pages; empty
  // means the module's pages.
  std::function<std::shared_ptr<EmbeddedForm>()> make_comp_for_testing;
  std::function<std::shared_ptr<EmbeddedForm>()> make_phys_prop_for_testing;
  // Pages the module created for itself and keeps loaded, never attached (the physical-property
  // page a component page clears); released when the component ends.
  std::vector<std::shared_ptr<EmbeddedForm>> module_pages;
  // Every loaded page (weak: the host owns the pages it was given), listed until it unloads.
  struct LoadedPage {
    const EmbeddedForm* page = nullptr;  // only compared
    std::weak_ptr<EmbeddedForm> ref;
  };
  std::vector<LoadedPage> loaded_pages;
  int32_t next_window_handle = 4096;
  StreamCountRoutine change_number_of_streams = nullptr;
  std::optional<UnfinishedStreamCount> unfinished_stream_count;
};

ModuleState& State();

// InstallPlatform and ResetModuleState (platform_install.h) are the host's part of this state.
// The installed platform; kInvalidState when none is installed.
host::Platform& InstalledPlatform();

// Slot stream - 1 of StreamPropInterfaces; a stream outside 1 to 20 is kInvalidArgument.
std::shared_ptr<properties::CUIPropInterface>& StreamPropInterface(int stream);

// Registers a page that has just loaded, and lists the pages still loaded.
void RegisterLoadedPage(const EmbeddedForm* page, std::weak_ptr<EmbeddedForm> ref);
// Takes a page off the list as it unloads, so that nothing holds on to its memory after.
void UnregisterLoadedPage(const EmbeddedForm* page) noexcept;
std::vector<std::shared_ptr<EmbeddedForm>> LoadedPages();
// Keeps a page the module created for its own use alive until the component ends.
void KeepModulePage(std::shared_ptr<EmbeddedForm> page);

// The value as a number of streams the case can hold: a whole number from 1 to 20, or nothing
// for any other value (text that is no number, fractions, counts out of range).
std::optional<int16_t> StreamCountOf(const Variant& value);

// Applies a new number of streams through the installed routine; kInvalidState when no
// component installed one.
void ApplyNumberOfStreams(const std::shared_ptr<host::HostApp>& app, const Variant& count);

// True when the last change of `app`'s number of streams to `count` set the host's count but
// did not run to its end: a change to the same count then runs again.
bool StreamCountChangeUnfinished(const std::shared_ptr<host::HostApp>& app, int16_t count);

// Hands out a block of window handles for a page's windows.
int32_t AllocateWindowHandles(int32_t count);

}  // namespace platefin::pages
