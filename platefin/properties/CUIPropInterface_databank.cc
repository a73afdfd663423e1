// CheckDataBank: applies a stream's databank choice to the host's input and to the component
// page. The steps run in a fixed order that hosts observe: the curve-range group, for example,
// is switched on for every choice and off again when no databank is chosen.
#include <algorithm>
#include <cctype>

#include "platefin/controls/property_controls.h"
#include "platefin/controls/standard.h"
#include "platefin/host/errors.h"
#include "platefin/properties/CUIPropInterface.h"
#include "platefin/properties/input_names.h"
#include "platefin/properties/package_file_name.h"

namespace platefin::properties {
namespace {

// Databank choices.
constexpr int16_t kKelm = 1;
constexpr int16_t kTolva = 2;
constexpr int16_t kCalorix = 3;

// A control of the page with the kind the step needs; another kind is a TypeMismatch, as a
// late-bound call of a member the control does not have would be.
template <class T>
T& Reach(ComponentForm& form, FormControl name) {
  // The cast goes through a pointer, so a control of the wrong kind gives null instead of
  // std::bad_cast, and the error can name both the control and the kind it has.
  controls::Control& control = form.KnownControl(name);
  auto* typed = dynamic_cast<T*>(&control);
  if (typed == nullptr) {
    throw Error(ErrorCode::kTypeMismatch, "control " + std::string(NameOf(name)) + " (" +
                                              control.kind() +
                                              ") is not the kind of control the page should have");
  }
  return *typed;
}

void Show(ComponentForm& form, FormControl name, bool visible) {
  form.KnownControl(name).SetVisible(visible);
}

void Enable(ComponentForm& form, FormControl name, bool enabled) {
  form.KnownControl(name).SetEnabled(enabled);
}

}  // namespace

// Each step changes the host or the page at once and nothing is rolled back, so a failure leaves
// the earlier steps in effect. The order matters: ReadPackageFile sets the host family and side
// suffix that the switching steps read, and SelectComponentType sets the variable that the Kelm,
// Calorix and no-databank steps dereference without a check.
void CUIPropInterface::CheckDataBank(const std::shared_ptr<host::HostApp>& m_app,
                                     const std::shared_ptr<host::HostObject>& m_service,
                                     std::shared_ptr<host::Variable>& m_type,
                                     controls::Grid*& m_grid_symb,
                                     std::shared_ptr<host::Variable>& m_symb,
                                     std::string& m_prop_name, ComponentForm& my_form,
                                     int16_t db_to_be_used, int16_t stream) {
  (void)m_service;  // its meaning was never settled; accepted and ignored
  // Tested before app_ is assigned, so a null host leaves a reference stored earlier by SetApp in
  // place.
  if (!m_app) {
    throw Error(ErrorCode::kInvalidArgument, "CheckDataBank needs a host application object");
  }
  // Assigned directly and not through SetApp, so ui_services_ and navigator_ keep what an earlier
  // SetApp gave them. The steps below reach the host through StoredApp, which throws while app_ is
  // empty.
  app_ = m_app;
  // The host reference is not kept between calls, however the call ends; the UI services and
  // navigator are.
  try {
    ResetPage(my_form);
    // Runs for every choice, not just Tolva, because it also sets family_ and side_suffix_.
    // Without it SideHost() would answer for the host of the previous call.
    const PackageFile file = ReadPackageFile(db_to_be_used, stream);
    // Lifts part of what ResetPage switched off. These are defaults for the choice: ApplyTolva may
    // disable Search and Delete again, and ApplyNoDatabank does.
    Enable(my_form, FormControl::kCmdSearch, true);
    Enable(my_form, FormControl::kCmdDelete, true);
    Show(my_form, FormControl::kFraSearch, true);
    Enable(my_form, FormControl::kCmdInsert, false);
    SelectComponentType(m_type, stream);
    SwitchCurveRange(true);
    // Has to follow the disabling of Insert above, since it enables that button for Kelm.
    ShowMethodFrames(my_form, db_to_be_used);
    switch (db_to_be_used) {
      case kKelm: ApplyKelm(my_form, m_symb, m_grid_symb, stream); break;
      case kTolva: ApplyTolva(my_form, m_symb, m_grid_symb, m_prop_name, file, stream); break;
      case kCalorix: ApplyCalorix(my_form, m_symb, m_grid_symb, stream); break;
      // Every value other than 1, 2 and 3 ends here, so 0 and 4 are treated alike.
      default: ApplyNoDatabank(my_form, m_symb, stream); break;
    }
  } catch (...) {
    app_.reset();
    throw;
  }
  app_.reset();
}

// Puts the page in a neutral state before the host is asked for anything. If ReadPackageFile then
// fails, the buttons stay disabled and the three symbol grids hidden. The method frames are not
// touched.
void CUIPropInterface::ResetPage(ComponentForm& form) {
  Enable(form, FormControl::kCmdSearch, false);
  Enable(form, FormControl::kCmdDelete, false);
  Enable(form, FormControl::kCmdInsert, false);
  Show(form, FormControl::kFraSearch, false);
  Show(form, FormControl::kGrdbKelmCompSymb, false);
  Show(form, FormControl::kGrdbCalorixCompSymb, false);
  Show(form, FormControl::kGrdbTolvaCompSymb, false);
}

// For a choice other than Tolva the result has loaded == false and serves only to carry the
// variable or scalar. Exactly one of the two is set, and ApplyTolva uses that to tell where the
// file name is kept.
CUIPropInterface::PackageFile CUIPropInterface::ReadPackageFile(int16_t db_to_be_used,
                                                                int16_t stream) {
  host::HostApp& host = StoredApp();
  PackageFile file;
  family_ = FamilyOf(host.ApplicationName());
  if (family_ == HostFamily::kOther) {
    file.variable = detail::RequireInput(host, names::kTolvaFileName);
    // Done before the early return, so the file name is switched off whichever databank is chosen.
    file.variable->SetActive(false);
    if (db_to_be_used != kTolva) return file;
    const bool own = host.StreamHasOwnProperties(stream);
    // The element ApplyTolva later reads the name from. Stream 3 without its own properties gets
    // index 1: element 1's text is copied to element 3, the file is loaded for stream 3, and the
    // name is read back from element 1.
    file.index = own ? stream : int16_t{1};
    // A stream without its own properties uses stream 1's package file.
    if (stream > 1 && !own) file.variable->SetItemText(stream, file.variable->ItemText(1));
    file.loaded = host.LoadPropertiesFile(file.variable, stream);
    return file;
  }
  // Set only on Rulo and Fenn; other hosts leave the old suffix standing, and the steps here call
  // SetScalarActive only when SideHost() is true. Stream 2 on Rulo gives "CS", so the scalar below
  // is "TolvaFileNameCS".
  side_suffix_ = SideSuffixFor(family_, stream);
  file.scalar = detail::RequireScalar(host, "TolvaFileName" + side_suffix_);
  file.scalar->SetActive(false);
  if (db_to_be_used != kTolva) return file;
  // The side-scalar form of the same fallback: on Fenn, stream 2 without its own properties takes
  // the text of "TolvaFileNameTS" into "TolvaFileNameOT". The index stays 0, as a scalar is read
  // whole.
  if (stream > 1 && !host.StreamHasOwnProperties(stream)) {
    const std::string first_side = "TolvaFileName" + SideSuffixFor(family_, 1);
    file.scalar->SetText(detail::RequireScalar(host, first_side)->Text());
  }
  file.loaded = host.LoadPropertiesFileForSide(file.scalar, stream, side_suffix_);
  return file;
}

// The caller's m_type and component_type_variable_ end up referring to the same variable, so a
// later column change through one shows through the other. The member outlives the call and serves
// the interaction checks.
void CUIPropInterface::SelectComponentType(std::shared_ptr<host::Variable>& m_type,
                                           int16_t stream) {
  auto component_type = detail::RequireInput(StoredApp(), names::kComponentType);
  m_type = component_type;
  m_type->SetColumn(stream);
  component_type_variable_ = component_type;
  component_type_variable_->SetColumn(stream);
}

// On Rulo and Fenn the names get the stream's suffix, such as "TempHighHS", so one side is
// switched. On other hosts the input variable is switched as a whole, with no stream given.
void CUIPropInterface::SwitchCurveRange(bool on) {
  if (SideHost()) {
    for (const char* base : {"TempRangeOpt", "TempHigh", "TempLow", "NumPtsOnCrv"}) {
      SetScalarActive(base, on);
    }
    return;
  }
  for (const std::string* name : {&names::kTemperatureRangeOption, &names::kTemperatureHigh,
                                  &names::kTemperatureLow, &names::kNumberOfPointsOnCurve}) {
    SetInputActive(*name, on);
  }
}

// Switched on for Tolva and off for Kelm and Calorix. ApplyNoDatabank switches the same four
// settings off through its own longer lists.
void CUIPropInterface::SwitchOptionsGroup(bool on) {
  if (SideHost()) {
    for (const char* base : {"FlashOption", "PropMethod", "FreewaterMethod", "Solubility"}) {
      SetScalarActive(base, on);
    }
    return;
  }
  for (const std::string* name : {&names::kFlashOption, &names::kPropertyMethod,
                                  &names::kFreeWaterMethod, &names::kSolubility}) {
    SetInputActive(*name, on);
  }
}

void CUIPropInterface::SwitchCompositionOption(bool on) {
  if (SideHost()) {
    SetScalarActive("CompSpc", on);
  } else {
    SetInputActive(names::kCompositionSpecification, on);
  }
}

void CUIPropInterface::ShowMethodFrames(ComponentForm& form, int16_t db_to_be_used) {
  switch (db_to_be_used) {
    case kKelm:
      Show(form, FormControl::kFrame1, true);
      Show(form, FormControl::kFrame2, false);
      Show(form, FormControl::kFrame3, false);
      Show(form, FormControl::kQelPropIp1, false);
      Show(form, FormControl::kGrdbInteraction, true);
      Enable(form, FormControl::kCmdInsert, true);
      return;
    case kTolva:
      Show(form, FormControl::kFrame1, false);
      Show(form, FormControl::kFrame2, true);
      Show(form, FormControl::kFrame3, false);
      return;
    case kCalorix: {
      Show(form, FormControl::kFrame1, false);
      Show(form, FormControl::kFrame2, false);
      Show(form, FormControl::kFrame3, true);
      // Only the value 1 counts as advanced. Exactly one of the two controls below is shown, so
      // switching the box needs another pass through here to swap them.
      const bool advanced = Reach<controls::CheckBox>(form, FormControl::kChkAdvanced).Value() == 1;
      Show(form, FormControl::kQelPropPkg1, !advanced);
      Show(form, FormControl::kQelPropModel1, advanced);
      Show(form, FormControl::kQelPropIp1, true);
      Show(form, FormControl::kGrdbInteraction, false);
      return;
    }
    default:
      // No databank: the frames keep the visibility they had.
      return;
  }
}

// Hands the same variable to the caller and to symbol_variable_, positioned on the stream's
// column. The interaction checks read the member after the call, when app_ is already gone.
void CUIPropInterface::SelectSymbolVariable(const std::string& name,
                                            std::shared_ptr<host::Variable>& m_symb,
                                            int16_t stream) {
  auto symbols = detail::RequireInput(StoredApp(), name);
  m_symb = symbols;
  m_symb->SetColumn(stream);
  symbol_variable_ = symbols;
  symbol_variable_->SetColumn(stream);
}

void CUIPropInterface::ApplyKelm(ComponentForm& form, std::shared_ptr<host::Variable>& m_symb,
                                 controls::Grid*& m_grid_symb, int16_t stream) {
  SwitchOptionsGroup(false);
  SelectSymbolVariable(names::kKelmDBSymbol, m_symb, stream);
  // Assigned only if the control is a grid. On a mismatch the caller's pointer keeps its old
  // value, though m_symb has already been replaced.
  m_grid_symb = &Reach<controls::Grid>(form, FormControl::kGrdbKelmCompSymb);
  SetInputActive(names::kKelmDBSymbol, true);
  // Activated for this stream's column alone, unlike the symbol and composition variables, which
  // are switched as a whole.
  component_type_variable_->ActiveInColumn(stream, true);
  SetInputActive(names::kKelmDBComposition, true);
  SwitchCompositionOption(true);
  Show(form, FormControl::kGrdbKelmCompSymb, true);
  Show(form, FormControl::kGrdbCalorixCompSymb, false);
  Show(form, FormControl::kGrdbTolvaCompSymb, false);
  Show(form, FormControl::kFraTolvaPropsFile, false);
}

void CUIPropInterface::ApplyTolva(ComponentForm& form, std::shared_ptr<host::Variable>& m_symb,
                                  controls::Grid*& m_grid_symb, std::string& m_prop_name,
                                  const PackageFile& file, int16_t stream) {
  SelectSymbolVariable(names::kTolvaDBSymbol, m_symb, stream);
  auto& grid = Reach<controls::Grid>(form, FormControl::kGrdbTolvaCompSymb);
  m_grid_symb = &grid;
  SetInputActive(names::kTolvaDBSymbol, true);
  SetInputActive(names::kTolvaDBName, true);
  SetInputActive(names::kTolvaDBComposition, true);
  SwitchCompositionOption(true);
  grid.SetVisible(true);
  Show(form, FormControl::kFraTolvaPropsFile, true);
  // The package owns the component symbols and names; the user edits only the composition.
  grid.LockVariable("TolvaDBSymbol");
  grid.LockVariable("TolvaDBName");
  Show(form, FormControl::kGrdbCalorixCompSymb, false);
  Show(form, FormControl::kGrdbKelmCompSymb, false);
  SwitchOptionsGroup(true);
  // When the load failed, m_prop_name keeps the caller's text and control falls through to the
  // disabling at the end.
  if (file.loaded) {
    const std::string name =
        file.variable ? file.variable->ItemText(file.index) : file.scalar->Text();
    m_prop_name = UpperCaseFileName(name);
    // A package backup file: its component list may be edited.
    if (PackageFileKindOf(m_prop_name) == PackageFileKind::kBackup) {
      // The return is what keeps these two buttons enabled, by skipping the lines that disable
      // them. Insert stays disabled, as CheckDataBank left it.
      Enable(form, FormControl::kCmdSearch, true);
      Enable(form, FormControl::kCmdDelete, true);
      return;
    }
  }
  // Reached when no file was loaded or the loaded one is not a backup: the component list is then
  // read-only.
  Enable(form, FormControl::kCmdSearch, false);
  Enable(form, FormControl::kCmdDelete, false);
  Enable(form, FormControl::kCmdInsert, false);
}

void CUIPropInterface::ApplyCalorix(ComponentForm& form, std::shared_ptr<host::Variable>& m_symb,
                                    controls::Grid*& m_grid_symb, int16_t stream) {
  SwitchOptionsGroup(false);
  SelectSymbolVariable(names::kCalorixDBSymbols, m_symb, stream);
  auto& grid = Reach<controls::Grid>(form, FormControl::kGrdbCalorixCompSymb);
  m_grid_symb = &grid;
  SetInputActive(names::kCalorixDBSymbols, true);
  component_type_variable_->ActiveInColumn(stream, true);
  SetInputActive(names::kCalorixDBComposition, true);
  // These identifiers are what FillList and RefreshList read, row by row, to build the thermo
  // object's components.
  SetInputActive(names::kCalorixDBHypID, true);
  SwitchCompositionOption(true);
  grid.SetVisible(true);
  // The package owns the symbols and the hypothetical identifiers.
  grid.LockVariable("CalorixDBSymbols");
  grid.LockVariable("CalorixDBHypID");
  Show(form, FormControl::kGrdbKelmCompSymb, false);
  Show(form, FormControl::kGrdbTolvaCompSymb, false);
  Show(form, FormControl::kFraTolvaPropsFile, false);
}

void CUIPropInterface::ApplyNoDatabank(ComponentForm& form, std::shared_ptr<host::Variable>& m_symb,
                                       int16_t stream) {
  // The user enters the property curves: neither a curve range nor a property method applies.
  if (SideHost()) {
    // The first four undo the SwitchCurveRange(true) that CheckDataBank runs for every choice.
    for (const char* base : {"TempRangeOpt", "TempHigh", "TempLow", "NumPtsOnCrv", "FlashOption",
                             "PropMethod", "FreewaterMethod", "Solubility"}) {
      SetScalarActive(base, false);
    }
    // Host scalars without a side suffix, hence the exact-name call; SetScalarActive would look
    // for "CondCurCalcMethHS" and fail with kNotFound if the host lacks it.
    SetNamedScalarActive("CondCurCalcMeth", false);
    SetNamedScalarActive("CondCurCalcType", false);
  } else {
    for (const std::string* name :
         {&names::kTemperatureRangeOption, &names::kTemperatureHigh, &names::kTemperatureLow,
          &names::kNumberOfPointsOnCurve, &names::kFlashOption, &names::kPropertyMethod,
          &names::kFreeWaterMethod, &names::kSolubility, &names::kVleCalculationMethod,
          &names::kVleCalculationType}) {
      SetInputActive(*name, false);
    }
  }
  // The caller still gets a symbol variable, Kelm's, so m_symb and symbol_variable_ are replaced
  // even without a databank. The grid pointer is not passed in and so stays as it was.
  SelectSymbolVariable(names::kKelmDBSymbol, m_symb, stream);
  SetInputActive(names::kKelmDBSymbol, false);
  component_type_variable_->ActiveInColumn(stream, false);
  SetInputActive(names::kKelmDBComposition, false);
  SwitchCompositionOption(false);
  // Takes back the enabling CheckDataBank did before the choice was examined.
  Enable(form, FormControl::kCmdDelete, false);
  Enable(form, FormControl::kCmdInsert, false);
  Enable(form, FormControl::kCmdSearch, false);
  Show(form, FormControl::kGrdbKelmCompSymb, false);
  Show(form, FormControl::kGrdbCalorixCompSymb, false);
  Show(form, FormControl::kGrdbTolvaCompSymb, false);
  Show(form, FormControl::kFraTolvaPropsFile, false);
}

}  // namespace platefin::properties
