#include "platefin/pages/results/saved_point_tables.h"

#include <algorithm>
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

host::Ref<host::Scalar> ResultScalar(host::HostApp& host, std::string_view name) {
  auto scalar = host.ResultScalars()->Item(std::string(name));
  if (!scalar) {
    throw Error(ErrorCode::kNotFound, "the host has no result scalar " + std::string(name));
  }
  return scalar;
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

// One temporary column: created, switched out of the input and listed. A column that cannot
// be created or listed is left out; one that was created but could not be listed is removed
// again, so that nothing the page does not know of stays behind in the host.
void CreateColumn(const std::shared_ptr<host::HostApp>& host, host::Variable& source, int16_t n,
                  TemporaryList& list) {
  host::HostApp& app = *host;
  const std::string name = SavedPointColumnName(n);
  host::Ref<host::Variable> column;
  Skipping([&] {
    auto temporaries = app.TemporaryVariables();
    const int32_t size = source.RowCount();
    const Variant quantity = source.Quantity();
    const Variant data_type = source.DataType();
    const Variant unit_set = source.UnitSet();
    column = temporaries->Add(host, "", size, name, quantity, data_type, unit_set, 0, 0);
  });
  if (!column) return;
  Skipping([&] { column->SetActive(false); });
  const bool listed = Skipping([&] { list.Add(column->Name(), n, column); });
  if (!listed) Skipping([&] { app.TemporaryVariables()->Remove(name); });
}

}  // namespace

bool TemporaryList::Contains(std::string_view name) const {
  return Find(name, host::FoldedNameHash{}(name));
}

bool TemporaryList::Find(std::string_view name, size_t hash) const {
  if (slots_.empty()) return false;
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const uint64_t slot = slots_[i];
    if (slot == 0) return false;
    const uint64_t number = slot - 1;
    if (number >= removed_ &&
        host::FoldedNameEqual{}(entries_[static_cast<size_t>(number - removed_)].name, name)) {
      return true;
    }
  }
}

void TemporaryList::Place(uint64_t number, size_t hash) {
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  slots_[i] = number + 1;
  ++used_;
}

void TemporaryList::Rebuild(size_t capacity) {
  slots_.assign(capacity, 0);
  used_ = 0;
  for (size_t k = 0; k < entries_.size(); ++k) {
    Place(removed_ + k, host::FoldedNameHash{}(entries_[k].name));
  }
}

void TemporaryList::Add(std::string name, int16_t column, host::Ref<host::Variable> variable) {
  const size_t hash = host::FoldedNameHash{}(name);
  if (Find(name, hash)) {
    throw Error(ErrorCode::kInvalidArgument,
                "the page lists a temporary variable " + name + " already");
  }
  entries_.push_back({std::move(name), column, std::move(variable)});
  // At most half the slots taken; a rebuild keeps only the listed entries.
  if (2 * (used_ + 1) > slots_.size()) {
    size_t capacity = 64;
    while (capacity < 4 * entries_.size()) capacity *= 2;
    Rebuild(capacity);
  } else {
    Place(removed_ + entries_.size() - 1, hash);
  }
}

void TemporaryList::Reserve(size_t count) {
  if (2 * count <= slots_.size()) return;
  size_t capacity = 64;
  while (capacity < 4 * count) capacity *= 2;
  Rebuild(capacity);
}

void TemporaryList::RemoveFirst() {
  if (entries_.empty()) return;
  entries_.pop_front();
  ++removed_;
  if (entries_.empty()) {
    // Nothing listed: the table starts afresh (its slots all point at removed entries).
    std::fill(slots_.begin(), slots_.end(), 0);
    used_ = 0;
  }
}

std::string SavedPointColumnName(int n) { return "Temporary_Wall" + std::to_string(n); }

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
    Skipping([&] { source = app.ResultVariables()->Item(std::string(use.source)); });
    if (source) {
      list->Reserve(static_cast<size_t>(columns));
      for (int n = 1; n <= columns; ++n) {
        CreateColumn(host, *source, static_cast<int16_t>(n), *list);
      }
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
  for (const TemporaryList::Entry& entry : list->entries()) {
    Skipping([&] {
      if (grid == nullptr) grid = &grid_access();
      grid->ExtendBinding(',', [&] { return entry.variable->Name(); });
    });
    for (int32_t i = 1; i <= points; ++i) {
      Skipping(
          [&] { entry.variable->SetValuesPureSI(i, source->ElementValueSI(entry.column, i)); });
    }
  }

  // 8. Also after failed writes.
  if (tracking_read) Skipping([&] { app.SetChangeTracking(saved_tracking); });
}

void RemoveTemporaries(host::HostApp& host, std::optional<TemporaryList>& list) {
  if (!list) return;
  while (!list->empty()) {
    // Off the list only once the host let it go: a temporary the page forgot while the host
    // still holds it would block its name for every later build (a column short for good).
    // One the host no longer has is gone all the same.
    const TemporaryList::Entry& entry = list->entries().front();
    // A variable the host dropped on its own cannot tell its name any more; the page listed it
    // under that name.
    std::string name = entry.name;
    try {
      name = entry.variable->Name();
    } catch (const Error&) {  // NOLINT(bugprone-empty-catch)
    }
    try {
      host.TemporaryVariables()->Remove(name);
    } catch (const Error& e) {
      if (e.code() != ErrorCode::kNotFound) throw;
    }
    list->RemoveFirst();
  }
  list.reset();
}

void RemoveTemporariesQuietly(host::HostApp& host, std::optional<TemporaryList>& list) noexcept {
  if (!list) return;
  for (const TemporaryList::Entry& entry : list->entries()) {
    try {
      host.TemporaryVariables()->Remove(entry.name);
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

void BindLetterColumn(const std::shared_ptr<host::HostApp>& host, const LetterColumnUse& use,
                      controls::Grid& grid, int16_t column) {
  BindLetterColumn(
      host, use, [&grid]() -> controls::Grid& { return grid; }, column);
}

void BindLetterColumn(const std::shared_ptr<host::HostApp>& host, const LetterColumnUse& use,
                      const GridAccess& grid_access, int16_t column) {
  host::HostApp& app = RequireHost(host, "the layer-type letter column");
  // 1. The layer types.
  host::Ref<host::Variable> source = app.ResultVariables()->Item(std::string(use.source));

  // 2. The shared letter variable; the first page that needs it creates it.
  auto temporaries = app.TemporaryVariables();
  host::Ref<host::Variable> letters = temporaries->Item(std::string(kLetterVariable));
  if (!letters) {
    if (!source) return;
    const int32_t size = source->RowCount();
    letters = temporaries->Add(host, "", size, std::string(kLetterVariable), "", 3, "", 0, 0);
    if (!letters) {
      throw Error(ErrorCode::kHostFailure,
                  "the host did not create the temporary variable " + std::string(kLetterVariable));
    }
  }

  // 3. The binding with the letter column in its place.
  grid_access().SetBinding(std::string(use.before) + letters->Name() + std::string(use.after));

  // 4.
  letters->SetActive(false);

  // 5. Without layer types the letters keep what they held.
  if (!source) return;
  const Variant first =
      use.shape == LetterShape::kItems ? source->ItemValue(1, "") : source->ElementValue(1, 1, "");
  if (first.IsEmptyText()) return;

  // 6.
  const int32_t rows = source->RowCount();
  for (int32_t i = 1; i <= rows; ++i) {
    if (use.shape == LetterShape::kItems) {
      const std::string letter = LayerTypeLetter(source->ItemValue(i, "").ToText());
      if (!letter.empty()) {
        letters->SetItemValue(i, "", letter);
      } else {
        letters->SetElementValue(i, 0, "", "");
      }
    } else {
      const std::string letter = LayerTypeLetter(source->ElementValue(i, column, "").ToText());
      if (!letter.empty()) {
        letters->SetElementValue(i, column, "", letter);
      } else {
        letters->SetElementValue(i, column, "", "");
      }
    }
  }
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
