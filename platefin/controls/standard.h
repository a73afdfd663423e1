#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platefin/controls/control.h"

namespace platefin::controls {

// The entries of a list, in order. Lists hold a few: those stay inside the list, so that filling
// one allocates nothing beyond the entries' own texts; a longer list moves them to the heap.
class ListEntries {
 public:
  ListEntries() = default;
  ~ListEntries() {
    if (size_ != 0) clear();
  }
  ListEntries(const ListEntries&) = delete;
  ListEntries& operator=(const ListEntries&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const std::string* begin() const { return data(); }
  const std::string* end() const { return data() + size_; }
  const std::string& operator[](std::size_t i) const { return data()[i]; }
  std::span<const std::string> view() const { return {data(), size_}; }

  void clear();
  void push_back(const std::string& text) { Add(text); }
  void push_back(std::string&& text) { Add(std::move(text)); }

 private:
  static constexpr std::size_t kInline = 4;
  template <class Text>
  void Add(Text&& text) {
    if (size_ < kInline) {
      std::construct_at(&inline_.entries[size_], std::forward<Text>(text));
    } else {
      // Made before anything moves, so that a failure leaves the list as it was.
      std::string made(std::forward<Text>(text));
      if (size_ == kInline) Spill();
      more_.push_back(std::move(made));
    }
    ++size_;
  }
  void Spill();
  const std::string* data() const { return size_ <= kInline ? inline_.entries : more_.data(); }

  // Room for kInline entries, made only when added; entries [0, size_) live here while
  // size_ <= kInline.
  union Inline {
    Inline() {}   // NOLINT(modernize-use-equals-default): the entries are made when added
    ~Inline() {}  // NOLINT(modernize-use-equals-default): and destroyed by ListEntries
    std::string entries[kInline];
  } inline_;
  std::vector<std::string> more_;  // all of them, once there are more than kInline
  std::size_t size_ = 0;
};

// A plain drop-down list (Combo1, ...). Selecting an entry from code raises Click at once.
class ComboList : public Control {
 public:
  ComboList(ControlTree& tree, const ControlDef& def);

  std::span<const std::string> items() const { return items_.view(); }
  int list_index() const { return index_; }

  void Clear();
  void AddItem(const std::string& text);
  void AddItem(std::string&& text);
  int ListCount();
  int ListIndex();
  // -1 leaves no entry selected; an index outside -1 to ListCount - 1 is an error
  // (kInvalidArgument) that leaves the selection as it was.
  void SetListIndex(int index);
  // The stored text until an entry is selected, then the selected entry's text; read in place,
  // valid until the list or its selection changes.
  const std::string& Text();

  void UserAction(std::string_view action, const Variant& value) override;
  void UserSelects(int index);

  std::function<void()> OnClick;

 private:
  ListEntries items_;
  int index_ = -1;
  std::string text_;
};

class Label : public Control {
 public:
  using Control::Control;
  std::string Caption();
  void SetCaption(const std::string& caption);
};

class Frame : public Control {
 public:
  using Control::Control;
};

class Button : public Control {
 public:
  using Control::Control;
  void UserAction(std::string_view action, const Variant& value) override;
  void UserClicks();
  std::function<void()> OnClick;
};

// Option button; selecting it (by the user or from code) raises Click, and clears the other
// option buttons of its container. Selecting from code one that is already selected raises
// nothing (a user's click always raises Click). The
// stored setting "value" ("True") selects it at load.
class OptionButton : public Control {
 public:
  OptionButton(ControlTree& tree, const ControlDef& def);
  bool value() const { return value_; }
  bool Value();
  void SetValue(bool value);
  void UserAction(std::string_view action, const Variant& value) override;
  std::function<void()> OnClick;

 private:
  void Select();

  bool value_ = false;
};

// Check box: Value 1 when ticked, 0 when not.
class CheckBox : public Control {
 public:
  using Control::Control;
  int value() const { return value_; }
  int Value();
  void SetValue(int value);
  void UserAction(std::string_view action, const Variant& value) override;
  std::function<void()> OnClick;

 private:
  int value_ = 0;
};

// The common file dialog: the UI services open it with the filter set here.
class FileDialog : public Control, public host::FileDialogObject {
 public:
  FileDialog(ControlTree& tree, const ControlDef& def);
  std::string TraceName() const override { return Control::TraceName(); }
  std::string Filter() override;
  void SetFilter(const std::string& filter);
  std::string DefaultExt() override;
  void SetDefaultExt(const std::string& ext);

 private:
  std::string filter_;
  std::string default_ext_;
};

}  // namespace platefin::controls
