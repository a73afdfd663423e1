// A row delete or insert on a component grid is one operation for the user: the row leaves (or
// comes into) every column of the grid together. Every boundary call of the operation is failed
// once, and every object the host hands out is emptied once, in turn: each time the grid's
// columns hold either the list from before or the list from after, row for row, never a mix,
// and a list left as it was comes with the failure.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platefin/controls/grid.h"
#include "tests/comp_page_lists/comp_lists_fixture.h"

namespace platefin::test {
namespace {

using Columns = std::map<std::string, std::vector<std::string>>;

struct RowEditCase {
  const char* name;
  int16_t stream;
  const char* grid;
  std::vector<std::string> variables;
  bool insert;
  int32_t row;
  // The other streams lose the row's composition too (the package's shared list).
  bool others;
  // The page's own button, or "" to call the grid as a host-side click on it would.
  const char* button;
};

void PrintTo(const RowEditCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> Trimmed(std::vector<std::string> column) {
  while (!column.empty() && column.back().empty()) column.pop_back();
  return column;
}

class RowEditSweepTest : public CompListsTest, public ::testing::WithParamInterface<RowEditCase> {
 protected:
  // Stream 1 on Kelm, 2 on the package file, 3 on Calorix, with five components each whose
  // values tell the rows apart, so that a column moved against the others shows.
  std::shared_ptr<properties::frmAplComp> Fresh() {
    SetColumn("KelmDBSymbol", 1, {"METHANE", "ETHANE", "PROPANE", "NITROGEN", "CARBON DIOXIDE"});
    SetColumn("KelmDBComposition", 1, {0.5, 0.2, 0.15, 0.1, 0.05});
    SetColumn("ComponentType", 1, {1, 2, 1, 3, 1});
    SetColumn("TolvaDBSymbol", 2, {"METH", "ETHA", "NITR", "PROP", "CO2"});
    SetColumn("TolvaDBName", 2, {"Methane", "Ethane", "Nitrogen", "Propane", "Carbon dioxide"});
    SetColumn("TolvaDBComposition", 2, {0.6, 0.2, 0.1, 0.07, 0.03});
    // The package's list is shared: the other streams hold compositions of the same rows.
    SetColumn("TolvaDBComposition", 1, {0.5, 0.3, 0.1, 0.06, 0.04});
    SetColumn("TolvaDBComposition", 3, {0.4, 0.3, 0.2, 0.08, 0.02});
    SetColumn("CalorixDBSymbols", 3, {"Propane", "Ethane", "Isobutane", "Butane", "Pentane"});
    SetColumn("CalorixDBComposition", 3, {0.4, 0.3, 0.15, 0.1, 0.05});
    SetColumn("CalorixDBHypID", 3, {0, 7, 0, 9, 0});
    auto page = Open(GetParam().stream);
    Act(*page, GetParam().grid, "rowSelected", GetParam().row);
    return page;
  }

  Columns Snapshot() const {
    Columns out;
    for (const std::string& name : GetParam().variables) {
      out[name] = Column(name, GetParam().stream);
    }
    return out;
  }

  // The compositions of the streams other than the page's, on the package file.
  Columns OtherCompositions() const {
    Columns out;
    if (!GetParam().others) return out;
    for (const int16_t stream : {1, 3}) {
      out["TolvaDBComposition" + std::to_string(stream)] = Column("TolvaDBComposition", stream);
    }
    return out;
  }

  Columns Edited(Columns columns) const {
    const auto at = static_cast<size_t>(GetParam().row - 1);
    for (auto& [name, rows] : columns) {
      if (at >= rows.size()) continue;
      if (GetParam().insert) {
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), "");
      } else {
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(at));
      }
      rows = Trimmed(rows);
    }
    return columns;
  }

  std::map<std::string, int32_t> SelectedColumns() const {
    std::map<std::string, int32_t> out;
    for (const std::string& name : GetParam().variables) {
      out[name] = standin_.host->input(name).selected_column();
    }
    return out;
  }

  void Run(properties::frmAplComp& page) {
    const RowEditCase& c = GetParam();
    if (*c.button != '\0') {
      Click(page, c.button);
      return;
    }
    auto& grid = ControlOf<controls::Grid>(page, c.grid);
    grid.SetElementInArray(c.stream);
    if (c.insert) {
      grid.InsertRow();
    } else {
      grid.DeleteRow();
    }
  }

  // Runs the operation with the fault `arm` sets up, and checks what it left.
  Columns others_before_;
  Columns others_after_;

  void RunWithFault(const std::function<void()>& arm, const Columns& before, const Columns& after,
                    const std::map<std::string, int32_t>& selected) {
    auto page = Fresh();
    log().ResetCount();
    arm();
    bool failed = false;
    try {
      Run(*page);
    } catch (const Error&) {
      failed = true;
    }
    log().FailCall(0);
    log().EmptyCall(0);
    const Columns now = Snapshot();
    EXPECT_TRUE(now == before || now == after) << "the grid's columns no longer pair up";
    const Columns others = OtherCompositions();
    EXPECT_TRUE(others == others_before_ || others == others_after_)
        << "some streams lost the row's composition and others did not";
    if (now == before && before != after) {
      EXPECT_TRUE(failed) << "nothing changed, silently";
    }
    // The bound grid restores selections itself; the page's handler may select its stream.
    if (*GetParam().button == '\0') {
      EXPECT_EQ(SelectedColumns(), selected);
    }
    EXPECT_NO_THROW(page->CloseForm());
  }
};

TEST_P(RowEditSweepTest, EveryFaultLeavesTheColumnsPairedAndIsReported) {
  auto page = Fresh();
  const Columns before = Snapshot();
  const Columns after = Edited(before);
  ASSERT_NE(before, after);
  const auto selected = SelectedColumns();
  others_before_ = OtherCompositions();
  others_after_ = Edited(others_before_);
  log().ResetCount();
  Run(*page);
  EXPECT_EQ(Snapshot(), after);
  EXPECT_EQ(OtherCompositions(), others_after_);
  const int64_t calls = log().call_count();
  const int64_t objects = log().object_call_count();
  page->CloseForm();
  for (int64_t n = 1; n <= calls; ++n) {
    SCOPED_TRACE("failing call " + std::to_string(n));
    RunWithFault([&] { log().FailCall(n); }, before, after, selected);
  }
  for (int64_t n = 1; n <= objects; ++n) {
    SCOPED_TRACE("empty object " + std::to_string(n));
    RunWithFault([&] { log().EmptyCall(n); }, before, after, selected);
  }
}

const std::vector<std::string> kKelm = {"KelmDBSymbol", "KelmDBComposition", "ComponentType"};
const std::vector<std::string> kTolva = {"TolvaDBName", "TolvaDBComposition", "TolvaDBSymbol"};
const std::vector<std::string> kCalorix = {"CalorixDBSymbols", "CalorixDBComposition",
                                           "CalorixDBHypID"};

INSTANTIATE_TEST_SUITE_P(
    Grids, RowEditSweepTest,
    ::testing::Values(
        RowEditCase{"KelmDeleteFirst", 1, "grdbKelmCompSymb", kKelm, false, 1, false, "cmdDelete"},
        RowEditCase{"KelmDeleteLast", 1, "grdbKelmCompSymb", kKelm, false, 5, false, "cmdDelete"},
        RowEditCase{"KelmInsert", 1, "grdbKelmCompSymb", kKelm, true, 2, false, "cmdInsert"},
        RowEditCase{"TolvaDelete", 2, "grdbTolvaCompSymb", kTolva, false, 2, true, "cmdDelete"},
        RowEditCase{"TolvaGridInsert", 2, "grdbTolvaCompSymb", kTolva, true, 3, false, ""},
        RowEditCase{"CalorixDelete", 3, "grdbCalorixCompSymb", kCalorix, false, 3, false,
                    "cmdDelete"},
        RowEditCase{"CalorixGridDelete", 3, "grdbCalorixCompSymb", kCalorix, false, 1, false, ""},
        RowEditCase{"CalorixGridInsert", 3, "grdbCalorixCompSymb", kCalorix, true, 1, false, ""}),
    [](const ::testing::TestParamInfo<RowEditCase>& param) { return param.param.name; });

// What the grid refuses before it changes anything: a bound variable the host does not have, an
// element beyond a variable's columns, an insert that would push a filled last row out.
TEST_F(CompListsTest, RowEditsRefusedUpFrontChangeNothing) {
  struct Refusal {
    const char* name;
    std::function<void(memory::MemoryHost&, controls::Grid&)> prepare;
    bool insert;
    ErrorCode code;
  };
  const Refusal refusals[] = {
      {"missing variable",
       [](memory::MemoryHost& h, controls::Grid&) { h.RemoveInputVariable("ComponentType"); },
       false, ErrorCode::kObjectNotSet},
      {"element beyond the columns",
       [](memory::MemoryHost& h, controls::Grid& grid) {
         memory::MemoryVariable& types = h.input("ComponentType");
         types.Reshape({types.rows(), 1, types.pages()});
         grid.SetElementInArray(2);
       },
       false, ErrorCode::kIndexOutOfRange},
      {"no room for the insert",
       [](memory::MemoryHost& h, controls::Grid&) {
         memory::MemoryVariable& types = h.input("ComponentType");
         types.set_value(types.rows(), 1, 1, Variant(2));
       },
       true, ErrorCode::kIndexOutOfRange},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    Use();
    SetColumn("KelmDBSymbol", 2, {"METHANE", "ETHANE", "PROPANE"});
    SetColumn("KelmDBComposition", 2, {0.7, 0.2, 0.1});
    auto page = Open(1);
    auto& grid = ControlOf<controls::Grid>(*page, "grdbKelmCompSymb");
    Act(*page, "grdbKelmCompSymb", "rowSelected", 2);
    r.prepare(host(), grid);
    const int16_t stream = static_cast<int16_t>(grid.element());
    const std::vector<std::string> symbols = Column("KelmDBSymbol", stream);
    const std::vector<std::string> compositions = Column("KelmDBComposition", stream);
    try {
      if (r.insert) {
        grid.InsertRow();
      } else {
        grid.DeleteRow();
      }
      ADD_FAILURE() << "the edit went through";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), r.code) << e.what();
    }
    EXPECT_EQ(Column("KelmDBSymbol", stream), symbols);
    EXPECT_EQ(Column("KelmDBComposition", stream), compositions);
    page->CloseForm();
  }
}

}  // namespace
}  // namespace platefin::test
