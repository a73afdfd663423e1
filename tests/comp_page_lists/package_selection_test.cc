// The package file of a stream: the three selection options on each kind of host, importing a
// backup file, referencing a problem file, the check of the chosen file, the option derived
// from a stored file and what each option enables.
#include <string>
#include <vector>

#include "platefin/controls/standard.h"
#include "platefin/properties/package_file_name.h"
#include "tests/comp_page_lists/comp_lists_fixture.h"

namespace platefin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kBackupFilter = "Tolva Properties Backup Files (*.TLRBKP)|*.TLRBKP";
constexpr const char* kProblemFilter =
    "Tolva Plus Files (*.TLPDF)|*.TLPDF|Tolva Properties Files (*.TLRPDF)|*.TLRPDF";
constexpr const char* kProblemFile = "C:\\Cases\\E-101\\gas_plant.tlpdf";

class PackageSelectionTest : public CompListsTest {
 protected:
  std::string FirstHolder() const {
    return family() == properties::HostFamily::kOther ? "TolvaProperties1"
                                                      : "TolvaProperties" + Suffix(1);
  }
  Variant HolderProperty(const std::string& holder, const std::string& property) {
    memory::MemoryPackageFileObject* object = host().thermo_infos().package_file(holder);
    return object == nullptr ? Variant("<no holder>") : object->property(property);
  }
  std::string Selection() { return host().scalar("TolvaPropertySelection").value().ToText(); }
  std::string Reference() { return host().scalar("TolvaReferenceFilename").value().ToText(); }
  bool Option(properties::frmAplComp& page, int n) {
    return ControlOf<controls::OptionButton>(page, "TolvaSelectionOption" + std::to_string(n))
        .value();
  }
};

// --- The three options on each kind of host ---

struct OptionCase {
  const char* application;
  int option;
  const char* file;      // the file dialog's answer
  const char* removed;   // the holder the option removes
  const char* reported;  // the name the host reports after loading, when it differs
};

void PrintTo(const OptionCase& c, std::ostream* os) {
  *os << c.application << " option " << c.option;
}

class OptionTest : public PackageSelectionTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionTest, OptionClickTakesTheFileAndEnablesItsButtons) {
  const OptionCase& c = GetParam();
  Use(c.application);
  if (c.reported != nullptr) host().SetReportedFileName(c.file, c.reported);
  auto page = Open(2);
  host().ui().QueueFileDialogAnswer(c.file);
  StartRecording();
  Click(*page, "TolvaSelectionOption" + std::to_string(c.option));

  EXPECT_THAT(host().thermo_infos().removed(), ElementsAre(c.removed));
  EXPECT_FALSE(host().stream_has_own_properties(1));
  EXPECT_FALSE(host().stream_has_own_properties(2));
  EXPECT_TRUE(Option(*page, c.option));
  EXPECT_EQ(Selection(), std::to_string(c.option));
  const bool problem = c.option == 3;
  EXPECT_EQ(Enabled(*page, "cmdImport"), c.option == 2);
  EXPECT_EQ(Enabled(*page, "cmdReference"), problem);
  // A referenced problem file fixes the property methods.
  for (const char* combo : {"cbPropMethod", "cbFreeWaterMethod", "cbSolubility"}) {
    EXPECT_EQ(Enabled(*page, combo), !problem) << combo;
  }
  EXPECT_EQ(Enabled(*page, "CmdTolvaProperties"), !problem);
  EXPECT_EQ(Visible(*page, "fraSearch"), !problem);
  EXPECT_EQ(Enabled(*page, "cmdSearch"), !problem);
  EXPECT_EQ(Enabled(*page, "cmdDelete"), !problem);
  EXPECT_FALSE(Enabled(*page, "cmdInsert"));

  if (c.option == 1) {
    EXPECT_THAT(Boxes(), IsEmpty());
    EXPECT_EQ(Reference(), "");
    EXPECT_TRUE(host().ui().file_dialogs().empty());
    return;
  }
  ASSERT_EQ(Boxes().size(), 1U);
  EXPECT_EQ(Boxes()[0].request.title, "ROZADAR");
  EXPECT_EQ(Boxes()[0].request.buttons, host::MsgBoxButtons::kOKCancel);
  ASSERT_EQ(host().ui().file_dialogs().size(), 1U);
  EXPECT_EQ(host().ui().file_dialogs()[0].first, problem ? kProblemFilter : kBackupFilter);
  EXPECT_EQ(host().ui().file_dialogs()[0].second, problem ? "TLPDF" : "TLRBKP");
  EXPECT_EQ(HolderProperty(FirstHolder(), "PropertiesString"), Variant(""));
  EXPECT_EQ(HolderProperty(FirstHolder(), "Filename"), Variant(c.file));
  const std::string loaded = c.reported != nullptr ? c.reported : c.file;
  if (problem) {
    EXPECT_EQ(Reference(), c.file);
    EXPECT_EQ(PackageFile(1), c.file);
    EXPECT_THAT(host().ui().problem_files(), ElementsAre(std::pair<std::string, int16_t>(
                                                 properties::UpperCaseFileName(c.file), 2)));
    EXPECT_FALSE(host().scalar("TolvaReferenceFilename").active());
  } else {
    EXPECT_EQ(Reference(), "");
    // The first file name holds what the host reported after loading; the stream takes it.
    EXPECT_EQ(PackageFile(1), loaded);
    EXPECT_EQ(PackageFile(2), loaded);
    EXPECT_THAT(host().ui().problem_files(), IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, OptionTest,
    ::testing::Values(
        OptionCase{"PlateFin", 1, "", "TolvaProperties2", nullptr},
        OptionCase{"PlateFin", 2, "c:\\cases\\e-101\\new_feed.tlrbkp", "TolvaProperties2",
                   "C:\\Cases\\E-101\\New_Feed.TLRBKP"},
        OptionCase{"PlateFin", 3, kProblemFile, "TolvaProperties2", nullptr},
        // Option 1 removes the same holder on every host; import and reference the side's.
        OptionCase{"Rulo", 1, "", "TolvaProperties2", nullptr},
        OptionCase{"Rulo", 2, "d:\\rulo\\hot_side.tlrbkp", "TolvaPropertiesCS",
                   "D:\\Rulo\\HOT_SIDE.TLRBKP"},
        OptionCase{"Rulo", 3, kProblemFile, "TolvaPropertiesCS", nullptr},
        OptionCase{"Fenn", 1, "", "TolvaProperties2", nullptr},
        OptionCase{"Fenn", 2, "e:\\fenn\\tube_side.TLRBKP", "TolvaPropertiesOT", nullptr},
        OptionCase{"Fenn", 3, "C:\\Cases\\E-101\\GAS_PLANT.TLPDF", "TolvaPropertiesOT", nullptr}),
    [](const ::testing::TestParamInfo<OptionCase>& p) {
      return std::string(p.param.application) + "Option" + std::to_string(p.param.option);
    });

// --- The check of a referenced file ---

TEST_F(PackageSelectionTest, AReferencedFileThatDoesNotExistIsNamedAndNotLoaded) {
  auto page = Open(2);
  host().ui().QueueFileDialogAnswer("c:\\nowhere\\Missing.tlpdf");
  StartRecording();
  Click(*page, "TolvaSelectionOption3");
  const std::vector<memory::ShownMessageBox> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2U);
  const host::MsgBoxRequest& missing = boxes[1].request;
  EXPECT_EQ(missing.text, "C:\\NOWHERE\\MISSING.TLPDF\r\n\r\nThe file cannot be found.");
  EXPECT_EQ(missing.title, "ROZADAR");
  EXPECT_EQ(missing.icon, host::MsgBoxIcon::kError);
  EXPECT_EQ(missing.buttons, host::MsgBoxButtons::kOK);
  EXPECT_THAT(LinesWith("GetMessageText(\"Other\", \"FileNotFound\""), ::testing::SizeIs(1));
  EXPECT_THAT(host().ui().problem_files(), IsEmpty());
  // The name stays stored.
  EXPECT_EQ(Reference(), "c:\\nowhere\\Missing.tlpdf");
  EXPECT_EQ(PackageFile(1), "c:\\nowhere\\Missing.tlpdf");
}

TEST_F(PackageSelectionTest, TheSameProblemFileIsLoadedOnce) {
  // A name beyond ASCII: the page and the stream property interface upper-case it alike.
  const std::string file = "C:\\Données\\usine.tlpdf";
  platform().AddFile(file);
  auto page = Open(2);
  host().ui().QueueFileDialogAnswer(file);
  Click(*page, "TolvaSelectionOption3");
  ASSERT_EQ(host().ui().problem_files().size(), 1U);
  EXPECT_EQ(host().ui().problem_files()[0].first, "C:\\DONNÉES\\USINE.TLPDF");
  // Leaving the file-name field applies the databank choice, which loads the file for the
  // stream and reports its name.
  Act(*page, "txtbTolvaFileName", "enter", file);
  EXPECT_EQ(page->loaded_package_file(), "C:\\DONNÉES\\USINE.TLPDF");
  host().ui().QueueFileDialogAnswer(file);
  Click(*page, "cmdReference");
  EXPECT_EQ(host().ui().problem_files().size(), 1U);
}

TEST_F(PackageSelectionTest, CancelledWarningChangesNothing) {
  auto page = Open(2);
  const std::string before = PackageFile(1);
  platform().QueueMsgBoxAnswer(host::MsgBoxResult::kCancel);
  platform().QueueMsgBoxAnswer(host::MsgBoxResult::kCancel);
  Click(*page, "cmdImport");
  Click(*page, "TolvaSelectionOption3");
  EXPECT_TRUE(host().ui().file_dialogs().empty());
  EXPECT_EQ(PackageFile(1), before);
  EXPECT_TRUE(host().stream_has_own_properties(1));
  EXPECT_THAT(host().thermo_infos().removed(), IsEmpty());
}

// A cancelled reference dialog changes nothing but the browser button and the search frame: a
// stored backup file is not applied again, which would clear every stream's compositions.
TEST_F(PackageSelectionTest, CancelledReferenceDialogLeavesTheStoredFileAlone) {
  SetPackageComponents({"METH", "ETHA", "NITR"});
  auto page = Open(2);
  const std::vector<std::string> compositions = Column("TolvaDBComposition", 1);
  ASSERT_FALSE(compositions.empty());
  StartRecording();
  Click(*page, "TolvaSelectionOption3");  // the dialog answers "" (cancelled)
  EXPECT_EQ(Column("TolvaDBComposition", 1), compositions);
  EXPECT_THAT(LinesWith("Variable(TolvaDBComposition).Clear("), IsEmpty());
  EXPECT_THAT(LinesWith("CheckDataBank"), IsEmpty());
  EXPECT_THAT(LinesWith("Variable(TolvaFileName).SetActive("), IsEmpty());
}

// When the set-up of the options from the stored file fails part of the way, the option
// handlers stay quiet: the next option click only writes its number, it starts no reference
// with its warning while the options may not match the stored file.
TEST_F(PackageSelectionTest, ASetUpThatFailedPartWayLeavesTheOptionsQuiet) {
  // The databank choice set to the package file again sets the options up again.
  const auto choose_package = [&](properties::frmAplComp& page) {
    platform().QueueMsgBoxAnswer(host::MsgBoxResult::kOK);
    Act(page, "cmbDBToBeUsed", "select", 2);
  };
  const auto fresh = [&] {
    Use();
    host().set_stream_has_own_properties(2, true);
    return Open(2);
  };
  auto page = fresh();
  StartRecording();
  log().ResetCount();
  choose_package(*page);
  int64_t position = 0;
  const std::vector<std::string> lines = Lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("TolvaSelectionOption2).SetValue(true)") != std::string::npos) {
      position = static_cast<int64_t>(i) + 1;
    }
  }
  ASSERT_GT(position, 0);
  page = fresh();
  log().ResetCount();
  log().FailCall(position);
  EXPECT_THROW(choose_package(*page), Error);
  log().FailCall(0);
  EXPECT_TRUE(page->suppress_selection_events());
  StartRecording();
  Click(*page, "TolvaSelectionOption3");
  EXPECT_EQ(host().scalar("TolvaPropertySelection").value(), Variant(3));
  EXPECT_THAT(Boxes(), IsEmpty());
  EXPECT_THAT(LinesWith("OpenFileDialog"), IsEmpty());
}

TEST_F(PackageSelectionTest, CancelledReferenceDialogStillDisablesTheBrowser) {
  auto page = Open(2);
  ASSERT_TRUE(Enabled(*page, "CmdTolvaProperties"));
  ControlOf<controls::Frame>(*page, "fraSearch").SetVisible(false);
  Click(*page, "TolvaSelectionOption3");  // the dialog answers "" (cancelled)
  EXPECT_FALSE(Enabled(*page, "CmdTolvaProperties"));
  EXPECT_TRUE(Visible(*page, "fraSearch"));
  EXPECT_TRUE(host().stream_has_own_properties(1));
  EXPECT_EQ(Reference(), "");
  EXPECT_THAT(host().thermo_infos().removed(), IsEmpty());
}

// --- The option a stored file stands for, and the stored option ---

struct StoredFileCase {
  const char* file;
  bool own_properties;
  int option;             // the option selected after the attach
  const char* selection;  // "TolvaPropertySelection" afterwards
  bool import;
  bool reference;
  bool search_frame;
};

TEST_F(PackageSelectionTest, AttachDerivesTheOptionFromTheStoredFile) {
  const StoredFileCase cases[] = {
      {"C:\\Cases\\E-101\\residue_gas.tlrbkp", true, 2, "", true, false, true},
      {kProblemFile, true, 3, "", false, true, false},
      {"c:\\cases\\plant.TLRPDF", true, 3, "", false, true, false},
      // Without own properties the stored option decides: 1, then 3 for a problem file.
      {"C:\\Cases\\E-101\\residue_gas.tlrbkp", false, 1, "1", false, false, true},
      {kProblemFile, false, 3, "3", false, true, false},
  };
  for (const StoredFileCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.own_properties ? " own" : " shared"));
    Use();
    SetPackageFile(2, c.file);
    SetPackageFile(1, c.file);
    host().set_stream_has_own_properties(2, c.own_properties);
    auto page = Open(2);
    EXPECT_TRUE(Option(*page, c.option));
    EXPECT_EQ(Selection(), c.selection);
    EXPECT_EQ(Enabled(*page, "cmdImport"), c.import);
    EXPECT_EQ(Enabled(*page, "cmdReference"), c.reference);
    EXPECT_EQ(Visible(*page, "fraSearch"), c.search_frame);
    EXPECT_FALSE(page->suppress_selection_events());
    if (c.own_properties && c.option == 3) {
      EXPECT_EQ(Reference(), properties::UpperCaseFileName(c.file));
    }
    // Selecting the option while attaching starts no import or reference.
    EXPECT_THAT(platform().message_boxes(), IsEmpty());
  }
}

TEST_F(PackageSelectionTest, MethodTabAppliesTheStoredOption) {
  struct StoredCase {
    const char* stored;
    int option;
    bool methods;
  };
  for (const StoredCase& c : {StoredCase{"3", 3, false}, StoredCase{"2", 2, true},
                              StoredCase{"", 1, true}, StoredCase{"7", 1, true}}) {
    SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
    Use();
    auto page = Open(2);
    host().scalar("TolvaPropertySelection").set_value(c.stored);
    StartRecording();
    ShowTab(*page, 1);
    EXPECT_TRUE(Option(*page, c.option));
    for (const char* combo : {"cbPropMethod", "cbFreeWaterMethod", "cbSolubility"}) {
      EXPECT_EQ(Enabled(*page, combo), c.methods) << combo;
    }
    EXPECT_EQ(Enabled(*page, "CmdTolvaProperties"), c.methods);
    EXPECT_EQ(Enabled(*page, "cmdReference"), c.option == 3);
    EXPECT_EQ(Enabled(*page, "cmdImport"), c.option == 2);
    // Showing the option is not choosing it: no dialog, no file taken or dropped.
    EXPECT_THAT(Boxes(), IsEmpty());
    EXPECT_TRUE(host().stream_has_own_properties(1));
    EXPECT_THAT(host().thermo_infos().removed(), IsEmpty());
    EXPECT_THAT(host().properties_manager().loaded_lists(),
                ElementsAre("C:\\CASES\\E-101\\RESIDUE_GAS.TLRBKP"));
  }
}

TEST_F(PackageSelectionTest, MethodTabKeepsTheStreamsReferencedFile) {
  SetPackageFile(2, kProblemFile);
  auto page = Open(2);
  ASSERT_TRUE(Option(*page, 3));
  const std::string reference = Reference();
  ASSERT_FALSE(reference.empty());
  ShowTab(*page, 1);
  EXPECT_EQ(Reference(), reference);
  EXPECT_TRUE(host().stream_has_own_properties(1));
  EXPECT_TRUE(host().stream_has_own_properties(2));
  EXPECT_THAT(host().thermo_infos().removed(), IsEmpty());
  EXPECT_TRUE(host().ui().file_dialogs().empty());
}

// --- Browser button and the typed file name ---

TEST_F(PackageSelectionTest, BrowserOpensForAStoredProblemFileAfterOptionOne) {
  SetDatabank(1, 2);
  SetPackageFile(1, "c:\\plant\\gas.tlpdf");
  auto page = Open(1);
  EXPECT_FALSE(Enabled(*page, "CmdTolvaProperties"));
  Click(*page, "TolvaSelectionOption1");
  ASSERT_TRUE(Enabled(*page, "CmdTolvaProperties"));
  StartRecording();
  Click(*page, "CmdTolvaProperties");
  EXPECT_THAT(host().properties_manager().browser_opens(), ElementsAre("C:\\PLANT\\GAS.TLPDF"));
  EXPECT_EQ(host().properties_manager().stream(), 1);
  ASSERT_NE(host().properties_object(1), nullptr);
  EXPECT_EQ(host().properties_object(1)->TraceName(), "<PackageObject C:\\PLANT\\GAS.TLPDF>");
}

TEST_F(PackageSelectionTest, BrowserIgnoresANameThatIsNoPackageFile) {
  SetDatabank(1, 2);
  SetPackageFile(1, "c:\\plant\\gas.txt");
  auto page = Open(1);
  StartRecording();
  Click(*page, "CmdTolvaProperties");
  EXPECT_THAT(host().properties_manager().browser_opens(), IsEmpty());
  EXPECT_THAT(LinesWith("CreateTPObj"), IsEmpty());
}

TEST_F(PackageSelectionTest, TypedFileNameGoesToTheFirstSide) {
  for (const char* application : {"PlateFin", "Rulo", "Fenn"}) {
    SCOPED_TRACE(application);
    Use(application);
    auto page = Open(2);
    // Any letters and length are only stored and handed on.
    const std::string typed = "x:\\" + std::string(3000, 'q') + "; rm -rf ~.tlrbkp";
    StartRecording();
    Act(*page, "txtbTolvaFileName", "enter", typed);
    EXPECT_EQ(Reference(), typed);
    EXPECT_EQ(PackageFile(1), typed);
    EXPECT_EQ(HolderProperty(FirstHolder(), "Filename"), Variant(typed));
    // Leaving the field applies the databank choice again.
    EXPECT_THAT(
        LinesWith(family() == properties::HostFamily::kOther ? "Host.LoadPropertiesFile("
                                                             : "Host.LoadPropertiesFileForSide("),
        ::testing::SizeIs(1));
  }
}

}  // namespace
}  // namespace platefin::test
