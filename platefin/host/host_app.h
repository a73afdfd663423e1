#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platefin/host/host_object.h"
#include "platefin/host/navigator.h"
#include "platefin/host/thermo.h"
#include "platefin/host/ui_services.h"
#include "platefin/host/value.h"
#include "platefin/host/variables.h"

namespace platefin::host {

// Eight variable names, the unused places given as "".
using NameArgs = std::array<std::string, 8>;

// The host application object: the case data server handed into every request. The module
// reads and writes the case through it by name and keeps no copy. Every member may throw
// platefin::Error; the module lets that propagate unless a page traps it on purpose.
class HostApp : public HostObject {
 public:
  std::string TraceName() const override { return "<HostApp>"; }

  virtual std::string ApplicationName() = 0;
  virtual int16_t NumberOfStreams() = 0;
  virtual void SetNumberOfStreams(int16_t count) = 0;
  virtual int32_t CurrentCase() = 0;
  virtual Variant MessageContext() = 0;
  virtual void SendCommand(const std::string& command) = 0;

  // Navigator state of a page's tabs; index -1 is the whole page.
  virtual void SetPageStatus(const std::string& page, const std::string& tab, int32_t index,
                             const Variant& flag) = 0;
  virtual bool GetPageStatus(const std::string& page, const std::string& tab, int32_t index) = 0;
  virtual void SetPageHidden(const std::string& page, const std::string& tab, int32_t index,
                             const Variant& flag) = 0;

  virtual bool StreamHasOwnProperties(int16_t stream) = 0;
  virtual void SetStreamHasOwnProperties(int16_t stream, bool own) = 0;
  virtual Variant ChangeTracking() = 0;
  virtual void SetChangeTracking(const Variant& value) = 0;

  // True when the property-package file named by the variable (or scalar) was loaded.
  virtual bool LoadPropertiesFile(const std::shared_ptr<Variable>& file_name, int16_t stream) = 0;
  virtual bool LoadPropertiesFileForSide(const std::shared_ptr<Scalar>& file_name, int16_t stream,
                                         const std::string& side_suffix) = 0;
  virtual void ComponentsChanged(int16_t stream) = 0;
  // The opaque package object of a stream, possibly nullptr.
  virtual Ref<HostObject> PropertiesObject(int16_t stream) = 0;
  virtual void SetPropertiesObject(int16_t stream, const std::shared_ptr<HostObject>& obj) = 0;
  virtual Ref<PropertiesManagerApi> PropertiesManager() = 0;
  virtual Ref<ThermoInfoCollection> ThermoInfos() = 0;

  // True when the named variables hold values for the selected stream.
  virtual bool HasValues(const NameArgs& names) = 0;
  virtual void SetVariablesActive(int32_t active, const NameArgs& names) = 0;

  virtual Ref<VariableCollection> InputVariables() = 0;
  virtual Ref<VariableCollection> ResultVariables() = 0;
  virtual Ref<VariableCollection> GlobalVariables() = 0;
  virtual Ref<TemporaryVariableCollection> TemporaryVariables() = 0;
  virtual Ref<ScalarCollection> Scalars() = 0;
  virtual Ref<ScalarCollection> ResultScalars() = 0;

  virtual Ref<UiServices> UIServices() = 0;
  virtual Ref<Navigator> FormNavigator() = 0;
  // The service object reached by the name "QELService".
  virtual Ref<Service> QELService() = 0;
};

}  // namespace platefin::host
