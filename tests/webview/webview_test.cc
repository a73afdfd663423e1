// The web view over HTTP: a server on a free port of 127.0.0.1, driven like a browser (and
// like a hostile page) would drive it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "platefin/component/page_catalogue.h"
#include "tools/workbench/web_server.h"

#ifdef PLATEFIN_WORKBENCH

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platefin::workbench::CaseChoice;
using platefin::workbench::WebServer;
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
      "class=\"tab( current)?\" data-act=\"clickTab\" [^>]*data-value=\"([0-9]+)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), tab); it != std::sregex_iterator();
       ++it) {
    out.push_back(std::stoi((*it)[2]));
    if ((*it)[1].matched) *current = out.back();
  }
  return out;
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
      auto page = s.Client().Get(target);
      ASSERT_TRUE(page) << target;
      ASSERT_EQ(page->status, 200) << target << ": " << page->body.substr(0, 400);
      int current = -1;
      const std::vector<int> tabs = Tabs(page->body, &current);
      ASSERT_FALSE(tabs.empty()) << target;
      // The component page is stored on its last tab; it opens on its components, as in `show`.
      if (name == "frmAplComp") {
        EXPECT_EQ(current, 0) << target;
      }
      // Every visible tab draws, in HTML and in SVG, with nothing the case lacks.
      for (int tab : tabs) {
        const std::string at = target + "?tab=" + std::to_string(tab);
        auto shown = s.Client().Get(at);
        ASSERT_TRUE(shown) << at;
        EXPECT_EQ(shown->status, 200) << at;
        EXPECT_THAT(shown->body, HasSubstr("class=\"surface\"")) << at;
        EXPECT_THAT(shown->body, Not(HasSubstr("not in the case"))) << at;
        EXPECT_THAT(shown->body, Not(HasSubstr("cannot be shown"))) << at;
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

  // Answers for what comes next are queued and shown; they run nothing on the page.
  r = s.Act({{"page", "frmPlaGeneral"},
             {"do", "answer"},
             {"msgbox", {"Cancel"}},
             {"file", {"C:\\Cases\\x.tlpdf"}}});
  ASSERT_TRUE(r && r->status == 200);
  const std::string side = json::parse(r->body)["side"];
  EXPECT_THAT(side, HasSubstr("Cancel, then OK"));
  EXPECT_THAT(side, HasSubstr("x.tlpdf, then cancelled"));
  EXPECT_EQ(json::parse(r->body)["trace"], json::array());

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

// A message box the module shows appears with the answer it got; the answer decides.
TEST(WebView, MessageBoxesShowWithTheAnswerQueuedForThem) {
  Running s;
  const auto databank = [&] { return s.CaseFile()["input_variables"]["DBToBeUsed"]["values"][0]; };
  ASSERT_EQ(databank(), 1);
  const json pick = {{"page", "frmAplComp1"},
                     {"do", "user"},
                     {"control", "cmbDBToBeUsed"},
                     {"action", "select"},
                     {"value", 2}};
  struct Row {
    const char* answer;
    int kept;
  };
  for (const Row& row : {Row{"Cancel", 1}, Row{"OK", 2}}) {
    auto r = s.Act({{"page", "frmAplComp1"}, {"do", "answer"}, {"msgbox", {row.answer}}});
    ASSERT_TRUE(r && r->status == 200) << row.answer;
    r = s.Act(pick);
    ASSERT_TRUE(r && r->status == 200) << row.answer;
    const json answer = json::parse(r->body);
    ASSERT_EQ(answer["boxes"].size(), 1U) << answer.dump();
    EXPECT_THAT(answer["boxes"][0].get<std::string>(),
                HasSubstr(std::string("[OK, Cancel] answered ") + row.answer));
    EXPECT_THAT(answer["side"].get<std::string>(),
                HasSubstr(std::string("answered ") + row.answer));
    // The queued answer is used up: the next box gets OK.
    EXPECT_THAT(answer["side"].get<std::string>(), HasSubstr("id=\"queued-msgbox\">OK<"));
    EXPECT_EQ(databank(), row.kept) << row.answer;
  }
  // Beside another page, the panel says which page those actions were on.
  auto other = s.Client().Get("/page/frmPlaGeneral");
  ASSERT_TRUE(other && other->status == 200);
  EXPECT_THAT(other->body, HasSubstr("<span class=\"on\">on frmAplComp1</span>"));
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
  // A tab in the address is clicked before the page is drawn, in HTML and in SVG.
  for (const Row& row : rows) {
    for (const std::string suffix : {"?tab=", "/svg?tab="}) {
      auto r = s.Client().Get("/page/" + row.page + suffix + std::to_string(row.tab));
      ASSERT_TRUE(r && r->status == 200) << row.page << suffix;
      const std::vector<int> series = SeriesPoints(r->body);
      ASSERT_GE(series.size(), 2U) << row.page << suffix;
      for (int n : series) EXPECT_EQ(n, row.points) << row.page << suffix;
    }
  }
  EXPECT_EQ(s.Client().Get("/page/frmPlaOutWallHeat?tab=4")->status, 400);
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
    ASSERT_EQ(s.Client().Get("/page/" + row.page + "?tab=0")->status, 200);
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

TEST(WebView, TextFromTheCaseIsEscapedInHtmlAndSvg) {
  const fs::path file = WriteFile("script.json", R"({"streams": 1, "scalars": {
      "Exch_NumParallel": {"value": "<b>1</b>", "caption": "<script>alert(1)</script>"}}})");
  Running s(CaseChoice{file.string()});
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
  r = bare.Client().Get("/page/frmPlaOutWallHeat");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 500);
  EXPECT_THAT(r->body, HasSubstr("LoadForm"));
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
  ASSERT_EQ(s.Client().Get("/page/frmPlaGeneral")->status, 200);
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

}  // namespace

#endif  // PLATEFIN_WORKBENCH
