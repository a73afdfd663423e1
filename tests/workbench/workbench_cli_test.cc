// Runs platefin-workbench as a process, the way a newcomer or an outside tool does, on small
// cases and scenarios written for each row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platefin/component/page_catalogue.h"
#include "tools/workbench/page_titles.h"

// Built only with the workbench (PLATEFIN_BUILD_WORKBENCH), which defines PLATEFIN_WORKBENCH.
#ifdef PLATEFIN_WORKBENCH

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// What one run of the workbench left behind: its exit status and the full text of its two output
// streams, kept apart so that a test can demand that one of them is empty.
struct Result {
  // -1 stands for "did not exit normally". The rows expect 0, 1 or 2, so it can't be mistaken for
  // an expected status.
  int status = -1;
  std::string out;
  std::string err;
};

// Returns the whole file as it stands on disk, with no newline translation. A file that cannot be
// opened gives an empty string rather than an error, so callers notice a missing file only through
// what they then expect of the text.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Files a row refers to as {dir}/NAME; written fresh for every row.
const std::map<std::string, std::string>& Files() {
  // Built on the first call and never destroyed, so no destructor runs at exit. The raw strings
  // use the delimiter j because the JSON itself contains the sequence )" (as in "QELEdit1(0)"),
  // which would end a plain raw string early. Some entries are malformed on purpose, and the rows
  // that use them check the reported position, so reformatting such a text changes the expected
  // line and column.
  static const auto* const kFiles = new std::map<std::string, std::string>{
      {"small.json",
       R"j({"streams": 1, "scalars": {"Exch_NumParallel": {"value": 3, "caption": "Parallel"},
           "Exch_CoreLength": {"value": 2.5, "caption": "Core length", "unit": "m"}}})j"},
      {"broken_case.json", R"j({"streams": 2,
  "scalars": {"A": 1,}})j"},
      {"wrong_type.json", R"j({"streams": "three"})j"},
      {"protocol.json", R"j({"case": "small.json", "steps": [
         {"do": "LoadForm", "page": "frmPlaGeneral", "as": "g", "hwnd": 200},
         {"do": "call", "target": "g", "member": "Resize", "args": [12000, 9000]},
         {"do": "call", "target": "g", "member": "CloseForm"}]})j"},
      {"steps.json", R"j({"case": {"streams": 1, "scalars": {"Exch_NumParallel": 3}}, "steps": [
         {"do": "LoadForm", "page": "frmPlaGeneral", "as": "g"},
         {"do": "call", "target": "g", "member": "OrgHeight"},
         {"do": "call", "target": "g", "member": "Control"},
         {"do": "user", "target": "g", "control": "QELEdit1(0)", "action": "enter", "value": 4},
         {"do": "set", "variable": "Layer_NumLayers", "index": [2], "value": 7},
         {"do": "user", "target": "g", "control": "tabPlaGeneral", "action": "clickTab",
          "value": 1},
         {"do": "dump", "target": "g"},
         {"do": "call", "target": "g", "member": "NextSet", "args": [1]},
         {"do": "user", "target": "g", "control": "NoSuchControl", "action": "click"},
         {"do": "remove", "scalar": "Missing"},
         {"do": "call", "target": "g", "member": "CloseForm"},
         {"do": "call", "target": "g", "member": "OrgWidth"},
         {"do": "LoadForm", "page": "frmNoSuchPage", "as": "x"},
         {"do": "call", "target": "x", "member": "OrgWidth"}]})j"},
      {"answers.json", R"j({"case": {"streams": 1}, "steps": [
         {"do": "answer", "msgbox": ["Cancel", "OK"], "file": ["a.tlrbkp"]},
         {"do": "set", "scalar": "Fresh", "value": "text"},
         {"do": "call", "target": "component", "member": "CCCheck"},
         {"do": "call", "target": "component", "member": "mApp"},
         {"do": "call", "target": "component", "member": "Nothing"}]})j"},
      {"broken_scenario.json", R"j({"steps": [ {"do": "LoadForm", "page": "frmPlaGeneral"} )j"},
      {"unknown_step.json", R"j({"steps": [{"do": "LoadForm", "page": "frmPlaGeneral"},
                                          {"do": "teleport"}]})j"},
      {"bad_answer.json", R"j({"steps": [{"do": "answer", "msgbox": ["Maybe"]}]})j"},
      {"bad_inline_case.json", R"j({"case": {"streams": -1}, "steps": []})j"},
      {"missing_case.json", R"j({"case": "nowhere.json", "steps": []})j"},
      {"no_steps.json", R"j({"case": "sample"})j"},
      {"physprop.json", R"j({"case": "sample", "steps": [
         {"do": "LoadForm", "page": "frmAplPhysProp2", "as": "p", "hwnd": 200},
         {"do": "user", "target": "p", "control": "PropertyControl1",
          "action": "generateRequested"},
         {"do": "call", "target": "p", "member": "CloseForm"}]})j"},
  };
  return *kFiles;
}

// Gives each test its own folder with the input files, and runs the program through the shell with
// both output streams captured there. SetUp and TearDown run once per TEST_F, so the rows of the
// command table share one folder, and a row that writes a file leaves it for the rows after it.
class WorkbenchProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart, and the test name keeps
    // the tests of one process apart. Without both, one test's TearDown could delete files another
    // is still reading.
    dir_ = fs::temp_directory_path() /
           ("platefin_workbench_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Must come before the writes, because an ofstream does not create missing folders; its open
    // would just fail and leave no file.
    fs::create_directories(dir_);
    // The stream is a temporary that is flushed and closed at the end of the statement, so the
    // files are complete before a test starts the program.
    for (const auto& [name, text] : Files()) std::ofstream(dir_ / name) << text;
  }
  // Runs after a failed ASSERT too, so captured output and written reports go with the folder. To
  // look at them after a failure, this line has to be disabled.
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the workbench with `args`, where {dir} stands for the folder of the row's files.
  Result Run(std::string args) {
    // Replaces one {dir} per pass and searches again from the start, so arguments with two of them
    // work, as in "--case {dir}/broken_case.json report --html {dir}/report.html". The loop ends
    // because the inserted path does not itself contain {dir}.
    for (size_t at; (at = args.find("{dir}")) != std::string::npos;) {
      args.replace(at, 5, dir_.string());
    }
    // The redirections truncate these two files on each run, so a result never holds text of the
    // run before it. Input files must not use these names.
    const fs::path out = dir_ / "stdout.txt";
    const fs::path err = dir_ / "stderr.txt";
    // The program and the two capture files are quoted against spaces in their paths. The
    // arguments are deliberately left bare so that the shell splits them into words, so shell
    // characters in a row take effect too. Standard input is empty, so a command that tried to
    // read it would meet the end of file instead of hanging the test.
    const std::string command = std::string("'") + PLATEFIN_WORKBENCH + "' " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "' </dev/null";
    // Blocks until the program has ended, which is why the captured files can be read right after
    // it. The value is a wait status, not the exit code.
    const int raw = std::system(command.c_str());  // NOLINT(cert-env33-c)
    Result r;
    // On Linux an exit with 2 arrives as 512 (2 shifted left by 8 bits), and WEXITSTATUS turns it
    // back into 2. The macro is meaningful only when WIFEXITED holds, hence the test before it.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Read(out);
    r.err = Read(err);
    return r;
  }

  fs::path dir_;
};

// One command line and what it must give. A row with text in err is held to an empty standard
// output, so such a row leaves out empty; a command that reports its failure on standard output,
// like showing frmPlaOutRecap on small.json, has err "" and a non-zero status.
struct Row {
  // Appended to the program's path as shell text, with {dir} filled in by Run.
  const char* args;
  int status;
  std::vector<std::string> out;  // fragments of standard output, in any order
  std::string err;               // a fragment of standard error; "" = nothing on it
};

// clang-format off
const Row kRows[] = {
  // Listing and inspecting pages.
  {"pages", 0, {" 1  frmPlaDescr ", " 4  frmPlaGeneral                 input       built",
                "16  frmAplComp                    per-stream", "33  frmPlaOutDiagnostics"}, ""},
  {"layout frmPlaGeneral --json", 0, {R"("page": "frmPlaGeneral")", R"("name": "tabPlaGeneral")",
                                      R"("tabs": [)", R"("variable": "Exch_NumParallel")",
                                      R"("index": null)", R"("frame": null)"}, ""},
  {"show frmPlaGeneral", 0, {"frmPlaGeneral  (7815 x 6855 twips)", "[0 Tab 0]",
                             "Core length: 4.8 m", "Metal: Aluminium 3003"}, ""},
  {"--case {dir}/small.json show frmPlaGeneral", 0, {"Parallel: 3", "Core length: 2.5 m"}, ""},
  {"show frmPlaGeneral --tab 1 --size 12000x9000", 0,
   {"(12000 x 9000 twips)", "[1 Tab 1]", "ABACABABACAB", "Number of layers"}, ""},
  {"show frmPlaGeneral --size 10x10", 0, {"(7815 x 6855 twips)"}, ""},
  {"show frmPlaOutThermalPerformance --tab 4", 0,
   {"[4 Fin Performance]", "[Fin 1 v]  entries: Fin 1, Fin 2, Fin 3, Fin 4", "Fin code: HS-1808"},
   ""},
  {"show frmPlaOutWarnings", 0, {"Simulation of case A converged"}, ""},
  {"pages", 0, {"15  frmAplPhysProp                per-stream  built"}, ""},
  {"layout frmAplPhysProp3 --json", 0,
   {R"("name": "tabAplPhysProp")", R"("width": 7455)", R"("height": 5895)",
    R"("VLE Curve Compositions")",
    R"("binding": "Temperature,Comp01LiqMoleFrc,Comp01VapMoleFrc,Comp02LiqMoleFrc,)"}, ""},
  {"show frmAplPhysProp3", 0,
   {"frmAplPhysProp3  (7455 x 5895 twips)", "[0 Property Curves]", "Temperature (°C)",
    "-44", "Specific enthalpy (kJ/kg)"}, ""},
  {"show frmAplPhysProp --stream 2 --tab 1", 0, {"[1 VLE Curve Compositions]", "METH"}, ""},
  // The compositions stand beside their own stream's temperatures (stream 3 starts at -44 °C;
  // stream 1, whose page is selected last in the case, at 35 °C).
  {"show frmAplPhysProp --stream 3 --tab 1", 0, {"1 |              -44 |    0.95"}, ""},
  {"layout frmAplComp2 --json", 0,
   {R"("name": "tabAplComp")", R"("currentTab": 5)", R"("Advanced Options")",
    R"("name": "grdbCalorixCompSymb")"}, ""},
  // Each stream of the sample opens on its components, in the grid of its databank.
  {"show frmAplComp1", 0, {"[0 Composition]", "grdbKelmCompSymb", "CARBON DIOXIDE"}, ""},
  {"show frmAplComp2", 0, {"grdbTolvaCompSymb", "Nitrogen", "NITR"}, ""},
  {"show frmAplComp3", 0, {"grdbCalorixCompSymb", "Isobutane"}, ""},
  {"show frmAplComp2 --tab 1", 0, {"[1 Property Method]", "cbPropMethod"}, ""},
  {"run " PLATEFIN_SOURCE_DIR "/tools/workbench/scenarios/component_databank.json", 0,
   {"Platform.MsgBox(\"Simulator databanks cannot be used in this program.\", OK) -> OK\n",
    "Control(frmAplPhysProp.PropertyControl1).ClearProperties(true, <HostApp>)\n",
    "Variable(Comp50Liq2MoleFrc).ClearPage(1, 0)\n"}, ""},
  // The package file, component lists and property methods, one user action after another.
  {"run " PLATEFIN_SOURCE_DIR "/tools/workbench/scenarios/component_lists.json", 0,
   {"Platform.MsgBox(\"The component ETHA has already been specified\", OKCancel, Information, "
    "\"Tolva Properties\", SystemModal) -> OK\n",
    "Variable(TolvaDBComposition).DeleteRow(2)\n",
    "UIServices.LoadProblemFile(<HostApp>, \"C:\\\\CASES\\\\E-101\\\\GAS_PLANT.TLPDF\", 2)\n",
    "KelmComponentSearch(1).Attach(<HostApp>, false)\n",
    "Control(frmAplComp.grdbKelmCompSymb).InsertRow()\n",
    "Control(frmAplPhysProp.PropertyControl1).ClearProperties(<HostApp>)\n",
    "Control(frmAplComp.QELPropModel1).SetPhase(\"Liquid\")\n"}, ""},
  {"show frmPlaGeneral --case {dir}/small.json", 0, {"Parallel: 3"}, ""},
  // A page that fails while it attaches to a case lacking its data: no page, status 1.
  {"--case {dir}/small.json show frmPlaOutRecap", 1,
   {"!! LoadForm frmPlaOutRecap: NotFound: the host has no input variable RecapVariables\n"}, ""},
  // The data contract of a page.
  {"contract frmAplComp1", 0,
   {"# frmAplComp1: data contract", "| DBToBeUsed | InputVariables | 3 x 1 x 1 |",
    "`LoadForm frmAplComp1: NotFound: the host has no input variable \"DBToBeUsed\"`",
    "| EqNRTL01 | InputVariables | 10 x 3 x 1 | - | read | bound only | grdbNRTL |"}, ""},
  {"contract frmAplComp --stream 2 --json", 0,
   {R"("page": "frmAplComp2")", R"("streamAxis": "column")", R"("attach": "needed")"}, ""},
  {"contract", 2, {}, "contract needs a PAGE (or --all)"},
  {"contract frmPlaGeneral --all", 2, {}, "contract --all takes no PAGE"},
  {"contract frmNoSuchPage", 2, {}, "unknown page \"frmNoSuchPage\""},
  // The conformance kit on the stand-in.
  {"conform --page frmPlaDescr --page frmPlaOutWarnings", 0,
   {"The stand-in host on examples/cases/sample.json (bundled)",
    "  ok    frmPlaDescr        survives each failing call",
    "  ok    host               names match regardless of letter case",
    "  ok    component          the number of streams changes up by one and back",
    "PASS: 0 of "}, ""},
  {"--case {dir}/small.json conform --page frmPlaOutRecap --no-faults", 1,
   {"  FAIL  frmPlaOutRecap", "opens: NotFound: the host has no input variable RecapVariables"},
   ""},
  {"--case {dir}/absent.json conform", 2, {}, "absent.json: cannot be opened"},
  // Scenarios.
  {"run {dir}/protocol.json", 0,
   {"Platform.SetMousePointer(11)\n"
    "Control(frmPlaGeneral.QELBinding1).Attach(<HostApp>)\n"
    "Control(frmPlaGeneral.frmPlaGeneral).SetVisible(false)\n"
    "Host.UIServices() -> <UIServices>\n"
    "Control(frmPlaGeneral.tabPlaGeneral).hWnd() -> 4097\n"
    "UIServices.ReparentWindow(4097, 200)\n"
    "Control(frmPlaGeneral.tabPlaGeneral).Height() -> 6855\n"
    "Control(frmPlaGeneral.tabPlaGeneral).Width() -> 7815\n"
    "Platform.SetMousePointer(0)\n"
    "=> <Page frmPlaGeneral>\n"
    "Control(frmPlaGeneral.tabPlaGeneral).Move(0, 0, 12000, 9000)\n"
    "Control(frmPlaGeneral.QELSpread1(0)).FitToPage(12000, 9000)\n"
    "Host.UIServices() -> <UIServices>\n"
    "Control(frmPlaGeneral.tabPlaGeneral).hWnd() -> 4097\n"
    "Control(frmPlaGeneral.frmPlaGeneral).hWnd() -> 4096\n"
    "UIServices.ReparentWindow(4097, 4096)\n"
    "Control(frmPlaGeneral.QELBinding1).Detach()\n"}, ""},
  {"run {dir}/steps.json", 0,
   {"=> 6855\n", "=> <Control frmPlaGeneral.tabPlaGeneral>\n",
    "Scalar(Exch_NumParallel).SetValue(\"\", 4)\n",
    "Control(frmPlaGeneral.tabPlaGeneral).SetTab(1)\n",
    R"("currentTab":1,"tabVisible":[true,true,true])",
    "!! MemberNotFound: page frmPlaGeneral has no member NextSet\n",
    "!! NotFound: page frmPlaGeneral has no control NoSuchControl\n",
    "!! NotFound: the case has no scalar Missing\n",
    "!! PageClosed: page frmPlaGeneral has been closed",
    "=> Empty\n!! LoadForm frmNoSuchPage: NotFound: \"frmNoSuchPage\" is not a page of the module\n",
    "!! NotFound: no page was loaded as \"x\"\n"}, ""},
  {"run {dir}/answers.json", 0, {"=> <HostApp>\n",
                                 "!! MemberNotFound: the component has no member Nothing\n"}, ""},
  {"run " PLATEFIN_SOURCE_DIR "/tools/workbench/scenarios/open_resize_close.json", 0,
   {"=> <Page frmPlaGeneral>\n", "=> 7815\n", "Scalar(Exch_NumParallel).SetValue(\"\", 2)\n",
    "Control(frmPlaGeneral.QELBinding1).Detach()\n"}, ""},
  {"run {dir}/physprop.json", 0,
   {"Host.SendCommand(\"IgnoreIsDirty\")\n", "=> <Page frmAplPhysProp2>\n",
    "Navigator.SetTabStatus(\"frmAplPhysProp2\", \"tabAplPhysProp\", 0, true)\n"}, ""},
  {"run {dir}/no_steps.json", 2, {}, "at /: missing \"steps\""},
  // Errors: one line on standard error naming what and where, exit status 2, no output.
  {"show frmNoSuchPage", 2, {}, "unknown page \"frmNoSuchPage\""},
  {"layout frmplageneral --json", 2, {}, "unknown page \"frmplageneral\""},
  {"show frmPlaGeneral --frobnicate", 2, {}, "--frobnicate"},
  {"show", 2, {}, "PAGE is required"},
  {"jump", 2, {}, "jump"},
  {"show frmPlaGeneral --tab 3", 2, {}, "--tab 3: page frmPlaGeneral has tabs 0 to 2"},
  {"show frmPlaGeneral --size wide", 2, {}, "--size \"wide\": expected WIDTHxHEIGHT"},
  {"show frmPlaGeneral --stream 2", 2, {}, "--stream applies to the per-stream pages only"},
  {"layout frmAplComp21", 2, {}, "stream 21 of page frmAplComp21 is outside 1 to 20"},
  {"layout frmAplComp2 --stream 3", 2, {}, "names stream 2 but --stream gives 3"},
  {"--case {dir}/broken_case.json show frmPlaGeneral", 2, {}, "broken_case.json: line 2"},
  {"--case {dir}/broken_case.json pages", 2, {}, "broken_case.json: line 2"},
  {"layout frmPlaGeneral --case {dir}/broken_case.json --json", 2, {}, "broken_case.json: line 2"},
  {"--case {dir}/wrong_type.json show frmPlaGeneral", 2, {},
   "wrong_type.json: at /streams: expected a whole number"},
  {"--case {dir}/absent.json show frmPlaGeneral", 2, {}, "absent.json: cannot be opened"},
  {"run {dir}/absent.json", 2, {}, "scenario {dir}/absent.json: cannot be opened"},
  {"run {dir}/broken_scenario.json", 2, {}, "broken_scenario.json: line 1, column 57: broken JSON"},
  {"run {dir}/unknown_step.json", 2, {}, "at /steps/1/do: unknown step \"teleport\""},
  {"run {dir}/bad_answer.json", 2, {}, "at /steps/0/msgbox: answers are \"OK\" or \"Cancel\""},
  {"run {dir}/bad_inline_case.json", 2, {}, "at /case: at /streams"},
  {"run {dir}/missing_case.json", 2, {}, "nowhere.json: cannot be opened"},
  {"report", 2, {}, "--html is required"},
  {"--case {dir}/broken_case.json report --html {dir}/report.html", 2, {},
   "broken_case.json: line 2"},
  {"report --html {dir}/no/such/folder/report.html", 2, {}, "report.html: cannot be written"},
};
// clang-format on

TEST_F(WorkbenchProcess, CommandsGiveTheirOutputAndStatus) {
  // The checks inside are EXPECT, not ASSERT, so a failing row does not hide the rows after it;
  // the trace names the row's arguments in each failure message.
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.args);
    const Result r = Run(row.args);
    EXPECT_EQ(r.status, row.status) << r.err;
    for (const std::string& fragment : row.out) EXPECT_THAT(r.out, HasSubstr(fragment));
    // Needs its own branch: an empty string is a substring of everything, so HasSubstr("") would
    // pass whatever the program had written to standard error.
    if (row.err.empty()) {
      EXPECT_THAT(r.err, IsEmpty());
    } else {
      // A copy, since the table is const. Only the first {dir} is replaced here, unlike in Run, so
      // an expected message may name the folder once, as "scenario {dir}/absent.json: cannot be
      // opened" does.
      std::string expected = row.err;
      if (auto at = expected.find("{dir}"); at != std::string::npos) {
        expected.replace(at, 5, dir_.string());
      }
      EXPECT_THAT(r.err, HasSubstr(expected));
      // One line, and nothing half-done on standard output.
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_THAT(r.out, IsEmpty());
    }
  }
}

// The command table already looks for this scenario's trace as one fragment, but a fragment match
// allows extra lines around it. This test closes that gap by judging each line and counting them.
TEST_F(WorkbenchProcess, RunPrintsOnlyTheTraceOfTheProtocol) {
  // Every line is a boundary call or a result: nothing else is mixed into what tools read.
  const Result r = Run("run {dir}/protocol.json");
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  // Raised in the loop header after each line read, so it ends as the number of lines.
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
    // Other lines need the dot between receiver and member, as in "Platform.SetMousePointer(11)".
    EXPECT_TRUE(line.rfind("=> ", 0) == 0 || line.find('.') != std::string::npos) << line;
    EXPECT_THAT(line, Not(HasSubstr("!!")));
  }
  // Opening the page gives nine calls and its "=>" line, resizing two calls, and closing five: 10
  // + 2 + 5 = 17. A change to protocol.json, or to the calls these steps make, changes this number
  // and the fragment in the table together.
  EXPECT_EQ(count, 17);
}

// Reads the dump step of steps.json, which comes after the click on tab 1 and before CloseForm, so
// it shows an open page with its second tab in front.
TEST_F(WorkbenchProcess, DumpIsOneJsonLineWithTheCurrentState) {
  const Result r = Run("run {dir}/steps.json");
  // The status is 0 although several steps of this scenario fail: a failing step prints a "!!"
  // line and the run goes on.
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string dump;
  for (std::string line; std::getline(lines, line);) {
    // Trace lines start with a receiver's name, "=> " or "!! ", so a leading brace marks the dump.
    // The last such line would win, but the scenario has a single dump step.
    if (!line.empty() && line.front() == '{') dump = line;
  }
  // Stops here with the whole output in the message, since parsing an empty string would throw and
  // say far less.
  ASSERT_FALSE(dump.empty()) << r.out;
  const auto j = nlohmann::json::parse(dump);
  EXPECT_EQ(j["tabControl"]["currentTab"], 1);
  // The tab control was moved into the host window at its place and size.
  EXPECT_EQ(j["tabControl"]["width"], 7815);
  // Without this flag the position check below would pass unnoticed if the control were missing
  // from the dump.
  bool edit_seen = false;
  for (const auto& c : j["controls"]) {
    // A dump shows where each control stands now: those of the tabs not shown (tab 1 is) are
    // shifted out of sight, as the host sees them.
    if (c["tab"] == 1 || c["tab"] == -1) {
      // The two bounds leave a wide gap between shown and shifted controls. The shift is 75000
      // twips and the page is 7815 wide, so a control placed at 240 stands at 240 when shown and
      // at -74760 when hidden. Controls with tab -1 are held to the same bound as those of the
      // shown tab.
      EXPECT_GT(c["left"].get<double>(), -20000) << c["name"];
    } else if (c["frame"].is_null()) {
      // Reached only for controls of another tab that have no frame; a control inside a frame on a
      // hidden tab is not checked.
      EXPECT_LT(c["left"].get<double>(), -50000) << c["name"];
    }
    // Both name and index are needed, because the name belongs to a control array. A control
    // outside an array has a null index, which does not equal 0.
    if (c["name"] == "QELEdit1" && c["index"] == 0) {
      edit_seen = true;
      // The designed left of 240 less the shift gives -74760: the control sits on tab 0, which the
      // click on tab 1 has hidden.
      EXPECT_EQ(c["left"], 240 - 75000);
    }
    if (c["name"] == "QELSpread1" && c["index"] == 0) {
      // One grid bound to two variables lists both in a single string, separated by a comma
      // without a space, in column order.
      EXPECT_EQ(c["settings"]["binding"], "Layer_NumLayers,Layer_FracDoubleBanked");
    }
  }
  EXPECT_TRUE(edit_seen);
}

}  // namespace

// No --case is given, so the report is made from the bundled sample. The document goes to a file,
// and standard output must stay empty.
TEST_F(WorkbenchProcess, ReportIsOnePrintableDocumentOfEveryResultPage) {
  const Result r = Run("report --html {dir}/report.html");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, IsEmpty());
  // If the report had not been written this would be an empty string, and the first heading check
  // would fail.
  const std::string html = Read(dir_ / "report.html");
  // Every result page under its plain title, with the case's description above them.
  for (const auto& entry : platefin::component::PageCatalogue()) {
    // The pages come from the catalogue rather than a list kept here, so a result page added there
    // is expected in the report without a change to this test.
    if (entry.kind != platefin::component::PageKind::kResult) continue;
    EXPECT_THAT(
        html, HasSubstr("<h2>" + std::string(platefin::workbench::PageTitle(entry.name)) + "</h2>"))
        << entry.name;
  }
  // Text from the sample's description; rewording it in the case means changing it here.
  EXPECT_THAT(html, HasSubstr("three-stream natural-gas precooler"));
  // Each tab of a page drawn, by its caption.
  EXPECT_THAT(html, HasSubstr("<h3>Temperature Graphs</h3>"));
  // This attribute marks a page the case could not show, and the sample has the data for all of
  // them. Matching the attribute, not the bare class name, keeps a rule for that class in the
  // inline style sheet from counting as a hit.
  EXPECT_THAT(html, Not(HasSubstr("class=\"failed-page\"")));
  // What the case does not hold, and the module's own names, stay out of it.
  for (const char* internal : {"Temporary_", "(?)", ">frmPlaOut", "<h2>frm"}) {
    // The leading ">" limits the third pattern to names that open an element's visible text, so a
    // page name inside an attribute is still allowed.
    EXPECT_THAT(html, Not(HasSubstr(internal))) << internal;
  }
  // Standalone and without a script: the style sheet is inline, with its print rules, and
  // every control carries its place itself.
  EXPECT_THAT(html, HasSubstr("<style>"));
  // The web view's own sheet, which the document shares: on paper no navigator link, developer
  // panel or button; on screen a wide table keeps its row names in view.
  const size_t print = html.find("@media print {\n  body");
  // Passing npos on to substr below would throw std::out_of_range, so a missing print block has to
  // stop the test here. The search text includes the block's first rule, which tells this block
  // from another print block that starts differently.
  ASSERT_NE(print, std::string::npos);
  // Cuts out the print block up to the first closing brace that stands alone at the start of a
  // line; the braces of the indented rules inside do not match. Searching the cut rather than the
  // whole document proves that the selectors are named in the print rules and not just somewhere
  // on the page.
  const std::string on_paper = html.substr(print, html.find("\n}\n", print) - print);
  for (const char* hidden : {"#side", "#dev", ".ctl.button", "header > a"}) {
    EXPECT_THAT(on_paper, HasSubstr(hidden)) << hidden;
  }
  EXPECT_THAT(on_paper, HasSubstr("break-inside: avoid"));
  // Looked for in the whole document, since this rule serves the screen and need not be in the
  // print block.
  EXPECT_THAT(html, HasSubstr(".ctl.grid tbody th { position: sticky; left: 0;"));
  // The last two patterns catch resources fetched from a web address and links to a server's root;
  // links within the document, starting with "#", remain possible.
  for (const char* outside : {"<script", "<link", "src=\"http", "href=\"/"}) {
    EXPECT_THAT(html, Not(HasSubstr(outside))) << outside;
  }
  size_t boxes = 0;
  // Visits each tag that carries a data-x attribute. The header's ++at moves past the start of the
  // current match; without it, find would return the same place forever.
  for (size_t at = 0; (at = html.find(" data-x=\"", at)) != std::string::npos; ++at, ++boxes) {
    const size_t end = html.find('>', at);
    ASSERT_NE(end, std::string::npos);
    // The search runs from data-x to the end of the same tag, so the style attribute has to follow
    // data-x and cannot be borrowed from the next element.
    EXPECT_THAT(html.substr(at, end - at), HasSubstr(" style=\"left:")) << html.substr(at, 120);
  }
  // With no boxes the loop above would check nothing and still pass.
  EXPECT_GT(boxes, 0U);
}

// The file name "-" sends the document to standard output, so here it is read from the captured
// output and not from a file.
TEST_F(WorkbenchProcess, ReportNamesThePagesACaseCannotShowAndGoesOn) {
  // A one-stream case without results: each result page it cannot show says why in words, and
  // the rest of the document still follows.
  const Result r = Run("--case {dir}/small.json report --html -");
  // A page that cannot be shown does not fail the report, whereas the show command on the same
  // page and case exits with 1.
  ASSERT_EQ(r.status, 0) << r.err;
  // Heading and paragraph are matched as one piece, so the reason must stand directly under the
  // title of the page it concerns. The text stops before the variable's name.
  EXPECT_THAT(r.out, HasSubstr("<h2>Recap</h2><p class=\"failed-page\">This case cannot show "
                               "the page: NotFound: the host has no input variable"));
  // This is the wording show uses for the same failure; a reader of the report gets the sentence
  // above instead.
  EXPECT_THAT(r.out, Not(HasSubstr("!! LoadForm")));
  // A later page's heading and the closing tag together show that the report carried on past the
  // failed page and was finished.
  EXPECT_THAT(r.out, HasSubstr("<h2>Diagnostics</h2>"));
  EXPECT_THAT(r.out, HasSubstr("</html>"));
}

#endif  // PLATEFIN_WORKBENCH
