#include "tests/comp_page_lists/comp_lists_fixture.h"

#include <fstream>
#include <sstream>

#include "platefin/controls/standard.h"
#include "platefin/pages/page_factories.h"
#include "platefin/properties/CUIPropInterface.h"

namespace platefin::test {
namespace {

// Read from disk once and shared by later calls. The string is deliberately never deleted, so no
// destructor runs at program exit. A file that cannot be opened gives an empty text here, not an
// error.
const std::string& SampleText() {
  static const std::string* const kText = [] {
    std::ifstream in(std::string(PLATEFIN_SOURCE_DIR) + "/examples/cases/sample.json",
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return new std::string(s.str());
  }();
  return *kText;
}

// Side scalars of one side, with the values stream `from` has in the sample.
void AddSideScalars(memory::MemoryHost& host, const std::string& suffix, int16_t from) {
  const auto item = [&](const char* variable) { return host.input(variable).item(from); };
  // The scalar's list is always assigned, so leaving out `list` gives it an empty one.
  const auto add = [&](const std::string& base, const Variant& value,
                       const std::vector<memory::ListEntry>& list = {}) {
    memory::MemoryScalar& s = host.AddScalar(base + suffix, value);
    s.description().list = list;
  };
  add("DBToBeUsed", item("DBToBeUsed"), host.input("DBToBeUsed").description().list);
  add("ApplType", item("ApplicationType"));
  add("CompSpc", 1);
  add("FlRaRef", Variant());
  add("CalorixAdvanced", 0);
  add("TolvaFileName", item("TolvaFileName"));
  // Read at row `from`, column 1, page `from`, unlike the neighbouring settings, which are single
  // items per stream.
  add("PropMethod", host.input("TolvaPropertyMethod").value(from, 1, from),
      host.input("TolvaPropertyMethod").description().list);
  // The suffix sits before "STR", so `add`, which puts it last, cannot build this name.
  host.AddScalar("PropMethod" + suffix + "STR", item("PropertyMethodString"));
  add("FreeWaterMethod", item("FreeWaterMethod"), host.input("FreeWaterMethod").description().list);
  host.AddScalar("FreeWaterMethod" + suffix + "STR", item("FreeWaterMethodString"));
  add("Solubility", item("Solubility"), host.input("Solubility").description().list);
  add("FlashOption", item("FlashOption"), host.input("FlashOption").description().list);
  add("TempRangeOpt", 1);
  add("TempHigh", 30);
  add("TempLow", -40);
  add("NumPtsOnCrv", 8);
  add("OverwriteProperties", 0);
  host.thermo_infos().AddPackageFileObject("TolvaProperties" + suffix);
  host.thermo_infos().AddThermoObject("CalorixInfo" + suffix).set_ready(true);
}

}  // namespace

CompListsTest::CompListsTest() { Use(); }

// This body runs before standin_ is destroyed, so the module state is reset while the host and
// platform still exist.
CompListsTest::~CompListsTest() { pages::ResetModuleState(); }

void CompListsTest::Use(const std::string& application) {
  pages::ResetModuleState();
  standin_ = memory::StandIn::FromJsonText(SampleText(), "sample.json");
  pages::InstallPlatform(standin_.platform);
  // Must precede the family() test below, which is derived from this name.
  host().set_application_name(application);
  if (family() == properties::HostFamily::kOther) return;
  AddSideScalars(host(), Suffix(1), 1);
  AddSideScalars(host(), Suffix(2), 2);
  for (const char* name : {"CondCurCalcMeth", "VapCurCalcMeth", "CondCurCalcType"}) {
    host().AddScalar(name, 1);
  }
}

properties::HostFamily CompListsTest::family() const {
  return properties::FamilyOf(standin_.host->application_name());
}

std::string CompListsTest::Suffix(int16_t stream) const {
  return properties::SideSuffixFor(family(), stream);
}

// Outside kOther, streams with the same suffix share one scalar, so setting one of them changes
// the others too.
void CompListsTest::SetDatabank(int16_t stream, int32_t choice) {
  if (family() == properties::HostFamily::kOther) {
    host().input("DBToBeUsed").set_item(stream, 1, choice);
  } else {
    host().scalar("DBToBeUsed" + Suffix(stream)).set_value(choice);
  }
}

void CompListsTest::SetPackageFile(int16_t stream, const std::string& name) {
  if (family() == properties::HostFamily::kOther) {
    host().input("TolvaFileName").set_item(stream, 1, name);
  } else {
    host().scalar("TolvaFileName" + Suffix(stream)).set_value(name);
  }
}

std::string CompListsTest::PackageFile(int16_t stream) const {
  if (family() == properties::HostFamily::kOther) {
    return standin_.host->input("TolvaFileName").item(stream).ToText();
  }
  return standin_.host->scalar("TolvaFileName" + Suffix(stream)).value().ToText();
}

// Grows the variable when there are more values than rows but never shrinks it. With 2 values and
// 5 rows, rows 3 to 5 are overwritten with empty Variants.
void CompListsTest::SetColumn(const std::string& variable, int16_t stream,
                              const std::vector<Variant>& values) {
  memory::MemoryVariable& v = host().input(variable);
  if (static_cast<int32_t>(values.size()) > v.rows()) {
    v.Reshape({static_cast<int32_t>(values.size()), v.columns(), v.pages()});
  }
  for (int32_t row = 1; row <= v.rows(); ++row) {
    const size_t i = static_cast<size_t>(row - 1);
    v.set_value(row, stream, 1, i < values.size() ? values[i] : Variant());
  }
}

// Only trailing blanks are dropped: rows "A", "", "B", "" come back as three texts, keeping the
// gap.
std::vector<std::string> CompListsTest::Column(const std::string& variable, int16_t stream) const {
  const memory::MemoryVariable& v = standin_.host->input(variable);
  std::vector<std::string> out;
  for (int32_t row = 1; row <= v.rows(); ++row) out.push_back(v.value(row, stream).ToText());
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// Compositions are equal shares, so four symbols get 0.25 each. An empty list skips the division
// and blanks the three columns for every stream.
void CompListsTest::SetPackageComponents(const std::vector<std::string>& symbols) {
  std::vector<Variant> names;
  std::vector<Variant> compositions;
  std::vector<Variant> symbol_values;
  for (const std::string& s : symbols) {
    symbol_values.emplace_back(s);
    names.emplace_back("Name of " + s);
    compositions.emplace_back(1.0 / static_cast<double>(symbols.size()));
  }
  for (int16_t stream = 1; stream <= host().number_of_streams(); ++stream) {
    SetColumn("TolvaDBSymbol", stream, symbol_values);
    SetColumn("TolvaDBName", stream, names);
    SetColumn("TolvaDBComposition", stream, compositions);
  }
}

std::shared_ptr<properties::frmAplComp> CompListsTest::Open(int16_t stream) {
  auto page = std::dynamic_pointer_cast<properties::frmAplComp>(pages::MakeFrmAplComp());
  page->SetStream(stream);
  page->SetApp(app(), kHostWindow);
  return page;
}

// "NAME(3)" is split into NAME and index 3, with stoi stopping at the closing parenthesis; a plain
// name keeps index -1.
void CompListsTest::Act(properties::frmAplComp& page, const std::string& control,
                        const std::string& action, const Variant& value) {
  std::string name = control;
  int index = -1;
  if (auto open = control.find('('); open != std::string::npos) {
    name = control.substr(0, open);
    index = std::stoi(control.substr(open + 1));
  }
  controls::Control* c =
      name == "tabAplComp" ? &page.Tree().tab_control() : page.Tree().Lookup(name, index);
  // A fatal assertion only returns from this helper, so the calling test carries on after an
  // unknown control.
  ASSERT_NE(c, nullptr) << control;
  c->UserAction(action, value);
}

bool CompListsTest::Enabled(properties::frmAplComp& page, const std::string& name) {
  return page.Tree().Find<controls::Control>(name).enabled();
}

bool CompListsTest::Visible(properties::frmAplComp& page, const std::string& name) {
  return page.Tree().Find<controls::Control>(name).visible();
}

void CompListsTest::StartRecording() {
  standin_.log->ClearLines();
  standin_.log->SetRecording(true);
  // Boxes shown while the page was opening would otherwise be counted with those of the tested
  // action.
  standin_.platform->ClearMessageBoxes();
}

// Plain case-sensitive substring match, in trace order; a short fragment can also match longer
// names.
std::vector<std::string> CompListsTest::LinesWith(const std::string& fragment) const {
  std::vector<std::string> out;
  for (const std::string& line : Lines()) {
    if (line.find(fragment) != std::string::npos) out.push_back(line);
  }
  return out;
}

}  // namespace platefin::test
