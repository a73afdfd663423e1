#pragma once

#include <nlohmann/json.hpp>

#include "platefin/host/memory/memory_host.h"

namespace platefin::workbench {

// A value as a case file and a scenario step write it: null, a flag, a number or a text. JSON has
// no NaN or infinity; such a number is written as null, which reads back as Empty.
nlohmann::ordered_json ValueJson(const Variant& v);

// The case as it stands now, as a case file (docs/case-file.md) that `--case` reads back: the
// application state, the scalars and the input, result and global variables with their values,
// input status, selections and descriptions. What the stand-in keeps only as a script (messages,
// registry, files, thermo holders, navigator nodes, scripted answers) is taken over from
// `original`, the case file the session was opened on. Temporary variables are written only
// where `original` had them: the others belong to pages that are open now and create them
// again when they open.
nlohmann::ordered_json SaveCase(const memory::MemoryHost& host, const nlohmann::json& original);

}  // namespace platefin::workbench
