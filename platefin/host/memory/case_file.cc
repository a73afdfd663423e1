#include "platefin/host/memory/case_file.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "platefin/host/errors.h"
#include "platefin/host/memory/json_text.h"

namespace platefin::memory {

namespace {

using nlohmann::json;

// Walks the document with the JSON pointer of the value at hand, so every complaint can say
// where it is.
class Reader {
 public:
  // Source and value are held by reference and only the pointer is owned, so the parsed document
  // and the source name must outlive every Reader made from them.
  Reader(const std::string& source, const json& value, std::string pointer)
      : source_(source), value_(value), pointer_(std::move(pointer)) {}

  const json& value() const { return value_; }
  const std::string& pointer() const { return pointer_; }

  // Does not return, which lets the typed getters end in Fail without a return value. The root has
  // an empty pointer and is shown as "/"; a deeper place reads like "at /scalars/X/min".
  [[noreturn]] void Fail(const std::string& what) const {
    throw Error(ErrorCode::kBadCaseFile, "case file " + source_ + ": at " +
                                             (pointer_.empty() ? "/" : pointer_) + ": " + what);
  }

  // The same complaint about another place of the document.
  [[noreturn]] void FailAt(const std::string& pointer, const std::string& what) const {
    // The value goes along only because the constructor wants one; Fail uses the source and the
    // pointer alone.
    Reader(source_, value_, pointer).Fail(what);
  }

  // The key must be present, since json::at throws the library's own exception, which carries
  // neither the place nor kBadCaseFile. Callers therefore ask Has first or take the key from the
  // object itself.
  Reader At(const std::string& key) const {
    return Reader(source_, value_.at(key), pointer_ + "/" + Escape(key));
  }
  Reader At(size_t i) const {
    return Reader(source_, value_.at(i), pointer_ + "/" + std::to_string(i));
  }
  // False as well when the value is not an object, so a missing key and a wrong kind look alike
  // here; ExpectObject is what tells them apart.
  bool Has(const std::string& key) const { return value_.contains(key); }

  // Refuses keys outside the given list, so a misspelt optional key is reported instead of being
  // silently ignored. A new key must be added to the caller's list as well as read there.
  void ExpectObject(std::initializer_list<std::string_view> known) const {
    if (!value_.is_object()) Fail("expected an object, found " + Kind());
    for (const auto& [key, unused] : value_.items()) {
      bool ok = false;
      for (std::string_view k : known) ok = ok || key == k;
      // The complaint is raised at the unknown member, so its pointer ends in the offending key.
      if (!ok) At(key).Fail("unknown key \"" + key + "\"");
    }
  }
  void ExpectObject() const {
    if (!value_.is_object()) Fail("expected an object, found " + Kind());
  }
  void ExpectArray() const {
    if (!value_.is_array()) Fail("expected an array, found " + Kind());
  }

  std::string Text() const {
    if (!value_.is_string()) Fail("expected a text, found " + Kind());
    return value_.get<std::string>();
  }
  bool Bool() const {
    if (!value_.is_boolean()) Fail("expected true or false, found " + Kind());
    return value_.get<bool>();
  }
  // Both bounds are inclusive, and callers rely on them to make the narrowing casts that follow
  // lossless. A number written as 2.0 is stored as a float and is refused even though its value is
  // whole.
  int64_t Integer(int64_t lo, int64_t hi) const {
    if (!value_.is_number_integer()) Fail("expected a whole number, found " + Kind());
    // Above the signed range the number would wrap: it is out of every range asked for.
    if (value_.is_number_unsigned() &&
        value_.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      // Prints the number with dump because it does not fit int64_t; 9223372036854775808 is the
      // first value to end here.
      Fail("the number " + value_.dump() + " is outside " + std::to_string(lo) + " to " +
           std::to_string(hi));
    }
    int64_t v = value_.get<int64_t>();
    if (v < lo || v > hi) {
      Fail("the number " + std::to_string(v) + " is outside " + std::to_string(lo) + " to " +
           std::to_string(hi));
    }
    return v;
  }
  // A host value: null (Empty), a flag, a number or a text.
  Variant Value() const {
    // JsonHostValue decides what counts as a host value; whatever it returns nothing for becomes a
    // complaint at this place.
    if (std::optional<Variant> v = JsonHostValue(value_)) return *v;
    Fail("expected a value (null, true/false, a number or a text), found " + Kind());
  }
  std::vector<std::string> Texts() const {
    ExpectArray();
    std::vector<std::string> out;
    for (size_t i = 0; i < value_.size(); ++i) out.push_back(At(i).Text());
    return out;
  }
  // The callback gets the key and a Reader that lives only for the duration of the call, so it
  // must not keep a reference to that Reader. An empty object makes no call.
  template <class F>
  void ForEachMember(F&& f) const {
    ExpectObject();
    for (const auto& [key, unused] : value_.items()) f(key, At(key));
  }
  template <class F>
  void ForEachElement(F&& f) const {
    ExpectArray();
    for (size_t i = 0; i < value_.size(); ++i) f(At(i));
  }

  std::string Kind() const {
    switch (value_.type()) {
      case json::value_t::null: return "null";
      case json::value_t::boolean: return "a flag";
      case json::value_t::number_integer:
      case json::value_t::number_unsigned: return "a whole number";
      case json::value_t::number_float: return "a number";
      case json::value_t::string: return "a text";
      case json::value_t::array: return "an array";
      case json::value_t::object: return "an object";
      default: return "something else";
    }
  }

 private:
  // JSON pointer escaping, done in one pass so that a "~" it has just written is not escaped
  // again: the key "a/b~c" becomes "a~1b~0c" and cannot be taken for two levels.
  static std::string Escape(const std::string& key) {
    std::string out;
    for (char c : key) {
      if (c == '~') {
        out += "~0";
      } else if (c == '/') {
        out += "~1";
      } else {
        out += c;
      }
    }
    return out;
  }

  const std::string& source_;
  const json& value_;
  std::string pointer_;
};

// Upper bound for the rows of a given shape and also for its total number of elements, rows x
// columns x pages.
constexpr int64_t kMaxIndex = 1'000'000;

// Missing dimensions count as 1: 5 gives 5 x 1 x 1, and [5, 2] gives 5 x 2 x 1. Numbers are
// collected first and range-checked afterwards, so both notations obey the same limits.
Shape ReadShape(const Reader& r) {
  // One complaint serves every way a shape can be wrong. It quotes the JSON as written, cut to 60
  // characters so that a large misplaced array does not flood the message.
  auto unknown = [&] {
    std::string shown = r.value().dump();
    if (shown.size() > 60) shown = shown.substr(0, 60) + "...";
    r.Fail("unknown variable shape " + shown +
           " (give rows, [rows], [rows, columns] or [rows, columns, pages])");
  };
  std::vector<int64_t> dims;
  if (r.value().is_number_integer()) {
    dims.push_back(r.value().get<int64_t>());
  } else if (r.value().is_array() && !r.value().empty() && r.value().size() <= 3) {
    for (const json& d : r.value()) {
      if (!d.is_number_integer()) unknown();
      dims.push_back(d.get<int64_t>());
    }
  } else {
    // This throws, so dims holds at least one entry when dims[0] is read below.
    unknown();
  }
  // Zero rows are allowed and make a variable without elements. A number above the signed 64-bit
  // range has turned negative by now and is refused here too.
  if (dims[0] < 0 || dims[0] > kMaxIndex) unknown();
  // Starts at 1 because only columns and pages are held to 1 to 64.
  for (size_t i = 1; i < dims.size(); ++i) {
    if (dims[i] < 1 || dims[i] > 64) unknown();
  }
  Shape s;
  s.rows = static_cast<int32_t>(dims[0]);
  s.columns = dims.size() > 1 ? static_cast<int32_t>(dims[1]) : 1;
  s.pages = dims.size() > 2 ? static_cast<int32_t>(dims[2]) : 1;
  // The first factor is widened so that the whole product is computed in 64 bits: 1,000,000 x 64 x
  // 64 is 4,096,000,000, more than int32_t holds, although each dimension passed its own check.
  if (static_cast<int64_t>(s.rows) * s.columns * s.pages > kMaxIndex) unknown();
  return s;
}

// Values are a flat array (column after column, page after page) or nested arrays: an array of
// columns, or an array of pages each an array of columns.
struct Element {
  // Row, column and page count from 1, as set_value is given them.
  int32_t row;
  int32_t column;
  int32_t page;
  Variant value;
  // Kept because the value is admitted only later, when the Reader that found it is gone; a
  // refusal can still name the exact element.
  std::string pointer;
};

// The deepest nesting counts: a plain value is 0, [] and [1, 2] are 1, [[1], [2]] is 2. A mixed
// array such as [1, [2]] also counts as 2, and its stray 1 is refused when a column is expected
// there.
int Depth(const json& v) {
  if (!v.is_array()) return 0;
  int d = 1;
  for (const json& e : v) d = std::max(d, 1 + Depth(e));
  return d;
}

// Only collects positions and values and does not touch the variable. Fewer values than the shape
// holds are accepted, and the places left out yield no Element; too many are refused.
std::vector<Element> ReadValues(const Reader& r, const Shape& shape) {
  r.ExpectArray();
  std::vector<Element> out;
  int depth = Depth(r.value());
  if (depth <= 1) {
    // Elements of one page. With zero rows this is 0, but then the size check lets only an empty
    // array through, so the divisions in the loop are never reached.
    int64_t count = static_cast<int64_t>(shape.rows) * shape.columns;
    if (static_cast<int64_t>(r.value().size()) > count * shape.pages) {
      r.Fail(std::to_string(r.value().size()) + " values do not fit the shape " +
             std::to_string(shape.rows) + " x " + std::to_string(shape.columns) + " x " +
             std::to_string(shape.pages));
    }
    for (size_t i = 0; i < r.value().size(); ++i) {
      // Splits the flat index into page, column and row, with rows running fastest. For 3 rows, 2
      // columns and 2 pages, i = 10 gives page 10 / 6 = 1 and 4 within the page, so column 4 / 3 =
      // 1 and row 4 % 3 = 1; stored from 1 that is row 2, column 2, page 2.
      auto flat = static_cast<int64_t>(i);
      auto page = static_cast<int32_t>(flat / count);
      int64_t in_page = flat % count;
      auto column = static_cast<int32_t>(in_page / shape.rows);
      auto row = static_cast<int32_t>(in_page % shape.rows);
      Reader e = r.At(i);
      out.push_back(Element{row + 1, column + 1, page + 1, e.Value(), e.pointer()});
    }
    return out;
  }
  // Reads one page given as an array of columns. Two-level values use it once and three-level
  // values once per page, so the size checks and positions are the same for both. Columns may be
  // shorter than the shape and need not be equally long.
  auto columns = [&](const Reader& pr, int32_t page) {
    pr.ExpectArray();
    if (static_cast<int64_t>(pr.value().size()) > shape.columns) {
      pr.Fail(std::to_string(pr.value().size()) + " columns do not fit the shape's " +
              std::to_string(shape.columns));
    }
    for (size_t c = 0; c < pr.value().size(); ++c) {
      Reader cr = pr.At(c);
      cr.ExpectArray();
      if (static_cast<int64_t>(cr.value().size()) > shape.rows) {
        cr.Fail(std::to_string(cr.value().size()) + " rows do not fit the shape's " +
                std::to_string(shape.rows));
      }
      for (size_t row = 0; row < cr.value().size(); ++row) {
        Reader e = cr.At(row);
        out.push_back(Element{static_cast<int32_t>(row) + 1, static_cast<int32_t>(c) + 1, page,
                              e.Value(), e.pointer()});
      }
    }
  };
  if (depth == 2) {
    // Two levels carry no page number, so they fill page 1 and leave further pages of the shape
    // without values.
    columns(r, 1);
  } else if (depth == 3) {
    if (static_cast<int64_t>(r.value().size()) > shape.pages) {
      r.Fail(std::to_string(r.value().size()) + " pages do not fit the shape's " +
             std::to_string(shape.pages));
    }
    for (size_t p = 0; p < r.value().size(); ++p) columns(r.At(p), static_cast<int32_t>(p) + 1);
  } else {
    r.Fail("values nested deeper than pages of columns");
  }
  return out;
}

// Accepts two notations for an entry, [value, text] and an object with both keys, and keeps the
// order of the file. The same list may mix them.
std::vector<ListEntry> ReadList(const Reader& r) {
  std::vector<ListEntry> list;
  r.ForEachElement([&](const Reader& e) {
    if (e.value().is_array()) {
      if (e.value().size() != 2) e.Fail("a list entry is [value, text]");
      list.push_back(ListEntry{e.At(size_t{0}).Value(), e.At(size_t{1}).Text()});
    } else {
      e.ExpectObject({"value", "text"});
      if (!e.Has("value") || !e.Has("text")) e.Fail("a list entry needs \"value\" and \"text\"");
      list.push_back(ListEntry{e.At("value").Value(), e.At("text").Text()});
    }
  });
  return list;
}

ValueType ReadType(const Reader& r) {
  const std::string text = r.Text();
  // Spellings come from ValueTypeName and must match exactly, letter case included. A type missing
  // from this list is refused even if it has a name.
  for (ValueType type :
       {ValueType::kReal, ValueType::kInteger, ValueType::kText, ValueType::kList}) {
    if (text == ValueTypeName(type)) return type;
  }
  r.Fail("unknown type \"" + text + "\" (give real, integer, text or list)");
}

// Takes whole and fractional numbers alike, unlike Integer, since limits are held as double.
double ReadLimit(const Reader& r) {
  if (!r.value().is_number()) r.Fail("expected a number, found " + r.Kind());
  return r.value().get<double>();
}

// A value the item's own type refuses makes the file bad: a case holds no value its data server
// would not take.
void AdmitAt(const Reader& r, const std::string& pointer, const Description& d,
             const std::string& name, Variant& value) {
  // Only RefusedValue is translated here, because it knows the reason but not the place. The
  // pointer is passed separately since r stands at the item, while the refused value may lie
  // deeper, such as one element of "values".
  try {
    AdmitValue(d, name, value);
  } catch (const RefusedValue& e) {
    r.FailAt(pointer, e.what());
  }
}

// Shared by variables and scalars. A key that is absent leaves the field of d as it was.
void ReadDescription(const Reader& r, const std::string& name, Description& d) {
  if (r.Has("caption")) d.caption = r.At("caption").Text();
  if (r.Has("unit")) d.unit = r.At("unit").Text();
  if (r.Has("quantity")) d.quantity = r.At("quantity").Value();
  if (r.Has("data_type")) d.data_type = r.At("data_type").Value();
  if (r.Has("unit_set")) d.unit_set = r.At("unit_set").Value();
  if (r.Has("list")) d.list = ReadList(r.At("list"));
  if (r.Has("type")) d.type = ReadType(r.At("type"));
  if (r.Has("min")) d.min = ReadLimit(r.At("min"));
  if (r.Has("max")) d.max = ReadLimit(r.At("max"));
  // Checked after all the keys are read, so the order in which the file gives type, list and
  // limits does not matter. Equal limits pass; only a minimum above the maximum is refused.
  const bool numeric = d.type == ValueType::kReal || d.type == ValueType::kInteger;
  if ((d.min || d.max) && !numeric) {
    r.At(d.min ? "min" : "max").Fail("limits need the type real or integer");
  }
  if (d.min && d.max && *d.min > *d.max) r.At("max").Fail("max is below min");
  if (d.type == ValueType::kList && d.list.empty()) {
    r.At("type").Fail("the type list needs \"list\" entries");
  }
  if (r.Has("default")) {
    d.default_value = r.At("default").Value();
    // Comes last because the default is judged by the type, list and limits read above.
    AdmitAt(r, r.At("default").pointer(), d, name, d.default_value);
  }
}

// "stream_axis": "rows", "columns" or "pages", or an array of them. Each named axis must
// already be as long as the case has streams (columns and pages at least 1), so that the case
// reads the same before and after the host fits it to another number of streams.
StreamAxes ReadStreamAxes(const Reader& r, const Shape& shape, int32_t streams) {
  StreamAxes axes;
  // Handles one axis name, so that a single text and an array share the same checks. In a case
  // with 2 streams and the shape [10, 2], "columns" passes with length 2, while "rows" fails with
  // 10.
  auto one = [&](const Reader& e) {
    const std::string t = e.Text();
    int32_t length = 0;
    int32_t wanted = std::max(streams, 1);
    if (t == "rows") {
      axes.rows = true;
      length = shape.rows;
      // Rows may shrink to nothing, so a case with 0 streams wants 0 rows here, while columns and
      // pages keep the minimum of 1.
      wanted = streams;
    } else if (t == "columns") {
      axes.columns = true;
      length = shape.columns;
    } else if (t == "pages") {
      axes.pages = true;
      length = shape.pages;
    } else {
      e.Fail("a stream axis is \"rows\", \"columns\" or \"pages\", not \"" + t + "\"");
    }
    if (length != wanted) {
      e.Fail("the stream axis \"" + t + "\" is " + std::to_string(length) +
             " long, but the case has " + std::to_string(streams) + " streams");
    }
  };
  if (r.value().is_array()) {
    r.ForEachElement(one);
  } else {
    one(r);
  }
  return axes;
}

// The caller's add function decides which collection receives the variable. Shape, values and
// stream axes are read first because add needs the final shape; everything after it works on the
// variable in place.
void ReadVariable(const Reader& r, const std::string& name, int32_t streams,
                  const std::function<MemoryVariable&(const std::string&, Shape)>& add) {
  r.ExpectObject({"shape", "values", "status", "active", "inactive_columns", "column", "page",
                  "caption", "unit", "quantity", "data_type", "unit_set", "default", "list",
                  "stream_axis", "type", "min", "max"});
  Shape shape;
  bool has_shape = r.Has("shape");
  if (has_shape) shape = ReadShape(r.At("shape"));
  std::vector<Element> elements;
  if (r.Has("values")) {
    Reader values = r.At("values");
    if (!has_shape) {
      // Without a shape the values are one column.
      values.ExpectArray();
      if (Depth(values.value()) > 1) values.Fail("nested values need a \"shape\"");
      shape = Shape{static_cast<int32_t>(values.value().size()), 1, 1};
    }
    elements = ReadValues(values, shape);
  }
  StreamAxes axes;
  // Must follow the reading of values, which may have set the shape that the axis length is
  // compared with.
  if (r.Has("stream_axis")) axes = ReadStreamAxes(r.At("stream_axis"), shape, streams);
  MemoryVariable& v = add(name, shape);
  v.set_stream_axes(axes);
  // Must precede the loop below, since each element is admitted against this description.
  ReadDescription(r, name, v.description());
  for (Element& e : elements) {
    AdmitAt(r, e.pointer, v.description(), name, e.value);
    // Taken before the value is moved away in the next call. An empty text starts with status 0
    // and other values with 1; an explicit "status" is applied later and overrides this.
    int32_t status = e.value.IsEmptyText() ? 0 : 1;
    v.set_value(e.row, e.column, e.page, std::move(e.value), status);
  }
  if (r.Has("status")) {
    Reader s = r.At("status");
    // An array gives statuses element by element and may stop early, leaving the rest as they are;
    // a single number applies to the whole variable.
    if (s.value().is_array()) {
      int64_t total = static_cast<int64_t>(v.element_count()) * v.pages();
      if (static_cast<int64_t>(s.value().size()) > total) {
        s.Fail(std::to_string(s.value().size()) + " statuses for " + std::to_string(total) +
               " elements");
      }
      for (size_t i = 0; i < s.value().size(); ++i) {
        auto st = static_cast<int32_t>(s.At(i).Integer(0, 1));
        // Statuses run through one page after the other. With 6 elements per page, i = 7 gives
        // page 7 / 6 + 1 = 2 and index 7 % 6 + 1 = 2. A variable without elements has a total of
        // 0, so the check above keeps this from dividing by zero.
        auto page = static_cast<int32_t>(static_cast<int64_t>(i) / v.element_count()) + 1;
        auto index = static_cast<int32_t>(static_cast<int64_t>(i) % v.element_count()) + 1;
        // Writes the element's own value back, since value and status are set together and only
        // the status should change.
        v.set_item(index, page, v.item(index, page), st);
      }
    } else {
      auto st = static_cast<int32_t>(s.Integer(0, 1));
      for (int32_t p = 1; p <= v.pages(); ++p) {
        for (int32_t i = 1; i <= v.element_count(); ++i) v.set_item(i, p, v.item(i, p), st);
      }
    }
  }
  if (r.Has("active")) v.set_active(r.At("active").Bool());
  if (r.Has("inactive_columns")) {
    r.At("inactive_columns").ForEachElement([&](const Reader& c) {
      // Lists the columns to switch off, counted from 1; a column not named is left alone.
      v.set_column_active(static_cast<int32_t>(c.Integer(1, v.columns())), false);
    });
  }
  // Selections start at 1; a case may preselect others, within the variable: a selection
  // outside it would make every element call of the module fail.
  const auto selection = [&](const char* key, const char* axis, int32_t extent) {
    // Two checks give two messages: a number that could be no selection at all fails in Integer,
    // and one beyond this variable's extent names that extent.
    Reader at = r.At(key);
    const int64_t n = at.Integer(1, 32767);
    if (n > extent) {
      at.Fail("the selected " + std::string(key) + " " + std::to_string(n) +
              " is outside the variable's " + std::to_string(extent) + " " + axis);
    }
    return static_cast<int32_t>(n);
  };
  if (r.Has("column")) v.select_column(selection("column", "column(s)", v.columns()));
  if (r.Has("page")) v.select_page(selection("page", "page(s)", v.pages()));
}

void ReadScalar(const Reader& r, MemoryHost& host, const std::string& name, bool result) {
  // The reference return type is spelled out because a lambda would otherwise return a copy, and
  // the description written below would be lost with it.
  auto add = [&](Variant value) -> MemoryScalar& {
    return result ? host.AddResultScalar(name, std::move(value))
                  : host.AddScalar(name, std::move(value));
  };
  // Short form: a scalar given as a bare value has no description, so there is nothing to admit it
  // against.
  if (!r.value().is_object()) {
    add(r.Value());
    return;
  }
  r.ExpectObject({"value", "status", "caption", "unit", "quantity", "data_type", "unit_set",
                  "default", "list", "type", "min", "max"});
  // The scalar has to exist before its description can be read into it, so it is added with the
  // raw value, which is admitted afterwards. Without "value" it starts Empty and no admission
  // takes place.
  MemoryScalar& s = add(r.Has("value") ? r.At("value").Value() : Variant());
  ReadDescription(r, name, s.description());
  if (r.Has("value")) {
    // Works on a copy and writes it back, because AdmitAt takes the value by non-const reference.
    // The status set when the scalar was added is kept, and an explicit "status" replaces it last.
    Variant value = s.value();
    AdmitAt(r, r.At("value").pointer(), s.description(), name, value);
    s.set_value(std::move(value), s.status());
  }
  if (r.Has("status")) s.set_value(s.value(), static_cast<int32_t>(r.At("status").Integer(0, 1)));
}

host::MsgBoxResult ReadAnswer(const Reader& r) {
  std::string t = r.Text();
  if (t == "OK") return host::MsgBoxResult::kOK;
  if (t == "Cancel") return host::MsgBoxResult::kCancel;
  r.Fail("a message-box answer is \"OK\" or \"Cancel\", not \"" + t + "\"");
}

void ReadAnswers(const Reader& r, StandIn& s) {
  r.ExpectObject({"message_boxes", "file_dialogs", "select_case", "prepare_thermo",
                  "generate_curves", "load_properties_file", "recap_dialog", "component_finder",
                  "kelm_search", "list_filler", "create_package_object", "package_lists",
                  "reported_file_names"});
  MemoryUiServices& ui = s.host->ui();
  if (r.Has("message_boxes")) {
    r.At("message_boxes").ForEachElement([&](const Reader& e) {
      s.platform->QueueMsgBoxAnswer(ReadAnswer(e));
    });
  }
  if (r.Has("file_dialogs")) {
    for (auto& f : r.At("file_dialogs").Texts()) ui.QueueFileDialogAnswer(f);
  }
  // Pushes an array of flags one by one into the given queue, so each dialog or load keeps its own
  // sequence; a missing key pushes nothing.
  auto flags = [&](const char* key, const std::function<void(bool)>& push) {
    if (r.Has(key)) r.At(key).ForEachElement([&](const Reader& e) { push(e.Bool()); });
  };
  flags("select_case", [&](bool b) { ui.QueueSelectCase(b); });
  flags("prepare_thermo", [&](bool b) { ui.QueuePrepareThermo(b); });
  flags("generate_curves", [&](bool b) { ui.QueueGenerateCurves(b); });
  flags("load_properties_file", [&](bool b) { s.host->QueueLoadPropertiesFile(b); });
  if (r.Has("recap_dialog")) {
    Reader d = r.At("recap_dialog");
    d.ExpectObject({"result", "chosen"});
    // Each script starts from its defaults and replaces the platform's script as a whole, so a key
    // left out here means the default and not an earlier setting.
    RecapDialogScript script;
    if (d.Has("result"))
      script.result = static_cast<int16_t>(d.At("result").Integer(-32768, 32767));
    if (d.Has("chosen")) script.chosen = d.At("chosen").Texts();
    s.platform->set_recap_dialog_script(std::move(script));
  }
  if (r.Has("component_finder")) {
    Reader d = r.At("component_finder");
    d.ExpectObject({"show", "components", "databanks"});
    FinderScript script;
    if (d.Has("show"))
      script.show_result = static_cast<int16_t>(d.At("show").Integer(-32768, 32767));
    if (d.Has("components")) script.components = d.At("components").Texts();
    if (d.Has("databanks")) script.databanks = d.At("databanks").Texts();
    s.platform->set_finder_script(std::move(script));
  }
  if (r.Has("kelm_search")) {
    Reader d = r.At("kelm_search");
    d.ExpectObject({"rows", "clears_names"});
    KelmSearchScript script;
    if (d.Has("rows")) {
      // Each row is an array of host values; rows are taken as they come, with no check that they
      // are equally long.
      d.At("rows").ForEachElement([&](const Reader& row) {
        std::vector<Variant> values;
        row.ForEachElement([&](const Reader& v) { values.push_back(v.Value()); });
        script.rows.push_back(std::move(values));
      });
    }
    if (d.Has("clears_names")) script.clears_names = d.At("clears_names").Bool();
    s.platform->set_kelm_search_script(std::move(script));
  }
  if (r.Has("list_filler")) {
    Reader d = r.At("list_filler");
    d.ExpectObject({"clears_names"});
    ListFillerScript script;
    if (d.Has("clears_names")) script.clears_names = d.At("clears_names").Bool();
    s.platform->set_list_filler_script(script);
  }
  if (r.Has("create_package_object")) {
    // The sense is reversed: the file says whether an object is created, the manager whether
    // creation leaves it empty. So false in the file becomes true here.
    s.host->properties_manager().set_create_leaves_empty(!r.At("create_package_object").Bool());
  }
  if (r.Has("package_lists")) {
    // Two levels of names: the package file, then the lists within it, each read in the same
    // notation as a variable's "list".
    r.At("package_lists").ForEachMember([&](const std::string& file, const Reader& lists) {
      MemoryPropertiesManager::PackageLists entries;
      lists.ForEachMember([&](const std::string& name, const Reader& list) {
        entries.emplace_back(name, ReadList(list));
      });
      s.host->properties_manager().SetPackageLists(file, std::move(entries));
    });
  }
  if (r.Has("reported_file_names")) {
    r.At("reported_file_names").ForEachMember([&](const std::string& file, const Reader& name) {
      s.host->SetReportedFileName(file, name.Text());
    });
  }
}

void ReadThermo(const Reader& r, MemoryHost& host) {
  // The member name is the holder's name. A holder without "type" is a thermo object.
  r.ForEachMember([&](const std::string& holder, const Reader& h) {
    h.ExpectObject({"type", "ready", "package_name", "components", "initialise_makes_ready"});
    std::string type = h.Has("type") ? h.At("type").Text() : "thermo";
    if (type == "package_file") {
      // These keys are known to ExpectObject because thermo holders use them, so for a package
      // file they must be refused one by one.
      for (const char* k : {"ready", "package_name", "components", "initialise_makes_ready"}) {
        if (h.Has(k)) h.At(k).Fail("a package_file holder has no \"" + std::string(k) + "\"");
      }
      host.thermo_infos().AddPackageFileObject(holder);
      // Leaves the callback only; the next holder is still read.
      return;
    }
    if (type != "thermo") {
      h.At("type").Fail("a holder type is \"thermo\" or \"package_file\", not \"" + type + "\"");
    }
    MemoryThermoObject& t = host.thermo_infos().AddThermoObject(holder);
    if (h.Has("ready")) t.set_ready(h.At("ready").Bool());
    if (h.Has("package_name")) t.set_package_name(h.At("package_name").Text());
    if (h.Has("initialise_makes_ready")) {
      t.set_initialise_makes_ready(h.At("initialise_makes_ready").Bool());
    }
    if (h.Has("components")) t.components().entries() = h.At("components").Texts();
  });
}

// Top-level sections are optional, and their order in the file is irrelevant because they are read
// in the order of this function.
void ReadCase(const Reader& root, StandIn& s) {
  root.ExpectObject({"application",
                     "streams",
                     "current_case",
                     "message_context",
                     "change_tracking",
                     "start_up_mode",
                     "enable_run_button",
                     "scalars",
                     "result_scalars",
                     "input_variables",
                     "result_variables",
                     "global_variables",
                     "temporary_variables",
                     "messages",
                     "case_letters",
                     "page_statuses",
                     "page_status_default",
                     "streams_with_own_properties",
                     "thermo_infos",
                     "navigator_nodes",
                     "registry",
                     "files",
                     "answers",
                     "description"});
  MemoryHost& host = *s.host;
  // Checked to be a text and then dropped; it is a note for readers of the case.
  if (root.Has("description")) (void)root.At("description").Text();
  if (root.Has("application")) host.set_application_name(root.At("application").Text());
  // Must stay ahead of the variable sections, which compare their stream axes with this number.
  if (root.Has("streams")) {
    host.set_number_of_streams(static_cast<int16_t>(root.At("streams").Integer(0, 32767)));
  }
  if (root.Has("current_case")) {
    host.set_current_case(static_cast<int32_t>(
        root.At("current_case")
            .Integer(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
  }
  if (root.Has("message_context")) host.set_message_context(root.At("message_context").Value());
  if (root.Has("change_tracking")) host.set_change_tracking(root.At("change_tracking").Value());
  if (root.Has("start_up_mode")) host.service().set_start_up_mode(root.At("start_up_mode").Value());
  if (root.Has("enable_run_button")) {
    host.service().set_enable_run_button(root.At("enable_run_button").Value());
  }
  if (root.Has("scalars")) {
    root.At("scalars").ForEachMember(
        [&](const std::string& name, const Reader& r) { ReadScalar(r, host, name, false); });
  }
  if (root.Has("result_scalars")) {
    root.At("result_scalars").ForEachMember([&](const std::string& name, const Reader& r) {
      ReadScalar(r, host, name, true);
    });
  }
  // Reads one of the four variable collections; they differ only in the key and in the host call
  // that adds the variable.
  auto variables = [&](const char* key,
                       const std::function<MemoryVariable&(const std::string&, Shape)>& add) {
    if (!root.Has(key)) return;
    root.At(key).ForEachMember([&](const std::string& name, const Reader& r) {
      ReadVariable(r, name, host.number_of_streams(), add);
    });
  };
  variables("input_variables", [&](const std::string& n, Shape sh) -> MemoryVariable& {
    return host.AddInputVariable(n, sh);
  });
  variables("result_variables", [&](const std::string& n, Shape sh) -> MemoryVariable& {
    return host.AddResultVariable(n, sh);
  });
  variables("global_variables", [&](const std::string& n, Shape sh) -> MemoryVariable& {
    return host.AddGlobalVariable(n, sh);
  });
  variables("temporary_variables", [&](const std::string& n, Shape sh) -> MemoryVariable& {
    return host.AddTemporaryVariable(n, sh);
  });
  if (root.Has("messages")) {
    root.At("messages").ForEachMember([&](const std::string& key, const Reader& r) {
      host.ui().SetMessageText(key, r.Text());
    });
  }
  if (root.Has("case_letters")) {
    root.At("case_letters").ForEachMember([&](const std::string& key, const Reader& r) {
      int64_t n = 0;
      std::istringstream in(key);
      // The whole key has to be a number: "12" is read to its end, while "12a" stops before the
      // letter and is refused.
      if (!(in >> n) || !in.eof()) r.Fail("a case-letter key is a case number");
      host.ui().SetCaseLetter(static_cast<int32_t>(n), r.Text());
    });
  }
  if (root.Has("page_status_default")) {
    host.set_page_status_default(root.At("page_status_default").Bool());
  }
  if (root.Has("page_statuses")) {
    root.At("page_statuses").ForEachElement([&](const Reader& e) {
      e.ExpectObject({"page", "tab", "index", "flag"});
      // All four parts are required, so that a status is not applied to a page or tab the file did
      // not name.
      for (const char* k : {"page", "tab", "index", "flag"}) {
        if (!e.Has(k)) e.Fail("a page status needs \"" + std::string(k) + "\"");
      }
      Variant flag = e.At("flag").Value();
      // A text is refused here, at the flag itself, before anything reaches the host.
      if (!flag.IsNumeric() && !flag.IsEmpty()) e.At("flag").Fail("a flag is true/false or -1/0");
      host.SetPageStatusForTesting(e.At("page").Text(), e.At("tab").Text(),
                                   static_cast<int32_t>(e.At("index").Integer(-1, 1000)), flag);
    });
  }
  if (root.Has("streams_with_own_properties")) {
    root.At("streams_with_own_properties").ForEachElement([&](const Reader& e) {
      host.set_stream_has_own_properties(static_cast<int16_t>(e.Integer(1, 32767)), true);
    });
  }
  if (root.Has("thermo_infos")) ReadThermo(root.At("thermo_infos"), host);
  if (root.Has("navigator_nodes")) {
    root.At("navigator_nodes").ForEachElement([&](const Reader& e) {
      e.ExpectObject({"key", "index", "controls"});
      if (!e.Has("key")) e.Fail("a navigator node needs \"key\"");
      // Only the key is required; a node without "index" gets an Empty one, and without "controls"
      // it has 0.
      host.navigator().AddNode(
          e.At("key").Text(), e.Has("index") ? e.At("index").Value() : Variant(),
          e.Has("controls") ? static_cast<int32_t>(e.At("controls").Integer(0, 10000)) : 0);
    });
  }
  if (root.Has("registry")) {
    root.At("registry").ForEachElement([&](const Reader& e) {
      e.ExpectObject({"key", "name", "data", "reported_size"});
      for (const char* k : {"key", "name", "data"}) {
        if (!e.Has(k)) e.Fail("a registry value needs \"" + std::string(k) + "\"");
      }
      // Stays unset when the file gives no size, which keeps that case distinct from a reported
      // size of 0.
      std::optional<int32_t> size;
      if (e.Has("reported_size")) {
        size = static_cast<int32_t>(e.At("reported_size").Integer(0, 1 << 20));
      }
      s.platform->SetRegistryValue(e.At("key").Text(), e.At("name").Text(), e.At("data").Text(),
                                   size);
    });
  }
  if (root.Has("files")) {
    for (const std::string& f : root.At("files").Texts()) s.platform->AddFile(f);
  }
  if (root.Has("answers")) ReadAnswers(root.At("answers"), s);
}

}  // namespace

// Source is used only to name the case in messages, so text that comes from no file can be loaded
// under any label.
StandIn LoadCaseText(const std::string& text, const std::string& source) {
  const json doc = ParseJsonText(text, "case file " + source);
  // Everything is read into a fresh stand-in, which is handed out only when all of it was
  // read: a bad case leaves nothing behind.
  StandIn s = StandIn::Empty();
  try {
    ReadCase(Reader(source, doc, ""), s);
  } catch (const Error& e) {
    // An error that already has this code names its place and passes unchanged. Other Errors, such
    // as one raised by a host call while filling, get the code and the case name here, so callers
    // need to test for one code only.
    if (e.code() == ErrorCode::kBadCaseFile) throw;
    throw Error(ErrorCode::kBadCaseFile, "case file " + source + ": " + e.what());
  }
  return s;
}

StandIn LoadCaseFile(const std::string& path) {
  // The path serves twice, to find the file and as the source name in later complaints.
  return LoadCaseText(ReadJsonTextFile(path, "case file " + path), path);
}

}  // namespace platefin::memory
