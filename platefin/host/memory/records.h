#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace platefin::memory {

// The stand-in keeps what it was asked to do so tests can look at it afterwards. A long run in
// one process (a soak, a fuzzer) must not make these records grow without end, so past
// kMaxRecords entries the oldest half of a record goes; what a test looks at is far below that.
inline constexpr size_t kMaxRecords = 8192;

template <class T, class... Args>
void Record(std::vector<T>& records, Args&&... args) {
  if (records.size() >= kMaxRecords) {
    records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(kMaxRecords / 2));
  }
  records.emplace_back(std::forward<Args>(args)...);
}

}  // namespace platefin::memory
