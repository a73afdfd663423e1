#include "tools/workbench/page_html.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "tools/workbench/case_save.h"

namespace platefin::workbench {
namespace {

// Controls whose tops lie within this many twips are one row of the layout.
constexpr float kRowTwips = 120;

// The page's markup, appended to one string: a view is drawn at every request, so nothing is
// built in pieces and copied together.
class Markup {
 public:
  explicit Markup(std::string& out) : out_(out) {}

  Markup& operator<<(std::string_view text) {
    out_.append(text);
    return *this;
  }
  Markup& operator<<(char c) {
    out_.push_back(c);
    return *this;
  }
  Markup& Int(int64_t n) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
    out_.append(buffer, end);
    return *this;
  }
  // Text, escaped.
  Markup& Text(std::string_view text) {
    AppendEscaped(out_, text);
    return *this;
  }
  // Twips, as pixels.
  Markup& Px(float twips) {
    AppendPixels(out_, static_cast<double>(twips / kTwipsPerPixel));
    return *this;
  }

 private:
  std::string& out_;
};

// An entry the case refused: the field is marked invalid and names the note that says why.
void Invalid(Markup& o, std::string_view note_id, const std::string& refusal) {
  if (refusal.empty()) return;
  o << " aria-invalid=\"true\" aria-describedby=\"";
  o.Text(note_id) << "\" title=\"";
  o.Text(refusal) << '"';
}

void Note(Markup& o, std::string_view note_id, const std::string& refusal) {
  if (refusal.empty()) return;
  o << "<span class=\"refusal\" id=\"";
  o.Text(note_id) << "\" role=\"alert\">";
  o.Text(refusal) << "</span>";
}

std::string NoteId(const ControlView& c) { return "refusal-" + c.id; }

// The options of an enumeration; their values are the entries' values as JSON.
void Options(const std::vector<ChoiceView>& choices, bool blank, Markup& o) {
  if (blank) o << "<option value=\"null\"></option>";
  for (const ChoiceView& choice : choices) {
    o << "<option value=\"";
    o.Text(VariantJson(choice.value)) << '"' << (choice.selected ? " selected" : "") << '>';
    o.Text(choice.text) << "</option>";
  }
}

// The attributes every control element carries.
// Tooltips carry what the user reads, never the control's internal name.
void Head(Markup& o, const ControlView& c, std::string_view shape) {
  o << "class=\"ctl " << shape << (c.enabled ? "" : " disabled") << (c.missing ? " missing" : "")
    << (c.refusal.empty() ? "" : " refused") << "\" data-control=\"";
  o.Text(c.id) << "\" data-kind=\"";
  o.Text(c.kind) << "\" data-x=\"";
  o.Px(c.at.left) << "\" data-y=\"";
  o.Px(c.at.top) << "\" data-w=\"";
  o.Px(c.at.width) << "\" data-h=\"";
  o.Px(c.at.height) << "\" data-z=\"";
  o.Int(c.z) << '"';
  if (!c.caption.empty() && !c.missing) {
    o << " title=\"";
    o.Text(c.caption) << '"';
  }
}

std::string_view Disabled(const ControlView& c) { return c.enabled ? "" : " disabled"; }

// A bound field shows its variable's caption before the value, as the kit's fields do.
// Its width is the kit's caption width, so the fields of a page line up as they were laid out.
void Caption(Markup& o, const ControlView& c) {
  if (c.caption.empty() || c.missing) return;
  // The id of the field's input, which the caption labels.
  o << "<label class=\"caption\" for=\"";
  o.Text("field-").Text(c.id) << '"';
  if (c.caption_width > 0) {
    o << " data-cw=\"";
    o.Px(c.caption_width) << '"';
  }
  o << '>';
  o.Text(c.caption) << "</label>";
}

void Unit(Markup& o, const ControlView& c) {
  if (c.unit.empty()) return;
  o << "<span class=\"unit\">";
  o.Text(c.unit) << "</span>";
}

void Grid(const ControlView& c, Markup& o) {
  o << "<div ";
  Head(o, c, "grid");
  o << "><table><thead><tr>";
  for (const std::string& t : c.grid.titles) {
    o << "<th>";
    o.Text(t) << "</th>";
  }
  o << "</tr></thead><tbody>";
  std::string index;
  std::string note;
  for (size_t r = 0; r < c.grid.rows.size(); ++r) {
    const auto& row = c.grid.rows[r];
    if (c.grid.rows_selectable) {
      const auto number = static_cast<int32_t>(r + 1);
      o << "<tr data-row=\"";
      o.Int(number) << '"'
                    << (number == c.grid.active_row ? " class=\"active\" aria-selected=\"true\""
                                                    : "")
                    << '>';
    } else {
      o << "<tr>";
    }
    for (size_t i = 0; i < row.size(); ++i) {
      const GridCellView& cell = row[i];
      if (i == 0) {
        o << "<th>";
        o.Text(cell.text) << "</th>";
      } else if (cell.cell && c.enabled) {
        const CaseCell& at = *cell.cell;
        index.clear();
        index.append(std::to_string(at.row)).append(",").append(std::to_string(at.column));
        index.append(",").append(std::to_string(at.page));
        note.clear();
        note.append("refusal-").append(c.id).append("-").append(at.name).append("-").append(index);
        const auto where = [&] {
          o << "data-act=\"cell\" data-control=\"";
          o.Text(c.id) << "\" data-item=\"";
          o.Text(at.kind) << "\" data-name=\"";
          o.Text(at.name) << "\" data-index=\"" << index << '"';
          Invalid(o, note, cell.refusal);
        };
        o << (cell.refusal.empty() ? "<td>" : "<td class=\"refused\">");
        if (!cell.choices.empty() && cell.refusal.empty()) {
          // An enumeration offers its entries; the value goes over as the entry's value.
          o << "<select ";
          where();
          o << " data-json=\"true\">";
          Options(cell.choices, cell.text.empty(), o);
          o << "</select>";
        } else {
          o << "<input type=\"text\" ";
          where();
          o << " size=\"";
          o.Int(static_cast<int64_t>(std::clamp<size_t>(cell.text.size() + 1, 6, 40)))
              << "\" value=\"";
          o.Text(cell.text) << "\">";
        }
        Note(o, note, cell.refusal);
        o << "</td>";
      } else {
        o << "<td>";
        o.Text(cell.text) << "</td>";
      }
    }
    o << "</tr>";
  }
  o << "</tbody></table>";
  if (c.grid.more_rows) o << "<p class=\"more\">more rows</p>";
  o << "</div>";
}

void Control(const ControlView& c, Markup& o) {
  switch (c.shape) {
    case Shape::kLabel:
      o << "<div ";
      Head(o, c, "label");
      o << '>';
      o.Text(c.text);
      Unit(o, c);
      o << "</div>";
      return;
    case Shape::kEdit: {
      const std::string note = NoteId(c);
      o << "<div ";
      Head(o, c, "edit");
      o << '>';
      Caption(o, c);
      o << "<input type=\"text\" id=\"";
      o.Text("field-").Text(c.id) << "\" data-act=\"enter\" data-control=\"";
      o.Text(c.id) << "\" value=\"";
      o.Text(c.text) << '"' << Disabled(c) << (c.missing ? " readonly" : "");
      Invalid(o, note, c.refusal);
      o << '>';
      Unit(o, c);
      Note(o, note, c.refusal);
      o << "</div>";
      return;
    }
    case Shape::kBoundList:
    case Shape::kList: {
      const std::string note = NoteId(c);
      o << "<div ";
      Head(o, c, "list");
      o << '>';
      if (c.shape == Shape::kBoundList) Caption(o, c);
      o << "<select id=\"";
      o.Text("field-").Text(c.id) << "\" data-act=\"select\" data-control=\"";
      o.Text(c.id) << '"' << Disabled(c);
      Invalid(o, note, c.refusal);
      o << '>';
      Options(c.choices, c.choices.empty() || c.text.empty(), o);
      o << "</select>";
      Unit(o, c);
      Note(o, note, c.refusal);
      o << "</div>";
      return;
    }
    case Shape::kButton:
      o << "<button type=\"button\" ";
      Head(o, c, "button");
      o << " data-act=\"click\"" << Disabled(c) << '>';
      o.Text(c.text) << "</button>";
      return;
    case Shape::kOption:
      o << "<label ";
      Head(o, c, "option");
      o << "><input type=\"radio\" data-act=\"click\" data-control=\"";
      o.Text(c.id) << '"' << (c.checked ? " checked" : "") << Disabled(c) << "> ";
      o.Text(c.text) << "</label>";
      return;
    case Shape::kCheck: {
      // A bound check box writes its variable (1 or 0); a plain one is clicked.
      const bool bound = c.kind != "CheckBox";
      o << "<label ";
      Head(o, c, "check");
      o << "><input type=\"checkbox\" data-act=\"" << (bound ? "toggle" : "click")
        << "\" data-control=\"";
      o.Text(c.id) << '"' << (c.checked ? " checked" : "") << Disabled(c) << "> ";
      o.Text(bound ? c.caption : c.text) << "</label>";
      return;
    }
    case Shape::kFrame:
      o << "<div ";
      Head(o, c, "frame");
      o << '>';
      if (!c.text.empty()) {
        o << "<span class=\"legend\">";
        o.Text(c.text) << "</span>";
      }
      o << "</div>";
      return;
    case Shape::kGrid: Grid(c, o); return;
    case Shape::kPlot: {
      const double w = static_cast<double>(c.at.width / kTwipsPerPixel);
      const double h = static_cast<double>(c.at.height / kTwipsPerPixel);
      char size[96];
      std::snprintf(size, sizeof(size), "width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\"",
                    w, h, w, h);
      o << "<div ";
      Head(o, c, "plot");
      o << "><svg xmlns=\"http://www.w3.org/2000/svg\" class=\"plot\" " << size
        << " font-family=\"sans-serif\" font-size=\"11\">"
        << PlotSvg(c.plot, 0.5, 0.5, w - 1, h - 1) << "</svg></div>";
      return;
    }
    case Shape::kText:
    case Shape::kOther: {
      o << "<div ";
      Head(o, c, c.shape == Shape::kText ? "text" : "other");
      o << "><pre>";
      for (size_t i = 0; i < c.lines.size(); ++i) {
        if (i) o << '\n';
        o.Text(c.lines[i]);
      }
      o << "</pre></div>";
      return;
    }
  }
}

}  // namespace

std::string VariantJson(const Variant& value) { return ValueJson(value).dump(); }

std::string PageHtml(const PageView& view) {
  std::string out;
  out.reserve(4096 + 512 * view.controls.size());
  Markup o(out);
  // The tab strip lies inside the tab control, above the controls of the shown tab.
  o << "<div class=\"surface\" data-w=\"";
  o.Px(view.width) << "\" data-h=\"";
  o.Px(view.height) << "\"><div class=\"tabstrip\" role=\"tablist\">";
  for (const TabView& t : view.tabs) {
    // Unavailable tabs are greyed, as a host's navigator shows them; the marks say what the
    // module reported.
    const bool unavailable = t.available && !*t.available;
    std::string state;
    if (t.complete) state = *t.complete ? "complete" : "incomplete";
    if (unavailable) state += state.empty() ? "unavailable" : ", unavailable";
    o << "<button type=\"button\" role=\"tab\" class=\"tab" << (t.current ? " current" : "")
      << (unavailable ? " unavailable" : "")
      << (t.complete ? (*t.complete ? " complete" : " incomplete") : "")
      << "\" data-act=\"clickTab\" data-control=\"";
    o.Text(view.tab_control) << "\" data-value=\"";
    o.Int(t.index) << "\" aria-selected=\"" << (t.current ? "true" : "false") << "\" tabindex=\""
                   << (t.current ? "0" : "-1") << '"'
                   << (unavailable ? " aria-disabled=\"true\"" : "");
    if (!state.empty()) o << " title=\"" << state << '"';
    o << '>';
    o.Text(t.caption) << (t.complete && !*t.complete
                              ? "<span class=\"mark\" aria-label=\"incomplete\">!</span>"
                              : "")
                      << "</button>";
  }
  o << "</div>";
  if (view.controls.empty()) o << "<p class=\"empty\">(no visible controls on this tab)</p>";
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
  o << "</div>";
  return out;
}

}  // namespace platefin::workbench
