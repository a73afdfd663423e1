#include "platefin/host/memory/case_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platefin/host/errors.h"
#include "platefin/host/memory/memory_host.h"
#include "tests/support/variant_print.h"

namespace platefin {
namespace {

using memory::LoadCaseFile;
using memory::LoadCaseText;
using memory::StandIn;
using ::testing::HasSubstr;

const std::string kFullCase = std::string(PLATEFIN_SOURCE_DIR) + "/tests/host/cases/full_case.json";

TEST(CaseFile, LoadsEverySection) {
  StandIn s = LoadCaseFile(kFullCase);
  memory::MemoryHost& h = *s.host;
  EXPECT_EQ(h.application_name(), "Rulo");
  EXPECT_EQ(h.number_of_streams(), 3);
  EXPECT_EQ(h.current_case(), 2);
  EXPECT_EQ(h.message_context(), Variant(17));
  EXPECT_EQ(h.change_tracking(), Variant(-1));
  EXPECT_EQ(h.QELService()->StartUpMode(), Variant(3));
  EXPECT_EQ(h.QELService()->EnableRunButton(), Variant(true));

  EXPECT_EQ(h.scalar("exch_numstreams").value(), Variant(3));
  EXPECT_EQ(h.Scalars()->Item("DBToBeUsedHS")->ListText(), "Kelm");
  EXPECT_FALSE(h.scalar("TolvaFileNameHS").status());
  EXPECT_EQ(h.result_scalar("Zigzag_NumPoint").value(), Variant("n/a"));

  memory::MemoryVariable& fin = h.input("Fin_Height");
  EXPECT_EQ(fin.rows(), 4);
  EXPECT_EQ(fin.value(2), Variant(9.5));
  // Row 3 of the four has no value and, as the status checks below show, no input mark either: row
  // 1 reports 1 and row 3 reports 0. An empty element must not pass for user input.
  EXPECT_TRUE(fin.value(3).IsEmpty());
  EXPECT_EQ(fin.status(1), 1);
  EXPECT_EQ(fin.status(3), 0);
  EXPECT_EQ(fin.description().unit, "mm");

  memory::MemoryVariable& type = h.input("ComponentType");
  // Indices run row, then column, and start at 1. Checking both (2, 1) and (1, 2) would catch a
  // loader that swaps the two.
  EXPECT_EQ(type.value(2, 1), Variant(2));
  EXPECT_EQ(type.value(1, 2), Variant(3));
  EXPECT_FALSE(type.column_active(2));

  memory::MemoryVariable& symbols = h.input("KelmDBSymbol");
  // The third index is the page. Page 1 is read here although page 2 is the selected one, so an
  // explicit page does not depend on the selection.
  EXPECT_EQ(symbols.value(1, 2, 1), Variant("N2"));
  EXPECT_EQ(symbols.value(2, 1, 2), Variant("CO2"));
  EXPECT_EQ(symbols.selected_page(), 2);

  EXPECT_EQ(h.input("RecapVariables").item_status(2), 0);
  EXPECT_EQ(h.result("PartingSheet_Temperatures").value(2, 3), Variant(22));
  EXPECT_EQ(h.result("PartingSheet_Temperatures").description().data_type, Variant(5));
  EXPECT_EQ(h.global("RecapCaseAttr").rows(), 4);
  EXPECT_EQ(h.temporary("Layer_Type_Letter").value(1), Variant("A"));

  auto ui = h.UIServices();
  EXPECT_EQ(ui->GetMessageText("Rulo", "reducenumberofstreams", 17),
            "Reduce the number of streams?");
  // The plain rule for letters would give "B" for case 2, so "B2" can only come from the loaded
  // case.
  EXPECT_EQ(ui->CaseLetter(2), "B2");
  EXPECT_FALSE(h.GetPageStatus("frmAplComp1", "tabAplComp", 2));
  EXPECT_TRUE(h.GetPageStatus("frmAplComp1", "tabAplComp", 1));
  EXPECT_TRUE(h.StreamHasOwnProperties(2));
  EXPECT_FALSE(h.StreamHasOwnProperties(1));
  // The ASSERT stops the test before the next line dereferences the result. The two lookups spell
  // the name in different letter case and must reach the same object.
  ASSERT_NE(h.thermo_infos().thermo_object("calorixinfo1"), nullptr);
  EXPECT_EQ(h.thermo_infos().thermo_object("CalorixInfo1")->package_name(), "PR");
  EXPECT_NE(h.thermo_infos().package_file("TolvaProperties1"), nullptr);
  ASSERT_NE(h.navigator().nodes(), nullptr);
  EXPECT_EQ(h.navigator().nodes()->node("frmAplComp1tabAplComp0")->Index(), Variant(12));

  EXPECT_TRUE(s.platform->FileExists("c:\\CASES\\a.tlpdf"));
  auto key = s.platform->RegOpenKey("SOFTWARE\\Velorin\\Calorix");
  // Without a key there is nothing to dereference below, so the test has to stop here rather than
  // carry on.
  ASSERT_TRUE(key);
  auto read = s.platform->RegQueryValue(*key, "DatabasesPath", 1023);
  EXPECT_TRUE(read.ok);
  EXPECT_EQ(read.data, "D:\\db");
  // "D:\db" has 5 characters and the reported size is 6, as Windows counts the terminating null in
  // the size of a string value.
  EXPECT_EQ(read.reported_size, 6);
  s.platform->RegCloseKey(*key);

  host::MsgBoxRequest question;
  question.text = "Go on?";
  question.buttons = host::MsgBoxButtons::kOKCancel;
  // Three identical questions get Cancel, OK and OK, so each call uses up one scripted answer in
  // order. Adding or removing a box before this point would shift the answers.
  EXPECT_EQ(s.platform->MsgBox(question), host::MsgBoxResult::kCancel);
  EXPECT_EQ(s.platform->MsgBox(question), host::MsgBoxResult::kOK);
  EXPECT_EQ(s.platform->MsgBox(question), host::MsgBoxResult::kOK);  // queue empty
  // The same call is refused first and accepted second, so its outcome is scripted too. A refused
  // selection must leave the current case at 2; only the accepted one moves it to 3.
  EXPECT_FALSE(ui->SelectCase(3, s.host));
  EXPECT_EQ(h.current_case(), 2);
  EXPECT_TRUE(ui->SelectCase(3, s.host));
  EXPECT_EQ(h.current_case(), 3);
}

// Each bad case is refused whole, with the file, the place and the fault in the message.
struct BadCase {
  // Becomes the last part of the generated test name, so it has to be unique in the table and made
  // of letters and digits.
  const char* name;
  const char* json;
  // Where the fault lies: a line and column for text that does not parse, otherwise a
  // slash-separated path of keys. Array positions in the path count from 0, as in
  // /answers/message_boxes/0.
  const char* place;
  // Matched as a substring, so a fragment such as "do not fit" is enough and the rest of the
  // wording can change freely.
  const char* fault;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter. It has to
// stay in the same namespace as BadCase, or failures would print the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class CaseFileErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(CaseFileErrors, AreRefusedWholeNamingFileAndPlace) {
  const BadCase& c = GetParam();
  try {
    // The second argument is only a label for messages; no file of that name is opened. The label
    // is expected back below as "case file bad.json".
    LoadCaseText(c.json, "bad.json");
    // FAIL records the failure and returns, so a case accepted by mistake never reaches the checks
    // in the handler. An exception of another type than Error is not caught here and fails the
    // test as well.
    FAIL() << "accepted " << c.json;
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kBadCaseFile);
    EXPECT_THAT(e.what(), HasSubstr("case file bad.json"));
    EXPECT_THAT(e.what(), HasSubstr(c.place));
    EXPECT_THAT(e.what(), HasSubstr(c.fault));
  }
}

// Positions in the text count from 1: in BrokenJson the third line is two spaces and then
// "scalars": {"A": }, which puts the closing brace that stands in place of a value at column 20.
// StreamRowsOfAnotherLength gives neither a shape nor a stream count, so its three values make
// three rows, which clash with the default of 2 streams.
INSTANTIATE_TEST_SUITE_P(
    Table, CaseFileErrors,
    ::testing::Values(
        BadCase{"BrokenJson", "{\n  \"streams\": 3,\n  \"scalars\": {\"A\": }\n}",
                "line 3, column 20: broken JSON: syntax error", "broken JSON"},
        BadCase{"Truncated", "{\"streams\": 3", "line 1", "broken JSON"},
        BadCase{"WrongType", "{\"streams\": \"three\"}", "at /streams", "expected a whole number"},
        BadCase{"WrongNestedType",
                "{\"input_variables\": {\"Fin_Height\": {\"shape\": 2, \"caption\": 5}}}",
                "at /input_variables/Fin_Height/caption", "expected a text"},
        BadCase{"UnknownShape", "{\"input_variables\": {\"X\": {\"shape\": [1, 2, 3, 4]}}}",
                "at /input_variables/X/shape", "unknown variable shape"},
        BadCase{"NegativeShape", "{\"input_variables\": {\"X\": {\"shape\": -1}}}",
                "at /input_variables/X/shape", "unknown variable shape"},
        BadCase{"TextShape", "{\"result_variables\": {\"X\": {\"shape\": \"4x2\"}}}",
                "at /result_variables/X/shape", "unknown variable shape"},
        BadCase{"TooManyValues",
                "{\"input_variables\": {\"X\": {\"shape\": 2, \"values\": [1,2,3]}}}",
                "at /input_variables/X/values", "do not fit"},
        BadCase{"ObjectAsValue", "{\"scalars\": {\"A\": {\"value\": [1]}}}", "at /scalars/A/value",
                "expected a value"},
        BadCase{"UnknownKey", "{\"stream\": 3}", "at /stream", "unknown key"},
        BadCase{"BadAnswer", "{\"answers\": {\"message_boxes\": [\"Yes\"]}}",
                "at /answers/message_boxes/0", "\"OK\" or \"Cancel\""},
        BadCase{"NotAnObject", "[1, 2]", "at /", "expected an object"},
        BadCase{
            "UnknownStreamAxis",
            R"({"streams": 3, "input_variables": {"X": {"shape": [2, 3], "stream_axis": "cols"}}})",
            "at /input_variables/X/stream_axis", "not \"cols\""},
        // A declared axis that is not as long as the case has streams would make the case read
        // differently after the host fits it.
        BadCase{"StreamAxisOfAnotherLength",
                R"({"streams": 3, "input_variables": {"X": {"shape": [2, 1, 4],
                   "stream_axis": ["pages"]}}})",
                "at /input_variables/X/stream_axis/0", "\"pages\" is 4 long, but the case has 3"},
        // Every element call of the module would fail on a variable selected outside itself.
        BadCase{"ColumnOutsideTheVariable",
                R"({"input_variables": {"KelmDBSymbol": {"shape": [10, 3], "column": 4}}})",
                "at /input_variables/KelmDBSymbol/column",
                "the selected column 4 is outside the variable's 3 column(s)"},
        BadCase{"PageOutsideTheVariable",
                R"({"input_variables": {"TolvaPropertyMethod": {"shape": [3, 1, 3], "page": 5}}})",
                "at /input_variables/TolvaPropertyMethod/page",
                "the selected page 5 is outside the variable's 3 page(s)"},
        BadCase{"StreamRowsOfAnotherLength",
                R"({"result_variables": {"X": {"values": [1, 2, 3], "stream_axis": "rows"}}})",
                "at /result_variables/X/stream_axis", "the case has 2 streams"}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

// A file that cannot be read reports the same error code as one with bad content, so callers need
// to handle only one.
TEST(CaseFile, AMissingFileIsABadCaseFileNamingIt) {
  try {
    LoadCaseFile("/no/such/case.json");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kBadCaseFile);
    EXPECT_THAT(e.what(), HasSubstr("/no/such/case.json"));
  }
}

TEST(CaseFile, InlineTextLoadsTheSameWay) {
  StandIn s = LoadCaseText(R"({"application": "Fenn", "scalars": {"CALC_MODE": 4}})");
  EXPECT_EQ(s.host->ApplicationName(), "Fenn");
  // The scalar was written as CALC_MODE and is found as calc_mode, so names from the case text are
  // looked up regardless of letter case.
  EXPECT_EQ(s.host->Scalars()->Item("calc_mode")->Value(""), Variant(4));
  EXPECT_EQ(s.host->number_of_streams(), 2);  // the default
}

// A host's data server fits every per-stream item to the number of streams: each declared
// stream axis takes the new count, the remaining streams keep their values and input status,
// added streams start empty (reading as the default), removed streams are gone for good.
TEST(CaseFile, DeclaredStreamAxesFollowTheNumberOfStreams) {
  // Values can be a flat list or nested. Nested lists go by column, or by page and then column,
  // and may be short: ["C"] fills only row 1 of column 2. A flat list runs down the rows first, so
  // in the 3 x 1 x 3 variable the 2 at place 5 lands in row 2 of page 2.
  StandIn s = LoadCaseText(R"({"streams": 3, "input_variables": {
      "DBToBeUsed": {"values": [1, 2, 3], "stream_axis": "rows"},
      "KelmDBSymbol": {"shape": [2, 3], "values": [["A", "B"], ["C"], ["D", "E"]],
                       "stream_axis": "columns", "inactive_columns": [2]},
      "Temperature": {"shape": [2, 1, 3], "values": [[[10, 11]], [[20]], [[30, 31]]],
                      "stream_axis": "pages"},
      "TolvaPropertyMethod": {"shape": [3, 1, 3], "values": [1, null, null, null, 2, null,
                              null, null, 3], "stream_axis": ["rows", "pages"]},
      "Layer_NumLayers": {"values": [12, 8, 4]}}})");
  memory::MemoryHost& h = *s.host;
  const auto shape = [&](const char* name) {
    const memory::MemoryVariable& v = h.input(name);
    return std::vector<int32_t>{v.rows(), v.columns(), v.pages()};
  };
  using V = std::vector<int32_t>;

  // TolvaPropertyMethod declares two stream axes and grows in both at once, from 3 x 1 x 3 to 5 x
  // 1 x 5.
  h.SetNumberOfStreams(5);
  EXPECT_EQ(shape("DBToBeUsed"), (V{5, 1, 1}));
  EXPECT_EQ(shape("KelmDBSymbol"), (V{2, 5, 1}));
  EXPECT_EQ(shape("Temperature"), (V{2, 1, 5}));
  EXPECT_EQ(shape("TolvaPropertyMethod"), (V{5, 1, 5}));
  EXPECT_EQ(shape("Layer_NumLayers"), (V{3, 1, 1}));  // per layer type: no stream axis
  memory::MemoryVariable& db = h.input("DBToBeUsed");
  EXPECT_EQ(db.item(3), Variant(3));
  EXPECT_EQ(db.item_status(3), 1);
  EXPECT_TRUE(db.item(5).IsEmpty());
  EXPECT_EQ(db.item_status(5), 0);
  EXPECT_EQ(db.ItemValue(5, Variant(0)), Variant(0));  // an empty element reads as the default
  memory::MemoryVariable& symbols = h.input("KelmDBSymbol");
  EXPECT_EQ(symbols.value(1, 3), Variant("D"));
  EXPECT_EQ(symbols.value(2, 3), Variant("E"));
  EXPECT_TRUE(symbols.value(1, 4).IsEmpty());
  EXPECT_FALSE(symbols.column_active(2));
  EXPECT_TRUE(symbols.column_active(5));
  memory::MemoryVariable& method = h.input("TolvaPropertyMethod");
  EXPECT_EQ(method.value(2, 1, 2), Variant(2));
  // Values have to stay at their row and page, not at their place in the flat order: (3, 1, 3) was
  // place 9 with three rows and is place 2 * 5 + 3 = 13 with five. Keeping the flat list and
  // merely lengthening it would scatter them.
  EXPECT_EQ(method.value(3, 1, 3), Variant(3));
  EXPECT_TRUE(method.value(5, 1, 5).IsEmpty());
  // The module's own calls reach the new elements.
  h.input("Temperature").SetPage(5);
  // The call names only row and column, so it writes to the page selected just before. Page 5
  // exists only since the resize.
  EXPECT_NO_THROW(h.input("Temperature").SetElementValue(2, 1, Variant(), Variant(50)));

  // Selects a column that the next resize removes, to set up the check that the selection is
  // brought back to 2.
  h.input("KelmDBSymbol").SetColumn(4);
  h.SetNumberOfStreams(2);
  EXPECT_EQ(shape("KelmDBSymbol"), (V{2, 2, 1}));
  // Selections of streams that went away come back inside the variable.
  EXPECT_EQ(h.input("KelmDBSymbol").selected_column(), 2);
  EXPECT_EQ(h.input("Temperature").selected_page(), 2);
  EXPECT_EQ(shape("TolvaPropertyMethod"), (V{2, 1, 2}));
  EXPECT_EQ(h.input("Temperature").value(2, 1, 1), Variant(11));
  h.SetNumberOfStreams(5);
  EXPECT_TRUE(h.input("DBToBeUsed").item(3).IsEmpty());
  // Page 5 held the 50 written earlier. Shrinking to 2 and growing back to 5 must not bring it
  // back, while item 2, which lay inside the smaller size, survives.
  EXPECT_TRUE(h.input("Temperature").value(2, 1, 5).IsEmpty());
  EXPECT_EQ(h.input("DBToBeUsed").item(2), Variant(2));

  // No streams at all: no elements of a list per stream, one column or page left of the others.
  h.SetNumberOfStreams(0);
  EXPECT_EQ(shape("DBToBeUsed"), (V{0, 1, 1}));
  EXPECT_EQ(shape("KelmDBSymbol"), (V{2, 1, 1}));
  EXPECT_EQ(shape("TolvaPropertyMethod"), (V{0, 1, 1}));
}

}  // namespace
}  // namespace platefin
