#pragma once

#include <string>

#include "platefin/host/memory/standin.h"

namespace platefin::memory {

// Loads a case (the format is docs/case-file.md) into a new stand-in. A file that cannot be
// read, is not JSON, or holds a value of the wrong type, an unknown key or an unknown variable
// shape is refused as a whole with kBadCaseFile; the message names the file, the place (line
// and column for broken JSON, a JSON pointer otherwise) and what is wrong.
StandIn LoadCaseFile(const std::string& path);
// The same for JSON text; `source` stands for the file name in messages.
StandIn LoadCaseText(const std::string& text, const std::string& source = "<inline>");

}  // namespace platefin::memory
