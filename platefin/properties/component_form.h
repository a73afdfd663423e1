#pragma once

#include <string_view>

#include "platefin/controls/control.h"

namespace platefin::properties {

// The component page of a stream as the stream property interface sees it: a page whose
// controls are reached by name. The stream property interface shows, hides, enables and locks
// the page's controls while it applies a databank choice; it keeps no reference to a control
// beyond the call except the component grid it hands back to the page.
class ComponentForm {
 public:
  virtual ~ComponentForm() = default;

  // The control of that name (not an element of a control array), loading the page first when
  // it has not been loaded. A name the page does not have fails with kNotFound. The control
  // lives as long as the page's controls do.
  virtual controls::Control& FindControl(std::string_view name) = 0;
};

}  // namespace platefin::properties
