#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platefin/host/memory/trace.h"
#include "platefin/host/thermo.h"

namespace platefin::memory {

// A component of the thermodynamics package, created by the platform; Load records what it got.
class MemoryThermoComponent : public host::ThermoComponent, public Traced {
 public:
  MemoryThermoComponent(std::shared_ptr<BoundaryLog> log, int32_t serial);

  int32_t serial() const { return serial_; }
  bool loaded() const { return loaded_; }
  const std::string& databases_path() const { return databases_path_; }
  int32_t identifier() const { return identifier_; }
  // Identifiers the databases do not hold: Load fails with kHostFailure for them.
  void set_failing_loads(std::vector<int32_t> identifiers) {
    failing_loads_ = std::move(identifiers);
  }

  std::string TraceName() const override;
  void Load(const std::string& databases_path, int32_t identifier) override;

 private:
  int32_t serial_;
  std::vector<int32_t> failing_loads_;
  bool loaded_ = false;
  std::string databases_path_;
  int32_t identifier_ = 0;
};

// The component list of a thermo object. Entries are the trace names of the components (those
// given by the case are plain names).
class MemoryThermoComponents : public host::ThermoComponents, public Traced {
 public:
  MemoryThermoComponents(std::shared_ptr<BoundaryLog> log, std::string owner);

  std::vector<std::string>& entries() { return entries_; }
  const std::vector<std::string>& entries() const { return entries_; }
  // The databases path given with each Add, in order.
  const std::vector<std::string>& add_paths() const { return add_paths_; }

  std::string TraceName() const override { return TraceObject("ThermoComponents", owner_); }
  int16_t Count() override;
  void Add(const std::shared_ptr<host::ThermoComponent>& component,
           const std::string& databases_path) override;
  // Removing from an empty list fails with kIndexOutOfRange.
  void RemoveOne() override;

 private:
  std::string owner_;
  std::vector<std::string> entries_;
  std::vector<std::string> add_paths_;
  std::vector<std::shared_ptr<host::ThermoComponent>> kept_;
};

// The thermodynamics object of a holder "CalorixInfo...". Initialise makes it ready unless the
// case says it stays unready.
class MemoryThermoObject : public host::ThermoObject, public Traced {
 public:
  MemoryThermoObject(std::shared_ptr<BoundaryLog> log, std::string holder);

  bool ready() const { return ready_; }
  void set_ready(bool ready) { ready_ = ready; }
  bool initialise_makes_ready() const { return initialise_makes_ready_; }
  void set_initialise_makes_ready(bool v) { initialise_makes_ready_ = v; }
  int32_t initialise_count() const { return initialise_count_; }
  const std::string& package_name() const { return package_name_; }
  void set_package_name(std::string name) { package_name_ = std::move(name); }
  MemoryThermoComponents& components() { return *components_; }

  std::string TraceName() const override { return TraceObject("ThermoObject", holder_); }
  bool IsReady() override;
  void Initialise() override;
  std::string PackageName() override;
  host::Ref<host::ThermoComponents> Components() override;

 private:
  std::string holder_;
  bool ready_ = false;
  bool initialise_makes_ready_ = true;
  int32_t initialise_count_ = 0;
  std::string package_name_;
  std::shared_ptr<MemoryThermoComponents> components_;
};

// The package-file object of a holder "TolvaProperties...": keeps the properties set on it.
class MemoryPackageFileObject : public host::PackageFileObject, public Traced {
 public:
  MemoryPackageFileObject(std::shared_ptr<BoundaryLog> log, std::string holder);

  // The last value set for a property (exact name), Empty when never set.
  Variant property(const std::string& name) const;
  // Every SetProperty in order.
  const std::vector<std::pair<std::string, Variant>>& history() const { return history_; }

  std::string TraceName() const override { return TraceObject("PackageFile", holder_); }
  void SetProperty(const std::string& name, const Variant& value) override;

 private:
  std::string holder_;
  std::vector<std::pair<std::string, Variant>> history_;
  std::unordered_map<std::string, Variant> properties_;
};

class MemoryThermoHolder : public host::ThermoHolder, public Traced {
 public:
  MemoryThermoHolder(std::shared_ptr<BoundaryLog> log, std::string name,
                     std::shared_ptr<host::HostObject> object);

  const std::string& name() const { return name_; }
  const std::shared_ptr<host::HostObject>& object() const { return object_; }

  std::string TraceName() const override { return TraceObject("ThermoHolder", name_); }
  host::Ref<host::HostObject> Object() override;

 private:
  std::string name_;
  std::shared_ptr<host::HostObject> object_;
};

// ThermoInfos: holders by name, regardless of letter case.
class MemoryThermoInfos : public host::ThermoInfoCollection, public Traced {
 public:
  explicit MemoryThermoInfos(std::shared_ptr<BoundaryLog> log);

  // Mutation for tests and case files; a holder of the same name is replaced.
  MemoryThermoObject& AddThermoObject(const std::string& holder);
  MemoryPackageFileObject& AddPackageFileObject(const std::string& holder);
  void AddHolder(const std::string& holder, std::shared_ptr<host::HostObject> object);
  std::shared_ptr<MemoryThermoHolder> holder(const std::string& name) const;
  MemoryThermoObject* thermo_object(const std::string& holder) const;
  MemoryPackageFileObject* package_file(const std::string& holder) const;
  // Names of the holders removed through the interface, in order.
  const std::vector<std::string>& removed() const { return removed_; }

  std::string TraceName() const override { return "<ThermoInfos>"; }
  host::Ref<host::ThermoHolder> Item(const std::string& name) override;
  void Remove(const std::string& name) override;

 private:
  std::unordered_map<std::string, std::shared_ptr<MemoryThermoHolder>> holders_;
  std::vector<std::string> removed_;
};

}  // namespace platefin::memory
