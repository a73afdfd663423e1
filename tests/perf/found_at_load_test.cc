// Controls a page finds once when it loads, by the layout row it was compiled with, are the
// controls its tables name even when the row does not hold them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platefin/controls/control.h"
#include "platefin/host/memory/standin.h"
#include "platefin/pages/common/embedded_form.h"
#include "platefin/pages/common/module_state.h"

namespace platefin {
namespace {

using memory::StandIn;

// The binding first, as some pages list it; two grids that follow a resize.
// clang-format off
constexpr controls::ControlDef kRows[] = {
  {.name = "QELBinding1", .kind = controls::kind::kBinding, .visible = false},
  {.name = "grdA",        .kind = controls::kind::kGrid,    .left = 100, .top = 100, .width = 1000, .height = 1000},
  {.name = "grdB",        .kind = controls::kind::kGrid,    .left = 200, .top = 200, .width = 1000, .height = 1000},
};
// clang-format on
constexpr controls::FormDef kForm = {.page = "frmT",
                                     .tab_name = "tabT",
                                     .tab_width = 3000,
                                     .tab_height = 3000,
                                     .tab_count = 1,
                                     .tabs = {"Tab 0"},
                                     .controls = kRows};

// grdA at its own row; grdB with the row of grdA, as a table out of step with its layout
// would give it.
constexpr pages::FitEntry kFits[] = {
    {.control = "grdA", .row = controls::RowOf(kRows, "grdA").row},
    {.control = "grdB", .row = controls::RowOf(kRows, "grdA").row},
};
constexpr pages::PageSpec kSpec = {.form = &kForm, .fits = kFits};

class SmallPage : public pages::EmbeddedForm {
 public:
  SmallPage() : EmbeddedForm(kSpec) {}
};

TEST(FoundAtLoad, FitsReachTheirOwnControlsWhateverRowTheyCarryAndTheFirstRowBindingAttaches) {
  StandIn s = StandIn::Empty();
  pages::ResetModuleState();
  pages::InstallPlatform(s.platform);
  auto page = std::make_shared<SmallPage>();
  s.log->SetRecording(true);
  page->SetApp(s.host, 200);
  EXPECT_THAT(s.log->lines(), ::testing::Contains("Control(frmT.QELBinding1).Attach(<HostApp>)"));

  s.log->ClearLines();
  float w = 5000;
  float h = 4000;
  page->Resize(w, h);
  EXPECT_THAT(s.log->lines(), ::testing::ElementsAre("Control(frmT.tabT).Move(0, 0, 5000, 4000)",
                                                     "Control(frmT.grdA).FitToPage(5000, 4000)",
                                                     "Control(frmT.grdB).FitToPage(5000, 4000)"));
  // Each grid grew from its own place: grdB was not taken for grdA.
  EXPECT_EQ(page->Tree().Find<controls::Control>("grdA").place().width, 4800);
  EXPECT_EQ(page->Tree().Find<controls::Control>("grdB").place().width, 4600);
  page->CloseForm();
  pages::ResetModuleState();
}

}  // namespace
}  // namespace platefin
