#include "platefin/host/value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platefin/host/errors.h"

namespace platefin {

std::string_view ErrorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::kTypeMismatch: return "TypeMismatch";
    case ErrorCode::kOverflow: return "Overflow";
    case ErrorCode::kNotFound: return "NotFound";
    case ErrorCode::kMemberNotFound: return "MemberNotFound";
    case ErrorCode::kInvalidArgument: return "InvalidArgument";
    case ErrorCode::kIndexOutOfRange: return "IndexOutOfRange";
    case ErrorCode::kHostFailure: return "HostFailure";
    case ErrorCode::kPageClosed: return "PageClosed";
    case ErrorCode::kInvalidState: return "InvalidState";
    case ErrorCode::kBadCaseFile: return "BadCaseFile";
    case ErrorCode::kObjectNotSet: return "ObjectNotSet";
    case ErrorCode::kNotSupported: return "NotSupported";
  }
  return "Unknown";
}

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Folds only A to Z by adding 32 ('T' 84 becomes 't' 116), so the outcome does not depend on the
// locale.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// Quotes text so that an error message tells "5" from the number 5.
std::string Describe(const Variant& v) { return v.IsText() ? "\"" + v.text() + "\"" : v.ToText(); }

// Rounds half to even and checks the range of the target type.
int64_t RoundChecked(double d, int64_t lo, int64_t hi, const Variant& v) {
  // NaN needs its own test: it compares false with both bounds below and would reach the integer
  // cast.
  if (std::isnan(d)) throw Error(ErrorCode::kOverflow, "value " + Describe(v) + " is not a number");
  double r = std::nearbyint(d);  // the default rounding mode is to nearest, ties to even
  // The range is checked after rounding: for int16, 32767.4 becomes 32767 and passes, while
  // 32767.5 becomes 32768 and overflows. Infinities are caught here as well.
  if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) {
    throw Error(ErrorCode::kOverflow, "value " + Describe(v) + " is out of range");
  }
  return static_cast<int64_t>(r);
}

}  // namespace

// `out` is written only on success, so a caller's value survives a failed parse.
bool ParseNumber(std::string_view text, double& out) {
  std::string_view t = Trim(text);
  if (t.empty()) return false;
  // from_chars accepts a leading minus but no plus, so the plus is dropped first.
  if (t.front() == '+') t.remove_prefix(1);
  // from_chars also reads "nan" and "inf", which no host treats as numeric text.
  double value = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // Requiring `ptr` at the end refuses trailing characters, as in "12abc".
  if (ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

std::string ShortestNumberText(double value) {
  // Whole values print without exponent or decimals, 3.0 as "3"; the 1e15 limit keeps the cast
  // well inside int64 and sends infinities on to to_chars.
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    return std::to_string(static_cast<int64_t>(value));
  }
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, ptr);
}

bool Variant::IsEmptyText() const { return IsEmpty() || (IsText() && text().empty()); }

bool Variant::IsNumeric() const {
  double d = 0;
  switch (kind()) {
    case Kind::kEmpty: return false;
    case Kind::kBool:
    case Kind::kInt32:
    case Kind::kDouble: return true;
    case Kind::kText: return ParseNumber(text(), d);
  }
  return false;
}

double Variant::ToDouble() const {
  switch (kind()) {
    case Kind::kEmpty: return 0;
    // True counts as -1, not 1, so ToInt16 and ToInt32 of a true flag give -1 as well.
    case Kind::kBool: return std::get<bool>(value_) ? -1 : 0;
    case Kind::kInt32: return std::get<int32_t>(value_);
    case Kind::kDouble: return std::get<double>(value_);
    case Kind::kText: {
      double d = 0;
      if (text().empty() || !ParseNumber(text(), d)) {
        throw Error(ErrorCode::kTypeMismatch, "text \"" + text() + "\" is not a number");
      }
      return d;
    }
  }
  return 0;
}

int16_t Variant::ToInt16() const {
  return static_cast<int16_t>(RoundChecked(ToDouble(), std::numeric_limits<int16_t>::min(),
                                           std::numeric_limits<int16_t>::max(), *this));
}

int32_t Variant::ToInt32() const {
  return static_cast<int32_t>(RoundChecked(ToDouble(), std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max(), *this));
}

bool Variant::ToBool() const {
  if (IsText()) {
    if (EqualsNoCase(Trim(text()), "true")) return true;
    if (EqualsNoCase(Trim(text()), "false")) return false;
  }
  return ToDouble() != 0;
}

std::string Variant::ToText() const {
  switch (kind()) {
    case Kind::kEmpty: return "";
    case Kind::kBool: return std::get<bool>(value_) ? "True" : "False";
    case Kind::kInt32: return std::to_string(std::get<int32_t>(value_));
    case Kind::kDouble: return ShortestNumberText(std::get<double>(value_));
    case Kind::kText: return text();
  }
  return "";
}

bool Variant::NumericEquals(double number) const {
  if (!IsEmpty() && !IsNumeric()) return false;
  return ToDouble() == number;
}

bool Variant::NumericGreater(double number) const {
  if (!IsEmpty() && !IsNumeric()) return false;
  return ToDouble() > number;
}

}  // namespace platefin
