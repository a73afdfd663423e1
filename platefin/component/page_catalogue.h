#pragma once

#include <span>
#include <string_view>

#include "platefin/pages/page_factories.h"

namespace platefin::component {

enum class PageKind { kInput, kPerStream, kResult };

struct CatalogueEntry {
  std::string_view name;
  PageKind kind;
  pages::PagePtr (*make)();
};

// The 33 pages in the order LoadForm compares their names.
std::span<const CatalogueEntry> PageCatalogue();

// The entry of exactly that name (case-sensitive), or nullptr. Hashed.
const CatalogueEntry* FindPage(std::string_view name);

std::string_view PageKindName(PageKind kind);

}  // namespace platefin::component
