// platefin-workbench: a command-line host for the forms module, on the in-memory stand-in.
#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>

#include "platefin/host/errors.h"
#include "tools/workbench/conform.h"
#include "tools/workbench/contract.h"
#include "tools/workbench/render.h"
#include "tools/workbench/report.h"
#include "tools/workbench/web_server.h"
#include "tools/workbench/workbench.h"

namespace {

using platefin::workbench::UsageError;

// Exit status for a command line that cannot be used: CLI11's own parse errors and every
// UsageError that reaches main end with it. Other exceptions caught there give 1.
constexpr int kUsageExit = 2;

// Splits at the first x or X and reads each side as a number, so "12000x9000" gives "12000" and
// "9000", returned as {12000, 9000}. Zero and 1e7 are both accepted; a negative or larger number
// on either side throws UsageError, which main turns into exit status 2.
std::pair<float, float> ParseSize(const std::string& text) {
  const auto x = text.find_first_of("xX");
  double w = 0;
  double h = 0;
  // The npos test has to come first. Without a separator, substr(0, x) is the whole text and x + 1
  // wraps to 0, so "9000" would otherwise pass as 9000 by 9000.
  if (x == std::string::npos || !platefin::ParseNumber(text.substr(0, x), w) ||
      !platefin::ParseNumber(text.substr(x + 1), h) || w < 0 || h < 0 || w > 1e7 || h > 1e7) {
    throw UsageError("--size \"" + text + "\": expected WIDTHxHEIGHT in twips, e.g. 12000x9000");
  }
  // The upper bound keeps whole numbers exact here: a float holds every integer up to 16777216,
  // above the 1e7 allowed.
  return {static_cast<float>(w), static_cast<float>(h)};
}

// CLI11's messages can span lines; the workbench reports one line.
std::string OneLine(std::string text) {
  // Each line break becomes one space and the spaces left at the end are then dropped, so "a\nb\n"
  // comes out as "a b".
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "platefin-workbench: opens the pages of the plate-fin forms module on a case held in "
      "memory (the bundled sample case unless --case names another)"};
  // Naming no subcommand is allowed, and the last branch of the dispatch below then prints the
  // help. At most one can be chosen, which lets that dispatch be a plain if/else chain.
  app.require_subcommand(0, 1);
  app.fallthrough();  // --case may also follow the subcommand
  // CLI11 keeps references to the variables bound here and below and fills them during app.parse,
  // so they must live in main until then. An empty path means --case was not given.
  std::string case_path;
  app.add_option("--case", case_path, "Case file (JSON, see docs/case-file.md)");

  CLI::App* pages = app.add_subcommand("pages", "List the 33 pages with their kind and state");

  CLI::App* layout = app.add_subcommand("layout", "Print a page's control tree as JSON");
  std::string layout_page;
  // Optional, so that ResolvePage can tell an omitted --stream from one given a value.
  std::optional<int> layout_stream;
  bool json_flag = false;
  layout->add_option("PAGE", layout_page, "Page name")->required();
  layout->add_option("--stream", layout_stream, "Stream of a per-stream page (default 1)");
  layout->add_flag("--json", json_flag, "JSON output (the only form)");

  CLI::App* show = app.add_subcommand("show", "Open a page on the case and print it");
  std::string show_page;
  std::optional<int> show_stream;
  std::optional<int> show_tab;
  std::string show_size;
  show->add_option("PAGE", show_page, "Page name")->required();
  show->add_option("--stream", show_stream, "Stream of a per-stream page (default 1)");
  show->add_option("--tab", show_tab, "Tab to show, 0-based (as if the user clicked it)");
  show->add_option("--size", show_size, "Size the host offers, WIDTHxHEIGHT in twips");

  CLI::App* run = app.add_subcommand("run", "Run a scenario of host actions and print the trace");
  std::string scenario;
  run->add_option("SCENARIO", scenario, "Scenario file (JSON)")->required();

  CLI::App* check = app.add_subcommand(
      "check", "Run the case's consistency checks as a host does and report what they found");
  bool check_json = false;
  check->add_flag("--json", check_json, "One JSON object instead of the table");

  CLI::App* serve = app.add_subcommand("serve", "Serve every page in a browser (127.0.0.1 only)");
  // Stays 8080 unless --port is given, since CLI11 writes to a bound variable only when its option
  // appears.
  int serve_port = 8080;
  serve->add_option("--port", serve_port, "Port to listen on; 0 picks a free one (default 8080)");

  CLI::App* render = app.add_subcommand("render", "Draw a page as it opens into an SVG file");
  std::string render_page;
  std::optional<int> render_stream;
  std::optional<int> render_tab;
  std::string render_size;
  std::string render_svg;
  render->add_option("PAGE", render_page, "Page name")->required();
  render->add_option("--stream", render_stream, "Stream of a per-stream page (default 1)");
  render->add_option("--tab", render_tab, "Tab to show, 0-based (as if the user clicked it)");
  render->add_option("--size", render_size, "Size the host offers, WIDTHxHEIGHT in twips");
  render->add_option("--svg", render_svg, "SVG file to write (- for standard output)")->required();

  CLI::App* report = app.add_subcommand(
      "report", "Write every result page of the case, each tab, into one printable HTML file");
  std::string report_html;
  report->add_option("--html", report_html, "HTML file to write (- for standard output)")
      ->required();

  CLI::App* contract = app.add_subcommand(
      "contract", "Print a page's data contract: the host items and members it uses");
  std::string contract_page;
  std::optional<int> contract_stream;
  bool contract_json = false;
  bool contract_all = false;
  bool contract_check = false;
  std::string contract_out = "docs/pages";
  std::string contract_doc;
  // Not marked required, unlike PAGE of the other subcommands, because --all goes without it.
  // Which of the two was given is checked after parsing, in the contract branch.
  contract->add_option("PAGE", contract_page, "Page name");
  contract->add_option("--stream", contract_stream, "Stream of a per-stream page (default 1)");
  contract->add_flag("--json", contract_json, "One JSON object instead of the tables");
  contract->add_flag("--all", contract_all, "Every page's contract, written into --out");
  contract->add_option("--out", contract_out, "Folder of --all (default docs/pages)");
  contract->add_option("--doc", contract_doc,
                       "With --all: the document whose host-members table is regenerated");
  contract->add_flag("--check", contract_check,
                     "With --all: compare with the files instead of writing them");

  CLI::App* conform = app.add_subcommand(
      "conform", "Run the conformance kit on the stand-in host and print its checklist");
  std::vector<std::string> conform_pages;
  bool conform_every_call = false;
  bool conform_no_faults = false;
  conform->add_option("--page", conform_pages, "Only these pages (catalogue names)");
  conform->add_flag("--every-call", conform_every_call,
                    "Fail every call in turn (slow), not each distinct member once");
  conform->add_flag("--no-faults", conform_no_faults, "Leave out the two fault rules");

  // Parsing has its own try block because CLI11 reports a request for help as an exception too.
  // Both help types derive from ParseError, so their handlers must stand first; otherwise --help
  // would print an error and exit with 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CLI11 passes this on to the subcommand that was parsed, so "show --help" prints the options
    // of show.
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::cout << app.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "platefin-workbench: " << OneLine(e.what()) << " (see --help)\n";
    return kUsageExit;
  }

  try {
    const platefin::workbench::CaseChoice choice{case_path};
    // `pages` and `layout` do not need the case, but a case named on the command line that
    // cannot be read is still an error: the user asked for it.
    if ((*pages || *layout) && !case_path.empty()) {
      (void)platefin::workbench::Session::Open(choice);
    }
    // A CLI::App converts to true when it was named on the command line, so this chain finds the
    // chosen subcommand.
    if (*pages) {
      platefin::workbench::ListPages(std::cout);
    } else if (*layout) {
      (void)json_flag;
      platefin::workbench::PrintLayout(platefin::workbench::ResolvePage(layout_page, layout_stream),
                                       std::cout);
    } else if (*show) {
      platefin::workbench::ShowOptions options;
      options.tab = show_tab;
      // The size and the page are settled before the session opens, so a malformed --size ends as
      // a usage error without the case being loaded. Without --size, options.size keeps its
      // default.
      if (!show_size.empty()) options.size = ParseSize(show_size);
      const auto request = platefin::workbench::ResolvePage(show_page, show_stream);
      auto session = platefin::workbench::Session::Open(choice);
      platefin::workbench::ShowPage(*session, request, options, std::cout);
    } else if (*run) {
      platefin::workbench::RunScenario(scenario, choice, std::cout);
    } else if (*check) {
      auto session = platefin::workbench::Session::Open(choice);
      // The name the result is reported under: the path as it was typed, or the sample's name when
      // no case was given.
      const std::string name =
          case_path.empty() ? std::string(platefin::workbench::kSampleCaseName) : case_path;
      // The status comes from PrintCheck, so this branch does not reach the return 0 at the end.
      // The conform and contract --all branches return their own status in the same way.
      return platefin::workbench::PrintCheck(platefin::workbench::RunChecks(*session, name),
                                             check_json, std::cout);

    } else if (*conform) {
      platefin::conformance::Options options;
      options.pages = conform_pages;
      options.every_call = conform_every_call;
      // The flag is phrased as a negative, so the fault rules run unless --no-faults is given.
      options.faults = !conform_no_faults;
      return platefin::workbench::RunConform(choice, options, std::cout);
    } else if (*contract) {
      // Only this path reads --out, --doc and --check; --stream and --json have no effect on it.
      if (contract_all) {
        if (!contract_page.empty()) throw UsageError("contract --all takes no PAGE");
        return platefin::workbench::WriteAllContracts(choice, contract_out, contract_doc,
                                                      contract_check, std::cout);
      }
      if (contract_page.empty()) throw UsageError("contract needs a PAGE (or --all)");
      const auto request = platefin::workbench::ResolvePage(contract_page, contract_stream);
      const auto result = platefin::workbench::MakeContract(choice, request);
      if (contract_json) {
        std::cout << platefin::workbench::ContractJson(result).dump(2) << '\n';
      } else {
        platefin::workbench::PrintContract(result, std::cout);
      }
    } else if (*serve) {
      platefin::workbench::Serve(choice, serve_port, std::cout);
    } else if (*render) {
      platefin::workbench::ShowOptions options;
      options.tab = render_tab;
      if (!render_size.empty()) options.size = ParseSize(render_size);
      const auto request = platefin::workbench::ResolvePage(render_page, render_stream);
      auto session = platefin::workbench::Session::Open(choice);
      platefin::workbench::RenderPageSvg(*session, request, options, render_svg, std::cout);
    } else if (*report) {
      platefin::workbench::WriteReportHtml(choice, report_html, std::cout);
    } else {
      // Reached only when no subcommand was named; it counts as success.
      std::cout << app.help();
    }
  } catch (const platefin::workbench::LoadFailed& e) {
    // A case that fails to load is reported on standard output without the program's prefix,
    // unlike the errors below, and exits with 1.
    std::cout << e.what() << '\n';
    return 1;
  } catch (const UsageError& e) {
    // Flushed first, so that output already printed comes before the error when both streams go to
    // the same terminal or file.
    std::cout.flush();
    std::cerr << "platefin-workbench: " << e.what() << '\n';
    return kUsageExit;
  } catch (const std::exception& e) {
    // Catches the remaining standard exceptions, so this handler must stay after the more specific
    // ones.
    std::cout.flush();
    std::cerr << "platefin-workbench: " << e.what() << '\n';
    return 1;
  }
  // The branches that return no status of their own end here once their call returns without
  // throwing.
  return 0;
}
