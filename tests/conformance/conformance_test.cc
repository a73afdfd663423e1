// The conformance kit on hosts that keep the rules and on hosts that break one, and the default
// bases it lets a small host start from.
#include "platefin/conformance/conformance.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platefin/host/defaults.h"
#include "platefin/host/memory/standin.h"

namespace platefin::conformance {
namespace {

using ::testing::HasSubstr;

HostUnderTest StandInOn(const std::string& case_text) {
  memory::StandIn s = memory::StandIn::FromJsonText(case_text);
  return {s.host, s.platform};
}

// The tests below lean on two things here: Layer_NumLayers is the input variable looked up in
// swapped letter case, and there is no variable RecapVariables, which keeps frmPlaOutRecap from
// opening.
const char* const kCase = R"({"streams": 2, "application": "PlateFin",
  "scalars": {"Exch_NumParallel": {"value": 3, "caption": "Parallel"},
              "Exch_CoreLength": {"value": 2.5, "caption": "Core length", "unit": "m"},
              "Exch_NumStreams": 2},
  "input_variables": {"Layer_NumLayers": {"values": [4, 5]}}})";

// Returns the first result whose subject and rule both match exactly, as a pointer into the
// report, so it is valid only while that report lives unchanged. Null means no such result was
// recorded, which the tests use to tell a rule that was not run from one that failed.
const CheckResult* Find(const Report& report, const std::string& subject, const std::string& rule) {
  for (const auto& r : report.results) {
    if (r.subject == subject && r.rule == rule) return &r;
  }
  return nullptr;
}

// Looks items up only in the spelling they were created with.
class CaseSensitiveVariables : public host::VariableCollection {
 public:
  explicit CaseSensitiveVariables(host::Ref<host::VariableCollection> inner)
      : inner_(std::move(inner)) {}
  host::Ref<host::Variable> Item(const std::string& name) override {
    host::Ref<host::Variable> v = inner_->Item(name);
    // The wrapped collection ignores letter case, so a hit is compared with the item's own name:
    // "layer_numlayers" finds Layer_NumLayers, the texts differ, and the caller gets null just as
    // for an unknown name. The null test comes first because an unknown name has no item to ask.
    if (v && v->Name() != name) return nullptr;
    return v;
  }

 private:
  host::Ref<host::VariableCollection> inner_;
};
// The flag picks which rule is broken. When it is false, a name in another letter case answers
// null; when it is true, letter case is ignored but an unknown name throws. One object does not do
// both, so a failed scalar lookup has one cause.
class CaseSensitiveScalars : public host::ScalarCollection {
 public:
  explicit CaseSensitiveScalars(host::Ref<host::ScalarCollection> inner, bool unknown_throws)
      : inner_(std::move(inner)), unknown_throws_(unknown_throws) {}
  host::Ref<host::Scalar> Item(const std::string& name) override {
    host::Ref<host::Scalar> s = inner_->Item(name);
    if (!s && unknown_throws_) throw Error(ErrorCode::kNotFound, "no scalar " + name);
    if (s && s->Name() != name && !unknown_throws_) return nullptr;
    return s;
  }

 private:
  host::Ref<host::ScalarCollection> inner_;
  bool unknown_throws_;
};

// The stand-in with its collections answering as a careless host would.
class BrokenHost : public host::HostApp {
 public:
  BrokenHost(std::shared_ptr<host::HostApp> inner, bool unknown_throws)
      : inner_(std::move(inner)), unknown_throws_(unknown_throws) {}
  std::string ApplicationName() override { return inner_->ApplicationName(); }
  int16_t NumberOfStreams() override { return inner_->NumberOfStreams(); }
  void SetNumberOfStreams(int16_t c) override { inner_->SetNumberOfStreams(c); }
  int32_t CurrentCase() override { return inner_->CurrentCase(); }
  Variant MessageContext() override { return inner_->MessageContext(); }
  void SendCommand(const std::string& c) override { inner_->SendCommand(c); }
  void SetPageStatus(const std::string& p, const std::string& t, int32_t i,
                     const Variant& f) override {
    inner_->SetPageStatus(p, t, i, f);
  }
  bool GetPageStatus(const std::string& p, const std::string& t, int32_t i) override {
    return inner_->GetPageStatus(p, t, i);
  }
  void SetPageHidden(const std::string& p, const std::string& t, int32_t i,
                     const Variant& f) override {
    inner_->SetPageHidden(p, t, i, f);
  }
  bool StreamHasOwnProperties(int16_t s) override { return inner_->StreamHasOwnProperties(s); }
  void SetStreamHasOwnProperties(int16_t s, bool o) override {
    inner_->SetStreamHasOwnProperties(s, o);
  }
  Variant ChangeTracking() override { return inner_->ChangeTracking(); }
  void SetChangeTracking(const Variant& v) override { inner_->SetChangeTracking(v); }
  bool LoadPropertiesFile(const std::shared_ptr<host::Variable>& f, int16_t s) override {
    return inner_->LoadPropertiesFile(f, s);
  }
  bool LoadPropertiesFileForSide(const std::shared_ptr<host::Scalar>& f, int16_t s,
                                 const std::string& x) override {
    return inner_->LoadPropertiesFileForSide(f, s, x);
  }
  void ComponentsChanged(int16_t s) override { inner_->ComponentsChanged(s); }
  host::Ref<host::HostObject> PropertiesObject(int16_t s) override {
    return inner_->PropertiesObject(s);
  }
  void SetPropertiesObject(int16_t s, const std::shared_ptr<host::HostObject>& o) override {
    inner_->SetPropertiesObject(s, o);
  }
  host::Ref<host::PropertiesManagerApi> PropertiesManager() override {
    return inner_->PropertiesManager();
  }
  host::Ref<host::ThermoInfoCollection> ThermoInfos() override { return inner_->ThermoInfos(); }
  bool HasValues(const host::NameArgs& n) override { return inner_->HasValues(n); }
  void SetVariablesActive(int32_t a, const host::NameArgs& n) override {
    inner_->SetVariablesActive(a, n);
  }
  // A new wrapper on each call, so two calls hand out different objects over the same items. It
  // compares letter case whatever unknown_throws_ says; the flag reaches only the scalars.
  host::Ref<host::VariableCollection> InputVariables() override {
    return std::make_shared<CaseSensitiveVariables>(inner_->InputVariables());
  }
  host::Ref<host::VariableCollection> ResultVariables() override {
    return inner_->ResultVariables();
  }
  host::Ref<host::VariableCollection> GlobalVariables() override {
    return inner_->GlobalVariables();
  }
  host::Ref<host::TemporaryVariableCollection> TemporaryVariables() override {
    return inner_->TemporaryVariables();
  }
  host::Ref<host::ScalarCollection> Scalars() override {
    return std::make_shared<CaseSensitiveScalars>(inner_->Scalars(), unknown_throws_);
  }
  host::Ref<host::ScalarCollection> ResultScalars() override { return inner_->ResultScalars(); }
  host::Ref<host::UiServices> UIServices() override { return inner_->UIServices(); }
  host::Ref<host::Navigator> FormNavigator() override { return inner_->FormNavigator(); }
  host::Ref<host::Service> QELService() override { return inner_->QELService(); }

 private:
  std::shared_ptr<host::HostApp> inner_;
  bool unknown_throws_;
};

// frmPlaGeneral is expected once under its plain name and frmAplPhysProp once per stream with the
// stream number appended, 1 to 3, so the sample case must keep three streams. frmPlaOutWarnings
// has no check of its own and counts only through the overall pass.
TEST(Conformance, TheStandInPassesEveryRuleAndTheChecklistSaysSo) {
  Options options;
  options.pages = {"frmPlaGeneral", "frmAplPhysProp", "frmPlaOutWarnings"};
  const Report report = RunConformance(
      [] {
        memory::StandIn s =
            memory::StandIn::FromFile(PLATEFIN_SOURCE_DIR "/examples/cases/sample.json");
        return HostUnderTest{s.host, s.platform};
      },
      options);
  std::ostringstream out;
  PrintChecklist(report, out);
  EXPECT_TRUE(report.passed()) << out.str();
  // Each page at each stream, with the rules of a page, the host and the component.
  for (const char* subject :
       {"frmPlaGeneral", "frmAplPhysProp1", "frmAplPhysProp2", "frmAplPhysProp3"}) {
    for (const char* rule : {"opens", "resizes and moves", "gives its view", "closes"}) {
      EXPECT_NE(Find(report, subject, rule), nullptr) << subject << " " << rule;
    }
  }
  ASSERT_NE(Find(report, "frmPlaGeneral", "survives each failing call"), nullptr);
  EXPECT_THAT(Find(report, "frmPlaGeneral", "survives each failing call")->detail,
              HasSubstr("calls failed"));
  // The fault rules run at the first stream of a per-stream page.
  EXPECT_NE(Find(report, "frmAplPhysProp1", "survives each failing call"), nullptr);
  EXPECT_EQ(Find(report, "frmAplPhysProp2", "survives each failing call"), nullptr);
  EXPECT_NE(Find(report, "component", "the number of streams changes up by one and back"), nullptr);
  // The first number counts failures; the total is left open, so adding rules to the kit does not
  // break this check.
  EXPECT_THAT(out.str(), HasSubstr("PASS: 0 of "));
}

// Exactly one rule is meant to fail: the closing check on "FAIL: 1 of " breaks if the host's odd
// lookups spill over into another rule.
TEST(Conformance, AHostComparingNamesCaseSensitivelyFailsThatRuleNamingTheCall) {
  Options options;
  options.pages = {"frmPlaGeneral"};
  options.component_checks = false;
  const Report report = RunConformance(
      [] {
        HostUnderTest s = StandInOn(kCase);
        return HostUnderTest{std::make_shared<BrokenHost>(s.host, false), s.platform};
      },
      options);
  const CheckResult* rule = Find(report, "host", "names match regardless of letter case");
  ASSERT_NE(rule, nullptr);
  EXPECT_FALSE(rule->passed);
  // An item the page's fields showed, looked up in the other letter case.
  EXPECT_THAT(rule->detail, HasSubstr("Variables.Item(\"lAYER_nUMlAYERS\")"));
  EXPECT_THAT(rule->detail, HasSubstr("handed out nothing"));
  EXPECT_FALSE(report.passed());
  std::ostringstream out;
  PrintChecklist(report, out);
  EXPECT_THAT(out.str(), HasSubstr("FAIL  host"));
  EXPECT_THAT(out.str(), HasSubstr("FAIL: 1 of "));
}

// Only this one rule is checked, not the whole report: with unknown_throws_ true the input
// variables still compare letter case, so another rule may fail as well.
TEST(Conformance, AHostFailingALookupOfAnUnknownNameFailsThatRule) {
  Options options;
  options.pages = {"frmPlaDescr"};
  options.faults = false;
  options.component_checks = false;
  const Report report = RunConformance(
      [] {
        HostUnderTest s = StandInOn(kCase);
        return HostUnderTest{std::make_shared<BrokenHost>(s.host, true), s.platform};
      },
      options);
  const CheckResult* rule = Find(report, "host", "an unknown name answers nothing");
  ASSERT_NE(rule, nullptr);
  EXPECT_FALSE(rule->passed);
  // kCase has no scalar of this name, so the wrapper throws; the kit turns the exception into a
  // failed result instead of letting it leave RunConformance.
  EXPECT_THAT(rule->detail, HasSubstr("Scalars.Item(\"NoSuchItemOfTheConformanceKit\") failed"));
}

TEST(Conformance, APageThatDoesNotOpenSaysWhyAndSkipsItsOtherRules) {
  Options options;
  // Two ways of not opening are told apart. The first is a known page whose variable kCase lacks,
  // so it fails under "opens"; the second is no page at all and fails under "is a page of the
  // module".
  options.pages = {"frmPlaOutRecap", "frmNoSuchPage"};
  options.component_checks = false;
  const Report report = RunConformance([] { return StandInOn(kCase); }, options);
  const CheckResult* opens = Find(report, "frmPlaOutRecap", "opens");
  ASSERT_NE(opens, nullptr);
  EXPECT_FALSE(opens->passed);
  EXPECT_THAT(opens->detail, HasSubstr("NotFound: the host has no input variable RecapVariables"));
  // After a failed open, "closes" still has a result that gives the reason, while the fault rule
  // has none at all.
  EXPECT_THAT(Find(report, "frmPlaOutRecap", "closes")->detail, HasSubstr("did not open"));
  EXPECT_EQ(Find(report, "frmPlaOutRecap", "survives each failing call"), nullptr);
  EXPECT_FALSE(Find(report, "frmNoSuchPage", "is a page of the module")->passed);
}

// --- Default bases ---

TEST(DefaultBases, HandOutNothingAndFailOtherMembersNamingThem) {
  // Of the members tried here, those that hand out an object return null, while those that act or
  // return a plain value throw. A host on these bases must override the throwing ones its page
  // calls.
  host::DefaultHostApp app;
  EXPECT_EQ(app.InputVariables(), nullptr);
  EXPECT_EQ(app.UIServices(), nullptr);
  host::DefaultVariableCollection variables;
  EXPECT_EQ(variables.Item("Fin_Height"), nullptr);
  host::DefaultVariable variable;
  host::DefaultPlatform platform;
  // Each key is both the label of the case and the text its error must contain. The lambdas
  // capture by reference, which holds because the objects above live to the end of the test.
  const std::map<std::string, std::function<void()>> calls = {
      {"HostApp::ApplicationName", [&] { (void)app.ApplicationName(); }},
      {"HostApp::SendCommand", [&] { app.SendCommand("IgnoreIsDirty"); }},
      {"Variable::ItemValue", [&] { (void)variable.ItemValue(1, Variant()); }},
      {"Platform::SetMousePointer", [&] { platform.SetMousePointer(11); }},
  };
  for (const auto& [member, call] : calls) {
    try {
      call();
      // ADD_FAILURE records and goes on, so one member that does not throw does not hide the ones
      // after it.
      ADD_FAILURE() << member << " did not fail";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), ErrorCode::kNotSupported) << member;
      EXPECT_THAT(e.what(), HasSubstr(member));
    }
  }
  // The platform's notifications keep their do-nothing defaults.
  EXPECT_NO_THROW(platform.LoadFormFailed("frmPlaGeneral", Error(ErrorCode::kNotFound, "x")));
}

// The smallest host of the input page frmPlaGeneral, from the default bases: the members its
// contract lists and nothing else.
class TinyUi : public host::DefaultUiServices {
 public:
  void ReparentWindow(int32_t child, int32_t parent) override { parents[child] = parent; }
  std::map<int32_t, int32_t> parents;
};
// A bound control looks its item up in every collection in turn, so the view needs all six,
// empty as they may be.
class TinyHost : public host::DefaultHostApp {
 public:
  host::Ref<host::UiServices> UIServices() override { return ui; }
  host::Ref<host::ScalarCollection> Scalars() override { return scalars; }
  host::Ref<host::ScalarCollection> ResultScalars() override { return scalars; }
  host::Ref<host::VariableCollection> InputVariables() override { return variables; }
  // The three variable getters share one collection, as the two scalar getters do. That makes no
  // difference while they are empty, but an item added for one getter would show up in the others
  // too.
  host::Ref<host::VariableCollection> ResultVariables() override { return variables; }
  host::Ref<host::VariableCollection> GlobalVariables() override { return variables; }
  host::Ref<host::TemporaryVariableCollection> TemporaryVariables() override { return temporaries; }
  std::shared_ptr<TinyUi> ui = std::make_shared<TinyUi>();
  std::shared_ptr<host::DefaultScalarCollection> scalars =
      std::make_shared<host::DefaultScalarCollection>();
  std::shared_ptr<host::DefaultVariableCollection> variables =
      std::make_shared<host::DefaultVariableCollection>();
  std::shared_ptr<host::DefaultTemporaryVariableCollection> temporaries =
      std::make_shared<host::DefaultTemporaryVariableCollection>();
};
// The default platform throws kNotSupported from SetMousePointer, so a page that changes the
// pointer needs this override. What was set is read back, starting from 0, so a caller can save
// the pointer and restore it.
class TinyPlatform : public host::DefaultPlatform {
 public:
  int16_t MousePointer() override { return pointer; }
  void SetMousePointer(int16_t p) override { pointer = p; }
  int16_t pointer = 0;
};

// The factory makes a new host and platform on each call, so a pointer or window parent left by
// one use does not reach the next.
TEST(DefaultBases, ATinyHostOnThemPassesTheKitForThePageItServes) {
  Options options;
  options.pages = {"frmPlaGeneral"};
  options.component_checks = false;
  const Report report = RunConformance(
      [] {
        return HostUnderTest{std::make_shared<TinyHost>(), std::make_shared<TinyPlatform>()};
      },
      options);
  std::ostringstream out;
  PrintChecklist(report, out);
  EXPECT_TRUE(report.passed()) << out.str();
}

}  // namespace
}  // namespace platefin::conformance
