"""Reads the host interfaces of platefin/host/*.h: every class with pure virtual members."""
import re
from pathlib import Path

HEADERS = ["host_app.h", "variables.h", "ui_services.h", "navigator.h", "thermo.h",
           "outside_objects.h", "platform.h"]


def split_params(text):
    params, depth, cur = [], 0, ""
    for c in text:
        if c in "<([":
            depth += 1
        elif c in ">)]":
            depth -= 1
        if c == "," and depth == 0:
            params.append(cur.strip())
            cur = ""
        else:
            cur += c
    if cur.strip():
        params.append(cur.strip())
    return params


def param_name(param):
    return re.findall(r"[A-Za-z_][A-Za-z_0-9]*", param)[-1]


class Member:
    def __init__(self, ret, name, params, const):
        self.ret, self.name, self.params, self.const = ret, name, params, const

    @property
    def names(self):
        return [param_name(p) for p in self.params]


def interfaces(root):
    result = []  # (class, base, [Member]) in header order
    for header in HEADERS:
        text = (Path(root) / "platefin/host" / header).read_text()
        text = re.sub(r"//[^\n]*", "", text)
        for m in re.finditer(r"class (\w+)(?: : public ([\w:]+))? \{(.*?)\n\};", text, re.S):
            name, base, body = m.group(1), m.group(2), m.group(3)
            members = []
            for d in re.finditer(r"virtual ([^;{}]*?)\b(\w+)\(([^;{}]*?)\)\s*(const)?\s*=\s*0;",
                                 body, re.S):
                ret = " ".join(d.group(1).split())
                params = split_params(" ".join(d.group(3).split()))
                members.append(Member(ret, d.group(2), params, bool(d.group(4))))
            if members:
                result.append((name, base, members))
    return result


if __name__ == "__main__":
    import sys
    total = 0
    for name, base, members in interfaces(sys.argv[1] if len(sys.argv) > 1 else "."):
        total += len(members)
        print(name, base, len(members))
    print(total)
