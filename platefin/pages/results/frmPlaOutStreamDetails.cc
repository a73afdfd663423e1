// Point results, detail plot and layer results of one stream. The three stream lists are
// independent; NextSet moves only the point grid's list.
#include "platefin/pages/results/frmPlaOutStreamDetails.h"

#include <string>
#include <utility>

#include "platefin/controls/plots.h"
#include "platefin/pages/common/set_list.h"
#include "platefin/pages/page_factories.h"
#include "platefin/pages/results/saved_point_tables.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// Controls placed in the frame give this text as their .frame, so it must equal the .name of the
// frame's own entry in kControls. Renaming the frame means changing both.
constexpr std::string_view kStreamFrame = "fraStreamDetails";
// The same link for the frame on the third tab page. The plot page between them has no frame; its
// list and plot sit directly on the tab.
constexpr std::string_view kLayerFrame = "fraLayerDetails";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELBinding1",       .kind = k::kBinding,          .tab = 0, .visible = false},
  {.name = "fraStreamDetails",  .kind = k::kFrame,            .tab = 0,                        .left = 0,   .top = 360, .width = 21000, .height = 13000, .settings = {{"borderstyle", "0"}}},
  {.name = "Combo1",            .kind = k::kCombo,            .tab = 0, .frame = kStreamFrame, .left = 120, .top = 120, .width = 1200,  .height = 315,   .caption = "Combo1"},
  {.name = "Label1",            .kind = k::kLabel,            .tab = 0, .frame = kStreamFrame, .left = 120, .top = 120, .width = 1335,  .height = 255,   .caption = "Label1"},
  {.name = "grdbStreamDetails", .kind = k::kResultGrid,       .tab = 0, .frame = kStreamFrame, .left = 120, .top = 480, .width = 20000, .height = 12000, .settings = {{"binding", "StreamPoint_PointNumber,StreamPoint_CrossflowPass,StreamPoint_DistanceFromA,StreamPoint_Temperature,StreamPoint_WallTemperature,StreamPoint_HeatLoad,StreamPoint_Pressure,StreamPoint_PressureChange,StreamPoint_Quality,StreamPoint_HeatFlux,StreamPoint_HeatTransferCoefficientEffective,StreamPoint_HeatTransferCoefficient,StreamPoint_FinEfficiency,StreamPoint_Conductance,StreamPoint_FrictionPressureGadient,StreamPoint_GravityPressureGadient,StreamPoint_VoidFraction,StreamPoint_ReynoldsLiquid,StreamPoint_ReynoldsVapor"}, {"captionrowheight", "750"}, {"datawidth", "700,"}, {"adjustprintscale", "False"}, {"adjustheight", "False"}, {"datasize", "5"}, {"allowdatahiding", "True"}}},
  {.name = "Combo2",            .kind = k::kCombo,            .tab = 1,                        .left = 120, .top = 480, .width = 1200,  .height = 315,   .caption = "Combo2"},
  {.name = "PlateFinCalcPlot1", .kind = k::kPlateFinCalcPlot, .tab = 1,                        .left = 120, .top = 960, .width = 9075,  .height = 5340,  .settings = {{"plotxvariables", "StreamPoint_DistanceFromA,StreamPoint_HeatLoad"}, {"plotyvariables", "StreamPoint_Temperature,StreamPoint_WallTemperature,StreamPoint_HeatLoad,StreamPoint_Pressure,StreamPoint_PressureChange,StreamPoint_Quality,StreamPoint_HeatFlux,StreamPoint_HeatTransferCoefficientEffective,StreamPoint_HeatTransferCoefficient,StreamPoint_FinEfficiency,StreamPoint_Conductance,StreamPoint_FrictionPressureGadient,StreamPoint_GravityPressureGadient"}}},
  {.name = "fraLayerDetails",   .kind = k::kFrame,            .tab = 2,                        .left = 0,   .top = 360, .width = 21000, .height = 13000, .settings = {{"borderstyle", "0"}}},
  {.name = "Combo3",            .kind = k::kCombo,            .tab = 2, .frame = kLayerFrame,  .left = 120, .top = 120, .width = 1200,  .height = 315,   .caption = "Combo3"},
  {.name = "Label3",            .kind = k::kLabel,            .tab = 2, .frame = kLayerFrame,  .left = 120, .top = 120, .width = 1695,  .height = 315,   .caption = "Label3"},
  {.name = "grdbLayerDetails",  .kind = k::kResultGrid,       .tab = 2, .frame = kLayerFrame,  .left = 120, .top = 480, .width = 20000, .height = 12000, .settings = {{"captionrowheight", "750"}, {"datawidth", "700,500"}, {"adjustprintscale", "False"}, {"adjustheight", "False"}, {"datasize", "5"}}},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaOutStreamDetails",
    .caption = "Form1",
    .width = 10770,
    .height = 7110,
    .tab_name = "tabPlaOutStreamDetails",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 9500,
    .tab_height = 6500,
    .tab_tag = "tabPlaOutStreamDetails",
    .tab_count = 3,
    .tabs = {"Tab 0", "Tab 1", "Tab 2"},
    .controls = kControls,
};

// The plot names its own rule, while both grids take the default rule of FitIn. The grids are
// designed at 20000 by 12000 inside a tab control of 9500 by 6500, so their designed size is far
// larger than the visible area.
constexpr FitEntry kFits[] = {
    FitIn(kControls, "grdbStreamDetails"),
    FitIn(kControls, "PlateFinCalcPlot1", FitRule::kPlot),
    FitIn(kControls, "grdbLayerDetails"),
};

// Each pair joins a stream list to the label designed at the same left and top, 120 and 120.
// Combo2 has no label and therefore no pair.
constexpr CaptionCopy kCaptionCopies[] = {
    CaptionCopyIn(kControls, "Combo1", "Label1"),
    CaptionCopyIn(kControls, "Combo3", "Label3"),
};

constexpr ResultPageSpec kSpec = {
    .page = {.form = &kForm, .fits = kFits},
    .next_set_list = "Combo1",
    .caption_copies = kCaptionCopies,
};

}  // namespace

frmPlaOutStreamDetails::frmPlaOutStreamDetails() : ResultPage(kSpec) {}

// Fills parts_ and connects the lists. It has to run before PreparePage, which dereferences these
// pointers through parts(). Controls are found by their position in kControls, so the tree must
// hold them in the order of that table, and each type named here must suit the kind of its entry.
void frmPlaOutStreamDetails::WireEvents() {
  // Taken from Tree() and not from parts(), since parts_ has nothing in it until the assignment
  // below.
  controls::ControlTree& tree = Tree();
  parts_ = Parts{
      .point_list = &ControlAt<controls::ComboList>(tree, PositionIn(kControls, "Combo1")),
      .plot_list = &ControlAt<controls::ComboList>(tree, PositionIn(kControls, "Combo2")),
      .layer_list = &ControlAt<controls::ComboList>(tree, PositionIn(kControls, "Combo3")),
      .point_grid = &ControlAt<controls::Grid>(tree, PositionIn(kControls, "grdbStreamDetails")),
      .point_caption = &ControlAt<controls::Label>(tree, PositionIn(kControls, "Label1")),
      .plot = &ControlAt<controls::Plot>(tree, PositionIn(kControls, "PlateFinCalcPlot1")),
      .layer_grid = &ControlAt<controls::Grid>(tree, PositionIn(kControls, "grdbLayerDetails")),
      .layer_caption = &ControlAt<controls::Label>(tree, PositionIn(kControls, "Label3")),
  };
  // The handlers capture the bare page pointer, so they may be called only while the page exists.
  // They are set before the lists are filled, which lets the first selection in FillStreamLists
  // reach them.
  parts_.point_list->OnClick = [this] { OnCombo1Click(); };
  parts_.plot_list->OnClick = [this] { OnCombo2Click(); };
  parts_.layer_list->OnClick = [this] { OnCombo3Click(); };
}

// The order matters: BindLayerDetails reads its stream from the layer list, which has a selection
// only after FillStreamLists. In the other order it would find no stream, or one left from an
// earlier filling.
void frmPlaOutStreamDetails::PreparePage() {
  FillStreamLists();
  BindLayerDetails();
}

// Gives the three lists the same entries in the same order, then selects the first stream in each.
// Stream k ends up at index k - 1, which is why the handlers and BindLayerDetails add 1 to
// ListIndex().
void frmPlaOutStreamDetails::FillStreamLists() {
  // The plot takes its stream number while the lists fill but draws only on later choices.
  struct LoadingScope {
    // A reference to the page's loading_, so the destructor resets the real flag on each way out:
    // the normal end, the early return without streams, or an exception. A flag left set would
    // keep OnCombo2Click from ever redrawing the plot.
    bool& flag;
    explicit LoadingScope(bool& f) : flag(f) { flag = true; }
    ~LoadingScope() { flag = false; }
    // A copy would clear the flag when it was destroyed, while the original scope was still open.
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;
  } loading(loading_);

  const Parts& p = parts();
  controls::ComboList* const lists[] = {p.point_list, p.plot_list, p.layer_list};
  // Emptying first keeps a second preparation from appending the streams again after the old ones.
  for (controls::ComboList* list : lists) list->Clear();
  const int streams = SetEntryCount(App(), kStreams);
  // Stream numbers run from 1 and list indexes from 0, so stream 3 lands at index 2. Inside the
  // loop k is this counter and hides the namespace alias k.
  for (int k = 1; k <= streams; ++k) {
    // One text per stream: the first two lists take copies, the last takes the text itself.
    std::string entry = SetEntryText(kStreams, k);
    p.point_list->AddItem(entry);
    p.plot_list->AddItem(entry);
    // This must remain the last use of entry, whose text is unspecified once it has been moved
    // from.
    p.layer_list->AddItem(std::move(entry));
  }
  // Without streams there is no entry to select; the lists stay empty.
  if (streams < 1) return;
  // Selection waits until all three lists are complete, so a handler that runs from it finds each
  // list filled. Index 0 stands for stream 1.
  for (controls::ComboList* list : lists) list->SetListIndex(0);
}

// The layer grid has no "binding" setting in kControls, unlike the point grid; its binding is made
// here for the stream now selected in Combo3. It is called by the preparation and again after each
// valid choice in that list.
void frmPlaOutStreamDetails::BindLayerDetails() {
  const Parts& p = parts();
  const int s = p.layer_list->ListIndex() + 1;
  // No stream chosen (a case without streams): the layer grid stays unbound.
  if (s < 1) return;
  // The stream number is narrowed to 16 bits for the call, so it has to stay within 32767. The
  // test above has already kept out 0 and negative numbers.
  BindLetterColumn(app(), kLayerDetailLetters, *p.layer_grid, static_cast<int16_t>(s));
}

// Passes the point grid and its label on to FollowSetSelection and ignores the stream number it
// returns, because nothing else on this tab depends on it.
void frmPlaOutStreamDetails::OnCombo1Click() {
  const Parts& p = parts();
  FollowSetSelection(*p.point_list, {.grid = p.point_grid, .caption = p.point_caption}, app());
}

// The plot is not a grid, so this handler turns the index into a stream number itself instead of
// using FollowSetSelection.
void frmPlaOutStreamDetails::OnCombo2Click() {
  const Parts& p = parts();
  const int n = p.plot_list->ListIndex() + 1;
  if (n < 1) return;
  // The plot takes the number as text: index 2 becomes "3". It is set even during loading, so the
  // plot already knows its stream when a later choice draws it.
  p.plot->SetStreamNumber(std::to_string(n));
  if (!loading_) p.plot->Redraw();
}

void frmPlaOutStreamDetails::OnCombo3Click() {
  const Parts& p = parts();
  // The returned number is the chosen stream counted from 1; a value below 1 means there is no
  // selection and nothing to bind.
  const int n =
      FollowSetSelection(*p.layer_list, {.grid = p.layer_grid, .caption = p.layer_caption}, app());
  if (n < 1) return;
  // The letter column is bound for one particular stream, so a new choice needs a new binding.
  // BindLayerDetails reads the list again and takes no argument.
  BindLayerDetails();
}

PagePtr MakeFrmPlaOutStreamDetails() { return std::make_shared<frmPlaOutStreamDetails>(); }

}  // namespace platefin::pages
