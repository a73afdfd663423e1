#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platefin/host/errors.h"
#include "platefin/host/host_object.h"
#include "platefin/host/outside_objects.h"
#include "platefin/host/thermo.h"
#include "platefin/host/trace_format.h"

namespace platefin::host {

enum class MsgBoxButtons { kOK, kOKCancel };
enum class MsgBoxIcon { kNone, kError, kInformation };
enum class MsgBoxResult { kOK = 1, kCancel = 2 };

struct MsgBoxRequest {
  std::string text;
  MsgBoxButtons buttons = MsgBoxButtons::kOK;
  MsgBoxIcon icon = MsgBoxIcon::kNone;
  std::optional<std::string> title;  // none: the platform's default title
  bool system_modal = false;
};

// Mouse pointer values of the platform.
inline constexpr int16_t kDefaultPointer = 0;
inline constexpr int16_t kBusyPointer = 11;

// What a registry query hands back: the bytes the value holds and the size the registry
// reported. The reported size is not trusted by readers: it may exceed the data.
struct RegistryRead {
  bool ok = false;
  std::string data;
  int32_t reported_size = 0;
};

// The services of the desktop platform that the module calls directly. A host installs one
// when it loads the module (see ModuleState).
class Platform {
 public:
  virtual ~Platform() = default;

  virtual MsgBoxResult MsgBox(const MsgBoxRequest& request) = 0;

  virtual int16_t MousePointer() = 0;
  virtual void SetMousePointer(int16_t pointer) = 0;

  // Read-only access to the machine registry (below the local-machine root).
  virtual std::optional<int32_t> RegOpenKey(const std::string& path) = 0;
  virtual RegistryRead RegQueryValue(int32_t key, const std::string& value_name,
                                     int32_t buffer_size) = 0;
  virtual void RegCloseKey(int32_t key) = 0;

  virtual bool FileExists(const std::string& path) = 0;

  // Creation of the outside objects of the program family.
  virtual Ref<ComponentListFiller> CreateComponentListFiller() = 0;
  virtual Ref<KelmComponentSearch> CreateKelmComponentSearch() = 0;
  virtual Ref<ThermoComponent> CreateThermoComponent() = 0;
  virtual Ref<RecapVariablesDialog> CreateRecapVariablesDialog() = 0;
  // Creation by programmatic name; fails with kNotFound for a name it does not know.
  virtual Ref<HostObject> CreateObject(const std::string& programmatic_name) = 0;

  // Every call the control kit receives passes through here before it acts, so a platform can
  // record it or make it fail (by throwing). The record is made only if the platform asks for
  // it (call.Record()); the real platform does nothing and so costs nothing.
  virtual void ControlCall(const LazyCallRecord& call) { (void)call; }
  // The same for a record made already.
  void ControlCall(const CallRecord& call) { ControlCall(LazyCallRecord(call)); }

  // CPlateFin::LoadForm gave no page for `form_name` because of `failure` (the same Error that
  // CPlateFin::LastLoadFailure then gives). A place for a host to log it; the default does
  // nothing. Called after the pointer was restored; what it throws is ignored.
  virtual void LoadFormFailed(const std::string& form_name, const Error& failure) {
    (void)form_name;
    (void)failure;
  }
};

}  // namespace platefin::host
