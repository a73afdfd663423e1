// The web view: a local server that shows every page of the module in a browser and turns
// clicks and entries into the same user actions a scenario step gives.
#include "tools/workbench/web_server.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <random>
#include <regex>
#include <sstream>

#include "platefin/controls/tab_control.h"
#include "platefin/host/errors.h"
#include "platefin/host/memory/case_file.h"
#include "platefin/host/memory/json_text.h"
#include "tools/workbench/case_save.h"
#include "tools/workbench/page_html.h"
#include "tools/workbench/page_json.h"
#include "tools/workbench/page_titles.h"
#include "tools/workbench/page_view.h"
#include "tools/workbench/web_assets.h"

namespace platefin::workbench {

// ---- The module thread ----

ModuleThread::ModuleThread() : thread_([this] { Loop(); }) {
  // No hand-off has sent the thread anywhere yet.
  processors_known_ =
      pthread_getaffinity_np(thread_.native_handle(), sizeof processors_, &processors_) == 0;
}

ModuleThread::~ModuleThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void ModuleThread::Post(std::function<void()> work) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void ModuleThread::Finish(bool& done) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done = true;
  }
  finished_.notify_all();
}

ModuleThread::Beside::Beside(ModuleThread& module) : module_(module) {
  cpu_set_t one;
  CPU_ZERO(&one);
  const int processor = sched_getcpu();
  if (processor >= 0 && processor < CPU_SETSIZE &&
      pthread_getaffinity_np(pthread_self(), sizeof own_, &own_) == 0) {
    CPU_SET(processor, &one);
    kept_ = pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
  }
  std::lock_guard<std::mutex> lock(module_.mutex_);
  ++module_.besides_;
  if (kept_ && module_.processors_known_ &&
      pthread_setaffinity_np(module_.thread_.native_handle(), sizeof one, &one) == 0) {
    module_.sent_ = true;
  }
}

ModuleThread::Beside::~Beside() {
  {
    std::lock_guard<std::mutex> lock(module_.mutex_);
    if (--module_.besides_ == 0 && module_.sent_) {
      pthread_setaffinity_np(module_.thread_.native_handle(), sizeof module_.processors_,
                             &module_.processors_);
      module_.sent_ = false;
    }
  }
  if (kept_) pthread_setaffinity_np(pthread_self(), sizeof own_, &own_);
}

void ModuleThread::Loop() {
  while (true) {
    std::function<void()> work;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    work();
  }
}

namespace {

using nlohmann::json;

constexpr int kFirstWindow = 200;
constexpr size_t kActionsKept = 6;
constexpr float kMaxOffer = 1e6F;
constexpr size_t kMaxFileAnswerBytes = 4096;

// The pages whose saved-point tables are temporaries of the same names (Temporary_Wall1, ...):
// the host adds a temporary only when no temporary of its name exists.
constexpr std::array<std::string_view, 2> kSharedTemporaryPages = {"frmPlaOutWallHeat",
                                                                   "frmPlaOutTemperatureQuality"};

bool SharesTemporaries(std::string_view name) {
  return std::find(kSharedTemporaryPages.begin(), kSharedTemporaryPages.end(), name) !=
         kSharedTemporaryPages.end();
}

// A request the server refuses or cannot carry out, with the status it answers.
struct Refusal {
  int status;
  std::string message;
};

// A case refused: the reader's reason as a sentence, and that nothing changed.
Refusal CaseNotOpened(std::string reason) {
  if (!reason.empty() && reason.back() != '.') reason += '.';
  return Refusal{400,
                 "The case was not opened: " + reason + "\nThe case that was open stays open."};
}

std::string RandomToken() {
  std::random_device device;
  std::string token;
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 8; ++i) {
    const uint32_t word = device();
    for (int b = 0; b < 8; ++b) token += kHex[(word >> (4 * b)) & 0xF];
  }
  return token;
}

// Compares without stopping at the first difference, so timing tells nothing of the token.
bool SameSecret(const std::string& a, const std::string& b) {
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return diff == 0;
}

// The lines of `text`, as reading it line by line gives them (a last line break ends the last
// line, it does not begin an empty one).
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

const char* ButtonsText(host::MsgBoxButtons b) {
  return b == host::MsgBoxButtons::kOKCancel ? "OK, Cancel" : "OK";
}

// "application/json", in any letter case, with or without parameters; nothing else.
bool IsJsonType(const std::string& value) {
  std::string type = value.substr(0, value.find(';'));
  while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.pop_back();
  size_t first = 0;
  while (first < type.size() && (type[first] == ' ' || type[first] == '\t')) ++first;
  type = type.substr(first);
  for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return type == "application/json";
}

// What one action did: its trace (the lines of `run`) and the message boxes it showed. The
// panel's markup of it is made once, when the action ends.
struct ActionRecord {
  std::string title;
  std::string page;  // the page it acted on
  std::vector<std::string> lines;
  std::vector<std::string> boxes;
  std::string error;      // the module's message when the action failed
  std::string body_html;  // boxes and trace, escaped
};

// An entry the case refused: what the user typed, kept in the field until they correct it, and
// the case's reason.
struct RefusedEntry {
  std::string text;
  std::string message;
};

// The refused entries of a page, by field: the control's id, or for a grid cell
// "control|variable|row,column,page".
using RefusedEntries = std::map<std::string, RefusedEntry>;

std::string CellKey(const std::string& control, const std::string& name, const CaseCell& at) {
  return control + "|" + name + "|" + std::to_string(at.row) + "," + std::to_string(at.column) +
         "," + std::to_string(at.page);
}

// The page as the user left it: a refused field shows what was typed, marked with the reason.
void ShowRefusals(const RefusedEntries& refused, PageView& view) {
  if (refused.empty()) return;
  for (ControlView& c : view.controls) {
    if (auto it = refused.find(c.id); it != refused.end()) {
      c.text = it->second.text;
      c.refusal = it->second.message;
    }
    for (auto& row : c.grid.rows) {
      for (GridCellView& cell : row) {
        if (!cell.cell) continue;
        if (auto it = refused.find(CellKey(c.id, cell.cell->name, *cell.cell));
            it != refused.end()) {
          cell.text = it->second.text;
          cell.refusal = it->second.message;
        }
      }
    }
  }
}

// A JSON array of texts, appended to `out`.
void AppendJsonStrings(std::string& out, const std::vector<std::string>& texts) {
  out += '[';
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) out += ',';
    AppendJsonString(out, texts[i]);
  }
  out += ']';
}

// A text, or null when it is empty.
void AppendJsonTextOrNull(std::string& out, const std::string& text) {
  if (text.empty()) {
    out += "null";
  } else {
    AppendJsonString(out, text);
  }
}

// What a script needs of the page's bound fields: type, entries, unit and any refusal, as a JSON
// array appended to `out` (keys in the order the JSON library sorts them).
void AppendFields(std::string& out, const PageView& view) {
  out += '[';
  bool first = true;
  for (const ControlView& c : view.controls) {
    const bool field = c.shape == Shape::kEdit || c.shape == Shape::kBoundList ||
                       (c.shape == Shape::kCheck && c.kind != "CheckBox");
    if (!field || c.missing) continue;
    out += first ? "{\"control\":" : ",{\"control\":";
    first = false;
    AppendJsonString(out, c.id);
    out += ",\"list\":[";
    if (c.shape == Shape::kBoundList) {
      for (size_t i = 0; i < c.choices.size(); ++i) {
        out += i ? ",{\"text\":" : "{\"text\":";
        AppendJsonString(out, c.choices[i].text);
        out += ",\"value\":";
        AppendValueJson(out, c.choices[i].value);
        out += '}';
      }
    }
    out += "],\"refusal\":";
    AppendJsonTextOrNull(out, c.refusal);
    out += ",\"text\":";
    AppendJsonString(out, c.text);
    out += ",\"type\":";
    AppendJsonTextOrNull(out, c.value_type);
    out += ",\"unit\":";
    AppendJsonString(out, c.unit);
    out += '}';
  }
  out += ']';
}

// The trace of an action in the developer panel, appended to `out`.
void AppendTraceLines(std::string& out, const std::vector<std::string>& lines) {
  out += "<pre class=\"trace-lines\">";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    AppendEscaped(out, lines[i]);
  }
  out += "</pre>";
}

// Everything the module thread owns; touched only there.
struct Live {
  std::unique_ptr<Session> session;
  json original_case;
  std::string started_path;  // the case `serve` was started with; empty: the bundled case
  PageTable pages;           // by the name LoadForm was given
  std::map<std::string, std::pair<float, float>> offered;
  std::deque<ActionRecord> actions;               // newest first
  uint64_t recorded = 0;                          // actions recorded so far
  std::map<std::string, RefusedEntries> refused;  // by page
  int32_t next_window = kFirstWindow;
};

std::string PageLink(const std::string& name) { return "/page/" + name; }

// A document's start, up to and with its body's opening tag; the body and kDocumentEnd follow.
void AppendDocumentStart(std::string& out, const std::string& title, const std::string& token,
                         std::string_view body_attributes = "") {
  out +=
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<meta name=\"platefin-token\" content=\"";
  out += token;
  out += "\"><title>";
  AppendEscaped(out, title);
  out +=
      " - platefin-workbench</title><link rel=\"stylesheet\" href=\"/static/style.css\">"
      "<script src=\"/static/app.js\" defer></script></head><body";
  out += body_attributes;
  out += '>';
}

constexpr std::string_view kDocumentEnd = "</body></html>\n";

std::string Document(const std::string& title, const std::string& token, const std::string& body) {
  std::string out;
  out.reserve(body.size() + 512);
  AppendDocumentStart(out, title, token);
  out += body;
  out += kDocumentEnd;
  return out;
}

std::string ErrorPage(int status, const std::string& message) {
  const char* heading = status == 404   ? "Not found"
                        : status == 409 ? "Not now"
                        : status < 500  ? "Refused"
                                        : "Failed";
  std::string paragraphs;
  for (const std::string& line : Lines(message)) {
    if (!line.empty()) paragraphs += "<p>" + Escape(line) + "</p>";
  }
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
         std::to_string(status) + " " + heading +
         "</title><link rel=\"stylesheet\" href=\"/static/style.css\"></head><body class=\"error\">"
         "<h1>" +
         heading + " (" + std::to_string(status) + ")</h1>" + paragraphs +
         "<p><a href=\"/\">All pages</a></p></body></html>\n";
}

// The failure a step printed ("!! Code: message"), without the marks.
std::string FailureOf(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.rfind("!! ", 0) == 0) return line.substr(3);
  }
  return "";
}

}  // namespace

void ConfigureConnections(httplib::Server& http) {
  http.set_payload_max_length(kMaxCaseBodyBytes);
  http.set_read_timeout(10, 0);
  http.set_write_timeout(10, 0);
  http.set_keep_alive_max_count(100);
  http.set_keep_alive_timeout(5);
  // Small answers go out at once, not after the peer's delayed acknowledgement.
  http.set_tcp_nodelay(true);
  // The address only, without the shared port: a second server on a port in use must fail to
  // bind rather than take half the requests.
  http.set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  // A thread for each connection up to a bound, so slow clients that hold theirs do not keep a
  // normal one waiting; the library takes ownership of the queue it is given.
  http.new_task_queue = [] {
    return std::make_unique<httplib::ThreadPool>(kMaxConnections).release();
  };
}

void AnswerUncompressed(const httplib::Request& req) {
  // The library compresses an answer for a client that accepts it, and its brotli takes about
  // 10 ms for a page of 7 KB: on the loopback the answer is faster sent as it is. The request is
  // the library's own object, handed to the handlers as const only.
  const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
}

void AddAnswerHeaders(httplib::Response& res) {
  res.set_header("Content-Security-Policy",
                 "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                 "connect-src 'self'; base-uri 'none'; form-action 'none'; "
                 "frame-ancestors 'none'");
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("Referrer-Policy", "no-referrer");
  res.set_header("X-Frame-Options", "DENY");
  res.set_header("Cache-Control", "no-store");
}

struct WebServer::Impl {
  // One action's answer, handed from the module thread to the request waiting for it: a dialog
  // the action asks (the action then waits for the user), or the action's end.
  struct Exchange {
    std::mutex mutex;
    std::optional<json> dialog;
    bool done = false;
    int status = 200;
    std::string body;
    std::string type;
    std::condition_variable changed;

    // The module thread: a dialog to show, or the action's end.
    template <class Change>
    void Post(Change change) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        change();
      }
      changed.notify_all();
    }
  };

  ModuleThread module;
  Live live;  // module thread only
  httplib::Server http;
  std::string token = RandomToken();
  int port = 0;
  // The Host values of requests for this server ("127.0.0.1:PORT", "localhost:PORT"), set when
  // the port is bound.
  std::string loopback_host = "127.0.0.1:0";
  std::string localhost_host = "localhost:0";
  std::mutex listen_mutex;
  bool stop_requested = false;
  std::atomic<bool> listening{false};

  std::shared_ptr<Exchange> acting;  // module thread only: the action running

  // The dialog that waits for the user (the module thread waits in Ask meanwhile).
  std::mutex dialog_mutex;
  std::condition_variable dialog_answered;
  int64_t dialog_id = 0;  // 0: none waits
  int64_t dialogs_asked = 0;
  std::string dialog_page;
  std::shared_ptr<Exchange> dialog_exchange;
  std::optional<json> dialog_reply;
  bool dialogs_closed = false;
  std::chrono::milliseconds dialog_timeout = kDialogTimeout;

  // ---- Dialogs ----

  // Shows `dialog` in the browser whose action asked for it and waits for the user's answer.
  // No answer (nullopt) when no action asks, when none comes in time, when the page went away,
  // or when the server stops: the caller cancels.
  std::optional<json> Ask(json dialog) {
    const std::shared_ptr<Exchange> exchange = acting;
    if (!exchange) return std::nullopt;
    std::unique_lock<std::mutex> lock(dialog_mutex);
    if (dialogs_closed) return std::nullopt;
    const int64_t id = ++dialogs_asked;
    dialog_id = id;
    dialog_exchange = exchange;
    dialog_reply.reset();
    dialog["id"] = id;
    exchange->Post([&] { exchange->dialog = std::move(dialog); });
    dialog_answered.wait_for(lock, dialog_timeout,
                             [&] { return dialogs_closed || dialog_reply.has_value(); });
    std::optional<json> reply = std::move(dialog_reply);
    dialog_reply.reset();
    dialog_id = 0;
    dialog_exchange.reset();
    return reply;
  }

  host::MsgBoxResult AskMessageBox(const host::MsgBoxRequest& request) {
    json buttons =
        request.buttons == host::MsgBoxButtons::kOKCancel ? json{"OK", "Cancel"} : json{"OK"};
    const char* icon = request.icon == host::MsgBoxIcon::kError         ? "error"
                       : request.icon == host::MsgBoxIcon::kInformation ? "information"
                                                                        : "";
    const auto reply = Ask({{"kind", "msgbox"},
                            {"title", request.title.value_or("PlateFin")},
                            {"text", request.text},
                            {"buttons", buttons},
                            {"icon", icon}});
    return reply && reply->value("answer", "") == "OK" ? host::MsgBoxResult::kOK
                                                       : host::MsgBoxResult::kCancel;
  }

  std::string AskFileName(const std::string& filter, const std::string& default_ext) {
    const auto reply = Ask({{"kind", "file"},
                            {"title", "Open"},
                            {"filter", filter},
                            {"defaultExt", default_ext},
                            {"buttons", {"OK", "Cancel"}}});
    if (!reply || reply->value("answer", "") != "OK") return "";
    const json& file = reply->contains("file") ? (*reply)["file"] : json();
    return file.is_string() ? file.get<std::string>() : "";
  }

  bool DialogWaiting() {
    std::lock_guard<std::mutex> lock(dialog_mutex);
    return dialog_id != 0;
  }

  std::string WaitingMessage() {
    std::lock_guard<std::mutex> lock(dialog_mutex);
    return "A dialog of " + (dialog_page.empty() ? std::string("a page") : dialog_page) +
           " waits for its answer: answer it in that page first.";
  }

  // Ends every wait for an answer (the server stops): the dialogs are cancelled.
  void CloseDialogs() {
    {
      std::lock_guard<std::mutex> lock(dialog_mutex);
      dialogs_closed = true;
    }
    dialog_answered.notify_all();
  }

  // ---- Module-thread work ----

  ActionRecord& Record(const std::string& title, const std::string& page, const std::string& output,
                       size_t boxes_before) {
    ActionRecord record{title, page, Lines(output), {}, "", ""};
    record.error = FailureOf(record.lines);
    const auto& shown = live.session->stand_in().platform->message_boxes();
    for (size_t i = boxes_before; i < shown.size(); ++i) {
      const auto& box = shown[i];
      record.boxes.push_back("Message box \"" + box.request.text + "\" [" +
                             ButtonsText(box.request.buttons) + "] answered " +
                             (box.answer == host::MsgBoxResult::kCancel ? "Cancel" : "OK"));
    }
    std::string& o = record.body_html;
    if (!record.boxes.empty()) {
      o += "<ul class=\"boxes\">";
      for (const auto& b : record.boxes) {
        o += "<li>";
        AppendEscaped(o, b);
        o += "</li>";
      }
      o += "</ul>";
    }
    AppendTraceLines(o, record.lines);
    live.actions.push_front(std::move(record));
    if (live.actions.size() > kActionsKept) live.actions.pop_back();
    ++live.recorded;
    return live.actions.front();
  }

  // Runs scenario steps as one action of the page view. A step whose value the case refused
  // ends the action (`refused` gets the reason): what follows it reacts to a change that did
  // not happen.
  ActionRecord& Act(const std::string& title, const std::vector<json>& steps,
                    std::optional<std::string>* refused = nullptr) {
    const size_t boxes = live.session->stand_in().platform->message_boxes().size();
    std::string output;
    std::string page;
    for (const json& step : steps) {
      if (page.empty()) page = step.value("target", step.value("page", ""));
      output += RunLiveStep(*live.session, live.pages, step, refused);
      if (refused != nullptr && refused->has_value()) break;
    }
    return Record(title, page, output, boxes);
  }

  // The page that name asks for, when this case can show it; otherwise a 404 in words.
  PageRequest Resolve(const std::string& name) {
    PageRequest request;
    try {
      request = ResolvePage(name, std::nullopt);
    } catch (const UsageError& e) {
      throw Refusal{404, e.what()};
    }
    if (request.form_name != name) {
      throw Refusal{404, "There is no page " + name + ". The index lists every page."};
    }
    if (request.entry->make() == nullptr) {
      throw Refusal{404, "The page " + name + " is not built in this version of the module."};
    }
    const int streams = live.session->host().number_of_streams();
    if (request.stream > streams) {
      throw Refusal{404, "This case has " + std::to_string(streams) +
                             (streams == 1 ? " stream" : " streams") + ": there is no stream " +
                             std::to_string(request.stream) + ", so no page " + name + "."};
    }
    return request;
  }

  std::shared_ptr<pages::EmbeddedForm> OpenPage(const std::string& name) {
    if (auto it = live.pages.find(name); it != live.pages.end() && !it->second->IsClosed()) {
      return it->second;
    }
    return nullptr;
  }

  // Closes an open page as a host does when the user leaves it.
  void Close(const std::string& name) {
    Act("CloseForm " + name, {{{"do", "call"}, {"target", name}, {"member", "CloseForm"}}});
    live.pages.erase(name);
    live.offered.erase(name);
    live.refused.erase(name);
  }

  // The live page of that name, loaded (as a host would on a navigator click) when it is not.
  std::shared_ptr<pages::EmbeddedForm> Open(const std::string& name) {
    if (auto page = OpenPage(name)) return page;
    const PageRequest request = Resolve(name);
    // A host shows one page at a time; the web view keeps pages open. Pages that build their
    // tables in temporaries of the same names cannot be open together: the second could make
    // none of its own, so the other one is closed first.
    if (SharesTemporaries(name)) {
      for (const std::string_view other : kSharedTemporaryPages) {
        if (other != name && OpenPage(std::string(other))) Close(std::string(other));
      }
    }
    const int32_t window = live.next_window++;
    ActionRecord& record = Act(
        "LoadForm " + name, {{{"do", "LoadForm"}, {"page", name}, {"as", name}, {"hwnd", window}}});
    auto it = live.pages.find(name);
    if (it == live.pages.end()) {
      throw Refusal{404, "This case cannot show the page " + name + ": " +
                             LoadFailureLine(live.session->component(), name).substr(3)};
    }
    (void)record;
    if (const auto tab = OpeningTab(request.entry->name)) {
      const std::string clicked =
          RunLiveStep(*live.session, live.pages,
                      {{"do", "user"},
                       {"target", name},
                       {"control", it->second->Tree().tab_control().ArrayName()},
                       {"action", "clickTab"},
                       {"value", *tab}});
      for (auto& line : Lines(clicked)) live.actions.front().lines.push_back(std::move(line));
      Rebuild(live.actions.front());
    }
    return it->second;
  }

  void Rebuild(ActionRecord& record) {
    const size_t pre = record.body_html.find("<pre class=\"trace-lines\">");
    record.body_html.resize(std::min(pre, record.body_html.size()));
    AppendTraceLines(record.body_html, record.lines);
    record.error = FailureOf(record.lines);
  }

  // The developer panel beside the page `viewing`: an action on another page says which.
  void AppendSidePanel(std::string& o, const std::string& viewing) {
    o += "<section class=\"trace\"><h2>Boundary calls of the last action</h2>";
    bool first = true;
    for (const ActionRecord& a : live.actions) {
      o += first ? "<div class=\"action last\">" : "<details class=\"action\"><summary>";
      o += "<h3>";
      AppendEscaped(o, a.title);
      o += "</h3>";
      if (!a.page.empty() && a.page != viewing) {
        o += " <span class=\"on\">on ";
        AppendEscaped(o, a.page);
        o += "</span>";
      }
      o += first ? "" : "</summary>";
      o += a.body_html;
      o += first ? "</div>" : "</details>";
      first = false;
    }
    o += "</section>";
  }

  std::string SidePanel(const std::string& viewing) {
    std::string o;
    AppendSidePanel(o, viewing);
    return o;
  }

  PageView LiveView(const std::string& name, pages::EmbeddedForm& page) {
    PageView view = ViewPage(page, live.session->host(), name);
    if (auto it = live.refused.find(name); it != live.refused.end()) {
      ShowRefusals(it->second, view);
    }
    return view;
  }

  std::string PageFragment(const std::string& name, pages::EmbeddedForm& page) {
    return PageHtml(LiveView(name, page));
  }

  // A tab number from a request: within the page's tabs.
  int TabNumber(const json& value, const std::string& name, pages::EmbeddedForm& page) {
    const int tabs = page.Tree().tab_control().tab_count();
    double tab = -1;
    if (value.is_number()) {
      tab = value.get<double>();
    } else if (!value.is_string() || !ParseNumber(value.get<std::string>(), tab)) {
      tab = -1;
    }
    if (tab != std::floor(tab) || tab < 0 || tab >= tabs) {
      throw Refusal{400, "tab: page " + name + " has tabs 0 to " + std::to_string(tabs - 1)};
    }
    return static_cast<int>(tab);
  }

  // A page's document. A GET changes nothing: a page that is open (on the tab asked for) is
  // shown as it stands; otherwise the document is a shell whose script asks the server to open
  // the page (and click the tab), as a host does when the user picks it in the navigator.
  std::string PageDocument(const std::string& name, const std::optional<std::string>& tab) {
    Resolve(name);
    auto page = OpenPage(name);
    std::string fragment;
    if (page) {
      const bool on_tab = !tab || *tab == std::to_string(page->Tree().tab_control().current_tab());
      if (on_tab) fragment = PageFragment(name, *page);
    }
    std::string offered;
    if (auto it = live.offered.find(name); it != live.offered.end()) {
      offered = std::to_string(static_cast<int64_t>(it->second.first)) + "," +
                std::to_string(static_cast<int64_t>(it->second.second));
    }
    const std::string title = FormTitle(name);
    // The document is written into one string, the page and the panel where they stand.
    std::string out;
    out.reserve(fragment.size() + 4096);
    std::string attributes = " data-page=\"";
    AppendEscaped(attributes, name);
    attributes += "\" data-offered=\"" + offered + "\"";
    AppendDocumentStart(out, title, token, attributes);
    out += "<header><a href=\"/\">All pages</a><h1>";
    AppendEscaped(out, title);
    out += "</h1><nav><a href=\"";
    out += PageLink(name);
    out +=
        "/svg\">SVG</a> <a class=\"download\" "
        "href=\"/case.json\" download=\"case.json\">Download case</a> <button type=\"button\" "
        "data-side=\"reopen\">Close and open again</button></nav></header>"
        "<div id=\"banner\" role=\"alert\" hidden><span class=\"message\"></span> "
        "<button type=\"button\" class=\"dismiss\">Dismiss</button></div>"
        "<main><div id=\"view\"";
    if (fragment.empty()) out += " data-open=\"1\"";
    if (tab) {
      out += " data-tab=\"";
      AppendEscaped(out, *tab);
      out += '"';
    }
    out += '>';
    out += fragment;
    out +=
        "</div><aside id=\"side\"><details id=\"dev\"><summary>Developer panel</summary>"
        "<div id=\"dev-body\">";
    AppendSidePanel(out, name);
    out += "</div></details></aside></main><dialog id=\"dialog\"></dialog>";
    out += kDocumentEnd;
    return out;
  }

  // What the module last told the navigator of a page's tabs: "complete", "incomplete", or ""
  // when it has told nothing yet.
  std::string Completeness(const std::string& form_name) {
    std::map<std::pair<std::string, int32_t>, bool> latest;
    for (const auto& call : live.session->host().navigator().tab_status_calls()) {
      if (call.page.size() != form_name.size() ||
          !std::equal(call.page.begin(), call.page.end(), form_name.begin(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) ==
                   std::tolower(static_cast<unsigned char>(y));
          })) {
        continue;
      }
      latest[{call.tab, call.index}] = call.complete;
    }
    if (latest.empty()) return "";
    for (const auto& [key, complete] : latest) {
      if (!complete) return "incomplete";
    }
    return "complete";
  }

  // One entry of the navigator: the page's title, linked, with its completeness.
  void NavigatorEntry(std::ostream& o, const component::CatalogueEntry& entry,
                      const std::string& form_name, const std::string& title) {
    const bool built = entry.make() != nullptr;
    const std::string state = built ? Completeness(form_name) : "not built";
    const bool open = OpenPage(form_name) != nullptr;
    o << "<li class=\"" << (built ? "built" : "not-built") << (state.empty() ? "" : " " + state)
      << (open ? " open" : "") << "\" data-page=\"" << Escape(form_name) << "\">";
    if (built) {
      o << "<a href=\"" << PageLink(form_name) << "\">" << Escape(title) << "</a>";
    } else {
      o << "<span class=\"title\">" << Escape(title) << "</span>";
    }
    if (!state.empty()) o << " <span class=\"state\">" << state << "</span>";
    if (open) o << " <span class=\"state open\">open</span>";
    o << "</li>";
  }

  // The navigator: the case's pages as a host's tree shows them, input first, then each stream
  // with its own pages, then the results.
  std::string Index() {
    std::ostringstream o;
    const int streams = live.session->host().number_of_streams();
    const json& description =
        live.original_case.contains("description") ? live.original_case["description"] : json();
    const std::string started = live.started_path.empty()
                                    ? std::string("the bundled case")
                                    : std::filesystem::path(live.started_path).filename().string();
    o << "<header><h1>Plate-fin exchanger case</h1><nav><a class=\"download\" href=\"/case.json\" "
         "download=\"case.json\">Download case</a> <label class=\"open-case\">Open case "
         "<input type=\"file\" id=\"open-case\" accept=\".json,application/json\"></label> "
         "<button type=\"button\" id=\"reset-case\">Reset to "
      << Escape(started) << "</button></nav></header><main class=\"index\">";
    o << "<section class=\"case\"><p class=\"description\">"
      << Escape(description.is_string() ? description.get<std::string>() : "")
      << "</p><p class=\"streams\">" << streams << (streams == 1 ? " stream" : " streams")
      << "</p></section><nav class=\"navigator\" aria-label=\"Pages of the case\">";
    const auto section = [&](const char* heading, component::PageKind kind) {
      o << "<section><h2>" << heading << "</h2><ul class=\"pages\">";
      for (const auto& entry : component::PageCatalogue()) {
        if (entry.kind != kind) continue;
        const std::string name(entry.name);
        NavigatorEntry(o, entry, name, std::string(PageTitle(name)));
      }
      o << "</ul></section>";
    };
    section("Input", component::PageKind::kInput);
    o << "<section><h2>Streams</h2><ul class=\"streams\">";
    for (int s = 1; s <= std::max(1, streams); ++s) {
      o << "<li class=\"stream\"><span class=\"stream-name\">Stream " << s
        << "</span><ul class=\"pages\">";
      for (const auto& entry : component::PageCatalogue()) {
        if (entry.kind != component::PageKind::kPerStream) continue;
        const std::string name(entry.name);
        NavigatorEntry(o, entry, name + std::to_string(s), std::string(PageTitle(name)));
      }
      o << "</ul></li>";
    }
    o << "</ul></section>";
    section("Results", component::PageKind::kResult);
    o << "</nav></main>";
    return Document("Pages", token, o.str());
  }

  // One action of the page view, from the body the page's script posts; the answer as JSON text.
  std::string Action(const json& body) {
    const std::string name = body.value("page", "");
    const uint64_t recorded = live.recorded;
    auto page = Open(name);
    const std::string what = body.value("do", "");
    std::vector<json> steps;
    std::string title;
    // The field an entry goes to, and what the user typed there, should the case refuse it.
    std::optional<std::string> entry_key;
    std::string typed;
    if (what == "open") {
      // The page is open now; a tab asked for is clicked when it is not the one shown.
      if (body.contains("tab") && !body["tab"].is_null()) {
        const int tab = TabNumber(body["tab"], name, *page);
        // Only a tab the user can see can be clicked.
        const auto hidden =
            live.session->host().page_hidden(name, page->Tree().tab_control().ArrayName(), tab);
        const bool shown =
            page->Tree().tab_control().tab_visible(tab) &&
            !(hidden && !hidden->IsEmpty() && hidden->IsNumeric() && hidden->ToDouble() != 0);
        if (!shown && page->Tree().tab_control().current_tab() != tab) {
          throw Refusal{404, "Tab " + std::to_string(tab) + " of " + FormTitle(name) +
                                 " is hidden for this case."};
        }
        if (page->Tree().tab_control().current_tab() != tab) {
          const std::string control = page->Tree().tab_control().ArrayName();
          steps.push_back({{"do", "user"},
                           {"target", name},
                           {"control", control},
                           {"action", "clickTab"},
                           {"value", tab}});
          title = "clickTab " + control + " " + std::to_string(tab);
        }
      }
    } else if (what == "user") {
      const std::string control = body.value("control", "");
      std::string action = body.value("action", "");
      json value = body.contains("value") ? body["value"] : json(nullptr);
      if (action == "enter" || action == "select") {
        entry_key = control;
        typed = value.is_string() ? value.get<std::string>() : value.is_null() ? "" : value.dump();
      }
      if (action == "enter" && value.is_string()) {
        // An edit hands over text; a number the user typed goes to the case as a number, and
        // a field of blanks is a cleared one.
        double number = 0;
        const std::string text = value.get<std::string>();
        if (text.find_first_not_of(" \t") == std::string::npos) value = "";
        if (ParseNumber(text, number)) {
          value = number == std::floor(number) && std::fabs(number) < 2e9
                      ? json(static_cast<int64_t>(number))
                      : json(number);
        }
      }
      if (action == "toggle") action = "enter";  // a bound check box writes 1 or 0
      json step = {{"do", "user"}, {"target", name}, {"control", control}, {"action", action}};
      if (!value.is_null()) step["value"] = value;
      steps.push_back(std::move(step));
      title = action + " " + control + (value.is_null() ? "" : " " + value.dump());
    } else if (what == "cell") {
      // The grid writes the cell into the case, then tells the page.
      const std::string item = body.value("item", "");
      const std::string variable = body.value("name", "");
      const std::string control = body.value("control", "");
      json value = body.value("value", json(nullptr));
      typed = value.is_string() ? value.get<std::string>() : value.is_null() ? "" : value.dump();
      if (value.is_string()) {
        double number = 0;
        const std::string text = value.get<std::string>();
        if (text.find_first_not_of(" \t") == std::string::npos) value = "";
        if (ParseNumber(text, number)) value = number;
      }
      json set = {{"do", "set"}, {item, variable}, {"value", value}};
      if (body.contains("index")) {
        set["index"] = body["index"];
        CaseCell at;
        const json& index = body["index"];
        if (index.is_array() && index.size() == 3 && index[0].is_number_integer() &&
            index[1].is_number_integer() && index[2].is_number_integer()) {
          at.row = index[0].get<int32_t>();
          at.column = index[1].get<int32_t>();
          at.page = index[2].get<int32_t>();
          entry_key = CellKey(control, variable, at);
        }
      }
      steps.push_back(std::move(set));
      steps.push_back({{"do", "user"},
                       {"target", name},
                       {"control", control},
                       {"action", "cellChanged"},
                       {"value", variable}});
      steps.push_back(
          {{"do", "user"}, {"target", name}, {"control", control}, {"action", "valueChanged"}});
      title = "cell " + control + " " + variable + " " + value.dump();
    } else if (what == "resize") {
      const double w = body.value("width", 0.0);
      const double h = body.value("height", 0.0);
      if (!(w >= 0 && h >= 0 && w <= kMaxOffer && h <= kMaxOffer)) {
        throw Refusal{400, "a size is two numbers of twips from 0 to 1000000"};
      }
      live.offered[name] = {static_cast<float>(w), static_cast<float>(h)};
      steps.push_back({{"do", "call"}, {"target", name}, {"member", "Resize"}, {"args", {w, h}}});
      title = "Resize " + json(w).dump() + " x " + json(h).dump();
    } else if (what == "reopen") {
      steps.push_back({{"do", "call"}, {"target", name}, {"member", "CloseForm"}});
      title = "CloseForm " + name;
    } else if (what == "answer") {
      throw Refusal{400,
                    "the web view asks each message box and file dialog when the page shows it; "
                    "answers are not queued here (scenarios queue them)"};
    } else {
      throw Refusal{400, "unknown action \"" + what + "\""};
    }
    std::optional<std::string> refused;
    if (!steps.empty()) {
      try {
        Act(title, steps, &refused);
      } catch (const UsageError& e) {
        throw Refusal{400, e.what()};
      }
    }
    if (entry_key) {
      // A refused entry stays in its field, marked, until the user enters one the case takes.
      if (refused) {
        live.refused[name][*entry_key] = RefusedEntry{typed, *refused};
      } else if (auto it = live.refused.find(name); it != live.refused.end()) {
        it->second.erase(*entry_key);
      }
    }
    if (what == "reopen") {
      live.pages.erase(name);
      live.offered.erase(name);
      live.refused.erase(name);
      page = Open(name);
    }
    // The answer is written as its text at once: the page's markup goes into it as one JSON
    // string, with no tree of values built and then written.
    const PageView view = LiveView(name, *page);
    const bool side = body.value("side", false);
    const ActionRecord* last =
        live.recorded != recorded && !live.actions.empty() ? &live.actions.front() : nullptr;
    std::string answer;
    answer.reserve(8192);
    answer += "{\"boxes\":";
    // What this request ran: the load of the page, or the action itself.
    AppendJsonStrings(answer, last ? last->boxes : std::vector<std::string>{});
    // A refused entry is shown at its field; any other failure is the action's error.
    if (last && !last->error.empty() && !refused) {
      answer += ",\"error\":";
      AppendJsonString(answer, last->error);
    }
    answer += ",\"fields\":";
    AppendFields(answer, view);
    answer += ",\"html\":";
    AppendPageHtmlJson(answer, view);
    answer += ",\"refusal\":";
    if (refused) {
      AppendJsonString(answer, *refused);
    } else {
      answer += "null";
    }
    if (side) {
      answer += ",\"side\":";
      AppendJsonString(answer, SidePanel(name));
    }
    answer += ",\"tab\":";
    answer += std::to_string(page->Tree().tab_control().current_tab());
    answer += ",\"trace\":";
    AppendJsonStrings(answer, last ? last->lines : std::vector<std::string>{});
    answer += '}';
    return answer;
  }

  // ---- Cases ----

  // Puts the session on the case in `text`. The case is read first, with the bounds and checks
  // of every case read: a case refused leaves the open one as it was. Only then are the open
  // pages closed and the session ended; the module keeps its state per thread, so the new
  // session cannot start beside the old one.
  json OpenCase(const std::string& text, const std::string& source) {
    try {
      memory::LoadCaseText(text, source);
    } catch (const Error& e) {
      throw CaseNotOpened(e.what());
    }
    for (auto& [name, page] : live.pages) {
      if (page) page->CloseForm();
    }
    live.pages.clear();
    live.offered.clear();
    live.refused.clear();
    live.actions.clear();
    live.session.reset();
    live.session = Session::OpenText(text, source);
    live.original_case = json::parse(text, nullptr, false);
    if (!live.original_case.is_object()) live.original_case = json::object();
    AskInTheBrowser();
    const int streams = live.session->host().number_of_streams();
    return {{"opened", source}, {"streams", streams}, {"location", "/"}};
  }

  // Message boxes and file dialogs are asked in the browser when the module shows them.
  void AskInTheBrowser() {
    live.session->stand_in().platform->set_msgbox_asker(
        [this](const host::MsgBoxRequest& request) { return AskMessageBox(request); });
    live.session->host().ui().set_file_dialog_asker(
        [this](const std::string& filter, const std::string& ext) {
          return AskFileName(filter, ext);
        });
  }

  // An action on the case as a whole: open the text the browser read from a file the user
  // picked (the server opens no path the browser names), or read again the case the server
  // was started with.
  json CaseAction(const json& body) {
    const std::string what = body.value("do", "");
    if (what == "open") {
      if (!body.contains("text") || !body["text"].is_string()) {
        throw Refusal{400, "an open carries the case's text"};
      }
      std::string name = body.contains("name") && body["name"].is_string()
                             ? body["name"].get<std::string>()
                             : std::string("the case opened");
      // The name is only shown: a file name the browser gives, never a path here.
      name = std::filesystem::path(name).filename().string();
      if (name.empty() || name.size() > 200) name = "the case opened";
      return OpenCase(body["text"].get<std::string>(), name);
    }
    if (what == "reset") {
      if (live.started_path.empty()) {
        return OpenCase(std::string(SampleCaseText()), std::string(kSampleCaseName));
      }
      std::string text;
      try {
        text = memory::ReadJsonTextFile(live.started_path, "case file " + live.started_path);
      } catch (const Error& e) {
        throw CaseNotOpened(e.what());
      }
      return OpenCase(text, live.started_path);
    }
    throw Refusal{400, "unknown case action \"" + what + "\""};
  }

  // ---- HTTP ----

  bool KnownHost(const std::string& value) const {
    return value == loopback_host || value == localhost_host;
  }

  // The body moves into the response: an answer is not copied on its way out.
  static void Answer(httplib::Response& res, int status, std::string body, const char* type) {
    res.status = status;
    res.body = std::move(body);
    res.headers.erase("Content-Type");
    res.set_header("Content-Type", type);
  }

  void Fail(httplib::Response& res, const Refusal& r) {
    Answer(res, r.status, ErrorPage(r.status, r.message), "text/html; charset=utf-8");
  }

  // Runs `work` on the module thread; refusals and failures become short pages. While a dialog
  // waits for its answer the module is busy with it: the request is told so at once.
  template <class F>
  void Serve(httplib::Response& res, F work) {
    if (DialogWaiting()) return Fail(res, {409, WaitingMessage()});
    try {
      module.Run(work);
    } catch (const Refusal& r) {
      Fail(res, r);
    } catch (const std::exception& e) {
      Fail(res, {500, e.what()});
    }
  }

  // Waits for what the action of `exchange` gives next: a dialog to show, or its answer.
  static void Await(const std::shared_ptr<Exchange>& exchange, httplib::Response& res) {
    std::unique_lock<std::mutex> lock(exchange->mutex);
    exchange->changed.wait(lock, [&] { return exchange->done || exchange->dialog.has_value(); });
    if (exchange->dialog) {
      const json dialog = {{"dialog", std::move(*exchange->dialog)}};
      exchange->dialog.reset();
      Answer(res, 200, dialog.dump(), "application/json");
      return;
    }
    // The answer was built on the module thread: it moves into the response.
    Answer(res, exchange->status, std::move(exchange->body), exchange->type.c_str());
  }

  // An action: it runs on the module thread, and may stop there to ask the user.
  void Perform(json body, httplib::Response& res) {
    if (DialogWaiting()) return Fail(res, {409, WaitingMessage()});
    auto exchange = std::make_shared<Exchange>();
    const ModuleThread::Beside beside(module);
    module.Post([this, exchange, body = std::move(body)] {
      acting = exchange;
      {
        std::lock_guard<std::mutex> lock(dialog_mutex);
        dialog_page = body.value("page", "");
      }
      int status = 200;
      std::string content;
      std::string type = "application/json";
      try {
        content = Action(body);
      } catch (const Refusal& r) {
        status = r.status;
        content = ErrorPage(r.status, r.message);
        type = "text/html; charset=utf-8";
      } catch (const json::exception& e) {
        status = 400;
        content = ErrorPage(400, std::string("a malformed action: ") + e.what());
        type = "text/html; charset=utf-8";
      } catch (const std::exception& e) {
        status = 500;
        content = ErrorPage(500, e.what());
        type = "text/html; charset=utf-8";
      }
      acting.reset();
      exchange->Post([&] {
        exchange->done = true;
        exchange->status = status;
        exchange->body = std::move(content);
        exchange->type = std::move(type);
      });
    });
    Await(exchange, res);
  }

  // The user's answer to the dialog that waits; then what the action gives next.
  void Reply(const json& body, httplib::Response& res) {
    std::shared_ptr<Exchange> exchange;
    {
      std::lock_guard<std::mutex> lock(dialog_mutex);
      const json id = body.value("dialog", json());
      if (dialog_id == 0 || !id.is_number_integer() || id.get<int64_t>() != dialog_id) {
        return Fail(res, {409,
                          "No dialog waits for that answer: it was answered, cancelled "
                          "after a time, or the server asked another."});
      }
      const json answer = body.value("answer", json());
      const json file = body.value("file", json(""));
      if (!answer.is_string() || (answer != "OK" && answer != "Cancel") || !file.is_string() ||
          file.get<std::string>().size() > kMaxFileAnswerBytes) {
        return Fail(res, {400,
                          "an answer is \"OK\" or \"Cancel\", with a file name for a file "
                          "dialog"});
      }
      dialog_reply = json{{"answer", answer}, {"file", file}};
      exchange = dialog_exchange;
    }
    const ModuleThread::Beside beside(module);
    dialog_answered.notify_all();
    Await(exchange, res);
  }

  void Routes() {
    ConfigureConnections(http);

    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      AnswerUncompressed(req);
      if (req.headers.size() > kMaxHeaders) {
        Fail(res, {431, "too many header fields"});
        return httplib::Server::HandlerResponse::Handled;
      }
      if (req.get_header_value_count("Host") != 1) {
        Fail(res, {400, "a request carries exactly one Host field"});
        return httplib::Server::HandlerResponse::Handled;
      }
      // A page of another site that resolves its own name to this machine sends its own
      // Host: such requests are not for this server.
      if (!KnownHost(req.get_header_value("Host"))) {
        Fail(res, {403, "this server answers only requests for 127.0.0.1:" + std::to_string(port)});
        return httplib::Server::HandlerResponse::Handled;
      }
      if (req.get_header_value("Sec-Fetch-Site") == "cross-site") {
        Fail(res, {403, "requests from other sites are refused"});
        return httplib::Server::HandlerResponse::Handled;
      }
      return httplib::Server::HandlerResponse::Unhandled;
    });
    http.set_post_routing_handler(
        [](const httplib::Request&, httplib::Response& res) { AddAnswerHeaders(res); });
    http.set_error_handler([this](const httplib::Request&, httplib::Response& res) {
      if (res.body.empty()) {
        const char* what = res.status == 404   ? "There is nothing at this address."
                           : res.status == 413 ? "the request body is too large"
                           : res.status == 405 ? "method not allowed"
                                               : "the request was refused";
        Fail(res, {res.status, what});
      }
    });
    // The message of a failure stays out of the headers (the library's own handler puts it
    // there); the page says only that it failed.
    http.set_exception_handler(
        [this](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
          Fail(res, {500, "the server failed while it answered"});
        });

    // The library tries the routes in the order they were given, each by its regular
    // expression: the two a page asks for at every step come first (no two routes match the same
    // request, so the order changes only the time taken).
    http.Post("/action", [this](const httplib::Request& req, httplib::Response& res) {
      // Only a case may be large.
      if (req.body.size() > kMaxBodyBytes) {
        return Fail(res, {413, "an action is at most " + std::to_string(kMaxBodyBytes) + " bytes"});
      }
      json body;
      if (!Admit(req, res, &body)) return;
      if (!body.contains("page") || !body["page"].is_string()) {
        return Fail(res, {400, "the action names no page"});
      }
      if (body.value("do", "") == "reply") return Reply(body, res);
      Perform(std::move(body), res);
    });
    const auto tab_of = [](const httplib::Request& req) -> std::optional<std::string> {
      if (!req.has_param("tab")) return std::nullopt;
      return req.get_param_value("tab");
    };
    http.Get(R"(/page/([A-Za-z0-9]{1,64}))",
             [this, tab_of](const httplib::Request& req, httplib::Response& res) {
               const std::string name = req.matches[1];
               Serve(res, [&] {
                 Answer(res, 200, PageDocument(name, tab_of(req)), "text/html; charset=utf-8");
               });
             });
    http.Get("/", [this](const httplib::Request&, httplib::Response& res) {
      Serve(res, [&] { Answer(res, 200, Index(), "text/html; charset=utf-8"); });
    });
    // Browsers ask for an icon by themselves; there is none.
    http.Get("/favicon.ico",
             [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    http.Get(R"(/static/([a-z]+\.(js|css)))", [this](const httplib::Request& req,
                                                     httplib::Response& res) {
      const std::string name = req.matches[1];
      const std::string_view asset = WebAsset(name);
      if (asset.empty()) return Fail(res, {404, "There is nothing at this address."});
      Answer(res, 200, std::string(asset),
             name.ends_with(".js") ? "text/javascript; charset=utf-8" : "text/css; charset=utf-8");
    });
    // The developer panel of a page, for a panel opened after the page was drawn.
    http.Get(R"(/page/([A-Za-z0-9]{1,64})/side)",
             [this](const httplib::Request& req, httplib::Response& res) {
               const std::string name = req.matches[1];
               Serve(res, [&] { Answer(res, 200, SidePanel(name), "text/html; charset=utf-8"); });
             });
    http.Get(R"(/page/([A-Za-z0-9]{1,64})/svg)", [this, tab_of](const httplib::Request& req,
                                                                httplib::Response& res) {
      const std::string name = req.matches[1];
      Serve(res, [&] {
        Resolve(name);
        auto page = OpenPage(name);
        const auto tab = tab_of(req);
        if (!page || (tab && *tab != std::to_string(page->Tree().tab_control().current_tab()))) {
          throw Refusal{409,
                        "The picture shows a page as it is open in the web view, "
                        "and " +
                            name + (page ? " is not on tab " + *tab : " is not open") +
                            " there: open it in the browser first."};
        }
        Answer(res, 200, PageSvg(ViewPage(*page, live.session->host(), name)),
               "image/svg+xml; charset=utf-8");
      });
    });
    http.Get("/case.json", [this](const httplib::Request&, httplib::Response& res) {
      Serve(res, [&] {
        nlohmann::ordered_json saved = SaveCase(live.session->host(), live.original_case);
        std::string text;
        try {
          text = saved.dump(2);
        } catch (const json::type_error&) {
          // Text that is not UTF-8 (a host edit can leave such) is replaced, and the case says
          // so where its reader looks first.
          const std::string note =
              "Text of this case that was not valid UTF-8 was replaced by U+FFFD when it was "
              "saved.";
          const auto& d = saved["description"];
          saved["description"] =
              d.is_string()
                  ? d.get<std::string>() + (d.get<std::string>().empty() ? "" : " ") + note
                  : note;
          text = saved.dump(2, ' ', false, json::error_handler_t::replace);
          res.set_header("X-Platefin-Note", "invalid UTF-8 replaced");
        }
        Answer(res, 200, text + "\n", "application/json; charset=utf-8");
        res.set_header("Content-Disposition", "attachment; filename=\"case.json\"");
      });
    });
    http.Post("/case", [this](const httplib::Request& req, httplib::Response& res) {
      json body;
      if (!Admit(req, res, &body)) return;
      Serve(res, [&] {
        Answer(res, 200, CaseAction(body).dump(-1, ' ', false, json::error_handler_t::replace),
               "application/json");
      });
    });
  }

  // The checks every action passes before anything runs: from this server's own pages, JSON,
  // within the bounds of every JSON text read from outside, and carrying the token.
  bool Admit(const httplib::Request& req, httplib::Response& res, json* out) {
    const auto refuse = [&](const Refusal& r) {
      Fail(res, r);
      return false;
    };
    {
      // A browser names the page an action comes from; only this server's own pages may act.
      const std::string origin = req.get_header_value("Origin");
      if (!origin.empty() && !(origin.rfind("http://", 0) == 0 && KnownHost(origin.substr(7)))) {
        return refuse({403, "actions from other sites are refused"});
      }
      if (req.get_header_value_count("Content-Type") != 1 ||
          !IsJsonType(req.get_header_value("Content-Type"))) {
        return refuse({415, "actions are JSON (Content-Type: application/json)"});
      }
      // The same bounds as every JSON text read from outside, before anything copies it.
      json body;
      try {
        body = memory::ParseJsonText(req.body, "the action");
      } catch (const Error& e) {
        return refuse({400, e.what()});
      }
      if (!body.is_object()) return refuse({400, "an action is a JSON object"});
      if (!body.contains("token") || !body["token"].is_string() ||
          !SameSecret(body["token"].get<std::string>(), token)) {
        return refuse({403, "the action does not carry this server's token"});
      }
      *out = std::move(body);
      return true;
    }
  }
};

WebServer::WebServer(const CaseChoice& choice) : impl_(std::make_unique<Impl>()) {
  impl_->module.Run([&] {
    // The case is read once, with the bounds of every case read: the session opens on the
    // text, and the saved case takes over from it what the stand-in keeps only as a script.
    const auto [text, source] = ReadCaseText(choice);
    impl_->live.session = Session::OpenText(text, source);
    impl_->live.started_path = choice.path;
    impl_->live.original_case = json::parse(text, nullptr, false);
    if (!impl_->live.original_case.is_object()) impl_->live.original_case = json::object();
    impl_->AskInTheBrowser();
  });
  impl_->Routes();
}

WebServer::~WebServer() {
  Stop();
  // The session ends on the thread whose module state it set up.
  impl_->module.Run([this] {
    impl_->live.pages.clear();
    impl_->live.session.reset();
  });
}

int WebServer::Bind(int port) {
  if (port < 0 || port > 65535) throw UsageError("--port " + std::to_string(port) + ": 0 to 65535");
  if (port == 0) {
    impl_->port = impl_->http.bind_to_any_port("127.0.0.1");
  } else {
    impl_->port = impl_->http.bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (impl_->port <= 0) {
    throw UsageError("port " + std::to_string(port) +
                     " on 127.0.0.1 is in use (another serve?), or not ours to take: "
                     "--port N picks another, --port 0 a free one");
  }
  impl_->loopback_host = "127.0.0.1:" + std::to_string(impl_->port);
  impl_->localhost_host = "localhost:" + std::to_string(impl_->port);
  return impl_->port;
}

void WebServer::Listen() {
  {
    std::lock_guard<std::mutex> lock(impl_->listen_mutex);
    if (impl_->stop_requested) return;
    impl_->listening = true;
  }
  impl_->http.listen_after_bind();
  impl_->listening = false;
}

void WebServer::Stop() {
  impl_->CloseDialogs();
  bool listening = false;
  {
    std::lock_guard<std::mutex> lock(impl_->listen_mutex);
    impl_->stop_requested = true;
    listening = impl_->listening;
  }
  // The library ignores a stop that comes before its loop runs: wait for the loop (or for a
  // listen that failed at once).
  while (listening && impl_->listening && !impl_->http.is_running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  impl_->http.stop();
}

std::string WebServer::Address() const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + "/";
}

const std::string& WebServer::token() const { return impl_->token; }

void WebServer::EditCase(const std::function<void(memory::MemoryHost&)>& edit) {
  impl_->module.Run([&] { edit(impl_->live.session->host()); });
}

void WebServer::set_dialog_timeout(std::chrono::milliseconds timeout) {
  std::lock_guard<std::mutex> lock(impl_->dialog_mutex);
  impl_->dialog_timeout = timeout;
}

void Serve(const CaseChoice& choice, int port, std::ostream& out) {
  // The signals are taken by one waiting thread, so the server stops cleanly on Ctrl-C.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  WebServer server(choice);
  server.Bind(port);
  out << "platefin-workbench: serving the pages at " << server.Address() << " (Ctrl-C stops)"
      << std::endl;
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&signals, &signal);
    server.Stop();
  });
  server.Listen();
  pthread_kill(waiter.native_handle(), SIGTERM);  // ends the wait when the server stopped itself
  waiter.join();
}

}  // namespace platefin::workbench
