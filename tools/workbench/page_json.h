#pragma once

#include <nlohmann/json.hpp>

#include "platefin/controls/control.h"

namespace platefin::workbench {

// The page model in the layout format: places are where each control stands when its tab is
// shown (never the hidden-tab shift), settings the stored names with their text. kDump adds the
// state of lists, option buttons, check boxes and tabs.
enum class ModelView { kLayout, kDump };

// Reads the model only: nothing is reported to the platform.
nlohmann::ordered_json PageModelJson(controls::ControlTree& tree, ModelView view);

}  // namespace platefin::workbench
