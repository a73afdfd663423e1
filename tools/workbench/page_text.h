#pragma once

#include <iosfwd>
#include <string>

#include "platefin/host/memory/memory_host.h"
#include "platefin/view/page.h"

namespace platefin::workbench {

// Prints an attached page for a person: its tabs with the shown one marked, then every visible
// control of the shown tab in reading order, with the values it shows from the host (a table
// for a grid). Reads the host through its model, so nothing is traced.
void RenderPage(view::Page& page, memory::MemoryHost& host, const std::string& title,
                std::ostream& out);

}  // namespace platefin::workbench
