// Numeric text and Variant conversions: every conversion either gives a value or a
// platefin::Error; none reaches undefined behaviour (an out-of-range float-to-int cast, say).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platefin/host/errors.h"
#include "platefin/host/value.h"

namespace {

template <class F>
void Try(F&& f) {
  try {
    f();
  } catch (const platefin::Error&) {  // NOLINT(bugprone-empty-catch): an allowed outcome
  }
}

void Convert(const platefin::Variant& v) {
  Try([&] { (void)v.ToInt16(); });
  Try([&] { (void)v.ToInt32(); });
  Try([&] { (void)v.ToDouble(); });
  Try([&] { (void)v.ToBool(); });
  Try([&] { (void)v.ToText(); });
  Try([&] { (void)v.IsNumeric(); });
  Try([&] { (void)v.IsEmptyText(); });
  Try([&] { (void)v.NumericEquals(1.0); });
  Try([&] { (void)v.NumericGreater(0.0); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  double number = 0;
  if (platefin::ParseNumber(text, number)) Convert(platefin::Variant(number));
  Convert(platefin::Variant(text));
  // The bytes as numbers of each kind the host hands over.
  if (size >= sizeof(double)) {
    double d = 0;
    std::memcpy(&d, data, sizeof d);
    Convert(platefin::Variant(d));
    float f = 0;
    std::memcpy(&f, data, sizeof f);
    Convert(platefin::Variant(f));
  }
  if (size >= sizeof(int32_t)) {
    int32_t i = 0;
    std::memcpy(&i, data, sizeof i);
    Convert(platefin::Variant(static_cast<int>(i)));
  }
  if (size >= 1) Convert(platefin::Variant(data[0] % 2 == 0));
  return 0;
}
