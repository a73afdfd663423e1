#!/usr/bin/env python3
"""Writes the default bases of the host interfaces (platefin/host/defaults.h), the
conformance kit's forwarding decorator (platefin/conformance/fault_host.*) and the benchmarks'
trivial host (bench/replay/trivial_host.h, its recording and replaying twins) from the
interfaces in platefin/host/*.h. Run from the repository root after an interface changes:
    python3 tools/hostgen/generate.py            # writes the files
    python3 tools/hostgen/generate.py --check    # exit 1 when a file is not what it would write
"""
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from interfaces import interfaces  # noqa: E402
from replay import trivial_host  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
HEADER_NOTE = "// Written by tools/hostgen/generate.py from the interfaces of platefin/host/: do not edit.\n"


def ref_type(ret):
    m = re.fullmatch(r"Ref<(\w+)>", ret)
    return m.group(1) if m else None


def unnamed(param):
    name = re.findall(r"[A-Za-z_][A-Za-z_0-9]*", param)[-1]
    i = param.rfind(name)
    return param[:i] + "/*" + name + "*/" + param[i + len(name):]


def qualify(t):
    # Types of the host namespace as seen from outside it.
    out = re.sub(r"\b(Ref|HostApp|Variable|Scalar|HostObject|WindowObject|FileDialogObject|"
                 r"NameArgs|ThermoComponent|MsgBoxRequest|MsgBoxResult|RegistryRead|"
                 r"PropertiesManagerApi|ThermoInfoCollection|VariableCollection|"
                 r"TemporaryVariableCollection|ScalarCollection|UiServices|Navigator|Service|"
                 r"NodeControls|NavigatorNode|NavigatorNodes|ThermoComponents|ThermoObject|"
                 r"PackageFileObject|ThermoHolder|NameList|ComponentListFiller|"
                 r"KelmComponentSearch|ComponentFinder|RecapVariablesDialog|Platform"
                 r")\b", r"host::\1", t)
    return out


def defaults(ifaces):
    out = ["#pragma once\n", HEADER_NOTE,
           "\n#include <string_view>\n\n#include \"platefin/host/api.h\"\n#include \"platefin/host/host_app.h\"\n"
           "#include \"platefin/host/outside_objects.h\"\n#include \"platefin/host/platform.h\"\n\n"
           "namespace platefin::host {\n\n"
           "// Fails with NotSupported, naming the member (\"HostApp::SendCommand\").\n"
           "[[noreturn]] PLATEFIN_API void ThrowNotSupported(std::string_view member);\n\n"
           "// Default bases: one per host interface, every member defined, so a host implements\n"
           "// only the members its pages use (docs/host-integration.md lists them per page family;\n"
           "// docs/pages/ per page). A member that hands out an object hands out nothing (an\n"
           "// empty Ref: for a lookup by name that is \"no item of that name\"); every other member\n"
           "// fails with ErrorCode::kNotSupported naming the member.\n"]
    for name, base, members in ifaces:
        out.append(f"\nclass Default{name} : public {name} {{\n public:\n")
        for m in members:
            params = ", ".join(unnamed(p) for p in m.params)
            const = " const" if m.const else ""
            if ref_type(m.ret):
                body = "{ return nullptr; }"
            else:
                body = f'{{ ThrowNotSupported("{name}::{m.name}"); }}'
            out.append(f"  {m.ret} {m.name}({params}){const} override {body}\n")
        out.append("};\n")
    out.append("\n}  // namespace platefin::host\n")
    return "".join(out)


# Parameters holding an object the module got from the host (or platform) that the host may
# cast back to its own type: the decorator hands the host its own object.
UNWRAP = {"HostApp", "Variable", "Scalar", "ThermoComponent"}


def forward_arg(param):
    name = re.findall(r"[A-Za-z_][A-Za-z_0-9]*", param)[-1]
    m = re.search(r"std::shared_ptr<(\w+)>", param)
    if m and m.group(1) in UNWRAP and "&" in param and "const" in param:
        return f"Unwrap<host::{m.group(1)}>({name})"
    return name


def lookup_name(member):
    names = [n for p, n in zip(member.params, member.names) if "std::string" in p]
    if names and names[0] in ("name", "key", "holder", "programmatic_name"):
        return names[0]
    return None


def label_of(target, member):
    # The label of an object handed out: its type and the name it was looked up by
    # ("Variable(DBToBeUsed)"), else the member that handed it out ("InputVariables").
    name = lookup_name(member)
    if name:
        return f'"{target}(" + {name} + ")"'
    return f'"{member.name}"'


def call_name(member):
    # A lookup's name carries the name looked up: InputVariables.Item("DBToBeUsed").
    name = lookup_name(member)
    if name:
        return f'label_ + ".{member.name}(\\"" + {name} + "\\")"'
    return f'label_ + ".{member.name}"'


def decorator(ifaces):
    h = ["#pragma once\n", HEADER_NOTE, """
#include <memory>
#include <string>

#include "platefin/conformance/call_plan.h"
#include "platefin/host/host_app.h"
#include "platefin/host/outside_objects.h"
#include "platefin/host/platform.h"

namespace platefin::conformance {

// The host (and the platform) seen through the plan: every call is counted and named, and the
// plan may make one fail or hand out nothing. Objects handed out are wrapped the same way;
// objects the module hands back are unwrapped, so the host always sees its own.
std::shared_ptr<host::HostApp> WrapHost(std::shared_ptr<host::HostApp> host,
                                        std::shared_ptr<CallPlan> plan);
std::shared_ptr<host::Platform> WrapPlatform(std::shared_ptr<host::Platform> platform,
                                             std::shared_ptr<CallPlan> plan);

}  // namespace platefin::conformance
"""]
    cc = [f'#include "platefin/conformance/fault_host.h"\n\n', HEADER_NOTE, """
namespace platefin::conformance {
namespace {

// A wrapper keeps the object it stands for.
template <class T>
class Wrapper {
 public:
  Wrapper(std::shared_ptr<T> inner, std::shared_ptr<CallPlan> plan, std::string label)
      : inner_(std::move(inner)), plan_(std::move(plan)), label_(std::move(label)) {}
  virtual ~Wrapper() = default;
  const std::shared_ptr<T>& inner() const { return inner_; }

 protected:
  std::shared_ptr<T> inner_;
  std::shared_ptr<CallPlan> plan_;
  std::string label_;
};

// The host's own object for one the module hands back.
template <class T>
std::shared_ptr<T> Unwrap(const std::shared_ptr<T>& object) {
  if (const auto* w = dynamic_cast<const Wrapper<T>*>(object.get())) return w->inner();
  return object;
}

template <class T>
host::Ref<T> Wrap(host::Ref<T> object, const std::shared_ptr<CallPlan>& plan, std::string label);
host::Ref<host::HostObject> WrapAny(host::Ref<host::HostObject> object,
                                    const std::shared_ptr<CallPlan>& plan, std::string label);

"""]
    names = [n for n, _, _ in ifaces]
    for name, base, members in ifaces:
        cc.append(f"class Fault{name} final : public host::{name}, public Wrapper<host::{name}> {{\n public:\n"
                  f"  using Wrapper<host::{name}>::Wrapper;\n")
        if name != "Platform":
            cc.append("  std::string TraceName() const override { return inner_->TraceName(); }\n")
        if name == "Platform":
            cc.append("  using host::Platform::ControlCall;\n"
                      "  void ControlCall(const LazyCallRecord& call) override { inner_->ControlCall(call); }\n"
                      "  void LoadFormFailed(const std::string& form_name, const Error& failure) override {\n"
                      "    inner_->LoadFormFailed(form_name, failure);\n  }\n")
        for m in members:
            params = ", ".join(qualify(p) for p in m.params)
            const = " const" if m.const else ""
            args = ", ".join(forward_arg(p) for p in m.params)
            ret = qualify(m.ret)
            call = call_name(m)
            rt = ref_type(m.ret)
            cc.append(f"  {ret} {m.name}({params}){const} override {{\n")
            if rt:
                cc.append(f"    if (plan_->Begin([&] {{ return {call}; }}, true)) {{\n"
                          f"      return host::Ref<host::{rt}>(nullptr, {call} + \" (told to hand out nothing)\");\n    }}\n")
                target = rt
                lbl = label_of(target, m)
                cc.append(f"    host::Ref<host::{rt}> out = inner_->{m.name}({args});\n"
                          f"    if (!out) return host::Ref<host::{rt}>(nullptr, {call});\n")
                if rt == "HostObject":
                    cc.append(f"    return WrapAny(std::move(out), plan_, {lbl});\n")
                else:
                    cc.append(f"    return Wrap<host::{rt}>(std::move(out), plan_, {lbl});\n")
            else:
                cc.append(f"    plan_->Begin([&] {{ return {call}; }}, false);\n")
                if m.ret == "void":
                    cc.append(f"    inner_->{m.name}({args});\n")
                else:
                    cc.append(f"    return inner_->{m.name}({args});\n")
            cc.append("  }\n")
        cc.append("};\n\n")
    cc.append("template <class T>\nhost::Ref<T> Wrap(host::Ref<T> object, const std::shared_ptr<CallPlan>& plan, std::string label) {\n"
              "  if (!object) return object;\n")
    for n in names:
        cc.append(f"  if constexpr (std::is_same_v<T, host::{n}>) {{\n"
                  f"    return host::Ref<T>(std::make_shared<Fault{n}>(std::move(object), plan, std::move(label)));\n  }}\n")
    cc.append("  return object;\n}\n\n")
    cc.append("host::Ref<host::HostObject> WrapAny(host::Ref<host::HostObject> object,\n"
              "                                    const std::shared_ptr<CallPlan>& plan, std::string label) {\n"
              "  if (!object) return object;\n")
    for n in names:
        if n in ("HostApp", "Platform"):
            continue
        cc.append(f"  if (auto typed = std::dynamic_pointer_cast<host::{n}>(std::shared_ptr<host::HostObject>(object))) {{\n"
                  f"    return host::Ref<host::HostObject>(Wrap<host::{n}>(std::move(typed), plan, std::move(label)));\n  }}\n")
    cc.append("  return object;  // opaque to the module (a package object): handed on as it is\n}\n\n")
    cc.append("}  // namespace\n\n"
              "std::shared_ptr<host::HostApp> WrapHost(std::shared_ptr<host::HostApp> host,\n"
              "                                        std::shared_ptr<CallPlan> plan) {\n"
              "  return std::make_shared<FaultHostApp>(std::move(host), std::move(plan), \"Host\");\n}\n\n"
              "std::shared_ptr<host::Platform> WrapPlatform(std::shared_ptr<host::Platform> platform,\n"
              "                                             std::shared_ptr<CallPlan> plan) {\n"
              "  return std::make_shared<FaultPlatform>(std::move(platform), std::move(plan), \"Platform\");\n}\n\n"
              "}  // namespace platefin::conformance\n")
    return "".join(h), "".join(cc)


def main():
    ifaces = interfaces(ROOT)
    # An interface derived from another one carries the base's members too.
    by_name = {n: (b, m) for n, b, m in ifaces}
    ifaces = [(n, b, (by_name[b][1] if b in by_name else []) + m) for n, b, m in ifaces]
    platform = None
    files = {}
    files["platefin/host/defaults.h"] = defaults(ifaces)
    h, cc = decorator(ifaces)
    files["platefin/conformance/fault_host.h"] = h
    files["platefin/conformance/fault_host.cc"] = cc
    files["bench/replay/trivial_host.h"] = trivial_host(ifaces, qualify, HEADER_NOTE)
    import subprocess
    for rel in files:
        files[rel] = subprocess.run(["clang-format", "--assume-filename=" + rel], input=files[rel],
                                    capture_output=True, text=True, check=True,
                                    cwd=ROOT).stdout
    check = "--check" in sys.argv
    status = 0
    for rel, text in files.items():
        path = ROOT / rel
        if check:
            if not path.exists() or path.read_text() != text:
                print(f"differs: {rel}")
                status = 1
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
    return status


if __name__ == "__main__":
    sys.exit(main())
