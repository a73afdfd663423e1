/*
 * Creates one log first and hands it to both host and platform, so their calls share a single
 * count and trace order; file and text cases go to the case loader.
 */
#include "platefin/host/memory/standin.h"

#include "platefin/host/memory/case_file.h"

namespace platefin::memory {

StandIn StandIn::Empty() {
  StandIn s;
  s.log = std::make_shared<BoundaryLog>();
  s.host = MemoryHost::Create(s.log);
  s.platform = std::make_shared<ScriptedPlatform>(s.log);
  return s;
}

StandIn StandIn::FromFile(const std::string& path) { return LoadCaseFile(path); }

StandIn StandIn::FromJsonText(const std::string& text, const std::string& source) {
  return LoadCaseText(text, source);
}

}  // namespace platefin::memory
