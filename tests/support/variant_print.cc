/*
 * Prints a Variant through TraceValue, so test failures match trace text.
 */
#include "tests/support/variant_print.h"

#include "platefin/host/trace_format.h"

namespace platefin {

void PrintTo(const Variant& value, std::ostream* os) { *os << TraceValue(value); }

}  // namespace platefin
