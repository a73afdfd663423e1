// The component list of a stream: the searches of each databank, deleting and inserting rows,
// the edits of the grids and the default component types.
#include <string>
#include <vector>

#include "platefin/controls/grid.h"
#include "platefin/controls/standard.h"
#include "platefin/host/memory/scripted_platform.h"
#include "platefin/host/outside_objects.h"
#include "tests/comp_page_lists/comp_lists_fixture.h"

namespace platefin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Drives the component lists of a stream's page through its buttons and grids, then checks what
// the scripted host, platform and call log hold afterwards. The list variables are shared by the
// streams, with one column for each stream, so many tests also look at the columns the page does
// not own. A typical test fills the variables, scripts the search's answer, opens the page with
// Open, starts recording and only then acts, because opening the page makes calls and changes data
// of its own. Tests that loop over cases call Use() first in each round and build their data again
// after it.
class ComponentListTest : public CompListsTest {
 protected:
  // Room for long lists in the three package list variables.
  void Rows(const std::string& variable, int32_t rows) {
    // Held by reference, so the reshape acts on the host's own variable. Only the row count
    // changes; columns and pages are passed back as they are.
    memory::MemoryVariable& v = host().input(variable);
    v.Reshape({rows, v.columns(), v.pages()});
  }
  // A component takes one row in each of these variables, so they have to grow together.
  // Lengthening just one would still leave no room for the next component in the others.
  void PackageRows(int32_t rows) {
    for (const char* v : {"TolvaDBSymbol", "TolvaDBName", "TolvaDBComposition"}) Rows(v, rows);
  }
  // Numbers start at 1, so Symbols("C", 3) gives C1, C2, C3. The symbols are distinct, so none of
  // them sets off the duplicate message.
  static std::vector<std::string> Symbols(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
  }
  static std::vector<Variant> Values(const std::vector<std::string>& texts) {
    return {texts.begin(), texts.end()};
  }
  controls::Grid& Grid(properties::frmAplComp& page, const std::string& name) {
    return ControlOf<controls::Grid>(page, name);
  }
  // Scripts a finder the user accepted: show_result 1 is the accepting answer, 0 the cancelling
  // one.
  void Finder(std::vector<std::string> components, std::vector<std::string> databanks = {}) {
    platform().set_finder_script(memory::FinderScript{
        .show_result = 1, .components = std::move(components), .databanks = std::move(databanks)});
  }
};

// --- Package search ---

TEST_F(ComponentListTest, PackageSearchSkipsADuplicateAndAddsTheRestToEveryStream) {
  // ETHA is both in the list and in the middle of the finder's answer. PROP before it and BUTA
  // after it show that a duplicate is skipped without ending the loop over the rest.
  SetPackageComponents({"METH", "ETHA", "NITR"});
  Finder({"PROP", "ETHA", "BUTA"}, {"GPSA", "DIPPR"});
  auto page = Open(2);
  ASSERT_TRUE(Enabled(*page, "cmdSearch"));
  StartRecording();
  Click(*page, "cmdSearch");

  const std::vector<memory::ShownMessageBox> boxes = Boxes();
  ASSERT_THAT(boxes, SizeIs(1));
  EXPECT_EQ(boxes[0].request.text, "The component ETHA has already been specified");
  EXPECT_EQ(boxes[0].request.buttons, host::MsgBoxButtons::kOKCancel);
  EXPECT_EQ(boxes[0].request.icon, host::MsgBoxIcon::kInformation);
  EXPECT_EQ(boxes[0].request.title, "Tolva Properties");
  EXPECT_TRUE(boxes[0].request.system_modal);
  // The search runs on stream 2's page, yet the columns of streams 1 to 3 must all end with the
  // same five symbols in the same order.
  for (int16_t stream = 1; stream <= 3; ++stream) {
    EXPECT_THAT(Column("TolvaDBSymbol", stream),
                ElementsAre("METH", "ETHA", "NITR", "PROP", "BUTA"))
        << "stream " << stream;
  }
  // The package is told once for the whole search, not once per added component, and gets the file
  // name in upper case.
  const std::string file = "C:\\CASES\\E-101\\RESIDUE_GAS.TLRBKP";
  EXPECT_THAT(host().properties_manager().component_puts(),
              ElementsAre(std::pair<std::string, int16_t>(file, 2)));
  EXPECT_THAT(host().components_changed(), ElementsAre(2));
  EXPECT_THAT(host().properties_manager().databank_puts(),
              ElementsAre(std::vector<std::string>{"GPSA", "DIPPR"}));
  ASSERT_THAT(platform().finders(), SizeIs(1));
  EXPECT_EQ(platform().finders()[0]->mode(), "F");
  // Compares pointers: the finder must work on the very object the host holds for stream 2, not on
  // a second one for the same file.
  EXPECT_EQ(platform().finders()[0]->package_object(), host().properties_object(2));
}

TEST_F(ComponentListTest, PackageListPastTenComponentsIsRefreshedWhole) {
  struct GrowCase {
    int before;
    bool whole_refresh;
  };
  // The limit applies to the length after the addition: 8 + 1 = 9 and 9 + 1 = 10 cause no whole
  // refresh, while 10 + 1 = 11 does.
  for (const GrowCase& c : {GrowCase{8, false}, GrowCase{9, false}, GrowCase{10, true}}) {
    SCOPED_TRACE(std::to_string(c.before) + " components before");
    Use();
    // Without the extra rows the case that starts with ten components would have no room for the
    // eleventh, and the search would fail instead of refreshing.
    PackageRows(20);
    SetPackageComponents(Symbols("C", c.before));
    Finder({"NEW"});
    auto page = Open(2);
    // Read after Open, so refreshes made while attaching do not count; only the difference belongs
    // to the click.
    const int refreshes = Grid(*page, "grdbTolvaCompSymb").refresh_count();
    Click(*page, "cmdSearch");
    EXPECT_THAT(Column("TolvaDBSymbol", 2), SizeIs(c.before + 1));
    EXPECT_EQ(Grid(*page, "grdbTolvaCompSymb").refresh_count() - refreshes,
              c.whole_refresh ? 1 : 0);
  }
}

TEST_F(ComponentListTest, PackageSearchThatAddsNothingTellsThePackageNothing) {
  SetPackageComponents({"METH", "ETHA"});
  // The only component found is already in the list, so the user sees the duplicate message but
  // the list stays the same. The package and the host may be told only of a real change.
  Finder({"ETHA"});
  auto page = Open(2);
  Click(*page, "cmdSearch");
  EXPECT_THAT(Boxes(), SizeIs(1));
  EXPECT_THAT(host().properties_manager().component_puts(), IsEmpty());
  EXPECT_THAT(host().components_changed(), IsEmpty());
  // A finder the user cancelled adds nothing and asks nothing.
  platform().set_finder_script(
      memory::FinderScript{.show_result = 0, .components = {"X"}, .databanks = {}});
  // The cancelled finder still offers "X". Its absence from the list shows that the answer of Show
  // is checked before the components are taken.
  Click(*page, "cmdSearch");
  EXPECT_THAT(Column("TolvaDBSymbol", 2), ElementsAre("METH", "ETHA"));
}

TEST_F(ComponentListTest, PackageSearchThatFailsEndsQuietly) {
  // The list has no room for another component: the write fails inside the finder's part.
  SetPackageComponents(Symbols("C", 10));
  Finder({"NEW"});
  auto page = Open(2);
  // The failed write must be caught within the click handler, and the host must not hear of a
  // component that was not stored.
  EXPECT_NO_THROW(Click(*page, "cmdSearch"));
  EXPECT_THAT(Column("TolvaDBSymbol", 2), SizeIs(10));
  EXPECT_THAT(host().components_changed(), IsEmpty());
}

// A finder that counts more components than it gave names for has failed: the search ends
// quietly, as for any failure of the dialog, and the list, the package and the host are left as
// they were.
TEST_F(ComponentListTest, PackageSearchWithAShortNameListEndsQuietly) {
  // Show answers 1, so the search goes on to read the components and meets the mismatch there
  // rather than ending as a cancelled one.
  class ShortFinder : public host::ComponentFinder {
   public:
    void SetPackageObject(const std::shared_ptr<host::HostObject>&) override {}
    void SetMode(const std::string&) override {}
    int16_t Show() override { return 1; }
    void GetComponents(int32_t& count, std::vector<std::string>& names) override {
      // One name against a count of 2: a loop that ran to the count would read names[1], past the
      // end of the vector.
      names = {"PROP"};
      count = 2;
    }
    void GetDatabanks(int32_t& count, std::vector<std::string>& list) override {
      list.clear();
      count = 0;
    }
  };
  // Replaces just the finder. Other object names go to the scripted platform, so the rest of the
  // page works as in the other tests.
  class ShortFinderPlatform : public memory::ScriptedPlatform {
   public:
    using memory::ScriptedPlatform::ScriptedPlatform;
    host::Ref<host::HostObject> CreateObject(const std::string& name) override {
      if (name == "FindCompDBSpec.FindCompDBSpecBtn") return std::make_shared<ShortFinder>();
      return memory::ScriptedPlatform::CreateObject(name);
    }
  };
  SetPackageComponents({"METH", "ETHA"});
  // Installed before Open, so the page is opened with this platform. It writes to the fixture's
  // log, so recorded calls still end up in one place.
  pages::InstallPlatform(std::make_shared<ShortFinderPlatform>(standin_.log));
  auto page = Open(2);
  EXPECT_NO_THROW(Click(*page, "cmdSearch"));
  // Even PROP, which did come with a name, is not added: the mismatch rejects the whole answer,
  // not just the part without a name.
  EXPECT_THAT(Column("TolvaDBSymbol", 2), ElementsAre("METH", "ETHA"));
  EXPECT_THAT(host().properties_manager().component_puts(), IsEmpty());
  EXPECT_THAT(host().components_changed(), IsEmpty());
  // The page is closed while the platform it was opened with is still installed; only then is the
  // fixture's platform put back for whatever runs next.
  page->CloseForm();
  pages::InstallPlatform(standin_.platform);
}

TEST_F(ComponentListTest, PackageSearchWithoutAPackageObjectEnds) {
  // Set before the page opens, so no package object can be created at any point. The search must
  // then stop before it makes a finder, which would have no object to work on.
  host().properties_manager().set_create_leaves_empty(true);
  Finder({"NEW"});
  auto page = Open(2);
  Click(*page, "cmdSearch");
  EXPECT_THAT(platform().finders(), IsEmpty());
}

// --- Delete and insert ---

TEST_F(ComponentListTest, DeletingAPackageRowRemovesItFromEveryStreamsComposition) {
  // Stream 1 is switched to the package databank and given a file name, so the delete runs on a
  // stream other than 2 and the stream number passed on can be told apart.
  SetDatabank(1, 2);
  SetPackageFile(1, "C:\\Cases\\E-101\\residue_gas.tlrbkp");
  SetPackageComponents({"A", "B", "C"});
  // The fractions differ from row to row, so a wrong row removed in any column would show.
  SetColumn("TolvaDBComposition", 1, {0.5, 0.3, 0.2});
  SetColumn("TolvaDBComposition", 2, {0.1, 0.2, 0.7});
  SetColumn("TolvaDBComposition", 3, {0.3, 0.3, 0.4});
  auto page = Open(1);
  // Row 2 is B. The click on delete acts on the row last selected in the grid, so the selection
  // has to come first.
  Act(*page, "grdbTolvaCompSymb", "rowSelected", 2);
  ASSERT_TRUE(Enabled(*page, "cmdDelete"));
  Click(*page, "cmdDelete");

  EXPECT_THAT(Column("TolvaDBSymbol", 1), ElementsAre("A", "C"));
  EXPECT_THAT(Column("TolvaDBName", 1), ElementsAre("Name of A", "Name of C"));
  // Row 2 leaves the composition of each stream, and the remaining fractions are not scaled up
  // again: 0.5 and 0.2 stay, although they now add up to 0.7.
  EXPECT_THAT(Column("TolvaDBComposition", 1), ElementsAre("0.5", "0.2"));
  EXPECT_THAT(Column("TolvaDBComposition", 2), ElementsAre("0.1", "0.7"));
  EXPECT_THAT(Column("TolvaDBComposition", 3), ElementsAre("0.3", "0.4"));
  // The package rewrites the other streams' symbols when it is told the new list.
  EXPECT_THAT(Column("TolvaDBSymbol", 2), ElementsAre("A", "B", "C"));
  EXPECT_THAT(
      host().properties_manager().component_puts(),
      ElementsAre(std::pair<std::string, int16_t>("C:\\CASES\\E-101\\RESIDUE_GAS.TLRBKP", 1)));
  EXPECT_THAT(host().components_changed(), ElementsAre(1));
  // The column selection of the shared variable must still point at this page's stream after the
  // handler has worked through the other streams' columns.
  EXPECT_EQ(host().input("TolvaDBSymbol").selected_column(), 1);
}

TEST_F(ComponentListTest, DeletingWithTheHeadingSelectedDeletesNothingAnywhere) {
  SetPackageComponents({"A", "B", "C"});
  auto page = Open(2);
  ASSERT_TRUE(Enabled(*page, "cmdDelete"));
  // Row 0 is the heading and not a component. The button was enabled before this selection, so the
  // test relies on the delete itself to turn row 0 down.
  Act(*page, "grdbTolvaCompSymb", "rowSelected", 0);
  EXPECT_NO_THROW(Click(*page, "cmdDelete"));
  for (int16_t stream = 1; stream <= 3; ++stream) {
    EXPECT_THAT(Column("TolvaDBSymbol", stream), ElementsAre("A", "B", "C"));
    EXPECT_THAT(Column("TolvaDBComposition", stream), SizeIs(3)) << "stream " << stream;
  }
  // Nothing changed, so nobody is told of a change.
  EXPECT_THAT(host().properties_manager().component_puts(), IsEmpty());
  EXPECT_THAT(host().components_changed(), IsEmpty());
}

// The type variable is shared with every other stream's page, which may have selected its own
// column since: the default types go into this stream's column, not the one selected.
TEST_F(ComponentListTest, DefaultTypesGoToTheStreamsOwnColumn) {
  auto page = Open(1);
  memory::MemoryVariable& types = host().input("ComponentType");
  // Empties the type of row 2 with status 0, so the edit finds a gap that it has to fill with a
  // default.
  types.set_value(2, 1, 1, Variant(), 0);
  // Plays the part of another stream's page. A handler that wrote to the selected column would now
  // change column 2 and leave the gap in column 1.
  types.select_column(2);
  const Variant other = types.value(2, 2);
  Act(*page, "grdbKelmCompSymb", "cellChanged", "KelmDBSymbol");
  EXPECT_EQ(types.value(2, 1).ToText(), "0");
  EXPECT_EQ(types.value(2, 2), other);
}

TEST_F(ComponentListTest, DeletingAKelmRowRefillsTypesAndMarksTheGrids) {
  auto page = Open(1);
  // Row 1 is deleted, so every later component moves up by one and a name buffer that was not
  // refilled would still begin with the deleted one.
  Act(*page, "grdbKelmCompSymb", "rowSelected", 1);
  StartRecording();
  Click(*page, "cmdDelete");
  EXPECT_THAT(Column("KelmDBSymbol", 1),
              ElementsAre("ETHANE", "PROPANE", "NITROGEN", "CARBON DIOXIDE"));
  EXPECT_THAT(LinesWith("grdbKelmCompSymb).SetFocus()"), SizeIs(1));
  for (int flag = 0; flag < 4; ++flag) EXPECT_TRUE(page->tab_refresh_pending(flag));
  // The buffer's first item must follow the list: once the first row is gone, it is ETHANE.
  EXPECT_EQ(host().input("StrBuff").item(1).ToText(), "ETHANE");
  // This list does not belong to the package, so the properties manager must not receive a
  // component list.
  EXPECT_THAT(host().properties_manager().component_puts(), IsEmpty());
}

TEST_F(ComponentListTest, DeletingACalorixRowRebuildsTheThermoComponents) {
  auto page = Open(3);
  Act(*page, "grdbCalorixCompSymb", "rowSelected", 3);
  StartRecording();
  Click(*page, "cmdDelete");
  EXPECT_THAT(Column("CalorixDBSymbols", 3), ElementsAre("Propane", "Ethane"));
  // The thermo object keeps its own copy of the components. It must shrink to the same two entries
  // as the variable, or calculations and grid would disagree.
  EXPECT_THAT(host().thermo_infos().thermo_object("CalorixInfo3")->components().entries(),
              SizeIs(2));
  EXPECT_THAT(LinesWith("QELPropPkg1).RefreshComponents()"), SizeIs(1));
}

TEST_F(ComponentListTest, KelmInsertIsOfferedUpToFortyEightComponents) {
  struct InsertCase {
    int components;
    int32_t row;
    bool del;
    bool insert;
  };
  // Insert is offered up to 48 components and no longer at 49. An empty list with row 1 selected
  // allows an insert but has nothing to delete. The heading (row 0) of a full list and row -1
  // enable neither button.
  const InsertCase cases[] = {{0, 1, false, true},  {1, 1, true, true},    {48, 5, true, true},
                              {49, 5, true, false}, {49, 0, false, false}, {5, -1, false, false}};
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.components) + " components, row " + std::to_string(c.row));
    Use();
    // Sixty rows make room for the longest case of 49. The three variables are lengthened alike
    // because they are read row by row together.
    Rows("KelmDBSymbol", 60);
    Rows("KelmDBComposition", 60);
    Rows("ComponentType", 60);
    SetColumn("KelmDBSymbol", 1, Values(Symbols("K", c.components)));
    auto page = Open(1);
    // Both buttons start disabled, so one found enabled afterwards was enabled by the row
    // selection and not left over from the attach.
    ControlOf<controls::Button>(*page, "cmdDelete").SetEnabled(false);
    ControlOf<controls::Button>(*page, "cmdInsert").SetEnabled(false);
    Act(*page, "grdbKelmCompSymb", "rowSelected", c.row);
    EXPECT_EQ(Enabled(*page, "cmdDelete"), c.del);
    EXPECT_EQ(Enabled(*page, "cmdInsert"), c.insert);
  }
}

TEST_F(ComponentListTest, InsertDisablesTheButtonsAndMarksTheGrids) {
  auto page = Open(1);
  Act(*page, "grdbKelmCompSymb", "rowSelected", 2);
  StartRecording();
  Click(*page, "cmdInsert");
  EXPECT_FALSE(Enabled(*page, "cmdDelete"));
  EXPECT_FALSE(Enabled(*page, "cmdInsert"));
  // The array element has to be set before the row is inserted, so that the insert works on stream
  // 1's column; the focus returns to the grid last.
  EXPECT_TRUE(
      LinesAppearInOrder(Lines(), {"Control(frmAplComp.grdbKelmCompSymb).SetElementInArray(1)",
                                   "Control(frmAplComp.grdbKelmCompSymb).InsertRow()",
                                   "Control(frmAplComp.grdbKelmCompSymb).SetFocus()"}));
  for (int flag = 0; flag < 4; ++flag) EXPECT_TRUE(page->tab_refresh_pending(flag));
  // An inserted row holds no component yet, so the host is not told of a change.
  EXPECT_THAT(host().components_changed(), IsEmpty());
}

// --- Grid edits and default types ---

TEST_F(ComponentListTest, KelmSymbolEditFillsDefaultTypes) {
  // Row 2 has an empty symbol between filled ones, which separates clearing a type from filling in
  // a default.
  SetColumn("KelmDBSymbol", 1, {"METHANE", "", "PROPANE", "WATER"});
  memory::MemoryVariable& types = host().input("ComponentType");
  // All types start empty with status 0. Rows 2 and 4 then get a type with status 1, the mark of
  // user input: one beside an empty symbol, one beside a filled symbol.
  for (int32_t row = 1; row <= 10; ++row) types.set_value(row, 1, 1, Variant(), 0);
  types.set_value(2, 1, 1, Variant("2"), 1);
  types.set_value(4, 1, 1, Variant("1"), 1);
  auto page = Open(1);
  // The attach already gave the filled rows their default.
  EXPECT_EQ(types.value(1, 1).ToText(), "0");
  // Attaching has already filled this row, so it is emptied again to give the edit a default to
  // write.
  types.set_value(3, 1, 1, Variant(), 0);
  StartRecording();
  Act(*page, "grdbKelmCompSymb", "cellChanged", "KelmDBSymbol");
  EXPECT_EQ(types.value(1, 1).ToText(), "0");
  EXPECT_EQ(types.status(1, 1), 0);
  EXPECT_EQ(types.value(2, 1).ToText(), "");  // its symbol was emptied
  EXPECT_EQ(types.value(3, 1).ToText(), "0");
  EXPECT_EQ(types.status(3, 1), 0);            // a default, not the user's input
  EXPECT_EQ(types.value(4, 1).ToText(), "1");  // the user's type stays
  EXPECT_EQ(types.status(4, 1), 1);
  // Other streams' types are not touched.
  EXPECT_EQ(types.value(1, 2).ToText(), "1");
  // Rows 2 and 3 changed; row 1 kept the default it had.
  EXPECT_THAT(LinesWith("RefreshCell("), SizeIs(2));
  for (int flag = 0; flag < 4; ++flag) EXPECT_TRUE(page->tab_refresh_pending(flag));
  EXPECT_THAT(LinesWith("PropertyControl1).ClearProperties("), SizeIs(1));
}

TEST_F(ComponentListTest, GridEditsClearTheStreamsCurves) {
  struct EditCase {
    int16_t stream;
    const char* grid;
    const char* variable;
    bool marks;
    bool refills_names;
  };
  // The curves are cleared for every variable here, even an unknown one, but only some mark the
  // tabs. "componenttype" is in lower case on purpose: the variable name must match whatever its
  // case.
  const EditCase cases[] = {
      {1, "grdbKelmCompSymb", "KelmDBComposition", false, false},
      {1, "grdbKelmCompSymb", "componenttype", true, true},
      {1, "grdbKelmCompSymb", "KelmDBSource", true, false},
      {1, "grdbKelmCompSymb", "SomethingElse", false, false},
      {2, "grdbTolvaCompSymb", "TolvaDBComposition", false, false},
      {3, "grdbCalorixCompSymb", "CalorixDBComposition", false, false},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(std::string(c.grid) + " " + c.variable);
    Use();
    auto page = Open(c.stream);
    StartRecording();
    Act(*page, c.grid, "cellChanged", c.variable);
    EXPECT_THAT(LinesWith("PropertyControl1).ClearProperties(true,"), SizeIs(1));
    EXPECT_EQ(page->tab_refresh_pending(2), c.marks);
    // Clearing the name buffer is the first visible sign of refilling it, so this line in the log
    // stands for the refill.
    EXPECT_THAT(LinesWith("Variable(StrBuff).Clear(-1)"), SizeIs(c.refills_names ? 1 : 0));
    EXPECT_THAT(LinesWith("QELPropPkg1).RefreshComponents()"),
                SizeIs(std::string(c.grid) == "grdbCalorixCompSymb" ? 1 : 0));
  }
}

// --- Kelm and Calorix searches ---

TEST_F(ComponentListTest, KelmSearchAppendsTheChosenComponents) {
  for (int16_t stream : {int16_t{1}, int16_t{2}}) {
    SCOPED_TRACE("stream " + std::to_string(stream));
    Use();
    // Choice 1 gives either stream the Kelm list, so the same search can be checked on a stream
    // other than the first.
    SetDatabank(stream, 1);
    SetColumn("KelmDBSymbol", stream, {"METHANE"});
    // The values follow the order symbol, composition, type. The type is left empty, so the "0"
    // expected further down can only be the default filled in after the search.
    platform().set_kelm_search_script(
        memory::KelmSearchScript{.rows = {{Variant("ETHYLENE"), Variant(0.05), Variant()}}});
    auto page = Open(stream);
    const int refreshes = Grid(*page, "grdbKelmCompSymb").refresh_count();
    Click(*page, "cmdSearch");
    ASSERT_THAT(platform().kelm_searches(), SizeIs(1));
    auto& search = *platform().kelm_searches()[0];
    EXPECT_THAT(search.names().names(),
                ElementsAre("KelmDBSymbol", "KelmDBComposition", "ComponentType", "PlateFin"));
    EXPECT_EQ(search.stream(), stream);
    // False for stream 1 and true for stream 2: the search is told whether it works for a stream
    // other than the first.
    EXPECT_EQ(search.other_stream(), stream != 1);
    EXPECT_THAT(Column("KelmDBSymbol", stream), ElementsAre("METHANE", "ETHYLENE"));
    EXPECT_EQ(host().input("ComponentType").value(2, stream).ToText(), "0");
    EXPECT_EQ(Grid(*page, "grdbKelmCompSymb").refresh_count() - refreshes, 1);
    EXPECT_TRUE(page->tab_refresh_pending(1));
    EXPECT_EQ(host().input("StrBuff").item(2).ToText(), "ETHYLENE");
  }
}

TEST_F(ComponentListTest, CalorixSearchWaitsForAReadyPackage) {
  auto page = Open(3);
  // Switched off only after the page has opened, so the attach runs normally and the search alone
  // meets a package that is not ready.
  host().thermo_infos().thermo_object("CalorixInfo3")->set_ready(false);
  StartRecording();
  Click(*page, "cmdSearch");
  EXPECT_THAT(platform().list_fillers(), IsEmpty());
  EXPECT_FALSE(page->tab_refresh_pending(1));
  host().thermo_infos().thermo_object("CalorixInfo3")->set_ready(true);
  // The same page is used again: the refused search must leave nothing behind that blocks the next
  // one.
  Click(*page, "cmdSearch");
  ASSERT_THAT(platform().list_fillers(), SizeIs(1));
  EXPECT_TRUE(platform().list_fillers()[0]->ran());
  EXPECT_TRUE(LinesAppearInOrder(
      Lines(), {"Control(frmAplComp.grdbCalorixCompSymb).RefreshColumn(\"CalorixDBSymbols\")",
                "Control(frmAplComp.grdbCalorixCompSymb).RefreshColumn(\"CalorixDBHypID\")"}));
  EXPECT_TRUE(page->tab_refresh_pending(1));
}

TEST_F(ComponentListTest, SearchWithoutADatabankDoesNothing) {
  // Choices 1, 2 and 3 are the databanks with a search; 4 matches none of them.
  SetDatabank(1, 4);
  auto page = Open(1);
  // Enabled by hand so the click reaches the handler, which must itself find that there is nothing
  // to search.
  ControlOf<controls::Button>(*page, "cmdSearch").SetEnabled(true);
  StartRecording();
  Click(*page, "cmdSearch");
  EXPECT_THAT(platform().kelm_searches(), IsEmpty());
  EXPECT_THAT(platform().finders(), IsEmpty());
  EXPECT_THAT(platform().list_fillers(), IsEmpty());
}

}  // namespace
}  // namespace platefin::test
