/*
 * Reads JSON text and turns it into a document or single host values, refusing bad input with a
 * kBadCaseFile error that says where the trouble is. ReadJsonTextFile fetches the raw text;
 * ParseJsonText scans it for size, zero bytes and nesting before the library sees it, then parses
 * it through PlacedSax. Positions are 1-based byte offsets until LineAndColumn makes them
 * readable.
 */
#include "platefin/host/memory/json_text.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

#include "platefin/host/errors.h"

namespace platefin::memory {
namespace {

using nlohmann::json;

[[noreturn]] void Refuse(const std::string& what, const std::string& why) {
  throw Error(ErrorCode::kBadCaseFile, what + ": " + why);
}

// The document builder of the library, which also keeps where the parser gave up and why
// (the library's own exceptions for numbers out of range carry no place).
class PlacedSax {
 public:
  // With false the builder is told not to throw; parse_error below keeps the reason and its false
  // return ends the parse.
  explicit PlacedSax(json& root) : builder_(root, false) {}

  bool null() { return builder_.null(); }
  bool boolean(bool v) { return builder_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return builder_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return builder_.number_unsigned(v); }
  bool number_float(json::number_float_t v, const std::string& s) {
    return builder_.number_float(v, s);
  }
  bool string(std::string& v) { return builder_.string(v); }
  bool binary(json::binary_t& v) { return builder_.binary(v); }
  bool start_object(std::size_t n) { return builder_.start_object(n); }
  bool key(std::string& k) { return builder_.key(k); }
  bool end_object() { return builder_.end_object(); }
  bool start_array(std::size_t n) { return builder_.start_array(n); }
  bool end_array() { return builder_.end_array(); }
  // A template because the library passes different exception types here: a syntax error, or a
  // number out of range such as 1e999.
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
    (void)token;
    position_ = position;
    message_ = ex.what();
    return false;
  }

  size_t position() const { return position_; }
  // The library's text without its "[json.exception...] parse error at ...: " lead.
  std::string message() const {
    std::string what = message_;
    size_t cut = what.find("] ");
    if (cut != std::string::npos) what = what.substr(cut + 2);
    // Only syntax errors carry this second lead, so an out-of-range message keeps its text after
    // the first cut.
    if (what.rfind("parse error", 0) == 0 && (cut = what.find(": ")) != std::string::npos) {
      what = what.substr(cut + 2);
    }
    return what;
  }

 private:
  nlohmann::detail::json_sax_dom_parser<json> builder_;
  size_t position_ = 0;
  std::string message_;
};

// The first byte (1-based) where the nesting goes deeper than the limit, or 0. Brackets inside
// texts do not count.
size_t TooDeepAt(const std::string& text) {
  int depth = 0;
  bool in_text = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_text) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_text = false;
      }
    } else if (c == '"') {
      in_text = true;
    } else if (c == '[' || c == '{') {
      // Both kinds of bracket share one counter; whether they pair up is left to the parser. With
      // a limit of 64, a text of 65 opening brackets returns 65.
      if (++depth > kMaxJsonDepth) return i + 1;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return 0;
}

}  // namespace

std::optional<Variant> JsonHostValue(const json& v) {
  if (v.is_null()) return Variant();
  if (v.is_boolean()) return Variant(v.get<bool>());
  // Unsigned numbers are tested first because is_number_integer is also true for them. 3000000000
  // does not fit an int32_t and becomes a double.
  if (v.is_number_unsigned()) {
    const uint64_t n = v.get<uint64_t>();
    if (n <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
      return Variant(static_cast<int32_t>(n));
    }
    return Variant(static_cast<double>(n));
  }
  if (v.is_number_integer()) {
    const int64_t n = v.get<int64_t>();
    if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
      return Variant(static_cast<int32_t>(n));
    }
    return Variant(static_cast<double>(n));
  }
  if (v.is_number()) return Variant(v.get<double>());
  if (v.is_string()) return Variant(v.get<std::string>());
  return std::nullopt;
}

std::string LineAndColumn(const std::string& text, size_t byte) {
  size_t line = 1;
  size_t column = 1;
  for (size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string ReadJsonTextFile(const std::string& path, const std::string& what) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // Checked apart because on some platforms a directory opens without complaint and fails only on
  // reading. An error from status itself is ignored here and left to the open below.
  if (!ec && std::filesystem::is_directory(status)) Refuse(what, "is a directory, not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) Refuse(what, "cannot be opened");
  std::string text;
  std::vector<char> chunk(size_t{1} << 16);
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = static_cast<size_t>(in.gcount());
    // Tested before appending, so the text never grows past the limit even for a source without an
    // end.
    if (text.size() + got > kMaxJsonTextBytes) {
      Refuse(what, "is larger than " + std::to_string(kMaxJsonTextBytes >> 20) + " MiB");
    }
    text.append(chunk.data(), got);
  }
  // Reaching the end sets the fail and end bits as well, so only the bad bit tells a real read
  // error.
  if (in.bad()) Refuse(what, "cannot be read");
  return text;
}

json ParseJsonText(const std::string& text, const std::string& what) {
  // Repeated here because the text need not come from ReadJsonTextFile.
  if (text.size() > kMaxJsonTextBytes) {
    Refuse(what, "is larger than " + std::to_string(kMaxJsonTextBytes >> 20) + " MiB");
  }
  // The library takes a zero byte for the end of the input, so whatever follows it would be
  // silently dropped.
  if (const size_t zero = text.find('\0'); zero != std::string::npos) {
    Refuse(what, LineAndColumn(text, zero + 1) + ": broken JSON: a zero byte");
  }
  if (const size_t deep = TooDeepAt(text); deep != 0) {
    Refuse(what, LineAndColumn(text, deep) + ": broken JSON: nested deeper than " +
                     std::to_string(kMaxJsonDepth) + " levels");
  }
  json root;
  // The handler fills `root` through a reference, so `root` has to outlive it.
  PlacedSax sax(root);
  if (!json::sax_parse(text, &sax)) {
    Refuse(what, LineAndColumn(text, sax.position()) + ": broken JSON: " + sax.message());
  }
  return root;
}

}  // namespace platefin::memory
