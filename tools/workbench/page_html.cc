#include "tools/workbench/page_html.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "tools/workbench/case_save.h"
#include "tools/workbench/page_json.h"

namespace platefin::workbench {
namespace {

// Controls whose tops lie within this many twips are one row of the layout.
constexpr float kRowTwips = 120;

// A literal of the markup, with the form it takes inside a JSON string; the compiler makes
// both, so writing one is a copy of a known size.
template <size_t N>
struct Fixed {
  char text[N]{};
  constexpr Fixed(const char (&s)[N]) {  // NOLINT(google-explicit-constructor)
    for (size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

constexpr bool EscapedInJson(char c) {
  return c == '"' || c == '\\' || c == '\n' || c == '\t' || c == '\r';
}

template <Fixed S>
struct Literal {
  static constexpr size_t kSize = sizeof(S.text) - 1;
  static constexpr size_t kJsonSize = [] {
    size_t n = 0;
    for (size_t i = 0; i < kSize; ++i) {
      // The markup's own text holds no other control character.
      if (static_cast<unsigned char>(S.text[i]) < 0x20 && !EscapedInJson(S.text[i])) throw 0;
      n += EscapedInJson(S.text[i]) ? 2 : 1;
    }
    return n;
  }();
  static constexpr std::array<char, kJsonSize> kJson = [] {
    std::array<char, kJsonSize> json{};
    size_t w = 0;
    for (size_t i = 0; i < kSize; ++i) {
      const char c = S.text[i];
      if (EscapedInJson(c)) {
        json[w++] = '\\';
        json[w++] = c == '\n' ? 'n' : c == '\t' ? 't' : c == '\r' ? 'r' : c;
      } else {
        json[w++] = c;
      }
    }
    return json;
  }();
};

template <Fixed S>
struct Lit {};

template <Fixed S>
constexpr Lit<S> operator""_h() {
  return {};
}

// The page's markup, written into one string: a view is drawn at every request, so nothing is
// built in pieces and copied together. For an action's answer it is written as it reads inside
// a JSON string, so the page is not escaped a second time: its literals come escaped from the
// compiler, and its texts are escaped once for both.
class Markup {
 public:
  Markup(std::string& out, bool json) : out_(out), at_(out.size()), json_(json) {
    out_.resize(at_ + 4096);
  }
  ~Markup() { out_.resize(at_); }
  Markup(const Markup&) = delete;
  Markup& operator=(const Markup&) = delete;

  template <Fixed S>
  Markup& operator<<(Lit<S> /*literal*/) {
    using L = Literal<S>;
    if (json_) {
      std::memcpy(Room(L::kJsonSize), L::kJson.data(), L::kJsonSize);
      at_ += L::kJsonSize;
    } else {
      std::memcpy(Room(L::kSize), S.text, L::kSize);
      at_ += L::kSize;
    }
    return *this;
  }
  // Markup made at run time (chosen literals, a picture's markup).
  Markup& operator<<(std::string_view text) {
    if (!json_) {
      std::memcpy(Room(text.size()), text.data(), text.size());
      at_ += text.size();
      return *this;
    }
    char* w = Room(2 * text.size());
    for (const char c : text) {
      if (static_cast<unsigned char>(c) >= 0x80 ||
          (static_cast<unsigned char>(c) < 0x20 && !EscapedInJson(c))) {
        return JsonText(text);
      }
    }
    for (const char c : text) {
      if (EscapedInJson(c)) {
        *w++ = '\\';
        *w++ = c == '\n' ? 'n' : c == '\t' ? 't' : c == '\r' ? 'r' : c;
      } else {
        *w++ = c;
      }
    }
    at_ = static_cast<size_t>(w - out_.data());
    return *this;
  }
  Markup& operator<<(char c) { return *this << std::string_view(&c, 1); }
  Markup& Int(int64_t n) {
    char* w = Room(24);
    at_ = static_cast<size_t>(std::to_chars(w, w + 24, n).ptr - out_.data());
    return *this;
  }
  // Text, escaped.
  Markup& Text(std::string_view text) {
    at_ = static_cast<size_t>(WriteEscaped(Room(6 * text.size()), text, json_) - out_.data());
    return *this;
  }
  // Twips, as pixels.
  Markup& Px(float twips) {
    const double px = static_cast<double>(twips / kTwipsPerPixel);
    at_ = static_cast<size_t>(WritePixels(Room(kPixelChars), px) - out_.data());
    return *this;
  }

 private:
  // Room for `n` more bytes; where they go.
  char* Room(size_t n) {
    if (out_.size() - at_ < n) [[unlikely]] {
      Grow(n);
    }
    return out_.data() + at_;
  }
  [[gnu::noinline]] void Grow(size_t n) { out_.resize(std::max(2 * out_.size(), at_ + n)); }
  // Text that is not plain ASCII, as the JSON library writes it.
  Markup& JsonText(std::string_view text) {
    std::string json;
    AppendJsonString(json, text);
    const std::string_view inside = std::string_view(json).substr(1, json.size() - 2);
    std::memcpy(Room(inside.size()), inside.data(), inside.size());
    at_ += inside.size();
    return *this;
  }

  std::string& out_;
  size_t at_;  // the end of what was written; out_ is longer, its room
  bool json_;
};

// An entry the case refused: the field is marked invalid and names the note that says why.
void Invalid(Markup& o, std::string_view note_id, const std::string& refusal) {
  if (refusal.empty()) return;
  o << " aria-invalid=\"true\" aria-describedby=\""_h;
  o.Text(note_id) << "\" title=\""_h;
  o.Text(refusal) << '"';
}

void Note(Markup& o, std::string_view note_id, const std::string& refusal) {
  if (refusal.empty()) return;
  o << "<span class=\"refusal\" id=\""_h;
  o.Text(note_id) << "\" role=\"alert\">"_h;
  o.Text(refusal) << "</span>"_h;
}

std::string NoteId(const ControlView& c) { return "refusal-" + c.id; }

// The options of an enumeration; their values are the entries' values as JSON.
void Options(const std::vector<ChoiceView>& choices, bool blank, Markup& o) {
  if (blank) o << "<option value=\"null\"></option>"_h;
  for (const ChoiceView& choice : choices) {
    o << "<option value=\""_h;
    o.Text(VariantJson(choice.value)) << '"' << (choice.selected ? " selected" : "") << '>';
    o.Text(choice.text) << "</option>"_h;
  }
}

// The attributes every control element carries.
// Tooltips carry what the user reads, never the control's internal name.
void Head(Markup& o, const ControlView& c, std::string_view shape) {
  o << "class=\"ctl "_h << shape << (c.enabled ? "" : " disabled") << (c.missing ? " missing" : "")
    << (c.refusal.empty() ? "" : " refused") << "\" data-control=\""_h;
  o.Text(c.id) << "\" data-kind=\""_h;
  o.Text(c.kind) << "\" data-x=\""_h;
  o.Px(c.at.left) << "\" data-y=\""_h;
  o.Px(c.at.top) << "\" data-w=\""_h;
  o.Px(c.at.width) << "\" data-h=\""_h;
  o.Px(c.at.height) << "\" data-z=\""_h;
  o.Int(c.z) << '"';
  if (!c.caption.empty() && !c.missing) {
    o << " title=\""_h;
    o.Text(c.caption) << '"';
  }
}

std::string_view Disabled(const ControlView& c) { return c.enabled ? "" : " disabled"; }

// A bound field shows its variable's caption before the value, as the kit's fields do.
// Its width is the kit's caption width, so the fields of a page line up as they were laid out.
void Caption(Markup& o, const ControlView& c) {
  if (c.caption.empty() || c.missing) return;
  // The id of the field's input, which the caption labels.
  o << "<label class=\"caption\" for=\""_h;
  o.Text("field-").Text(c.id) << '"';
  if (c.caption_width > 0) {
    o << " data-cw=\""_h;
    o.Px(c.caption_width) << '"';
  }
  o << '>';
  o.Text(c.caption) << "</label>"_h;
}

void Unit(Markup& o, const ControlView& c) {
  if (c.unit.empty()) return;
  o << "<span class=\"unit\">"_h;
  o.Text(c.unit) << "</span>"_h;
}

void Grid(const ControlView& c, Markup& o) {
  o << "<div "_h;
  Head(o, c, "grid");
  // Headings that wrap to more lines than the box was reckoned for: the script lets the table
  // grow by what they take, as far as the box the page gave it.
  if (c.room > c.at.height) {
    o << " data-room=\""_h;
    o.Px(c.room) << '"';
  }
  o << "><table><thead><tr>"_h;
  for (const std::string& t : c.grid.titles) {
    o << "<th>"_h;
    o.Text(t) << "</th>"_h;
  }
  o << "</tr></thead><tbody>"_h;
  std::string index;
  std::string note;
  for (size_t r = 0; r < c.grid.rows.size(); ++r) {
    const auto& row = c.grid.rows[r];
    if (c.grid.rows_selectable) {
      const auto number = static_cast<int32_t>(r + 1);
      o << "<tr data-row=\""_h;
      o.Int(number) << '"'
                    << (number == c.grid.active_row ? " class=\"active\" aria-selected=\"true\""
                                                    : "")
                    << '>';
    } else {
      o << "<tr>"_h;
    }
    for (size_t i = 0; i < row.size(); ++i) {
      const GridCellView& cell = row[i];
      if (i == 0) {
        o << "<th>"_h;
        o.Text(cell.text) << "</th>"_h;
      } else if (cell.cell && c.enabled) {
        const CaseCell& at = *cell.cell;
        index.clear();
        index.append(std::to_string(at.row)).append(",").append(std::to_string(at.column));
        index.append(",").append(std::to_string(at.page));
        note.clear();
        note.append("refusal-").append(c.id).append("-").append(at.name).append("-").append(index);
        const auto where = [&] {
          o << "data-act=\"cell\" data-control=\""_h;
          o.Text(c.id) << "\" data-item=\""_h;
          o.Text(at.kind) << "\" data-name=\""_h;
          o.Text(at.name) << "\" data-index=\""_h << index << '"';
          Invalid(o, note, cell.refusal);
        };
        o << (cell.refusal.empty() ? "<td>" : "<td class=\"refused\">");
        if (!cell.choices.empty() && cell.refusal.empty()) {
          // An enumeration offers its entries; the value goes over as the entry's value.
          o << "<select "_h;
          where();
          o << " data-json=\"true\">"_h;
          Options(cell.choices, cell.text.empty(), o);
          o << "</select>"_h;
        } else {
          o << "<input type=\"text\" "_h;
          where();
          o << " size=\""_h;
          o.Int(static_cast<int64_t>(std::clamp<size_t>(cell.text.size() + 1, 6, 40)))
              << "\" value=\""_h;
          o.Text(cell.text) << "\">"_h;
        }
        Note(o, note, cell.refusal);
        o << "</td>"_h;
      } else {
        o << "<td>"_h;
        o.Text(cell.text) << "</td>"_h;
      }
    }
    o << "</tr>"_h;
  }
  o << "</tbody></table>"_h;
  if (c.grid.more_rows) o << "<p class=\"more\">more rows</p>"_h;
  o << "</div>"_h;
}

void Control(const ControlView& c, Markup& o) {
  switch (c.shape) {
    case Shape::kLabel:
      o << "<div "_h;
      Head(o, c, "label");
      o << '>';
      o.Text(c.text);
      Unit(o, c);
      o << "</div>"_h;
      return;
    case Shape::kEdit: {
      const std::string note = NoteId(c);
      o << "<div "_h;
      Head(o, c, "edit");
      o << '>';
      Caption(o, c);
      o << "<input type=\"text\" id=\""_h;
      o.Text("field-").Text(c.id) << "\" data-act=\"enter\" data-control=\""_h;
      o.Text(c.id) << "\" value=\""_h;
      o.Text(c.text) << '"' << Disabled(c) << (c.missing ? " readonly" : "");
      Invalid(o, note, c.refusal);
      o << '>';
      Unit(o, c);
      Note(o, note, c.refusal);
      o << "</div>"_h;
      return;
    }
    case Shape::kBoundList:
    case Shape::kList: {
      const std::string note = NoteId(c);
      o << "<div "_h;
      Head(o, c, "list");
      o << '>';
      if (c.shape == Shape::kBoundList) Caption(o, c);
      o << "<select id=\""_h;
      o.Text("field-").Text(c.id) << "\" data-act=\"select\" data-control=\""_h;
      o.Text(c.id) << '"' << Disabled(c);
      Invalid(o, note, c.refusal);
      o << '>';
      Options(c.choices, c.choices.empty() || c.text.empty(), o);
      o << "</select>"_h;
      Unit(o, c);
      Note(o, note, c.refusal);
      o << "</div>"_h;
      return;
    }
    case Shape::kButton:
      o << "<button type=\"button\" "_h;
      Head(o, c, "button");
      o << " data-act=\"click\""_h << Disabled(c) << '>';
      o.Text(c.text) << "</button>"_h;
      return;
    case Shape::kOption:
      o << "<label "_h;
      Head(o, c, "option");
      o << "><input type=\"radio\" data-act=\"click\" data-control=\""_h;
      o.Text(c.id) << '"' << (c.checked ? " checked" : "") << Disabled(c) << "> "_h;
      o.Text(c.text) << "</label>"_h;
      return;
    case Shape::kCheck: {
      // A bound check box writes its variable (1 or 0); a plain one is clicked.
      const bool bound = c.kind != "CheckBox";
      o << "<label "_h;
      Head(o, c, "check");
      o << "><input type=\"checkbox\" data-act=\""_h << (bound ? "toggle" : "click")
        << "\" data-control=\""_h;
      o.Text(c.id) << '"' << (c.checked ? " checked" : "") << Disabled(c) << "> "_h;
      o.Text(bound ? c.caption : c.text) << "</label>"_h;
      return;
    }
    case Shape::kFrame:
      o << "<div "_h;
      Head(o, c, c.bordered ? "frame" : "frame borderless");
      o << '>';
      if (!c.text.empty()) {
        o << "<span class=\"legend\">"_h;
        o.Text(c.text) << "</span>"_h;
      }
      o << "</div>"_h;
      return;
    case Shape::kGrid: Grid(c, o); return;
    case Shape::kPlot: {
      const double w = static_cast<double>(c.at.width / kTwipsPerPixel);
      const double h = static_cast<double>(c.at.height / kTwipsPerPixel);
      char size[96];
      std::snprintf(size, sizeof(size), "width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\"",
                    w, h, w, h);
      o << "<div "_h;
      Head(o, c, "plot");
      o << "><svg xmlns=\"http://www.w3.org/2000/svg\" class=\"plot\" "_h << size
        << " font-family=\"sans-serif\" font-size=\"11\">"_h
        << PlotSvg(c.plot, 0.5, 0.5, w - 1, h - 1) << "</svg></div>"_h;
      return;
    }
    case Shape::kText:
    case Shape::kOther: {
      o << "<div "_h;
      Head(o, c, c.shape == Shape::kText ? "text" : "other");
      o << "><pre>"_h;
      for (size_t i = 0; i < c.lines.size(); ++i) {
        if (i) o << '\n';
        o.Text(c.lines[i]);
      }
      o << "</pre></div>"_h;
      return;
    }
  }
}

}  // namespace

// Text that is not UTF-8 (a host's edit can leave such) is replaced as the answers replace it,
// rather than failing the whole page.
std::string VariantJson(const Variant& value) {
  std::string json;
  AppendValueJson(json, value);
  return json;
}

namespace {

void WritePage(const PageView& view, Markup& o) {
  // The tab strip lies inside the tab control, above the controls of the shown tab.
  o << "<div class=\"surface\" data-w=\""_h;
  o.Px(view.width) << "\" data-h=\""_h;
  o.Px(view.height) << "\"><div class=\"tabstrip\" role=\"tablist\">"_h;
  for (const TabView& t : view.tabs) {
    // Unavailable tabs are greyed, as a host's navigator shows them; the marks say what the
    // module reported.
    const bool unavailable = t.available && !*t.available;
    std::string state;
    if (t.complete) state = *t.complete ? "complete" : "incomplete";
    if (unavailable) state += state.empty() ? "unavailable" : ", unavailable";
    o << "<button type=\"button\" role=\"tab\" class=\"tab"_h << (t.current ? " current" : "")
      << (unavailable ? " unavailable" : "")
      << (t.complete ? (*t.complete ? " complete" : " incomplete") : "")
      << "\" data-act=\"clickTab\" data-control=\""_h;
    o.Text(view.tab_control) << "\" data-value=\""_h;
    o.Int(t.index) << "\" aria-selected=\""_h << (t.current ? "true" : "false")
                   << "\" tabindex=\""_h << (t.current ? "0" : "-1") << '"'
                   << (unavailable ? " aria-disabled=\"true\"" : "");
    if (!state.empty()) o << " title=\""_h << state << '"';
    o << '>';
    o.Text(t.caption) << (t.complete && !*t.complete
                              ? "<span class=\"mark\" aria-label=\"incomplete\">!</span>"
                              : "")
                      << "</button>"_h;
  }
  o << "</div>"_h;
  if (view.controls.empty()) o << "<p class=\"empty\">(no visible controls on this tab)</p>"_h;
  // The document follows the page's layout, top to bottom and left to right, so the keyboard
  // goes through the fields as the eye does; the drawing order is kept in data-z.
  std::vector<const ControlView*> order;
  order.reserve(view.controls.size());
  for (const ControlView& c : view.controls) order.push_back(&c);
  std::stable_sort(order.begin(), order.end(), [](const ControlView* a, const ControlView* b) {
    const auto band = [](const ControlView* c) { return static_cast<int>(c->at.top / kRowTwips); };
    if (band(a) != band(b)) return band(a) < band(b);
    return a->at.left < b->at.left;
  });
  for (const ControlView* c : order) Control(*c, o);
  o << "</div>"_h;
}

}  // namespace

std::string PageHtml(const PageView& view) {
  std::string out;
  out.reserve(4096 + 512 * view.controls.size());
  {
    Markup o(out, false);
    WritePage(view, o);
  }
  return out;
}

void AppendPageHtmlJson(std::string& out, const PageView& view) {
  out += '"';
  {
    Markup o(out, true);
    WritePage(view, o);
  }
  out += '"';
}

}  // namespace platefin::workbench
