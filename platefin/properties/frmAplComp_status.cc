// What the navigator shows for the page's tabs, and the three grids of parameters between the
// stream's components. The completeness rules themselves belong to the stream property
// interface; the page decides when they run and covers tab 1 and the tabs whose parameters
// the stream's method does not need.
#include <algorithm>
#include <exception>

#include "platefin/host/errors.h"
#include "platefin/properties/frmAplComp.h"
#include "platefin/properties/input_names.h"

namespace platefin::properties {
namespace {

constexpr int16_t kTolva = 2;
constexpr int16_t kCalorix = 3;

constexpr int32_t kMethodTab = 1;
constexpr int32_t kInteractionTab = 2;
constexpr int32_t kNrtlTab = 3;
constexpr int32_t kUniquacTab = 4;

// VLE methods from 5 on take interaction parameters; 8 also NRTL, 5 also UNIQUAC parameters.
constexpr int16_t kFirstParameterMethod = 5;
constexpr int16_t kNrtlMethod = 8;
constexpr int16_t kUniquacMethod = 5;

// At most this many components take part in the parameter grids.
constexpr int32_t kMaxInteractionComponents = 10;

// The grids follow the page's last size; the UNIQUAC grid by its own rule.
constexpr int32_t kUniquacFitMode = 2;

}  // namespace

void frmAplComp::SendTabStatus(int32_t tab, bool complete) {
  Nav().SetTabStatus(page_name_, tab_name_, tab, complete);
}

// The variables the stream property interface holds are the host's own objects, shared with
// every other page of the host: their column may have been moved to another stream since they
// were taken, so the stream's column is selected again before they are read.
void frmAplComp::SelectHeldColumns() {
  CUIPropInterface& stream_interface = StreamInterface();
  if (const auto& symbols = stream_interface.symbol_variable()) symbols->SetColumn(stream_);
  if (const auto& types = stream_interface.component_type_variable()) types->SetColumn(stream_);
}

void frmAplComp::InitialiseOnce() {
  if (page_initialised_) return;
  page_initialised_ = true;
  name_buffer_ = Input(names::kStrBuff);
  name_buffer_->Clear(-1);
  ApplyDatabankChoice(GetDatabankChoice());
  SyncPropertyMethodNames();
}

void frmAplComp::UpdateTabStatus() {
  InitialiseOnce();
  const std::shared_ptr<host::HostApp>& host = HostRef();
  CUIPropInterface& stream_interface = StreamInterface();
  if (host->GetPageStatus(page_name_, tab_name_, kMethodTab)) {
    stream_interface.CheckComponents(host, stream_, page_name_, tab_name_);
    UpdateMethodTabStatus();
  } else {
    SendTabStatus(kMethodTab, true);
  }
  if (host->GetPageStatus(page_name_, tab_name_, kInteractionTab)) {
    const int16_t method = VleMethodOf(stream_);
    if (method >= kFirstParameterMethod && !comp_symbol_variable_) {
      // The databank choice never reached the page (a Calorix package the host does not offer,
      // or refused to prepare): the page holds no component list, so there are no pairs to
      // ask parameters for. The stream stays checkable, and another source can be chosen.
      interaction_count_ = 0;
      SendTabStatus(kNrtlTab, true);
      SendTabStatus(kUniquacTab, true);
      return;
    }
    if (method >= kFirstParameterMethod) {
      interaction_count_ = static_cast<int16_t>(
          std::min(Held(comp_symbol_variable_, "component symbols").FilledRows(stream_),
                   kMaxInteractionComponents));
      SelectHeldColumns();
      stream_interface.CheckInteraction(host, stream_, page_name_, tab_name_);
      SendTabStatus(kNrtlTab, true);
      SendTabStatus(kUniquacTab, true);
      if (method == kNrtlMethod) stream_interface.CheckNRTL(host, stream_, page_name_, tab_name_);
      if (method == kUniquacMethod) {
        stream_interface.CheckUniquac(host, stream_, page_name_, tab_name_);
      }
      return;
    }
  } else if (!navigator_) {
    return;
  }
  // Tabs whose parameters the method does not need count as complete.
  SendTabStatus(kInteractionTab, true);
  SendTabStatus(kNrtlTab, true);
  SendTabStatus(kUniquacTab, true);
}

bool frmAplComp::MethodTabComplete() {
  controls::PropertyControl& package = Use(qel_prop_pkg1_);
  if (!package.PackageSelection().empty() && !package.ModelSelection().empty()) return true;
  const host::Ref<host::ThermoObject>& thermo = StreamInterface().Thermo();
  if (!thermo) {
    throw Error(ErrorCode::kInvalidState,
                "stream " + stream_text_ + " has no thermodynamics object");
  }
  return !thermo->PackageName().empty();
}

void frmAplComp::UpdateMethodTabStatus() {
  last_databank_choice_ = GetDatabankChoice();
  if (last_databank_choice_ != kTolva) SendTabStatus(kMethodTab, true);
  if (last_databank_choice_ != kCalorix) return;
  // Whatever keeps the package's state from being read leaves the tab incomplete.
  try {
    SendTabStatus(kMethodTab, MethodTabComplete());
  } catch (const std::exception&) {
    SendTabStatus(kMethodTab, false);
  }
}

void frmAplComp::FillNameBuffer() {
  host::Variable& names = Held(name_buffer_, "name buffer");
  host::Variable& symbols = Held(comp_symbol_variable_, "component symbols");
  names.Clear(-1);
  const int32_t count = symbols.FilledRows(stream_);
  interaction_count_ = static_cast<int16_t>(std::min(count, kMaxInteractionComponents));
  symbols.SetColumn(stream_);
  for (int32_t i = 1; i <= count && i <= kMaxInteractionComponents; ++i) {
    names.PutItem(symbols.ElementText(i, 0), i);
  }
  names.SetActive(false);
}

void frmAplComp::SetUpParameterGrids(bool refresh) {
  FillNameBuffer();
  const int16_t method = VleMethodOf(stream_);
  if (method < kFirstParameterMethod) return;
  SetUpInteractionGrid(refresh);
  if (method == kNrtlMethod) SetUpNrtlGrid(refresh);
  if (method == kUniquacMethod) SetUpUniquacGrid(refresh);
}

void frmAplComp::SetUpInteractionGrid(bool refresh) {
  controls::Grid& grid = Use(grdb_interaction_);
  SelectHeldColumns();
  StreamInterface().SetInteraction(HostRef(), name_buffer_, grid, stream_, refresh ? 1 : 0);
  grid.FitToPage(last_page_width_, last_page_height_);
}

void frmAplComp::SetUpNrtlGrid(bool refresh) {
  controls::Grid& grid = Use(grdb_nrtl_);
  SelectHeldColumns();
  StreamInterface().SetNRTL(HostRef(), name_buffer_, grid, stream_, refresh ? 1 : 0);
  grid.FitToPage(last_page_width_, last_page_height_);
}

void frmAplComp::SetUpUniquacGrid(bool refresh) {
  controls::Grid& grid = Use(grdb_uniquac_);
  SelectHeldColumns();
  StreamInterface().SetUniquac(HostRef(), name_buffer_, grid, stream_, refresh ? 1 : 0);
  grid.FitToPage(last_page_width_, last_page_height_, kUniquacFitMode);
}

void frmAplComp::OnParameterGridCellChanged(int32_t tab) {
  const std::shared_ptr<host::HostApp>& host = HostRef();
  CUIPropInterface& stream_interface = StreamInterface();
  SelectHeldColumns();
  switch (tab) {
    case kInteractionTab:
      stream_interface.CheckInteraction(host, stream_, page_name_, tab_name_);
      break;
    case kNrtlTab: stream_interface.CheckNRTL(host, stream_, page_name_, tab_name_); break;
    default: stream_interface.CheckUniquac(host, stream_, page_name_, tab_name_); break;
  }
}

}  // namespace platefin::properties
