#pragma once

// ResultPage: the base of the seventeen result pages (frmPlaOut...).
//
// What it adds to EmbeddedForm:
//   - CCCheck(pApp): a result page has nothing to check; it holds pApp for the call only.
//   - NextSet(set): on pages whose ResultPageSpec names a `next_set_list`, selects entry
//     set - 1 of that list (MoveSetList, set_list.h), which runs the list's handler. Pages
//     without one keep EmbeddedForm's kMemberNotFound.
//   - Caption copies at load: each {list, label} pair of `caption_copies` copies the list's
//     Text into the label's Caption when the page loads, before OnResultLoad().
//   - Helpers for set lists: FillList(list, spec) and FollowList(list, followers) bind the
//     free functions of set_list.h to the page's controls and host reference.
//
// A page with no behaviour of its own is a ResultPage with its spec; a page with behaviour
// derives from it and uses the EmbeddedForm hooks (PreparePage, WireEvents, CloseForm, ...).
// Pages that override OnLoad must not: they override OnResultLoad, which runs after the copies.
//
//   constexpr CaptionCopy kCopies[] = {{"Combo1", "Label1"}};
//   constexpr ResultPageSpec kSpec = {.page = {.form = &kForm, .fits = kFits},
//                                     .next_set_list = "Combo1", .caption_copies = kCopies};
//   class frmPlaOutXxx : public ResultPage { public: frmPlaOutXxx() : ResultPage(kSpec) {} };
//
// The resize rules are data in the page's fits (fit.h): FitRule::kFull (FitToPage(W, H)),
// FitRule::kStrip (FitToPage(W, own Height)), FitRule::kPlot (SetPlotSize(W - 500, H - Top)).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platefin/controls/layout.h"
#include "platefin/controls/standard.h"
#include "platefin/pages/common/embedded_form.h"
#include "platefin/pages/common/set_list.h"

namespace platefin::pages {

// The place of the control `name` (outside control arrays) among a page's layout rows, found
// while compiling: a name the rows do not hold fails the build.
template <std::size_t N>
consteval std::size_t PositionIn(const controls::ControlDef (&rows)[N], std::string_view name) {
  return controls::RowOf(rows, name).row;
}

// At page load, the text of `list` is copied into the caption of the label `label`.
struct CaptionCopy {
  static constexpr std::size_t kByName = static_cast<std::size_t>(-1);
  std::string_view list;
  std::string_view label;
  // Their places among the layout rows when the page gives them (CaptionCopyIn): then the load
  // finds both without hashing their names.
  std::size_t list_at = kByName;
  std::size_t label_at = kByName;
};

// The copy of `list` into `label` with both places found among `rows` while compiling.
template <std::size_t N>
consteval CaptionCopy CaptionCopyIn(const controls::ControlDef (&rows)[N], std::string_view list,
                                    std::string_view label) {
  return {.list = list,
          .label = label,
          .list_at = PositionIn(rows, list),
          .label_at = PositionIn(rows, label)};
}

struct ResultPageSpec {
  PageSpec page;
  // The set list NextSet moves; empty on pages without NextSet.
  std::string_view next_set_list = {};
  std::span<const CaptionCopy> caption_copies = {};
};

class ResultPage : public EmbeddedForm {
 public:
  // `spec` must outlive the page (pages keep theirs as constexpr data).
  explicit ResultPage(const ResultPageSpec& spec);

  bool HasCCCheck() const override { return true; }
  void CCCheck(const std::shared_ptr<host::HostApp>& p_app) override;

  bool HasNextSet() const override { return !result_spec_.next_set_list.empty(); }
  void NextSet(int16_t& set) override;

 protected:
  const ResultPageSpec& result_spec() const { return result_spec_; }

  // Page-specific steps of the load event, after the caption copies.
  virtual void OnResultLoad() {}

  // FillSetList on the named list of this page with the page's host reference.
  void FillList(std::string_view list, const SetListSpec& spec);
  // FollowSetSelection on the named list with the page's host reference; returns n, or 0 when
  // no entry is selected.
  int FollowList(std::string_view list, const SetFollowers& followers);

  // The control built from the layout row at `position` (PositionIn) of the page's `tree`, as
  // a T. The tree keeps its controls in layout order, so no name is hashed: for the controls a
  // page finds at every open. A control of another class is kNotFound, as with Get.
  template <class T>
  static T& ControlAt(controls::ControlTree& tree, std::size_t position) {
    controls::Control* c =
        position < tree.controls().size() ? tree.controls()[position].get() : nullptr;
    T* typed = controls::ControlTree::As<T>(c);
    if (typed == nullptr) ThrowNoControlAt(tree, position);
    return *typed;
  }
  // The same on this page's tree, loading the page first.
  template <class T>
  T& ControlAt(std::size_t position) {
    return ControlAt<T>(Tree(), position);
  }

 private:
  void OnLoad() final;
  [[noreturn]] static void ThrowNoControlAt(const controls::ControlTree& tree,
                                            std::size_t position);

  const ResultPageSpec& result_spec_;
};

}  // namespace platefin::pages
