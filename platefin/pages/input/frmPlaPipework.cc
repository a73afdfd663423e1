// The data of one pipework type at a time: Combo1 picks the type ("Pipework 1", ...), and the
// per-type fields and the pipe-element spread show that type's elements.
#include "platefin/pages/input/frmPlaPipework.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// Twelve variables, one per row: six for PipeIn, then the same six in the same order for PipeOut.
// Row n of the first half therefore pairs with row n + 6, as PipeIn_ID in row 2 does with
// PipeOut_ID in row 8. That there are also twelve element headings is a coincidence; those count
// columns.
constexpr std::string_view kPipeBinding =
    "PipeIn_Type,PipeIn_ID,PipeIn_Length,PipeIn_VelHeadLoss,PipeIn_NumParallel,PipeIn_NumSeries,"
    "PipeOut_Type,PipeOut_ID,PipeOut_Length,PipeOut_VelHeadLoss,PipeOut_NumParallel,"
    "PipeOut_NumSeries";
// Stored with a blank before "Element 11".
constexpr std::string_view kElementHeadings =
    "Element 1,Element 2,Element 3,Element 4,Element 5,Element 6,Element 7,Element 8,"
    "Element 9,Element 10, Element 11,Element 12";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "Combo1",            .kind = k::kCombo,    .left = 240, .top = 600,  .width = 1575, .height = 315, .caption = "Combo1"},
  {.name = "PipeworkForNumber", .kind = k::kEdit,     .left = 240, .top = 1100, .width = 6105, .height = 330, .settings = {{"variable", "Pipework_ForNumber"}, {"elementinarray", "1"}, {"captionvisibility", "2"}, {"captionwidth", "5000"}}},
  {.name = "PipeworkForType",   .kind = k::kComboBox, .left = 240, .top = 1580, .width = 6105, .height = 330, .settings = {{"variable", "Pipework_ForType"},   {"elementinarray", "1"}, {"captionvisibility", "2"}, {"captionwidth", "3000"}}},
  {.name = "spreadPipework2",   .kind = k::kSpread,   .left = 120, .top = 2180, .width = 7695, .height = 4695, .settings = {{"binding", kPipeBinding}, {"heading", kElementHeadings}, {"captionrowheight", "300"}, {"captioncolwidth", "2500"}, {"dataorientation", "1"}, {"datawidth", "1500"}, {"uomwidth", "700"}}},
  {.name = "QELBinding1",       .kind = k::kBinding,  .visible = false},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaPipework",
    .caption = "frmPlaPipework",
    .width = 8430,
    .height = 8175,
    .tab_name = "tabPlaPipework",
    .tab_left = 120,
    .tab_top = 120,
    .tab_width = 8070,
    .tab_height = 7815,
    .tab_tag = "tabPlaPipework",
    .tab_count = 1,
    .tabs = {"Tab 0"},
    .controls = kControls,
};

// No index is needed, because only one control has this name. It must match the row in kControls.
constexpr FitEntry kFits[] = {{"spreadPipework2"}};

constexpr PageSpec kSpec = {.form = &kForm, .fits = kFits};

// Both fields start on element 1 and have to follow the combo. One left out would go on showing,
// and editing, Pipework 1 whatever type is picked.
constexpr controls::LayoutRef kFollowingFields[] = {
    controls::RowOf(kControls, "PipeworkForType"),
    controls::RowOf(kControls, "PipeworkForNumber"),
};

// A named object rather than a literal in kSelector, because a constexpr selector can only refer
// to a std::string that lives elsewhere. It must last as long as the selector.
const std::string kCountScalar = "Exch_NumPipeworkTypes";

// The prefix carries its own trailing blank, so number 2 reads "Pipework 2".
constexpr TypeSelectorDef kSelector = {
    .count_scalar = kCountScalar,
    .prefix = "Pipework ",
    .label = TypeLabel::kNumber,
    .combo = controls::RowOf(kControls, "Combo1"),
    .spread = controls::RowOf(kControls, "spreadPipework2"),
    .fields = kFollowingFields,
};

}  // namespace

frmPlaPipework::frmPlaPipework() : TypeSelectorPage(kSpec, kSelector) {}

PagePtr MakeFrmPlaPipework() { return std::make_shared<frmPlaPipework>(); }

}  // namespace platefin::pages
