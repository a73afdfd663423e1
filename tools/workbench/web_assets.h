#pragma once

#include <string_view>

namespace platefin::workbench {

// The web view's script and style sheet (tools/workbench/web/, compiled in): "app.js",
// "style.css"; empty for any other name.
std::string_view WebAsset(std::string_view name);

}  // namespace platefin::workbench
