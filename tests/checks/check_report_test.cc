// Reading back from the trace what a check reported to the host: the statuses of pages and tabs
// and the input variables switched in or out of the input.
#include "platefin/host/memory/check_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platefin::memory {
namespace {

// Each row pairs a trace line with the parts expected from it. Arguments are compared as plain
// text, so a quoted text loses its quotes and escapes while numbers and booleans stay as written.
TEST(TraceLineTest, CallsComeApartIntoTargetMemberArgumentsAndResult) {
  struct Row {
    const char* line;
    const char* target;
    const char* member;
    std::vector<std::string> args;
    const char* result;
    // True only when the result is an error; `result` still keeps the whole error text, as in the
    // last row.
    bool failed;
  };
  const Row rows[] = {
      {R"(Navigator.SetTabStatus("frmAplComp2", "tabAplComp", 0, true))",
       "Navigator",
       "SetTabStatus",
       {"frmAplComp2", "tabAplComp", "0", "true"},
       "",
       false},
      {R"(Host.NumberOfStreams() -> 3)", "Host", "NumberOfStreams", {}, "3", false},
      {R"(Variable(Fin_Height).ActiveInColumn(2, false))",
       "Variable(Fin_Height)",
       "ActiveInColumn",
       {"2", "false"},
       "",
       false},
      {R"(Control(frmPlaGeneral.QELSpread1(0)).FitToPage(12000, 9000))",
       "Control(frmPlaGeneral.QELSpread1(0))",
       "FitToPage",
       {"12000", "9000"},
       "",
       false},
      // Quotes, backslashes, commas and brackets inside a text.
      {R"x(Platform.MsgBox("a \"b\", c\\d (e)", OKCancel) -> OK)x",
       "Platform",
       "MsgBox",
       {R"x(a "b", c\d (e))x", "OKCancel"},
       "OK",
       false},
      {R"(Host.SetPageStatus("p", "", -1, 0) -> Error(HostFailure))",
       "Host",
       "SetPageStatus",
       {"p", "", "-1", "0"},
       "Error(HostFailure)",
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    const std::optional<ParsedCall> call = ParseTraceLine(row.line);
    // Fatal, because the lines below dereference the optional.
    ASSERT_TRUE(call.has_value());
    EXPECT_EQ(call->target, row.target);
    EXPECT_EQ(call->member, row.member);
    std::vector<std::string> args;
    for (const TracedArg& a : call->args) args.push_back(a.text);
    EXPECT_EQ(args, row.args);
    EXPECT_EQ(call->result, row.result);
    EXPECT_EQ(call->failed, row.failed);
  }
  // Malformed lines give no call at all rather than a partial one: no member, no argument list, an
  // unclosed quote, text after the closing bracket that is no result, or a target whose own
  // bracket never closes.
  for (const char* broken : {"", "Host", "Host.Member", "Host.Member(\"open", "Host.M(1) junk",
                             "Variable(X.SetActive(true)"}) {
    EXPECT_FALSE(ParseTraceLine(broken).has_value()) << broken;
  }
}

// An entry keeps the place of its first report while later calls update it: tab 0 of frmAplComp1
// goes from false to true yet stays first.
TEST(CaseReportTest, EachTabAndVariableOnceInFirstOrderWithTheLastValue) {
  const std::vector<std::string> trace = {
      R"(Navigator.SetTabStatus("frmAplComp1", "tabAplComp", 0, false))",
      R"(Host.SetPageHidden("frmAplComp1", "tabAplComp", 2, -1))",
      R"(Host.SetPageStatus("frmPlaDiagram", "", -1, -1))",
      R"(Navigator.SetTabStatus("frmAplComp1", "tabAplComp", 0, true))",
      R"(Host.SetPageStatus("frmAplComp1", "tabAplComp", 2, 0))",
      R"(Host.SetPageStatus("frmPlaDiagram", "", -1, 0) -> Error(HostFailure))",
      R"(Host.SetVariablesActive(0, "Temperature", "LiquidDensity", "", "", "", "", "", ""))",
      R"(Variable(KelmDBSymbol).ActiveInColumn(2, false))",
      R"(Variable(Temperature).SetActive(true))",
      R"(Variable(KelmDBSymbol).SetActive(false) -> Error(IndexOutOfRange))",
      R"(Scalar(DBToBeUsedHS).SetActive(false))",  // a scalar is no input variable
      R"(Host.SetPageStatus("frmAplPhysProp1", "tabAplPhysProp", 0, "True"))",
  };
  const CaseReport report = ReadCaseReport(trace);
  // The count guards the indexing below. Seven status calls, one of them failed, merge into four
  // entries keyed by page, tab and index.
  ASSERT_EQ(report.statuses.size(), 4u);
  EXPECT_EQ(report.statuses[0].page, "frmAplComp1");
  EXPECT_EQ(report.statuses[0].index, 0);
  EXPECT_EQ(report.statuses[0].StatusText(), "complete");
  EXPECT_EQ(report.statuses[1].index, 2);
  // Two calls feed this one entry: the hidden flag came first, and the later status 0 must not
  // clear it.
  EXPECT_EQ(report.statuses[1].StatusText(), "unavailable, hidden");
  EXPECT_EQ(report.statuses[2].page, "frmPlaDiagram");
  EXPECT_EQ(report.statuses[2].tab, "");
  EXPECT_EQ(report.statuses[2].index, -1);
  EXPECT_EQ(report.statuses[2].StatusText(), "available");  // the failed call changed nothing
  // The text "True" counts as a status here and reads the same as -1.
  EXPECT_EQ(report.statuses[3].StatusText(), "available");

  // The empty names passed to SetVariablesActive add no entries, so that call yields just two.
  ASSERT_EQ(report.switches.size(), 3u);
  EXPECT_EQ(report.switches[0].variable, "Temperature");
  EXPECT_EQ(report.switches[0].stream, 0);
  EXPECT_TRUE(report.switches[0].in_input);  // switched back in later
  EXPECT_EQ(report.switches[1].variable, "LiquidDensity");
  EXPECT_FALSE(report.switches[1].in_input);
  EXPECT_EQ(report.switches[2].variable, "KelmDBSymbol");
  // The stream is the first argument of ActiveInColumn. The failed SetActive on the same variable
  // adds no entry for stream 0.
  EXPECT_EQ(report.switches[2].stream, 2);
  EXPECT_FALSE(report.switches[2].in_input);
}

}  // namespace
}  // namespace platefin::memory
