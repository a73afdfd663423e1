#pragma once

// Marks what the module's libraries export when they are built as shared libraries: the public
// surface only (everything else is compiled with hidden visibility). In a static build it
// changes nothing.
#if defined(__GNUC__) || defined(__clang__)
#define PLATEFIN_API __attribute__((visibility("default")))
#else
#define PLATEFIN_API
#endif
