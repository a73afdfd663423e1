/*
 * Implements the host's thermodynamics interfaces in memory, passing the interface operations
 * through log().Call with an object label, a method name and, where there are any, traced
 * arguments. MemoryThermoInfos is the entry point: Item finds a holder by name, and the holder
 * hands out a thermo object, a package-file object or another host object. A thermo object owns
 * one component list, which Add and RemoveOne change. The collection passes its own log to what it
 * creates, so calls at every level reach the same log. Lookups such as property() and holder()
 * bypass the log, so inspecting state adds no entries.
 */
#include "platefin/host/memory/memory_thermo.h"

#include <algorithm>
#include <utility>

#include "platefin/host/errors.h"
#include "platefin/host/memory/memory_variable.h"

namespace platefin::memory {

MemoryThermoComponent::MemoryThermoComponent(std::shared_ptr<BoundaryLog> log, int32_t serial)
    : Traced(std::move(log)), serial_(serial) {}

std::string MemoryThermoComponent::TraceName() const {
  return TraceObject("ThermoComponent", TraceNumber(serial_));
}

void MemoryThermoComponent::Load(const std::string& databases_path, int32_t identifier) {
  log().Call(
      "ThermoComponent(" + TraceNumber(serial_) + ")", "Load",
      [&] {
        return TraceArgs{TraceText(databases_path), TraceNumber(identifier)};
      },
      [&] {
        // The check comes before any assignment, so a failed Load keeps the result of an earlier
        // one: after loading 5, a failing 7 leaves loaded_ true and identifier_ at 5.
        if (std::find(failing_loads_.begin(), failing_loads_.end(), identifier) !=
            failing_loads_.end()) {
          throw Error(ErrorCode::kHostFailure, "hypothetical component " + TraceNumber(identifier) +
                                                   " is not in the databases at " +
                                                   TraceText(databases_path));
        }
        loaded_ = true;
        databases_path_ = databases_path;
        identifier_ = identifier;
      });
}

MemoryThermoComponents::MemoryThermoComponents(std::shared_ptr<BoundaryLog> log, std::string owner)
    : Traced(std::move(log)), owner_(std::move(owner)) {}

int16_t MemoryThermoComponents::Count() {
  // The interface returns int16_t, so the result can represent at most 32767 entries.
  return log().Call("ThermoComponents(" + owner_ + ")", "Count", {},
                    [&] { return static_cast<int16_t>(entries_.size()); });
}

void MemoryThermoComponents::Add(const std::shared_ptr<host::ThermoComponent>& component,
                                 const std::string& databases_path) {
  log().Call(
      "ThermoComponents(" + owner_ + ")", "Add",
      [&] {
        return TraceArgs{TraceArg(component.get()), TraceText(databases_path)};
      },
      [&] {
        // Must precede the body's component->TraceName(), which dereferences the pointer. Throwing
        // here also leaves all three vectors unchanged.
        if (!component) {
          throw Error(ErrorCode::kInvalidArgument,
                      "ThermoComponents(" + owner_ + ").Add: no component given");
        }
        entries_.push_back(component->TraceName());
        add_paths_.push_back(databases_path);
        // Shares ownership, because entries_ holds only the name text and would not keep the
        // component alive.
        kept_.push_back(component);
      });
}

void MemoryThermoComponents::RemoveOne() {
  log().Call("ThermoComponents(" + owner_ + ")", "RemoveOne", {}, [&] {
    if (entries_.empty()) {
      throw Error(ErrorCode::kIndexOutOfRange,
                  "ThermoComponents(" + owner_ + ").RemoveOne: the list is empty");
    }
    // Only the name goes; add_paths_ and kept_ still hold every Add. After two Adds and one
    // RemoveOne on a new list there is one entry but two paths, so don't pair them by index.
    entries_.pop_back();
  });
}

// The base gets a copy of log because the component list still needs it afterwards. That list
// reads holder_, not the moved-from parameter, which relies on holder_ being declared before
// components_.
MemoryThermoObject::MemoryThermoObject(std::shared_ptr<BoundaryLog> log, std::string holder)
    : Traced(log),
      holder_(std::move(holder)),
      components_(std::make_shared<MemoryThermoComponents>(std::move(log), holder_)) {}

bool MemoryThermoObject::IsReady() {
  return log().Call("ThermoObject(" + holder_ + ")", "IsReady", {}, [&] { return ready_; });
}

void MemoryThermoObject::Initialise() {
  log().Call("ThermoObject(" + holder_ + ")", "Initialise", {}, [&] {
    // Counts attempts, including those that leave the object unready. Nothing here sets ready_
    // back to false.
    ++initialise_count_;
    if (initialise_makes_ready_) ready_ = true;
  });
}

std::string MemoryThermoObject::PackageName() {
  return log().Call("ThermoObject(" + holder_ + ")", "PackageName", {},
                    [&] { return package_name_; });
}

host::Ref<host::ThermoComponents> MemoryThermoObject::Components() {
  return log().Call("ThermoObject(" + holder_ + ")", "Components", {},
                    [&] { return std::static_pointer_cast<host::ThermoComponents>(components_); });
}

MemoryPackageFileObject::MemoryPackageFileObject(std::shared_ptr<BoundaryLog> log,
                                                 std::string holder)
    : Traced(std::move(log)), holder_(std::move(holder)) {}

// Uses find so that asking for an unknown name does not insert it. Unlike holder names, property
// names are case-sensitive.
Variant MemoryPackageFileObject::property(const std::string& name) const {
  auto it = properties_.find(name);
  return it == properties_.end() ? Variant() : it->second;
}

void MemoryPackageFileObject::SetProperty(const std::string& name, const Variant& value) {
  log().Call(
      "PackageFile(" + holder_ + ")", "SetProperty",
      [&] {
        return TraceArgs{TraceText(name), TraceValue(value)};
      },
      [&] {
        // Setting one name to 1 and then 2 leaves two history entries, but a single map value of
        // 2.
        history_.emplace_back(name, value);
        properties_[name] = value;
      });
}

MemoryThermoHolder::MemoryThermoHolder(std::shared_ptr<BoundaryLog> log, std::string name,
                                       std::shared_ptr<host::HostObject> object)
    : Traced(std::move(log)), name_(std::move(name)), object_(std::move(object)) {}

host::Ref<host::HostObject> MemoryThermoHolder::Object() {
  return log().Call("ThermoHolder(" + name_ + ")", "Object", {}, [&] { return object_; });
}

MemoryThermoInfos::MemoryThermoInfos(std::shared_ptr<BoundaryLog> log) : Traced(std::move(log)) {}

void MemoryThermoInfos::AddHolder(const std::string& holder,
                                  std::shared_ptr<host::HostObject> object) {
  // The folded key makes names differing only in case collide, and the later one replaces the
  // earlier. The holder itself keeps the spelling given.
  holders_[FoldCase(holder)] =
      std::make_shared<MemoryThermoHolder>(shared_log(), holder, std::move(object));
}

// The returned reference is kept alive by the holder, so don't use it after that holder is
// replaced or removed unless something else shares the object.
MemoryThermoObject& MemoryThermoInfos::AddThermoObject(const std::string& holder) {
  auto object = std::make_shared<MemoryThermoObject>(shared_log(), holder);
  AddHolder(holder, object);
  return *object;
}

MemoryPackageFileObject& MemoryThermoInfos::AddPackageFileObject(const std::string& holder) {
  auto object = std::make_shared<MemoryPackageFileObject>(shared_log(), holder);
  AddHolder(holder, object);
  return *object;
}

std::shared_ptr<MemoryThermoHolder> MemoryThermoInfos::holder(const std::string& name) const {
  auto it = holders_.find(FoldCase(name));
  return it == holders_.end() ? nullptr : it->second;
}

// Returns null both for an unknown name and for a holder whose object is of another kind, so
// callers can't tell the two apart.
MemoryThermoObject* MemoryThermoInfos::thermo_object(const std::string& holder_name) const {
  auto h = holder(holder_name);
  return h ? dynamic_cast<MemoryThermoObject*>(h->object().get()) : nullptr;
}

MemoryPackageFileObject* MemoryThermoInfos::package_file(const std::string& holder_name) const {
  auto h = holder(holder_name);
  return h ? dynamic_cast<MemoryPackageFileObject*>(h->object().get()) : nullptr;
}

// An unknown name yields a null reference rather than an error.
host::Ref<host::ThermoHolder> MemoryThermoInfos::Item(const std::string& name) {
  return log().Call(
      "ThermoInfos", "Item", [&] { return TraceArgs{TraceText(name)}; },
      [&] { return std::static_pointer_cast<host::ThermoHolder>(holder(name)); });
}

void MemoryThermoInfos::Remove(const std::string& name) {
  log().Call(
      "ThermoInfos", "Remove", [&] { return TraceArgs{TraceText(name)}; },
      [&] {
        // Records only removals that found a holder, in the caller's spelling: adding "Abc" and
        // removing "ABC" twice records "ABC" once.
        if (holders_.erase(FoldCase(name)) > 0) removed_.push_back(name);
      });
}

}  // namespace platefin::memory
