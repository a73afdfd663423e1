/*
 * Keeps one state object per thread and gives the module's pages access to it: the installed
 * platform, the per-stream property slots, the loaded pages, the window handle numbers and the
 * stream-count routine. Nothing is locked, because a thread sees only its own state; a call on
 * another thread finds neither the platform nor the pages of the first. InstallPlatform has to run
 * on a thread before InstalledPlatform is used there.
 */
#include "platefin/pages/common/module_state.h"

#include <algorithm>

#include "platefin/host/errors.h"
#include "platefin/pages/common/embedded_form.h"

namespace platefin::pages {

std::optional<int16_t> StreamCountOf(const Variant& value) {
  if (!value.IsNumeric()) return std::nullopt;
  const double number = value.ToDouble();
  // Also false for NaN.
  if (!(number >= 1 && number <= kMaxStreams)) return std::nullopt;
  const auto count = static_cast<int16_t>(number);
  // The cast drops a fraction, so 2.5 becomes 2 and is refused here, while 3.0 passes as 3.
  if (count != number) return std::nullopt;
  return count;
}

void ApplyNumberOfStreams(const std::shared_ptr<host::HostApp>& app, const Variant& count) {
  const StreamCountRoutine routine = State().change_number_of_streams;
  if (routine == nullptr) {
    throw Error(ErrorCode::kInvalidState,
                "the number of streams cannot change: no component of the module is loaded");
  }
  routine(app, count);
}

bool StreamCountChangeUnfinished(const std::shared_ptr<host::HostApp>& app, int16_t count) {
  const auto& unfinished = State().unfinished_stream_count;
  // `app` is tested first because a null one would equal the null that lock() gives for a host
  // already gone.
  return app && unfinished && unfinished->count == count && unfinished->host.lock() == app;
}

ModuleState& State() {
  // Created on first use, on the thread that uses the module (the host's UI thread).
  thread_local ModuleState state;
  return state;
}

void ResetModuleState() {
  ModuleState fresh;
  // Swapping first means a destructor that calls State() while the old members are released meets
  // the fresh state.
  std::swap(State(), fresh);
  // `fresh` now holds the old state and releases it here.
}

void InstallPlatform(std::shared_ptr<host::Platform> platform) {
  State().platform = std::move(platform);
}

host::Platform& InstalledPlatform() {
  if (!State().platform) {
    throw Error(ErrorCode::kInvalidState,
                "no platform services are installed; a host calls InstallPlatform first");
  }
  return *State().platform;
}

// Returns the slot itself, so a caller can fill it; it is null until something is stored.
std::shared_ptr<properties::CUIPropInterface>& StreamPropInterface(int stream) {
  if (stream < 1 || stream > kMaxStreams) {
    throw Error(ErrorCode::kInvalidArgument, "stream " + std::to_string(stream) +
                                                 " is outside 1 to " + std::to_string(kMaxStreams));
  }
  return State().stream_prop_interfaces[static_cast<size_t>(stream - 1)];
}

void RegisterLoadedPage(const EmbeddedForm* page, std::weak_ptr<EmbeddedForm> ref) {
  auto& pages = State().loaded_pages;
  std::erase_if(pages, [](const ModuleState::LoadedPage& p) { return p.ref.expired(); });
  pages.push_back(ModuleState::LoadedPage{page, std::move(ref)});
}

void UnregisterLoadedPage(const EmbeddedForm* page) noexcept {
  // Compares addresses only, so this works even when the page's weak reference has already
  // expired.
  std::erase_if(State().loaded_pages, [page](const ModuleState::LoadedPage& p) {
    return p.page == page || p.ref.expired();
  });
}

std::vector<std::shared_ptr<EmbeddedForm>> LoadedPages() {
  std::vector<std::shared_ptr<EmbeddedForm>> out;
  for (const auto& entry : State().loaded_pages) {
    // The locked pointer keeps the page alive through the checks and then in the result.
    if (auto page = entry.ref.lock(); page && page->IsLoaded() && !page->IsClosed()) {
      out.push_back(std::move(page));
    }
  }
  return out;
}

void KeepModulePage(std::shared_ptr<EmbeddedForm> page) {
  if (page) State().module_pages.push_back(std::move(page));
}

int32_t AllocateWindowHandles(int32_t count) {
  // A first request for 10 handles gets 4096 to 4105, and the next block starts at 4106.
  int32_t first = State().next_window_handle;
  State().next_window_handle += count;
  return first;
}

}  // namespace platefin::pages
