// The recap of the cases. The page builds the grid's binding from the names held in the input
// variable "RecapVariables", marks the current case, and hands selection and deletion of a
// case to the host's UI services. Its button frame follows the page's size change through
// AnchorControl, which keeps the last size the page handed it.
#include "platefin/pages/results/frmPlaOutRecap.h"

#include <string>
#include <utility>

#include "platefin/pages/common/module_state.h"
#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

constexpr std::string_view kButtonFrame = "frmCmd";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELBinding1",   .kind = k::kBinding,    .tab = 0,                         .visible = false},
  {.name = "Label1",        .kind = k::kLabel,      .tab = 0,                         .left = 120,  .top = 450,  .width = 2085, .height = 225,  .caption = "Current selected case:", .tag = "CurrentSelectedCase"},
  {.name = "lblCaseLetter", .kind = k::kLabel,      .tab = 0,                         .left = 2520, .top = 480,  .width = 375,  .height = 255,  .caption = "A"},
  {.name = "grdRecap",      .kind = k::kResultGrid, .tab = 0,                         .left = 120,  .top = 780,  .width = 6555, .height = 2835, .settings = {{"autonumbering", "True"}, {"captioncolwidth", "3300"}, {"dataorientation", "1"}, {"datawidth", "1000"}, {"adjustprintscale", "False"}, {"datasize", "5"}, {"allowhighlight", "True"}, {"style", "2"}}},
  {.name = "frmCmd",        .kind = k::kFrame,      .tab = 0,                         .left = 2100, .top = 3585, .width = 4515, .height = 495,  .settings = {{"borderstyle", "0"}}},
  {.name = "cmdDelete",     .kind = k::kButton,     .tab = 0, .frame = kButtonFrame,  .left = 0,    .top = 105,  .width = 1365, .height = 350,  .caption = "Delete",       .tag = "Delete",     .enabled = false},
  {.name = "cmdSelect",     .kind = k::kButton,     .tab = 0, .frame = kButtonFrame,  .left = 1500, .top = 105,  .width = 1365, .height = 350,  .caption = "Select Case",  .tag = "SelectCase", .enabled = false},
  {.name = "cmdCustomize",  .kind = k::kButton,     .tab = 0, .frame = kButtonFrame,  .left = 3000, .top = 105,  .width = 1365, .height = 350,  .caption = "Customize...", .tag = "Customize"},
};
// clang-format on

// The tab control has no Tag.
constexpr controls::FormDef kForm = {
    .page = "frmPlaOutRecap",
    .caption = "Form1",
    .width = 6795,
    .height = 4320,
    .tab_name = "tabPlaOutRecap",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 6945,
    .tab_height = 4245,
    .tab_tag = "",
    .tab_count = 1,
    .tabs = {"Recap of Design"},
    .controls = kControls,
};

constexpr FitEntry kFits[] = {FitIn(kControls, "grdRecap")};

constexpr ResultPageSpec kSpec = {.page = {.form = &kForm, .fits = kFits}};

// The recap list's first allocation: a dozen variable names with their commas.
constexpr size_t kRecapListRoom = 256;

// AnchorControl's two flags: the frame keeps its distance to the right and bottom edges.
constexpr int kAnchorFlag = -1;

// A page size in whole twips, halves going to the even number; a size beyond the 32-bit range
// is an overflow.
int32_t WholeTwips(float value) { return Variant(value).ToInt32(); }

}  // namespace

frmPlaOutRecap::frmPlaOutRecap() : ResultPage(kSpec) {}

void frmPlaOutRecap::SetApp(const std::shared_ptr<host::HostApp>& my_app, int32_t h_parent) {
  ResultPage::SetApp(my_app, h_parent);
  last_width_ = OrgWidth();
  last_height_ = OrgHeight();
}

void frmPlaOutRecap::PreparePage() {
  tube_type_ = App().GlobalVariables()->Item("TubeType");
  FillRecap();
}

void frmPlaOutRecap::OnUnload() { tube_type_.reset(); }

void frmPlaOutRecap::WireEvents() {
  controls::ControlTree& tree = Tree();
  parts_ = Parts{
      .grid = &ControlAt<controls::Grid>(tree, PositionIn(kControls, "grdRecap")),
      .case_letter = &ControlAt<controls::Label>(tree, PositionIn(kControls, "lblCaseLetter")),
      .buttons = &ControlAt<controls::Frame>(tree, PositionIn(kControls, kButtonFrame)),
      .select = &ControlAt<controls::Button>(tree, PositionIn(kControls, "cmdSelect")),
      .remove = &ControlAt<controls::Button>(tree, PositionIn(kControls, "cmdDelete")),
      .customize = &ControlAt<controls::Button>(tree, PositionIn(kControls, "cmdCustomize")),
  };
  parts_.grid->OnColumnSelected = [this](int16_t column) { OnGrdRecapColumnSelected(column); };
  parts_.select->OnClick = [this] { OnCmdSelectClick(); };
  parts_.remove->OnClick = [this] { OnCmdDeleteClick(); };
  parts_.customize->OnClick = [this] { OnCmdCustomizeClick(); };
}

host::Ref<host::Variable> frmPlaOutRecap::RecapVariables() {
  auto recap = App().InputVariables()->Item("RecapVariables");
  if (!recap) {
    throw Error(ErrorCode::kNotFound, "the host has no input variable RecapVariables");
  }
  return recap;
}

void frmPlaOutRecap::FillRecap() {
  auto recap = RecapVariables();
  std::string list;
  const int count = recap->FilledCount();
  // Room for a usual list of names at once, so that it does not grow name by name.
  if (count > 0) list.reserve(kRecapListRoom);
  for (int i = 1; i <= count; ++i) {
    if (i > 1) list.push_back(',');
    list.append(recap->ItemText(i));
  }
  const Parts& p = parts();
  p.grid->SetBinding(std::move(list));
  p.grid->SetHighlightedColumn(App().CurrentCase());
  p.case_letter->SetCaption(App().UIServices()->CaseLetter(App().CurrentCase()));
}

void frmPlaOutRecap::AfterFits(float w, float h) {
  const int32_t width = WholeTwips(w);
  const int32_t height = WholeTwips(h);
  App().UIServices()->AnchorControl(*parts().buttons, Variant(kAnchorFlag), Variant(kAnchorFlag),
                                    width, height, last_width_, last_height_);
}

void frmPlaOutRecap::OnGrdRecapColumnSelected(int16_t column) {
  controls::Button& select = *parts().select;
  controls::Button& remove = *parts().remove;
  if (column == App().CurrentCase()) {
    select.SetEnabled(false);
    remove.SetEnabled(false);
    return;
  }
  selected_case_ = column;
  select.SetEnabled(true);
  remove.SetEnabled(true);
}

void frmPlaOutRecap::OnCmdSelectClick() {
  if (!App().UIServices()->SelectCase(selected_case_, app())) return;
  const Parts& p = parts();
  p.select->SetEnabled(false);
  p.remove->SetEnabled(false);
  p.case_letter->SetCaption(App().UIServices()->CaseLetter(selected_case_));
}

void frmPlaOutRecap::OnCmdDeleteClick() {
  const Parts& p = parts();
  p.remove->SetEnabled(false);
  p.select->SetEnabled(false);
  // The grid takes the case by reference; the selected case itself changes only when the user
  // selects a column.
  int16_t column = selected_case_;
  p.grid->DeleteColumn(column);
  auto attributes = App().GlobalVariables()->Item("RecapCaseAttr");
  if (!attributes) {
    throw Error(ErrorCode::kNotFound, "the host has no global variable RecapCaseAttr");
  }
  attributes->SetItemText(selected_case_, "1");
}

void frmPlaOutRecap::OnCmdCustomizeClick() {
  // The dialog goes when this handler ends, whatever its answer or a failure.
  const auto dialog = InstalledPlatform().CreateRecapVariablesDialog();
  if (!dialog) {
    throw Error(ErrorCode::kHostFailure, "the platform could not create the recap dialog");
  }
  dialog->Show(app(), RecapVariables());
  if (dialog->Result() != 1) return;
  FillRecap();
  parts().grid->Refresh();
}

PagePtr MakeFrmPlaOutRecap() { return std::make_shared<frmPlaOutRecap>(); }

}  // namespace platefin::pages
