#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platefin/host/errors.h"
#include "platefin/host/memory/standin.h"
#include "tests/support/case_builder.h"

namespace platefin {
namespace {

using memory::StandIn;
using test::CaseBuilder;

// A 3 x 2 variable (rows x streams) on two pages, values counted flat per page.
StandIn TwoStreamCase() {
  return CaseBuilder()
      .InputVariable("Fin_Height", {.rows = 3, .columns = 2, .pages = 2})
      .Values({1, 2, "", 4, "", "", 7, 8, 9, 10, 11, 12})
      .Build();
}

TEST(VariableModel, ElementsAreColumnMajorAndUseTheSelectedPage) {
  StandIn s = TwoStreamCase();
  auto v = s.host->InputVariables()->Item("fin_height");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->ElementValue(2, 1, ""), Variant(2));
  EXPECT_EQ(v->ElementValue(1, 2, ""), Variant(4));
  EXPECT_EQ(v->ElementValue(3, 1, "none"), Variant("none"));  // an empty element gives the default
  v->SetPage(2);
  EXPECT_EQ(v->ElementValue(1, 1, ""), Variant(7));
  EXPECT_EQ(v->ItemValue(4, ""), Variant(10));
}

TEST(VariableModel, ColumnZeroMeansTheSelectedColumn) {
  StandIn s = TwoStreamCase();
  auto v = s.host->InputVariables()->Item("Fin_Height");
  v->SetColumn(2);
  EXPECT_EQ(v->ElementText(1, 0), "4");
  v->SetElementText(2, 0, "5");
  EXPECT_EQ(s.host->input("Fin_Height").value(2, 2, 1), Variant("5"));
}

TEST(VariableModel, CountsHaveOneMeaningEach) {
  StandIn s = TwoStreamCase();
  auto v = s.host->InputVariables()->Item("Fin_Height");
  EXPECT_EQ(v->RowCount(), 3);
  EXPECT_EQ(v->ColumnCount(), 2);
  EXPECT_EQ(v->ElementCount(), 6);
  EXPECT_EQ(v->FilledRows(1), 2);  // row 3 is empty
  EXPECT_EQ(v->FilledRows(2), 1);
  EXPECT_EQ(v->FilledCount(), 4);  // up to element 4 = (1, 2)
  v->SetPage(2);
  EXPECT_EQ(v->FilledRows(2), 3);
  EXPECT_EQ(v->FilledCount(), 6);
}

TEST(VariableModel, IndexErrorsNameTheVariableAndTheIndex) {
  StandIn s = TwoStreamCase();
  auto v = s.host->InputVariables()->Item("Fin_Height");
  try {
    v->ElementValue(4, 1, "");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kIndexOutOfRange);
    EXPECT_NE(std::string(e.what()).find("Fin_Height"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("(4, 1)"), std::string::npos) << e.what();
  }
  EXPECT_THROW(v->ItemText(7), Error);
  EXPECT_THROW(v->ElementText(1, 3), Error);

  // The element calls a table's copy makes, at and past every bound (3 rows x 2 columns, 6
  // items per page): outside an error, on a temporary Empty beyond what it holds.
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  auto code = [](auto&& call) {
    try {
      call();
    } catch (const Error& e) {
      return e.code();
    }
    return ErrorCode::kInvalidState;  // no error
  };
  const std::pair<int32_t, int32_t> outside[] = {{0, 1},    {4, 1},    {1, 0},      {1, 3},
                                                 {-1, 1},   {1, -1},   {kMin, 1},   {1, kMin},
                                                 {kMax, 1}, {1, kMax}, {kMax, kMax}};
  for (const auto& place : outside) {
    const auto [n, i] = place;
    SCOPED_TRACE(std::to_string(n) + ", " + std::to_string(i));
    EXPECT_EQ(code([&] { v->ElementValueSI(place.first, place.second); }),
              ErrorCode::kIndexOutOfRange);
  }
  EXPECT_EQ(v->ElementValueSI(3, 2), Variant(""));  // the last element, as the case gives it
  for (const int32_t i : {0, 7, -1, kMin, kMax}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(code([&] { v->SetValuesPureSI(i, 1.0); }), ErrorCode::kIndexOutOfRange);
    EXPECT_EQ(code([&] { v->SetItemValue(i, "", 1.0); }), ErrorCode::kIndexOutOfRange);
    EXPECT_EQ(code([&] { v->ItemValue(i, ""); }), ErrorCode::kIndexOutOfRange);
  }
  v->SetValuesPureSI(6, 6.5);
  EXPECT_EQ(v->ElementValueSI(3, 2), Variant(6.5));
  v->SetPage(3);  // no page 3
  EXPECT_EQ(code([&] { v->ElementValueSI(1, 1); }), ErrorCode::kIndexOutOfRange);
  EXPECT_EQ(code([&] { v->ItemValue(1, ""); }), ErrorCode::kIndexOutOfRange);

  auto t = s.host->TemporaryVariables()->Add(s.host, "", 2, "T_Short", "", 3, "", 0, 0);
  EXPECT_EQ(t->ElementValueSI(kMax, 1), Variant());
  EXPECT_EQ(t->ElementValueSI(1, 2), Variant());
  EXPECT_EQ(t->ItemValue(kMax, "default"), Variant("default"));
  EXPECT_EQ(code([&] { t->ElementValueSI(0, 1); }), ErrorCode::kIndexOutOfRange);
  EXPECT_EQ(code([&] { t->ItemValue(0, ""); }), ErrorCode::kIndexOutOfRange);
}

// A write replaces whatever the element held (nothing, a number, a flag, a text, the empty
// text); SetValuesPureSI keeps the element's input status, SetItemValue and SetElementValue
// mark it as input; a read gives the default for Empty and the empty text alone.
TEST(VariableModel, WritesReplaceWhateverTheElementHeld) {
  const Variant kinds[] = {Variant(), Variant(2.5), Variant(true),
                           Variant("a text longer than a short string's own buffer"), Variant("")};
  for (const char* member : {"SetValuesPureSI", "SetItemValue", "SetElementValue"}) {
    const bool pure = std::string(member) == "SetValuesPureSI";
    for (const Variant& before : kinds) {
      for (const Variant& written : kinds) {
        SCOPED_TRACE(std::string(member) + " of " + written.ToText() + " over " + before.ToText());
        // Element (2, 1) of a 3 x 2 variable is item 2.
        StandIn s = CaseBuilder().InputVariable("Fin_Height", {.rows = 3, .columns = 2}).Build();
        memory::MemoryVariable& model = s.host->input("Fin_Height");
        model.set_item(2, 1, before, pure ? 1 : 0);
        auto v = s.host->InputVariables()->Item("Fin_Height");
        if (pure) {
          v->SetValuesPureSI(2, written);
        } else if (std::string(member) == "SetItemValue") {
          v->SetItemValue(2, "", written);
        } else {
          v->SetElementValue(2, 1, "", written);
        }
        EXPECT_EQ(model.item(2), written);
        EXPECT_EQ(model.item_status(2), 1);
        const Variant read = written.IsEmptyText() ? Variant("default") : written;
        EXPECT_EQ(v->ItemValue(2, "default"), read);
        EXPECT_EQ(v->ElementValue(2, 1, "default"), read);
        EXPECT_EQ(v->ElementValueSI(2, 1), written);
      }
    }
  }
}

// The stand-in keeps only the elements written so far; a variable sized large but written
// sparsely still behaves as one of its full size.
TEST(VariableModel, ASparselyWrittenVariableBehavesAsItsFullSize) {
  StandIn s = TwoStreamCase();
  auto temporaries = s.host->TemporaryVariables();
  auto v = temporaries->Add(s.host, "", 1000, "T_Sparse", "", 3, "", 0, 0);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->ElementCount(), 1000);
  EXPECT_EQ(v->ItemValue(999, "none"), Variant("none"));
  EXPECT_EQ(v->FilledCount(), 0);
  v->SetValuesPureSI(3, Variant(7.5));
  v->SetItemText(500, "x");
  v->SetItemInputStatus(700, 1);
  EXPECT_EQ(v->ItemValue(3, ""), Variant(7.5));
  EXPECT_EQ(v->ItemValue(4, "none"), Variant("none"));
  EXPECT_EQ(v->ItemText(500), "x");
  EXPECT_TRUE(v->IsItemInput(700));
  EXPECT_FALSE(v->IsItemInput(701));
  EXPECT_EQ(v->FilledCount(), 500);
  EXPECT_EQ(v->FilledRows(1), 500);

  // Rows move up over the written and the unwritten part alike.
  v->DeleteRow(2);
  EXPECT_EQ(v->ItemValue(2, ""), Variant(7.5));
  EXPECT_EQ(v->ItemText(499), "x");
  EXPECT_EQ(v->ItemText(500), "");
  EXPECT_TRUE(v->IsItemInput(699));
  EXPECT_FALSE(v->IsItemInput(700));

  // A new shape keeps what fits, on every page.
  auto found = s.host->temporary_variables().variables().Find("t_sparse");
  ASSERT_NE(found, nullptr);
  memory::MemoryVariable& model = *found;
  model.Reshape({.rows = 500, .columns = 2, .pages = 2});
  EXPECT_EQ(model.value(2, 1, 1), Variant(7.5));
  EXPECT_EQ(model.value(499, 1, 1), Variant("x"));
  EXPECT_TRUE(model.value(1, 2, 2).IsEmpty());
  EXPECT_THROW(model.value(501, 1, 1), Error);
  model.set_value(3, 2, 2, Variant(4));
  EXPECT_EQ(model.value(3, 2, 2), Variant(4));

  v->Clear(0);
  EXPECT_EQ(v->FilledCount(), 0);
  EXPECT_TRUE(model.value(2, 1, 1).IsEmpty());
}

}  // namespace
}  // namespace platefin
