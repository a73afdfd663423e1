#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platefin/host/host_object.h"
#include "platefin/host/value.h"
#include "platefin/host/window.h"

namespace platefin::host {

class HostApp;

// HostApp.UIServices: window management and the host's user-facing services.
class UiServices : public HostObject {
 public:
  // Makes `child` a child window of `parent`.
  virtual void ReparentWindow(int32_t child, int32_t parent) = 0;
  // The text of a keyed message; the module shows it in its own message box.
  virtual std::string GetMessageText(const std::string& application_name, const std::string& key,
                                     const Variant& context) = 0;
  // Tells the host that a count variable changed; `result` is written by the host.
  virtual void NotifyCountChange(const std::shared_ptr<HostApp>& host,
                                 const std::string& count_name, int32_t zero, Variant& result) = 0;
  // Moves `control` along with a change of the page size from (last_width, last_height) to
  // (width, height), and stores the new size in the two by-reference values.
  virtual void AnchorControl(WindowObject& control, const Variant& flag_a, const Variant& flag_b,
                             int32_t width, int32_t height, int32_t& last_width,
                             int32_t& last_height) = 0;
  virtual void StreamCountSet(const std::shared_ptr<HostApp>& host) = 0;
  virtual void UpdateStreamCount(const std::shared_ptr<HostApp>& host, int16_t count,
                                 Variant& result) = 0;
  // True when the host prepared the thermodynamics package and the module may go on.
  virtual bool PrepareThermo(const std::shared_ptr<HostApp>& host) = 0;
  // The chosen file, or "" when the user cancelled.
  virtual std::string OpenFileDialog(FileDialogObject& dialog) = 0;
  virtual void LoadProblemFile(const std::shared_ptr<HostApp>& host, const std::string& name,
                               int16_t stream) = 0;
  // True when curves were generated.
  virtual bool GenerateCurves(const std::shared_ptr<HostApp>& host, int16_t stream,
                              const std::string& curve_setting, const std::string& range_option,
                              const std::string& grid_variables) = 0;
  virtual std::string CaseLetter(int32_t case_number) = 0;
  // True when the host made that case the current one.
  virtual bool SelectCase(int32_t case_number, const std::shared_ptr<HostApp>& host) = 0;
};

}  // namespace platefin::host
