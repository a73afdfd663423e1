#pragma once

#include <cstdint>
#include <string_view>

#include "platefin/controls/control.h"

namespace platefin::properties {

// The controls of the component page that the stream property interface reaches while it
// applies a databank choice.
enum class FormControl : uint8_t {
  kCmdSearch,
  kCmdDelete,
  kCmdInsert,
  kFraSearch,
  kGrdbKelmCompSymb,
  kGrdbCalorixCompSymb,
  kGrdbTolvaCompSymb,
  kFrame1,
  kFrame2,
  kFrame3,
  kQelPropPkg1,
  kQelPropModel1,
  kQelPropIp1,
  kGrdbInteraction,
  kChkAdvanced,
  kFraTolvaPropsFile,
};

// The control's name on the page.
constexpr std::string_view NameOf(FormControl control) {
  switch (control) {
    case FormControl::kCmdSearch: return "cmdSearch";
    case FormControl::kCmdDelete: return "cmdDelete";
    case FormControl::kCmdInsert: return "cmdInsert";
    case FormControl::kFraSearch: return "fraSearch";
    case FormControl::kGrdbKelmCompSymb: return "grdbKelmCompSymb";
    case FormControl::kGrdbCalorixCompSymb: return "grdbCalorixCompSymb";
    case FormControl::kGrdbTolvaCompSymb: return "grdbTolvaCompSymb";
    case FormControl::kFrame1: return "Frame1";
    case FormControl::kFrame2: return "Frame2";
    case FormControl::kFrame3: return "Frame3";
    case FormControl::kQelPropPkg1: return "QELPropPkg1";
    case FormControl::kQelPropModel1: return "QELPropModel1";
    case FormControl::kQelPropIp1: return "QELPropIP1";
    case FormControl::kGrdbInteraction: return "grdbInteraction";
    case FormControl::kChkAdvanced: return "chkAdvanced";
    case FormControl::kFraTolvaPropsFile: return "fraTolvaPropsFile";
  }
  return {};
}

// The component page of a stream as the stream property interface sees it: a page whose
// controls are reached by name. The stream property interface shows, hides, enables and locks
// the page's controls while it applies a databank choice; it keeps no reference to a control
// beyond the call except the component grid it hands back to the page.
class ComponentForm {
 public:
  virtual ~ComponentForm() = default;

  // The control of that name (not an element of a control array), loading the page first when
  // it has not been loaded. A name the page does not have fails with kNotFound. The control
  // lives as long as the page's controls do.
  virtual controls::Control& FindControl(std::string_view name) = 0;

  // The same for one of the controls the stream property interface knows. A page that holds
  // handles to them answers from those; any other page looks the name up.
  virtual controls::Control& KnownControl(FormControl control) {
    return FindControl(NameOf(control));
  }
};

}  // namespace platefin::properties
