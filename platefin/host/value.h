#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platefin/host/api.h"

namespace platefin {

// The dynamic value the host hands back and takes: Empty, Bool, Int32, Double or Text.
// Conversions follow one rule set: whole-number conversions round half to even, accept numeric
// text and read Empty as 0; other text is a TypeMismatch and values beyond the range an
// Overflow.
class PLATEFIN_API Variant {
 public:
  enum class Kind { kEmpty, kBool, kInt32, kDouble, kText };

  Variant() = default;
  Variant(bool v) : value_(v) {}                           // NOLINT(google-explicit-constructor)
  Variant(int v) : value_(static_cast<int32_t>(v)) {}      // NOLINT(google-explicit-constructor)
  Variant(int16_t v) : value_(static_cast<int32_t>(v)) {}  // NOLINT
  Variant(double v) : value_(v) {}                         // NOLINT(google-explicit-constructor)
  Variant(float v) : value_(static_cast<double>(v)) {}     // NOLINT(google-explicit-constructor)
  Variant(std::string v) : value_(std::move(v)) {}         // NOLINT(google-explicit-constructor)
  Variant(std::string_view v) : value_(std::string(v)) {}  // NOLINT
  Variant(const char* v) : value_(std::string(v)) {}       // NOLINT(google-explicit-constructor)

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  bool IsEmpty() const { return kind() == Kind::kEmpty; }
  bool IsText() const { return kind() == Kind::kText; }
  bool IsNumber() const { return kind() == Kind::kInt32 || kind() == Kind::kDouble; }

  // True for Empty and for the empty text.
  bool IsEmptyText() const;

  // True when the value is a number, a flag or text that reads as a number.
  bool IsNumeric() const;

  int16_t ToInt16() const;
  int32_t ToInt32() const;
  double ToDouble() const;
  // Flags: a number is true when non-zero; "True"/"False" text (any case) and numeric text too.
  bool ToBool() const;
  // Whole numbers without decimals, other numbers in the shortest form that reads back exactly,
  // flags as "True"/"False", Empty as "".
  std::string ToText() const;

  // Exact payload access, for code that has already checked the kind.
  const std::string& text() const { return std::get<std::string>(value_); }

  // Same kind and same payload.
  friend bool operator==(const Variant& a, const Variant& b) { return a.value_ == b.value_; }

  // Numeric comparison; false (not an error) when the value is not numeric.
  bool NumericEquals(double number) const;
  bool NumericGreater(double number) const;

 private:
  std::variant<std::monostate, bool, int32_t, double, std::string> value_;
};

// Parses text as a number the way the host does: surrounding blanks allowed, decimal point,
// optional exponent. Returns false when the text is not a number.
PLATEFIN_API bool ParseNumber(std::string_view text, double& out);

// The shortest decimal text that reads back as exactly `value`.
PLATEFIN_API std::string ShortestNumberText(double value);

}  // namespace platefin
