#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platefin/controls/control.h"
#include "platefin/controls/layout.h"
#include "platefin/controls/tab_control.h"
#include "platefin/host/host_app.h"
#include "platefin/host/value.h"
#include "platefin/pages/common/fit.h"
#include "platefin/view/page.h"

namespace platefin::controls {
class Binding;
}

namespace platefin::pages {

// What a page does differently from the protocol, as data: its layout, the controls Resize
// fits and when the preparation step runs. Behaviour that is not data lives in the page class.
struct PageSpec {
  const controls::FormDef* form = nullptr;
  std::span<const FitEntry> fits = {};
  // A few pages run their (empty) preparation step after the size is recorded.
  bool prepare_after_embed = false;
};

// Arguments of a by-name call. Members that take the host application object use `host`.
struct DispatchArgs {
  std::vector<Variant> values;
  std::shared_ptr<host::HostApp> host;
};

// The embedded form protocol every page offers: SetApp, CloseForm, Resize, XYMove, Control,
// OrgWidth, OrgHeight (and CCCheck, Stream, NextSet where the page has them).
//
// A page loads lazily: its controls are built from the layout, and its load event runs, the
// first time one of its controls is touched, exactly once. After CloseForm the object stays
// valid but every member throws kPageClosed.
class EmbeddedForm : public view::Page, public std::enable_shared_from_this<EmbeddedForm> {
 public:
  explicit EmbeddedForm(const PageSpec& spec);
  ~EmbeddedForm() override;
  EmbeddedForm(const EmbeddedForm&) = delete;
  EmbeddedForm& operator=(const EmbeddedForm&) = delete;

  std::string_view PageName() const override { return spec_.form->page; }

  // Protocol.
  virtual void SetApp(const std::shared_ptr<host::HostApp>& my_app, int32_t h_parent);
  void CloseForm() override;
  // Undoes an attach the host never received (the load it belonged to failed afterwards):
  // gives the window back, detaches and unloads, and reports nothing. None of the page's own
  // close steps that talk to the user run.
  virtual void AbandonAttach() noexcept;
  void Resize(float& w_parent, float& h_parent) override;
  void XYMove(std::optional<float> left, std::optional<float> top) override;
  host::WindowObject* Control() override;
  int32_t OrgWidth() override;
  int32_t OrgHeight() override;

  // Optional members; a page that does not have one throws kMemberNotFound.
  virtual bool HasCCCheck() const { return false; }
  virtual void CCCheck(const std::shared_ptr<host::HostApp>& p_app);
  bool HasStream() const override { return false; }
  int16_t Stream() override;
  virtual void SetStream(int16_t stream);
  bool HasNextSet() const override { return false; }
  void NextSet(int16_t& set) override;

  // The read-only view of the controls and the typed user actions (page_view.cc).
  using view::Page::View;
  view::PageView View(const view::ViewOptions& options) override;
  void Act(std::string_view name, int index, const view::UserAction& action) override;

  // By-name calls (dispatch.cc): any member above, plus what a page adds in InvokeExtra.
  // Unknown members throw kMemberNotFound. Results that are objects come back as their trace
  // name ("<Control frmPlaGeneral.tabPlaGeneral>").
  Variant Invoke(std::string_view member, DispatchArgs& args);
  Variant CallByName(std::string_view member, std::vector<Variant>& values,
                     const std::shared_ptr<host::HostApp>& host) override;

  // The control tree, loading the page first when needed (tests, renderers).
  controls::ControlTree& Tree() {
    EnsureLoaded();
    return *tree_;
  }
  bool IsLoaded() const { return tree_ != nullptr; }
  bool IsClosed() const override { return closed_; }
  bool IsAttached() const { return app_ != nullptr; }

  // Destroys the page's controls, after running the page's unload event. Used by CloseForm and
  // for the module's own instances; the object is closed afterwards.
  void Unload();

 protected:
  // Hooks for what a page does differently.
  virtual void PreparePage() {}
  // Page-specific steps of the load event, after the tab reference is set.
  virtual void OnLoad() {}
  // Wires the handlers of the page's controls; runs once when the tree is built.
  virtual void WireEvents() {}
  // Runs on every Resize with the clamped size, before the embedded visual moves.
  virtual void BeforeMove(float /*w*/, float /*h*/) {}
  // Runs after the listed fits on every Resize (AnchorControl pairs).
  virtual void AfterFits(float w, float h) {
    (void)w;
    (void)h;
  }
  // The page's own unload event.
  virtual void OnUnload() {}
  // Further by-name members; return std::nullopt when the name is not one of them.
  virtual std::optional<Variant> InvokeExtra(std::string_view member, DispatchArgs& args) {
    (void)member;
    (void)args;
    return std::nullopt;
  }

  // Loads the page when it has not been loaded yet. Every touch of a control goes through here,
  // so the loaded, open page is told apart without a call.
  void EnsureLoaded() {
    if (tree_ != nullptr && !closed_) return;
    Load();
  }
  void CheckOpen() const;

  template <class T>
  T& Get(std::string_view name, int index = -1) {
    EnsureLoaded();
    return tree_->Find<T>(name, index);
  }

  // The host reference: set by SetApp, emptied by CloseForm.
  const std::shared_ptr<host::HostApp>& app() const { return app_; }
  void set_app(std::shared_ptr<host::HostApp> app) { app_ = std::move(app); }
  // Empties the embedded visual (Control), as a close does before it detaches.
  void clear_control() { control_ = nullptr; }
  host::HostApp& App() const;
  const PageSpec& spec() const { return spec_; }
  controls::TabControl* tab_reference() const { return tab_ref_; }
  void set_tab_reference(controls::TabControl* tab) { tab_ref_ = tab; }

  // The page's QELBinding1, found once when the page loads (kNotFound when it has none).
  controls::Binding& BindingControl();

  // The standard steps, for pages whose own SetApp or CloseForm reuse them.
  void AttachBinding();
  void Embed(int32_t h_parent);
  void RecordOrgSize();
  void StandardClose();
  void GiveWindowBackQuietly() noexcept;
  void DetachAndUnload();

 private:
  // EnsureLoaded's work: refuses a closed page, builds the tree and runs the load event.
  void Load();

  const PageSpec& spec_;
  std::unique_ptr<controls::ControlTree> tree_;
  std::shared_ptr<host::HostApp> app_;
  controls::TabControl* tab_ref_ = nullptr;
  controls::Binding* binding_ = nullptr;
  // The controls of the first fits, found when the page loads (empty where the page lacks
  // one: that fit looks it up by name at each Resize and fails as the lookup does).
  static constexpr size_t kFoundFits = 4;
  std::array<controls::Control*, kFoundFits> fit_controls_{};
  host::WindowObject* control_ = nullptr;
  int32_t org_width_ = 0;
  int32_t org_height_ = 0;
  bool closed_ = false;
  bool loading_ = false;
};

// The page class behind a page CPlateFin handed out (every page the module makes is one);
// nullptr for nullptr. For the module's own programs, which reach past the public view.
std::shared_ptr<EmbeddedForm> FormOf(const std::shared_ptr<view::Page>& page);

}  // namespace platefin::pages
