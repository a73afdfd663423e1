#pragma once

#include <string>
#include <string_view>

namespace platefin::workbench {

// What the web view calls the pages: plain titles, as a host's navigator names them, in place of
// the form names the module knows them by. `name` is the catalogue's name (the per-stream pages
// without their stream number); a name the table does not know is given back as it is.
std::string_view PageTitle(std::string_view name);

// The title of a page as LoadForm is given it: "Components, stream 2" for frmAplComp2.
std::string FormTitle(const std::string& form_name);

// The name the tab strip shows for tab `index` of a page: the caption the page stores, or, for a
// tab stored without a name ("Tab 2"), a name for what the tab holds (the page's title for a page
// of one tab). `form_name` is the name LoadForm was given.
std::string TabTitle(const std::string& form_name, int index, const std::string& stored,
                     int tab_count);

}  // namespace platefin::workbench
