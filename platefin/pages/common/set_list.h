#pragma once

// Set lists: the plain drop-down lists of the result pages whose entries choose the outer
// element (layer type, fin type, stream) that a grid and some bound labels show. The host can
// move the first list of a page through NextSet.
//
//   FillSetList(list, host, kLayerTypesFromScalars);   // clear, count, append, select entry 1
//   FollowSetSelection(list, {.grid = &grid, .caption = &label}, host);  // in the Click handler
//   MoveSetList(list, set);                             // NextSet(set)
//
// Every selection from code raises the list's Click at once, so FillSetList and MoveSetList
// return only after the grid and labels have followed.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platefin/controls/bound_field.h"
#include "platefin/controls/grid.h"
#include "platefin/controls/standard.h"
#include "platefin/host/host_app.h"

namespace platefin::pages {

// How the label after the prefix is formed for entry n (n = 1, 2, ...).
enum class SetLabel {
  kLetter,  // the character whose code is 64 + n: "A", "B", ...
  kNumber,  // n in decimal, without leading zeros
};

// Where a list reads its number of entries.
enum class SetCount {
  kScalars,          // Scalars.Item(count_name).Value(""), as a 16-bit whole number
  kResultScalars,    // ResultScalars.Item(count_name).Value(""), as a 16-bit whole number
  kNumberOfStreams,  // the host's NumberOfStreams
};

// The count scalars' names, made once for the life of the program: the host is asked for
// them at every fill.
inline const std::string kLayerTypeCountName = "Exch_NumLayerTypes";
inline const std::string kFinTypeCountName = "Exch_NumFinTypes";

struct SetListSpec {
  std::string_view prefix = {};
  SetLabel label = SetLabel::kNumber;
  SetCount count = SetCount::kNumberOfStreams;
  const std::string* count_name = nullptr;  // scalar name; unused for kNumberOfStreams
  // Layer-type and fin-type lists always offer at least one entry: a count of 0 gives one.
  bool zero_gives_one = false;
};

// Layer types of the input (temperature-quality page).
inline constexpr SetListSpec kLayerTypesFromScalars = {
    .prefix = "Layer ",
    .label = SetLabel::kLetter,
    .count = SetCount::kScalars,
    .count_name = &kLayerTypeCountName,
    .zero_gives_one = true,
};
// Layer types of the results (exchanger page).
inline constexpr SetListSpec kLayerTypesFromResultScalars = {
    .prefix = "Layer ",
    .label = SetLabel::kLetter,
    .count = SetCount::kResultScalars,
    .count_name = &kLayerTypeCountName,
    .zero_gives_one = true,
};
inline constexpr SetListSpec kFinTypes = {
    .prefix = "Fin ",
    .label = SetLabel::kNumber,
    .count = SetCount::kScalars,
    .count_name = &kFinTypeCountName,
    .zero_gives_one = true,
};
// Streams: with NumberOfStreams 0 (or less) the list stays empty.
inline constexpr SetListSpec kStreams = {
    .prefix = "Stream ",
    .label = SetLabel::kNumber,
    .count = SetCount::kNumberOfStreams,
    .count_name = nullptr,
    .zero_gives_one = false,
};

// The character with the given code (0 to 65535), as UTF-8 text.
std::string CharacterWithCode(int code);

// The text of entry n: "Layer A", "Fin 3", "Stream 12".
std::string SetEntryText(const SetListSpec& spec, int n);

// The number of entries the list gets: the count read from the host, 0 taken as 1 on lists
// with zero_gives_one; a negative count gives 0. A missing count scalar is kNotFound; a value that
// is no 16-bit whole number fails as the conversion does (kTypeMismatch, kOverflow).
int SetEntryCount(host::HostApp& host, const SetListSpec& spec);

// Clears the list, appends the entries for n = 1 to the count and selects the first entry,
// which runs the list's Click handler exactly as a user's choice does. A list left empty (a
// stream list with no streams) gets no selection and its handler does not run.
void FillSetList(controls::ComboList& list, host::HostApp& host, const SetListSpec& spec);

// What follows a set list's selection. The labels are bound labels (BLabel) and follow in
// the order given; `caption` is the plain label beside the list. Any of them may be absent.
struct SetFollowers {
  controls::Grid* grid = nullptr;
  std::span<controls::BoundField* const> labels = {};
  controls::Label* caption = nullptr;
};

// The common shape of a set list's Click handler: with n = selected index + 1, set the grid's
// ElementInArray to n and refresh it; set each label's ElementInArray to n and Rebind it with
// the host object; set the caption label to the selected entry's text. Returns n, or 0 when no
// entry is selected; then nothing follows (the grid and labels keep what they show).
int FollowSetSelection(controls::ComboList& list, const SetFollowers& followers,
                       const std::shared_ptr<host::HostApp>& host);

// NextSet: selects entry set - 1 (set 0 leaves no entry selected), which runs the list's
// handler. A set below 0 or above the number of entries is kInvalidArgument, naming the page,
// the list and the valid range; the selection then stays as it was.
void MoveSetList(controls::ComboList& list, int16_t set);

}  // namespace platefin::pages
