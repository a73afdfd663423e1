#include <gtest/gtest.h>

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
