#include "platefin/pages/results/result_page.h"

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
  for (const CaptionCopy& copy : result_spec_.caption_copies) {
    auto& list = Get<controls::ComboList>(copy.list);
    Get<controls::Label>(copy.label).SetCaption(list.Text());
  }
  OnResultLoad();
}

void ResultPage::FillList(std::string_view list, const SetListSpec& spec) {
  FillSetList(Get<controls::ComboList>(list), App(), spec);
}

int ResultPage::FollowList(std::string_view list, const SetFollowers& followers) {
  return FollowSetSelection(Get<controls::ComboList>(list), followers, app());
}

}  // namespace platefin::pages
