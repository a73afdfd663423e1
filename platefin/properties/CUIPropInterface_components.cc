// The component side of a stream: the Calorix component list and the thermo object's
// components built from it, the completeness of the component tab and which tabs the component
// page shows.
#include <algorithm>
#include <exception>

#include "platefin/host/errors.h"
#include "platefin/host/platform.h"
#include "platefin/pages/common/module_state.h"
#include "platefin/properties/CUIPropInterface.h"
#include "platefin/properties/input_names.h"

namespace platefin::properties {
namespace {

constexpr const char* kCalorixKey = "SOFTWARE\\Velorin\\Calorix";
constexpr const char* kDatabasesPathValue = "DatabasesPath";
// The query buffer holds 1024 characters and is declared to the registry as 1023 bytes.
constexpr int32_t kRegistryDeclaredSize = 1023;

// The symbol and composition variables of databank choices 1, 2 and 3.
struct ComponentLists {
  const std::string* symbols;
  const std::string* composition;
};
const ComponentLists kComponentLists[] = {
    {&names::kKelmDBSymbol, &names::kKelmDBComposition},
    {&names::kTolvaDBSymbol, &names::kTolvaDBComposition},
    {&names::kCalorixDBSymbols, &names::kCalorixDBComposition},
};

host::HostApp& RequireHost(const std::shared_ptr<host::HostApp>& m_app, std::string_view op) {
  if (!m_app) {
    throw Error(ErrorCode::kInvalidArgument, std::string(op) + " needs a host application object");
  }
  return *m_app;
}

// The component routines report their own failures and let the caller go on.
void ReportFailure(const std::exception& failure) {
  host::MsgBoxRequest request;
  request.text = failure.what();
  request.buttons = host::MsgBoxButtons::kOK;
  pages::InstalledPlatform().MsgBox(request);
}

}  // namespace

std::string CUIPropInterface::ReadMachineRegistryString(const std::string& key_path,
                                                        const std::string& value_name,
                                                        const std::string& default_text) {
  host::Platform& platform = pages::InstalledPlatform();
  const std::optional<int32_t> key = platform.RegOpenKey(key_path);
  if (!key) return default_text;
  host::RegistryRead read;
  try {
    read = platform.RegQueryValue(*key, value_name, kRegistryDeclaredSize);
  } catch (...) {
    platform.RegCloseKey(*key);
    throw;
  }
  platform.RegCloseKey(*key);
  if (!read.ok || read.reported_size <= 0) return default_text;
  // The value without its terminating zero. The reported size is not trusted: nothing is taken
  // beyond what the value holds or what the buffer could have received, and a size that runs
  // past the terminating zero does not drag zeros (or what follows them) into the path.
  const size_t wanted = static_cast<size_t>(read.reported_size) - 1;
  const size_t available = std::min(read.data.size(), static_cast<size_t>(kRegistryDeclaredSize));
  std::string text = read.data.substr(0, std::min(wanted, available));
  if (const size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
  return text;
}

void CUIPropInterface::FillList(const std::shared_ptr<host::HostApp>& m_app, controls::Grid& grdb,
                                const std::shared_ptr<host::Variable>& db_symb, int16_t stream) {
  (void)db_symb;  // the Calorix list variables are fixed
  host::HostApp& host = RequireHost(m_app, "FillList");
  auto filler = pages::InstalledPlatform().CreateComponentListFiller();
  if (!filler) {
    throw Error(ErrorCode::kHostFailure,
                "the thermodynamics package did not create a component-list filler");
  }
  auto names = filler->Names();
  names->Add("CalorixDBSymbols");
  names->Add("CalorixDBComposition");
  names->Add("CalorixDBHypID");
  names->Add("CalorixDBHypMW");
  names->Add(host.ApplicationName());

  auto symbols = detail::RequireInput(host, names::kCalorixDBSymbols);
  auto hyp_ids = detail::RequireInput(host, names::kCalorixDBHypID);
  symbols->SetColumn(stream);
  detail::RequireInput(host, names::kCalorixDBComposition)->SetColumn(stream);
  hyp_ids->SetColumn(stream);
  detail::RequireInput(host, "CalorixDBHypMW")->SetColumn(stream);

  filler->Attach(m_app, 0);
  filler->Run();
  if (names->Count() >= 1) grdb.Refresh();
  names.reset();
  filler.reset();

  ClearThermoComponents();
  AddHypotheticalComponents(*hyp_ids, symbols->FilledRows(stream));
}

void CUIPropInterface::RefreshList(const std::shared_ptr<host::HostApp>& m_app, int16_t stream) {
  host::HostApp& host = RequireHost(m_app, "RefreshList");
  ClearThermoComponents();
  const int32_t count = detail::RequireInput(host, names::kCalorixDBSymbols)->FilledRows(stream);
  auto hyp_ids = detail::RequireInput(host, names::kCalorixDBHypID);
  hyp_ids->SetColumn(stream);
  AddHypotheticalComponents(*hyp_ids, count);
}

void CUIPropInterface::AddHypotheticalComponents(host::Variable& hyp_ids, int32_t count) {
  for (int32_t i = 1; i <= count; ++i) {
    // An identifier that is no whole number ends the operation (it is not the component
    // routine's failure to report).
    const int32_t identifier = hyp_ids.ElementValue(i, 0, Variant("")).ToInt32();
    AddHypotheticalComponent(identifier);
  }
}

void CUIPropInterface::ClearThermoComponents() {
  try {
    if (!thermo_) {
      throw Error(ErrorCode::kInvalidState, "no thermodynamics object is set for the stream");
    }
    auto components = thermo_->Components();
    const int16_t count = components->Count();
    for (int16_t i = 0; i < count; ++i) components->RemoveOne();
  } catch (const std::exception& failure) {
    ReportFailure(failure);
  }
}

void CUIPropInterface::AddHypotheticalComponent(int32_t identifier) {
  const std::string databases_path =
      ReadMachineRegistryString(kCalorixKey, kDatabasesPathValue, "");
  try {
    auto component = pages::InstalledPlatform().CreateThermoComponent();
    if (!component) {
      throw Error(ErrorCode::kHostFailure,
                  "the thermodynamics package did not create a component object");
    }
    LoadHypothetical(databases_path, component, identifier);
    if (!thermo_) {
      throw Error(ErrorCode::kInvalidState, "no thermodynamics object is set for the stream");
    }
    auto components = thermo_->Components();
    components->Add(component, databases_path);
  } catch (const std::exception& failure) {
    ReportFailure(failure);
  }
}

void CUIPropInterface::LoadHypothetical(const std::string& databases_path,
                                        const std::shared_ptr<host::ThermoComponent>& component,
                                        int32_t identifier) {
  component->Load(databases_path, identifier);
}

void CUIPropInterface::CheckComponents(const std::shared_ptr<host::HostApp>& m_app, int16_t stream,
                                       const std::string& hx_form, const std::string& hx_tab) {
  host::HostApp& host = RequireHost(m_app, "CheckComponents");
  const int16_t choice = DatabankChoice(host, stream);
  if (choice == 4) {
    StatusNavigator().SetTabStatus(hx_form, hx_tab, 0, true);
    return;
  }
  if (choice < 1 || choice > 3) return;  // no databank: the component tab has nothing to report
  const ComponentLists& lists = kComponentLists[choice - 1];
  symbol_variable_ = detail::RequireInput(host, *lists.symbols);
  auto composition = detail::RequireInput(host, *lists.composition);
  symbol_variable_->SetColumn(stream);
  composition->SetColumn(stream);

  const int32_t count = symbol_variable_->FilledRows(stream);
  bool complete = false;
  if (count == 1) {
    complete = true;  // a single component needs no composition
  } else if (count > 1) {
    for (int32_t row = 1; row <= count && !complete; ++row) {
      complete = !composition->ElementText(row, 0).empty();
    }
  }
  StatusNavigator().SetTabStatus(hx_form, hx_tab, 0, complete);
}

void CUIPropInterface::CheckComponentViews(const std::shared_ptr<host::HostApp>& m_app,
                                           int16_t stream, const std::string& hx_form,
                                           const std::string& hx_tab) {
  host::HostApp& host = RequireHost(m_app, "CheckComponentViews");
  const int16_t choice = DatabankChoice(host, stream);
  const int16_t application_type = ApplicationTypeOf(host, stream);
  auto hide = [&](int32_t tab, bool hidden) {
    host.SetPageHidden(hx_form, hx_tab, tab, Variant(hidden));
  };
  auto avail = [&](int32_t tab, bool available) {
    host.SetPageStatus(hx_form, hx_tab, tab, Variant(available));
  };
  switch (choice) {
    case 1: {
      // The Fenn host shows no parameter tabs for its second side.
      const bool h = host.ApplicationName() == "Fenn" && stream == 2;
      for (int32_t tab = 1; tab <= 4; ++tab) hide(tab, h);
      hide(5, true);
      if (application_type == 0 || application_type == 3) {
        const int16_t method = VleMethodOf(host, stream);
        if (method >= 5) {
          // Every method from 5 up uses interaction parameters; 8 is NRTL, 5 UNIQUAC.
          avail(2, true);
          if (method == 8) {
            avail(3, true);
            avail(4, false);
          } else {
            avail(3, false);
            avail(4, method == 5);
          }
          return;
        }
        if (method == 0) avail(1, false);
      }
      avail(2, false);
      avail(3, false);
      avail(4, false);
      return;
    }
    case 2:
      hide(1, false);
      hide(2, true);
      hide(3, true);
      hide(4, true);
      hide(5, false);
      return;
    case 3:
      hide(1, false);
      hide(2, false);
      hide(3, true);
      hide(4, true);
      hide(5, true);
      avail(2, true);
      return;
    default:
      for (int32_t tab = 1; tab <= 5; ++tab) hide(tab, true);
      return;
  }
}

host::Navigator& CUIPropInterface::StatusNavigator() const {
  if (!navigator_) {
    throw Error(ErrorCode::kInvalidState,
                "the stream property interface has no navigator to report a tab status to");
  }
  return *navigator_;
}

}  // namespace platefin::properties
