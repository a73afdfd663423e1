// Result pages that find their controls by layout row instead of by name: the row gives the
// same control the name does, a row of another class or past the layout fails as a missing
// control, caption copies given by row copy exactly as those given by name, and fits given by
// row size the same controls as fits given by name.
#include <memory>
#include <string>
#include <vector>

#include "platefin/controls/grid.h"
#include "platefin/controls/layout.h"
#include "platefin/controls/standard.h"
#include "platefin/pages/results/result_page.h"
#include "tests/results/result_pages_fixture.h"

namespace platefin::test {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

// clang-format off
constexpr ControlDef kRows[] = {
  {.name = "QELBinding1", .kind = k::kBinding, .tab = 0, .visible = false},
  {.name = "Combo1",      .kind = k::kCombo,   .tab = 0, .left = 120, .top = 120, .width = 1200, .height = 315, .caption = "first"},
  {.name = "Label1",      .kind = k::kLabel,   .tab = 0, .left = 120, .top = 480, .width = 1200, .height = 255, .caption = "Label1"},
  {.name = "Combo2",      .kind = k::kCombo,   .tab = 0, .left = 120, .top = 840, .width = 1200, .height = 315, .caption = "second"},
  {.name = "Label2",      .kind = k::kLabel,   .tab = 0, .left = 120, .top = 1200, .width = 1200, .height = 255, .caption = "Label2"},
};
// clang-format on

static_assert(pages::PositionIn(kRows, "Combo1") == 1);
static_assert(pages::PositionIn(kRows, "Label2") == 4);

constexpr controls::FormDef kForm = {
    .page = "frmRowsUnderTest",
    .caption = "Form1",
    .width = 3000,
    .height = 2000,
    .tab_name = "tabRowsUnderTest",
    .tab_width = 3000,
    .tab_height = 2000,
    .tab_count = 1,
    .tabs = {"Tab 0"},
    .controls = kRows,
};

// One copy by row, one by name: both must end the same way.
constexpr pages::CaptionCopy kCopies[] = {
    pages::CaptionCopyIn(kRows, "Combo1", "Label1"),
    {.list = "Combo2", .label = "Label2"},
};
constexpr pages::ResultPageSpec kSpec = {.page = {.form = &kForm}, .caption_copies = kCopies};

class RowsPage : public pages::ResultPage {
 public:
  RowsPage() : ResultPage(kSpec) {}
  using ResultPage::ControlAt;
};

// Grids sized by fits given every way a page can give them; the binding is listed last.
// clang-format off
constexpr ControlDef kGridRows[] = {
  {.name = "grdA",        .kind = k::kResultGrid, .tab = 0, .left = 120, .top = 120, .width = 1000, .height = 500},
  {.name = "grdB",        .kind = k::kResultGrid, .tab = 0, .left = 120, .top = 720, .width = 1000, .height = 500},
  {.name = "grdC",        .kind = k::kResultGrid, .tab = 0, .left = 120, .top = 1320, .width = 1000, .height = 500},
  {.name = "grdD",        .kind = k::kResultGrid, .tab = 0, .left = 120, .top = 1920, .width = 1000, .height = 500},
  {.name = "grdE",        .kind = k::kResultGrid, .tab = 0, .left = 120, .top = 2520, .width = 1000, .height = 500},
  {.name = "QELBinding1", .kind = k::kBinding,    .tab = 0, .visible = false},
};
// clang-format on

constexpr controls::FormDef kGridForm = {
    .page = "frmFitsUnderTest",
    .caption = "Form1",
    .width = 3000,
    .height = 2000,
    .tab_name = "tabFitsUnderTest",
    .tab_width = 3000,
    .tab_height = 2000,
    .tab_count = 1,
    .tabs = {"Tab 0"},
    .controls = kGridRows,
};

static_assert(pages::FitIn(kGridRows, "grdC").at == 2);

constexpr pages::FitEntry kFitsEveryWay[] = {
    pages::FitIn(kGridRows, "grdB"),
    {.control = "grdA"},
    // A row that holds another control, and one past the layout: the name decides.
    {.control = "grdD", .at = pages::PositionIn(kGridRows, "grdA")},
    {.control = "grdC", .at = std::size(kGridRows)},
    // Past the fits found at load, sized at each Resize.
    pages::FitIn(kGridRows, "grdE", pages::FitRule::kStrip),
};
constexpr pages::ResultPageSpec kGridSpec = {.page = {.form = &kGridForm, .fits = kFitsEveryWay}};

class GridsPage : public pages::ResultPage {
 public:
  GridsPage() : ResultPage(kGridSpec) {}
};

class ResultPageControlsTest : public ResultPagesTest {};

TEST_F(ResultPageControlsTest, ARowGivesTheControlItsNameGives) {
  auto page = std::make_shared<RowsPage>();
  auto& list = page->ControlAt<controls::ComboList>(pages::PositionIn(kRows, "Combo2"));
  EXPECT_EQ(&list, &page->Tree().Find<controls::ComboList>("Combo2"));
  // The class asked for may be a base of the model's.
  controls::Control& any = page->ControlAt<controls::Control>(pages::PositionIn(kRows, "Label1"));
  EXPECT_EQ(&any, &page->Tree().Find<controls::Label>("Label1"));
}

TEST_F(ResultPageControlsTest, ARowOfAnotherClassOrPastTheLayoutIsAMissingControl) {
  auto page = std::make_shared<RowsPage>();
  for (const std::size_t row : {pages::PositionIn(kRows, "Label1"), std::size(kRows)}) {
    SCOPED_TRACE(row);
    try {
      page->ControlAt<controls::ComboList>(row);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), ErrorCode::kNotFound);
      EXPECT_NE(std::string(e.what()).find("frmRowsUnderTest"), std::string::npos) << e.what();
    }
  }
}

TEST_F(ResultPageControlsTest, CaptionCopiesByRowAndByNameCopyTheSame) {
  auto page = std::make_shared<RowsPage>();
  page->Tree();  // the load event runs the copies
  const std::vector<std::string> expected = {
      "Control(frmRowsUnderTest.Combo1).Text() -> \"first\"",
      "Control(frmRowsUnderTest.Label1).SetCaption(\"first\")",
      "Control(frmRowsUnderTest.Combo2).Text() -> \"second\"",
      "Control(frmRowsUnderTest.Label2).SetCaption(\"second\")",
  };
  EXPECT_EQ(Trace(), expected);
}

TEST_F(ResultPageControlsTest, FitsByRowAndByNameSizeTheControlsTheyName) {
  auto page = std::make_shared<GridsPage>();
  page->SetApp(world_.host, 200);
  EXPECT_TRUE(page->Tree().Find<controls::Binding>("QELBinding1").attached());
  for (const float w : {12000.0F, 14000.0F}) {
    SCOPED_TRACE(w);
    log().ClearLines();
    float width = w;
    float height = 9000;
    page->Resize(width, height);
    const std::string fits = "Control(frmFitsUnderTest.";
    const std::string size = std::to_string(static_cast<int>(w));
    const std::vector<std::string> expected = {
        fits + "tabFitsUnderTest).Move(0, 0, " + size + ", 9000)",
        fits + "grdB).FitToPage(" + size + ", 9000)",
        fits + "grdA).FitToPage(" + size + ", 9000)",
        fits + "grdD).FitToPage(" + size + ", 9000)",
        fits + "grdC).FitToPage(" + size + ", 9000)",
        fits + "grdE).Height() -> 500",
        fits + "grdE).FitToPage(" + size + ", 500)",
    };
    EXPECT_EQ(Trace(), expected);
  }
  page->CloseForm();
}

}  // namespace
}  // namespace platefin::test
