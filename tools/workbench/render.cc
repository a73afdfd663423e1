#include "tools/workbench/render.h"

#include <fstream>
#include <ostream>

#include "platefin/controls/tab_control.h"
#include "tools/workbench/page_view.h"

namespace platefin::workbench {

void RenderPageSvg(Session& session, const PageRequest& request, const ShowOptions& options,
                   const std::string& svg_path, std::ostream& out) {
  if (request.entry->make() == nullptr) {
    throw UsageError("page " + std::string(request.entry->name) +
                     " is not built in this version of the module");
  }
  // Opened before the file, so a page that fails writes nothing.
  std::shared_ptr<pages::EmbeddedForm> page =
      session.component().LoadForm(request.form_name, session.stand_in().host, kHostWindow);
  if (!page) {
    throw std::runtime_error("LoadForm(\"" + request.form_name +
                             "\") gave no page on this case: the page failed while it attached");
  }
  const int tabs = page->Tree().tab_control().tab_count();
  if (options.tab && (*options.tab < 0 || *options.tab >= tabs)) {
    page->CloseForm();
    throw UsageError("--tab " + std::to_string(*options.tab) + ": page " + request.form_name +
                     " has tabs 0 to " + std::to_string(tabs - 1));
  }
  float w = static_cast<float>(page->OrgWidth());
  float h = static_cast<float>(page->OrgHeight());
  if (options.size) std::tie(w, h) = *options.size;
  page->Resize(w, h);
  const std::optional<int> tab = options.tab ? options.tab : OpeningTab(request.entry->name);
  if (tab) page->Tree().tab_control().UserClicksTab(*tab);
  const std::string svg = PageSvg(ViewPage(*page, session.host(), request.form_name));
  page->CloseForm();
  if (svg_path == "-") {
    out << svg;
    return;
  }
  std::ofstream file(svg_path, std::ios::binary | std::ios::trunc);
  file << svg;
  file.close();
  if (!file) throw UsageError("--svg " + svg_path + ": cannot be written");
}

}  // namespace platefin::workbench
