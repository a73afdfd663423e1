// Applying a stream's databank choice: what is switched in and out of the host's input, in
// which order, what the component page shows, and what the page receives back.
#include <gmock/gmock.h>

#include <ostream>
#include <tuple>

#include "platefin/controls/standard.h"
#include "prop_fixture.h"

namespace platefin::properties::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Stream 3 stands for the second side on the hosts that name items by side, so ItemsOf lists the
// CS and OT names only. A test that runs another stream can't take its names from ItemsOf.
constexpr int16_t kStream = 3;

// The names a host uses for the items CheckDataBank switches (stream 3: second side).
struct HostItems {
  // On kOther this is an input variable with one element per stream, on the two side hosts a plain
  // scalar. Tests therefore fill it through different calls.
  std::string file;
  std::vector<std::string> curve_range;
  std::vector<std::string> options;
  std::string composition;
  // Begins with the same names as curve_range, so without a databank those items are switched on
  // and then off again. The last two entries, the calculation method and type, appear in no other
  // list.
  std::vector<std::string> no_databank_off;
};

// The side hosts use shorter names that carry the side as a suffix, except for the CondCurCalc
// pair, which has none. kOther leaves the switch and takes the long names at the end, so every
// path returns a full set.
HostItems ItemsOf(Host host) {
  switch (host) {
    case Host::kRulo:
      return {"TolvaFileNameCS",
              {"TempRangeOptCS", "TempHighCS", "TempLowCS", "NumPtsOnCrvCS"},
              {"FlashOptionCS", "PropMethodCS", "FreewaterMethodCS", "SolubilityCS"},
              "CompSpcCS",
              {"TempRangeOptCS", "TempHighCS", "TempLowCS", "NumPtsOnCrvCS", "FlashOptionCS",
               "PropMethodCS", "FreewaterMethodCS", "SolubilityCS", "CondCurCalcMeth",
               "CondCurCalcType"}};
    case Host::kFenn:
      return {"TolvaFileNameOT",
              {"TempRangeOptOT", "TempHighOT", "TempLowOT", "NumPtsOnCrvOT"},
              {"FlashOptionOT", "PropMethodOT", "FreewaterMethodOT", "SolubilityOT"},
              "CompSpcOT",
              {"TempRangeOptOT", "TempHighOT", "TempLowOT", "NumPtsOnCrvOT", "FlashOptionOT",
               "PropMethodOT", "FreewaterMethodOT", "SolubilityOT", "CondCurCalcMeth",
               "CondCurCalcType"}};
    case Host::kOther: break;
  }
  return {"TolvaFileName",
          {"TemperatureRangeOption", "TemperatureHigh", "TemperatureLow", "NumberOfPointsOnCurve"},
          {"FlashOption", "PropertyMethod", "FreeWaterMethod", "Solubility"},
          "CompositionSpecification",
          {"TemperatureRangeOption", "TemperatureHigh", "TemperatureLow", "NumberOfPointsOnCurve",
           "FlashOption", "PropertyMethod", "FreeWaterMethod", "Solubility", "VLECalculationMethod",
           "VLECalculationType"}};
}

// '+' stands for switched on and '-' for switched off: a sign of '-' with {"Solubility"} adds
// "-Solubility". New entries go behind the existing ones, and that order matters because the
// result is compared element by element.
void Append(std::vector<std::string>& out, char sign, const std::vector<std::string>& names) {
  for (const std::string& name : names) out.push_back(sign + name);
}

// The switches of a choice, in the order the host must see them.
std::vector<std::string> ExpectedSwitches(Host host, int choice) {
  const HostItems items = ItemsOf(host);
  // The file item goes off first whatever the choice, and no branch below puts it back on, not
  // even the Tolva one.
  std::vector<std::string> out = {"-" + items.file};
  Append(out, '+', items.curve_range);
  switch (choice) {
    case 1:
      Append(out, '-', items.options);
      // The "@3" marks a switch of a single column, that of stream 3, instead of the whole item.
      // It has to change together with kStream.
      Append(out, '+', {"KelmDBSymbol", "ComponentType@3", "KelmDBComposition", items.composition});
      break;
    case 2:
      // Here the databank items come first and the options are switched on after them. Choices 1
      // and 3 do the reverse: options off first, then their databank items on.
      Append(out, '+', {"TolvaDBSymbol", "TolvaDBName", "TolvaDBComposition", items.composition});
      Append(out, '+', items.options);
      break;
    case 3:
      Append(out, '-', items.options);
      Append(out, '+',
             {"CalorixDBSymbols", "ComponentType@3", "CalorixDBComposition", "CalorixDBHypID",
              items.composition});
      break;
    default:
      Append(out, '-', items.no_databank_off);
      // These are the same four Kelm items that choice 1 switches on. With the file item, the
      // curve range and the ten items above, this branch expects 1 + 4 + 10 + 4 = 19 switches.
      Append(out, '-', {"KelmDBSymbol", "ComponentType@3", "KelmDBComposition", items.composition});
      break;
  }
  return out;
}

// The page as CheckDataBank must leave it. The page starts in a state no choice produces:
// buttons enabled, every grid and the package-file frame shown, fraSearch hidden, Frame1
// hidden and Frame2, Frame3, both Calorix package controls and both interaction controls shown.
struct PageAfter {
  std::vector<std::string> enabled;
  std::vector<std::string> disabled;
  std::vector<std::string> shown;
  // A control named in neither list is not checked. The default case, for example, says nothing
  // about QELPropPkg1 and QELPropModel1.
  std::vector<std::string> hidden;
  const char* grid;  // what m_grid_symb refers to; nullptr: left as it was
  // Name of the variable handed back as the symbol variable. The stream's column must also be the
  // selected one in the input of this name.
  const char* symbols;
};

// Depends on the choice alone, so all three hosts must leave the page in the same state. Choices
// 0, 4 and 5 share the default case.
PageAfter ExpectedPage(int choice) {
  switch (choice) {
    case 1:
      return {{"cmdSearch", "cmdDelete", "cmdInsert"},
              {},
              {"fraSearch", "Frame1", "grdbInteraction", "grdbKelmCompSymb", "QELPropPkg1",
               "QELPropModel1"},
              {"Frame2", "Frame3", "QELPropIP1", "grdbTolvaCompSymb", "grdbCalorixCompSymb",
               "fraTolvaPropsFile"},
              "grdbKelmCompSymb",
              "KelmDBSymbol"};
    case 2:  // a loaded simulator problem file: its component list is not edited here
      return {{},
              {"cmdSearch", "cmdDelete", "cmdInsert"},
              {"fraSearch", "Frame2", "grdbTolvaCompSymb", "fraTolvaPropsFile", "QELPropIP1",
               "grdbInteraction"},
              {"Frame1", "Frame3", "grdbKelmCompSymb", "grdbCalorixCompSymb"},
              "grdbTolvaCompSymb",
              "TolvaDBSymbol"};
    case 3:
      // With Calorix the list can be searched and shortened, but the insert button goes off; only
      // choice 1 keeps all three buttons.
      return {{"cmdSearch", "cmdDelete"},
              {"cmdInsert"},
              {"fraSearch", "Frame3", "QELPropPkg1", "QELPropIP1", "grdbCalorixCompSymb"},
              {"Frame1", "Frame2", "QELPropModel1", "grdbInteraction", "grdbKelmCompSymb",
               "grdbTolvaCompSymb", "fraTolvaPropsFile"},
              "grdbCalorixCompSymb",
              "CalorixDBSymbols"};
    default:
      // Frame1 hidden and Frame2 and Frame3 shown is simply how PreparePage left them, since this
      // case does not touch the frames. A change to PreparePage must be carried over here.
      return {{},
              {"cmdSearch", "cmdDelete", "cmdInsert"},
              {"fraSearch", "Frame2", "Frame3", "QELPropIP1", "grdbInteraction"},
              {"Frame1", "grdbKelmCompSymb", "grdbTolvaCompSymb", "grdbCalorixCompSymb",
               "fraTolvaPropsFile"},
              nullptr,
              "KelmDBSymbol"};
  }
}

// Keeps the arguments that CheckDataBank writes to as members, so a test can compare them after
// the call. A test builds the case first, then sets files and controls, starts recording if it
// reads the trace, and calls Run last.
class CheckDataBankTest : public PropInterfaceTest {
 protected:
  // Starting values are chosen so that a forgotten update shows up: choice 1 has to hide Frame2,
  // which starts visible, and show Frame1, which starts hidden. Call it after BuildCase and before
  // Run.
  void PreparePage() {
    for (const char* name : {"cmdSearch", "cmdDelete", "cmdInsert"}) {
      page_->control(name).SetEnabled(true);
    }
    for (const char* name :
         {"grdbKelmCompSymb", "grdbTolvaCompSymb", "grdbCalorixCompSymb", "fraTolvaPropsFile",
          "Frame2", "Frame3", "QELPropPkg1", "QELPropModel1", "QELPropIP1", "grdbInteraction"}) {
      page_->control(name).SetVisible(true);
    }
    // Every choice must show this frame, so it has to start hidden for the check to mean anything.
    page_->control("fraSearch").SetVisible(false);
    page_->control("Frame1").SetVisible(false);
  }

  // Runs CheckDataBank as the component page does, with receiving arguments that start as
  // `grid_before` and "untouched".
  void Run(int16_t choice, int16_t stream = kStream) {
    // Called for its effect, as the result is dropped: prop_ is dereferenced two lines below, so
    // this has to stay ahead of it.
    Interface();
    // Starting from a known grid lets a test tell "left as it was" from "set". Tests that don't
    // fill grid_before_ start from null.
    m_grid_symb_ = grid_before_;
    CUIPropInterface& prop = *prop_;
    // The choice goes before the stream. Both are int16_t, so a swapped pair would still compile.
    prop.CheckDataBank(app(), host().UIServices(), m_type_, m_grid_symb_, m_symb_, m_prop_name_,
                       *page_, choice, stream);
  }

  std::shared_ptr<host::Variable> m_type_;
  // Points to a grid that the page owns. Set it before Run, which copies it into m_grid_symb_.
  controls::Grid* grid_before_ = nullptr;
  controls::Grid* m_grid_symb_ = nullptr;
  std::shared_ptr<host::Variable> m_symb_;
  // A marker that differs from the empty string, because an empty file name is a valid result: the
  // EmptyName case expects "" while a failed load expects "untouched".
  std::string m_prop_name_ = "untouched";
};

class CheckDataBankTable : public CheckDataBankTest,
                           public ::testing::WithParamInterface<std::tuple<Host, int>> {};

// Runs one pair of host and choice and holds it against the two tables: the recorded switches
// against ExpectedSwitches, then the controls and the returned references against ExpectedPage.
TEST_P(CheckDataBankTable, SwitchesTheHostAndSetsUpThePage) {
  const auto [which, choice] = GetParam();
  BuildCase(which);
  // A loaded package file that is not a backup, the stream's own.
  host().set_stream_has_own_properties(kStream, true);
  // kOther keeps one file name per stream, so element 3 is set; the side hosts have one scalar per
  // side. Only choice 2 is expected to bring the name back.
  if (which == Host::kOther) {
    host().input("TolvaFileName").set_item(kStream, 1, Variant("plant.tlpdf"));
  } else {
    host().scalar(ItemsOf(which).file).set_value(Variant("plant.tlpdf"));
  }
  PreparePage();
  grid_before_ = &page_->grid("grdbNRTL");  // a grid no choice hands back
  StartRecording();

  Run(static_cast<int16_t>(choice));

  EXPECT_THAT(Switches(), ElementsAreArray(ExpectedSwitches(which, choice)));
  const PageAfter want = ExpectedPage(choice);
  for (const std::string& name : want.enabled) EXPECT_TRUE(page_->control(name).enabled()) << name;
  for (const std::string& name : want.disabled) {
    EXPECT_FALSE(page_->control(name).enabled()) << name;
  }
  for (const std::string& name : want.shown) EXPECT_TRUE(page_->control(name).visible()) << name;
  for (const std::string& name : want.hidden) {
    EXPECT_FALSE(page_->control(name).visible()) << name;
  }

  // What the page receives back.
  EXPECT_EQ(m_grid_symb_, want.grid ? &page_->grid(want.grid) : grid_before_);
  // An assertion that stops the test, because the next line dereferences the pointer; the same
  // holds for m_symb_ below.
  ASSERT_TRUE(m_type_);
  EXPECT_EQ(m_type_->Name(), "ComponentType");
  // Whatever the choice, the variable comes back already pointing at the stream's own column.
  EXPECT_EQ(host().input("ComponentType").selected_column(), kStream);
  ASSERT_TRUE(m_symb_);
  EXPECT_EQ(m_symb_->Name(), want.symbols);
  EXPECT_EQ(host().input(want.symbols).selected_column(), kStream);
  // Only the Tolva choice writes the name, and it writes it in capitals: "plant.tlpdf" comes back
  // as "PLANT.TLPDF".
  EXPECT_EQ(m_prop_name_, choice == 2 ? "PLANT.TLPDF" : "untouched");

  // The state the later checks rely on; the host reference is dropped at the end.
  EXPECT_EQ(prop_->symbol_variable(), m_symb_);
  EXPECT_EQ(prop_->component_type_variable(), m_type_);
  // For stream 3 the suffix is the second side's, CS or OT, and empty on a host without sides. It
  // stays readable after the call.
  EXPECT_EQ(prop_->side_suffix(), which == Host::kRulo ? "CS" : which == Host::kFenn ? "OT" : "");
  EXPECT_EQ(prop_->app(), nullptr);
  // Unlike the host reference, the UI services and the navigator stay set once the call has
  // returned.
  EXPECT_NE(prop_->ui_services(), nullptr);
  EXPECT_NE(prop_->navigator(), nullptr);
}

// Range leaves out its end, so the choices are 0 to 5, and with three hosts this gives 18 tests.
// 0, 4 and 5 have no case of their own in the tables and check the default branches.
INSTANTIATE_TEST_SUITE_P(ChoicesOnEveryHost, CheckDataBankTable,
                         ::testing::Combine(::testing::Values(Host::kOther, Host::kRulo,
                                                              Host::kFenn),
                                            ::testing::Range(0, 6)),
                         [](const ::testing::TestParamInfo<std::tuple<Host, int>>& p) {
                           // GoogleTest needs names that are unique and made of letters, digits
                           // and underscores; host and choice together give that.
                           return std::string(HostName(std::get<0>(p.param))) + "_choice" +
                                  std::to_string(std::get<1>(p.param));
                         });

TEST_F(CheckDataBankTest, StreamWithoutOwnPropertiesTakesStreamOnesBackupFile) {
  BuildCase(Host::kOther);
  host().set_stream_has_own_properties(3, false);
  auto& file_name = host().input("TolvaFileName");
  file_name.set_item(1, 1, Variant("c:\\cases\\stream1.tlrbkp"));
  // Differs from stream 1's file in both name and extension, so a missing copy would show in the
  // element, in the load and in the buttons.
  file_name.set_item(3, 1, Variant("own.tlpdf"));
  StartRecording();

  Run(2, 3);

  // Element 1 is copied into element 3 before the host loads the file of stream 3.
  EXPECT_EQ(file_name.item(3).ToText(), "c:\\cases\\stream1.tlrbkp");
  const auto copies = LinesWith("SetItemText");
  const auto loads = LinesWith("LoadPropertiesFile");
  ASSERT_EQ(copies.size(), 1U);
  ASSERT_EQ(loads.size(), 1U);
  // The trace escapes backslashes once more, so a single one in the file name is two in the
  // recorded line and four in this literal.
  EXPECT_EQ(copies[0], "Variable(TolvaFileName).SetItemText(3, \"c:\\\\cases\\\\stream1.tlrbkp\")");
  EXPECT_EQ(loads[0], "Host.LoadPropertiesFile(<Variable TolvaFileName>, 3) -> true");
  const auto lines = Lines();
  // Compares positions in the whole trace. The two size assertions above guarantee that both lines
  // exist, so neither search runs to the end.
  EXPECT_LT(std::find(lines.begin(), lines.end(), copies[0]),
            std::find(lines.begin(), lines.end(), loads[0]));
  ASSERT_EQ(host().properties_loads().size(), 1U);
  EXPECT_EQ(host().properties_loads()[0].file_name, "c:\\cases\\stream1.tlrbkp");

  // The whole path is put in capitals, not only the file name, while element 3 keeps the spelling
  // it was copied with.
  EXPECT_EQ(m_prop_name_, "C:\\CASES\\STREAM1.TLRBKP");
  EXPECT_TRUE(page_->control("cmdSearch").enabled());
  EXPECT_TRUE(page_->control("cmdDelete").enabled());
  EXPECT_FALSE(page_->control("cmdInsert").enabled());
}

// The package-file rules of the Tolva choice on an other host.
struct PackageCase {
  const char* label;
  int16_t stream;
  // When false, the file name of stream 1 replaces the stream's own before the load. Stream 1
  // itself has nothing to copy.
  bool own;
  // Not used for stream 1, whose element always starts as "first.tlrbkp".
  const char* stream_file;  // element `stream` of "TolvaFileName" before the call
  // The answer the host gives when it is asked to load the file.
  bool loaded;
  const char* want_file;  // element `stream` after the call
  const char* want_name;  // m_prop_name after the call
  // Insert is left out because the Tolva choice keeps it off in every row.
  bool editable;          // search and delete enabled
};

// GoogleTest finds this function through argument-dependent lookup and prints the label in its
// messages; without it the struct would appear as raw bytes. It has to stay in the namespace of
// the type.
void PrintTo(const PackageCase& c, std::ostream* os) { *os << c.label; }

class PackageFileTable : public CheckDataBankTest,
                         public ::testing::WithParamInterface<PackageCase> {};

TEST_P(PackageFileTable, NameAndButtonsFollowTheLoadedFile) {
  const PackageCase& c = GetParam();
  BuildCase(Host::kOther);
  auto& file_name = host().input("TolvaFileName");
  file_name.set_item(1, 1, Variant("first.tlrbkp"));
  // For stream 1 this would overwrite the name set on the line above, which is the one the
  // FirstStream row expects.
  if (c.stream != 1) file_name.set_item(c.stream, 1, Variant(c.stream_file));
  host().set_stream_has_own_properties(c.stream, c.own);
  // Queued before Run, since the load happens inside the call.
  host().QueueLoadPropertiesFile(c.loaded);

  Run(2, c.stream);

  EXPECT_EQ(file_name.item(c.stream).ToText(), c.want_file);
  // Element 1 is the source of the copy and must come through unchanged.
  EXPECT_EQ(file_name.item(1).ToText(), "first.tlrbkp");
  EXPECT_EQ(m_prop_name_, c.want_name);
  EXPECT_EQ(page_->control("cmdSearch").enabled(), c.editable);
  EXPECT_EQ(page_->control("cmdDelete").enabled(), c.editable);
  EXPECT_FALSE(page_->control("cmdInsert").enabled());
  // The host is asked exactly once in every row, even when the load fails or the file name is
  // empty.
  ASSERT_EQ(host().properties_loads().size(), 1U);
  EXPECT_EQ(host().properties_loads()[0].stream, c.stream);
}

// Search and delete need a loaded file whose name ends in the backup extension, in any letter
// case: "Mine.TlrBkp" passes, "plant.tlpdf" does not. "bkp" is shorter than the extension and must
// simply fail the test for it. In NotLoaded the extension fits, but the failed load leaves the
// buttons off and the name unwritten.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackageFileTable,
    ::testing::Values(
        PackageCase{"OwnBackupFile", 3, true, "Mine.TlrBkp", true, "Mine.TlrBkp", "MINE.TLRBKP",
                    true},
        PackageCase{"FirstStream", 1, false, "", true, "first.tlrbkp", "FIRST.TLRBKP", true},
        PackageCase{"CopiesStreamOnesFile", 2, false, "x.tlrbkp", true, "first.tlrbkp",
                    "FIRST.TLRBKP", true},
        PackageCase{"SimulatorProblemFile", 3, true, "plant.tlpdf", true, "plant.tlpdf",
                    "PLANT.TLPDF", false},
        PackageCase{"NotLoaded", 3, true, "mine.tlrbkp", false, "mine.tlrbkp", "untouched", false},
        PackageCase{"NameShorterThanTheExtension", 3, true, "bkp", true, "bkp", "BKP", false},
        PackageCase{"EmptyName", 3, true, "", true, "", "", false}),
    [](const ::testing::TestParamInfo<PackageCase>& p) { return p.param.label; });

TEST_F(CheckDataBankTest, SideHostsCopyTheFirstSidesFileAndLoadForTheSide) {
  struct Case {
    Host host;
    int16_t stream;
    bool own;
    const char* scalar;
    // The source of the copy when the stream has no properties of its own.
    const char* first_side;
    // The suffix the host must receive with the load request.
    const char* side;
    const char* want_text;
  };
  // Row 1: TolvaFileNameCS starts as "cold.tlrbkp", stream 2 has no properties of its own, so
  // "hot.tlrbkp" is copied in and loaded. Row 2: stream 3 has its own, so "cold.tlrbkp" stays. In
  // the last row the stream is the first side and both names are the same scalar.
  const Case cases[] = {
      {Host::kRulo, 2, false, "TolvaFileNameCS", "TolvaFileNameHS", "CS", "hot.tlrbkp"},
      {Host::kRulo, 3, true, "TolvaFileNameCS", "TolvaFileNameHS", "CS", "cold.tlrbkp"},
      {Host::kFenn, 2, false, "TolvaFileNameOT", "TolvaFileNameTS", "OT", "hot.tlrbkp"},
      {Host::kFenn, 1, false, "TolvaFileNameTS", "TolvaFileNameTS", "TS", "hot.tlrbkp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(HostName(c.host)) + " stream " + std::to_string(c.stream));
    // Each row starts over, so the single load asserted below belongs to that row alone.
    Restart();
    BuildCase(c.host);
    host().scalar(c.first_side).set_value(Variant("hot.tlrbkp"));
    // Compares the text, not the two pointers. When the names are equal, writing "cold.tlrbkp"
    // would replace the first side's file that the row relies on.
    if (std::string(c.scalar) != c.first_side) {
      host().scalar(c.scalar).set_value(Variant("cold.tlrbkp"));
    }
    host().set_stream_has_own_properties(c.stream, c.own);
    StartRecording();

    Run(2, c.stream);

    EXPECT_EQ(host().scalar(c.scalar).value().ToText(), c.want_text);
    ASSERT_EQ(host().properties_loads().size(), 1U);
    const auto& load = host().properties_loads()[0];
    EXPECT_EQ(load.file_object, "<Scalar " + std::string(c.scalar) + ">");
    EXPECT_EQ(load.file_name, c.want_text);
    EXPECT_EQ(load.stream, c.stream);
    EXPECT_EQ(load.side_suffix, c.side);
    EXPECT_EQ(m_prop_name_,
              c.want_text == std::string("hot.tlrbkp") ? "HOT.TLRBKP" : "COLD.TLRBKP");
    // Stream 1 is the first side: it has nothing to copy and asks nothing about it.
    EXPECT_EQ(LinesWith("StreamHasOwnProperties").size(), c.stream == 1 ? 0U : 1U);
    EXPECT_TRUE(page_->control("cmdSearch").enabled());
  }
}

TEST_F(CheckDataBankTest, NoDatabankKeepsFramesHidesGridsAndSwitchesTheCurveRangeOnThenOff) {
  for (int16_t choice : {0, 4, 5}) {
    SCOPED_TRACE(choice);
    Restart();
    BuildCase(Host::kOther);
    // Frames as an earlier choice left them.
    page_->control("Frame1").SetVisible(false);
    // Shown while Frame3 is hidden, a mix that differs from PreparePage; finding it unchanged
    // proves that the frames are left alone.
    page_->control("Frame2").SetVisible(true);
    page_->control("Frame3").SetVisible(false);
    for (const char* name :
         {"grdbKelmCompSymb", "grdbTolvaCompSymb", "grdbCalorixCompSymb", "fraTolvaPropsFile"}) {
      page_->control(name).SetVisible(true);
    }
    for (const char* name : {"cmdSearch", "cmdDelete", "cmdInsert"}) {
      page_->control(name).SetEnabled(true);
    }
    StartRecording();

    Run(choice);

    EXPECT_FALSE(page_->control("Frame1").visible());
    EXPECT_TRUE(page_->control("Frame2").visible());
    EXPECT_FALSE(page_->control("Frame3").visible());
    for (const char* name :
         {"grdbKelmCompSymb", "grdbTolvaCompSymb", "grdbCalorixCompSymb", "fraTolvaPropsFile"}) {
      EXPECT_FALSE(page_->control(name).visible()) << name;
    }
    for (const char* name : {"cmdSearch", "cmdDelete", "cmdInsert"}) {
      EXPECT_FALSE(page_->control(name).enabled()) << name;
    }
    // Both writes of each curve-range item reach the host, on first.
    for (const char* name :
         {"TemperatureRangeOption", "TemperatureHigh", "TemperatureLow", "NumberOfPointsOnCurve"}) {
      // Expects exactly these two lines, so dropping the switch on as redundant would fail here
      // even though the final state were the same.
      EXPECT_THAT(LinesWith("Variable(" + std::string(name) + ").SetActive"),
                  ElementsAre("Variable(" + std::string(name) + ").SetActive(true)",
                              "Variable(" + std::string(name) + ").SetActive(false)"));
      EXPECT_FALSE(host().input(name).active());
    }
    // Only the stream's column goes off; the other streams keep theirs, as column 1 shows.
    EXPECT_FALSE(host().input("ComponentType").column_active(kStream));
    EXPECT_TRUE(host().input("ComponentType").column_active(1));
  }
}

TEST_F(CheckDataBankTest, CalorixShowsThePhaseModelControlWhenAdvancedIsTicked) {
  BuildCase(Host::kOther);
  // control() gives the base type, so the check box has to be cast. A cast to a reference throws
  // std::bad_cast if the control is of another type.
  dynamic_cast<controls::CheckBox&>(page_->control("chkAdvanced")).SetValue(1);
  StartRecording();

  Run(3);

  EXPECT_FALSE(page_->control("QELPropPkg1").visible());
  EXPECT_TRUE(page_->control("QELPropModel1").visible());
  EXPECT_TRUE(page_->control("QELPropIP1").visible());
  EXPECT_FALSE(page_->control("grdbInteraction").visible());
  // The list is complete and in order: the symbol and identifier columns are locked, the
  // composition column is not.
  EXPECT_THAT(
      LinesWith("LockVariable"),
      ElementsAre("Control(frmAplComp.grdbCalorixCompSymb).LockVariable(\"CalorixDBSymbols\")",
                  "Control(frmAplComp.grdbCalorixCompSymb).LockVariable(\"CalorixDBHypID\")"));
}

TEST_F(CheckDataBankTest, TolvaLocksTheSymbolAndNameColumns) {
  BuildCase(Host::kOther);
  StartRecording();

  Run(2);

  // As with Calorix, no lock on the composition column is expected.
  EXPECT_THAT(LinesWith("LockVariable"),
              ElementsAre("Control(frmAplComp.grdbTolvaCompSymb).LockVariable(\"TolvaDBSymbol\")",
                          "Control(frmAplComp.grdbTolvaCompSymb).LockVariable(\"TolvaDBName\")"));
}

TEST_F(CheckDataBankTest, AMissingControlEndsTheCallAndKeepsWhatWasDone) {
  // A page without the interaction grid: the Kelm choice fails when it reaches it.
  class PageWithoutInteraction : public ComponentForm {
   public:
    explicit PageWithoutInteraction(TestComponentPage& page) : page_(page) {}
    controls::Control& FindControl(std::string_view name) override {
      // Only this name fails. All others go through to the real page, so the test can read on
      // page_ how far the call got.
      if (name == "grdbInteraction") {
        throw Error(ErrorCode::kNotFound, "the page has no control grdbInteraction");
      }
      return page_.FindControl(name);
    }

   private:
    // Not owned: the page must outlive the form, which holds in this test because the fixture
    // keeps it.
    TestComponentPage& page_;
  };
  BuildCase(Host::kOther);
  PageWithoutInteraction form(*page_);
  CUIPropInterface& prop = Interface();

  try {
    // Called directly and not through Run, which would pass the complete page. The UI services are
    // null here, and the call still gets as far as the missing control.
    prop.CheckDataBank(app(), nullptr, m_type_, m_grid_symb_, m_symb_, m_prop_name_, form, 1,
                       kStream);
    FAIL() << "the missing control was not reported";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kNotFound);
  }
  // The page reset, the frames and the curve range are done; the Kelm part is not, and the
  // host is not held beyond the call.
  EXPECT_TRUE(page_->control("Frame1").visible());
  EXPECT_TRUE(page_->control("fraSearch").visible());
  EXPECT_TRUE(host().input("TemperatureRangeOption").active());
  // The Kelm variable is handed over after the point of failure, so the argument is still empty.
  EXPECT_EQ(m_symb_, nullptr);
  // The host reference has to be dropped on the way out of an exception too, not only on a normal
  // return.
  EXPECT_EQ(prop.app(), nullptr);
}

TEST_F(CheckDataBankTest, AVariableTheHostLacksIsNamedInTheError) {
  BuildCase(Host::kOther);
  host().RemoveInputVariable("KelmDBComposition");

  try {
    Run(1);
    FAIL() << "the missing variable was not reported";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kNotFound);
    // The message must quote the name, so that the user can tell which item is absent.
    EXPECT_THAT(e.what(), HasSubstr("\"KelmDBComposition\""));
  }
  // Comes before the removed item in the switch order, so it is already on when the error is
  // thrown. Nothing is rolled back.
  EXPECT_TRUE(host().input("KelmDBSymbol").active());
}

TEST_F(CheckDataBankTest, NeedsAHost) {
  BuildCase(Host::kOther);
  // A fresh object in place of the fixture's, so no host was ever given to it.
  CUIPropInterface prop;
  EXPECT_THROW(prop.SetApp(nullptr), Error);
  try {
    prop.CheckDataBank(nullptr, nullptr, m_type_, m_grid_symb_, m_symb_, m_prop_name_, *page_, 1,
                       kStream);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kInvalidArgument);
  }
  // The argument check comes before the first access to the page, which would otherwise have been
  // loaded.
  EXPECT_FALSE(page_->IsLoaded());  // nothing was touched
}

}  // namespace
}  // namespace platefin::properties::testing
