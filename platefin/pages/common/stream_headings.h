#pragma once

#include <string_view>

namespace platefin::pages {

// Column headings of the per-stream spreads, as stored with the pages: twenty streams in one
// comma-separated list. The entries from 16 on carry one blank after the comma, and the
// spreads show them that way, so the text must stay exactly as it is.
inline constexpr std::string_view kStreamHeadings =
    "Stream 1,Stream 2,Stream 3,Stream 4,Stream 5,Stream 6,Stream 7,Stream 8,Stream 9,"
    "Stream 10,Stream 11,Stream 12,Stream 13,Stream 14,Stream 15, Stream 16, Stream 17,"
    " Stream 18, Stream 19, Stream 20";

}  // namespace platefin::pages
