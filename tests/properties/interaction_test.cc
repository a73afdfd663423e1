// Parameters between components: the completeness of the interaction, NRTL and UNIQUAC tabs
// and the set-up of their grids.
#include <gmock/gmock.h>

#include <optional>
#include <ostream>
#include <utility>

#include "prop_fixture.h"

namespace platefin::properties::testing {
namespace {

using ::testing::HasSubstr;

// The helpers share stream_: Kelm sets it last, and SetPair, Page and OnlyStatus then address that
// stream. Call Kelm before them, or set stream_ by hand as the tests that build larger cases do.
// Kelm also creates prop_ through Interface(), which is why tests may use prop_ directly
// afterwards.
class InteractionTest : public PropInterfaceTest {
 protected:
  // A Kelm stream `stream` of `streams` with the given component symbols and types, the
  // parameter variables of `parameter_components` components, applied as the page does.
  void Kelm(const std::vector<std::string>& symbols, const std::vector<Variant>& types,
            int16_t stream = 2, int16_t streams = 2,
            std::optional<int32_t> parameter_components = std::nullopt) {
    // BuildCase has to run first, since it creates the databank choice and the component lists
    // that the next lines write to.
    BuildCase(Host::kOther, streams);
    // Without parameter_components there is one variable per symbol. A smaller number leaves the
    // last ones out: three symbols with 2 give EqInter01 and EqInter02 but no EqInter03.
    AddParameterVariables(parameter_components.value_or(static_cast<int32_t>(symbols.size())),
                          streams);
    // DBToBeUsed has one row per stream column, so the item number equals the stream number. The
    // value 1 chooses the Kelm databank.
    host().input("DBToBeUsed").set_item(stream, 1, Variant(1));
    // The two vectors run in parallel, so types must have at least as many entries as symbols.
    // Rows are counted from 1, the vectors from 0.
    for (size_t i = 0; i < symbols.size(); ++i) {
      const auto row = static_cast<int32_t>(i + 1);
      host().input("KelmDBSymbol").set_value(row, stream, 1, Variant(symbols[i]));
      host().input("ComponentType").set_value(row, stream, 1, types[i]);
    }
    std::shared_ptr<host::Variable> type, symb;
    controls::Grid* grid = nullptr;
    std::string name;
    // Applying the databank is a precondition of the checks, which otherwise end with
    // kInvalidState. The four variables above just satisfy the signature; nothing here reads them
    // afterwards.
    Interface().CheckDataBank(app(), nullptr, type, grid, symb, name, *page_, 1, stream);
    stream_ = stream;
  }

  // Parameter between components i and k of the stream.
  void SetPair(const char* prefix, int32_t i, int32_t k, const char* value = "0.1") {
    // The second component picks the variable and the first its row: the EqInter pair (2, 1) is
    // row 2 of EqInter01, in the column of stream_.
    host().input(prefix + detail::ComponentNumber(k)).set_value(i, stream_, 1, Variant(value));
  }

  // Returns no value if no status was reported. An empty optional equals neither true nor false,
  // so comparing the result with a bool also fails when the check stayed silent.
  std::optional<bool> OnlyStatus(int32_t tab) {
    const auto& calls = host().navigator().tab_status_calls();
    if (calls.empty()) return std::nullopt;
    // More than one report fails the test here, so a test that runs two reporting checks needs a
    // Restart between them.
    EXPECT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls.back().page, "frmAplComp" + std::to_string(stream_));
    EXPECT_EQ(calls.back().tab, "tabAplComp");
    EXPECT_EQ(calls.back().index, tab);
    return calls.back().complete;
  }

  std::string Page() const { return "frmAplComp" + std::to_string(stream_); }

  // The host calls of the interaction check on one Kelm stream of n components whose types are
  // `type`; every pair holds a parameter, so with parameters the whole table is read.
  int64_t PairCheckCalls(int32_t n, int type) {
    // A fresh host for each measurement keeps variables and status calls of an earlier one out of
    // the result.
    Restart();
    BuildCase(Host::kOther, 1);
    // BuildCase gives the component lists ten rows, too few for the 25 and 50 components measured,
    // so these three are replaced by lists of n rows.
    for (const char* name : {"KelmDBSymbol", "ComponentType", "KelmDBComposition"}) {
      host().RemoveInputVariable(name);
      host().AddInputVariable(name, {.rows = n});
    }
    AddParameterVariables(n, 1);
    for (int32_t k = 1; k <= n; ++k) {
      host().input("KelmDBSymbol").set_value(k, 1, 1, Variant("C" + std::to_string(k)));
      host().input("ComponentType").set_value(k, 1, 1, Variant(type));
      for (int32_t i = 1; i <= n; ++i) {
        // A component forms no pair with itself, so the diagonal stays unset and n * (n - 1)
        // values are written: 600 for 25 components.
        if (i != k) host().input("EqInter" + detail::ComponentNumber(k)).set_value(i, 1, 1, 0.5);
      }
    }
    host().input("DBToBeUsed").set_item(1, 1, Variant(1));
    std::shared_ptr<host::Variable> types, symbols;
    controls::Grid* grid = nullptr;
    std::string name;
    Interface().CheckDataBank(app(), nullptr, types, grid, symbols, name, *page_, 1, 1);
    // Page() and OnlyStatus() read stream_, which still holds its initial 2 because Kelm is not
    // used here.
    stream_ = 1;
    // Resetting after the set-up and reading the counter right after the check limits the count to
    // the calls of CheckInteraction.
    log().ResetCount();
    prop_->CheckInteraction(app(), 1, Page(), "tabAplComp");
    const int64_t calls = log().call_count();
    // A check that stopped at a missing pair would look cheap, so the count is meaningful only
    // together with a complete status.
    EXPECT_EQ(OnlyStatus(2), true) << n << " components of type " << type;
    return calls;
  }

  int16_t stream_ = 2;
};

// The pair checks of the interaction (tab 2) and NRTL (tab 3) parameters.
struct PairCase {
  // Also serves as the name of the test instance, so it has to be unique and consist of letters,
  // digits or underscores.
  const char* label;
  std::vector<std::string> symbols;
  // Parallel to symbols. Type 1, as number or text, needs no parameters; 0 and an empty Variant
  // both need them.
  std::vector<Variant> types;
  std::vector<std::pair<int32_t, int32_t>> given;  // (i, k) pairs that hold a parameter
  // Expected status, the same for the interaction and the NRTL check.
  bool want;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PairCase. Without it, failures would print the raw bytes of the struct.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.label; }

// The fixture already brings ::testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PairCheckTable : public InteractionTest, public ::testing::WithParamInterface<PairCase> {};

// Both checks must apply the same rule to their own variables, hence one table for the two
// prefixes. Restart separates the runs, as OnlyStatus accepts a single report. The pairs are set
// after Kelm, which creates the variables they go into.
TEST_P(PairCheckTable, InteractionAndNrtlFindTheFirstMissingPair) {
  const PairCase& c = GetParam();
  for (const char* prefix : {"EqInter", "EqNRTL"}) {
    SCOPED_TRACE(prefix);
    Restart();
    Kelm(c.symbols, c.types);
    for (const auto& [i, k] : c.given) SetPair(prefix, i, k);
    const bool interaction = std::string(prefix) == "EqInter";

    if (interaction) {
      prop_->CheckInteraction(app(), 2, Page(), "tabAplComp");
    } else {
      prop_->CheckNRTL(app(), 2, Page(), "tabAplComp");
    }

    EXPECT_EQ(OnlyStatus(interaction ? 2 : 3), c.want);
  }
}

// With types {1, 0, 0} just (3, 2) and (2, 3) are demanded: a component of type 1 drops out as row
// and as column. A component without a symbol drops out as column alone, so the last case is
// incomplete for want of (2, 1). One direction of a pair does not stand for the other.
INSTANTIATE_TEST_SUITE_P(
    Cases, PairCheckTable,
    ::testing::Values(
        PairCase{"OneComponentHasNoPairs", {"A"}, {Variant()}, {}, true},
        PairCase{"TwoComponentsOfTypeOne", {"A", "B"}, {1, 1}, {}, true},
        PairCase{"TypeOneAsText", {"A", "B"}, {Variant("1"), 1}, {}, true},
        PairCase{"TwoComponentsWithoutParameters", {"A", "B"}, {Variant(), Variant()}, {}, false},
        PairCase{"OnlyOneDirectionGiven", {"A", "B"}, {0, 0}, {{2, 1}}, false},
        PairCase{"BothDirectionsGiven", {"A", "B"}, {0, 0}, {{2, 1}, {1, 2}}, true},
        PairCase{
            "AComponentOfTypeOneNeedsNone", {"A", "B", "C"}, {1, 0, 0}, {{3, 2}, {2, 3}}, true},
        // Pairs with k = 2 are not demanded when component 2 has no symbol; (2, 1) and (2, 3)
        // are.
        PairCase{"NoSymbolNoColumnDemanded",
                 {"A", "", "C"},
                 {0, 0, 0},
                 {{2, 1}, {3, 1}, {1, 3}, {2, 3}},
                 true},
        PairCase{"NoSymbolYetItsRowIsDemanded",
                 {"A", "", "C"},
                 {0, 0, 0},
                 {{3, 1}, {1, 3}, {2, 3}},
                 false}),
    [](const ::testing::TestParamInfo<PairCase>& p) { return p.param.label; });

TEST_F(InteractionTest, InteractionIsCheckedForTheKelmDatabankOnly) {
  Kelm({"A", "B"}, {0, 0});
  // The choice changes after Kelm has applied the databank, so the check has to go by the value
  // present when it runs.
  host().input("DBToBeUsed").set_item(2, 1, Variant(2));

  prop_->CheckInteraction(app(), 2, Page(), "tabAplComp");
  EXPECT_FALSE(OnlyStatus(2).has_value());

  // NRTL does not look at the choice.
  prop_->CheckNRTL(app(), 2, Page(), "tabAplComp");
  // The interaction check reported nothing, so this is the single status OnlyStatus expects. It is
  // false because no pair was given.
  EXPECT_EQ(OnlyStatus(3), false);
}

TEST_F(InteractionTest, MoreComponentsThanParameterVariablesIsAClearErrorAndNoStatus) {
  // Components of type 1 demand no pair, so the check reaches the third component.
  Kelm({"A", "B", "C"}, {1, 1, 1}, 2, 2, /*parameter_components=*/2);

  try {
    prop_->CheckInteraction(app(), 2, Page(), "tabAplComp");
    FAIL() << "the missing variable was not reported";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kNotFound);
    // The quoted name pins down which variable was missing: EqInter01 and EqInter02 exist, the
    // third does not.
    EXPECT_THAT(e.what(), HasSubstr("\"EqInter03\""));
  }
  // The failure must leave the tab alone, neither complete nor incomplete.
  EXPECT_TRUE(host().navigator().tab_status_calls().empty());
}

TEST_F(InteractionTest, ChecksNeedTheDatabankAppliedFirst) {
  BuildCase(Host::kOther, 2);
  host().input("DBToBeUsed").set_item(2, 1, Variant(1));
  try {
    // Kelm is not called here, so prop_ is still empty and Interface() has to create the object.
    // No CheckDataBank has run on it.
    Interface().CheckNRTL(app(), 2, "frmAplComp2", "tabAplComp");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kInvalidState);
  }
  EXPECT_TRUE(host().navigator().tab_status_calls().empty());
}

TEST_F(InteractionTest, UniquacDemandsBothParametersOfEveryComponentThatNeedsThem) {
  struct Case {
    const char* label;
    std::vector<Variant> types;
    std::vector<const char*> surface;
    std::vector<const char*> volume;
    bool want;
  };
  // SurfaceMissing gives its first component an empty type, which shows that an empty type needs
  // parameters just as 0 does. In TypeOneNeedsNone the gaps belong to the component of type 1 and
  // do not count.
  const Case cases[] = {
      {"AllGiven", {0, 0}, {"0.5", "0.7"}, {"0.3", "0.4"}, true},
      {"VolumeMissing", {0, 0}, {"0.5", "0.7"}, {"0.3", ""}, false},
      {"SurfaceMissing", {Variant(), 0}, {"", "0.7"}, {"0.3", "0.4"}, false},
      {"TypeOneNeedsNone", {0, 1}, {"0.5", ""}, {"0.3", ""}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Restart();
    Kelm({"A", "B"}, c.types, 1, 1);
    for (int32_t i = 1; i <= 2; ++i) {
      // With a single stream the flat item number i is also the row of component i.
      host().input("EqSurPar").set_item(i, 1, Variant(c.surface[static_cast<size_t>(i - 1)]));
      host().input("EqVolPar").set_item(i, 1, Variant(c.volume[static_cast<size_t>(i - 1)]));
    }

    prop_->CheckUniquac(app(), 1, Page(), "tabAplComp");

    EXPECT_EQ(OnlyStatus(4), c.want);
  }
}

TEST_F(InteractionTest, UniquacJudgesEachStreamOnItsOwnColumn) {
  // Stream 1 has all its parameters, stream 2 lacks one volume parameter. Read counted flat,
  // stream 2 would be judged on stream 1's column and reported complete.
  for (const int16_t stream : {int16_t{1}, int16_t{2}}) {
    SCOPED_TRACE(stream);
    Restart();
    Kelm({"A", "B"}, {0, 0}, stream, 2);
    for (int32_t i = 1; i <= 2; ++i) {
      host().input("EqSurPar").set_value(i, 1, 1, Variant("0.5"));
      host().input("EqVolPar").set_value(i, 1, 1, Variant("0.3"));
      host().input("EqSurPar").set_value(i, 2, 1, Variant("0.5"));
    }
    // Row 2 of stream 2 is left unset. With two rows per column it is flat item 4, while flat item
    // 2 is row 2 of stream 1, which holds 0.3.
    host().input("EqVolPar").set_value(1, 2, 1, Variant("0.3"));

    prop_->CheckUniquac(app(), stream, Page(), "tabAplComp");

    EXPECT_EQ(OnlyStatus(4), stream == 1);
    // The check has to select the column of its stream, and the selection is still in place
    // afterwards.
    EXPECT_EQ(host().input("EqSurPar").selected_column(), stream);
  }
}

TEST_F(InteractionTest, PairGridsBindEveryComponentAndResizeTheLastColumnOnly) {
  struct Case {
    int16_t stream;
    bool resized;
  };
  // Of two streams, 2 is the last column and 1 is not, so the two cases cover both sides of the
  // resizing rule.
  for (const Case c : {Case{2, true}, Case{1, false}}) {
    for (const bool nrtl : {false, true}) {
      SCOPED_TRACE(std::string(nrtl ? "NRTL" : "interaction") + " stream " +
                   std::to_string(c.stream));
      Restart();
      Kelm({"A", "B", "C"}, {0, 0, 0}, c.stream, 2);
      host().AddInputVariable("StrBuff", {.rows = 5});
      auto& grid = page_->grid(nrtl ? "grdbNRTL" : "grdbInteraction");
      const char* prefix = nrtl ? "EqNRTL" : "EqInter";

      if (nrtl) {
        prop_->SetNRTL(app(), host().FindInput("StrBuff"), grid, c.stream, 1);
      } else {
        prop_->SetInteraction(app(), host().FindInput("StrBuff"), grid, c.stream, 1);
      }

      const std::string p = prefix;
      // The heading variable comes first, followed by one variable per component in ascending
      // order.
      EXPECT_EQ(grid.binding(), "StrBuff," + p + "01," + p + "02," + p + "03");
      EXPECT_EQ(grid.tag(), nrtl ? "@Symmetric2" : "@Symmetric");
      EXPECT_EQ(grid.element(), c.stream);
      EXPECT_EQ(grid.refresh_count(), 1);
      // Stream 2 is the last column: its column becomes the five heading rows (3 + 5).
      for (const char* number : {"01", "02", "03"}) {
        // Three components in two streams start with 6 elements. Setting up stream 1 keeps that
        // number, so the rows of stream 2 stay as they are.
        EXPECT_EQ(host().input(p + number).element_count(), c.resized ? 8 : 6) << number;
      }
    }
  }
}

TEST_F(InteractionTest, GridSetUpsChangeNothingWithoutRowHeadings) {
  Kelm({"A", "B"}, {0, 0});
  host().AddInputVariable("StrBuff", {.rows = 0});
  auto& interaction = page_->grid("grdbInteraction");
  auto& uniquac = page_->grid("grdbUniquac");
  // Recording starts once the grids have been fetched, so the lines examined below come from the
  // two set-ups alone.
  StartRecording();

  prop_->SetInteraction(app(), host().FindInput("StrBuff"), interaction, 2, 1);
  prop_->SetUniquac(app(), host().FindInput("StrBuff"), uniquac, 2, 1);

  // These are the bindings the grids have in the page's control table, so neither set-up replaced
  // them.
  EXPECT_EQ(interaction.binding(), "EqInter01");
  EXPECT_EQ(uniquac.binding(), "EqSurPar,EqVolPar");
  // The last argument 1 asks for a refresh, as in the pair grid test, yet without heading rows
  // none may happen.
  EXPECT_EQ(interaction.refresh_count() + uniquac.refresh_count(), 0);
  EXPECT_TRUE(LinesWith("Control(").empty());
  EXPECT_TRUE(LinesWith("SetElementCount").empty());
}

TEST_F(InteractionTest, UniquacGridBindsBothParametersWithoutATag) {
  Kelm({"A", "B"}, {0, 0});
  host().AddInputVariable("StrBuff", {.rows = 4});
  auto& grid = page_->grid("grdbUniquac");

  prop_->SetUniquac(app(), host().FindInput("StrBuff"), grid, 2, 0);

  EXPECT_EQ(grid.binding(), "StrBuff,EqSurPar,EqVolPar");
  EXPECT_EQ(grid.tag(), "");
  EXPECT_EQ(grid.element(), 2);
  // The last argument is 0 here, so the set-up binds the grid without refreshing it.
  EXPECT_EQ(grid.refresh_count(), 0);
  EXPECT_EQ(host().input("EqSurPar").element_count(), 6);  // 4 + 2 rows of stream 1
  EXPECT_EQ(host().input("EqVolPar").element_count(), 6);
}

TEST_F(InteractionTest, ElementCountBeyondSixteenBitsIsAnOverflow) {
  struct Case {
    int32_t headings;
    bool overflow;
  };
  // Stream 2 of a parameter variable with 3000 rows per column: 3000 elements before it.
  for (const Case c : {Case{29767, false}, Case{29768, true}}) {
    SCOPED_TRACE(c.headings);
    Restart();
    Kelm({"A"}, {0}, 2, 2);
    // Kelm created EqInter01 with a single row for its one component. Reshaped, it has 3000 * 2 =
    // 6000 elements.
    host().input("EqInter01").Reshape({.rows = 3000, .columns = 2});
    host().AddInputVariable("StrBuff", {.rows = c.headings});
    auto& grid = page_->grid("grdbInteraction");

    if (!c.overflow) {
      prop_->SetInteraction(app(), host().FindInput("StrBuff"), grid, 2, 0);
      EXPECT_EQ(host().input("EqInter01").element_count(), 32767);
      continue;
    }
    try {
      prop_->SetInteraction(app(), host().FindInput("StrBuff"), grid, 2, 0);
      FAIL() << "the element count wrapped";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), ErrorCode::kOverflow);
    }
    // Count and binding are as before the call, so the overflow has to be detected before either
    // is changed.
    EXPECT_EQ(host().input("EqInter01").element_count(), 6000);
    EXPECT_EQ(grid.binding(), "EqInter01");
  }
}

// Kelm cannot be used because its component lists have ten rows, so the case is put together by
// hand, including stream_ and the applied databank. The number has at least two digits: 99 gives
// EqInter99 and 100 gives EqInter100.
TEST_F(InteractionTest, ComponentsFromOneHundredOnTakeThreeDigits) {
  BuildCase(Host::kOther, 1);
  host().AddInputVariable("KelmDBSymbol", {.rows = 100});
  host().AddInputVariable("ComponentType", {.rows = 100});
  for (int32_t k = 1; k <= 100; ++k) {
    host().AddInputVariable("EqInter" + detail::ComponentNumber(k), {.rows = 100});
    host().input("KelmDBSymbol").set_value(k, 1, 1, Variant("C" + std::to_string(k)));
    host().input("ComponentType").set_value(k, 1, 1, Variant(1));  // no pair is demanded
  }
  host().AddInputVariable("StrBuff", {.rows = 10});
  host().input("DBToBeUsed").set_item(1, 1, Variant(1));
  stream_ = 1;
  std::shared_ptr<host::Variable> type, symb;
  controls::Grid* grid = nullptr;
  std::string name;
  Interface().CheckDataBank(app(), nullptr, type, grid, symb, name, *page_, 1, 1);
  auto& interaction = page_->grid("grdbInteraction");

  prop_->SetInteraction(app(), host().FindInput("StrBuff"), interaction, 1, 0);

  EXPECT_THAT(interaction.binding(), ::testing::StartsWith("StrBuff,EqInter01,EqInter02,"));
  EXPECT_THAT(interaction.binding(), ::testing::EndsWith(",EqInter99,EqInter100"));

  // The check looks component 100 up by the same name.
  host().RemoveInputVariable("EqInter100");
  try {
    prop_->CheckInteraction(app(), 1, Page(), "tabAplComp");
    FAIL() << "EqInter100 was not looked up";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("\"EqInter100\""));
  }
}

TEST_F(InteractionTest, PairChecksReadWhatDependsOnOneComponentOnce) {
  // No component needs parameters: the check is linear in the components.
  const int64_t none25 = PairCheckCalls(25, 1);
  // Twice the components may cost about twice the calls, with 0.1 as margin. Work per pair would
  // bring the factor close to 4.
  const int64_t none50 = PairCheckCalls(50, 1);
  EXPECT_LE(static_cast<double>(none50), 2.1 * static_cast<double>(none25));
  // Every component needs them and every pair holds one: at most two host calls per pair.
  for (const int32_t n : {25, 50}) {
    // The limit is 1200 calls for 25 components and 4900 for 50. One read per pair takes half of
    // that, leaving the rest for reads per component; reading types and symbols again for each
    // pair would exceed it.
    EXPECT_LE(PairCheckCalls(n, 0), 2 * n * (n - 1)) << n << " components";
  }
}

}  // namespace
}  // namespace platefin::properties::testing
