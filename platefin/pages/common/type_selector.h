#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platefin/host/host_app.h"
#include "platefin/pages/common/embedded_form.h"

namespace platefin::controls {
class BoundField;
class ComboList;
class Grid;
}  // namespace platefin::controls

namespace platefin::pages {

// How the entries of a type selector are labelled.
enum class TypeLabel {
  kLetter,  // prefix + the character with code 64 + i: "Layer A", "Layer B", ...
  kNumber,  // prefix + i in decimal: "Fin 1", "Fin 2", ...
};

// What one type-selector page selects: the host scalar that holds the number of types, how
// the entries of Combo1 read, and the controls that follow the selected type.
struct TypeSelectorDef {
  // A name the host is asked for at every open, made once for the life of the program.
  const std::string& count_scalar;
  std::string_view prefix;
  TypeLabel label = TypeLabel::kNumber;
  // The drop-down list of the types (Combo1).
  controls::LayoutRef combo;
  // The spread that shows the selected type's set; it is refreshed first.
  controls::LayoutRef spread;
  // The bound fields that follow, rebound in this order.
  std::span<const controls::LayoutRef> fields;
};

// The text of entry i (1-based) of the selector.
std::string TypeEntryText(const TypeSelectorDef& selector, int i);

// The number of entries the selector offers for the host's count: the count itself when it is
// a whole number of 1 or more, and one entry otherwise. A count of 0 means the case has not
// declared its types yet, and the page still shows the first type. The same holds for a
// count that is missing, not a number, negative or beyond 16 bits: the page opens on the
// first type rather than failing or coming up with a list the user cannot pick from.
int16_t TypeEntryCount(host::HostApp& app, const std::string& count_scalar);

// The most fields a selector's type can carry along.
inline constexpr size_t kMaxFollowingFields = 8;

// A page whose drop-down list Combo1 selects one type (layer type, pipework type, fin type)
// and whose spread and per-type fields show that type's elements. The list is filled once,
// by the preparation step of SetApp, and its first entry selected; a later change of the
// count shows on the next load of the page.
class TypeSelectorPage : public EmbeddedForm {
 public:
  TypeSelectorPage(const PageSpec& spec, const TypeSelectorDef& selector);

 protected:
  void PreparePage() override;
  void WireEvents() override;

 private:
  void OnCombo1Click();

  const TypeSelectorDef& selector_;
  // The controls the selection drives, found once when the page loads; an entry stays empty
  // when the page lacks that control, and using it then fails as a lookup by name does.
  controls::ComboList* combo_ = nullptr;
  controls::Grid* spread_ = nullptr;
  std::array<controls::BoundField*, kMaxFollowingFields> fields_{};
};

}  // namespace platefin::pages
