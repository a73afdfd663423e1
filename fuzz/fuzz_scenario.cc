// The scenario runner: any text is a scenario that runs (each step's failure reported in the
// trace) or is refused as a whole with a UsageError. The bundled sample is the case.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platefin/pages/common/module_state.h"
#include "tools/workbench/workbench.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ostringstream out;
  try {
    // Case files named by the scenario are looked for in a folder that does not exist.
    platefin::workbench::RunScenarioText(text, "/nonexistent/fuzz/scenario.json",
                                         platefin::workbench::CaseChoice{}, out);
  } catch (const platefin::workbench::UsageError&) {  // NOLINT(bugprone-empty-catch)
  }
  platefin::pages::ResetModuleState();
  return 0;
}
