#pragma once

#include <array>
#include <memory>
#include <string>

#include "platefin/controls/bound_field.h"
#include "platefin/host/host_app.h"
#include "platefin/pages/common/embedded_form.h"

namespace platefin::pages {

// The application options: calculation mode, exchanger type and the five counts that dimension
// the rest of the input. A new number of streams is applied to the whole case as the user
// leaves its edit (or closes the page); fewer streams need the user's confirmation.
class frmPlaApplOpt : public EmbeddedForm {
 public:
  frmPlaApplOpt();

  // Applies a stream count typed just before the close, then closes as every page does.
  void CloseForm() override;

  // Borrows p_app for the call when the page has no host reference of its own; checks nothing.
  bool HasCCCheck() const override { return true; }
  void CCCheck(const std::shared_ptr<host::HostApp>& p_app) override;

 protected:
  void WireEvents() override;
  void OnLoad() override;

 private:
  // Calculation-mode rule: the input diagram is available except in the mode that has none.
  void OnQELComboBox1ValueChanged();
  // Count rule: element 0 is the number of streams, the others only notify the host.
  void OnQELEdit1Validate(int index, bool& cancel);

  controls::BoundField& Edit(int index) const;
  void NotifyCountChange(const std::string& count_name);
  bool UserConfirmsFewerStreams();
  void RestoreStreamCount(const std::string& count_name, int16_t current);

  std::array<controls::BoundField*, 5> edits_ = {};
  // Set when the count rule failed during a close; the next close only closes.
  bool count_failed_at_close_ = false;
};

}  // namespace platefin::pages
