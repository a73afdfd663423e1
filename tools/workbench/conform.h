#pragma once

#include <iosfwd>

#include "platefin/conformance/conformance.h"
#include "tools/workbench/workbench.h"

namespace platefin::workbench {

// A factory of stand-in hosts, each on a fresh copy of the case (read once).
conformance::HostFactory StandInFactory(const CaseChoice& choice);

// `conform`: the conformance kit run on the stand-in; prints the checklist and returns the exit
// status (1 when a check failed).
int RunConform(const CaseChoice& choice, const conformance::Options& options, std::ostream& out);

}  // namespace platefin::workbench
