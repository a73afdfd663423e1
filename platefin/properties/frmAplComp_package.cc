// The package file of a stream on the component page: the three ways the package finds its
// components (its own databanks, an imported backup file, a referenced problem file), the file
// dialogs, the check of the chosen file, which option a stored file stands for, what each
// option enables, the package browser and the package's lists for a file.
//
// File names from the dialog or the host are only compared, stored and handed to the host.
#include "platefin/host/errors.h"
#include "platefin/host/platform.h"
#include "platefin/pages/common/module_state.h"
#include "platefin/properties/frmAplComp.h"
#include "platefin/properties/input_names.h"
#include "platefin/properties/package_file_name.h"

namespace platefin::properties {
namespace {

constexpr const char* kSelectionScalar = "TolvaPropertySelection";
constexpr const char* kReferenceScalar = "TolvaReferenceFilename";
constexpr const char* kMessageTitle = "ROZADAR";

constexpr const char* kBackupFilter = "Tolva Properties Backup Files (*.TLRBKP)|*.TLRBKP";
constexpr const char* kBackupExtension = "TLRBKP";
constexpr const char* kProblemFilter =
    "Tolva Plus Files (*.TLPDF)|*.TLPDF|Tolva Properties Files (*.TLRPDF)|*.TLRPDF";
constexpr const char* kProblemExtension = "TLPDF";

// Option 1 removes this holder on every host, also where the second side's holder has another
// name.
constexpr const char* kSecondHolderOfAnyHost = "TolvaProperties2";

// Keeps the option handlers from acting while the page itself shows an option; the previous
// state comes back however the block is left.
class SuppressedSelection {
 public:
  explicit SuppressedSelection(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
  ~SuppressedSelection() { flag_ = previous_; }
  SuppressedSelection(const SuppressedSelection&) = delete;
  SuppressedSelection& operator=(const SuppressedSelection&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

}  // namespace

std::string frmAplComp::UpperCaseName(const std::string& name) { return UpperCaseFileName(name); }

std::string frmAplComp::PackageFileNameOf(int16_t stream) {
  if (!SideHost()) return Input(names::kTolvaFileName)->ItemText(stream);
  return ScalarNamed("TolvaFileName" + SideSuffixOf(stream))->Text();
}

std::string frmAplComp::FirstPackageHolder() {
  return SideHost() ? "TolvaProperties" + SideSuffixOf(1) : "TolvaProperties1";
}

std::string frmAplComp::SecondPackageHolder() {
  return SideHost() ? "TolvaProperties" + SideSuffixOf(2) : "TolvaProperties2";
}

void frmAplComp::RemoveHolderIfPresent(const std::string& holder) {
  auto infos = Host().ThermoInfos();
  if (infos->Item(holder)) infos->Remove(holder);
}

host::PackageFileObject& frmAplComp::PackageHolderObject(const std::string& holder) {
  host::Ref<host::HostObject> object = ThermoHolderObject(holder);
  if (!object) {
    throw Error(ErrorCode::kNotFound, "holder " + holder + " holds no package-file object");
  }
  auto* file = dynamic_cast<host::PackageFileObject*>(object.get());
  if (file == nullptr) {
    throw Error(ErrorCode::kTypeMismatch, "holder " + holder + " holds " + object->TraceName() +
                                              ", not a package-file object");
  }
  return *file;
}

host::Ref<host::PropertiesManagerApi> frmAplComp::Manager() { return Host().PropertiesManager(); }

host::Ref<host::HostObject> frmAplComp::CreatePackageObject(int16_t stream,
                                                            const std::string& file_name,
                                                            const Variant& open_browser) {
  host::Ref<host::HostObject> package = Host().PropertiesObject(stream);
  Manager()->CreateTPObj(package, HostRef(), file_name, open_browser);
  Host().SetPropertiesObject(stream, package);
  return package;
}

// --- Selection options ---

void frmAplComp::OnSelectionOptionClick(int option) {
  ScalarNamed(kSelectionScalar)->SetValue(Variant(""), Variant(option));
  if (suppress_selection_events_) return;
  switch (option) {
    case 1: {
      Host().SetStreamHasOwnProperties(1, false);
      Host().SetStreamHasOwnProperties(2, false);
      Use(cmd_import_).SetEnabled(false);
      cmd_reference_->SetEnabled(false);
      auto reference = ScalarNamed(kReferenceScalar);
      reference->SetText("");
      reference->SetInputStatus(0);
      cmd_tolva_properties_->SetEnabled(true);
      cmd_search_->SetEnabled(true);
      cmd_delete_->SetEnabled(true);
      fra_search_->SetVisible(true);
      RemoveHolderIfPresent(kSecondHolderOfAnyHost);
      break;
    }
    case 2:
      Use(cmd_import_).SetEnabled(true);
      cmd_reference_->SetEnabled(false);
      ImportPackageBackup();
      break;
    default:
      Use(cmd_import_).SetEnabled(false);
      cmd_reference_->SetEnabled(true);
      ReferenceProblemFile();
      break;
  }
  ApplyPackageSelection();
}

void frmAplComp::OnCmdImportClick() { ImportPackageBackup(); }

void frmAplComp::OnCmdReferenceClick() { ReferenceProblemFile(); }

bool frmAplComp::ConfirmPackageFileChange() {
  host::MsgBoxRequest request;
  request.text = UI()->GetMessageText(Host().ApplicationName(), "TolvaPropertiesWarning",
                                      Host().MessageContext());
  request.buttons = host::MsgBoxButtons::kOKCancel;
  request.title = kMessageTitle;
  return pages::InstalledPlatform().MsgBox(request) == host::MsgBoxResult::kOK;
}

void frmAplComp::TakeFirstFileName(const std::string& file) {
  switch (Family()) {
    case HostFamily::kOther: {
      auto names = Input(names::kTolvaFileName);
      names->SetItemText(1, file);
      names->SetItemInputStatus(1, 1);
      break;
    }
    case HostFamily::kRulo:
    case HostFamily::kFenn: {
      auto first = ScalarNamed("TolvaFileName" + SideSuffixOf(1));
      first->SetText(file);
      first->SetInputStatus(1);
      break;
    }
  }
  host::PackageFileObject& holder = PackageHolderObject(FirstPackageHolder());
  holder.SetProperty("PropertiesString", Variant(""));
  holder.SetProperty("Filename", Variant(file));
  RemoveHolderIfPresent(SecondPackageHolder());
}

void frmAplComp::ImportPackageBackup() {
  if (!ConfirmPackageFileChange()) return;
  controls::FileDialog& dialog = Use(comdlg_pfd_);
  dialog.SetFilter(kBackupFilter);
  dialog.SetDefaultExt(kBackupExtension);
  const std::string file = UI()->OpenFileDialog(dialog);
  if (file.empty()) return;
  Host().SetStreamHasOwnProperties(1, false);
  Host().SetStreamHasOwnProperties(2, false);
  auto reference = ScalarNamed(kReferenceScalar);
  reference->SetText("");
  reference->SetInputStatus(0);
  TakeFirstFileName(file);
  cmd_tolva_properties_->SetEnabled(true);
  fra_search_->SetVisible(true);
  VerifyPackageFile();
  // The host loads the file for the first stream and reports the name it loaded in the first
  // file name; this stream takes that name.
  if (!SideHost()) {
    auto names = Input(names::kTolvaFileName);
    names->SetItemText(1, "");
    Host().LoadPropertiesFile(names, 1);
    names->SetItemText(stream_, names->ItemText(1));
    return;
  }
  const std::string first_suffix = SideSuffixOf(1);
  auto first = ScalarNamed("TolvaFileName" + first_suffix);
  first->SetText("");
  Host().LoadPropertiesFileForSide(first, 1, first_suffix);
  ScalarNamed("TolvaFileName" + SideSuffixOf(stream_))->SetText(first->Text());
}

void frmAplComp::ReferenceProblemFile() {
  if (!ConfirmPackageFileChange()) return;
  controls::FileDialog& dialog = Use(comdlg_pfd_);
  dialog.SetFilter(kProblemFilter);
  dialog.SetDefaultExt(kProblemExtension);
  const std::string file = UI()->OpenFileDialog(dialog);
  if (file.empty()) {
    // A cancelled dialog changes nothing but these two: the stored file is not verified (and
    // a stored backup file not applied again, which would clear every stream's compositions).
    cmd_tolva_properties_->SetEnabled(false);
    fra_search_->SetVisible(true);
    return;
  }
  Host().SetStreamHasOwnProperties(1, false);
  Host().SetStreamHasOwnProperties(2, false);
  auto reference = ScalarNamed(kReferenceScalar);
  reference->SetText(file);
  reference->SetInputStatus(1);
  TakeFirstFileName(file);
  cmd_tolva_properties_->SetEnabled(false);
  fra_search_->SetVisible(true);
  // A problem file brings its own components: there is nothing to search. The kind is told by
  // the end of the name in any letter case, as everywhere else.
  const std::string first = PackageFileNameOf(1);
  if (IsProblemFile(PackageFileKindOf(UpperCaseFileName(first)))) {
    cmd_tolva_properties_->SetEnabled(false);
    fra_search_->SetVisible(false);
  }
  VerifyPackageFile();
}

void frmAplComp::VerifyPackageFile() {
  const std::string name = PackageFileNameOf(EffectiveStream());
  if (name.empty()) return;
  const std::string upper = UpperCaseFileName(name);
  if (PackageFileKindOf(upper) == PackageFileKind::kBackup) {
    ApplyDatabankChoice(GetDatabankChoice());
    Input(names::kTolvaDBComposition)->Clear(0);
    Use(grdb_tolva_).Refresh();
    grdb_tolva_->RefreshColumn("TolvaDBSymbol");
    grdb_tolva_->RefreshColumn("TolvaDBName");
    cmd_search_->SetEnabled(true);
    cmd_delete_->SetEnabled(true);
    if (tolva_selection_option2_->Value()) cmd_import_->SetEnabled(true);
    cmd_reference_->SetEnabled(tolva_selection_option3_->Value());
  } else {
    // The file the stream property interface reported loaded last needs no second load.
    if (upper == loaded_package_file_) return;
    // The name as the user or the host wrote it is the one the file system knows.
    if (!pages::InstalledPlatform().FileExists(name)) {
      host::MsgBoxRequest request;
      request.text = upper + "\r\n\r\n" +
                     UI()->GetMessageText("Other", "FileNotFound", Host().MessageContext());
      request.buttons = host::MsgBoxButtons::kOK;
      request.icon = host::MsgBoxIcon::kError;
      request.title = kMessageTitle;
      pages::InstalledPlatform().MsgBox(request);
      return;
    }
    UI()->LoadProblemFile(HostRef(), upper, stream_);
    Input(names::kTolvaDBComposition)->Clear(0);
    Use(grdb_tolva_).Refresh();
    grdb_tolva_->RefreshColumn("TolvaDBSymbol");
    grdb_tolva_->RefreshColumn("TolvaDBName");
    cmd_search_->SetEnabled(false);
    cmd_delete_->SetEnabled(false);
    cmd_insert_->SetEnabled(false);
    cmd_import_->SetEnabled(false);
    cmd_reference_->SetEnabled(true);
  }
  ScalarNamed(kReferenceScalar)->SetActive(false);
}

// --- Option from the stored file, and what each option enables ---

void frmAplComp::SetUpPackageSelection() {
  const std::string name = UpperCaseFileName(PackageFileNameOf(stream_));
  const bool problem_file = IsProblemFile(PackageFileKindOf(name));
  Use(cmd_import_).SetEnabled(false);
  cmd_reference_->SetEnabled(false);
  auto selection = ScalarNamed(kSelectionScalar);
  selection->SetValue(Variant(""), Variant(1));
  // The option handlers only write their number while the page selects an option itself. A
  // set-up that fails part-way leaves them so: the options may not match the stored file, and
  // a click then must not start an import or a reference with its warning.
  suppress_selection_events_ = true;
  if (problem_file) {
    fra_search_->SetVisible(false);
    cmd_tolva_properties_->SetEnabled(false);
    selection->SetValue(Variant(""), Variant(3));
  }
  if (!name.empty() && Host().StreamHasOwnProperties(stream_)) {
    if (problem_file) {
      ScalarNamed(kReferenceScalar)->SetText(name);
      tolva_selection_option3_->SetValue(true);
      cmd_reference_->SetEnabled(true);
    } else {
      tolva_selection_option2_->SetValue(true);
      cmd_import_->SetEnabled(true);
    }
    selection->SetText("");
  } else {
    ApplyPackageSelection();
  }
  suppress_selection_events_ = false;
}

void frmAplComp::ApplyPackageSelection() {
  const std::string stored = ScalarNamed(kSelectionScalar)->Text();
  const int option = stored == "3" ? 3 : stored == "2" ? 2 : 1;
  {
    // Showing the stored option must not start an import or a reference, nor drop the
    // stream's referenced file, as a click of the user on the option does.
    const SuppressedSelection suppressed(suppress_selection_events_);
    Use(tolva_selection_option1_).SetValue(option == 1);
    tolva_selection_option2_->SetValue(option == 2);
    tolva_selection_option3_->SetValue(option == 3);
  }
  cmd_reference_->SetEnabled(option == 3);
  cmd_import_->SetEnabled(option == 2);
  // A referenced problem file fixes the methods; the package's own lists are not offered.
  const bool methods = option != 3;
  cmd_tolva_properties_->SetEnabled(methods);
  cb_prop_method_->SetEnabled(methods);
  cb_free_water_method_->SetEnabled(methods);
  cb_solubility_->SetEnabled(methods);
}

// --- The referenced file name typed in ---

void frmAplComp::OnTolvaFileNameValueChanged(const Variant& value) {
  std::string holder;
  switch (Family()) {
    case HostFamily::kOther:
      Input(names::kTolvaFileName)->SetItemText(1, value.ToText());
      holder = "TolvaProperties1";
      break;
    case HostFamily::kFenn:
      ScalarNamed("TolvaFileNameTS")->SetValue(Variant(""), value);
      holder = "TolvaPropertiesTS";
      break;
    case HostFamily::kRulo:
      ScalarNamed("TolvaFileNameHS")->SetValue(Variant(""), value);
      holder = "TolvaPropertiesHS";
      break;
  }
  PackageHolderObject(holder).SetProperty("Filename", value);
}

void frmAplComp::OnTolvaFileNameLostFocus() { ApplyDatabankChoice(GetDatabankChoice()); }

// --- Package browser and lists ---

void frmAplComp::OnCmdTolvaPropertiesClick() {
  const int16_t stream = EffectiveStream();
  std::string name = PackageFileNameOf(stream);
  if (!SideHost()) name = UpperCaseFileName(name);
  const PackageFileKind kind = PackageFileKindOf(UpperCaseFileName(name));
  if (kind != PackageFileKind::kBackup && !IsProblemFile(kind)) return;
  Manager()->SetStream(stream_);
  CreatePackageObject(stream, name, Variant(true));
}

void frmAplComp::LoadPackageLists(const std::string& file_name) {
  const int16_t stream = EffectiveStream();
  Manager()->SetStream(stream);
  CreatePackageObject(stream, file_name);
  host::Ref<host::HostObject> package = Host().PropertiesObject(stream);
  if (!package) return;
  Manager()->LoadList(package, HostRef(), file_name);
  RebindMethodCombos();
}

}  // namespace platefin::properties
