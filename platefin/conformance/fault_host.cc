#include "platefin/conformance/fault_host.h"

// Written by tools/hostgen/generate.py from the interfaces of platefin/host/: do not edit.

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

class FaultHostApp final : public host::HostApp, public Wrapper<host::HostApp> {
 public:
  using Wrapper<host::HostApp>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  std::string ApplicationName() override {
    plan_->Begin([&] { return label_ + ".ApplicationName"; }, false);
    return inner_->ApplicationName();
  }
  int16_t NumberOfStreams() override {
    plan_->Begin([&] { return label_ + ".NumberOfStreams"; }, false);
    return inner_->NumberOfStreams();
  }
  void SetNumberOfStreams(int16_t count) override {
    plan_->Begin([&] { return label_ + ".SetNumberOfStreams"; }, false);
    inner_->SetNumberOfStreams(count);
  }
  int32_t CurrentCase() override {
    plan_->Begin([&] { return label_ + ".CurrentCase"; }, false);
    return inner_->CurrentCase();
  }
  Variant MessageContext() override {
    plan_->Begin([&] { return label_ + ".MessageContext"; }, false);
    return inner_->MessageContext();
  }
  void SendCommand(const std::string& command) override {
    plan_->Begin([&] { return label_ + ".SendCommand"; }, false);
    inner_->SendCommand(command);
  }
  void SetPageStatus(const std::string& page, const std::string& tab, int32_t index,
                     const Variant& flag) override {
    plan_->Begin([&] { return label_ + ".SetPageStatus"; }, false);
    inner_->SetPageStatus(page, tab, index, flag);
  }
  bool GetPageStatus(const std::string& page, const std::string& tab, int32_t index) override {
    plan_->Begin([&] { return label_ + ".GetPageStatus"; }, false);
    return inner_->GetPageStatus(page, tab, index);
  }
  void SetPageHidden(const std::string& page, const std::string& tab, int32_t index,
                     const Variant& flag) override {
    plan_->Begin([&] { return label_ + ".SetPageHidden"; }, false);
    inner_->SetPageHidden(page, tab, index, flag);
  }
  bool StreamHasOwnProperties(int16_t stream) override {
    plan_->Begin([&] { return label_ + ".StreamHasOwnProperties"; }, false);
    return inner_->StreamHasOwnProperties(stream);
  }
  void SetStreamHasOwnProperties(int16_t stream, bool own) override {
    plan_->Begin([&] { return label_ + ".SetStreamHasOwnProperties"; }, false);
    inner_->SetStreamHasOwnProperties(stream, own);
  }
  Variant ChangeTracking() override {
    plan_->Begin([&] { return label_ + ".ChangeTracking"; }, false);
    return inner_->ChangeTracking();
  }
  void SetChangeTracking(const Variant& value) override {
    plan_->Begin([&] { return label_ + ".SetChangeTracking"; }, false);
    inner_->SetChangeTracking(value);
  }
  bool LoadPropertiesFile(const std::shared_ptr<host::Variable>& file_name,
                          int16_t stream) override {
    plan_->Begin([&] { return label_ + ".LoadPropertiesFile"; }, false);
    return inner_->LoadPropertiesFile(Unwrap<host::Variable>(file_name), stream);
  }
  bool LoadPropertiesFileForSide(const std::shared_ptr<host::Scalar>& file_name, int16_t stream,
                                 const std::string& side_suffix) override {
    plan_->Begin([&] { return label_ + ".LoadPropertiesFileForSide"; }, false);
    return inner_->LoadPropertiesFileForSide(Unwrap<host::Scalar>(file_name), stream, side_suffix);
  }
  void ComponentsChanged(int16_t stream) override {
    plan_->Begin([&] { return label_ + ".ComponentsChanged"; }, false);
    inner_->ComponentsChanged(stream);
  }
  host::Ref<host::HostObject> PropertiesObject(int16_t stream) override {
    if (plan_->Begin([&] { return label_ + ".PropertiesObject"; }, true)) {
      return host::Ref<host::HostObject>(
          nullptr, label_ + ".PropertiesObject" + " (told to hand out nothing)");
    }
    host::Ref<host::HostObject> out = inner_->PropertiesObject(stream);
    if (!out) return host::Ref<host::HostObject>(nullptr, label_ + ".PropertiesObject");
    return WrapAny(std::move(out), plan_, "PropertiesObject");
  }
  void SetPropertiesObject(int16_t stream, const std::shared_ptr<host::HostObject>& obj) override {
    plan_->Begin([&] { return label_ + ".SetPropertiesObject"; }, false);
    inner_->SetPropertiesObject(stream, obj);
  }
  host::Ref<host::PropertiesManagerApi> PropertiesManager() override {
    if (plan_->Begin([&] { return label_ + ".PropertiesManager"; }, true)) {
      return host::Ref<host::PropertiesManagerApi>(
          nullptr, label_ + ".PropertiesManager" + " (told to hand out nothing)");
    }
    host::Ref<host::PropertiesManagerApi> out = inner_->PropertiesManager();
    if (!out) return host::Ref<host::PropertiesManagerApi>(nullptr, label_ + ".PropertiesManager");
    return Wrap<host::PropertiesManagerApi>(std::move(out), plan_, "PropertiesManager");
  }
  host::Ref<host::ThermoInfoCollection> ThermoInfos() override {
    if (plan_->Begin([&] { return label_ + ".ThermoInfos"; }, true)) {
      return host::Ref<host::ThermoInfoCollection>(
          nullptr, label_ + ".ThermoInfos" + " (told to hand out nothing)");
    }
    host::Ref<host::ThermoInfoCollection> out = inner_->ThermoInfos();
    if (!out) return host::Ref<host::ThermoInfoCollection>(nullptr, label_ + ".ThermoInfos");
    return Wrap<host::ThermoInfoCollection>(std::move(out), plan_, "ThermoInfos");
  }
  bool HasValues(const host::NameArgs& names) override {
    plan_->Begin([&] { return label_ + ".HasValues"; }, false);
    return inner_->HasValues(names);
  }
  void SetVariablesActive(int32_t active, const host::NameArgs& names) override {
    plan_->Begin([&] { return label_ + ".SetVariablesActive"; }, false);
    inner_->SetVariablesActive(active, names);
  }
  host::Ref<host::VariableCollection> InputVariables() override {
    if (plan_->Begin([&] { return label_ + ".InputVariables"; }, true)) {
      return host::Ref<host::VariableCollection>(
          nullptr, label_ + ".InputVariables" + " (told to hand out nothing)");
    }
    host::Ref<host::VariableCollection> out = inner_->InputVariables();
    if (!out) return host::Ref<host::VariableCollection>(nullptr, label_ + ".InputVariables");
    return Wrap<host::VariableCollection>(std::move(out), plan_, "InputVariables");
  }
  host::Ref<host::VariableCollection> ResultVariables() override {
    if (plan_->Begin([&] { return label_ + ".ResultVariables"; }, true)) {
      return host::Ref<host::VariableCollection>(
          nullptr, label_ + ".ResultVariables" + " (told to hand out nothing)");
    }
    host::Ref<host::VariableCollection> out = inner_->ResultVariables();
    if (!out) return host::Ref<host::VariableCollection>(nullptr, label_ + ".ResultVariables");
    return Wrap<host::VariableCollection>(std::move(out), plan_, "ResultVariables");
  }
  host::Ref<host::VariableCollection> GlobalVariables() override {
    if (plan_->Begin([&] { return label_ + ".GlobalVariables"; }, true)) {
      return host::Ref<host::VariableCollection>(
          nullptr, label_ + ".GlobalVariables" + " (told to hand out nothing)");
    }
    host::Ref<host::VariableCollection> out = inner_->GlobalVariables();
    if (!out) return host::Ref<host::VariableCollection>(nullptr, label_ + ".GlobalVariables");
    return Wrap<host::VariableCollection>(std::move(out), plan_, "GlobalVariables");
  }
  host::Ref<host::TemporaryVariableCollection> TemporaryVariables() override {
    if (plan_->Begin([&] { return label_ + ".TemporaryVariables"; }, true)) {
      return host::Ref<host::TemporaryVariableCollection>(
          nullptr, label_ + ".TemporaryVariables" + " (told to hand out nothing)");
    }
    host::Ref<host::TemporaryVariableCollection> out = inner_->TemporaryVariables();
    if (!out)
      return host::Ref<host::TemporaryVariableCollection>(nullptr, label_ + ".TemporaryVariables");
    return Wrap<host::TemporaryVariableCollection>(std::move(out), plan_, "TemporaryVariables");
  }
  host::Ref<host::ScalarCollection> Scalars() override {
    if (plan_->Begin([&] { return label_ + ".Scalars"; }, true)) {
      return host::Ref<host::ScalarCollection>(nullptr,
                                               label_ + ".Scalars" + " (told to hand out nothing)");
    }
    host::Ref<host::ScalarCollection> out = inner_->Scalars();
    if (!out) return host::Ref<host::ScalarCollection>(nullptr, label_ + ".Scalars");
    return Wrap<host::ScalarCollection>(std::move(out), plan_, "Scalars");
  }
  host::Ref<host::ScalarCollection> ResultScalars() override {
    if (plan_->Begin([&] { return label_ + ".ResultScalars"; }, true)) {
      return host::Ref<host::ScalarCollection>(
          nullptr, label_ + ".ResultScalars" + " (told to hand out nothing)");
    }
    host::Ref<host::ScalarCollection> out = inner_->ResultScalars();
    if (!out) return host::Ref<host::ScalarCollection>(nullptr, label_ + ".ResultScalars");
    return Wrap<host::ScalarCollection>(std::move(out), plan_, "ResultScalars");
  }
  host::Ref<host::UiServices> UIServices() override {
    if (plan_->Begin([&] { return label_ + ".UIServices"; }, true)) {
      return host::Ref<host::UiServices>(nullptr,
                                         label_ + ".UIServices" + " (told to hand out nothing)");
    }
    host::Ref<host::UiServices> out = inner_->UIServices();
    if (!out) return host::Ref<host::UiServices>(nullptr, label_ + ".UIServices");
    return Wrap<host::UiServices>(std::move(out), plan_, "UIServices");
  }
  host::Ref<host::Navigator> FormNavigator() override {
    if (plan_->Begin([&] { return label_ + ".FormNavigator"; }, true)) {
      return host::Ref<host::Navigator>(nullptr,
                                        label_ + ".FormNavigator" + " (told to hand out nothing)");
    }
    host::Ref<host::Navigator> out = inner_->FormNavigator();
    if (!out) return host::Ref<host::Navigator>(nullptr, label_ + ".FormNavigator");
    return Wrap<host::Navigator>(std::move(out), plan_, "FormNavigator");
  }
  host::Ref<host::Service> QELService() override {
    if (plan_->Begin([&] { return label_ + ".QELService"; }, true)) {
      return host::Ref<host::Service>(nullptr,
                                      label_ + ".QELService" + " (told to hand out nothing)");
    }
    host::Ref<host::Service> out = inner_->QELService();
    if (!out) return host::Ref<host::Service>(nullptr, label_ + ".QELService");
    return Wrap<host::Service>(std::move(out), plan_, "QELService");
  }
};

class FaultVariable final : public host::Variable, public Wrapper<host::Variable> {
 public:
  using Wrapper<host::Variable>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  const std::string& Name() override {
    plan_->Begin([&] { return label_ + ".Name"; }, false);
    return inner_->Name();
  }
  bool Active() override {
    plan_->Begin([&] { return label_ + ".Active"; }, false);
    return inner_->Active();
  }
  void SetActive(bool active) override {
    plan_->Begin([&] { return label_ + ".SetActive"; }, false);
    inner_->SetActive(active);
  }
  void ActiveInColumn(int16_t column, bool active) override {
    plan_->Begin([&] { return label_ + ".ActiveInColumn"; }, false);
    inner_->ActiveInColumn(column, active);
  }
  int16_t Column() override {
    plan_->Begin([&] { return label_ + ".Column"; }, false);
    return inner_->Column();
  }
  void SetColumn(int16_t column) override {
    plan_->Begin([&] { return label_ + ".SetColumn"; }, false);
    inner_->SetColumn(column);
  }
  int16_t Page() override {
    plan_->Begin([&] { return label_ + ".Page"; }, false);
    return inner_->Page();
  }
  void SetPage(int16_t page) override {
    plan_->Begin([&] { return label_ + ".SetPage"; }, false);
    inner_->SetPage(page);
  }
  int32_t RowCount() override {
    plan_->Begin([&] { return label_ + ".RowCount"; }, false);
    return inner_->RowCount();
  }
  int32_t ColumnCount() override {
    plan_->Begin([&] { return label_ + ".ColumnCount"; }, false);
    return inner_->ColumnCount();
  }
  int32_t ElementCount() override {
    plan_->Begin([&] { return label_ + ".ElementCount"; }, false);
    return inner_->ElementCount();
  }
  void SetElementCount(int32_t count, const std::string& default_text) override {
    plan_->Begin([&] { return label_ + ".SetElementCount"; }, false);
    inner_->SetElementCount(count, default_text);
  }
  int32_t FilledRows(int16_t column) override {
    plan_->Begin([&] { return label_ + ".FilledRows"; }, false);
    return inner_->FilledRows(column);
  }
  int16_t FilledCount() override {
    plan_->Begin([&] { return label_ + ".FilledCount"; }, false);
    return inner_->FilledCount();
  }
  Variant ElementValue(int32_t row, int32_t column, const Variant& default_value) override {
    plan_->Begin([&] { return label_ + ".ElementValue"; }, false);
    return inner_->ElementValue(row, column, default_value);
  }
  std::string ElementText(int32_t row, int32_t column) override {
    plan_->Begin([&] { return label_ + ".ElementText"; }, false);
    return inner_->ElementText(row, column);
  }
  void SetElementText(int32_t row, int32_t column, const std::string& text) override {
    plan_->Begin([&] { return label_ + ".SetElementText"; }, false);
    inner_->SetElementText(row, column, text);
  }
  void SetElementValue(int32_t row, int32_t column, const Variant& default_value,
                       const Variant& value) override {
    plan_->Begin([&] { return label_ + ".SetElementValue"; }, false);
    inner_->SetElementValue(row, column, default_value, value);
  }
  void SetElementString(int32_t row, int32_t column, const std::string& text) override {
    plan_->Begin([&] { return label_ + ".SetElementString"; }, false);
    inner_->SetElementString(row, column, text);
  }
  int32_t ElementStatus(int32_t row, int32_t column) override {
    plan_->Begin([&] { return label_ + ".ElementStatus"; }, false);
    return inner_->ElementStatus(row, column);
  }
  void SetElementStatus(int32_t row, int32_t column, int32_t status) override {
    plan_->Begin([&] { return label_ + ".SetElementStatus"; }, false);
    inner_->SetElementStatus(row, column, status);
  }
  Variant ItemValue(int32_t index, const Variant& default_value) override {
    plan_->Begin([&] { return label_ + ".ItemValue"; }, false);
    return inner_->ItemValue(index, default_value);
  }
  std::string ItemText(int32_t index) override {
    plan_->Begin([&] { return label_ + ".ItemText"; }, false);
    return inner_->ItemText(index);
  }
  void SetItemText(int32_t index, const std::string& text) override {
    plan_->Begin([&] { return label_ + ".SetItemText"; }, false);
    inner_->SetItemText(index, text);
  }
  void SetItemValue(int32_t index, const Variant& default_value, const Variant& value) override {
    plan_->Begin([&] { return label_ + ".SetItemValue"; }, false);
    inner_->SetItemValue(index, default_value, value);
  }
  std::string ItemListText(int32_t index) override {
    plan_->Begin([&] { return label_ + ".ItemListText"; }, false);
    return inner_->ItemListText(index);
  }
  void SetItemListText(int32_t index, const std::string& text) override {
    plan_->Begin([&] { return label_ + ".SetItemListText"; }, false);
    inner_->SetItemListText(index, text);
  }
  bool IsItemInput(int32_t index) override {
    plan_->Begin([&] { return label_ + ".IsItemInput"; }, false);
    return inner_->IsItemInput(index);
  }
  void SetItemInputStatus(int32_t index, int32_t status) override {
    plan_->Begin([&] { return label_ + ".SetItemInputStatus"; }, false);
    inner_->SetItemInputStatus(index, status);
  }
  void ResetItem(int32_t index) override {
    plan_->Begin([&] { return label_ + ".ResetItem"; }, false);
    inner_->ResetItem(index);
  }
  void ReloadChoices(int32_t index) override {
    plan_->Begin([&] { return label_ + ".ReloadChoices"; }, false);
    inner_->ReloadChoices(index);
  }
  void Clear(int32_t flag) override {
    plan_->Begin([&] { return label_ + ".Clear"; }, false);
    inner_->Clear(flag);
  }
  void ClearPage(int16_t page, int32_t flag) override {
    plan_->Begin([&] { return label_ + ".ClearPage"; }, false);
    inner_->ClearPage(page, flag);
  }
  void ClearColumn(int16_t column) override {
    plan_->Begin([&] { return label_ + ".ClearColumn"; }, false);
    inner_->ClearColumn(column);
  }
  void PutItem(const std::string& text, int32_t index) override {
    plan_->Begin([&] { return label_ + ".PutItem"; }, false);
    inner_->PutItem(text, index);
  }
  void DeleteRow(int32_t row) override {
    plan_->Begin([&] { return label_ + ".DeleteRow"; }, false);
    inner_->DeleteRow(row);
  }
  Variant Quantity() override {
    plan_->Begin([&] { return label_ + ".Quantity"; }, false);
    return inner_->Quantity();
  }
  Variant DataType() override {
    plan_->Begin([&] { return label_ + ".DataType"; }, false);
    return inner_->DataType();
  }
  Variant UnitSet() override {
    plan_->Begin([&] { return label_ + ".UnitSet"; }, false);
    return inner_->UnitSet();
  }
  std::string Caption() override {
    plan_->Begin([&] { return label_ + ".Caption"; }, false);
    return inner_->Caption();
  }
  std::string Unit() override {
    plan_->Begin([&] { return label_ + ".Unit"; }, false);
    return inner_->Unit();
  }
  Variant ElementValueSI(int32_t n, int32_t i) override {
    plan_->Begin([&] { return label_ + ".ElementValueSI"; }, false);
    return inner_->ElementValueSI(n, i);
  }
  void SetValuesPureSI(int32_t i, const Variant& value) override {
    plan_->Begin([&] { return label_ + ".SetValuesPureSI"; }, false);
    inner_->SetValuesPureSI(i, value);
  }
};

class FaultScalar final : public host::Scalar, public Wrapper<host::Scalar> {
 public:
  using Wrapper<host::Scalar>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  const std::string& Name() override {
    plan_->Begin([&] { return label_ + ".Name"; }, false);
    return inner_->Name();
  }
  Variant Value(const Variant& index) override {
    plan_->Begin([&] { return label_ + ".Value"; }, false);
    return inner_->Value(index);
  }
  void SetValue(const Variant& index, const Variant& value) override {
    plan_->Begin([&] { return label_ + ".SetValue"; }, false);
    inner_->SetValue(index, value);
  }
  std::string Text() override {
    plan_->Begin([&] { return label_ + ".Text"; }, false);
    return inner_->Text();
  }
  void SetText(const std::string& text) override {
    plan_->Begin([&] { return label_ + ".SetText"; }, false);
    inner_->SetText(text);
  }
  void SetActive(bool active) override {
    plan_->Begin([&] { return label_ + ".SetActive"; }, false);
    inner_->SetActive(active);
  }
  std::string ValueText() override {
    plan_->Begin([&] { return label_ + ".ValueText"; }, false);
    return inner_->ValueText();
  }
  std::string ListText() override {
    plan_->Begin([&] { return label_ + ".ListText"; }, false);
    return inner_->ListText();
  }
  void SetListText(const std::string& text) override {
    plan_->Begin([&] { return label_ + ".SetListText"; }, false);
    inner_->SetListText(text);
  }
  bool IsInput() override {
    plan_->Begin([&] { return label_ + ".IsInput"; }, false);
    return inner_->IsInput();
  }
  void SetInputStatus(int32_t status) override {
    plan_->Begin([&] { return label_ + ".SetInputStatus"; }, false);
    inner_->SetInputStatus(status);
  }
  void SetDefaultText(const std::string& text) override {
    plan_->Begin([&] { return label_ + ".SetDefaultText"; }, false);
    inner_->SetDefaultText(text);
  }
  void SetNodeIndex(const Variant& index) override {
    plan_->Begin([&] { return label_ + ".SetNodeIndex"; }, false);
    inner_->SetNodeIndex(index);
  }
  void SetNodeFlag(int32_t flag) override {
    plan_->Begin([&] { return label_ + ".SetNodeFlag"; }, false);
    inner_->SetNodeFlag(flag);
  }
  void ReloadChoices() override {
    plan_->Begin([&] { return label_ + ".ReloadChoices"; }, false);
    inner_->ReloadChoices();
  }
  std::string Caption() override {
    plan_->Begin([&] { return label_ + ".Caption"; }, false);
    return inner_->Caption();
  }
  std::string Unit() override {
    plan_->Begin([&] { return label_ + ".Unit"; }, false);
    return inner_->Unit();
  }
};

class FaultVariableCollection final : public host::VariableCollection,
                                      public Wrapper<host::VariableCollection> {
 public:
  using Wrapper<host::VariableCollection>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  host::Ref<host::Variable> Item(const std::string& name) override {
    if (plan_->Begin([&] { return label_ + ".Item(\"" + name + "\")"; }, true)) {
      return host::Ref<host::Variable>(
          nullptr, label_ + ".Item(\"" + name + "\")" + " (told to hand out nothing)");
    }
    host::Ref<host::Variable> out = inner_->Item(name);
    if (!out) return host::Ref<host::Variable>(nullptr, label_ + ".Item(\"" + name + "\")");
    return Wrap<host::Variable>(std::move(out), plan_, "Variable(" + name + ")");
  }
};

class FaultTemporaryVariableCollection final : public host::TemporaryVariableCollection,
                                               public Wrapper<host::TemporaryVariableCollection> {
 public:
  using Wrapper<host::TemporaryVariableCollection>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  host::Ref<host::Variable> Item(const std::string& name) override {
    if (plan_->Begin([&] { return label_ + ".Item(\"" + name + "\")"; }, true)) {
      return host::Ref<host::Variable>(
          nullptr, label_ + ".Item(\"" + name + "\")" + " (told to hand out nothing)");
    }
    host::Ref<host::Variable> out = inner_->Item(name);
    if (!out) return host::Ref<host::Variable>(nullptr, label_ + ".Item(\"" + name + "\")");
    return Wrap<host::Variable>(std::move(out), plan_, "Variable(" + name + ")");
  }
  host::Ref<host::Variable> Add(const std::shared_ptr<host::HostApp>& host,
                                const std::string& description, int32_t size,
                                const std::string& name, const Variant& quantity,
                                const Variant& data_type, const Variant& unit_set,
                                const Variant& arg8, const Variant& arg9) override {
    if (plan_->Begin([&] { return label_ + ".Add"; }, true)) {
      return host::Ref<host::Variable>(nullptr, label_ + ".Add" + " (told to hand out nothing)");
    }
    host::Ref<host::Variable> out = inner_->Add(Unwrap<host::HostApp>(host), description, size,
                                                name, quantity, data_type, unit_set, arg8, arg9);
    if (!out) return host::Ref<host::Variable>(nullptr, label_ + ".Add");
    return Wrap<host::Variable>(std::move(out), plan_, "Add");
  }
  void Remove(const std::string& name) override {
    plan_->Begin([&] { return label_ + ".Remove(\"" + name + "\")"; }, false);
    inner_->Remove(name);
  }
};

class FaultScalarCollection final : public host::ScalarCollection,
                                    public Wrapper<host::ScalarCollection> {
 public:
  using Wrapper<host::ScalarCollection>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  host::Ref<host::Scalar> Item(const std::string& name) override {
    if (plan_->Begin([&] { return label_ + ".Item(\"" + name + "\")"; }, true)) {
      return host::Ref<host::Scalar>(
          nullptr, label_ + ".Item(\"" + name + "\")" + " (told to hand out nothing)");
    }
    host::Ref<host::Scalar> out = inner_->Item(name);
    if (!out) return host::Ref<host::Scalar>(nullptr, label_ + ".Item(\"" + name + "\")");
    return Wrap<host::Scalar>(std::move(out), plan_, "Scalar(" + name + ")");
  }
};

class FaultUiServices final : public host::UiServices, public Wrapper<host::UiServices> {
 public:
  using Wrapper<host::UiServices>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  void ReparentWindow(int32_t child, int32_t parent) override {
    plan_->Begin([&] { return label_ + ".ReparentWindow"; }, false);
    inner_->ReparentWindow(child, parent);
  }
  std::string GetMessageText(const std::string& application_name, const std::string& key,
                             const Variant& context) override {
    plan_->Begin([&] { return label_ + ".GetMessageText"; }, false);
    return inner_->GetMessageText(application_name, key, context);
  }
  void NotifyCountChange(const std::shared_ptr<host::HostApp>& host, const std::string& count_name,
                         int32_t zero, Variant& result) override {
    plan_->Begin([&] { return label_ + ".NotifyCountChange"; }, false);
    inner_->NotifyCountChange(Unwrap<host::HostApp>(host), count_name, zero, result);
  }
  void AnchorControl(host::WindowObject& control, const Variant& flag_a, const Variant& flag_b,
                     int32_t width, int32_t height, int32_t& last_width,
                     int32_t& last_height) override {
    plan_->Begin([&] { return label_ + ".AnchorControl"; }, false);
    inner_->AnchorControl(control, flag_a, flag_b, width, height, last_width, last_height);
  }
  void StreamCountSet(const std::shared_ptr<host::HostApp>& host) override {
    plan_->Begin([&] { return label_ + ".StreamCountSet"; }, false);
    inner_->StreamCountSet(Unwrap<host::HostApp>(host));
  }
  void UpdateStreamCount(const std::shared_ptr<host::HostApp>& host, int16_t count,
                         Variant& result) override {
    plan_->Begin([&] { return label_ + ".UpdateStreamCount"; }, false);
    inner_->UpdateStreamCount(Unwrap<host::HostApp>(host), count, result);
  }
  bool PrepareThermo(const std::shared_ptr<host::HostApp>& host) override {
    plan_->Begin([&] { return label_ + ".PrepareThermo"; }, false);
    return inner_->PrepareThermo(Unwrap<host::HostApp>(host));
  }
  std::string OpenFileDialog(host::FileDialogObject& dialog) override {
    plan_->Begin([&] { return label_ + ".OpenFileDialog"; }, false);
    return inner_->OpenFileDialog(dialog);
  }
  void LoadProblemFile(const std::shared_ptr<host::HostApp>& host, const std::string& name,
                       int16_t stream) override {
    plan_->Begin([&] { return label_ + ".LoadProblemFile(\"" + name + "\")"; }, false);
    inner_->LoadProblemFile(Unwrap<host::HostApp>(host), name, stream);
  }
  bool GenerateCurves(const std::shared_ptr<host::HostApp>& host, int16_t stream,
                      const std::string& curve_setting, const std::string& range_option,
                      const std::string& grid_variables) override {
    plan_->Begin([&] { return label_ + ".GenerateCurves"; }, false);
    return inner_->GenerateCurves(Unwrap<host::HostApp>(host), stream, curve_setting, range_option,
                                  grid_variables);
  }
  std::string CaseLetter(int32_t case_number) override {
    plan_->Begin([&] { return label_ + ".CaseLetter"; }, false);
    return inner_->CaseLetter(case_number);
  }
  bool SelectCase(int32_t case_number, const std::shared_ptr<host::HostApp>& host) override {
    plan_->Begin([&] { return label_ + ".SelectCase"; }, false);
    return inner_->SelectCase(case_number, Unwrap<host::HostApp>(host));
  }
};

class FaultNodeControls final : public host::NodeControls, public Wrapper<host::NodeControls> {
 public:
  using Wrapper<host::NodeControls>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  int32_t Count() override {
    plan_->Begin([&] { return label_ + ".Count"; }, false);
    return inner_->Count();
  }
  void Add(const std::shared_ptr<host::Scalar>& scalar) override {
    plan_->Begin([&] { return label_ + ".Add"; }, false);
    inner_->Add(Unwrap<host::Scalar>(scalar));
  }
};

class FaultNavigatorNode final : public host::NavigatorNode, public Wrapper<host::NavigatorNode> {
 public:
  using Wrapper<host::NavigatorNode>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  host::Ref<host::NodeControls> Controls() override {
    if (plan_->Begin([&] { return label_ + ".Controls"; }, true)) {
      return host::Ref<host::NodeControls>(nullptr,
                                           label_ + ".Controls" + " (told to hand out nothing)");
    }
    host::Ref<host::NodeControls> out = inner_->Controls();
    if (!out) return host::Ref<host::NodeControls>(nullptr, label_ + ".Controls");
    return Wrap<host::NodeControls>(std::move(out), plan_, "Controls");
  }
  Variant Index() override {
    plan_->Begin([&] { return label_ + ".Index"; }, false);
    return inner_->Index();
  }
};

class FaultNavigatorNodes final : public host::NavigatorNodes,
                                  public Wrapper<host::NavigatorNodes> {
 public:
  using Wrapper<host::NavigatorNodes>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  host::Ref<host::NavigatorNode> Item(const std::string& key) override {
    if (plan_->Begin([&] { return label_ + ".Item(\"" + key + "\")"; }, true)) {
      return host::Ref<host::NavigatorNode>(
          nullptr, label_ + ".Item(\"" + key + "\")" + " (told to hand out nothing)");
    }
    host::Ref<host::NavigatorNode> out = inner_->Item(key);
    if (!out) return host::Ref<host::NavigatorNode>(nullptr, label_ + ".Item(\"" + key + "\")");
    return Wrap<host::NavigatorNode>(std::move(out), plan_, "NavigatorNode(" + key + ")");
  }
};

class FaultNavigator final : public host::Navigator, public Wrapper<host::Navigator> {
 public:
  using Wrapper<host::Navigator>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  void SetTabStatus(const std::string& page, const std::string& tab, int32_t tab_index,
                    bool complete) override {
    plan_->Begin([&] { return label_ + ".SetTabStatus"; }, false);
    inner_->SetTabStatus(page, tab, tab_index, complete);
  }
  void ReloadFormNavigator(int16_t stream_count) override {
    plan_->Begin([&] { return label_ + ".ReloadFormNavigator"; }, false);
    inner_->ReloadFormNavigator(stream_count);
  }
  host::Ref<host::NavigatorNodes> GetNodes() override {
    if (plan_->Begin([&] { return label_ + ".GetNodes"; }, true)) {
      return host::Ref<host::NavigatorNodes>(nullptr,
                                             label_ + ".GetNodes" + " (told to hand out nothing)");
    }
    host::Ref<host::NavigatorNodes> out = inner_->GetNodes();
    if (!out) return host::Ref<host::NavigatorNodes>(nullptr, label_ + ".GetNodes");
    return Wrap<host::NavigatorNodes>(std::move(out), plan_, "GetNodes");
  }
};

class FaultService final : public host::Service, public Wrapper<host::Service> {
 public:
  using Wrapper<host::Service>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  Variant StartUpMode() override {
    plan_->Begin([&] { return label_ + ".StartUpMode"; }, false);
    return inner_->StartUpMode();
  }
  Variant EnableRunButton() override {
    plan_->Begin([&] { return label_ + ".EnableRunButton"; }, false);
    return inner_->EnableRunButton();
  }
};

class FaultThermoComponent final : public host::ThermoComponent,
                                   public Wrapper<host::ThermoComponent> {
 public:
  using Wrapper<host::ThermoComponent>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  void Load(const std::string& databases_path, int32_t identifier) override {
    plan_->Begin([&] { return label_ + ".Load"; }, false);
    inner_->Load(databases_path, identifier);
  }
};

class FaultThermoComponents final : public host::ThermoComponents,
                                    public Wrapper<host::ThermoComponents> {
 public:
  using Wrapper<host::ThermoComponents>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  int16_t Count() override {
    plan_->Begin([&] { return label_ + ".Count"; }, false);
    return inner_->Count();
  }
  void Add(const std::shared_ptr<host::ThermoComponent>& component,
           const std::string& databases_path) override {
    plan_->Begin([&] { return label_ + ".Add"; }, false);
    inner_->Add(Unwrap<host::ThermoComponent>(component), databases_path);
  }
  void RemoveOne() override {
    plan_->Begin([&] { return label_ + ".RemoveOne"; }, false);
    inner_->RemoveOne();
  }
};

class FaultThermoObject final : public host::ThermoObject, public Wrapper<host::ThermoObject> {
 public:
  using Wrapper<host::ThermoObject>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  bool IsReady() override {
    plan_->Begin([&] { return label_ + ".IsReady"; }, false);
    return inner_->IsReady();
  }
  void Initialise() override {
    plan_->Begin([&] { return label_ + ".Initialise"; }, false);
    inner_->Initialise();
  }
  std::string PackageName() override {
    plan_->Begin([&] { return label_ + ".PackageName"; }, false);
    return inner_->PackageName();
  }
  host::Ref<host::ThermoComponents> Components() override {
    if (plan_->Begin([&] { return label_ + ".Components"; }, true)) {
      return host::Ref<host::ThermoComponents>(
          nullptr, label_ + ".Components" + " (told to hand out nothing)");
    }
    host::Ref<host::ThermoComponents> out = inner_->Components();
    if (!out) return host::Ref<host::ThermoComponents>(nullptr, label_ + ".Components");
    return Wrap<host::ThermoComponents>(std::move(out), plan_, "Components");
  }
};

class FaultPackageFileObject final : public host::PackageFileObject,
                                     public Wrapper<host::PackageFileObject> {
 public:
  using Wrapper<host::PackageFileObject>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  void SetProperty(const std::string& name, const Variant& value) override {
    plan_->Begin([&] { return label_ + ".SetProperty(\"" + name + "\")"; }, false);
    inner_->SetProperty(name, value);
  }
};

class FaultThermoHolder final : public host::ThermoHolder, public Wrapper<host::ThermoHolder> {
 public:
  using Wrapper<host::ThermoHolder>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  host::Ref<host::HostObject> Object() override {
    if (plan_->Begin([&] { return label_ + ".Object"; }, true)) {
      return host::Ref<host::HostObject>(nullptr,
                                         label_ + ".Object" + " (told to hand out nothing)");
    }
    host::Ref<host::HostObject> out = inner_->Object();
    if (!out) return host::Ref<host::HostObject>(nullptr, label_ + ".Object");
    return WrapAny(std::move(out), plan_, "Object");
  }
};

class FaultThermoInfoCollection final : public host::ThermoInfoCollection,
                                        public Wrapper<host::ThermoInfoCollection> {
 public:
  using Wrapper<host::ThermoInfoCollection>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  host::Ref<host::ThermoHolder> Item(const std::string& name) override {
    if (plan_->Begin([&] { return label_ + ".Item(\"" + name + "\")"; }, true)) {
      return host::Ref<host::ThermoHolder>(
          nullptr, label_ + ".Item(\"" + name + "\")" + " (told to hand out nothing)");
    }
    host::Ref<host::ThermoHolder> out = inner_->Item(name);
    if (!out) return host::Ref<host::ThermoHolder>(nullptr, label_ + ".Item(\"" + name + "\")");
    return Wrap<host::ThermoHolder>(std::move(out), plan_, "ThermoHolder(" + name + ")");
  }
  void Remove(const std::string& name) override {
    plan_->Begin([&] { return label_ + ".Remove(\"" + name + "\")"; }, false);
    inner_->Remove(name);
  }
};

class FaultPropertiesManagerApi final : public host::PropertiesManagerApi,
                                        public Wrapper<host::PropertiesManagerApi> {
 public:
  using Wrapper<host::PropertiesManagerApi>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  void SetStream(int16_t stream) override {
    plan_->Begin([&] { return label_ + ".SetStream"; }, false);
    inner_->SetStream(stream);
  }
  void CreateTPObj(std::shared_ptr<host::HostObject>& package_object,
                   const std::shared_ptr<host::HostApp>& host, const std::string& file_name,
                   const Variant& open_browser) override {
    plan_->Begin([&] { return label_ + ".CreateTPObj"; }, false);
    inner_->CreateTPObj(package_object, Unwrap<host::HostApp>(host), file_name, open_browser);
  }
  void LoadList(const std::shared_ptr<host::HostObject>& package_object,
                const std::shared_ptr<host::HostApp>& host, const std::string& file_name) override {
    plan_->Begin([&] { return label_ + ".LoadList"; }, false);
    inner_->LoadList(package_object, Unwrap<host::HostApp>(host), file_name);
  }
  void PutMyTPCompMultiStream(const std::shared_ptr<host::HostObject>& package_object,
                              const std::shared_ptr<host::HostApp>& host, const std::string& name,
                              int16_t stream) override {
    plan_->Begin([&] { return label_ + ".PutMyTPCompMultiStream(\"" + name + "\")"; }, false);
    inner_->PutMyTPCompMultiStream(package_object, Unwrap<host::HostApp>(host), name, stream);
  }
  void PutMyTPDatabanks(const std::shared_ptr<host::HostObject>& package_object, int32_t count,
                        const std::vector<std::string>& list) override {
    plan_->Begin([&] { return label_ + ".PutMyTPDatabanks"; }, false);
    inner_->PutMyTPDatabanks(package_object, count, list);
  }
};

class FaultNameList final : public host::NameList, public Wrapper<host::NameList> {
 public:
  using Wrapper<host::NameList>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  void Add(const std::string& name) override {
    plan_->Begin([&] { return label_ + ".Add(\"" + name + "\")"; }, false);
    inner_->Add(name);
  }
  int32_t Count() override {
    plan_->Begin([&] { return label_ + ".Count"; }, false);
    return inner_->Count();
  }
};

class FaultComponentListFiller final : public host::ComponentListFiller,
                                       public Wrapper<host::ComponentListFiller> {
 public:
  using Wrapper<host::ComponentListFiller>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  host::Ref<host::NameList> Names() override {
    if (plan_->Begin([&] { return label_ + ".Names"; }, true)) {
      return host::Ref<host::NameList>(nullptr, label_ + ".Names" + " (told to hand out nothing)");
    }
    host::Ref<host::NameList> out = inner_->Names();
    if (!out) return host::Ref<host::NameList>(nullptr, label_ + ".Names");
    return Wrap<host::NameList>(std::move(out), plan_, "Names");
  }
  void Attach(const std::shared_ptr<host::HostApp>& host, int32_t flag) override {
    plan_->Begin([&] { return label_ + ".Attach"; }, false);
    inner_->Attach(Unwrap<host::HostApp>(host), flag);
  }
  void Run() override {
    plan_->Begin([&] { return label_ + ".Run"; }, false);
    inner_->Run();
  }
};

class FaultKelmComponentSearch final : public host::KelmComponentSearch,
                                       public Wrapper<host::KelmComponentSearch> {
 public:
  using Wrapper<host::KelmComponentSearch>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  host::Ref<host::NameList> Names() override {
    if (plan_->Begin([&] { return label_ + ".Names"; }, true)) {
      return host::Ref<host::NameList>(nullptr, label_ + ".Names" + " (told to hand out nothing)");
    }
    host::Ref<host::NameList> out = inner_->Names();
    if (!out) return host::Ref<host::NameList>(nullptr, label_ + ".Names");
    return Wrap<host::NameList>(std::move(out), plan_, "Names");
  }
  void SetStream(int16_t stream) override {
    plan_->Begin([&] { return label_ + ".SetStream"; }, false);
    inner_->SetStream(stream);
  }
  void Attach(const std::shared_ptr<host::HostApp>& host, bool other_stream) override {
    plan_->Begin([&] { return label_ + ".Attach"; }, false);
    inner_->Attach(Unwrap<host::HostApp>(host), other_stream);
  }
  void Run() override {
    plan_->Begin([&] { return label_ + ".Run"; }, false);
    inner_->Run();
  }
};

class FaultComponentFinder final : public host::ComponentFinder,
                                   public Wrapper<host::ComponentFinder> {
 public:
  using Wrapper<host::ComponentFinder>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  void SetPackageObject(const std::shared_ptr<host::HostObject>& package_object) override {
    plan_->Begin([&] { return label_ + ".SetPackageObject"; }, false);
    inner_->SetPackageObject(package_object);
  }
  void SetMode(const std::string& mode) override {
    plan_->Begin([&] { return label_ + ".SetMode"; }, false);
    inner_->SetMode(mode);
  }
  int16_t Show() override {
    plan_->Begin([&] { return label_ + ".Show"; }, false);
    return inner_->Show();
  }
  void GetComponents(int32_t& count, std::vector<std::string>& names) override {
    plan_->Begin([&] { return label_ + ".GetComponents"; }, false);
    inner_->GetComponents(count, names);
  }
  void GetDatabanks(int32_t& count, std::vector<std::string>& list) override {
    plan_->Begin([&] { return label_ + ".GetDatabanks"; }, false);
    inner_->GetDatabanks(count, list);
  }
};

class FaultRecapVariablesDialog final : public host::RecapVariablesDialog,
                                        public Wrapper<host::RecapVariablesDialog> {
 public:
  using Wrapper<host::RecapVariablesDialog>::Wrapper;
  std::string TraceName() const override { return inner_->TraceName(); }
  void Show(const std::shared_ptr<host::HostApp>& host,
            const std::shared_ptr<host::Variable>& recap_variables) override {
    plan_->Begin([&] { return label_ + ".Show"; }, false);
    inner_->Show(Unwrap<host::HostApp>(host), Unwrap<host::Variable>(recap_variables));
  }
  int16_t Result() override {
    plan_->Begin([&] { return label_ + ".Result"; }, false);
    return inner_->Result();
  }
};

class FaultPlatform final : public host::Platform, public Wrapper<host::Platform> {
 public:
  using Wrapper<host::Platform>::Wrapper;
  using host::Platform::ControlCall;
  void ControlCall(const LazyCallRecord& call) override { inner_->ControlCall(call); }
  void LoadFormFailed(const std::string& form_name, const Error& failure) override {
    inner_->LoadFormFailed(form_name, failure);
  }
  host::MsgBoxResult MsgBox(const host::MsgBoxRequest& request) override {
    plan_->Begin([&] { return label_ + ".MsgBox"; }, false);
    return inner_->MsgBox(request);
  }
  int16_t MousePointer() override {
    plan_->Begin([&] { return label_ + ".MousePointer"; }, false);
    return inner_->MousePointer();
  }
  void SetMousePointer(int16_t pointer) override {
    plan_->Begin([&] { return label_ + ".SetMousePointer"; }, false);
    inner_->SetMousePointer(pointer);
  }
  std::optional<int32_t> RegOpenKey(const std::string& path) override {
    plan_->Begin([&] { return label_ + ".RegOpenKey"; }, false);
    return inner_->RegOpenKey(path);
  }
  host::RegistryRead RegQueryValue(int32_t key, const std::string& value_name,
                                   int32_t buffer_size) override {
    plan_->Begin([&] { return label_ + ".RegQueryValue"; }, false);
    return inner_->RegQueryValue(key, value_name, buffer_size);
  }
  void RegCloseKey(int32_t key) override {
    plan_->Begin([&] { return label_ + ".RegCloseKey"; }, false);
    inner_->RegCloseKey(key);
  }
  bool FileExists(const std::string& path) override {
    plan_->Begin([&] { return label_ + ".FileExists"; }, false);
    return inner_->FileExists(path);
  }
  host::Ref<host::ComponentListFiller> CreateComponentListFiller() override {
    if (plan_->Begin([&] { return label_ + ".CreateComponentListFiller"; }, true)) {
      return host::Ref<host::ComponentListFiller>(
          nullptr, label_ + ".CreateComponentListFiller" + " (told to hand out nothing)");
    }
    host::Ref<host::ComponentListFiller> out = inner_->CreateComponentListFiller();
    if (!out)
      return host::Ref<host::ComponentListFiller>(nullptr, label_ + ".CreateComponentListFiller");
    return Wrap<host::ComponentListFiller>(std::move(out), plan_, "CreateComponentListFiller");
  }
  host::Ref<host::KelmComponentSearch> CreateKelmComponentSearch() override {
    if (plan_->Begin([&] { return label_ + ".CreateKelmComponentSearch"; }, true)) {
      return host::Ref<host::KelmComponentSearch>(
          nullptr, label_ + ".CreateKelmComponentSearch" + " (told to hand out nothing)");
    }
    host::Ref<host::KelmComponentSearch> out = inner_->CreateKelmComponentSearch();
    if (!out)
      return host::Ref<host::KelmComponentSearch>(nullptr, label_ + ".CreateKelmComponentSearch");
    return Wrap<host::KelmComponentSearch>(std::move(out), plan_, "CreateKelmComponentSearch");
  }
  host::Ref<host::ThermoComponent> CreateThermoComponent() override {
    if (plan_->Begin([&] { return label_ + ".CreateThermoComponent"; }, true)) {
      return host::Ref<host::ThermoComponent>(
          nullptr, label_ + ".CreateThermoComponent" + " (told to hand out nothing)");
    }
    host::Ref<host::ThermoComponent> out = inner_->CreateThermoComponent();
    if (!out) return host::Ref<host::ThermoComponent>(nullptr, label_ + ".CreateThermoComponent");
    return Wrap<host::ThermoComponent>(std::move(out), plan_, "CreateThermoComponent");
  }
  host::Ref<host::RecapVariablesDialog> CreateRecapVariablesDialog() override {
    if (plan_->Begin([&] { return label_ + ".CreateRecapVariablesDialog"; }, true)) {
      return host::Ref<host::RecapVariablesDialog>(
          nullptr, label_ + ".CreateRecapVariablesDialog" + " (told to hand out nothing)");
    }
    host::Ref<host::RecapVariablesDialog> out = inner_->CreateRecapVariablesDialog();
    if (!out)
      return host::Ref<host::RecapVariablesDialog>(nullptr, label_ + ".CreateRecapVariablesDialog");
    return Wrap<host::RecapVariablesDialog>(std::move(out), plan_, "CreateRecapVariablesDialog");
  }
  host::Ref<host::HostObject> CreateObject(const std::string& programmatic_name) override {
    if (plan_->Begin([&] { return label_ + ".CreateObject(\"" + programmatic_name + "\")"; },
                     true)) {
      return host::Ref<host::HostObject>(nullptr, label_ + ".CreateObject(\"" + programmatic_name +
                                                      "\")" + " (told to hand out nothing)");
    }
    host::Ref<host::HostObject> out = inner_->CreateObject(programmatic_name);
    if (!out)
      return host::Ref<host::HostObject>(nullptr,
                                         label_ + ".CreateObject(\"" + programmatic_name + "\")");
    return WrapAny(std::move(out), plan_, "HostObject(" + programmatic_name + ")");
  }
};

template <class T>
host::Ref<T> Wrap(host::Ref<T> object, const std::shared_ptr<CallPlan>& plan, std::string label) {
  if (!object) return object;
  if constexpr (std::is_same_v<T, host::HostApp>) {
    return host::Ref<T>(std::make_shared<FaultHostApp>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::Variable>) {
    return host::Ref<T>(std::make_shared<FaultVariable>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::Scalar>) {
    return host::Ref<T>(std::make_shared<FaultScalar>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::VariableCollection>) {
    return host::Ref<T>(
        std::make_shared<FaultVariableCollection>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::TemporaryVariableCollection>) {
    return host::Ref<T>(std::make_shared<FaultTemporaryVariableCollection>(std::move(object), plan,
                                                                           std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::ScalarCollection>) {
    return host::Ref<T>(
        std::make_shared<FaultScalarCollection>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::UiServices>) {
    return host::Ref<T>(
        std::make_shared<FaultUiServices>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::NodeControls>) {
    return host::Ref<T>(
        std::make_shared<FaultNodeControls>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::NavigatorNode>) {
    return host::Ref<T>(
        std::make_shared<FaultNavigatorNode>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::NavigatorNodes>) {
    return host::Ref<T>(
        std::make_shared<FaultNavigatorNodes>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::Navigator>) {
    return host::Ref<T>(
        std::make_shared<FaultNavigator>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::Service>) {
    return host::Ref<T>(std::make_shared<FaultService>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::ThermoComponent>) {
    return host::Ref<T>(
        std::make_shared<FaultThermoComponent>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::ThermoComponents>) {
    return host::Ref<T>(
        std::make_shared<FaultThermoComponents>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::ThermoObject>) {
    return host::Ref<T>(
        std::make_shared<FaultThermoObject>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::PackageFileObject>) {
    return host::Ref<T>(
        std::make_shared<FaultPackageFileObject>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::ThermoHolder>) {
    return host::Ref<T>(
        std::make_shared<FaultThermoHolder>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::ThermoInfoCollection>) {
    return host::Ref<T>(
        std::make_shared<FaultThermoInfoCollection>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::PropertiesManagerApi>) {
    return host::Ref<T>(
        std::make_shared<FaultPropertiesManagerApi>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::NameList>) {
    return host::Ref<T>(std::make_shared<FaultNameList>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::ComponentListFiller>) {
    return host::Ref<T>(
        std::make_shared<FaultComponentListFiller>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::KelmComponentSearch>) {
    return host::Ref<T>(
        std::make_shared<FaultKelmComponentSearch>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::ComponentFinder>) {
    return host::Ref<T>(
        std::make_shared<FaultComponentFinder>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::RecapVariablesDialog>) {
    return host::Ref<T>(
        std::make_shared<FaultRecapVariablesDialog>(std::move(object), plan, std::move(label)));
  }
  if constexpr (std::is_same_v<T, host::Platform>) {
    return host::Ref<T>(std::make_shared<FaultPlatform>(std::move(object), plan, std::move(label)));
  }
  return object;
}

host::Ref<host::HostObject> WrapAny(host::Ref<host::HostObject> object,
                                    const std::shared_ptr<CallPlan>& plan, std::string label) {
  if (!object) return object;
  if (auto typed =
          std::dynamic_pointer_cast<host::Variable>(std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::Variable>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed =
          std::dynamic_pointer_cast<host::Scalar>(std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::Scalar>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed = std::dynamic_pointer_cast<host::VariableCollection>(
          std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::VariableCollection>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed = std::dynamic_pointer_cast<host::TemporaryVariableCollection>(
          std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::TemporaryVariableCollection>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed = std::dynamic_pointer_cast<host::ScalarCollection>(
          std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::ScalarCollection>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed =
          std::dynamic_pointer_cast<host::UiServices>(std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::UiServices>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed = std::dynamic_pointer_cast<host::NodeControls>(
          std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::NodeControls>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed = std::dynamic_pointer_cast<host::NavigatorNode>(
          std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::NavigatorNode>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed = std::dynamic_pointer_cast<host::NavigatorNodes>(
          std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::NavigatorNodes>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed =
          std::dynamic_pointer_cast<host::Navigator>(std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::Navigator>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed =
          std::dynamic_pointer_cast<host::Service>(std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::Service>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed = std::dynamic_pointer_cast<host::ThermoComponent>(
          std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::ThermoComponent>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed = std::dynamic_pointer_cast<host::ThermoComponents>(
          std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::ThermoComponents>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed = std::dynamic_pointer_cast<host::ThermoObject>(
          std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::ThermoObject>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed = std::dynamic_pointer_cast<host::PackageFileObject>(
          std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::PackageFileObject>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed = std::dynamic_pointer_cast<host::ThermoHolder>(
          std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::ThermoHolder>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed = std::dynamic_pointer_cast<host::ThermoInfoCollection>(
          std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::ThermoInfoCollection>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed = std::dynamic_pointer_cast<host::PropertiesManagerApi>(
          std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::PropertiesManagerApi>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed =
          std::dynamic_pointer_cast<host::NameList>(std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::NameList>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed = std::dynamic_pointer_cast<host::ComponentListFiller>(
          std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::ComponentListFiller>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed = std::dynamic_pointer_cast<host::KelmComponentSearch>(
          std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::KelmComponentSearch>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed = std::dynamic_pointer_cast<host::ComponentFinder>(
          std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::ComponentFinder>(std::move(typed), plan, std::move(label)));
  }
  if (auto typed = std::dynamic_pointer_cast<host::RecapVariablesDialog>(
          std::shared_ptr<host::HostObject>(object))) {
    return host::Ref<host::HostObject>(
        Wrap<host::RecapVariablesDialog>(std::move(typed), plan, std::move(label)));
  }
  return object;  // opaque to the module (a package object): handed on as it is
}

}  // namespace

std::shared_ptr<host::HostApp> WrapHost(std::shared_ptr<host::HostApp> host,
                                        std::shared_ptr<CallPlan> plan) {
  return std::make_shared<FaultHostApp>(std::move(host), std::move(plan), "Host");
}

std::shared_ptr<host::Platform> WrapPlatform(std::shared_ptr<host::Platform> platform,
                                             std::shared_ptr<CallPlan> plan) {
  return std::make_shared<FaultPlatform>(std::move(platform), std::move(plan), "Platform");
}

}  // namespace platefin::conformance
