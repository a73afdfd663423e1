// By-name calls on a page, for hosts that bind late and for the workbench.
#include <cctype>
#include <cmath>
#include <limits>

#include "platefin/pages/common/embedded_form.h"

namespace platefin::pages {
namespace {

// The unsigned char casts matter because std::tolower is undefined for negative char values. Sizes
// are compared first so that one index serves both views.
bool Is(std::string_view member, std::string_view name) {
  if (member.size() != name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(member[i])) !=
        std::tolower(static_cast<unsigned char>(name[i]))) {
      return false;
    }
  }
  return true;
}

// The reference points into args.values, so it must not outlive a change to that vector. With one
// value and i = 1 the error reads "takes at least 2 argument(s)".
const Variant& Arg(const DispatchArgs& args, size_t i, std::string_view member) {
  if (i >= args.values.size()) {
    throw Error(ErrorCode::kInvalidArgument,
                std::string(member) + " takes at least " + std::to_string(i + 1) + " argument(s)");
  }
  return args.values[i];
}

// A single-precision argument. Converting a double beyond the float range is undefined, so such
// a value is refused here (a non-finite one passes on, for the member to refuse).
float SingleArg(const Variant& value, std::string_view member) {
  const double d = value.ToDouble();
  if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    throw Error(ErrorCode::kOverflow, std::string(member) + ": " + value.ToText() +
                                          " is beyond the range of a single-precision number");
  }
  return static_cast<float>(d);
}

// A missing argument and an empty Variant both give nullopt, which XYMove takes as "keep the
// current coordinate".
std::optional<float> Optional(const DispatchArgs& args, size_t i, std::string_view member) {
  if (i >= args.values.size() || args.values[i].IsEmpty()) return std::nullopt;
  return SingleArg(args.values[i], member);
}

const std::shared_ptr<host::HostApp>& HostArg(const DispatchArgs& args, std::string_view member) {
  if (!args.host) {
    throw Error(ErrorCode::kInvalidArgument,
                std::string(member) + " needs the host application object");
  }
  return args.host;
}

}  // namespace

Variant EmbeddedForm::CallByName(std::string_view member, std::vector<Variant>& values,
                                 const std::shared_ptr<host::HostApp>& host) {
  // Until the call ends, `values` is moved-from and the arguments live in `args` alone.
  DispatchArgs args{std::move(values), host};
  // The arguments go back to the caller however the call ends: a by-reference value written
  // before a failure is still the caller's.
  struct GiveBack {
    std::vector<Variant>& to;
    DispatchArgs& from;
    // `give_back` is declared after `args` and so is destroyed before it, while args.values still
    // exists.
    ~GiveBack() { to = std::move(from.values); }
  } give_back{values, args};
  return Invoke(member, args);
}

Variant EmbeddedForm::Invoke(std::string_view member, DispatchArgs& args) {
  // Runs before the name is compared, so a closed page answers kPageClosed even for an unknown
  // member.
  CheckOpen();
  if (Is(member, "SetApp")) {
    SetApp(HostArg(args, member), Arg(args, 0, member).ToInt32());
    return {};
  }
  if (Is(member, "CloseForm")) {
    CloseForm();
    return {};
  }
  if (Is(member, "Resize")) {
    // Both arguments are converted before Resize runs, so a missing height fails with nothing
    // moved. Resize takes its sizes by reference and needs named floats.
    float w = SingleArg(Arg(args, 0, member), member);
    float h = SingleArg(Arg(args, 1, member), member);
    Resize(w, h);
    // Reached only when Resize succeeds; the caller's values are then replaced by their
    // single-precision form, held as doubles.
    args.values[0] = static_cast<double>(w);
    args.values[1] = static_cast<double>(h);
    return {};
  }
  if (Is(member, "XYMove")) {
    XYMove(Optional(args, 0, member), Optional(args, 1, member));
    return {};
  }
  if (Is(member, "Control")) {
    host::WindowObject* visual = Control();
    return visual == nullptr ? Variant() : Variant(visual->TraceName());
  }
  if (Is(member, "OrgWidth")) return OrgWidth();
  if (Is(member, "OrgHeight")) return OrgHeight();
  // Where the page lacks this member the test fails and the name falls through to InvokeExtra,
  // then to kMemberNotFound. Stream and NextSet work the same way.
  if (Is(member, "CCCheck") && HasCCCheck()) {
    CCCheck(HostArg(args, member));
    return {};
  }
  if (Is(member, "Stream") && HasStream()) {
    // One name serves both directions: no argument reads the stream, a first argument sets it.
    if (args.values.empty()) return Stream();
    SetStream(args.values[0].ToInt16());
    return {};
  }
  if (Is(member, "NextSet") && HasNextSet()) {
    int16_t set = Arg(args, 0, member).ToInt16();
    NextSet(set);
    args.values[0] = set;
    return {};
  }
  // Asked last, so a page cannot replace a protocol member here. An engaged optional counts as
  // handled even if its Variant is empty.
  if (auto result = InvokeExtra(member, args)) return *result;
  throw Error(ErrorCode::kMemberNotFound,
              "page " + std::string(PageName()) + " has no member " + std::string(member));
}

}  // namespace platefin::pages
