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

}  // namespace
}  // namespace platefin
