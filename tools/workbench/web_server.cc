// The web view: a local server that shows every page of the module in a browser and turns
// clicks and entries into the same user actions a scenario step gives.
#include "tools/workbench/web_server.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cmath>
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
#include "tools/workbench/page_view.h"
#include "tools/workbench/web_assets.h"

namespace platefin::workbench {

// ---- The module thread ----

ModuleThread::ModuleThread() : thread_([this] { Loop(); }) {}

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

// A request the server refuses or cannot carry out, with the status it answers.
struct Refusal {
  int status;
  std::string message;
};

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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

const char* ButtonsText(host::MsgBoxButtons b) {
  return b == host::MsgBoxButtons::kOKCancel ? "OK, Cancel" : "OK";
}

// What one action did: its trace (the lines of `run`) and the message boxes it showed.
struct ActionRecord {
  std::string title;
  std::string page;  // the page it acted on; empty for answers queued
  std::vector<std::string> lines;
  std::vector<std::string> boxes;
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

// What a script needs of the page's bound fields: type, entries, unit and any refusal.
json FieldsJson(const PageView& view) {
  json fields = json::array();
  for (const ControlView& c : view.controls) {
    const bool field = c.shape == Shape::kEdit || c.shape == Shape::kBoundList ||
                       (c.shape == Shape::kCheck && c.kind != "CheckBox");
    if (!field || c.missing) continue;
    json list = json::array();
    if (c.shape == Shape::kBoundList) {
      for (const ChoiceView& choice : c.choices) {
        list.push_back({{"value", ValueJson(choice.value)}, {"text", choice.text}});
      }
    }
    fields.push_back({{"control", c.id},
                      {"type", c.value_type.empty() ? json(nullptr) : json(c.value_type)},
                      {"unit", c.unit},
                      {"list", std::move(list)},
                      {"text", c.text},
                      {"refusal", c.refusal.empty() ? json(nullptr) : json(c.refusal)}});
  }
  return fields;
}

// Everything the module thread owns; touched only there.
struct Live {
  std::unique_ptr<Session> session;
  json original_case;
  PageTable pages;  // by the name LoadForm was given
  std::map<std::string, std::pair<float, float>> offered;
  std::deque<ActionRecord> actions;  // newest first
  std::deque<std::string> msgbox_answers;
  std::deque<std::string> file_answers;
  std::map<std::string, RefusedEntries> refused;  // by page
  int32_t next_window = kFirstWindow;
};

std::string PageLink(const std::string& name) { return "/page/" + name; }

std::string Document(const std::string& title, const std::string& token, const std::string& body,
                     const std::string& body_attributes = "") {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<meta name=\"platefin-token\" content=\"" +
         token + "\"><title>" + Escape(title) +
         " - platefin-workbench</title><link rel=\"stylesheet\" href=\"/static/style.css\">"
         "<script src=\"/static/app.js\" defer></script></head><body" +
         body_attributes + ">" + body + "</body></html>\n";
}

std::string ErrorPage(int status, const std::string& message) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
         std::to_string(status) +
         "</title><link rel=\"stylesheet\" href=\"/static/style.css\"></head><body class=\"error\">"
         "<h1>" +
         std::to_string(status) + "</h1><p>" + Escape(message) +
         "</p><p><a href=\"/\">All pages</a></p></body></html>\n";
}

}  // namespace

struct WebServer::Impl {
  ModuleThread module;
  Live live;  // module thread only
  httplib::Server http;
  std::string token = RandomToken();
  int port = 0;
  std::mutex listen_mutex;
  bool stop_requested = false;
  std::atomic<bool> listening{false};

  // ---- Module-thread work ----

  ActionRecord& Record(const std::string& title, const std::string& page, const std::string& output,
                       size_t boxes_before, size_t dialogs_before) {
    ActionRecord record{title, page, Lines(output), {}};
    const auto& shown = live.session->stand_in().platform->message_boxes();
    for (size_t i = boxes_before; i < shown.size(); ++i) {
      const auto& box = shown[i];
      if (box.request.buttons == host::MsgBoxButtons::kOKCancel && !live.msgbox_answers.empty()) {
        live.msgbox_answers.pop_front();
      }
      record.boxes.push_back("Message box \"" + box.request.text + "\" [" +
                             ButtonsText(box.request.buttons) + "] answered " +
                             (box.answer == host::MsgBoxResult::kCancel ? "Cancel" : "OK"));
    }
    const size_t dialogs = live.session->host().ui().file_dialogs().size();
    for (size_t i = dialogs_before; i < dialogs && !live.file_answers.empty(); ++i) {
      live.file_answers.pop_front();
    }
    live.actions.push_front(std::move(record));
    if (live.actions.size() > kActionsKept) live.actions.pop_back();
    return live.actions.front();
  }

  // Runs scenario steps as one action of the page view. A step whose value the case refused
  // ends the action (`refused` gets the reason): what follows it reacts to a change that did
  // not happen.
  ActionRecord& Act(const std::string& title, const std::vector<json>& steps,
                    std::optional<std::string>* refused = nullptr) {
    const size_t boxes = live.session->stand_in().platform->message_boxes().size();
    const size_t dialogs = live.session->host().ui().file_dialogs().size();
    std::string output;
    std::string page;
    for (const json& step : steps) {
      if (page.empty()) page = step.value("target", step.value("page", ""));
      output += RunLiveStep(*live.session, live.pages, step, refused);
      if (refused != nullptr && refused->has_value()) break;
    }
    return Record(title, page, output, boxes, dialogs);
  }

  // The live page of that name, loaded (as a host would on a navigator click) when it is not.
  std::shared_ptr<pages::EmbeddedForm> Open(const std::string& name) {
    if (auto it = live.pages.find(name); it != live.pages.end() && !it->second->IsClosed()) {
      return it->second;
    }
    PageRequest request;
    try {
      request = ResolvePage(name, std::nullopt);
    } catch (const UsageError& e) {
      throw Refusal{404, e.what()};
    }
    if (request.form_name != name) throw Refusal{404, "unknown page " + name};
    if (request.entry->make() == nullptr) {
      throw Refusal{404, "page " + name + " is not built in this version of the module"};
    }
    const int32_t window = live.next_window++;
    ActionRecord& record = Act(
        "LoadForm " + name, {{{"do", "LoadForm"}, {"page", name}, {"as", name}, {"hwnd", window}}});
    auto it = live.pages.find(name);
    if (it == live.pages.end()) {
      std::string lines;
      for (const auto& line : record.lines) lines += "\n" + line;
      throw Refusal{
          500, LoadFailureLine(live.session->component(), name).substr(3) + "\nIts trace:" + lines};
    }
    if (const auto tab = OpeningTab(request.entry->name)) {
      const std::string clicked =
          RunLiveStep(*live.session, live.pages,
                      {{"do", "user"},
                       {"target", name},
                       {"control", it->second->Tree().tab_control().ArrayName()},
                       {"action", "clickTab"},
                       {"value", *tab}});
      for (auto& line : Lines(clicked)) record.lines.push_back(std::move(line));
    }
    return it->second;
  }

  // The panel beside the page `viewing`: an action on another page says which.
  std::string SidePanel(const std::string& viewing) {
    std::ostringstream o;
    auto queue = [](const std::deque<std::string>& q, const char* otherwise) {
      std::string text;
      for (const auto& a : q) text += (text.empty() ? "" : ", ") + Escape(a);
      return text.empty() ? std::string(otherwise) : text + ", then " + otherwise;
    };
    o << "<section class=\"answers\"><h2>Answers for what comes next</h2>"
      << "<p>OK/Cancel boxes: <span class=\"queued\" id=\"queued-msgbox\">"
      << queue(live.msgbox_answers, "OK") << "</span></p>"
      << "<p><select id=\"answer-msgbox\"><option>OK</option><option>Cancel</option></select> "
      << "<button type=\"button\" data-side=\"msgbox\">Queue box answer</button></p>"
      << "<p>File dialogs: <span class=\"queued\" id=\"queued-file\">"
      << queue(live.file_answers, "cancelled") << "</span></p>"
      << "<p><input type=\"text\" id=\"answer-file\" placeholder=\"file name\"> "
      << "<button type=\"button\" data-side=\"file\">Queue file name</button></p></section>";
    o << "<section class=\"trace\"><h2>Boundary calls of the last action</h2>";
    bool first = true;
    for (const ActionRecord& a : live.actions) {
      o << (first ? "<div class=\"action last\">" : "<details class=\"action\"><summary>") << "<h3>"
        << Escape(a.title) << "</h3>"
        << (a.page.empty() || a.page == viewing
                ? ""
                : " <span class=\"on\">on " + Escape(a.page) + "</span>")
        << (first ? "" : "</summary>");
      if (!a.boxes.empty()) {
        o << "<ul class=\"boxes\">";
        for (const auto& b : a.boxes) o << "<li>" << Escape(b) << "</li>";
        o << "</ul>";
      }
      o << "<pre class=\"trace-lines\">";
      for (size_t i = 0; i < a.lines.size(); ++i) o << (i ? "\n" : "") << Escape(a.lines[i]);
      o << "</pre>" << (first ? "</div>" : "</details>");
      first = false;
    }
    o << "</section>";
    return o.str();
  }

  PageView LiveView(const std::string& name) {
    auto page = Open(name);
    PageView view = ViewPage(*page, live.session->host(), name);
    if (auto it = live.refused.find(name); it != live.refused.end()) {
      ShowRefusals(it->second, view);
    }
    return view;
  }

  std::string PageFragment(const std::string& name) { return PageHtml(LiveView(name)); }

  // `?tab=N` on a page's address: the user clicks that tab first (when it is not shown), so a
  // tab can be linked to.
  void ShowTab(const std::string& name, const httplib::Request& req) {
    if (!req.has_param("tab")) return;
    auto page = Open(name);
    double tab = -1;
    const int tabs = page->Tree().tab_control().tab_count();
    if (!ParseNumber(req.get_param_value("tab"), tab) || tab != std::floor(tab) || tab < 0 ||
        tab >= tabs) {
      throw Refusal{400, "tab: page " + name + " has tabs 0 to " + std::to_string(tabs - 1)};
    }
    if (page->Tree().tab_control().current_tab() == static_cast<int>(tab)) return;
    const std::string control = page->Tree().tab_control().ArrayName();
    Act("clickTab " + control + " " + std::to_string(static_cast<int>(tab)),
        {{{"do", "user"},
          {"target", name},
          {"control", control},
          {"action", "clickTab"},
          {"value", static_cast<int>(tab)}}});
  }

  std::string PageDocument(const std::string& name) {
    const std::string fragment = PageFragment(name);
    std::string offered;
    if (auto it = live.offered.find(name); it != live.offered.end()) {
      offered = std::to_string(static_cast<int64_t>(it->second.first)) + "," +
                std::to_string(static_cast<int64_t>(it->second.second));
    }
    const std::string body =
        "<header><a href=\"/\">All pages</a><h1>" + Escape(name) + "</h1><nav><a href=\"" +
        PageLink(name) +
        "/svg\">SVG</a> <a class=\"download\" "
        "href=\"/case.json\" download=\"case.json\">Download case</a> <button type=\"button\" "
        "data-side=\"reopen\">Close and open again</button></nav></header><main><div id=\"view\">" +
        fragment + "</div><aside id=\"side\">" + SidePanel(name) + "</aside></main>";
    return Document(name, token, body,
                    " data-page=\"" + Escape(name) + "\" data-offered=\"" + offered + "\"");
  }

  std::string Index() {
    std::ostringstream o;
    const int streams = live.session->host().number_of_streams();
    o << "<header><h1>Pages of the plate-fin forms module</h1><nav><a class=\"download\" "
      << "href=\"/case.json\" download=\"case.json\">Download case</a></nav></header><main "
      << "class=\"index\">";
    const component::PageKind kinds[] = {
        component::PageKind::kInput, component::PageKind::kPerStream, component::PageKind::kResult};
    const char* titles[] = {"Input pages", "Per-stream pages", "Result pages"};
    for (size_t k = 0; k < std::size(kinds); ++k) {
      o << "<section><h2>" << titles[k] << "</h2><ul class=\"pages\">";
      for (const auto& entry : component::PageCatalogue()) {
        if (entry.kind != kinds[k]) continue;
        const bool built = entry.make() != nullptr;
        const std::string name(entry.name);
        o << "<li class=\"" << (built ? "built" : "not-built") << "\" data-page=\"" << name
          << "\">";
        if (entry.kind == component::PageKind::kPerStream) {
          o << "<span class=\"name\">" << name << "</span> ";
          for (int s = 1; s <= std::max(1, streams); ++s) {
            o << "<a href=\"" << PageLink(name + std::to_string(s)) << "\">stream " << s << "</a> ";
          }
        } else {
          o << "<a href=\"" << PageLink(name) << "\">" << name << "</a>";
        }
        o << " <span class=\"state\">" << (built ? "built" : "not built") << "</span></li>";
      }
      o << "</ul></section>";
    }
    o << "</main>";
    return Document("Pages", token, o.str());
  }

  // One action of the page view, from the body the page's script posts.
  json Action(const json& body) {
    const std::string name = body.value("page", "");
    auto page = Open(name);
    const std::string what = body.value("do", "");
    std::vector<json> steps;
    std::string title;
    // The field an entry goes to, and what the user typed there, should the case refuse it.
    std::optional<std::string> entry_key;
    std::string typed;
    if (what == "user") {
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
    } else if (what == "answer") {
      json step = {{"do", "answer"}};
      for (const char* key : {"msgbox", "file"}) {
        if (body.contains(key)) step[key] = body[key];
      }
      steps.push_back(step);
      title = "answers " + step.dump();
    } else if (what == "reopen") {
      steps.push_back({{"do", "call"}, {"target", name}, {"member", "CloseForm"}});
      title = "CloseForm " + name;
    } else {
      throw Refusal{400, "unknown action \"" + what + "\""};
    }
    std::optional<std::string> refused;
    try {
      Act(title, steps, &refused);
    } catch (const UsageError& e) {
      throw Refusal{400, e.what()};
    }
    if (entry_key) {
      // A refused entry stays in its field, marked, until the user enters one the case takes.
      if (refused) {
        live.refused[name][*entry_key] = RefusedEntry{typed, *refused};
      } else if (auto it = live.refused.find(name); it != live.refused.end()) {
        it->second.erase(*entry_key);
      }
    }
    if (what == "answer") {
      // Mirrors the stand-in's queues, which show nothing of themselves.
      for (const auto& a : body.value("msgbox", json::array())) {
        live.msgbox_answers.push_back(a.get<std::string>());
      }
      for (const auto& a : body.value("file", json::array())) {
        live.file_answers.push_back(a.get<std::string>());
      }
    }
    if (what == "reopen") {
      live.pages.erase(name);
      live.offered.erase(name);
      live.refused.erase(name);
      Open(name);
    }
    json answer;
    const PageView view = LiveView(name);
    answer["html"] = PageHtml(view);
    answer["fields"] = FieldsJson(view);
    answer["refusal"] = refused ? json(*refused) : json(nullptr);
    answer["side"] = SidePanel(name);
    answer["trace"] = live.actions.front().lines;
    answer["boxes"] = live.actions.front().boxes;
    return answer;
  }

  // ---- HTTP ----

  bool KnownHost(const std::string& value) const {
    const std::string p = ":" + std::to_string(port);
    return value == "127.0.0.1" + p || value == "localhost" + p;
  }

  void Answer(httplib::Response& res, int status, const std::string& body, const char* type) {
    res.status = status;
    res.set_content(body, type);
  }

  void Fail(httplib::Response& res, const Refusal& r) {
    Answer(res, r.status, ErrorPage(r.status, r.message), "text/html; charset=utf-8");
  }

  // Runs `work` on the module thread; refusals and failures become short pages.
  template <class F>
  void Serve(httplib::Response& res, F work) {
    try {
      module.Run(work);
    } catch (const Refusal& r) {
      Fail(res, r);
    } catch (const std::exception& e) {
      Fail(res, {500, e.what()});
    }
  }

  void Routes() {
    http.set_payload_max_length(kMaxBodyBytes);
    http.set_read_timeout(10, 0);
    http.set_write_timeout(10, 0);
    http.set_keep_alive_max_count(100);

    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      if (req.headers.size() > kMaxHeaders) {
        Fail(res, {431, "too many header fields"});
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
    http.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
      res.set_header("Content-Security-Policy",
                     "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                     "connect-src 'self'; base-uri 'none'; form-action 'none'; "
                     "frame-ancestors 'none'");
      res.set_header("X-Content-Type-Options", "nosniff");
      res.set_header("Referrer-Policy", "no-referrer");
      res.set_header("X-Frame-Options", "DENY");
      res.set_header("Cache-Control", "no-store");
    });
    http.set_error_handler([this](const httplib::Request&, httplib::Response& res) {
      if (res.body.empty()) {
        const char* what = res.status == 404   ? "nothing here"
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
      if (asset.empty()) return Fail(res, {404, "nothing here"});
      Answer(res, 200, std::string(asset),
             name.ends_with(".js") ? "text/javascript; charset=utf-8" : "text/css; charset=utf-8");
    });
    http.Get(R"(/page/([A-Za-z0-9]{1,64}))",
             [this](const httplib::Request& req, httplib::Response& res) {
               const std::string name = req.matches[1];
               Serve(res, [&] {
                 ShowTab(name, req);
                 Answer(res, 200, PageDocument(name), "text/html; charset=utf-8");
               });
             });
    http.Get(R"(/page/([A-Za-z0-9]{1,64})/svg)",
             [this](const httplib::Request& req, httplib::Response& res) {
               const std::string name = req.matches[1];
               Serve(res, [&] {
                 ShowTab(name, req);
                 auto page = Open(name);
                 Answer(res, 200, PageSvg(ViewPage(*page, live.session->host(), name)),
                        "image/svg+xml; charset=utf-8");
               });
             });
    http.Get("/case.json", [this](const httplib::Request&, httplib::Response& res) {
      Serve(res, [&] {
        Answer(res, 200, SaveCase(live.session->host(), live.original_case).dump(2) + "\n",
               "application/json; charset=utf-8");
        res.set_header("Content-Disposition", "attachment; filename=\"case.json\"");
      });
    });
    http.Post("/action", [this](const httplib::Request& req, httplib::Response& res) {
      // A browser names the page an action comes from; only this server's own pages may act.
      const std::string origin = req.get_header_value("Origin");
      if (!origin.empty() && !(origin.rfind("http://", 0) == 0 && KnownHost(origin.substr(7)))) {
        return Fail(res, {403, "actions from other sites are refused"});
      }
      if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0) {
        return Fail(res, {415, "actions are JSON"});
      }
      json body = json::parse(req.body, nullptr, false);
      if (!body.is_object()) return Fail(res, {400, "an action is a JSON object"});
      if (!body.contains("token") || !body["token"].is_string() ||
          !SameSecret(body["token"].get<std::string>(), token)) {
        return Fail(res, {403, "the action does not carry this server's token"});
      }
      if (!body.contains("page") || !body["page"].is_string()) {
        return Fail(res, {400, "the action names no page"});
      }
      Serve(res, [&] {
        json answer;
        try {
          answer = Action(body);
        } catch (const json::exception& e) {
          throw Refusal{400, std::string("a malformed action: ") + e.what()};
        }
        Answer(res, 200, answer.dump(), "application/json");
      });
    });
  }
};

WebServer::WebServer(const CaseChoice& choice) : impl_(std::make_unique<Impl>()) {
  impl_->module.Run([&] {
    // The case is read once, with the bounds of every case read: the session opens on the
    // text, and the saved case takes over from it what the stand-in keeps only as a script.
    std::string text(SampleCaseText());
    std::string source(kSampleCaseName);
    if (!choice.path.empty()) {
      try {
        text = memory::ReadJsonTextFile(choice.path, "case file " + choice.path);
      } catch (const Error& e) {
        throw UsageError(e.what());
      }
      source = choice.path;
    }
    impl_->live.session = Session::OpenText(text, source);
    impl_->live.original_case = json::parse(text, nullptr, false);
    if (!impl_->live.original_case.is_object()) impl_->live.original_case = json::object();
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
    throw UsageError("cannot listen on 127.0.0.1:" + std::to_string(port) +
                     " (in use? --port 0 picks a free port)");
  }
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
