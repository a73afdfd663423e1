#pragma once

#include <string>

#include "tools/workbench/workbench.h"

namespace platefin::workbench {

// `render`: the page opened as `show` opens it, drawn as one standalone SVG document into
// `svg_path` ("-" for standard output).
void RenderPageSvg(Session& session, const PageRequest& request, const ShowOptions& options,
                   const std::string& svg_path, std::ostream& out);

}  // namespace platefin::workbench
