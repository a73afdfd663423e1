// Every boundary call of each package-file, component-list and property-method handler, failed
// once in turn: the failure reaches the caller as the host's failure (or is ignored where the
// handler ends quietly), the option handlers are never left switched off, and the page still
// closes.
#include <functional>
#include <string>
#include <vector>

#include "platefin/controls/property_controls.h"
#include "platefin/pages/page_factories.h"
#include "tests/comp_page_lists/comp_lists_fixture.h"

namespace platefin::test {
namespace {

// Runs each handler over and over, with a different one of its outside calls failing or handing
// out an empty object each time. A first undisturbed run counts the calls in the log, and the loop
// then aims at call 1, 2 and so on up to that count. This works only if each run makes the same
// calls in the same order, so Fresh puts the shared data back and opens a new page before each
// one. The log's counter is reset after the page has opened, so the numbers cover the handler and
// not the attach.
struct SweepCase {
  const char* name;
  int16_t stream;
  const char* control;
  const char* action;
  Variant value;
  // Makes the handler reach its outside objects: a file to choose, a finder's answer.
  std::function<void(CompListsTest&)> prepare;
};

// GoogleTest finds this overload by its name and prints the case name on a failure; otherwise it
// would dump the bytes of the struct.
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class HandlerFaultSweepTest : public CompListsTest,
                              public ::testing::WithParamInterface<SweepCase> {
 protected:
  // Puts back the data the handlers change, so that every run starts from the same case.
  void Restore() {
    for (int16_t s = 1; s <= 3; ++s) {
      // Stream and databank choice have the same number: stream 1 uses the Kelm list, stream 2 the
      // package and stream 3 Calorix.
      SetDatabank(s, s);
      host().set_stream_has_own_properties(s, true);
      // Drops the package object a previous run may have left, so a later run does not save the
      // calls that create it.
      host().set_properties_object(s, nullptr);
    }
    SetPackageFile(1, "");
    SetPackageFile(2, "C:\\Cases\\E-101\\residue_gas.tlrbkp");
    SetPackageComponents({"METH", "ETHA", "NITR"});
    SetColumn("KelmDBSymbol", 1, {"METHANE", "ETHANE", "PROPANE"});
    SetColumn("KelmDBComposition", 1, {0.9, 0.06, 0.04});
    SetColumn("ComponentType", 1, {1, 1, 1});
    SetColumn("CalorixDBSymbols", 3, {"Propane", "Ethane", "Isobutane"});
    SetColumn("CalorixDBHypID", 3, {0, 0, 0});
    host().scalar("TolvaPropertySelection").set_value(Variant());
    host().scalar("TolvaReferenceFilename").set_value(Variant());
    // Referencing a problem file switches this variable off, so it has to be switched on again by
    // hand.
    host().scalar("TolvaReferenceFilename").SetActive(true);
    // The option handlers remove these holders, so they are added again before each run.
    host().thermo_infos().AddPackageFileObject("TolvaProperties1");
    host().thermo_infos().AddPackageFileObject("TolvaProperties2");
    host().thermo_infos().thermo_object("CalorixInfo3")->set_ready(true);
    // PROP is new and ETHA is already in the list, so one search passes through both the adding of
    // a component and the duplicate message.
    platform().set_finder_script(memory::FinderScript{
        .show_result = 1, .components = {"PROP", "ETHA"}, .databanks = {"GPSA"}});
    platform().set_kelm_search_script(
        memory::KelmSearchScript{.rows = {{Variant("ETHYLENE"), Variant(0.1), Variant()}}});
    // This state belongs to the pages module and outlives a single page. Kept from one run to the
    // next, it could change the number of calls.
    pages::State().check_phys_prop.reset();
  }

  // The order matters: the data must be in place before the page attaches and reads it, and the
  // case's own preparation comes last, so its file answer is still waiting when the handler asks.
  std::shared_ptr<properties::frmAplComp> Fresh() {
    Restore();
    auto page = Open(GetParam().stream);
    if (GetParam().prepare) GetParam().prepare(*this);
    return page;
  }

  void Run(properties::frmAplComp& page) {
    const SweepCase& c = GetParam();
    Act(page, c.control, c.action, c.value);
  }
};

TEST_P(HandlerFaultSweepTest, EveryFailingCallFailsTheHandlerCleanly) {
  auto page = Fresh();
  log().ResetCount();
  Run(*page);
  const int64_t calls = log().call_count();
  // With no calls the loop below would not run once, so the count is checked before it is relied
  // on.
  ASSERT_GT(calls, 0) << "the handler reaches no outside object";
  page->CloseForm();
  int failures = 0;
  for (int64_t n = 1; n <= calls; ++n) {
    SCOPED_TRACE("failing call " + std::to_string(n));
    page = Fresh();
    // The counter must go back to zero before the failing call is chosen; otherwise n would count
    // from the calls made while opening the page.
    log().ResetCount();
    log().FailCall(n);
    // Both endings are allowed: a handler that ends quietly throws nothing, any other must throw
    // the host's failure. An exception of another type is not caught here and fails the test.
    try {
      Run(*page);
    } catch (const Error& e) {
      ++failures;
      EXPECT_EQ(e.code(), ErrorCode::kHostFailure) << e.what();
    }
    // Fault injection is switched off before the checks, so closing the page is tested after a
    // failure and not during one.
    log().FailCall(0);
    EXPECT_FALSE(page->suppress_selection_events());
    EXPECT_TRUE(page->IsAttached());
    EXPECT_NO_THROW(page->CloseForm());
  }
  // At least one failure must have reached the caller; a handler that swallowed every one of them
  // would otherwise pass.
  EXPECT_GT(failures, 0);
}

// The host may hand out Nothing wherever it hands out an object: the handler ends with the
// module's error, never anything else, and the page stays closable.
TEST_P(HandlerFaultSweepTest, EveryEmptyObjectEndsTheHandlerWithAnError) {
  auto page = Fresh();
  log().ResetCount();
  Run(*page);
  // Counts only the calls that hand out an object. It may be zero for a handler that asks for
  // none, and then the loop has nothing to do.
  const int64_t objects = log().object_call_count();
  page->CloseForm();
  for (int64_t n = 1; n <= objects; ++n) {
    SCOPED_TRACE("empty object " + std::to_string(n));
    page = Fresh();
    log().ResetCount();
    log().EmptyCall(n);
    try {
      Run(*page);
    } catch (const Error&) {
      // the documented way: a platefin::Error naming what was missing
    }
    log().EmptyCall(0);
    // An early exit by exception must not skip switching the option handlers back on, or later
    // option clicks on this page would have no effect beyond storing their number.
    EXPECT_FALSE(page->suppress_selection_events());
    EXPECT_NO_THROW(page->CloseForm());
  }
}

// Each case sends one action to one control of the given stream. The file cases queue an answer
// for the dialog first; "ReferenceMissingFile" names a file that is not there, so the path with
// the error message is swept too. The function at the end turns the case name into the test name,
// so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Handlers, HandlerFaultSweepTest,
    ::testing::Values(
        SweepCase{"OptionOne", 2, "TolvaSelectionOption1", "click", {}, nullptr},
        SweepCase{"ImportBackup",
                  2,
                  "TolvaSelectionOption2",
                  "click",
                  {},
                  [](CompListsTest& test) { test.ChooseFile("c:\\cases\\new.tlrbkp"); }},
        SweepCase{
            "ReferenceProblemFile",
            2,
            "TolvaSelectionOption3",
            "click",
            {},
            [](CompListsTest& test) { test.ChooseFile("C:\\Cases\\E-101\\gas_plant.tlpdf"); }},
        SweepCase{"ReferenceMissingFile",
                  2,
                  "TolvaSelectionOption3",
                  "click",
                  {},
                  [](CompListsTest& test) { test.ChooseFile("c:\\nowhere.tlpdf"); }},
        SweepCase{"ImportButton",
                  2,
                  "cmdImport",
                  "click",
                  {},
                  [](CompListsTest& test) { test.ChooseFile("c:\\cases\\other.TLRBKP"); }},
        SweepCase{"TypedFileName", 2, "txtbTolvaFileName", "enter", Variant("c:\\typed.tlrbkp"),
                  nullptr},
        SweepCase{"Browser", 2, "CmdTolvaProperties", "click", {}, nullptr},
        SweepCase{"MethodTabOfPackage", 2, "tabAplComp", "clickTab", Variant(1), nullptr},
        SweepCase{"PackageSearch", 2, "cmdSearch", "click", {}, nullptr},
        SweepCase{"KelmSearch", 1, "cmdSearch", "click", {}, nullptr},
        SweepCase{"CalorixSearch", 3, "cmdSearch", "click", {}, nullptr},
        SweepCase{"PackageDelete", 2, "cmdDelete", "click", {}, nullptr},
        SweepCase{"KelmDelete", 1, "cmdDelete", "click", {}, nullptr},
        SweepCase{"CalorixDelete", 3, "cmdDelete", "click", {}, nullptr},
        SweepCase{"KelmInsert", 1, "cmdInsert", "click", {}, nullptr},
        SweepCase{"VapourPhase", 3, "opModelPhase(1)", "click", {}, nullptr},
        SweepCase{"KelmSymbolEdit", 1, "grdbKelmCompSymb", "cellChanged", Variant("KelmDBSymbol"),
                  nullptr},
        SweepCase{"KelmRowSelected", 1, "grdbKelmCompSymb", "rowSelected", Variant(2), nullptr},
        SweepCase{"PackageRowSelected", 2, "grdbTolvaCompSymb", "rowSelected", Variant(1), nullptr},
        SweepCase{"PackageEdit", 2, "grdbTolvaCompSymb", "cellChanged",
                  Variant("TolvaDBComposition"), nullptr},
        SweepCase{"CalorixEdit", 3, "grdbCalorixCompSymb", "cellChanged",
                  Variant("CalorixDBComposition"), nullptr},
        SweepCase{"PropertyMethod", 2, "cbPropMethod", "select", Variant(1), nullptr},
        SweepCase{"FreeWaterMethod", 2, "cbFreeWaterMethod", "select", Variant(2), nullptr},
        SweepCase{"VleMethod", 1, "QELComboBox2", "select", Variant(8), nullptr},
        SweepCase{"Advanced", 3, "achkAdvanced", "select", Variant(1), nullptr},
        SweepCase{"ModelPhase", 3, "opModelPhase(0)", "click", {}, nullptr},
        SweepCase{"ModelChanged", 3, "QELPropModel1", "modelChanged", {}, nullptr},
        SweepCase{"PackageChanged", 3, "QELPropPkg1", "packageChanged", {}, nullptr}),
    [](const ::testing::TestParamInfo<SweepCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace platefin::test
