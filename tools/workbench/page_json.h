#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platefin/controls/control.h"
#include "platefin/host/value.h"

namespace platefin::workbench {

// The page model in the layout format: places are where each control stands when its tab is
// shown (never the hidden-tab shift), settings the stored names with their text. kDump adds the
// state of lists, option buttons, check boxes and tabs.
enum class ModelView { kLayout, kDump };

// Reads the model only: nothing is reported to the platform.
nlohmann::ordered_json PageModelJson(controls::ControlTree& tree, ModelView view);

// `text` as a JSON string, quoted, appended to `out`: the bytes nlohmann::json writes for it
// with dump(-1, ' ', false, error_handler_t::replace), so an answer written straight into its
// text reads as the same JSON (text that is not UTF-8 has its bad bytes replaced).
void AppendJsonString(std::string& out, std::string_view text);

// A value as JSON text, appended to `out`: the bytes of ValueJson(value) dumped as above.
void AppendValueJson(std::string& out, const Variant& value);

}  // namespace platefin::workbench
