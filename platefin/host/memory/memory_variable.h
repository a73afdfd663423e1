#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platefin/host/errors.h"
#include "platefin/host/folded_names.h"
#include "platefin/host/memory/name_table.h"
#include "platefin/host/memory/trace.h"
#include "platefin/host/value.h"
#include "platefin/host/variables.h"

namespace platefin::memory {

// Host names match regardless of letter case: every map of the stand-in is keyed by the folded
// name, folded once when the name comes in.
std::string FoldCase(std::string_view name);

// Tables keyed by folded names are searched with the name as written.
using host::FoldedNameEqual;
using host::FoldedNameHash;

// Which collection a variable belongs to; it decides the trace target and how strictly the
// variable keeps to its bounds (a temporary grows on writes and reads Empty beyond its end).
enum class VariableKind { kInput, kResult, kGlobal, kTemporary };

// Rows, columns (streams) and pages (streams), each at least 1 except rows (0 = no elements yet).
struct Shape {
  int32_t rows = 1;
  int32_t columns = 1;
  int32_t pages = 1;
};

// Which axes of a variable run over the streams. The host gives each of them the number of
// streams whenever that number changes (SetNumberOfStreams); a variable with none keeps its
// shape. Rows as a stream axis is the one-element-per-stream list ("DBToBeUsed"); a variable
// may have several ("TolvaPropertyMethod": element s on page s).
struct StreamAxes {
  bool rows = false;
  bool columns = false;
  bool pages = false;
  bool any() const { return rows || columns || pages; }
};

// One entry of a list-valued variable or scalar: the stored value and the text shown for it.
struct ListEntry {
  Variant value;
  std::string text;
};

// The kind of value a variable or scalar takes. An item the case gives no type takes any value,
// as the stand-in always did; a typed one refuses what its type or limits do not allow.
enum class ValueType { kAny, kReal, kInteger, kText, kList };

// What a variable or scalar tells about itself, passed on unchanged where the module copies it.
struct Description {
  std::string caption;
  std::string unit;
  Variant quantity;
  Variant data_type;
  Variant unit_set;
  Variant default_value;  // what ResetItem puts back (Empty unless the case gives one)
  std::vector<ListEntry> list;
  ValueType type = ValueType::kAny;
  std::optional<double> min;  // limits of a real or integer, both included, in `unit`
  std::optional<double> max;
};

// A write the item refused: the value is of the wrong type or outside the limits. The message
// says why in the words a host shows the user ("Core length must be at least 0 m"); nothing
// was written.
class RefusedValue : public Error {
 public:
  RefusedValue(ErrorCode code, const std::string& message) : Error(code, message) {}
};

// "real", "integer", "text", "list"; "any" for kAny.
std::string_view ValueTypeName(ValueType type);

// Checks a value to be written into an item of that description (`name` when it has no
// caption). Empty and the empty text always pass: they clear the element. A list takes an
// entry's value, or an entry's text (any letter case), which becomes that entry's value.
// Throws RefusedValue (kTypeMismatch for the wrong type, kInvalidArgument for a value outside
// the limits or the list).
void AdmitValue(const Description& d, std::string_view name, Variant& value);

// A host variable of the stand-in.
//
// Storage: every page holds ElementCount() elements counted flat, column after column
// (element (r, c) is flat index (c - 1) * RowCount() + r). A rectangular variable has
// ElementCount() = RowCount() * ColumnCount(); SetElementCount may make the last column shorter
// or longer than RowCount(), which is how a stream's column is trimmed or extended when the
// stream is the last column. A one-column variable always has RowCount() = ElementCount().
//
// Counts, one meaning each:
//  - RowCount(): the declared length of a column (rows).
//  - ColumnCount(): the number of columns (streams).
//  - ElementCount(): the elements of one page, counted flat.
//  - FilledRows(c): rows of column c (0 = the selected column) on the selected page up to and
//    including the last element that is not empty text.
//  - FilledCount(): elements of the selected page, counted flat, up to and including the last
//    one that is not empty text.
// Element calls (row, column) use the selected page; column 0 means the selected column. Item
// calls take a flat 1-based index on the selected page. Every write of a value marks the element
// as user input (status 1) except SetValuesPureSI; SetElementStatus/SetItemInputStatus set it.
// ElementValue and ItemValue answer the default for an element that holds Empty or "". Values
// are stored as given; the "SI" members read and write them unconverted.
class MemoryVariable : public host::Variable, public Traced {
 public:
  MemoryVariable(std::shared_ptr<BoundaryLog> log, std::string name, VariableKind kind,
                 Shape shape);

  // Model access for tests, the workbench and the stand-in itself: not traced, not counted.
  const std::string& name() const { return name_; }
  VariableKind kind() const { return kind_; }
  int32_t rows() const { return rows_; }
  int32_t columns() const { return columns_; }
  int32_t pages() const { return pages_; }
  int32_t element_count() const { return count_; }
  // Throws kIndexOutOfRange for an element outside the variable (column 0 is not special here).
  const Variant& value(int32_t row, int32_t column = 1, int32_t page = 1) const;
  void set_value(int32_t row, int32_t column, int32_t page, Variant value, int32_t status = 1);
  const Variant& item(int32_t index, int32_t page = 1) const;
  void set_item(int32_t index, int32_t page, Variant value, int32_t status = 1);
  int32_t status(int32_t row, int32_t column = 1, int32_t page = 1) const;
  int32_t item_status(int32_t index, int32_t page = 1) const;
  bool active() const { return active_; }
  void set_active(bool active) { active_ = active; }
  // Columns switched out with ActiveInColumn(c, false); every column starts switched in.
  bool column_active(int32_t column) const;
  void set_column_active(int32_t column, bool active);
  int32_t selected_column() const { return column_; }
  int32_t selected_page() const { return page_; }
  void select_column(int32_t column) { column_ = column; }
  void select_page(int32_t page) { page_ = page; }
  Description& description() { return description_; }
  const Description& description() const { return description_; }
  // Gives the variable a new shape; elements that still fit keep their value and status.
  void Reshape(Shape shape);
  const StreamAxes& stream_axes() const { return stream_axes_; }
  void set_stream_axes(StreamAxes axes) { stream_axes_ = axes; }
  // Gives every stream axis the length `streams` (columns and pages at least 1): the elements
  // of the streams that remain keep their value and status, those of added streams are empty
  // with status 0 (a read answers the caller's default), those of removed streams are gone.
  void FitToStreams(int32_t streams);
  // Removed from its collection: every further interface call fails with kHostFailure.
  bool removed() const { return removed_; }
  void MarkRemoved() { removed_ = true; }
  // Makes a removed variable that nobody holds any more a new temporary of `rows` elements
  // with that description, as the constructor and setting the description would, keeping the
  // capacity of its name and its storage.
  void RenewAsTemporary(std::string_view name, int32_t rows, const std::string& caption,
                        const Variant& quantity, const Variant& data_type, const Variant& unit_set);

  std::string TraceName() const override;
  // "Variable(NAME)" or "Temporary(NAME)".
  std::string Target() const;

  // host::Variable, each call traced.
  const std::string& Name() override;
  bool Active() override;
  void SetActive(bool active) override;
  void ActiveInColumn(int16_t column, bool active) override;
  int16_t Column() override;
  void SetColumn(int16_t column) override;
  int16_t Page() override;
  void SetPage(int16_t page) override;
  int32_t RowCount() override;
  int32_t ColumnCount() override;
  int32_t ElementCount() override;
  void SetElementCount(int32_t count, const std::string& default_text) override;
  int32_t FilledRows(int16_t column) override;
  int16_t FilledCount() override;
  Variant ElementValue(int32_t row, int32_t column, const Variant& default_value) override;
  std::string ElementText(int32_t row, int32_t column) override;
  void SetElementText(int32_t row, int32_t column, const std::string& text) override;
  void SetElementValue(int32_t row, int32_t column, const Variant& default_value,
                       const Variant& value) override;
  void SetElementString(int32_t row, int32_t column, const std::string& text) override;
  int32_t ElementStatus(int32_t row, int32_t column) override;
  void SetElementStatus(int32_t row, int32_t column, int32_t status) override;
  Variant ItemValue(int32_t index, const Variant& default_value) override;
  std::string ItemText(int32_t index) override;
  void SetItemText(int32_t index, const std::string& text) override;
  void SetItemValue(int32_t index, const Variant& default_value, const Variant& value) override;
  std::string ItemListText(int32_t index) override;
  void SetItemListText(int32_t index, const std::string& text) override;
  bool IsItemInput(int32_t index) override;
  void SetItemInputStatus(int32_t index, int32_t status) override;
  void ResetItem(int32_t index) override;
  void ReloadChoices(int32_t index) override;
  void Clear(int32_t flag) override;
  void ClearPage(int16_t page, int32_t flag) override;
  void ClearColumn(int16_t column) override;
  void PutItem(const std::string& text, int32_t index) override;
  void DeleteRow(int32_t row) override;
  Variant Quantity() override;
  Variant DataType() override;
  Variant UnitSet() override;
  std::string Caption() override;
  std::string Unit() override;
  Variant ElementValueSI(int32_t n, int32_t i) override;
  void SetValuesPureSI(int32_t i, const Variant& value) override;

 private:
  // One traced call on this object; `args` as BoundaryLog::Call takes them.
  template <class Args = NoArgs, class F>
  auto Trace(std::string_view member, Args&& args, F&& body) -> decltype(body());
  // Counts a call that nobody records and that is not the call told to fail, and says so once
  // it has checked that the variable is still in the case: such a call only runs its body. Any
  // other call goes through Trace (out of line), which counts it.
  [[gnu::always_inline]] bool RunsQuietly() {
    if (!log().CountQuietly()) return false;
    CheckLive();
    return true;
  }
  // The calls a table's copy and its letter column make once per element, for a call that
  // is recorded or told to fail.
  [[gnu::noinline]] Variant TracedElementValueSI(int32_t n, int32_t i);
  [[gnu::noinline]] void TracedSetValuesPureSI(int32_t i, const Variant& value);
  [[gnu::noinline]] Variant TracedItemValue(int32_t index, const Variant& default_value);
  [[gnu::noinline]] Variant TracedElementValue(int32_t row, int32_t column,
                                               const Variant& default_value);
  [[gnu::noinline]] void TracedSetElementValue(int32_t row, int32_t column,
                                               const Variant& default_value, const Variant& value);
  [[gnu::noinline]] void TracedSetItemValue(int32_t index, const Variant& default_value,
                                            const Variant& value);
  void CheckLive() const {
    if (removed_) [[unlikely]]
      ThrowRemoved();
  }
  [[noreturn]] void ThrowRemoved() const;
  [[noreturn]] void ThrowOutside(std::string_view what) const;
  int32_t ColumnLength(int32_t column) const;
  // Flat storage slot of element (row, column) on `page`, or -1 when outside.
  // Every element call finds its slot, so these are inline.
  [[gnu::always_inline]] int64_t Slot(int32_t row, int32_t column, int32_t page) const {
    // Within ColumnLength(column): a column before the last holds at most rows_ elements, and
    // every element lies within the count of the page.
    // Unsigned, each of page, column and row below 1 wraps round to beyond any bound.
    if (static_cast<uint32_t>(page) - 1 >= static_cast<uint32_t>(pages_) ||
        static_cast<uint32_t>(column) - 1 >= static_cast<uint32_t>(columns_) || row < 1) {
      return -1;
    }
    if (row > rows_ && column < columns_) return -1;
    const int64_t index = static_cast<int64_t>(column - 1) * rows_ + (row - 1);
    if (index >= count_) return -1;
    return static_cast<int64_t>(page - 1) * count_ + index;
  }
  [[gnu::always_inline]] int64_t ItemSlot(int32_t index, int32_t page) const {
    if (static_cast<uint32_t>(page) - 1 >= static_cast<uint32_t>(pages_) ||
        static_cast<uint32_t>(index) - 1 >= static_cast<uint32_t>(count_)) {
      return -1;
    }
    return static_cast<int64_t>(page - 1) * count_ + (index - 1);
  }
  // Slots for the interface calls: column 0 = selected column, the selected page; a temporary
  // grows when `grow` is set.
  [[gnu::always_inline]] int64_t ElementSlotFor(int32_t row, int32_t column, bool grow) {
    const int64_t slot = Slot(row, EffectiveColumn(column), page_);
    return slot >= 0 || !grow ? slot : GrowForElement(row, column);
  }
  // A temporary grown to hold element (row, column) of the selected page: its slot, or -1.
  int64_t GrowForElement(int32_t row, int32_t column);
  [[noreturn]] void ThrowElementOutside(int32_t row, int32_t column) const;
  // The slot of an element (row, column) of the selected page; outside the variable an error.
  [[gnu::always_inline]] int64_t ElementSlotToWrite(int32_t row, int32_t column) {
    const int64_t slot = ElementSlotFor(row, column, true);
    if (slot < 0) ThrowElementOutside(row, column);
    return slot;
  }
  // -1 only for an element of a temporary beyond what it holds, which reads as its default.
  [[gnu::always_inline]] int64_t ElementSlotToRead(int32_t row, int32_t column) {
    const int64_t slot = ElementSlotFor(row, column, false);
    if (slot < 0 && !(kind_ == VariableKind::kTemporary && row >= 1)) {
      ThrowElementOutside(row, column);
    }
    return slot;
  }
  [[gnu::always_inline]] int64_t ItemSlotFor(int32_t index, bool grow) {
    const int64_t slot = ItemSlot(index, page_);
    return slot >= 0 || !grow ? slot : GrowForItem(index);
  }
  // A temporary grown to hold item `index` of the selected page: its slot, or -1.
  int64_t GrowForItem(int32_t index);
  // The slot of an item of the selected page, grown into when a temporary; outside an error.
  [[gnu::always_inline]] int64_t ItemSlotToWrite(int32_t index) {
    const int64_t slot = ItemSlotFor(index, true);
    if (slot < 0) ThrowItemOutside(index);
    return slot;
  }
  [[noreturn]] void ThrowItemOutside(int32_t index) const;
  // The body of ElementValueSI, inline for the calls nobody records.
  [[gnu::always_inline]] Variant ElementValueSIOf(int32_t n, int32_t i) const {
    const int64_t slot = Slot(n, i, page_);
    if (slot < 0) [[unlikely]]
      return ElementValueSIOutside(n, i);
    return At(slot);
  }
  // Empty for an element of a temporary beyond what it holds; otherwise an error.
  [[gnu::noinline]] Variant ElementValueSIOutside(int32_t n, int32_t i) const;
  // The body of ItemValue, inline for the calls nobody records.
  [[gnu::always_inline]] Variant ItemValueOf(int32_t index, const Variant& default_value) const {
    const int64_t slot = ItemSlot(index, page_);
    if (slot < 0) [[unlikely]]
      return ItemValueOutside(index, default_value);
    return OrDefault(At(slot), default_value);
  }
  // Empty and the empty text read as the default.
  [[gnu::always_inline]] static const Variant& OrDefault(const Variant& v,
                                                         const Variant& default_value) {
    return v.IsEmpty() || (v.IsText() && v.text().empty()) ? default_value : v;
  }
  // The body of ElementValue, inline for the calls nobody records.
  [[gnu::always_inline]] Variant ElementValueOf(int32_t row, int32_t column,
                                                const Variant& default_value) {
    const int64_t slot = ElementSlotToRead(row, column);
    if (slot < 0) return default_value;
    return OrDefault(At(slot), default_value);
  }
  // The default for an item of a temporary beyond what it holds; otherwise an error.
  [[gnu::noinline]] Variant ItemValueOutside(int32_t index, const Variant& default_value) const;
  // Writes `value` into item `index` of the selected page, grown into when a temporary; a
  // negative `status` leaves the item's status alone. Inline for the calls nobody records.
  [[gnu::always_inline]] void WriteItem(int32_t index, const Variant& value, int32_t status) {
    if (description_.type != ValueType::kAny) [[unlikely]] {
      WriteTypedItem(index, value, status);
      return;
    }
    Put(CellAt(ItemSlotToWrite(index)), value, status);
  }
  // The body of SetElementValue, inline for the calls nobody records: WriteItem for element
  // (row, column) of the selected page, marked as input.
  [[gnu::always_inline]] void WriteElement(int32_t row, int32_t column, const Variant& value) {
    if (description_.type != ValueType::kAny) [[unlikely]] {
      WriteTypedElement(row, column, value);
      return;
    }
    Put(CellAt(ElementSlotToWrite(row, column)), value, 1);
  }
  // WriteElement for a variable whose type may refuse the value.
  [[gnu::noinline]] void WriteTypedElement(int32_t row, int32_t column, const Variant& value);
  // WriteItem for a variable whose type may refuse the value.
  [[gnu::noinline]] void WriteTypedItem(int32_t index, const Variant& value, int32_t status);
  int32_t EffectiveColumn(int32_t column) const { return column == 0 ? column_ : column; }
  void Rebuild(int32_t rows, int32_t columns, int32_t pages, int32_t count);
  void Write(int64_t slot, Variant value, int32_t status);
  // Writes a copy of `value`, as the variable admits it, at the slot `slot_of()` gives (throws
  // RefusedValue when its type refuses it, and nothing changes); a negative `status` leaves the
  // element's status alone.
  template <class SlotOf>
  void WriteAdmitted(const Variant& value, int32_t status, const SlotOf& slot_of);
  // One element: its value and its input status.
  struct Cell {
    Variant value;
    int32_t status = 0;
  };
  // Writes a value the variable admits into an element, with its status unless negative.
  [[gnu::always_inline]] static void Put(Cell& cell, const Variant& value, int32_t status) {
    // Tables are written into new elements: an empty one holds nothing to destroy, and a copy
    // made in its place costs less than an assignment, which weighs both kinds.
    if (cell.value.IsEmpty()) {
      std::construct_at(&cell.value, value);
    } else {
      cell.value = value;
    }
    if (status >= 0) cell.status = status;
  }
  // Element storage is made as far as elements were written: a temporary the module sizes to
  // a whole table but fills a few elements of costs what it holds. Slots past the made part
  // are empty with status 0.
  [[gnu::always_inline]] const Variant& At(int64_t slot) const {
    const auto i = static_cast<size_t>(slot);
    return i < cells_.size() ? cells_[i].value : kUnmade;
  }
  int32_t StatusAt(int64_t slot) const {
    const auto i = static_cast<size_t>(slot);
    return i < cells_.size() ? cells_[i].status : 0;
  }
  // The element at a slot inside the variable, made if it was not.
  [[gnu::always_inline]] Cell& CellAt(int64_t slot) {
    const auto i = static_cast<size_t>(slot);
    if (i >= cells_.size()) Grow(i);
    return cells_[i];
  }
  void Grow(size_t slot);
  static const Variant kUnmade;
  std::vector<bool>::reference ColumnFlag(int32_t column);
  void KeepColumnFlags();
  size_t TotalSlots() const { return static_cast<size_t>(count_) * static_cast<size_t>(pages_); }
  std::string ListTextOf(const Variant& value) const;
  // The value as the variable stores it; throws RefusedValue when its type refuses it.
  Variant Admitted(Variant value) const {
    if (description_.type != ValueType::kAny) AdmitValue(description_, name_, value);
    return value;
  }
  const ListEntry& EntryByText(const std::string& text) const;

  // Every member below is set again by RenewAsTemporary.
  std::string name_;
  VariableKind kind_;
  int32_t rows_ = 0;
  int32_t columns_ = 1;
  int32_t pages_ = 1;
  int32_t count_ = 0;                // elements per page
  std::vector<Cell> cells_;          // the made part of the flat storage (see At)
  std::vector<bool> column_active_;  // empty while every column is switched in
  bool active_ = true;
  int32_t column_ = 1;
  int32_t page_ = 1;
  Description description_;
  StreamAxes stream_axes_;
  bool removed_ = false;
};

enum class ScalarKind { kInput, kResult };

// A host scalar of the stand-in: one value, its input status and its description.
class MemoryScalar : public host::Scalar, public Traced {
 public:
  MemoryScalar(std::shared_ptr<BoundaryLog> log, std::string name, ScalarKind kind, Variant value);

  const std::string& name() const { return name_; }
  ScalarKind kind() const { return kind_; }
  const Variant& value() const { return value_; }
  void set_value(Variant value, int32_t status = 1);
  int32_t status() const { return status_; }
  bool active() const { return active_; }
  const std::string& default_text() const { return default_text_; }
  const Variant& node_index() const { return node_index_; }
  int32_t node_flag() const { return node_flag_; }
  Description& description() { return description_; }
  const Description& description() const { return description_; }
  bool removed() const { return removed_; }
  void MarkRemoved() { removed_ = true; }

  std::string TraceName() const override;
  std::string Target() const;  // "Scalar(NAME)" or "ResultScalar(NAME)"

  const std::string& Name() override;
  Variant Value(const Variant& index) override;
  void SetValue(const Variant& index, const Variant& value) override;
  std::string Text() override;
  void SetText(const std::string& text) override;
  void SetActive(bool active) override;
  std::string ValueText() override;
  std::string ListText() override;
  void SetListText(const std::string& text) override;
  bool IsInput() override;
  void SetInputStatus(int32_t status) override;
  void SetDefaultText(const std::string& text) override;
  void SetNodeIndex(const Variant& index) override;
  void SetNodeFlag(int32_t flag) override;
  void ReloadChoices() override;
  std::string Caption() override;
  std::string Unit() override;

 private:
  // One traced call on this object; `args` as BoundaryLog::Call takes them.
  template <class Args = NoArgs, class F>
  auto Trace(std::string_view member, Args&& args, F&& body) -> decltype(body());

  std::string name_;
  ScalarKind kind_;
  Variant value_;
  int32_t status_ = 0;
  bool active_ = true;
  std::string default_text_;
  Variant node_index_;
  int32_t node_flag_ = 0;
  Description description_;
  bool removed_ = false;
};

// A map of variables or scalars, keyed by name regardless of letter case. A key views the name
// of the item it maps to (no copy of the name is made) and keeps its hash, so a lookup hashes
// the name it is given once and allocates nothing. The items lie in one array, in the order they
// were added (a removal moves the last one into the gap), found through an open-addressed index:
// adding and removing an item, as a result page does with its temporaries at every open and
// close, allocates nothing once the arrays have grown.
template <class T>
class NameMap {
 public:
  using Entry = std::pair<NameKey, std::shared_ptr<T>>;
  using Items = std::vector<Entry>;

  std::shared_ptr<T> Find(std::string_view name) const { return Find(NameKey(name)); }
  std::shared_ptr<T> Find(const NameKey& key) const {
    const size_t at = Locate(key);
    return index_.empty() || index_[at] == 0 ? nullptr : entries_[index_[at] - 1].second;
  }
  // The item itself, without a reference counted; nullptr when there is none.
  T* Get(const NameKey& key) const {
    const size_t at = Locate(key);
    return index_.empty() || index_[at] == 0 ? nullptr : entries_[index_[at] - 1].second.get();
  }
  // Replaces an item of the same name (the old one is returned so it can be marked removed).
  std::shared_ptr<T> Put(std::shared_ptr<T> item) {
    const NameKey key(item->name());
    const size_t at = Locate(key);
    if (index_.empty() || index_[at] == 0) {
      PutNew(std::move(item), key.hash);
      return nullptr;
    }
    // The key views the old item's name: it moves to the new item's.
    Entry& entry = entries_[index_[at] - 1];
    std::shared_ptr<T> old = std::move(entry.second);
    entry.first = key;
    entry.second = std::move(item);
    return old;
  }
  // Adds an item whose name (of hash `hash`) the map does not hold.
  void PutNew(std::shared_ptr<T> item, size_t hash) {
    if ((entries_.size() + 1) * 2 > index_.size()) Reindex(std::max<size_t>(16, index_.size() * 2));
    NameKey key;
    key.name = item->name();
    key.hash = hash;
    entries_.emplace_back(key, std::move(item));
    index_[Locate(key)] = static_cast<uint32_t>(entries_.size());
  }
  // Adds the item `make()` gives, named as `key` (its own name): when the map holds none of
  // that name yet. Returns the item added, or nullptr (and makes nothing) when it holds one.
  template <class Make>
  T* AddNew(const NameKey& key, const Make& make) {
    if ((entries_.size() + 1) * 2 > index_.size()) {
      Reindex(std::max<size_t>(16, index_.size() * 2));
    }
    const size_t at = Locate(key);
    if (index_[at] != 0) return nullptr;
    std::shared_ptr<T> item = make();
    NameKey own;
    own.name = item->name();
    own.hash = key.hash;
    T* added = item.get();
    entries_.emplace_back(own, std::move(item));
    index_[at] = static_cast<uint32_t>(entries_.size());
    return added;
  }
  std::shared_ptr<T> Take(std::string_view name) {
    const NameKey key(name);
    size_t at = Locate(key);
    if (index_.empty() || index_[at] == 0) return nullptr;
    const size_t taken = index_[at] - 1;
    std::shared_ptr<T> old = std::move(entries_[taken].second);
    Unindex(at);
    // The last entry fills the gap; its index slot follows it.
    const size_t last = entries_.size() - 1;
    if (taken != last) {
      index_[Locate(entries_[last].first)] = static_cast<uint32_t>(taken + 1);
      entries_[taken] = std::move(entries_[last]);
    }
    entries_.pop_back();
    return old;
  }
  size_t size() const { return entries_.size(); }
  // Each key views its item's name.
  const Items& items() const { return entries_; }

 private:
  // The index slot of `key`: where it is, or the empty slot where it would go. The index is
  // never full (at most half used); only valid when it has slots.
  size_t Locate(const NameKey& key) const {
    if (index_.empty()) return 0;
    const size_t mask = index_.size() - 1;
    for (size_t at = key.hash & mask;; at = (at + 1) & mask) {
      const uint32_t e = index_[at];
      if (e == 0) return at;
      const NameKey& k = entries_[e - 1].first;
      if (k.hash == key.hash && FoldedEqual(k.name, key.name)) return at;
    }
  }
  // Empties slot `at` and moves later entries of the probe run back, so that every entry stays
  // reachable from its home slot without tombstones.
  void Unindex(size_t at) {
    const size_t mask = index_.size() - 1;
    index_[at] = 0;
    for (size_t next = (at + 1) & mask; index_[next] != 0; next = (next + 1) & mask) {
      const size_t home = entries_[index_[next] - 1].first.hash & mask;
      if (((next - home) & mask) >= ((next - at) & mask)) {
        index_[at] = index_[next];
        index_[next] = 0;
        at = next;
      }
    }
  }
  void Reindex(size_t slots) {
    index_.assign(slots, 0);
    for (size_t i = 0; i < entries_.size(); ++i) {
      index_[Locate(entries_[i].first)] = static_cast<uint32_t>(i + 1);
    }
  }

  Items entries_;
  std::vector<uint32_t> index_;  // entry number + 1 per slot, 0 for an empty slot
};

// InputVariables, ResultVariables, GlobalVariables.
class MemoryVariableCollection : public host::VariableCollection, public Traced {
 public:
  MemoryVariableCollection(std::shared_ptr<BoundaryLog> log, std::string trace_name,
                           VariableKind kind);

  NameMap<MemoryVariable>& variables() { return variables_; }
  const NameMap<MemoryVariable>& variables() const { return variables_; }
  VariableKind kind() const { return kind_; }
  const std::string& trace_target() const { return trace_name_; }

  std::string TraceName() const override { return "<" + trace_name_ + ">"; }
  host::Ref<host::Variable> Item(const std::string& name) override;

 protected:
  std::string trace_name_;
  VariableKind kind_;
  NameMap<MemoryVariable> variables_;
};

// TemporaryVariables. Add of a name that exists already fails with kInvalidArgument naming the
// variable: the page that holds the existing one keeps a valid variable, and the caller leaves
// that column out. Remove of a name that does not exist fails with kNotFound.
class MemoryTemporaryCollection : public host::TemporaryVariableCollection, public Traced {
 public:
  explicit MemoryTemporaryCollection(std::shared_ptr<BoundaryLog> log);

  NameMap<MemoryVariable>& variables() { return variables_; }
  const NameMap<MemoryVariable>& variables() const { return variables_; }

  std::string TraceName() const override { return "<TemporaryVariables>"; }
  host::Ref<host::Variable> Item(const std::string& name) override;
  host::Ref<host::Variable> Add(const std::shared_ptr<host::HostApp>& host,
                                const std::string& description, int32_t size,
                                const std::string& name, const Variant& quantity,
                                const Variant& data_type, const Variant& unit_set,
                                const Variant& arg8, const Variant& arg9) override;
  void Remove(const std::string& name) override;

 private:
  // A removed temporary that nobody holds any more, or nullptr.
  std::shared_ptr<MemoryVariable> TakeSpare();

  NameMap<MemoryVariable> variables_;
  // Removed temporaries, made new by a later Add once nobody holds them: a result page removes
  // its temporaries at every close and adds them again at its next open.
  std::vector<std::shared_ptr<MemoryVariable>> spares_;
  static constexpr size_t kSpareLimit = 256;
};

// Scalars, ResultScalars.
class MemoryScalarCollection : public host::ScalarCollection, public Traced {
 public:
  MemoryScalarCollection(std::shared_ptr<BoundaryLog> log, ScalarKind kind);

  NameMap<MemoryScalar>& scalars() { return scalars_; }
  const NameMap<MemoryScalar>& scalars() const { return scalars_; }
  ScalarKind kind() const { return kind_; }

  std::string TraceName() const override;
  host::Ref<host::Scalar> Item(const std::string& name) override;

 private:
  ScalarKind kind_;
  NameMap<MemoryScalar> scalars_;
};

}  // namespace platefin::memory
