// Typed variables and scalars: the stand-in refuses a write its data server would refuse, says
// why in the user's words, and leaves the case as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platefin/host/errors.h"
#include "platefin/host/memory/case_file.h"
#include "tests/support/variant_print.h"

namespace platefin {
namespace {

using memory::LoadCaseText;
using memory::StandIn;
using ::testing::HasSubstr;

// One item of each type, as a case file declares them.
const char* const kTypedCase = R"({
  "streams": 2,
  "scalars": {
    "Exch_CoreLength": {"value": 4.8, "caption": "Core length", "unit": "m", "type": "real",
                        "min": 0},
    "Exch_NumParallel": {"value": 1, "caption": "Exchangers in parallel", "type": "integer",
                         "min": 1, "max": 20},
    "Exch_Metal": {"value": 1, "caption": "Metal", "type": "list",
                   "list": [[1, "Aluminium"], [2, "Stainless steel"]]},
    "Heading": {"value": "E-101", "type": "text"},
    "Untyped": {"value": 1}
  },
  "input_variables": {
    "Fin_Type": {"values": [3, 1], "caption": "Fin type", "type": "list",
                 "list": [[1, "Plain"], [2, "Perforated"], [3, "Serrated"]]},
    "KelmDBComposition": {"shape": [2, 2], "values": [[0.9, 0.1], [null, null]],
                          "caption": "Composition", "type": "real", "min": 0, "max": 1},
    "KelmDBSymbol": {"shape": [2, 2], "values": [["METHANE", "ETHANE"], [null, null]],
                     "type": "text"}
  }
})";

// One write to one scalar of a freshly loaded case. A null refusal means the write is taken and
// stored is compared; with a refusal set, stored is never read, so those rows leave it as {}.
struct WriteCase {
  const char* scalar;
  Variant value;
  const char* refusal;  // nullptr: taken
  Variant stored;       // what the scalar holds afterwards when taken
};

// Refused rows must throw RefusedValue with the exact sentence and the matching code, and leave
// the old value in place. Taken rows must return without throwing.
TEST(TypedValues, ScalarWritesAreCheckedAgainstTypeAndLimits) {
  // NaN compares false with every limit, so a range check alone would let it through. The row
  // expects the number refusal rather than one about the minimum.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Taken rows show what is kept: " 5.5 " passes as a number but is expected back with its blanks,
  // while a list scalar holds the entry's value, so "stainless STEEL" gives 2 whatever its case.
  // 3e10 has no fraction and is above the maximum of 20, yet the expected sentence is the
  // whole-number one. The hint about the decimal point belongs to real scalars; "1,2" for an
  // integer gets the plain sentence.
  const std::vector<WriteCase> cases = {
      {"Exch_CoreLength", "abc", "Core length must be a number", {}},
      {"Exch_CoreLength", -3, "Core length must be at least 0 m", {}},
      {"Exch_CoreLength",
       "1,2",
       "Core length must be a number: write decimals with a point (1.2)",
       {}},
      {"Exch_CoreLength", nan, "Core length must be a number", {}},
      {"Exch_CoreLength", " 5.5 ", nullptr, " 5.5 "},
      {"Exch_CoreLength", 0, nullptr, 0},
      {"Exch_CoreLength", "", nullptr, ""},  // clearing is always allowed
      {"Exch_CoreLength", Variant(), nullptr, Variant()},
      {"Exch_NumParallel", 1.5, "Exchangers in parallel must be a whole number", {}},
      {"Exch_NumParallel", "1,2", "Exchangers in parallel must be a whole number", {}},
      {"Exch_NumParallel", 0, "Exchangers in parallel must be at least 1", {}},
      {"Exch_NumParallel", 21, "Exchangers in parallel must be at most 20", {}},
      {"Exch_NumParallel", 3e10, "Exchangers in parallel must be a whole number", {}},
      {"Exch_NumParallel", "2", nullptr, "2"},
      {"Exch_NumParallel", 2.0, nullptr, 2.0},
      {"Exch_Metal", "Banana", "Metal must be one of Aluminium, Stainless steel", {}},
      {"Exch_Metal", 3, "Metal must be one of Aluminium, Stainless steel", {}},
      {"Exch_Metal", "stainless STEEL", nullptr, 2},  // an entry's text selects its value
      {"Exch_Metal", "2", nullptr, 2},
      {"Heading", 42, nullptr, 42},
      {"Untyped", "anything", nullptr, "anything"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(std::string(c.scalar) + " <- " + c.value.ToText());
    StandIn s = LoadCaseText(kTypedCase, "typed.json");
    auto scalar = s.host->Scalars()->Item(c.scalar);
    // Copied before the write, so the last check of the loop compares against the old value and
    // not against whatever the scalar holds by then.
    const Variant before = s.host->scalar(c.scalar).value();
    // The null test has to come first, because the refusal is turned into a std::string further
    // down, which is undefined for a null pointer.
    if (c.refusal == nullptr) {
      scalar->SetValue("", c.value);
      EXPECT_EQ(s.host->scalar(c.scalar).value(), c.stored);
      continue;
    }
    try {
      scalar->SetValue("", c.value);
      // ADD_FAILURE does not return, so a write wrongly taken still reaches the comparison with
      // the old value, and the remaining rows still run.
      ADD_FAILURE() << "taken";
    } catch (const memory::RefusedValue& e) {
      EXPECT_EQ(std::string(e.what()), c.refusal);
      const std::string why = c.refusal;
      // The expected code is derived from the sentence: 1.5 for Exch_NumParallel is a type
      // mismatch, while 21, which breaks a limit, and "Banana", which is not in the list, are
      // invalid arguments. A type refusal worded differently would need adding here.
      const bool type_fault = why.find("must be a number") != std::string::npos ||
                              why.find("must be a whole number") != std::string::npos;
      EXPECT_EQ(e.code(), type_fault ? ErrorCode::kTypeMismatch : ErrorCode::kInvalidArgument);
    }
    EXPECT_EQ(s.host->scalar(c.scalar).value(), before);
  }
}

// Every member that writes a value checks it, and a refused write changes neither the value,
// nor its input status, nor the size of the variable.
TEST(TypedValues, EveryWritingMemberRefusesAndChangesNothing) {
  using Write = std::function<void(host::Variable&)>;
  // Each write breaks the type (real) or a limit (0 to 1) of KelmDBComposition. Element (2, 1) and
  // item 2 are the same place, as elements run down the first column first. The last two calls ask
  // for 6 elements where the variable has 4, so the value must be checked before the variable
  // grows.
  const std::vector<std::pair<const char*, Write>> writes = {
      {"SetElementText", [](host::Variable& v) { v.SetElementText(2, 1, "lots"); }},
      {"SetElementValue", [](host::Variable& v) { v.SetElementValue(2, 1, "", -0.5); }},
      {"SetElementString", [](host::Variable& v) { v.SetElementString(2, 1, "lots"); }},
      {"SetItemText", [](host::Variable& v) { v.SetItemText(2, "lots"); }},
      {"SetItemValue", [](host::Variable& v) { v.SetItemValue(2, "", 1.5); }},
      {"SetItemListText", [](host::Variable& v) { v.SetItemListText(2, "lots"); }},
      {"SetValuesPureSI", [](host::Variable& v) { v.SetValuesPureSI(2, "lots"); }},
      {"PutItem past the end", [](host::Variable& v) { v.PutItem("lots", 6); }},
      {"SetElementCount", [](host::Variable& v) { v.SetElementCount(6, "lots"); }},
  };
  for (const auto& [member, write] : writes) {
    SCOPED_TRACE(member);
    StandIn s = LoadCaseText(kTypedCase, "typed.json");
    auto v = s.host->InputVariables()->Item("KelmDBComposition");
    EXPECT_THROW(write(*v), memory::RefusedValue);
    const memory::MemoryVariable& m = s.host->input("KelmDBComposition");
    // 4 is the 2 x 2 shape of the case; a member that resized first and checked afterwards would
    // leave 6.
    EXPECT_EQ(m.element_count(), 4);
    EXPECT_EQ(m.value(2, 1), Variant(0.1));
    // Status 1 marks an input element, which is how the case's 0.1 was loaded.
    EXPECT_EQ(m.status(2, 1), 1);
  }
  // The scalar's own text members too.
  StandIn s = LoadCaseText(kTypedCase, "typed.json");
  auto length = s.host->Scalars()->Item("Exch_CoreLength");
  EXPECT_THROW(length->SetText("long"), memory::RefusedValue);
  // Any Error satisfies this check, whereas the SetText check above demands RefusedValue.
  EXPECT_THROW(s.host->Scalars()->Item("Exch_Metal")->SetListText("Banana"), Error);
  EXPECT_EQ(s.host->scalar("Exch_CoreLength").value(), Variant(4.8));
  EXPECT_EQ(s.host->scalar("Exch_Metal").value(), Variant(1));
  // A list text the list has is stored as its value, through every list member.
  auto fins = s.host->InputVariables()->Item("Fin_Type");
  // Item 2 starts as 1 (Plain); the text matches the entry "Perforated" regardless of case, so the
  // value 2 is stored and not the text.
  fins->SetItemText(2, "perforated");
  EXPECT_EQ(s.host->input("Fin_Type").value(2), Variant(2));
  // Item 1 goes from 3 (Serrated) to 1, and reading its list text turns that value back into
  // "Plain".
  fins->SetItemListText(1, "Plain");
  EXPECT_EQ(fins->ItemListText(1), "Plain");
}

// The first scripted row is valid and the second is not. Writing row by row would leave PROPANE
// behind before BUTANE's composition is refused, so all rows have to be checked before any is
// stored.
TEST(TypedValues, RowsOfAKelmSearchAreWrittenWholeOrNotAtAll) {
  StandIn s = LoadCaseText(kTypedCase, "typed.json");
  s.platform->set_kelm_search_script(memory::KelmSearchScript{
      .rows = {{Variant("PROPANE"), Variant(0.05)}, {Variant("BUTANE"), Variant("lots")}}});
  auto search = s.platform->CreateKelmComponentSearch();
  // The names are added in the order of the values in a scripted row: symbol first, then
  // composition.
  search->Names()->Add("KelmDBSymbol");
  search->Names()->Add("KelmDBComposition");
  // Stream 2 is null in the case for both variables, so anything left by a partial write would
  // show as a non-empty element.
  search->SetStream(2);
  search->Attach(s.host, false);
  EXPECT_THROW(search->Run(), memory::RefusedValue);
  const memory::MemoryVariable& symbols = s.host->input("KelmDBSymbol");
  EXPECT_TRUE(symbols.value(1, 2).IsEmpty());
  EXPECT_TRUE(s.host->input("KelmDBComposition").value(1, 2).IsEmpty());
}

TEST(TypedValues, CaseFilesDeclareTypesAndAreRefusedWhenTheyBreakThem) {
  StandIn s = LoadCaseText(kTypedCase, "typed.json");
  const memory::Description& d = s.host->scalar("Exch_NumParallel").description();
  EXPECT_EQ(d.type, memory::ValueType::kInteger);
  EXPECT_EQ(d.min, 1.0);
  EXPECT_EQ(d.max, 20.0);
  EXPECT_EQ(s.host->input("KelmDBSymbol").description().type, memory::ValueType::kText);
  // An item without a type accepts any value, which is why the write table can store "anything" in
  // it.
  EXPECT_EQ(s.host->scalar("Untyped").description().type, memory::ValueType::kAny);

  // Each message starts with the path of the offending entry, with array positions counted from 0:
  // values/1 is the 2.5 in [1, 2.5]. Initial values and defaults are held to the same limits and
  // sentences as later writes, and an item without a caption is called by its name, as N and F
  // are.
  const std::vector<std::pair<const char*, const char*>> bad = {
      {R"({"scalars": {"L": {"value": 1, "type": "float"}}})",
       "at /scalars/L/type: unknown type \"float\" (give real, integer, text or list)"},
      {R"({"scalars": {"L": {"value": "x", "type": "text", "min": 0}}})",
       "at /scalars/L/min: limits need the type real or integer"},
      {R"({"scalars": {"L": {"value": 1, "type": "real", "min": "0"}}})",
       "at /scalars/L/min: expected a number, found a text"},
      {R"({"scalars": {"L": {"value": 1, "type": "real", "min": 2, "max": 1}}})",
       "at /scalars/L/max: max is below min"},
      {R"({"scalars": {"L": {"value": 1, "type": "list"}}})",
       "at /scalars/L/type: the type list needs \"list\" entries"},
      {R"({"scalars": {"L": {"value": -1, "caption": "Core length", "unit": "m",
                             "type": "real", "min": 0}}})",
       "at /scalars/L/value: Core length must be at least 0 m"},
      {R"({"input_variables": {"N": {"values": [1, 2.5], "type": "integer"}}})",
       "at /input_variables/N/values/1: N must be a whole number"},
      {R"({"input_variables": {"F": {"values": [1], "default": 9, "type": "list",
                                     "list": [[1, "Plain"]]}}})",
       "at /input_variables/F/default: F must be one of Plain"},
  };
  for (const auto& [text, message] : bad) {
    SCOPED_TRACE(text);
    try {
      LoadCaseText(text, "bad.json");
      ADD_FAILURE() << "read";
    } catch (const Error& e) {
      // A value refused while loading is reported as a bad case file, not with the type mismatch
      // or invalid argument code a write would give.
      EXPECT_EQ(e.code(), ErrorCode::kBadCaseFile);
      EXPECT_THAT(e.what(), HasSubstr(message));
    }
  }
}

}  // namespace
}  // namespace platefin
