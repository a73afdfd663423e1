// The stream property interface: its properties, the readers of a stream's settings and the
// routines the databank, component and interaction operations share.
#include "platefin/properties/CUIPropInterface.h"

#include <limits>

#include "platefin/host/errors.h"
#include "platefin/properties/input_names.h"

namespace platefin::properties {

HostFamily FamilyOf(std::string_view application_name) {
  if (application_name == "Rulo") return HostFamily::kRulo;
  if (application_name == "Fenn") return HostFamily::kFenn;
  return HostFamily::kOther;
}

std::string SideSuffixFor(HostFamily family, int16_t stream) {
  switch (family) {
    case HostFamily::kRulo: return stream == 1 ? "HS" : "CS";
    case HostFamily::kFenn: return stream == 1 ? "TS" : "OT";
    case HostFamily::kOther: break;
  }
  return "";
}

namespace detail {

host::Ref<host::Variable> RequireInput(host::HostApp& host, const std::string& name) {
  auto variable = host.InputVariables()->Item(name);
  if (!variable) {
    throw Error(ErrorCode::kNotFound, "the host has no input variable \"" + name + "\"");
  }
  return variable;
}

host::Ref<host::Scalar> RequireScalar(host::HostApp& host, const std::string& name) {
  auto scalar = host.Scalars()->Item(name);
  if (!scalar) throw Error(ErrorCode::kNotFound, "the host has no scalar \"" + name + "\"");
  return scalar;
}

std::string ComponentNumber(int32_t k) {
  std::string digits = std::to_string(k);
  return k >= 0 && k < 10 ? "0" + digits : digits;
}

int16_t Checked16(int64_t value, std::string_view what) {
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
    throw Error(ErrorCode::kOverflow,
                std::string(what) + " (" + std::to_string(value) + ") is outside the 16-bit range");
  }
  return static_cast<int16_t>(value);
}

}  // namespace detail

CUIPropInterface::~CUIPropInterface() {
  // Hosts that count references see them go in this order.
  thermo_.reset();
  app_.reset();
  ui_services_.reset();
  navigator_.reset();
  symbol_variable_.reset();
  component_type_variable_.reset();
}

void CUIPropInterface::SetApp(const std::shared_ptr<host::HostApp>& v_new_value) {
  if (!v_new_value) {
    throw Error(ErrorCode::kInvalidArgument,
                "the stream property interface needs a host application object");
  }
  app_ = v_new_value;
  ui_services_ = app_->UIServices();
  navigator_ = app_->FormNavigator();
}

host::HostApp& CUIPropInterface::StoredApp() const {
  if (!app_) {
    throw Error(ErrorCode::kInvalidState, "the stream property interface holds no host");
  }
  return *app_;
}

void CUIPropInterface::SetInputActive(const std::string& name, bool flag) {
  detail::RequireInput(StoredApp(), name)->SetActive(flag);
}

void CUIPropInterface::SetScalarActive(const std::string& base_name, bool flag) {
  SetNamedScalarActive(base_name + side_suffix_, flag);
}

void CUIPropInterface::SetNamedScalarActive(const std::string& name, bool flag) {
  detail::RequireScalar(StoredApp(), name)->SetActive(flag);
}

namespace {

// The empty text the settings are read with (an element's default, a scalar's index), made once.
const Variant kEmptyText{std::string()};

// A setting nobody has chosen yet is held as empty text: it reads as 0, "nothing chosen".
// Any other text that is not a number is still a type mismatch.
int16_t Setting16(const Variant& value) {
  return value.IsEmptyText() ? int16_t{0} : value.ToInt16();
}

// On other hosts element `stream` of the input variable; on Rulo and Fenn the side scalar
// base + suffix of the stream.
int16_t ReadStreamSetting(host::HostApp& host, int16_t stream, const std::string& variable,
                          const std::string& scalar_base) {
  const HostFamily family = FamilyOf(host.ApplicationName());
  if (family == HostFamily::kOther) {
    return Setting16(detail::RequireInput(host, variable)->ItemValue(stream, kEmptyText));
  }
  const std::string name = scalar_base + SideSuffixFor(family, stream);
  return Setting16(detail::RequireScalar(host, name)->Value(kEmptyText));
}

int16_t ScalarValue16(host::HostApp& host, const std::string& name) {
  return Setting16(detail::RequireScalar(host, name)->Value(kEmptyText));
}

}  // namespace

int16_t CUIPropInterface::DatabankChoice(host::HostApp& host, int16_t stream) {
  return ReadStreamSetting(host, stream, names::kDBToBeUsed, names::kDBToBeUsed);
}

int16_t CUIPropInterface::ApplicationTypeOf(host::HostApp& host, int16_t stream) {
  return ReadStreamSetting(host, stream, names::kApplicationType, names::kApplType);
}

int16_t CUIPropInterface::VleMethodOf(host::HostApp& host, int16_t stream) {
  switch (FamilyOf(host.ApplicationName())) {
    case HostFamily::kOther:
      return Setting16(
          detail::RequireInput(host, names::kVleCalculationMethod)->ItemValue(stream, kEmptyText));
    case HostFamily::kRulo:
      // The hot side condenses, the cold side vaporises; further streams have no curve method.
      if (stream == 1) return ScalarValue16(host, "CondCurCalcMeth");
      if (stream == 2) return ScalarValue16(host, "VapCurCalcMeth");
      return 0;
    case HostFamily::kFenn: {
      if (stream != 1) return 0;
      const int16_t other_side = ApplicationTypeOf(host, 2);
      return ScalarValue16(
          host, other_side == 1 || other_side == 3 ? "CondCurCalcMeth" : "VapCurCalcMeth");
    }
  }
  return 0;
}

}  // namespace platefin::properties
