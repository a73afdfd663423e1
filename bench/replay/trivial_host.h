#pragma once
// Written by tools/hostgen/generate.py from the interfaces of platefin/host/: do not edit.

// A trivial host for the benchmarks: one open (resize, close) of a page is recorded on the
// stand-in, then answered from that recording, a flat tape of the values the stand-in gave
// back. A replayed call is a virtual call and a stored value, so an open on it costs what the
// module itself does plus the least any host could cost. Every replayed call checks that it is
// the call recorded at its place, and the bench checks that a replay consumed the tape exactly.
//
// Recording wraps every object the stand-in hands out in a recording twin (the same stand-in
// object always gets the same twin) and every object the module hands back is unwrapped, so the
// stand-in sees only its own objects.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platefin/host/errors.h"
#include "platefin/host/host_app.h"
#include "platefin/host/navigator.h"
#include "platefin/host/outside_objects.h"
#include "platefin/host/platform.h"
#include "platefin/host/thermo.h"
#include "platefin/host/ui_services.h"
#include "platefin/host/value.h"
#include "platefin/host/variables.h"
#include "platefin/host/window.h"

namespace platefin::bench {

// The identity of an interface member ("Variable.RowCount"), worked out at compile time.
consteval uint32_t CallId(std::string_view member) {
  uint32_t h = 2166136261U;
  for (const char c : member) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619U;
  }
  return h;
}

inline constexpr uint32_t kOutputId = CallId("output");

// One recorded call: which member, what came back (in the field its type uses) or the error it
// raised. By-reference outputs follow their call as entries of their own.
struct TapeEntry {
  uint32_t id = 0;
  const char* member = "";
  int64_t number = 0;
  double real = 0;
  Variant value;
  std::string text;
  std::vector<std::string> list;
  std::shared_ptr<host::HostObject> object;  // the replaying twin
  std::optional<ErrorCode> error;
};

inline TapeEntry Entry(uint32_t id, const char* member) {
  TapeEntry e;
  e.id = id;
  e.member = member;
  return e;
}

// A replay that left the recorded sequence: the module did not make the calls it made while
// recording. Not a platefin::Error, so that no trap of the module takes it for a host failure.
class TapeMismatch : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class Tape {
 public:
  std::vector<TapeEntry>& entries() { return entries_; }
  const std::vector<TapeEntry>& entries() const { return entries_; }
  // Host calls on the tape (outputs are parts of their calls).
  size_t calls() const { return calls_; }
  void CountCall() { ++calls_; }

  void Rewind() {
    next_ = 0;
    mismatch_.clear();
  }
  // Whether the replay since Rewind made exactly the recorded calls.
  bool ConsumedExactly() const { return mismatch_.empty() && next_ == entries_.size(); }
  std::string Problem() const {
    if (!mismatch_.empty()) return mismatch_;
    if (next_ != entries_.size()) {
      return "the replay stopped after " + std::to_string(next_) + " of " +
             std::to_string(entries_.size()) + " entries (next: " + entries_[next_].member + ")";
    }
    return "";
  }

  template <class R>
  R Take(uint32_t id, const char* member) {
    const TapeEntry& e = Next(id, member);
    if (e.error) [[unlikely]] {
      Raise(e);
    }
    return Load<R>(e);
  }
  template <class T>
  void Output(T& out) {
    const TapeEntry& e = Next(kOutputId, "output");
    if constexpr (std::is_same_v<T, std::shared_ptr<host::HostObject>>) {
      out = e.object;
    } else {
      out = Load<T>(e);
    }
  }

  template <class R>
  static void Store(TapeEntry& e, const R& r) {
    if constexpr (std::is_same_v<R, Variant>) {
      e.value = r;
    } else if constexpr (std::is_same_v<R, std::string>) {
      e.text = r;
    } else if constexpr (std::is_same_v<R, std::vector<std::string>>) {
      e.list = r;
    } else if constexpr (std::is_same_v<R, std::optional<int32_t>>) {
      e.value = r ? Variant(*r) : Variant();
    } else if constexpr (std::is_same_v<R, host::RegistryRead>) {
      e.number = r.ok ? 1 : 0;
      e.text = r.data;
      e.real = r.reported_size;
    } else if constexpr (std::is_floating_point_v<R>) {
      e.real = r;
    } else {
      e.number = static_cast<int64_t>(r);
    }
  }
  template <class R>
  static R Load(const TapeEntry& e) {
    if constexpr (std::is_void_v<R>) {
      return;
    } else if constexpr (std::is_same_v<R, const std::string&>) {
      return e.text;  // a name held by the tape, which outlives the replay
    } else if constexpr (std::is_same_v<R, Variant>) {
      return e.value;
    } else if constexpr (std::is_same_v<R, std::string>) {
      return e.text;
    } else if constexpr (std::is_same_v<R, std::vector<std::string>>) {
      return e.list;
    } else if constexpr (std::is_same_v<R, std::optional<int32_t>>) {
      return e.value.IsEmpty() ? std::nullopt : std::optional<int32_t>(e.value.ToInt32());
    } else if constexpr (std::is_same_v<R, host::RegistryRead>) {
      return host::RegistryRead{e.number != 0, e.text, static_cast<int32_t>(e.real)};
    } else if constexpr (requires { typename R::element_type; }) {
      using T = typename R::element_type;
      if (!e.object) return R(nullptr, e.text);
      return R(std::static_pointer_cast<T>(e.object));
    } else if constexpr (std::is_floating_point_v<R>) {
      return static_cast<R>(e.real);
    } else {
      return static_cast<R>(e.number);
    }
  }

 private:
  // The check every replayed call makes: the same few instructions whatever the member (its
  // identity is a constant), with the failures out of line so that they cost a call nothing.
  const TapeEntry& Next(uint32_t id, const char* member) {
    if (next_ >= entries_.size() || entries_[next_].id != id) [[unlikely]] {
      Mismatch(member);
    }
    return entries_[next_++];
  }
  // The failure a call raised while recording.
  [[gnu::cold, gnu::noinline, noreturn]] static void Raise(const TapeEntry& e) {
    throw Error(*e.error, e.text);
  }
  [[gnu::cold, gnu::noinline, noreturn]] void Mismatch(const char* member) {
    if (mismatch_.empty()) {
      mismatch_ = "entry " + std::to_string(next_) + ": the module called " + member +
                  " where the recording has " +
                  (next_ < entries_.size() ? entries_[next_].member : "its end");
    }
    throw TapeMismatch(mismatch_);
  }

  std::vector<TapeEntry> entries_;
  size_t next_ = 0;
  size_t calls_ = 0;
  std::string mismatch_;
};

template <class T>
struct Twins;

class Recorder {
 public:
  explicit Recorder(std::shared_ptr<Tape> tape) : tape_(std::move(tape)) {}

  template <class F>
  auto Put(uint32_t id, const char* member, F&& body) -> decltype(body());
  template <class T, class F>
  host::Ref<T> Object(uint32_t id, const char* member, F&& body);
  template <class T>
  void Output(const T& value);
  std::shared_ptr<host::HostObject> Output(const std::shared_ptr<host::HostObject>& inner);

  // The recording twin of a stand-in object (made once per object) and its replaying twin.
  template <class T>
  std::shared_ptr<T> Wrap(const std::shared_ptr<T>& inner, std::shared_ptr<host::HostObject>* play);
  // The stand-in object behind a recording twin; anything else as it is.
  template <class T>
  std::shared_ptr<T> Unwrap(const std::shared_ptr<T>& object) const;

  Tape& tape() { return *tape_; }
  // A recording twin the bench made itself (the host it hands the module).
  void Register(const std::shared_ptr<host::HostObject>& rec,
                std::shared_ptr<host::HostObject> inner) {
    by_rec_[rec.get()] = std::move(inner);
  }

 private:
  struct Pair {
    std::shared_ptr<host::HostObject> rec;
    std::shared_ptr<host::HostObject> play;
    std::shared_ptr<host::HostObject> inner;
  };
  std::shared_ptr<host::HostObject> WrapAny(const std::shared_ptr<host::HostObject>& inner,
                                            std::shared_ptr<host::HostObject>* play);

  std::shared_ptr<Tape> tape_;
  std::unordered_map<const host::HostObject*, Pair> by_inner_;
  std::unordered_map<const host::HostObject*, std::shared_ptr<host::HostObject>> by_rec_;
};

// --- replaying twins ---

class PlayVariable final : public host::Variable {
 public:
  explicit PlayVariable(Tape& tape) : tape_(&tape) {}
  const std::string& Name() override {
    return tape_->Take<const std::string&>(CallId("Variable.Name"), "Variable.Name");
  }
  bool Active() override { return tape_->Take<bool>(CallId("Variable.Active"), "Variable.Active"); }
  void SetActive(bool) override {
    tape_->Take<void>(CallId("Variable.SetActive"), "Variable.SetActive");
  }
  void ActiveInColumn(int16_t, bool) override {
    tape_->Take<void>(CallId("Variable.ActiveInColumn"), "Variable.ActiveInColumn");
  }
  int16_t Column() override {
    return tape_->Take<int16_t>(CallId("Variable.Column"), "Variable.Column");
  }
  void SetColumn(int16_t) override {
    tape_->Take<void>(CallId("Variable.SetColumn"), "Variable.SetColumn");
  }
  int16_t Page() override { return tape_->Take<int16_t>(CallId("Variable.Page"), "Variable.Page"); }
  void SetPage(int16_t) override {
    tape_->Take<void>(CallId("Variable.SetPage"), "Variable.SetPage");
  }
  int32_t RowCount() override {
    return tape_->Take<int32_t>(CallId("Variable.RowCount"), "Variable.RowCount");
  }
  int32_t ColumnCount() override {
    return tape_->Take<int32_t>(CallId("Variable.ColumnCount"), "Variable.ColumnCount");
  }
  int32_t ElementCount() override {
    return tape_->Take<int32_t>(CallId("Variable.ElementCount"), "Variable.ElementCount");
  }
  void SetElementCount(int32_t, const std::string&) override {
    tape_->Take<void>(CallId("Variable.SetElementCount"), "Variable.SetElementCount");
  }
  int32_t FilledRows(int16_t) override {
    return tape_->Take<int32_t>(CallId("Variable.FilledRows"), "Variable.FilledRows");
  }
  int16_t FilledCount() override {
    return tape_->Take<int16_t>(CallId("Variable.FilledCount"), "Variable.FilledCount");
  }
  Variant ElementValue(int32_t, int32_t, const Variant&) override {
    return tape_->Take<Variant>(CallId("Variable.ElementValue"), "Variable.ElementValue");
  }
  std::string ElementText(int32_t, int32_t) override {
    return tape_->Take<std::string>(CallId("Variable.ElementText"), "Variable.ElementText");
  }
  void SetElementText(int32_t, int32_t, const std::string&) override {
    tape_->Take<void>(CallId("Variable.SetElementText"), "Variable.SetElementText");
  }
  void SetElementValue(int32_t, int32_t, const Variant&, const Variant&) override {
    tape_->Take<void>(CallId("Variable.SetElementValue"), "Variable.SetElementValue");
  }
  void SetElementString(int32_t, int32_t, const std::string&) override {
    tape_->Take<void>(CallId("Variable.SetElementString"), "Variable.SetElementString");
  }
  int32_t ElementStatus(int32_t, int32_t) override {
    return tape_->Take<int32_t>(CallId("Variable.ElementStatus"), "Variable.ElementStatus");
  }
  void SetElementStatus(int32_t, int32_t, int32_t) override {
    tape_->Take<void>(CallId("Variable.SetElementStatus"), "Variable.SetElementStatus");
  }
  Variant ItemValue(int32_t, const Variant&) override {
    return tape_->Take<Variant>(CallId("Variable.ItemValue"), "Variable.ItemValue");
  }
  std::string ItemText(int32_t) override {
    return tape_->Take<std::string>(CallId("Variable.ItemText"), "Variable.ItemText");
  }
  void SetItemText(int32_t, const std::string&) override {
    tape_->Take<void>(CallId("Variable.SetItemText"), "Variable.SetItemText");
  }
  void SetItemValue(int32_t, const Variant&, const Variant&) override {
    tape_->Take<void>(CallId("Variable.SetItemValue"), "Variable.SetItemValue");
  }
  std::string ItemListText(int32_t) override {
    return tape_->Take<std::string>(CallId("Variable.ItemListText"), "Variable.ItemListText");
  }
  void SetItemListText(int32_t, const std::string&) override {
    tape_->Take<void>(CallId("Variable.SetItemListText"), "Variable.SetItemListText");
  }
  bool IsItemInput(int32_t) override {
    return tape_->Take<bool>(CallId("Variable.IsItemInput"), "Variable.IsItemInput");
  }
  void SetItemInputStatus(int32_t, int32_t) override {
    tape_->Take<void>(CallId("Variable.SetItemInputStatus"), "Variable.SetItemInputStatus");
  }
  void ResetItem(int32_t) override {
    tape_->Take<void>(CallId("Variable.ResetItem"), "Variable.ResetItem");
  }
  void ReloadChoices(int32_t) override {
    tape_->Take<void>(CallId("Variable.ReloadChoices"), "Variable.ReloadChoices");
  }
  void Clear(int32_t) override { tape_->Take<void>(CallId("Variable.Clear"), "Variable.Clear"); }
  void ClearPage(int16_t, int32_t) override {
    tape_->Take<void>(CallId("Variable.ClearPage"), "Variable.ClearPage");
  }
  void ClearColumn(int16_t) override {
    tape_->Take<void>(CallId("Variable.ClearColumn"), "Variable.ClearColumn");
  }
  void PutItem(const std::string&, int32_t) override {
    tape_->Take<void>(CallId("Variable.PutItem"), "Variable.PutItem");
  }
  void DeleteRow(int32_t) override {
    tape_->Take<void>(CallId("Variable.DeleteRow"), "Variable.DeleteRow");
  }
  Variant Quantity() override {
    return tape_->Take<Variant>(CallId("Variable.Quantity"), "Variable.Quantity");
  }
  Variant DataType() override {
    return tape_->Take<Variant>(CallId("Variable.DataType"), "Variable.DataType");
  }
  Variant UnitSet() override {
    return tape_->Take<Variant>(CallId("Variable.UnitSet"), "Variable.UnitSet");
  }
  std::string Caption() override {
    return tape_->Take<std::string>(CallId("Variable.Caption"), "Variable.Caption");
  }
  std::string Unit() override {
    return tape_->Take<std::string>(CallId("Variable.Unit"), "Variable.Unit");
  }
  Variant ElementValueSI(int32_t, int32_t) override {
    return tape_->Take<Variant>(CallId("Variable.ElementValueSI"), "Variable.ElementValueSI");
  }
  void SetValuesPureSI(int32_t, const Variant&) override {
    tape_->Take<void>(CallId("Variable.SetValuesPureSI"), "Variable.SetValuesPureSI");
  }

 private:
  Tape* tape_;
};

class PlayScalar final : public host::Scalar {
 public:
  explicit PlayScalar(Tape& tape) : tape_(&tape) {}
  const std::string& Name() override {
    return tape_->Take<const std::string&>(CallId("Scalar.Name"), "Scalar.Name");
  }
  Variant Value(const Variant&) override {
    return tape_->Take<Variant>(CallId("Scalar.Value"), "Scalar.Value");
  }
  void SetValue(const Variant&, const Variant&) override {
    tape_->Take<void>(CallId("Scalar.SetValue"), "Scalar.SetValue");
  }
  std::string Text() override {
    return tape_->Take<std::string>(CallId("Scalar.Text"), "Scalar.Text");
  }
  void SetText(const std::string&) override {
    tape_->Take<void>(CallId("Scalar.SetText"), "Scalar.SetText");
  }
  void SetActive(bool) override {
    tape_->Take<void>(CallId("Scalar.SetActive"), "Scalar.SetActive");
  }
  std::string ValueText() override {
    return tape_->Take<std::string>(CallId("Scalar.ValueText"), "Scalar.ValueText");
  }
  std::string ListText() override {
    return tape_->Take<std::string>(CallId("Scalar.ListText"), "Scalar.ListText");
  }
  void SetListText(const std::string&) override {
    tape_->Take<void>(CallId("Scalar.SetListText"), "Scalar.SetListText");
  }
  bool IsInput() override { return tape_->Take<bool>(CallId("Scalar.IsInput"), "Scalar.IsInput"); }
  void SetInputStatus(int32_t) override {
    tape_->Take<void>(CallId("Scalar.SetInputStatus"), "Scalar.SetInputStatus");
  }
  void SetDefaultText(const std::string&) override {
    tape_->Take<void>(CallId("Scalar.SetDefaultText"), "Scalar.SetDefaultText");
  }
  void SetNodeIndex(const Variant&) override {
    tape_->Take<void>(CallId("Scalar.SetNodeIndex"), "Scalar.SetNodeIndex");
  }
  void SetNodeFlag(int32_t) override {
    tape_->Take<void>(CallId("Scalar.SetNodeFlag"), "Scalar.SetNodeFlag");
  }
  void ReloadChoices() override {
    tape_->Take<void>(CallId("Scalar.ReloadChoices"), "Scalar.ReloadChoices");
  }
  std::string Caption() override {
    return tape_->Take<std::string>(CallId("Scalar.Caption"), "Scalar.Caption");
  }
  std::string Unit() override {
    return tape_->Take<std::string>(CallId("Scalar.Unit"), "Scalar.Unit");
  }

 private:
  Tape* tape_;
};

class PlayVariableCollection final : public host::VariableCollection {
 public:
  explicit PlayVariableCollection(Tape& tape) : tape_(&tape) {}
  host::Ref<host::Variable> Item(const std::string&) override {
    return tape_->Take<host::Ref<host::Variable>>(CallId("VariableCollection.Item"),
                                                  "VariableCollection.Item");
  }

 private:
  Tape* tape_;
};

class PlayTemporaryVariableCollection final : public host::TemporaryVariableCollection {
 public:
  explicit PlayTemporaryVariableCollection(Tape& tape) : tape_(&tape) {}
  host::Ref<host::Variable> Item(const std::string&) override {
    return tape_->Take<host::Ref<host::Variable>>(CallId("TemporaryVariableCollection.Item"),
                                                  "TemporaryVariableCollection.Item");
  }
  host::Ref<host::Variable> Add(const std::shared_ptr<host::HostApp>&, const std::string&, int32_t,
                                const std::string&, const Variant&, const Variant&, const Variant&,
                                const Variant&, const Variant&) override {
    return tape_->Take<host::Ref<host::Variable>>(CallId("TemporaryVariableCollection.Add"),
                                                  "TemporaryVariableCollection.Add");
  }
  void Remove(const std::string&) override {
    tape_->Take<void>(CallId("TemporaryVariableCollection.Remove"),
                      "TemporaryVariableCollection.Remove");
  }

 private:
  Tape* tape_;
};

class PlayScalarCollection final : public host::ScalarCollection {
 public:
  explicit PlayScalarCollection(Tape& tape) : tape_(&tape) {}
  host::Ref<host::Scalar> Item(const std::string&) override {
    return tape_->Take<host::Ref<host::Scalar>>(CallId("ScalarCollection.Item"),
                                                "ScalarCollection.Item");
  }

 private:
  Tape* tape_;
};

class PlayHostApp final : public host::HostApp {
 public:
  explicit PlayHostApp(Tape& tape) : tape_(&tape) {}
  std::string ApplicationName() override {
    return tape_->Take<std::string>(CallId("HostApp.ApplicationName"), "HostApp.ApplicationName");
  }
  int16_t NumberOfStreams() override {
    return tape_->Take<int16_t>(CallId("HostApp.NumberOfStreams"), "HostApp.NumberOfStreams");
  }
  void SetNumberOfStreams(int16_t) override {
    tape_->Take<void>(CallId("HostApp.SetNumberOfStreams"), "HostApp.SetNumberOfStreams");
  }
  int32_t CurrentCase() override {
    return tape_->Take<int32_t>(CallId("HostApp.CurrentCase"), "HostApp.CurrentCase");
  }
  Variant MessageContext() override {
    return tape_->Take<Variant>(CallId("HostApp.MessageContext"), "HostApp.MessageContext");
  }
  void SendCommand(const std::string&) override {
    tape_->Take<void>(CallId("HostApp.SendCommand"), "HostApp.SendCommand");
  }
  void SetPageStatus(const std::string&, const std::string&, int32_t, const Variant&) override {
    tape_->Take<void>(CallId("HostApp.SetPageStatus"), "HostApp.SetPageStatus");
  }
  bool GetPageStatus(const std::string&, const std::string&, int32_t) override {
    return tape_->Take<bool>(CallId("HostApp.GetPageStatus"), "HostApp.GetPageStatus");
  }
  void SetPageHidden(const std::string&, const std::string&, int32_t, const Variant&) override {
    tape_->Take<void>(CallId("HostApp.SetPageHidden"), "HostApp.SetPageHidden");
  }
  bool StreamHasOwnProperties(int16_t) override {
    return tape_->Take<bool>(CallId("HostApp.StreamHasOwnProperties"),
                             "HostApp.StreamHasOwnProperties");
  }
  void SetStreamHasOwnProperties(int16_t, bool) override {
    tape_->Take<void>(CallId("HostApp.SetStreamHasOwnProperties"),
                      "HostApp.SetStreamHasOwnProperties");
  }
  Variant ChangeTracking() override {
    return tape_->Take<Variant>(CallId("HostApp.ChangeTracking"), "HostApp.ChangeTracking");
  }
  void SetChangeTracking(const Variant&) override {
    tape_->Take<void>(CallId("HostApp.SetChangeTracking"), "HostApp.SetChangeTracking");
  }
  bool LoadPropertiesFile(const std::shared_ptr<host::Variable>&, int16_t) override {
    return tape_->Take<bool>(CallId("HostApp.LoadPropertiesFile"), "HostApp.LoadPropertiesFile");
  }
  bool LoadPropertiesFileForSide(const std::shared_ptr<host::Scalar>&, int16_t,
                                 const std::string&) override {
    return tape_->Take<bool>(CallId("HostApp.LoadPropertiesFileForSide"),
                             "HostApp.LoadPropertiesFileForSide");
  }
  void ComponentsChanged(int16_t) override {
    tape_->Take<void>(CallId("HostApp.ComponentsChanged"), "HostApp.ComponentsChanged");
  }
  host::Ref<host::HostObject> PropertiesObject(int16_t) override {
    return tape_->Take<host::Ref<host::HostObject>>(CallId("HostApp.PropertiesObject"),
                                                    "HostApp.PropertiesObject");
  }
  void SetPropertiesObject(int16_t, const std::shared_ptr<host::HostObject>&) override {
    tape_->Take<void>(CallId("HostApp.SetPropertiesObject"), "HostApp.SetPropertiesObject");
  }
  host::Ref<host::PropertiesManagerApi> PropertiesManager() override {
    return tape_->Take<host::Ref<host::PropertiesManagerApi>>(CallId("HostApp.PropertiesManager"),
                                                              "HostApp.PropertiesManager");
  }
  host::Ref<host::ThermoInfoCollection> ThermoInfos() override {
    return tape_->Take<host::Ref<host::ThermoInfoCollection>>(CallId("HostApp.ThermoInfos"),
                                                              "HostApp.ThermoInfos");
  }
  bool HasValues(const host::NameArgs&) override {
    return tape_->Take<bool>(CallId("HostApp.HasValues"), "HostApp.HasValues");
  }
  void SetVariablesActive(int32_t, const host::NameArgs&) override {
    tape_->Take<void>(CallId("HostApp.SetVariablesActive"), "HostApp.SetVariablesActive");
  }
  host::Ref<host::VariableCollection> InputVariables() override {
    return tape_->Take<host::Ref<host::VariableCollection>>(CallId("HostApp.InputVariables"),
                                                            "HostApp.InputVariables");
  }
  host::Ref<host::VariableCollection> ResultVariables() override {
    return tape_->Take<host::Ref<host::VariableCollection>>(CallId("HostApp.ResultVariables"),
                                                            "HostApp.ResultVariables");
  }
  host::Ref<host::VariableCollection> GlobalVariables() override {
    return tape_->Take<host::Ref<host::VariableCollection>>(CallId("HostApp.GlobalVariables"),
                                                            "HostApp.GlobalVariables");
  }
  host::Ref<host::TemporaryVariableCollection> TemporaryVariables() override {
    return tape_->Take<host::Ref<host::TemporaryVariableCollection>>(
        CallId("HostApp.TemporaryVariables"), "HostApp.TemporaryVariables");
  }
  host::Ref<host::ScalarCollection> Scalars() override {
    return tape_->Take<host::Ref<host::ScalarCollection>>(CallId("HostApp.Scalars"),
                                                          "HostApp.Scalars");
  }
  host::Ref<host::ScalarCollection> ResultScalars() override {
    return tape_->Take<host::Ref<host::ScalarCollection>>(CallId("HostApp.ResultScalars"),
                                                          "HostApp.ResultScalars");
  }
  host::Ref<host::UiServices> UIServices() override {
    return tape_->Take<host::Ref<host::UiServices>>(CallId("HostApp.UIServices"),
                                                    "HostApp.UIServices");
  }
  host::Ref<host::Navigator> FormNavigator() override {
    return tape_->Take<host::Ref<host::Navigator>>(CallId("HostApp.FormNavigator"),
                                                   "HostApp.FormNavigator");
  }
  host::Ref<host::Service> QELService() override {
    return tape_->Take<host::Ref<host::Service>>(CallId("HostApp.QELService"),
                                                 "HostApp.QELService");
  }

 private:
  Tape* tape_;
};

class PlayUiServices final : public host::UiServices {
 public:
  explicit PlayUiServices(Tape& tape) : tape_(&tape) {}
  void ReparentWindow(int32_t, int32_t) override {
    tape_->Take<void>(CallId("UiServices.ReparentWindow"), "UiServices.ReparentWindow");
  }
  std::string GetMessageText(const std::string&, const std::string&, const Variant&) override {
    return tape_->Take<std::string>(CallId("UiServices.GetMessageText"),
                                    "UiServices.GetMessageText");
  }
  void NotifyCountChange(const std::shared_ptr<host::HostApp>&, const std::string&, int32_t,
                         Variant& result) override {
    tape_->Take<void>(CallId("UiServices.NotifyCountChange"), "UiServices.NotifyCountChange");
    tape_->Output(result);
  }
  void AnchorControl(host::WindowObject&, const Variant&, const Variant&, int32_t, int32_t,
                     int32_t& last_width, int32_t& last_height) override {
    tape_->Take<void>(CallId("UiServices.AnchorControl"), "UiServices.AnchorControl");
    tape_->Output(last_width);
    tape_->Output(last_height);
  }
  void StreamCountSet(const std::shared_ptr<host::HostApp>&) override {
    tape_->Take<void>(CallId("UiServices.StreamCountSet"), "UiServices.StreamCountSet");
  }
  void UpdateStreamCount(const std::shared_ptr<host::HostApp>&, int16_t, Variant& result) override {
    tape_->Take<void>(CallId("UiServices.UpdateStreamCount"), "UiServices.UpdateStreamCount");
    tape_->Output(result);
  }
  bool PrepareThermo(const std::shared_ptr<host::HostApp>&) override {
    return tape_->Take<bool>(CallId("UiServices.PrepareThermo"), "UiServices.PrepareThermo");
  }
  std::string OpenFileDialog(host::FileDialogObject&) override {
    return tape_->Take<std::string>(CallId("UiServices.OpenFileDialog"),
                                    "UiServices.OpenFileDialog");
  }
  void LoadProblemFile(const std::shared_ptr<host::HostApp>&, const std::string&,
                       int16_t) override {
    tape_->Take<void>(CallId("UiServices.LoadProblemFile"), "UiServices.LoadProblemFile");
  }
  bool GenerateCurves(const std::shared_ptr<host::HostApp>&, int16_t, const std::string&,
                      const std::string&, const std::string&) override {
    return tape_->Take<bool>(CallId("UiServices.GenerateCurves"), "UiServices.GenerateCurves");
  }
  std::string CaseLetter(int32_t) override {
    return tape_->Take<std::string>(CallId("UiServices.CaseLetter"), "UiServices.CaseLetter");
  }
  bool SelectCase(int32_t, const std::shared_ptr<host::HostApp>&) override {
    return tape_->Take<bool>(CallId("UiServices.SelectCase"), "UiServices.SelectCase");
  }

 private:
  Tape* tape_;
};

class PlayNodeControls final : public host::NodeControls {
 public:
  explicit PlayNodeControls(Tape& tape) : tape_(&tape) {}
  int32_t Count() override {
    return tape_->Take<int32_t>(CallId("NodeControls.Count"), "NodeControls.Count");
  }
  void Add(const std::shared_ptr<host::Scalar>&) override {
    tape_->Take<void>(CallId("NodeControls.Add"), "NodeControls.Add");
  }

 private:
  Tape* tape_;
};

class PlayNavigatorNode final : public host::NavigatorNode {
 public:
  explicit PlayNavigatorNode(Tape& tape) : tape_(&tape) {}
  host::Ref<host::NodeControls> Controls() override {
    return tape_->Take<host::Ref<host::NodeControls>>(CallId("NavigatorNode.Controls"),
                                                      "NavigatorNode.Controls");
  }
  Variant Index() override {
    return tape_->Take<Variant>(CallId("NavigatorNode.Index"), "NavigatorNode.Index");
  }

 private:
  Tape* tape_;
};

class PlayNavigatorNodes final : public host::NavigatorNodes {
 public:
  explicit PlayNavigatorNodes(Tape& tape) : tape_(&tape) {}
  host::Ref<host::NavigatorNode> Item(const std::string&) override {
    return tape_->Take<host::Ref<host::NavigatorNode>>(CallId("NavigatorNodes.Item"),
                                                       "NavigatorNodes.Item");
  }

 private:
  Tape* tape_;
};

class PlayNavigator final : public host::Navigator {
 public:
  explicit PlayNavigator(Tape& tape) : tape_(&tape) {}
  void SetTabStatus(const std::string&, const std::string&, int32_t, bool) override {
    tape_->Take<void>(CallId("Navigator.SetTabStatus"), "Navigator.SetTabStatus");
  }
  void ReloadFormNavigator(int16_t) override {
    tape_->Take<void>(CallId("Navigator.ReloadFormNavigator"), "Navigator.ReloadFormNavigator");
  }
  host::Ref<host::NavigatorNodes> GetNodes() override {
    return tape_->Take<host::Ref<host::NavigatorNodes>>(CallId("Navigator.GetNodes"),
                                                        "Navigator.GetNodes");
  }

 private:
  Tape* tape_;
};

class PlayService final : public host::Service {
 public:
  explicit PlayService(Tape& tape) : tape_(&tape) {}
  Variant StartUpMode() override {
    return tape_->Take<Variant>(CallId("Service.StartUpMode"), "Service.StartUpMode");
  }
  Variant EnableRunButton() override {
    return tape_->Take<Variant>(CallId("Service.EnableRunButton"), "Service.EnableRunButton");
  }

 private:
  Tape* tape_;
};

class PlayThermoComponent final : public host::ThermoComponent {
 public:
  explicit PlayThermoComponent(Tape& tape) : tape_(&tape) {}
  void Load(const std::string&, int32_t) override {
    tape_->Take<void>(CallId("ThermoComponent.Load"), "ThermoComponent.Load");
  }

 private:
  Tape* tape_;
};

class PlayThermoComponents final : public host::ThermoComponents {
 public:
  explicit PlayThermoComponents(Tape& tape) : tape_(&tape) {}
  int16_t Count() override {
    return tape_->Take<int16_t>(CallId("ThermoComponents.Count"), "ThermoComponents.Count");
  }
  void Add(const std::shared_ptr<host::ThermoComponent>&, const std::string&) override {
    tape_->Take<void>(CallId("ThermoComponents.Add"), "ThermoComponents.Add");
  }
  void RemoveOne() override {
    tape_->Take<void>(CallId("ThermoComponents.RemoveOne"), "ThermoComponents.RemoveOne");
  }

 private:
  Tape* tape_;
};

class PlayThermoObject final : public host::ThermoObject {
 public:
  explicit PlayThermoObject(Tape& tape) : tape_(&tape) {}
  bool IsReady() override {
    return tape_->Take<bool>(CallId("ThermoObject.IsReady"), "ThermoObject.IsReady");
  }
  void Initialise() override {
    tape_->Take<void>(CallId("ThermoObject.Initialise"), "ThermoObject.Initialise");
  }
  std::string PackageName() override {
    return tape_->Take<std::string>(CallId("ThermoObject.PackageName"), "ThermoObject.PackageName");
  }
  host::Ref<host::ThermoComponents> Components() override {
    return tape_->Take<host::Ref<host::ThermoComponents>>(CallId("ThermoObject.Components"),
                                                          "ThermoObject.Components");
  }

 private:
  Tape* tape_;
};

class PlayPackageFileObject final : public host::PackageFileObject {
 public:
  explicit PlayPackageFileObject(Tape& tape) : tape_(&tape) {}
  void SetProperty(const std::string&, const Variant&) override {
    tape_->Take<void>(CallId("PackageFileObject.SetProperty"), "PackageFileObject.SetProperty");
  }

 private:
  Tape* tape_;
};

class PlayThermoHolder final : public host::ThermoHolder {
 public:
  explicit PlayThermoHolder(Tape& tape) : tape_(&tape) {}
  host::Ref<host::HostObject> Object() override {
    return tape_->Take<host::Ref<host::HostObject>>(CallId("ThermoHolder.Object"),
                                                    "ThermoHolder.Object");
  }

 private:
  Tape* tape_;
};

class PlayThermoInfoCollection final : public host::ThermoInfoCollection {
 public:
  explicit PlayThermoInfoCollection(Tape& tape) : tape_(&tape) {}
  host::Ref<host::ThermoHolder> Item(const std::string&) override {
    return tape_->Take<host::Ref<host::ThermoHolder>>(CallId("ThermoInfoCollection.Item"),
                                                      "ThermoInfoCollection.Item");
  }
  void Remove(const std::string&) override {
    tape_->Take<void>(CallId("ThermoInfoCollection.Remove"), "ThermoInfoCollection.Remove");
  }

 private:
  Tape* tape_;
};

class PlayPropertiesManagerApi final : public host::PropertiesManagerApi {
 public:
  explicit PlayPropertiesManagerApi(Tape& tape) : tape_(&tape) {}
  void SetStream(int16_t) override {
    tape_->Take<void>(CallId("PropertiesManagerApi.SetStream"), "PropertiesManagerApi.SetStream");
  }
  void CreateTPObj(std::shared_ptr<host::HostObject>& package_object,
                   const std::shared_ptr<host::HostApp>&, const std::string&,
                   const Variant&) override {
    tape_->Take<void>(CallId("PropertiesManagerApi.CreateTPObj"),
                      "PropertiesManagerApi.CreateTPObj");
    tape_->Output(package_object);
  }
  void LoadList(const std::shared_ptr<host::HostObject>&, const std::shared_ptr<host::HostApp>&,
                const std::string&) override {
    tape_->Take<void>(CallId("PropertiesManagerApi.LoadList"), "PropertiesManagerApi.LoadList");
  }
  void PutMyTPCompMultiStream(const std::shared_ptr<host::HostObject>&,
                              const std::shared_ptr<host::HostApp>&, const std::string&,
                              int16_t) override {
    tape_->Take<void>(CallId("PropertiesManagerApi.PutMyTPCompMultiStream"),
                      "PropertiesManagerApi.PutMyTPCompMultiStream");
  }
  void PutMyTPDatabanks(const std::shared_ptr<host::HostObject>&, int32_t,
                        const std::vector<std::string>&) override {
    tape_->Take<void>(CallId("PropertiesManagerApi.PutMyTPDatabanks"),
                      "PropertiesManagerApi.PutMyTPDatabanks");
  }

 private:
  Tape* tape_;
};

class PlayNameList final : public host::NameList {
 public:
  explicit PlayNameList(Tape& tape) : tape_(&tape) {}
  void Add(const std::string&) override {
    tape_->Take<void>(CallId("NameList.Add"), "NameList.Add");
  }
  int32_t Count() override {
    return tape_->Take<int32_t>(CallId("NameList.Count"), "NameList.Count");
  }

 private:
  Tape* tape_;
};

class PlayComponentListFiller final : public host::ComponentListFiller {
 public:
  explicit PlayComponentListFiller(Tape& tape) : tape_(&tape) {}
  host::Ref<host::NameList> Names() override {
    return tape_->Take<host::Ref<host::NameList>>(CallId("ComponentListFiller.Names"),
                                                  "ComponentListFiller.Names");
  }
  void Attach(const std::shared_ptr<host::HostApp>&, int32_t) override {
    tape_->Take<void>(CallId("ComponentListFiller.Attach"), "ComponentListFiller.Attach");
  }
  void Run() override {
    tape_->Take<void>(CallId("ComponentListFiller.Run"), "ComponentListFiller.Run");
  }

 private:
  Tape* tape_;
};

class PlayKelmComponentSearch final : public host::KelmComponentSearch {
 public:
  explicit PlayKelmComponentSearch(Tape& tape) : tape_(&tape) {}
  host::Ref<host::NameList> Names() override {
    return tape_->Take<host::Ref<host::NameList>>(CallId("KelmComponentSearch.Names"),
                                                  "KelmComponentSearch.Names");
  }
  void SetStream(int16_t) override {
    tape_->Take<void>(CallId("KelmComponentSearch.SetStream"), "KelmComponentSearch.SetStream");
  }
  void Attach(const std::shared_ptr<host::HostApp>&, bool) override {
    tape_->Take<void>(CallId("KelmComponentSearch.Attach"), "KelmComponentSearch.Attach");
  }
  void Run() override {
    tape_->Take<void>(CallId("KelmComponentSearch.Run"), "KelmComponentSearch.Run");
  }

 private:
  Tape* tape_;
};

class PlayComponentFinder final : public host::ComponentFinder {
 public:
  explicit PlayComponentFinder(Tape& tape) : tape_(&tape) {}
  void SetPackageObject(const std::shared_ptr<host::HostObject>&) override {
    tape_->Take<void>(CallId("ComponentFinder.SetPackageObject"),
                      "ComponentFinder.SetPackageObject");
  }
  void SetMode(const std::string&) override {
    tape_->Take<void>(CallId("ComponentFinder.SetMode"), "ComponentFinder.SetMode");
  }
  int16_t Show() override {
    return tape_->Take<int16_t>(CallId("ComponentFinder.Show"), "ComponentFinder.Show");
  }
  void GetComponents(int32_t& count, std::vector<std::string>& names) override {
    tape_->Take<void>(CallId("ComponentFinder.GetComponents"), "ComponentFinder.GetComponents");
    tape_->Output(count);
    tape_->Output(names);
  }
  void GetDatabanks(int32_t& count, std::vector<std::string>& list) override {
    tape_->Take<void>(CallId("ComponentFinder.GetDatabanks"), "ComponentFinder.GetDatabanks");
    tape_->Output(count);
    tape_->Output(list);
  }

 private:
  Tape* tape_;
};

class PlayRecapVariablesDialog final : public host::RecapVariablesDialog {
 public:
  explicit PlayRecapVariablesDialog(Tape& tape) : tape_(&tape) {}
  void Show(const std::shared_ptr<host::HostApp>&,
            const std::shared_ptr<host::Variable>&) override {
    tape_->Take<void>(CallId("RecapVariablesDialog.Show"), "RecapVariablesDialog.Show");
  }
  int16_t Result() override {
    return tape_->Take<int16_t>(CallId("RecapVariablesDialog.Result"),
                                "RecapVariablesDialog.Result");
  }

 private:
  Tape* tape_;
};

class PlayPlatform final : public host::Platform {
 public:
  explicit PlayPlatform(Tape& tape) : tape_(&tape) {}
  host::MsgBoxResult MsgBox(const host::MsgBoxRequest&) override {
    return tape_->Take<host::MsgBoxResult>(CallId("Platform.MsgBox"), "Platform.MsgBox");
  }
  int16_t MousePointer() override {
    return tape_->Take<int16_t>(CallId("Platform.MousePointer"), "Platform.MousePointer");
  }
  void SetMousePointer(int16_t) override {
    tape_->Take<void>(CallId("Platform.SetMousePointer"), "Platform.SetMousePointer");
  }
  std::optional<int32_t> RegOpenKey(const std::string&) override {
    return tape_->Take<std::optional<int32_t>>(CallId("Platform.RegOpenKey"),
                                               "Platform.RegOpenKey");
  }
  host::RegistryRead RegQueryValue(int32_t, const std::string&, int32_t) override {
    return tape_->Take<host::RegistryRead>(CallId("Platform.RegQueryValue"),
                                           "Platform.RegQueryValue");
  }
  void RegCloseKey(int32_t) override {
    tape_->Take<void>(CallId("Platform.RegCloseKey"), "Platform.RegCloseKey");
  }
  bool FileExists(const std::string&) override {
    return tape_->Take<bool>(CallId("Platform.FileExists"), "Platform.FileExists");
  }
  host::Ref<host::ComponentListFiller> CreateComponentListFiller() override {
    return tape_->Take<host::Ref<host::ComponentListFiller>>(
        CallId("Platform.CreateComponentListFiller"), "Platform.CreateComponentListFiller");
  }
  host::Ref<host::KelmComponentSearch> CreateKelmComponentSearch() override {
    return tape_->Take<host::Ref<host::KelmComponentSearch>>(
        CallId("Platform.CreateKelmComponentSearch"), "Platform.CreateKelmComponentSearch");
  }
  host::Ref<host::ThermoComponent> CreateThermoComponent() override {
    return tape_->Take<host::Ref<host::ThermoComponent>>(CallId("Platform.CreateThermoComponent"),
                                                         "Platform.CreateThermoComponent");
  }
  host::Ref<host::RecapVariablesDialog> CreateRecapVariablesDialog() override {
    return tape_->Take<host::Ref<host::RecapVariablesDialog>>(
        CallId("Platform.CreateRecapVariablesDialog"), "Platform.CreateRecapVariablesDialog");
  }
  host::Ref<host::HostObject> CreateObject(const std::string&) override {
    return tape_->Take<host::Ref<host::HostObject>>(CallId("Platform.CreateObject"),
                                                    "Platform.CreateObject");
  }

 private:
  Tape* tape_;
};

// --- recording twins ---

class RecVariable final : public host::Variable {
 public:
  RecVariable(std::shared_ptr<host::Variable> in, Recorder& rec) : in_(std::move(in)), rec_(&rec) {}
  const std::string& Name() override {
    return rec_->Put(CallId("Variable.Name"), "Variable.Name",
                     [&]() -> const std::string& { return in_->Name(); });
  }
  bool Active() override {
    return rec_->Put(CallId("Variable.Active"), "Variable.Active", [&] { return in_->Active(); });
  }
  void SetActive(bool active) override {
    rec_->Put(CallId("Variable.SetActive"), "Variable.SetActive",
              [&] { return in_->SetActive(active); });
  }
  void ActiveInColumn(int16_t column, bool active) override {
    rec_->Put(CallId("Variable.ActiveInColumn"), "Variable.ActiveInColumn",
              [&] { return in_->ActiveInColumn(column, active); });
  }
  int16_t Column() override {
    return rec_->Put(CallId("Variable.Column"), "Variable.Column", [&] { return in_->Column(); });
  }
  void SetColumn(int16_t column) override {
    rec_->Put(CallId("Variable.SetColumn"), "Variable.SetColumn",
              [&] { return in_->SetColumn(column); });
  }
  int16_t Page() override {
    return rec_->Put(CallId("Variable.Page"), "Variable.Page", [&] { return in_->Page(); });
  }
  void SetPage(int16_t page) override {
    rec_->Put(CallId("Variable.SetPage"), "Variable.SetPage", [&] { return in_->SetPage(page); });
  }
  int32_t RowCount() override {
    return rec_->Put(CallId("Variable.RowCount"), "Variable.RowCount",
                     [&] { return in_->RowCount(); });
  }
  int32_t ColumnCount() override {
    return rec_->Put(CallId("Variable.ColumnCount"), "Variable.ColumnCount",
                     [&] { return in_->ColumnCount(); });
  }
  int32_t ElementCount() override {
    return rec_->Put(CallId("Variable.ElementCount"), "Variable.ElementCount",
                     [&] { return in_->ElementCount(); });
  }
  void SetElementCount(int32_t count, const std::string& default_text) override {
    rec_->Put(CallId("Variable.SetElementCount"), "Variable.SetElementCount",
              [&] { return in_->SetElementCount(count, default_text); });
  }
  int32_t FilledRows(int16_t column) override {
    return rec_->Put(CallId("Variable.FilledRows"), "Variable.FilledRows",
                     [&] { return in_->FilledRows(column); });
  }
  int16_t FilledCount() override {
    return rec_->Put(CallId("Variable.FilledCount"), "Variable.FilledCount",
                     [&] { return in_->FilledCount(); });
  }
  Variant ElementValue(int32_t row, int32_t column, const Variant& default_value) override {
    return rec_->Put(CallId("Variable.ElementValue"), "Variable.ElementValue",
                     [&] { return in_->ElementValue(row, column, default_value); });
  }
  std::string ElementText(int32_t row, int32_t column) override {
    return rec_->Put(CallId("Variable.ElementText"), "Variable.ElementText",
                     [&] { return in_->ElementText(row, column); });
  }
  void SetElementText(int32_t row, int32_t column, const std::string& text) override {
    rec_->Put(CallId("Variable.SetElementText"), "Variable.SetElementText",
              [&] { return in_->SetElementText(row, column, text); });
  }
  void SetElementValue(int32_t row, int32_t column, const Variant& default_value,
                       const Variant& value) override {
    rec_->Put(CallId("Variable.SetElementValue"), "Variable.SetElementValue",
              [&] { return in_->SetElementValue(row, column, default_value, value); });
  }
  void SetElementString(int32_t row, int32_t column, const std::string& text) override {
    rec_->Put(CallId("Variable.SetElementString"), "Variable.SetElementString",
              [&] { return in_->SetElementString(row, column, text); });
  }
  int32_t ElementStatus(int32_t row, int32_t column) override {
    return rec_->Put(CallId("Variable.ElementStatus"), "Variable.ElementStatus",
                     [&] { return in_->ElementStatus(row, column); });
  }
  void SetElementStatus(int32_t row, int32_t column, int32_t status) override {
    rec_->Put(CallId("Variable.SetElementStatus"), "Variable.SetElementStatus",
              [&] { return in_->SetElementStatus(row, column, status); });
  }
  Variant ItemValue(int32_t index, const Variant& default_value) override {
    return rec_->Put(CallId("Variable.ItemValue"), "Variable.ItemValue",
                     [&] { return in_->ItemValue(index, default_value); });
  }
  std::string ItemText(int32_t index) override {
    return rec_->Put(CallId("Variable.ItemText"), "Variable.ItemText",
                     [&] { return in_->ItemText(index); });
  }
  void SetItemText(int32_t index, const std::string& text) override {
    rec_->Put(CallId("Variable.SetItemText"), "Variable.SetItemText",
              [&] { return in_->SetItemText(index, text); });
  }
  void SetItemValue(int32_t index, const Variant& default_value, const Variant& value) override {
    rec_->Put(CallId("Variable.SetItemValue"), "Variable.SetItemValue",
              [&] { return in_->SetItemValue(index, default_value, value); });
  }
  std::string ItemListText(int32_t index) override {
    return rec_->Put(CallId("Variable.ItemListText"), "Variable.ItemListText",
                     [&] { return in_->ItemListText(index); });
  }
  void SetItemListText(int32_t index, const std::string& text) override {
    rec_->Put(CallId("Variable.SetItemListText"), "Variable.SetItemListText",
              [&] { return in_->SetItemListText(index, text); });
  }
  bool IsItemInput(int32_t index) override {
    return rec_->Put(CallId("Variable.IsItemInput"), "Variable.IsItemInput",
                     [&] { return in_->IsItemInput(index); });
  }
  void SetItemInputStatus(int32_t index, int32_t status) override {
    rec_->Put(CallId("Variable.SetItemInputStatus"), "Variable.SetItemInputStatus",
              [&] { return in_->SetItemInputStatus(index, status); });
  }
  void ResetItem(int32_t index) override {
    rec_->Put(CallId("Variable.ResetItem"), "Variable.ResetItem",
              [&] { return in_->ResetItem(index); });
  }
  void ReloadChoices(int32_t index) override {
    rec_->Put(CallId("Variable.ReloadChoices"), "Variable.ReloadChoices",
              [&] { return in_->ReloadChoices(index); });
  }
  void Clear(int32_t flag) override {
    rec_->Put(CallId("Variable.Clear"), "Variable.Clear", [&] { return in_->Clear(flag); });
  }
  void ClearPage(int16_t page, int32_t flag) override {
    rec_->Put(CallId("Variable.ClearPage"), "Variable.ClearPage",
              [&] { return in_->ClearPage(page, flag); });
  }
  void ClearColumn(int16_t column) override {
    rec_->Put(CallId("Variable.ClearColumn"), "Variable.ClearColumn",
              [&] { return in_->ClearColumn(column); });
  }
  void PutItem(const std::string& text, int32_t index) override {
    rec_->Put(CallId("Variable.PutItem"), "Variable.PutItem",
              [&] { return in_->PutItem(text, index); });
  }
  void DeleteRow(int32_t row) override {
    rec_->Put(CallId("Variable.DeleteRow"), "Variable.DeleteRow",
              [&] { return in_->DeleteRow(row); });
  }
  Variant Quantity() override {
    return rec_->Put(CallId("Variable.Quantity"), "Variable.Quantity",
                     [&] { return in_->Quantity(); });
  }
  Variant DataType() override {
    return rec_->Put(CallId("Variable.DataType"), "Variable.DataType",
                     [&] { return in_->DataType(); });
  }
  Variant UnitSet() override {
    return rec_->Put(CallId("Variable.UnitSet"), "Variable.UnitSet",
                     [&] { return in_->UnitSet(); });
  }
  std::string Caption() override {
    return rec_->Put(CallId("Variable.Caption"), "Variable.Caption",
                     [&] { return in_->Caption(); });
  }
  std::string Unit() override {
    return rec_->Put(CallId("Variable.Unit"), "Variable.Unit", [&] { return in_->Unit(); });
  }
  Variant ElementValueSI(int32_t n, int32_t i) override {
    return rec_->Put(CallId("Variable.ElementValueSI"), "Variable.ElementValueSI",
                     [&] { return in_->ElementValueSI(n, i); });
  }
  void SetValuesPureSI(int32_t i, const Variant& value) override {
    rec_->Put(CallId("Variable.SetValuesPureSI"), "Variable.SetValuesPureSI",
              [&] { return in_->SetValuesPureSI(i, value); });
  }

 private:
  std::shared_ptr<host::Variable> in_;
  Recorder* rec_;
};

class RecScalar final : public host::Scalar {
 public:
  RecScalar(std::shared_ptr<host::Scalar> in, Recorder& rec) : in_(std::move(in)), rec_(&rec) {}
  const std::string& Name() override {
    return rec_->Put(CallId("Scalar.Name"), "Scalar.Name",
                     [&]() -> const std::string& { return in_->Name(); });
  }
  Variant Value(const Variant& index) override {
    return rec_->Put(CallId("Scalar.Value"), "Scalar.Value", [&] { return in_->Value(index); });
  }
  void SetValue(const Variant& index, const Variant& value) override {
    rec_->Put(CallId("Scalar.SetValue"), "Scalar.SetValue",
              [&] { return in_->SetValue(index, value); });
  }
  std::string Text() override {
    return rec_->Put(CallId("Scalar.Text"), "Scalar.Text", [&] { return in_->Text(); });
  }
  void SetText(const std::string& text) override {
    rec_->Put(CallId("Scalar.SetText"), "Scalar.SetText", [&] { return in_->SetText(text); });
  }
  void SetActive(bool active) override {
    rec_->Put(CallId("Scalar.SetActive"), "Scalar.SetActive",
              [&] { return in_->SetActive(active); });
  }
  std::string ValueText() override {
    return rec_->Put(CallId("Scalar.ValueText"), "Scalar.ValueText",
                     [&] { return in_->ValueText(); });
  }
  std::string ListText() override {
    return rec_->Put(CallId("Scalar.ListText"), "Scalar.ListText", [&] { return in_->ListText(); });
  }
  void SetListText(const std::string& text) override {
    rec_->Put(CallId("Scalar.SetListText"), "Scalar.SetListText",
              [&] { return in_->SetListText(text); });
  }
  bool IsInput() override {
    return rec_->Put(CallId("Scalar.IsInput"), "Scalar.IsInput", [&] { return in_->IsInput(); });
  }
  void SetInputStatus(int32_t status) override {
    rec_->Put(CallId("Scalar.SetInputStatus"), "Scalar.SetInputStatus",
              [&] { return in_->SetInputStatus(status); });
  }
  void SetDefaultText(const std::string& text) override {
    rec_->Put(CallId("Scalar.SetDefaultText"), "Scalar.SetDefaultText",
              [&] { return in_->SetDefaultText(text); });
  }
  void SetNodeIndex(const Variant& index) override {
    rec_->Put(CallId("Scalar.SetNodeIndex"), "Scalar.SetNodeIndex",
              [&] { return in_->SetNodeIndex(index); });
  }
  void SetNodeFlag(int32_t flag) override {
    rec_->Put(CallId("Scalar.SetNodeFlag"), "Scalar.SetNodeFlag",
              [&] { return in_->SetNodeFlag(flag); });
  }
  void ReloadChoices() override {
    rec_->Put(CallId("Scalar.ReloadChoices"), "Scalar.ReloadChoices",
              [&] { return in_->ReloadChoices(); });
  }
  std::string Caption() override {
    return rec_->Put(CallId("Scalar.Caption"), "Scalar.Caption", [&] { return in_->Caption(); });
  }
  std::string Unit() override {
    return rec_->Put(CallId("Scalar.Unit"), "Scalar.Unit", [&] { return in_->Unit(); });
  }

 private:
  std::shared_ptr<host::Scalar> in_;
  Recorder* rec_;
};

class RecVariableCollection final : public host::VariableCollection {
 public:
  RecVariableCollection(std::shared_ptr<host::VariableCollection> in, Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  host::Ref<host::Variable> Item(const std::string& name) override {
    return rec_->Object<host::Variable>(CallId("VariableCollection.Item"),
                                        "VariableCollection.Item", [&] { return in_->Item(name); });
  }

 private:
  std::shared_ptr<host::VariableCollection> in_;
  Recorder* rec_;
};

class RecTemporaryVariableCollection final : public host::TemporaryVariableCollection {
 public:
  RecTemporaryVariableCollection(std::shared_ptr<host::TemporaryVariableCollection> in,
                                 Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  host::Ref<host::Variable> Item(const std::string& name) override {
    return rec_->Object<host::Variable>(CallId("TemporaryVariableCollection.Item"),
                                        "TemporaryVariableCollection.Item",
                                        [&] { return in_->Item(name); });
  }
  host::Ref<host::Variable> Add(const std::shared_ptr<host::HostApp>& host,
                                const std::string& description, int32_t size,
                                const std::string& name, const Variant& quantity,
                                const Variant& data_type, const Variant& unit_set,
                                const Variant& arg8, const Variant& arg9) override {
    return rec_->Object<host::Variable>(
        CallId("TemporaryVariableCollection.Add"), "TemporaryVariableCollection.Add", [&] {
          return in_->Add(rec_->Unwrap(host), description, size, name, quantity, data_type,
                          unit_set, arg8, arg9);
        });
  }
  void Remove(const std::string& name) override {
    rec_->Put(CallId("TemporaryVariableCollection.Remove"), "TemporaryVariableCollection.Remove",
              [&] { return in_->Remove(name); });
  }

 private:
  std::shared_ptr<host::TemporaryVariableCollection> in_;
  Recorder* rec_;
};

class RecScalarCollection final : public host::ScalarCollection {
 public:
  RecScalarCollection(std::shared_ptr<host::ScalarCollection> in, Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  host::Ref<host::Scalar> Item(const std::string& name) override {
    return rec_->Object<host::Scalar>(CallId("ScalarCollection.Item"), "ScalarCollection.Item",
                                      [&] { return in_->Item(name); });
  }

 private:
  std::shared_ptr<host::ScalarCollection> in_;
  Recorder* rec_;
};

class RecHostApp final : public host::HostApp {
 public:
  RecHostApp(std::shared_ptr<host::HostApp> in, Recorder& rec) : in_(std::move(in)), rec_(&rec) {}
  std::string ApplicationName() override {
    return rec_->Put(CallId("HostApp.ApplicationName"), "HostApp.ApplicationName",
                     [&] { return in_->ApplicationName(); });
  }
  int16_t NumberOfStreams() override {
    return rec_->Put(CallId("HostApp.NumberOfStreams"), "HostApp.NumberOfStreams",
                     [&] { return in_->NumberOfStreams(); });
  }
  void SetNumberOfStreams(int16_t count) override {
    rec_->Put(CallId("HostApp.SetNumberOfStreams"), "HostApp.SetNumberOfStreams",
              [&] { return in_->SetNumberOfStreams(count); });
  }
  int32_t CurrentCase() override {
    return rec_->Put(CallId("HostApp.CurrentCase"), "HostApp.CurrentCase",
                     [&] { return in_->CurrentCase(); });
  }
  Variant MessageContext() override {
    return rec_->Put(CallId("HostApp.MessageContext"), "HostApp.MessageContext",
                     [&] { return in_->MessageContext(); });
  }
  void SendCommand(const std::string& command) override {
    rec_->Put(CallId("HostApp.SendCommand"), "HostApp.SendCommand",
              [&] { return in_->SendCommand(command); });
  }
  void SetPageStatus(const std::string& page, const std::string& tab, int32_t index,
                     const Variant& flag) override {
    rec_->Put(CallId("HostApp.SetPageStatus"), "HostApp.SetPageStatus",
              [&] { return in_->SetPageStatus(page, tab, index, flag); });
  }
  bool GetPageStatus(const std::string& page, const std::string& tab, int32_t index) override {
    return rec_->Put(CallId("HostApp.GetPageStatus"), "HostApp.GetPageStatus",
                     [&] { return in_->GetPageStatus(page, tab, index); });
  }
  void SetPageHidden(const std::string& page, const std::string& tab, int32_t index,
                     const Variant& flag) override {
    rec_->Put(CallId("HostApp.SetPageHidden"), "HostApp.SetPageHidden",
              [&] { return in_->SetPageHidden(page, tab, index, flag); });
  }
  bool StreamHasOwnProperties(int16_t stream) override {
    return rec_->Put(CallId("HostApp.StreamHasOwnProperties"), "HostApp.StreamHasOwnProperties",
                     [&] { return in_->StreamHasOwnProperties(stream); });
  }
  void SetStreamHasOwnProperties(int16_t stream, bool own) override {
    rec_->Put(CallId("HostApp.SetStreamHasOwnProperties"), "HostApp.SetStreamHasOwnProperties",
              [&] { return in_->SetStreamHasOwnProperties(stream, own); });
  }
  Variant ChangeTracking() override {
    return rec_->Put(CallId("HostApp.ChangeTracking"), "HostApp.ChangeTracking",
                     [&] { return in_->ChangeTracking(); });
  }
  void SetChangeTracking(const Variant& value) override {
    rec_->Put(CallId("HostApp.SetChangeTracking"), "HostApp.SetChangeTracking",
              [&] { return in_->SetChangeTracking(value); });
  }
  bool LoadPropertiesFile(const std::shared_ptr<host::Variable>& file_name,
                          int16_t stream) override {
    return rec_->Put(CallId("HostApp.LoadPropertiesFile"), "HostApp.LoadPropertiesFile",
                     [&] { return in_->LoadPropertiesFile(rec_->Unwrap(file_name), stream); });
  }
  bool LoadPropertiesFileForSide(const std::shared_ptr<host::Scalar>& file_name, int16_t stream,
                                 const std::string& side_suffix) override {
    return rec_->Put(
        CallId("HostApp.LoadPropertiesFileForSide"), "HostApp.LoadPropertiesFileForSide", [&] {
          return in_->LoadPropertiesFileForSide(rec_->Unwrap(file_name), stream, side_suffix);
        });
  }
  void ComponentsChanged(int16_t stream) override {
    rec_->Put(CallId("HostApp.ComponentsChanged"), "HostApp.ComponentsChanged",
              [&] { return in_->ComponentsChanged(stream); });
  }
  host::Ref<host::HostObject> PropertiesObject(int16_t stream) override {
    return rec_->Object<host::HostObject>(CallId("HostApp.PropertiesObject"),
                                          "HostApp.PropertiesObject",
                                          [&] { return in_->PropertiesObject(stream); });
  }
  void SetPropertiesObject(int16_t stream, const std::shared_ptr<host::HostObject>& obj) override {
    rec_->Put(CallId("HostApp.SetPropertiesObject"), "HostApp.SetPropertiesObject",
              [&] { return in_->SetPropertiesObject(stream, rec_->Unwrap(obj)); });
  }
  host::Ref<host::PropertiesManagerApi> PropertiesManager() override {
    return rec_->Object<host::PropertiesManagerApi>(CallId("HostApp.PropertiesManager"),
                                                    "HostApp.PropertiesManager",
                                                    [&] { return in_->PropertiesManager(); });
  }
  host::Ref<host::ThermoInfoCollection> ThermoInfos() override {
    return rec_->Object<host::ThermoInfoCollection>(
        CallId("HostApp.ThermoInfos"), "HostApp.ThermoInfos", [&] { return in_->ThermoInfos(); });
  }
  bool HasValues(const host::NameArgs& names) override {
    return rec_->Put(CallId("HostApp.HasValues"), "HostApp.HasValues",
                     [&] { return in_->HasValues(names); });
  }
  void SetVariablesActive(int32_t active, const host::NameArgs& names) override {
    rec_->Put(CallId("HostApp.SetVariablesActive"), "HostApp.SetVariablesActive",
              [&] { return in_->SetVariablesActive(active, names); });
  }
  host::Ref<host::VariableCollection> InputVariables() override {
    return rec_->Object<host::VariableCollection>(CallId("HostApp.InputVariables"),
                                                  "HostApp.InputVariables",
                                                  [&] { return in_->InputVariables(); });
  }
  host::Ref<host::VariableCollection> ResultVariables() override {
    return rec_->Object<host::VariableCollection>(CallId("HostApp.ResultVariables"),
                                                  "HostApp.ResultVariables",
                                                  [&] { return in_->ResultVariables(); });
  }
  host::Ref<host::VariableCollection> GlobalVariables() override {
    return rec_->Object<host::VariableCollection>(CallId("HostApp.GlobalVariables"),
                                                  "HostApp.GlobalVariables",
                                                  [&] { return in_->GlobalVariables(); });
  }
  host::Ref<host::TemporaryVariableCollection> TemporaryVariables() override {
    return rec_->Object<host::TemporaryVariableCollection>(
        CallId("HostApp.TemporaryVariables"), "HostApp.TemporaryVariables",
        [&] { return in_->TemporaryVariables(); });
  }
  host::Ref<host::ScalarCollection> Scalars() override {
    return rec_->Object<host::ScalarCollection>(CallId("HostApp.Scalars"), "HostApp.Scalars",
                                                [&] { return in_->Scalars(); });
  }
  host::Ref<host::ScalarCollection> ResultScalars() override {
    return rec_->Object<host::ScalarCollection>(CallId("HostApp.ResultScalars"),
                                                "HostApp.ResultScalars",
                                                [&] { return in_->ResultScalars(); });
  }
  host::Ref<host::UiServices> UIServices() override {
    return rec_->Object<host::UiServices>(CallId("HostApp.UIServices"), "HostApp.UIServices",
                                          [&] { return in_->UIServices(); });
  }
  host::Ref<host::Navigator> FormNavigator() override {
    return rec_->Object<host::Navigator>(CallId("HostApp.FormNavigator"), "HostApp.FormNavigator",
                                         [&] { return in_->FormNavigator(); });
  }
  host::Ref<host::Service> QELService() override {
    return rec_->Object<host::Service>(CallId("HostApp.QELService"), "HostApp.QELService",
                                       [&] { return in_->QELService(); });
  }

 private:
  std::shared_ptr<host::HostApp> in_;
  Recorder* rec_;
};

class RecUiServices final : public host::UiServices {
 public:
  RecUiServices(std::shared_ptr<host::UiServices> in, Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  void ReparentWindow(int32_t child, int32_t parent) override {
    rec_->Put(CallId("UiServices.ReparentWindow"), "UiServices.ReparentWindow",
              [&] { return in_->ReparentWindow(child, parent); });
  }
  std::string GetMessageText(const std::string& application_name, const std::string& key,
                             const Variant& context) override {
    return rec_->Put(CallId("UiServices.GetMessageText"), "UiServices.GetMessageText",
                     [&] { return in_->GetMessageText(application_name, key, context); });
  }
  void NotifyCountChange(const std::shared_ptr<host::HostApp>& host, const std::string& count_name,
                         int32_t zero, Variant& result) override {
    rec_->Put(CallId("UiServices.NotifyCountChange"), "UiServices.NotifyCountChange",
              [&] { return in_->NotifyCountChange(rec_->Unwrap(host), count_name, zero, result); });
    rec_->Output(result);
  }
  void AnchorControl(host::WindowObject& control, const Variant& flag_a, const Variant& flag_b,
                     int32_t width, int32_t height, int32_t& last_width,
                     int32_t& last_height) override {
    rec_->Put(CallId("UiServices.AnchorControl"), "UiServices.AnchorControl", [&] {
      return in_->AnchorControl(control, flag_a, flag_b, width, height, last_width, last_height);
    });
    rec_->Output(last_width);
    rec_->Output(last_height);
  }
  void StreamCountSet(const std::shared_ptr<host::HostApp>& host) override {
    rec_->Put(CallId("UiServices.StreamCountSet"), "UiServices.StreamCountSet",
              [&] { return in_->StreamCountSet(rec_->Unwrap(host)); });
  }
  void UpdateStreamCount(const std::shared_ptr<host::HostApp>& host, int16_t count,
                         Variant& result) override {
    rec_->Put(CallId("UiServices.UpdateStreamCount"), "UiServices.UpdateStreamCount",
              [&] { return in_->UpdateStreamCount(rec_->Unwrap(host), count, result); });
    rec_->Output(result);
  }
  bool PrepareThermo(const std::shared_ptr<host::HostApp>& host) override {
    return rec_->Put(CallId("UiServices.PrepareThermo"), "UiServices.PrepareThermo",
                     [&] { return in_->PrepareThermo(rec_->Unwrap(host)); });
  }
  std::string OpenFileDialog(host::FileDialogObject& dialog) override {
    return rec_->Put(CallId("UiServices.OpenFileDialog"), "UiServices.OpenFileDialog",
                     [&] { return in_->OpenFileDialog(dialog); });
  }
  void LoadProblemFile(const std::shared_ptr<host::HostApp>& host, const std::string& name,
                       int16_t stream) override {
    rec_->Put(CallId("UiServices.LoadProblemFile"), "UiServices.LoadProblemFile",
              [&] { return in_->LoadProblemFile(rec_->Unwrap(host), name, stream); });
  }
  bool GenerateCurves(const std::shared_ptr<host::HostApp>& host, int16_t stream,
                      const std::string& curve_setting, const std::string& range_option,
                      const std::string& grid_variables) override {
    return rec_->Put(CallId("UiServices.GenerateCurves"), "UiServices.GenerateCurves", [&] {
      return in_->GenerateCurves(rec_->Unwrap(host), stream, curve_setting, range_option,
                                 grid_variables);
    });
  }
  std::string CaseLetter(int32_t case_number) override {
    return rec_->Put(CallId("UiServices.CaseLetter"), "UiServices.CaseLetter",
                     [&] { return in_->CaseLetter(case_number); });
  }
  bool SelectCase(int32_t case_number, const std::shared_ptr<host::HostApp>& host) override {
    return rec_->Put(CallId("UiServices.SelectCase"), "UiServices.SelectCase",
                     [&] { return in_->SelectCase(case_number, rec_->Unwrap(host)); });
  }

 private:
  std::shared_ptr<host::UiServices> in_;
  Recorder* rec_;
};

class RecNodeControls final : public host::NodeControls {
 public:
  RecNodeControls(std::shared_ptr<host::NodeControls> in, Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  int32_t Count() override {
    return rec_->Put(CallId("NodeControls.Count"), "NodeControls.Count",
                     [&] { return in_->Count(); });
  }
  void Add(const std::shared_ptr<host::Scalar>& scalar) override {
    rec_->Put(CallId("NodeControls.Add"), "NodeControls.Add",
              [&] { return in_->Add(rec_->Unwrap(scalar)); });
  }

 private:
  std::shared_ptr<host::NodeControls> in_;
  Recorder* rec_;
};

class RecNavigatorNode final : public host::NavigatorNode {
 public:
  RecNavigatorNode(std::shared_ptr<host::NavigatorNode> in, Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  host::Ref<host::NodeControls> Controls() override {
    return rec_->Object<host::NodeControls>(CallId("NavigatorNode.Controls"),
                                            "NavigatorNode.Controls",
                                            [&] { return in_->Controls(); });
  }
  Variant Index() override {
    return rec_->Put(CallId("NavigatorNode.Index"), "NavigatorNode.Index",
                     [&] { return in_->Index(); });
  }

 private:
  std::shared_ptr<host::NavigatorNode> in_;
  Recorder* rec_;
};

class RecNavigatorNodes final : public host::NavigatorNodes {
 public:
  RecNavigatorNodes(std::shared_ptr<host::NavigatorNodes> in, Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  host::Ref<host::NavigatorNode> Item(const std::string& key) override {
    return rec_->Object<host::NavigatorNode>(CallId("NavigatorNodes.Item"), "NavigatorNodes.Item",
                                             [&] { return in_->Item(key); });
  }

 private:
  std::shared_ptr<host::NavigatorNodes> in_;
  Recorder* rec_;
};

class RecNavigator final : public host::Navigator {
 public:
  RecNavigator(std::shared_ptr<host::Navigator> in, Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  void SetTabStatus(const std::string& page, const std::string& tab, int32_t tab_index,
                    bool complete) override {
    rec_->Put(CallId("Navigator.SetTabStatus"), "Navigator.SetTabStatus",
              [&] { return in_->SetTabStatus(page, tab, tab_index, complete); });
  }
  void ReloadFormNavigator(int16_t stream_count) override {
    rec_->Put(CallId("Navigator.ReloadFormNavigator"), "Navigator.ReloadFormNavigator",
              [&] { return in_->ReloadFormNavigator(stream_count); });
  }
  host::Ref<host::NavigatorNodes> GetNodes() override {
    return rec_->Object<host::NavigatorNodes>(CallId("Navigator.GetNodes"), "Navigator.GetNodes",
                                              [&] { return in_->GetNodes(); });
  }

 private:
  std::shared_ptr<host::Navigator> in_;
  Recorder* rec_;
};

class RecService final : public host::Service {
 public:
  RecService(std::shared_ptr<host::Service> in, Recorder& rec) : in_(std::move(in)), rec_(&rec) {}
  Variant StartUpMode() override {
    return rec_->Put(CallId("Service.StartUpMode"), "Service.StartUpMode",
                     [&] { return in_->StartUpMode(); });
  }
  Variant EnableRunButton() override {
    return rec_->Put(CallId("Service.EnableRunButton"), "Service.EnableRunButton",
                     [&] { return in_->EnableRunButton(); });
  }

 private:
  std::shared_ptr<host::Service> in_;
  Recorder* rec_;
};

class RecThermoComponent final : public host::ThermoComponent {
 public:
  RecThermoComponent(std::shared_ptr<host::ThermoComponent> in, Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  void Load(const std::string& databases_path, int32_t identifier) override {
    rec_->Put(CallId("ThermoComponent.Load"), "ThermoComponent.Load",
              [&] { return in_->Load(databases_path, identifier); });
  }

 private:
  std::shared_ptr<host::ThermoComponent> in_;
  Recorder* rec_;
};

class RecThermoComponents final : public host::ThermoComponents {
 public:
  RecThermoComponents(std::shared_ptr<host::ThermoComponents> in, Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  int16_t Count() override {
    return rec_->Put(CallId("ThermoComponents.Count"), "ThermoComponents.Count",
                     [&] { return in_->Count(); });
  }
  void Add(const std::shared_ptr<host::ThermoComponent>& component,
           const std::string& databases_path) override {
    rec_->Put(CallId("ThermoComponents.Add"), "ThermoComponents.Add",
              [&] { return in_->Add(rec_->Unwrap(component), databases_path); });
  }
  void RemoveOne() override {
    rec_->Put(CallId("ThermoComponents.RemoveOne"), "ThermoComponents.RemoveOne",
              [&] { return in_->RemoveOne(); });
  }

 private:
  std::shared_ptr<host::ThermoComponents> in_;
  Recorder* rec_;
};

class RecThermoObject final : public host::ThermoObject {
 public:
  RecThermoObject(std::shared_ptr<host::ThermoObject> in, Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  bool IsReady() override {
    return rec_->Put(CallId("ThermoObject.IsReady"), "ThermoObject.IsReady",
                     [&] { return in_->IsReady(); });
  }
  void Initialise() override {
    rec_->Put(CallId("ThermoObject.Initialise"), "ThermoObject.Initialise",
              [&] { return in_->Initialise(); });
  }
  std::string PackageName() override {
    return rec_->Put(CallId("ThermoObject.PackageName"), "ThermoObject.PackageName",
                     [&] { return in_->PackageName(); });
  }
  host::Ref<host::ThermoComponents> Components() override {
    return rec_->Object<host::ThermoComponents>(CallId("ThermoObject.Components"),
                                                "ThermoObject.Components",
                                                [&] { return in_->Components(); });
  }

 private:
  std::shared_ptr<host::ThermoObject> in_;
  Recorder* rec_;
};

class RecPackageFileObject final : public host::PackageFileObject {
 public:
  RecPackageFileObject(std::shared_ptr<host::PackageFileObject> in, Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  void SetProperty(const std::string& name, const Variant& value) override {
    rec_->Put(CallId("PackageFileObject.SetProperty"), "PackageFileObject.SetProperty",
              [&] { return in_->SetProperty(name, value); });
  }

 private:
  std::shared_ptr<host::PackageFileObject> in_;
  Recorder* rec_;
};

class RecThermoHolder final : public host::ThermoHolder {
 public:
  RecThermoHolder(std::shared_ptr<host::ThermoHolder> in, Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  host::Ref<host::HostObject> Object() override {
    return rec_->Object<host::HostObject>(CallId("ThermoHolder.Object"), "ThermoHolder.Object",
                                          [&] { return in_->Object(); });
  }

 private:
  std::shared_ptr<host::ThermoHolder> in_;
  Recorder* rec_;
};

class RecThermoInfoCollection final : public host::ThermoInfoCollection {
 public:
  RecThermoInfoCollection(std::shared_ptr<host::ThermoInfoCollection> in, Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  host::Ref<host::ThermoHolder> Item(const std::string& name) override {
    return rec_->Object<host::ThermoHolder>(CallId("ThermoInfoCollection.Item"),
                                            "ThermoInfoCollection.Item",
                                            [&] { return in_->Item(name); });
  }
  void Remove(const std::string& name) override {
    rec_->Put(CallId("ThermoInfoCollection.Remove"), "ThermoInfoCollection.Remove",
              [&] { return in_->Remove(name); });
  }

 private:
  std::shared_ptr<host::ThermoInfoCollection> in_;
  Recorder* rec_;
};

class RecPropertiesManagerApi final : public host::PropertiesManagerApi {
 public:
  RecPropertiesManagerApi(std::shared_ptr<host::PropertiesManagerApi> in, Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  void SetStream(int16_t stream) override {
    rec_->Put(CallId("PropertiesManagerApi.SetStream"), "PropertiesManagerApi.SetStream",
              [&] { return in_->SetStream(stream); });
  }
  void CreateTPObj(std::shared_ptr<host::HostObject>& package_object,
                   const std::shared_ptr<host::HostApp>& host, const std::string& file_name,
                   const Variant& open_browser) override {
    std::shared_ptr<host::HostObject> inner_package_object = rec_->Unwrap(package_object);
    rec_->Put(CallId("PropertiesManagerApi.CreateTPObj"), "PropertiesManagerApi.CreateTPObj", [&] {
      return in_->CreateTPObj(inner_package_object, rec_->Unwrap(host), file_name, open_browser);
    });
    package_object = rec_->Output(inner_package_object);
  }
  void LoadList(const std::shared_ptr<host::HostObject>& package_object,
                const std::shared_ptr<host::HostApp>& host, const std::string& file_name) override {
    rec_->Put(CallId("PropertiesManagerApi.LoadList"), "PropertiesManagerApi.LoadList", [&] {
      return in_->LoadList(rec_->Unwrap(package_object), rec_->Unwrap(host), file_name);
    });
  }
  void PutMyTPCompMultiStream(const std::shared_ptr<host::HostObject>& package_object,
                              const std::shared_ptr<host::HostApp>& host, const std::string& name,
                              int16_t stream) override {
    rec_->Put(CallId("PropertiesManagerApi.PutMyTPCompMultiStream"),
              "PropertiesManagerApi.PutMyTPCompMultiStream", [&] {
                return in_->PutMyTPCompMultiStream(rec_->Unwrap(package_object), rec_->Unwrap(host),
                                                   name, stream);
              });
  }
  void PutMyTPDatabanks(const std::shared_ptr<host::HostObject>& package_object, int32_t count,
                        const std::vector<std::string>& list) override {
    rec_->Put(CallId("PropertiesManagerApi.PutMyTPDatabanks"),
              "PropertiesManagerApi.PutMyTPDatabanks",
              [&] { return in_->PutMyTPDatabanks(rec_->Unwrap(package_object), count, list); });
  }

 private:
  std::shared_ptr<host::PropertiesManagerApi> in_;
  Recorder* rec_;
};

class RecNameList final : public host::NameList {
 public:
  RecNameList(std::shared_ptr<host::NameList> in, Recorder& rec) : in_(std::move(in)), rec_(&rec) {}
  void Add(const std::string& name) override {
    rec_->Put(CallId("NameList.Add"), "NameList.Add", [&] { return in_->Add(name); });
  }
  int32_t Count() override {
    return rec_->Put(CallId("NameList.Count"), "NameList.Count", [&] { return in_->Count(); });
  }

 private:
  std::shared_ptr<host::NameList> in_;
  Recorder* rec_;
};

class RecComponentListFiller final : public host::ComponentListFiller {
 public:
  RecComponentListFiller(std::shared_ptr<host::ComponentListFiller> in, Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  host::Ref<host::NameList> Names() override {
    return rec_->Object<host::NameList>(CallId("ComponentListFiller.Names"),
                                        "ComponentListFiller.Names", [&] { return in_->Names(); });
  }
  void Attach(const std::shared_ptr<host::HostApp>& host, int32_t flag) override {
    rec_->Put(CallId("ComponentListFiller.Attach"), "ComponentListFiller.Attach",
              [&] { return in_->Attach(rec_->Unwrap(host), flag); });
  }
  void Run() override {
    rec_->Put(CallId("ComponentListFiller.Run"), "ComponentListFiller.Run",
              [&] { return in_->Run(); });
  }

 private:
  std::shared_ptr<host::ComponentListFiller> in_;
  Recorder* rec_;
};

class RecKelmComponentSearch final : public host::KelmComponentSearch {
 public:
  RecKelmComponentSearch(std::shared_ptr<host::KelmComponentSearch> in, Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  host::Ref<host::NameList> Names() override {
    return rec_->Object<host::NameList>(CallId("KelmComponentSearch.Names"),
                                        "KelmComponentSearch.Names", [&] { return in_->Names(); });
  }
  void SetStream(int16_t stream) override {
    rec_->Put(CallId("KelmComponentSearch.SetStream"), "KelmComponentSearch.SetStream",
              [&] { return in_->SetStream(stream); });
  }
  void Attach(const std::shared_ptr<host::HostApp>& host, bool other_stream) override {
    rec_->Put(CallId("KelmComponentSearch.Attach"), "KelmComponentSearch.Attach",
              [&] { return in_->Attach(rec_->Unwrap(host), other_stream); });
  }
  void Run() override {
    rec_->Put(CallId("KelmComponentSearch.Run"), "KelmComponentSearch.Run",
              [&] { return in_->Run(); });
  }

 private:
  std::shared_ptr<host::KelmComponentSearch> in_;
  Recorder* rec_;
};

class RecComponentFinder final : public host::ComponentFinder {
 public:
  RecComponentFinder(std::shared_ptr<host::ComponentFinder> in, Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  void SetPackageObject(const std::shared_ptr<host::HostObject>& package_object) override {
    rec_->Put(CallId("ComponentFinder.SetPackageObject"), "ComponentFinder.SetPackageObject",
              [&] { return in_->SetPackageObject(rec_->Unwrap(package_object)); });
  }
  void SetMode(const std::string& mode) override {
    rec_->Put(CallId("ComponentFinder.SetMode"), "ComponentFinder.SetMode",
              [&] { return in_->SetMode(mode); });
  }
  int16_t Show() override {
    return rec_->Put(CallId("ComponentFinder.Show"), "ComponentFinder.Show",
                     [&] { return in_->Show(); });
  }
  void GetComponents(int32_t& count, std::vector<std::string>& names) override {
    rec_->Put(CallId("ComponentFinder.GetComponents"), "ComponentFinder.GetComponents",
              [&] { return in_->GetComponents(count, names); });
    rec_->Output(count);
    rec_->Output(names);
  }
  void GetDatabanks(int32_t& count, std::vector<std::string>& list) override {
    rec_->Put(CallId("ComponentFinder.GetDatabanks"), "ComponentFinder.GetDatabanks",
              [&] { return in_->GetDatabanks(count, list); });
    rec_->Output(count);
    rec_->Output(list);
  }

 private:
  std::shared_ptr<host::ComponentFinder> in_;
  Recorder* rec_;
};

class RecRecapVariablesDialog final : public host::RecapVariablesDialog {
 public:
  RecRecapVariablesDialog(std::shared_ptr<host::RecapVariablesDialog> in, Recorder& rec)
      : in_(std::move(in)), rec_(&rec) {}
  void Show(const std::shared_ptr<host::HostApp>& host,
            const std::shared_ptr<host::Variable>& recap_variables) override {
    rec_->Put(CallId("RecapVariablesDialog.Show"), "RecapVariablesDialog.Show",
              [&] { return in_->Show(rec_->Unwrap(host), rec_->Unwrap(recap_variables)); });
  }
  int16_t Result() override {
    return rec_->Put(CallId("RecapVariablesDialog.Result"), "RecapVariablesDialog.Result",
                     [&] { return in_->Result(); });
  }

 private:
  std::shared_ptr<host::RecapVariablesDialog> in_;
  Recorder* rec_;
};

class RecPlatform final : public host::Platform {
 public:
  RecPlatform(std::shared_ptr<host::Platform> in, Recorder& rec) : in_(std::move(in)), rec_(&rec) {}
  using host::Platform::ControlCall;
  // Control calls are the module's own work: the stand-in hears of them while recording, the
  // trivial host ignores them as a platform that records nothing does.
  void ControlCall(const LazyCallRecord& call) override { in_->ControlCall(call); }
  host::MsgBoxResult MsgBox(const host::MsgBoxRequest& request) override {
    return rec_->Put(CallId("Platform.MsgBox"), "Platform.MsgBox",
                     [&] { return in_->MsgBox(request); });
  }
  int16_t MousePointer() override {
    return rec_->Put(CallId("Platform.MousePointer"), "Platform.MousePointer",
                     [&] { return in_->MousePointer(); });
  }
  void SetMousePointer(int16_t pointer) override {
    rec_->Put(CallId("Platform.SetMousePointer"), "Platform.SetMousePointer",
              [&] { return in_->SetMousePointer(pointer); });
  }
  std::optional<int32_t> RegOpenKey(const std::string& path) override {
    return rec_->Put(CallId("Platform.RegOpenKey"), "Platform.RegOpenKey",
                     [&] { return in_->RegOpenKey(path); });
  }
  host::RegistryRead RegQueryValue(int32_t key, const std::string& value_name,
                                   int32_t buffer_size) override {
    return rec_->Put(CallId("Platform.RegQueryValue"), "Platform.RegQueryValue",
                     [&] { return in_->RegQueryValue(key, value_name, buffer_size); });
  }
  void RegCloseKey(int32_t key) override {
    rec_->Put(CallId("Platform.RegCloseKey"), "Platform.RegCloseKey",
              [&] { return in_->RegCloseKey(key); });
  }
  bool FileExists(const std::string& path) override {
    return rec_->Put(CallId("Platform.FileExists"), "Platform.FileExists",
                     [&] { return in_->FileExists(path); });
  }
  host::Ref<host::ComponentListFiller> CreateComponentListFiller() override {
    return rec_->Object<host::ComponentListFiller>(
        CallId("Platform.CreateComponentListFiller"), "Platform.CreateComponentListFiller",
        [&] { return in_->CreateComponentListFiller(); });
  }
  host::Ref<host::KelmComponentSearch> CreateKelmComponentSearch() override {
    return rec_->Object<host::KelmComponentSearch>(
        CallId("Platform.CreateKelmComponentSearch"), "Platform.CreateKelmComponentSearch",
        [&] { return in_->CreateKelmComponentSearch(); });
  }
  host::Ref<host::ThermoComponent> CreateThermoComponent() override {
    return rec_->Object<host::ThermoComponent>(CallId("Platform.CreateThermoComponent"),
                                               "Platform.CreateThermoComponent",
                                               [&] { return in_->CreateThermoComponent(); });
  }
  host::Ref<host::RecapVariablesDialog> CreateRecapVariablesDialog() override {
    return rec_->Object<host::RecapVariablesDialog>(
        CallId("Platform.CreateRecapVariablesDialog"), "Platform.CreateRecapVariablesDialog",
        [&] { return in_->CreateRecapVariablesDialog(); });
  }
  host::Ref<host::HostObject> CreateObject(const std::string& programmatic_name) override {
    return rec_->Object<host::HostObject>(CallId("Platform.CreateObject"), "Platform.CreateObject",
                                          [&] { return in_->CreateObject(programmatic_name); });
  }

 private:
  std::shared_ptr<host::Platform> in_;
  Recorder* rec_;
};

template <>
struct Twins<host::Variable> {
  using Rec = RecVariable;
  using Play = PlayVariable;
};
template <>
struct Twins<host::Scalar> {
  using Rec = RecScalar;
  using Play = PlayScalar;
};
template <>
struct Twins<host::VariableCollection> {
  using Rec = RecVariableCollection;
  using Play = PlayVariableCollection;
};
template <>
struct Twins<host::TemporaryVariableCollection> {
  using Rec = RecTemporaryVariableCollection;
  using Play = PlayTemporaryVariableCollection;
};
template <>
struct Twins<host::ScalarCollection> {
  using Rec = RecScalarCollection;
  using Play = PlayScalarCollection;
};
template <>
struct Twins<host::HostApp> {
  using Rec = RecHostApp;
  using Play = PlayHostApp;
};
template <>
struct Twins<host::UiServices> {
  using Rec = RecUiServices;
  using Play = PlayUiServices;
};
template <>
struct Twins<host::NodeControls> {
  using Rec = RecNodeControls;
  using Play = PlayNodeControls;
};
template <>
struct Twins<host::NavigatorNode> {
  using Rec = RecNavigatorNode;
  using Play = PlayNavigatorNode;
};
template <>
struct Twins<host::NavigatorNodes> {
  using Rec = RecNavigatorNodes;
  using Play = PlayNavigatorNodes;
};
template <>
struct Twins<host::Navigator> {
  using Rec = RecNavigator;
  using Play = PlayNavigator;
};
template <>
struct Twins<host::Service> {
  using Rec = RecService;
  using Play = PlayService;
};
template <>
struct Twins<host::ThermoComponent> {
  using Rec = RecThermoComponent;
  using Play = PlayThermoComponent;
};
template <>
struct Twins<host::ThermoComponents> {
  using Rec = RecThermoComponents;
  using Play = PlayThermoComponents;
};
template <>
struct Twins<host::ThermoObject> {
  using Rec = RecThermoObject;
  using Play = PlayThermoObject;
};
template <>
struct Twins<host::PackageFileObject> {
  using Rec = RecPackageFileObject;
  using Play = PlayPackageFileObject;
};
template <>
struct Twins<host::ThermoHolder> {
  using Rec = RecThermoHolder;
  using Play = PlayThermoHolder;
};
template <>
struct Twins<host::ThermoInfoCollection> {
  using Rec = RecThermoInfoCollection;
  using Play = PlayThermoInfoCollection;
};
template <>
struct Twins<host::PropertiesManagerApi> {
  using Rec = RecPropertiesManagerApi;
  using Play = PlayPropertiesManagerApi;
};
template <>
struct Twins<host::NameList> {
  using Rec = RecNameList;
  using Play = PlayNameList;
};
template <>
struct Twins<host::ComponentListFiller> {
  using Rec = RecComponentListFiller;
  using Play = PlayComponentListFiller;
};
template <>
struct Twins<host::KelmComponentSearch> {
  using Rec = RecKelmComponentSearch;
  using Play = PlayKelmComponentSearch;
};
template <>
struct Twins<host::ComponentFinder> {
  using Rec = RecComponentFinder;
  using Play = PlayComponentFinder;
};
template <>
struct Twins<host::RecapVariablesDialog> {
  using Rec = RecRecapVariablesDialog;
  using Play = PlayRecapVariablesDialog;
};

// An object the module only holds and hands back.
class RecOpaque final : public host::HostObject {};
class PlayOpaque final : public host::HostObject {};

template <>
struct Twins<host::HostObject> {
  using Rec = RecOpaque;
  using Play = PlayOpaque;
};

// --- Recorder --------------------------------------------------------------------------------

template <class F>
auto Recorder::Put(uint32_t id, const char* member, F&& body) -> decltype(body()) {
  using R = decltype(body());
  const size_t at = tape_->entries().size();
  tape_->entries().push_back(Entry(id, member));
  tape_->CountCall();
  try {
    if constexpr (std::is_void_v<R>) {
      body();
    } else {
      R result = body();
      Tape::Store(tape_->entries()[at], result);
      return result;
    }
  } catch (const Error& e) {
    tape_->entries()[at].error = e.code();
    tape_->entries()[at].text = e.what();
    throw;
  }
}

template <class T, class F>
host::Ref<T> Recorder::Object(uint32_t id, const char* member, F&& body) {
  const size_t at = tape_->entries().size();
  tape_->entries().push_back(Entry(id, member));
  tape_->CountCall();
  try {
    host::Ref<T> inner = body();
    if (!inner) {
      tape_->entries()[at].text = inner.what();
      return inner;
    }
    std::shared_ptr<host::HostObject> play;
    std::shared_ptr<T> rec = Wrap<T>(inner, &play);
    tape_->entries()[at].object = std::move(play);
    return host::Ref<T>(std::move(rec));
  } catch (const Error& e) {
    tape_->entries()[at].error = e.code();
    tape_->entries()[at].text = e.what();
    throw;
  }
}

template <class T>
void Recorder::Output(const T& value) {
  TapeEntry e = Entry(kOutputId, "output");
  Tape::Store(e, value);
  tape_->entries().push_back(std::move(e));
}

inline std::shared_ptr<host::HostObject> Recorder::Output(
    const std::shared_ptr<host::HostObject>& inner) {
  TapeEntry e = Entry(kOutputId, "output");
  std::shared_ptr<host::HostObject> rec;
  if (inner) rec = WrapAny(inner, &e.object);
  tape_->entries().push_back(std::move(e));
  return rec;
}

template <class T>
std::shared_ptr<T> Recorder::Wrap(const std::shared_ptr<T>& inner,
                                  std::shared_ptr<host::HostObject>* play) {
  if constexpr (std::is_same_v<T, host::HostObject>) {
    return WrapAny(inner, play);
  } else {
    auto found = by_inner_.find(inner.get());
    if (found == by_inner_.end()) {
      auto rec = std::make_shared<typename Twins<T>::Rec>(inner, *this);
      auto twin = std::make_shared<typename Twins<T>::Play>(*tape_);
      by_rec_[rec.get()] = inner;
      found = by_inner_.emplace(inner.get(), Pair{rec, twin, inner}).first;
    }
    *play = found->second.play;
    return std::dynamic_pointer_cast<T>(found->second.rec);
  }
}

// An object handed out as a plain object is wrapped as what it is.
inline std::shared_ptr<host::HostObject> Recorder::WrapAny(
    const std::shared_ptr<host::HostObject>& inner, std::shared_ptr<host::HostObject>* play) {
  if (auto thermo = std::dynamic_pointer_cast<host::ThermoObject>(inner)) {
    return Wrap<host::ThermoObject>(thermo, play);
  }
  if (auto file = std::dynamic_pointer_cast<host::PackageFileObject>(inner)) {
    return Wrap<host::PackageFileObject>(file, play);
  }
  if (auto finder = std::dynamic_pointer_cast<host::ComponentFinder>(inner)) {
    return Wrap<host::ComponentFinder>(finder, play);
  }
  auto found = by_inner_.find(inner.get());
  if (found == by_inner_.end()) {
    auto rec = std::make_shared<RecOpaque>();
    by_rec_[rec.get()] = inner;
    found = by_inner_.emplace(inner.get(), Pair{rec, std::make_shared<PlayOpaque>(), inner}).first;
  }
  *play = found->second.play;
  return found->second.rec;
}

template <class T>
std::shared_ptr<T> Recorder::Unwrap(const std::shared_ptr<T>& object) const {
  if (!object) return object;
  auto found = by_rec_.find(object.get());
  if (found == by_rec_.end()) return object;
  return std::dynamic_pointer_cast<T>(found->second);
}

// A recording of the stand-in `host` and `platform`, and the trivial host that replays it.
struct TrivialHost {
  std::shared_ptr<Tape> tape = std::make_shared<Tape>();
  Recorder recorder{tape};
  std::shared_ptr<host::HostApp> recording_host;
  std::shared_ptr<host::Platform> recording_platform;
  std::shared_ptr<PlayHostApp> host = std::make_shared<PlayHostApp>(*tape);
  std::shared_ptr<PlayPlatform> platform = std::make_shared<PlayPlatform>(*tape);

  TrivialHost(const std::shared_ptr<host::HostApp>& standin_host,
              const std::shared_ptr<host::Platform>& standin_platform) {
    recording_host = std::make_shared<RecHostApp>(standin_host, recorder);
    recorder.Register(recording_host, standin_host);
    recording_platform = std::make_shared<RecPlatform>(standin_platform, recorder);
  }
};

}  // namespace platefin::bench
