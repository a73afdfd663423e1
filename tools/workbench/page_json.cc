#include "tools/workbench/page_json.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platefin/controls/standard.h"
#include "platefin/controls/tab_control.h"
#include "tools/workbench/case_save.h"

namespace platefin::workbench {
namespace {

using nlohmann::ordered_json;

// Twips are whole numbers on every designed page; a fraction only appears after a host resized
// a control to an odd size, and is kept then.
ordered_json Twips(float value) {
  const double v = static_cast<double>(value);
  if (std::floor(v) == v && std::fabs(v) < 1e15) return static_cast<int64_t>(v);
  return v;
}

ordered_json TextOrNull(const std::string& text) {
  return text.empty() ? ordered_json(nullptr) : ordered_json(text);
}

void AddPlace(ordered_json& j, const controls::Place& p) {
  j["left"] = Twips(p.left);
  j["top"] = Twips(p.top);
  j["width"] = Twips(p.width);
  j["height"] = Twips(p.height);
}

ordered_json ControlJson(const controls::Control& c, ModelView view) {
  ordered_json j;
  j["name"] = c.name();
  j["index"] = c.index() < 0 ? ordered_json(nullptr) : ordered_json(c.index());
  j["kind"] = c.kind();
  j["tab"] = c.tab();
  j["frame"] = TextOrNull(c.frame());
  // The layout is the design; a dump is the model as it is now, where a control on a tab that
  // is not shown stands shifted out of sight, as the host sees it.
  AddPlace(j, view == ModelView::kDump ? c.place() : c.design_place());
  j["caption"] = c.caption();
  j["tag"] = c.tag();
  j["visible"] = c.visible();
  j["enabled"] = c.enabled();
  ordered_json settings = ordered_json::object();
  for (const auto& [key, value] : c.settings()) settings[key] = value;
  j["settings"] = std::move(settings);
  if (view == ModelView::kDump) {
    if (const auto* list = dynamic_cast<const controls::ComboList*>(&c)) {
      j["items"] = list->items();
      j["listIndex"] = list->list_index();
    } else if (const auto* option = dynamic_cast<const controls::OptionButton*>(&c)) {
      j["value"] = option->value();
    } else if (const auto* check = dynamic_cast<const controls::CheckBox*>(&c)) {
      j["value"] = check->value();
    }
  }
  return j;
}

}  // namespace

ordered_json PageModelJson(controls::ControlTree& tree, ModelView view) {
  const controls::Control& window = tree.page_window();
  const controls::TabControl& tab = tree.tab_control();

  ordered_json j;
  j["page"] = std::string(tree.form().page);
  ordered_json form;
  form["caption"] = window.caption();
  form["left"] = Twips(window.place().left);
  form["top"] = Twips(window.place().top);
  form["width"] = Twips(window.place().width);
  form["height"] = Twips(window.place().height);
  j["form"] = std::move(form);

  ordered_json t;
  t["name"] = tab.name();
  AddPlace(t, view == ModelView::kDump ? tab.place() : tab.design_place());
  t["tag"] = tab.tag();
  t["tabs"] = tab.captions();
  t["currentTab"] = tab.current_tab();
  if (view == ModelView::kDump) {
    std::vector<bool> shown;
    for (int i = 0; i < tab.tab_count(); ++i) shown.push_back(tab.tab_visible(i));
    t["tabVisible"] = shown;
  }
  j["tabControl"] = std::move(t);

  ordered_json controls = ordered_json::array();
  for (const auto& c : tree.controls()) controls.push_back(ControlJson(*c, view));
  j["controls"] = std::move(controls);
  return j;
}

namespace {

// The length of the well-formed UTF-8 sequence at `at` (a byte of 0x80 or more), as the JSON
// library reads UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF; 0 when there is
// none.
size_t Utf8Sequence(const unsigned char* text, size_t at, size_t size) {
  const unsigned char c = text[at];
  size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > size || text[at + 1] < low || text[at + 1] > high) return 0;
  for (size_t j = 2; j < length; ++j) {
    if ((text[at + j] & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  const size_t start = out.size();
  // A page's markup is escaped at every action, and it is full of quotes: eight bytes at a time
  // are read as one word, the bytes that need a look (a control character, '"', '\\', or one of
  // 0x80 or more) marked in it exactly, and the plain bytes between them stored from the word.
  // The room is an eighth more than the text, grown when a text needs more.
  const size_t want = start + size + size / 8 + 64;
  if (out.capacity() < want) out.reserve(std::max(want, 2 * out.capacity()));
  out.resize(want);
  char* w = out.data() + start;
  char* end = out.data() + out.size();
  const auto grow = [&] {
    const auto at = static_cast<size_t>(w - out.data());
    out.resize(out.size() + out.size() / 2 + 64);
    w = out.data() + at;
    end = out.data() + out.size();
  };
  static constexpr char kHex[] = "0123456789abcdef";
  // The escape of a byte below 0x80 that needs one.
  const auto escape = [&](unsigned char c) {
    *w++ = '\\';
    switch (c) {
      case '"': *w++ = '"'; return;
      case '\\': *w++ = '\\'; return;
      case '\b': *w++ = 'b'; return;
      case '\f': *w++ = 'f'; return;
      case '\n': *w++ = 'n'; return;
      case '\r': *w++ = 'r'; return;
      case '\t': *w++ = 't'; return;
      default:
        *w++ = 'u';
        *w++ = '0';
        *w++ = '0';
        *w++ = kHex[c >> 4];
        *w++ = kHex[c & 0xF];
    }
  };
  *w++ = '"';
  size_t i = 0;
  while (i < size) {
    // Room for a word's eight bytes, each escaped at its longest.
    if (end - w < 8 * 6 + 8) grow();
    if constexpr (std::endian::native == std::endian::little) {
      if (i + 8 <= size) {
        constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
        constexpr uint64_t kHigh = 0x8080808080808080ULL;
        constexpr uint64_t kOnes = 0x0101010101010101ULL;
        uint64_t x = 0;
        std::memcpy(&x, in + i, 8);
        // Exact per byte, no carry crossing into the next: a byte is zero when neither its low
        // seven bits plus 0x7F nor itself reach the high bit; below 0x20 when its low seven bits
        // plus 0x60 do not.
        const auto zero = [&](uint64_t y) { return ~(((y & kLow7) + kLow7) | y) & kHigh; };
        uint64_t marked = (x & kHigh) | (~((x & kLow7) + kOnes * 0x60) & kHigh) |
                          zero(x ^ (kOnes * '"')) | zero(x ^ (kOnes * '\\'));
        size_t done = 0;  // bytes of the word written
        bool sequence = false;
        while (marked != 0) {
          const auto at = static_cast<size_t>(std::countr_zero(marked) / 8);
          const uint64_t rest = x >> (8 * done);
          std::memcpy(w, &rest, 8);  // the bytes up to `at`; what lies past them is overwritten
          w += at - done;
          const auto c = static_cast<unsigned char>(x >> (8 * at));
          if (c >= 0x80) {
            // A UTF-8 sequence may run past the word: it is read byte by byte below.
            i += at;
            sequence = true;
            break;
          }
          escape(c);
          done = at + 1;
          marked &= marked - 1;
        }
        if (sequence) {
          // Falls through to the byte at `i`.
        } else {
          if (done < 8) {
            const uint64_t rest = x >> (8 * done);
            std::memcpy(w, &rest, 8);
            w += 8 - done;
          }
          i += 8;
          continue;
        }
      }
    }
    const unsigned char c = in[i];
    if (c < 0x80) {
      if (c < 0x20 || c == '"' || c == '\\') {
        escape(c);
      } else {
        *w++ = static_cast<char>(c);
      }
      ++i;
      continue;
    }
    const size_t length = Utf8Sequence(in, i, size);
    if (length == 0) {
      // The library's own replacement of bad bytes, for the rare text that needs it.
      out.resize(start);
      out += nlohmann::json(std::string(text))
                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      return;
    }
    std::memcpy(w, in + i, length);
    w += length;
    i += length;
  }
  *w++ = '"';
  out.resize(static_cast<size_t>(w - out.data()));
}

void AppendValueJson(std::string& out, const Variant& value) {
  // Flags, whole numbers and texts are written here; a real number as the library writes it.
  switch (value.kind()) {
    case Variant::Kind::kEmpty: out += "null"; return;
    case Variant::Kind::kBool: out += value.ToBool() ? "true" : "false"; return;
    case Variant::Kind::kInt32: {
      char digits[16];
      out.append(digits, std::to_chars(digits, digits + sizeof digits, value.ToInt32()).ptr);
      return;
    }
    case Variant::Kind::kText: AppendJsonString(out, value.text()); return;
    case Variant::Kind::kDouble: break;
  }
  out += ValueJson(value).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace platefin::workbench
