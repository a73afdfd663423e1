#include "tools/workbench/page_html.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "tools/workbench/case_save.h"

namespace platefin::workbench {
namespace {

// Controls whose tops lie within this many twips are one row of the layout.
constexpr float kRowTwips = 120;

std::string Px(float twips) { return PixelText(static_cast<double>(twips / kTwipsPerPixel)); }

std::string Box(const ControlView& c) {
  return " data-x=\"" + Px(c.at.left) + "\" data-y=\"" + Px(c.at.top) + "\" data-w=\"" +
         Px(c.at.width) + "\" data-h=\"" + Px(c.at.height) + "\"";
}

// An entry the case refused: the field is marked invalid and names the note that says why.
std::string Invalid(const std::string& note_id, const std::string& refusal) {
  if (refusal.empty()) return "";
  return " aria-invalid=\"true\" aria-describedby=\"" + Escape(note_id) + "\" title=\"" +
         Escape(refusal) + "\"";
}

std::string Note(const std::string& note_id, const std::string& refusal) {
  if (refusal.empty()) return "";
  return "<span class=\"refusal\" id=\"" + Escape(note_id) + "\" role=\"alert\">" +
         Escape(refusal) + "</span>";
}

std::string NoteId(const ControlView& c) { return "refusal-" + c.id; }

// The options of an enumeration; their values are the entries' values as JSON.
void Options(const std::vector<ChoiceView>& choices, bool blank, std::ostream& o) {
  if (blank) o << "<option value=\"null\"></option>";
  for (const ChoiceView& choice : choices) {
    o << "<option value=\"" << Escape(VariantJson(choice.value)) << "\""
      << (choice.selected ? " selected" : "") << ">" << Escape(choice.text) << "</option>";
  }
}

// The attributes every control element carries.
// Tooltips carry what the user reads, never the control's internal name.
std::string Head(const ControlView& c, const std::string& shape) {
  return "class=\"ctl " + shape + (c.enabled ? "" : " disabled") + (c.missing ? " missing" : "") +
         (c.refusal.empty() ? "" : " refused") + "\" data-control=\"" + Escape(c.id) +
         "\" data-kind=\"" + Escape(c.kind) + "\"" + Box(c) + " data-z=\"" + std::to_string(c.z) +
         "\"" + (c.caption.empty() || c.missing ? "" : " title=\"" + Escape(c.caption) + "\"");
}

// The id of a field's input, which its caption labels.
std::string FieldId(const ControlView& c) { return "field-" + c.id; }

std::string Disabled(const ControlView& c) { return c.enabled ? "" : " disabled"; }

// A bound field shows its variable's caption before the value, as the kit's fields do.
// Its width is the kit's caption width, so the fields of a page line up as they were laid out.
std::string Caption(const ControlView& c) {
  if (c.caption.empty() || c.missing) return "";
  return "<label class=\"caption\" for=\"" + Escape(FieldId(c)) + "\"" +
         (c.caption_width > 0 ? " data-cw=\"" + Px(c.caption_width) + "\"" : std::string()) + ">" +
         Escape(c.caption) + "</label>";
}

std::string Unit(const ControlView& c) {
  return c.unit.empty() ? "" : "<span class=\"unit\">" + Escape(c.unit) + "</span>";
}

void Grid(const ControlView& c, std::ostream& o) {
  o << "<div " << Head(c, "grid") << "><table><thead><tr>";
  for (const std::string& t : c.grid.titles) o << "<th>" << Escape(t) << "</th>";
  o << "</tr></thead><tbody>";
  for (size_t r = 0; r < c.grid.rows.size(); ++r) {
    const auto& row = c.grid.rows[r];
    if (c.grid.rows_selectable) {
      const auto number = static_cast<int32_t>(r + 1);
      o << "<tr data-row=\"" << number << "\""
        << (number == c.grid.active_row ? " class=\"active\" aria-selected=\"true\"" : "") << ">";
    } else {
      o << "<tr>";
    }
    for (size_t i = 0; i < row.size(); ++i) {
      const GridCellView& cell = row[i];
      if (i == 0) {
        o << "<th>" << Escape(cell.text) << "</th>";
      } else if (cell.cell && c.enabled) {
        const CaseCell& at = *cell.cell;
        const std::string index = std::to_string(at.row) + "," + std::to_string(at.column) + "," +
                                  std::to_string(at.page);
        const std::string note = "refusal-" + c.id + "-" + at.name + "-" + index;
        const std::string where = "data-act=\"cell\" data-control=\"" + Escape(c.id) +
                                  "\" data-item=\"" + Escape(at.kind) + "\" data-name=\"" +
                                  Escape(at.name) + "\" data-index=\"" + index + "\"" +
                                  Invalid(note, cell.refusal);
        o << (cell.refusal.empty() ? "<td>" : "<td class=\"refused\">");
        if (!cell.choices.empty() && cell.refusal.empty()) {
          // An enumeration offers its entries; the value goes over as the entry's value.
          o << "<select " << where << " data-json=\"true\">";
          Options(cell.choices, cell.text.empty(), o);
          o << "</select>";
        } else {
          o << "<input type=\"text\" " << where << " size=\""
            << std::clamp<size_t>(cell.text.size() + 1, 6, 40) << "\" value=\"" << Escape(cell.text)
            << "\">";
        }
        o << Note(note, cell.refusal) << "</td>";
      } else {
        o << "<td>" << Escape(cell.text) << "</td>";
      }
    }
    o << "</tr>";
  }
  o << "</tbody></table>";
  if (c.grid.more_rows) o << "<p class=\"more\">more rows</p>";
  o << "</div>";
}

void Control(const ControlView& c, std::ostream& o) {
  switch (c.shape) {
    case Shape::kLabel:
      o << "<div " << Head(c, "label") << ">" << Escape(c.text) << Unit(c) << "</div>";
      return;
    case Shape::kEdit:
      o << "<div " << Head(c, "edit") << ">" << Caption(c) << "<input type=\"text\" id=\""
        << Escape(FieldId(c)) << "\" data-act=\"enter\" data-control=\"" << Escape(c.id)
        << "\" value=\"" << Escape(c.text) << "\"" << Disabled(c) << (c.missing ? " readonly" : "")
        << Invalid(NoteId(c), c.refusal) << ">" << Unit(c) << Note(NoteId(c), c.refusal)
        << "</div>";
      return;
    case Shape::kBoundList:
    case Shape::kList:
      o << "<div " << Head(c, "list") << ">" << (c.shape == Shape::kBoundList ? Caption(c) : "")
        << "<select id=\"" << Escape(FieldId(c)) << "\" data-act=\"select\" data-control=\""
        << Escape(c.id) << "\"" << Disabled(c) << Invalid(NoteId(c), c.refusal) << ">";
      Options(c.choices, c.choices.empty() || c.text.empty(), o);
      o << "</select>" << Unit(c) << Note(NoteId(c), c.refusal) << "</div>";
      return;
    case Shape::kButton:
      o << "<button type=\"button\" " << Head(c, "button") << " data-act=\"click\"" << Disabled(c)
        << ">" << Escape(c.text) << "</button>";
      return;
    case Shape::kOption:
      o << "<label " << Head(c, "option") << "><input type=\"radio\" data-act=\"click\" "
        << "data-control=\"" << Escape(c.id) << "\"" << (c.checked ? " checked" : "") << Disabled(c)
        << "> " << Escape(c.text) << "</label>";
      return;
    case Shape::kCheck: {
      // A bound check box writes its variable (1 or 0); a plain one is clicked.
      const bool bound = c.kind != "CheckBox";
      o << "<label " << Head(c, "check") << "><input type=\"checkbox\" data-act=\""
        << (bound ? "toggle" : "click") << "\" data-control=\"" << Escape(c.id) << "\""
        << (c.checked ? " checked" : "") << Disabled(c) << "> "
        << Escape(bound ? c.caption : c.text) << "</label>";
      return;
    }
    case Shape::kFrame:
      o << "<div " << Head(c, "frame") << ">";
      if (!c.text.empty()) o << "<span class=\"legend\">" << Escape(c.text) << "</span>";
      o << "</div>";
      return;
    case Shape::kGrid: Grid(c, o); return;
    case Shape::kPlot: {
      const double w = static_cast<double>(c.at.width / kTwipsPerPixel);
      const double h = static_cast<double>(c.at.height / kTwipsPerPixel);
      char size[96];
      std::snprintf(size, sizeof(size), "width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\"",
                    w, h, w, h);
      o << "<div " << Head(c, "plot")
        << "><svg xmlns=\"http://www.w3.org/2000/svg\" class=\"plot\" " << size
        << " font-family=\"sans-serif\" font-size=\"11\">"
        << PlotSvg(c.plot, 0.5, 0.5, w - 1, h - 1) << "</svg></div>";
      return;
    }
    case Shape::kText:
    case Shape::kOther: {
      o << "<div " << Head(c, c.shape == Shape::kText ? "text" : "other") << "><pre>";
      for (size_t i = 0; i < c.lines.size(); ++i) o << (i ? "\n" : "") << Escape(c.lines[i]);
      o << "</pre></div>";
      return;
    }
  }
}

}  // namespace

std::string VariantJson(const Variant& value) { return ValueJson(value).dump(); }

std::string PageHtml(const PageView& view) {
  std::ostringstream o;
  // The tab strip lies inside the tab control, above the controls of the shown tab.
  o << "<div class=\"surface\" data-w=\"" << Px(view.width) << "\" data-h=\"" << Px(view.height)
    << "\"><div class=\"tabstrip\" role=\"tablist\">";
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
      << "\" data-act=\"clickTab\" data-control=\"" << Escape(view.tab_control)
      << "\" data-value=\"" << t.index << "\" aria-selected=\"" << (t.current ? "true" : "false")
      << "\" tabindex=\"" << (t.current ? "0" : "-1") << "\""
      << (unavailable ? " aria-disabled=\"true\"" : "")
      << (state.empty() ? "" : " title=\"" + state + "\"") << ">" << Escape(t.caption)
      << (t.complete && !*t.complete ? "<span class=\"mark\" aria-label=\"incomplete\">!</span>"
                                     : "")
      << "</button>";
  }
  o << "</div>";
  if (view.controls.empty()) o << "<p class=\"empty\">(no visible controls on this tab)</p>";
  // The document follows the page's layout, top to bottom and left to right, so the keyboard
  // goes through the fields as the eye does; the drawing order is kept in data-z.
  std::vector<const ControlView*> order;
  for (const ControlView& c : view.controls) order.push_back(&c);
  std::stable_sort(order.begin(), order.end(), [](const ControlView* a, const ControlView* b) {
    const auto band = [](const ControlView* c) { return static_cast<int>(c->at.top / kRowTwips); };
    if (band(a) != band(b)) return band(a) < band(b);
    return a->at.left < b->at.left;
  });
  for (const ControlView* c : order) Control(*c, o);
  o << "</div>";
  return o.str();
}

}  // namespace platefin::workbench
