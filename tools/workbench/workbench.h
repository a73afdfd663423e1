#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platefin/component/CPlateFin.h"
#include "platefin/component/page_catalogue.h"
#include "platefin/host/memory/check_report.h"
#include "platefin/host/memory/standin.h"
#include "platefin/pages/common/embedded_form.h"

namespace platefin::workbench {

// A request the workbench cannot carry out as asked: an unknown page, a bad option, a case or
// scenario that cannot be read. main() prints the message as one line and exits with 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A page that LoadForm did not give: the message is the line `show` and `render` print,
// "!! LoadForm NAME: Code: message", and the workbench exits with 1.
class LoadFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The line that says why the component's last LoadForm of `form_name` gave no page.
std::string LoadFailureLine(const component::CPlateFin& component, const std::string& form_name);

// The bundled sample case (examples/cases/sample.json, compiled in).
std::string_view SampleCaseText();
inline constexpr std::string_view kSampleCaseName = "examples/cases/sample.json (bundled)";

// Where the case comes from: the bundled sample when `path` is empty.
struct CaseChoice {
  std::string path;
};

// The text of the chosen case and the name it goes by; a file that cannot be read is a
// UsageError naming it.
struct CaseText {
  std::string text;
  std::string source;
};
CaseText ReadCaseText(const CaseChoice& choice);

// A host built on the stand-in, with the module loaded into it: the case, the platform the
// module uses and one component. Opening a session resets the module-wide state and installs the
// session's platform, so one session is live at a time.
class Session {
 public:
  // Reads the case; a case that cannot be read is a UsageError naming the file and the place.
  static std::unique_ptr<Session> Open(const CaseChoice& choice);
  static std::unique_ptr<Session> OpenText(const std::string& json, const std::string& source);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  memory::StandIn& stand_in() { return stand_in_; }
  memory::MemoryHost& host() { return *stand_in_.host; }
  component::CPlateFin& component() { return *component_; }

 private:
  explicit Session(memory::StandIn stand_in);
  static std::unique_ptr<Session> Start(memory::StandIn stand_in);

  memory::StandIn stand_in_;
  std::unique_ptr<component::CPlateFin> component_;
};

// A page name as the host gives it: a catalogue name, or a per-stream name with its stream
// number after it (frmAplComp3). `stream` overrides or supplies the number of a per-stream page.
struct PageRequest {
  const component::CatalogueEntry* entry = nullptr;
  std::string form_name;  // what LoadForm is given
  int16_t stream = 0;     // 0 outside the per-stream pages
};
// An unknown page, or a stream outside 1 to 20, is a UsageError.
PageRequest ResolvePage(const std::string& name, std::optional<int> stream);

// The window handle the workbench gives LoadForm for its (imaginary) host window.
inline constexpr int32_t kHostWindow = 100;

// `pages`: the catalogue in the order LoadForm compares names, with kind and build state.
void ListPages(std::ostream& out);

// `layout`: the page's control tree after its load event, as one JSON document.
void PrintLayout(const PageRequest& request, std::ostream& out);

// `show`: the page opened on the session's case, resized, and printed for a person.
struct ShowOptions {
  std::optional<int> tab;
  std::optional<std::pair<float, float>> size;
};
void ShowPage(Session& session, const PageRequest& request, const ShowOptions& options,
              std::ostream& out);
// The page as `show` and `render` draw it: loaded on the session's case, resized, on the tab
// asked for or the one it opens on. The caller closes it.
std::shared_ptr<pages::EmbeddedForm> OpenPageAsShown(Session& session, const PageRequest& request,
                                                     const ShowOptions& options);

// `run`: reads and checks the whole scenario first (a scenario that cannot be read is a
// UsageError and nothing runs), then runs its steps and prints the trace.
void RunScenario(const std::string& path, const CaseChoice& fallback_case, std::ostream& out);
// The same for the text of a scenario; `path` names it and places the case files it names.
void RunScenarioText(const std::string& text, const std::string& path,
                     const CaseChoice& fallback_case, std::ostream& out);

// `check`: CCCheck, then FinalCCCheck, on the session's case as a host calls them. A check
// that fails is kept and the next one still runs, so one problem does not hide the rest.
struct CheckFailure {
  std::string step;  // "CCCheck" or "FinalCCCheck"
  std::string code;  // the error code's name
  std::string message;
};
// Something the checks did not do, and why: a count they did not apply, a notice not sent, the
// pages a failing check never reached, a final check the start-up mode switches off.
struct CheckSkip {
  std::string step;  // "CCCheck" or "FinalCCCheck"
  std::string what;
  std::string why;
};
struct CheckRun {
  std::string case_name;
  int16_t streams_before = 0;
  int16_t streams_after = 0;
  memory::CaseReport report;  // what the checks reported to the host
  std::vector<CheckSkip> skipped;
  // Each check's failure, and an "Exch_NumStreams" CCCheck ignored (IgnoredStreamCount).
  std::vector<CheckFailure> failures;
};
CheckRun RunChecks(Session& session, const std::string& case_name);
// Prints the run as text or as one JSON object; returns the exit status, 1 when a check failed.
int PrintCheck(const CheckRun& run, bool json, std::ostream& out);

// The pages a scenario (or the web view) holds, by the id they were loaded as.
using PageTable = std::map<std::string, std::shared_ptr<pages::EmbeddedForm>>;
// One scenario step on a live session: checked as a scenario's steps are (a bad step is a
// UsageError and nothing runs), then run with the trace recorded. Gives what `run` prints for
// the step: its trace lines, then "=> value" or "!! CODE: message". When the step failed because
// the case refused a value (memory::RefusedValue), `refused` gets the refusal's message.
std::string RunLiveStep(Session& session, PageTable& pages, const nlohmann::json& step,
                        std::optional<std::string>* refused = nullptr);

}  // namespace platefin::workbench
