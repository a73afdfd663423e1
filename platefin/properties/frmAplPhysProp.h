#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platefin/controls/grid.h"
#include "platefin/controls/plots.h"
#include "platefin/controls/property_controls.h"
#include "platefin/controls/standard.h"
#include "platefin/host/host_app.h"
#include "platefin/pages/common/embedded_form.h"

namespace platefin::properties {

// The physical-property page of one stream: the property curves (entered or generated), the
// vapour-liquid compositions along them, the pure-component properties of the stream's
// components and a plot of the curves. Its checks decide, per stream, whether the curves or the
// databank components are the source of the stream's properties.
//
// The page handles at most 50 components per stream: the composition variables are Comp01… to
// Comp50…, and rows of the symbol list beyond the 50th are not shown in the composition grid.
class frmAplPhysProp : public pages::EmbeddedForm {
 public:
  frmAplPhysProp();

  // Stream writer: points the four stream-bound controls at the stream, then sets StreamText,
  // Stream, FormKey and TabKey. A stream outside 1 to 20 is kInvalidArgument and changes
  // nothing.
  bool HasStream() const override { return true; }
  int16_t Stream() override;
  void SetStream(int16_t stream) override;

  // Sends "IgnoreIsDirty", runs the standard attach with the page set-up as its preparation
  // step, then sends "ResetIsDirty". A failed attach gives the window back and still sends
  // "ResetIsDirty", so the host does not go on ignoring changes of the case.
  void SetApp(const std::shared_ptr<host::HostApp>& my_app, int32_t h_parent) override;

  // The curve checks. On a page that is not attached CCCheck holds p_app for the call only,
  // also when a check fails. Every check gives the host variables back the stream selection it
  // found, also when a host call fails on the way; the failure then goes on to the caller.
  bool HasCCCheck() const override { return true; }
  void CCCheck(const std::shared_ptr<host::HostApp>& p_app) override;
  void LiqCheck(const std::shared_ptr<host::HostApp>& host);
  void VapCheck(const std::shared_ptr<host::HostApp>& host);

  // Page state (no calls outside).
  const std::string& StreamText() const { return stream_text_; }
  const std::string& FormKey() const { return form_key_; }
  const std::string& TabKey() const { return tab_key_; }

 protected:
  void PreparePage() override;
  void WireEvents() override;
  std::optional<Variant> InvokeExtra(std::string_view member, pages::DispatchArgs& args) override;

 private:
  // Typed handles, taken once when the page loads; reaching one loads the page.
  controls::PropertyControl& PropertyControl1();
  controls::Grid& grdbVLECompositions();
  controls::Grid& grdComponentProperties();
  controls::Plot& PropertiesPlot1();

  // Page set-up steps.
  void SetCurveLists(const std::string& application_name);
  void ApplyDatabankChoice(int16_t choice);
  void ShowDatabankCompositions(const std::string& symbol_variable);
  void ShowCurveCompositions();
  void SetPlotTitle(const std::string& application_name);

  // Private routines.
  static int16_t PageDatabankChoice(host::HostApp& host, int16_t stream);
  static std::string CompositionHeadings(int16_t stream, const std::string& name,
                                         host::HostApp& host);
  static controls::LastingText CompositionBinding(int16_t stream, const std::string& name,
                                                  host::HostApp& host);
  void CopySymbolsToDBSymb(const std::string& name);
  static void SetListActive(host::HostApp& host, std::string_view list, bool flag);
  void SelectCompositionColumn();

  // Handlers.
  void OnTabAplPhysPropClick();
  void OnPropertyControl1GenerateRequested();
  void OnPropertyControl1SetChanged(int32_t set);
  void OnPropertyControl1StatusChanged(bool status);

  // Checks.
  enum class CurvePhase { kLiquid, kVapour };
  void CurveCheck(host::HostApp& host, CurvePhase phase);
  void TemperatureCheck();

  void SendTabStatus(host::HostApp& host, bool status);
  void RequireStream(std::string_view member) const;

  controls::PropertyControl* property_control1_ = nullptr;
  controls::Grid* grdb_vle_compositions_ = nullptr;
  controls::Grid* grd_component_properties_ = nullptr;
  controls::Plot* properties_plot1_ = nullptr;

  int16_t stream_ = 0;
  std::string stream_text_;
  std::string form_key_;
  std::string tab_key_;
};

}  // namespace platefin::properties
