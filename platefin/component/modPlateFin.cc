#include "platefin/component/modPlateFin.h"

#include <exception>
#include <string>

#include "platefin/host/errors.h"
#include "platefin/pages/common/module_state.h"
#include "platefin/pages/page_factories.h"

namespace platefin::component {
namespace {

host::HostApp& RequireHost(const std::shared_ptr<host::HostApp>& app, std::string_view routine) {
  if (!app) {
    throw Error(ErrorCode::kInvalidArgument,
                std::string(routine) + " needs the host application object");
  }
  return *app;
}

std::shared_ptr<pages::EmbeddedForm> Built(std::shared_ptr<pages::EmbeddedForm> page,
                                           std::string_view name) {
  if (!page) {
    throw Error(ErrorCode::kInvalidState,
                "page " + std::string(name) + " is not built in this version of the module");
  }
  return page;
}

// The count as the host will hold it. Checked before anything is written, so that a count the
// case cannot hold leaves the case as it was: every per-stream table has 20 streams.
int16_t NewStreamCount(const Variant& count) {
  const int16_t n = count.ToInt16();
  // A fraction is no number of streams: rounding it would apply a count nobody asked for.
  if (count.ToDouble() != n) {
    throw Error(ErrorCode::kInvalidArgument,
                "a number of streams is a whole number, not " + count.ToText());
  }
  if (n < 1 || n > pages::kMaxStreams) {
    throw Error(ErrorCode::kInvalidArgument, "a case holds 1 to " +
                                                 std::to_string(pages::kMaxStreams) +
                                                 " streams, not " + std::to_string(n));
  }
  return n;
}

// The module-wide check instance in `slot`; a new one when there is none or the last one was
// unloaded.
std::shared_ptr<pages::EmbeddedForm> CheckInstance(std::shared_ptr<pages::EmbeddedForm>& slot,
                                                   std::shared_ptr<pages::EmbeddedForm> (*make)()) {
  if (!slot || slot->IsClosed()) slot = make();
  return slot;
}

void UnloadAndDrop(std::shared_ptr<pages::EmbeddedForm>& slot) {
  std::shared_ptr<pages::EmbeddedForm> page = std::move(slot);
  slot.reset();
  if (page) page->Unload();
}

// Both per-stream check instances go, the second also when unloading the first fails.
void UnloadStreamCheckInstances() {
  pages::ModuleState& state = pages::State();
  std::exception_ptr first_failure;
  for (auto* slot : {&state.check_comp, &state.check_phys_prop}) {
    try {
      UnloadAndDrop(*slot);
    } catch (...) {
      if (!first_failure) first_failure = std::current_exception();
    }
  }
  if (first_failure) std::rethrow_exception(first_failure);
}

void RunStreamCheck(pages::EmbeddedForm& page, int16_t stream,
                    const std::shared_ptr<host::HostApp>& app) {
  page.SetStream(stream);
  page.CCCheck(app);
}

// Step 7 of the change: every stream, not only the new ones, on the module-wide instances.
void CheckEveryStream(const std::shared_ptr<host::HostApp>& app, int16_t count) {
  pages::ModuleState& state = pages::State();
  try {
    for (int16_t i = 1; i <= count; ++i) {
      RunStreamCheck(*CheckInstance(state.check_comp, NewComponentPage), i, app);
      RunStreamCheck(*CheckInstance(state.check_phys_prop, NewPhysPropPage), i, app);
    }
  } catch (...) {
    // A check that failed part-way leaves its instance holding the host; the next check would
    // take such an instance for an attached page.
    try {
      UnloadStreamCheckInstances();
    } catch (...) {  // NOLINT(bugprone-empty-catch): the failure of the check is the one to report
    }
    throw;
  }
  UnloadStreamCheckInstances();
}

}  // namespace

std::shared_ptr<pages::EmbeddedForm> NewComponentPage() {
  if (const auto& make = pages::State().make_comp_for_testing) return Built(make(), "frmAplComp");
  return Built(pages::MakeFrmAplComp(), "frmAplComp");
}

std::shared_ptr<pages::EmbeddedForm> NewPhysPropPage() {
  if (const auto& make = pages::State().make_phys_prop_for_testing) {
    return Built(make(), "frmAplPhysProp");
  }
  return Built(pages::MakeFrmAplPhysProp(), "frmAplPhysProp");
}

void CheckStreamOnNewPage(std::shared_ptr<pages::EmbeddedForm> (*make)(), int16_t stream,
                          const std::shared_ptr<host::HostApp>& app) {
  std::shared_ptr<pages::EmbeddedForm> page = make();
  try {
    RunStreamCheck(*page, stream, app);
  } catch (...) {
    try {
      page->Unload();
    } catch (...) {  // NOLINT(bugprone-empty-catch): the failure of the check is the one to report
    }
    throw;
  }
  page->Unload();
}

int16_t GetStartUpMode(const std::shared_ptr<host::HostApp>& app) {
  host::HostApp& host = RequireHost(app, "GetStartUpMode");
  // 1-2.
  const host::Ref<host::Service> service = host.QELService();
  // 3.
  if (service->StartUpMode().NumericEquals(3)) {
    const Variant run_button = service->EnableRunButton();
    return !run_button.IsEmpty() && run_button.ToBool() ? int16_t{13} : int16_t{3};
  }
  // 4.
  return service->StartUpMode().ToInt16();
}

void InstallStreamCountRoutine() {
  pages::State().change_number_of_streams = ChangeNumberOfStreams;
}

void ChangeNumberOfStreams(const std::shared_ptr<host::HostApp>& app, const Variant& count) {
  host::HostApp& host = RequireHost(app, "ChangeNumberOfStreams");
  // 1-2. The count the case has now: nothing to do, unless the change to it stopped part-way;
  // that change then runs again from the count it started from.
  int16_t old_count = host.NumberOfStreams();
  auto& unfinished = pages::State().unfinished_stream_count;
  if (count.NumericEquals(old_count)) {
    if (!pages::StreamCountChangeUnfinished(app, old_count)) return;
    old_count = unfinished->old_count;
  }
  // 3.
  const int16_t new_count = NewStreamCount(count);
  unfinished = pages::UnfinishedStreamCount{app, new_count, old_count};
  host.SetNumberOfStreams(new_count);
  // 4-5.
  const host::Ref<host::UiServices> ui = host.UIServices();
  ui->StreamCountSet(app);
  Variant result = 0;
  ui->UpdateStreamCount(app, new_count, result);
  // 6.
  host.FormNavigator()->ReloadFormNavigator(new_count);
  // 7.
  if (new_count > old_count) CheckEveryStream(app, new_count);
  pages::State().unfinished_stream_count.reset();
}

}  // namespace platefin::component
