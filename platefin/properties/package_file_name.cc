// Upper-casing and kinds of property-package file names. The stream property interface and the
// component page both use these, so that the name one hands over and the name the other
// compares it with are always upper-cased the same way.
#include "platefin/properties/package_file_name.h"

#include <cstdint>

namespace platefin::properties {
namespace {

// The upper-case letter of a lower-case one in the alphabets file names are written in; the
// code point itself when it has none (or when its upper case is not a single code point).
char32_t UpperCodePoint(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  // Latin-1: à..þ except ÷; ÿ has its capital in Latin Extended-A.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  // Latin Extended-A: pairs, capital first, except the two runs where the capital is odd.
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    const bool odd_capitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    const bool lower = odd_capitals ? (c % 2 == 0) : (c % 2 == 1);
    return lower ? c - 1 : c;
  }
  // Greek.
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
  if (c == 0x3C2) return 0x3A3;
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  // Cyrillic.
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

// Decodes one well-formed UTF-8 sequence at `at`; false (and nothing read) when there is none.
bool Decode(std::string_view text, size_t at, char32_t& code_point, size_t& length) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    code_point = lead;
    length = 1;
    return true;
  }
  size_t n = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    n = 2;
    value = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    n = 3;
    value = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    n = 4;
    value = lead & 0x07;
    minimum = 0x10000;
  } else {
    return false;
  }
  if (at + n > text.size()) return false;
  for (size_t i = 1; i < n; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return false;
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  code_point = value;
  length = n;
  return true;
}

void Encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::string UpperCaseFileName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  size_t at = 0;
  while (at < name.size()) {
    char32_t c = 0;
    size_t length = 0;
    if (!Decode(name, at, c, length)) {
      out.push_back(name[at]);
      ++at;
      continue;
    }
    Encode(UpperCodePoint(c), out);
    at += length;
  }
  return out;
}

PackageFileKind PackageFileKindOf(std::string_view upper_name) {
  if (upper_name.empty()) return PackageFileKind::kNone;
  if (EndsWith(upper_name, "TLRBKP")) return PackageFileKind::kBackup;
  if (EndsWith(upper_name, "TLRPDF")) return PackageFileKind::kPackageProblem;
  if (EndsWith(upper_name, "TLPDF")) return PackageFileKind::kSimulatorProblem;
  return PackageFileKind::kOther;
}

}  // namespace platefin::properties
