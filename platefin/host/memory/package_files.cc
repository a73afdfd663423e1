// What the stand-in host does with property-package files: the name it reports after loading a
// file for a stream, and the lists another package file brings along.
#include "platefin/host/errors.h"
#include "platefin/host/memory/memory_host.h"

namespace platefin::memory {

// The file name is folded for the key, so NameLoadedFor finds it in whatever letter case the
// holder's Filename has. A second call for the same file replaces the reported name.
void MemoryHost::SetReportedFileName(const std::string& file, std::string reported) {
  reported_file_names_[FoldCase(file)] = std::move(reported);
}

// Gives an empty string when the holder has no package file object or its Filename is empty.
// Without a reported name set for the file, the answer is Filename as it stands, in its own letter
// case.
std::string MemoryHost::NameLoadedFor(const std::string& holder) const {
  const MemoryPackageFileObject* object = thermo_infos_->package_file(holder);
  if (object == nullptr) return "";
  const std::string file = object->property("Filename").ToText();
  if (file.empty()) return "";
  auto it = reported_file_names_.find(FoldCase(file));
  return it == reported_file_names_.end() ? file : it->second;
}

void MemoryPropertiesManager::SetPackageLists(const std::string& file, PackageLists lists) {
  package_lists_[FoldCase(file)] = std::move(lists);
}

void MemoryPropertiesManager::InstallPackageLists(const std::shared_ptr<host::HostApp>& host,
                                                  const std::string& file) {
  auto it = package_lists_.find(FoldCase(file));
  // A file with no lists set for it is done here, before the host's type matters, so such a load
  // works with a host of another kind too.
  if (it == package_lists_.end()) return;
  auto* memory_host = dynamic_cast<MemoryHost*>(host.get());
  if (memory_host == nullptr) {
    throw Error(ErrorCode::kInvalidArgument, "PropertiesManager.LoadList: not the stand-in host");
  }
  for (const auto& [name, entries] : it->second) {
    // An input variable is tried first, so it hides a scalar of the same name. The entries replace
    // the description's list as a whole.
    if (auto variable = memory_host->FindInput(name)) {
      variable->description().list = entries;
    } else if (auto scalar = memory_host->FindScalar(name)) {
      scalar->description().list = entries;
    } else {
      throw Error(ErrorCode::kNotFound, "PropertiesManager.LoadList: the package file " + file +
                                            " has a list for " + name +
                                            ", which the case does not have");
    }
  }
}

}  // namespace platefin::memory
