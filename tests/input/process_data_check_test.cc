// The process-data page's own check: it borrows the host it is given and, on an instance that
// was never attached, gives it back.
#include <gtest/gtest.h>

#include "platefin/pages/page_factories.h"
#include "tests/input/input_page_fixture.h"

namespace platefin::test {
namespace {

class ProcessDataCheckTest : public InputPageTest {};

TEST_F(ProcessDataCheckTest, ACheckOnANeverAttachedPageKeepsNoHostReference) {
  auto page = pages::MakeFrmPlaProcessData();
  ASSERT_NE(page, nullptr);
  const long before = world_.host.use_count();
  page->CCCheck(world_.host);
  EXPECT_FALSE(page->IsAttached());
  EXPECT_EQ(world_.host.use_count(), before);
  // The check touches no control, so the page is not even loaded.
  EXPECT_FALSE(page->IsLoaded());
  EXPECT_EQ(page->Control(), nullptr);

  // The same through a by-name call, twice in a row.
  pages::DispatchArgs args;
  args.host = world_.host;
  page->Invoke("CCCheck", args);
  page->Invoke("CCCheck", args);
  args.host.reset();
  EXPECT_FALSE(page->IsAttached());
  EXPECT_EQ(world_.host.use_count(), before);
}

TEST_F(ProcessDataCheckTest, ACheckOnAnAttachedPageLeavesItAttachedAndWorking) {
  auto page = Load("frmPlaProcessData");
  ASSERT_NE(page, nullptr);
  page->CCCheck(world_.host);
  EXPECT_TRUE(page->IsAttached());
  float w = 9000;
  float h = 7000;
  page->Resize(w, h);
  EXPECT_EQ(page->Tree().tab_control().place().width, 9000);
  EXPECT_NO_THROW(page->CloseForm());
  EXPECT_TRUE(page->IsClosed());
}

TEST_F(ProcessDataCheckTest, ACheckOnAClosedPageIsAnError) {
  auto page = Load("frmPlaProcessData");
  ASSERT_NE(page, nullptr);
  page->CloseForm();
  try {
    page->CCCheck(world_.host);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kPageClosed);
  }
  EXPECT_FALSE(page->IsAttached());
}

}  // namespace
}  // namespace platefin::test
