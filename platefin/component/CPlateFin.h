#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platefin/host/api.h"
#include "platefin/host/errors.h"
#include "platefin/host/host_app.h"
#include "platefin/view/page.h"

namespace platefin::component {

// The one class of the module that a host creates. It hands out pages by name and runs the
// consistency checks of the case.
class PLATEFIN_API CPlateFin {
 public:
  CPlateFin();
  // Ending the component unloads every loaded component page and empties the stream table.
  ~CPlateFin();
  CPlateFin(const CPlateFin&) = delete;
  CPlateFin& operator=(const CPlateFin&) = delete;

  const std::shared_ptr<host::HostApp>& mApp() const { return m_app_; }
  void set_mApp(std::shared_ptr<host::HostApp> app) { m_app_ = std::move(app); }

  void CCCheck(const std::shared_ptr<host::HostApp>& p_app);
  void FinalCCCheck(const std::shared_ptr<host::HostApp>& p_app);
  // The new page, attached and embedded into window h_wnd, or nullptr when the name is no
  // page or anything failed. A null p_app is kInvalidArgument. LoadForm traps every failure
  // of its request: the pointer is restored and nothing is shown; the failure is kept in
  // LastLoadFailure and reported to the installed platform (Platform::LoadFormFailed).
  std::shared_ptr<view::Page> LoadForm(const std::string& form_name,
                                       const std::shared_ptr<host::HostApp>& p_app, int32_t h_wnd);
  // Why the last LoadForm gave no page: its code and message (a name that is no page is
  // kNotFound). Empty after a LoadForm that gave a page; every LoadForm replaces it.
  const std::optional<Error>& LastLoadFailure() const { return last_load_failure_; }
  void PrintCheck(const std::shared_ptr<host::HostApp>& p_app);
  void ReplaceNodes(const std::shared_ptr<host::HostApp>& p_app, const host::HostObject* forms);

  // Event of the host object received through mApp; nothing to do.
  void GetProperties(Variant& return_value);

 private:
  std::shared_ptr<host::HostApp> m_app_;
  std::optional<Error> last_load_failure_;
};

}  // namespace platefin::component
