#pragma once

#include <string>

#include "platefin/host/ref.h"

namespace platefin::host {

// Base of every object the host hands out or the platform creates. The module only holds
// counted references (std::shared_ptr) to them and never owns their lifetime.
class HostObject {
 public:
  virtual ~HostObject() = default;

  // How the object appears as an argument in a call trace, such as "<Variable Fin_Height>".
  virtual std::string TraceName() const { return "<Object>"; }
};

}  // namespace platefin::host
