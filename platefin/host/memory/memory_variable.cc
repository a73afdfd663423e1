/*
 * Keeps variables, temporaries and scalars in memory and answers the host interface's calls on
 * them. A variable maps (row, column, page) or (item, page) to an index in one flat cell list,
 * which is made lazily: an index past the list's end stands for an element still empty with status
 * 0. Interface calls run through Trace, or on a direct path when nothing records them. Values
 * written through the interface are admitted against the description before their slot is looked
 * up, so a refused value leaves the shape alone. Collections find objects by name, and the
 * temporary one reuses variables that were removed.
 */
#include "platefin/host/memory/memory_variable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platefin/host/errors.h"
#include "platefin/host/host_app.h"

namespace platefin::memory {

// Folds the ASCII capitals A to Z and passes other bytes through unchanged, so a UTF-8 sequence
// stays intact and the result does not depend on the locale, as it could with std::tolower.
std::string FoldCase(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

namespace {

// Formats through double, which is exact for the 16-bit and 32-bit indexes, sizes and status codes
// passed in here.
std::string N(int64_t v) { return TraceNumber(static_cast<double>(v)); }

// Two numbers are compared as doubles, so an integer 1 matches an entry holding 1.0. Any other
// pair is compared by text, which lets a text select a numeric entry when it is spelled the way
// ToText() writes that number.
bool SameListValue(const Variant& a, const Variant& b) {
  if (a.IsNumeric() && b.IsNumeric()) return a.ToDouble() == b.ToDouble();
  return a.ToText() == b.ToText();
}

// Without list entries the value's own text is the answer. With entries, a value that matches none
// of them gives an empty text rather than an error; the first matching entry wins when values
// repeat.
std::string ListTextIn(const Description& d, const Variant& value) {
  if (d.list.empty()) return value.ToText();
  for (const ListEntry& e : d.list) {
    if (SameListValue(e.value, value)) return e.text;
  }
  return "";
}

// The value a list text selects; a description without list entries stores the text itself.
Variant ListValueIn(const Description& d, const std::string& text, const std::string& owner) {
  if (d.list.empty()) return Variant(text);
  for (const ListEntry& e : d.list) {
    if (FoldedNameEqual{}(e.text, text)) return e.value;
  }
  throw Error(ErrorCode::kInvalidArgument, owner + " has no list entry " + TraceText(text));
}

std::string Plural(int64_t n, const char* word) { return N(n) + " " + word + (n == 1 ? "" : "s"); }

std::string LimitText(double limit, const std::string& unit) {
  std::string text = ShortestNumberText(limit);
  return unit.empty() ? text : text + " " + unit;
}

// "1,2": a number written with a decimal comma; `dotted` gets it with a point.
bool DecimalComma(const std::string& text, std::string& dotted) {
  // Exactly one comma is accepted: "1,2" becomes "1.2" and is then tried as a number, while
  // "1,234,5" is turned down at the second comma. The parsed number itself is not needed, just
  // whether it parses. On a failed parse `dotted` has been overwritten all the same.
  const size_t comma = text.find(',');
  if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return false;
  dotted = text;
  dotted[comma] = '.';
  double unused = 0;
  return ParseNumber(dotted, unused);
}

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when a ValueType is added. The return after it answers for a value outside the enumeration.
std::string_view ValueTypeName(ValueType type) {
  switch (type) {
    case ValueType::kAny: return "any";
    case ValueType::kReal: return "real";
    case ValueType::kInteger: return "integer";
    case ValueType::kText: return "text";
    case ValueType::kList: return "list";
  }
  return "any";
}

// Checks a value against the type, list and limits of a description, and throws when it does not
// fit. Just the list case rewrites `value`, to the value of the chosen entry. A text accepted for
// a real or an integer stays a text, so readers of the stored value must not expect a number
// there. Empty text passes for every type, which lets a field be emptied.
void AdmitValue(const Description& d, std::string_view name, Variant& value) {
  if (d.type == ValueType::kAny || d.type == ValueType::kText || value.IsEmptyText()) return;
  // Throws on every path, and the code below relies on that: what follows a call to it runs just
  // for values that passed the test. The message starts with the caption, or with the name when
  // there is no caption.
  auto refuse = [&](ErrorCode code, const std::string& why) {
    throw RefusedValue(code, (d.caption.empty() ? std::string(name) : d.caption) + " " + why);
  };
  if (d.type == ValueType::kList) {
    // Values are tried over the whole list before texts. With entries valued "A" and "B" whose
    // texts are "B" and "x", a given "B" selects the second entry by its value, although the first
    // entry shows that text.
    for (const ListEntry& e : d.list) {
      if (SameListValue(e.value, value)) {
        // The entry's own value replaces the given one, so equal choices are stored alike however
        // the caller spelled them.
        value = e.value;
        return;
      }
    }
    if (value.IsText()) {
      for (const ListEntry& e : d.list) {
        if (FoldedNameEqual{}(e.text, value.text())) {
          value = e.value;
          return;
        }
      }
    }
    // Nothing matched, so the message lists the entry texts, parted by commas. A list type without
    // entries refuses whatever reaches this point.
    std::string entries;
    for (const ListEntry& e : d.list) entries += (entries.empty() ? "" : ", ") + e.text;
    refuse(ErrorCode::kInvalidArgument,
           entries.empty() ? "has no entries to choose from" : "must be one of " + entries);
  }
  const bool whole = d.type == ValueType::kInteger;
  const char* const expected = whole ? "must be a whole number" : "must be a number";
  double number = 0;
  if (value.IsText()) {
    if (!ParseNumber(value.text(), number)) {
      std::string dotted;
      // The hint about the decimal point is for reals. A text such as "1,5" given for an integer
      // gets the plain message, since writing "1.5" would be refused as well.
      if (!whole && DecimalComma(value.text(), dotted)) {
        refuse(ErrorCode::kTypeMismatch,
               std::string(expected) + ": write decimals with a point (" + dotted + ")");
      }
      refuse(ErrorCode::kTypeMismatch, expected);
    }
  } else {
    number = value.ToDouble();
    // Infinity and NaN are stopped here, before the comparisons below: NaN compares false with
    // both limits and would slip through them.
    if (!std::isfinite(number)) refuse(ErrorCode::kTypeMismatch, expected);
  }
  // A whole number must equal its floor and fit 32 bits: 2.5 fails because its floor is 2,
  // 2147483647 passes and 2147483648 is refused. The comparison is made on the double, before
  // anything is narrowed.
  if (whole && (number != std::floor(number) || number < std::numeric_limits<int32_t>::min() ||
                number > std::numeric_limits<int32_t>::max())) {
    refuse(ErrorCode::kTypeMismatch, expected);
  }
  // Both limits are optional and inclusive: with a minimum of 5, the value 5 passes and 4.9 is
  // refused. A limit outside the range is another error code than a wrong type, so callers can
  // tell them apart.
  if (d.min && number < *d.min) {
    refuse(ErrorCode::kInvalidArgument, "must be at least " + LimitText(*d.min, d.unit));
  }
  if (d.max && number > *d.max) {
    refuse(ErrorCode::kInvalidArgument, "must be at most " + LimitText(*d.max, d.unit));
  }
}

// ---------------------------------------------------------------------------------------------
// MemoryVariable

const Variant MemoryVariable::kUnmade;

MemoryVariable::MemoryVariable(std::shared_ptr<BoundaryLog> log, std::string name,
                               VariableKind kind, Shape shape)
    : memory::Traced(std::move(log)), name_(std::move(name)), kind_(kind) {
  // Zero rows are allowed, which gives an empty variable that can be filled later. Columns and
  // pages start at 1 because the selected column and page need something to stand on.
  if (shape.rows < 0 || shape.columns < 1 || shape.pages < 1) {
    throw Error(ErrorCode::kInvalidArgument,
                "variable " + name_ + ": a shape needs rows >= 0, columns >= 1 and pages >= 1");
  }
  rows_ = shape.rows;
  columns_ = shape.columns;
  pages_ = shape.pages;
  // The element count is per page. It starts as rows x columns but can differ from that product
  // later, when SetElementCount or PutItem changes it for a variable with several columns.
  count_ = rows_ * columns_;
}

// Turns a removed variable into a new temporary in place, so that its cell storage and name buffer
// are used again. It must leave no trace of the old life: a field added to the class or to its
// description needs a reset here too. `rows` must not be negative; MemoryTemporaryCollection::Add
// checks the size before it gets here.
void MemoryVariable::RenewAsTemporary(std::string_view name, int32_t rows,
                                      const std::string& caption, const Variant& quantity,
                                      const Variant& data_type, const Variant& unit_set) {
  name_.clear();
  name_.append(name);  // within the old capacity: no allocation
  kind_ = VariableKind::kTemporary;
  rows_ = rows;
  columns_ = 1;
  pages_ = 1;
  count_ = rows;
  // The made part of the storage stays made, as far as the new size reaches, with every element
  // emptied in place: the table that fills it again then finds its elements made.
  if (cells_.size() > static_cast<size_t>(rows)) cells_.resize(static_cast<size_t>(rows));
  for (Cell& cell : cells_) {
    cell.status = 0;
    // A text owns its string, so it is replaced by assignment, which releases the old contents.
    if (cell.value.IsText()) {
      cell.value = Variant();
    } else if (!cell.value.IsEmpty()) {
      // A number or a flag owns nothing: an empty value is made in its place.
      std::construct_at(&cell.value);
    }
  }
  // An empty flag list means that all columns are active, so clearing it is the whole reset.
  column_active_.clear();
  active_ = true;
  column_ = 1;
  page_ = 1;
  description_.caption = caption;
  description_.unit.clear();
  // A page adds its temporaries again with the descriptions they had: a value that stays is
  // not copied again.
  auto keep = [](Variant& to, const Variant& from) {
    if (!(to == from)) to = from;
  };
  keep(description_.quantity, quantity);
  keep(description_.data_type, data_type);
  keep(description_.unit_set, unit_set);
  if (!description_.default_value.IsEmpty()) description_.default_value = Variant();
  description_.list.clear();
  description_.type = ValueType::kAny;
  description_.min.reset();
  description_.max.reset();
  stream_axes_ = StreamAxes{};
  // Lifts the mark set when the variable was taken out of its collection; calls through Trace
  // check for it first.
  removed_ = false;
}

std::string MemoryVariable::TraceName() const {
  return TraceObject(kind_ == VariableKind::kTemporary ? "Temporary" : "Variable", name_);
}

std::string MemoryVariable::Target() const {
  return (kind_ == VariableKind::kTemporary ? "Temporary(" : "Variable(") + name_ + ")";
}

// Wraps an interface member's body in a log call. Target and arguments are passed as callables, so
// it is up to the log whether their texts get built. The check for a removed variable runs inside
// the logged call and ahead of the body, so a refusal passes through the log like any other error.
// decltype(auto) keeps a body's reference result a reference, which Name() needs.
template <class Args, class F>
auto MemoryVariable::Trace(std::string_view member, Args&& args, F&& body) -> decltype(body()) {
  return log().Call([this] { return Target(); }, member, std::forward<Args>(args),
                    [&]() -> decltype(auto) {
                      CheckLive();
                      return body();
                    });
}

void MemoryVariable::ThrowRemoved() const {
  throw Error(ErrorCode::kHostFailure, Target() + " was removed from the case");
}

// Must not return: ItemValueOutside and ElementValueSIOutside end with this call where a value
// would be due. The message gives the current size, so it has to be raised before anything changes
// the shape.
void MemoryVariable::ThrowOutside(std::string_view what) const {
  throw Error(ErrorCode::kIndexOutOfRange,
              Target() + ": " + std::string(what) + " is outside its " + Plural(rows_, "row") +
                  " x " + Plural(columns_, "column") + " x " + Plural(pages_, "page") + " (" +
                  Plural(count_, "element") + " per page)");
}

// Gives the elements a column holds per page. The last column takes whatever is left of the count,
// more or less than the row count. With 3 rows, 2 columns and a count of 8, column 1 has 3
// elements and column 2 has 5; with a count of 4, column 2 has 1; with a count of 2, column 1 has
// 2 and column 2 none. A column outside the variable has length 0.
int32_t MemoryVariable::ColumnLength(int32_t column) const {
  if (column < 1 || column > columns_) return 0;
  // Widened to 64 bits before the multiplication, so the product cannot overflow.
  int64_t before = static_cast<int64_t>(column - 1) * rows_;
  int64_t left = std::max<int64_t>(0, count_ - before);
  if (column < columns_) left = std::min<int64_t>(left, rows_);
  return static_cast<int32_t>(left);
}

void MemoryVariable::ThrowElementOutside(int32_t row, int32_t column) const {
  ThrowOutside("element (" + N(row) + ", " + N(EffectiveColumn(column)) + ") on page " + N(page_));
}

// Grows a temporary until it contains the element on the selected page, and gives its slot. Other
// kinds, and coordinates below 1, get -1 and stay as they are. Each dimension only grows: writing
// (5, 3) into a 7 x 1 temporary makes it 7 x 3.
int64_t MemoryVariable::GrowForElement(int32_t row, int32_t column) {
  const int32_t c = EffectiveColumn(column);
  if (kind_ != VariableKind::kTemporary || row < 1 || c < 1) return -1;
  Reshape(Shape{std::max(rows_, row), std::max(columns_, c), std::max(pages_, page_)});
  // The slot is worked out after the reshape, because a change of rows or columns moves the flat
  // index of elements in later columns and pages.
  return Slot(row, c, page_);
}

void MemoryVariable::ThrowItemOutside(int32_t index) const {
  ThrowOutside("item " + N(index) + " on page " + N(page_));
}

// The counterpart of GrowForElement for flat item numbers: -1 for other kinds and for an index
// below 1, otherwise the slot after growth.
int64_t MemoryVariable::GrowForItem(int32_t index) {
  if (kind_ != VariableKind::kTemporary || index < 1) return -1;
  // Pages come first because Reshape sets the count back to rows x columns; the index has to be
  // compared with the count that results.
  if (page_ > pages_) Reshape(Shape{rows_, columns_, page_});
  if (index > count_) {
    if (columns_ == 1 && pages_ == 1) {
      // A one-column temporary filled item by item past its size: only its size changes (no
      // element moves, no column flag changes), which the rebuild would work out the long way.
      rows_ = index;
      count_ = index;
    } else {
      Rebuild(rows_, columns_, pages_, index);
    }
  }
  return ItemSlot(index, page_);
}

// Changes the element count per page while flat indexes stay put. In a one-column variable the
// rows follow the count; with several columns the row count is kept and the last column absorbs
// the difference.
void MemoryVariable::Rebuild(int32_t rows, int32_t columns, int32_t pages, int32_t count) {
  // Keeps every page's elements at the same flat index.
  if (columns == 1) rows = count;
  // With one page before and after, no element changes its index. Growth leaves the new elements
  // unmade, and just shrinking touches the cells.
  if (pages == 1 && pages_ == 1) {
    // One page: the flat list simply grows or shrinks, amortised, so a temporary filled item
    // by item past its size stays linear.
    if (cells_.size() > static_cast<size_t>(count)) cells_.resize(static_cast<size_t>(count));
    rows_ = rows;
    columns_ = columns;
    count_ = count;
    KeepColumnFlags();
    return;
  }
  std::vector<Cell> cells;
  for (int32_t p = 0; p < std::min(pages, pages_); ++p) {
    for (int32_t i = 0; i < std::min(count, count_); ++i) {
      // Each page starts at page x count, so later pages move when the count does. From 3 to 5
      // elements per page, the first item of the second page goes from index 3 to index 5.
      size_t from = static_cast<size_t>(p) * count_ + i;
      // Past the made cells there is nothing but empty elements; they stay unmade in the new list
      // too.
      if (from >= cells_.size()) break;
      size_t to = static_cast<size_t>(p) * count + i;
      if (to >= cells.size()) cells.resize(to + 1);
      cells[to] = std::move(cells_[from]);
    }
  }
  cells_ = std::move(cells);
  rows_ = rows;
  columns_ = columns;
  pages_ = pages;
  count_ = count;
  // Runs after columns_ is set, because the flags are resized to that number.
  KeepColumnFlags();
}

// Changes rows, columns and pages while elements keep their coordinates. Elements outside the new
// shape are dropped, and the count becomes rows x columns again. GrowForElement, GrowForItem and
// FitToStreams come through here.
void MemoryVariable::Reshape(Shape shape) {
  if (shape.rows < 0 || shape.columns < 1 || shape.pages < 1) {
    throw Error(ErrorCode::kInvalidArgument,
                Target() + ": a shape needs rows >= 0, columns >= 1 and pages >= 1");
  }
  // Keeps every element at the same (row, column, page).
  if (shape.columns == 1 && columns_ == 1 && shape.pages == 1 && pages_ == 1) {
    Rebuild(shape.rows, 1, 1, shape.rows);
    return;
  }
  int32_t count = shape.rows * shape.columns;
  std::vector<Cell> cells;
  for (int32_t p = 1; p <= std::min(pages_, shape.pages); ++p) {
    for (int32_t c = 1; c <= std::min(columns_, shape.columns); ++c) {
      int32_t len = std::min(ColumnLength(c), shape.rows);
      for (int32_t r = 1; r <= len; ++r) {
        auto from = static_cast<size_t>(Slot(r, c, p));
        // Indexes rise along a column, so the first unmade cell means that the rest of this column
        // is unmade as well.
        if (from >= cells_.size()) break;
        // Cells lie column after column, page after page. Going from 2 x 2 to 3 x 2, element (1,
        // 2) moves from index 2 to (2 - 1) x 3 + 0 = 3.
        size_t to =
            static_cast<size_t>(p - 1) * count + static_cast<size_t>(c - 1) * shape.rows + (r - 1);
        if (to >= cells.size()) cells.resize(to + 1);
        cells[to] = std::move(cells_[from]);
      }
    }
  }
  // The members change just now, after the loops: ColumnLength and Slot read the old shape from
  // them while elements are being moved.
  cells_ = std::move(cells);
  rows_ = shape.rows;
  columns_ = shape.columns;
  pages_ = shape.pages;
  count_ = count;
  KeepColumnFlags();
}

// Resizes the axes that follow the number of streams and leaves the others alone. A negative
// number counts as 0. With no streams a stream axis of rows shrinks to 0, but columns and pages
// stop at 1, the least that Reshape accepts.
void MemoryVariable::FitToStreams(int32_t streams) {
  if (!stream_axes_.any()) return;
  const int32_t n = std::max(streams, 0);
  Shape shape{rows_, columns_, pages_};
  if (stream_axes_.rows) shape.rows = n;
  if (stream_axes_.columns) shape.columns = std::max(n, 1);
  if (stream_axes_.pages) shape.pages = std::max(n, 1);
  // Beyond saving work, this keeps a count that differs from rows x columns, which Reshape would
  // reset.
  if (shape.rows == rows_ && shape.columns == columns_ && shape.pages == pages_) return;
  Reshape(shape);
  // A selection on a stream that went away comes back to the last stream that remains: a
  // variable is never left selected outside itself.
  if (stream_axes_.columns) column_ = std::min(column_, columns_);
  if (stream_axes_.pages) page_ = std::min(page_, pages_);
}

// Stores a value and its status without checking either against the description. `slot` must be a
// valid index and not the -1 of a failed lookup, which would turn into a huge number in the cast
// to size_t.
void MemoryVariable::Write(int64_t slot, Variant value, int32_t status) {
  // An empty element with status 0 is what an unmade slot holds already.
  if (static_cast<size_t>(slot) >= cells_.size() && value.IsEmpty() && status == 0) return;
  Cell& cell = CellAt(slot);
  cell.value = std::move(value);
  cell.status = status;
}

// Stores a value once the description accepts it. `slot_of` is a callable, not a number, because
// finding the slot may grow a temporary. A negative status leaves the element's status as it was,
// while Write sets the status in every case it stores.
template <class SlotOf>
void MemoryVariable::WriteAdmitted(const Variant& value, int32_t status, const SlotOf& slot_of) {
  // The value is admitted before its slot is found: a refused value grows no temporary.
  if (description_.type == ValueType::kAny) {
    // Type kAny accepts everything, so the value is assigned straight into the cell without the
    // intermediate copy that admission needs.
    Cell& cell = CellAt(slot_of());
    cell.value = value;
    if (status >= 0) cell.status = status;
    return;
  }
  Variant admitted = Admitted(value);
  Cell& cell = CellAt(slot_of());
  cell.value = std::move(admitted);
  if (status >= 0) cell.status = status;
}

// Makes the cells up to and including index i. The new size is at least i + 1, otherwise the
// doubled size limited by TotalSlots(), so a small variable does not get cells it has no elements
// for.
void MemoryVariable::Grow(size_t i) {
  // Grown geometrically, so that filling a variable element by element stays linear, and by
  // at least 16 elements at first (small enough for the allocator's fast path).
  constexpr size_t kFirst = 16;
  // With 16 cells made, 100 slots in total and i = 16, the result is max(17, min(32, 100)) = 32.
  // With no cells, 5 slots and i = 0 it is 5, the total, rather than 16.
  const size_t made = std::max(i + 1, std::min(std::max(cells_.size() * 2, kFirst), TotalSlots()));
  // One element more (a temporary growing by the item written past its end): the vector's own
  // geometric growth, without the general resize.
  if (made == cells_.size() + 1) {
    cells_.emplace_back();
    return;
  }
  cells_.resize(made);
}

// Direct access with an explicit page: it ignores the selected column and page and is not traced.
// An element outside throws even for a temporary, where the interface's ElementValue may fall back
// to a default.
const Variant& MemoryVariable::value(int32_t row, int32_t column, int32_t page) const {
  int64_t slot = Slot(row, column, page);
  if (slot < 0) {
    ThrowOutside("element (" + N(row) + ", " + N(column) + ") on page " + N(page));
  }
  return At(slot);
}

// Stores the value as given, without admitting it against the description, and does not extend the
// shape. A caller that needs the type or limits enforced has to check first.
void MemoryVariable::set_value(int32_t row, int32_t column, int32_t page, Variant value,
                               int32_t status) {
  int64_t slot = Slot(row, column, page);
  if (slot < 0) {
    ThrowOutside("element (" + N(row) + ", " + N(column) + ") on page " + N(page));
  }
  Write(slot, std::move(value), status);
}

const Variant& MemoryVariable::item(int32_t index, int32_t page) const {
  int64_t slot = ItemSlot(index, page);
  if (slot < 0) ThrowOutside("item " + N(index) + " on page " + N(page));
  return At(slot);
}

// The flat-index twin of set_value, with the same rules: no admission, no growth of the shape, an
// error when the item is outside.
void MemoryVariable::set_item(int32_t index, int32_t page, Variant value, int32_t status) {
  int64_t slot = ItemSlot(index, page);
  if (slot < 0) ThrowOutside("item " + N(index) + " on page " + N(page));
  Write(slot, std::move(value), status);
}

// An element whose cell has not been made yet is still inside the variable, so just the
// coordinates decide whether this throws.
int32_t MemoryVariable::status(int32_t row, int32_t column, int32_t page) const {
  int64_t slot = Slot(row, column, page);
  if (slot < 0) {
    ThrowOutside("element (" + N(row) + ", " + N(column) + ") on page " + N(page));
  }
  return StatusAt(slot);
}

int32_t MemoryVariable::item_status(int32_t index, int32_t page) const {
  int64_t slot = ItemSlot(index, page);
  if (slot < 0) ThrowOutside("item " + N(index) + " on page " + N(page));
  return StatusAt(slot);
}

// A column without a stored flag is active, which covers both an empty flag list and one that is
// shorter than the column number.
bool MemoryVariable::column_active(int32_t column) const {
  if (column < 1 || column > columns_) ThrowOutside("column " + N(column));
  const auto i = static_cast<size_t>(column - 1);
  return i >= column_active_.size() || column_active_[i];
}

void MemoryVariable::set_column_active(int32_t column, bool active) {
  if (column < 1 || column > columns_) ThrowOutside("column " + N(column));
  ColumnFlag(column) = active;
}

// The list is created on the first change, with all columns active, so that setting one flag
// leaves the others as they were. The column must have been checked by the caller: it is used as
// an index directly.
std::vector<bool>::reference MemoryVariable::ColumnFlag(int32_t column) {
  if (column_active_.empty()) column_active_.assign(static_cast<size_t>(columns_), true);
  return column_active_[static_cast<size_t>(column - 1)];
}

void MemoryVariable::KeepColumnFlags() {
  // No flags stand for every column switched in.
  if (!column_active_.empty()) column_active_.resize(static_cast<size_t>(columns_), true);
}

std::string MemoryVariable::ListTextOf(const Variant& value) const {
  return ListTextIn(description_, value);
}

// --- interface members ---

const std::string& MemoryVariable::Name() {
  return Trace("Name", {}, [&]() -> const std::string& { return name_; });
}

bool MemoryVariable::Active() {
  return Trace("Active", {}, [&] { return active_; });
}

void MemoryVariable::SetActive(bool active) {
  Trace(
      "SetActive", [&] { return TraceArgs{TraceBool(active)}; }, [&] { active_ = active; });
}

// A setter despite its name. It does the same as set_column_active, with tracing and the check for
// a removed variable around it.
void MemoryVariable::ActiveInColumn(int16_t column, bool active) {
  Trace(
      "ActiveInColumn",
      [&] {
        return TraceArgs{N(column), TraceBool(active)};
      },
      [&] {
        if (column < 1 || column > columns_) ThrowOutside("column " + N(column));
        ColumnFlag(column) = active;
      });
}

int16_t MemoryVariable::Column() {
  return Trace("Column", {}, [&] { return static_cast<int16_t>(column_); });
}

// Just the lower bound is checked. A column past the last one can be selected, so a temporary can
// be widened by the write that follows; members that use the selection have to test it against the
// current shape.
void MemoryVariable::SetColumn(int16_t column) {
  Trace(
      "SetColumn", [&] { return TraceArgs{N(column)}; },
      [&] {
        if (column < 1) {
          throw Error(ErrorCode::kInvalidArgument, Target() + ": column " + N(column) +
                                                       " cannot be selected (columns start at 1)");
        }
        column_ = column;
      });
}

int16_t MemoryVariable::Page() {
  return Trace("Page", {}, [&] { return static_cast<int16_t>(page_); });
}

// As with the column, a page past the last one can be selected. That is why several members below
// compare page_ with pages_ before they touch an element.
void MemoryVariable::SetPage(int16_t page) {
  Trace(
      "SetPage", [&] { return TraceArgs{N(page)}; },
      [&] {
        if (page < 1) {
          throw Error(ErrorCode::kInvalidArgument,
                      Target() + ": page " + N(page) + " cannot be selected (pages start at 1)");
        }
        page_ = page;
      });
}

int32_t MemoryVariable::RowCount() {
  return Trace("RowCount", {}, [&] { return rows_; });
}

int32_t MemoryVariable::ColumnCount() {
  return Trace("ColumnCount", {}, [&] { return columns_; });
}

int32_t MemoryVariable::ElementCount() {
  return Trace("ElementCount", {}, [&] { return count_; });
}

// Sets the number of elements on every page. When it shrinks, the elements at the end are dropped
// and the filling loop does not run. When it grows from 3 to 5, items 4 and 5 of each page get the
// default text with status 0, so they do not count as input.
void MemoryVariable::SetElementCount(int32_t count, const std::string& default_text) {
  Trace(
      "SetElementCount",
      [&] {
        return TraceArgs{N(count), TraceText(default_text)};
      },
      [&] {
        if (count < 0) {
          throw Error(ErrorCode::kInvalidArgument,
                      Target() + ": element count " + N(count) + " is negative");
        }
        // New elements hold the default text: one the variable refuses grows nothing.
        Admitted(Variant(default_text));
        // Saved first, because Rebuild overwrites count_ and the loop needs to know where the new
        // elements begin.
        int32_t old = count_;
        Rebuild(rows_, columns_, pages_, count);
        for (int32_t p = 1; p <= pages_; ++p) {
          for (int32_t i = old + 1; i <= count_; ++i)
            Write(ItemSlot(i, p), Variant(default_text), 0);
        }
      });
}

// Gives the last row that is not empty, not the number of filled rows: with rows 1 and 4 filled
// out of 5 the result is 4. A temporary answers 0 for a column or page it does not have yet, other
// variables throw.
int32_t MemoryVariable::FilledRows(int16_t column) {
  return Trace(
      "FilledRows", [&] { return TraceArgs{N(column)}; },
      [&] {
        int32_t c = EffectiveColumn(column);
        if (c < 1 || c > columns_ || page_ > pages_) {
          if (kind_ == VariableKind::kTemporary && c >= 1) return 0;
          ThrowOutside("column " + N(c) + " on page " + N(page_));
        }
        // The search runs from the bottom and stops at the first filled row, so gaps above it do
        // not matter.
        for (int32_t r = ColumnLength(c); r >= 1; --r) {
          if (!At(Slot(r, c, page_)).IsEmptyText()) return r;
        }
        return 0;
      });
}

// Like FilledRows, but over the flat items of the selected page: the highest filled index, gaps
// included.
int16_t MemoryVariable::FilledCount() {
  return Trace("FilledCount", {}, [&] {
    if (page_ > pages_) {
      if (kind_ == VariableKind::kTemporary) return int16_t{0};
      ThrowOutside("page " + N(page_));
    }
    int32_t filled = 0;
    for (int32_t i = count_; i >= 1; --i) {
      if (!At(ItemSlot(i, page_)).IsEmptyText()) {
        filled = i;
        break;
      }
    }
    // The interface returns 16 bits. An index of 32767 still fits; from 32768 on the call fails
    // instead of returning a wrapped number.
    if (filled > std::numeric_limits<int16_t>::max()) {
      throw Error(ErrorCode::kOverflow,
                  Target() + ": " + N(filled) + " filled elements do not fit a 16-bit count");
    }
    return static_cast<int16_t>(filled);
  });
}

// Checks for a recording log first and keeps the tracing out of line, so the usual read stays
// short. Both routes end in ElementValueOf and must give the same result.
Variant MemoryVariable::ElementValue(int32_t row, int32_t column, const Variant& default_value) {
  if (!RunsQuietly()) [[unlikely]]
    return TracedElementValue(row, column, default_value);
  return ElementValueOf(row, column, default_value);
}

Variant MemoryVariable::TracedElementValue(int32_t row, int32_t column,
                                           const Variant& default_value) {
  return Trace(
      "ElementValue",
      [&] {
        return TraceArgs{N(row), N(column), TraceValue(default_value)};
      },
      [&] { return ElementValueOf(row, column, default_value); });
}

// A negative slot is answered with an empty text here; there is no default argument to hand back
// as in ElementValue.
std::string MemoryVariable::ElementText(int32_t row, int32_t column) {
  return Trace(
      "ElementText",
      [&] {
        return TraceArgs{N(row), N(column)};
      },
      [&] {
        const int64_t slot = ElementSlotToRead(row, column);
        if (slot < 0) return std::string();
        return At(slot).ToText();
      });
}

// The text is admitted before the slot is looked up, so a refused text cannot leave a temporary
// grown. Status 1 marks the element as input.
void MemoryVariable::SetElementText(int32_t row, int32_t column, const std::string& text) {
  Trace(
      "SetElementText",
      [&] {
        return TraceArgs{N(row), N(column), TraceText(text)};
      },
      [&] {
        Variant admitted = Admitted(Variant(text));
        const int64_t slot = ElementSlotToWrite(row, column);
        Write(slot, std::move(admitted), 1);
      });
}

// The default value takes no part in the write; it is handed over just to be recorded in the
// trace.
void MemoryVariable::SetElementValue(int32_t row, int32_t column, const Variant& default_value,
                                     const Variant& value) {
  if (!RunsQuietly()) [[unlikely]] {
    TracedSetElementValue(row, column, default_value, value);
    return;
  }
  WriteElement(row, column, value);
}

void MemoryVariable::TracedSetElementValue(int32_t row, int32_t column,
                                           const Variant& default_value, const Variant& value) {
  Trace(
      "SetElementValue",
      [&] {
        return TraceArgs{N(row), N(column), TraceValue(default_value), TraceValue(value)};
      },
      [&] { WriteElement(row, column, value); });
}

// Writes with status 1, as input. The lookup sits in the lambda so that WriteAdmitted can run it
// after the value has been accepted.
void MemoryVariable::WriteTypedElement(int32_t row, int32_t column, const Variant& value) {
  WriteAdmitted(value, 1, [&] { return ElementSlotToWrite(row, column); });
}

// Stores exactly as SetElementText does; the two differ in the member name that appears in the
// trace.
void MemoryVariable::SetElementString(int32_t row, int32_t column, const std::string& text) {
  Trace(
      "SetElementString",
      [&] {
        return TraceArgs{N(row), N(column), TraceText(text)};
      },
      [&] {
        Variant admitted = Admitted(Variant(text));
        const int64_t slot = ElementSlotToWrite(row, column);
        Write(slot, std::move(admitted), 1);
      });
}

int32_t MemoryVariable::ElementStatus(int32_t row, int32_t column) {
  return Trace(
      "ElementStatus",
      [&] {
        return TraceArgs{N(row), N(column)};
      },
      [&] {
        const int64_t slot = ElementSlotToRead(row, column);
        if (slot < 0) return int32_t{0};
        return StatusAt(slot);
      });
}

// Changes the status alone and keeps the value. It asks for a slot to write, and CellAt makes the
// cell if needed, so a status can be set on an element that has no value yet.
void MemoryVariable::SetElementStatus(int32_t row, int32_t column, int32_t status) {
  Trace(
      "SetElementStatus",
      [&] {
        return TraceArgs{N(row), N(column), N(status)};
      },
      [&] {
        const int64_t slot = ElementSlotToWrite(row, column);
        CellAt(slot).status = status;
      });
}

Variant MemoryVariable::ItemValue(int32_t index, const Variant& default_value) {
  if (!RunsQuietly()) [[unlikely]]
    return TracedItemValue(index, default_value);
  return ItemValueOf(index, default_value);
}

Variant MemoryVariable::TracedItemValue(int32_t index, const Variant& default_value) {
  return Trace(
      "ItemValue",
      [&] {
        return TraceArgs{N(index), TraceValue(default_value)};
      },
      [&] { return ItemValueOf(index, default_value); });
}

// The case of an item without a slot: a temporary gives the caller's default for an index of 1 or
// more, as an item not written yet. An index below 1 is an error for every kind.
Variant MemoryVariable::ItemValueOutside(int32_t index, const Variant& default_value) const {
  if (kind_ == VariableKind::kTemporary && index >= 1) return default_value;
  ThrowOutside("item " + N(index) + " on page " + N(page_));
}

// Follows the rule of ItemValueOutside, with an empty text in place of the default value.
std::string MemoryVariable::ItemText(int32_t index) {
  return Trace(
      "ItemText", [&] { return TraceArgs{N(index)}; },
      [&] {
        int64_t slot = ItemSlotFor(index, false);
        if (slot < 0) {
          if (kind_ == VariableKind::kTemporary && index >= 1) return std::string();
          ThrowOutside("item " + N(index) + " on page " + N(page_));
        }
        return At(slot).ToText();
      });
}

void MemoryVariable::SetItemText(int32_t index, const std::string& text) {
  Trace(
      "SetItemText",
      [&] {
        return TraceArgs{N(index), TraceText(text)};
      },
      [&] {
        Variant admitted = Admitted(Variant(text));
        int64_t slot = ItemSlotFor(index, true);
        if (slot < 0) ThrowOutside("item " + N(index) + " on page " + N(page_));
        Write(slot, std::move(admitted), 1);
      });
}

void MemoryVariable::SetItemValue(int32_t index, const Variant& default_value,
                                  const Variant& value) {
  if (!RunsQuietly()) [[unlikely]] {
    TracedSetItemValue(index, default_value, value);
    return;
  }
  WriteItem(index, value, 1);
}

void MemoryVariable::TracedSetItemValue(int32_t index, const Variant& default_value,
                                        const Variant& value) {
  Trace(
      "SetItemValue",
      [&] {
        return TraceArgs{N(index), TraceValue(default_value), TraceValue(value)};
      },
      [&] { WriteItem(index, value, 1); });
}

// Shows the item through the description's list. Unlike ItemText, it throws for an item without a
// slot even when the variable is a temporary.
std::string MemoryVariable::ItemListText(int32_t index) {
  return Trace(
      "ItemListText", [&] { return TraceArgs{N(index)}; },
      [&] {
        int64_t slot = ItemSlotFor(index, false);
        if (slot < 0) ThrowOutside("item " + N(index) + " on page " + N(page_));
        return ListTextOf(At(slot));
      });
}

// Looks the text up among the list entries and stores the entry's value, not the text. Without
// entries the text itself comes back from ListValueIn, and Admitted then still holds it to the
// type and limits of the description.
void MemoryVariable::SetItemListText(int32_t index, const std::string& text) {
  Trace(
      "SetItemListText",
      [&] {
        return TraceArgs{N(index), TraceText(text)};
      },
      [&] {
        Variant admitted = Admitted(ListValueIn(description_, text, Target()));
        int64_t slot = ItemSlotFor(index, true);
        if (slot < 0) ThrowOutside("item " + N(index) + " on page " + N(page_));
        Write(slot, std::move(admitted), 1);
      });
}

// Any status other than 0 counts as input, not just the 1 that the setters store.
bool MemoryVariable::IsItemInput(int32_t index) {
  return Trace(
      "IsItemInput", [&] { return TraceArgs{N(index)}; },
      [&] {
        int64_t slot = ItemSlotFor(index, false);
        if (slot < 0) ThrowOutside("item " + N(index) + " on page " + N(page_));
        return StatusAt(slot) != 0;
      });
}

void MemoryVariable::SetItemInputStatus(int32_t index, int32_t status) {
  Trace(
      "SetItemInputStatus",
      [&] {
        return TraceArgs{N(index), N(status)};
      },
      [&] {
        int64_t slot = ItemSlotFor(index, true);
        if (slot < 0) ThrowOutside("item " + N(index) + " on page " + N(page_));
        CellAt(slot).status = status;
      });
}

// Puts the description's default back and sets the status to 0, so the item no longer counts as
// input. The default goes in as it stands, without being admitted.
void MemoryVariable::ResetItem(int32_t index) {
  Trace(
      "ResetItem", [&] { return TraceArgs{N(index)}; },
      [&] {
        int64_t slot = ItemSlotFor(index, false);
        if (slot < 0) ThrowOutside("item " + N(index) + " on page " + N(page_));
        Write(slot, description_.default_value, 0);
      });
}

// Checks the index and changes nothing: list texts are looked up in the description on each call,
// so there is no loaded copy to refresh.
void MemoryVariable::ReloadChoices(int32_t index) {
  Trace(
      "ReloadChoices", [&] { return TraceArgs{N(index)}; },
      [&] {
        if (ItemSlotFor(index, false) < 0)
          ThrowOutside("item " + N(index) + " on page " + N(page_));
      });
}

// Drops the cells of all pages at once. Shape, selection and column flags stay, and every element
// then reads as unmade, empty with status 0. The flag is just recorded.
void MemoryVariable::Clear(int32_t flag) {
  Trace(
      "Clear", [&] { return TraceArgs{N(flag)}; }, [&] { cells_.clear(); });
}

// Works on the page given, not on the selected one. A page a temporary does not have yet is empty
// already, so the call returns quietly. The flag is just recorded.
void MemoryVariable::ClearPage(int16_t page, int32_t flag) {
  Trace(
      "ClearPage",
      [&] {
        return TraceArgs{N(page), N(flag)};
      },
      [&] {
        if (page < 1 || page > pages_) {
          if (kind_ == VariableKind::kTemporary && page >= 1) return;
          ThrowOutside("page " + N(page));
        }
        // Write skips cells that were never made, so clearing a barely filled page does not
        // allocate the rest of it.
        for (int32_t i = 1; i <= count_; ++i) Write(ItemSlot(i, page), Variant(), 0);
      });
}

// Clears one column on the selected page, with the same leniency for temporaries as ClearPage.
// ColumnLength bounds the loop, so a last column longer or shorter than the row count is cleared
// exactly.
void MemoryVariable::ClearColumn(int16_t column) {
  Trace(
      "ClearColumn", [&] { return TraceArgs{N(column)}; },
      [&] {
        int32_t c = EffectiveColumn(column);
        if (c < 1 || c > columns_ || page_ > pages_) {
          if (kind_ == VariableKind::kTemporary && c >= 1) return;
          ThrowOutside("column " + N(c) + " on page " + N(page_));
        }
        for (int32_t r = 1; r <= ColumnLength(c); ++r) Write(Slot(r, c, page_), Variant(), 0);
      });
}

// Writes an item as input and extends the list if needed, for ordinary variables as well as
// temporaries. Growth is limited to the items: a selected page that does not exist is an error,
// even for a temporary.
void MemoryVariable::PutItem(const std::string& text, int32_t index) {
  Trace(
      "PutItem",
      [&] {
        return TraceArgs{TraceText(text), N(index)};
      },
      [&] {
        // Putting an item past the end extends the list, whatever the collection.
        if (index < 1) ThrowOutside("item " + N(index) + " on page " + N(page_));
        if (page_ > pages_) ThrowOutside("item " + N(index) + " on page " + N(page_));
        Variant admitted = Admitted(Variant(text));
        // The count applies to every page, so putting item 5 on one page of a 3-item variable
        // gives the other pages two more empty items too. The text was admitted above, before this
        // growth.
        if (index > count_) Rebuild(rows_, columns_, pages_, index);
        Write(ItemSlot(index, page_), std::move(admitted), 1);
      });
}

// Moves the rows below up by one in the selected column and page; other columns keep theirs, and
// the size does not change. Deleting row 2 of 10, 20, 30 leaves 10, 30 and an empty element. A
// missing row is an error for temporaries too.
void MemoryVariable::DeleteRow(int32_t row) {
  Trace(
      "DeleteRow", [&] { return TraceArgs{N(row)}; },
      [&] {
        int32_t len = ColumnLength(column_);
        if (row < 1 || row > len || page_ > pages_) {
          ThrowOutside("row " + N(row) + " of column " + N(column_) + " on page " + N(page_));
        }
        for (int32_t r = row; r < len; ++r) {
          const int64_t to = Slot(r, column_, page_);
          const int64_t from = Slot(r + 1, column_, page_);
          const int32_t status = StatusAt(from);
          // A source cell that was never made cannot be moved from, so it counts as an empty
          // value. The status travels with the value, so input stays marked as input in its new
          // row.
          Variant moved = static_cast<size_t>(from) < cells_.size()
                              ? std::move(cells_[static_cast<size_t>(from)].value)
                              : Variant();
          Write(to, std::move(moved), status);
        }
        // The last row has been copied up, or is itself the deleted one, so it is emptied. The
        // range check above guarantees that the column has at least one element here.
        Write(Slot(len, column_, page_), Variant(), 0);
      });
}

Variant MemoryVariable::Quantity() {
  return Trace("Quantity", {}, [&] { return description_.quantity; });
}

Variant MemoryVariable::DataType() {
  return Trace("DataType", {}, [&] { return description_.data_type; });
}

Variant MemoryVariable::UnitSet() {
  return Trace("UnitSet", {}, [&] { return description_.unit_set; });
}

std::string MemoryVariable::Caption() {
  return Trace("Caption", {}, [&] { return description_.caption; });
}

std::string MemoryVariable::Unit() {
  return Trace("Unit", {}, [&] { return description_.unit; });
}

// The copy of a table's values makes these two calls once per value: a call nobody records
// runs its few instructions inline, and everything else (the trace, a refusing type, an
// element outside) out of line.

Variant MemoryVariable::ElementValueSI(int32_t n, int32_t i) {
  if (!RunsQuietly()) [[unlikely]]
    return TracedElementValueSI(n, i);
  return ElementValueSIOf(n, i);
}

Variant MemoryVariable::TracedElementValueSI(int32_t n, int32_t i) {
  return Trace(
      "ElementValueSI",
      [&] {
        return TraceArgs{N(n), N(i)};
      },
      [&] { return ElementValueSIOf(n, i); });
}

// With no default argument in this call, a temporary answers an empty value for an element it does
// not have yet.
Variant MemoryVariable::ElementValueSIOutside(int32_t n, int32_t i) const {
  if (kind_ == VariableKind::kTemporary && n >= 1 && i >= 1) return Variant();
  ThrowOutside("element (" + N(n) + ", " + N(i) + ") on page " + N(page_));
}

// Passes -1 as the status, which WriteAdmitted takes as "leave it": an element entered as input
// remains input after a calculation overwrites its value.
void MemoryVariable::SetValuesPureSI(int32_t i, const Variant& value) {
  if (!RunsQuietly()) [[unlikely]] {
    TracedSetValuesPureSI(i, value);
    return;
  }
  // A computed value: the status stays.
  WriteItem(i, value, -1);
}

void MemoryVariable::TracedSetValuesPureSI(int32_t i, const Variant& value) {
  Trace(
      "SetValuesPureSI",
      [&] {
        return TraceArgs{N(i), TraceValue(value)};
      },
      [&] { WriteItem(i, value, -1); });
}

// Passes the status through as it is, so -1 from SetValuesPureSI keeps the old one and 1 marks
// input. The slot is looked up after admission, inside the lambda.
void MemoryVariable::WriteTypedItem(int32_t index, const Variant& value, int32_t status) {
  WriteAdmitted(value, status, [&] { return ItemSlotToWrite(index); });
}

// ---------------------------------------------------------------------------------------------
// MemoryScalar

MemoryScalar::MemoryScalar(std::shared_ptr<BoundaryLog> log, std::string name, ScalarKind kind,
                           Variant value)
    : memory::Traced(std::move(log)),
      name_(std::move(name)),
      kind_(kind),
      value_(std::move(value)),
      status_(value_.IsEmpty() ? 0 : 1) {}

// Replaces value and status together without admitting the value; the interface setters below run
// AdmitValue before they call it.
void MemoryScalar::set_value(Variant value, int32_t status) {
  value_ = std::move(value);
  status_ = status;
}

std::string MemoryScalar::TraceName() const {
  return TraceObject(kind_ == ScalarKind::kResult ? "ResultScalar" : "Scalar", name_);
}

std::string MemoryScalar::Target() const {
  return (kind_ == ScalarKind::kResult ? "ResultScalar(" : "Scalar(") + name_ + ")";
}

// The scalar counterpart of MemoryVariable::Trace. A scalar that was removed is refused within the
// logged call, before the body can read or change anything.
template <class Args, class F>
auto MemoryScalar::Trace(std::string_view member, Args&& args, F&& body) -> decltype(body()) {
  return log().Call([this] { return Target(); }, member, std::forward<Args>(args),
                    [&]() -> decltype(auto) {
                      if (removed_)
                        throw Error(ErrorCode::kHostFailure,
                                    Target() + " was removed from the case");
                      return body();
                    });
}

const std::string& MemoryScalar::Name() {
  return Trace("Name", {}, [&]() -> const std::string& { return name_; });
}

// A scalar holds one value, so the index selects nothing and is just recorded.
Variant MemoryScalar::Value(const Variant& index) {
  return Trace(
      "Value", [&] { return TraceArgs{TraceValue(index)}; }, [&] { return value_; });
}

void MemoryScalar::SetValue(const Variant& index, const Variant& value) {
  Trace(
      "SetValue",
      [&] {
        return TraceArgs{TraceValue(index), TraceValue(value)};
      },
      [&] {
        // Works on a copy because AdmitValue may replace the value with that of a list entry. If
        // it throws, the scalar still has its old value and status.
        Variant admitted = value;
        AdmitValue(description_, name_, admitted);
        set_value(std::move(admitted), 1);
      });
}

std::string MemoryScalar::Text() {
  return Trace("Text", {}, [&] { return value_.ToText(); });
}

// The text is checked against the type but not converted: "2.5" set on a real scalar is stored as
// a text.
void MemoryScalar::SetText(const std::string& text) {
  Trace(
      "SetText", [&] { return TraceArgs{TraceText(text)}; },
      [&] {
        Variant admitted(text);
        AdmitValue(description_, name_, admitted);
        set_value(std::move(admitted), 1);
      });
}

void MemoryScalar::SetActive(bool active) {
  Trace(
      "SetActive", [&] { return TraceArgs{TraceBool(active)}; }, [&] { active_ = active; });
}

std::string MemoryScalar::ValueText() {
  return Trace("ValueText", {}, [&] { return value_.ToText(); });
}

std::string MemoryScalar::ListText() {
  return Trace("ListText", {}, [&] { return ListTextIn(description_, value_); });
}

// Stores the value behind the chosen list text. An unknown text throws in ListValueIn, before the
// scalar is touched; without list entries the text goes on to AdmitValue as it is.
void MemoryScalar::SetListText(const std::string& text) {
  Trace(
      "SetListText", [&] { return TraceArgs{TraceText(text)}; },
      [&] {
        Variant admitted = ListValueIn(description_, text, Target());
        AdmitValue(description_, name_, admitted);
        set_value(std::move(admitted), 1);
      });
}

bool MemoryScalar::IsInput() {
  return Trace("IsInput", {}, [&] { return status_ != 0; });
}

void MemoryScalar::SetInputStatus(int32_t status) {
  Trace(
      "SetInputStatus", [&] { return TraceArgs{N(status)}; }, [&] { status_ = status; });
}

// Keeps the text beside the value; the current value and its status do not change.
void MemoryScalar::SetDefaultText(const std::string& text) {
  Trace(
      "SetDefaultText", [&] { return TraceArgs{TraceText(text)}; }, [&] { default_text_ = text; });
}

void MemoryScalar::SetNodeIndex(const Variant& index) {
  Trace(
      "SetNodeIndex", [&] { return TraceArgs{TraceValue(index)}; }, [&] { node_index_ = index; });
}

void MemoryScalar::SetNodeFlag(int32_t flag) {
  Trace(
      "SetNodeFlag", [&] { return TraceArgs{N(flag)}; }, [&] { node_flag_ = flag; });
}

// Has no effect on the scalar: the call is recorded and refused if the scalar was removed, and
// ListText reads the entries afresh each time.
void MemoryScalar::ReloadChoices() {
  Trace("ReloadChoices", {}, [] {});
}

std::string MemoryScalar::Caption() {
  return Trace("Caption", {}, [&] { return description_.caption; });
}

std::string MemoryScalar::Unit() {
  return Trace("Unit", {}, [&] { return description_.unit; });
}

// ---------------------------------------------------------------------------------------------
// Collections

MemoryVariableCollection::MemoryVariableCollection(std::shared_ptr<BoundaryLog> log,
                                                   std::string trace_name, VariableKind kind)
    : memory::Traced(std::move(log)), trace_name_(std::move(trace_name)), kind_(kind) {}

// The lookup runs inside the logged call. The cast to the interface type shares ownership with the
// collection, and an empty pointer would stay empty through it.
host::Ref<host::Variable> MemoryVariableCollection::Item(const std::string& name) {
  return log().Call(
      trace_name_, "Item", [&] { return TraceArgs{TraceText(name)}; },
      [&] { return std::static_pointer_cast<host::Variable>(variables_.Find(name)); });
}

MemoryTemporaryCollection::MemoryTemporaryCollection(std::shared_ptr<BoundaryLog> log)
    : memory::Traced(std::move(log)) {}

host::Ref<host::Variable> MemoryTemporaryCollection::Item(const std::string& name) {
  return log().Call(
      "TemporaryVariables", "Item", [&] { return TraceArgs{TraceText(name)}; },
      [&] { return std::static_pointer_cast<host::Variable>(variables_.Find(name)); });
}

// Adds a one-column, one-page temporary of the given size under a name that must be new. The host
// and the last two arguments are just recorded. An empty name and a negative size are refused
// before the collection or the spares are touched.
host::Ref<host::Variable> MemoryTemporaryCollection::Add(
    const std::shared_ptr<host::HostApp>& host, const std::string& description, int32_t size,
    const std::string& name, const Variant& quantity, const Variant& data_type,
    const Variant& unit_set, const Variant& arg8, const Variant& arg9) {
  auto args = [&] {
    return TraceArgs{TraceArg(host.get()), TraceText(description), N(size),
                     TraceText(name),      TraceValue(quantity),   TraceValue(data_type),
                     TraceValue(unit_set), TraceValue(arg8),       TraceValue(arg9)};
  };
  return log().Call("TemporaryVariables", "Add", args, [&] {
    if (name.empty()) {
      throw Error(ErrorCode::kInvalidArgument, "TemporaryVariables.Add: the name is empty");
    }
    if (size < 0) {
      throw Error(ErrorCode::kInvalidArgument,
                  "TemporaryVariables.Add(" + name + "): size " + N(size) + " is negative");
    }
    const NameKey key(name);
    MemoryVariable* added = variables_.AddNew(key, [&] {
      // A spare is preferred, since it brings its storage along. Both routes must end with the
      // same state, so a description field set for a new variable below also has to be set in
      // RenewAsTemporary.
      std::shared_ptr<MemoryVariable> v = TakeSpare();
      if (v) {
        v->RenewAsTemporary(name, size, description, quantity, data_type, unit_set);
        return v;
      }
      v = std::make_shared<MemoryVariable>(shared_log(), name, VariableKind::kTemporary,
                                           Shape{size, 1, 1});
      Description& d = v->description();
      d.caption = description;
      d.quantity = quantity;
      d.data_type = data_type;
      d.unit_set = unit_set;
      return v;
    });
    // A null result means that the name is taken; the existing temporary is left as it is and the
    // caller gets an error.
    if (added == nullptr) {
      throw Error(ErrorCode::kInvalidArgument,
                  "TemporaryVariables.Add: a temporary variable " + name + " exists already");
    }
    // Relies on AddNew putting the new entry at the end of the items.
    return std::shared_ptr<host::Variable>(variables_.items().back().second);
  });
}

// Takes the variable out of the collection and marks it, so that a holder of an old reference gets
// an error from its traced calls instead of stale data. A name that is not there is an error.
void MemoryTemporaryCollection::Remove(const std::string& name) {
  log().Call(
      "TemporaryVariables", "Remove", [&] { return TraceArgs{TraceText(name)}; },
      [&] {
        std::shared_ptr<MemoryVariable> old = variables_.Take(name);
        if (!old) {
          throw Error(ErrorCode::kNotFound,
                      "TemporaryVariables.Remove: no temporary variable " + name);
        }
        old->MarkRemoved();
        // Marking comes before this because the pointer is moved away here. Once the limit is
        // reached, the variable is released as soon as its last holder lets go.
        if (spares_.size() < kSpareLimit) spares_.push_back(std::move(old));
      });
}

// Searches from the most recently removed spare backwards and gives nothing when all of them are
// still referenced elsewhere. Renewing one of those would bring a removed variable back to life
// under another name in the hands of its old holder.
std::shared_ptr<MemoryVariable> MemoryTemporaryCollection::TakeSpare() {
  for (size_t i = spares_.size(); i-- > 0;) {
    // Only this list holds it: no page can see it made new.
    if (spares_[i].use_count() == 1) {
      std::shared_ptr<MemoryVariable> spare = std::move(spares_[i]);
      // The last spare fills the gap, so removal shifts nothing; the order of the spares is not
      // preserved.
      spares_[i] = std::move(spares_.back());
      spares_.pop_back();
      return spare;
    }
  }
  return nullptr;
}

MemoryScalarCollection::MemoryScalarCollection(std::shared_ptr<BoundaryLog> log, ScalarKind kind)
    : memory::Traced(std::move(log)), kind_(kind) {}

std::string MemoryScalarCollection::TraceName() const {
  return kind_ == ScalarKind::kResult ? "<ResultScalars>" : "<Scalars>";
}

// Result scalars and ordinary scalars share this code; the kind decides just the name under which
// the call is recorded.
host::Ref<host::Scalar> MemoryScalarCollection::Item(const std::string& name) {
  return log().Call(
      kind_ == ScalarKind::kResult ? "ResultScalars" : "Scalars", "Item",
      [&] { return TraceArgs{TraceText(name)}; },
      [&] { return std::static_pointer_cast<host::Scalar>(scalars_.Find(name)); });
}

}  // namespace platefin::memory
