#include "platefin/pages/results/saved_point_tables.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "platefin/host/errors.h"
#include "platefin/pages/common/set_list.h"

namespace platefin::pages {
namespace {

// Runs one action of a skip-on-error step: a failure of the host or of a control skips that
// action only. Returns whether it went through.
template <class Action>
bool Skipping(Action&& action) {
  try {
    action();
    return true;
  } catch (const Error&) {
    return false;
  }
}

host::Ref<host::Scalar> ResultScalar(host::HostApp& host, const std::string& name) {
  auto scalar = host.ResultScalars()->Item(name);
  if (!scalar) throw Error(ErrorCode::kNotFound, "the host has no result scalar " + name);
  return scalar;
}

// The name of a letter column's source as the host interface takes it: made once for the two
// known uses, otherwise in `other` at each call.
const std::string& LetterSourceName(const LetterColumnUse& use, std::string& other) {
  static const std::string wall(kWallHeatLetters.source);
  static const std::string detail(kLayerDetailLetters.source);
  // The known uses hand in these very views; other equal texts are found by comparison.
  if (use.source.data() == kLayerDetailLetters.source.data()) return detail;
  if (use.source.data() == kWallHeatLetters.source.data()) return wall;
  if (use.source == kWallHeatLetters.source) return wall;
  if (use.source == kLayerDetailLetters.source) return detail;
  other.assign(use.source);
  return other;
}

// The name of the shared letter variable as the host interface takes it, made once.
const std::string& LetterVariableName() {
  static const std::string name(kLetterVariable);
  return name;
}

// The code of the first character of a text (decoding UTF-8; a stray byte counts as itself),
// or 0 for the empty text.
int FirstCharacterCode(std::string_view text) {
  if (text.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(text[0]);
  auto cont = [&](size_t i) -> int {
    if (i >= text.size()) return -1;
    const auto b = static_cast<unsigned char>(text[i]);
    return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
  };
  if (b0 >= 0xC0 && b0 < 0xE0) {
    const int c1 = cont(1);
    if (c1 >= 0) return ((b0 & 0x1F) << 6) | c1;
  } else if (b0 >= 0xE0 && b0 < 0xF0) {
    const int c1 = cont(1);
    const int c2 = cont(2);
    if (c1 >= 0 && c2 >= 0) return ((b0 & 0x0F) << 12) | (c1 << 6) | c2;
  }
  return b0;
}

host::HostApp& RequireHost(const std::shared_ptr<host::HostApp>& host, std::string_view step) {
  if (!host) {
    throw Error(ErrorCode::kInvalidState,
                std::string(step) + " needs the host application object; the page has none");
  }
  return *host;
}

constexpr std::string_view kColumnPrefix = "Temporary_Wall";

// The name of the next column from that of the one before: "Temporary_Wall9" becomes
// "Temporary_Wall10", in place, so that a build names every column in one buffer.
void NextColumnName(std::string& name) {
  size_t i = name.size();
  while (i > kColumnPrefix.size() && name[i - 1] == '9') name[--i] = '0';
  if (i == kColumnPrefix.size()) {
    name.insert(name.begin() + static_cast<std::ptrdiff_t>(i), '1');
  } else {
    ++name[i - 1];
  }
}

// The values of wall (or layer) `column` at saved points 1..points, each copied on its own: a
// value that cannot be copied stays as the host made it. Out of line, so that the loop keeps its
// few values in registers rather than in the build's crowded frame.
[[gnu::noinline]] void CopySavedPoints(host::Variable& from, int32_t column, host::Variable& to,
                                       int32_t points) {
  for (int32_t i = 1; i <= points; ++i) {
    Skipping([&] { to.SetValuesPureSI(i, from.ElementValueSI(column, i)); });
  }
}

// The columns of one build: what every column's creation passes the host is made once.
class ColumnMaker {
 public:
  ColumnMaker(const std::shared_ptr<host::HostApp>& host, host::Variable& source,
              TemporaryList& list)
      : host_(host), source_(source), list_(list), as_asked_(list.empty()) {
    name_.reserve(kColumnPrefix.size() + 6);
    name_.assign(kColumnPrefix).push_back('0');
  }

  // One temporary column: created, switched out of the input and listed. A column that cannot
  // be created or listed is left out; one that was created but could not be listed is removed
  // again, so that nothing the page does not know of stays behind in the host.
  // Columns are made in order: 1, 2, ...
  void MakeNext() {
    host::HostApp& app = *host_;
    const auto n = static_cast<int16_t>(++made_);
    NextColumnName(name_);
    std::shared_ptr<host::Variable> column;
    Skipping([&] {
      auto temporaries = app.TemporaryVariables();
      const int32_t size = source_.RowCount();
      const Variant quantity = source_.Quantity();
      const Variant data_type = source_.DataType();
      const Variant unit_set = source_.UnitSet();
      column = temporaries->Add(host_, description_, size, name_, quantity, data_type, unit_set,
                                zero_, zero_);
    });
    if (!column) return;
    Skipping([&] { column->SetActive(false); });
    const bool listed = Skipping([&] {
      // Held by the column, which the list keeps.
      const std::string& listed_name = column->Name();
      // The names asked for are distinct; while the host gives each back as asked, none can be
      // listed already.
      if (as_asked_ && listed_name == name_) {
        list_.AddUnlisted(listed_name, n, std::move(column));
      } else {
        as_asked_ = false;
        list_.Add(listed_name, n, std::move(column));
      }
    });
    if (!listed) Skipping([&] { app.TemporaryVariables()->Remove(name_); });
  }

 private:
  const std::shared_ptr<host::HostApp>& host_;
  host::Variable& source_;
  TemporaryList& list_;
  bool as_asked_;  // every column so far listed under the name asked for
  int made_ = 0;
  std::string name_;
  const std::string description_;
  const Variant zero_{0};
};

// Eight bytes with their ASCII capitals made small, all at once: a byte gets 0x20 added where
// its value lies in 'A'..'Z' (bytes of 0x80 and above stay as they are).
uint64_t FoldedWord(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  const uint64_t low = word & (0x7F * kOnes);
  const uint64_t from_a = low + (0x80 - 'A') * kOnes;      // top bit set where low >= 'A'
  const uint64_t past_z = low + (0x80 - 'Z' - 1) * kOnes;  // top bit set where low > 'Z'
  const uint64_t capital = from_a & ~past_z & ~word & (0x80 * kOnes);
  return word | (capital >> 2);
}

uint64_t WordAt(std::string_view text, size_t at) {
  uint64_t word = 0;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

// FirstCharacterCode with the common case (a text starting with a plain ASCII character, as
// layer types do) decided in line.
inline int TextCode(const std::string& text) {
  if (!text.empty() && static_cast<unsigned char>(text[0]) < 0x80) {
    return static_cast<unsigned char>(text[0]);
  }
  return FirstCharacterCode(text);
}

// The letters of layer types as values to write, the last one kept: consecutive rows of one
// layer type make their letter once.
class LetterOfType {
 public:
  const Variant& operator()(const Variant& layer_type) {
    const int code =
        layer_type.IsText() ? TextCode(layer_type.text()) : FirstCharacterCode(layer_type.ToText());
    if (code != code_) {
      code_ = code;
      std::string letter = code > 48 ? CharacterWithCode(code + 16) : std::string();
      empty_ = letter.empty();
      letter_ = std::move(letter);
    }
    return letter_;
  }
  // Whether the last letter made is the empty text (no letter).
  bool empty() const { return empty_; }

 private:
  int code_ = -1;
  bool empty_ = true;
  Variant letter_;
};

// Slots for `count` entries with at most a quarter of them taken after a rebuild.
size_t SlotsFor(size_t count) {
  size_t capacity = 64;
  while (capacity < 4 * count) capacity *= 2;
  return capacity;
}

}  // namespace

size_t TemporaryList::Hash(std::string_view name) {
  // Names equal regardless of letter case hash alike: every word is folded first. Eight bytes
  // at a time, the last word overlapping the one before it.
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
  uint64_t h = name.size() * kMultiplier;
  auto mix = [&](uint64_t word) { h = std::rotl((h ^ FoldedWord(word)) * kMultiplier, 29); };
  if (name.size() >= 8) {
    for (size_t at = 0; at + 8 < name.size(); at += 8) mix(WordAt(name, at));
    mix(WordAt(name, name.size() - 8));
  } else {
    uint64_t word = 0;
    for (size_t i = 0; i < name.size(); ++i) {
      word |= static_cast<uint64_t>(static_cast<unsigned char>(name[i])) << (8 * i);
    }
    mix(word);
  }
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDULL;
  h ^= h >> 33;
  return static_cast<size_t>(h);
}

bool TemporaryList::Contains(std::string_view name) const {
  if (Find(name, Hash(name))) return true;
  for (size_t k = std::max(head_, indexed_); k < entries_.size(); ++k) {
    if (host::FoldedNameEqual{}(entries_[k].name, name)) return true;
  }
  return false;
}

bool TemporaryList::Find(std::string_view name, size_t hash) const {
  if (slots_.empty()) return false;
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const uint32_t slot = slots_[i];
    if (slot == 0) return false;
    const size_t position = slot - 1;
    if (position >= head_ && host::FoldedNameEqual{}(entries_[position].name, name)) return true;
  }
}

void TemporaryList::Place(size_t position, size_t hash) {
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  slots_[i] = static_cast<uint32_t>(position + 1);
  ++used_;
}

void TemporaryList::Rebuild(size_t capacity) {
  // The husks of removed entries go, with their names; the listed ones move to the front.
  if (head_ != 0) {
    GrowNames(0, head_);
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  slots_.assign(capacity, 0);
  used_ = 0;
  for (size_t k = 0; k < entries_.size(); ++k) Place(k, Hash(entries_[k].name));
  indexed_ = entries_.size();
}

void TemporaryList::IndexAll() {
  const size_t from = std::max(head_, indexed_);
  const size_t pending = entries_.size() - from;
  // At most half the slots taken; a rebuild keeps only the listed entries.
  if (2 * (used_ + pending + 1) > slots_.size()) {
    Rebuild(SlotsFor(size() + 1));
    return;
  }
  for (size_t k = from; k < entries_.size(); ++k) Place(k, Hash(entries_[k].name));
  indexed_ = entries_.size();
}

void TemporaryList::Add(std::string_view name, int16_t column,
                        std::shared_ptr<host::Variable> variable) {
  IndexAll();
  const size_t hash = Hash(name);
  if (Find(name, hash)) {
    throw Error(ErrorCode::kInvalidArgument,
                "the page lists a temporary variable " + std::string(name) + " already");
  }
  Append(name, column, std::move(variable));
  Place(entries_.size() - 1, hash);
  indexed_ = entries_.size();
}

void TemporaryList::Reserve(size_t count, size_t name_bytes) {
  entries_.reserve(head_ + count);
  if (names_.capacity() - names_.size() < name_bytes) GrowNames(name_bytes);
}

void TemporaryList::GrowNames(size_t more, size_t first) {
  size_t kept = 0;
  for (size_t k = first; k < entries_.size(); ++k) kept += entries_[k].name.size();
  std::vector<char> names;
  names.reserve(std::max<size_t>(kept + more, 64));
  for (size_t k = first; k < entries_.size(); ++k) {
    std::string_view& name = entries_[k].name;
    const size_t at = names.size();
    names.insert(names.end(), name.begin(), name.end());
    name = std::string_view(names.data() + at, name.size());
  }
  names_ = std::move(names);
}

void TemporaryList::Clear() {
  names_.clear();
  entries_.clear();
  head_ = 0;
  indexed_ = 0;
  if (used_ != 0) std::fill(slots_.begin(), slots_.end(), 0);
  used_ = 0;
}

const SavedPointUse& SavedWallTemperatures() {
  static const SavedPointUse use = {
      .column_count = "PartingSheet_NumWalls",
      .source = "PartingSheet_Temperatures",
      .point_count = "PartingSheet_NumPointPlots",
  };
  return use;
}

const SavedPointUse& SavedLayerTemperatures() {
  static const SavedPointUse use = {
      .column_count = "Exch_NumLayers",
      .source = "LayerSaved_Temperatures",
      .point_count = "PartingSheet_NumPointPlots",
  };
  return use;
}

std::string SavedPointColumnName(int n) {
  std::string name(kColumnPrefix);
  return name.append(std::to_string(n));
}

void BuildSavedPointTable(const std::shared_ptr<host::HostApp>& host, const SavedPointUse& use,
                          controls::Grid& grid, std::optional<TemporaryList>& list) {
  BuildSavedPointTable(
      host, use, [&grid]() -> controls::Grid& { return grid; }, list);
}

void BuildSavedPointTable(const std::shared_ptr<host::HostApp>& host, const SavedPointUse& use,
                          const GridAccess& grid_access, std::optional<TemporaryList>& list) {
  host::HostApp& app = RequireHost(host, "the saved-point table");
  // 1. The list exists from the first build on.
  if (!list) list.emplace();

  // 2. Number of columns.
  int16_t columns = 0;
  Skipping([&] { columns = ResultScalar(app, use.column_count)->Value("").ToInt16(); });

  // 3. The temporaries, only in the first build.
  host::Ref<host::Variable> source;
  if (list->empty() && columns >= 1) {
    Skipping([&] { source = app.ResultVariables()->Item(use.source); });
    if (source) {
      // Names as asked: the prefix and at most the digits of the last column.
      size_t digits = 1;
      for (int16_t left = columns; left >= 10; left /= 10) ++digits;
      list->Reserve(static_cast<size_t>(columns),
                    static_cast<size_t>(columns) * (kColumnPrefix.size() + digits));
      ColumnMaker maker(host, *source, *list);
      for (int n = 1; n <= columns; ++n) maker.MakeNext();
    }
  }

  // 4. Number of saved points.
  int16_t points = 0;
  Skipping([&] { points = ResultScalar(app, use.point_count)->Value("").ToInt16(); });

  // 5. Values are copied only by the build that created the temporaries.
  if (!source || list->empty()) return;

  // 6. The copy is the page's own bookkeeping, not a change of the case. When the current
  // value cannot be read it could not be put back either: tracking is then left as it is,
  // rather than switched off for good.
  Variant saved_tracking;
  const bool tracking_read = Skipping([&] { saved_tracking = app.ChangeTracking(); });
  if (tracking_read) Skipping([&] { app.SetChangeTracking(0); });

  // 7. One column per temporary, then its values.
  // The grid is reached once (its page stays loaded while the build runs), so a long table
  // does not look it up again for every column; a first touch that failed is tried again.
  controls::Grid* grid = nullptr;
  host::Variable& from = *source;
  for (const TemporaryList::Entry& entry : list->entries()) {
    Skipping([&] {
      if (grid == nullptr) grid = &grid_access();
      grid->ExtendBinding(',', [&]() -> const std::string& { return entry.variable->Name(); });
    });
    // Every listed temporary is one the host handed out.
    CopySavedPoints(from, entry.column, *entry.variable, points);
  }

  // 8. Also after failed writes.
  if (tracking_read) Skipping([&] { app.SetChangeTracking(saved_tracking); });
}

void RemoveTemporaries(host::HostApp& host, std::optional<TemporaryList>& list) {
  if (!list) return;
  // Off the list only once the host let it go: a temporary the page forgot while the host
  // still holds it would block its name for every later build (a column short for good). One
  // the host no longer has is gone all the same.
  const std::span<const TemporaryList::Entry> entries = list->entries();
  size_t removed = 0;
  try {
    for (; removed < entries.size(); ++removed) {
      const TemporaryList::Entry& entry = entries[removed];
      // A variable the host dropped on its own cannot tell its name any more; the page listed
      // it under that name.
      const std::string* told = nullptr;
      if (entry.variable) {
        try {
          told = &entry.variable->Name();  // held by the variable the list keeps
        } catch (const Error&) {           // NOLINT(bugprone-empty-catch)
        }
      }
      try {
        if (told != nullptr) {
          host.TemporaryVariables()->Remove(*told);
        } else {
          host.TemporaryVariables()->Remove(std::string(entry.name));
        }
      } catch (const Error& e) {
        if (e.code() != ErrorCode::kNotFound) throw;
      }
    }
  } catch (...) {
    // Those the host let go leave the list; the failing one and the ones after it stay.
    for (size_t k = 0; k < removed; ++k) list->RemoveFirst();
    throw;
  }
  list.reset();
}

void RemoveTemporariesQuietly(host::HostApp& host, std::optional<TemporaryList>& list) noexcept {
  if (!list) return;
  for (const TemporaryList::Entry& entry : list->entries()) {
    try {
      host.TemporaryVariables()->Remove(std::string(entry.name));
    } catch (...) {  // NOLINT(bugprone-empty-catch): best effort, nothing to report to
    }
  }
  list.reset();
}

std::string LayerTypeLetter(std::string_view layer_type) {
  const int code = FirstCharacterCode(layer_type);
  if (code > 48) return CharacterWithCode(code + 16);
  return "";
}

namespace {

// The letter column's steps; `grid_access` reaches the grid only at the binding, so a page
// whose controls come at first use builds them there.
template <class GetGrid>
void BindLetters(const std::shared_ptr<host::HostApp>& host, const LetterColumnUse& use,
                 GetGrid&& grid_access, int16_t column) {
  host::HostApp& app = RequireHost(host, "the layer-type letter column");
  // 1. The layer types.
  std::string other_source;
  host::Ref<host::Variable> source =
      app.ResultVariables()->Item(LetterSourceName(use, other_source));

  // 2. The shared letter variable; the first page that needs it creates it.
  auto temporaries = app.TemporaryVariables();
  host::Ref<host::Variable> letters = temporaries->Item(LetterVariableName());
  if (!letters) {
    if (!source) return;
    const int32_t size = source->RowCount();
    letters = temporaries->Add(host, "", size, LetterVariableName(), "", 3, "", 0, 0);
    if (!letters) {
      throw Error(ErrorCode::kHostFailure,
                  "the host did not create the temporary variable " + std::string(kLetterVariable));
    }
  }

  // 3. The binding with the letter column in its place.
  const std::string& name = letters->Name();
  std::string binding;
  binding.reserve(use.before.size() + name.size() + use.after.size());
  binding.append(use.before).append(name).append(use.after);
  grid_access().SetBinding(std::move(binding));

  // 4.
  letters->SetActive(false);

  // 5. Without layer types the letters keep what they held.
  if (!source) return;
  const Variant no_index{std::string()};
  const Variant first = use.shape == LetterShape::kItems ? source->ItemValue(1, no_index)
                                                         : source->ElementValue(1, 1, no_index);
  if (first.IsEmptyText()) return;

  // 6. Layer types repeat down the rows: each letter is made once for a run of equal types.
  const int32_t rows = source->RowCount();
  LetterOfType letter_of;
  // Both objects are known to be there: the rows reach them without a check per call.
  host::Variable& types = *source;
  host::Variable& out = *letters;
  if (use.shape == LetterShape::kItems) {
    for (int32_t i = 1; i <= rows; ++i) {
      const Variant& letter = letter_of(types.ItemValue(i, no_index));
      if (!letter_of.empty()) {
        out.SetItemValue(i, no_index, letter);
      } else {
        out.SetElementValue(i, 0, no_index, no_index);
      }
    }
    return;
  }
  for (int32_t i = 1; i <= rows; ++i) {
    const Variant& letter = letter_of(types.ElementValue(i, column, no_index));
    out.SetElementValue(i, column, no_index, letter);  // the empty text when no letter
  }
}

}  // namespace

void BindLetterColumn(const std::shared_ptr<host::HostApp>& host, const LetterColumnUse& use,
                      controls::Grid& grid, int16_t column) {
  BindLetters(
      host, use, [&grid]() -> controls::Grid& { return grid; }, column);
}

void BindLetterColumn(const std::shared_ptr<host::HostApp>& host, const LetterColumnUse& use,
                      const GridAccess& grid_access, int16_t column) {
  BindLetters(host, use, grid_access, column);
}

SavedPointPage::~SavedPointPage() {
  if (app()) RemoveTemporariesQuietly(*app(), temporary_list_);
}

void SavedPointPage::SetApp(const std::shared_ptr<host::HostApp>& my_app, int32_t h_parent) {
  try {
    ResultPage::SetApp(my_app, h_parent);
  } catch (...) {
    if (my_app) RemoveTemporariesQuietly(*my_app, temporary_list_);
    throw;
  }
}

void SavedPointPage::AbandonAttach() noexcept {
  if (app()) RemoveTemporariesQuietly(*app(), temporary_list_);
  ResultPage::AbandonAttach();
}

void SavedPointPage::CloseForm() {
  CheckOpen();
  if (app()) RemoveTemporaries(App(), temporary_list_);
  ResultPage::CloseForm();
}

}  // namespace platefin::pages
