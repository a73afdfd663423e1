#include "tests/comp_page/comp_page_fixture.h"

#include "platefin/pages/common/module_state.h"
#include "platefin/pages/page_factories.h"

namespace platefin::properties::testing {
namespace {

// One element per stream on other hosts.
const char* const kPerStreamInputs[] = {"DBToBeUsed",
                                        "ApplicationType",
                                        "VLECalculationMethod",
                                        "VLECalculationType",
                                        "CompositionSpecification",
                                        "FlashOption",
                                        "PropertyMethod",
                                        "FreeWaterMethod",
                                        "Solubility",
                                        "TemperatureRangeOption",
                                        "TemperatureHigh",
                                        "TemperatureLow",
                                        "NumberOfPointsOnCurve",
                                        "FlowRateRef",
                                        "CalorixAdvanced",
                                        "OverwriteProperties",
                                        "PropertyMethodString",
                                        "FreeWaterMethodString",
                                        "TolvaFileName"};

// Declared by Build on every kind of host, with kRows rows and one column per stream, unlike the
// settings above, which become side scalars on Rulo and Fenn.
const char* const kComponentLists[] = {
    "ComponentType",  "KelmDBSymbol",       "KelmDBComposition", "TolvaDBSymbol",
    "TolvaDBName",    "TolvaDBComposition", "CalorixDBSymbols",  "CalorixDBComposition",
    "CalorixDBHypID", "CalorixDBHypMW"};

// Side scalars of Rulo and Fenn, each followed by the side suffix.
const char* const kSideScalars[] = {
    "TolvaFileName", "DBToBeUsed",      "ApplType",   "CompSpc",         "FlashOption",
    "PropMethod",    "FreewaterMethod", "Solubility", "TempRangeOpt",    "TempHigh",
    "TempLow",       "NumPtsOnCrv",     "FlRaRef",    "CalorixAdvanced", "OverwriteProperties"};

// clang-format off
constexpr controls::ControlDef kPhysPropControls[] = {
  {.name = "PropertyControl1", .kind = controls::kind::kPropGrid, .tab = 0, .width = 100, .height = 100},
  {.name = "QELBinding1",      .kind = controls::kind::kBinding,  .tab = 0, .visible = false},
};
// clang-format on
constexpr controls::FormDef kPhysPropForm = {.page = "frmAplPhysProp",
                                             .tab_name = "tabAplPhysProp",
                                             .tab_width = 100,
                                             .tab_height = 100,
                                             .controls = kPhysPropControls};
// Points at the form, which in turn points at the control array; all three have static storage, so
// the pointers stay valid for every page built from them.
constexpr pages::PageSpec kPhysPropSpec = {.form = &kPhysPropForm};

}  // namespace

LoadedPhysPropPage::LoadedPhysPropPage(int16_t stream)
    : EmbeddedForm(kPhysPropSpec), stream_(stream) {}

// Tree() is called for its effect and its result is dropped. The vector shares ownership, so the
// page stays alive even when the caller ignores the returned pointer.
std::shared_ptr<LoadedPhysPropPage> CompPageTest::PhysProp(int16_t stream) {
  auto page = std::make_shared<LoadedPhysPropPage>(stream);
  page->Tree();
  phys_props_.push_back(page);
  return page;
}

const char* HostName(HostKind kind) {
  switch (kind) {
    case HostKind::kRulo: return "Rulo";
    case HostKind::kFenn: return "Fenn";
    case HostKind::kOther: break;
  }
  return "PlateFin";
}

CompPageTest::CompPageTest() { Build(); }

CompPageTest::~CompPageTest() {
  phys_props_.clear();
  pages::ResetModuleState();
}

void CompPageTest::Build(HostKind kind, int16_t streams) {
  phys_props_.clear();
  pages::ResetModuleState();
  standin_ = memory::StandIn::Empty();
  pages::InstallPlatform(standin_.platform);
  kind_ = kind;
  host().set_application_name(HostName(kind));
  host().set_number_of_streams(streams);
  for (const char* name : kComponentLists) {
    host().AddInputVariable(name, {.rows = kRows, .columns = streams});
  }
  host().AddInputVariable("StrBuff", {.rows = 10});
  for (int32_t k = 1; k <= kRows; ++k) {
    const std::string number = detail::ComponentNumber(k);
    host().AddInputVariable("EqInter" + number, {.rows = kRows, .columns = streams});
    host().AddInputVariable("EqNRTL" + number, {.rows = kRows, .columns = streams});
  }
  host().AddInputVariable("EqSurPar", {.rows = kRows, .columns = streams});
  host().AddInputVariable("EqVolPar", {.rows = kRows, .columns = streams});
  // Declares 150 variables, three compositions for each of 50 numbers, with one page per stream.
  for (int n = 1; n <= 50; ++n) {
    for (const char* composition : {"LiqMoleFrc", "VapMoleFrc", "Liq2MoleFrc"}) {
      host().AddInputVariable("Comp" + detail::ComponentNumber(n) + composition,
                              {.rows = 4, .columns = 1, .pages = streams});
    }
  }
  host().AddScalar("TolvaReferenceFilename", Variant(""));
  host().AddScalar("TolvaPropertySelection", Variant(""));
  // ResetItem of the databank choice goes to the input variable on every host.
  host().AddInputVariable("DBToBeUsed", {.rows = 1, .columns = streams});
  if (kind == HostKind::kOther) {
    for (const char* name : kPerStreamInputs) {
      host().AddInputVariable(name, {.rows = 1, .columns = streams});
    }
    host().AddInputVariable("TolvaPropertyMethod",
                            {.rows = streams, .columns = 1, .pages = streams});
    // Other hosts stop here, so the side scalars below exist only on Rulo and Fenn.
    return;
  }
  // Both arms are vectors because the conditional needs one common type. On Rulo the first pass
  // adds names such as "TempHighHS" and then "PropMethodHSSTR", where the side sits before the
  // ending.
  for (const char* side : kind == HostKind::kRulo ? std::vector<const char*>{"HS", "CS"}
                                                  : std::vector<const char*>{"TS", "OT"}) {
    for (const char* base : kSideScalars) host().AddScalar(std::string(base) + side);
    host().AddScalar(std::string("PropMethod") + side + "STR");
  }
  for (const char* name : {"CondCurCalcMeth", "CondCurCalcType", "VapCurCalcMeth"}) {
    host().AddScalar(name);
  }
}

// Every stream but 1 falls on the second side: on Rulo, streams 2 and 3 both give "CS" and
// therefore share their scalars.
std::string CompPageTest::Suffix(int16_t stream) const {
  switch (kind_) {
    case HostKind::kRulo: return stream == 1 ? "HS" : "CS";
    case HostKind::kFenn: return stream == 1 ? "TS" : "OT";
    case HostKind::kOther: break;
  }
  return "";
}

// Only one of the two names is used per host kind. SetChoice(2, 4) writes element 2 of
// "DBToBeUsed" on other hosts, but the scalar "DBToBeUsedOT" on Fenn.
void CompPageTest::SetSetting(int16_t stream, const std::string& input,
                              const std::string& side_base, Variant value) {
  if (kind_ == HostKind::kOther) {
    host().input(input).set_item(stream, 1, std::move(value));
  } else {
    host().scalar(side_base + Suffix(stream)).set_value(std::move(value));
  }
}

Variant CompPageTest::Setting(int16_t stream, const std::string& input,
                              const std::string& side_base) {
  if (kind_ == HostKind::kOther) return host().input(input).item(stream, 1);
  return host().scalar(side_base + Suffix(stream)).value();
}

// Needs a host built as kOther, because Build declares this input variable only there.
void CompPageTest::SetVle(int16_t stream, Variant method) {
  host().input("VLECalculationMethod").set_item(stream, 1, std::move(method));
}

// Writes only the rows it is given, so a shorter second list leaves the later rows of the first in
// place. Symbols {"A", "B"} with one type fill row 1 with both values and row 2 with the symbol
// alone.
void CompPageTest::SetComponents(int16_t stream, const std::string& symbol_variable,
                                 const std::vector<std::string>& symbols,
                                 const std::vector<Variant>& types) {
  for (size_t i = 0; i < symbols.size(); ++i) {
    // Host rows count from 1, the vector from 0.
    const auto row = static_cast<int32_t>(i + 1);
    host().input(symbol_variable).set_value(row, stream, 1, Variant(symbols[i]));
    if (i < types.size()) host().input("ComponentType").set_value(row, stream, 1, types[i]);
  }
}

memory::MemoryThermoObject& CompPageTest::Thermo(const std::string& holder, bool ready,
                                                 const std::string& package) {
  memory::MemoryThermoObject& thermo = host().thermo_infos().AddThermoObject(holder);
  thermo.set_ready(ready);
  thermo.set_package_name(package);
  return thermo;
}

// The factory's result is cast to the concrete page so that tests can reach its own members. The
// stream is set here, but no host is passed.
std::shared_ptr<frmAplComp> CompPageTest::Make(int16_t stream) {
  auto page = std::dynamic_pointer_cast<frmAplComp>(pages::MakeFrmAplComp());
  EXPECT_NE(page, nullptr);
  page->SetStream(stream);
  return page;
}

std::shared_ptr<frmAplComp> CompPageTest::Open(int16_t stream) {
  auto page = Make(stream);
  // Comes after Make has set the stream, so the page already knows which stream it serves when it
  // is attached.
  page->SetApp(app(), kHostWindow);
  return page;
}

// Dropping the earlier lines keeps set-up traffic out of the assertions; lines then accumulate
// until the next Record.
void CompPageTest::Record() {
  log().ClearLines();
  log().SetRecording(true);
}

// Matches a plain substring anywhere in the line, and keeps the recorded order.
std::vector<std::string> CompPageTest::LinesWith(std::string_view text) const {
  std::vector<std::string> out;
  for (const std::string& line : Lines()) {
    if (line.find(text) != std::string::npos) out.push_back(line);
  }
  return out;
}

// Reads the navigator's own list of calls rather than the recorded lines, so it works without
// Record. A complete tab 0 reads "0:true", and repeated calls stay as separate entries.
std::vector<std::string> CompPageTest::StatusCalls(const std::string& page) const {
  std::vector<std::string> out;
  for (const auto& call : standin_.host->navigator().tab_status_calls()) {
    if (call.page != page) continue;
    out.push_back(std::to_string(call.index) + ":" + (call.complete ? "true" : "false"));
  }
  return out;
}

}  // namespace platefin::properties::testing
