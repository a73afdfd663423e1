#include "tools/workbench/page_json.h"

#include <cmath>

#include "platefin/controls/standard.h"
#include "platefin/controls/tab_control.h"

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
  // First the length it takes, and whether it is well-formed; then one pass that writes it.
  size_t extra = 0;
  for (size_t i = 0; i < size;) {
    const unsigned char c = in[i];
    if (c >= 0x80) {
      const size_t length = Utf8Sequence(in, i, size);
      if (length == 0) {
        // The library's own replacement of bad bytes, for the rare text that needs it.
        out += nlohmann::json(std::string(text))
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
      }
      i += length;
      continue;
    }
    if (c < 0x20) {
      extra += c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t' ? 1 : 5;
    } else if (c == '"' || c == '\\') {
      extra += 1;
    }
    ++i;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  const size_t start = out.size();
  out.resize(start + size + extra + 2);
  char* w = out.data() + start;
  *w++ = '"';
  for (size_t i = 0; i < size; ++i) {
    const unsigned char c = in[i];
    if (c >= 0x20 && c != '"' && c != '\\') {
      *w++ = static_cast<char>(c);
      continue;
    }
    *w++ = '\\';
    switch (c) {
      case '"': *w++ = '"'; break;
      case '\\': *w++ = '\\'; break;
      case '\b': *w++ = 'b'; break;
      case '\f': *w++ = 'f'; break;
      case '\n': *w++ = 'n'; break;
      case '\r': *w++ = 'r'; break;
      case '\t': *w++ = 't'; break;
      default:
        *w++ = 'u';
        *w++ = '0';
        *w++ = '0';
        *w++ = kHex[c >> 4];
        *w++ = kHex[c & 0xF];
    }
  }
  *w = '"';
}

}  // namespace platefin::workbench
