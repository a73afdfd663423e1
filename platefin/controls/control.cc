/*
 * Keeps the state every control model shares and builds the lookup table that finds models by
 * name. A call from a page goes first to the platform through ReportCall or ReportCallResult and
 * then reads or changes the model, so a platform that throws leaves the model as it was. Settings
 * live in two layers: the layout row's own, viewed in place, and the values written since, which
 * win. ControlTree makes the page window, the tab control and then a model for each layout row
 * through MakeControl, indexing the last two by name and array index. The models view texts in
 * their layout rows, so those rows must outlive them.
 */
#include "platefin/controls/control.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <memory>

#include "platefin/controls/bound_field.h"
#include "platefin/controls/grid.h"
#include "platefin/controls/plots.h"
#include "platefin/controls/property_controls.h"
#include "platefin/controls/standard.h"
#include "platefin/controls/tab_control.h"

namespace platefin::controls {

std::string TraceTwips(float value) { return TraceNumber(static_cast<double>(value)); }

// Takes its window handle from the tree, so handles follow the order of construction. The texts
// are kept as views of `def`; a temporary row would leave them dangling.
Control::Control(ControlTree& tree, const ControlDef& def)
    : tree_(tree),
      name_(def.name),
      index_(def.index),
      kind_(def.kind),
      tab_(def.tab),
      frame_(def.frame),
      place_{static_cast<float>(def.left), static_cast<float>(def.top),
             static_cast<float>(def.width), static_cast<float>(def.height)},
      visible_(def.visible),
      enabled_(def.enabled),
      caption_(def.caption),
      tag_(def.tag),
      hwnd_(tree.NextWindowHandle()) {
  // The row holds a fixed array of settings, and the first empty key ends the used part. A setting
  // placed after a gap is therefore not seen.
  size_t count = 0;
  while (count < std::size(def.settings) && !def.settings[count].key.empty()) ++count;
  layout_settings_ = std::span<const Setting>(def.settings, count);
}

std::string Control::ArrayName() const {
  std::string out(name_.view());
  if (index_ >= 0) out += "(" + std::to_string(index_) + ")";
  return out;
}

const std::string& Control::page() const { return tree_.page(); }

// ShiftForTab takes kHiddenTabShift off the left edge of a hidden control; adding it back gives
// the place the layout or a resize works with, whichever tab is showing.
Place Control::design_place() const {
  Place p = place_;
  if (shifted_) p.left += kHiddenTabShift;
  return p;
}

const WrittenSettings::Entry* WrittenSettings::FindWritten(std::string_view key) const {
  for (const Entry& e : *this) {
    if (SameKey(e.key, key)) return &e;
  }
  return nullptr;
}

// Past kInline the inline entries were already destroyed when they moved out, and the vector
// destroys its own. Destroying them here as well would end their lifetime twice.
void WrittenSettings::Destroy() {
  if (size_ <= kInline) std::destroy_n(inline_.entries, size_);
}

// Called when size_ is at least kInline. The fourth key moves the three inline entries to more_
// and ends their lifetime; later keys are just appended. Because data() picks the storage from
// size_, the vector must hold all the entries by the time size_ says 4. Pointers to entries do not
// survive this.
WrittenSettings::Entry& WrittenSettings::AddBeyondInline(SettingKey key) {
  if (size_ == kInline) {
    more_.reserve(kInline * 2);
    for (Entry& e : inline_.entries) more_.push_back(std::move(e));
    std::destroy_n(inline_.entries, kInline);
  }
  Entry& added = more_.emplace_back();
  ++size_;
  added.key = key.view;
  return added;
}

void WrittenSettings::Set(SettingKey key, std::string value) {
  Entry& e = EntryOf(key);
  e.value = std::move(value);
  // text() prefers `lasting` whenever it views something, so a view left from an earlier
  // SetLasting would hide the new value.
  e.lasting = {};
}

void WrittenSettings::SetText(SettingKey key, std::string_view value) {
  Entry& e = EntryOf(key);
  e.value.assign(value);
  e.lasting = {};
}

void WrittenSettings::SetLasting(SettingKey key, LastingText value) {
  Entry& e = EntryOf(key);
  e.value.clear();
  e.lasting = value.view();
}

// Removes the entry and keeps the others in the order first written. An unknown key changes
// nothing. Pointers and views into the entries are no longer good afterwards.
void WrittenSettings::Erase(std::string_view key) {
  Entry* e = Find(key);
  if (e == nullptr) return;
  if (size_ > kInline) {
    // With size_ above kInline, Find returned a pointer into more_, so the difference from its
    // data is the position.
    more_.erase(more_.begin() + (e - more_.data()));
    --size_;
    // Going from four entries to three makes data() look inline again, so the entries must move
    // back. The inline slots hold no live objects at this point, hence construct_at and not
    // assignment.
    if (size_ == kInline) {
      for (size_t i = 0; i < kInline; ++i) {
        std::construct_at(&inline_.entries[i], std::move(more_[i]));
      }
      more_.clear();
    }
    return;
  }
  // Closes the gap by moving later entries one place down, then destroys the vacated last slot:
  // erasing the first of three fills slots 0 and 1 and destroys slot 2. end() depends on size_, so
  // the move comes before the decrement.
  std::move(e + 1, end(), e);
  --size_;
  std::destroy_at(&inline_.entries[size_]);
}

// Looks at the written values first, then the layout's, and gives an empty view when neither has
// the key.
std::string_view Control::setting_view(std::string_view key) const {
  if (const WrittenSettings::Entry* e = written_.Find(key)) return e->text();
  for (const Setting& s : layout_settings_) {
    if (s.key == key) return s.value;
  }
  return {};
}

// Rebuilds one shared list at each call, so a reference kept from an earlier call shows the new
// contents. A layout key keeps its layout position even when its value was overwritten; keys that
// were only written follow in the order first written.
const std::vector<std::pair<std::string, std::string>>& Control::settings() const {
  settings_shown_.clear();
  for (const Setting& s : layout_settings_) {
    settings_shown_.emplace_back(std::string(s.key), std::string(setting_view(s.key)));
  }
  for (const WrittenSettings::Entry& written : written_) {
    const bool in_layout = std::any_of(layout_settings_.begin(), layout_settings_.end(),
                                       [&](const Setting& s) { return s.key == written.key; });
    if (!in_layout) settings_shown_.emplace_back(std::string(written.key), written.text());
  }
  return settings_shown_;
}

// Layout values are not considered: nullptr means nothing was written. Asking for the string turns
// a lasting text into the entry's own copy. The pointer leads into the entry, so use it before
// another key is added or erased.
const std::string* Control::written_setting(std::string_view key) const {
  const WrittenSettings::Entry* e = written_.Find(key);
  return e != nullptr ? &e->str() : nullptr;
}

std::string* Control::mutable_written_setting(std::string_view key) {
  WrittenSettings::Entry* e = written_.Find(key);
  if (e == nullptr) return nullptr;
  e->str();  // a lasting text becomes the entry's own before it is changed in place
  return &e->value;
}

void Control::erase_written_setting(std::string_view key) { written_.Erase(key); }

void Control::set_setting(SettingKey key, std::string value) {
  written_.Set(key, std::move(value));
}

void Control::set_setting(SettingKey key, LastingText value) { written_.SetLasting(key, value); }

void Control::set_number_setting(SettingKey key, int64_t number) {
  char digits[24];
  const auto [end, ec] = std::to_chars(std::begin(digits), std::end(digits), number);
  (void)ec;  // 24 characters hold any 64-bit number
  // to_chars writes no terminating zero, so the length comes from `end`: -12 gives three
  // characters.
  written_.SetText(key, std::string_view(digits, static_cast<size_t>(end - digits)));
}

std::string Control::TraceName() const {
  return TraceObject("Control", tree_.page() + "." + ArrayName());
}

// Reads the one union member that kind_ names. Texts, variants and objects are held by view or
// pointer, so this must run while the reported call's arguments still exist.
std::string CallArg::Format() const {
  switch (kind_) {
    case Kind::kBool: return TraceBool(number_ != 0);
    case Kind::kNumber: return TraceNumber(number_);
    case Kind::kText: return TraceText(text_);
    case Kind::kVariant: return TraceValue(*variant_);
    case Kind::kObject: return object_ != nullptr ? object_->TraceName() : std::string("Nothing");
  }
  return "";
}

// Without a platform nothing is reported and the caller carries on. The lambda captures `member`
// and `fill` by reference, so the record can be built only while this call is running.
template <class Fill>
void Control::Send(std::string_view member, const Fill& fill) const {
  host::Platform* platform = tree_.platform();
  if (platform == nullptr) return;
  platform->ControlCall(LazyCallRecord([&] {
    CallRecord call;
    call.target = "Control(" + tree_.page() + "." + ArrayName() + ")";
    call.member = std::string(member);
    fill(call);
    return call;
  }));
}

void Control::ReportCall(std::string_view member, std::initializer_list<CallArg> args) const {
  Send(member, [&](CallRecord& call) {
    for (const CallArg& a : args) call.args.push_back(a.Format());
  });
}

void Control::ReportCallResult(std::string_view member, std::initializer_list<CallArg> args,
                               const CallArg& result) const {
  Send(member, [&](CallRecord& call) {
    for (const CallArg& a : args) call.args.push_back(a.Format());
    call.result = result.Format();
    call.has_result = true;
  });
}

// For a control at left 100 and top 200 with size 300 by 300, a page of 1000 by 800 gives width
// 1000 - 200 = 800 and height 800 - 200 - 100 = 500. The design place is used because the shifted
// left of a hidden control would give a false margin.
void Control::GrowTowards(float width, float height) {
  // A control that follows the page fills it from its place, keeping a margin equal to its
  // left offset, and never becomes smaller than it is.
  const Place designed = design_place();
  place_.width = std::max(place_.width, width - designed.left * 2);
  place_.height = std::max(place_.height, height - designed.top - designed.left);
}

int32_t Control::hWnd() {
  ReportCallResult("hWnd", {}, hwnd_);
  return hwnd_;
}

float Control::Left() {
  ReportCallResult("Left", {}, place_.left);
  return place_.left;
}

float Control::Top() {
  ReportCallResult("Top", {}, place_.top);
  return place_.top;
}

float Control::Width() {
  ReportCallResult("Width", {}, place_.width);
  return place_.width;
}

float Control::Height() {
  ReportCallResult("Height", {}, place_.height);
  return place_.height;
}

void Control::Move(float left, float top) {
  ReportCall("Move", {left, top});
  place_.left = left;
  place_.top = top;
}

void Control::Move(float left, float top, float width, float height) {
  ReportCall("Move", {left, top, width, height});
  place_ = {left, top, width, height};
}

bool Control::Visible() {
  ReportCallResult("Visible", {}, visible_);
  return visible_;
}

void Control::SetVisible(bool visible) {
  ReportCall("SetVisible", {visible});
  visible_ = visible;
}

bool Control::Enabled() {
  ReportCallResult("Enabled", {}, enabled_);
  return enabled_;
}

void Control::SetEnabled(bool enabled) {
  ReportCall("SetEnabled", {enabled});
  enabled_ = enabled;
}

std::string Control::Tag() {
  ReportCallResult("Tag", {}, tag_.view());
  return tag();
}

void Control::SetTag(const std::string& tag) {
  ReportCall("SetTag", {tag});
  tag_.assign(tag);
}

std::string Control::Name() {
  ReportCallResult("Name", {}, name_.view());
  return name();
}

// The base accepts no action: a kind that supports some overrides this, and can pass the rest here
// to get the error.
void Control::UserAction(std::string_view action, const Variant& value) {
  (void)value;
  throw Error(ErrorCode::kInvalidArgument, "control " + tree_.page() + "." + ArrayName() + " (" +
                                               kind() + ") does not take the action \"" +
                                               std::string(action) + "\"");
}

void Control::ShiftForTab(bool hidden) {
  // Makes repeated calls harmless: hiding a control twice would otherwise shift it twice, while
  // showing it shifts back once.
  if (hidden == shifted_) return;
  place_.left += hidden ? -kHiddenTabShift : kHiddenTabShift;
  shifted_ = hidden;
}

namespace {

// Writes a name as ArrayName does, for messages about a control that may not exist: index 2
// appends "(2)", a negative index appends nothing.
std::string Key(std::string_view name, int index) {
  std::string key(name);
  if (index >= 0) key += "(" + std::to_string(index) + ")";
  return key;
}

ControlDef PageWindowDef(const FormDef& form) {
  return ControlDef{.name = form.page,
                    .kind = "Form",
                    .tab = -1,
                    .left = form.left,
                    .top = form.top,
                    .width = form.width,
                    .height = form.height,
                    .caption = form.caption};
}

ControlDef TabControlDef(const FormDef& form) {
  return ControlDef{.name = form.tab_name,
                    .kind = kind::kTabControl,
                    .tab = -1,
                    .left = form.tab_left,
                    .top = form.tab_top,
                    .width = form.tab_width,
                    .height = form.tab_height,
                    .tag = form.tab_tag};
}

}  // namespace

ControlTree::ControlTree(const FormDef& form, host::Platform* platform, int32_t first_window_handle)
    : form_(form),
      page_window_def_(PageWindowDef(form)),
      tab_control_def_(TabControlDef(form)),
      page_(form.page),
      platform_(platform),
      next_hwnd_(first_window_handle) {
  // The models view the two rows held as members, which are therefore initialised before this
  // point. The page window takes the first handle and is not put in the name table, so Lookup does
  // not find it.
  page_window_ = std::make_unique<Frame>(*this, page_window_def_);
  tab_control_ = std::make_unique<TabControl>(*this, tab_control_def_, form);
  // Counts one more than the listed controls, for the tab control. Ten controls need 22 slots and
  // get 32. A power of two lets a mask replace the remainder, and staying at most half full leaves
  // the free slots that end a search.
  size_t slots = 8;
  while (slots < (form.controls.size() + 1) * 2) slots *= 2;
  by_name_.assign(slots, nullptr);
  Index(tab_control_.get());
  controls_.reserve(form.controls.size());
  for (const ControlDef& def : form.controls) {
    controls_.push_back(MakeControl(*this, def));
    // The table stores plain pointers to the heap objects, which controls_ owns.
    if (!Index(controls_.back().get())) {
      throw Error(ErrorCode::kInvalidArgument,
                  "page " + page_ + " lists control " + Key(def.name, def.index) + " twice");
    }
  }
  // Comes last, when the list of controls and the name table are complete.
  tab_control_->PlaceControls();
}

// The parameter keeps the platform alive while the other constructor builds the models, then hands
// its ownership to the tree. The raw pointer taken before stays the same.
ControlTree::ControlTree(const FormDef& form, std::shared_ptr<host::Platform> platform,
                         int32_t first_window_handle)
    : ControlTree(form, platform.get(), first_window_handle) {
  platform_owner_ = std::move(platform);
}

// Defined here because the header only declares TabControl, and deleting it through unique_ptr
// needs the full type.
ControlTree::~ControlTree() = default;

namespace {

// The name eight bytes at a time (a short tail read as one overlapping word), then the index
// mixed in: control names are short, and every byte counts so that names differing anywhere
// land apart.
inline uint64_t Word(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Multiplication carries changes only towards the high bits, so the high half is folded back down;
// Slot keeps just the low bits.
inline uint64_t Mix(uint64_t h, uint64_t w) {
  h ^= w;
  h *= 0x9E3779B97F4A7C15ULL;
  return h ^ (h >> 32);
}

[[gnu::always_inline]] inline size_t Slot(std::string_view name, int index, size_t slots) {
  const char* p = name.data();
  const size_t n = name.size();
  // Starting from the length and index sets apart elements of one control array, which share a
  // name. The usual index of -1 becomes 0.
  uint64_t h = Mix(n, static_cast<uint64_t>(index + 1));
  if (n >= 8) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) h = Mix(h, Word(p + i));
    // Reads the last eight bytes again from the end: for 11 characters the words start at 0 and 3,
    // so nothing past the name is touched.
    if (i < n) h = Mix(h, Word(p + n - 8));
  } else {
    // A name under eight bytes is copied into a zeroed word, since a full read would run past its
    // end.
    uint64_t w = 0;
    if (n > 0) std::memcpy(&w, p, n);
    h = Mix(h, w);
  }
  h ^= h >> 29;
  return static_cast<size_t>(h) & (slots - 1);
}

}  // namespace

// Probes forward from the hashed slot, wrapping at the end, until it meets a free slot or the same
// name and index. Lookup must follow the same path to find what was stored here.
bool ControlTree::Index(Control* control) {
  const size_t mask = by_name_.size() - 1;
  for (size_t i = Slot(control->name_view(), control->index(), by_name_.size());;
       i = (i + 1) & mask) {
    Control*& slot = by_name_[i];
    if (slot == nullptr) {
      slot = control;
      return true;
    }
    if (slot->index() == control->index() && slot->name_view() == control->name_view()) {
      return false;
    }
  }
}

Control* ControlTree::Lookup(std::string_view name, int index) const {
  const size_t mask = by_name_.size() - 1;
  for (size_t i = Slot(name, index, by_name_.size());; i = (i + 1) & mask) {
    Control* c = by_name_[i];
    // One test covers both outcomes: an empty slot ends the search and is itself the nullptr to
    // return. This holds because entries are not removed from the table, so no gap can open along
    // a probe path.
    if (c == nullptr || (c->index() == index && c->name_view() == name)) return c;
  }
}

void ControlTree::ThrowMissing(std::string_view name, int index, bool wrong_kind) const {
  throw Error(ErrorCode::kNotFound,
              "page " + page_ + (wrong_kind ? " has control " : " has no control ") +
                  Key(name, index) + (wrong_kind ? " but not of the kind asked for" : ""));
}

// Compares the row's kind with each known one, so a new kind needs a branch here or its page fails
// to load. The tab control's kind is not among them, as the tree makes that control itself.
std::unique_ptr<Control> MakeControl(ControlTree& tree, const ControlDef& def) {
  // Sets the private class mark that the resize rules read, which MakeControl can do as a friend.
  // Models returned without it stay kOther.
  auto classed = [](std::unique_ptr<Control> c, ModelClass model_class) {
    c->model_class_ = model_class;
    return c;
  };
  const std::string_view k = def.kind;
  if (k == kind::kBinding) return std::make_unique<Binding>(tree, def);
  if (k == kind::kEdit || k == kind::kComboBox || k == kind::kPQEdit || k == kind::kCheckBox ||
      k == kind::kBLabel) {
    return std::make_unique<BoundField>(tree, def);
  }
  if (k == kind::kSpread || k == kind::kGrid || k == kind::kResultGrid) {
    return classed(std::make_unique<Grid>(tree, def), ModelClass::kGrid);
  }
  if (k == kind::kText || k == kind::kMessageTabs) {
    return classed(std::make_unique<FitControl>(tree, def), ModelClass::kFitControl);
  }
  if (k == kind::kPropGrid || k == kind::kPropPkg || k == kind::kPropModel || k == kind::kPropIP) {
    return classed(std::make_unique<PropertyControl>(tree, def), ModelClass::kFitControl);
  }
  if (k == kind::kPropertiesPlot || k == kind::kPlateFinDiagram || k == kind::kPlateFinTempPlots ||
      k == kind::kPlateFinCalcPlot || k == kind::kPlateFinZigzag || k == kind::kPlateFinWallTemps) {
    return classed(std::make_unique<Plot>(tree, def), ModelClass::kPlot);
  }
  if (k == kind::kCombo) return std::make_unique<ComboList>(tree, def);
  if (k == kind::kLabel) return std::make_unique<Label>(tree, def);
  if (k == kind::kFrame) return std::make_unique<Frame>(tree, def);
  if (k == kind::kButton) return std::make_unique<Button>(tree, def);
  if (k == kind::kOption) return std::make_unique<OptionButton>(tree, def);
  if (k == kind::kCheck) return std::make_unique<CheckBox>(tree, def);
  if (k == kind::kFileDialog) return std::make_unique<FileDialog>(tree, def);
  throw Error(ErrorCode::kInvalidArgument, "page " + tree.page() + ": control " +
                                               std::string(def.name) + " has unknown kind \"" +
                                               std::string(def.kind) + "\"");
}

}  // namespace platefin::controls
