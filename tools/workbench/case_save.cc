/*
 * Turns the present state of a host into case-file JSON. SaveCase writes the application state and
 * then the collections, passing each item through Scalar or Variable, which share Describe and
 * ValueJson. Last, it copies over the keys of the original document that it has not written
 * itself, so a value from the host wins over an older one. The JSON type keeps insertion order, so
 * the order of the assignments is the order in the file.
 */
#include "tools/workbench/case_save.h"

#include <algorithm>
#include <cmath>

namespace platefin::workbench {

using nlohmann::ordered_json;

ordered_json ValueJson(const Variant& v) {
  switch (v.kind()) {
    case Variant::Kind::kEmpty: return nullptr;
    case Variant::Kind::kBool: return v.ToBool();
    case Variant::Kind::kInt32: return v.ToInt32();
    case Variant::Kind::kDouble: {
      const double d = v.ToDouble();
      // JSON has no NaN or infinity; the case file reads them back as Empty.
      return std::isfinite(d) ? ordered_json(d) : ordered_json(nullptr);
    }
    case Variant::Kind::kText: return v.text();
  }
  return nullptr;
}

namespace {

// Adds only what the description really holds, so a key missing from the output means an empty
// field, an empty list or the type kAny.
void Describe(const memory::Description& d, ordered_json& j) {
  if (!d.caption.empty()) j["caption"] = d.caption;
  if (!d.unit.empty()) j["unit"] = d.unit;
  if (!d.quantity.IsEmpty()) j["quantity"] = ValueJson(d.quantity);
  if (!d.data_type.IsEmpty()) j["data_type"] = ValueJson(d.data_type);
  if (!d.unit_set.IsEmpty()) j["unit_set"] = ValueJson(d.unit_set);
  if (!d.default_value.IsEmpty()) j["default"] = ValueJson(d.default_value);
  if (!d.list.empty()) {
    ordered_json list = ordered_json::array();
    for (const auto& entry : d.list) list.push_back({ValueJson(entry.value), entry.text});
    j["list"] = std::move(list);
  }
  if (d.type != memory::ValueType::kAny) j["type"] = memory::ValueTypeName(d.type);
  // Tests whether a limit is present, not its value, so a limit of 0 is written too.
  if (d.min) j["min"] = *d.min;
  if (d.max) j["max"] = *d.max;
}

ordered_json Scalar(const memory::MemoryScalar& s) {
  ordered_json j;
  j["value"] = ValueJson(s.value());
  // Any nonzero status is written as 1.
  j["status"] = s.status() != 0 ? 1 : 0;
  Describe(s.description(), j);
  return j;
}

ordered_json Variable(const memory::MemoryVariable& v) {
  ordered_json j;
  j["shape"] = {v.rows(), v.columns(), v.pages()};
  // Flat, column after column, then page after page, as the case file counts; a last column
  // the host made longer than the others does not fit a shape and is cut to the row count.
  const int32_t per_page = std::min(v.element_count(), v.rows() * v.columns());
  ordered_json values = ordered_json::array();
  ordered_json status = ordered_json::array();
  for (int32_t p = 1; p <= v.pages(); ++p) {
    // Walks the full shape, not the element count, so both arrays stay in step and hold rows x
    // columns x pages entries: 2 x 3 x 2 gives 12.
    for (int32_t i = 1; i <= v.rows() * v.columns(); ++i) {
      if (i > per_page) {
        values.push_back(nullptr);
        status.push_back(0);
        continue;
      }
      values.push_back(ValueJson(v.item(i, p)));
      status.push_back(v.item_status(i, p) != 0 ? 1 : 0);
    }
  }
  j["values"] = std::move(values);
  j["status"] = std::move(status);
  if (!v.active()) j["active"] = false;
  ordered_json inactive = ordered_json::array();
  for (int32_t c = 1; c <= v.columns(); ++c) {
    if (!v.column_active(c)) inactive.push_back(c);
  }
  if (!inactive.empty()) j["inactive_columns"] = std::move(inactive);
  const memory::StreamAxes& axes = v.stream_axes();
  if (axes.any()) {
    ordered_json names = ordered_json::array();
    if (axes.rows) names.push_back("rows");
    if (axes.columns) names.push_back("columns");
    if (axes.pages) names.push_back("pages");
    // A single axis is written as a plain text, two or three as an array.
    j["stream_axis"] = names.size() == 1 ? names[0] : names;
  }
  // Column 1 and page 1 are left out as the ordinary selection.
  if (v.selected_column() != 1) j["column"] = v.selected_column();
  if (v.selected_page() != 1) j["page"] = v.selected_page();
  Describe(v.description(), j);
  return j;
}

// Items in name order, so two saves of the same case are the same file.
template <class T, class F>
ordered_json Collection(const memory::NameMap<T>& map, F&& write) {
  std::vector<std::shared_ptr<T>> items;
  for (const auto& [key, item] : map.items()) items.push_back(item);
  // Sorts by the folded name, so neither letter case nor the map's own order decides the place of
  // an item. The ordered object below keeps that order.
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return memory::FoldCase(a->name()) < memory::FoldCase(b->name());
  });
  ordered_json j = ordered_json::object();
  for (const auto& item : items) j[item->name()] = write(*item);
  return j;
}

}  // namespace

ordered_json SaveCase(const memory::MemoryHost& host, const nlohmann::json& original) {
  auto& h = const_cast<memory::MemoryHost&>(host);  // the collections' getters are not const
  ordered_json j;
  // `original` is const, and operator[] on a const JSON object must not be given a missing key,
  // hence the test first.
  if (original.contains("description")) j["description"] = original["description"];
  j["application"] = host.application_name();
  j["streams"] = host.number_of_streams();
  j["current_case"] = host.current_case();
  j["message_context"] = ValueJson(host.message_context());
  j["change_tracking"] = ValueJson(host.change_tracking());
  j["scalars"] = Collection(h.scalars().scalars(), Scalar);
  j["result_scalars"] = Collection(h.result_scalars().scalars(), Scalar);
  j["input_variables"] = Collection(h.input_variables().variables(), Variable);
  j["result_variables"] = Collection(h.result_variables().variables(), Variable);
  j["global_variables"] = Collection(h.global_variables().variables(), Variable);
  ordered_json temporaries = ordered_json::object();
  if (auto it = original.find("temporary_variables"); it != original.end() && it->is_object()) {
    for (const auto& [name, value] : it->items()) {
      (void)value;
      // A temporary the host no longer holds is dropped, and one it holds is written under the
      // host's spelling of the name.
      if (auto v = host.FindTemporary(name)) temporaries[v->name()] = Variable(*v);
    }
  }
  if (!temporaries.empty()) j["temporary_variables"] = std::move(temporaries);
  for (const auto& [key, value] : original.items()) {
    // The temporaries are excluded by name because their key is absent from `j` when none is left;
    // without the test the original's old values would come back.
    if (!j.contains(key) && key != "temporary_variables") j[key] = value;
  }
  return j;
}

}  // namespace platefin::workbench
