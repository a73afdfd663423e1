#pragma once

#include <ostream>

#include "platefin/host/value.h"

namespace platefin {

// Lets GoogleTest show a Variant as the trace does: 3, 2.5, "text", true, Empty.
void PrintTo(const Variant& value, std::ostream* os);

}  // namespace platefin
