// The application options of the case. The number of streams is the one count that is not just
// stored: a new value goes through the module's stream-count change, which brings every
// per-stream page into line; the other counts only tell the host they were edited.
#include "platefin/pages/input/frmPlaApplOpt.h"

#include "platefin/pages/common/module_state.h"
#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELComboBox1", .index = 0, .kind = k::kComboBox, .left = 240, .top = 600,  .width = 4500, .height = 375, .settings = {{"variable", "Calc_Mode"},                {"captionvisibility", "2"}, {"captionwidth", "2000"}}},
  {.name = "QELComboBox1", .index = 1, .kind = k::kComboBox, .left = 240, .top = 1080, .width = 4500, .height = 375, .settings = {{"variable", "Exch_Type"},                {"captionvisibility", "2"}, {"captionwidth", "2000"}}},
  {.name = "QELEdit1",     .index = 0, .kind = k::kEdit,     .left = 240, .top = 1680, .width = 4500, .height = 330, .settings = {{"variable", "Exch_NumStreams"},          {"captionvisibility", "2"}, {"captionwidth", "3500"}}},
  {.name = "QELEdit1",     .index = 1, .kind = k::kEdit,     .left = 240, .top = 2160, .width = 4500, .height = 330, .settings = {{"variable", "Exch_NumFinTypes"},         {"captionvisibility", "2"}, {"captionwidth", "3500"}}},
  {.name = "QELEdit1",     .index = 2, .kind = k::kEdit,     .left = 240, .top = 2640, .width = 4500, .height = 330, .settings = {{"variable", "Exch_NumLayerTypes"},       {"captionvisibility", "2"}, {"captionwidth", "3500"}}},
  {.name = "QELEdit1",     .index = 3, .kind = k::kEdit,     .left = 240, .top = 3120, .width = 4500, .height = 330, .settings = {{"variable", "Exch_NumThSiphStreams"},    {"captionvisibility", "2"}, {"captionwidth", "3500"}}},
  {.name = "QELEdit1",     .index = 4, .kind = k::kEdit,     .left = 240, .top = 3600, .width = 4500, .height = 330, .settings = {{"variable", "Exch_NumDistributorTypes"}, {"captionvisibility", "2"}, {"captionwidth", "3500"}}},
  {.name = "QELBinding1",              .kind = k::kBinding,  .visible = false},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaApplOpt",
    .caption = "frmPlaApplOpt",
    .width = 7695,
    .height = 5895,
    .tab_name = "tabPlaApplOpt",
    .tab_left = 0,
    .tab_top = 120,
    .tab_width = 7455,
    .tab_height = 5535,
    .tab_tag = "tabPlaApplOpt",
    .tab_count = 1,
    .tabs = {"Tab 0"},
    .controls = kControls,
};

// The (empty) preparation step runs after the size is recorded; nothing follows a resize.
constexpr PageSpec kSpec = {.form = &kForm, .fits = {}, .prepare_after_embed = true};

constexpr int kStreamCountEdit = 0;
constexpr std::string_view kDiagramPage = "frmPlaDiagram";
// The calculation mode in which the case has no input diagram.
constexpr int kModeWithoutDiagram = 4;
// The whole page, not one of its tabs.
constexpr int32_t kWholePage = -1;

host::Ref<host::Scalar> RequireScalar(host::HostApp& host, const std::string& name) {
  host::Ref<host::Scalar> scalar = host.Scalars()->Item(name);
  if (!scalar) throw Error(ErrorCode::kNotFound, "the host has no scalar \"" + name + "\"");
  return scalar;
}

}  // namespace

frmPlaApplOpt::frmPlaApplOpt() : EmbeddedForm(kSpec) {}

void frmPlaApplOpt::WireEvents() {
  for (int i = 0; i < 2; ++i) {
    Get<controls::BoundField>("QELComboBox1", i).OnValueChanged = [this](const Variant&) {
      OnQELComboBox1ValueChanged();
    };
  }
  for (int i = 0; i < static_cast<int>(edits_.size()); ++i) {
    Get<controls::BoundField>("QELEdit1", i).OnValidate = [this](int index, bool& cancel) {
      OnQELEdit1Validate(index, cancel);
    };
  }
}

void frmPlaApplOpt::OnLoad() {
  for (int i = 0; i < static_cast<int>(edits_.size()); ++i) {
    edits_[static_cast<size_t>(i)] = &Get<controls::BoundField>("QELEdit1", i);
  }
}

controls::BoundField& frmPlaApplOpt::Edit(int index) const {
  if (index < 0 || index >= static_cast<int>(edits_.size()) ||
      edits_[static_cast<size_t>(index)] == nullptr) {
    throw Error(ErrorCode::kInvalidArgument,
                "frmPlaApplOpt has no edit QELEdit1(" + std::to_string(index) + ")");
  }
  return *edits_[static_cast<size_t>(index)];
}

void frmPlaApplOpt::OnQELComboBox1ValueChanged() {
  host::HostApp& host = App();
  // 1.
  host.SetPageStatus(std::string(kDiagramPage), "", kWholePage, -1);
  // 2.
  if (RequireScalar(host, "Calc_Mode")->Value("").NumericEquals(kModeWithoutDiagram)) {
    host.SetPageStatus(std::string(kDiagramPage), "", kWholePage, 0);
  }
}

// Cancel is never set: the focus always leaves the edit.
void frmPlaApplOpt::OnQELEdit1Validate(int index, bool& cancel) {
  (void)cancel;
  controls::BoundField& edit = Edit(index);
  // 1.
  if (index != kStreamCountEdit) {
    NotifyCountChange(edit.Variable());
    return;
  }
  // 2-3. Anything but a whole number from 1 to 20 is ignored, text and 16-bit overflows
  // included: the host keeps its number of streams.
  const std::optional<int16_t> n = StreamCountOf(edit.Value());
  if (!n) return;
  // 4. A change to this count that stopped part-way runs again.
  const int16_t current = App().NumberOfStreams();
  if (*n == current && !StreamCountChangeUnfinished(app(), *n)) return;
  // 5.
  if (*n < current && !UserConfirmsFewerStreams()) {
    RestoreStreamCount(edit.Variable(), current);
    return;
  }
  // 6.
  ApplyNumberOfStreams(app(), *n);
  // 7.
  NotifyCountChange(edit.Variable());
}

void frmPlaApplOpt::NotifyCountChange(const std::string& count_name) {
  Variant result;
  App().UIServices()->NotifyCountChange(app(), count_name, 0, result);
}

bool frmPlaApplOpt::UserConfirmsFewerStreams() {
  host::HostApp& host = App();
  // The services first, then the arguments in their order, as the host sees them asked.
  const host::Ref<host::UiServices> ui = host.UIServices();
  const std::string application = host.ApplicationName();
  const Variant context = host.MessageContext();
  host::MsgBoxRequest request;
  request.text = ui->GetMessageText(application, "ReduceNumberOfStreams", context);
  request.buttons = host::MsgBoxButtons::kOKCancel;
  return InstalledPlatform().MsgBox(request) == host::MsgBoxResult::kOK;
}

void frmPlaApplOpt::RestoreStreamCount(const std::string& count_name, int16_t current) {
  RequireScalar(App(), count_name)->SetValue("", current);
}

void frmPlaApplOpt::CloseForm() {
  CheckOpen();
  // A page that is not attached has nothing to apply; the standard steps report it.
  // A count whose change failed at an earlier close is not tried again here: a change that
  // stopped part-way is retried each time, so a host failing it for good would otherwise keep
  // the page from ever closing. The next check or entry of the count still finishes it.
  if (IsAttached() && !count_failed_at_close_) {
    bool cancel = false;
    try {
      OnQELEdit1Validate(kStreamCountEdit, cancel);
    } catch (...) {
      count_failed_at_close_ = true;
      throw;
    }
  }
  StandardClose();
}

// The host reference is borrowed for the call only when the page had none, so the module's
// own instance, which is never attached, keeps no host alive.
void frmPlaApplOpt::CCCheck(const std::shared_ptr<host::HostApp>& p_app) {
  CheckOpen();
  const bool had_host = app() != nullptr;
  set_app(p_app);
  if (!had_host) set_app(nullptr);
}

PagePtr MakeFrmPlaApplOpt() { return std::make_shared<frmPlaApplOpt>(); }

}  // namespace platefin::pages
