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

}  // namespace platefin::workbench
