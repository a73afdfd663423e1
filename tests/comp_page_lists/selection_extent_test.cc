// The pages select the stream's column or page of the host's variables and leave some of them
// selected; when the streams go away again no variable may stay selected outside itself (a case
// saved then would not read back).
#include <string>

#include "platefin/component/CPlateFin.h"
#include "tests/comp_page_lists/comp_lists_fixture.h"

namespace platefin::test {
namespace {

TEST_F(CompListsTest, NoSelectionOutsideAVariableSurvivesTheStreamsComingAndGoing) {
  component::CPlateFin component;
  for (const int streams : {5, 3}) {
    SCOPED_TRACE(std::to_string(streams) + " streams");
    host().scalar("Exch_NumStreams").set_value(streams);
    component.CCCheck(app());
    ASSERT_EQ(host().number_of_streams(), streams);
    if (streams != 5) continue;
    for (const std::string kind : {"frmAplComp", "frmAplPhysProp"}) {
      auto page = component.LoadForm(kind + "5", app(), kHostWindow);
      ASSERT_NE(page, nullptr) << kind;
      page->CloseForm();
    }
  }
  for (const auto& [key, variable] : host().input_variables().variables().items()) {
    EXPECT_LE(variable->selected_column(), variable->columns()) << variable->name();
    EXPECT_LE(variable->selected_page(), variable->pages()) << variable->name();
  }
}

}  // namespace
}  // namespace platefin::test
