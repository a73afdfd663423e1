#pragma once

#include <string>

#include "platefin/host/value.h"
#include "tools/workbench/page_view.h"

namespace platefin::workbench {

// The page as HTML for the web view: the tab strip and, on the tab page, every visible control
// at its place (data-x, data-y, data-w, data-h in pixels; the page's script places them, since
// the server's policy allows no inline style). Controls the user can act on carry data-act and
// data-control, which the script turns into the same user actions a scenario step gives.
std::string PageHtml(const PageView& view);
// The same markup as a JSON string (what AppendJsonString writes of PageHtml), appended to `out`.
void AppendPageHtmlJson(std::string& out, const PageView& view);

// A value as a scenario step writes it (null, a flag, a number or a text), as JSON text.
std::string VariantJson(const Variant& value);

}  // namespace platefin::workbench
