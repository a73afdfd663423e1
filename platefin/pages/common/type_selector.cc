/*
 * Runs a page on which a drop-down list picks a type and a grid and some bound fields follow it.
 * WireEvents finds the controls and attaches the click handler; PreparePage fills the list from
 * the host's count and selects the first entry, which raises the click that brings the followers
 * to type 1. The handler has to be attached before that selection, or the followers would miss it.
 */
#include "platefin/pages/common/type_selector.h"

#include <charconv>
#include <iterator>
#include <limits>

#include "platefin/controls/bound_field.h"
#include "platefin/controls/grid.h"
#include "platefin/controls/standard.h"
#include "platefin/pages/common/set_list.h"

namespace platefin::pages {

std::string TypeEntryText(const TypeSelectorDef& selector, int i) {
  std::string text(selector.prefix);
  if (selector.label == TypeLabel::kLetter) {
    // Entry 1 gives code 65, "A"; entry 27 gives code 91, which is "[".
    text += CharacterWithCode(64 + i);
  } else {
    char digits[16];
    const auto [end, ec] = std::to_chars(std::begin(digits), std::end(digits), i);
    (void)ec;  // an int always fits
    text.append(digits, end);
  }
  return text;
}

int16_t TypeEntryCount(host::HostApp& app, const std::string& count_scalar) {
  host::Ref<host::Scalar> scalar = app.Scalars()->Item(count_scalar);
  if (scalar == nullptr) return 1;
  const Variant value = scalar->Value("");
  if (!value.IsNumeric()) return 1;
  // Range test before the conversion, so that a count beyond 16 bits (or not finite) is read
  // as a bad count instead of an overflow.
  const double number = value.ToDouble();
  // Written as a negated range so that NaN, which fails both comparisons, also gives one entry.
  if (!(number >= 0.5 && number < std::numeric_limits<int16_t>::max() + 0.5)) return 1;
  const int16_t count = value.ToInt16();
  return count < 1 ? int16_t{1} : count;
}

// Keeps a reference to the definition, not a copy, so the definition must outlive the page.
TypeSelectorPage::TypeSelectorPage(const PageSpec& spec, const TypeSelectorDef& selector)
    : EmbeddedForm(spec), selector_(selector) {
  // `fields_` has a fixed size and is indexed by the definition's field count, so a longer list
  // would run past its end.
  if (selector.fields.size() > kMaxFollowingFields) {
    throw Error(ErrorCode::kInvalidArgument, "page " + std::string(PageName()) +
                                                 " lists more following fields than " +
                                                 std::to_string(kMaxFollowingFields));
  }
}

void TypeSelectorPage::PreparePage() {
  // Read before the list is cleared, so a failure in the host leaves the old entries in place.
  const int16_t count = TypeEntryCount(App(), selector_.count_scalar);
  EnsureLoaded();
  auto& combo = combo_ != nullptr ? *combo_ : Get<controls::ComboList>(selector_.combo.name);
  combo.Clear();
  for (int i = 1; i <= count; ++i) combo.AddItem(TypeEntryText(selector_, i));
  // Selecting the entry raises Click, which points the controls at type 1.
  combo.SetListIndex(0);
}

void TypeSelectorPage::WireEvents() {
  const controls::ControlTree& tree = Tree();
  using controls::ControlTree;
  combo_ = ControlTree::As<controls::ComboList>(tree.Lookup(selector_.combo));
  spread_ = ControlTree::As<controls::Grid>(tree.Lookup(selector_.spread));
  for (size_t i = 0; i < selector_.fields.size(); ++i) {
    fields_[i] = ControlTree::As<controls::BoundField>(tree.Lookup(selector_.fields[i]));
  }
  auto& combo = combo_ != nullptr ? *combo_ : Get<controls::ComboList>(selector_.combo.name);
  combo.OnClick = [this] { OnCombo1Click(); };
}

void TypeSelectorPage::OnCombo1Click() {
  EnsureLoaded();
  auto& combo = combo_ != nullptr ? *combo_ : Get<controls::ComboList>(selector_.combo.name);
  const int selected = combo.ListIndex();
  if (selected < 0) return;  // no entry selected: the controls keep their type
  // List positions start at 0 and types at 1, so the first entry selects type 1.
  const int32_t k = selected + 1;
  auto& spread = spread_ != nullptr ? *spread_ : Get<controls::Grid>(selector_.spread.name);
  // The element is set before the refresh, so that the refresh works on the newly chosen type.
  spread.SetElementInArray(k);
  spread.Refresh();
  for (size_t i = 0; i < selector_.fields.size(); ++i) {
    auto& field =
        fields_[i] != nullptr ? *fields_[i] : Get<controls::BoundField>(selector_.fields[i].name);
    field.SetElementInArray(k);
    field.Rebind(app());
  }
}

}  // namespace platefin::pages
