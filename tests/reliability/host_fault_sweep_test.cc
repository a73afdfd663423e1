// Every page, every operation the host or the user drives, every boundary call: each call made
// to fail in turn, and each call that hands out an object made to hand out Nothing in turn.
// Whatever happens, the process survives, the failure is a platefin::Error (or LoadForm gives no
// page), the pointer is back at the default, and the page can still be closed, after which
// nothing of it is left in the host.
//
// The positions come from a reference run of the same operation: the sweep counts the calls it
// makes and then walks them. Operations are found from the page itself (its protocol members and
// the handlers its controls have wired), so a page joins by one row of kRows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platefin/component/CPlateFin.h"
#include "platefin/component/page_catalogue.h"
#include "platefin/controls/bound_field.h"
#include "platefin/controls/grid.h"
#include "platefin/controls/property_controls.h"
#include "platefin/controls/standard.h"
#include "platefin/controls/tab_control.h"
#include "platefin/host/memory/standin.h"
#include "platefin/pages/common/module_state.h"

namespace platefin::test {
namespace {

constexpr int32_t kHostWindow = 200;

// A user action the sweep cannot find on its own: one whose control becomes usable only after
// another action (a button enabled by a selection). The preparation runs unfaulted.
struct ExtraAction {
  const char* control;
  const char* action;
  int value = 0;
  const char* prepare_control = nullptr;
  const char* prepare_action = nullptr;
  int prepare_value = 0;
};

// One row per page. `name` is what LoadForm is asked for (the per-stream pages with a stream).
// A page that is not built yet is skipped until it is.
struct SweepRow {
  const char* name;
  std::vector<ExtraAction> extra = {};
};

const SweepRow kRows[] = {
    {"frmPlaDescr"},
    {"frmPlaApplOpt"},
    {"frmPlaProcessData"},
    {"frmPlaGeneral"},
    {"frmPlaDiagram"},
    {"frmPlaFins"},
    {"frmPlaFinPerformance"},
    {"frmPlaExchanger"},
    {"frmPlaLayerTypes"},
    {"frmPlaThermosiphons"},
    {"frmPlaPipework"},
    {"frmPlaCalcOptions"},
    {"frmPlaDesignOptions"},
    {"frmPlaThermalAnalysis"},
    {"frmAplPhysProp1"},
    // Each databank choice takes its own way: package selection, the package refused because
    // the sample case holds no thermodynamics object for stream 1, the flow-rate reference, a
    // refused simulator databank, none.
    {"frmAplComp1",
     {{"cmbDBToBeUsed", "enter", 2},
      {"cmbDBToBeUsed", "enter", 3},
      {"cmbDBToBeUsed", "enter", 5},
      {"cmbDBToBeUsed", "enter", 6},
      {"cmbDBToBeUsed", "enter", 0}}},
    {"frmPlaOutInpSum"},
    {"frmPlaOutWarnings"},
    {"frmPlaOutRecap",
     {{"cmdSelect", "click", 0, "grdRecap", "columnSelected", 2},
      {"cmdDelete", "click", 0, "grdRecap", "columnSelected", 2}}},
    {"frmPlaOutResSummary"},
    {"frmPlaOutThermalPerformance"},
    {"frmPlaOutPressureChange"},
    {"frmPlaOutThermosiphons"},
    {"frmPlaOutSolutionOverview"},
    {"frmPlaOutExchangerDiagram"},
    {"frmPlaOutExchanger"},
    {"frmPlaOutDistributorsHeaders"},
    {"frmPlaOutFins"},
    {"frmPlaOutStreamDetails"},
    {"frmPlaOutStreamProperties"},
    {"frmPlaOutTemperatureQuality"},
    {"frmPlaOutWallHeat"},
    {"frmPlaOutDiagnostics"},
};

void PrintTo(const SweepRow& row, std::ostream* os) { *os << row.name; }

bool IsBuilt(const std::string& name) {
  for (const auto& entry : component::PageCatalogue()) {
    if (name.rfind(entry.name, 0) != 0) continue;
    // The longest catalogue name that starts the request (frmPlaOutExchangerDiagram, not
    // frmPlaOutExchanger) decides; a per-stream page carries digits after its name.
    const std::string rest = name.substr(entry.name.size());
    const bool digits = !rest.empty() && std::all_of(rest.begin(), rest.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    if (rest.empty() || (entry.kind == component::PageKind::kPerStream && digits)) {
      return entry.make() != nullptr;
    }
  }
  return false;
}

const std::string& SampleCaseText() {
  static const std::string text = [] {
    std::ifstream in(std::string(PLATEFIN_SOURCE_DIR) + "/examples/cases/sample.json",
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  return text;
}

// What an operation does to a loaded page; it may throw.
using Action = std::function<void(pages::EmbeddedForm&, memory::StandIn&)>;

struct Operation {
  std::string name;
  Action run;
  bool closes = false;                                          // CloseForm itself
  std::function<void(pages::EmbeddedForm&)> prepare = nullptr;  // runs unfaulted first
};

// The user actions whose handlers the page wired, with a value that reaches the handler.
void AddUserActions(pages::EmbeddedForm& page, std::vector<Operation>& ops) {
  const auto add = [&ops](controls::Control& c, const std::string& action, Variant value) {
    const std::string name = c.ArrayName();
    ops.push_back(
        {"user " + name + " " + action, [name = c.name(), index = c.index(), action, value](
                                            pages::EmbeddedForm& p, memory::StandIn&) {
           controls::Control* target = p.Tree().Lookup(name, index);
           if (target == nullptr) {
             throw Error(ErrorCode::kNotFound, "the control is gone");
           }
           target->UserAction(action, value);
         }});
  };
  controls::ControlTree& tree = page.Tree();
  if (tree.tab_control().OnClick && tree.tab_control().tab_count() > 1) {
    add(tree.tab_control(), "clickTab", 1);
  }
  for (const auto& owned : tree.controls()) {
    controls::Control& c = *owned;
    if (auto* grid = dynamic_cast<controls::Grid*>(&c)) {
      if (grid->OnCellChanged) add(c, "cellChanged", "");
      if (grid->OnRowSelected) add(c, "rowSelected", 1);
      if (grid->OnColumnSelected) add(c, "columnSelected", 2);
      if (grid->OnValueChanged) add(c, "valueChanged", Variant());
    } else if (auto* list = dynamic_cast<controls::ComboList*>(&c)) {
      if (list->OnClick) add(c, "select", list->items().size() > 1 ? 1 : 0);
    } else if (auto* button = dynamic_cast<controls::Button*>(&c)) {
      if (button->OnClick && button->enabled()) add(c, "click", Variant());
    } else if (auto* option = dynamic_cast<controls::OptionButton*>(&c)) {
      if (option->OnClick) add(c, "click", Variant());
    } else if (auto* check = dynamic_cast<controls::CheckBox*>(&c)) {
      if (check->OnClick) add(c, "click", Variant());
    } else if (auto* property = dynamic_cast<controls::PropertyControl*>(&c)) {
      if (property->OnGenerateRequested) add(c, "generateRequested", Variant());
      if (property->OnSetChanged) add(c, "setChanged", 2);
      if (property->OnStatusChanged) add(c, "statusChanged", true);
    } else if (auto* field = dynamic_cast<controls::BoundField*>(&c)) {
      if (field->OnValueChanged || field->OnValidate || field->OnLostFocus) {
        add(c, "enter", 1);
      }
    }
  }
}

void RunUserAction(pages::EmbeddedForm& page, const std::string& control, const std::string& action,
                   const Variant& value) {
  controls::Control* target = page.Tree().Lookup(control);
  if (target == nullptr) throw Error(ErrorCode::kNotFound, "no control " + control);
  target->UserAction(action, value);
}

struct Operation;
void AddExtraActions(const SweepRow& row, std::vector<Operation>& ops);

std::vector<Operation> OperationsOf(pages::EmbeddedForm& page, const SweepRow& row) {
  std::vector<Operation> ops;
  ops.push_back({"Resize", [](pages::EmbeddedForm& p, memory::StandIn&) {
                   float w = 12000;
                   float h = 9000;
                   p.Resize(w, h);
                 }});
  ops.push_back(
      {"XYMove", [](pages::EmbeddedForm& p, memory::StandIn&) { p.XYMove(240.0F, 120.0F); }});
  if (page.HasNextSet()) {
    ops.push_back({"NextSet", [](pages::EmbeddedForm& p, memory::StandIn&) {
                     int16_t set = 1;
                     p.NextSet(set);
                   }});
  }
  if (page.HasCCCheck()) {
    ops.push_back(
        {"CCCheck", [](pages::EmbeddedForm& p, memory::StandIn& world) { p.CCCheck(world.host); }});
  }
  AddUserActions(page, ops);
  AddExtraActions(row, ops);
  ops.push_back(
      {"CloseForm", [](pages::EmbeddedForm& p, memory::StandIn&) { p.CloseForm(); }, true});
  return ops;
}

void AddExtraActions(const SweepRow& row, std::vector<Operation>& ops) {
  for (const ExtraAction& extra : row.extra) {
    Operation op{"user " + std::string(extra.control) + " " + extra.action + " " +
                     std::to_string(extra.value),
                 [extra](pages::EmbeddedForm& p, memory::StandIn&) {
                   RunUserAction(p, extra.control, extra.action, extra.value);
                 }};
    if (extra.prepare_control != nullptr) {
      op.prepare = [extra](pages::EmbeddedForm& p) {
        RunUserAction(p, extra.prepare_control, extra.prepare_action, extra.prepare_value);
      };
    }
    ops.push_back(std::move(op));
  }
}

enum class Fault { kFail, kEmpty };

const char* FaultName(Fault fault) { return fault == Fault::kFail ? "failing" : "emptying"; }

// Every call of the reference run is a position (1-based, as FailCall and EmptyCall count);
// `lines` holds, for the empty sweep, only the calls that hand out an object.
std::vector<int64_t> Positions(const std::vector<std::string>& lines) {
  std::vector<int64_t> positions;
  for (size_t i = 0; i < lines.size(); ++i) positions.push_back(static_cast<int64_t>(i) + 1);
  return positions;
}

class HostFaultSweep : public ::testing::TestWithParam<SweepRow> {
 protected:
  void SetUp() override {
    if (!IsBuilt(GetParam().name)) GTEST_SKIP() << GetParam().name << " is not built yet";
  }
  void TearDown() override { pages::ResetModuleState(); }

  // A new world on the sample case. Faulted runs reuse it: what a run leaves behind is what
  // the checks look for, and reading the case anew for every position would cost seconds.
  void NewWorld() {
    pages::ResetModuleState();
    world_ = memory::StandIn::FromJsonText(SampleCaseText(), "sample case");
    temporaries_before_ = TemporaryNames();
  }

  // The module as a freshly loaded one, with the page loaded; nullptr when the load failed.
  std::shared_ptr<pages::EmbeddedForm> Fresh() {
    pages::ResetModuleState();
    pages::InstallPlatform(world_.platform);
    component_ = std::make_unique<component::CPlateFin>();
    tab_window_ = 0;
    return Load();
  }

  std::shared_ptr<pages::EmbeddedForm> Load() {
    auto page = pages::FormOf(component_->LoadForm(GetParam().name, world_.host, kHostWindow));
    if (page) tab_window_ = page->Tree().tab_control().window_handle();
    return page;
  }

  std::vector<std::string> TemporaryNames() const {
    std::vector<std::string> names;
    for (const auto& [key, variable] : world_.host->temporary_variables().variables().items()) {
      names.push_back(variable->name());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  void StartReference() {
    world_.log->ResetCount();
    world_.log->ClearLines();
    world_.log->SetRecording(true);
  }
  // The lines of the reference run that the sweep of `fault` counts.
  std::vector<std::string> EndReference(Fault fault) {
    world_.log->SetRecording(false);
    std::vector<std::string> lines = world_.log->lines();
    if (fault == Fault::kEmpty) {
      std::vector<std::string> objects;
      for (int64_t i : world_.log->object_call_lines()) {
        objects.push_back(lines[static_cast<size_t>(i)]);
      }
      lines = std::move(objects);
    }
    world_.log->ClearLines();
    return lines;
  }

  void Arm(Fault fault, int64_t n) {
    world_.log->ResetCount();
    if (fault == Fault::kFail) {
      world_.log->FailCall(n);
    } else {
      world_.log->EmptyCall(n);
    }
  }
  void Disarm() {
    world_.log->FailCall(0);
    world_.log->EmptyCall(0);
  }

  // Runs `run`; a platefin::Error is an allowed outcome, anything else fails the test.
  template <class F>
  bool Survives(F&& run, const std::string& where) {
    try {
      run();
      return true;
    } catch (const Error&) {
      return false;
    } catch (const std::exception& e) {
      ADD_FAILURE() << where << ": not a platefin::Error: " << e.what();
    } catch (...) {
      ADD_FAILURE() << where << ": not a platefin::Error";
    }
    return false;
  }

  // What must hold once the page is gone: nothing of it stays in the host or the module.
  void ExpectNothingLeft(const std::string& where) {
    EXPECT_EQ(world_.platform->mouse_pointer(), host::kDefaultPointer) << where;
    // The message page keeps its tab control where the host put it, by design.
    if (std::string(GetParam().name) != "frmPlaOutWarnings" && tab_window_ != 0) {
      EXPECT_NE(world_.host->ui().parent_of(tab_window_), std::optional<int32_t>(kHostWindow))
          << where << ": the page's window stayed in the host's";
    }
    std::vector<std::string> allowed = temporaries_before_;
    allowed.emplace_back("Layer_Type_Letter");
    EXPECT_THAT(TemporaryNames(), ::testing::IsSubsetOf(allowed)) << where;
    // The module's own pages (the physical-property page a component page clears) stay loaded
    // until the component ends, by design; any other loaded page is one a close left behind.
    const auto& own = pages::State().module_pages;
    for (const auto& loaded : pages::LoadedPages()) {
      EXPECT_NE(std::find(own.begin(), own.end(), loaded), own.end())
          << where << ": " << loaded->PageName() << " is still loaded";
    }
  }

  // Closes a page that survived a fault; a close that failed may be repeated and then works.
  void CloseAfterFault(pages::EmbeddedForm& page, const std::string& where) {
    if (page.IsClosed()) return;
    if (!Survives([&] { page.CloseForm(); }, where + ", close")) {
      EXPECT_TRUE(page.IsClosed() || page.IsAttached())
          << where << ": a failed close left the page half-closed";
      if (!page.IsClosed()) Survives([&] { page.CloseForm(); }, where + ", second close");
    }
    EXPECT_TRUE(page.IsClosed()) << where << ": the page could not be closed";
  }

  void SweepLoad(Fault fault) {
    NewWorld();
    pages::ResetModuleState();
    pages::InstallPlatform(world_.platform);
    component_ = std::make_unique<component::CPlateFin>();
    StartReference();
    auto reference = Load();
    const std::vector<std::string> lines = EndReference(fault);
    ASSERT_NE(reference, nullptr) << "the page does not load on the sample case";
    reference->CloseForm();
    RecordProperty("positions", static_cast<int>(lines.size()));
    for (const int64_t n : Positions(lines)) {
      const std::string where = std::string(FaultName(fault)) + " call " + std::to_string(n) +
                                " of the load: " + lines[static_cast<size_t>(n - 1)];
      pages::ResetModuleState();
      pages::InstallPlatform(world_.platform);
      component_ = std::make_unique<component::CPlateFin>();
      tab_window_ = 0;
      Arm(fault, n);
      std::shared_ptr<pages::EmbeddedForm> page;
      Survives([&] { page = Load(); }, where);
      Disarm();
      if (page) CloseAfterFault(*page, where);
      page.reset();
      ExpectNothingLeft(where);
    }
  }

  void SweepOperations(Fault fault) {
    NewWorld();
    auto reference_page = Fresh();
    ASSERT_NE(reference_page, nullptr) << "the page does not load on the sample case";
    const std::vector<Operation> ops = OperationsOf(*reference_page, GetParam());
    reference_page->CloseForm();
    std::string names;
    for (const Operation& op : ops) names += (names.empty() ? "" : ", ") + op.name;
    RecordProperty("operations", names);
    int positions = 0;
    for (const Operation& op : ops) {
      NewWorld();
      auto page = Fresh();
      ASSERT_NE(page, nullptr);
      if (op.prepare) op.prepare(*page);
      StartReference();
      Survives([&] { op.run(*page, world_); }, op.name + " (reference)");
      const std::vector<std::string> lines = EndReference(fault);
      if (!op.closes) CloseAfterFault(*page, op.name + " (reference)");
      positions += static_cast<int>(lines.size());
      for (const int64_t n : Positions(lines)) {
        const std::string where = op.name + ", " + FaultName(fault) + " call " + std::to_string(n) +
                                  ": " + lines[static_cast<size_t>(n - 1)];
        page = Fresh();
        ASSERT_NE(page, nullptr) << where;
        if (op.prepare) op.prepare(*page);
        Arm(fault, n);
        Survives([&] { op.run(*page, world_); }, where);
        Disarm();
        EXPECT_EQ(world_.platform->mouse_pointer(), host::kDefaultPointer) << where;
        CloseAfterFault(*page, where);
        page.reset();
        ExpectNothingLeft(where);
      }
    }
    RecordProperty("positions", positions);
  }

  memory::StandIn world_ = memory::StandIn::Empty();
  std::unique_ptr<component::CPlateFin> component_;
  std::vector<std::string> temporaries_before_;
  int32_t tab_window_ = 0;
};

TEST_P(HostFaultSweep, EveryFailingCallOfTheLoad) { SweepLoad(Fault::kFail); }
TEST_P(HostFaultSweep, EveryEmptyObjectOfTheLoad) { SweepLoad(Fault::kEmpty); }
TEST_P(HostFaultSweep, EveryFailingCallOfEveryOperation) { SweepOperations(Fault::kFail); }
TEST_P(HostFaultSweep, EveryEmptyObjectOfEveryOperation) { SweepOperations(Fault::kEmpty); }

INSTANTIATE_TEST_SUITE_P(Pages, HostFaultSweep, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<SweepRow>& row_info) {
                           return std::string(row_info.param.name);
                         });

}  // namespace
}  // namespace platefin::test
