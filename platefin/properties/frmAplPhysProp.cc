// The physical-property page of one stream: layout, stream binding, the set-up it runs when
// attached and its handlers. The curve checks are in frmAplPhysProp_checks.cc.
#include "platefin/properties/frmAplPhysProp.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <iterator>
#include <span>
#include <vector>

#include "platefin/pages/common/module_state.h"
#include "platefin/pages/page_factories.h"
#include "platefin/properties/CUIPropInterface.h"

namespace platefin::properties {
namespace {

using controls::ControlDef;
namespace k = controls::kind;

constexpr std::string_view kFullCurveList =
    "Temperature,LiquidDensity,LiquidSpecificHeat,LiquidViscosity,LiquidThermalConductivity,"
    "LiquidSurfaceTension,LiquidMolecularWeight,SpecificEnthalpy,NonNewtonianFlowKValue,"
    "NonNewtonianFlownValue,VaporMassFraction,VaporDensity,VaporSpecificHeat,VaporViscosity,"
    "VaporThermalConductivity,VaporMolecularWeight,Liquid2MassFraction,Liquid2Density,"
    "Liquid2SpecificHeat,Liquid2Viscosity,Liquid2ThermalConductivity,Liquid2SurfaceTension,"
    "Liquid2MolecularWeight";

// The full list without the two non-Newtonian flow curves, which only the Plix host offers.
constexpr std::string_view kNewtonianCurveList =
    "Temperature,LiquidDensity,LiquidSpecificHeat,LiquidViscosity,LiquidThermalConductivity,"
    "LiquidSurfaceTension,LiquidMolecularWeight,SpecificEnthalpy,VaporMassFraction,"
    "VaporDensity,VaporSpecificHeat,VaporViscosity,VaporThermalConductivity,"
    "VaporMolecularWeight,Liquid2MassFraction,Liquid2Density,Liquid2SpecificHeat,"
    "Liquid2Viscosity,Liquid2ThermalConductivity,Liquid2SurfaceTension,Liquid2MolecularWeight";

// The grid's stored widths carry a blank before the third entry.
constexpr std::string_view kGridDataWidths =
    "1100,1100, 1100,1100,1100,1100,1100,1100,1100,1100,1100,1100,1100,1100,1100,1100";
constexpr std::string_view kGridHeadings =
    "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24";

// The designed composition columns: the temperature, then the liquid and vapour mole fractions
// of components 1 to 50.
constexpr std::string_view kVleBinding =
    "Temperature,Comp01LiqMoleFrc,Comp01VapMoleFrc,Comp02LiqMoleFrc,Comp02VapMoleFrc,"
    "Comp03LiqMoleFrc,Comp03VapMoleFrc,Comp04LiqMoleFrc,Comp04VapMoleFrc,Comp05LiqMoleFrc,"
    "Comp05VapMoleFrc,Comp06LiqMoleFrc,Comp06VapMoleFrc,Comp07LiqMoleFrc,Comp07VapMoleFrc,"
    "Comp08LiqMoleFrc,Comp08VapMoleFrc,Comp09LiqMoleFrc,Comp09VapMoleFrc,Comp10LiqMoleFrc,"
    "Comp10VapMoleFrc,Comp11LiqMoleFrc,Comp11VapMoleFrc,Comp12LiqMoleFrc,Comp12VapMoleFrc,"
    "Comp13LiqMoleFrc,Comp13VapMoleFrc,Comp14LiqMoleFrc,Comp14VapMoleFrc,Comp15LiqMoleFrc,"
    "Comp15VapMoleFrc,Comp16LiqMoleFrc,Comp16VapMoleFrc,Comp17LiqMoleFrc,Comp17VapMoleFrc,"
    "Comp18LiqMoleFrc,Comp18VapMoleFrc,Comp19LiqMoleFrc,Comp19VapMoleFrc,Comp20LiqMoleFrc,"
    "Comp20VapMoleFrc,Comp21LiqMoleFrc,Comp21VapMoleFrc,Comp22LiqMoleFrc,Comp22VapMoleFrc,"
    "Comp23LiqMoleFrc,Comp23VapMoleFrc,Comp24LiqMoleFrc,Comp24VapMoleFrc,Comp25LiqMoleFrc,"
    "Comp25VapMoleFrc,Comp26LiqMoleFrc,Comp26VapMoleFrc,Comp27LiqMoleFrc,Comp27VapMoleFrc,"
    "Comp28LiqMoleFrc,Comp28VapMoleFrc,Comp29LiqMoleFrc,Comp29VapMoleFrc,Comp30LiqMoleFrc,"
    "Comp30VapMoleFrc,Comp31LiqMoleFrc,Comp31VapMoleFrc,Comp32LiqMoleFrc,Comp32VapMoleFrc,"
    "Comp33LiqMoleFrc,Comp33VapMoleFrc,Comp34LiqMoleFrc,Comp34VapMoleFrc,Comp35LiqMoleFrc,"
    "Comp35VapMoleFrc,Comp36LiqMoleFrc,Comp36VapMoleFrc,Comp37LiqMoleFrc,Comp37VapMoleFrc,"
    "Comp38LiqMoleFrc,Comp38VapMoleFrc,Comp39LiqMoleFrc,Comp39VapMoleFrc,Comp40LiqMoleFrc,"
    "Comp40VapMoleFrc,Comp41LiqMoleFrc,Comp41VapMoleFrc,Comp42LiqMoleFrc,Comp42VapMoleFrc,"
    "Comp43LiqMoleFrc,Comp43VapMoleFrc,Comp44LiqMoleFrc,Comp44VapMoleFrc,Comp45LiqMoleFrc,"
    "Comp45VapMoleFrc,Comp46LiqMoleFrc,Comp46VapMoleFrc,Comp47LiqMoleFrc,Comp47VapMoleFrc,"
    "Comp48LiqMoleFrc,Comp48VapMoleFrc,Comp49LiqMoleFrc,Comp49VapMoleFrc,Comp50LiqMoleFrc,"
    "Comp50VapMoleFrc";
constexpr std::string_view kVleDataWidths =
    "1000,"
    "1500,1500,1500,1500,1500,1500,1500,1500,1500,1500,"
    "1500,1500,1500,1500,1500,1500,1500,1500,1500,1500,"
    "1500,1500,1500,1500,1500,1500,1500,1500,1500,1500,"
    "1500,1500,1500,1500,1500,1500,1500,1500,1500,1500,"
    "1500,1500,1500,1500,1500,1500,1500,1500,1500,1500,"
    "1500,1500,1500,1500,1500,1500,1500,1500,1500,1500,"
    "1500,1500,1500,1500,1500,1500,1500,1500,1500,1500,"
    "1500,1500,1500,1500,1500,1500,1500,1500,1500,1500,"
    "1500,1500,1500,1500,1500,1500,1500,1500,1500,1500,"
    "1500,1500,1500,1500,1500,1500,1500,1500,1500,1500";

constexpr std::string_view kComponentPropertiesBinding =
    "DBSymb,CompMolecularWeight,CompCriticalPressure,CompCriticalTemperature,CompMolarVolume,"
    "CompNormalBoilingPoint,CompAcentricFactor,CompDipoleMoment";

// clang-format off
constexpr ControlDef kControls[] = {
  {.name = "QELBinding1",            .kind = k::kBinding,        .tab = 0, .visible = false},
  {.name = "PropertyControl1",       .kind = k::kPropGrid,       .tab = 0, .left = 0,   .top = 360, .width = 6735, .height = 5415,
   .settings = {{"rangeoptionvariable", "TemperatureRangeOption"}, {"lowtemperaturevariable", "TemperatureLow"},
                {"hightemperaturevariable", "TemperatureHigh"}, {"pointspercurvevariable", "NumberOfPointsOnCurve"},
                {"referencepressurevariable", "PressureReference"}, {"temperaturevariable", "Temperature"},
                {"applicationtypevariable", "ApplicationType"}, {"flowratevariable", "FlowRate"},
                {"databankvariable", "DBToBeUsed"}, {"curvesetvariable", "NumberOfCurves"},
                {"overwritevariable", "OverwriteProperties"}, {"gridvariables", kFullCurveList},
                {"griddatawidths", kGridDataWidths}, {"gridheadings", kGridHeadings}}},
  {.name = "Label1",                 .kind = k::kLabel,          .tab = 1, .left = 240, .top = 360, .width = 1335, .height = 255,  .caption = "Label1", .tag = "MoleFractions",
   .settings = {{"fontbold", "True"}, {"fontsize", "8.25"}}},
  {.name = "grdbVLECompositions",    .kind = k::kGrid,           .tab = 1, .left = 120, .top = 600, .width = 7395, .height = 5325,
   .settings = {{"binding", kVleBinding}, {"datawidth", kVleDataWidths}}},
  {.name = "grdComponentProperties", .kind = k::kSpread,         .tab = 2, .left = 120, .top = 480, .width = 6975, .height = 4920,
   .settings = {{"binding", kComponentPropertiesBinding}, {"autonumbering", "True"}, {"captionrowheight", "600"}, {"datawidth", "2000"}}},
  {.name = "PropertiesPlot1",        .kind = k::kPropertiesPlot, .tab = 3, .left = 120, .top = 360, .width = 3735, .height = 2055,
   .settings = {{"plotxvariables", "SpecificEnthalpy,Temperature"}, {"plotyvariables", kFullCurveList}}},
};
// clang-format on

constexpr controls::FormDef kForm = {
    .page = "frmAplPhysProp",
    .caption = "Form1",
    .left = 60,
    .top = 345,
    .width = 7875,
    .height = 6165,
    .tab_name = "tabAplPhysProp",
    .tab_left = 0,
    .tab_top = 0,
    .tab_width = 7455,
    .tab_height = 5895,
    .tab_tag = "tabAplPhysProp",
    .tab_count = 4,
    .tabs = {"Property Curves", "VLE Curve Compositions", "Tab 2", "Tab 3"},
    .controls = kControls,
};

// Where a control sits in the layout table: the tree keeps its controls in that order, so the
// page takes its handles by place instead of searching for their names at each load.
constexpr size_t LayoutPlace(std::string_view name) {
  for (size_t i = 0; i < std::size(kControls); ++i) {
    if (kControls[i].name == name) return i;
  }
  return std::size(kControls);
}

template <class T>
T& ControlAt(controls::ControlTree& tree, size_t place) {
  T* control = controls::ControlTree::As<T>(tree.controls().at(place).get());
  if (control == nullptr) {
    throw Error(ErrorCode::kNotFound, "frmAplPhysProp: control " +
                                          std::string(kControls[place].name) +
                                          " is not of the kind its layout gives");
  }
  return *control;
}

// Fitted at each resize; found at load by their layout rows.
constexpr pages::FitEntry kFits[] = {
    pages::FitIn(kControls, "PropertyControl1"), pages::FitIn(kControls, "grdbVLECompositions"),
    pages::FitIn(kControls, "PropertiesPlot1"), pages::FitIn(kControls, "grdComponentProperties")};

constexpr pages::PageSpec kSpec = {.form = &kForm, .fits = kFits};

// The composition variables exist for components 1 to 50; a longer symbol list shows its first
// 50 components.
constexpr int32_t kMaxComponents = 50;
constexpr std::string_view kPhases[] = {"LiqMoleFrc", "VapMoleFrc", "Liq2MoleFrc"};
constexpr size_t kPhaseCount = std::size(kPhases);

// The composition bindings and their names, built once: an open takes entries and prefixes of
// them instead of putting the same names together again, and a binding it reads back that is
// one of them is not split again.
struct CompositionTable {
  // "Temperature", then component k (1-based) in phase p at 1 + (k - 1) * kPhaseCount + p.
  std::vector<std::string> names;
  // The same names comma-separated: the binding of all 50 components.
  std::string binding;
  // binding_ends[k]: the length of the binding of the first k components.
  std::array<size_t, kMaxComponents + 1> binding_ends{};
  // The designed binding's names: the temperature and the liquid and vapour mole fractions.
  std::vector<std::string> designed_names;
};

std::vector<std::string> SplitAtCommas(std::string_view list) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(',', start);
    out.emplace_back(list.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return out;
    start = comma + 1;
  }
}

const CompositionTable& Compositions() {
  static const CompositionTable table = [] {
    CompositionTable t;
    t.names.reserve(1 + kMaxComponents * kPhaseCount);
    t.names.emplace_back("Temperature");
    t.binding = t.names.front();
    t.binding_ends[0] = t.binding.size();
    for (int32_t k = 1; k <= kMaxComponents; ++k) {
      const std::string number = detail::ComponentNumber(k);
      for (const std::string_view phase : kPhases) {
        std::string& name = t.names.emplace_back("Comp");
        name.append(number).append(phase);
        t.binding.append(",").append(name);
      }
      t.binding_ends[static_cast<size_t>(k)] = t.binding.size();
    }
    t.designed_names = SplitAtCommas(kVleBinding);
    return t;
  }();
  return table;
}

// The composition variables of components 1 to 50, each phase of a component in turn.
std::span<const std::string> CompositionNames() {
  return std::span<const std::string>(Compositions().names).subspan(1);
}

// The names of `list` when it is a binding of the table (nothing otherwise).
std::optional<std::span<const std::string>> TableNames(std::string_view list) {
  const CompositionTable& table = Compositions();
  // A binding the page set is a view of the table itself.
  const bool in_table = list.data() == table.binding.data();
  if (!in_table && list == kVleBinding) return table.designed_names;
  if (list.size() > table.binding.size() || (!in_table && !table.binding.starts_with(list))) {
    return std::nullopt;
  }
  const auto end = std::find(table.binding_ends.begin(), table.binding_ends.end(), list.size());
  if (end == table.binding_ends.end()) return std::nullopt;
  const auto components = static_cast<size_t>(end - table.binding_ends.begin());
  return std::span<const std::string>(table.names).first(1 + components * kPhaseCount);
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

host::Ref<host::VariableCollection> InputsOf(host::HostApp& host) { return host.InputVariables(); }

host::Ref<host::Variable> Require(host::VariableCollection& inputs, const std::string& name) {
  auto variable = inputs.Item(name);
  if (!variable) {
    throw Error(ErrorCode::kNotFound, "the host has no input variable \"" + name + "\"");
  }
  return variable;
}

}  // namespace

frmAplPhysProp::frmAplPhysProp() : EmbeddedForm(kSpec) {}

// --- Protocol and stream binding ---

int16_t frmAplPhysProp::Stream() {
  CheckOpen();
  return stream_;
}

void frmAplPhysProp::SetStream(int16_t stream) {
  CheckOpen();
  if (stream < 1 || stream > pages::kMaxStreams) {
    throw Error(ErrorCode::kInvalidArgument, "frmAplPhysProp: stream " + std::to_string(stream) +
                                                 " is outside 1 to " +
                                                 std::to_string(pages::kMaxStreams));
  }
  PropertyControl1().SetElementInArray(stream);
  PropertiesPlot1().SetElementInArray(stream);
  grdbVLECompositions().SetElementInArray(stream);
  grdComponentProperties().SetElementInArray(int32_t{stream});
  stream_text_ = std::to_string(stream);
  stream_ = stream;
  form_key_.assign("frmAplPhysProp").append(stream_text_);
  tab_key_.assign("tabAplPhysProp");
}

void frmAplPhysProp::RequireStream(std::string_view member) const {
  if (stream_ == 0) {
    throw Error(ErrorCode::kInvalidState,
                "frmAplPhysProp." + std::string(member) + " before its Stream was set");
  }
}

void frmAplPhysProp::SetApp(const std::shared_ptr<host::HostApp>& my_app, int32_t h_parent) {
  CheckOpen();
  if (!my_app) {
    throw Error(ErrorCode::kInvalidArgument, "frmAplPhysProp.SetApp needs the host");
  }
  RequireStream("SetApp");
  static const std::string kIgnoreIsDirty = "IgnoreIsDirty";
  static const std::string kResetIsDirty = "ResetIsDirty";
  set_app(my_app);
  my_app->SendCommand(kIgnoreIsDirty);
  try {
    EmbeddedForm::SetApp(my_app, h_parent);
    my_app->SendCommand(kResetIsDirty);
  } catch (...) {
    GiveWindowBackQuietly();
    try {
      my_app->SendCommand(kResetIsDirty);
    } catch (...) {  // NOLINT(bugprone-empty-catch): the attach failure is the one reported
    }
    throw;
  }
}

void frmAplPhysProp::WireEvents() {
  controls::ControlTree& tree = Tree();
  static constexpr size_t kPropertyControl1 = LayoutPlace("PropertyControl1");
  static constexpr size_t kGrdbVleCompositions = LayoutPlace("grdbVLECompositions");
  static constexpr size_t kGrdComponentProperties = LayoutPlace("grdComponentProperties");
  static constexpr size_t kPropertiesPlot1 = LayoutPlace("PropertiesPlot1");
  static_assert(std::max({kPropertyControl1, kGrdbVleCompositions, kGrdComponentProperties,
                          kPropertiesPlot1}) < std::size(kControls));
  property_control1_ = &ControlAt<controls::PropertyControl>(tree, kPropertyControl1);
  grdb_vle_compositions_ = &ControlAt<controls::Grid>(tree, kGrdbVleCompositions);
  grd_component_properties_ = &ControlAt<controls::Grid>(tree, kGrdComponentProperties);
  properties_plot1_ = &ControlAt<controls::Plot>(tree, kPropertiesPlot1);

  tree.tab_control().OnClick = [this] { OnTabAplPhysPropClick(); };
  property_control1_->OnGenerateRequested = [this] { OnPropertyControl1GenerateRequested(); };
  property_control1_->OnSetChanged = [this](int32_t set) { OnPropertyControl1SetChanged(set); };
  property_control1_->OnStatusChanged = [this](bool status) {
    OnPropertyControl1StatusChanged(status);
  };
}

controls::PropertyControl& frmAplPhysProp::PropertyControl1() {
  EnsureLoaded();
  return *property_control1_;
}

controls::Grid& frmAplPhysProp::grdbVLECompositions() {
  EnsureLoaded();
  return *grdb_vle_compositions_;
}

controls::Grid& frmAplPhysProp::grdComponentProperties() {
  EnsureLoaded();
  return *grd_component_properties_;
}

controls::Plot& frmAplPhysProp::PropertiesPlot1() {
  EnsureLoaded();
  return *properties_plot1_;
}

std::optional<Variant> frmAplPhysProp::InvokeExtra(std::string_view member,
                                                   pages::DispatchArgs& args) {
  // Late-bound hosts name members in any letter case.
  const auto is = [member](std::string_view name) {
    return std::equal(member.begin(), member.end(), name.begin(), name.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) ==
             std::tolower(static_cast<unsigned char>(b));
    });
  };
  if (!is("LiqCheck") && !is("VapCheck")) return std::nullopt;
  if (!args.host) {
    throw Error(ErrorCode::kInvalidArgument, std::string(member) + " needs the host");
  }
  if (is("LiqCheck")) {
    LiqCheck(args.host);
  } else {
    VapCheck(args.host);
  }
  return Variant();
}

// --- Page set-up ---

void frmAplPhysProp::PreparePage() {
  const std::string application_name = App().ApplicationName();
  SetCurveLists(application_name);
  ApplyDatabankChoice(PageDatabankChoice(App(), stream_));
  SetPlotTitle(application_name);
}

// Only the Plix host models non-Newtonian flow; elsewhere neither the grid nor the plot offers
// those two curves.
void frmAplPhysProp::SetCurveLists(const std::string& application_name) {
  if (application_name == "Plix") {
    PropertiesPlot1().SetYVariables(controls::LastingText(kFullCurveList));
    return;
  }
  PropertyControl1().SetGridVariables(controls::LastingText(kNewtonianCurveList));
  PropertiesPlot1().SetYVariables(controls::LastingText(kNewtonianCurveList));
}

void frmAplPhysProp::ApplyDatabankChoice(int16_t choice) {
  switch (choice) {
    case 1: ShowDatabankCompositions("KelmDBSymbol"); return;
    case 2: ShowDatabankCompositions("TolvaDBSymbol"); return;
    case 3: ShowDatabankCompositions("CalorixDBSymbols"); return;
    case 5: {
      // Curves with a flow reference are entered against the cumulative heat load.
      controls::PropertyControl& grid = PropertyControl1();
      grid.SetGridVariables(ReplaceAll(grid.GridVariables(), "SpecificEnthalpy", "HtLdCumul"));
      ShowCurveCompositions();
      return;
    }
    case 4: ShowCurveCompositions(); return;
    default: return;
  }
}

// The compositions follow the databank's components; they are the databank's results, so the
// user does not enter them.
void frmAplPhysProp::ShowDatabankCompositions(const std::string& symbol_variable) {
  controls::Grid& grid = grdbVLECompositions();
  grid.SetHeading(CompositionHeadings(stream_, symbol_variable, App()));
  grid.SetBinding(CompositionBinding(stream_, symbol_variable, App()));
  grid.Refresh();
  CopySymbolsToDBSymb(symbol_variable);
  SetListActive(App(), grid.Binding(), false);
}

// Without a databank the user enters the compositions along the curves.
void frmAplPhysProp::ShowCurveCompositions() {
  controls::Grid& grid = grdbVLECompositions();
  grid.Refresh();
  CopySymbolsToDBSymb("");
  SetListActive(App(), grid.Binding(), true);
}

void frmAplPhysProp::SetPlotTitle(const std::string& application_name) {
  const bool sided =
      application_name == "Fenn" || application_name == "Rulo" || application_name == "Plix";
  if (sided) {
    PropertiesPlot1().SetTitle(stream_ == 1 ? "Hot side :" : "Cold side :");
  } else {
    std::string title = "Stream ";
    title.append(stream_text_).append(" :");
    PropertiesPlot1().SetTitle(std::move(title));
  }
}

// --- Private routines ---

int16_t frmAplPhysProp::PageDatabankChoice(host::HostApp& host, int16_t stream) {
  return CUIPropInterface::DatabankChoice(host, stream);
}

// One heading per binding column: an empty one over the temperature, then three per component
// row. A blank symbol keeps its three (empty) headings so that every later component stays
// over its own columns; a comma inside a symbol would split the list and shows as a blank.
std::string frmAplPhysProp::CompositionHeadings(int16_t stream, const std::string& name,
                                                host::HostApp& host) {
  auto symbols = detail::RequireInput(host, name);
  symbols->SetColumn(stream);
  const int32_t rows = std::min(symbols->FilledRows(stream), kMaxComponents);
  std::string headings;
  // Room for symbols of a usual length: the list then grows in place.
  headings.reserve(static_cast<size_t>(std::max(rows, 0)) * kPhaseCount * 16);
  for (int32_t i = 1; i <= rows; ++i) {
    std::string symbol = symbols->ElementText(i, stream);
    const bool blank = std::all_of(symbol.begin(), symbol.end(), [](char c) { return c == ' '; });
    if (!blank && symbol.find(',') != std::string::npos) {
      std::replace(symbol.begin(), symbol.end(), ',', ' ');
    }
    const size_t length = blank ? 0 : symbol.size();
    // The three headings' commas at once, then the symbol after each.
    const size_t at = headings.size();
    headings.append(kPhaseCount * (1 + length), ',');
    if (length == 0) continue;
    for (size_t n = 0; n < kPhaseCount; ++n) {
      std::memcpy(headings.data() + at + n * (1 + length) + 1, symbol.data(), length);
    }
  }
  return headings;
}

controls::LastingText frmAplPhysProp::CompositionBinding(int16_t stream, const std::string& name,
                                                         host::HostApp& host) {
  auto symbols = detail::RequireInput(host, name);
  symbols->SetColumn(stream);
  const int32_t rows = std::clamp(symbols->FilledRows(stream), 0, kMaxComponents);
  const CompositionTable& table = Compositions();
  // The table is built once per process and never changes: the grid keeps a view of it.
  return controls::LastingText::OfTable(
      std::string_view(table.binding).substr(0, table.binding_ends.at(static_cast<size_t>(rows))));
}

void frmAplPhysProp::CopySymbolsToDBSymb(const std::string& name) {
  auto inputs = InputsOf(App());
  if (name.empty()) {
    if (auto db_symb = inputs->Item("DBSymb")) db_symb->ClearColumn(stream_);
    return;
  }
  auto symbols = inputs->Item(name);
  auto db_symb = symbols ? inputs->Item("DBSymb") : nullptr;
  if (!symbols || !db_symb) return;
  db_symb->ClearColumn(stream_);
  const int32_t rows = symbols->FilledRows(stream_);
  for (int32_t i = 1; i <= rows; ++i) {
    db_symb->SetElementText(i, stream_, symbols->ElementText(i, stream_));
  }
}

// The first name of a composition binding is the temperature column, which is never entered
// here: it is switched off whatever the flag.
void frmAplPhysProp::SetListActive(host::HostApp& host, std::string_view list, bool flag) {
  auto inputs = InputsOf(host);
  const std::optional<std::span<const std::string>> known = TableNames(list);
  const std::vector<std::string> split = known ? std::vector<std::string>() : SplitAtCommas(list);
  const std::span<const std::string> names = known ? *known : std::span<const std::string>(split);
  for (const std::string& name : names.subspan(1)) {
    if (auto variable = inputs->Item(name)) variable->SetActive(flag);
  }
  if (auto first = inputs->Item(names.front())) first->SetActive(false);
}

void frmAplPhysProp::SelectCompositionColumn() {
  auto inputs = InputsOf(App());
  for (const std::string& name : CompositionNames()) Require(*inputs, name)->SetPage(stream_);
  grdbVLECompositions().SetElementInArray(stream_);
}

// --- Handlers ---

void frmAplPhysProp::OnTabAplPhysPropClick() {
  switch (Tree().tab_control().Tab()) {
    case 1:
      SelectCompositionColumn();
      grdbVLECompositions().Refresh();
      return;
    case 2:
      // The plot sits on tab 3; it is brought up to date when tab 2 is shown.
      PropertiesPlot1().Redraw();
      return;
    default: return;
  }
}

void frmAplPhysProp::OnPropertyControl1GenerateRequested() {
  controls::PropertyControl& grid = PropertyControl1();
  const std::string curve_setting = grid.CurveSetting();
  const std::string grid_variables = grid.GridVariables();
  std::string range_option;
  switch (FamilyOf(App().ApplicationName())) {
    case HostFamily::kRulo:
      range_option = stream_ == 1 ? "TempRangeOptHS" : "TempRangeOptCS";
      break;
    case HostFamily::kFenn:
      range_option = stream_ == 1 ? "TempRangeOptTS" : "TempRangeOptOT";
      break;
    case HostFamily::kOther: range_option = grid.RangeOptionVariable(); break;
  }
  const bool generated = App().UIServices()->GenerateCurves(app(), stream_, curve_setting,
                                                            range_option, grid_variables);
  SendTabStatus(App(), generated);
}

void frmAplPhysProp::OnPropertyControl1SetChanged(int32_t set) {
  const int16_t column = detail::Checked16(set, "the curve set");
  auto inputs = InputsOf(App());
  for (const std::string& name : CompositionNames()) Require(*inputs, name)->SetColumn(column);
  grdbVLECompositions().SetIndex(set);
  grdbVLECompositions().Refresh();
}

void frmAplPhysProp::OnPropertyControl1StatusChanged(bool status) { SendTabStatus(App(), status); }

// The navigator is asked for at each call; the page keeps no reference to it.
void frmAplPhysProp::SendTabStatus(host::HostApp& host, bool status) {
  host.FormNavigator()->SetTabStatus(form_key_, tab_key_, 0, status);
}

}  // namespace platefin::properties

namespace platefin::pages {

PagePtr MakeFrmAplPhysProp() { return std::make_shared<properties::frmAplPhysProp>(); }

}  // namespace platefin::pages
