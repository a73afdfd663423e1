/*
 * Finds a case item by name in the host's collections and turns its value and description into the
 * text a viewer shows. FindCaseItem fills a CaseItem with bare pointers, ItemValue reads through
 * it, and ItemText passes that value to Shown.
 */
#include "tools/workbench/case_items.h"

#include <sstream>

namespace platefin::workbench {

CaseItem FindCaseItem(const memory::MemoryHost& host, const std::string& name) {
  if (name.empty()) return {};
  // The first collection holding the name wins, so this order matters. The result owns nothing and
  // is usable only while the host keeps the item.
  if (auto s = host.FindScalar(name)) return {s.get(), nullptr, "scalar"};
  if (auto v = host.FindInput(name)) return {nullptr, v.get(), "variable"};
  if (auto s = host.FindResultScalar(name)) return {s.get(), nullptr, "resultScalar"};
  if (auto v = host.FindResult(name)) return {nullptr, v.get(), "resultVariable"};
  if (auto v = host.FindGlobal(name)) return {nullptr, v.get(), "globalVariable"};
  if (auto v = host.FindTemporary(name)) return {nullptr, v.get(), "temporaryVariable"};
  return {};
}

std::string Shown(const memory::Description& d, const Variant& v) {
  for (const auto& entry : d.list) {
    // Numbers match across kinds: an Int32 2 finds the entry whose value is the Double 2.0.
    if (entry.value == v ||
        (v.IsNumeric() && entry.value.IsNumeric() && v.ToDouble() == entry.value.ToDouble())) {
      return entry.text;
    }
  }
  return v.ToText();
}

// Needs a found item. A scalar ignores `element`.
Variant ItemValue(const CaseItem& item, int32_t element) {
  if (item.scalar) return item.scalar->value();
  const memory::MemoryVariable& v = *item.variable;
  if (element < 1 || element > v.element_count()) return {};
  return v.item(element, v.selected_page());
}

int32_t GridColumnPage(const memory::MemoryVariable& v, int32_t element) {
  // With 1 column and 5 pages, element 3 gives page 3, while element 6 falls back to the selected
  // page.
  return v.columns() < element && element <= v.pages() ? element : v.selected_page();
}

std::string ItemText(const CaseItem& item, int32_t element) {
  return Shown(*item.description(), ItemValue(item, element));
}

std::string CaptionOf(const CaseItem& item, const std::string& name) {
  const memory::Description* d = item.description();
  if (d == nullptr || d->caption.empty()) return name;
  return d->unit.empty() ? d->caption : d->caption + " (" + d->unit + ")";
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) out.push_back(part);
  // getline yields nothing after a final comma: "a,b," gives a and b above and the empty entry
  // here.
  if (text.back() == ',') out.emplace_back();
  return out;
}

}  // namespace platefin::workbench
