#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platefin/host/errors.h"
#include "platefin/host/memory/standin.h"
#include "tests/support/case_builder.h"
#include "tests/support/trace_helpers.h"

namespace platefin {
namespace {

using memory::StandIn;
using test::CaseBuilder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs f and returns the code of the Error it throws. If f returns normally, the failure is
// recorded with ADD_FAILURE, because FAIL contains a bare return and would not compile in a
// function that returns a value. The code returned afterwards is only a filler that no caller here
// expects. Exceptions of other types pass through to the test.
ErrorCode CodeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.code();
  }
  ADD_FAILURE() << "no error";
  return ErrorCode::kInvalidState;
}

TEST(Temporaries, AddOfAnExistingNameFailsAndKeepsTheOldOne) {
  StandIn s = CaseBuilder().Build();
  auto temps = s.host->TemporaryVariables();
  // After the host, the arguments are caption, row count, name, quantity, data type and unit set;
  // here 40 rows of "Temperature".
  auto first = temps->Add(s.host, "", 40, "Temporary_Wall1", "Temperature", 5, 1, 0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->RowCount(), 40);
  EXPECT_EQ(first->Quantity(), Variant("Temperature"));
  try {
    // Differs from the first name only in letter case, so it has to count as the same name.
    temps->Add(s.host, "", 10, "TEMPORARY_WALL1", "", 3, "", 0, 0);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kInvalidArgument);
    // The message quotes the name as the failing call spelled it, not as the collection stores it.
    EXPECT_THAT(e.what(), HasSubstr("TEMPORARY_WALL1"));
  }
  EXPECT_EQ(temps->Item("temporary_wall1"), first);  // the page holding it still has it
  EXPECT_EQ(first->RowCount(), 40);
}

TEST(Temporaries, RemovedVariablesFailAndUnknownRemovalIsNotFound) {
  StandIn s = CaseBuilder().Build();
  auto temps = s.host->TemporaryVariables();
  auto t = temps->Add(s.host, "", 3, "Temporary_Wall1", "", 3, "", 0, 0);
  temps->Remove("Temporary_Wall1");
  EXPECT_EQ(temps->Item("Temporary_Wall1"), nullptr);
  // t still keeps the object alive after the removal, so the call reaches a live object and must
  // fail with an error code instead of crashing. Removing the name a second time is a different
  // fault with its own code.
  EXPECT_EQ(CodeOf([&] { t->RowCount(); }), ErrorCode::kHostFailure);
  EXPECT_EQ(CodeOf([&] { temps->Remove("Temporary_Wall1"); }), ErrorCode::kNotFound);
}

TEST(Temporaries, GrowOnWritesBeyondTheirSizeAndReadEmptyThere) {
  StandIn s = CaseBuilder().Build();
  auto letters =
      s.host->TemporaryVariables()->Add(s.host, "", 3, "Layer_Type_Letter", "", 3, "", 0, 0);
  letters->SetElementValue(2, 3, "", "B");  // stream 3 of a one-column temporary
  // One write to column 3 adds columns 2 and 3 together.
  EXPECT_EQ(letters->ColumnCount(), 3);
  EXPECT_EQ(letters->ElementText(2, 3), "B");
  // Row 9 was never written, and reading it gives an empty text instead of an error.
  EXPECT_EQ(letters->ElementText(9, 1), "");
  // The variable is now 3 x 3, which makes 9 items, so item 12 lies past the end and has to make
  // it grow again.
  letters->SetValuesPureSI(12, 1.5);
  EXPECT_EQ(letters->ItemValue(12, ""), Variant(1.5));
  // A one-column temporary filled item by item past its end grows by each item.
  auto column =
      s.host->TemporaryVariables()->Add(s.host, "", 3, "Temporary_Wall1", "", 3, "", 0, 0);
  column->SetValuesPureSI(2, 0.5);
  // Starts at 4 so that item 3 is never written: it must still read as empty afterwards, which
  // shows that growing does not fill places with a neighbour's value.
  for (int32_t i = 4; i <= 40; ++i) {
    column->SetValuesPureSI(i, 1.0 * i);
    EXPECT_EQ(column->RowCount(), i);
  }
  EXPECT_EQ(column->ColumnCount(), 1);
  EXPECT_EQ(column->ItemValue(2, ""), Variant(0.5));
  EXPECT_EQ(column->ItemText(3), "");
  EXPECT_EQ(column->ItemValue(40, ""), Variant(40.0));
  EXPECT_EQ(column->ItemText(41), "");  // read past the end: empty, and nothing grows
  EXPECT_EQ(column->RowCount(), 40);
  // Input variables keep to their bounds.
  StandIn c = CaseBuilder().InputVariable("Fin_Height", {.rows = 2}).Build();
  auto v = c.host->InputVariables()->Item("Fin_Height");
  // Row 2 exists but column 3 does not. The write that makes a temporary grow is an error here.
  EXPECT_EQ(CodeOf([&] { v->SetElementValue(2, 3, "", "B"); }), ErrorCode::kIndexOutOfRange);
}

TEST(VariableModel, SetElementCountTrimsOrExtendsTheLastColumn) {
  // Values() fills the variable named just before it, column by column: 1, 2, 3 go to column 1 and
  // 4, 5, 6 to column 2.
  StandIn s = CaseBuilder()
                  .InputVariable("EqInter01", {.rows = 3, .columns = 2})
                  .Values({1, 2, 3, 4, 5, 6})
                  .Build();
  auto v = s.host->InputVariables()->Item("EqInter01");
  // The count covers all columns, and only the last one gives way: 5 leaves column 1 with its 3
  // rows and cuts the 6 from column 2. RowCount stays 3 because column 1 still has that many.
  v->SetElementCount(3 + 2, "");  // the stream of column 2 keeps 2 rows
  EXPECT_EQ(v->ElementCount(), 5);
  EXPECT_EQ(v->RowCount(), 3);
  EXPECT_EQ(v->ElementText(2, 2), "5");
  EXPECT_THROW(v->ElementText(3, 2), Error);
  // A count of 7 leaves column 1 at 3 rows and gives column 2 four. Row 3, cut before, and row 4
  // are both new and take the filler text, so the column counts 4 filled rows.
  v->SetElementCount(3 + 4, "x");  // and now 4 rows
  EXPECT_EQ(v->ElementText(4, 2), "x");
  EXPECT_EQ(v->FilledRows(2), 4);
  EXPECT_EQ(v->ElementText(3, 1), "3");
}

TEST(VariableModel, WritesMarkUserInputAndStatusCanBeKeptAround) {
  StandIn s = CaseBuilder().InputVariable("ComponentType", {.rows = 2, .columns = 2}).Build();
  auto v = s.host->InputVariables()->Item("ComponentType");
  v->SetColumn(2);
  // Column 0 stands for the selected column, here 2. With two rows per column, row 1 of column 2
  // is item (2 - 1) * 2 + 1 = 3, which is why the item calls below use 3 for the same element.
  EXPECT_EQ(v->ElementStatus(1, 0), 0);
  v->SetElementText(1, 0, "3");
  EXPECT_EQ(v->ElementStatus(1, 0), 1);
  // Status and value are separate: clearing the mark leaves the text "3" in place, whereas
  // ResetItem further down removes both.
  v->SetElementStatus(1, 0, 0);
  EXPECT_FALSE(v->IsItemInput(3));
  EXPECT_EQ(v->ItemText(3), "3");
  v->SetItemInputStatus(3, 1);
  EXPECT_TRUE(v->IsItemInput(3));
  v->ResetItem(3);
  EXPECT_FALSE(v->IsItemInput(3));
  EXPECT_EQ(v->ItemText(3), "");
}

TEST(VariableModel, ListTextsSelectEntriesRegardlessOfCase) {
  StandIn s = CaseBuilder()
                  .InputVariable("TolvaPropertyMethod", {.rows = 1, .columns = 2})
                  .List({{1, "Peng-Robinson"}, {2, "REFPROP"}})
                  .Values({2})
                  .Build();
  auto v = s.host->InputVariables()->Item("TolvaPropertyMethod");
  // Item 1 holds the number 2, and the text comes from the list entry with that number.
  EXPECT_EQ(v->ItemListText(1), "REFPROP");
  v->SetItemListText(2, "peng-robinson");
  // Setting by text stores the number of the matching entry, not the text. A text that is not in
  // the list is refused, since it has no number to store.
  EXPECT_EQ(s.host->input("TolvaPropertyMethod").item(2), Variant(1));
  EXPECT_EQ(CodeOf([&] { v->SetItemListText(2, "Ideal"); }), ErrorCode::kInvalidArgument);
}

TEST(VariableModel, DeleteRowAndPutItemAndClear) {
  StandIn s = CaseBuilder()
                  .InputVariable("TolvaDBComposition", {.rows = 3, .columns = 2})
                  .Values({"a", "b", "c", "d", "e", "f"})
                  .InputVariable("StrBuff", {.rows = 2})
                  .Build();
  auto comp = s.host->InputVariables()->Item("TolvaDBComposition");
  comp->SetColumn(2);
  // Deletes from the selected column only: d, e, f becomes e, f and an empty last row, so the
  // number of rows does not change.
  comp->DeleteRow(1);
  EXPECT_EQ(comp->ElementText(1, 2), "e");
  EXPECT_EQ(comp->ElementText(3, 2), "");
  EXPECT_EQ(comp->ElementText(1, 1), "a");  // other columns keep their rows
  comp->Clear(0);
  EXPECT_EQ(comp->FilledCount(), 0);
  auto buff = s.host->InputVariables()->Item("StrBuff");
  buff->PutItem("CH4", 4);  // extends the list
  EXPECT_EQ(buff->ElementCount(), 4);
  EXPECT_EQ(buff->RowCount(), 4);
  // A single call took the list from 2 empty rows to 4 that all count as filled, so this is not a
  // count of the calls that wrote something.
  EXPECT_EQ(buff->FilledCount(), 4);
}

TEST(Lookups, AreCaseInsensitiveInEveryCollection) {
  StandIn s = CaseBuilder()
                  .Scalar("FreewaterMethodHS", 1)
                  .ResultScalar("Zigzag_NumPoint", 4)
                  .InputVariable("KelmDBSymbol")
                  .ResultVariable("LayerDetail_LayerType")
                  .GlobalVariable("RecapCaseAttr")
                  .Thermo("CalorixInfo1", true)
                  .Build();
  EXPECT_NE(s.host->Scalars()->Item("FreeWaterMethodHS"), nullptr);
  EXPECT_NE(s.host->ResultScalars()->Item("ZigZag_NumPoint"), nullptr);
  EXPECT_NE(s.host->InputVariables()->Item("KELMDBSYMBOL"), nullptr);
  EXPECT_NE(s.host->ResultVariables()->Item("layerdetail_layertype"), nullptr);
  EXPECT_NE(s.host->GlobalVariables()->Item("recapcaseattr"), nullptr);
  EXPECT_NE(s.host->ThermoInfos()->Item("calorixinfo1"), nullptr);
  // An unknown name gives a null pointer, not an error, so callers have to test the result before
  // using it.
  EXPECT_EQ(s.host->ResultScalars()->Item("FreewaterMethodHS"), nullptr);  // other collection
  EXPECT_EQ(s.host->InputVariables()->Item("RecapCaseAttr"), nullptr);
}

TEST(Host, PageStatusesAcceptBothFlagFormsAndTabStatusesAreKept) {
  StandIn s = CaseBuilder().Build();
  // The first -1 is the tab index and the second is the flag, in the form Visual Basic uses for
  // True. The bool form is used two lines further down and must overwrite the same entry.
  s.host->SetPageStatus("frmPlaDiagram", "", -1, -1);
  EXPECT_TRUE(s.host->GetPageStatus("frmPlaDiagram", "", -1));
  s.host->SetPageStatus("frmPlaDiagram", "", -1, false);
  EXPECT_FALSE(s.host->GetPageStatus("frmPlaDiagram", "", -1));
  EXPECT_EQ(*s.host->page_status("frmPlaDiagram", "", -1), Variant(false));
  // A text that is neither flag form is refused instead of being read as true or false.
  EXPECT_EQ(CodeOf([&] { s.host->SetPageStatus("p", "t", 1, "maybe"); }), ErrorCode::kTypeMismatch);
  s.host->SetPageHidden("frmAplComp1", "tabAplComp", 3, true);
  EXPECT_EQ(*s.host->page_hidden("frmAplComp1", "tabAplComp", 3), Variant(true));

  auto nav = s.host->FormNavigator();
  nav->SetTabStatus("frmAplComp2", "tabAplComp", 0, true);
  nav->ReloadFormNavigator(5);
  EXPECT_EQ(s.host->navigator().tab_status("frmAplComp2", "tabAplComp", 0), true);
  // A tab that was never set gives no value at all, which is not the same as a stored false.
  EXPECT_EQ(s.host->navigator().tab_status("frmAplComp2", "tabAplComp", 1), std::nullopt);
  EXPECT_THAT(s.host->navigator().reloads(), ElementsAre(5));
  EXPECT_EQ(nav->GetNodes(), nullptr);  // no nodes in this case
}

TEST(Host, HasValuesAndSetVariablesActive) {
  StandIn s = CaseBuilder()
                  .InputVariable("Temperature", {.rows = 2, .columns = 1, .pages = 2})
                  .Values({"", "", 300, 310})
                  .InputVariable("KelmDBSymbol")
                  .Build();
  // The call takes a fixed set of eight names; unused places are empty texts and are skipped.
  host::NameArgs names = {"Temperature", "", "", "", "", "", "", ""};
  EXPECT_FALSE(s.host->HasValues(names));  // page 1 is empty
  s.host->input("Temperature").select_page(2);
  EXPECT_TRUE(s.host->HasValues(names));
  // A name the host does not know makes the answer false here, while SetVariablesActive below
  // fails on one.
  EXPECT_FALSE(s.host->HasValues({"Temperature", "Missing", "", "", "", "", "", ""}));

  s.host->SetVariablesActive(0, {"Temperature", "KelmDBSymbol", "", "", "", "", "", ""});
  EXPECT_FALSE(s.host->input("Temperature").active());
  EXPECT_FALSE(s.host->input("KelmDBSymbol").active());
  // Temperature comes before the missing name and still must not be switched on, so names have to
  // be checked before the first variable is changed.
  EXPECT_EQ(CodeOf([&] {
              s.host->SetVariablesActive(1, {"Temperature", "Missing", "", "", "", "", "", ""});
            }),
            ErrorCode::kNotFound);
  EXPECT_FALSE(s.host->input("Temperature").active());  // nothing changed
}

TEST(Host, MessageTextsAndCaseLetters) {
  StandIn s = CaseBuilder().Message("FileNotFound", "was not found").Build();
  auto ui = s.host->UIServices();
  // The message was added without an application name, and is found whichever application asks. A
  // key without text gives a visible placeholder, not an empty box.
  EXPECT_EQ(ui->GetMessageText("Other", "FileNotFound", 0), "was not found");
  EXPECT_EQ(ui->GetMessageText("PlateFin", "LosePropertiesWarning", 0),
            "[no message text for LosePropertiesWarning]");
  EXPECT_EQ(ui->CaseLetter(1), "A");
  EXPECT_EQ(ui->CaseLetter(26), "Z");
  // After "Z" the number itself is used, since there is no single letter left.
  EXPECT_EQ(ui->CaseLetter(27), "27");
}

TEST(Platform, MessageBoxesAreRecordedAndOkOnlyBoxesTakeNoAnswer) {
  // Only one answer is queued, and the notice is shown before the question. If an OK-only box used
  // up an answer, the notice would take the Cancel and the question would be left without it.
  StandIn s = CaseBuilder().MsgBoxAnswer(host::MsgBoxResult::kCancel).Recording().Build();
  host::MsgBoxRequest notice;
  notice.text = "The component CH4 has already been specified";
  notice.icon = host::MsgBoxIcon::kInformation;
  notice.title = "Tolva Properties";
  notice.system_modal = true;
  host::MsgBoxRequest question;
  question.text = "Lose the properties?";
  question.buttons = host::MsgBoxButtons::kOKCancel;
  EXPECT_EQ(s.platform->MsgBox(notice), host::MsgBoxResult::kOK);
  EXPECT_EQ(s.platform->MsgBox(question), host::MsgBoxResult::kCancel);
  ASSERT_EQ(s.platform->message_boxes().size(), 2U);
  EXPECT_EQ(s.platform->message_boxes()[1].request.text, "Lose the properties?");
  // A call is logged with only the fields that were set, so the question shows just its text and
  // buttons. Lines are kept because the builder asked for Recording().
  EXPECT_THAT(s.log->lines(),
              ElementsAre("Platform.MsgBox(\"The component CH4 has already been specified\", OK, "
                          "Information, \"Tolva Properties\", SystemModal) -> OK",
                          "Platform.MsgBox(\"Lose the properties?\", OKCancel) -> Cancel"));
}

TEST(Platform, RegistryMissingValuesReadAsNotFoundAndKeysAreCounted) {
  StandIn s =
      CaseBuilder().Registry("SOFTWARE\\Velorin\\Calorix", "DatabasesPath", "D:\\db").Build();
  EXPECT_EQ(s.platform->RegOpenKey("SOFTWARE\\Nobody"), std::nullopt);
  auto key = s.platform->RegOpenKey("software\\velorin\\calorix");
  ASSERT_TRUE(key);
  EXPECT_EQ(s.platform->open_registry_keys(), 1U);
  EXPECT_FALSE(s.platform->RegQueryValue(*key, "Other", 1023).ok);
  // The last argument limits the length: 3 characters of "D:\db" leave "D:\".
  EXPECT_EQ(s.platform->RegQueryValue(*key, "DatabasesPath", 3).data, "D:\\");
  s.platform->RegCloseKey(*key);
  EXPECT_EQ(s.platform->open_registry_keys(), 0U);
  // Closing takes the key out of the open set, so a second close of it is an error and cannot
  // lower the count below zero.
  EXPECT_EQ(CodeOf([&] { s.platform->RegCloseKey(*key); }), ErrorCode::kInvalidArgument);
}

TEST(Platform, OutsideObjectsFollowTheirScripts) {
  StandIn s = CaseBuilder()
                  .Streams(2)
                  .InputVariable("KelmDBSymbol", {.rows = 3, .columns = 2})
                  .Values({"CH4", "", "", "N2"})
                  .InputVariable("KelmDBComposition", {.rows = 3, .columns = 2})
                  .InputVariable("ComponentType", {.rows = 3, .columns = 2})
                  .Build();
  // One result row holds a symbol, a composition and a component type, and each ends up in the
  // variable of that purpose.
  s.platform->set_kelm_search_script({.rows = {{"H2O", 0.25, 2}}});
  auto search = s.platform->CreateKelmComponentSearch();
  auto names = search->Names();
  for (const char* n : {"KelmDBSymbol", "KelmDBComposition", "ComponentType", "PlateFin"}) {
    names->Add(n);
  }
  search->SetStream(2);
  // The stream is chosen and the host attached before Run, which writes its results straight into
  // that host's variables.
  search->Attach(s.host, true);
  search->Run();
  EXPECT_EQ(s.host->input("KelmDBSymbol").value(2, 2), Variant("H2O"));
  EXPECT_EQ(s.host->input("KelmDBComposition").value(2, 2), Variant(0.25));
  EXPECT_EQ(s.host->input("ComponentType").value(2, 2), Variant(2));
  EXPECT_EQ(names->Count(), 4);

  EXPECT_EQ(CodeOf([&] { s.platform->CreateObject("No.Such"); }), ErrorCode::kNotFound);
  auto finder = std::dynamic_pointer_cast<host::ComponentFinder>(
      s.platform->CreateObject("FindCompDBSpec.FindCompDBSpecBtn"));
  // CreateObject returns a general object, and the cast gives null if it is of another kind, so
  // the test has to stop before Show is called.
  ASSERT_NE(finder, nullptr);
  EXPECT_EQ(finder->Show(), 0);  // unscripted: not accepted

  auto dialog = s.platform->CreateRecapVariablesDialog();
  dialog->Show(s.host, nullptr);
  // This dialog reports 1 without a script, unlike the finder above, which reports 0. A test that
  // needs the other outcome has to script it.
  EXPECT_EQ(dialog->Result(), 1);
}

TEST(PropertiesManager, CreatesAPackageObjectOnlyWhenNoneIsGiven) {
  StandIn s = CaseBuilder().Build();
  auto pm = s.host->PropertiesManager();
  std::shared_ptr<host::HostObject> obj;
  pm->CreateTPObj(obj, s.host, "A.TLPDF", {});
  ASSERT_NE(obj, nullptr);
  // CreateTPObj takes obj by reference and could replace it, so a second pointer is needed to
  // prove that it did not. The other file name in the second call has no effect on an object that
  // is already there.
  auto kept = obj;
  pm->CreateTPObj(obj, s.host, "B.TLPDF", {});
  EXPECT_EQ(obj, kept);
  s.host->SetPropertiesObject(1, obj);
  EXPECT_EQ(s.host->PropertiesObject(1), obj);
  EXPECT_EQ(s.host->PropertiesObject(2), nullptr);
  // Streams count from 1. Stream 2 is valid but has no object and gives null, while 0 is refused
  // as an argument.
  EXPECT_EQ(CodeOf([&] { s.host->PropertiesObject(0); }), ErrorCode::kInvalidArgument);
}

TEST(Thermo, InitialiseMakesReadyAndComponentsCount) {
  StandIn s = CaseBuilder().Thermo("CalorixInfo1", false, "PR").Build();
  auto holder = s.host->ThermoInfos()->Item("CalorixInfo1");
  auto thermo = std::dynamic_pointer_cast<host::ThermoObject>(holder->Object());
  ASSERT_NE(thermo, nullptr);
  // The builder's flag of false leaves the object unready, and only Initialise changes that.
  EXPECT_FALSE(thermo->IsReady());
  thermo->Initialise();
  EXPECT_TRUE(thermo->IsReady());
  auto components = thermo->Components();
  components->Add(s.platform->CreateThermoComponent(), "D:\\db");
  EXPECT_EQ(components->Count(), 1);
  components->RemoveOne();
  // The only component is already gone, so removing from the empty list is an index error.
  EXPECT_EQ(CodeOf([&] { components->RemoveOne(); }), ErrorCode::kIndexOutOfRange);
  s.host->ThermoInfos()->Remove("CalorixInfo1");
  // Unlike a temporary variable, whose second removal fails with kNotFound, removing a missing
  // entry here does nothing.
  s.host->ThermoInfos()->Remove("CalorixInfo1");  // no error when it is gone
  EXPECT_EQ(s.host->ThermoInfos()->Item("CalorixInfo1"), nullptr);
}

}  // namespace
}  // namespace platefin

namespace platefin {
namespace {

// Starts from zero rows, so each write is one past the end. If every such write copied all items
// into storage one place larger, 20000 writes would move about 200 million items.
TEST(Temporaries, FillingItemByItemPastTheSizeKeepsEveryValue) {
  memory::StandIn s = test::CaseBuilder().Build();
  auto t = s.host->TemporaryVariables()->Add(s.host, "", 0, "Temporary_Wall1", "", 5, "", 0, 0);
  constexpr int kPoints = 20000;  // linear growth: this stays fast
  for (int i = 1; i <= kPoints; ++i) t->SetValuesPureSI(i, i * 0.5);
  EXPECT_EQ(t->ElementCount(), kPoints);
  EXPECT_EQ(t->RowCount(), kPoints);
  // Reads the stored model directly instead of through t, so the values are checked apart from the
  // interface that wrote them.
  EXPECT_EQ(s.host->temporary("Temporary_Wall1").item(kPoints), Variant(kPoints * 0.5));
  EXPECT_EQ(s.host->temporary("Temporary_Wall1").item(1), Variant(0.5));
}

}  // namespace
}  // namespace platefin
