#pragma once

#include <string>
#include <string_view>

namespace platefin::properties {

// The kinds of property-package file, told by the end of the file name in upper case.
enum class PackageFileKind {
  kNone,              // no name
  kBackup,            // "...TLRBKP": a package backup file; its component list may be edited
  kPackageProblem,    // "...TLRPDF": a problem file of the package
  kSimulatorProblem,  // "...TLPDF": a problem file of the process simulator
  kOther,             // any other name
};

// A package file name in upper case, the form in which the stream property interface hands it
// to the page and in which the page compares it. Names are UTF-8; letters outside ASCII are
// upper-cased too ("Données" gives "DONNÉES") for the Latin, Greek and Cyrillic alphabets.
// Bytes that are not well-formed UTF-8 are kept as they are. Any length is fine.
std::string UpperCaseFileName(std::string_view name);

// The kind of an upper-cased package file name.
PackageFileKind PackageFileKindOf(std::string_view upper_name);

// Problem files (of the package or of the simulator): components and properties come from the
// file and are not edited on the page.
inline bool IsProblemFile(PackageFileKind kind) {
  return kind == PackageFileKind::kPackageProblem || kind == PackageFileKind::kSimulatorProblem;
}

}  // namespace platefin::properties
