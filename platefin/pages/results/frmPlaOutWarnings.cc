// The calculation messages. The binding lies on the page window itself, outside the tab
// control, and the close does not give the tab control back to the page window.
#include "platefin/pages/results/frmPlaOutWarnings.h"

#include "platefin/pages/page_factories.h"

namespace platefin::pages {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELBinding1", .kind = k::kBinding,     .tab = -1, .visible = false},
  {.name = "msgPlateFin", .kind = k::kMessageTabs, .tab = 0,  .left = 0, .top = 0, .width = 5775, .height = 3615, .settings = {{"variable", "PlateFinMsg"}}},
};
// clang-format on

// The tab control has no Tag.
constexpr controls::FormDef kForm = {
    .page = "frmPlaOutWarnings",
    .caption = "Form1",
    .width = 5940,
    .height = 3720,
    .tab_name = "tabPlaOutWarnings",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 6255,
    .tab_height = 4215,
    .tab_tag = "",
    .tab_count = 1,
    .tabs = {"Tab 0"},
    .controls = kControls,
};

constexpr FitEntry kFits[] = {FitIn(kControls, "msgPlateFin")};

constexpr ResultPageSpec kSpec = {.page = {.form = &kForm, .fits = kFits}};

}  // namespace

frmPlaOutWarnings::frmPlaOutWarnings() : ResultPage(kSpec) {}

void frmPlaOutWarnings::CloseForm() {
  CheckOpen();
  if (!IsAttached()) {
    throw Error(ErrorCode::kInvalidState,
                "CloseForm on page " + std::string(PageName()) + ", which is not attached");
  }
  // The tab control stays where the host put it: only the references go before the unload.
  set_app(nullptr);
  clear_control();
  DetachAndUnload();
}

PagePtr MakeFrmPlaOutWarnings() { return std::make_shared<frmPlaOutWarnings>(); }

}  // namespace platefin::pages
