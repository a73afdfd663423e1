#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platefin/host/memory/memory_host.h"
#include "tests/support/variant_print.h"

namespace platefin::test {

// The lines of `trace` that start with `prefix`, in order.
std::vector<std::string> LinesWithPrefix(const std::vector<std::string>& trace,
                                         std::string_view prefix);

// Index of the first line at or after `from` equal to `line`, or -1.
int64_t FindLine(const std::vector<std::string>& trace, std::string_view line, size_t from = 0);

// The trace as one text, one line per call, for failure messages.
std::string JoinLines(const std::vector<std::string>& trace);

// Succeeds when every expected line appears in the trace, in the given order (other lines may
// come between). On failure it names the first line missing and shows the trace.
::testing::AssertionResult LinesAppearInOrder(const std::vector<std::string>& trace,
                                              const std::vector<std::string>& expected);

// The same as a matcher: EXPECT_THAT(log->lines(), ContainsLinesInOrder({"A.B()", "C.D(1)"})).
::testing::Matcher<const std::vector<std::string>&> ContainsLinesInOrder(
    std::vector<std::string> expected);

// The windows that the calls in `trace` moved into `host_window` and that are still there: a
// page the host never received must not leave its window behind in the host's.
std::vector<int32_t> WindowsLeftIn(const std::vector<std::string>& trace,
                                   const memory::MemoryUiServices& ui, int32_t host_window);

}  // namespace platefin::test
