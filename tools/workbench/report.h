#pragma once

#include <iosfwd>
#include <string>

#include "tools/workbench/workbench.h"

namespace platefin::workbench {

// `report --html`: every result page of the case, each of its visible tabs drawn as the web view
// draws it, with the case's description at the top, as one standalone HTML document (style
// sheet inline, no script) that reads on paper. A page the case cannot show is named in the
// document with the reason, and the rest still follow.
std::string ReportHtml(const CaseChoice& choice);

// The document written into `html_path` ("-" for `out`). Nothing is written when the case cannot
// be read.
void WriteReportHtml(const CaseChoice& choice, const std::string& html_path, std::ostream& out);

}  // namespace platefin::workbench
