#include "platefin/component/CPlateFin.h"

#include <algorithm>
#include <string_view>

#include "platefin/component/modPlateFin.h"
#include "platefin/component/page_catalogue.h"
#include "platefin/pages/common/module_state.h"

namespace platefin::component {
namespace {

constexpr std::string_view kPhysPropPage = "frmAplPhysProp";
constexpr std::string_view kCompPage = "frmAplComp";
constexpr std::string_view kPerStreamStem = "frmApl";

struct PageRequest {
  std::string_view kind;          // views the requested name or one of the names above
  std::optional<int16_t> stream;  // set for the per-stream pages
};

// The per-stream pages carry their stream number right after their name (frmAplComp3).
// A rest that is not a number is a failure of the request.
PageRequest ParseFormName(const std::string& form_name) {
  // Both names begin so: a name without it holds neither, and is asked for once, not twice.
  static_assert(kPhysPropPage.starts_with(kPerStreamStem) && kCompPage.starts_with(kPerStreamStem));
  if (form_name.find(kPerStreamStem) == std::string::npos) return {form_name, std::nullopt};
  for (std::string_view per_stream : {kPhysPropPage, kCompPage}) {
    if (form_name.find(per_stream) == std::string::npos) continue;
    const std::string_view rest =
        std::string_view(form_name).substr(std::min(per_stream.size(), form_name.size()));
    if (rest.empty()) {
      throw Error(ErrorCode::kTypeMismatch,
                  "page name \"" + form_name + "\" carries no stream number");
    }
    // The usual rest, a few decimal digits, is the number they spell; any other converts as a
    // text value does (and fails as one).
    if (rest.size() <= 4 &&
        std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      int16_t stream = 0;
      for (const char c : rest) stream = static_cast<int16_t>(stream * 10 + (c - '0'));
      return {per_stream, stream};
    }
    return {per_stream, Variant(std::string(rest)).ToInt16()};
  }
  return {form_name, std::nullopt};
}

constexpr std::string_view kNumStreams = "Exch_NumStreams";
// In this start-up mode the host wants no final check.
constexpr int16_t kNoFinalCheckMode = 4;

void RequireHost(const std::shared_ptr<host::HostApp>& p_app, std::string_view member) {
  if (!p_app) {
    throw Error(ErrorCode::kInvalidArgument,
                std::string(member) + " needs the host application object");
  }
}

host::Ref<host::Scalar> NumStreamsScalar(host::HostApp& app) {
  host::Ref<host::Scalar> scalar = app.Scalars()->Item(std::string(kNumStreams));
  if (!scalar) {
    throw Error(ErrorCode::kNotFound,
                "the host has no scalar \"" + std::string(kNumStreams) + "\"");
  }
  return scalar;
}

// The module-wide check instance of a page, created on first use.
std::shared_ptr<pages::EmbeddedForm> CheckInstance(std::shared_ptr<pages::EmbeddedForm>& slot,
                                                   pages::PagePtr (*make)(),
                                                   std::string_view name) {
  if (!slot || slot->IsClosed()) slot = make();
  if (!slot) {
    throw Error(ErrorCode::kInvalidState,
                "page " + std::string(name) + " is not built in this version of the module");
  }
  return slot;
}

void SetPointer(int16_t pointer) { pages::InstalledPlatform().SetMousePointer(pointer); }

// The default pointer comes back whatever happened; a failing platform call is tried once more,
// and a retry that works counts as restored.
bool RestorePointer() {
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      SetPointer(host::kDefaultPointer);
      return true;
    } catch (...) {  // NOLINT(bugprone-empty-catch)
    }
  }
  return false;
}

// The failure in flight, as an Error: one of the module's own as it is, anything else as a
// failure of the host's (nothing but the host's objects can throw something else).
Error CaughtError() {
  try {
    throw;
  } catch (const Error& e) {
    return e;
  } catch (const std::exception& e) {
    return Error(ErrorCode::kHostFailure, e.what());
  } catch (...) {
    return Error(ErrorCode::kHostFailure, "an exception that is no std::exception");
  }
}

// Tells the installed platform why a load gave no page. Without a platform (the usual cause
// being a thread where none was installed) there is nobody to tell; a platform whose handler
// fails does not change the load's outcome.
void ReportLoadFailure(const std::string& form_name, const Error& failure) {
  try {
    pages::InstalledPlatform().LoadFormFailed(form_name, failure);
  } catch (...) {  // NOLINT(bugprone-empty-catch)
  }
}

}  // namespace

// The pages reach the stream-count change through the module state; a host that reset the
// module state since gets it back with the next page it loads.
CPlateFin::CPlateFin() { InstallStreamCountRoutine(); }

CPlateFin::~CPlateFin() {
  // Ending the component: component pages go first, then the stream objects they use.
  // A destructor cannot report: a page whose unload fails does not keep the others loaded,
  // and the stream table is emptied all the same.
  const auto unload_quietly = [](pages::EmbeddedForm& page) {
    try {
      page.Unload();
    } catch (...) {  // NOLINT(bugprone-empty-catch)
    }
  };
  try {
    for (const auto& page : pages::LoadedPages()) {
      if (page->PageName() == kCompPage) unload_quietly(*page);
    }
  } catch (...) {  // NOLINT(bugprone-empty-catch): listing the pages failed
  }
  for (const auto& page : pages::State().module_pages) unload_quietly(*page);
  pages::State().module_pages.clear();
  if (auto& check = pages::State().check_comp; check) {
    unload_quietly(*check);
    check.reset();
  }
  pages::State().stream_prop_interfaces = {};
}

std::shared_ptr<view::Page> CPlateFin::LoadForm(const std::string& form_name,
                                                const std::shared_ptr<host::HostApp>& p_app,
                                                int32_t h_wnd) {
  if (!p_app) {
    throw Error(ErrorCode::kInvalidArgument, "LoadForm needs the host application object");
  }
  last_load_failure_.reset();
  if (m_app_ != p_app) m_app_ = p_app;
  InstallStreamCountRoutine();
  std::shared_ptr<pages::EmbeddedForm> page;
  std::shared_ptr<pages::EmbeddedForm> result;
  std::optional<Error> failure;
  try {
    SetPointer(host::kBusyPointer);
    const PageRequest request = ParseFormName(form_name);
    const CatalogueEntry* entry = FindPage(request.kind);
    if (entry == nullptr) {
      failure = Error(ErrorCode::kNotFound, "\"" + form_name + "\" is not a page of the module");
    } else if (page = entry->make(); !page) {
      failure = Error(ErrorCode::kInvalidState, "page " + std::string(request.kind) +
                                                    " is not built in this version of the module");
    }
    if (page) {
      if (request.stream) page->SetStream(*request.stream);
      page->SetApp(p_app, h_wnd);
      result = std::move(page);
    }
  } catch (...) {
    // Any failure gives no page and shows nothing; the reason is kept for the host.
    result.reset();
    failure = CaughtError();
  }
  page.reset();
  if (!RestorePointer()) {
    if (!failure) {
      failure = Error(
          ErrorCode::kHostFailure,
          "the mouse pointer could not be put back to the default after loading " + form_name);
    }
    if (result) {
      // The load counts as failed: the page that did attach is undone, window given back first.
      result->AbandonAttach();
      result.reset();
    }
  }
  if (failure) {
    last_load_failure_ = failure;
    ReportLoadFailure(form_name, *failure);
  }
  return result;
}

void CPlateFin::CCCheck(const std::shared_ptr<host::HostApp>& p_app) {
  RequireHost(p_app, "CCCheck");
  // 1.
  if (!m_app_) m_app_ = p_app;
  // 2. Only a count the case can hold is applied: every per-stream table has 20 streams, and a
  // larger count would fail half-way through the stream checks with the host's count changed.
  const Variant value = NumStreamsScalar(*p_app)->Value("");
  if (const std::optional<int16_t> count = StreamCountOf(value)) {
    // A change to this count that stopped part-way runs again.
    if (p_app->NumberOfStreams() != *count || pages::StreamCountChangeUnfinished(p_app, *count)) {
      ChangeNumberOfStreams(p_app, *count);
    }
    Variant result;
    m_app_->UIServices()->NotifyCountChange(m_app_, std::string(kNumStreams), 0, result);
  }
  // 3. Whatever the count was.
  pages::ModuleState& state = pages::State();
  CheckInstance(state.check_appl_opt, pages::MakeFrmPlaApplOpt, "frmPlaApplOpt")->CCCheck(p_app);
  CheckInstance(state.check_process_data, pages::MakeFrmPlaProcessData, "frmPlaProcessData")
      ->CCCheck(p_app);
}

void CPlateFin::FinalCCCheck(const std::shared_ptr<host::HostApp>& p_app) {
  RequireHost(p_app, "FinalCCCheck");
  // 1.
  if (GetStartUpMode(p_app) == kNoFinalCheckMode) return;
  // 2-3. Pages of its own, one pair per stream, each unloaded right after its check.
  const int16_t count = p_app->NumberOfStreams();
  for (int16_t i = 1; i <= count; ++i) {
    CheckStreamOnNewPage(NewComponentPage, i, p_app);
    CheckStreamOnNewPage(NewPhysPropPage, i, p_app);
  }
}

void CPlateFin::PrintCheck(const std::shared_ptr<host::HostApp>& p_app) { (void)p_app; }

void CPlateFin::ReplaceNodes(const std::shared_ptr<host::HostApp>& p_app,
                             const host::HostObject* forms) {
  (void)p_app;
  (void)forms;
}

void CPlateFin::GetProperties(Variant& return_value) { (void)return_value; }

}  // namespace platefin::component
