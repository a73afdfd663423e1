// The package file of a stream on the component page: which of the three selection options a
// stored file stands for, what each option enables, and the package's lists for a file.
#include <cctype>

#include "platefin/host/errors.h"
#include "platefin/properties/frmAplComp.h"

namespace platefin::properties {
namespace {

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Problem files of the package (TLRPDF) and of the process simulator (TLPDF): their components
// come from the file and are not edited on the page.
bool IsProblemFile(const std::string& upper_name) {
  return EndsWith(upper_name, "TLPDF") || EndsWith(upper_name, "TLRPDF");
}

}  // namespace

std::string frmAplComp::UpperCaseName(const std::string& name) {
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string frmAplComp::PackageFileNameOf(int16_t stream) {
  if (!SideHost()) return Input("TolvaFileName")->ItemText(stream);
  return ScalarNamed("TolvaFileName" + SideSuffixOf(stream))->Text();
}

void frmAplComp::SetUpPackageSelection() {
  const std::string name = UpperCaseName(PackageFileNameOf(stream_));
  Use(cmd_import_).SetEnabled(false);
  cmd_reference_->SetEnabled(false);
  auto selection = ScalarNamed("TolvaPropertySelection");
  selection->SetValue(Variant(""), Variant(1));
  // The option handlers must not act while the page itself selects an option, even when a
  // step below fails.
  suppress_selection_events_ = true;
  struct EndSuppression {
    bool& flag;
    ~EndSuppression() { flag = false; }
  } end_suppression{suppress_selection_events_};
  if (IsProblemFile(name)) {
    fra_search_->SetVisible(false);
    cmd_tolva_properties_->SetEnabled(false);
    selection->SetValue(Variant(""), Variant(3));
  }
  if (!name.empty() && Host().StreamHasOwnProperties(stream_)) {
    if (IsProblemFile(name)) {
      ScalarNamed("TolvaReferenceFilename")->SetText(name);
      tolva_selection_option3_->SetValue(true);
      cmd_reference_->SetEnabled(true);
    } else {
      tolva_selection_option2_->SetValue(true);
      cmd_import_->SetEnabled(true);
    }
    selection->SetText("");
  } else {
    ApplyPackageSelection();
  }
}

void frmAplComp::ApplyPackageSelection() {
  const std::string stored = ScalarNamed("TolvaPropertySelection")->Text();
  const int option = stored == "3" ? 3 : stored == "2" ? 2 : 1;
  Use(tolva_selection_option1_).SetValue(option == 1);
  tolva_selection_option2_->SetValue(option == 2);
  tolva_selection_option3_->SetValue(option == 3);
  cmd_reference_->SetEnabled(option == 3);
  cmd_import_->SetEnabled(option == 2);
  // A referenced problem file fixes the methods; the package's own lists are not offered.
  const bool methods = option != 3;
  cmd_tolva_properties_->SetEnabled(methods);
  cb_prop_method_->SetEnabled(methods);
  cb_free_water_method_->SetEnabled(methods);
  cb_solubility_->SetEnabled(methods);
}

void frmAplComp::LoadPackageLists(const std::string& file_name) {
  auto manager = Host().PropertiesManager();
  const int16_t stream = EffectiveStream();
  manager->SetStream(stream);
  host::Ref<host::HostObject> package = Host().PropertiesObject(stream);
  manager->CreateTPObj(package, HostRef(), file_name, Variant());
  Host().SetPropertiesObject(stream, package);
  package = Host().PropertiesObject(stream);
  if (!package) return;
  manager->LoadList(package, HostRef(), file_name);
  RebindMethodCombos();
}

}  // namespace platefin::properties
