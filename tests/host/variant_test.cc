/*
 * Checks how a Variant converts to integers and text, how it compares with numbers, and how values
 * and calls are written in a trace. The conversions run from one table, in which each row gives a
 * value with either its integer or the error expected, plus its text. Separate tests cover the
 * wider 32-bit range, comparisons that must not throw, and trace lines.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platefin/host/errors.h"
#include "platefin/host/trace_format.h"
#include "platefin/host/value.h"
#include "tests/support/variant_print.h"

namespace platefin {
namespace {

// One row per conversion: the value, what ToInt16 gives (or the error), what ToText gives.
struct ConversionCase {
  Variant value;
  // Also the result expected of ToInt32, as a value that fits 16 bits must convert alike in both.
  std::optional<int16_t> int16;  // nullopt: fails with `error`
  // Read only when int16 is nullopt; the other rows pass {}.
  ErrorCode error;
  std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConversionCase; failures then show the value in trace form.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << TraceValue(c.value); }

class VariantConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(VariantConversion, FollowsTheOneRuleSet) {
  const ConversionCase& c = GetParam();
  if (c.int16) {
    EXPECT_EQ(c.value.ToInt16(), *c.int16);
    EXPECT_EQ(c.value.ToInt32(), *c.int16);
  } else {
    // ToInt32 is left out here because overflow depends on the width: -40000 is too small for 16
    // bits but not for 32.
    try {
      c.value.ToInt16();
      ADD_FAILURE() << "no error for " << TraceValue(c.value);
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), c.error) << e.what();
    }
  }
  EXPECT_EQ(c.value.ToText(), c.text);
}

// Rounding comes before the range check: 32767.4 becomes 32767 and fits, while 32767.5 goes to the
// even 32768 and overflows. Empty converts to 0, but the empty text is a type mismatch.
INSTANTIATE_TEST_SUITE_P(
    Table, VariantConversion,
    ::testing::Values(
        ConversionCase{Variant(), 0, {}, ""},        // Empty reads as 0
        ConversionCase{Variant(2.5), 2, {}, "2.5"},  // halves go to the even neighbour
        ConversionCase{Variant(3.5), 4, {}, "3.5"}, ConversionCase{Variant(-2.5), -2, {}, "-2.5"},
        ConversionCase{Variant(2.6), 3, {}, "2.6"},
        ConversionCase{Variant(7.0), 7, {}, "7"},         // whole numbers without decimals
        ConversionCase{Variant(" 12 "), 12, {}, " 12 "},  // numeric text, blanks allowed
        ConversionCase{Variant("1.5e1"), 15, {}, "1.5e1"},
        ConversionCase{Variant(true), -1, {}, "True"},
        ConversionCase{Variant(false), 0, {}, "False"},
        ConversionCase{Variant("abc"), std::nullopt, ErrorCode::kTypeMismatch, "abc"},
        ConversionCase{Variant(""), std::nullopt, ErrorCode::kTypeMismatch, ""},
        ConversionCase{Variant("NaN"), std::nullopt, ErrorCode::kTypeMismatch, "NaN"},
        ConversionCase{Variant("inf"), std::nullopt, ErrorCode::kTypeMismatch, "inf"},
        ConversionCase{Variant(32767.4), 32767, {}, "32767.4"},
        ConversionCase{Variant(32767.5), std::nullopt, ErrorCode::kOverflow, "32767.5"},
        ConversionCase{Variant("-40000"), std::nullopt, ErrorCode::kOverflow, "-40000"},
        ConversionCase{Variant(0.1), 0, {}, "0.1"}));

TEST(Variant, Int32RangeIsWiderThanInt16) {
  EXPECT_EQ(Variant(40000).ToInt32(), 40000);
  // 3e9 lies above 2147483647, the largest 32-bit value.
  EXPECT_THROW(Variant(3e9).ToInt32(), Error);
}

TEST(Variant, EmptyTextAndNumericComparisons) {
  EXPECT_TRUE(Variant().IsEmptyText());
  EXPECT_TRUE(Variant("").IsEmptyText());
  EXPECT_FALSE(Variant(" ").IsEmptyText());
  EXPECT_FALSE(Variant(0).IsEmptyText());

  EXPECT_TRUE(Variant("1").NumericEquals(1));
  EXPECT_TRUE(Variant(1.0).NumericEquals(1));
  // Text that is no number makes a comparison false, where ToInt16 would throw.
  EXPECT_FALSE(Variant("A").NumericEquals(1));   // not an error
  EXPECT_FALSE(Variant("A").NumericGreater(0));  // not an error
  EXPECT_TRUE(Variant().NumericEquals(0));
  EXPECT_TRUE(Variant("3").NumericGreater(2));
}

// How values and arguments appear in a trace line.
TEST(TraceFormat, ValuesAndLines) {
  // Empty and the empty text stay distinguishable in a trace: the word Empty against a pair of
  // quotes.
  EXPECT_EQ(TraceValue(Variant()), "Empty");
  EXPECT_EQ(TraceValue(Variant(3)), "3");
  EXPECT_EQ(TraceValue(Variant(3.0)), "3");
  EXPECT_EQ(TraceValue(Variant(0.1)), "0.1");
  EXPECT_EQ(TraceValue(Variant(1.0 / 3)), "0.3333333333333333");
  EXPECT_EQ(TraceValue(Variant(true)), "true");
  EXPECT_EQ(TraceValue(Variant("say \"hi\"")), "\"say \\\"hi\\\"\"");
  EXPECT_EQ(TraceValue(Variant("")), "\"\"");
  EXPECT_EQ(TraceObject("Variable", "Fin_Height"), "<Variable Fin_Height>");
  EXPECT_EQ(TraceObject("HostApp", ""), "<HostApp>");

  // The last field decides whether the result is printed after an arrow. Arguments arrive already
  // formatted, so 4101 appears without quotes.
  CallRecord call{"UIServices", "ReparentWindow", {"4101", "200"}, "", false};
  EXPECT_EQ(call.Line(), "UIServices.ReparentWindow(4101, 200)");
  CallRecord read{"Scalar(Exch_NumStreams)", "Value", {"\"\""}, "3", true};
  EXPECT_EQ(read.Line(), "Scalar(Exch_NumStreams).Value(\"\") -> 3");
}

}  // namespace
}  // namespace platefin
