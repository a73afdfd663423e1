#pragma once

#include <cstdint>
#include <memory>

#include "platefin/controls/grid.h"
#include "platefin/controls/standard.h"
#include "platefin/pages/results/result_page.h"

namespace platefin::pages {

// The recap of the cases of a problem: one grid column per case, one row per recap variable.
// The user makes another case the current one, deletes a case from the recap and chooses the
// recap variables; the case operations belong to the host, the page passes the case numbers.
class frmPlaOutRecap : public ResultPage {
 public:
  frmPlaOutRecap();

  void SetApp(const std::shared_ptr<host::HostApp>& my_app, int32_t h_parent) override;

  // Page state, for renderers and tests.
  int16_t selected_case() const { return selected_case_; }
  int32_t last_width() const { return last_width_; }
  int32_t last_height() const { return last_height_; }

 protected:
  void PreparePage() override;
  void WireEvents() override;
  void AfterFits(float w, float h) override;
  void OnUnload() override;

 private:
  void FillRecap();
  void OnGrdRecapColumnSelected(int16_t column);
  void OnCmdSelectClick();
  void OnCmdDeleteClick();
  void OnCmdCustomizeClick();

  host::Ref<host::Variable> RecapVariables();

  // The controls the page drives, found once when its controls are built.
  struct Parts {
    controls::Grid* grid = nullptr;
    controls::Label* case_letter = nullptr;
    controls::Frame* buttons = nullptr;  // the frame AnchorControl moves
    controls::Button* select = nullptr;
    controls::Button* remove = nullptr;
    controls::Button* customize = nullptr;
  };
  const Parts& parts() {
    EnsureLoaded();
    return parts_;
  }

  Parts parts_;

  // Looked up at attach and kept while the page lives; the page makes no other use of it.
  host::Ref<host::Variable> tube_type_;
  // The case the user selected last, other than the current one.
  int16_t selected_case_ = 0;
  // The page size last handed to AnchorControl, which updates it.
  int32_t last_width_ = 0;
  int32_t last_height_ = 0;
};

}  // namespace platefin::pages
