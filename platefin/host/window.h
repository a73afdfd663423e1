#pragma once

#include <cstdint>
#include <string>

#include "platefin/host/host_object.h"

namespace platefin::host {

// A window of the module that the host's UI services may be handed: a page's tab control, a
// frame passed to AnchorControl, the page window itself. Places and sizes in twips.
class WindowObject : public HostObject {
 public:
  virtual int32_t hWnd() = 0;
  virtual float Left() = 0;
  virtual float Top() = 0;
  virtual float Width() = 0;
  virtual float Height() = 0;
  // Moves the window; a size left out keeps the current one.
  virtual void Move(float left, float top) = 0;
  virtual void Move(float left, float top, float width, float height) = 0;
};

// The file dialog the UI services open (the module sets Filter and DefaultExt first).
class FileDialogObject : public HostObject {
 public:
  virtual std::string Filter() = 0;
  virtual std::string DefaultExt() = 0;
};

}  // namespace platefin::host
