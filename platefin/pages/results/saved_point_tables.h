#pragma once

// Tables the result pages build themselves in the host's temporary variables, because the
// host does not hold them in a shape a result grid can bind:
//   - saved-point tables: one temporary column per wall (or layer) holding its temperatures at
//     the saved points, appended to a grid's binding (BuildSavedPointTable, RemoveTemporaries);
//   - layer-type letters: the layer types of a result as the letters that name layer types
//     everywhere else, kept in the shared temporary Layer_Type_Letter (BindLetterColumn).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platefin/controls/grid.h"
#include "platefin/host/folded_names.h"
#include "platefin/host/host_app.h"
#include "platefin/host/variables.h"
#include "platefin/pages/results/result_page.h"

namespace platefin::pages {

// The temporaries a page created, in creation order, each under its variable name (names
// compare regardless of letter case, as the host's do) with the column number it holds.
class TemporaryList {
 public:
  struct Entry {
    std::string_view name;  // held by the list, in one buffer for all its names
    int16_t column = 0;
    std::shared_ptr<host::Variable> variable;  // as the host handed it out; never empty
  };

  TemporaryList() = default;
  // The entries view the list's own buffer, which a move hands on and a copy could not.
  TemporaryList(const TemporaryList&) = delete;
  TemporaryList& operator=(const TemporaryList&) = delete;
  TemporaryList(TemporaryList&& other) noexcept = default;
  TemporaryList& operator=(TemporaryList&& other) noexcept = default;
  ~TemporaryList() = default;

  bool empty() const { return head_ == entries_.size(); }
  size_t size() const { return entries_.size() - head_; }
  std::span<const Entry> entries() const { return std::span<const Entry>(entries_).subspan(head_); }
  bool Contains(std::string_view name) const;

  // A name listed already is kInvalidArgument: the list keeps one entry per name.
  void Add(std::string_view name, int16_t column, std::shared_ptr<host::Variable> variable);
  // Same, for a name the caller knows to be none of the listed ones (regardless of letter
  // case): it is listed without being looked up. A page that gets back the distinct names it
  // asked for lists its columns this way.
  void AddUnlisted(std::string_view name, int16_t column,
                   std::shared_ptr<host::Variable> variable) {
    Append(name, column, std::move(variable));
  }
  // Room for `count` entries in all, with `name_bytes` of names among them, without the list
  // growing.
  void Reserve(size_t count, size_t name_bytes = 0);
  // Removes the first entry (creation order), in constant time; the host object it held is let
  // go at once.
  void RemoveFirst() {
    if (empty()) return;
    entries_[head_].variable.reset();
    // Nothing listed any more: the list starts afresh (its slots all point at removed entries).
    if (++head_ == entries_.size()) Clear();
  }

 private:
  // Where each listed name is: an open-addressing table of positions in entries_ (plus one; 0
  // is a free slot). Entries removed from the front stay in entries_ as empty husks until the
  // list empties or its table grows, and their slots are skipped by every search; so listing
  // and removing in creation order allocate nothing per entry and hash each name at most once.
  // Names listed unlooked-up join the table only when a lookup first needs them
  // (entries_[indexed_, end) are not in it yet).
  static size_t Hash(std::string_view name);
  bool Find(std::string_view name, size_t hash) const;
  void IndexAll();
  void Clear();
  void Append(std::string_view name, int16_t column, std::shared_ptr<host::Variable>&& variable) {
    // Room for as many names again (amortized growth).
    if (names_.capacity() - names_.size() < name.size()) [[unlikely]]
      GrowNames(names_.size() + name.size());
    const size_t at = names_.size();
    names_.insert(names_.end(), name.begin(), name.end());
    Entry& entry = entries_.emplace_back();
    entry.name = std::string_view(names_.data() + at, name.size());
    entry.column = column;
    entry.variable = std::move(variable);
  }
  // Moves the names of the entries from `first` on (the others are dropped) into a buffer with
  // room for `more` bytes beyond them, and points the entries at it.
  void GrowNames(size_t more, size_t first = 0);
  void Place(size_t position, size_t hash);
  void Rebuild(size_t capacity);

  std::vector<Entry> entries_;
  // The entries' names one after the other, husks' too. Never grown behind the entries' backs
  // (GrowNames moves them), and a vector, so that a move of the list keeps them where they are.
  std::vector<char> names_;
  size_t head_ = 0;     // entries_[0, head_) were removed
  size_t indexed_ = 0;  // entries_[head_, indexed_) are in the table
  std::vector<uint32_t> slots_;
  size_t used_ = 0;  // slots taken, those of removed entries too
};

// Where a saved-point table comes from: the names as the host interface takes them, made once
// for the program (they are the page's own constants, not host data).
struct SavedPointUse {
  std::string column_count;  // result scalar: number of walls (or layers)
  std::string source;        // result variable indexed (wall or layer, saved point)
  std::string point_count;   // result scalar: number of saved points
};

const SavedPointUse& SavedWallTemperatures();
const SavedPointUse& SavedLayerTemperatures();

// The name of the temporary that holds column n: "Temporary_Wall1", "Temporary_Wall2", ...
std::string SavedPointColumnName(int n);

// Creates the temporaries Temporary_Wall1..N, copies each wall's values at the saved points
// into them (with the host's ChangeTracking off) and appends their names to the grid's binding.
// Every host or control action that fails is skipped and the build goes on with the next one:
// a count that cannot be read is 0, a column whose temporary cannot be created or listed is
// left out (and not left behind in the host), a value that cannot be copied stays as the host
// made it. The build runs once per page: when `list` holds temporaries already, nothing
// changes. ChangeTracking is 0 during the copy and gets its saved value back afterwards; when
// it cannot be read it is left alone.
void BuildSavedPointTable(const std::shared_ptr<host::HostApp>& host, const SavedPointUse& use,
                          controls::Grid& grid, std::optional<TemporaryList>& list);
// The grid reached only when the build first needs it: on a page whose load event runs at the
// first touch of a control, that event then runs where the build first touches the grid.
using GridAccess = std::function<controls::Grid&()>;
void BuildSavedPointTable(const std::shared_ptr<host::HostApp>& host, const SavedPointUse& use,
                          const GridAccess& grid_access, std::optional<TemporaryList>& list);

// Removes every listed temporary from the host, in creation order; afterwards the list is
// absent. An entry leaves the list only once the host removed it (or no longer has it), so a
// failure propagates with the failing temporary still listed and a later call goes on from it:
// the page never forgets a temporary the host still holds.
void RemoveTemporaries(host::HostApp& host, std::optional<TemporaryList>& list);

// Same, but skips every failure (used to leave nothing behind when an attach fails).
void RemoveTemporariesQuietly(host::HostApp& host, std::optional<TemporaryList>& list) noexcept;

// The letter of a layer-type text: the character whose code is that of the text's first
// character plus 16 when that code is above 48 ("0"); otherwise (and for the empty text) "".
// So "1" gives "A", "3" gives "C", "9" gives "I", "0" and "" give "".
std::string LayerTypeLetter(std::string_view layer_type);

inline constexpr std::string_view kLetterVariable = "Layer_Type_Letter";

// How the letter source is read and the letters written.
enum class LetterShape {
  kItems,         // one-dimensional source: ItemValue(i, ""); letters by item
  kStreamColumn,  // source (row = layer, column = stream): ElementValue(i, s, ""); column s
};

struct LetterColumnUse {
  std::string_view before;  // the grid's binding before the letter variable's name
  std::string_view after;   // and after it
  std::string_view source;  // result variable of layer types
  LetterShape shape = LetterShape::kItems;
};

// The wall-heat grid: 14 columns, the letters 13th.
inline constexpr LetterColumnUse kWallHeatLetters = {
    .before =
        "Point_PointNumber,Point_DistanceFromA,Point_MeanTemperatureHot,"
        "Point_MeanTemperatureCold,Point_MeanTemperatureDifference,WallTemp_Mean,"
        "WallTemp_Range,WallTemp_Minimum,WallTemp_Maximum,WallTemp_MinTwWallNumber,"
        "WallTemp_MaxTwWallNumber,WallTemp_MaxTwTw,",
    .after = ",WallTemp_MaxTwTwLayerNumber",
    .source = "WallTemp_MaxTwTwLayerType",
    .shape = LetterShape::kItems,
};
// The layer-details grid: 8 columns, the letters 2nd.
inline constexpr LetterColumnUse kLayerDetailLetters = {
    .before = "LayerDetail_LayerNumber,",
    .after =
        ",LayerDetail_OutletTemperature,LayerDetail_RelativeHeatLoad,LayerDetail_PressureChange,"
        "LayerDetail_RelativePressureLoss,LayerDetail_InletFlow,LayerDetail_OutletFlow",
    .source = "LayerDetail_LayerType",
    .shape = LetterShape::kStreamColumn,
};

// Binds the grid to before + Layer_Type_Letter + after, creating the letter variable when the
// host has none (sized by the source's RowCount; it is shared and never removed), and writes
// the letters of the source's layer types into it (column `column` for kStreamColumn; unused
// for kItems). A missing source ends the step quietly, before the binding when the letter
// variable has to be created, after it otherwise; an empty first layer type leaves the letters
// as they were. Any other failure propagates.
void BindLetterColumn(const std::shared_ptr<host::HostApp>& host, const LetterColumnUse& use,
                      controls::Grid& grid, int16_t column);
void BindLetterColumn(const std::shared_ptr<host::HostApp>& host, const LetterColumnUse& use,
                      const GridAccess& grid_access, int16_t column);

// A result page that builds saved-point tables: it owns its TemporaryList and removes the
// temporaries first when it closes. It also removes them when its attach fails or when it is
// dropped while still attached (LoadForm drops a page it cannot hand out): temporaries left
// behind would keep their names taken, and the next page to build the table would lose those
// columns.
class SavedPointPage : public ResultPage {
 public:
  using ResultPage::ResultPage;
  ~SavedPointPage() override;
  SavedPointPage(const SavedPointPage&) = delete;
  SavedPointPage& operator=(const SavedPointPage&) = delete;

  void SetApp(const std::shared_ptr<host::HostApp>& my_app, int32_t h_parent) override;
  void CloseForm() override;
  void AbandonAttach() noexcept override;

  // The temporaries the page created; absent until it prepared itself.
  const std::optional<TemporaryList>& temporary_list() const { return temporary_list_; }

 protected:
  std::optional<TemporaryList>& mutable_temporary_list() { return temporary_list_; }

 private:
  std::optional<TemporaryList> temporary_list_;
};

}  // namespace platefin::pages
