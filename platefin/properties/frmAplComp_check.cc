// The page's consistency check: applies the stream's databank choice to the host data and
// sends the status of the page's tabs, so that the navigator is right for pages the user never
// opened. The component runs it on instances that are never attached.
#include "platefin/host/errors.h"
#include "platefin/pages/common/module_state.h"
#include "platefin/properties/frmAplComp.h"

namespace platefin::properties {

void frmAplComp::BorrowHost(const std::shared_ptr<host::HostApp>& p_app) {
  if (!p_app) {
    throw Error(ErrorCode::kInvalidArgument, "CCCheck needs the host application object");
  }
  // The first-use set-up runs again for whichever stream this instance checks now.
  page_initialised_ = false;
  set_app(p_app);
  navigator_ = Host().FormNavigator();
  EnsureStreamInterface().SetApp(HostRef());
}

// A page that was not attached is left as the check found it, whether the check succeeded or
// failed: a module-wide instance reused for the next stream must start without a host.
void frmAplComp::ReturnBorrowedHost() noexcept {
  set_app(nullptr);
  ReleaseHeldVariables();
  ui_services_.reset();
}

void frmAplComp::CCCheck(const std::shared_ptr<host::HostApp>& p_app) {
  CheckOpen();
  CheckStreamNumber("CCCheck");
  const bool attached = app() != nullptr;
  // The refusal of a Calorix package counts for this check only.
  struct CheckScope {
    frmAplComp& page;
    explicit CheckScope(frmAplComp& p) : page(p) {
      page.in_check_ = true;
      page.prepare_refused_in_check_ = false;
    }
    ~CheckScope() {
      page.in_check_ = false;
      page.prepare_refused_in_check_ = false;
    }
  } scope(*this);
  try {
    if (!attached) BorrowHost(p_app);
    UpdateTabStatus();
    ApplyDatabankChoice(GetDatabankChoice());
  } catch (...) {
    if (!attached) {
      // Nor does the stream's interface keep the host of a check that failed half-way.
      if (auto& slot = pages::StreamPropInterface(stream_)) slot->ReleaseApp();
      ReturnBorrowedHost();
    }
    throw;
  }
  // The stream's interface keeps the host only during the check, also when the databank choice
  // never reached the check that drops it.
  if (auto& slot = pages::StreamPropInterface(stream_)) slot->ReleaseApp();
  if (!attached) ReturnBorrowedHost();
}

void frmAplComp::CSCompCheck(const std::shared_ptr<host::HostApp>& p_app) {
  CheckOpen();
  CheckStreamNumber("CSCompCheck");
  if (!p_app) {
    throw Error(ErrorCode::kInvalidArgument, "CSCompCheck needs the host application object");
  }
  EnsureStreamInterface().CheckComponentViews(p_app, stream_, page_name_, tab_name_);
}

}  // namespace platefin::properties
