#include "tests/physprop/physprop_fixture.h"

#include "platefin/pages/page_factories.h"
#include "platefin/properties/CUIPropInterface.h"

namespace platefin::test {

// The order matters, because tests join this list and compare it with the page's settings as one
// string.
std::vector<std::string> FullCurves() {
  return {"Temperature",
          "LiquidDensity",
          "LiquidSpecificHeat",
          "LiquidViscosity",
          "LiquidThermalConductivity",
          "LiquidSurfaceTension",
          "LiquidMolecularWeight",
          "SpecificEnthalpy",
          "NonNewtonianFlowKValue",
          "NonNewtonianFlownValue",
          "VaporMassFraction",
          "VaporDensity",
          "VaporSpecificHeat",
          "VaporViscosity",
          "VaporThermalConductivity",
          "VaporMolecularWeight",
          "Liquid2MassFraction",
          "Liquid2Density",
          "Liquid2SpecificHeat",
          "Liquid2Viscosity",
          "Liquid2ThermalConductivity",
          "Liquid2SurfaceTension",
          "Liquid2MolecularWeight"};
}

std::vector<std::string> NewtonianCurves() {
  std::vector<std::string> out;
  for (const std::string& name : FullCurves()) {
    // rfind with position 0 matches only at the start of the name. It drops the two NonNewtonian
    // names, leaving 21 of 23.
    if (name.rfind("NonNewtonian", 0) != 0) out.push_back(name);
  }
  return out;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  // The comma depends on the text so far, so an empty name in the middle keeps its place ("A,,B")
  // but an empty first name leaves no trace.
  for (const std::string& name : names) out += (out.empty() ? "" : ",") + name;
  return out;
}

std::vector<std::string> CompositionNames() {
  std::vector<std::string> out;
  for (int k = 1; k <= 50; ++k) {
    // The phases stay together for each component, and the set-up tests rely on it: the first 2 *
    // 3 names are exactly those of components 1 and 2.
    for (const char* phase : {"LiqMoleFrc", "VapMoleFrc", "Liq2MoleFrc"}) {
      out.push_back("Comp" + properties::detail::ComponentNumber(k) + phase);
    }
  }
  return out;
}

PhysPropTest::PhysPropTest() { Use("PlateFin"); }

PhysPropTest::~PhysPropTest() {
  // The component goes first, so none is alive while the module state is reset.
  component_.reset();
  pages::ResetModuleState();
}

void PhysPropTest::Use(const std::string& application, int16_t streams) {
  component_.reset();
  pages::ResetModuleState();
  standin_ = memory::StandIn::Empty();
  pages::InstallPlatform(standin_.platform);
  component_ = std::make_unique<component::CPlateFin>();

  host().set_application_name(application);
  host().set_number_of_streams(streams);
  const properties::HostFamily family = properties::FamilyOf(application);
  if (family == properties::HostFamily::kOther) {
    host().AddInputVariable("DBToBeUsed", {.rows = streams});
  } else {
    // Streams 1 and 2 supply the two side suffixes. Streams with the same suffix share one scalar,
    // so setting the choice for one sets it for the other.
    for (int16_t s : {int16_t{1}, int16_t{2}}) {
      host().AddScalar("DBToBeUsed" + properties::SideSuffixFor(family, s), 0);
    }
  }
  for (const char* name : {"KelmDBSymbol", "TolvaDBSymbol", "CalorixDBSymbols", "DBSymb"}) {
    // Symbol lists hold a component per row and a stream per column, unlike the curves below,
    // where the stream is the page and the column is the curve set.
    host().AddInputVariable(name, {.rows = kSymbolRows, .columns = streams});
  }
  const memory::Shape curve_shape{.rows = kCurvePoints, .columns = kCurveSets, .pages = streams};
  for (const std::string& name : FullCurves()) host().AddInputVariable(name, curve_shape);
  host().AddInputVariable("HtLdCumul", curve_shape);
  for (const std::string& name : CompositionNames()) host().AddInputVariable(name, curve_shape);
  // Comes last, as SetDatabank looks up the application name and the variables set up above.
  for (int16_t s = 1; s <= streams; ++s) SetDatabank(s, 0);
}

void PhysPropTest::SetDatabank(int16_t stream, int32_t choice) {
  const properties::HostFamily family = properties::FamilyOf(host().application_name());
  if (family == properties::HostFamily::kOther) {
    host().input("DBToBeUsed").set_item(stream, 1, choice);
  } else {
    host().scalar("DBToBeUsed" + properties::SideSuffixFor(family, stream)).set_value(choice);
  }
}

void PhysPropTest::SetSymbols(const std::string& variable, int16_t stream,
                              const std::vector<std::string>& symbols) {
  int32_t row = 0;
  for (const std::string& symbol : symbols) {
    // Rows count from 1, and an empty symbol still takes its row: {"A", "", "C"} puts "C" in row
    // 3. Rows past the end keep their old content.
    host().input(variable).set_value(++row, stream, 1, symbol);
  }
}

void PhysPropTest::SetCurve(const std::string& variable, int16_t stream,
                            const std::vector<Variant>& values) {
  int32_t row = 0;
  for (const Variant& value : values) host().input(variable).set_value(++row, 1, stream, value);
}

std::shared_ptr<properties::frmAplPhysProp> PhysPropTest::Load(int16_t stream) {
  // The cast passes a null on, so a refused name and a failed attach both reach the test as
  // nullptr.
  return std::dynamic_pointer_cast<properties::frmAplPhysProp>(
      LoadByName("frmAplPhysProp" + std::to_string(stream)));
}

std::shared_ptr<pages::EmbeddedForm> PhysPropTest::LoadByName(const std::string& name) {
  return pages::FormOf(component_->LoadForm(name, app(), kHostWindow));
}

std::shared_ptr<properties::frmAplPhysProp> PhysPropTest::Unattached(int16_t stream) {
  // SetApp is left to the caller, who can first change the controls, as the bound-list tests do
  // with the grid's binding.
  auto page = std::dynamic_pointer_cast<properties::frmAplPhysProp>(pages::MakeFrmAplPhysProp());
  if (page) page->SetStream(stream);
  return page;
}

void PhysPropTest::StartRecording() {
  standin_.log->ClearLines();
  standin_.log->SetRecording(true);
}

std::vector<std::string> PhysPropTest::LinesWith(const std::string& fragment) const {
  std::vector<std::string> out;
  for (const std::string& line : Lines()) {
    // Plain substring search; matching lines keep their order and repeats.
    if (line.find(fragment) != std::string::npos) out.push_back(line);
  }
  return out;
}

}  // namespace platefin::test
