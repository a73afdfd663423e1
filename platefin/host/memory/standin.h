#pragma once

#include <memory>
#include <string>

#include "platefin/host/memory/memory_host.h"
#include "platefin/host/memory/scripted_platform.h"
#include "platefin/host/memory/trace.h"

namespace platefin::memory {

// Everything outside the module, in memory: the host with its case, the platform and the one
// log both report to.
struct StandIn {
  std::shared_ptr<BoundaryLog> log;
  std::shared_ptr<MemoryHost> host;
  std::shared_ptr<ScriptedPlatform> platform;

  // An empty case: application "PlateFin", 2 streams, case 1, no variables.
  static StandIn Empty();
  // A case file (docs/case-file.md); a bad file is kBadCaseFile and nothing is loaded.
  static StandIn FromFile(const std::string& path);
  // The same from JSON text; `source` names it in error messages.
  static StandIn FromJsonText(const std::string& text, const std::string& source = "<inline>");
};

}  // namespace platefin::memory
