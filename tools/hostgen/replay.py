"""The trivial host of the benchmarks (bench/replay/trivial_host.h): a recording twin and a
replaying twin of every host interface, between a fixed head (the tape and the recorder's
declaration) and a fixed tail (the opaque objects, the recorder's members, the trivial host)."""
import re

HEAD = r"""#pragma once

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

"""

TAIL = r"""// An object the module only holds and hands back.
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
"""

# Objects the module owns and the host works on in place: a reference to one is no output.
IN_PLACE = ("WindowObject", "FileDialogObject")


def _name(param):
    return re.findall(r"[A-Za-z_][A-Za-z_0-9]*", param)[-1]


def _without_name(param):
    return param[:param.rfind(_name(param))].rstrip()


def _is_output(param):
    # A value the host gives back through a reference.
    return ("&" in param and not param.startswith("const ")
            and not any(re.search(rf"\b{t}\b", param) for t in IN_PLACE))


def _ref_type(ret):
    m = re.fullmatch(r"Ref<(\w+)>", ret)
    return m.group(1) if m else None


def _member_id(iface, member):
    return f'CallId("{iface}.{member.name}"), "{iface}.{member.name}"'


def _play(name, members, qualify):
    out = [f"class Play{name} final : public host::{name} {{\n public:\n",
           f"  explicit Play{name}(Tape& tape) : tape_(&tape) {{}}\n"]
    for m in members:
        params = ", ".join(qualify(p) if _is_output(p) else qualify(_without_name(p))
                           for p in m.params)
        const = " const" if m.const else ""
        ret = qualify(m.ret)
        outputs = [_name(p) for p in m.params if _is_output(p)]
        take = f"tape_->Take<{ret}>({_member_id(name, m)})"
        out.append(f"  {ret} {m.name}({params}){const} override {{\n")
        if m.ret == "void":
            out.append(f"    {take};\n")
            out.extend(f"    tape_->Output({o});\n" for o in outputs)
        elif outputs:
            out.append(f"    {ret} result = {take};\n")
            out.extend(f"    tape_->Output({o});\n" for o in outputs)
            out.append("    return result;\n")
        else:
            out.append(f"    return {take};\n")
        out.append("  }\n")
    out.append("\n private:\n  Tape* tape_;\n};\n\n")
    return "".join(out)


def _rec(name, members, qualify):
    out = [f"class Rec{name} final : public host::{name} {{\n public:\n",
           f"  Rec{name}(std::shared_ptr<host::{name}> in, Recorder& rec)"
           " : in_(std::move(in)), rec_(&rec) {}\n"]
    if name == "Platform":
        out.append("  using host::Platform::ControlCall;\n"
                   "  // Control calls are the module's own work: the stand-in hears of them while"
                   " recording, the\n"
                   "  // trivial host ignores them as a platform that records nothing does.\n"
                   "  void ControlCall(const LazyCallRecord& call) override"
                   " { in_->ControlCall(call); }\n")
    for m in members:
        params = ", ".join(qualify(p) for p in m.params)
        const = " const" if m.const else ""
        ret = qualify(m.ret)
        before, args, after = [], [], []
        for p in m.params:
            n = _name(p)
            if "std::shared_ptr<" in p and _is_output(p):
                # Handed in and out: the stand-in sees its own object, the module gets a twin.
                before.append(f"    {_without_name(qualify(p)).rstrip('&')} inner_{n} = "
                              f"rec_->Unwrap({n});\n")
                args.append(f"inner_{n}")
                after.append(f"    {n} = rec_->Output(inner_{n});\n")
            elif "std::shared_ptr<" in p:
                args.append(f"rec_->Unwrap({n})")
            else:
                args.append(n)
                if _is_output(p):
                    after.append(f"    rec_->Output({n});\n")
        # A reference handed back stays the stand-in object's own (the twin holds the object).
        arrow = f"() -> {ret}" if ret.endswith("&") else ""
        body = f"[&]{arrow} {{ return in_->{m.name}({', '.join(args)}); }}"
        rt = _ref_type(m.ret)
        out.append(f"  {ret} {m.name}({params}){const} override {{\n")
        out.extend(before)
        if rt:
            call = f"rec_->Object<host::{rt}>({_member_id(name, m)}, {body})"
        else:
            call = f"rec_->Put({_member_id(name, m)}, {body})"
        if m.ret == "void":
            out.append(f"    {call};\n")
            out.extend(after)
        elif after:
            out.append(f"    {ret} result = {call};\n")
            out.extend(after)
            out.append("    return result;\n")
        else:
            out.append(f"    return {call};\n")
        out.append("  }\n")
    out.append(f"\n private:\n  std::shared_ptr<host::{name}> in_;\n  Recorder* rec_;\n}};\n\n")
    return "".join(out)


def trivial_host(ifaces, qualify, note):
    # The twins in the order they have always had: the variables and their collections before
    # the host that hands them out.
    order = [i for i in ifaces if i[0] != "HostApp"]
    at = next(k for k, i in enumerate(order) if i[0] == "ScalarCollection") + 1
    order[at:at] = [i for i in ifaces if i[0] == "HostApp"]
    head = HEAD.replace("#pragma once\n", "#pragma once\n" + note, 1)
    out = [head, "// --- replaying twins ---\n\n"]
    out.extend(_play(n, members, qualify) for n, _, members in order)
    out.append("// --- recording twins ---\n\n")
    out.extend(_rec(n, members, qualify) for n, _, members in order)
    for n, _, _ in order:
        if n == "Platform":
            continue
        out.append(f"template <>\nstruct Twins<host::{n}> {{\n  using Rec = Rec{n};\n"
                   f"  using Play = Play{n};\n}};\n")
    out.append("\n")
    out.append(TAIL)
    return "".join(out)
