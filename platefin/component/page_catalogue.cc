/*
 * Holds a constant list of pages, each with its kind and the function that makes it, and finds an
 * entry by exact name without walking the list. PageCatalogue hands out the list in its written
 * order. FindPage goes through a table of pointers into that list, filled on first use, and both
 * sides share one hash and one way of probing. A row added to the list is therefore found with no
 * other change here, up to the size the static_assert allows.
 */
#include "platefin/component/page_catalogue.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace platefin::component {
namespace {

using pages::PagePtr;
constexpr PageKind kIn = PageKind::kInput;
constexpr PageKind kPer = PageKind::kPerStream;
constexpr PageKind kOut = PageKind::kResult;

// clang-format off
constexpr CatalogueEntry kCatalogue[] = {
  {"frmPlaDescr",                  kIn,  &pages::MakeFrmPlaDescr},
  {"frmPlaApplOpt",                kIn,  &pages::MakeFrmPlaApplOpt},
  {"frmPlaProcessData",            kIn,  &pages::MakeFrmPlaProcessData},
  {"frmPlaGeneral",                kIn,  &pages::MakeFrmPlaGeneral},
  {"frmPlaDiagram",                kIn,  &pages::MakeFrmPlaDiagram},
  {"frmPlaFins",                   kIn,  &pages::MakeFrmPlaFins},
  {"frmPlaFinPerformance",         kIn,  &pages::MakeFrmPlaFinPerformance},
  {"frmPlaExchanger",              kIn,  &pages::MakeFrmPlaExchanger},
  {"frmPlaLayerTypes",             kIn,  &pages::MakeFrmPlaLayerTypes},
  {"frmPlaThermosiphons",          kIn,  &pages::MakeFrmPlaThermosiphons},
  {"frmPlaPipework",               kIn,  &pages::MakeFrmPlaPipework},
  {"frmPlaCalcOptions",            kIn,  &pages::MakeFrmPlaCalcOptions},
  {"frmPlaDesignOptions",          kIn,  &pages::MakeFrmPlaDesignOptions},
  {"frmPlaThermalAnalysis",        kIn,  &pages::MakeFrmPlaThermalAnalysis},
  {"frmAplPhysProp",               kPer, &pages::MakeFrmAplPhysProp},
  {"frmAplComp",                   kPer, &pages::MakeFrmAplComp},
  {"frmPlaOutInpSum",              kOut, &pages::MakeFrmPlaOutInpSum},
  {"frmPlaOutWarnings",            kOut, &pages::MakeFrmPlaOutWarnings},
  {"frmPlaOutRecap",               kOut, &pages::MakeFrmPlaOutRecap},
  {"frmPlaOutResSummary",          kOut, &pages::MakeFrmPlaOutResSummary},
  {"frmPlaOutThermalPerformance",  kOut, &pages::MakeFrmPlaOutThermalPerformance},
  {"frmPlaOutPressureChange",      kOut, &pages::MakeFrmPlaOutPressureChange},
  {"frmPlaOutThermosiphons",       kOut, &pages::MakeFrmPlaOutThermosiphons},
  {"frmPlaOutSolutionOverview",    kOut, &pages::MakeFrmPlaOutSolutionOverview},
  {"frmPlaOutExchangerDiagram",    kOut, &pages::MakeFrmPlaOutExchangerDiagram},
  {"frmPlaOutExchanger",           kOut, &pages::MakeFrmPlaOutExchanger},
  {"frmPlaOutDistributorsHeaders", kOut, &pages::MakeFrmPlaOutDistributorsHeaders},
  {"frmPlaOutFins",                kOut, &pages::MakeFrmPlaOutFins},
  {"frmPlaOutStreamDetails",       kOut, &pages::MakeFrmPlaOutStreamDetails},
  {"frmPlaOutStreamProperties",    kOut, &pages::MakeFrmPlaOutStreamProperties},
  {"frmPlaOutTemperatureQuality",  kOut, &pages::MakeFrmPlaOutTemperatureQuality},
  {"frmPlaOutWallHeat",            kOut, &pages::MakeFrmPlaOutWallHeat},
  {"frmPlaOutDiagnostics",         kOut, &pages::MakeFrmPlaOutDiagnostics},
};
// clang-format on

}  // namespace

std::span<const CatalogueEntry> PageCatalogue() { return kCatalogue; }

namespace {

// Page names eight bytes at a time (the tail as one overlapping word): every byte counts, and
// a name is a few words long.
uint64_t NameHash(std::string_view name) {
  // The length seeds the hash, so an empty name gives 0 and reads no bytes.
  uint64_t h = name.size() * 0x9E3779B97F4A7C15ULL;
  const auto mix = [&h](const char* p, size_t n) {
    uint64_t w = 0;
    std::memcpy(&w, p, n);
    h = (h ^ w) * 0xFF51AFD7ED558CCDULL;
    // A product carries bits only upward, while the slot comes from the lowest seven bits, so the
    // upper half is folded down.
    h ^= h >> 32;
  };
  size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) mix(name.data() + i, 8);
  if (i < name.size()) {
    // "frmPlaDiagram" has 13 bytes: the loop mixes bytes 0 to 7 and this mixes 5 to 12. A name
    // under 8 bytes has no full word to overlap, so its bytes go in with zeros for the rest.
    if (name.size() >= 8) {
      mix(name.data() + name.size() - 8, 8);
    } else {
      mix(name.data(), name.size());
    }
  }
  return h;
}

// Open addressing over the catalogue, never more than half full.
constexpr size_t kSlots = 128;
// The free slots are what ends the probing in FindPage for an unknown name. With 33 entries the
// test is 66 <= 128. The slot count must also stay a power of two, because kSlots - 1 serves as
// the index mask.
static_assert(std::size(kCatalogue) * 2 <= kSlots);

struct NameTable {
  std::array<const CatalogueEntry*, kSlots> slots{};

  NameTable() {
    for (const CatalogueEntry& e : kCatalogue) {
      size_t i = NameHash(e.name) & (kSlots - 1);
      while (slots[i] != nullptr) i = (i + 1) & (kSlots - 1);
      // The pointers stay valid because kCatalogue has static storage.
      slots[i] = &e;
    }
  }
};

}  // namespace

const CatalogueEntry* FindPage(std::string_view name) {
  // Built once on first use; the table itself is constant.
  static const NameTable kTable;
  for (size_t i = NameHash(name) & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
    const CatalogueEntry* e = kTable.slots[i];
    // The null test comes first: an empty slot ends the search as "not found" and must not be
    // dereferenced.
    if (e == nullptr || e->name == name) return e;
  }
}

std::string_view PageKindName(PageKind kind) {
  switch (kind) {
    case PageKind::kInput: return "input";
    case PageKind::kPerStream: return "per-stream";
    case PageKind::kResult: return "result";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

}  // namespace platefin::component
