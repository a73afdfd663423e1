#pragma once
// Written by tools/hostgen/generate.py from the interfaces of platefin/host/: do not edit.

#include <string_view>

#include "platefin/host/api.h"
#include "platefin/host/host_app.h"
#include "platefin/host/outside_objects.h"
#include "platefin/host/platform.h"

namespace platefin::host {

// Fails with NotSupported, naming the member ("HostApp::SendCommand").
[[noreturn]] PLATEFIN_API void ThrowNotSupported(std::string_view member);

// Default bases: one per host interface, every member defined, so a host implements
// only the members its pages use (docs/host-integration.md lists them per page family;
// docs/pages/ per page). A member that hands out an object hands out nothing (an
// empty Ref: for a lookup by name that is "no item of that name"); every other member
// fails with ErrorCode::kNotSupported naming the member.

class DefaultHostApp : public HostApp {
 public:
  std::string ApplicationName() override { ThrowNotSupported("HostApp::ApplicationName"); }
  int16_t NumberOfStreams() override { ThrowNotSupported("HostApp::NumberOfStreams"); }
  void SetNumberOfStreams(int16_t /*count*/) override {
    ThrowNotSupported("HostApp::SetNumberOfStreams");
  }
  int32_t CurrentCase() override { ThrowNotSupported("HostApp::CurrentCase"); }
  Variant MessageContext() override { ThrowNotSupported("HostApp::MessageContext"); }
  void SendCommand(const std::string& /*command*/) override {
    ThrowNotSupported("HostApp::SendCommand");
  }
  void SetPageStatus(const std::string& /*page*/, const std::string& /*tab*/, int32_t /*index*/,
                     const Variant& /*flag*/) override {
    ThrowNotSupported("HostApp::SetPageStatus");
  }
  bool GetPageStatus(const std::string& /*page*/, const std::string& /*tab*/,
                     int32_t /*index*/) override {
    ThrowNotSupported("HostApp::GetPageStatus");
  }
  void SetPageHidden(const std::string& /*page*/, const std::string& /*tab*/, int32_t /*index*/,
                     const Variant& /*flag*/) override {
    ThrowNotSupported("HostApp::SetPageHidden");
  }
  bool StreamHasOwnProperties(int16_t /*stream*/) override {
    ThrowNotSupported("HostApp::StreamHasOwnProperties");
  }
  void SetStreamHasOwnProperties(int16_t /*stream*/, bool /*own*/) override {
    ThrowNotSupported("HostApp::SetStreamHasOwnProperties");
  }
  Variant ChangeTracking() override { ThrowNotSupported("HostApp::ChangeTracking"); }
  void SetChangeTracking(const Variant& /*value*/) override {
    ThrowNotSupported("HostApp::SetChangeTracking");
  }
  bool LoadPropertiesFile(const std::shared_ptr<Variable>& /*file_name*/,
                          int16_t /*stream*/) override {
    ThrowNotSupported("HostApp::LoadPropertiesFile");
  }
  bool LoadPropertiesFileForSide(const std::shared_ptr<Scalar>& /*file_name*/, int16_t /*stream*/,
                                 const std::string& /*side_suffix*/) override {
    ThrowNotSupported("HostApp::LoadPropertiesFileForSide");
  }
  void ComponentsChanged(int16_t /*stream*/) override {
    ThrowNotSupported("HostApp::ComponentsChanged");
  }
  Ref<HostObject> PropertiesObject(int16_t /*stream*/) override { return nullptr; }
  void SetPropertiesObject(int16_t /*stream*/,
                           const std::shared_ptr<HostObject>& /*obj*/) override {
    ThrowNotSupported("HostApp::SetPropertiesObject");
  }
  Ref<PropertiesManagerApi> PropertiesManager() override { return nullptr; }
  Ref<ThermoInfoCollection> ThermoInfos() override { return nullptr; }
  bool HasValues(const NameArgs& /*names*/) override { ThrowNotSupported("HostApp::HasValues"); }
  void SetVariablesActive(int32_t /*active*/, const NameArgs& /*names*/) override {
    ThrowNotSupported("HostApp::SetVariablesActive");
  }
  Ref<VariableCollection> InputVariables() override { return nullptr; }
  Ref<VariableCollection> ResultVariables() override { return nullptr; }
  Ref<VariableCollection> GlobalVariables() override { return nullptr; }
  Ref<TemporaryVariableCollection> TemporaryVariables() override { return nullptr; }
  Ref<ScalarCollection> Scalars() override { return nullptr; }
  Ref<ScalarCollection> ResultScalars() override { return nullptr; }
  Ref<UiServices> UIServices() override { return nullptr; }
  Ref<Navigator> FormNavigator() override { return nullptr; }
  Ref<Service> QELService() override { return nullptr; }
};

class DefaultVariable : public Variable {
 public:
  const std::string& Name() override { ThrowNotSupported("Variable::Name"); }
  bool Active() override { ThrowNotSupported("Variable::Active"); }
  void SetActive(bool /*active*/) override { ThrowNotSupported("Variable::SetActive"); }
  void ActiveInColumn(int16_t /*column*/, bool /*active*/) override {
    ThrowNotSupported("Variable::ActiveInColumn");
  }
  int16_t Column() override { ThrowNotSupported("Variable::Column"); }
  void SetColumn(int16_t /*column*/) override { ThrowNotSupported("Variable::SetColumn"); }
  int16_t Page() override { ThrowNotSupported("Variable::Page"); }
  void SetPage(int16_t /*page*/) override { ThrowNotSupported("Variable::SetPage"); }
  int32_t RowCount() override { ThrowNotSupported("Variable::RowCount"); }
  int32_t ColumnCount() override { ThrowNotSupported("Variable::ColumnCount"); }
  int32_t ElementCount() override { ThrowNotSupported("Variable::ElementCount"); }
  void SetElementCount(int32_t /*count*/, const std::string& /*default_text*/) override {
    ThrowNotSupported("Variable::SetElementCount");
  }
  int32_t FilledRows(int16_t /*column*/) override { ThrowNotSupported("Variable::FilledRows"); }
  int16_t FilledCount() override { ThrowNotSupported("Variable::FilledCount"); }
  Variant ElementValue(int32_t /*row*/, int32_t /*column*/,
                       const Variant& /*default_value*/) override {
    ThrowNotSupported("Variable::ElementValue");
  }
  std::string ElementText(int32_t /*row*/, int32_t /*column*/) override {
    ThrowNotSupported("Variable::ElementText");
  }
  void SetElementText(int32_t /*row*/, int32_t /*column*/, const std::string& /*text*/) override {
    ThrowNotSupported("Variable::SetElementText");
  }
  void SetElementValue(int32_t /*row*/, int32_t /*column*/, const Variant& /*default_value*/,
                       const Variant& /*value*/) override {
    ThrowNotSupported("Variable::SetElementValue");
  }
  void SetElementString(int32_t /*row*/, int32_t /*column*/, const std::string& /*text*/) override {
    ThrowNotSupported("Variable::SetElementString");
  }
  int32_t ElementStatus(int32_t /*row*/, int32_t /*column*/) override {
    ThrowNotSupported("Variable::ElementStatus");
  }
  void SetElementStatus(int32_t /*row*/, int32_t /*column*/, int32_t /*status*/) override {
    ThrowNotSupported("Variable::SetElementStatus");
  }
  Variant ItemValue(int32_t /*index*/, const Variant& /*default_value*/) override {
    ThrowNotSupported("Variable::ItemValue");
  }
  std::string ItemText(int32_t /*index*/) override { ThrowNotSupported("Variable::ItemText"); }
  void SetItemText(int32_t /*index*/, const std::string& /*text*/) override {
    ThrowNotSupported("Variable::SetItemText");
  }
  void SetItemValue(int32_t /*index*/, const Variant& /*default_value*/,
                    const Variant& /*value*/) override {
    ThrowNotSupported("Variable::SetItemValue");
  }
  std::string ItemListText(int32_t /*index*/) override {
    ThrowNotSupported("Variable::ItemListText");
  }
  void SetItemListText(int32_t /*index*/, const std::string& /*text*/) override {
    ThrowNotSupported("Variable::SetItemListText");
  }
  bool IsItemInput(int32_t /*index*/) override { ThrowNotSupported("Variable::IsItemInput"); }
  void SetItemInputStatus(int32_t /*index*/, int32_t /*status*/) override {
    ThrowNotSupported("Variable::SetItemInputStatus");
  }
  void ResetItem(int32_t /*index*/) override { ThrowNotSupported("Variable::ResetItem"); }
  void ReloadChoices(int32_t /*index*/) override { ThrowNotSupported("Variable::ReloadChoices"); }
  void Clear(int32_t /*flag*/) override { ThrowNotSupported("Variable::Clear"); }
  void ClearPage(int16_t /*page*/, int32_t /*flag*/) override {
    ThrowNotSupported("Variable::ClearPage");
  }
  void ClearColumn(int16_t /*column*/) override { ThrowNotSupported("Variable::ClearColumn"); }
  void PutItem(const std::string& /*text*/, int32_t /*index*/) override {
    ThrowNotSupported("Variable::PutItem");
  }
  void DeleteRow(int32_t /*row*/) override { ThrowNotSupported("Variable::DeleteRow"); }
  Variant Quantity() override { ThrowNotSupported("Variable::Quantity"); }
  Variant DataType() override { ThrowNotSupported("Variable::DataType"); }
  Variant UnitSet() override { ThrowNotSupported("Variable::UnitSet"); }
  std::string Caption() override { ThrowNotSupported("Variable::Caption"); }
  std::string Unit() override { ThrowNotSupported("Variable::Unit"); }
  Variant ElementValueSI(int32_t /*n*/, int32_t /*i*/) override {
    ThrowNotSupported("Variable::ElementValueSI");
  }
  void SetValuesPureSI(int32_t /*i*/, const Variant& /*value*/) override {
    ThrowNotSupported("Variable::SetValuesPureSI");
  }
};

class DefaultScalar : public Scalar {
 public:
  const std::string& Name() override { ThrowNotSupported("Scalar::Name"); }
  Variant Value(const Variant& /*index*/) override { ThrowNotSupported("Scalar::Value"); }
  void SetValue(const Variant& /*index*/, const Variant& /*value*/) override {
    ThrowNotSupported("Scalar::SetValue");
  }
  std::string Text() override { ThrowNotSupported("Scalar::Text"); }
  void SetText(const std::string& /*text*/) override { ThrowNotSupported("Scalar::SetText"); }
  void SetActive(bool /*active*/) override { ThrowNotSupported("Scalar::SetActive"); }
  std::string ValueText() override { ThrowNotSupported("Scalar::ValueText"); }
  std::string ListText() override { ThrowNotSupported("Scalar::ListText"); }
  void SetListText(const std::string& /*text*/) override {
    ThrowNotSupported("Scalar::SetListText");
  }
  bool IsInput() override { ThrowNotSupported("Scalar::IsInput"); }
  void SetInputStatus(int32_t /*status*/) override { ThrowNotSupported("Scalar::SetInputStatus"); }
  void SetDefaultText(const std::string& /*text*/) override {
    ThrowNotSupported("Scalar::SetDefaultText");
  }
  void SetNodeIndex(const Variant& /*index*/) override {
    ThrowNotSupported("Scalar::SetNodeIndex");
  }
  void SetNodeFlag(int32_t /*flag*/) override { ThrowNotSupported("Scalar::SetNodeFlag"); }
  void ReloadChoices() override { ThrowNotSupported("Scalar::ReloadChoices"); }
  std::string Caption() override { ThrowNotSupported("Scalar::Caption"); }
  std::string Unit() override { ThrowNotSupported("Scalar::Unit"); }
};

class DefaultVariableCollection : public VariableCollection {
 public:
  Ref<Variable> Item(const std::string& /*name*/) override { return nullptr; }
};

class DefaultTemporaryVariableCollection : public TemporaryVariableCollection {
 public:
  Ref<Variable> Item(const std::string& /*name*/) override { return nullptr; }
  Ref<Variable> Add(const std::shared_ptr<HostApp>& /*host*/, const std::string& /*description*/,
                    int32_t /*size*/, const std::string& /*name*/, const Variant& /*quantity*/,
                    const Variant& /*data_type*/, const Variant& /*unit_set*/,
                    const Variant& /*arg8*/, const Variant& /*arg9*/) override {
    return nullptr;
  }
  void Remove(const std::string& /*name*/) override {
    ThrowNotSupported("TemporaryVariableCollection::Remove");
  }
};

class DefaultScalarCollection : public ScalarCollection {
 public:
  Ref<Scalar> Item(const std::string& /*name*/) override { return nullptr; }
};

class DefaultUiServices : public UiServices {
 public:
  void ReparentWindow(int32_t /*child*/, int32_t /*parent*/) override {
    ThrowNotSupported("UiServices::ReparentWindow");
  }
  std::string GetMessageText(const std::string& /*application_name*/, const std::string& /*key*/,
                             const Variant& /*context*/) override {
    ThrowNotSupported("UiServices::GetMessageText");
  }
  void NotifyCountChange(const std::shared_ptr<HostApp>& /*host*/,
                         const std::string& /*count_name*/, int32_t /*zero*/,
                         Variant& /*result*/) override {
    ThrowNotSupported("UiServices::NotifyCountChange");
  }
  void AnchorControl(WindowObject& /*control*/, const Variant& /*flag_a*/,
                     const Variant& /*flag_b*/, int32_t /*width*/, int32_t /*height*/,
                     int32_t& /*last_width*/, int32_t& /*last_height*/) override {
    ThrowNotSupported("UiServices::AnchorControl");
  }
  void StreamCountSet(const std::shared_ptr<HostApp>& /*host*/) override {
    ThrowNotSupported("UiServices::StreamCountSet");
  }
  void UpdateStreamCount(const std::shared_ptr<HostApp>& /*host*/, int16_t /*count*/,
                         Variant& /*result*/) override {
    ThrowNotSupported("UiServices::UpdateStreamCount");
  }
  bool PrepareThermo(const std::shared_ptr<HostApp>& /*host*/) override {
    ThrowNotSupported("UiServices::PrepareThermo");
  }
  std::string OpenFileDialog(FileDialogObject& /*dialog*/) override {
    ThrowNotSupported("UiServices::OpenFileDialog");
  }
  void LoadProblemFile(const std::shared_ptr<HostApp>& /*host*/, const std::string& /*name*/,
                       int16_t /*stream*/) override {
    ThrowNotSupported("UiServices::LoadProblemFile");
  }
  bool GenerateCurves(const std::shared_ptr<HostApp>& /*host*/, int16_t /*stream*/,
                      const std::string& /*curve_setting*/, const std::string& /*range_option*/,
                      const std::string& /*grid_variables*/) override {
    ThrowNotSupported("UiServices::GenerateCurves");
  }
  std::string CaseLetter(int32_t /*case_number*/) override {
    ThrowNotSupported("UiServices::CaseLetter");
  }
  bool SelectCase(int32_t /*case_number*/, const std::shared_ptr<HostApp>& /*host*/) override {
    ThrowNotSupported("UiServices::SelectCase");
  }
};

class DefaultNodeControls : public NodeControls {
 public:
  int32_t Count() override { ThrowNotSupported("NodeControls::Count"); }
  void Add(const std::shared_ptr<Scalar>& /*scalar*/) override {
    ThrowNotSupported("NodeControls::Add");
  }
};

class DefaultNavigatorNode : public NavigatorNode {
 public:
  Ref<NodeControls> Controls() override { return nullptr; }
  Variant Index() override { ThrowNotSupported("NavigatorNode::Index"); }
};

class DefaultNavigatorNodes : public NavigatorNodes {
 public:
  Ref<NavigatorNode> Item(const std::string& /*key*/) override { return nullptr; }
};

class DefaultNavigator : public Navigator {
 public:
  void SetTabStatus(const std::string& /*page*/, const std::string& /*tab*/, int32_t /*tab_index*/,
                    bool /*complete*/) override {
    ThrowNotSupported("Navigator::SetTabStatus");
  }
  void ReloadFormNavigator(int16_t /*stream_count*/) override {
    ThrowNotSupported("Navigator::ReloadFormNavigator");
  }
  Ref<NavigatorNodes> GetNodes() override { return nullptr; }
};

class DefaultService : public Service {
 public:
  Variant StartUpMode() override { ThrowNotSupported("Service::StartUpMode"); }
  Variant EnableRunButton() override { ThrowNotSupported("Service::EnableRunButton"); }
};

class DefaultThermoComponent : public ThermoComponent {
 public:
  void Load(const std::string& /*databases_path*/, int32_t /*identifier*/) override {
    ThrowNotSupported("ThermoComponent::Load");
  }
};

class DefaultThermoComponents : public ThermoComponents {
 public:
  int16_t Count() override { ThrowNotSupported("ThermoComponents::Count"); }
  void Add(const std::shared_ptr<ThermoComponent>& /*component*/,
           const std::string& /*databases_path*/) override {
    ThrowNotSupported("ThermoComponents::Add");
  }
  void RemoveOne() override { ThrowNotSupported("ThermoComponents::RemoveOne"); }
};

class DefaultThermoObject : public ThermoObject {
 public:
  bool IsReady() override { ThrowNotSupported("ThermoObject::IsReady"); }
  void Initialise() override { ThrowNotSupported("ThermoObject::Initialise"); }
  std::string PackageName() override { ThrowNotSupported("ThermoObject::PackageName"); }
  Ref<ThermoComponents> Components() override { return nullptr; }
};

class DefaultPackageFileObject : public PackageFileObject {
 public:
  void SetProperty(const std::string& /*name*/, const Variant& /*value*/) override {
    ThrowNotSupported("PackageFileObject::SetProperty");
  }
};

class DefaultThermoHolder : public ThermoHolder {
 public:
  Ref<HostObject> Object() override { return nullptr; }
};

class DefaultThermoInfoCollection : public ThermoInfoCollection {
 public:
  Ref<ThermoHolder> Item(const std::string& /*name*/) override { return nullptr; }
  void Remove(const std::string& /*name*/) override {
    ThrowNotSupported("ThermoInfoCollection::Remove");
  }
};

class DefaultPropertiesManagerApi : public PropertiesManagerApi {
 public:
  void SetStream(int16_t /*stream*/) override {
    ThrowNotSupported("PropertiesManagerApi::SetStream");
  }
  void CreateTPObj(std::shared_ptr<HostObject>& /*package_object*/,
                   const std::shared_ptr<HostApp>& /*host*/, const std::string& /*file_name*/,
                   const Variant& /*open_browser*/) override {
    ThrowNotSupported("PropertiesManagerApi::CreateTPObj");
  }
  void LoadList(const std::shared_ptr<HostObject>& /*package_object*/,
                const std::shared_ptr<HostApp>& /*host*/,
                const std::string& /*file_name*/) override {
    ThrowNotSupported("PropertiesManagerApi::LoadList");
  }
  void PutMyTPCompMultiStream(const std::shared_ptr<HostObject>& /*package_object*/,
                              const std::shared_ptr<HostApp>& /*host*/, const std::string& /*name*/,
                              int16_t /*stream*/) override {
    ThrowNotSupported("PropertiesManagerApi::PutMyTPCompMultiStream");
  }
  void PutMyTPDatabanks(const std::shared_ptr<HostObject>& /*package_object*/, int32_t /*count*/,
                        const std::vector<std::string>& /*list*/) override {
    ThrowNotSupported("PropertiesManagerApi::PutMyTPDatabanks");
  }
};

class DefaultNameList : public NameList {
 public:
  void Add(const std::string& /*name*/) override { ThrowNotSupported("NameList::Add"); }
  int32_t Count() override { ThrowNotSupported("NameList::Count"); }
};

class DefaultComponentListFiller : public ComponentListFiller {
 public:
  Ref<NameList> Names() override { return nullptr; }
  void Attach(const std::shared_ptr<HostApp>& /*host*/, int32_t /*flag*/) override {
    ThrowNotSupported("ComponentListFiller::Attach");
  }
  void Run() override { ThrowNotSupported("ComponentListFiller::Run"); }
};

class DefaultKelmComponentSearch : public KelmComponentSearch {
 public:
  Ref<NameList> Names() override { return nullptr; }
  void SetStream(int16_t /*stream*/) override {
    ThrowNotSupported("KelmComponentSearch::SetStream");
  }
  void Attach(const std::shared_ptr<HostApp>& /*host*/, bool /*other_stream*/) override {
    ThrowNotSupported("KelmComponentSearch::Attach");
  }
  void Run() override { ThrowNotSupported("KelmComponentSearch::Run"); }
};

class DefaultComponentFinder : public ComponentFinder {
 public:
  void SetPackageObject(const std::shared_ptr<HostObject>& /*package_object*/) override {
    ThrowNotSupported("ComponentFinder::SetPackageObject");
  }
  void SetMode(const std::string& /*mode*/) override {
    ThrowNotSupported("ComponentFinder::SetMode");
  }
  int16_t Show() override { ThrowNotSupported("ComponentFinder::Show"); }
  void GetComponents(int32_t& /*count*/, std::vector<std::string>& /*names*/) override {
    ThrowNotSupported("ComponentFinder::GetComponents");
  }
  void GetDatabanks(int32_t& /*count*/, std::vector<std::string>& /*list*/) override {
    ThrowNotSupported("ComponentFinder::GetDatabanks");
  }
};

class DefaultRecapVariablesDialog : public RecapVariablesDialog {
 public:
  void Show(const std::shared_ptr<HostApp>& /*host*/,
            const std::shared_ptr<Variable>& /*recap_variables*/) override {
    ThrowNotSupported("RecapVariablesDialog::Show");
  }
  int16_t Result() override { ThrowNotSupported("RecapVariablesDialog::Result"); }
};

class DefaultPlatform : public Platform {
 public:
  MsgBoxResult MsgBox(const MsgBoxRequest& /*request*/) override {
    ThrowNotSupported("Platform::MsgBox");
  }
  int16_t MousePointer() override { ThrowNotSupported("Platform::MousePointer"); }
  void SetMousePointer(int16_t /*pointer*/) override {
    ThrowNotSupported("Platform::SetMousePointer");
  }
  std::optional<int32_t> RegOpenKey(const std::string& /*path*/) override {
    ThrowNotSupported("Platform::RegOpenKey");
  }
  RegistryRead RegQueryValue(int32_t /*key*/, const std::string& /*value_name*/,
                             int32_t /*buffer_size*/) override {
    ThrowNotSupported("Platform::RegQueryValue");
  }
  void RegCloseKey(int32_t /*key*/) override { ThrowNotSupported("Platform::RegCloseKey"); }
  bool FileExists(const std::string& /*path*/) override {
    ThrowNotSupported("Platform::FileExists");
  }
  Ref<ComponentListFiller> CreateComponentListFiller() override { return nullptr; }
  Ref<KelmComponentSearch> CreateKelmComponentSearch() override { return nullptr; }
  Ref<ThermoComponent> CreateThermoComponent() override { return nullptr; }
  Ref<RecapVariablesDialog> CreateRecapVariablesDialog() override { return nullptr; }
  Ref<HostObject> CreateObject(const std::string& /*programmatic_name*/) override {
    return nullptr;
  }
};

}  // namespace platefin::host
