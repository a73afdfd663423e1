#include "tools/workbench/conform.h"

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "platefin/host/memory/standin.h"

namespace platefin::workbench {

conformance::HostFactory StandInFactory(const CaseChoice& choice) {
  // Without a path the bundled sample is used, and it gets no trial parse.
  std::string text(SampleCaseText());
  std::string source(kSampleCaseName);
  if (!choice.path.empty()) {
    std::ifstream in(choice.path, std::ios::binary);
    if (!in) throw UsageError(choice.path + ": cannot be opened");
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    source = choice.path;
    // A case that cannot be read is the user's error, said once before anything runs.
    try {
      (void)memory::StandIn::FromJsonText(text, source);
    } catch (const Error& e) {
      throw UsageError(e.what());
    }
  }
  // The callable outlives this function, so it shares ownership of the text, and copies of it need
  // no second string.
  auto shared = std::make_shared<const std::string>(std::move(text));
  return [shared, source] {
    memory::StandIn stand_in = memory::StandIn::FromJsonText(*shared, source);
    return conformance::HostUnderTest{stand_in.host, stand_in.platform};
  };
}

int RunConform(const CaseChoice& choice, const conformance::Options& options, std::ostream& out) {
  const conformance::Report report = conformance::RunConformance(StandInFactory(choice), options);
  out << "The stand-in host on "
      << (choice.path.empty() ? std::string(kSampleCaseName) : choice.path) << "\n";
  conformance::PrintChecklist(report, out);
  return report.passed() ? 0 : 1;
}

}  // namespace platefin::workbench
