#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platefin/host/platform.h"
#include "platefin/pages/common/platform_install.h"

namespace platefin::properties {
class CUIPropInterface;
}

namespace platefin::pages {

class EmbeddedForm;

inline constexpr int kMaxStreams = 20;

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
  // Every loaded page (weak: the host owns the pages it was given).
  std::vector<std::weak_ptr<EmbeddedForm>> loaded_pages;
  int32_t next_window_handle = 4096;
};

ModuleState& State();

// InstallPlatform and ResetModuleState (platform_install.h) are the host's part of this state.
// The installed platform; kInvalidState when none is installed.
host::Platform& InstalledPlatform();

// Slot stream - 1 of StreamPropInterfaces; a stream outside 1 to 20 is kInvalidArgument.
std::shared_ptr<properties::CUIPropInterface>& StreamPropInterface(int stream);

// Registers a page that has just loaded, and lists the pages still loaded.
void RegisterLoadedPage(const std::shared_ptr<EmbeddedForm>& page);
std::vector<std::shared_ptr<EmbeddedForm>> LoadedPages();
// Keeps a page the module created for its own use alive until the component ends.
void KeepModulePage(std::shared_ptr<EmbeddedForm> page);

// Hands out a block of window handles for a page's windows.
int32_t AllocateWindowHandles(int32_t count);

}  // namespace platefin::pages
