#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "platefin/host/api.h"

namespace platefin::host {

// Raises the error a use of an empty reference gives: kObjectNotSet, naming the call that handed
// the object out when it is known.
[[noreturn]] PLATEFIN_API void ThrowObjectNotSet(const std::string& what);

// A counted reference to an object the host (or the platform) handed out. The host may hand out
// Nothing wherever it hands out an object; using such an empty reference through -> or * raises
// a platefin::Error (kObjectNotSet) instead of crashing, as the platform's "object not set"
// would. Testing it (`if (ref)`, `ref == nullptr`) is still the way to ask whether the host gave
// one. It is a std::shared_ptr for everything else, so it passes wherever one is expected.
template <class T>
class Ref : public std::shared_ptr<T> {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  template <class U>
  requires std::convertible_to<U*, T*> Ref(std::shared_ptr<U> object)  // NOLINT
      : std::shared_ptr<T>(std::move(object)) {}
  template <class U>
  requires std::convertible_to<U*, T*> Ref(Ref<U> object)  // NOLINT
      : std::shared_ptr<T>(static_cast<std::shared_ptr<U>&&>(object)), what_(object.what()) {}
  // `what` names the call that handed the object out; it appears in the error of a use.
  Ref(std::shared_ptr<T> object, std::string what)
      : std::shared_ptr<T>(std::move(object)), what_(std::move(what)) {}

  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  // The call that handed the object out, when known ("" otherwise).
  const std::string& what() const { return what_; }

 private:
  T& Checked() const {
    T* object = this->get();
    if (object == nullptr) ThrowObjectNotSet(what_);
    return *object;
  }

  std::string what_;
};

}  // namespace platefin::host
