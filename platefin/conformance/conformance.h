#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platefin/host/host_app.h"
#include "platefin/host/platform.h"

namespace platefin::conformance {

// A host on its case and the platform that goes with it, as the integrator makes them.
struct HostUnderTest {
  std::shared_ptr<host::HostApp> host;
  std::shared_ptr<host::Platform> platform;
};
// Makes a fresh host on a fresh copy of its case each time it is called: the kit calls it once
// for every page and check it runs, so that one run's writes do not reach the next.
using HostFactory = std::function<HostUnderTest()>;

struct Options {
  // The pages to run (catalogue names; a per-stream page runs at every stream of the host).
  // Empty: all 33.
  std::vector<std::string> pages;
  // Wrap the host to fail calls and hand out nothing (the two fault rules).
  bool faults = true;
  // Fail every call in turn. Otherwise each distinct member called (per kind of target, as
  // "Variable.ItemValue") is failed once, at its first call, which keeps a run of every page
  // well under a minute.
  bool every_call = false;
  // The stream-count change and the checks of the component.
  bool component_checks = true;
  // The host window handed to LoadForm.
  int32_t window = 100;
};

// One line of the checklist.
struct CheckResult {
  std::string subject;  // the page as loaded ("frmAplComp2"), "host" or "component"
  std::string rule;
  bool passed = true;
  std::string detail;  // what was tried; for a failure the call and what happened
};

struct Report {
  std::vector<CheckResult> results;
  bool passed() const;
  size_t failures() const;
};

// The rules a host must keep for the module's pages, each tried on hosts the factory makes:
// - host: names match regardless of letter case; an unknown name answers nothing (no error);
//   an element outside a variable is an Error;
// - each page at each stream: it opens (LoadForm gives a page), resizes and moves, gives its
//   view, closes; with one call failed (each in turn) or one object handed out as nothing, the
//   module gives no page or a platefin::Error, never anything else, the pointer is back, and
//   the page opens again afterwards;
// - component: CCCheck, FinalCCCheck, and a change of the number of streams up by one (and the
//   new stream's pages open) and back.
// Installs the platform (through the decorator) on the calling thread and leaves the module
// state reset.
Report RunConformance(const HostFactory& factory, const Options& options = {});

// The checklist: one row per subject and rule, failures with their call.
void PrintChecklist(const Report& report, std::ostream& out);

}  // namespace platefin::conformance
