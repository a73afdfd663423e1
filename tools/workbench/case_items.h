#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platefin/host/memory/memory_host.h"

namespace platefin::workbench {

// A case item found the way bound controls find theirs, with the name of its collection as a
// scenario `set` step gives it. The text `show` prints and the picture the web view draws are
// both read through these, so they cannot drift apart.
struct CaseItem {
  memory::MemoryScalar* scalar = nullptr;
  memory::MemoryVariable* variable = nullptr;
  const char* kind = "";
  explicit operator bool() const { return scalar != nullptr || variable != nullptr; }
  const memory::Description* description() const {
    if (scalar) return &scalar->description();
    if (variable) return &variable->description();
    return nullptr;
  }
};

CaseItem FindCaseItem(const memory::MemoryHost& host, const std::string& name);

// A value as the control shows it: the entry text of a list, else the value's text.
std::string Shown(const memory::Description& d, const Variant& v);

// The item's value at `element` of the selected page (empty outside the variable).
Variant ItemValue(const CaseItem& item, int32_t element);
std::string ItemText(const CaseItem& item, int32_t element);

// The page a grid column of `v` at `element` (a stream, a type, ...) shows. A variable that
// keeps its streams as pages (the curves: points, sets, streams) shows the page of the element,
// as the property grid does: the compositions table of stream 3 shows stream 3's temperatures
// beside its compositions, whatever page another page left selected. Any other shows its
// selected page.
int32_t GridColumnPage(const memory::MemoryVariable& v, int32_t element);

// "Caption (unit)", or the name when the case gives no caption.
std::string CaptionOf(const CaseItem& item, const std::string& name);

// A comma-separated list as controls store it; a trailing comma ends in an empty entry.
std::vector<std::string> SplitList(const std::string& text);

}  // namespace platefin::workbench
