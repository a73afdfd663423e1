// The property-method options of a stream: the method remembered by name, the flash option it
// defaults, the lists of another package file, the Calorix package and phase-model controls.
#include <string>
#include <vector>

#include "platefin/controls/bound_field.h"
#include "platefin/controls/property_controls.h"
#include "platefin/controls/standard.h"
#include "platefin/pages/page_factories.h"
#include "tests/comp_page_lists/comp_lists_fixture.h"

namespace platefin::test {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

class PropertyMethodsTest : public CompListsTest {
 protected:
  // The sample's methods plus REFPROP, as value 4.
  void OfferRefprop(const std::string& variable, bool scalar = false) {
    std::vector<memory::ListEntry>& list = scalar ? host().scalar(variable).description().list
                                                  : host().input(variable).description().list;
    list.push_back(memory::ListEntry{Variant(4), "REFPROP"});
  }
  controls::PropertyControl& Prop(properties::frmAplComp& page, const std::string& name) {
    return ControlOf<controls::PropertyControl>(page, name);
  }
  bool PhaseOption(properties::frmAplComp& page, int index, bool* selected = nullptr) {
    auto& option = ControlOf<controls::OptionButton>(page, "opModelPhase", index);
    if (selected != nullptr) *selected = option.value();
    return option.visible();
  }
};

TEST_F(PropertyMethodsTest, RefpropDefaultsTheFlashOptionOfStreamsTheUserLeftAlone) {
  OfferRefprop("TolvaPropertyMethod");
  memory::MemoryVariable& flash = host().input("FlashOption");
  flash.set_item(1, 1, Variant(2), 1);  // the user's choice for stream 1
  flash.set_item(2, 1, Variant(1), 0);
  auto page = Open(2);
  StartRecording();
  Act(*page, "cbPropMethod", "select", 4);
  EXPECT_EQ(host().input("PropertyMethodString").item(2).ToText(), "REFPROP");
  EXPECT_EQ(flash.item(2).ToText(), "3");
  EXPECT_EQ(flash.item_status(2), 0);
  EXPECT_EQ(flash.item(1).ToText(), "2");
  EXPECT_EQ(flash.item_status(1), 1);
  EXPECT_TRUE(LinesAppearInOrder(
      Lines(),
      {"Host.SendCommand(\"IgnoreIsDirty\")", "Variable(FlashOption).SetItemText(2, \"3\")",
       "Variable(FlashOption).SetItemInputStatus(2, 0)", "Host.SendCommand(\"ResetIsDirty\")"}));
  // Another method gives the other default.
  Act(*page, "cbPropMethod", "select", 1);
  EXPECT_EQ(flash.item(2).ToText(), "4");
  EXPECT_EQ(flash.item(1).ToText(), "2");
}

TEST_F(PropertyMethodsTest, OtherStreamsKeepTheirMethodWhenAnotherStreamsPageOpens) {
  // Stream 2 uses REFPROP (on its own page of the method variable) with the flash option it
  // defaults; then the page of stream 1, which shows page 1, remembers every stream's method.
  OfferRefprop("TolvaPropertyMethod");
  memory::MemoryVariable& method = host().input("TolvaPropertyMethod");
  method.set_value(2, 1, 2, Variant(4));
  host().input("PropertyMethodString").set_item(2, 1, Variant("REFPROP"));
  memory::MemoryVariable& flash = host().input("FlashOption");
  flash.set_item(2, 1, Variant("3"), 0);
  auto page = Open(1);
  EXPECT_EQ(host().input("PropertyMethodString").item(2).ToText(), "REFPROP");
  EXPECT_EQ(flash.item(2).ToText(), "3");
  // The page the attach selected for its stream stays selected.
  EXPECT_EQ(method.selected_page(), 1);
}

// Two open pages share the method variable's page selection: each page selects its own stream's
// page again before its combo is used, so a method chosen on one page is not written into the
// page of the stream opened last.
TEST_F(PropertyMethodsTest, AMethodChosenOnOnePageStaysWithItsStreamWhileAnotherIsOpen) {
  memory::MemoryVariable& method = host().input("TolvaPropertyMethod");
  auto second = Open(2);
  auto first = Open(1);
  ASSERT_EQ(method.selected_page(), 1);
  ShowTab(*second, 1);
  Act(*second, "cbPropMethod", "select", 3);
  EXPECT_EQ(method.value(2, 1, 2), Variant(3));
  EXPECT_TRUE(method.value(2, 1, 1).IsEmptyText()) << "written into stream 1's page";
  EXPECT_EQ(host().input("PropertyMethodString").item(2).ToText(), "Lee-Kesler-Plocker");
  // Stream 1's page selects its own page again when its method tab is shown.
  SetDatabank(1, 2);
  ShowTab(*first, 1);
  EXPECT_EQ(method.selected_page(), 1);
  first->CloseForm();
  second->CloseForm();
}

// The pages of the method variable the page selects only to read another stream's method come
// back whether the read works or fails half-way.
TEST_F(PropertyMethodsTest, AFailedReadOfTheMethodsGivesThePageSelectionBack) {
  memory::MemoryVariable& method = host().input("TolvaPropertyMethod");
  auto page = Open(1);
  log().ResetCount();
  Act(*page, "cbPropMethod", "select", 2);
  const int64_t calls = log().call_count();
  int failures = 0;
  for (int64_t n = 1; n <= calls; ++n) {
    SCOPED_TRACE("failing call " + std::to_string(n));
    method.select_page(1);
    log().ResetCount();
    log().FailCall(n);
    try {
      Act(*page, "cbPropMethod", "select", 2);
    } catch (const Error&) {
      ++failures;
    }
    log().FailCall(0);
    EXPECT_EQ(method.selected_page(), 1);
  }
  EXPECT_GT(failures, 0);
  page->CloseForm();
}

TEST_F(PropertyMethodsTest, SideHostsAlsoWriteTheFlashDefaultAsDefaultText) {
  for (const char* application : {"Rulo", "Fenn"}) {
    SCOPED_TRACE(application);
    Use(application);
    const std::string side = Suffix(2);
    OfferRefprop("PropMethod" + side, true);
    host().scalar("FlashOption" + side).set_value(Variant(1), 0);
    host().scalar("FlashOption" + Suffix(1)).set_value(Variant(2), 1);
    auto page = Open(2);
    // The method tab binds the combo boxes to the side's scalars with the package's lists.
    ShowTab(*page, 1);
    ASSERT_EQ(ControlOf<controls::BoundField>(*page, "cbPropMethod").variable_name(),
              "PropMethod" + side);
    StartRecording();
    Act(*page, "cbPropMethod", "select", 4);
    EXPECT_EQ(host().scalar("PropMethod" + side + "STR").value().ToText(), "REFPROP");
    EXPECT_EQ(host().scalar("FlashOption" + side).value().ToText(), "3");
    EXPECT_FALSE(host().scalar("FlashOption" + side).IsInput());
    // Streams 2 and 3 both are the second side.
    EXPECT_THAT(LinesWith("Scalar(FlashOption" + side + ").SetDefaultText(\"3\")"), SizeIs(2));
    EXPECT_EQ(host().scalar("FlashOption" + Suffix(1)).value().ToText(), "2");
  }
}

TEST_F(PropertyMethodsTest, FreeWaterMethodIsRememberedByName) {
  auto page = Open(2);
  Act(*page, "cbFreeWaterMethod", "select", 2);
  EXPECT_EQ(host().input("FreeWaterMethodString").item(2).ToText(), "None");
}

TEST_F(PropertyMethodsTest, AnotherPackageFilesListKeepsTheMethodByName) {
  // The other file lists the remembered method first.
  host().properties_manager().SetPackageLists(
      "C:\\Cases\\E-101\\residue_gas.tlrbkp",
      {{"TolvaPropertyMethod",
        {{Variant(1), "Soave-Redlich-Kwong"}, {Variant(2), "Peng-Robinson"}}}});
  auto page = Open(2);
  ASSERT_EQ(host().input("PropertyMethodString").item(2).ToText(), "Soave-Redlich-Kwong");
  StartRecording();
  ShowTab(*page, 1);
  EXPECT_EQ(host().input("TolvaPropertyMethod").value(2, 1, 2), Variant(1));
  EXPECT_TRUE(LinesAppearInOrder(
      Lines(), {"PropertiesManager.LoadList(<PackageObject C:\\CASES\\E-101\\RESIDUE_GAS.TLRBKP>, "
                "<HostApp>, \"C:\\\\CASES\\\\E-101\\\\RESIDUE_GAS.TLRBKP\")",
                "Control(frmAplComp.cbPropMethod).BindVariable(\"TolvaPropertyMethod\", 2)",
                "Control(frmAplComp.cbFreeWaterMethod).BindVariable(\"FreeWaterMethod\", 2)",
                "Control(frmAplComp.cbSolubility).BindVariable(\"Solubility\", 2)",
                "Control(frmAplComp.cbFlashOption).BindVariable(\"FlashOption\", 2)",
                "Variable(TolvaPropertyMethod).SetItemListText(2, \"Soave-Redlich-Kwong\")"}));
}

TEST_F(PropertyMethodsTest, NoRememberedMethodSelectsNothing) {
  auto page = Open(2);
  host().input("PropertyMethodString").set_item(2, 1, Variant(""));
  StartRecording();
  ShowTab(*page, 1);
  EXPECT_THAT(LinesWith(".BindVariable(\"TolvaPropertyMethod\", 2)"), SizeIs(1));
  EXPECT_THAT(LinesWith("SetItemListText("), IsEmpty());
}

TEST_F(PropertyMethodsTest, AdvancedModeSwitchesToThePhaseModel) {
  auto page = Open(3);
  ASSERT_NE(Prop(*page, "QELPropPkg1").ThermoInfo(), nullptr);
  Act(*page, "opModelPhase(0)", "click");
  EXPECT_EQ(Prop(*page, "QELPropModel1").setting("phase"), "Liquid");
  Act(*page, "achkAdvanced", "select", 1);
  bool vapour = false;
  EXPECT_FALSE(Prop(*page, "QELPropPkg1").visible());
  EXPECT_TRUE(Prop(*page, "QELPropModel1").visible());
  EXPECT_TRUE(PhaseOption(*page, 0));
  EXPECT_TRUE(PhaseOption(*page, 1, &vapour));
  EXPECT_TRUE(vapour);
  EXPECT_EQ(Prop(*page, "QELPropModel1").setting("phase"), "Vapor");

  Act(*page, "achkAdvanced", "select", 0);
  EXPECT_TRUE(Prop(*page, "QELPropPkg1").visible());
  EXPECT_FALSE(Prop(*page, "QELPropModel1").visible());
  EXPECT_FALSE(PhaseOption(*page, 0));
  EXPECT_FALSE(PhaseOption(*page, 1));
}

TEST_F(PropertyMethodsTest, AdvancedModeWaitsForAReadyPackage) {
  auto page = Open(3);
  host().thermo_infos().thermo_object("CalorixInfo3")->set_ready(false);
  const bool package_shown = Prop(*page, "QELPropPkg1").visible();
  Act(*page, "achkAdvanced", "select", 1);
  EXPECT_EQ(Prop(*page, "QELPropPkg1").visible(), package_shown);
  EXPECT_FALSE(Prop(*page, "QELPropModel1").visible());
  EXPECT_FALSE(PhaseOption(*page, 1));
}

TEST_F(PropertyMethodsTest, VleMethodChangeRedecidesTheTabs) {
  host().input("ApplicationType").set_item(1, 1, Variant(3));
  auto page = Open(1);
  StartRecording();
  Act(*page, "QELComboBox2", "select", 8);
  EXPECT_EQ(host().page_status("frmAplComp1", "tabAplComp", 3), Variant(true));
  EXPECT_EQ(host().page_status("frmAplComp1", "tabAplComp", 4), Variant(false));
  // The tab views first, then the statuses: the NRTL check runs for method 8.
  EXPECT_TRUE(LinesAppearInOrder(
      Lines(), {"Host.SetPageHidden(\"frmAplComp1\", \"tabAplComp\", 5, true)",
                "Host.SetPageStatus(\"frmAplComp1\", \"tabAplComp\", 3, true)",
                "Navigator.SetTabStatus(\"frmAplComp1\", \"tabAplComp\", 3, true)"}));
}

TEST_F(PropertyMethodsTest, ModelChangeMarksTheMethodTab) {
  auto page = Open(3);
  ASSERT_FALSE(page->tab_refresh_pending(1));
  StartRecording();
  Act(*page, "QELPropModel1", "modelChanged", "PR-Twu");
  EXPECT_TRUE(page->tab_refresh_pending(1));
  EXPECT_THAT(LinesWith("Navigator.SetTabStatus(\"frmAplComp3\", \"tabAplComp\", 1,"), SizeIs(2));
  EXPECT_THAT(LinesWith("ClearProperties("), IsEmpty());
}

TEST_F(PropertyMethodsTest, PackageChangeWhileTheModelIsBusyClearsNothing) {
  auto page = Open(3);
  Act(*page, "QELPropModel1", "busy", true);
  StartRecording();
  Act(*page, "QELPropPkg1", "packageChanged", "SRK");
  EXPECT_TRUE(page->tab_refresh_pending(1));
  EXPECT_THAT(LinesWith("ClearProperties("), IsEmpty());
  EXPECT_THAT(LinesWith("\"frmAplPhysProp\""), IsEmpty());
  // Complete for a source other than the package file, then by the Calorix package's state.
  EXPECT_THAT(LinesWith("Navigator.SetTabStatus(\"frmAplComp3\", \"tabAplComp\", 1, true)"),
              SizeIs(2));
}

TEST_F(PropertyMethodsTest, PackageChangeClearsTheCurvesOfThisStreamOnly) {
  // The module's own physical-property page was last used for another stream.
  auto& shared_page = pages::State().check_phys_prop;
  shared_page = pages::MakeFrmAplPhysProp();
  ASSERT_NE(shared_page, nullptr);
  shared_page->SetStream(1);
  memory::MemoryVariable& temperature = host().input("Temperature");
  auto page = Open(3);
  const Variant stream1 = temperature.value(1, 1, 1);
  const Variant stream2 = temperature.value(1, 1, 2);
  ASSERT_FALSE(temperature.value(1, 1, 3).IsEmptyText());
  StartRecording();
  Act(*page, "QELPropPkg1", "packageChanged", "SRK");
  EXPECT_TRUE(temperature.value(1, 1, 3).IsEmptyText());
  EXPECT_EQ(temperature.value(1, 1, 1), stream1);
  EXPECT_EQ(temperature.value(1, 1, 2), stream2);
  EXPECT_EQ(shared_page->Stream(), 3);
  EXPECT_THAT(LinesWith("ClearProperties(<HostApp>)"), SizeIs(1));
  EXPECT_THAT(
      LinesWith("Navigator.SetTabStatus(\"frmAplPhysProp\", \"tabRuloPhysPropCS\", 0, false)"),
      SizeIs(1));
}

TEST_F(PropertyMethodsTest, PackageChangeMakesTheModulesPhysicalPropertyPageOnFirstUse) {
  ASSERT_EQ(pages::State().check_phys_prop, nullptr);
  auto page = Open(3);
  Act(*page, "QELPropPkg1", "packageChanged");
  ASSERT_NE(pages::State().check_phys_prop, nullptr);
  EXPECT_EQ(pages::State().check_phys_prop->Stream(), 3);
  EXPECT_FALSE(pages::State().check_phys_prop->IsAttached());
}

}  // namespace
}  // namespace platefin::test
