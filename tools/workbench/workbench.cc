/*
 * Turns a case and a page name into pages that can be listed, dumped as JSON or drawn as text.
 * Session ties a case's host and platform to one component, and its start and end both reset state
 * shared by the whole module. ResolvePage makes a checked PageRequest from what was typed, and the
 * printing functions take that request as already valid. PrintLayout builds its page straight from
 * the catalogue entry without a session, while ShowPage goes through the component's LoadForm and
 * so needs a live one. Bad input surfaces as UsageError, a page that LoadForm withholds as
 * LoadFailed.
 */
#include "tools/workbench/workbench.h"

#include <charconv>
#include <iomanip>
#include <ostream>

#include "platefin/host/errors.h"
#include "platefin/host/memory/case_file.h"
#include "platefin/host/memory/json_text.h"
#include "platefin/pages/common/module_state.h"
#include "tools/workbench/page_json.h"
#include "tools/workbench/page_text.h"
#include "tools/workbench/page_view.h"

namespace platefin::workbench {

Session::Session(memory::StandIn stand_in)
    : stand_in_(std::move(stand_in)), component_(std::make_unique<component::CPlateFin>()) {}

Session::~Session() {
  // The component goes first: ending it unloads the pages that use the stream table.
  component_.reset();
  // This reset is module-wide, not per session. End the old session before opening the next: in `s
  // = Session::Open(c)` the new session starts first, and the old one's destructor would then
  // reset the state under it.
  pages::ResetModuleState();
}

std::unique_ptr<Session> Session::Start(memory::StandIn stand_in) {
  pages::ResetModuleState();
  // Must come before the move on the next line, which empties `stand_in`.
  pages::InstallPlatform(stand_in.platform);
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<Session>(new Session(std::move(stand_in)));  // NOLINT
}

CaseText ReadCaseText(const CaseChoice& choice) {
  if (choice.path.empty()) return {std::string(SampleCaseText()), std::string(kSampleCaseName)};
  try {
    return {memory::ReadJsonTextFile(choice.path, "case file " + choice.path), choice.path};
  } catch (const Error& e) {
    throw UsageError(e.what());
  }
}

// The case is loaded before Start is entered, so a case that fails to load leaves the module state
// as it was.
std::unique_ptr<Session> Session::Open(const CaseChoice& choice) {
  try {
    if (choice.path.empty()) {
      return Start(
          memory::LoadCaseText(std::string(SampleCaseText()), std::string(kSampleCaseName)));
    }
    return Start(memory::LoadCaseFile(choice.path));
  } catch (const Error& e) {
    throw UsageError(e.what());
  }
}

std::unique_ptr<Session> Session::OpenText(const std::string& json, const std::string& source) {
  try {
    return Start(memory::LoadCaseText(json, source));
  } catch (const Error& e) {
    throw UsageError(e.what());
  }
}

// Tries the whole name as a catalogue name first, then as a per-stream name followed by a number.
// The request gets a form name rebuilt from the entry and the number, so frmAplComp03 becomes
// frmAplComp3.
PageRequest ResolvePage(const std::string& name, std::optional<int> stream) {
  PageRequest request;
  request.entry = component::FindPage(name);
  std::optional<int> suffix;
  if (request.entry == nullptr) {
    // A per-stream page may carry its stream number (frmAplComp3).
    for (const auto& entry : component::PageCatalogue()) {
      if (entry.kind != component::PageKind::kPerStream) continue;
      if (name.size() <= entry.name.size() || name.compare(0, entry.name.size(), entry.name) != 0) {
        continue;
      }
      int number = 0;
      const char* first = name.data() + entry.name.size();
      const char* last = name.data() + name.size();
      auto [end, ec] = std::from_chars(first, last, number);
      // The digits must run to the end of the name: frmAplComp3x stops early and a number too big
      // for int sets `ec`, so both stay unknown pages. A minus sign does parse, and frmAplComp-1
      // is turned down by the range check below.
      if (ec == std::errc() && end == last) {
        request.entry = &entry;
        suffix = number;
      }
    }
  }
  if (request.entry == nullptr) {
    throw UsageError("unknown page \"" + name +
                     "\": `platefin-workbench pages` lists the 33 page names");
  }
  if (request.entry->kind != component::PageKind::kPerStream) {
    if (stream) {
      throw UsageError("--stream applies to the per-stream pages only, not to " + name);
    }
    request.form_name = name;
    return request;
  }
  // Both sources may be given if they agree: frmAplComp3 with --stream 3 passes, with --stream 4
  // it does not.
  if (suffix && stream && *suffix != *stream) {
    throw UsageError("page " + name + " names stream " + std::to_string(*suffix) +
                     " but --stream gives " + std::to_string(*stream));
  }
  // The number in the name comes first, then --stream, then stream 1.
  const int number = suffix.value_or(stream.value_or(1));
  // Checked while still an int, because the cast to int16_t below would turn 65537 into 1.
  if (number < 1 || number > pages::kMaxStreams) {
    throw UsageError("stream " + std::to_string(number) + " of page " + name +
                     " is outside 1 to 20");
  }
  request.stream = static_cast<int16_t>(number);
  request.form_name = std::string(request.entry->name) + std::to_string(number);
  return request;
}

// Reads the failure the component keeps, so call it before another LoadForm on the same component.
std::string LoadFailureLine(const component::CPlateFin& component, const std::string& form_name) {
  const std::optional<Error>& failure = component.LastLoadFailure();
  if (!failure) return "!! LoadForm " + form_name + ": gave no page and kept no reason";
  return "!! LoadForm " + form_name + ": " + std::string(ErrorCodeName(failure->code())) + ": " +
         failure->what();
}

void ListPages(std::ostream& out) {
  int n = 0;
  for (const auto& entry : component::PageCatalogue()) {
    // Building a page is the test: the entry's maker gives null for one that is not built, and the
    // new page is dropped at once.
    const bool built = entry.make() != nullptr;
    // std::left stays in force until changed, so std::right has to restore it or the next row's
    // number would be padded on the wrong side.
    out << std::setw(2) << ++n << "  " << std::left << std::setw(30) << entry.name << std::setw(12)
        << component::PageKindName(entry.kind) << std::right << (built ? "built" : "not built")
        << '\n';
  }
}

namespace {

std::shared_ptr<pages::EmbeddedForm> MakePage(const PageRequest& request) {
  std::shared_ptr<pages::EmbeddedForm> page = request.entry->make();
  if (!page) {
    throw UsageError("page " + std::string(request.entry->name) +
                     " is not built in this version of the module");
  }
  return page;
}

}  // namespace

void PrintLayout(const PageRequest& request, std::ostream& out) {
  std::shared_ptr<pages::EmbeddedForm> page = MakePage(request);
  // Writing Stream may already touch the page's controls, as it does for a host.
  if (request.stream != 0) page->SetStream(request.stream);
  out << PageModelJson(page->Tree(), ModelView::kLayout).dump(2) << '\n';
  page->Unload();
}

std::shared_ptr<pages::EmbeddedForm> OpenPageAsShown(Session& session, const PageRequest& request,
                                                     const ShowOptions& options) {
  MakePage(request);  // a page not built is a usage error, not an empty result
  std::shared_ptr<pages::EmbeddedForm> page = pages::FormOf(
      session.component().LoadForm(request.form_name, session.stand_in().host, kHostWindow));
  if (!page) throw LoadFailed(LoadFailureLine(session.component(), request.form_name));
  // The tab count is known only once the page is loaded, so --tab is checked here and not with the
  // other options. Tabs count from 0: with three tabs, 2 is the last one accepted.
  const int tabs = page->Tree().tab_control().tab_count();
  if (options.tab && (*options.tab < 0 || *options.tab >= tabs)) {
    // The caller never receives this page, so it has to be closed before the throw.
    page->CloseForm();
    throw UsageError("--tab " + std::to_string(*options.tab) + ": page " + request.form_name +
                     " has tabs 0 to " + std::to_string(tabs - 1));
  }
  float w = static_cast<float>(page->OrgWidth());
  float h = static_cast<float>(page->OrgHeight());
  if (options.size) std::tie(w, h) = *options.size;
  // Runs even without a size option, then with the page's own original size.
  page->Resize(w, h);
  // The component page is stored on its last tab; the navigator opens it on its components.
  const std::optional<int> tab = options.tab ? options.tab : OpeningTab(request.entry->name);
  if (tab) page->Tree().tab_control().UserClicksTab(*tab);
  return page;
}

void ShowPage(Session& session, const PageRequest& request, const ShowOptions& options,
              std::ostream& out) {
  const std::shared_ptr<pages::EmbeddedForm> page = OpenPageAsShown(session, request, options);
  RenderPage(*page, session.host(), request.form_name, out);
  page->CloseForm();
}

}  // namespace platefin::workbench
