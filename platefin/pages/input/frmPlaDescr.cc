// The free-text description of the case. The page only binds controls: the fields save their
// values through the binding, and the preparation step is empty.
#include "platefin/pages/input/frmPlaDescr.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// The first line of each group shows its caption and is taller; the lines after it keep the
// edit's default caption visibility.
// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "txtbHeading1", .kind = k::kEdit, .left = 285, .top = 600,  .width = 5895, .height = 555, .settings = {{"variable", "Heading"}, {"elementinarray", "1"}, {"captionvisibility", "1"}}},
  {.name = "txtbHeading2", .kind = k::kEdit, .left = 285, .top = 1170, .width = 5895, .height = 315, .settings = {{"variable", "Heading"}, {"elementinarray", "2"}}},
  {.name = "txtbHeading3", .kind = k::kEdit, .left = 285, .top = 1500, .width = 5895, .height = 315, .settings = {{"variable", "Heading"}, {"elementinarray", "3"}}},
  {.name = "txtbHeading4", .kind = k::kEdit, .left = 285, .top = 1830, .width = 5895, .height = 315, .settings = {{"variable", "Heading"}, {"elementinarray", "4"}}},
  {.name = "txtbHeading5", .kind = k::kEdit, .left = 285, .top = 2160, .width = 5895, .height = 315, .settings = {{"variable", "Heading"}, {"elementinarray", "5"}}},
  {.name = "txtbRemarks1", .kind = k::kEdit, .left = 285, .top = 2820, .width = 5895, .height = 555, .settings = {{"variable", "Remarks"}, {"elementinarray", "1"}, {"captionvisibility", "1"}}},
  {.name = "txtbRemarks2", .kind = k::kEdit, .left = 285, .top = 3390, .width = 5895, .height = 315, .settings = {{"variable", "Remarks"}, {"elementinarray", "2"}}},
  {.name = "txtbRemarks3", .kind = k::kEdit, .left = 285, .top = 3720, .width = 5895, .height = 315, .settings = {{"variable", "Remarks"}, {"elementinarray", "3"}}},
  {.name = "QELBinding1",  .kind = k::kBinding, .visible = false},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmPlaDescr",
    .caption = "frmPlaDescr",
    .width = 6675,
    .height = 5760,
    .tab_name = "tabPlaDescr",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 6435,
    .tab_height = 5520,
    .tab_tag = "tabPlaDescr",
    .tab_count = 1,
    .tabs = {"Tab 0"},
    .controls = kControls,
};

// The (empty) preparation step runs after the size is recorded; nothing follows a resize.
constexpr PageSpec kSpec = {.form = &kForm, .fits = {}, .prepare_after_embed = true};

}  // namespace

frmPlaDescr::frmPlaDescr() : EmbeddedForm(kSpec) {}

PagePtr MakeFrmPlaDescr() { return std::make_shared<frmPlaDescr>(); }

}  // namespace platefin::pages
