#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platefin/host/host_object.h"
#include "platefin/host/value.h"

namespace platefin::host {

class Scalar;

// The controls list of a navigator node (Rulo and Fenn bind side scalars into it).
class NodeControls : public HostObject {
 public:
  virtual int32_t Count() = 0;
  virtual void Add(const std::shared_ptr<Scalar>& scalar) = 0;
};

class NavigatorNode : public HostObject {
 public:
  virtual Ref<NodeControls> Controls() = 0;
  virtual Variant Index() = 0;
};

class NavigatorNodes : public HostObject {
 public:
  // The node of that key, or nullptr.
  virtual Ref<NavigatorNode> Item(const std::string& key) = 0;
};

// HostApp.FormNavigator: the host's tree of pages. The host publishes it by member name only;
// this typed interface carries the same members.
class Navigator : public HostObject {
 public:
  // Marks a tab of a page complete (true) or incomplete (false).
  virtual void SetTabStatus(const std::string& page, const std::string& tab, int32_t tab_index,
                            bool complete) = 0;
  virtual void ReloadFormNavigator(int16_t stream_count) = 0;
  // The node collection, or nullptr when the navigator offers none.
  virtual Ref<NavigatorNodes> GetNodes() = 0;
};

// The host's service object "QELService".
class Service : public HostObject {
 public:
  virtual Variant StartUpMode() = 0;
  // A flag, or Empty.
  virtual Variant EnableRunButton() = 0;
};

}  // namespace platefin::host
