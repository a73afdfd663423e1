#include "tools/workbench/report.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <sstream>

#include "platefin/host/errors.h"
#include "platefin/host/memory/json_text.h"
#include "tools/workbench/page_html.h"
#include "tools/workbench/page_titles.h"
#include "tools/workbench/page_view.h"
#include "tools/workbench/web_assets.h"

namespace platefin::workbench {
namespace {

// The web view's script places the controls from their data attributes; a document meant for
// paper carries no script, so the places become style attributes here.
std::string Placed(const std::string& fragment) {
  static const std::regex box(
      R"re(data-x="([^"]*)" data-y="([^"]*)" data-w="([^"]*)" data-h="([^"]*)"( data-z="(-?[0-9]+)")?)re");
  static const std::regex surface(R"re(class="surface" data-w="([^"]*)" data-h="([^"]*)")re");
  static const std::regex caption_width(R"re(data-cw="([^"]*)")re");
  std::string placed = std::regex_replace(
      fragment, box, "$& style=\"left:$1px;top:$2px;width:$3px;height:$4px;z-index:$6\"");
  placed = std::regex_replace(placed, surface, "$& style=\"width:$1px;height:$2px\"");
  return std::regex_replace(placed, caption_width, "$& style=\"flex-basis:$1px\"");
}

// What the document adds to the web view's style sheet: a heading per page and tab, each page
// starting on a new sheet, and nothing to click.
constexpr std::string_view kReportStyle = R"css(
body.report { background: #fff; }
.report > header h1 { font-size: 18px; }
.report .case { margin: 12px; }
.report .page { margin: 12px; }
.report .page > h2 { font-size: 16px; margin: 18px 0 6px; border-bottom: 1px solid #888; }
.report .tab-page h3 { font-size: 13px; margin: 10px 0 4px; }
.report .tab-page { margin-bottom: 12px; break-inside: avoid; }
.report .failed-page { color: #900; }
.report .tabstrip .tab { cursor: default; }
.report .ctl.grid { overflow: visible; }
@media print {
  .report .page { break-before: page; }
  .report .case + .page { break-before: auto; }
}
)css";

std::string DescriptionOf(const std::string& text) {
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_object() && parsed.contains("description") && parsed["description"].is_string()) {
    return parsed["description"].get<std::string>();
  }
  return "";
}

// A tab's stored caption, or where the page stores only "Tab N" (numbered from 0), its place
// among the visible tabs as a reader counts them.
std::string TabHeading(const PageView& view, const TabView& tab) {
  static const std::regex generic(R"(Tab [0-9]+)");
  if (!std::regex_match(tab.caption, generic)) return tab.caption;
  size_t place = 0;
  while (place < view.tabs.size() && view.tabs[place].index != tab.index) ++place;
  return "Tab " + std::to_string(place + 1) + " of " + std::to_string(view.tabs.size());
}

// One result page: every tab the module leaves visible, in their order.
void ReportPage(Session& session, const component::CatalogueEntry& entry, std::ostream& o) {
  const std::string name(entry.name);
  const std::string title(PageTitle(name));
  o << "<section class=\"page\"><h2>" << Escape(title) << "</h2>";
  if (entry.make() == nullptr) {
    o << "<p class=\"failed-page\">This page is not built.</p></section>";
    return;
  }
  std::shared_ptr<pages::EmbeddedForm> page;
  try {
    page = OpenPageAsShown(session, ResolvePage(name, std::nullopt), {});
  } catch (const LoadFailed& e) {
    // The line says "!! LoadForm NAME: Code: message"; the reader needs the reason only.
    std::string why = e.what();
    const std::string prefix = "!! LoadForm " + name + ": ";
    if (why.rfind(prefix, 0) == 0) why.erase(0, prefix.size());
    o << "<p class=\"failed-page\">This case cannot show the page: " << Escape(why)
      << "</p></section>";
    return;
  }
  try {
    const PageView first = ViewPage(*page, session.host(), name);
    for (const TabView& tab : first.tabs) {
      page->Tree().tab_control().UserClicksTab(tab.index);
      const PageView view = ViewPage(*page, session.host(), name);
      o << "<div class=\"tab-page\">";
      if (first.tabs.size() > 1) o << "<h3>" << Escape(TabHeading(first, tab)) << "</h3>";
      o << Placed(PageHtml(view)) << "</div>";
    }
    if (first.tabs.empty()) o << Placed(PageHtml(first));
  } catch (const Error& e) {
    o << "<p class=\"failed-page\">This page failed while it was drawn: " << Escape(e.what())
      << "</p>";
  }
  page->CloseForm();
  o << "</section>";
}

}  // namespace

std::string ReportHtml(const CaseChoice& choice) {
  const auto [text, source] = ReadCaseText(choice);
  auto session = Session::OpenText(text, source);
  const int streams = session->host().number_of_streams();
  std::ostringstream o;
  o << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Results of the "
       "plate-fin exchanger case</title><style>"
    << WebAsset("style.css") << kReportStyle
    << "</style></head><body class=\"report\"><header><h1>Results of the plate-fin exchanger "
       "case</h1></header><section class=\"case\"><p class=\"description\">"
    << Escape(DescriptionOf(text)) << "</p><p class=\"streams\">" << streams
    << (streams == 1 ? " stream" : " streams") << "</p></section>";
  for (const auto& entry : component::PageCatalogue()) {
    if (entry.kind == component::PageKind::kResult) ReportPage(*session, entry, o);
  }
  o << "</body></html>\n";
  return o.str();
}

void WriteReportHtml(const CaseChoice& choice, const std::string& html_path, std::ostream& out) {
  // Made before the file is opened, so a case that cannot be read writes nothing.
  const std::string html = ReportHtml(choice);
  if (html_path == "-") {
    out << html;
    return;
  }
  std::ofstream file(html_path, std::ios::binary | std::ios::trunc);
  file << html;
  file.close();
  if (!file) throw UsageError("--html " + html_path + ": cannot be written");
}

}  // namespace platefin::workbench
