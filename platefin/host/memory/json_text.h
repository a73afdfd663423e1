#pragma once

// Reading the JSON texts that come from outside (case files, the workbench's scenarios) without
// trusting them: a bounded read of a regular file, a bounded nesting depth, numbers that fit a
// double, and every complaint naming the source and the line and column.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platefin/host/value.h"

namespace platefin::memory {

// Larger texts are refused: no case or scenario comes near it, and /dev/zero must not be read
// until memory runs out.
inline constexpr size_t kMaxJsonTextBytes = size_t{64} << 20;
// Deeper nesting is refused before anything walks the document recursively.
inline constexpr int kMaxJsonDepth = 64;

// The text of a regular file of at most kMaxJsonTextBytes. `what` names it in errors
// ("case file examples/x.json"): "cannot be opened", "is a directory", "is larger than ...".
// Errors are kBadCaseFile.
std::string ReadJsonTextFile(const std::string& path, const std::string& what);

// The document in `text`. A text that is not JSON, holds a zero byte, nests deeper than
// kMaxJsonDepth or holds a number beyond the range of a double is kBadCaseFile:
// "<what>: line L, column C: broken JSON: ...".
nlohmann::json ParseJsonText(const std::string& text, const std::string& what);

// A host value as a case or a scenario writes it: null (Empty), a flag, a number (a whole one
// within 32 bits as such, any other as a double, also one beyond the 64-bit range) or a text.
// nullopt for an array or an object.
std::optional<Variant> JsonHostValue(const nlohmann::json& v);

// "line L, column C" of the byte offset (1-based, as the JSON library counts).
std::string LineAndColumn(const std::string& text, size_t byte);

}  // namespace platefin::memory
