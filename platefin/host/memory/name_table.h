#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platefin::memory {

// Names of the stand-in's tables match regardless of (ASCII) letter case, as host names do.
// Every host call that names an item looks the name up, so the fold, the hash and the compare
// work on eight characters at a time, and a name is hashed once per call: the hash travels with
// the name (NameKey) to every probe of the table, and an item's key keeps the hash it was
// stored with.
namespace name_detail {

inline uint64_t Load64(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
inline uint64_t Load32(const char* p) {
  uint32_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
inline uint64_t Load16(const char* p) {
  uint16_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Each byte 'A'..'Z' of `w` to lower case; every other byte (those >= 0x80 too) as it is.
inline uint64_t FoldWord(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  const uint64_t low7 = w & ~kHigh;
  // High bit of a byte set when the byte's low seven bits are >= 'A', and when they are > 'Z';
  // no sum carries into the next byte.
  const uint64_t from_a = low7 + kOnes * (0x80 - 'A');
  const uint64_t past_z = low7 + kOnes * (0x80 - 'Z' - 1);
  const uint64_t upper = from_a & ~past_z & ~w & kHigh;
  return w | (upper >> 2);  // 0x80 >> 2 is the case bit 0x20
}

// The last 1..7 characters as one word (earlier characters may repeat in it: the loads
// overlap, which is the same for two names of the same length).
inline uint64_t Tail(const char* p, size_t n) {
  if (n >= 4) return Load32(p) | (Load32(p + n - 4) << 32);
  if (n >= 2) return Load16(p) | (Load16(p + n - 2) << 16);
  return static_cast<unsigned char>(p[0]);
}

inline uint64_t Mix(uint64_t h, uint64_t w) {
  h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
  return h ^ (h >> 32);
}

}  // namespace name_detail

// The hash of a name regardless of its letter case. It sets the case bit (0x20) of every
// byte, which makes 'A'..'Z' 'a'..'z' in one operation per eight characters; two other bytes
// 0x20 apart ('_' and DEL, '@' and '`') then hash alike, which costs a compare, never a wrong
// match (FoldedEqual decides). A name of eight characters or more ends with its last eight,
// overlapping the word before when its length is not a multiple of eight.
inline size_t FoldedHash(std::string_view name) {
  using namespace name_detail;
  constexpr uint64_t kCaseBits = 0x2020202020202020ULL;
  const char* p = name.data();
  const size_t n = name.size();
  uint64_t h = 0x84222325CBF29CE4ULL ^ n;
  if (n >= 8) {
    const char* const last = p + n - 8;
    for (; p < last; p += 8) h = Mix(h, Load64(p) | kCaseBits);
    h = Mix(h, Load64(last) | kCaseBits);
  } else if (n > 0) {
    h = Mix(h, Tail(p, n) | kCaseBits);
  }
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ULL;
  return static_cast<size_t>(h ^ (h >> 32));
}

// Whether two names are the same regardless of letter case. Words that are equal as they are
// need no fold; a name of eight characters or more ends with its last eight, as in the hash.
inline bool FoldedEqual(std::string_view a, std::string_view b) {
  using namespace name_detail;
  if (a.size() != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  const size_t n = a.size();
  auto same = [](uint64_t x, uint64_t y) { return x == y || FoldWord(x) == FoldWord(y); };
  if (n >= 8) {
    const size_t last = n - 8;
    for (size_t i = 0; i < last; i += 8) {
      if (!same(Load64(p + i), Load64(q + i))) return false;
    }
    return same(Load64(p + last), Load64(q + last));
  }
  return n == 0 || same(Tail(p, n), Tail(q, n));
}

// A name with its hash. As a table's key its characters are those of the stored item's own
// name (the item outlives its entry); as a probe they are the caller's.
struct NameKey {
  std::string_view name;
  size_t hash = 0;

  NameKey() = default;
  explicit NameKey(std::string_view n) : name(n), hash(FoldedHash(n)) {}
};

struct NameKeyHash {
  size_t operator()(const NameKey& key) const noexcept { return key.hash; }
};

struct NameKeyEqual {
  bool operator()(const NameKey& a, const NameKey& b) const noexcept {
    return a.hash == b.hash && FoldedEqual(a.name, b.name);
  }
};

}  // namespace platefin::memory

namespace platefin::memory {

// Values kept per (page, tab, index) of the host's page statuses: page and tab names match
// regardless of letter case. A lookup hashes the names once and builds no key.
template <class V>
class PageTabMap {
 public:
  // The value kept for that tab, or nullptr.
  const V* Find(std::string_view page, std::string_view tab, int32_t index) const {
    auto it = map_.find(Probe{page, tab, index, HashOf(page, tab, index)});
    return it == map_.end() ? nullptr : &it->second;
  }
  // The value kept for that tab, made (value-initialised) when there is none.
  V& At(std::string_view page, std::string_view tab, int32_t index) {
    const Probe probe{page, tab, index, HashOf(page, tab, index)};
    auto it = map_.find(probe);
    if (it == map_.end()) {
      it = map_.emplace(Key{std::string(page), std::string(tab), index, probe.hash}, V{}).first;
    }
    return it->second;
  }

 private:
  struct Key {
    std::string page;
    std::string tab;
    int32_t index;
    size_t hash;
  };
  struct Probe {
    std::string_view page;
    std::string_view tab;
    int32_t index;
    size_t hash;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(const Key& k) const noexcept { return k.hash; }
    size_t operator()(const Probe& p) const noexcept { return p.hash; }
  };
  struct Equal {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const noexcept {
      return a.hash == b.hash && a.index == b.index && FoldedEqual(a.page, b.page) &&
             FoldedEqual(a.tab, b.tab);
    }
  };
  static size_t HashOf(std::string_view page, std::string_view tab, int32_t index) {
    uint64_t h = FoldedHash(page);
    h = name_detail::Mix(h, FoldedHash(tab));
    return static_cast<size_t>(name_detail::Mix(h, static_cast<uint32_t>(index)));
  }

  std::unordered_map<Key, V, Hash, Equal> map_;
};

}  // namespace platefin::memory
