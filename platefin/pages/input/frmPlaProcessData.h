#pragma once

#include <memory>

#include "platefin/host/host_app.h"
#include "platefin/pages/common/embedded_form.h"

namespace platefin::pages {

// Process conditions of the streams and their draw-offs, one column per stream or draw-off.
class frmPlaProcessData : public EmbeddedForm {
 public:
  frmPlaProcessData();

  // Runs the page's own check against p_app. The component calls it on an instance of its
  // own that is never attached; such an instance keeps no host reference afterwards.
  bool HasCCCheck() const override { return true; }
  void CCCheck(const std::shared_ptr<host::HostApp>& p_app) override;

 protected:
  void PreparePage() override;

 private:
  // The page's check of the process data; it has nothing to check yet.
  void CheckProcessData() {}
};

}  // namespace platefin::pages
