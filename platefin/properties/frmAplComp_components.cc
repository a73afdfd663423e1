// The component list of a stream on the component page: the databank searches, deleting and
// inserting rows, what an edit of the list sets off (tab status, parameter grids marked for a
// new set-up, the stream's property curves cleared), and the default component types.
//
// A package's component list is shared by every stream: what one stream adds is added to every
// stream's list at the same row, and the package object is told the new list.
#include <algorithm>
#include <exception>

#include "platefin/host/errors.h"
#include "platefin/host/platform.h"
#include "platefin/host/row_edit.h"
#include "platefin/pages/common/module_state.h"
#include "platefin/properties/frmAplComp.h"
#include "platefin/properties/input_names.h"

namespace platefin::properties {
namespace {

constexpr int16_t kKelm = 1;
constexpr int16_t kTolva = 2;
constexpr int16_t kCalorix = 3;

// The Kelm grid takes inserted rows while it holds at most this many components.
constexpr int32_t kMaxKelmComponentsForInsert = 48;
// A package list longer than this is refreshed as a whole after a search.
constexpr int32_t kPackageRowsRefreshedByColumn = 10;

constexpr const char* kComponentFinder = "FindCompDBSpec.FindCompDBSpecBtn";

}  // namespace

void frmAplComp::WireListEvents() {
  tolva_selection_option1_->OnClick = [this] { OnSelectionOptionClick(1); };
  tolva_selection_option2_->OnClick = [this] { OnSelectionOptionClick(2); };
  tolva_selection_option3_->OnClick = [this] { OnSelectionOptionClick(3); };
  cmd_import_->OnClick = [this] { OnCmdImportClick(); };
  cmd_reference_->OnClick = [this] { OnCmdReferenceClick(); };
  cmd_tolva_properties_->OnClick = [this] { OnCmdTolvaPropertiesClick(); };
  txtb_tolva_file_name_->OnValueChanged = [this](const Variant& v) {
    OnTolvaFileNameValueChanged(v);
  };
  txtb_tolva_file_name_->OnLostFocus = [this] { OnTolvaFileNameLostFocus(); };

  cmd_search_->OnClick = [this] { OnCmdSearchClick(); };
  cmd_delete_->OnClick = [this] { OnCmdDeleteClick(); };
  cmd_insert_->OnClick = [this] { OnCmdInsertClick(); };
  grdb_kelm_->OnCellChanged = [this](const std::string& name) { OnKelmCellChanged(name); };
  grdb_kelm_->OnRowSelected = [this](int32_t row) { OnKelmRowSelected(row); };
  grdb_tolva_->OnCellChanged = [this](const std::string&) { OnTolvaCellChanged(); };
  grdb_tolva_->OnRowSelected = [this](int32_t row) { OnPackageGridRowSelected(row); };
  grdb_calorix_->OnCellChanged = [this](const std::string&) { OnCalorixCellChanged(); };
  grdb_calorix_->OnRowSelected = [this](int32_t row) { OnPackageGridRowSelected(row); };

  cb_prop_method_->OnValueChanged = [this](const Variant&) { OnCbPropMethodValueChanged(); };
  cb_free_water_method_->OnValueChanged = [this](const Variant&) {
    OnCbFreeWaterMethodValueChanged();
  };
  qel_combo_box2_->OnValueChanged = [this](const Variant&) { OnVleMethodValueChanged(); };
  achk_advanced_->OnValueChanged = [this](const Variant& v) { OnAchkAdvancedValueChanged(v); };
  op_model_phase0_->OnClick = [this] { OnModelPhaseClick(0); };
  op_model_phase1_->OnClick = [this] { OnModelPhaseClick(1); };
  qel_prop_pkg1_->OnPackageChanged = [this] { OnPackageChanged(); };
  qel_prop_model1_->OnModelChanged = [this] { OnModelChanged(); };
}

controls::Grid& frmAplComp::CurrentCompGrid() {
  if (comp_grid_ == nullptr) {
    throw Error(ErrorCode::kInvalidState, "the component page of stream " + stream_text_ +
                                              " shows no component grid for its databank choice");
  }
  return *comp_grid_;
}

// --- Search ---

void frmAplComp::OnCmdSearchClick() {
  switch (GetDatabankChoice()) {
    case kKelm:
      RunKelmSearch(Use(grdb_kelm_), comp_symbol_variable_, stream_ != 1);
      FillComponentTypes();
      UpdateTabStatus();
      MarkTabsForRefresh();
      break;
    case kTolva: SearchPackageComponents(); break;
    case kCalorix: {
      host::Ref<host::ThermoObject> thermo = StreamInterface().Thermo();
      if (!thermo || !thermo->IsReady()) return;
      StreamInterface().FillList(HostRef(), Use(grdb_calorix_), comp_symbol_variable_, stream_);
      grdb_calorix_->RefreshColumn("CalorixDBSymbols");
      grdb_calorix_->RefreshColumn("CalorixDBHypID");
      UpdateTabStatus();
      MarkTabsForRefresh();
      break;
    }
    default: break;
  }
}

void frmAplComp::RunKelmSearch(controls::Grid& grid, const std::shared_ptr<host::Variable>& symbols,
                               bool other_stream) {
  (void)symbols;  // the search writes the variables it is given by name
  host::Ref<host::KelmComponentSearch> search =
      pages::InstalledPlatform().CreateKelmComponentSearch();
  host::Ref<host::NameList> names = search->Names();
  names->Add("KelmDBSymbol");
  names->Add("KelmDBComposition");
  names->Add("ComponentType");
  names->Add(Host().ApplicationName());
  search->SetStream(stream_);
  search->Attach(HostRef(), other_stream);
  search->Run();
  if (names->Count() > 0) grid.Refresh();
}

void frmAplComp::SearchPackageComponents() {
  const int16_t source = EffectiveStream();
  const std::string name = PackageFileNameOf(source);
  if (!Host().PropertiesObject(source)) {
    Manager()->SetStream(stream_);
    if (!CreatePackageObject(source, name)) return;
  }
  // From here the finder is the user's dialog: whatever goes wrong in it ends the search
  // without a message, as a cancelled dialog does.
  try {
    auto finder = std::dynamic_pointer_cast<host::ComponentFinder>(
        pages::InstalledPlatform().CreateObject(kComponentFinder));
    if (!finder) return;
    finder->SetPackageObject(Host().PropertiesObject(source));
    finder->SetMode("F");
    if (finder->Show() != 1) return;
    int32_t count = 0;
    std::vector<std::string> components;
    finder->GetComponents(count, components);
    int32_t databank_count = 0;
    std::vector<std::string> databanks;
    finder->GetDatabanks(databank_count, databanks);
    // A count beyond the names that came with it is the finder's failure: the search ends as
    // any failure of the dialog does, before the list changes (the package's databank list is
    // checked by the package itself).
    if (count > static_cast<int32_t>(components.size())) {
      throw Error(ErrorCode::kInvalidArgument, "the component finder counts " +
                                                   std::to_string(count) + " components but gave " +
                                                   std::to_string(components.size()) + " names");
    }
    if (count > 0) AddPackageComponents(count, components);
    if (databank_count > 0) {
      Manager()->PutMyTPDatabanks(Host().PropertiesObject(source), databank_count, databanks);
    }
  } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch)
  }
}

void frmAplComp::AddPackageComponents(int32_t count, const std::vector<std::string>& names) {
  host::Variable& symbols = Held(comp_symbol_variable_, "component symbols");
  const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(names.size()));
  bool added = false;
  for (int32_t i = 0; i < n; ++i) {
    const std::string& name = names[static_cast<size_t>(i)];
    const int32_t filled = symbols.FilledRows(stream_);
    symbols.SetColumn(stream_);
    bool duplicate = false;
    for (int32_t row = 1; row <= filled; ++row) {
      if (symbols.ElementText(row, 0) != name) continue;
      host::MsgBoxRequest notice;
      notice.text = "The component " + name + " has already been specified";
      notice.buttons = host::MsgBoxButtons::kOKCancel;
      notice.icon = host::MsgBoxIcon::kInformation;
      notice.title = "Tolva Properties";
      notice.system_modal = true;
      pages::InstalledPlatform().MsgBox(notice);
      duplicate = true;
    }
    if (duplicate) continue;
    symbols.SetElementValue(filled + 1, 0, Variant(""), Variant(name));
    added = true;
    // Every stream's list keeps the same length: the component goes to the same row.
    const int16_t streams = Host().NumberOfStreams();
    for (int16_t other = 1; other <= streams; ++other) {
      if (other == stream_) continue;
      symbols.SetColumn(other);
      symbols.SetElementValue(symbols.FilledRows(stream_), 0, Variant(""), Variant(name));
    }
    symbols.SetColumn(stream_);
  }
  if (added) {
    const int16_t source = EffectiveStream();
    const std::string file = UpperCaseName(PackageFileNameOf(source));
    Manager()->SetStream(stream_);
    CreatePackageObject(source, file);
    host::Ref<host::HostObject> package = Host().PropertiesObject(source);
    if (!package) return;
    Manager()->PutMyTPCompMultiStream(package, HostRef(), file, stream_);
    CreatePackageObject(source, file);
    Host().ComponentsChanged(stream_);
  }
  if (symbols.FilledRows(stream_) > kPackageRowsRefreshedByColumn) Use(grdb_tolva_).Refresh();
}

// --- Delete and insert ---

void frmAplComp::OnCmdDeleteClick() {
  const int16_t choice = GetDatabankChoice();
  controls::Grid& grid = CurrentCompGrid();
  const int32_t row = grid.ActiveRow();
  grid.SetElementInArray(stream_);
  grid.DeleteRow();
  if (choice == kTolva) {
    // With no row active (the heading was clicked last) the grid deleted nothing: nothing
    // changed, so neither the package nor the host is told of a change, and the other streams
    // keep their compositions.
    if (row >= 1) {
      const int16_t source = EffectiveStream();
      const std::string file = UpperCaseName(PackageFileNameOf(source));
      Manager()->PutMyTPCompMultiStream(Host().PropertiesObject(source), HostRef(), file, stream_);
      Host().ComponentsChanged(stream_);
      // The package's list is shared: the other streams lose the component's composition too,
      // all of them or (when the host fails part of the way) none.
      auto composition = Input(names::kTolvaDBComposition);
      const int16_t streams = Host().NumberOfStreams();
      std::vector<host::RowColumn> others;
      for (int16_t other = 1; other <= streams; ++other) {
        if (other != stream_) others.push_back({composition, other, "TolvaDBComposition"});
      }
      host::DeleteRowWhole(others, row, "Delete Row of stream " + stream_text_);
    }
    Held(comp_symbol_variable_, "component symbols").SetColumn(stream_);
  } else {
    grid.SetFocus();
    FillComponentTypes();
    UpdateTabStatus();
    MarkTabsForRefresh();
  }
  if (choice == kTolva) {
    grdb_tolva_->RefreshColumn("TolvaDBSymbol");
    grdb_tolva_->RefreshColumn("TolvaDBName");
  }
  if (choice == kCalorix) {
    grdb_calorix_->RefreshColumn("CalorixDBSymbols");
    grdb_calorix_->RefreshColumn("CalorixDBHypID");
    StreamInterface().RefreshList(HostRef(), stream_);
    qel_prop_pkg1_->RefreshComponents();
  }
}

void frmAplComp::OnCmdInsertClick() {
  const int16_t choice = GetDatabankChoice();
  Use(cmd_delete_).SetEnabled(false);
  cmd_insert_->SetEnabled(false);
  controls::Grid& grid = CurrentCompGrid();
  grid.SetElementInArray(stream_);
  grid.InsertRow();
  grid.SetFocus();
  MarkTabsForRefresh();
  if (choice == kTolva) {
    Host().ComponentsChanged(stream_);
    Held(comp_symbol_variable_, "component symbols").SetColumn(stream_);
  }
}

// --- Grid events ---

void frmAplComp::OnKelmCellChanged(const std::string& variable_name) {
  if (SameName(variable_name, "KelmDBSymbol")) {
    FillComponentTypes();
    MarkTabsForRefresh();
    UpdateTabStatus();
  } else if (SameName(variable_name, "KelmDBComposition")) {
    UpdateTabStatus();
  } else if (SameName(variable_name, "ComponentType")) {
    MarkTabsForRefresh();
    UpdateTabStatus();
  } else if (SameName(variable_name, "KelmDBSource")) {
    // The parameters depend on the source, but the names in the grids stay.
    tab_refresh_pending_.fill(true);
    UpdateTabStatus();
  }
  ClearStreamProperties();
}

void frmAplComp::OnKelmRowSelected(int32_t row) {
  if (row <= 0) return;
  const int32_t count = Held(comp_symbol_variable_, "component symbols").FilledRows(stream_);
  if (count >= 1) Use(cmd_delete_).SetEnabled(true);
  if (count <= kMaxKelmComponentsForInsert) Use(cmd_insert_).SetEnabled(true);
}

void frmAplComp::OnTolvaCellChanged() {
  ClearStreamProperties();
  UpdateTabStatus();
}

void frmAplComp::OnCalorixCellChanged() {
  ClearStreamProperties();
  UpdateTabStatus();
  Use(qel_prop_pkg1_).RefreshComponents();
}

void frmAplComp::OnPackageGridRowSelected(int32_t row) {
  if (row <= 0) return;
  if (Held(comp_symbol_variable_, "component symbols").FilledRows(stream_) >= 1) {
    Use(cmd_delete_).SetEnabled(true);
  }
}

// --- Default types and refresh marks ---

void frmAplComp::FillComponentTypes() {
  if (!comp_symbol_variable_) return;
  host::Variable& symbols = *comp_symbol_variable_;
  symbols.SetColumn(stream_);
  const int32_t count = symbols.FilledRows(stream_);
  if (count <= 0) return;
  host::Variable& types = Held(comp_type_variable_, "component types");
  // The type variable is shared with every other stream's page: read this stream's column.
  types.SetColumn(stream_);
  for (int32_t row = 1; row <= count; ++row) {
    std::string type;
    if (!symbols.ElementText(row, 0).empty()) {
      if (!types.ElementText(row, 0).empty()) continue;
      type = "0";
    } else {
      types.SetElementString(row, 0, "");
    }
    // A default type is not the user's input.
    const int32_t status = types.ElementStatus(row, 0);
    types.SetElementText(row, 0, type);
    types.SetElementStatus(row, 0, status);
    if (comp_grid_ != nullptr) comp_grid_->RefreshCell(row, "ComponentType");
  }
}

void frmAplComp::MarkTabsForRefresh() {
  tab_refresh_pending_.fill(true);
  FillNameBuffer();
}

}  // namespace platefin::properties
