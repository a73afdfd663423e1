// The module's layers: the component sits on top and nothing below it includes it (the pages
// reach the stream-count change through the module state), and the module never includes the
// stand-in host. The conformance kit drives the component as a host does: it sits above it, and
// nothing of the module includes the kit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// "platefin/..." of every #include "platefin/..." line of `file`.
std::vector<std::string> PlatefinIncludes(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  const std::string directive = "#include \"platefin/";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(directive, 0) != 0) continue;
    const size_t start = line.find('"') + 1;
    out.push_back(line.substr(start, line.find('"', start) - start));
  }
  return out;
}

TEST(Layers, NothingBelowTheComponentIncludesItAndTheModuleNeverIncludesTheStandIn) {
  const fs::path root = fs::path(PLATEFIN_SOURCE_DIR) / "platefin";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const fs::path& file = entry.path();
    if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cc")) {
      continue;
    }
    const std::string relative = fs::relative(file, root).generic_string();
    const bool in_kit = relative.rfind("conformance/", 0) == 0;
    const bool in_component = in_kit || relative.rfind("component/", 0) == 0;
    const bool in_stand_in = relative.rfind("host/memory/", 0) == 0;
    ++files;
    for (const std::string& include : PlatefinIncludes(file)) {
      if (!in_component) {
        EXPECT_NE(include.rfind("platefin/component/", 0), 0U)
            << relative << " includes " << include << ", above it";
      }
      if (!in_kit) {
        EXPECT_NE(include.rfind("platefin/conformance/", 0), 0U)
            << relative << " includes the conformance kit (" << include << ")";
      }
      if (!in_stand_in) {
        EXPECT_NE(include.rfind("platefin/host/memory/", 0), 0U)
            << relative << " includes the stand-in host (" << include << ")";
      }
    }
  }
  EXPECT_GT(files, 50);  // the walk found the sources
}

}  // namespace
