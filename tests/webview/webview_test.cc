// The web view over HTTP: a server on a free port of 127.0.0.1, driven like a browser (and
// like a hostile page) would drive it.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "platefin/component/page_catalogue.h"
#include "tools/workbench/case_save.h"
#include "tools/workbench/page_html.h"
#include "tools/workbench/page_json.h"
#include "tools/workbench/page_view.h"
#include "tools/workbench/web_server.h"

#ifdef PLATEFIN_WORKBENCH

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platefin::workbench::CaseChoice;
using platefin::workbench::WebServer;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

fs::path TempDir() {
  const fs::path dir =
      fs::temp_directory_path() / ("platefin-webview-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

// The files the tests write go when the program ends.
class RemoveTempDir : public ::testing::Environment {
 public:
  void TearDown() override { fs::remove_all(TempDir()); }
};
const ::testing::Environment* const kRemoveTempDir =
    ::testing::AddGlobalTestEnvironment(new RemoveTempDir);  // NOLINT: gtest owns it

fs::path WriteFile(const std::string& name, const std::string& text) {
  const fs::path p = TempDir() / name;
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

// A server on its own thread for the life of one test.
class Running {
 public:
  explicit Running(const CaseChoice& choice = {}) : server_(choice) {
    port_ = server_.Bind(0);
    thread_ = std::thread([this] { server_.Listen(); });
  }
  ~Running() {
    server_.Stop();
    thread_.join();
  }
  int port() const { return port_; }
  const std::string& token() const { return server_.token(); }
  httplib::Client Client() const {
    httplib::Client c("127.0.0.1", port_);
    c.set_connection_timeout(5);
    c.set_read_timeout(20);
    return c;
  }
  // Posts an action with the token; `extra` overrides or adds fields.
  httplib::Result Act(json action, const httplib::Headers& headers = {}) const {
    if (!action.contains("token")) action["token"] = token();
    return Client().Post("/action", headers, action.dump(), "application/json");
  }
  json CaseFile() const {
    auto r = Client().Get("/case.json");
    EXPECT_TRUE(r && r->status == 200);
    return r ? json::parse(r->body) : json();
  }
  // Opens the page (on `tab`, when given) as the page's script does.
  httplib::Result Open(const std::string& page, std::optional<int> tab = std::nullopt) const {
    json action = {{"page", page}, {"do", "open"}};
    if (tab) action["tab"] = *tab;
    return Act(action);
  }
  WebServer& server() { return server_; }

 private:
  WebServer server_;
  int port_ = 0;
  std::thread thread_;
};

json Enter(const std::string& page, const std::string& control, const std::string& value) {
  return {
      {"page", page}, {"do", "user"}, {"control", control}, {"action", "enter"}, {"value", value}};
}

json ScalarValue(const json& file, const std::string& name) {
  return file["scalars"][name]["value"];
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The point counts of the plotted series in an HTML or SVG text.
std::vector<int> SeriesPoints(const std::string& text) {
  std::vector<int> out;
  const std::regex series("class=\"series\" data-series=\"[^\"]*\" data-points=\"([0-9]+)\"");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), series);
       it != std::sregex_iterator(); ++it) {
    out.push_back(std::stoi((*it)[1]));
  }
  return out;
}

// The tabs a page view offers, and the one it shows.
std::vector<int> Tabs(const std::string& html, int* current) {
  std::vector<int> out;
  const std::regex tab(
      "class=\"tab( current)?[^\"]*\" data-act=\"clickTab\" [^>]*data-value=\"([0-9]+)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), tab); it != std::sregex_iterator();
       ++it) {
    out.push_back(std::stoi((*it)[2]));
    if ((*it)[1].matched) *current = out.back();
  }
  return out;
}

// The boxes of the tables a page view draws, in pixels: left, top, width, height.
std::vector<std::array<double, 4>> GridBoxes(const std::string& html) {
  std::vector<std::array<double, 4>> out;
  const std::regex grid(
      "class=\"ctl grid[^\"]*\"[^>]* data-x=\"([-0-9.]+)\" data-y=\"([-0-9.]+)\" "
      "data-w=\"([-0-9.]+)\" data-h=\"([-0-9.]+)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), grid); it != std::sregex_iterator();
       ++it) {
    out.push_back(
        {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
  }
  return out;
}

// The smallest top of the controls a page view draws, in pixels.
double TopOfControls(const std::string& html) {
  double top = 1e9;
  const std::regex control("class=\"ctl [^\"]*\"[^>]* data-x=\"[-0-9.]+\" data-y=\"([-0-9.]+)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), control);
       it != std::sregex_iterator(); ++it) {
    top = std::min(top, std::stod((*it)[1]));
  }
  return top;
}

// Whether two of the boxes share any space.
bool AnyOverlap(const std::vector<std::array<double, 4>>& boxes) {
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const auto& a = boxes[i];
      const auto& b = boxes[j];
      if (a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3]) {
        return true;
      }
    }
  }
  return false;
}

// The drawing order of one control in a page view.
int DrawnAt(const std::string& html, const std::string& control) {
  std::smatch m;
  const std::regex z("data-control=\"" + control + "\"[^>]* data-z=\"([0-9]+)\"");
  return std::regex_search(html, m, z) ? std::stoi(m[1]) : -1;
}

// The desktop paints plain labels on their container, beneath every windowed control: the
// stream list of the stream-properties page covers the caption label stored at its place.
TEST(WebView, ASetListCoversTheLabelStoredUnderIt) {
  Running s;
  auto opened = s.Open("frmPlaOutStreamProperties");
  ASSERT_TRUE(opened);
  ASSERT_EQ(opened->status, 200);
  const std::string html = json::parse(opened->body)["html"];
  const int label = DrawnAt(html, "Label1");
  const int list = DrawnAt(html, "Combo1");
  ASSERT_GE(label, 0);
  ASSERT_GE(list, 0);
  EXPECT_LT(label, list);
}

// The markup of one table of a page view: its element's opening tag, and the rows it draws.
struct DrawnGrid {
  std::string tag;
  size_t rows = 0;
};
DrawnGrid GridIn(const std::string& html, const std::string& control) {
  DrawnGrid out;
  const size_t at = html.find("data-control=\"" + control + "\"");
  if (at == std::string::npos) return out;
  out.tag = html.substr(at, html.find('>', at) - at);
  const size_t body = html.find("<tbody>", at);
  const size_t end = html.find("</tbody>", body);
  out.rows = Count(html.substr(body, end - body), "<tr");
  return out;
}
double Attribute(const std::string& tag, const std::string& name) {
  std::smatch m;
  const std::regex attribute(" " + name + "=\"([-0-9.]+)\"");
  return std::regex_search(tag, m, attribute) ? std::stod(m[1]) : -1;
}

// A stream whose source of properties was dropped has no composition points: its compositions
// table still stands at the size the page lays it out (5325 twips), not as a lone heading row
// whose wrapped headings are cut. With one point, the table keeps to its row and may grow by its
// headings' lines up to the room the page gave it. The picture, which cannot grow, puts long
// headings on two lines where the box has room for both lines and every row it showed before.
TEST(WebView, TablesWithNoRowsOrFewRowsShowTheirWholeHeadings) {
  json sample = json::parse(platefin::workbench::SampleCaseText());
  json& inputs = sample["input_variables"];
  inputs["DBToBeUsed"]["values"][0] = 4;
  const auto keep_points = [&](size_t kept) {
    json edited = sample;
    for (auto& [name, item] : edited["input_variables"].items()) {
      if (!item.is_object() || item.value("stream_axis", json()) != "pages") continue;
      json& points = item["values"][0][0];  // stream 1's points
      for (size_t p = kept; p < points.size(); ++p) points[p] = nullptr;
    }
    return edited;
  };
  struct Case {
    const char* name;
    size_t points;
    double box;  // pixels; 0: kept to the rows
  };
  for (const Case& c : {Case{"no points", 0, 5325 / 15.0}, Case{"one point", 1, 0}}) {
    SCOPED_TRACE(c.name);
    const fs::path file = WriteFile("points.json", keep_points(c.points).dump());
    Running s(CaseChoice{file.string()});
    auto opened = s.Open("frmAplPhysProp1", 1);
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->status, 200) << opened->body;
    const DrawnGrid grid = GridIn(json::parse(opened->body)["html"], "grdbVLECompositions");
    ASSERT_FALSE(grid.tag.empty());
    EXPECT_EQ(grid.rows, c.points);
    const double height = Attribute(grid.tag, "data-h");
    const double room = Attribute(grid.tag, "data-room");
    if (c.box > 0) {
      EXPECT_DOUBLE_EQ(height, c.box);
    } else {
      // Two rows reckoned (headings and the point), and room for the headings' lines.
      EXPECT_LT(height, 60);
      EXPECT_GT(room, height + 100);
    }
    auto svg = s.Client().Get("/page/frmAplPhysProp1/svg?tab=1");
    ASSERT_TRUE(svg);
    ASSERT_EQ(svg->status, 200);
    const bool two_lines = svg->body.find(">Liquid<tspan") != std::string::npos;
    const bool point_drawn = svg->body.find("class=\"cell\"") != std::string::npos;
    EXPECT_EQ(two_lines, c.points == 0);
    EXPECT_EQ(point_drawn, c.points == 1);
  }
}

// The compositions table of every stream shows that stream's temperatures beside its
// compositions: the temperatures keep the streams as pages, and the page that another stream's
// page (or a check) left selected is not the one shown.
TEST(WebView, TheCompositionsTableShowsTheTemperaturesOfItsStream) {
  Running s;
  const json temperatures =
      json::parse(platefin::workbench::SampleCaseText())["input_variables"]["Temperature"]
                                                        ["values"];  // [stream][set][point]
  const int streams = s.CaseFile()["streams"].get<int>();
  ASSERT_GE(streams, 3);
  for (int stream = streams; stream >= 1; --stream) {
    SCOPED_TRACE(stream);
    auto opened = s.Open("frmAplPhysProp" + std::to_string(stream), 1);
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->status, 200) << opened->body;
    const std::string html = json::parse(opened->body)["html"];
    const size_t grid = html.find("data-control=\"grdbVLECompositions\"");
    ASSERT_NE(grid, std::string::npos);
    const size_t cell = html.find("<td>", html.find("<tbody>", grid)) + 4;
    const std::string first = html.substr(cell, html.find('<', cell) - cell);
    EXPECT_DOUBLE_EQ(std::stod(first), temperatures[stream - 1][0][0].get<double>()) << first;
  }
}

TEST(WebView, IndexLinksEveryPageAndEveryBuiltPageOpens) {
  Running s;
  auto index = s.Client().Get("/");
  ASSERT_TRUE(index);
  ASSERT_EQ(index->status, 200);
  EXPECT_EQ(index->get_header_value("Content-Security-Policy").find("script-src 'self'") !=
                std::string::npos,
            true);
  const int streams = s.CaseFile()["streams"].get<int>();
  ASSERT_GE(streams, 2);
  int built = 0;
  for (const auto& entry : platefin::component::PageCatalogue()) {
    const std::string name(entry.name);
    const bool per_stream = entry.kind == platefin::component::PageKind::kPerStream;
    // A per-stream page is offered once per stream of the case.
    std::vector<std::string> targets;
    for (int n = 1; n <= (per_stream ? streams : 1); ++n) {
      targets.push_back("/page/" + name + (per_stream ? std::to_string(n) : ""));
    }
    for (const auto& target : targets) {
      EXPECT_THAT(index->body, HasSubstr("href=\"" + target + "\"")) << name;
    }
    if (entry.make() == nullptr) continue;
    ++built;
    for (const auto& target : targets) {
      const std::string page_name = target.substr(6);
      // Before the page is opened its address is a shell that opens it.
      auto shell = s.Client().Get(target);
      ASSERT_TRUE(shell) << target;
      ASSERT_EQ(shell->status, 200) << target << ": " << shell->body.substr(0, 400);
      auto opened = s.Open(page_name);
      ASSERT_TRUE(opened) << target;
      ASSERT_EQ(opened->status, 200) << target << ": " << opened->body.substr(0, 400);
      const std::string html = json::parse(opened->body)["html"];
      int current = -1;
      const std::vector<int> tabs = Tabs(html, &current);
      ASSERT_FALSE(tabs.empty()) << target;
      // The component page is stored on its last tab; it opens on its components, as in `show`.
      if (name == "frmAplComp") {
        EXPECT_EQ(current, 0) << target;
      }
      // Every visible tab draws, in HTML and in SVG, with nothing the case lacks.
      for (int tab : tabs) {
        const std::string at = target + "?tab=" + std::to_string(tab);
        ASSERT_EQ(s.Open(page_name, tab)->status, 200) << at;
        auto shown = s.Client().Get(at);
        ASSERT_TRUE(shown) << at;
        EXPECT_EQ(shown->status, 200) << at;
        EXPECT_THAT(shown->body, HasSubstr("class=\"surface\"")) << at;
        EXPECT_THAT(shown->body, Not(HasSubstr("not in the case"))) << at;
        EXPECT_THAT(shown->body, Not(HasSubstr("cannot be shown"))) << at;
        // Tabs are named by what they hold, never by the number the page stores for them.
        EXPECT_THAT(shown->body, Not(ContainsRegex(">Tab [0-9]+<"))) << at;
        // Tables stretched to the page keep to their rows and never lie over one another.
        EXPECT_FALSE(AnyOverlap(GridBoxes(shown->body))) << at;
        // Nothing lies under the tab strip (the message panel and frames placed at the top).
        EXPECT_GE(TopOfControls(shown->body),
                  static_cast<double>(platefin::workbench::kTabStripTwips /
                                      platefin::workbench::kTwipsPerPixel))
            << at;
        // No column or row for what the case does not hold (streams 4 to 20, walls by their
        // internal names), and no program notation for numbers of normal size.
        EXPECT_THAT(shown->body, Not(HasSubstr("(?)"))) << at;
        EXPECT_THAT(shown->body, Not(HasSubstr(">Temporary_"))) << at;
        EXPECT_THAT(shown->body, Not(ContainsRegex("[>\"][-0-9.]+e[-+][0-9]+[<\"]"))) << at;
        auto svg = s.Client().Get(target + "/svg?tab=" + std::to_string(tab));
        ASSERT_TRUE(svg) << at;
        EXPECT_EQ(svg->status, 200) << at;
        EXPECT_EQ(svg->get_header_value("Content-Type").rfind("image/svg+xml", 0), 0U) << at;
        EXPECT_THAT(svg->body, Not(HasSubstr("cannot be shown"))) << at;
      }
    }
  }
  EXPECT_GE(built, 31);
  auto missing = s.Client().Get("/page/frmNoSuchPage");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
}

TEST(WebView, AnActionChangesTheCaseAndTheDownloadedCaseReadsBack) {
  Running s;
  auto r = s.Act(Enter("frmPlaGeneral", "QELEdit1(0)", "7"));
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
  const json answer = json::parse(r->body);
  EXPECT_THAT(answer["trace"].dump(), HasSubstr(R"(Scalar(Exch_NumParallel).SetValue(\"\", 7))"));
  EXPECT_THAT(answer["html"].get<std::string>(), HasSubstr("value=\"7\""));

  // A tab click and a grid cell go the same way.
  r = s.Act({{"page", "frmPlaGeneral"},
             {"do", "user"},
             {"control", "tabPlaGeneral"},
             {"action", "clickTab"},
             {"value", 1}});
  ASSERT_TRUE(r && r->status == 200);
  EXPECT_THAT(json::parse(r->body)["html"].get<std::string>(), HasSubstr("QELSpread1(1)"));
  r = s.Act({{"page", "frmPlaGeneral"},
             {"do", "cell"},
             {"control", "QELSpread1(1)"},
             {"item", "variable"},
             {"name", "Exch_LayerPattern"},
             {"index", {2, 1, 1}},
             {"value", "ABAB"}});
  ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");

  // A bound list writes the list value of the entry chosen.
  r = s.Act({{"page", "frmPlaGeneral"},
             {"do", "user"},
             {"control", "tabPlaGeneral"},
             {"action", "clickTab"},
             {"value", 0}});
  ASSERT_TRUE(r && r->status == 200);
  EXPECT_THAT(json::parse(r->body)["html"].get<std::string>(),
              HasSubstr("<option value=\"2\">Stainless steel 304</option>"));
  r = s.Act({{"page", "frmPlaGeneral"},
             {"do", "user"},
             {"control", "QELComboBox1(0)"},
             {"action", "select"},
             {"value", 2}});
  ASSERT_TRUE(r && r->status == 200);
  EXPECT_THAT(json::parse(r->body)["html"].get<std::string>(),
              HasSubstr("<option value=\"2\" selected>Stainless steel 304</option>"));

  // The web view queues no answers: each dialog is asked when it comes.
  r = s.Act({{"page", "frmPlaGeneral"}, {"do", "answer"}, {"msgbox", {"Cancel"}}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 400);

  const json file = s.CaseFile();
  EXPECT_EQ(ScalarValue(file, "Exch_NumParallel"), 7);
  EXPECT_EQ(ScalarValue(file, "Exch_Metal"), 2);
  EXPECT_EQ(file["input_variables"]["Exch_LayerPattern"]["values"][1], "ABAB");
  EXPECT_EQ(file["application"], "PlateFin");
  EXPECT_TRUE(file.contains("registry"));  // the script part comes over from the case opened

  // The file opens again, with the change, in a new server and in `show`.
  const fs::path saved = WriteFile("saved.json", file.dump());
  Running again(CaseChoice{saved.string()});
  EXPECT_EQ(ScalarValue(again.CaseFile(), "Exch_NumParallel"), 7);
  const std::string command =
      std::string(PLATEFIN_WORKBENCH) + " --case " + saved.string() + " show frmPlaGeneral";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string shown;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) shown.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0);
  EXPECT_THAT(shown, HasSubstr("Exchangers in parallel: 7"));
}

// More streams typed on the application options: the download holds the grown case, and
// `--case` checks it with every stream.
TEST(WebView, TheCaseDownloadedAfterMoreStreamsReadsBackAndChecksEveryStream) {
  Running s;
  auto r = s.Act(Enter("frmPlaApplOpt", "QELEdit1(0)", "5"));
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
  EXPECT_THAT(json::parse(r->body)["trace"].dump(), HasSubstr("Host.SetNumberOfStreams(5)"));
  const json file = s.CaseFile();
  EXPECT_EQ(file["streams"], 5);
  EXPECT_EQ(file["input_variables"]["DBToBeUsed"]["shape"], json({5, 1, 1}));
  EXPECT_EQ(file["input_variables"]["DBToBeUsed"]["stream_axis"], "rows");
  EXPECT_EQ(file["input_variables"]["KelmDBSymbol"]["shape"], json({10, 5, 1}));

  const fs::path saved = WriteFile("five_streams.json", file.dump());
  const std::string command =
      std::string(PLATEFIN_WORKBENCH) + " --case " + saved.string() + " check --json";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0) << out.substr(0, 2000);
  const json report = json::parse(out);
  EXPECT_EQ(report["streams"]["before"], 5);
  EXPECT_EQ(report["ok"], true);
  std::set<std::string> pages;
  for (const json& status : report["statuses"]) pages.insert(status["page"].get<std::string>());
  for (int stream = 1; stream <= 5; ++stream) {
    EXPECT_EQ(pages.count("frmAplComp" + std::to_string(stream)), 1U) << stream;
    EXPECT_EQ(pages.count("frmAplPhysProp" + std::to_string(stream)), 1U) << stream;
  }
}

json Cell(const std::string& page, const std::string& control, const std::string& name, int row,
          const json& value) {
  return {{"page", page}, {"do", "cell"},         {"control", control}, {"item", "variable"},
          {"name", name}, {"index", {row, 1, 1}}, {"value", value}};
}

// What the page's answer says of one bound field.
json Field(const json& answer, const std::string& control) {
  for (const json& f : answer["fields"]) {
    if (f["control"] == control) return f;
  }
  return nullptr;
}

// An entry the case refuses reaches nothing: the case keeps its value, the module hears of no
// change, and the field keeps what was typed, marked with the reason, until it is corrected.
TEST(WebView, EntriesTheCaseRefusesStayInTheirFieldsWithTheReason) {
  Running s;
  struct Row {
    json action;
    std::string field;  // the control's id, or the cell's refusal note
    std::string typed;
    std::string reason;
  };
  const Row rows[] = {
      {Enter("frmPlaGeneral", "QELPQEdit1(0)", "abc"), "QELPQEdit1(0)", "abc",
       "Core length must be a number"},
      {Enter("frmPlaGeneral", "QELPQEdit1(0)", "-3"), "QELPQEdit1(0)", "-3",
       "Core length must be at least 0 m"},
      {Enter("frmPlaGeneral", "QELPQEdit1(0)", "1,2"), "QELPQEdit1(0)", "1,2",
       "Core length must be a number: write decimals with a point (1.2)"},
      {Enter("frmPlaGeneral", "QELEdit1(0)", "1.5"), "QELEdit1(0)", "1.5",
       "Exchangers in parallel must be a whole number"},
      {Cell("frmPlaFins", "spreadFins1", "Fin_Height", 2, "lots"),
       "refusal-spreadFins1-Fin_Height-2,1,1", "lots", "Fin height must be a number"},
  };
  const json before = s.CaseFile();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.action.dump());
    auto r = s.Act(row.action);
    ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
    const json answer = json::parse(r->body);
    EXPECT_EQ(answer["refusal"], row.reason);
    const std::string html = answer["html"];
    EXPECT_THAT(html, HasSubstr("value=\"" + row.typed + "\""));
    EXPECT_THAT(
        html, HasSubstr("aria-invalid=\"true\" aria-describedby=\"" +
                        (row.action["do"] == "cell" ? row.field : "refusal-" + row.field) + "\""));
    EXPECT_THAT(html, HasSubstr("id=\"" +
                                (row.action["do"] == "cell" ? row.field : "refusal-" + row.field) +
                                "\" role=\"alert\">" + row.reason + "</span>"));
    // The refused write ends the action.
    EXPECT_THAT(answer["trace"].back().get<std::string>(), HasSubstr(": " + row.reason));
  }
  const json after = s.CaseFile();
  EXPECT_EQ(after["scalars"], before["scalars"]);
  EXPECT_EQ(after["input_variables"]["Fin_Height"], before["input_variables"]["Fin_Height"]);

  // The page view says what each field takes.
  auto r = s.Act(Enter("frmPlaGeneral", "QELEdit1(1)", "2"));
  ASSERT_TRUE(r && r->status == 200);
  json answer = json::parse(r->body);
  EXPECT_EQ(Field(answer, "QELPQEdit1(0)"),
            json({{"control", "QELPQEdit1(0)"},
                  {"type", "real"},
                  {"unit", "m"},
                  {"list", json::array()},
                  {"text", "1,2"},
                  {"refusal", "Core length must be a number: write decimals with a point (1.2)"}}));
  EXPECT_EQ(Field(answer, "QELComboBox1(0)")["type"], "list");
  EXPECT_EQ(Field(answer, "QELComboBox1(0)")["list"][1],
            json({{"value", 2}, {"text", "Stainless steel 304"}}));
  EXPECT_EQ(Field(answer, "QELEdit1(1)")["refusal"], nullptr);

  // A value the case takes clears the mark; closing and opening the page clears them all.
  r = s.Act(Enter("frmPlaGeneral", "QELPQEdit1(0)", " 5.5 "));
  ASSERT_TRUE(r && r->status == 200);
  answer = json::parse(r->body);
  EXPECT_EQ(answer["refusal"], nullptr);
  EXPECT_EQ(Field(answer, "QELPQEdit1(0)")["refusal"], nullptr);
  EXPECT_EQ(ScalarValue(s.CaseFile(), "Exch_CoreLength"), 5.5);
  EXPECT_EQ(Field(answer, "QELEdit1(0)")["text"], "1.5");
  r = s.Act({{"page", "frmPlaGeneral"}, {"do", "reopen"}});
  ASSERT_TRUE(r && r->status == 200);
  EXPECT_THAT(json::parse(r->body)["html"].get<std::string>(), Not(HasSubstr("aria-invalid")));

  // An enumeration in a grid is a drop-down whose entries carry their values.
  auto fins = s.Client().Get("/page/frmPlaFins");
  ASSERT_TRUE(fins && fins->status == 200);
  EXPECT_THAT(fins->body, HasSubstr("data-name=\"Fin_Type\" data-index=\"1,1,1\" "
                                    "data-json=\"true\"><option value=\"1\">Plain</option>"));
  EXPECT_THAT(fins->body, HasSubstr("title=\"Fin height must be a number\""));
  r = s.Act(Cell("frmPlaFins", "spreadFins1", "Fin_Type", 2, "Wavy"));
  ASSERT_TRUE(r && r->status == 200);
  EXPECT_EQ(s.CaseFile()["input_variables"]["Fin_Type"]["values"][1], 4);
}

// A message box the module shows during an action is asked in the browser: the action stops
// there, its answer is the dialog, and only the user's reply decides and lets the action end.
TEST(WebView, MessageBoxesAreAskedWhenTheModuleShowsThem) {
  Running s;
  const auto databank = [&] { return s.CaseFile()["input_variables"]["DBToBeUsed"]["values"][0]; };
  ASSERT_EQ(databank(), 1);
  const auto pick = [](int source) {
    return json{{"page", "frmAplComp1"},
                {"do", "user"},
                {"control", "cmbDBToBeUsed"},
                {"action", "select"},
                {"value", source}};
  };
  struct Row {
    const char* answer;
    int kept;
  };
  for (const Row& row : {Row{"Cancel", 1}, Row{"OK", 2}}) {
    auto r = s.Act(pick(2));
    ASSERT_TRUE(r && r->status == 200) << row.answer;
    const json asked = json::parse(r->body);
    ASSERT_TRUE(asked.contains("dialog")) << asked.dump().substr(0, 300);
    const json& dialog = asked["dialog"];
    EXPECT_EQ(dialog["kind"], "msgbox");
    EXPECT_THAT(dialog["text"].get<std::string>(), HasSubstr("property data. Continue?"));
    EXPECT_EQ(dialog["buttons"], json({"OK", "Cancel"}));
    EXPECT_FALSE(asked.contains("html"));
    // While the box waits the module is busy with it: other requests are told so at once.
    auto busy = s.Client().Get("/case.json");
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->status, 409);
    EXPECT_THAT(busy->body, HasSubstr("waits for its answer"));
    EXPECT_EQ(s.Act(pick(2))->status, 409);
    // A reply to another dialog, or not an answer, is refused and answers nothing.
    const int64_t id = dialog["id"].get<int64_t>();
    json reply = {{"page", "frmAplComp1"}, {"do", "reply"}, {"dialog", id + 1}, {"answer", "OK"}};
    EXPECT_EQ(s.Act(reply)->status, 409);
    reply["dialog"] = id;
    reply["answer"] = "Maybe";
    EXPECT_EQ(s.Act(reply)->status, 400);
    reply["answer"] = row.answer;
    r = s.Act(reply);
    ASSERT_TRUE(r && r->status == 200) << row.answer;
    const json answer = json::parse(r->body);
    ASSERT_EQ(answer["boxes"].size(), 1U) << answer.dump().substr(0, 300);
    EXPECT_THAT(answer["boxes"][0].get<std::string>(),
                HasSubstr(std::string("[OK, Cancel] answered ") + row.answer));
    EXPECT_THAT(answer["html"].get<std::string>(), HasSubstr("cmbDBToBeUsed"));
    EXPECT_EQ(databank(), row.kept) << row.answer;
  }
  // A box nobody answers in time is cancelled; the action ends without its reply, and a late
  // reply finds nothing waiting.
  s.server().set_dialog_timeout(std::chrono::milliseconds(200));
  auto r = s.Act(pick(1));
  ASSERT_TRUE(r && r->status == 200);
  const json asked = json::parse(r->body);
  ASSERT_TRUE(asked.contains("dialog"));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(s.Act({{"page", "frmAplComp1"},
                   {"do", "reply"},
                   {"dialog", asked["dialog"]["id"]},
                   {"answer", "OK"}})
                ->status,
            409);
  EXPECT_EQ(databank(), 2);
  // Beside another page, the panel says which page those actions were on.
  auto other = s.Client().Get("/page/frmPlaGeneral/side");
  ASSERT_TRUE(other && other->status == 200);
  EXPECT_THAT(other->body, HasSubstr("<span class=\"on\">on frmAplComp1</span>"));
}

// A file dialog is asked the same way, after the box before it: the name the user gives is
// what the module's OpenFileDialog answers.
TEST(WebView, FileDialogsAreAskedInTurnAfterTheBoxBeforeThem) {
  Running s;
  ASSERT_EQ(s.Open("frmAplComp2", 5)->status, 200);
  auto r = s.Act(
      {{"page", "frmAplComp2"}, {"do", "user"}, {"control", "cmdImport"}, {"action", "click"}});
  ASSERT_TRUE(r && r->status == 200);
  json asked = json::parse(r->body);
  ASSERT_TRUE(asked.contains("dialog")) << asked.dump().substr(0, 300);
  EXPECT_EQ(asked["dialog"]["kind"], "msgbox");
  r = s.Act({{"page", "frmAplComp2"},
             {"do", "reply"},
             {"dialog", asked["dialog"]["id"]},
             {"answer", "OK"}});
  ASSERT_TRUE(r && r->status == 200);
  asked = json::parse(r->body);
  ASSERT_TRUE(asked.contains("dialog")) << asked.dump().substr(0, 300);
  EXPECT_EQ(asked["dialog"]["kind"], "file");
  EXPECT_EQ(asked["dialog"]["buttons"], json({"OK", "Cancel"}));
  r = s.Act({{"page", "frmAplComp2"},
             {"do", "reply"},
             {"dialog", asked["dialog"]["id"]},
             {"answer", "OK"},
             {"file", "C:\\Cases\\E-101\\other.tlpdf"}});
  ASSERT_TRUE(r && r->status == 200);
  json answer = json::parse(r->body);
  // What the module says of the file it was given is asked as well.
  for (int more = 0; more < 4 && answer.contains("dialog"); ++more) {
    EXPECT_EQ(answer["dialog"]["kind"], "msgbox");
    r = s.Act({{"page", "frmAplComp2"},
               {"do", "reply"},
               {"dialog", answer["dialog"]["id"]},
               {"answer", "OK"}});
    ASSERT_TRUE(r && r->status == 200);
    answer = json::parse(r->body);
  }
  ASSERT_FALSE(answer.contains("dialog"));
  EXPECT_THAT(answer["trace"].dump(), HasSubstr("OpenFileDialog"));
  EXPECT_THAT(answer["trace"].dump(), HasSubstr("other.tlpdf"));
}

TEST(WebView, PlotsHaveOnePointPerCalculationAndSavedPoint) {
  Running s;
  const json file = s.CaseFile();
  const int calculation =
      static_cast<int>(file["result_variables"]["Point_DistanceFromA"]["values"].size());
  const int saved = file["result_scalars"]["PartingSheet_NumPointPlots"]["value"].get<int>();
  struct Row {
    std::string page;
    int tab;
    int points;
  };
  const Row rows[] = {{"frmPlaOutThermalPerformance", 2, calculation},
                      {"frmPlaOutWallHeat", 2, saved},
                      {"frmPlaOutWallHeat", 3, saved}};
  // The page opened on a tab draws it in HTML and in SVG.
  for (const Row& row : rows) {
    ASSERT_EQ(s.Open(row.page, row.tab)->status, 200) << row.page;
    for (const std::string suffix : {"?tab=", "/svg?tab="}) {
      auto r = s.Client().Get("/page/" + row.page + suffix + std::to_string(row.tab));
      ASSERT_TRUE(r && r->status == 200) << row.page << suffix;
      const std::vector<int> series = SeriesPoints(r->body);
      ASSERT_GE(series.size(), 2U) << row.page << suffix;
      for (int n : series) EXPECT_EQ(n, row.points) << row.page << suffix;
    }
  }
  EXPECT_EQ(s.Open("frmPlaOutWallHeat", 4)->status, 400);
  // A wall chosen in the input strip is plotted at once: the strip's change redraws the plot.
  auto strip = s.Act({{"page", "frmPlaOutWallHeat"},
                      {"do", "cell"},
                      {"control", "grdbWallTemps"},
                      {"item", "resultVariable"},
                      {"name", "PartingSheet_PlotWallNumber"},
                      {"index", {2, 1, 1}},
                      {"value", "5"}});
  ASSERT_TRUE(strip && strip->status == 200) << (strip ? strip->body : "");
  EXPECT_THAT(json::parse(strip->body)["trace"].dump(),
              HasSubstr("Control(frmPlaOutWallHeat.PlateFinWallTemps1).Redraw()"));
  EXPECT_THAT(json::parse(strip->body)["html"].get<std::string>(),
              HasSubstr("data-series=\"Wall 5\" data-points=\"" + std::to_string(saved)));
  // And the same after a click sent as an action.
  for (const Row& row : rows) {
    ASSERT_EQ(s.Open(row.page, 0)->status, 200);
    auto r = s.Act({{"page", row.page},
                    {"do", "user"},
                    {"control", "tab" + row.page.substr(3)},
                    {"action", "clickTab"},
                    {"value", row.tab}});
    ASSERT_TRUE(r && r->status == 200) << row.page;
    const std::vector<int> series = SeriesPoints(json::parse(r->body)["html"]);
    ASSERT_GE(series.size(), 2U) << row.page;
    for (int n : series) EXPECT_EQ(n, row.points) << row.page;
    EXPECT_EQ(Count(json::parse(r->body)["html"], "<circle class=\"point\""),
              series.size() * static_cast<size_t>(row.points))
        << row.page;
  }
}

// The wall page and the temperature-quality page build their saved-point tables in temporaries
// of the same names. A host shows one page at a time, so the web view, which keeps pages open,
// closes the one before it loads the other: each shows all its columns, whichever came first.
TEST(WebView, BothSavedPointPagesShowEveryColumnWhicheverOpensFirst) {
  Running s;
  const json file = s.CaseFile();
  const int walls = file["result_scalars"]["PartingSheet_NumWalls"]["value"].get<int>();
  const int layers = file["result_scalars"]["Exch_NumLayers"]["value"].get<int>();
  ASSERT_GE(walls, 2);
  struct Visit {
    std::string page;
    int columns;
    std::string heading;  // the columns are walls or layers
  };
  const Visit visits[] = {{"frmPlaOutTemperatureQuality", layers, "Layer "},
                          {"frmPlaOutWallHeat", walls, "Wall "},
                          {"frmPlaOutTemperatureQuality", layers, "Layer "},
                          {"frmPlaOutWallHeat", walls, "Wall "}};
  for (const Visit& v : visits) {
    auto r = s.Open(v.page, 1);
    ASSERT_TRUE(r && r->status == 200) << v.page;
    const json answer = json::parse(r->body);
    const std::string html = answer["html"];
    EXPECT_EQ(Count(html, "<th>" + v.heading), static_cast<size_t>(v.columns)) << v.page;
    EXPECT_EQ(Count(html, "<th>Wall ") + Count(html, "<th>Layer "), static_cast<size_t>(v.columns))
        << v.page;
    EXPECT_THAT(html, HasSubstr("<th>" + v.heading + std::to_string(v.columns) + "</th>"))
        << v.page;
    EXPECT_THAT(answer["trace"].dump(), Not(HasSubstr("exists already"))) << v.page;
  }
  // The page left was closed as a host closes it, and the index says which one is open.
  auto index = s.Client().Get("/");
  ASSERT_TRUE(index && index->status == 200);
  EXPECT_THAT(index->body, ContainsRegex("open\" data-page=\"frmPlaOutWallHeat\""));
  EXPECT_THAT(index->body, Not(ContainsRegex("open\" data-page=\"frmPlaOutTemperatureQuality\"")));
}

// The box a page view draws one control in, in pixels: left, top, width, height.
std::array<double, 4> BoxOf(const std::string& html, const std::string& control) {
  std::smatch m;
  const std::regex box("data-control=\"" + control +
                       "\" data-kind=\"[^\"]*\" data-x=\"([-0-9.]+)\" data-y=\"([-0-9.]+)\" "
                       "data-w=\"([-0-9.]+)\" data-h=\"([-0-9.]+)\"");
  if (!std::regex_search(html, m, box)) return {0, 0, 0, 0};
  return {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
}

// The web view draws rows taller than the desktop: an input strip whose stored box holds its
// rows there would lose its last row here. It is drawn taller, down to the control below it.
TEST(WebView, ShortTablesGrowIntoTheFreeSpaceBelowThemOnly) {
  Running s;
  struct Row {
    std::string page;
    int tab;
    std::string grid;
    double stored;  // pixels
    std::string below;
  };
  const Row rows[] = {{"frmPlaOutExchangerDiagram", 1, "QELResultGrid1", 30, "QELLayerPattern"},
                      {"frmPlaOutWallHeat", 2, "grdbWallTemps", 41, "PlateFinWallTemps1"},
                      {"frmPlaOutWallHeat", 3, "grdbWallTemps1", 57, "PlateFinWallTemps2"}};
  for (const Row& row : rows) {
    auto r = s.Open(row.page, row.tab);
    ASSERT_TRUE(r && r->status == 200) << row.page;
    const std::string html = json::parse(r->body)["html"];
    const auto grid = BoxOf(html, row.grid);
    const auto below = BoxOf(html, row.below);
    ASSERT_GT(below[3], 0) << row.below;
    EXPECT_GT(grid[3], row.stored + 4) << row.grid;
    EXPECT_LE(grid[1] + grid[3], below[1]) << row.grid;
  }
  // A long table that scrolls keeps within the page.
  auto r = s.Open("frmPlaOutWallHeat", 0);
  ASSERT_TRUE(r && r->status == 200);
  const std::string html = json::parse(r->body)["html"];
  const auto grid = BoxOf(html, "grdbWallHeat1");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(html, m,
                                std::regex("class=\"surface\" data-w=\"[-0-9.]+\" "
                                           "data-h=\"([-0-9.]+)\"")));
  EXPECT_LE(grid[1] + grid[3], std::stod(m[1]) + 0.1);
}

// In the picture of a page, a label whose box holds two lines wraps its caption there instead of
// running over the value beside it.
TEST(WebView, APicturedLabelWithRoomForTwoLinesWrapsThere) {
  Running s;
  ASSERT_EQ(s.Open("frmPlaOutThermalPerformance", 4)->status, 200);
  auto svg = s.Client().Get("/page/frmPlaOutThermalPerformance/svg?tab=4");
  ASSERT_TRUE(svg && svg->status == 200);
  EXPECT_THAT(svg->body,
              ContainsRegex("data-control=\"Label4\"[^>]*>.*<text class=\"ctl-text\"[^>]*>"
                            "Prandtl number<tspan [^>]*>correction to Cj</tspan></text>"));
}

// An axis that several curves share names what it measures, not the unit alone.
TEST(WebView, AnAxisSharedByAFewCurvesNamesThem) {
  Running s;
  auto r = s.Open("frmPlaOutStreamDetails", 1);
  ASSERT_TRUE(r && r->status == 200);
  const std::string html = json::parse(r->body)["html"];
  ASSERT_GE(SeriesPoints(html).size(), 2U);
  EXPECT_THAT(html, ContainsRegex("class=\"axis-title\" transform=\"rotate\\(-90\\)\"[^>]*>"
                                  "Temperature, Wall temperature \\(°C\\)</text>"));
}

// A frame stored without a border (borderstyle 0) only groups controls: drawing its outline
// would box in what it holds, and cross the grids that a resize widens past it.
TEST(WebView, OnlyFramesStoredWithABorderDrawOne) {
  Running s;
  struct Row {
    std::string page;
    int tab;
    std::string frame;
    bool bordered;
  };
  const Row rows[] = {{"frmPlaOutThermalPerformance", 4, "fraFinPerformance", false},
                      {"frmPlaOutRecap", 0, "frmCmd", false},
                      {"frmPlaOutStreamProperties", 0, "fraStreamProperties", false},
                      {"frmAplComp1", 1, "Frame1", true}};
  for (const Row& row : rows) {
    auto r = s.Open(row.page, row.tab);
    ASSERT_TRUE(r && r->status == 200) << row.page;
    const std::string html = json::parse(r->body)["html"];
    const std::string classes = row.bordered ? "ctl frame" : "ctl frame borderless";
    EXPECT_THAT(html, HasSubstr("class=\"" + classes + "\" data-control=\"" + row.frame + "\""))
        << row.page;
    auto svg = s.Client().Get("/page/" + row.page + "/svg?tab=" + std::to_string(row.tab));
    ASSERT_TRUE(svg && svg->status == 200) << row.page;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        svg->body, m,
        std::regex("data-control=\"" + row.frame + "\"[^>]*><rect [^>]*stroke=\"([^\"]+)\"")))
        << row.page;
    EXPECT_EQ(m[1] == "none", !row.bordered) << row.page;
  }
}

TEST(WebView, TextFromTheCaseIsEscapedInHtmlAndSvg) {
  const fs::path file = WriteFile("script.json", R"({"streams": 1, "scalars": {
      "Exch_NumParallel": {"value": "<b>1</b>", "caption": "<script>alert(1)</script>"}}})");
  Running s(CaseChoice{file.string()});
  ASSERT_EQ(s.Open("frmPlaGeneral")->status, 200);
  for (const char* target : {"/page/frmPlaGeneral", "/page/frmPlaGeneral/svg"}) {
    auto r = s.Client().Get(target);
    ASSERT_TRUE(r && r->status == 200) << target;
    EXPECT_THAT(r->body, HasSubstr("&lt;script&gt;alert(1)&lt;/script&gt;")) << target;
    EXPECT_THAT(r->body, HasSubstr("&lt;b&gt;1&lt;/b&gt;")) << target;
    EXPECT_THAT(r->body, Not(HasSubstr("<script>alert"))) << target;
    EXPECT_THAT(r->body, Not(HasSubstr("<b>"))) << target;
  }
}

TEST(WebView, ForeignHostsTokensAndOriginsAreRefusedAndChangeNothing) {
  Running s;
  const std::string own = "127.0.0.1:" + std::to_string(s.port());
  auto get = s.Client().Get("/", {{"Host", "evil.example"}});
  ASSERT_TRUE(get);
  EXPECT_TRUE(get->status == 403 || get->status == 421) << get->status;
  EXPECT_THAT(get->body, Not(HasSubstr("platefin-token")));
  EXPECT_EQ(
      s.Client().Get("/case.json", {{"Host", "evil.example:" + std::to_string(s.port())}})->status,
      403);

  struct Row {
    const char* what;
    json action;
    httplib::Headers headers;
  };
  const json enter = Enter("frmPlaGeneral", "QELEdit1(0)", "9");
  json no_token = enter;
  no_token["token"] = nullptr;
  json wrong_token = enter;
  wrong_token["token"] = std::string(s.token().size(), '0');
  const Row rows[] = {
      {"no token", no_token, {}},
      {"another token", wrong_token, {}},
      {"a foreign Origin", enter, {{"Origin", "http://evil.example"}}},
      {"an opaque Origin", enter, {{"Origin", "null"}}},
      {"a foreign Host", enter, {{"Host", "evil.example"}}},
      {"a page of another site", enter, {{"Sec-Fetch-Site", "cross-site"}}},
  };
  for (const Row& row : rows) {
    auto r = s.Act(row.action, row.headers);
    ASSERT_TRUE(r) << row.what;
    EXPECT_EQ(r->status, 403) << row.what;
  }
  // A form post (what a foreign page can send without asking) is no action either.
  auto form = s.Client().Post("/action", "token=" + s.token(), "application/x-www-form-urlencoded");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->status, 415);
  EXPECT_EQ(s.Client().Get("/action")->status, 404);
  // Nothing ran: the page was never even loaded, and the case is as it was.
  EXPECT_EQ(ScalarValue(s.CaseFile(), "Exch_NumParallel"), 1);
  auto ok = s.Act(enter, {{"Origin", "http://" + own}});
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ScalarValue(s.CaseFile(), "Exch_NumParallel"), 9);
}

TEST(WebView, RequestsOverTheLimitsAndFailuresGiveShortPages) {
  Running s;
  json big =
      Enter("frmPlaGeneral", "QELEdit1(0)", std::string(platefin::workbench::kMaxBodyBytes, 'x'));
  auto r = s.Act(big);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 413);

  httplib::Headers many;
  for (size_t i = 0; i <= platefin::workbench::kMaxHeaders; ++i) {
    many.emplace("X-Filler-" + std::to_string(i), "1");
  }
  r = s.Client().Get("/", many);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 431);

  // A page that fails while it attaches (the wall page needs this result variable).
  const fs::path file = WriteFile("no_walls.json", R"({"streams": 1})");
  Running bare(CaseChoice{file.string()});
  r = bare.Open("frmPlaOutWallHeat");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404);
  EXPECT_THAT(r->body, HasSubstr("This case cannot show the page frmPlaOutWallHeat"));
  EXPECT_THAT(r->body, HasSubstr("LoadForm"));
  // A per-stream page of a stream the case does not have, in words.
  for (const char* target : {"/page/frmAplComp2", "/page/frmAplPhysProp3/svg"}) {
    r = bare.Client().Get(target);
    ASSERT_TRUE(r) << target;
    EXPECT_EQ(r->status, 404) << target;
    EXPECT_THAT(r->body, HasSubstr("This case has 1 stream: there is no stream")) << target;
  }
  for (const auto& [key, value] : r->headers) {
    EXPECT_THAT(value, Not(HasSubstr("PartingSheet"))) << key;
    EXPECT_THAT(key, Not(HasSubstr("EXCEPTION"))) << key;
  }
  // A broken action is refused as one.
  r = bare.Act({{"page", "frmPlaGeneral"}, {"do", "fly"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 400);
  r = bare.Client().Post("/action", "{", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 400);
}

TEST(WebView, EightClientsAtOnceNeverInterleaveTwoActions) {
  Running s;
  ASSERT_EQ(s.Open("frmPlaGeneral")->status, 200);
  constexpr int kClients = 8;
  constexpr int kEach = 25;
  std::atomic<int> right{0};
  std::vector<std::string> faults(kClients);
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client = s.Client();
      for (int i = 0; i < kEach; ++i) {
        const int value = 1000 * (c + 1) + i;
        // Half the clients also read pages between their actions.
        if (c % 2 == 0 && client.Get("/page/frmPlaGeneral/svg")->status != 200) {
          faults[c] = "a page read failed";
        }
        json action = Enter("frmPlaGeneral", "QELEdit1(0)", std::to_string(value));
        action["token"] = s.token();
        auto r = client.Post("/action", action.dump(), "application/json");
        if (!r || r->status != 200) {
          faults[c] = "no answer";
          continue;
        }
        const json trace = json::parse(r->body)["trace"];
        const std::string mine = "SetValue(\"\", " + std::to_string(value) + ")";
        int writes = 0;
        bool own = false;
        for (const auto& line : trace) {
          const std::string text = line.get<std::string>();
          if (text.find("SetValue") != std::string::npos) ++writes;
          if (text.find(mine) != std::string::npos) own = true;
        }
        if (writes == 1 && own && trace.size() == 3) {
          ++right;
        } else {
          faults[c] = "trace of action " + std::to_string(value) + ": " + trace.dump();
        }
      }
    });
  }
  for (auto& t : clients) t.join();
  for (const auto& f : faults) EXPECT_EQ(f, "");
  EXPECT_EQ(right.load(), kClients * kEach);
  // Still answering, and the case holds one of the values written.
  const int last = ScalarValue(s.CaseFile(), "Exch_NumParallel").get<int>();
  EXPECT_GE(last, 1000);
  EXPECT_LT(last % 1000, kEach);
}

// The tab strip holds exactly the tabs the module leaves visible, marked as it reported them;
// the index names the pages by meaning, stream by stream, with what was reported of them.
TEST(WebView, TabsAndTheIndexShowWhatTheModuleReported) {
  Running s;
  struct Row {
    const char* page;
    std::vector<int> tabs;
    std::vector<int> unavailable;
  };
  const Row rows[] = {{"frmAplComp1", {0, 1, 2, 3, 4}, {2, 3, 4}},
                      {"frmAplComp2", {0, 1, 5}, {}},
                      {"frmAplComp3", {0, 1, 2}, {}}};
  for (const Row& row : rows) {
    auto r = s.Open(row.page);
    ASSERT_TRUE(r && r->status == 200) << row.page;
    const std::string html = json::parse(r->body)["html"];
    int current = -1;
    EXPECT_EQ(Tabs(html, &current), row.tabs) << row.page;
    std::vector<int> unavailable;
    const std::regex greyed("class=\"tab[^\"]* unavailable[^\"]*\"[^>]*data-value=\"([0-9]+)\"");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), greyed);
         it != std::sregex_iterator(); ++it) {
      unavailable.push_back(std::stoi((*it)[1]));
    }
    EXPECT_EQ(unavailable, row.unavailable) << row.page;
    EXPECT_THAT(html, Not(HasSubstr("title=\"QEL"))) << row.page;
  }
  // A hidden tab cannot be opened by its address.
  auto hidden = s.Open("frmAplComp2", 3);
  ASSERT_TRUE(hidden);
  EXPECT_EQ(hidden->status, 404);
  EXPECT_THAT(hidden->body, HasSubstr("is hidden for this case"));
  const std::string index = s.Client().Get("/")->body;
  EXPECT_THAT(index, HasSubstr(">General geometry</a>"));
  EXPECT_THAT(index, HasSubstr(">Wall temperatures and heat</a>"));
  EXPECT_THAT(index, Not(HasSubstr(">frmPla")));
  EXPECT_THAT(index, HasSubstr("<span class=\"stream-name\">Stream 3</span>"));
  EXPECT_THAT(index, HasSubstr("data-page=\"frmAplComp2\"><a href=\"/page/frmAplComp2\">"
                               "Components</a> <span class=\"state\">complete</span>"));
}

// A raw connection to the server, for requests no client library sends.
class Raw {
 public:
  explicit Raw(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&at), sizeof(at)) == 0;
  }
  ~Raw() { ::close(fd_); }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;
  bool connected() const { return connected_; }
  bool Send(const std::string& text) {
    return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }
  // The status of the answer, 0 when none came.
  int Status() {
    std::string got;
    char buffer[1024];
    while (got.find("\r\n") == std::string::npos) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return 0;
      got.append(buffer, static_cast<size_t>(n));
    }
    return got.size() > 12 ? std::stoi(got.substr(9, 3)) : 0;
  }

 private:
  int fd_;
  bool connected_ = false;
};

// nlohmann's merge_patch changes in place; this gives the patched copy.
json Patched(json base, const json& patch) {
  base.merge_patch(patch);
  return base;
}

TEST(WebView, StrictHttpWhereItCostsNothing) {
  Running s;
  const std::string own = "127.0.0.1:" + std::to_string(s.port());
  // Two Host fields, the server's own first, are not one request for this server.
  Raw twice(s.port());
  ASSERT_TRUE(twice.connected());
  ASSERT_TRUE(twice.Send("GET / HTTP/1.1\r\nHost: " + own + "\r\nHost: evil.example\r\n\r\n"));
  EXPECT_EQ(twice.Status(), 400);

  const std::string enter =
      Patched(Enter("frmPlaGeneral", "QELEdit1(0)", "5"), {{"token", s.token()}}).dump();
  struct Row {
    const char* type;
    int status;
  };
  const Row rows[] = {{"application/jsonp", 415},
                      {"application/json-seq", 415},
                      {"text/plain", 415},
                      {"application/json; charset=utf-8", 200},
                      {"Application/JSON", 200}};
  for (const Row& row : rows) {
    auto r = s.Client().Post("/action", enter, row.type);
    ASSERT_TRUE(r) << row.type;
    EXPECT_EQ(r->status, row.status) << row.type;
  }
}

// A browser accepts compressed answers; on the loopback compressing them only costs time (about
// 10 ms a page with brotli), so every kind of answer goes as it is.
TEST(WebView, AnswersGoUncompressedWhateverTheBrowserAccepts) {
  Running s;
  ASSERT_EQ(s.Open("frmPlaGeneral")->status, 200);
  httplib::Client c = s.Client();
  c.set_decompress(false);
  const httplib::Headers browser = {{"Accept-Encoding", "gzip, deflate, br"}};
  const std::string enter =
      Patched(Enter("frmPlaGeneral", "QELEdit1(0)", "3"), {{"token", s.token()}}).dump();
  struct Row {
    const char* what;
    httplib::Result answer;
    const char* text;  // what the answer reads, as sent
  };
  const Row rows[] = {
      {"index", c.Get("/", browser), "<!DOCTYPE html>"},
      {"page view", c.Get("/page/frmPlaGeneral", browser), "class=\"surface\""},
      {"style sheet", c.Get("/static/style.css", browser), "body {"},
      {"action", c.Post("/action", browser, enter, "application/json"), "\"html\":"},
      {"refusal", c.Get("/page/frmNoSuchPage", browser), "Not found"},
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(row.answer) << row.what;
    EXPECT_FALSE(row.answer->has_header("Content-Encoding")) << row.what;
    EXPECT_THAT(row.answer->body, HasSubstr(row.text)) << row.what;
  }
}

// Answers are written as JSON text directly; each string reads as the JSON library writes it,
// bad bytes replaced as it replaces them.
TEST(WebView, JsonStringsAreWrittenAsTheJsonLibraryWritesThem) {
  const std::string texts[] = {
      "",
      "plain text",
      "quote \" backslash \\ slash /",
      "\b\f\n\r\t",
      std::string("\x00\x01\x1f\x7f", 4),
      "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbf\xbe",
      "lone continuation \x80 end",
      "overlong \xc0\x80 and \xe0\x80\x80",
      "surrogate \xed\xa0\x80",
      "past the last code point \xf4\x90\x80\x80",
      "cut short \xe2\x82",
      "\xff\xfe",
  };
  for (const std::string& text : texts) {
    std::string written;
    platefin::workbench::AppendJsonString(written, text);
    EXPECT_EQ(written, json(text).dump(-1, ' ', false, json::error_handler_t::replace)) << text;
  }
}

// Longer texts go eight bytes at a time: every byte that needs a look is tried at every place of
// a word, beside others in the same word, and a UTF-8 sequence across two words; bad bytes far
// into a long text still give the library's whole answer; what was in the string stays.
TEST(WebView, LongJsonStringsAreWrittenAsTheJsonLibraryWritesThem) {
  const std::string specials[] = {"\"",   "\\",   "\n",       "\t",           std::string(1, '\0'),
                                  "\x1f", "\x7f", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80",
                                  "\xff"};
  std::vector<std::string> texts;
  for (const std::string& special : specials) {
    for (size_t at = 0; at < 17; ++at) {
      std::string text(24, 'a');
      text.insert(at, special);
      texts.push_back(text);
      text.insert(at + special.size() + at % 3, "\"<b>\"");
      texts.push_back(text);
    }
  }
  texts.push_back(std::string(4000, 'x') + "\xc0" + std::string(30, 'y'));
  std::string markup;
  for (int i = 0; i < 300; ++i)
    markup += "<div class=\"ctl edit\" data-x=\"" + std::to_string(i) + "\">";
  texts.push_back(markup);
  for (const std::string& text : texts) {
    std::string written = "{\"html\":";
    platefin::workbench::AppendJsonString(written, text);
    EXPECT_EQ(written,
              "{\"html\":" + json(text).dump(-1, ' ', false, json::error_handler_t::replace))
        << json(text).dump(-1, ' ', true, json::error_handler_t::replace);
  }
}

// An action's answer carries the page's markup written straight as a JSON string: it must read
// as the markup escaped afterwards would, whatever the texts hold (quotes, backslashes, the
// control characters kept and dropped, UTF-8 kept and replaced), in every shape of control.
TEST(WebView, PageMarkupAsJsonIsTheMarkupEscaped) {
  using namespace platefin::workbench;  // NOLINT(google-build-using-namespace)
  const std::vector<std::string> texts = {"plain",
                                          "say \"hi\" & <go>",
                                          "back\\slash",
                                          "tab\tline\nfeed\rend",
                                          "bell\x07 null",
                                          "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
                                          "bad \xff \xc0\x80 \xed\xa0\x80 end",
                                          "lead past the last \xf5\x80\x80 one",
                                          "non-character \xef\xbf\xbe"};
  PageView view;
  view.title = "frmTest";
  view.tab_control = "tab\"Strip";
  view.width = 7000.5F;
  view.height = 5000;
  for (size_t i = 0; i < 3; ++i) {
    view.tabs.push_back({static_cast<int>(i), texts[i + 1], i == 0, i == 1, std::nullopt});
  }
  const Shape shapes[] = {Shape::kLabel,  Shape::kEdit,   Shape::kBoundList, Shape::kList,
                          Shape::kButton, Shape::kOption, Shape::kCheck,     Shape::kFrame,
                          Shape::kGrid,   Shape::kPlot,   Shape::kText,      Shape::kOther};
  int n = 0;
  for (const Shape shape : shapes) {
    for (const std::string& text : texts) {
      ControlView c;
      c.id = "Ctl" + std::to_string(n) + "(0)";
      c.kind = text;
      c.shape = shape;
      c.at = {static_cast<float>(15 * n), static_cast<float>(7 * n), 1500.5F, 300};
      c.caption = text;
      c.text = text;
      c.caption_width = 700;
      c.z = n;
      c.unit = text;
      c.refusal = n % 2 ? text : "";
      c.missing = n % 5 == 0;
      c.enabled = n % 3 != 0;
      c.checked = n % 2 == 0;
      c.choices = {{text, platefin::Variant(text), true}, {"two", platefin::Variant(2), false}};
      c.lines = {text, text};
      c.grid.titles = {"#", text};
      c.grid.editable = true;
      c.grid.rows_selectable = true;
      c.grid.active_row = 1;
      c.grid.rows = {{GridCellView("1"), GridCellView(text, CaseCell{"variable", text, 1, 1, 1})}};
      c.grid.rows[0][1].choices = n % 2 ? c.choices : std::vector<ChoiceView>{};
      c.grid.rows[0][1].refusal = n % 3 ? "" : text;
      c.plot.title = text;
      c.plot.diagram = n % 2 == 0;
      c.plot.layers = "AB";
      c.plot.legend = {text, text};
      view.controls.push_back(std::move(c));
      ++n;
    }
  }
  std::string direct = "{\"html\":";
  AppendPageHtmlJson(direct, view);
  std::string escaped = "{\"html\":";
  AppendJsonString(escaped, PageHtml(view));
  ASSERT_EQ(direct.size(), escaped.size());
  EXPECT_TRUE(direct == escaped);
  EXPECT_EQ(json::parse(direct.substr(8)).get<std::string>(), PageHtml(view));
}

// Markup keeps only well-formed UTF-8: a byte that cannot begin a sequence is replaced even when
// continuation bytes follow it, and a list entry whose value is not UTF-8 is drawn with the
// value replaced rather than failing the page.
TEST(WebView, MarkupReplacesBytesThatBeginNoSequence) {
  platefin::workbench::PageView view;
  platefin::workbench::ControlView list;
  list.id = "List1(0)";
  list.shape = platefin::workbench::Shape::kBoundList;
  list.choices = {{"entry", platefin::Variant(std::string("bad \xff")), true}};
  view.controls.push_back(list);
  EXPECT_THAT(platefin::workbench::PageHtml(view),
              HasSubstr("<option value=\"&quot;bad \xef\xbf\xbd&quot;\" selected>entry</option>"));
  EXPECT_EQ(platefin::workbench::Escape("a\xf5\x80\x80z"),
            "a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdz");
  EXPECT_EQ(platefin::workbench::Escape("a\xff\x80\x80z"),
            "a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdz");
  EXPECT_EQ(platefin::workbench::Escape("\xe2\x82\xac"), "\xe2\x82\xac");
}

// Values are written straight as JSON too: as the library writes the case's form of them.
TEST(WebView, ValuesAreWrittenAsTheJsonLibraryWritesThem) {
  using platefin::Variant;
  const Variant values[] = {Variant(),
                            Variant(true),
                            Variant(false),
                            Variant(0),
                            Variant(-2147483647 - 1),
                            Variant(2147483647),
                            Variant(2.5),
                            Variant(3.0),
                            Variant(-0.0),
                            Variant(1e300),
                            Variant(std::numeric_limits<double>::quiet_NaN()),
                            Variant(std::string("say \"\\\n")),
                            Variant(std::string("bad \xff"))};
  for (const Variant& value : values) {
    std::string written;
    platefin::workbench::AppendValueJson(written, value);
    EXPECT_EQ(written, platefin::workbench::ValueJson(value).dump(
                           -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  }
}

// Places are drawn as pixels with at most one decimal, ".0" dropped; whole and tenth values take
// a short way, which must write what the general form writes.
TEST(WebView, PixelsAreWrittenAsTheGeneralFormWritesThem) {
  const auto general = [](double px) {
    char buffer[400];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, px, std::chars_format::fixed, 1);
    std::string text(buffer, written.ptr);
    if (text.size() > 2 && text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
  };
  std::vector<double> values = {0.0,   -0.0,   0.04,      -0.04,      0.05, -0.05, 0.25,  0.35,
                                12.25, -12.25, 999999.96, 1e6 + 0.25, 1e15, -1e15, 1e300, 3.0e-9};
  // Every place a page can have, in twips, as the views divide them.
  for (int twips = -3000; twips <= 40000; ++twips) {
    values.push_back(
        static_cast<double>(static_cast<float>(twips) / platefin::workbench::kTwipsPerPixel));
    values.push_back(static_cast<double>((static_cast<float>(twips) + 0.5F) /
                                         platefin::workbench::kTwipsPerPixel));
  }
  for (const double px : values) {
    EXPECT_EQ(platefin::workbench::PixelText(px), general(px)) << px;
  }
}

// Small answers on a kept-alive connection go out at once: the header and the body are written
// apart, and without TCP_NODELAY the body would wait for the client's delayed acknowledgement
// (about 40 ms each time).
TEST(WebView, SmallAnswersOnAKeptAliveConnectionDoNotWaitForAnAcknowledgement) {
  Running s;
  ASSERT_EQ(s.Open("frmPlaGeneral")->status, 200);
  httplib::Client c = s.Client();
  c.set_keep_alive(true);
  c.set_tcp_nodelay(true);
  std::vector<double> ms;
  for (int i = 0; i < 15; ++i) {
    const auto start = std::chrono::steady_clock::now();
    auto r = c.Get("/page/frmPlaGeneral/side");
    ASSERT_TRUE(r && r->status == 200);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  std::sort(ms.begin(), ms.end());
  EXPECT_LT(ms[ms.size() / 2], 30) << "median ms of a small answer";
}

// A hand-off puts the waiter and the module thread on one processor only while it lasts: after
// it each may run anywhere again, and work handed over without a waiter is not held to a
// processor either.
TEST(WebView, AHandOffKeepsNoThreadToOneProcessorAfterIt) {
  const auto processors = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(pthread_getaffinity_np(pthread_self(), sizeof set, &set), 0);
    return set;
  };
  platefin::workbench::ModuleThread module;
  // The module thread's processors, read by work posted with no waiter beside it.
  const auto posted = [&] {
    std::mutex m;
    std::condition_variable cv;
    std::optional<cpu_set_t> read;
    module.Post([&] {
      const cpu_set_t set = processors();
      std::lock_guard<std::mutex> lock(m);
      read = set;
      cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return read.has_value(); });
    return *read;
  };
  const cpu_set_t before = processors();
  const cpu_set_t module_before = posted();
  // Where the system lets no thread choose its processors, a hand-off goes the slower way and
  // there is nothing to see during it.
  const bool may_choose = [&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    const bool chose = pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
    pthread_setaffinity_np(pthread_self(), sizeof before, &before);
    return chose;
  }();
  for (int i = 0; i < 3; ++i) {
    const cpu_set_t during = module.Run(processors);
    if (may_choose && CPU_COUNT(&before) > 1) {
      EXPECT_EQ(CPU_COUNT(&during), 1) << "during a hand-off";
    }
    const cpu_set_t after = processors();
    EXPECT_TRUE(CPU_EQUAL(&before, &after)) << "the waiter keeps its processors";
    const cpu_set_t module_after = posted();
    EXPECT_TRUE(CPU_EQUAL(&module_before, &module_after)) << "the module thread afterwards";
  }
}

TEST(WebView, DeeplyNestedActionsAreRefusedBeforeAnythingCopiesThem) {
  Running s;
  for (const int levels : {200, 15000}) {
    const std::string value = std::string(static_cast<size_t>(levels), '[') +
                              std::string(static_cast<size_t>(levels), ']');
    json action = Enter("frmPlaGeneral", "QELEdit1(0)", "");
    action["token"] = s.token();
    action["value"] = "VALUE";
    std::string body = action.dump();
    body.replace(body.find("\"VALUE\""), 7, value);
    auto r = s.Client().Post("/action", body, "application/json");
    ASSERT_TRUE(r) << levels;
    EXPECT_EQ(r->status, 400) << levels;
    EXPECT_THAT(r->body, HasSubstr("levels")) << levels;
  }
  auto r = s.Client().Get("/");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(ScalarValue(s.CaseFile(), "Exch_NumParallel"), 1);
}

TEST(WebView, SlowClientsDoNotKeepANormalOneWaiting) {
  Running s;
  constexpr int kSlow = 64;
  std::vector<std::unique_ptr<Raw>> slow;
  for (int i = 0; i < kSlow; ++i) {
    slow.push_back(std::make_unique<Raw>(s.port()));
    ASSERT_TRUE(slow.back()->connected());
    slow.back()->Send("G");
  }
  std::atomic<bool> trickling{true};
  std::thread trickle([&] {
    const std::string head = "ET / HTTP/1.1\r\nX-Slow: ";
    for (size_t at = 0; trickling; ++at) {
      for (auto& c : slow) c->Send(std::string(1, at < head.size() ? head[at] : 'x'));
      for (int i = 0; i < 20 && trickling; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    auto r = s.Client().Get("/");
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_LT(took, std::chrono::seconds(1)) << round;
  }
  trickling = false;
  trickle.join();
}

// The index, every page and every tab read by GET: the case stays byte for byte what it was,
// and a page that is open keeps its tab.
TEST(WebView, NoGetChangesTheCase) {
  Running s;
  ASSERT_EQ(s.Open("frmAplComp2", 1)->status, 200);
  const std::string before = s.Client().Get("/case.json")->body;
  std::vector<std::string> targets = {"/", "/case.json", "/page/frmAplComp2/side"};
  for (const auto& entry : platefin::component::PageCatalogue()) {
    const bool per_stream = entry.kind == platefin::component::PageKind::kPerStream;
    for (int n = 1; n <= (per_stream ? 3 : 1); ++n) {
      const std::string name = std::string(entry.name) + (per_stream ? std::to_string(n) : "");
      targets.push_back("/page/" + name);
      for (int tab = 0; tab < 5; ++tab) {
        targets.push_back("/page/" + name + "?tab=" + std::to_string(tab));
        targets.push_back("/page/" + name + "/svg?tab=" + std::to_string(tab));
      }
    }
  }
  for (int round = 0; round < 2; ++round) {
    for (const auto& target : targets) {
      auto r = s.Client().Get(target);
      ASSERT_TRUE(r) << target;
      EXPECT_NE(r->status, 500) << target;
    }
  }
  EXPECT_EQ(s.Client().Get("/case.json")->body, before);
  // The page left open is as it was: on its tab, and still the only one open.
  auto shown = s.Client().Get("/page/frmAplComp2");
  ASSERT_TRUE(shown && shown->status == 200);
  int current = -1;
  Tabs(shown->body, &current);
  EXPECT_EQ(current, 1);
  EXPECT_THAT(s.Client().Get("/page/frmAplComp3")->body, HasSubstr("data-open=\"1\""));
  EXPECT_EQ(s.Client().Get("/page/frmAplComp3/svg")->status, 409);
}

TEST(WebView, TextThatIsNotUtf8IsReplacedInTheDownloadAndSaidSo) {
  Running s;
  s.server().EditCase([](platefin::memory::MemoryHost& host) {
    host.FindScalar("Exch_NumParallel")->set_value(platefin::Variant(std::string("ab\xC3(\xFF")));
  });
  auto r = s.Client().Get("/case.json");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body.substr(0, 300);
  const json file = json::parse(r->body);
  EXPECT_EQ(ScalarValue(file, "Exch_NumParallel"), "ab\xEF\xBF\xBD(\xEF\xBF\xBD");
  EXPECT_THAT(file["description"].get<std::string>(), HasSubstr("not valid UTF-8 was replaced"));
}

// A second server on a port that one already holds refuses to start, naming the port.
TEST(WebView, ASecondServeOnAPortInUseExitsWithTwo) {
  Running first;
  const std::string port = std::to_string(first.port());
  const std::string command = "timeout 20 " + std::string(PLATEFIN_WORKBENCH) + " serve --port " +
                              port + " 2>&1 </dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string said;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) said.append(buffer, n);
  const int status = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status << ": " << said;
  EXPECT_THAT(said, HasSubstr("port " + port));
  EXPECT_THAT(said, HasSubstr("in use"));
  // The first still answers every request.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(first.Client().Get("/")->status, 200);
}

// The program itself: `serve --port 0` prints its address and answers there.
TEST(WebView, ServePrintsItsAddressAndStopsOnSigterm) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::execl(PLATEFIN_WORKBENCH, PLATEFIN_WORKBENCH, "serve", "--port", "0",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string line;
  char c = 0;
  while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(out[0]);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(line, m, std::regex("http://127\\.0\\.0\\.1:([0-9]+)/"))) << line;
  httplib::Client client("127.0.0.1", std::stoi(m[1]));
  auto r = client.Get("/");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  ::kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

std::string Output(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// `render` writes a well-formed SVG of the page as `show` opens it: the same tab, and one text
// of its own per visible control.
TEST(WebView, RenderWritesOneTextPerVisibleControl) {
  // The component page is stored on its last tab but opens on its components.
  const char* const pages[] = {"frmPlaGeneral", "frmAplComp1", "frmAplPhysProp2 --tab 1",
                               "frmPlaOutWallHeat --tab 3"};
  for (const std::string page : pages) {
    const fs::path svg = TempDir() / "page.svg";
    const std::string render =
        std::string(PLATEFIN_WORKBENCH) + " render " + page + " --svg " + svg.string();
    ASSERT_EQ(std::system(render.c_str()), 0) << page;
    // `show` prints the tab strip with the shown tab in brackets, then one line per visible
    // control, each starting with its place.
    const std::string shown = Output(std::string(PLATEFIN_WORKBENCH) + " show " + page);
    std::smatch current;
    ASSERT_TRUE(std::regex_search(shown, current, std::regex("\\[([0-9]+) "))) << page;
    const std::regex place("\n  [0-9]+,[0-9]+ ");
    const auto controls = static_cast<size_t>(std::distance(
        std::sregex_iterator(shown.begin(), shown.end(), place), std::sregex_iterator()));
    ASSERT_GT(controls, 0U) << page;
    // The XML parser of the Python standard library says whether the file is well formed.
    const std::string check =
        "python3 -c \"import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
        "n = '{http://www.w3.org/2000/svg}'; "
        "print(sum(1 for t in r.iter(n + 'text') if t.get('class') == 'ctl-text'), "
        "sum(1 for g in r.iter(n + 'g') if g.get('class') == 'control'), "
        "[t.get('data-tab') for t in r.iter(n + 'g') if t.get('class') == 'tab current'][0])\" " +
        svg.string();
    std::istringstream parsed(Output(check));
    size_t texts = 0;
    size_t groups = 0;
    std::string tab;
    ASSERT_TRUE(parsed >> texts >> groups >> tab) << page << ": " << parsed.str();
    EXPECT_EQ(texts, controls) << page;
    EXPECT_EQ(groups, controls) << page;
    EXPECT_EQ(tab, current[1].str()) << page;
  }
  // A picture of a page that does not exist, or of a tab the page lacks, is refused.
  for (const char* bad : {"frmNoSuchPage", "frmPlaGeneral --tab 3"}) {
    const std::string render = std::string(PLATEFIN_WORKBENCH) + " render " + bad + " --svg " +
                               (TempDir() / "bad.svg").string() + " 2>/dev/null";
    EXPECT_NE(std::system(render.c_str()), 0) << bad;
  }
}

// Opening another case from the browser and going back to the one the server started with.
httplib::Result PostCase(const Running& s, json action,
                         const std::string& type = "application/json") {
  if (!action.contains("token")) action["token"] = s.token();
  return s.Client().Post("/case", action.dump(), type.c_str());
}

json OpenCaseText(const std::string& text, const std::string& name = "trial.json") {
  return {{"do", "open"}, {"text", text}, {"name", name}};
}

TEST(WebView, OpeningACaseReplacesTheCaseAndClosesItsPages) {
  Running s;
  ASSERT_EQ(s.Act(Enter("frmPlaGeneral", "QELEdit1(0)", "9"))->status, 200);
  ASSERT_EQ(ScalarValue(s.CaseFile(), "Exch_NumParallel"), 9);
  ASSERT_THAT(s.Client().Get("/")->body, HasSubstr("3 streams"));

  auto r = PostCase(s, OpenCaseText(R"({"streams": 2, "description": "Two-stream trial"})"));
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
  EXPECT_EQ(json::parse(r->body)["streams"], 2);
  const std::string index = s.Client().Get("/")->body;
  EXPECT_THAT(index, HasSubstr("2 streams"));
  EXPECT_THAT(index, HasSubstr("Two-stream trial"));
  EXPECT_THAT(index, Not(HasSubstr("class=\"state open\"")));  // the old case's pages are closed
  const json saved = s.CaseFile();
  EXPECT_EQ(saved["streams"], 2);
  EXPECT_FALSE(saved.contains("scalars") && saved["scalars"].contains("Exch_NumParallel"));
  // The pages of the new case open, and the third stream is gone with the old case.
  EXPECT_EQ(s.Client().Get("/page/frmAplComp2")->status, 200);
  EXPECT_EQ(s.Client().Get("/page/frmAplComp3")->status, 404);
}

TEST(WebView, ARefusedCaseIsShownInWordsAndTheOpenCaseStays) {
  Running s;
  ASSERT_EQ(s.Act(Enter("frmPlaGeneral", "QELEdit1(0)", "9"))->status, 200);
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } rows[] = {
      {"not JSON", "{\"streams\": 2", "trial.json"},
      {"a wrong type", R"({"streams": "two"})", "expected a whole number"},
      {"not an object", "[1, 2]", "trial.json"},
  };
  for (const auto& row : rows) {
    auto r = PostCase(s, OpenCaseText(row.text));
    ASSERT_TRUE(r) << row.what;
    EXPECT_EQ(r->status, 400) << row.what;
    EXPECT_THAT(r->body, HasSubstr("The case was not opened")) << row.what;
    EXPECT_THAT(r->body, HasSubstr(row.message)) << row.what;
  }
  // An open without a text, and actions that do not pass the checks of every action.
  EXPECT_EQ(PostCase(s, {{"do", "open"}})->status, 400);
  EXPECT_EQ(PostCase(s, {{"do", "load"}, {"text", "{}"}})->status, 400);
  EXPECT_EQ(PostCase(s, {{"do", "reset"}, {"token", "0000"}})->status, 403);
  EXPECT_EQ(PostCase(s, OpenCaseText("{}"), "text/plain")->status, 415);
  EXPECT_EQ(s.Client().Get("/case")->status, 404);
  // Nothing of that reached the case: it is the one that was open, with its entry.
  EXPECT_THAT(s.Client().Get("/")->body, HasSubstr("3 streams"));
  EXPECT_EQ(ScalarValue(s.CaseFile(), "Exch_NumParallel"), 9);
}

TEST(WebView, ResetReadsTheStartedCaseAgain) {
  // The bundled case.
  {
    Running s;
    ASSERT_EQ(s.Act(Enter("frmPlaGeneral", "QELEdit1(0)", "9"))->status, 200);
    ASSERT_EQ(PostCase(s, OpenCaseText(R"({"streams": 1})"))->status, 200);
    auto r = PostCase(s, {{"do", "reset"}});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(json::parse(r->body)["streams"], 3);
    EXPECT_THAT(s.Client().Get("/")->body, HasSubstr("Reset to the bundled case"));
    EXPECT_EQ(ScalarValue(s.CaseFile(), "Exch_NumParallel"), 1);  // the entry went with it
  }
  // A case file given at the start is read again from its file.
  const fs::path file = WriteFile("started.json", R"({"streams": 4})");
  Running s(CaseChoice{file.string()});
  ASSERT_EQ(PostCase(s, OpenCaseText(R"({"streams": 1})"))->status, 200);
  EXPECT_THAT(s.Client().Get("/")->body, HasSubstr("1 stream<"));
  EXPECT_THAT(s.Client().Get("/")->body, HasSubstr("Reset to started.json"));
  ASSERT_EQ(PostCase(s, {{"do", "reset"}})->status, 200);
  EXPECT_THAT(s.Client().Get("/")->body, HasSubstr("4 streams"));
  // A started file that became unreadable is refused, and the case that is open stays.
  ASSERT_EQ(PostCase(s, OpenCaseText(R"({"streams": 2})"))->status, 200);
  WriteFile("started.json", "{");
  auto r = PostCase(s, {{"do", "reset"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 400);
  EXPECT_THAT(r->body, HasSubstr("started.json"));
  EXPECT_THAT(s.Client().Get("/")->body, HasSubstr("2 streams"));
}

}  // namespace

#endif  // PLATEFIN_WORKBENCH
