#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platefin/host/host_object.h"
#include "platefin/host/value.h"

namespace platefin::host {

class HostApp;
class Variable;

// A list of names handed to an outside object before it runs.
class NameList : public HostObject {
 public:
  virtual void Add(const std::string& name) = 0;
  virtual int32_t Count() = 0;
};

// Fills a stream's thermodynamics component list from the named host variables.
class ComponentListFiller : public HostObject {
 public:
  virtual Ref<NameList> Names() = 0;
  virtual void Attach(const std::shared_ptr<HostApp>& host, int32_t flag) = 0;
  virtual void Run() = 0;
};

// The Kelm databank search dialog: writes the chosen components into the named variables.
class KelmComponentSearch : public HostObject {
 public:
  virtual Ref<NameList> Names() = 0;
  virtual void SetStream(int16_t stream) = 0;
  virtual void Attach(const std::shared_ptr<HostApp>& host, bool other_stream) = 0;
  virtual void Run() = 0;
};

// The package component finder ("FindCompDBSpec.FindCompDBSpecBtn").
class ComponentFinder : public HostObject {
 public:
  virtual void SetPackageObject(const std::shared_ptr<HostObject>& package_object) = 0;
  virtual void SetMode(const std::string& mode) = 0;
  // 1 when the user accepted.
  virtual int16_t Show() = 0;
  virtual void GetComponents(int32_t& count, std::vector<std::string>& names) = 0;
  virtual void GetDatabanks(int32_t& count, std::vector<std::string>& list) = 0;
};

// The dialog that lets the user choose the recap variables.
class RecapVariablesDialog : public HostObject {
 public:
  virtual void Show(const std::shared_ptr<HostApp>& host,
                    const std::shared_ptr<Variable>& recap_variables) = 0;
  // 1 when the user accepted.
  virtual int16_t Result() = 0;
};

}  // namespace platefin::host
