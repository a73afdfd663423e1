/*
 * Draws an opened page as SVG text and writes it to a stream or a file.
 */
#include "tools/workbench/render.h"

#include <fstream>
#include <ostream>

#include "tools/workbench/page_view.h"

namespace platefin::workbench {

void RenderPageSvg(Session& session, const PageRequest& request, const ShowOptions& options,
                   const std::string& svg_path, std::ostream& out) {
  // Opened before the file, so a page that fails writes nothing.
  const std::shared_ptr<pages::EmbeddedForm> page = OpenPageAsShown(session, request, options);
  // Drawn before CloseForm, because ViewPage needs the page still attached to the host.
  const std::string svg = PageSvg(ViewPage(*page, session.host(), request.form_name));
  page->CloseForm();
  if (svg_path == "-") {
    out << svg;
    return;
  }
  std::ofstream file(svg_path, std::ios::binary | std::ios::trunc);
  file << svg;
  // Closing flushes what is buffered, so the test below also catches a write that fails late.
  file.close();
  if (!file) throw UsageError("--svg " + svg_path + ": cannot be written");
}

}  // namespace platefin::workbench
