// Case files: any text either loads or is refused with kBadCaseFile.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platefin/host/errors.h"
#include "platefin/host/memory/case_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    (void)platefin::memory::LoadCaseText(text, "fuzz.json");
  } catch (const platefin::Error& e) {
    if (e.code() != platefin::ErrorCode::kBadCaseFile) std::abort();
  }
  return 0;
}
