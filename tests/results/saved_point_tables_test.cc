// Saved-point tables on the wall and temperature-quality pages, and the layer-type letter
// column of the wall-heat and layer-details grids.
#include "platefin/pages/results/saved_point_tables.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platefin/host/defaults.h"
#include "tests/results/result_pages_fixture.h"

namespace platefin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SavedPointTableTest : public ResultPagesTest {
 protected:
  // Lines of the trace that write a value into a temporary column.
  std::vector<std::string> CopyLines() const {
    // One line stands for one copied value, so the size of the result is columns times points. The
    // prefix keeps out the letter column, whose lines start with Temporary(Layer_Type_Letter.
    std::vector<std::string> out;
    for (const std::string& line : LinesWithPrefix(Trace(), "Temporary(Temporary_Wall")) {
      // Other calls on the same columns, such as Name(), share the prefix and are dropped here.
      if (line.find(".SetValuesPureSI(") != std::string::npos) out.push_back(line);
    }
    return out;
  }
  // Looks for the line given in full; callers check for a result of 0 or more before they rely on
  // it.
  int64_t LineIndex(std::string_view line) const { return FindLine(Trace(), line); }
  // Runs through the whole trace without stopping, so a later match replaces an earlier one. The
  // result is -1 when nothing matches, which is smaller than any real position.
  int64_t LastLineIndexContaining(std::string_view part) const {
    int64_t last = -1;
    for (size_t i = 0; i < Trace().size(); ++i) {
      if (Trace()[i].find(part) != std::string::npos) last = static_cast<int64_t>(i);
    }
    return last;
  }
  // Stops at the first match and gives -1 when there is none.
  int64_t FirstLineIndexContaining(std::string_view part) const {
    for (size_t i = 0; i < Trace().size(); ++i) {
      if (Trace()[i].find(part) != std::string::npos) return static_cast<int64_t>(i);
    }
    return -1;
  }
};

// The default case has 3 walls and 40 saved points, and 3 * 40 = 120 copied values.
TEST_F(SavedPointTableTest, ThreeWallsAndFortyPointsGiveThreeColumnsAndCopy120Values) {
  auto page = Load("frmPlaOutWallHeat");
  ASSERT_NE(page, nullptr);

  // The two stored columns stay in front and the built ones follow in wall order.
  EXPECT_EQ(GridOf(page, "grdbSavedWallTemperatures").binding(),
            "PartingSheet_PointNumber,PartingSheet_DistanceFromA,Temporary_Wall1,"
            "Temporary_Wall2,Temporary_Wall3");
  EXPECT_EQ(CopyLines().size(), 120U);
  for (int n = 1; n <= 3; ++n) {
    const auto& column = host().temporary("Temporary_Wall" + std::to_string(n));
    EXPECT_FALSE(column.active()) << n;
    // Points count from 1. The values encode wall and point, such as 2020 for wall 2 at point 20,
    // so a value copied to the wrong row or column shows up.
    for (int i = 1; i <= 40; ++i) {
      EXPECT_EQ(column.item(i).ToDouble(), ResultCase::WallValue(n, i)) << n << "," << i;
    }
  }
  // Created with the source's description, in the order the host expects the arguments.
  EXPECT_GE(LineIndex("TemporaryVariables.Add(<HostApp>, \"\", 3, \"Temporary_Wall1\", Empty, "
                      "Empty, Empty, 0, 0) -> <Temporary Temporary_Wall1>"),
            0)
      << JoinLines(Trace());

  // ChangeTracking is 0 around every copied value and has its old value afterwards.
  const int64_t off = LineIndex("Host.SetChangeTracking(0)");
  // 7 is what the host reports before the copy. Seeing it again shows that the value read is
  // written back, not a fixed "on" value.
  const int64_t back = LineIndex("Host.SetChangeTracking(7)");
  ASSERT_GE(off, 0) << JoinLines(Trace());
  ASSERT_GT(back, off);
  // Without any copy line the right side would be -1 and this would fail, so the comparison with
  // the last copy line below cannot pass on an empty trace.
  EXPECT_LT(off, FirstLineIndexContaining(".SetValuesPureSI("));
  EXPECT_GT(back, LastLineIndexContaining(".SetValuesPureSI("));
  EXPECT_EQ(host().change_tracking(), Variant(7));
}

// Twelve layers take the column numbers into two digits, and 12 * 5 = 60 values are copied. This
// page fills the same Temporary_Wall names from the layer temperatures instead of the wall
// temperatures.
TEST_F(SavedPointTableTest, TwelveLayersGiveTwelveColumnsOnTheTemperatureQualityPage) {
  ResultCase c;
  c.layers = 12;
  c.saved_points = 5;
  Use(c);
  auto page = Load("frmPlaOutTemperatureQuality");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(GridOf(page, "grdbLayerTemperatures").binding(),
            std::string(kSavedPointBinding) + WallColumns(1, 12));
  EXPECT_EQ(CopyLines().size(), 60U);
  EXPECT_EQ(host().temporary("Temporary_Wall12").item(5).ToDouble(), ResultCase::LayerValue(12, 5));
  EXPECT_EQ(host().change_tracking(), Variant(7));
}

// Cases in which no column is built: the grid keeps its stored columns and ChangeTracking is
// never touched.
TEST_F(SavedPointTableTest, NoColumnsWithoutWallsOrWithoutSource) {
  // The field walls shapes the case that is built, while walls_value is what the count reads as
  // afterwards. They are separate so that the count can be negative or text.
  struct Case {
    const char* what;
    int walls;
    bool source;
    Variant walls_value;
  };
  const Case cases[] = {
      {"no walls", 0, true, 0},
      {"negative count", -2, true, -2},
      {"no source variable", 3, false, 3},
      {"count that is no number", 3, true, "many"},
  };
  for (const Case& k : cases) {
    ResultCase c;
    // The case is built with 0 walls for a negative count; the -2 reaches the page only through
    // the scalar set below.
    c.walls = k.walls < 0 ? 0 : k.walls;
    c.with_wall_source = k.source;
    memory::StandIn s = c.Build();
    // This has to come after Build, which creates the host, and before Use hands the case over.
    s.host->result_scalar("PartingSheet_NumWalls").set_value(k.walls_value);
    Use(std::move(s));
    auto page = Load("frmPlaOutWallHeat");
    ASSERT_NE(page, nullptr) << k.what;
    EXPECT_EQ(GridOf(page, "grdbSavedWallTemperatures").binding(), kSavedPointBinding) << k.what;
    // The letter variable belongs to the other grid of the page and is created whether or not the
    // saved-point table gets columns.
    EXPECT_THAT(TemporaryNames(), ElementsAre("Layer_Type_Letter")) << k.what;
    // Not even the reading of the old value may happen when there is nothing to copy.
    EXPECT_THAT(LinesWithPrefix(Trace(), "Host.ChangeTracking"), IsEmpty()) << k.what;
    EXPECT_THAT(LinesWithPrefix(Trace(), "Host.SetChangeTracking"), IsEmpty()) << k.what;
    // Closes this round's page before the next round sets up another case.
    page->CloseForm();
  }
}

// The number of columns depends on the walls alone, so with 0 points the grid still shows three
// columns, only without values.
TEST_F(SavedPointTableTest, NoSavedPointsGiveColumnsWithoutValues) {
  ResultCase c;
  c.saved_points = 0;
  Use(c);
  auto page = Load("frmPlaOutWallHeat");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(GridOf(page, "grdbSavedWallTemperatures").binding(),
            std::string(kSavedPointBinding) + WallColumns(1, 3));
  EXPECT_THAT(CopyLines(), IsEmpty());
  EXPECT_EQ(host().change_tracking(), Variant(7));
}

// Fails one call of a successful attach, found by its trace line, and attaches again.
class SavedPointFailureTest : public SavedPointTableTest {
 protected:
  // Attaches once on a fresh case to find the call number of `line`, then attaches on another
  // fresh case with that call failing.
  std::shared_ptr<pages::EmbeddedForm> LoadFailing(const std::string& page_name,
                                                   const std::string& line) {
    // The first run succeeds and serves to locate the call. The second starts from an equal case,
    // so it makes the same calls in the same order up to the one that fails.
    Use(ResultCase{});
    // The count restarts in both runs; otherwise a call number found in the first would not fit
    // the second.
    log().ResetCount();
    auto first = Load(page_name);
    EXPECT_NE(first, nullptr);
    const int64_t index = FindLine(Trace(), line);
    // The function returns a value, so a fatal ASSERT cannot be used here. If the line is missing,
    // index is -1 and FailCall gets 0, the value that also switches failing off, so the message
    // printed here is the one to look at.
    EXPECT_GE(index, 0) << line << "\n" << JoinLines(Trace());
    // The page of the search run is closed before the second case takes over.
    first->CloseForm();
    Use(ResultCase{});
    log().ResetCount();
    // Positions in the trace count from 0 and calls from 1, so the line at position 41 is call 42.
    // This relies on one trace line per counted call.
    log().FailCall(index + 1);
    auto page = Load(page_name);
    // Switches failing off, so that the calls a test makes afterwards are not hit.
    log().FailCall(0);
    return page;
  }
};

// The failing call is the write of point 20 of wall 2. Points 19 and 21 and the whole of wall 3
// must still arrive, so the error is handled per value and does not end the column or the table.
TEST_F(SavedPointFailureTest, HostFailureInTheMiddleOfTheCopySkipsOnlyThatValue) {
  auto page =
      LoadFailing("frmPlaOutWallHeat", "Temporary(Temporary_Wall2).SetValuesPureSI(20, 2020)");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(GridOf(page, "grdbSavedWallTemperatures").binding(),
            std::string(kSavedPointBinding) + WallColumns(1, 3));
  const auto& wall2 = host().temporary("Temporary_Wall2");
  // The failed row stays empty; it gets neither a zero nor a neighbour's value.
  EXPECT_TRUE(wall2.item(20).IsEmpty());
  EXPECT_EQ(wall2.item(19).ToDouble(), 2019);
  EXPECT_EQ(wall2.item(21).ToDouble(), 2021);
  EXPECT_EQ(host().temporary("Temporary_Wall3").item(40).ToDouble(), 3040);
  // The old value comes back even though a call failed while change tracking was off.
  EXPECT_EQ(host().change_tracking(), Variant(7));
}

// Here the read fails instead of the write. ElementValueSI takes the layer first and the point
// second, so this is layer 3 at point 7, whose value is 6007.
TEST_F(SavedPointFailureTest, FailureToReadASourceValueSkipsOnlyThatValue) {
  auto page = LoadFailing("frmPlaOutTemperatureQuality",
                          "Variable(LayerSaved_Temperatures).ElementValueSI(3, 7) -> 6007");
  ASSERT_NE(page, nullptr);
  const auto& layer3 = host().temporary("Temporary_Wall3");
  EXPECT_TRUE(layer3.item(7).IsEmpty());
  EXPECT_EQ(layer3.item(8).ToDouble(), 6008);
}

// A column's number is tied to its wall. Without column 2 the third wall stays Temporary_Wall3 and
// holds 3001 at point 1; it does not move up into the free number.
TEST_F(SavedPointFailureTest, ColumnThatCannotBeCreatedIsLeftOutAndTheOthersKeepTheirNumbers) {
  auto page = LoadFailing("frmPlaOutWallHeat",
                          "TemporaryVariables.Add(<HostApp>, \"\", 3, \"Temporary_Wall2\", "
                          "Empty, Empty, Empty, 0, 0) -> <Temporary Temporary_Wall2>");
  ASSERT_NE(page, nullptr);
  // The binding names only columns that exist, so the gap leaves no dangling name in it.
  EXPECT_EQ(GridOf(page, "grdbSavedWallTemperatures").binding(),
            std::string(kSavedPointBinding) + ",Temporary_Wall1,Temporary_Wall3");
  EXPECT_EQ(host().temporary("Temporary_Wall3").item(1).ToDouble(), 3001);
  EXPECT_THAT(TemporaryNames(),
              ElementsAre("Layer_Type_Letter", "Temporary_Wall1", "Temporary_Wall3"));
}

// The name is read after the host has created the column. A failure at that point means the column
// exists but cannot be listed, so it has to be removed again, or closing the page would leave it
// behind.
TEST_F(SavedPointFailureTest, ColumnThatCannotBeListedIsLeftOutAndNotLeftInTheHost) {
  auto page = LoadFailing("frmPlaOutWallHeat",
                          "Temporary(Temporary_Wall1).Name() -> "
                          "\"Temporary_Wall1\"");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(GridOf(page, "grdbSavedWallTemperatures").binding(),
            std::string(kSavedPointBinding) + ",Temporary_Wall2,Temporary_Wall3");
  // Temporary_Wall1 is gone from the host itself, not just from the grid.
  EXPECT_THAT(TemporaryNames(),
              ElementsAre("Layer_Type_Letter", "Temporary_Wall2", "Temporary_Wall3"));
}

// Without the old value there would be nothing to restore, so tracking is not switched off at all.
// The copy runs all the same, as the 1001 for wall 1 at point 1 shows.
TEST_F(SavedPointFailureTest, ChangeTrackingThatCannotBeReadIsLeftAlone) {
  auto page = LoadFailing("frmPlaOutWallHeat", "Host.ChangeTracking() -> 7");
  ASSERT_NE(page, nullptr);
  EXPECT_THAT(LinesWithPrefix(Trace(), "Host.SetChangeTracking"), IsEmpty());
  EXPECT_EQ(host().change_tracking(), Variant(7));
  EXPECT_EQ(host().temporary("Temporary_Wall1").item(1).ToDouble(), 1001);
}

// Tracking that cannot be switched off does not stop the copy: all 120 values are still written,
// and the host ends with its old value.
TEST_F(SavedPointFailureTest, ChangeTrackingIsRestoredWhenSwitchingItOffFailed) {
  auto page = LoadFailing("frmPlaOutWallHeat", "Host.SetChangeTracking(0)");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(host().change_tracking(), Variant(7));
  EXPECT_EQ(CopyLines().size(), 120U);
}

// Both saved-point pages name their columns Temporary_Wall1 and on; the host refuses a second
// temporary of a name, so the page that comes second leaves those columns out.
TEST_F(SavedPointTableTest, SecondPageLeavesOutTheColumnsWhoseNamesAreTaken) {
  // The wall page takes the numbers 1 to 3. Of the five layers only 4 and 5 then find a free name
  // on the second page.
  ResultCase c;
  c.walls = 3;
  c.layers = 5;
  Use(c);
  auto wall = Load("frmPlaOutWallHeat");
  auto quality = Load("frmPlaOutTemperatureQuality");
  ASSERT_NE(wall, nullptr);
  ASSERT_NE(quality, nullptr);
  EXPECT_EQ(GridOf(quality, "grdbLayerTemperatures").binding(),
            std::string(kSavedPointBinding) + WallColumns(4, 5));
  // The wall page's columns keep the wall values.
  EXPECT_EQ(host().temporary("Temporary_Wall1").item(1).ToDouble(), 1001);
  // Column 4 holds layer 4's value at point 1. The columns left out do not shift the layers that
  // remain.
  EXPECT_EQ(host().temporary("Temporary_Wall4").item(1).ToDouble(), 8001);

  // Each page removes only the columns it created. Closing the second page takes away 4 and 5 and
  // must not touch the three that the first page still shows.
  quality->CloseForm();
  EXPECT_THAT(TemporaryNames(), ElementsAre("Layer_Type_Letter", "Temporary_Wall1",
                                            "Temporary_Wall2", "Temporary_Wall3"));
  // Once the wall page has closed too, only the letter variable is left, which no page removes.
  wall->CloseForm();
  EXPECT_THAT(TemporaryNames(), ElementsAre("Layer_Type_Letter"));
}

// The list of a page's temporaries: one entry per name regardless of letter case, entries
// leaving in creation order, the names of removed entries free again, over several growths of
// its table.
TEST(TemporaryListTest, OneEntryPerNameWhileListedAndNamesFreeOnceRemoved) {
  pages::TemporaryList list;
  // Passes only if Add throws with the code for an invalid argument. If Add returns, the failure
  // names the entry that was wrongly listed twice.
  auto expect_refused = [&](const std::string& name) {
    try {
      list.Add(name, 0, nullptr);
      ADD_FAILURE() << name << " was listed twice";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), ErrorCode::kInvalidArgument);
    }
  };
  constexpr int kNames = 300;
  // 300 names force the lookup table to grow several times while it fills.
  for (int n = 1; n <= kNames; ++n) {
    list.Add(pages::SavedPointColumnName(n), static_cast<int16_t>(n), nullptr);
  }
  EXPECT_EQ(list.size(), static_cast<size_t>(kNames));
  // The name differs from the listed one only in letter case and still counts as taken.
  expect_refused("TEMPORARY_WALL7");
  EXPECT_FALSE(list.Contains("Temporary_Wall301"));

  // Entries leave from the front, so after 100 removals the oldest one left is column 101 and 200
  // entries remain.
  for (int n = 1; n <= 100; ++n) list.RemoveFirst();
  EXPECT_EQ(list.entries().front().column, 101);
  EXPECT_FALSE(list.Contains("Temporary_Wall7"));
  EXPECT_TRUE(list.Contains("temporary_wall101"));
  // A name that stayed must still be found after the entries before it have gone.
  expect_refused("Temporary_Wall250");
  // A removed name can be listed again, and the table grows past the removed entries (made
  // room for once, then by itself).
  list.Reserve(250);
  // Lists the freed names again behind the survivors, which brings the size back to 200 + 100 =
  // 300.
  for (int n = 1; n <= 100; ++n) {
    list.Add("Temporary_Wall" + std::to_string(n), static_cast<int16_t>(n), nullptr);
  }
  EXPECT_EQ(list.size(), static_cast<size_t>(kNames));
  expect_refused("Temporary_Wall1");
  // Covers both groups: 1 to 100, which were listed a second time, and 101 to 300, which never
  // left.
  for (int n = 1; n <= kNames; ++n) {
    EXPECT_TRUE(list.Contains(pages::SavedPointColumnName(n))) << n;
  }

  while (!list.empty()) list.RemoveFirst();
  // Once the list has been emptied, a name is neither found nor refused.
  EXPECT_FALSE(list.Contains("Temporary_Wall1"));
  list.Add("Temporary_Wall1", 1, nullptr);
  EXPECT_TRUE(list.Contains("Temporary_Wall1"));
}

// Names listed without a lookup (the caller vouches for them) are found and refused like any
// other, regardless of letter case, before and after removals and growths of the table.
TEST(TemporaryListTest, NamesListedWithoutALookupStillTakeTheirNames) {
  // AddUnlisted skips the check for a duplicate but must still record the name, since Contains and
  // the checked Add rely on the same table.
  pages::TemporaryList list;
  for (int n = 1; n <= 40; ++n) {
    list.AddUnlisted(pages::SavedPointColumnName(n), static_cast<int16_t>(n), nullptr);
  }
  EXPECT_TRUE(list.Contains("temporary_wall40"));
  EXPECT_THROW(list.Add("TEMPORARY_WALL17", 0, nullptr), Error);
  // Mixes both ways of adding, so that each has to cope with entries made by the other.
  list.Add("Temporary_Wall41", 41, nullptr);
  list.AddUnlisted("Temporary_Wall42", 42, nullptr);
  for (int n = 1; n <= 10; ++n) list.RemoveFirst();
  EXPECT_FALSE(list.Contains("Temporary_Wall10"));
  EXPECT_TRUE(list.Contains("Temporary_Wall42"));
  // The name was freed by the ten removals and goes back in at the end of the list, behind column
  // 42.
  list.Add("Temporary_Wall10", 10, nullptr);
  EXPECT_THROW(list.Add("Temporary_Wall42", 0, nullptr), Error);
  // Growing past 64 slots rebuilds the table from the listed entries only.
  for (int n = 43; n <= 80; ++n) list.Add(pages::SavedPointColumnName(n), 0, nullptr);
  // 42 entries less 10 removed, plus the relisted name 10, plus the 38 names 43 to 80, make 71.
  EXPECT_EQ(list.size(), 71U);
  // Name 10 was listed again at the end, so the front is still the oldest survivor, 11.
  EXPECT_EQ(list.entries().front().column, 11);
  // This name was removed before the table grew, and the rebuild must not bring it back.
  EXPECT_FALSE(list.Contains("Temporary_Wall5"));
  EXPECT_THROW(list.Add("temporary_wall80", 0, nullptr), Error);
}

// A host that names the temporaries itself: the page lists each under the name the host gives,
// and leaves out (and removes again) a column whose name is listed already.
class RenamingHost : public host::DefaultHostApp {
 public:
  // There is one name for each column to be created, in order of creation. Their number also
  // serves as the wall count, so the page asks for exactly as many columns as there are names.
  explicit RenamingHost(std::vector<std::string> names) : names_(std::move(names)) {}

  // A source with two rows whose value tells wall and point apart: wall 3 gives 10 * 3 + 1 = 31
  // and 10 * 3 + 2 = 32.
  class Source : public host::DefaultVariable {
   public:
    int32_t RowCount() override { return 2; }
    Variant Quantity() override { return {}; }
    Variant DataType() override { return {}; }
    Variant UnitSet() override { return {}; }
    Variant ElementValueSI(int32_t n, int32_t i) override { return 10.0 * n + i; }
  };
  // Keeps each write as text such as "1=31", so a test can compare row, value and order in one go.
  class Column : public host::DefaultVariable {
   public:
    explicit Column(std::string name) : name_(std::move(name)) {}
    const std::string& Name() override { return name_; }
    void SetActive(bool) override {}
    void SetValuesPureSI(int32_t i, const Variant& value) override {
      values.push_back(std::to_string(i) + "=" + value.ToText());
    }
    std::vector<std::string> values;

   private:
    std::string name_;
  };
  // Holds only a reference to the host, where the created columns and removed names are kept. A
  // new collection is made at each request, so anything stored in this object would be lost
  // between calls.
  class Temporaries : public host::DefaultTemporaryVariableCollection {
   public:
    explicit Temporaries(RenamingHost& host) : host_(host) {}
    host::Ref<host::Variable> Add(const std::shared_ptr<host::HostApp>&, const std::string&,
                                  int32_t, const std::string&, const Variant&, const Variant&,
                                  const Variant&, const Variant&, const Variant&) override {
      // The requested name is ignored. The number of columns created so far picks the next name,
      // and at() throws if more columns are asked for than there are names.
      auto column = std::make_shared<Column>(host_.names_.at(host_.columns_.size()));
      // The host keeps the column as well, so its values can be read even if the page drops it.
      host_.columns_.push_back(column);
      return column;
    }
    // Only notes the name and leaves columns_ as it is. The third column therefore still gets the
    // third name after the second one was removed.
    void Remove(const std::string& name) override { host_.removed.push_back(name); }

   private:
    RenamingHost& host_;
  };
  class Count : public host::DefaultScalar {
   public:
    explicit Count(int value) : value_(value) {}
    Variant Value(const Variant&) override { return value_; }

   private:
    int value_;
  };
  class Counts : public host::DefaultScalarCollection {
   public:
    explicit Counts(int columns) : columns_(columns) {}
    host::Ref<host::Scalar> Item(const std::string& name) override {
      // Every count other than the number of walls reads 2, which matches the two rows of the
      // source.
      return std::make_shared<Count>(name == "PartingSheet_NumWalls" ? columns_ : 2);
    }

   private:
    int columns_;
  };
  class Results : public host::DefaultVariableCollection {
   public:
    host::Ref<host::Variable> Item(const std::string&) override {
      return std::make_shared<Source>();
    }
  };

  host::Ref<host::ScalarCollection> ResultScalars() override {
    return std::make_shared<Counts>(static_cast<int>(names_.size()));
  }
  host::Ref<host::VariableCollection> ResultVariables() override {
    return std::make_shared<Results>();
  }
  host::Ref<host::TemporaryVariableCollection> TemporaryVariables() override {
    return std::make_shared<Temporaries>(*this);
  }
  Variant ChangeTracking() override { return 1; }
  void SetChangeTracking(const Variant&) override {}

  // Counts from 0 in order of creation, including columns that the page removed again, so
  // column(2) belongs to wall 3 in all cases.
  const Column& column(size_t k) const { return *columns_.at(k); }
  std::vector<std::string> removed;

 private:
  std::vector<std::string> names_;
  std::vector<std::shared_ptr<Column>> columns_;
};

TEST(SavedPointNamesTest, ColumnsAreListedUnderTheHostsNamesAndADuplicateIsLeftOut) {
  struct Case {
    std::vector<std::string> names;  // what the host calls columns 1, 2, 3
    std::string binding;             // the grid's binding after the build
    std::vector<int16_t> listed;     // column numbers listed
    std::vector<std::string> removed;
  };
  // In the second case the removal goes by the name the page asked for, Temporary_Wall2. The name
  // the host returned, TEMPORARY_WALL1, differs from the first column's only in letter case.
  const Case cases[] = {
      {{"Temporary_Wall1", "Temporary_Wall2", "Temporary_Wall3"},
       "A,Temporary_Wall1,Temporary_Wall2,Temporary_Wall3",
       {1, 2, 3},
       {}},
      // Column 2 comes back under the name of column 1, in other letters.
      {{"Temporary_Wall1", "TEMPORARY_WALL1", "Temporary_Wall3"},
       "A,Temporary_Wall1,Temporary_Wall3",
       {1, 3},
       {"Temporary_Wall2"}},
      // Column 1 takes the name column 2 asks for later; column 2, given it as asked, is still
      // a second entry of that name.
      {{"Temporary_Wall2", "Temporary_Wall2", "Temporary_Wall3"},
       "A,Temporary_Wall2,Temporary_Wall3",
       {1, 3},
       {"Temporary_Wall2"}},
      {{"Own1", "Own2", "Temporary_Wall2"}, "A,Own1,Own2,Temporary_Wall2", {1, 2, 3}, {}},
  };
  // The grid's stored binding is the single column A, which is why each expected binding starts
  // with it. Both tables are static and so outlive the tree built from them.
  static constexpr controls::ControlDef kGrid[] = {
      {.name = "grdb", .kind = controls::kind::kResultGrid, .settings = {{"binding", "A"}}}};
  static constexpr controls::FormDef kForm = {.page = "frmTest", .controls = kGrid};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binding);
    auto host = std::make_shared<RenamingHost>(c.names);
    controls::ControlTree tree(kForm, nullptr, 100);
    auto& grid = tree.Find<controls::Grid>("grdb");
    // Starts empty; the build creates the list, which is checked before it is read.
    std::optional<pages::TemporaryList> list;
    // Calls the build directly, without a page, so the binding, the list and the removals come
    // from this one step.
    pages::BuildSavedPointTable(host, pages::SavedWallTemperatures(), grid, list);
    EXPECT_EQ(grid.binding(), c.binding);
    ASSERT_TRUE(list.has_value());
    std::vector<int16_t> listed;
    // The order matters here: entries stand in the order in which the columns were created.
    for (const auto& entry : list->entries()) listed.push_back(entry.column);
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(host->removed, c.removed);
    // Each listed column gets its own wall's values.
    EXPECT_THAT(host->column(2).values, ElementsAre("1=31", "2=32"));
  }
}

// Only the first character counts. "1" has code 49 and 49 + 16 = 65 is "A", so "12" gives "A" as
// well. "0" is code 48, which is not above 48, and gives an empty text, as do "/" with 47 and a
// leading space with 32. There is no upper limit at "9": ":" is 58 and gives 74, "J".
TEST(LetterRuleTest, FirstCharacterCodeAbove48GivesTheLetter16Further) {
  struct Case {
    const char* layer_type;
    const char* letter;
  };
  const Case cases[] = {
      {"1", "A"}, {"2", "B"}, {"3", "C"}, {"9", "I"}, {"12", "A"},
      {"0", ""},  {"", ""},   {"/", ""},  {" 1", ""}, {":", "J"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pages::LayerTypeLetter(c.layer_type), c.letter) << '"' << c.layer_type << '"';
  }
}

// Adds nothing to its base; it gives the letter tests a name of their own and keeps the trace
// helpers at hand.
class LetterColumnTest : public SavedPointTableTest {};

TEST_F(LetterColumnTest, WallHeatGridHasFourteenColumnsWithTheLettersThirteenth) {
  auto page = Load("frmPlaOutWallHeat");
  ASSERT_NE(page, nullptr);
  auto& grid = GridOf(page, "grdbWallHeat1");
  EXPECT_EQ(grid.binding(), kWallHeatBinding);
  const auto names = grid.BoundNames();
  // Has to be fatal, because the next line reads the thirteenth name at index 12.
  ASSERT_EQ(names.size(), 14U);
  EXPECT_EQ(names[12], "Layer_Type_Letter");

  // Layer types "1", "3", "0", "" in consecutive rows.
  const auto& letters = host().temporary("Layer_Type_Letter");
  EXPECT_FALSE(letters.active());
  EXPECT_EQ(letters.item(1).ToText(), "A");
  EXPECT_EQ(letters.item(2).ToText(), "C");
  EXPECT_EQ(letters.item(3).ToText(), "");
  EXPECT_EQ(letters.item(4).ToText(), "");
  // A row with a letter is written by SetItemValue and a row without one by SetElementValue with
  // an empty text. Rows 3 and 4 are thus written as empty, not skipped.
  EXPECT_TRUE(LinesAppearInOrder(
      Trace(), {"TemporaryVariables.Add(<HostApp>, \"\", 4, \"Layer_Type_Letter\", \"\", 3, "
                "\"\", 0, 0) -> <Temporary Layer_Type_Letter>",
                "Temporary(Layer_Type_Letter).SetItemValue(1, \"\", \"A\")",
                "Temporary(Layer_Type_Letter).SetItemValue(2, \"\", \"C\")",
                "Temporary(Layer_Type_Letter).SetElementValue(3, 0, \"\", \"\")",
                "Temporary(Layer_Type_Letter).SetElementValue(4, 0, \"\", \"\")"}));
}

TEST_F(LetterColumnTest, ExistingLetterVariableIsTakenUnchangedAndAnEmptyFirstTypeKeepsLetters) {
  ResultCase c;
  // The first type is empty, while rows 2 and 3 would give "B" and "C" if the letters were worked
  // out.
  c.wall_layer_types = {"", "2", "3"};
  memory::StandIn s = c.Build();
  s.host->AddTemporaryVariable("Layer_Type_Letter", {.rows = 3});
  // "X" cannot come from type "2", so finding it later shows that the row was not rewritten.
  s.host->temporary("Layer_Type_Letter").set_item(2, 1, "X");
  Use(std::move(s));
  auto page = Load("frmPlaOutWallHeat");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(GridOf(page, "grdbWallHeat1").binding(), kWallHeatBinding);
  const auto& letters = host().temporary("Layer_Type_Letter");
  EXPECT_FALSE(letters.active());
  EXPECT_EQ(letters.item(2).ToText(), "X");
  EXPECT_THAT(LinesWithPrefix(Trace(), "TemporaryVariables.Add(<HostApp>, \"\", 3, \"Layer"),
              IsEmpty());
  EXPECT_THAT(LinesWithPrefix(Trace(), "Temporary(Layer_Type_Letter).SetItemValue"), IsEmpty());
}

TEST_F(LetterColumnTest, MissingSourceEndsTheStepQuietly) {
  // Without a letter variable nothing can be sized: the grid stays unbound.
  ResultCase c;
  // The layer types are missing here, while the rest of the wall page's data stays in place.
  c.with_wall_letter_source = false;
  Use(c);
  auto page = Load("frmPlaOutWallHeat");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(GridOf(page, "grdbWallHeat1").binding(), "");
  EXPECT_EQ(host().FindTemporary("Layer_Type_Letter"), nullptr);
  page->CloseForm();

  // With one, the grid is bound and the letters keep what they hold.
  memory::StandIn s = c.Build();
  // The variable exists before the page loads, so its size is known and the grid can be bound
  // without the source.
  s.host->AddTemporaryVariable("Layer_Type_Letter", {.rows = 2});
  s.host->temporary("Layer_Type_Letter").set_item(1, 1, "Q");
  Use(std::move(s));
  page = Load("frmPlaOutWallHeat");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(GridOf(page, "grdbWallHeat1").binding(), kWallHeatBinding);
  EXPECT_FALSE(host().temporary("Layer_Type_Letter").active());
  EXPECT_EQ(host().temporary("Layer_Type_Letter").item(1).ToText(), "Q");
}

TEST_F(LetterColumnTest, LayerDetailsWriteOnlyTheColumnOfTheChosenStream) {
  auto page = Load("frmPlaOutStreamDetails");
  ASSERT_NE(page, nullptr);
  auto& grid = GridOf(page, "grdbLayerDetails");
  EXPECT_EQ(grid.binding(), kLayerDetailsBinding);
  // Fatal for the same reason as on the wall page: the next line reads by index.
  ASSERT_EQ(grid.BoundNames().size(), 8U);
  EXPECT_EQ(grid.BoundNames()[1], "Layer_Type_Letter");
  const auto& letters = host().temporary("Layer_Type_Letter");
  // Stream 1's layer types "1", "2", "3", "1".
  EXPECT_EQ(letters.value(1, 1).ToText(), "A");
  EXPECT_EQ(letters.value(3, 1).ToText(), "C");

  // Loading has already written the letters of stream 1. Clearing the trace leaves only what the
  // selection below causes.
  log().ClearLines();
  // List positions count from 0, so this chooses stream 2, which appears as the second argument of
  // each write.
  ListOf(page, "Combo3").UserSelects(1);
  // Stream 2's layer types "2", "0", "1", "1"; nothing else is written.
  EXPECT_THAT(LinesWithPrefix(Trace(), "Temporary(Layer_Type_Letter).SetItem"), IsEmpty());
  const auto writes = LinesWithPrefix(Trace(), "Temporary(Layer_Type_Letter).SetElementValue");
  // Row 2 has type "0" and is written as empty, so no letter from an earlier selection can remain
  // there.
  EXPECT_THAT(writes,
              ElementsAre("Temporary(Layer_Type_Letter).SetElementValue(1, 2, \"\", \"B\")",
                          "Temporary(Layer_Type_Letter).SetElementValue(2, 2, \"\", \"\")",
                          "Temporary(Layer_Type_Letter).SetElementValue(3, 2, \"\", \"A\")",
                          "Temporary(Layer_Type_Letter).SetElementValue(4, 2, \"\", \"A\")"));
  // The first stream's column keeps its letters; choosing another stream does not clear it.
  EXPECT_EQ(letters.value(1, 1).ToText(), "A");
  EXPECT_EQ(grid.binding(), kLayerDetailsBinding);
}

TEST_F(LetterColumnTest, LetterVariableOutlivesThePagesAndKeepsTheSizeOfTheFirst) {
  auto wall = Load("frmPlaOutWallHeat");
  ASSERT_NE(wall, nullptr);
  wall->CloseForm();
  EXPECT_THAT(TemporaryNames(), ElementsAre("Layer_Type_Letter"));
  auto details = Load("frmPlaOutStreamDetails");
  ASSERT_NE(details, nullptr);
  // The trace covers both pages, yet the letter variable is added once, after the three wall
  // columns. The details page takes the one that the wall page left behind.
  EXPECT_THAT(LinesWithPrefix(Trace(), "TemporaryVariables.Add("),
              ElementsAre(::testing::HasSubstr("\"Temporary_Wall1\""),
                          ::testing::HasSubstr("\"Temporary_Wall2\""),
                          ::testing::HasSubstr("\"Temporary_Wall3\""),
                          ::testing::HasSubstr("\"Layer_Type_Letter\"")));
  details->CloseForm();
  EXPECT_THAT(TemporaryNames(), ElementsAre("Layer_Type_Letter"));
}

}  // namespace
}  // namespace platefin::test
