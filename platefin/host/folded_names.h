#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platefin::host {

// Host names match regardless of (ASCII) letter case. Hash and equality for tables of such
// names, searched with the name as written: no folded copy is made for a lookup. Inline: small
// tables are searched by comparing every entry.
inline char FoldedNameChar(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

struct FoldedNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const {
    uint64_t h = 14695981039346656037ULL;  // FNV-1a over the folded characters
    for (const char c : name) {
      h ^= static_cast<unsigned char>(FoldedNameChar(c));
      h *= 1099511628211ULL;
    }
    return static_cast<size_t>(h);
  }
};

struct FoldedNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (FoldedNameChar(a[i]) != FoldedNameChar(b[i])) return false;
    }
    return true;
  }
};

}  // namespace platefin::host
