/*
 * Gives the result pages their common load step and set-list handling on top of EmbeddedForm. The
 * spec steers both: OnLoad works through its caption copies before the page's own OnResultLoad,
 * and NextSet moves the list it names. FillList and FollowList find a list by name and leave the
 * work to the free functions.
 */
#include "platefin/pages/results/result_page.h"

#include <string>

namespace platefin::pages {

ResultPage::ResultPage(const ResultPageSpec& spec) : EmbeddedForm(spec.page), result_spec_(spec) {}

void ResultPage::CCCheck(const std::shared_ptr<host::HostApp>& p_app) {
  CheckOpen();
  // Nothing to check on a result page; the reference lives only as long as the call.
  const std::shared_ptr<host::HostApp> held = p_app;
  (void)held;
}

void ResultPage::NextSet(int16_t& set) {
  if (!HasNextSet()) {
    EmbeddedForm::NextSet(set);  // throws kMemberNotFound
    return;
  }
  CheckOpen();
  MoveSetList(Get<controls::ComboList>(result_spec_.next_set_list), set);
}

void ResultPage::OnLoad() {
  controls::ControlTree& tree = Tree();
  for (const CaptionCopy& copy : result_spec_.caption_copies) {
    // A copy written as a plain {list, label} pair has both positions at kByName and is found by
    // name; list and label are decided separately.
    auto& list = copy.list_at != CaptionCopy::kByName
                     ? ControlAt<controls::ComboList>(tree, copy.list_at)
                     : tree.Find<controls::ComboList>(copy.list);
    auto& label = copy.label_at != CaptionCopy::kByName
                      ? ControlAt<controls::Label>(tree, copy.label_at)
                      : tree.Find<controls::Label>(copy.label);
    label.SetCaption(list.Text());
  }
  OnResultLoad();
}

void ResultPage::FillList(std::string_view list, const SetListSpec& spec) {
  FillSetList(Get<controls::ComboList>(list), App(), spec);
}

int ResultPage::FollowList(std::string_view list, const SetFollowers& followers) {
  return FollowSetSelection(Get<controls::ComboList>(list), followers, app());
}

// A position past the end and a control of another class both end here, since ControlAt turns
// either into a null pointer.
void ResultPage::ThrowNoControlAt(const controls::ControlTree& tree, std::size_t position) {
  throw Error(ErrorCode::kNotFound, "page " + tree.page() +
                                        " has no control of the kind asked for at row " +
                                        std::to_string(position) + " of its layout");
}

}  // namespace platefin::pages
