// The set-up the page runs when it attaches: curve lists per host, the compositions per
// databank choice, the plot title; and the composition headings and binding on their own.
#include <ostream>

#include "platefin/controls/grid.h"
#include "platefin/controls/property_controls.h"
#include "tests/physprop/physprop_fixture.h"

namespace platefin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// What the composition grid shows after the set-up.
enum class Compositions {
  kUntouched,  // designed binding, no refresh, nothing switched
  kDatabank,   // the databank's components, switched off
  kCurves,     // designed binding, switched on
};

struct SetUpCase {
  const char* host;
  int16_t stream;
  int32_t choice;
  bool full_grid_list;  // the grid keeps the non-Newtonian curves
  bool full_plot_list;
  bool heat_load;  // "HtLdCumul" in place of "SpecificEnthalpy" in the grid list
  const char* title;
  Compositions compositions;
  const char* symbols;  // the databank's symbol variable for kDatabank
};

void PrintTo(const SetUpCase& c, std::ostream* os) {
  *os << c.host << " stream " << c.stream << " choice " << c.choice;
}

// clang-format off
const SetUpCase kSetUpCases[] = {
  // host       stream choice grid   plot   HtLd   title           compositions             symbols
  {"PlateFin",  2,     0,     false, false, false, "Stream 2 :",   Compositions::kUntouched, ""},
  {"PlateFin",  2,     1,     false, false, false, "Stream 2 :",   Compositions::kDatabank,  "KelmDBSymbol"},
  {"PlateFin",  2,     2,     false, false, false, "Stream 2 :",   Compositions::kDatabank,  "TolvaDBSymbol"},
  {"PlateFin",  2,     3,     false, false, false, "Stream 2 :",   Compositions::kDatabank,  "CalorixDBSymbols"},
  {"PlateFin",  2,     4,     false, false, false, "Stream 2 :",   Compositions::kCurves,    ""},
  {"PlateFin",  2,     5,     false, false, true,  "Stream 2 :",   Compositions::kCurves,    ""},
  {"PlateFin",  2,     6,     false, false, false, "Stream 2 :",   Compositions::kUntouched, ""},
  {"Plix",      1,     1,     true,  true,  false, "Hot side :",   Compositions::kDatabank,  "KelmDBSymbol"},
  {"Plix",      2,     5,     true,  true,  true,  "Cold side :",  Compositions::kCurves,    ""},
  {"Rulo",      1,     4,     false, false, false, "Hot side :",   Compositions::kCurves,    ""},
  {"Rulo",      2,     3,     false, false, false, "Cold side :",  Compositions::kDatabank,  "CalorixDBSymbols"},
  {"Fenn",      3,     5,     false, false, true,  "Cold side :",  Compositions::kCurves,    ""},
  {"Fenn",      1,     2,     false, false, false, "Hot side :",   Compositions::kDatabank,  "TolvaDBSymbol"},
};
// clang-format on

class SetUpTest : public PhysPropTest, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(SetUpTest, FollowsTheHostAndTheDatabankChoice) {
  const SetUpCase& c = GetParam();
  Use(c.host);
  SetDatabank(c.stream, c.choice);
  // Every databank has two components for the stream; another stream's lists stay apart.
  for (const char* name : {"KelmDBSymbol", "TolvaDBSymbol", "CalorixDBSymbols"}) {
    SetSymbols(name, c.stream, {std::string(name).substr(0, 1) + "1", "B"});
  }
  const int16_t other = c.stream == 1 ? 2 : 1;
  SetSymbols("DBSymb", c.stream, {"OLD1", "OLD2", "OLD3"});
  SetSymbols("DBSymb", other, {"KEEP"});
  host().input("Comp01LiqMoleFrc").set_active(false);
  host().input("Comp01Liq2MoleFrc").set_active(false);

  auto page = Load(c.stream);
  ASSERT_NE(page, nullptr);
  controls::ControlTree& tree = page->Tree();

  std::string grid_list = Joined(c.full_grid_list ? FullCurves() : NewtonianCurves());
  if (c.heat_load) grid_list.replace(grid_list.find("SpecificEnthalpy"), 16, "HtLdCumul");
  EXPECT_EQ(tree.Find<controls::PropertyControl>("PropertyControl1").setting("gridvariables"),
            grid_list);
  const auto& plot = tree.Find<controls::Plot>("PropertiesPlot1");
  EXPECT_EQ(plot.setting("plotyvariables"),
            Joined(c.full_plot_list ? FullCurves() : NewtonianCurves()));
  EXPECT_EQ(plot.setting("title"), c.title);

  const auto& vle = tree.Find<controls::Grid>("grdbVLECompositions");
  auto& db_symb = host().input("DBSymb");
  EXPECT_EQ(db_symb.value(1, other).ToText(), "KEEP");
  switch (c.compositions) {
    case Compositions::kUntouched:
      EXPECT_EQ(vle.refresh_count(), 0);
      EXPECT_EQ(vle.BoundNames().size(), 101U);
      EXPECT_TRUE(host().input("Temperature").active());
      EXPECT_FALSE(host().input("Comp01LiqMoleFrc").active());
      EXPECT_EQ(db_symb.value(1, c.stream).ToText(), "OLD1");
      break;
    case Compositions::kDatabank: {
      const std::string first = std::string(c.symbols).substr(0, 1) + "1";
      EXPECT_EQ(vle.refresh_count(), 1);
      EXPECT_EQ(vle.setting("heading"), "," + first + "," + first + "," + first + ",B,B,B");
      EXPECT_THAT(
          vle.BoundNames(),
          ElementsAre("Temperature", "Comp01LiqMoleFrc", "Comp01VapMoleFrc", "Comp01Liq2MoleFrc",
                      "Comp02LiqMoleFrc", "Comp02VapMoleFrc", "Comp02Liq2MoleFrc"));
      // The databank's compositions are its results, not input.
      EXPECT_FALSE(host().input("Temperature").active());
      EXPECT_FALSE(host().input("Comp02VapMoleFrc").active());
      EXPECT_TRUE(host().input("Comp03LiqMoleFrc").active());
      // The component-property spread lists the databank's components, and only those.
      EXPECT_EQ(db_symb.value(1, c.stream).ToText(), first);
      EXPECT_EQ(db_symb.value(2, c.stream).ToText(), "B");
      EXPECT_EQ(db_symb.value(3, c.stream).ToText(), "");
      break;
    }
    case Compositions::kCurves:
      EXPECT_EQ(vle.refresh_count(), 1);
      EXPECT_EQ(vle.BoundNames().size(), 101U);
      EXPECT_FALSE(host().input("Temperature").active());
      EXPECT_TRUE(host().input("Comp01LiqMoleFrc").active());
      EXPECT_TRUE(host().input("Comp50VapMoleFrc").active());
      EXPECT_FALSE(host().input("Comp01Liq2MoleFrc").active());  // not in the designed binding
      EXPECT_EQ(db_symb.value(1, c.stream).ToText(), "");
      break;
  }
  page->CloseForm();
}

INSTANTIATE_TEST_SUITE_P(PhysProp, SetUpTest, ::testing::ValuesIn(kSetUpCases));

// --- Composition headings and binding ---

struct CompositionCase {
  const char* what;
  std::vector<std::string> symbols;
  std::string headings;
  std::vector<std::string> binding;  // after "Temperature"
};

void PrintTo(const CompositionCase& c, std::ostream* os) { *os << c.what; }

std::vector<std::string> Triples(int components) {
  std::vector<std::string> out;
  const auto names = CompositionNames();
  out.insert(out.end(), names.begin(), names.begin() + components * 3);
  return out;
}

std::vector<std::string> ManySymbols(int count) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) out.push_back("S" + std::to_string(i));
  return out;
}

std::string ManyHeadings(int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) {
    for (int n = 0; n < 3; ++n) out += ",S" + std::to_string(i);
  }
  return out;
}

const CompositionCase kCompositionCases[] = {
    {"two symbols", {"A", "B"}, ",A,A,A,B,B,B", Triples(2)},
    {"a comma inside a symbol", {"A,B"}, ",A B,A B,A B", Triples(1)},
    {"a blank symbol keeps its columns", {"A", "  ", "C"}, ",A,A,A,,,,C,C,C", Triples(3)},
    {"an empty row inside the list", {"A", "", "C"}, ",A,A,A,,,,C,C,C", Triples(3)},
    {"no symbols", {}, "", {}},
    {"more than fifty components", ManySymbols(55), ManyHeadings(50), Triples(50)},
};

class CompositionTest : public PhysPropTest,
                        public ::testing::WithParamInterface<CompositionCase> {};

TEST_P(CompositionTest, HeadingsStayOverTheirComponentsColumns) {
  const CompositionCase& c = GetParam();
  SetDatabank(2, 1);
  SetSymbols("KelmDBSymbol", 2, c.symbols);
  SetSymbols("KelmDBSymbol", 1, {"OTHER", "STREAM"});
  auto page = Load(2);
  ASSERT_NE(page, nullptr);
  const auto& vle = page->Tree().Find<controls::Grid>("grdbVLECompositions");
  std::vector<std::string> binding{"Temperature"};
  binding.insert(binding.end(), c.binding.begin(), c.binding.end());
  EXPECT_EQ(vle.setting("heading"), c.headings);
  EXPECT_THAT(vle.BoundNames(), ElementsAreArray(binding));
  // One heading per bound column, the first (temperature) empty.
  if (!c.headings.empty()) {
    EXPECT_EQ(vle.Headings().size(), binding.size());
  }
  page->CloseForm();
}

INSTANTIATE_TEST_SUITE_P(PhysProp, CompositionTest, ::testing::ValuesIn(kCompositionCases));

// Curves without a databank switch on what the composition grid binds when the page attaches,
// whatever an earlier change left there: the lists the page builds itself, the designed one,
// and any other list (cut inside a component, ending in part of a name, led by another name).
struct BoundListCase {
  const char* what;
  std::string binding;
  std::vector<std::string> on;    // switched on
  std::string first;              // switched off
  std::vector<std::string> kept;  // not in the list: left as they were (off)
};

void PrintTo(const BoundListCase& c, std::ostream* os) { *os << c.what; }

std::string DesignedBinding() {
  std::vector<std::string> names{"Temperature"};
  for (const std::string& name : CompositionNames()) {
    if (name.find("Liq2") == std::string::npos) names.push_back(name);
  }
  return Joined(names);
}

std::string TripleBinding(int components) {
  std::vector<std::string> names{"Temperature"};
  for (const std::string& name : Triples(components)) names.push_back(name);
  return Joined(names);
}

const BoundListCase kBoundListCases[] = {
    {"the designed binding",
     DesignedBinding(),
     {"Comp01LiqMoleFrc", "Comp50VapMoleFrc"},
     "Temperature",
     {"Comp01Liq2MoleFrc", "Comp50Liq2MoleFrc"}},
    {"a databank binding of two components",
     TripleBinding(2),
     {"Comp01LiqMoleFrc", "Comp02Liq2MoleFrc"},
     "Temperature",
     {"Comp03LiqMoleFrc"}},
    {"cut inside a component",
     "Temperature,Comp01LiqMoleFrc",
     {"Comp01LiqMoleFrc"},
     "Temperature",
     {"Comp01VapMoleFrc"}},
    {"ending in part of a name",
     "Temperature,Comp01LiqMoleFrc,Comp01Vap",
     {"Comp01LiqMoleFrc"},
     "Temperature",
     {"Comp01VapMoleFrc"}},
    {"led by another name, with an empty and an unknown one",
     "Comp02VapMoleFrc,Temperature,,Unknown",
     {"Temperature"},
     "Comp02VapMoleFrc",
     {"Comp01LiqMoleFrc"}},
};

class BoundListTest : public PhysPropTest, public ::testing::WithParamInterface<BoundListCase> {};

TEST_P(BoundListTest, CurvesSwitchOnWhatTheGridBinds) {
  const BoundListCase& c = GetParam();
  SetDatabank(2, 4);
  for (const std::string& name : CompositionNames()) host().input(name).set_active(false);
  host().input("Temperature").set_active(false);
  host().input(c.first).set_active(true);
  auto page = Unattached(2);
  ASSERT_NE(page, nullptr);
  page->Tree().Find<controls::Grid>("grdbVLECompositions").SetBinding(c.binding);
  page->SetApp(app(), kHostWindow);
  for (const std::string& name : c.on) EXPECT_TRUE(host().input(name).active()) << name;
  EXPECT_FALSE(host().input(c.first).active());
  for (const std::string& name : c.kept) EXPECT_FALSE(host().input(name).active()) << name;
  page->CloseForm();
}

INSTANTIATE_TEST_SUITE_P(PhysProp, BoundListTest, ::testing::ValuesIn(kBoundListCases));

TEST_F(PhysPropTest, CompositionNamesAreSkippedWhenTheHostHasNone) {
  // A host without the second-liquid fractions: the set-up switches what it has.
  SetDatabank(2, 1);
  SetSymbols("KelmDBSymbol", 2, {"A"});
  host().RemoveInputVariable("Comp01Liq2MoleFrc");
  auto page = Load(2);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(host().input("Comp01VapMoleFrc").active());
  page->CloseForm();
}

TEST_F(PhysPropTest, AMissingSymbolVariableFailsTheAttach) {
  SetDatabank(2, 2);
  host().RemoveInputVariable("TolvaDBSymbol");
  EXPECT_EQ(Load(2), nullptr);
  EXPECT_THAT(host().commands(), ElementsAre("IgnoreIsDirty", "ResetIsDirty"));
}

}  // namespace
}  // namespace platefin::test
