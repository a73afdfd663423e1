#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platefin/controls/layout.h"
#include "platefin/host/errors.h"
#include "platefin/host/host_app.h"
#include "platefin/host/platform.h"
#include "platefin/host/trace_format.h"
#include "platefin/host/window.h"

namespace platefin::controls {

class ControlTree;

// One argument (or the result) of a call a control reports, kept as the value it is and
// formatted the way the trace shows it only when the platform asks for the call's text:
// numbers plain, texts quoted, booleans true/false, objects by their trace name.
class CallArg {
 public:
  // Implicit on purpose: a control lists the arguments of a call as they are.
  CallArg(bool v) : kind_(Kind::kBool), number_(v ? 1 : 0) {}
  template <class I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) CallArg(I v)
      : kind_(Kind::kNumber), number_(static_cast<double>(v)) {}
  CallArg(float v) : kind_(Kind::kNumber), number_(static_cast<double>(v)) {}
  CallArg(double v) : kind_(Kind::kNumber), number_(v) {}
  CallArg(std::string_view text) : kind_(Kind::kText), text_(text) {}
  CallArg(const std::string& text) : kind_(Kind::kText), text_(text) {}
  CallArg(const char* text) : kind_(Kind::kText), text_(text) {}
  CallArg(const Variant& v) : kind_(Kind::kVariant), variant_(&v) {}
  // An object argument: its trace name, or Nothing.
  static CallArg Object(const host::HostObject* object) {
    CallArg a(false);
    a.kind_ = Kind::kObject;
    a.object_ = object;
    return a;
  }

  std::string Format() const;

 private:
  enum class Kind { kBool, kNumber, kText, kVariant, kObject };
  Kind kind_;
  // Only the member the kind names is set: an argument is made at every call a control
  // reports, and is read only when the platform asks for the call's text.
  union {
    double number_;
    std::string_view text_;
    const Variant* variant_;
    const host::HostObject* object_;
  };
};

// Place and size of a control in twips.
struct Place {
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
};

// A text of the layout table, viewed where the table holds it until it is changed: a model
// copies none of its layout's texts when it is built. The std::string form is made on first
// request (renderers and tests read it; pages read through view()).
class LayoutText {
 public:
  LayoutText() = default;
  explicit LayoutText(std::string_view layout) : layout_(layout) {}

  std::string_view view() const { return owned_ ? std::string_view(*owned_) : layout_; }
  const std::string& str() const {
    if (!owned_) owned_.emplace(layout_);
    return *owned_;
  }
  bool empty() const { return view().empty(); }
  void set(std::string text) { owned_ = std::move(text); }
  // The same, copied into the text held already (a text set again and again reuses its room).
  void assign(std::string_view text) {
    if (owned_) {
      owned_->assign(text);
    } else {
      owned_.emplace(text);
    }
  }

 private:
  std::string_view layout_;
  mutable std::optional<std::string> owned_;
};

// The name of a setting a model writes: one of the kit's own, a literal, so that it can be
// kept as a view without a copy.
struct SettingKey {
  template <size_t N>
  consteval SettingKey(const char (&text)[N])  // NOLINT(google-explicit-constructor)
      : view(text, N - 1) {}
  std::string_view view;
};

// A text that outlives every control tree: a literal, or a view of a table the module builds
// once per process and never changes. A model given one keeps the view instead of a copy.
class LastingText {
 public:
  // A compile-time constant: a literal, or a constexpr view of one.
  consteval explicit LastingText(std::string_view constant) : text_(constant) {}
  // A view the caller vouches for: its text stays as it is for the rest of the process.
  static LastingText OfTable(std::string_view table_text) { return LastingText(table_text, 0); }
  std::string_view view() const { return text_; }

 private:
  constexpr LastingText(std::string_view text, int /*vouched*/) : text_(text) {}
  std::string_view text_;
};

// The values written to a model's settings since it was built, in the order first written.
// Most models get up to three; those stay inside the model, so that a write allocates nothing
// beyond its value's text (and nothing at all for a lasting text).
class WrittenSettings {
 public:
  struct Entry {
    std::string_view key;
    // The text: `value`, or the lasting text `lasting` views while it views one (it is copied
    // into `value` when the text is first asked for as a string).
    mutable std::string value;
    mutable std::string_view lasting;

    std::string_view text() const {
      return lasting.data() != nullptr ? lasting : std::string_view(value);
    }
    const std::string& str() const {
      if (lasting.data() != nullptr) {
        value.assign(lasting);
        lasting = {};
      }
      return value;
    }
  };

  WrittenSettings() = default;
  ~WrittenSettings() {
    if (size_ != 0) Destroy();
  }
  WrittenSettings(const WrittenSettings&) = delete;
  WrittenSettings& operator=(const WrittenSettings&) = delete;

  Entry* begin() { return data(); }
  Entry* end() { return data() + size_; }
  const Entry* begin() const { return data(); }
  const Entry* end() const { return data() + size_; }

  // Inline: models read their settings while they are built, when nothing is written yet.
  Entry* Find(std::string_view key) {
    return size_ == 0 ? nullptr : const_cast<Entry*>(FindWritten(key));
  }
  const Entry* Find(std::string_view key) const { return size_ == 0 ? nullptr : FindWritten(key); }
  // Writes the value of `key`, adding the key after the others when it is new.
  void Set(SettingKey key, std::string value);
  // The same from a view, copied into the value's text where the key has one already.
  void SetText(SettingKey key, std::string_view value);
  // The same from a lasting text, kept as its view.
  void SetLasting(SettingKey key, LastingText value);
  void Erase(std::string_view key);

 private:
  static constexpr size_t kInline = 3;
  // The kit writes its keys from the same literals it reads them with; keys of one length
  // ("binding", "heading") mostly differ in their first letter.
  static bool SameKey(std::string_view written, std::string_view key) {
    return written.data() == key.data() ||
           (written.size() == key.size() && !key.empty() && written[0] == key[0] && written == key);
  }
  const Entry* FindWritten(std::string_view key) const;
  void Destroy();
  // The entry of `key`, added empty after the others when the key is new. Inline: a write
  // looks through the few entries a model has.
  Entry& EntryOf(SettingKey key) {
    for (Entry& e : *this) {
      if (SameKey(e.key, key.view)) return e;
    }
    if (size_ >= kInline) return AddBeyondInline(key);
    Entry* added = std::construct_at(&inline_.entries[size_]);
    ++size_;
    added->key = key.view;
    return *added;
  }
  // The same for a key that does not fit inside the model: the entries move out on the first.
  Entry& AddBeyondInline(SettingKey key);
  Entry* data() { return size_ <= kInline ? inline_.entries : more_.data(); }
  const Entry* data() const { return size_ <= kInline ? inline_.entries : more_.data(); }

  // Room for kInline entries, made only when written (a model that writes nothing pays for
  // none of them); entries [0, size_) live here while size_ <= kInline.
  union Inline {
    Inline() {}   // NOLINT(modernize-use-equals-default): the entries are made when written
    ~Inline() {}  // NOLINT(modernize-use-equals-default): and destroyed by WrittenSettings
    Entry entries[kInline];
  } inline_;
  std::vector<Entry> more_;  // all of them, once there are more than kInline
  size_t size_ = 0;
};

// The model classes the resize rules tell apart, known without asking the language for the
// class at every Resize (FitControl covers its subclasses other than Plot).
enum class ModelClass : uint8_t { kOther, kGrid, kFitControl, kPlot };

class Control;
std::unique_ptr<Control> MakeControl(ControlTree& tree, const ControlDef& def);

// Base of every control model. A model holds state and reports each call a page makes on it to
// the platform (which may record it or make it fail) before acting. Members with the kit's names
// (Width, SetVisible, FitToPage, ...) are those calls; the lower-case accessors (place(),
// visible(), settings()) read the model for renderers and tests and report nothing.
class Control : public host::WindowObject {
 public:
  Control(ControlTree& tree, const ControlDef& def);
  ~Control() override = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // Identity.
  const std::string& name() const { return name_.str(); }
  std::string_view name_view() const { return name_.view(); }
  int index() const { return index_; }
  const std::string& kind() const { return kind_.str(); }
  int tab() const { return tab_; }
  const std::string& frame() const { return frame_.str(); }
  bool in_frame() const { return !frame_.empty(); }
  // "QELSpread1(0)" for an element of a control array, else the name.
  std::string ArrayName() const;
  const std::string& page() const;

  // Model state.
  Place place() const { return place_; }  // where it is now (shifted when hidden)
  Place design_place() const;             // where it stands when its tab is shown
  bool shifted() const { return shifted_; }
  bool visible() const { return visible_; }
  bool enabled() const { return enabled_; }
  const std::string& caption() const { return caption_.str(); }
  const std::string& tag() const { return tag_.str(); }
  int32_t window_handle() const { return hwnd_; }
  ModelClass model_class() const { return model_class_; }
  // Stored settings in the order stored (the layout's, then those written later); `setting`
  // gives "" for a key not stored. setting_view copies nothing; its view is valid until the
  // next write of a setting.
  const std::vector<std::pair<std::string, std::string>>& settings() const;
  std::string setting(std::string_view key) const { return std::string(setting_view(key)); }
  std::string_view setting_view(std::string_view key) const;

  // Kit members.
  std::string TraceName() const override;
  int32_t hWnd() override;
  float Left() override;
  float Top() override;
  float Width() override;
  float Height() override;
  void Move(float left, float top) override;
  void Move(float left, float top, float width, float height) override;
  bool Visible();
  void SetVisible(bool visible);
  bool Enabled();
  void SetEnabled(bool enabled);
  std::string Tag();
  void SetTag(const std::string& tag);
  std::string Name();

  // One user-action entry point per kind of action; the model updates itself, writes the host
  // where the control is bound and raises the control's event. A kind that does not support the
  // action throws kInvalidArgument.
  virtual void UserAction(std::string_view action, const Variant& value);

  // Used by the tab control to keep controls of hidden tabs out of sight.
  void ShiftForTab(bool hidden);

 protected:
  ControlTree& tree() const { return tree_; }
  // Reports a call without a result; its text is made only if the platform asks for it.
  void ReportCall(std::string_view member, std::initializer_list<CallArg> args = {}) const;
  // Reports a call that returns `result`, formatted in the same lazy way.
  void ReportCallResult(std::string_view member, std::initializer_list<CallArg> args,
                        const CallArg& result) const;
  void set_setting(SettingKey key, std::string value);
  void set_setting(SettingKey key, LastingText value);
  // Writes a whole number in decimal (the elements, columns and sets the kit is given).
  void set_number_setting(SettingKey key, int64_t number);
  // The value written for `key` since the model was built, or nullptr.
  const std::string* written_setting(std::string_view key) const;
  std::string* mutable_written_setting(std::string_view key);
  // Forgets the value written for `key`: the layout's holds again.
  void erase_written_setting(std::string_view key);
  // Stretches the control towards an offered page size, never below its current size.
  void GrowTowards(float width, float height);
  void set_place(Place p) { place_ = p; }
  void set_caption_model(std::string_view caption) { caption_.assign(caption); }

 private:
  friend std::unique_ptr<Control> MakeControl(ControlTree& tree, const ControlDef& def);

  // Hands the call to the platform; `record` fills in the arguments and result of the
  // call's record when the platform asks for it.
  template <class Fill>
  void Send(std::string_view member, const Fill& fill) const;

  ControlTree& tree_;
  LayoutText name_;
  int index_;
  LayoutText kind_;
  int tab_;
  LayoutText frame_;
  Place place_;
  bool shifted_ = false;
  bool visible_;
  bool enabled_;
  LayoutText caption_;
  LayoutText tag_;
  int32_t hwnd_;
  ModelClass model_class_ = ModelClass::kOther;
  // The layout's settings, where the table holds them, and the values written since.
  std::span<const Setting> layout_settings_;
  WrittenSettings written_;
  mutable std::vector<std::pair<std::string, std::string>> settings_shown_;
};

class TabControl;
class Binding;

// The controls of one loaded page: built from the page's layout when the page loads, destroyed
// when it unloads. Lookups by name are hashed.
class ControlTree {
 public:
  // `form` (and the rows it lists) must outlive the tree: the models view its texts.
  ControlTree(const FormDef& form, host::Platform* platform, int32_t first_window_handle);
  // The same, holding on to the platform: a page may outlive the module state that installed it
  // (a host that resets the module while it still holds a page), and its controls keep reporting
  // to the platform they were built with.
  ControlTree(const FormDef& form, std::shared_ptr<host::Platform> platform,
              int32_t first_window_handle);
  ~ControlTree();
  ControlTree(const ControlTree&) = delete;
  ControlTree& operator=(const ControlTree&) = delete;

  const std::string& page() const { return page_; }
  const FormDef& form() const { return form_; }
  host::Platform* platform() const { return platform_; }

  // The host the page's binding is attached to, or nullptr.
  const std::shared_ptr<host::HostApp>& host() const { return host_; }
  void set_host(std::shared_ptr<host::HostApp> host) { host_ = std::move(host); }

  Control& page_window() { return *page_window_; }
  TabControl& tab_control() { return *tab_control_; }

  // Every control of the layout, in layout order (the tab control and page window excluded).
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  // The control of that name (and array index), or nullptr. Hashed; builds no string.
  Control* Lookup(std::string_view name, int index = -1) const;
  // The control a page's table names with its layout row: that row's control when it is the
  // one named (it is, for the layout the tree was built from), else the one found by name.
  Control* Lookup(const LayoutRef& ref) const {
    if (ref.row < controls_.size()) {
      Control* c = controls_[ref.row].get();
      if (c->index() < 0 && c->name_view() == ref.name) return c;
    }
    return Lookup(ref.name);
  }
  // Same, but a missing control, or one of another class, is a programming error that fails
  // loudly (kNotFound).
  template <class T>
  T& Find(std::string_view name, int index = -1) const {
    Control* c = Lookup(name, index);
    T* typed = As<T>(c);
    if (typed == nullptr) ThrowMissing(name, index, c != nullptr);
    return *typed;
  }
  // The control as a T, or nullptr when it is absent or of another class.
  template <class T>
  static T* As(Control* c) {
    if (c == nullptr) return nullptr;
    // Pages nearly always ask for the model's own class: that is one comparison of type
    // identities, and only a base class asked for needs the language's full search.
    if (typeid(*c) == typeid(T)) return static_cast<T*>(c);
    return dynamic_cast<T*>(c);
  }

  int32_t NextWindowHandle() { return next_hwnd_++; }

 private:
  [[noreturn]] void ThrowMissing(std::string_view name, int index, bool wrong_kind) const;
  // Adds a control to the name table; false when one of that name and index is there already.
  bool Index(Control* control);

  const FormDef& form_;
  // The rows of the page window and tab control, which the form describes but does not list;
  // the models view their texts, so they live as long as the tree.
  ControlDef page_window_def_;
  ControlDef tab_control_def_;
  std::string page_;
  std::shared_ptr<host::Platform> platform_owner_;
  host::Platform* platform_;
  int32_t next_hwnd_;
  std::shared_ptr<host::HostApp> host_;
  std::unique_ptr<Control> page_window_;
  std::unique_ptr<TabControl> tab_control_;
  std::vector<std::unique_ptr<Control>> controls_;
  // Open addressing over (name, index), a power of two in size and never more than half full.
  std::vector<Control*> by_name_;
};

// Makes the model of a layout row; unknown kinds are a programming error (kInvalidArgument).
std::unique_ptr<Control> MakeControl(ControlTree& tree, const ControlDef& def);

// Formats a float argument the way the trace shows numbers.
std::string TraceTwips(float value);

}  // namespace platefin::controls
