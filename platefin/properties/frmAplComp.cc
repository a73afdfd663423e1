// The component page of a stream: its layout, the attach and close, the binding of its
// per-stream controls (elements on most hosts, side scalars on Rulo and Fenn) and what a tab
// click sets up. The databank choice, the tab status and the check live beside this file.
#include "platefin/properties/frmAplComp.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <iterator>
#include <typeinfo>
#include <vector>

#include "platefin/host/errors.h"
#include "platefin/pages/common/module_state.h"
#include "platefin/pages/page_factories.h"
#include "platefin/properties/input_names.h"

namespace platefin::properties {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// The layout rows below name their parent frame through these constants, so each text must equal
// the name of a frame row in kControls. Frames can nest: TolvaSelection has fraTolvaPropsFile as
// its own parent, and the three option buttons sit in TolvaSelection.
constexpr std::string_view kSearchFrame = "fraSearch";
constexpr std::string_view kFrame1 = "Frame1";
constexpr std::string_view kFrame2 = "Frame2";
constexpr std::string_view kFrame3 = "Frame3";
constexpr std::string_view kFileFrame = "fraTolvaPropsFile";
constexpr std::string_view kSelectionFrame = "TolvaSelection";

// The filter is a list of pairs, label then pattern, with a bar between the parts. It holds two
// pairs, one for *.TLPDF and one for *.TLRPDF; a label without its pattern would shift the pairs
// that follow.
constexpr std::string_view kStoredFilter =
    "Tolva Plus Files (*.TLPDF) | *.TLPDF|Tolva Properties Files (*.TLRPDF) | *.TLRPDF";

// The three component grids, the three method frames and the two Calorix controls lie on top of
// each other; the databank choice decides which one shows.
// clang-format off
constexpr ControlDef kControls[] = {
  // Tab 0: Composition.
  {.name = "cmbDBToBeUsed",         .kind = k::kComboBox,   .tab = 0,                             .left = 240,  .top = 495,  .width = 6525, .height = 315,  .settings = {{"variable", "DBToBeUsed"}, {"captionwidth", "3000"}, {"captionvisibility", "2"}}},
  {.name = "cbobCompSpc",           .kind = k::kComboBox,   .tab = 0,                             .left = 240,  .top = 840,  .width = 6525, .height = 315,  .settings = {{"variable", "CompositionSpecification"}, {"captionwidth", "3500"}, {"captionvisibility", "2"}}},
  {.name = "grdbKelmCompSymb",      .kind = k::kSpread,     .tab = 0,                             .left = 120,  .top = 1335, .width = 8130, .height = 3000, .tag = "@UnfixedSize", .settings = {{"binding", "KelmDBSymbol,KelmDBComposition,ComponentType"}, {"datawidth", "3200,1200,1800"}, {"autonumbering", "True"}, {"captionrowheight", "350"}}},
  {.name = "grdbTolvaCompSymb",     .kind = k::kSpread,     .tab = 0,                             .left = 120,  .top = 1335, .width = 8610, .height = 3000, .tag = "@UnfixedSize", .settings = {{"binding", "TolvaDBName,TolvaDBComposition,TolvaDBSymbol"}, {"datawidth", "3900,1300,1700"}, {"autonumbering", "True"}, {"captionrowheight", "350"}}},
  {.name = "grdbCalorixCompSymb",   .kind = k::kSpread,     .tab = 0,                             .left = 120,  .top = 1335, .width = 8130, .height = 3000, .tag = "@UnfixedSize", .settings = {{"binding", "CalorixDBSymbols,CalorixDBComposition,CalorixDBHypID"}, {"datawidth", "3200,1200,1600"}, {"autonumbering", "True"}, {"captionrowheight", "350"}}},
  {.name = "QELPQFlowRate",         .kind = k::kPQEdit,     .tab = 0,                             .left = 180,  .top = 1800, .width = 6585, .height = 345,  .visible = false, .settings = {{"variable", "FlowRateRef"}, {"captionwidth", "4500"}, {"captionvisibility", "2"}}},
  {.name = "fraSearch",             .kind = k::kFrame,      .tab = 0,                             .left = 240,  .top = 4750, .width = 6735, .height = 405,  .settings = {{"borderstyle", "0"}}},
  {.name = "cmdSearch",             .kind = k::kButton,     .tab = 0, .frame = kSearchFrame,      .left = 0,    .top = 0,    .width = 1815, .height = 345,  .caption = "Search Databank...", .tag = "SearchDatabank"},
  {.name = "cmdDelete",             .kind = k::kButton,     .tab = 0, .frame = kSearchFrame,      .left = 3240, .top = 0,    .width = 1215, .height = 345,  .caption = "Delete Row", .tag = "DeleteRow", .enabled = false},
  {.name = "cmdInsert",             .kind = k::kButton,     .tab = 0, .frame = kSearchFrame,      .left = 4680, .top = 0,    .width = 1215, .height = 345,  .caption = "Insert Row", .tag = "InsertRow", .visible = false, .enabled = false},
  {.name = "comdlgPFD",             .kind = k::kFileDialog, .tab = 0,                             .visible = false, .settings = {{"defaultext", "TLPDF"}, {"filter", kStoredFilter}}},
  {.name = "QELBinding1",           .kind = k::kBinding,    .tab = 0,                             .visible = false, .settings = {{"application", "8"}}},
  // Tab 1: Property Method.
  {.name = "Frame1",                .kind = k::kFrame,      .tab = 1,                             .left = 240,  .top = 620,  .width = 6735, .height = 1455, .caption = "Kelm Databank", .settings = {{"fontbold", "True"}}},
  {.name = "QELComboBox2",          .kind = k::kComboBox,   .tab = 1, .frame = kFrame1,           .left = 360,  .top = 360,  .width = 5565, .height = 315,  .settings = {{"variable", "VLECalculationMethod"}, {"captionwidth", "3000"}, {"captionvisibility", "2"}}},
  {.name = "QELComboBox1",          .kind = k::kComboBox,   .tab = 1, .frame = kFrame1,           .left = 360,  .top = 840,  .width = 5565, .height = 315,  .settings = {{"captionwidth", "3000"}, {"captionvisibility", "2"}}},
  {.name = "Frame2",                .kind = k::kFrame,      .tab = 1,                             .left = 240,  .top = 620,  .width = 6735, .height = 3615, .caption = "Tolva Properties Databank", .settings = {{"fontbold", "True"}}},
  {.name = "cbPropMethod",          .kind = k::kComboBox,   .tab = 1, .frame = kFrame2,           .left = 360,  .top = 480,  .width = 5595, .height = 330,  .tag = "PropMethodCS", .settings = {{"variable", "TolvaPropertyMethod"}, {"captionwidth", "3600"}, {"captionvisibility", "2"}}},
  {.name = "cbFreeWaterMethod",     .kind = k::kComboBox,   .tab = 1, .frame = kFrame2,           .left = 360,  .top = 840,  .width = 5595, .height = 330,  .tag = "FreeWaterMethodCS", .settings = {{"variable", "FreeWaterMethod"}, {"captionwidth", "3600"}, {"captionvisibility", "2"}}},
  {.name = "cbSolubility",          .kind = k::kComboBox,   .tab = 1, .frame = kFrame2,           .left = 360,  .top = 1200, .width = 5595, .height = 330,  .tag = "SolubilityHS", .settings = {{"variable", "Solubility"}, {"captionwidth", "3600"}, {"captionvisibility", "2"}}},
  {.name = "cbFlashOption",         .kind = k::kComboBox,   .tab = 1, .frame = kFrame2,           .left = 360,  .top = 1560, .width = 5595, .height = 330,  .tag = "FlashOption", .settings = {{"variable", "FlashOption"}, {"captionwidth", "3600"}, {"captionvisibility", "2"}}},
  {.name = "Frame3",                .kind = k::kFrame,      .tab = 1,                             .left = 240,  .top = 620,  .width = 7575, .height = 5775, .settings = {{"borderstyle", "0"}}},
  {.name = "QELPropPkg1",           .kind = k::kPropPkg,    .tab = 1, .frame = kFrame3,           .left = 0,    .top = 0,    .width = 6375, .height = 4335, .visible = false},
  {.name = "QELPropModel1",         .kind = k::kPropModel,  .tab = 1, .frame = kFrame3,           .left = 0,    .top = 0,    .width = 6375, .height = 4335, .visible = false},
  {.name = "achkAdvanced",          .kind = k::kCheckBox,   .tab = 1, .frame = kFrame3,           .left = 120,  .top = 4440, .width = 6255, .height = 495,  .settings = {{"variable", "CalorixAdvanced"}}},
  {.name = "chkAdvanced",           .kind = k::kCheck,      .tab = 1,                             .left = 120,  .top = 4440, .width = 5175, .height = 495,  .caption = "Advanced (Check this box to specify individual phase models)", .visible = false},
  {.name = "opModelPhase", .index = 1, .kind = k::kOption, .tab = 1,                             .left = 120,  .top = 4920, .width = 2055, .height = 495,  .caption = "Vapour Phase Model", .visible = false, .settings = {{"value", "True"}}},
  {.name = "opModelPhase", .index = 0, .kind = k::kOption, .tab = 1,                             .left = 2280, .top = 4920, .width = 2055, .height = 495,  .caption = "Liquid Phase Model", .visible = false},
  // Tab 2: Interaction.
  {.name = "grdbInteraction",       .kind = k::kSpread,     .tab = 2,                             .left = 210,  .top = 800,  .width = 5955, .height = 3975, .settings = {{"binding", "EqInter01"}}},
  {.name = "QELPropIP1",            .kind = k::kPropIP,     .tab = 2,                             .left = 210,  .top = 620,  .width = 8415, .height = 4335, .visible = false},
  // Tab 3: NRTL.
  {.name = "grdbNRTL",              .kind = k::kSpread,     .tab = 3,                             .left = 240,  .top = 1010, .width = 5910, .height = 3975, .settings = {{"binding", "EqNRTL01"}}},
  {.name = "lbpAlphaPar",           .kind = k::kLabel,      .tab = 3,                             .left = 240,  .top = 620,  .width = 3615, .height = 255,  .caption = "Alpha Parameters", .tag = "AlphaParameters", .settings = {{"fontbold", "True"}}},
  // Tab 4: UNIQUAC.
  {.name = "grdbUniquac",           .kind = k::kSpread,     .tab = 4,                             .left = 210,  .top = 740,  .width = 5910, .height = 4215, .settings = {{"binding", "EqSurPar,EqVolPar"}}},
  // Tab 5: Advanced Options (package-file selection).
  {.name = "fraTolvaPropsFile",     .kind = k::kFrame,      .tab = 5,                             .left = 120,  .top = 360,  .width = 9015, .height = 5655},
  {.name = "TolvaSelection",        .kind = k::kFrame,      .tab = 5, .frame = kFileFrame,        .left = 120,  .top = 240,  .width = 8775, .height = 4575, .caption = "Tolva Properties Component Selection Options", .tag = "TolvaSelection"},
  {.name = "TolvaSelectionOption1", .kind = k::kOption,     .tab = 5, .frame = kSelectionFrame,   .left = 120,  .top = 480,  .width = 6750, .height = 735,  .caption = "Option1", .tag = "TolvaSelectionOption1", .settings = {{"value", "True"}}},
  {.name = "TolvaSelectionOption2", .kind = k::kOption,     .tab = 5, .frame = kSelectionFrame,   .left = 120,  .top = 1440, .width = 6750, .height = 735,  .caption = "Option2", .tag = "TolvaSelectionOption2"},
  {.name = "TolvaSelectionOption3", .kind = k::kOption,     .tab = 5, .frame = kSelectionFrame,   .left = 120,  .top = 2760, .width = 6750, .height = 735,  .caption = "Option3", .tag = "TolvaSelectionOption3"},
  {.name = "cmdImport",             .kind = k::kButton,     .tab = 5, .frame = kSelectionFrame,   .left = 7320, .top = 1560, .width = 1215, .height = 375,  .caption = "Import...", .tag = "Import", .enabled = false},
  {.name = "cmdReference",          .kind = k::kButton,     .tab = 5, .frame = kSelectionFrame,   .left = 7320, .top = 2880, .width = 1215, .height = 375,  .caption = "Reference...", .tag = "Reference", .enabled = false},
  {.name = "txtbTolvaFileName",     .kind = k::kEdit,       .tab = 5, .frame = kSelectionFrame,   .left = 360,  .top = 3720, .width = 5655, .height = 375,  .settings = {{"variable", "TolvaReferenceFilename"}, {"captionwidth", "2000"}}},
  {.name = "CmdTolvaProperties",    .kind = k::kButton,     .tab = 5, .frame = kFileFrame,        .left = 240,  .top = 5040, .width = 2535, .height = 375,  .caption = "Tolva Properties Browser", .tag = "Tolva Properties Browser"},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmAplComp",
    .caption = "frmAplComp",
    .width = 9480,
    .height = 7140,
    .tab_name = "tabAplComp",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 9360,
    .tab_height = 6735,
    .tab_tag = "tabAplComp",
    .tab_count = 6,
    .tabs = {"Composition", "Property Method", "Interaction", "NRTL", "UNIQUAC",
             "Advanced Options"},
    .current_tab = 5,
    .controls = kControls,
};

// These grids are the controls refitted when the page changes size. The UNIQUAC grid follows its
// own rule, the others take the default of FitIn. The button row is missing on purpose: AfterFits
// moves it by anchoring.
constexpr pages::FitEntry kFits[] = {
    pages::FitIn(kControls, "grdbKelmCompSymb"),
    pages::FitIn(kControls, "grdbCalorixCompSymb"),
    pages::FitIn(kControls, "grdbTolvaCompSymb"),
    pages::FitIn(kControls, "grdbInteraction"),
    pages::FitIn(kControls, "grdbNRTL"),
    pages::FitIn(kControls, "grdbUniquac", pages::FitRule::kFullMode2),
};

// The spec keeps a pointer to kForm, which works because both are constants with static storage
// and outlive every page built from them.
constexpr pages::PageSpec kSpec = {.form = &kForm, .fits = kFits};

// SetStream appends the stream number, so stream 2 has the page name "frmAplComp2". The navigator
// keys add the tab name and tab number to that, as in "frmAplComp2tabAplComp0".
constexpr std::string_view kPagePrefix = "frmAplComp";
constexpr std::string_view kTabName = "tabAplComp";

// Databank choices.
constexpr int16_t kKelm = 1;
constexpr int16_t kTolva = 2;
constexpr int16_t kCalorix = 3;
// With this choice SetApp leaves out FillComponentTypes.
constexpr int16_t kNoListComplete = 4;
// The flow-rate field, hidden in the layout, is made visible by PrepareStream for this choice and
// hidden for the others.
constexpr int16_t kFlowRateReference = 5;

// Tabs.
constexpr int kMethodTab = 1;
// Tabs count from 0 in the order of kForm.tabs, so Composition is 0 and Interaction is 2. The
// slots of tab_refresh_pending_ that go with these tabs are one lower: slot 1 for Interaction, 2
// for NRTL and 3 for UNIQUAC.
constexpr int kInteractionTab = 2;
constexpr int kNrtlTab = 3;
constexpr int kUniquacTab = 4;

// AnchorControl's flags for the button row: it stays where it is across, and keeps its distance
// to the bottom edge.
constexpr int kAnchorAcross = 0;
constexpr int kAnchorDown = -1;

// The navigator flag the side scalars of the databank choice and the flow-rate reference carry.
constexpr int32_t kNodeFlag = -1;

// The input variables whose stream column the page selects at attach.
const std::string* const kStreamColumnVariables[] = {
    &names::kTolvaDBSymbol,    &names::kTolvaDBName,          &names::kTolvaDBComposition,
    &names::kKelmDBSymbol,     &names::kKelmDBComposition,    &names::kComponentType,
    &names::kCalorixDBSymbols, &names::kCalorixDBComposition, &names::kCalorixDBHypID,
};

// The place of a control in the layout above; a name the layout does not list fails to compile.
consteval size_t At(std::string_view name, int index = -1) {
  // The result is the row in the table, not the index within a control array. The default of -1
  // stands for a control that is no array element. The two opModelPhase rows show the difference:
  // index 1 is listed first, so At("opModelPhase", 1) is one less than At("opModelPhase", 0).
  return controls::RowOf(kControls, name, index).row;
}

// The model of the control at layout place `at`. A tree built from this page's layout holds its
// models in layout order, so the page takes its handles without a lookup by name; a model of
// another class than the one asked for (or a tree of another layout) goes through the lookup,
// which fails loudly.
template <class T>
T& Handle(controls::ControlTree& tree, size_t at) {
  const auto& models = tree.controls();
  // Comparing the address of the table, not its contents, tells whether the tree was built from
  // this very layout; only then does a row number mean the same control. The size test keeps the
  // row inside the models the tree holds.
  if (tree.form().controls.data() == std::data(kControls) && at < models.size()) {
    controls::Control& model = *models[at];
    // typeid compares the exact dynamic class, which is what makes the static_cast valid. A model
    // of a class derived from T does not match here and is found through the lookup below.
    if (typeid(model) == typeid(T)) return static_cast<T&>(model);
  }
  // The lookup takes the name and array index from the same row, so both ways ask for the same
  // control. For a plain control the index is that of the row's default.
  const ControlDef& def = kControls[at];
  return tree.Find<T>(def.name, def.index);
}

// A page size in whole twips, halves going to the even number.
int32_t WholeTwips(float value) { return Variant(value).ToInt32(); }

}  // namespace

// Member names are compared without regard to letter case, so "cscompcheck" finds CSCompCheck.
// Texts of different length are told apart before any character is read, which also keeps the loop
// inside b.
bool frmAplComp::SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // and a plain char above 127 may be negative.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// A number is judged by ToBool. A text counts as ticked when it spells "true" in any letter case,
// so "True" and "TRUE" are ticked while "yes" and an empty text are not. Any value that is neither
// number nor text is unticked, so an unset one raises no error here.
bool frmAplComp::Ticked(const Variant& value) {
  if (value.IsNumeric()) return value.ToBool();
  if (!value.IsText()) return false;
  std::string text = value.text();
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text == "true";
}

// Construction hands over the layout and nothing else. The stream number and the names made from
// it come from SetStream, and the host from SetApp or SetAppOnly.
frmAplComp::frmAplComp() : EmbeddedForm(kSpec) {}

frmAplComp::~frmAplComp() = default;

// --- Shared helpers ---

host::Variable& frmAplComp::Held(const host::Ref<host::Variable>& variable, std::string_view what) {
  // The text in `what` goes into the message, so the user learns which variable is absent. The
  // reference handed out is to a variable the page holds; ReleaseHeldVariables drops that hold, so
  // callers should not keep the reference past CloseForm.
  if (!variable) {
    throw Error(ErrorCode::kInvalidState,
                "the component page holds no " + std::string(what) +
                    " yet; the stream's databank choice is applied first");
  }
  return *variable;
}

host::HostApp& frmAplComp::Host() const { return App(); }

// The reference is to the page's own pointer, not a copy: it turns null once CloseForm calls
// set_app(nullptr). Whoever needs the host for longer has to copy the pointer.
const std::shared_ptr<host::HostApp>& frmAplComp::HostRef() const {
  (void)App();  // throws when there is none
  return app();
}

// The navigator must have been fetched before this is called, because the pointer is dereferenced
// without a test. SetApp fetches it ahead of the first touch of a control, and
// ReleaseHeldVariables lets it go.
host::Navigator& frmAplComp::Nav() const { return *navigator_; }

host::Ref<host::UiServices> frmAplComp::UI() const {
  if (ui_services_) return ui_services_;
  // A page that only runs its check holds no UI services of its own.
  return Host().UIServices();
}

// The interfaces live in module state, one slot per stream number, not in the page. This accessor
// demands an existing one; EnsureStreamInterface is the one that creates it, and SetApp calls that
// before any step that comes through here.
CUIPropInterface& frmAplComp::StreamInterface() const {
  auto& slot = pages::StreamPropInterface(stream_);
  if (!slot) {
    throw Error(ErrorCode::kInvalidState,
                "stream " + stream_text_ + " has no stream property interface yet");
  }
  return *slot;
}

// The slot has to be taken by reference: the new interface is stored in the module state, where
// StreamInterface finds it later. With a copy the slot would stay empty. An interface that is
// already there is reused with whatever it holds.
CUIPropInterface& frmAplComp::EnsureStreamInterface() {
  auto& slot = pages::StreamPropInterface(stream_);
  if (!slot) slot = std::make_shared<CUIPropInterface>();
  return *slot;
}

HostFamily frmAplComp::Family() { return FamilyOf(Host().ApplicationName()); }

std::string frmAplComp::SideSuffixOf(int16_t stream) { return SideSuffixFor(Family(), stream); }

// A stream without properties of its own works with those of stream 1. On the page of stream 3,
// for example, the package file name is then read for stream 1, while the page's controls still
// point at element 3.
int16_t frmAplComp::EffectiveStream() {
  return Host().StreamHasOwnProperties(stream_) ? stream_ : int16_t{1};
}

host::Ref<host::Variable> frmAplComp::Input(const std::string& name) {
  return detail::RequireInput(Host(), name);
}

host::Ref<host::Scalar> frmAplComp::ScalarNamed(const std::string& name) {
  return detail::RequireScalar(Host(), name);
}

// There are three outcomes to keep apart: no value means the host has no such holder, a null
// reference means the holder exists but is empty, and otherwise the object is returned.
// AttachThermo treats the first two alike; ThermoHolderObject fails on the first.
std::optional<host::Ref<host::HostObject>> frmAplComp::FindThermoHolderObject(
    const std::string& holder) {
  auto item = Host().ThermoInfos()->Item(holder);
  if (!item) return std::nullopt;
  return item->Object();
}

// Only an absent holder is an error here. An empty one still gives a null reference, which the
// caller must expect.
host::Ref<host::HostObject> frmAplComp::ThermoHolderObject(const std::string& holder) {
  auto object = FindThermoHolderObject(holder);
  if (!object) {
    throw Error(ErrorCode::kNotFound, "the host has no thermodynamics holder \"" + holder + "\"");
  }
  return *object;
}

// Both ends of the range are allowed. SetStream accepts any number, so this test is where a number
// outside the range is caught, before it is used as an element, a column or a slot. `member` names
// the calling operation in the message.
void frmAplComp::CheckStreamNumber(std::string_view member) const {
  if (stream_ < 1 || stream_ > pages::kMaxStreams) {
    throw Error(ErrorCode::kInvalidArgument,
                std::string(member) + ": the component page serves streams 1 to " +
                    std::to_string(pages::kMaxStreams) + ", not stream " + std::to_string(stream_));
  }
}

// Asking for the base class lets a control of any kind match, so the caller gets the general
// interface and needs no knowledge of the concrete class.
controls::Control& frmAplComp::FindControl(std::string_view name) {
  return Tree().Find<controls::Control>(name);
}

// The handles are filled while the page loads, so loading comes first; without it a caller
// reaching a control early would dereference a pointer not yet set.
controls::Control& frmAplComp::KnownControl(FormControl control) {
  EnsureLoaded();
  switch (control) {
    case FormControl::kCmdSearch: return *cmd_search_;
    case FormControl::kCmdDelete: return *cmd_delete_;
    case FormControl::kCmdInsert: return *cmd_insert_;
    case FormControl::kFraSearch: return *fra_search_;
    case FormControl::kGrdbKelmCompSymb: return *grdb_kelm_;
    case FormControl::kGrdbCalorixCompSymb: return *grdb_calorix_;
    case FormControl::kGrdbTolvaCompSymb: return *grdb_tolva_;
    case FormControl::kFrame1: return *frame1_;
    case FormControl::kFrame2: return *frame2_;
    case FormControl::kFrame3: return *frame3_;
    case FormControl::kQelPropPkg1: return *qel_prop_pkg1_;
    case FormControl::kQelPropModel1: return *qel_prop_model1_;
    case FormControl::kQelPropIp1: return *qel_prop_ip1_;
    case FormControl::kGrdbInteraction: return *grdb_interaction_;
    case FormControl::kChkAdvanced: return *chk_advanced_;
    case FormControl::kFraTolvaPropsFile: return *fra_tolva_props_file_;
  }
  // The cases above cover every enumerator, so this is reached just by a value outside the
  // enumeration, or by an enumerator added later without a case. The latter still works through
  // its name.
  return FindControl(NameOf(control));
}

// --- Stream ---

int16_t frmAplComp::Stream() {
  CheckOpen();
  return stream_;
}

// No control is touched here; the bindings read stream_ later, during SetApp. The stream therefore
// has to be set before the attach, and changing it afterwards would alter the page name but leave
// the controls on the old element.
void frmAplComp::SetStream(int16_t stream) {
  CheckOpen();
  stream_text_ = std::to_string(stream);
  stream_ = stream;
  page_name_ = std::string(kPagePrefix) + stream_text_;
  tab_name_ = std::string(kTabName);
}

// Unlike SetApp this keeps the host and does nothing more: no navigator is fetched, no control is
// bound and no window is embedded.
void frmAplComp::SetAppOnly(const std::shared_ptr<host::HostApp>& app) {
  CheckOpen();
  set_app(app);
}

// --- Load, handles and wiring ---

void frmAplComp::TakeHandles() {
  // The handles are plain pointers into the control tree, which owns the models. They hold as long
  // as that tree does and must be taken again if the page gets another one.
  controls::ControlTree& t = Tree();
  tab_ = &t.tab_control();
  binding_ = &Handle<controls::Binding>(t, At("QELBinding1"));
  cmb_db_to_be_used_ = &Handle<controls::BoundField>(t, At("cmbDBToBeUsed"));
  cbob_comp_spc_ = &Handle<controls::BoundField>(t, At("cbobCompSpc"));
  grdb_kelm_ = &Handle<controls::Grid>(t, At("grdbKelmCompSymb"));
  grdb_tolva_ = &Handle<controls::Grid>(t, At("grdbTolvaCompSymb"));
  grdb_calorix_ = &Handle<controls::Grid>(t, At("grdbCalorixCompSymb"));
  qel_pq_flow_rate_ = &Handle<controls::BoundField>(t, At("QELPQFlowRate"));
  fra_search_ = &Handle<controls::Frame>(t, At("fraSearch"));
  frame1_ = &Handle<controls::Frame>(t, At("Frame1"));
  frame2_ = &Handle<controls::Frame>(t, At("Frame2"));
  frame3_ = &Handle<controls::Frame>(t, At("Frame3"));
  fra_tolva_props_file_ = &Handle<controls::Frame>(t, At("fraTolvaPropsFile"));
  cmd_search_ = &Handle<controls::Button>(t, At("cmdSearch"));
  cmd_delete_ = &Handle<controls::Button>(t, At("cmdDelete"));
  cmd_insert_ = &Handle<controls::Button>(t, At("cmdInsert"));
  comdlg_pfd_ = &Handle<controls::FileDialog>(t, At("comdlgPFD"));
  qel_combo_box2_ = &Handle<controls::BoundField>(t, At("QELComboBox2"));
  qel_combo_box1_ = &Handle<controls::BoundField>(t, At("QELComboBox1"));
  cb_prop_method_ = &Handle<controls::BoundField>(t, At("cbPropMethod"));
  cb_free_water_method_ = &Handle<controls::BoundField>(t, At("cbFreeWaterMethod"));
  cb_solubility_ = &Handle<controls::BoundField>(t, At("cbSolubility"));
  cb_flash_option_ = &Handle<controls::BoundField>(t, At("cbFlashOption"));
  qel_prop_pkg1_ = &Handle<controls::PropertyControl>(t, At("QELPropPkg1"));
  qel_prop_model1_ = &Handle<controls::PropertyControl>(t, At("QELPropModel1"));
  achk_advanced_ = &Handle<controls::BoundField>(t, At("achkAdvanced"));
  chk_advanced_ = &Handle<controls::CheckBox>(t, At("chkAdvanced"));
  // The layout gives index 0 the liquid phase model and index 1 the vapour phase model, so the
  // numbers in these two names follow the control array and not the order on the page.
  op_model_phase0_ = &Handle<controls::OptionButton>(t, At("opModelPhase", 0));
  op_model_phase1_ = &Handle<controls::OptionButton>(t, At("opModelPhase", 1));
  grdb_interaction_ = &Handle<controls::Grid>(t, At("grdbInteraction"));
  qel_prop_ip1_ = &Handle<controls::PropertyControl>(t, At("QELPropIP1"));
  grdb_nrtl_ = &Handle<controls::Grid>(t, At("grdbNRTL"));
  grdb_uniquac_ = &Handle<controls::Grid>(t, At("grdbUniquac"));
  tolva_selection_option1_ = &Handle<controls::OptionButton>(t, At("TolvaSelectionOption1"));
  tolva_selection_option2_ = &Handle<controls::OptionButton>(t, At("TolvaSelectionOption2"));
  tolva_selection_option3_ = &Handle<controls::OptionButton>(t, At("TolvaSelectionOption3"));
  cmd_import_ = &Handle<controls::Button>(t, At("cmdImport"));
  cmd_reference_ = &Handle<controls::Button>(t, At("cmdReference"));
  txtb_tolva_file_name_ = &Handle<controls::BoundField>(t, At("txtbTolvaFileName"));
  cmd_tolva_properties_ = &Handle<controls::Button>(t, At("CmdTolvaProperties"));
}

// Handles come first, since the handlers are assigned through them. The grid handlers ignore which
// cell changed and pass on just the tab number, because completeness is judged for a whole tab.
// The handlers capture `this`, so they must not be called after the page is gone.
void frmAplComp::WireEvents() {
  TakeHandles();
  tab_->OnClick = [this] { OnTabClick(); };
  cmb_db_to_be_used_->OnValueChanged = [this](const Variant& v) { OnCmbDBToBeUsedValueChanged(v); };
  grdb_interaction_->OnCellChanged = [this](const std::string&) {
    OnParameterGridCellChanged(kInteractionTab);
  };
  grdb_nrtl_->OnCellChanged = [this](const std::string&) { OnParameterGridCellChanged(kNrtlTab); };
  grdb_uniquac_->OnCellChanged = [this](const std::string&) {
    OnParameterGridCellChanged(kUniquacTab);
  };
  // The hidden check box only mirrors the advanced mode for the stream property interface.
  chk_advanced_->OnClick = [] {};
  WireListEvents();
}

// The load event runs at the first touch of a control: inside SetApp after the host reference
// and the navigator are kept, inside CCCheck after the check borrowed the host.
void frmAplComp::OnLoad() {
  // Without a host there is nothing to ask, and the choice itself is read from the host, so the
  // host test has to stand first. The other databanks need no preparation at load.
  if (!app() || GetDatabankChoice() != kCalorix) return;
  auto holder = Host().ThermoInfos()->Item("CalorixInfo" + stream_text_);
  if (holder) {
    host::Ref<host::HostObject> object = holder->Object();
    qel_prop_pkg1_->SetThermoInfo(object);
    // A holder that holds nothing cannot say whether its package is ready: a failure, as for
    // the databank choice of the same stream.
    if (!object) {
      throw Error(ErrorCode::kNotFound,
                  "holder CalorixInfo" + stream_text_ + " holds no thermodynamics object");
    }
    // A holder may contain an object of another kind. The cast then gives null although `object`
    // is not null, and this is reported as a type mismatch, apart from the empty holder above.
    auto thermo = std::dynamic_pointer_cast<host::ThermoObject>(object);
    if (!thermo) {
      throw Error(ErrorCode::kTypeMismatch,
                  "holder CalorixInfo" + stream_text_ + " holds no thermodynamics object");
    }
    // A ready package fills the control and ends the load. One that is not ready leaves the block
    // and gets the same treatment as a missing holder.
    if (thermo->IsReady()) {
      qel_prop_pkg1_->LoadFromThermo();
      return;
    }
  }
  // Without a ready package the method tabs cannot be used yet.
  const std::string tab = tab_->Name();
  Nav().SetTabStatus(page_name_, tab, kMethodTab, true);
  // The loop runs from 1 to 5. In the numbering of the tabs these are all but Composition, which
  // is tab 0 and stays usable so that the databank can still be chosen.
  for (int32_t i = 1; i <= 5; ++i) Host().SetPageStatus(page_name_, tab, i, Variant(0));
}

// --- Attach ---

void frmAplComp::SetApp(const std::shared_ptr<host::HostApp>& my_app, int32_t h_parent) {
  // The tests up to the host pointer stand outside the try block, so a wrong call fails before
  // anything has changed. From set_app on, a failure goes through the catch block, which undoes
  // the embedding and rethrows.
  CheckOpen();
  CheckStreamNumber("SetApp");
  if (!my_app) {
    throw Error(ErrorCode::kInvalidArgument, "SetApp needs the host application object");
  }
  set_app(my_app);
  try {
    Host().SendCommand("IgnoreIsDirty");
    // The navigator has to be fetched before EnsureLoaded, because the load event uses it for a
    // Calorix stream without a ready package.
    navigator_ = Host().FormNavigator();
    // On the two-sided hosts the navigator's nodes get their scalars before any control is
    // touched; the first touch (and with it the load event) comes with the bindings.
    if (SideHost()) AddSideScalarsToNodes();
    EnsureLoaded();  // the first touch of a control
    BindPerStreamControls();
    PointGridsAtStream();
    SelectStreamColumns();
    // On hosts that are not two-sided each stream has its own page of this variable. CloseForm
    // turns it back to page 1.
    if (!SideHost()) Input(names::kTolvaPropertyMethod)->SetPage(stream_);
    // The interface must exist before AttachThermo and PrepareStream, since both reach it through
    // StreamInterface, which fails on an empty slot.
    EnsureStreamInterface().SetApp(HostRef());
    if (GetDatabankChoice() == kCalorix) AttachThermo();
    PrepareStream();
    // The binding is attached after the elements, variable names and columns have been chosen, so
    // the controls connect to this stream's data and not to the defaults of the layout.
    binding_->Attach(HostRef());
    EmbedPage(h_parent);
    cmd_tolva_properties_->SetEnabled(true);
    if (GetDatabankChoice() == kTolva) {
      grdb_tolva_->RefreshColumn("TolvaDBSymbol");
      grdb_tolva_->RefreshColumn("TolvaDBName");
      SetUpPackageSelection();
    }
    if (GetDatabankChoice() == kCalorix) {
      grdb_calorix_->RefreshColumn("CalorixDBSymbols");
      grdb_calorix_->RefreshColumn("CalorixDBHypID");
    }
    if (GetDatabankChoice() != kNoListComplete) FillComponentTypes();
    Host().SendCommand("ResetIsDirty");
  } catch (...) {
    GiveWindowBackQuietly();
    // The stream's interface keeps no host for a page the host never received.
    if (auto& slot = pages::StreamPropInterface(stream_)) slot->ReleaseApp();
    // A bare throw passes on the original exception with its type and error code. The slot tested
    // above may still be empty when the failure came before the interface was created.
    throw;
  }
  // Nor for one it did: the stream's interface holds the host only during an operation (the
  // databank choice may never have reached the check that drops it, as with a Calorix package
  // the host does not offer).
  if (auto& slot = pages::StreamPropInterface(stream_)) slot->ReleaseApp();
}

// On most hosts a variable has one element per stream and the controls keep the names from the
// layout, picking element stream_. Two-sided hosts have a separate scalar per side, so the
// variable name is changed instead.
void frmAplComp::BindPerStreamControls() {
  if (!SideHost()) {
    cmb_db_to_be_used_->SetElementInArray(stream_);
    cbob_comp_spc_->SetElementInArray(stream_);
    qel_combo_box2_->SetElementInArray(stream_);
    qel_pq_flow_rate_->SetElementInArray(stream_);
    achk_advanced_->SetElementInArray(stream_);
    qel_combo_box1_->SetVisible(false);
    return;
  }
  BindSideVariables();
  // BindSideVariables gives this combo a variable for stream 1 alone, on both two-sided families,
  // so for other streams it has nothing to show and stays hidden.
  qel_combo_box1_->SetVisible(stream_ == 1);
}

// These controls keep an element per stream on every kind of host, which is why this step has no
// branch for two-sided hosts as BindPerStreamControls does.
void frmAplComp::PointGridsAtStream() {
  cb_flash_option_->SetElementInArray(stream_);
  cb_solubility_->SetElementInArray(stream_);
  cb_free_water_method_->SetElementInArray(stream_);
  cb_prop_method_->SetElementInArray(stream_);
  grdb_tolva_->SetElementInArray(stream_);
  grdb_kelm_->SetElementInArray(stream_);
  grdb_calorix_->SetElementInArray(stream_);
  grdb_interaction_->SetElementInArray(stream_);
  grdb_nrtl_->SetElementInArray(stream_);
  grdb_uniquac_->SetElementInArray(stream_);
}

// The page keeps each stream in its own column of these variables (and "TolvaPropertyMethod"
// on its own page). A host whose variable has no column for the stream would otherwise take the
// stream's data into another stream's column, or drop it, without a word.
void frmAplComp::SelectStreamColumns() {
  for (const std::string* name : kStreamColumnVariables) {
    host::Ref<host::Variable> variable = Input(*name);
    variable->SetColumn(stream_);
    // The number of columns must reach the stream number. A variable with 1 column serves stream
    // 1, but the page of stream 2 stops here with "has 1 column(s)". As this runs inside SetApp's
    // try block, the attach is then undone.
    if (const int32_t columns = variable->ColumnCount(); columns < stream_) {
      throw Error(ErrorCode::kInvalidArgument,
                  "input variable \"" + *name + "\" has " + std::to_string(columns) +
                      " column(s); the component page of stream " + std::to_string(stream_) +
                      " keeps the stream in column " + std::to_string(stream_) +
                      " (one column per stream)");
    }
  }
}

// For stream 2 the name is "CalorixInfo2" on most hosts; on a two-sided host the side's suffix
// takes the place of the number.
std::string frmAplComp::ThermoHolderName() {
  return "CalorixInfo" + (SideHost() ? SideSuffixOf(stream_) : stream_text_);
}

void frmAplComp::AttachThermo() {
  const std::string holder = ThermoHolderName();
  // Without a holder the stream has no package yet, as with a holder that holds nothing.
  const host::Ref<host::HostObject> object = FindThermoHolderObject(holder).value_or(nullptr);
  // Casting a null reference gives null too, so `thermo` alone cannot tell a missing package from
  // a wrong object. Testing `object` as well makes just the wrong kind an error, while a missing
  // package is passed on as null.
  auto thermo = std::dynamic_pointer_cast<host::ThermoObject>(object);
  if (object && !thermo) {
    throw Error(ErrorCode::kTypeMismatch, "holder " + holder + " holds no thermodynamics object");
  }
  StreamInterface().SetThermo(thermo);
}

// The steps up to InitialiseOnce are required: a failure there reaches SetApp and undoes the
// attach. What follows goes through ignoring_failure and cannot stop the page from opening with an
// ordinary error. The interface must already be in its slot.
void frmAplComp::PrepareStream() {
  ui_services_ = Host().UIServices();
  navigator_ = Host().FormNavigator();
  StreamInterface().SetApp(HostRef());
  InitialiseOnce();
  // The rest is best effort: a stream whose grids or file names cannot be set up still opens.
  const auto ignoring_failure = [](const auto& step) {
    // Failures derived from std::exception are dropped; anything else that is thrown still leaves
    // the function.
    try {
      step();
    } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch)
    }
  };
  ignoring_failure([this] { SetUpParameterGrids(false); });
  // Each file name is switched out on its own: one the host refuses does not keep the others
  // in the input.
  const auto switch_out_scalar = [&](const std::string& name) {
    ignoring_failure([this, &name] { ScalarNamed(name)->SetActive(false); });
  };
  std::optional<HostFamily> family;
  ignoring_failure([&] { family = Family(); });
  // A family that could not be read falls into the last case, yet must not be taken for an
  // ordinary host. The test of `family` there keeps the input variable untouched when the question
  // itself failed. On two-sided hosts the file names of both sides are switched out, whichever
  // stream this page serves.
  switch (family.value_or(HostFamily::kOther)) {
    case HostFamily::kRulo:
      switch_out_scalar("TolvaFileNameHS");
      switch_out_scalar("TolvaFileNameCS");
      break;
    case HostFamily::kFenn:
      switch_out_scalar("TolvaFileNameTS");
      switch_out_scalar("TolvaFileNameOT");
      break;
    case HostFamily::kOther:
      if (family) ignoring_failure([this] { Input(names::kTolvaFileName)->SetActive(false); });
      break;
  }
  switch_out_scalar(names::kTolvaReferenceFilename);
  ignoring_failure(
      [this] { qel_pq_flow_rate_->SetVisible(GetDatabankChoice() == kFlowRateReference); });
}

// The scalar is required, so a host without it makes the attach fail. FlRaRef is the one the
// caller looks up beforehand and leaves out when absent. The node index ties the scalar to the
// node it was added to.
void frmAplComp::AddNodeScalar(host::NavigatorNode& node, host::NodeControls& controls,
                               const std::string& name, bool flag) {
  host::Ref<host::Scalar> scalar = ScalarNamed(name);
  controls.Add(scalar);
  scalar->SetNodeIndex(node.Index());
  if (flag) scalar->SetNodeFlag(kNodeFlag);
}

void frmAplComp::AddSideScalarsToNodes() {
  const HostFamily family = Family();
  const std::string suffix = SideSuffixFor(family, stream_);
  // The navigator's nodes of this page receive the side scalars once: a node that already
  // holds them is left alone.
  if (auto nodes = Nav().GetNodes()) {
    if (auto node = nodes->Item(page_name_ + "tabAplComp0")) {
      auto controls = node->Controls();
      // The count shows whether the scalars were added before. A fresh node holds 3 controls; this
      // block adds 3, or 4 with FlRaRef, making 6 or 7, so a later attach finds another count and
      // adds nothing twice. Changing how many controls the node starts with means changing this
      // number.
      if (controls->Count() == 3) {
        AddNodeScalar(*node, *controls, "DBToBeUsed" + suffix, true);
        AddNodeScalar(*node, *controls, "CompSpc" + suffix, false);
        if (Host().Scalars()->Item("FlRaRef" + suffix)) {
          AddNodeScalar(*node, *controls, "FlRaRef" + suffix, true);
        }
        AddNodeScalar(*node, *controls, "CalorixAdvanced" + suffix, false);
      }
    }
    if (auto node = nodes->Item(page_name_ + "tabAplComp1")) {
      auto controls = node->Controls();
      // The same idea with an empty node: stream 1 adds two scalars and the second Rulo stream
      // one. Other streams of the other family add none, so their node stays at 0 and the block
      // runs again without effect.
      if (controls->Count() == 0) {
        std::vector<std::string> curve_scalars;
        if (family == HostFamily::kRulo) {
          if (stream_ == 1) {
            curve_scalars = {"CondCurCalcMeth", "CondCurCalcType"};
          } else {
            curve_scalars = {"VapCurCalcMeth"};
          }
        } else if (stream_ == 1) {
          // The method scalar of stream 1 depends on the application type of stream 2: types 1 and
          // 3 take CondCurCalcMeth, any other type takes VapCurCalcMeth. BindSideVariables makes
          // the same choice for the combo, and the two must stay in step so that the node lists
          // the scalar the page edits.
          const int16_t other_side = ApplicationTypeOf(2);
          curve_scalars = {"CondCurCalcType", other_side == 1 || other_side == 3
                                                  ? "CondCurCalcMeth"
                                                  : "VapCurCalcMeth"};
        }
        for (const std::string& name : curve_scalars) {
          AddNodeScalar(*node, *controls, name, false);
        }
      }
    }
  }
}

void frmAplComp::BindSideVariables() {
  const HostFamily family = Family();
  const std::string suffix = SideSuffixFor(family, stream_);
  cmb_db_to_be_used_->SetVariable("DBToBeUsed" + suffix);
  cbob_comp_spc_->SetVariable("CompSpc" + suffix);
  qel_pq_flow_rate_->SetVariable("FlRaRef" + suffix);
  achk_advanced_->SetVariable("CalorixAdvanced" + suffix);
  // This is the starting choice for the method combo. It stays in force for a stream other than 1
  // outside the Rulo family, which neither branch below handles.
  qel_combo_box2_->SetVariable("CondCurCalcMeth");
  if (family == HostFamily::kRulo) {
    if (stream_ == 1) {
      qel_combo_box2_->SetVariable("CondCurCalcMeth");
      qel_combo_box1_->SetVariable("CondCurCalcType");
    } else {
      qel_combo_box2_->SetVariable("VapCurCalcMeth");
    }
  } else if (stream_ == 1) {
    qel_combo_box1_->SetVariable("CondCurCalcType");
    const int16_t other_side = ApplicationTypeOf(2);
    qel_combo_box2_->SetVariable(other_side == 1 || other_side == 3 ? "CondCurCalcMeth"
                                                                    : "VapCurCalcMeth");
  }
}

// The original size is recorded after embedding and then read back as the first anchor size.
// AfterFits passes that size to AnchorControl together with the new one, so the button row is
// placed relative to it.
void frmAplComp::EmbedPage(int32_t h_parent) {
  Embed(h_parent);
  RecordOrgSize();
  last_anchor_width_ = OrgWidth();
  last_anchor_height_ = OrgHeight();
}

// --- Close and unload ---

void frmAplComp::ApplyPendingPackage() {
  if (tab_->Tab() != kMethodTab || last_databank_choice_ != kCalorix || !tab_refresh_pending_[1]) {
    return;
  }
  // The package is applied before its thermodynamics object goes to the interaction control. The
  // flag is cleared last, so a failed Apply leaves the work pending. Because CloseForm ends in
  // Unload, whose event calls this again, the cleared flag also keeps the second call from
  // reaching detached controls.
  qel_prop_pkg1_->Apply();
  qel_prop_ip1_->SetThermoInfo(StreamInterface().Thermo());
  tab_refresh_pending_[1] = false;
}

// After this Held fails for these variables and Nav may not be used. The UI services are left out
// because CloseForm still needs them to move the window.
void frmAplComp::ReleaseHeldVariables() {
  comp_symbol_variable_.reset();
  comp_type_variable_.reset();
  name_buffer_.reset();
  navigator_.reset();
}

void frmAplComp::CloseForm() {
  CheckOpen();
  // A page that got its host through SetAppOnly has never been embedded, so it is refused here
  // along with a page that has no host.
  if (!app() || tab_reference() == nullptr) {
    throw Error(ErrorCode::kInvalidState,
                "CloseForm on page " + page_name_ + ", which is not attached");
  }
  if (!SideHost()) Input(names::kTolvaPropertyMethod)->SetPage(1);
  if (Host().StreamHasOwnProperties(stream_))
    ScalarNamed(names::kTolvaReferenceFilename)->SetText("");
  // This has to precede the Detach calls below: applying a package needs its control and the
  // stream's interface still connected.
  ApplyPendingPackage();
  binding_->Detach();
  qel_prop_ip1_->Detach();
  qel_prop_pkg1_->Detach();
  qel_prop_model1_->Detach();
  ReleaseHeldVariables();
  // The tab window goes back to the page's own window while the UI services and the host are still
  // held; both are let go right after. Unload comes last, so the unload event runs without a host.
  UI()->ReparentWindow(tab_->hWnd(), Tree().page_window().hWnd());
  ui_services_.reset();
  set_app(nullptr);
  set_tab_reference(nullptr);
  clear_control();
  Unload();
}

void frmAplComp::OnUnload() {
  // A page unloaded without CloseForm (by the component at its end) still hands a changed
  // Calorix package on.
  ApplyPendingPackage();
}

// --- Resize ---

// The size is kept before anything moves: a grid set up after a move that failed still fits
// to the size the host asked for.
void frmAplComp::BeforeMove(float w, float h) {
  last_page_width_ = w;
  last_page_height_ = h;
}

void frmAplComp::AfterFits(float w, float h) {
  UI()->AnchorControl(*fra_search_, Variant(kAnchorAcross), Variant(kAnchorDown), WholeTwips(w),
                      WholeTwips(h), last_anchor_width_, last_anchor_height_);
}

// --- Tab click ---

void frmAplComp::OnTabClick() {
  // The choice is remembered because ApplyPendingPackage compares with what the last tab click saw
  // and does not ask the host again at closing time.
  last_databank_choice_ = GetDatabankChoice();
  switch (tab_->Tab()) {
    case kMethodTab: OnMethodTabShown(last_databank_choice_); break;
    case kInteractionTab: OnInteractionTabShown(last_databank_choice_); break;
    case kNrtlTab:
      // A grid is set up on the first visit after something marked it as pending, not on each
      // click. The flag is cleared after the set-up, so if that fails the next click tries again.
      if (tab_refresh_pending_[2]) SetUpNrtlGrid(true);
      tab_refresh_pending_[2] = false;
      break;
    case kUniquacTab:
      if (tab_refresh_pending_[3]) SetUpUniquacGrid(true);
      tab_refresh_pending_[3] = false;
      break;
    default: break;
  }
}

void frmAplComp::OnMethodTabShown(int16_t choice) {
  if (choice == kTolva) {
    // The method combo on this tab now shows this stream's page of the variable.
    if (!SideHost()) SelectOwnMethodPage();
    // The name belongs to the effective stream, so a stream without its own properties shows the
    // lists of stream 1's package. With no file name there is no package to read, and the lists
    // stay as they are.
    std::string name = PackageFileNameOf(EffectiveStream());
    if (!SideHost()) name = UpperCaseName(name);
    if (name.empty()) return;
    LoadPackageLists(name);
    ApplyPackageSelection();
    return;
  }
  if (choice != kCalorix) return;
  host::Ref<host::ThermoObject> thermo = StreamInterface().Thermo();
  // A stream may have no package, or one that is not ready; the controls are then left untouched.
  // Both the package and the model control get the object, since the box below decides which of
  // them shows.
  if (!thermo || !thermo->IsReady()) return;
  qel_prop_pkg1_->SetThermoInfo(thermo);
  qel_prop_model1_->SetThermoInfo(thermo);
  if (!Ticked(achk_advanced_->Value())) return;
  qel_prop_pkg1_->SetVisible(false);
  qel_prop_model1_->SetVisible(true);
  op_model_phase0_->SetVisible(true);
  op_model_phase1_->SetVisible(true);
  // Index 1 is the vapour phase option, so the phase models open on the vapour phase each time the
  // tab is shown in advanced mode.
  op_model_phase1_->SetValue(true);
}

void frmAplComp::OnInteractionTabShown(int16_t choice) {
  if (choice == kKelm) {
    // Slot 1 serves two databanks: for Kelm it means the interaction grid awaits its set-up, for
    // Calorix it marks a package change that ApplyPendingPackage looks for.
    if (tab_refresh_pending_[1]) SetUpInteractionGrid(true);
    tab_refresh_pending_[1] = false;
    return;
  }
  if (choice != kCalorix) return;
  host::Ref<host::ThermoObject> thermo = StreamInterface().Thermo();
  // Returning here leaves the slot pending, so a package that becomes ready later is picked up at
  // a following click.
  if (!thermo || !thermo->IsReady()) return;
  qel_prop_ip1_->SetVisible(true);
  qel_prop_ip1_->SetThermoInfo(thermo);
  tab_refresh_pending_[1] = false;
}

// --- By-name members ---

std::optional<Variant> frmAplComp::InvokeExtra(std::string_view member, pages::DispatchArgs& args) {
  // An empty Variant means the member ran and has no result, while no value at all, at the end,
  // means the name is not known here. The caller can tell a finished call from an unknown member
  // by this.
  if (SameName(member, "CSCompCheck")) {
    if (!args.host) {
      throw Error(ErrorCode::kInvalidArgument, "CSCompCheck needs the host application object");
    }
    CSCompCheck(args.host);
    return Variant();
  }
  if (SameName(member, "SetAppOnly")) {
    if (!args.host) {
      throw Error(ErrorCode::kInvalidArgument, "SetAppOnly needs the host application object");
    }
    SetAppOnly(args.host);
    return Variant();
  }
  return std::nullopt;
}

}  // namespace platefin::properties

namespace platefin::pages {

// The page comes back without a stream or a host. The caller sets the stream first and attaches
// the host after that, because SetApp checks the stream number.
PagePtr MakeFrmAplComp() { return std::make_shared<properties::frmAplComp>(); }

}  // namespace platefin::pages
