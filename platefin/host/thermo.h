#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platefin/host/host_object.h"
#include "platefin/host/value.h"

namespace platefin::host {

// A component object of the thermodynamics package (a hypothetical component once loaded).
class ThermoComponent : public HostObject {
 public:
  virtual void Load(const std::string& databases_path, int32_t identifier) = 0;
};

// The component list of a thermo object.
class ThermoComponents : public HostObject {
 public:
  virtual int16_t Count() = 0;
  virtual void Add(const std::shared_ptr<ThermoComponent>& component,
                   const std::string& databases_path) = 0;
  // Removes one component (the module calls it Count times to empty the list).
  virtual void RemoveOne() = 0;
};

// The thermodynamics object of a stream (holder "CalorixInfo...").
class ThermoObject : public HostObject {
 public:
  virtual bool IsReady() = 0;
  virtual void Initialise() = 0;
  virtual std::string PackageName() = 0;
  virtual Ref<ThermoComponents> Components() = 0;
};

// The package-file object of a stream (holder "TolvaProperties...").
class PackageFileObject : public HostObject {
 public:
  virtual void SetProperty(const std::string& name, const Variant& value) = 0;
};

// An entry of ThermoInfos. Its object is a ThermoObject or a PackageFileObject depending on the
// holder; the module casts and treats a mismatch as a TypeMismatch, as a late-bound call would.
class ThermoHolder : public HostObject {
 public:
  virtual Ref<HostObject> Object() = 0;
};

class ThermoInfoCollection : public HostObject {
 public:
  // The holder of that name, or nullptr.
  virtual Ref<ThermoHolder> Item(const std::string& name) = 0;
  // Removes the holder when it exists.
  virtual void Remove(const std::string& name) = 0;
};

class HostApp;

// HostApp.PropertiesManager: package-file services, by member name on the host side.
class PropertiesManagerApi : public HostObject {
 public:
  virtual void SetStream(int16_t stream) = 0;
  // May create or replace `package_object`; the caller stores it back into PropertiesObject.
  // `open_browser` is passed only by the browser button.
  virtual void CreateTPObj(std::shared_ptr<HostObject>& package_object,
                           const std::shared_ptr<HostApp>& host, const std::string& file_name,
                           const Variant& open_browser) = 0;
  virtual void LoadList(const std::shared_ptr<HostObject>& package_object,
                        const std::shared_ptr<HostApp>& host, const std::string& file_name) = 0;
  virtual void PutMyTPCompMultiStream(const std::shared_ptr<HostObject>& package_object,
                                      const std::shared_ptr<HostApp>& host, const std::string& name,
                                      int16_t stream) = 0;
  virtual void PutMyTPDatabanks(const std::shared_ptr<HostObject>& package_object, int32_t count,
                                const std::vector<std::string>& list) = 0;
};

}  // namespace platefin::host
