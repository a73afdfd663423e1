#include "platefin/pages/common/embedded_form.h"

#include <cmath>

#include "platefin/controls/bound_field.h"
#include "platefin/pages/common/module_state.h"

namespace platefin::pages {
namespace {

// Places and sizes pass to the host as 32-bit twips; anything beyond (or not a number) is
// refused before it reaches the host, and a size the host reports beyond it is an error rather
// than an undefined conversion.
constexpr float kTwipsLimit = 2147483648.0F;  // 2^31

bool FitsTwips(float value) { return std::isfinite(value) && std::fabs(value) < kTwipsLimit; }

void CheckTwips(std::string_view page, std::string_view member, std::string_view what,
                float value) {
  if (!FitsTwips(value)) {
    throw Error(ErrorCode::kInvalidArgument,
                std::string(member) + " on page " + std::string(page) + ": " + std::string(what) +
                    " " + std::to_string(value) + " is not a place or size in 32-bit twips");
  }
}

// Every page binds its controls to the host through this one.
constexpr std::string_view kBindingName = "QELBinding1";

bool Holds(const controls::Control& c, std::string_view name, int index) {
  if (c.index() != index) return false;
  const std::string_view own = c.name_view();
  // A model built from a layout row keeps the row's view of its name.
  return (own.data() == name.data() && own.size() == name.size()) || own == name;
}

// Layouts list the binding first or last: those rows are looked at before the name table.
controls::Control* FindBinding(const controls::ControlTree& tree) {
  const auto& rows = tree.controls();
  if (!rows.empty()) {
    if (Holds(*rows.front(), kBindingName, -1)) return rows.front().get();
    if (Holds(*rows.back(), kBindingName, -1)) return rows.back().get();
  }
  return tree.Lookup(kBindingName);
}

// The control of a fit: at its layout row when the page gave one and the row holds it, else by
// name (nullptr when the page has no such control).
controls::Control* FitControl(const controls::ControlTree& tree, const FitEntry& fit) {
  const auto& rows = tree.controls();
  if (fit.at < rows.size() && Holds(*rows[fit.at], fit.control, fit.index)) {
    return rows[fit.at].get();
  }
  return tree.Lookup(fit.control, fit.index);
}

int32_t WholeTwips(float value) {
  const float whole = std::nearbyint(value);
  if (!FitsTwips(whole)) {
    throw Error(ErrorCode::kOverflow,
                "a size of " + std::to_string(value) + " twips does not fit a 32-bit whole number");
  }
  return static_cast<int32_t>(whole);
}

}  // namespace

EmbeddedForm::EmbeddedForm(const PageSpec& spec) : spec_(spec) {}

EmbeddedForm::~EmbeddedForm() = default;

void EmbeddedForm::CheckOpen() const {
  if (closed_) {
    throw Error(ErrorCode::kPageClosed,
                "page " + std::string(PageName()) + " has been closed; drop the reference");
  }
}

host::HostApp& EmbeddedForm::App() const {
  if (!app_) {
    throw Error(ErrorCode::kInvalidState,
                "page " + std::string(PageName()) + " has no host reference");
  }
  return *app_;
}

void EmbeddedForm::Load() {
  CheckOpen();
  if (tree_ || loading_) return;
  loading_ = true;
  try {
    const auto count = static_cast<int32_t>(spec_.form->controls.size()) + 2;
    tree_ = std::make_unique<controls::ControlTree>(*spec_.form, State().platform,
                                                    AllocateWindowHandles(count));
    binding_ = controls::ControlTree::As<controls::Binding>(FindBinding(*tree_));
    for (size_t i = 0; i < kFoundFits && i < spec_.fits.size(); ++i) {
      fit_controls_[i] = FitControl(*tree_, spec_.fits[i]);
    }
    WireEvents();
    // The load event: the tab reference first, then what the page adds.
    tab_ref_ = nullptr;
    tab_ref_ = &tree_->tab_control();
    OnLoad();
  } catch (...) {
    // A page whose load failed is not half there: its controls go with the failure.
    tab_ref_ = nullptr;
    binding_ = nullptr;
    fit_controls_ = {};
    tree_.reset();
    loading_ = false;
    throw;
  }
  loading_ = false;
  // Only a page some owner holds is listed (the weak reference taken as it is, without the
  // reference counting of a lock and a copy).
  if (auto self = weak_from_this(); !self.expired()) RegisterLoadedPage(this, std::move(self));
}

controls::Binding& EmbeddedForm::BindingControl() {
  EnsureLoaded();
  if (binding_ == nullptr) return tree_->Find<controls::Binding>(kBindingName);  // throws
  return *binding_;
}

void EmbeddedForm::SetApp(const std::shared_ptr<host::HostApp>& my_app, int32_t h_parent) {
  CheckOpen();
  app_ = my_app;
  try {
    if (!spec_.prepare_after_embed) PreparePage();
    AttachBinding();
    Embed(h_parent);
    RecordOrgSize();
    if (spec_.prepare_after_embed) PreparePage();
  } catch (...) {
    GiveWindowBackQuietly();
    throw;
  }
}

void EmbeddedForm::AbandonAttach() noexcept {
  GiveWindowBackQuietly();
  // Each step on its own: a detach that fails must not keep the page loaded.
  try {
    BindingControl().Detach();
  } catch (...) {  // NOLINT(bugprone-empty-catch)
  }
  try {
    Unload();
  } catch (...) {  // NOLINT(bugprone-empty-catch): the unload closes the page whatever fails
  }
}

void EmbeddedForm::GiveWindowBackQuietly() noexcept {
  // A page whose attach failed is dropped; its tab control must not stay behind in the host
  // window, where it would show a page nobody drives.
  if (control_ != nullptr && control_ == tab_ref_ && tree_) {
    try {
      auto ui = App().UIServices();
      const int32_t child = tab_ref_->hWnd();
      ui->ReparentWindow(child, tree_->page_window().hWnd());
    } catch (...) {  // NOLINT(bugprone-empty-catch): best effort, the attach failure is reported
    }
  }
  control_ = nullptr;
}

void EmbeddedForm::AttachBinding() { BindingControl().Attach(app_); }

void EmbeddedForm::Embed(int32_t h_parent) {
  EnsureLoaded();
  if (tab_ref_ != nullptr) {
    tree_->page_window().SetVisible(false);
    auto ui = App().UIServices();
    const int32_t child = tab_ref_->hWnd();
    ui->ReparentWindow(child, h_parent);
    control_ = tab_ref_;
  } else {
    auto ui = App().UIServices();
    const int32_t child = tree_->page_window().hWnd();
    ui->ReparentWindow(child, h_parent);
    control_ = &tree_->page_window();
  }
}

void EmbeddedForm::RecordOrgSize() {
  org_height_ = WholeTwips(control_->Height());
  org_width_ = WholeTwips(control_->Width());
}

void EmbeddedForm::CloseForm() {
  CheckOpen();
  StandardClose();
}

void EmbeddedForm::StandardClose() {
  if (!app_ || tab_ref_ == nullptr) {
    throw Error(ErrorCode::kInvalidState,
                "CloseForm on page " + std::string(PageName()) + ", which is not attached");
  }
  auto ui = App().UIServices();
  const int32_t child = tab_ref_->hWnd();
  const int32_t own_window = tree_->page_window().hWnd();
  ui->ReparentWindow(child, own_window);
  app_.reset();
  tab_ref_ = nullptr;
  control_ = nullptr;
  DetachAndUnload();
}

void EmbeddedForm::DetachAndUnload() {
  // The references are gone by now: a page that stayed loaded after a failed detach could be
  // neither used nor closed again. The failure is still reported.
  try {
    BindingControl().Detach();
  } catch (...) {
    Unload();
    throw;
  }
  Unload();
}

void EmbeddedForm::Unload() {
  if (closed_) return;
  if (tree_) {
    // The object is closed whatever the unload event does.
    struct CloseOnExit {
      EmbeddedForm* form;
      ~CloseOnExit() {
        form->binding_ = nullptr;
        form->fit_controls_ = {};
        form->tree_.reset();
        UnregisterLoadedPage(form);
        form->closed_ = true;
        form->app_.reset();
        form->tab_ref_ = nullptr;
        form->control_ = nullptr;
      }
    } close_on_exit{this};
    OnUnload();
    return;
  }
  closed_ = true;
  app_.reset();
}

void EmbeddedForm::Resize(float& w_parent, float& h_parent) {
  CheckOpen();
  if (control_ == nullptr) {
    throw Error(ErrorCode::kInvalidState,
                "Resize on page " + std::string(PageName()) + ", which is not attached");
  }
  CheckTwips(PageName(), "Resize", "width", w_parent);
  CheckTwips(PageName(), "Resize", "height", h_parent);
  // The embedded visual never becomes smaller than its size at attach.
  const float w =
      w_parent >= static_cast<float>(org_width_) ? w_parent : static_cast<float>(org_width_);
  const float h =
      h_parent >= static_cast<float>(org_height_) ? h_parent : static_cast<float>(org_height_);
  BeforeMove(w, h);
  control_->Move(0, 0, w, h);
  for (size_t i = 0; i < spec_.fits.size(); ++i) {
    controls::Control* found =
        i < kFoundFits ? fit_controls_[i] : FitControl(*tree_, spec_.fits[i]);
    if (found != nullptr) {
      ApplyFit(*found, spec_.fits[i], w, h);
    } else {
      ApplyFit(*tree_, spec_.fits[i], w, h);
    }
  }
  AfterFits(w, h);
}

void EmbeddedForm::XYMove(std::optional<float> left, std::optional<float> top) {
  CheckOpen();
  if (control_ == nullptr) {
    throw Error(ErrorCode::kInvalidState,
                "XYMove on page " + std::string(PageName()) + ", which is not attached");
  }
  if (left) CheckTwips(PageName(), "XYMove", "left", *left);
  if (top) CheckTwips(PageName(), "XYMove", "top", *top);
  const float l = left ? *left : control_->Left();
  const float t = top ? *top : control_->Top();
  control_->Move(l, t);
}

host::WindowObject* EmbeddedForm::Control() {
  CheckOpen();
  return control_;
}

int32_t EmbeddedForm::OrgWidth() {
  CheckOpen();
  return org_width_;
}

int32_t EmbeddedForm::OrgHeight() {
  CheckOpen();
  return org_height_;
}

namespace {

[[noreturn]] void NoMember(std::string_view page, std::string_view member) {
  throw Error(ErrorCode::kMemberNotFound,
              "page " + std::string(page) + " has no member " + std::string(member));
}

}  // namespace

void EmbeddedForm::CCCheck(const std::shared_ptr<host::HostApp>& p_app) {
  (void)p_app;
  CheckOpen();
  NoMember(PageName(), "CCCheck");
}

int16_t EmbeddedForm::Stream() {
  CheckOpen();
  NoMember(PageName(), "Stream");
}

void EmbeddedForm::SetStream(int16_t stream) {
  (void)stream;
  CheckOpen();
  NoMember(PageName(), "Stream");
}

void EmbeddedForm::NextSet(int16_t& set) {
  (void)set;
  CheckOpen();
  NoMember(PageName(), "NextSet");
}

}  // namespace platefin::pages
