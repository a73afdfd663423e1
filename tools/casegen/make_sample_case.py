#!/usr/bin/env python3
"""Writes examples/cases/sample.json, the workbench's bundled sample case.

The case is a three-stream natural-gas precooler: a hot feed gas cooled by a cold residue gas
and by propane boiling in a thermosiphon loop. Its input is what a process engineer would enter
for a rating run; its results come from the layer-by-layer model in exchanger_model.py, so the
temperature profiles, wall temperatures, layer details, heat loads and pressures agree with one
another. docs/case-file.md (section "The sample case") says what the model assumes.

Run it from anywhere: python3 tools/casegen/make_sample_case.py [output.json]
It checks the physics before it writes (profiles monotonic along the flow, every hot layer above
its cold neighbours, heat balance closing) and refuses to write a case that fails.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from exchanger_model import Exchanger, Gas, Refrigerant  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STREAMS = 3
PATTERN_LINE = "ABACABABACAB"
PATTERN = PATTERN_LINE * 2  # 24 layers, layer 1 at the bottom of the stack
CORE_LENGTH = 4.8
DISTRIBUTOR = 0.4
EVERY = 2  # model steps per calculation point: 25 points, 0.2 m apart
SAVED_EVERY = 3  # calculation points per saved point: 9 saved points
STREAM_OF = {"A": 1, "B": 2, "C": 3}
LETTER_OF = {1: "A", 2: "B", 3: "C"}
NAMES = {1: "Feed gas", 2: "Residue gas", 3: "Propane refrigerant"}
FIN_OF_LAYER = {"A": 1, "B": 2, "C": 3}  # main fins; fin 4 is the distributor fin
T_UNIT, P_UNIT, Q_UNIT = "°C", "bar", "kW"


def rated_exchanger(hot_flow=7.0):
    return Exchanger(
        PATTERN, CORE_LENGTH, DISTRIBUTOR,
        hot=Gas(flow=hot_flow, cp=2700.0, t_in=30.0, p_in=60.0, dp=0.28, ha_layer=2600.0),
        cold=Gas(flow=5.5, cp=2300.0, t_in=-38.0, p_in=25.0, dp=0.22, ha_layer=3200.0),
        refrigerant=Refrigerant(flow=2.5, p_drum=1.05, liquid_head=0.28, ha_liquid=1200.0,
                                ha_boiling=2200.0))


# ---------------------------------------------------------------------------------------------
# Checks of the physics


def check(ex):
    problems = []
    for s in "ABC":
        for layer in ex.layers_of(s):
            seq = [ex.t[layer][k] for k in ex.order(layer)]
            for a, b in zip(seq, seq[1:]):
                if (s == "A" and b > a + 1e-9) or (s != "A" and b < a - 1e-9):
                    problems.append(f"layer {layer + 1} ({s}) is not monotonic along its flow")
                    break
    for layer in ex.layers_of("A"):
        for other in (layer - 1, layer + 1):
            if 0 <= other < len(ex.pattern):
                for k in range(ex.steps + 1):
                    if ex.t[layer][k] <= ex.t[other][k]:
                        problems.append(f"hot layer {layer + 1} not above layer {other + 1}")
                        break
    hot = -ex.stream_duty("A")
    cold = ex.stream_duty("B") + ex.stream_duty("C")
    if abs(hot - cold) > 0.02 * hot:
        problems.append(f"heat balance off: hot {hot:.0f} W, cold {cold:.0f} W")
    if problems:
        raise SystemExit("sample case not written:\n  " + "\n  ".join(problems))


# ---------------------------------------------------------------------------------------------
# Building blocks of the case file


def r(x, digits=2):
    if x is None:
        return None
    v = round(x, digits)
    return 0.0 if v == 0 else v


# ---------------------------------------------------------------------------------------------
# Types and limits of the input: every input variable and scalar says what it takes (real,
# integer, text or list), so the stand-in refuses what a host's data server would refuse
# ("Core length must be a number", "must be at least 0 m").

# The lowest value of a real quantity in that unit; units not here (kJ/kg, kW, K) have none,
# since enthalpies, heat flows and temperature differences take either sign.
UNIT_MIN = {"m": 0, "mm": 0, "kg/s": 0, "1/m": 0, "bar": 0, "°C": -273.15, "kW/K": 0,
            "W/(m K)": 0, "W/(m2 K)": 0, "m2 K/W": 0, "kg/m3": 0, "kJ/(kg K)": 0, "mPa s": 0,
            "mN/m": 0, "cm3/mol": 0, "debye": 0, "%": 0}
UNIT_MAX = {"%": 100}

# Items the rules below would get wrong: name -> (type, min, max).
TYPE_OF = {
    "Exch_NumStreams": ("integer", 1, 20),
    "Exch_NumParallel": ("integer", 1, None),
    "Exch_NumPerUnit": ("integer", 1, None),
    "Exch_NumXpasses": ("integer", 1, None),
    "Exch_NumLayerGroups": ("integer", 1, None),
    "Conv_MaxIterations": ("integer", 1, None),
    "Conv_NumXsteps": ("integer", 1, None),
    "Design_NumSteps": ("integer", 1, None),
    "PFkettle_NumNozzles": ("integer", 0, None),
    "Calc_HeatLeak": ("real", None, None),
    "Calc_HeatLeakUniformity": ("real", 0, None),
    "Conv_Relaxation": ("real", 0, 1),
    "Fin_ReynoldsNo": ("real", 0, None),
    "StrSpec_FlowExcessLayer1": ("real", -100, 100),
    "StrSpec_FlowExcessLayerN": ("real", -100, 100),
    "CompAcentricFactor": ("real", None, None),
    "CompCriticalTemperature": ("real", 0, None),
    "CompNormalBoilingPoint": ("real", 0, None),
    "CompMolecularWeight": ("real", 0, None),
    "StrCalc_PresetDeltaT": ("real", None, None),
    "PropertyMethod": ("integer", 0, None),
    "OverwriteProperties": ("integer", 0, None),
    "CalorixDBHypID": ("integer", 0, None),
    "CalorixDBHypMW": ("real", 0, None),
    "TolvaPropertySelection": ("integer", 0, None),
    "NonNewtonianFlowKValue": ("real", 0, None),
    "NonNewtonianFlownValue": ("real", 0, None),
    "StrCalc_XpassVelHeads": ("real", 0, None),
    # Heights above end B: a nozzle or level may lie below it.
    "TSspec_LiquidHeight": ("real", None, None),
    "TSspec_InletHeight": ("real", None, None),
    "TSspec_ReturnHeight": ("real", None, None),
    "Liquid2MolecularWeight": ("real", 0, None),
}
# Unitless reals that take either sign.
SIGNED = ("EqInter", "EqNRTL", "SpecificEnthalpy")
# Unitless reals that are shares of a whole.
FRACTION_WORDS = ("fraction", "Porosity", "double banked")


def flat(values):
    for v in values if isinstance(values, list) else [values]:
        if isinstance(v, list):
            yield from flat(v)
        else:
            yield v


def value_type(name, values, caption, unit, lst):
    """(type, min, max) of an input item, from its list, values, unit and caption."""
    if name in TYPE_OF:
        return TYPE_OF[name]
    if lst:
        return "list", None, None
    given = [v for v in flat(values) if v is not None]
    if any(isinstance(v, str) for v in given) or any(
            w in name for w in ("String", "FileName", "Filename", "Symbol", "Name", "Heading",
                                "Remarks", "RecapVariables", "StrBuff", "LayerPattern",
                                "CodeNo")):
        return "text", None, None
    if unit:
        return "real", UNIT_MIN.get(unit), UNIT_MAX.get(unit)
    if any(w.lower() in caption.lower() for w in FRACTION_WORDS):
        return "real", 0, 1
    if any(name.startswith(p) or name.endswith(p) for p in SIGNED):
        return "real", None, None
    if any(isinstance(v, float) for v in given):
        return "real", 0, None
    if given or any(w in caption for w in ("number", "Number", "Stream", "stream", "fin", "type",
                                           "Fin", "Nozzles", "Header")):
        return "integer", 0, None
    raise SystemExit(f"sample case not written: no type for input {name} ({caption})")


def typed(item, name, values, caption, unit, lst):
    kind, lo, hi = value_type(name, values, caption, unit, lst)
    item["type"] = kind
    if lo is not None:
        item["min"] = lo
    if hi is not None:
        item["max"] = hi
    return item


class Case:
    def __init__(self):
        self.data = {
            "description": "Sample case of the workbench: a three-stream natural-gas precooler "
                           "(feed gas cooled by residue gas and by propane boiling in a "
                           "thermosiphon). Written by tools/casegen/make_sample_case.py; "
                           "edit the generator, not this file.",
            "application": "PlateFin",
            "streams": STREAMS,
            "current_case": 1,
        }
        for key in ("scalars", "result_scalars", "input_variables", "result_variables",
                    "global_variables"):
            self.data[key] = {}

    def _item(self, value, caption, unit, lst, status):
        item = {"value": value} if value is not None else {}
        if status is not None:
            item["status"] = status
        if caption:
            item["caption"] = caption
        if unit:
            item["unit"] = unit
        if lst:
            item["list"] = [[v, t] for v, t in lst]
        return item

    def scalar(self, name, value, caption, unit=None, lst=None, status=None):
        self.data["scalars"][name] = typed(self._item(value, caption, unit, lst, status), name,
                                           value, caption, unit, lst)

    def result_scalar(self, name, value, caption, unit=None, lst=None):
        self.data["result_scalars"][name] = self._item(value, caption, unit, lst, None)

    def _variable(self, collection, name, values, caption, unit, shape, lst, status, extra):
        item = {}
        if shape is not None:
            item["shape"] = shape
        item["values"] = values
        if status is not None:
            item["status"] = status
        if caption:
            item["caption"] = caption
        if unit:
            item["unit"] = unit
        if lst:
            item["list"] = [[v, t] for v, t in lst]
        item.update(extra or {})
        self.data[collection][name] = item

    def input(self, name, values, caption, unit=None, shape=None, lst=None, status=None,
              **extra):
        self._variable("input_variables", name, values, caption, unit, shape, lst, status, extra)
        typed(self.data["input_variables"][name], name, values, caption, unit, lst)

    def result(self, name, values, caption, unit=None, shape=None, lst=None, **extra):
        self._variable("result_variables", name, values, caption, unit, shape, lst, None, extra)

    def global_(self, name, values, caption, unit=None, shape=None):
        self._variable("global_variables", name, values, caption, unit, shape, None, None, None)


def columns(table):
    """A table given as rows of columns becomes the format's array of columns."""
    return [list(col) for col in zip(*table)]


YES_NO = [(0, "No"), (1, "Yes")]


# ---------------------------------------------------------------------------------------------
# Input of the case


def fill_input(case):
    # Application options and description.
    case.input("Heading", ["Feed gas precooler E-101", "Gas plant, train 1",
                           "Rating of the vendor's core", "Brazed aluminium plate-fin", "Rev. 2"],
               "Heading")
    case.input("Remarks", ["Thermosiphon propane evaporator, drum at 1.05 bar",
                           "Residue gas returned from the cold box at -38 °C",
                           "Fouling allowances as agreed with process"], "Remarks")
    case.scalar("Calc_Mode", 3, "Calculation mode",
                lst=[(1, "Design"), (2, "Checking"), (3, "Simulation"), (4, "Stream by stream")])
    case.scalar("Exch_Type", 1, "Exchanger type",
                lst=[(1, "Plate-fin exchanger"), (2, "Plate-fin kettle"), (3, "Core in kettle")])
    case.scalar("Exch_NumStreams", STREAMS, "Number of streams")
    case.scalar("Exch_NumFinTypes", 4, "Number of fin types")
    case.scalar("Exch_NumLayerTypes", 3, "Number of layer types")
    case.scalar("Exch_NumThSiphStreams", 1, "Number of thermosiphon streams")
    case.scalar("Exch_NumDistributorTypes", 3, "Number of distributor types")
    case.scalar("Exch_NumPipeworkTypes", 2, "Number of pipework types")

    # General geometry.
    case.scalar("Exch_NumParallel", 1, "Exchangers in parallel")
    case.scalar("Exch_NumPerUnit", 1, "Exchangers per unit")
    case.scalar("Exch_Orientation", 1, "Orientation",
                lst=[(1, "Vertical, end A at top"), (2, "Vertical, end A at bottom"),
                     (3, "Horizontal")])
    case.scalar("Exch_Metal", 1, "Metal",
                lst=[(1, "Aluminium 3003"), (2, "Stainless steel 304"), (3, "Titanium")])
    case.scalar("Exch_CoreLength", CORE_LENGTH, "Core length", "m")
    case.scalar("Exch_CoreWidth", 1.0, "Core width", "m")
    case.scalar("Exch_StackHeight", stack_height(), "Stack height", "m")
    case.scalar("Exch_SideBarWidth", 15.0, "Side bar width", "mm")
    case.scalar("Exch_EffectiveWidth", 0.97, "Effective width", "m")
    case.scalar("Exch_PartingSheetThickness", 1.2, "Parting sheet thickness", "mm")
    case.scalar("Exch_CapSheetThickness", 6.0, "Cap sheet thickness", "mm")
    case.scalar("Exch_NumXpasses", 1, "Number of cross passes")
    case.scalar("Exch_NumLayerGroups", 1, "Number of layer groups")
    case.scalar("Exch_MirrorPattern", 0, "Mirror the layer pattern", lst=YES_NO)
    case.input("Exch_LayerPattern", [PATTERN_LINE, PATTERN_LINE], "Layer pattern")
    for name, caption, unit in (("PFkettle_IntDiameter", "Kettle internal diameter", "m"),
                                ("PFkettle_ExchHeight", "Exchanger height in kettle", "m"),
                                ("PFkettle_LiquidHeight", "Kettle liquid height", "m"),
                                ("PFkettle_NumNozzles", "Kettle vapour nozzles", None),
                                ("PFkettle_MaxEntrainment", "Maximum entrainment", "%")):
        case.scalar(name, None, caption + " (kettles only)", unit)

    # Layer types.
    counts = [PATTERN.count(s) for s in "ABC"]
    case.input("Layer_NumLayers", counts, "Number of layers")
    case.input("Layer_FracDoubleBanked", [0.0, 0.0, 0.0], "Fraction double banked")
    case.input("Layer_NumStreams", [1, 1, 1], "Streams in layer")
    case.input("Layer_LayerGroupNo", [1, 1, 1], "Layer group")
    elements = []
    for s in "ABC":
        main = CORE_LENGTH - 2 * DISTRIBUTOR
        elements.append([("Distributor", 4, DISTRIBUTOR, 0.0),
                         ("Heat transfer fin", FIN_OF_LAYER[s], main, DISTRIBUTOR),
                         ("Distributor", 4, DISTRIBUTOR, CORE_LENGTH - DISTRIBUTOR)])
    element_types = [(1, "Heat transfer fin"), (2, "Distributor"), (3, "Blank"), (4, "Redistributor")]
    code = {t: v for v, t in element_types}
    case.input("Layer_ElementType", [[code[e[0]] for e in lt] for lt in elements],
               "Element type", shape=[3, 3], lst=element_types)
    case.input("Layer_ElementNo", [[e[1] for e in lt] for lt in elements], "Fin number",
               shape=[3, 3])
    case.input("Layer_ElementLength", [[r(e[2], 3) for e in lt] for lt in elements],
               "Element length", "m", shape=[3, 3])
    case.input("Layer_ElementDistance", [[r(e[3], 3) for e in lt] for lt in elements],
               "Distance from end A", "m", shape=[3, 3])

    fill_fins(case)
    fill_process_data(case)
    fill_distributors(case)
    fill_thermosiphon_and_pipework(case)
    fill_options(case)


def stack_height():
    fins = {"A": 6.35, "B": 6.35, "C": 9.5}
    mm = sum(fins[s] for s in PATTERN) + (len(PATTERN) - 1) * 1.2 + 2 * 6.0
    return round(mm / 1000, 4)


FINS = [
    # code, used, type, height mm, thickness mm, fins per m, porosity, serration mm
    ("HS-1808", 1, 3, 6.35, 0.20, 708.7, 0.0, 3.175),
    ("HS-1806", 1, 3, 6.35, 0.15, 551.2, 0.0, 3.175),
    ("PF-2510", 1, 2, 9.50, 0.20, 590.6, 0.05, 0.0),
    ("PL-1512", 1, 1, 6.35, 0.30, 472.4, 0.0, 0.0),
]
FIN_TYPES = [(1, "Plain"), (2, "Perforated"), (3, "Serrated"), (4, "Wavy")]


def fin_geometry(fin):
    """Channel geometry per unit width of a rectangular fin (m, m2/m)."""
    _, _, _, height, thickness, per_m, porosity, _ = fin
    h, t = height / 1000, thickness / 1000
    pitch = 1.0 / per_m
    s = pitch - t  # free channel width
    b = h - t  # free channel height
    flow_area = s * b * per_m
    primary = 2 * s * per_m
    secondary = 2 * b * per_m * (1 - porosity)
    d_h = 4 * flow_area / (primary + secondary)
    return {"aspect": s / b, "blockage": t / pitch, "d_h": d_h, "flow_area": flow_area,
            "primary": primary, "secondary": secondary}


def fin_performance(fin, re):
    """Friction factor and Colburn j: Manglik-Bergles for serrated fins, developed laminar
    or turbulent duct flow (Shah-London, Dittus-Boelter form) otherwise."""
    _, _, kind, height, thickness, per_m, porosity, serration = fin
    g = fin_geometry(fin)
    if kind == 3:
        alpha = g["aspect"]
        delta = thickness / serration
        gamma = (thickness / 1000) / (1.0 / per_m - thickness / 1000)
        f = 9.6243 * re ** -0.7422 * alpha ** -0.1856 * delta ** 0.3053 * gamma ** -0.2659 * (
            1 + 7.669e-8 * re ** 4.429 * alpha ** 0.920 * delta ** 3.767 * gamma ** 0.236) ** 0.1
        j = 0.6522 * re ** -0.5403 * alpha ** -0.1541 * delta ** 0.1499 * gamma ** -0.0678 * (
            1 + 5.269e-5 * re ** 1.340 * alpha ** 0.504 * delta ** 0.456 * gamma ** -1.055) ** 0.1
        return f, j
    boost = 1.25 if kind == 2 else 1.0  # perforations break up the boundary layers
    if re < 2000:
        return 20.0 / re * boost, 3.0 / re * boost
    return 0.079 * re ** -0.25 * boost, 0.023 * re ** -0.2 * boost


FIN_RE = [300, 500, 800, 1200, 2000, 3000, 5000, 8000]


def fill_fins(case):
    case.input("Fin_CodeNo", [f[0] for f in FINS], "Fin code")
    case.input("Fin_Used", [f[1] for f in FINS], "Fin used", lst=YES_NO)
    case.input("Fin_Type", [f[2] for f in FINS], "Fin type", lst=FIN_TYPES)
    case.input("Fin_Height", [f[3] for f in FINS], "Fin height", "mm")
    case.input("Fin_Thickness", [f[4] for f in FINS], "Fin thickness", "mm")
    case.input("Fin_Frequency", [f[5] for f in FINS], "Fin frequency", "1/m")
    case.input("Fin_Porosity", [f[6] for f in FINS], "Porosity")
    case.input("Fin_SerrationLength", [f[7] for f in FINS], "Serration length", "mm")
    case.input("Fin_PrCorrection", [1, 1, 1, 0], "Prandtl number correction to Cj", lst=YES_NO)
    case.input("Fin_HardwayReFCJ", [0, 0, 0, 1], "Re-f-Cj for hardway", lst=YES_NO)
    perf = [[fin_performance(fin, re) for re in FIN_RE] for fin in FINS]
    rows = len(FIN_RE)
    case.input("Fin_ReynoldsNo", [FIN_RE for _ in FINS], "Reynolds number", shape=[rows, 4])
    case.input("Fin_FrictionFactor", [[r(p[0], 5) for p in fp] for fp in perf],
               "Friction factor", shape=[rows, 4])
    case.input("Fin_ColburnJ", [[r(p[1], 5) for p in fp] for fp in perf], "Colburn j",
               shape=[rows, 4])


def fill_process_data(case):
    # Filled in by fill_stream_results once the model has run (inlet values are input,
    # outlet values computed and marked as such).
    pass


def fill_distributors(case):
    # One inlet and one outlet distributor per stream: hot enters at end A, the others at B.
    case.input("DistIn_StreamNo", [1, 2, 3], "Stream")
    dist_types = [(1, "End"), (2, "Corner"), (3, "Side"), (4, "Full face")]
    locations = [(1, "End A"), (2, "End B")]
    case.input("DistIn_Type", [2, 2, 4], "Distributor type", lst=dist_types)
    case.input("DistIn_HeaderLocation", [1, 2, 2], "Header location", lst=locations)
    case.input("DistIn_LengthA", [0.4, 0.4, 0.4], "Length A", "m")
    case.input("DistIn_LengthB", [0.35, 0.35, 0.0], "Length B", "m")
    case.input("DistIn_FinNoPad1", [4, 4, 4], "Fin number, pad 1")
    case.input("DistIn_FinNoPad2", [4, 4, None], "Fin number, pad 2")
    case.input("DistIn_NozzleIntDiameter", [0.203, 0.254, 0.203], "Nozzle internal diameter",
               "m")
    case.input("DistIn_NumNozzlesPerUnit", [1, 1, 1], "Nozzles per unit")
    case.input("DistOut_Type", [2, 2, 4], "Distributor type", lst=dist_types)
    case.input("DistOut_HeaderLocation", [2, 1, 1], "Header location", lst=locations)
    case.input("DistOut_LengthA", [0.4, 0.4, 0.4], "Length A", "m")
    case.input("DistOut_LengthB", [0.35, 0.35, 0.0], "Length B", "m")
    case.input("DistOut_FinNoPad1", [4, 4, 4], "Fin number, pad 1")
    case.input("DistOut_FinNoPad2", [4, 4, None], "Fin number, pad 2")
    case.input("DistOut_NozzleIntDiameter", [0.203, 0.305, 0.254], "Nozzle internal diameter",
               "m")
    case.input("DistOut_NumNozzlesPerUnit", [1, 1, 2], "Nozzles per unit")
    for name, caption, unit in (
            ("Redist_StreamNo", "Stream", None), ("Redist_Type", "Redistributor type", None),
            ("Redist_LengthA", "Length A", "m"), ("Redist_LengthB", "Length B", "m"),
            ("Redist_FinNoPad1", "Fin number, pad 1", None),
            ("Redist_FinNoPad2", "Fin number, pad 2", None),
            ("Redist_FinNoPad3", "Fin number, pad 3", None),
            ("DistInt_Type", "Intermediate distributor type", None),
            ("DistInt_LengthA", "Length A", "m"), ("DistInt_LengthB", "Length B", "m"),
            ("DistInt_FinNoPad1", "Fin number, pad 1", None),
            ("DistInt_FinNoPad2", "Fin number, pad 2", None),
            ("ReDist_HeaderType", "Header type", None),
            ("Redist_HeaderLocation", "Header location", None),
            ("ReDist_HeaderNo", "Header number", None),
            ("ReDist_DrawOffNum", "Draw-off number", None),
            ("Redist_NozzleIntDiameter", "Nozzle internal diameter", "m"),
            ("Redist_NumNozzlesPerUnit", "Nozzles per unit", None)):
        case.input(name, [], caption + " (none in this case)", unit, shape=0)


def fill_thermosiphon_and_pipework(case):
    case.input("TSspec_Stream", [3], "Thermosiphon stream")
    case.input("TSspec_Type", [1], "Thermosiphon type",
               lst=[(1, "External drum"), (2, "Column sump"), (3, "Kettle")])
    case.input("TSspec_Calc", [1], "Calculation",
               lst=[(1, "Calculate circulation"), (2, "Fixed circulation")])
    case.input("TSspec_LiquidHeight", [5.6], "Liquid level above end B", "m")
    case.input("TSspec_InletHeight", [0.0], "Inlet height above end B", "m")
    case.input("TSspec_ReturnHeight", [5.2], "Return height above end B", "m")
    # The input page binds the name with a blank, the result page without; both exist here.
    case.input("TSspec_Column pressure", [1.05], "Drum pressure", P_UNIT)
    case.input("TSspec_ColumnPressure", [1.05], "Drum pressure", P_UNIT)
    case.input("TSspec_HeadLossIn", [0.8], "Velocity heads lost, inlet line")
    case.input("TSspec_HeadLossOut", [1.5], "Velocity heads lost, return line")

    case.input("Pipework_ForNumber", [3, 3], "For stream or thermosiphon number")
    case.input("Pipework_ForType", [2, 2], "Pipework for",
               lst=[(1, "Stream"), (2, "Thermosiphon")])
    pipe_types = [(1, "Pipe"), (2, "Bend"), (3, "Valve"), (4, "Expansion"), (5, "Contraction")]
    downcomer = [(1, 0.203, 5.0, 0.3), (2, 0.203, 0.6, 0.4), (1, 0.203, 2.5, 0.3),
                 (3, 0.203, 0.5, 0.2)]
    riser = [(1, 0.254, 1.0, 0.3), (2, 0.254, 0.8, 0.4), (1, 0.254, 6.2, 0.3)]
    for side, line in (("PipeIn", downcomer), ("PipeOut", riser)):
        n = len(line)

        def cols(j, line=line, n=n):
            return [[el[j] for el in line], [None] * n]  # pipework type 2 has no elements

        case.input(side + "_Type", cols(0), "Element type", shape=[n, 2], lst=pipe_types)
        case.input(side + "_ID", cols(1), "Internal diameter", "m", shape=[n, 2])
        case.input(side + "_Length", cols(2), "Length", "m", shape=[n, 2])
        case.input(side + "_VelHeadLoss", cols(3), "Velocity heads lost", shape=[n, 2])
        case.input(side + "_NumParallel", [[1] * n, [None] * n], "Elements in parallel",
                   shape=[n, 2])
        case.input(side + "_NumSeries", [[1] * n, [None] * n], "Elements in series",
                   shape=[n, 2])


def fill_options(case):
    # Calculation options.
    case.scalar("Calc_LongCond", 1, "Longitudinal conduction",
                lst=[(0, "Ignore"), (1, "Include")])
    case.scalar("Calc_Distributors", 1, "Distributors",
                lst=[(0, "Not modelled"), (1, "Heat transfer and pressure drop"),
                     (2, "Pressure drop only")])
    case.scalar("Calc_OutputMetalTemperatures", 1, "Output metal temperatures", lst=YES_NO)
    case.scalar("Calc_NumLoadSplitPoints", 2, "Number of load split points")
    case.input("Calc_SplitDistanceFromA", [1.6, 3.2], "Split distance from end A", "m")
    case.scalar("Conv_MaxIterations", 50, "Maximum iterations")
    case.scalar("Conv_ToleranceQ", 0.001, "Heat load tolerance")
    case.scalar("Conv_ToleranceP", 0.001, "Pressure tolerance")
    case.scalar("Conv_Relaxation", 0.5, "Relaxation factor")
    case.scalar("Conv_GridResolution", 2, "Grid resolution",
                lst=[(1, "Coarse"), (2, "Normal"), (3, "Fine")])
    case.scalar("Conv_Criterion", 1, "Convergence criterion",
                lst=[(1, "Heat load and pressure"), (2, "Heat load only")])
    case.scalar("Conv_StepSize", 0.1, "Step size", "m")
    case.scalar("Conv_StepThSiph", 0.05, "Thermosiphon flow step")
    case.scalar("Conv_MaxPrelimIterations", 10, "Maximum preliminary iterations")
    case.scalar("Conv_NumXsteps", 48, "Number of steps along the core")
    case.scalar("Conv_UpdateCoeffs", 1, "Update coefficients", lst=[(0, "Once"), (1, "Every iteration")])
    case.scalar("Calc_FlowDistribution", 0, "Flow distribution",
                lst=[(0, "Uniform"), (1, "From distributor pressure drop")])
    case.input("StrSpec_FlowExcessLayer1", [0.0, 0.0, 0.0], "Flow excess in first layer", "%")
    case.input("StrSpec_FlowExcessLayerN", [0.0, 0.0, 0.0], "Flow excess in last layer", "%")

    # Design options (kept for a later design run).
    case.scalar("Design_UseGeometry", 1, "Use of input geometry",
                lst=[(0, "Ignore"), (1, "As starting point"), (2, "Fixed")])
    case.scalar("Design_FlowScaling", 1.0, "Flow scaling factor")
    case.scalar("Design_AreaScaling", 1.1, "Area scaling factor")
    case.scalar("Design_GravityDp", 1, "Gravity pressure change", lst=[(0, "Ignore"), (1, "Include")])
    case.scalar("Design_BankingPriority", 1, "Banking priority",
                lst=[(1, "Hot streams"), (2, "Cold streams")])
    case.scalar("Design_XsectionRatio", 1.0, "Cross-section ratio")
    case.scalar("Design_TraceOutput", 0, "Trace output", lst=YES_NO)
    case.scalar("Design_ResistanceBasis", 1, "Resistance basis",
                lst=[(1, "Stream"), (2, "Layer")])
    case.scalar("Design_LongCondMethod", 1, "Longitudinal conduction method",
                lst=[(1, "Simplified"), (2, "Full")])
    case.scalar("Design_NumSteps", 20, "Number of design steps")
    case.scalar("Design_MaxLength", 7.0, "Maximum length", "m")
    case.scalar("Design_MaxWidth", 1.3, "Maximum width", "m")
    case.scalar("Design_MaxDepth", 1.5, "Maximum stack height", "m")
    per_stream = (
        ("StrDesign_NumLayers", [12, 8, 4], "Number of layers", None),
        ("StrDesign_Redistribution", [0, 0, 0], "Redistribution", None),
        ("StrDesign_SameLayerAs", [None, None, None], "Same layer as stream", None),
        ("StrDesign_PercentMaxDpInNozzle", [20, 20, 30], "Share of allowed loss in nozzles", "%"),
        ("StrDesign_MainFin", [1, 2, 3], "Main fin", None))
    for name, values, caption, unit in per_stream:
        case.input(name, values, caption, unit)
    for n in range(2, 7):
        case.input(f"StrDesign_MainFin{n}", [None] * 3, f"Main fin {n}")
        case.input(f"StrDesign_TchangeFin{n}", [None] * 3, f"Temperature for fin {n}", T_UNIT)

    # Thermal analysis.
    case.scalar("Calc_HeatLeak", 0.0, "Heat leak", Q_UNIT)
    case.scalar("Calc_HeatLeakUniformity", 1, "Heat leak uniformity")
    case.scalar("Exch_ThConB", 165.0, "Thermal conductivity, fins", "W/(m K)")
    case.scalar("Exch_ThConA", 160.0, "Thermal conductivity, parting sheets", "W/(m K)")
    case.scalar("Calc_AreaFactor", 1.0, "Area factor")
    case.scalar("Calc_FinCorrelations", 1, "Fin correlations",
                lst=[(1, "Fin bank data"), (2, "Generalised correlations")])
    for name, values, caption, unit in (
            ("StrCalc_LiquidHeatTrCoeff", [None, None, None], "Liquid heat transfer coefficient",
             "W/(m2 K)"),
            ("StrCalc_TwoPhaseHeatTrCoeff", [None, None, None], "Two-phase heat transfer coefficient",
             "W/(m2 K)"),
            ("StrCalc_VaporHeatTrCoeff", [None, None, None], "Vapour heat transfer coefficient",
             "W/(m2 K)"),
            ("StrCalc_LiquidHTCMultiplier", [1.0, 1.0, 1.0], "Liquid coefficient multiplier", None),
            ("StrCalc_TwoPhaseHTCMultiplier", [1.0, 1.0, 1.0], "Two-phase coefficient multiplier",
             None),
            ("StrCalc_VaporHTCMultiplier", [1.0, 1.0, 1.0], "Vapour coefficient multiplier", None),
            ("StrCalc_PressureDropMultiplier", [1.0, 1.0, 1.0], "Pressure drop multiplier", None),
            ("StrCalc_NumVelHeadsInletNozzle", [1.0, 1.0, 1.0], "Velocity heads, inlet nozzle",
             None),
            ("StrCalc_NumVelHeadsOutletNozzle", [0.5, 0.5, 0.5], "Velocity heads, outlet nozzle",
             None),
            ("StrCalc_XpassVelHeads", [None, None, None], "Velocity heads per cross pass", None),
            ("StrCalc_PrecalcArrays", [0, 0, 0], "Precalculated arrays", None),
            ("StrCalc_PresetDeltaT", [None, None, None], "Preset temperature difference", "K"),
            ("StrCalc_HTCoption", [1, 1, 2], "Coefficient option",
             None)):
        case.input(name, values, caption, unit)


# ---------------------------------------------------------------------------------------------
# Physical properties (simple correlations, enough for consistent property tables)

R_GAS = 8.314
MW = {1: 17.68, 2: 16.96, 3: 44.3}


def z_factor(t, p):
    return 1 - 0.0021 * p * (300.0 / (t + 273.15)) ** 2.2


def gas_density(stream, t, p):
    return p * 1e5 * MW[stream] / 1000 / (z_factor(t, p) * R_GAS * (t + 273.15))


def gas_viscosity(t, p):
    return 1.1e-5 * ((t + 273.15) / 300.0) ** 0.7 * (1 + 0.004 * p)


def gas_conductivity(t, p):
    return 0.033 * ((t + 273.15) / 300.0) ** 1.1 * (1 + 0.003 * p)


REF_LIQUID = {"density": 600.0, "cp": 2.25, "viscosity": 2.1e-4, "conductivity": 0.128,
              "tension": 0.0152, "mw": 44.4}
REF_VAPOUR = {"cp": 1.45, "viscosity": 6.4e-6, "conductivity": 0.0113, "mw": 43.6}


# ---------------------------------------------------------------------------------------------
# Results of the model


class Results:
    """The model's profiles at the calculation points, in the units the case shows."""

    def __init__(self, ex):
        self.ex = ex
        self.ks = list(range(0, ex.steps + 1, EVERY))
        self.points = len(self.ks)
        self.saved = list(range(0, self.points, SAVED_EVERY))
        self.n_layers = len(ex.pattern)
        self.n_walls = self.n_layers - 1

    def x(self, p):
        return self.ex.x(self.ks[p])

    def t_layer(self, layer, p):
        return self.ex.t[layer][self.ks[p]]

    def t_wall(self, wall, p):
        return self.ex.tw[wall][self.ks[p]]

    def t_stream(self, stream, p, table=None):
        return self.ex.stream_mean(LETTER_OF[stream], self.ks[p], table)

    def flow(self, stream):
        return {1: self.ex.hot.flow, 2: self.ex.cold.flow, 3: self.ex.ref.flow}[stream]

    def duty(self, stream):  # kW taken up (negative for the hot stream)
        return self.ex.stream_duty(LETTER_OF[stream]) / 1000

    def inlet_p(self, stream):
        return 0 if stream == 1 else self.points - 1

    def outlet_p(self, stream):
        return self.points - 1 if stream == 1 else 0

    def heat_from_a(self, p):
        """Heat the hot stream has given up between end A and point p (kW)."""
        return -self.ex.stream_duty_between("A", 0, self.ks[p]) / 1000

    def stream_load_since_inlet(self, stream, p):
        s = LETTER_OF[stream]
        k_in = self.ks[self.inlet_p(stream)]
        return abs(self.ex.stream_duty_between(s, k_in, self.ks[p])) / 1000

    def walls_next_to(self, stream):
        s = LETTER_OF[stream]
        return sorted({w for l in self.ex.layers_of(s) for w in self.ex.walls_of(l)})

    def pressure(self, stream, p):
        return self.t_stream(stream, p, self.ex.pressure)

    def quality(self, stream, p):
        return self.t_stream(stream, p, self.ex.quality) if stream == 3 else 1.0


def add_process_data(case, res, res_b):
    ex = res.ex
    inlet_t = [res.t_stream(s, res.inlet_p(s)) for s in (1, 2, 3)]
    outlet_t = [res.t_stream(s, res.outlet_p(s)) for s in (1, 2, 3)]
    inlet_p = [ex.hot.p_in, ex.cold.p_in, ex.ref.p_in]
    outlet_p = [res.pressure(s, res.outlet_p(s)) for s in (1, 2, 3)]
    out_q = [1.0, 1.0, res.quality(3, res.outlet_p(3))]
    h_in = [ex.hot.cp / 1000 * (inlet_t[0] - 0), ex.cold.cp / 1000 * inlet_t[1],
            -310.0]  # kJ/kg, gases from 0 degC, propane liquid on its own basis
    loads = [abs(res.duty(s)) for s in (1, 2, 3)]
    h_out = [h_in[0] - loads[0] / res.flow(1), h_in[1] + loads[1] / res.flow(2),
             h_in[2] + loads[2] / res.flow(3)]
    computed = [1, 0, 0]  # outlet values are results of the run: not user input
    case.input("Strm_FlowRate", [res.flow(s) for s in (1, 2, 3)], "Flow rate", "kg/s")
    case.input("Strm_InletTemperature", [r(t) for t in inlet_t], "Inlet temperature", T_UNIT)
    case.input("Strm_OutletTemperature", [r(t) for t in outlet_t], "Outlet temperature", T_UNIT,
               status=0)
    case.input("Strm_InletMassQuality", [1.0, 1.0, 0.0], "Inlet vapour mass fraction")
    case.input("Strm_OutletMassQuality", [r(q, 3) for q in out_q], "Outlet vapour mass fraction",
               status=0)
    case.input("Strm_InletPressure", [r(p, 3) for p in inlet_p], "Inlet pressure", P_UNIT)
    case.input("Strm_OutletPressure", [r(p, 3) for p in outlet_p], "Outlet pressure", P_UNIT,
               status=0)
    case.input("Strm_InletSpEnthalpy", [r(h, 1) for h in h_in], "Inlet specific enthalpy",
               "kJ/kg", status=0)
    case.input("Strm_OutletSpEnthalpy", [r(h, 1) for h in h_out], "Outlet specific enthalpy",
               "kJ/kg", status=0)
    case.input("Strm_MaxPressureLoss", [0.5, 0.35, 0.15], "Allowed pressure loss", P_UNIT)
    case.input("Strm_PressureLoss", [r(a - b, 3) for a, b in zip(inlet_p, outlet_p)],
               "Pressure loss", P_UNIT, status=0)
    case.input("Strm_HeatLoad", [r(q, 1) for q in loads], "Heat load", Q_UNIT, status=0)
    case.input("Strm_ReviseForHeatBalance", [0, 0, 0], "Revise for heat balance", lst=YES_NO)
    case.input("Strm_FoulingResistance", [0.00009, 0.00009, 0.00005], "Fouling resistance",
               "m2 K/W")
    case.input("Strm_LiquidHeadPressure", [None, None, r(ex.ref.p_in - ex.ref.p_drum, 3)],
               "Liquid head pressure", P_UNIT)
    del computed
    stream_types = [(1, "Hot"), (2, "Cold")]
    directions = [(1, "Down (A to B)"), (2, "Up (B to A)")]
    case.input("StrSpec_StreamType", [1, 2, 2], "Stream type", lst=stream_types)
    case.input("StrSpec_FlowDirection", [1, 2, 2], "Flow direction", lst=directions)
    case.input("StrSpec_DesignPressure", [66.0, 30.0, 6.0], "Design pressure", P_UNIT)
    case.input("StrSpec_SimulationType", [1, 1, 2], "Simulation type",
               lst=[(1, "Outlet calculated"), (2, "Thermosiphon")])
    case.input("StrSpec_PressureCalc", [1, 1, 1], "Pressure calculation",
               lst=[(1, "Calculated"), (2, "Fixed outlet")])
    for name, caption, unit in (
            ("Strm_DrawOffStream", "Draw-off stream", None),
            ("Strm_DrawOffFraction", "Draw-off fraction", None),
            ("Strm_DrawOffTemperature", "Draw-off temperature", T_UNIT),
            ("Strm_DrawOffQuality", "Draw-off vapour fraction", None),
            ("Strm_DrawOffPressure", "Draw-off pressure", P_UNIT),
            ("Strm_DrawOffSpEnthalpy", "Draw-off specific enthalpy", "kJ/kg")):
        case.input(name, [], caption + " (no draw-offs)", unit, shape=0)
    return {"inlet_t": inlet_t, "outlet_t": outlet_t, "inlet_p": inlet_p, "outlet_p": outlet_p,
            "loads": loads, "h_in": h_in, "h_out": h_out, "out_q": out_q}


def wall_stats(res, p):
    temps = [res.t_wall(w, p) for w in range(res.n_walls)]
    lo, hi = min(temps), max(temps)
    # Largest difference between the two parting sheets of one layer.
    best = (0.0, 0)
    for layer in range(1, res.n_layers - 1):
        d = abs(res.t_wall(layer - 1, p) - res.t_wall(layer, p))
        if d > best[0]:
            best = (d, layer)
    return {"mean": sum(temps) / len(temps), "range": hi - lo, "min": lo, "max": hi,
            "min_wall": temps.index(lo) + 1, "max_wall": temps.index(hi) + 1,
            "twtw": best[0], "twtw_layer": best[1] + 1,
            "twtw_type": str(STREAM_OF[res.ex.pattern[best[1]]])}


def add_point_results(case, res):
    pts = range(res.points)
    stats = [wall_stats(res, p) for p in pts]
    total = res.heat_from_a(res.points - 1)
    cold_layers = [l for l in range(res.n_layers) if res.ex.pattern[l] != "A"]
    hot_mean = [res.t_stream(1, p) for p in pts]
    cold_mean = [sum(res.t_layer(l, p) for l in cold_layers) / len(cold_layers) for p in pts]
    case.result("Point_PointNumber", [p + 1 for p in pts], "Point")
    case.result("Point_DistanceFromA", [r(res.x(p), 3) for p in pts], "Distance from end A", "m")
    case.result("Point_MeanTemperatureHot", [r(t) for t in hot_mean], "Mean hot temperature",
                T_UNIT)
    case.result("Point_MeanTemperatureCold", [r(t) for t in cold_mean], "Mean cold temperature",
                T_UNIT)
    case.result("Point_MeanTemperatureDifference",
                [r(a - b) for a, b in zip(hot_mean, cold_mean)], "Mean temperature difference",
                "K")
    case.result("Point_HeatLoad", [r(res.heat_from_a(p), 1) for p in pts],
                "Heat load from end A", Q_UNIT)
    case.result("Point_HeatLoadFraction", [r(res.heat_from_a(p) / total, 4) for p in pts],
                "Fraction of heat load")
    for key, name, caption, unit, digits in (
            ("mean", "WallTemp_Mean", "Mean wall temperature", T_UNIT, 2),
            ("range", "WallTemp_Range", "Wall temperature range", "K", 2),
            ("min", "WallTemp_Minimum", "Lowest wall temperature", T_UNIT, 2),
            ("max", "WallTemp_Maximum", "Highest wall temperature", T_UNIT, 2),
            ("min_wall", "WallTemp_MinTwWallNumber", "Wall with lowest temperature", None, 0),
            ("max_wall", "WallTemp_MaxTwWallNumber", "Wall with highest temperature", None, 0),
            ("twtw", "WallTemp_MaxTwTw", "Largest wall-to-wall difference", "K", 2),
            ("twtw_layer", "WallTemp_MaxTwTwLayerNumber", "Layer of largest difference", None, 0)):
        values = [st[key] if digits == 0 else r(st[key], digits) for st in stats]
        case.result(name, values, caption, unit)
    case.result("WallTemp_MaxTwTwLayerType", [st["twtw_type"] for st in stats],
                "Layer type of largest difference")
    for s in (1, 2, 3):
        case.result(f"StreamPoint_Temperature_Str{s}", [r(res.t_stream(s, p)) for p in pts],
                    f"Stream {s} temperature", T_UNIT)
    return stats


def layer_area(s):
    """Heat transfer surface of one layer per metre of core length (m2/m)."""
    g = fin_geometry(FINS[FIN_OF_LAYER[s] - 1])
    return (g["primary"] + g["secondary"]) * 0.97


def fin_efficiency(s, h_eff):
    fin = FINS[FIN_OF_LAYER[s] - 1]
    height, thickness = fin[3] / 1000, fin[4] / 1000
    m = math.sqrt(2 * max(h_eff, 1.0) / (165.0 * thickness))
    ml = m * height / 2
    return math.tanh(ml) / ml


def stream_point_table(res, stats):
    ex = res.ex
    rows = {}
    for s in (1, 2, 3):
        letter = LETTER_OF[s]
        layer = ex.layers_of(letter)[1]  # an inner layer, two parting sheets
        walls = ex.walls_of(layer)
        col = {k: [] for k in ("t", "tw", "q", "p", "dp", "x", "flux", "htce", "htc", "eta",
                               "ua", "fric", "grav", "void", "rel", "rev")}
        area = layer_area(letter)
        total_dp = res.pressure(s, res.inlet_p(s)) - res.pressure(s, res.outlet_p(s))
        for p in range(res.points):
            k = res.ks[p]
            ha = ex.layer_ha(layer, k)
            t = res.t_stream(s, p)
            tw = sum(ex.tw[w][k] for w in res.walls_next_to(s)) / len(res.walls_next_to(s))
            flux = ha / 2 * sum(abs(ex.tw[w][k] - ex.t[layer][k]) for w in walls) / area
            htce = ha / area
            eta = fin_efficiency(letter, htce)
            x = res.quality(s, p)
            pr = res.pressure(s, p)
            if s == 3:
                rho = ex.ref.rho(x, pr)
                void = (x / ex.ref.rho_vapour(pr)) * rho
                grav = ex.ref.rho_liquid * 9.81 / 1e5 if x <= 0 else 0.0
                fric = ex.ref.pressure_gradient(x) if x > 0 else 0.0
                mu_l, mu_v = REF_LIQUID["viscosity"], REF_VAPOUR["viscosity"]
            else:
                rho = gas_density(s, t, pr)
                void = 1.0
                sign = -1 if s == 1 else 1  # the hot gas flows down and gains head
                grav = sign * rho * 9.81 / 1e5
                fric = total_dp / CORE_LENGTH - grav
                mu_l, mu_v = None, gas_viscosity(t, pr)
            g = fin_geometry(FINS[FIN_OF_LAYER[letter] - 1])
            mass_flux = res.flow(s) / ex.counts[letter] / (g["flow_area"] * 0.97)
            col["t"].append(r(t))
            col["tw"].append(r(tw))
            col["q"].append(r(res.stream_load_since_inlet(s, p), 1))
            col["p"].append(r(pr, 4))
            col["dp"].append(r(pr - res.pressure(s, res.inlet_p(s)), 4))
            col["x"].append(r(x, 4))
            col["flux"].append(r(flux, 0))
            col["htce"].append(r(htce, 1))
            col["htc"].append(r(htce / (1 - (g["secondary"] / (g["primary"] + g["secondary"]))
                                        * (1 - eta)), 1))
            col["eta"].append(r(eta, 3))
            col["ua"].append(r(ha * ex.counts[letter] / 1000, 2))
            col["fric"].append(r(fric, 5))
            col["grav"].append(r(grav, 5))
            col["void"].append(r(void, 4))
            col["rel"].append(None if mu_l is None else r(mass_flux * (1 - x) * g["d_h"] / mu_l, 0))
            col["rev"].append(None if x <= 0 else r(mass_flux * x * g["d_h"] / mu_v, 0))
        rows[s] = col
    return rows


def add_stream_points(case, res, stats):
    rows = stream_point_table(res, stats)
    n = res.points
    shape = [n, STREAMS]

    def put(name, key, caption, unit=None):
        case.result(name, [rows[s][key] for s in (1, 2, 3)], caption, unit, shape=shape)

    case.result("StreamPoint_PointNumber", [[p + 1 for p in range(n)]] * 3, "Point", shape=shape)
    case.result("StreamPoint_CrossflowPass", [[1] * n] * 3, "Cross pass", shape=shape)
    case.result("StreamPoint_DistanceFromA", [[r(res.x(p), 3) for p in range(n)]] * 3,
                "Distance from end A", "m", shape=shape)
    put("StreamPoint_Temperature", "t", "Temperature", T_UNIT)
    put("StreamPoint_WallTemperature", "tw", "Wall temperature", T_UNIT)
    put("StreamPoint_HeatLoad", "q", "Heat load from inlet", Q_UNIT)
    put("StreamPoint_Pressure", "p", "Pressure", P_UNIT)
    put("StreamPoint_PressureChange", "dp", "Pressure change from inlet", P_UNIT)
    put("StreamPoint_Quality", "x", "Vapour mass fraction")
    put("StreamPoint_HeatFlux", "flux", "Heat flux", "W/m2")
    put("StreamPoint_HeatTransferCoefficientEffective", "htce", "Effective coefficient",
        "W/(m2 K)")
    put("StreamPoint_HeatTransferCoefficient", "htc", "Heat transfer coefficient", "W/(m2 K)")
    put("StreamPoint_FinEfficiency", "eta", "Fin efficiency")
    put("StreamPoint_Conductance", "ua", "Conductance per metre", "kW/(K m)")
    put("StreamPoint_FrictionPressureGadient", "fric", "Friction pressure gradient", "bar/m")
    put("StreamPoint_GravityPressureGadient", "grav", "Gravity pressure gradient", "bar/m")
    put("StreamPoint_VoidFraction", "void", "Void fraction")
    put("StreamPoint_ReynoldsLiquid", "rel", "Reynolds number, liquid")
    put("StreamPoint_ReynoldsVapor", "rev", "Reynolds number, vapour")
    return rows


def add_layer_results(case, res):
    ex = res.ex
    pts = range(res.points)
    # Per layer type along the core.
    shape = [res.points, 3]
    table = {k: [] for k in ("s", "t", "tr", "tmin", "tmax", "twts", "twtw", "x", "xr", "xmin",
                             "xmax")}
    for letter in "ABC":
        layers = ex.layers_of(letter)
        cols = {k: [] for k in table}
        for p in pts:
            k = res.ks[p]
            temps = [ex.t[l][k] for l in layers]
            quals = [ex.quality[l][k] if letter == "C" else 1.0 for l in layers]
            twts = max(abs(ex.tw[w][k] - ex.t[l][k]) for l in layers for w in ex.walls_of(l))
            inner = [l for l in layers if len(ex.walls_of(l)) == 2]
            twtw = max(abs(ex.tw[l - 1][k] - ex.tw[l][k]) for l in inner)
            cols["s"].append(STREAM_OF[letter])
            cols["t"].append(r(sum(temps) / len(temps)))
            cols["tr"].append(r(max(temps) - min(temps), 3))
            cols["tmin"].append(r(min(temps)))
            cols["tmax"].append(r(max(temps)))
            cols["twts"].append(r(twts))
            cols["twtw"].append(r(twtw))
            cols["x"].append(r(sum(quals) / len(quals), 4))
            cols["xr"].append(r(max(quals) - min(quals), 4))
            cols["xmin"].append(r(min(quals), 4))
            cols["xmax"].append(r(max(quals), 4))
        for key in table:
            table[key].append(cols[key])
    for key, name, caption, unit in (
            ("s", "LayerPoint_StreamNumber", "Stream", None),
            ("t", "LayerPoint_Temperature", "Mean temperature", T_UNIT),
            ("tr", "LayerPoint_TemperatureRange", "Temperature range", "K"),
            ("tmin", "LayerPoint_TemperatureMin", "Lowest temperature", T_UNIT),
            ("tmax", "LayerPoint_TemperatureMax", "Highest temperature", T_UNIT),
            ("twts", "LayerPoint_MaxTwTs", "Largest wall-to-stream difference", "K"),
            ("twtw", "LayerPoint_MaxTwTw", "Largest wall-to-wall difference", "K"),
            ("x", "LayerPoint_Quality", "Mean vapour mass fraction", None),
            ("xr", "LayerPoint_QualityRange", "Vapour fraction range", None),
            ("xmin", "LayerPoint_QualityMin", "Lowest vapour fraction", None),
            ("xmax", "LayerPoint_QualityMax", "Highest vapour fraction", None)):
        case.result(name, table[key], caption, unit, shape=shape)

    # Per layer of each stream.
    rows = max(ex.counts.values())
    detail = {k: [] for k in ("n", "type", "tout", "rel", "dp", "rdp", "fin", "fout")}
    for s in (1, 2, 3):
        letter = LETTER_OF[s]
        layers = ex.layers_of(letter)
        duties = [ex.layer_duty(l) for l in layers]
        mean = sum(duties) / len(duties)
        k_out = ex.outlet_k(letter)
        flow = res.flow(s) / ex.counts[letter]
        dp = ex.pressure[layers[0]][k_out] - ex.pressure[layers[0]][ex.steps - k_out]
        pad = [None] * (rows - len(layers))
        detail["n"].append([l + 1 for l in layers] + pad)
        detail["type"].append([str(s)] * len(layers) + pad)
        detail["tout"].append([r(ex.t[l][k_out]) for l in layers] + pad)
        detail["rel"].append([r(d / mean, 4) for d in duties] + pad)
        detail["dp"].append([r(dp, 4)] * len(layers) + pad)
        detail["rdp"].append([1.0] * len(layers) + pad)
        detail["fin"].append([r(flow, 4)] * len(layers) + pad)
        detail["fout"].append([r(flow, 4)] * len(layers) + pad)
    for key, name, caption, unit in (
            ("n", "LayerDetail_LayerNumber", "Layer", None),
            ("type", "LayerDetail_LayerType", "Layer type", None),
            ("tout", "LayerDetail_OutletTemperature", "Outlet temperature", T_UNIT),
            ("rel", "LayerDetail_RelativeHeatLoad", "Relative heat load", None),
            ("dp", "LayerDetail_PressureChange", "Pressure change", P_UNIT),
            ("rdp", "LayerDetail_RelativePressureLoss", "Relative pressure loss", None),
            ("fin", "LayerDetail_InletFlow", "Inlet flow", "kg/s"),
            ("fout", "LayerDetail_OutletFlow", "Outlet flow", "kg/s")):
        case.result(name, detail[key], caption, unit, shape=[rows, STREAMS])


def add_saved_points(case, res):
    saved = res.saved
    case.result_scalar("PartingSheet_NumWalls", res.n_walls, "Number of walls")
    case.result_scalar("PartingSheet_NumPointPlots", len(saved), "Number of saved points")
    case.result_scalar("Exch_NumLayers", res.n_layers, "Number of layers")
    case.result("PartingSheet_PointNumber", [p + 1 for p in saved], "Point")
    case.result("PartingSheet_DistanceFromA", [r(res.x(p), 3) for p in saved],
                "Distance from end A", "m")
    # Row = wall (or layer), column = saved point.
    case.result("PartingSheet_Temperatures",
                [[r(res.t_wall(w, p)) for w in range(res.n_walls)] for p in saved],
                "Wall temperature", T_UNIT, shape=[res.n_walls, len(saved)],
                quantity="Temperature", data_type=3, unit_set=1)
    case.result("LayerSaved_Temperatures",
                [[r(res.t_layer(l, p)) for l in range(res.n_layers)] for p in saved],
                "Layer temperature", T_UNIT, shape=[res.n_layers, len(saved)],
                quantity="Temperature", data_type=3, unit_set=1)
    case.result("PartingSheet_PlotWallNumber", [1, 12, 23], "Walls to plot")
    case.result("PartingSheet_PlotTableNumber", [1], "Table to plot")
    case.result("PartingSheet_PlotPointNumber", [5], "Saved point to plot")


def add_zigzag(case, res):
    at = [4, 12, 20]  # calculation points of the zigzag diagrams
    case.result_scalar("ZigZag_NumPoint", len(at), "Number of zigzag points")
    case.result_scalar("Zigzag_NumDetail", 1, "Number of detailed zigzags")
    case.result("ZigZag_Main", [[r(res.t_layer(l, p)) for l in range(res.n_layers)] for p in at],
                "Layer temperature", T_UNIT, shape=[res.n_layers, len(at)])
    p = at[0]
    detail = []
    for l in range(res.n_layers):
        detail.append(r(res.t_layer(l, p)))
        if l < res.n_walls:
            detail.append(r(res.t_wall(l, p)))
    case.result("ZigZag_Detail", detail, "Layer and wall temperature", T_UNIT)


def add_layer_loads(case, res):
    ex = res.ex
    splits = [1.6, 3.2]
    split_k = [round(d / ex.dx) for d in splits]
    case.result("LayerQ_SplitDistanceFromA", splits, "Split distance from end A", "m")
    case.result("LayerQ_SplitPointNumber", [k // EVERY + 1 for k in split_k], "Split point")
    bounds = [0] + split_k + [ex.steps]
    all_layers, per_layer, sections = [], [], [[] for _ in range(len(bounds) - 1)]
    for letter in "ABC":
        layers = ex.layers_of(letter)
        flow = {"A": ex.hot.flow, "B": ex.cold.flow, "C": ex.ref.flow}[letter] / ex.counts[letter]
        total = sum(ex.layer_duty(l) for l in layers) / 1000
        all_layers.append(r(total, 1))
        per_layer.append(r(total / len(layers), 2))
        for i, (a, b) in enumerate(zip(bounds, bounds[1:])):
            q = sum(flow * abs(ex.enthalpy[l][b] - ex.enthalpy[l][a]) for l in layers)
            sign = -1 if letter == "A" else 1
            sections[i].append(r(sign * q / 1000 / len(layers), 2))
    case.result("LayerQ_AllLayers", all_layers, "Heat load, all layers", Q_UNIT)
    case.result("LayerQ_PerLayer", per_layer, "Heat load per layer", Q_UNIT)
    for i in range(10):
        values = sections[i] if i < len(sections) else [None] * 3
        case.result(f"LayerQ_PerLayerSec{i + 1}", values, f"Heat load per layer, section {i + 1}",
                    Q_UNIT)


def mean_temperature_difference(res):
    """Heat-load weighted mean of the hot-to-cold difference along the core (K)."""
    num = den = 0.0
    cold_layers = [l for l in range(res.n_layers) if res.ex.pattern[l] != "A"]
    for p in range(res.points - 1):
        dq = res.heat_from_a(p + 1) - res.heat_from_a(p)
        dts = []
        for pp in (p, p + 1):
            cold = sum(res.t_layer(l, pp) for l in cold_layers) / len(cold_layers)
            dts.append(res.t_stream(1, pp) - cold)
        num += dq
        den += dq / (sum(dts) / 2)
    return num / den


def add_stream_results(case, res, pd, stats):
    ex = res.ex
    n = (1, 2, 3)
    case.result("Strm_StreamNo", list(n), "Stream")
    case.result("Strm_FlowDirection", [1, 2, 2], "Flow direction",
                lst=[(1, "Down (A to B)"), (2, "Up (B to A)")])
    case.result("Strm_LayerHeatLoad", [r(pd["loads"][s - 1] / ex.counts[LETTER_OF[s]], 2)
                                       for s in n], "Heat load per layer", Q_UNIT)
    case.result("Strm_BubblePoint", [None, None, r(ex.ref.bubble(ex.ref.p_drum))],
                "Bubble point", T_UNIT)
    case.result("Strm_DewPoint", [None, None, r(ex.ref.dew(ex.ref.p_drum))], "Dew point", T_UNIT)
    dtmin, dtmean, htc, eta = [], [], [], []
    for s in n:
        letter = LETTER_OF[s]
        diffs = []
        for p in range(res.points):
            k = res.ks[p]
            diffs += [abs(ex.t[l][k] - ex.tw[w][k]) for l in ex.layers_of(letter)
                      for w in ex.walls_of(l)]
        dtmin.append(r(min(diffs)))
        dtmean.append(r(sum(diffs) / len(diffs)))
        inner = ex.layers_of(letter)[1]
        h = sum(ex.layer_ha(inner, k) for k in res.ks) / len(res.ks) / layer_area(letter)
        htc.append(r(h, 1))
        eta.append(r(fin_efficiency(letter, h), 3))
    case.result("Strm_DeltaTmin", dtmin, "Smallest wall-to-stream difference", "K")
    case.result("Strm_DeltaTmean", dtmean, "Mean wall-to-stream difference", "K")
    case.result("Strm_MeanHTC", htc, "Mean heat transfer coefficient", "W/(m2 K)")
    case.result("Strm_MeanFinEfficiency", eta, "Mean fin efficiency")
    case.result("Strm_PercentSpecLoad", [100.0, r(100 * pd["loads"][1] / 570.0, 1),
                                         r(100 * pd["loads"][2] / 560.0, 1)],
                "Heat load, % of datasheet", "%")
    case.result("Strm_AreaRatio", [1.0, 1.0, 1.0], "Area ratio")
    case.result("Strm0_OutletTemperature", [-30.0, 5.0, -38.0], "Datasheet outlet temperature",
                T_UNIT)
    drops = [a - b for a, b in zip(pd["inlet_p"], pd["outlet_p"])]
    case.result("Strm_PressureDrop", [r(d, 3) for d in drops], "Pressure drop", P_UNIT)
    case.result("Strm_PercentAllowedDP", [r(100 * d / a, 1) for d, a in
                                          zip(drops, [0.5, 0.35, 0.15])],
                "Pressure drop, % of allowed", "%")
    case.result("Strm0_PressureDrop", [0.5, 0.35, 0.15], "Datasheet pressure drop", P_UNIT)
    case.result("Strm_ConvergenceQ", [0.0001, 0.0001, 0.0002], "Heat load convergence")
    case.result("Strm_MaxVarianceQ", [0.0003, 0.0002, 0.0006], "Largest heat load variance")
    case.result("Strm_ConvergenceP", [0.00001, 0.00001, 0.00004], "Pressure convergence")
    case.result("Strm_PressureChange", [r(-d, 3) for d in drops], "Pressure change", P_UNIT)
    case.result("Strm_MaldistributionRisk", [0, 0, 1], "Maldistribution risk",
                lst=[(0, "Low"), (1, "Moderate"), (2, "High")])

    qh = -res.duty(1)
    qc = res.duty(2) + res.duty(3)
    mtd = mean_temperature_difference(res)
    case.result_scalar("ExchCalc_HeatLoad", r(qh, 1), "Heat load", Q_UNIT)
    case.result_scalar("ExchCalc_AreaRatio", 1.0, "Area ratio")
    case.result_scalar("ExchCalc_MeanTemperatureDifference", r(mtd), "Mean temperature difference",
                       "K")
    case.result_scalar("ExchCalc_UAvalue", r(qh / mtd, 1), "UA value", "kW/K")
    case.result_scalar("ExchCalc_Convergence", "Converged", "Convergence")
    case.result_scalar("ExchCalc_ConvergenceQ", 0.0001, "Heat load convergence")
    case.result_scalar("ExchCalc_HeatBalance", r(100 * (qh - qc) / qh, 3), "Heat balance error",
                       "%")
    case.result_scalar("ExchCalc_HeatLoadHot", r(qh, 1), "Heat load, hot streams", Q_UNIT)
    case.result_scalar("ExchCalc_HeatLoadCold", r(qc, 1), "Heat load, cold streams", Q_UNIT)
    case.result_scalar("ExchCalc_HeatLoadHotInput", 1140.0, "Datasheet heat load, hot", Q_UNIT)
    case.result_scalar("ExchCalc_HeatLoadColdInput", 1130.0, "Datasheet heat load, cold", Q_UNIT)
    # Largest temperature difference between neighbouring layers.
    best = (0.0, 0, 0)
    for p in range(res.points):
        for l in range(res.n_layers - 1):
            d = abs(res.t_layer(l, p) - res.t_layer(l + 1, p))
            if d > best[0]:
                best = (d, l, p)
    d, l, p = best
    case.result_scalar("ExchCalc_MaxDTdeltaT", r(d), "Largest layer-to-layer difference", "K")
    case.result_scalar("ExchCalc_MaxDTdistance", r(res.x(p), 3), "at distance from end A", "m")
    case.result_scalar("ExchCalc_MaxDTlayer2", l + 2, "between layer (upper)")
    case.result_scalar("ExchCalc_MaxDTpoint", p + 1, "at point")
    case.result_scalar("ExchCalc_MaxDTstream1", STREAM_OF[ex.pattern[l]], "stream of lower layer")
    case.result_scalar("ExchCalc_MaxDTstream2", STREAM_OF[ex.pattern[l + 1]],
                       "stream of upper layer")
    return {"qh": qh, "qc": qc, "mtd": mtd}


def add_geometry_results(case, res):
    ex = res.ex
    case.result_scalar("Exch_NumLayerTypes", 3, "Number of layer types")
    case.result_scalar("Exch_LengthEndA", DISTRIBUTOR, "Length of end A", "m")
    case.result_scalar("Exch_LengthHeatTransfer", CORE_LENGTH - 2 * DISTRIBUTOR,
                       "Heat transfer length", "m")
    case.result_scalar("Exch_LengthEndB", DISTRIBUTOR, "Length of end B", "m")
    volume = CORE_LENGTH * 1.0 * stack_height()
    empty = volume * 0.22 * 2700 * 1.15
    free = volume * 0.70
    case.result_scalar("Exch_WeightEmpty", r(empty, 0), "Weight, empty", "kg")
    case.result_scalar("Exch_WeightFullWater", r(empty + free * 1000, 0), "Weight, full of water",
                       "kg")
    case.result_scalar("Exch_WeightOperating", r(empty + free * 0.45 * 120, 0),
                       "Weight, operating", "kg")
    case.result_scalar("Exch_PatternLines", "\n".join([PATTERN_LINE, PATTERN_LINE]),
                       "Layer pattern")
    lines = []
    for letter in "ABC":
        layers = ex.layers_of(letter)
        lines.append(f"Layer {letter}: stream {STREAM_OF[letter]}, {len(layers)} layers: "
                     + ",".join(str(l + 1) for l in layers))
    case.result_scalar("Exch_LayerLines", "\n".join(lines), "Layer occupancy")

    n = (1, 2, 3)
    main = CORE_LENGTH - 2 * DISTRIBUTOR
    case.result("StrGeom_NumLayers", [ex.counts[LETTER_OF[s]] for s in n], "Number of layers")
    case.result("StrGeom_SurfaceArea",
                [r(layer_area(LETTER_OF[s]) * CORE_LENGTH * ex.counts[LETTER_OF[s]], 1)
                 for s in n], "Surface area", "m2")
    case.result("StrGeom_LengthBefore", [0.0] * 3, "Length before", "m")
    case.result("StrGeom_LengthDistA", [DISTRIBUTOR] * 3, "Distributor length, end A", "m")
    case.result("StrGeom_LengthMainFin", [main] * 3, "Main fin length", "m")
    case.result("StrGeom_LengthDistB", [DISTRIBUTOR] * 3, "Distributor length, end B", "m")
    case.result("StrGeom_LengthAfter", [0.0] * 3, "Length after", "m")
    case.result("StrGeom_Redistributed", [0, 0, 0], "Redistributed", lst=YES_NO)
    fins = [FINS[FIN_OF_LAYER[LETTER_OF[s]] - 1] for s in n]
    case.result("StrGeom_FinCodeNo", [f[0] for f in fins], "Fin code")
    case.result("StrGeom_FinType", [f[2] for f in fins], "Fin type", lst=FIN_TYPES)
    case.result("StrGeom_FinHeight", [f[3] for f in fins], "Fin height", "mm")
    case.result("StrGeom_FinThickness", [f[4] for f in fins], "Fin thickness", "mm")
    case.result("StrGeom_FinFrequency", [f[5] for f in fins], "Fin frequency", "1/m")
    case.result("StrGeom_Volume", [r(CORE_LENGTH * 0.97 * f[3] / 1000 * ex.counts[LETTER_OF[s]], 4)
                                   for s, f in zip(n, fins)], "Volume", "m3")

    geo = [fin_geometry(f) for f in FINS]
    case.result("Fin_ChannelAspectRatio", [r(g["aspect"], 4) for g in geo], "Channel aspect ratio")
    case.result("Fin_BlockageFraction", [r(g["blockage"], 4) for g in geo], "Blockage fraction")
    case.result("Fin_HydraulicDiameter", [r(g["d_h"] * 1000, 3) for g in geo],
                "Hydraulic diameter", "mm")
    case.result("Fin_FlowAreaPerUnitWidth", [r(g["flow_area"], 5) for g in geo],
                "Flow area per unit width", "m2/m")
    case.result("Fin_PrimaryPerimrPerUnitWidth", [r(g["primary"], 3) for g in geo],
                "Primary perimeter per unit width", "m/m")
    case.result("Fin_SecondaryPerimPerUnitWidth", [r(g["secondary"], 3) for g in geo],
                "Secondary perimeter per unit width", "m/m")


def add_pressure_and_distributors(case, res, pd):
    drops = [a - b for a, b in zip(pd["inlet_p"], pd["outlet_p"])]
    # Split of each stream's loss over nozzles, distributors and main fin (bar, losses negative).
    shares = {"InletNozzle": 0.06, "InletDistributorFriction": 0.12,
              "MainFinFriction": 0.62, "OutletDistributorFriction": 0.12, "OutletNozzle": 0.08}
    grav = [-0.02, 0.008, 0.0]  # head along the core: gained by the down-flowing hot gas
    for key, share in shares.items():
        case.result("StrmDp_" + key, [r(-share * (d + g), 4) for d, g in zip(drops, grav)],
                    key_caption(key), P_UNIT)
    for key in ("InletDistributorGravity", "MainFinGravity", "OutletDistributorGravity"):
        part = 0.8 if key == "MainFinGravity" else 0.1
        case.result("StrmDp_" + key, [r(-part * g, 4) for g in grav], key_caption(key), P_UNIT)
    for key in ("RedistributorFriction", "RedistributorGravity"):
        case.result("StrmDp_" + key, [0.0] * 3, key_caption(key), P_UNIT)
    case.result("StrmDp_TotalFriction", [r(-(d + g), 4) for d, g in zip(drops, grav)],
                "Total friction", P_UNIT)
    case.result("StrmDp_TotalGravity", [r(-g, 4) for g in grav], "Total gravity", P_UNIT)
    case.result("StrmDp_TotalAcceleration", [0.0, 0.0, r(-0.004, 4)], "Total acceleration",
                P_UNIT)
    for key, share in shares.items():
        name = "StrmDpPc_" + key.replace("InletDistributorFriction", "InletDistributorFriction")
        case.result(name, [r(100 * share, 1)] * 3, key_caption(key) + ", % of total", "%")
    for side in ("Inlet", "Outlet"):
        case.result(f"StrmDpPc_{side}DistributorFrictionLH", [r(100 * 0.07, 1)] * 3,
                    f"{side} distributor friction, left hand, % of total", "%")
        case.result(f"StrmDpPc_{side}DistributorFrictionRH", [r(100 * 0.05, 1)] * 3,
                    f"{side} distributor friction, right hand, % of total", "%")
    case.result("StrmDpPc_RedistributionFriction", [0.0] * 3, "Redistribution friction, %", "%")
    case.result("StrmDp_TotalFrictionLH", [r(-0.94 * d, 4) for d in drops],
                "Total friction, left hand", P_UNIT)
    case.result("StrmDp_TotalFrictionRH", [r(-0.92 * d, 4) for d in drops],
                "Total friction, right hand", P_UNIT)
    case.result("StrmDp_TotalFrictionExclNozzle", [r(-0.86 * d, 4) for d in drops],
                "Total friction without nozzles", P_UNIT)
    for name in ("StrmDp_RedistributorThruFriction", "StrmDp_RedistributorInOutFriction",
                 "StrmDp_IntermediateDistributorFriction", "StrmDp_RedistributorThruGravity",
                 "StrmDp_RedistributorInOutGravity", "StrmDp_IntermediateDistributorGravity",
                 "StrmDp_Redistribution", "StrmDpPc_Redistribution",
                 "StrmDp_TotalForRedistribution"):
        case.result(name, [], key_caption(name.split("_", 1)[1]) + " (no redistributors)", P_UNIT,
                    shape=0)

    # Mass fluxes through the distributors (kg/(m2 s)) and nozzle velocities.
    nozzle_in = [0.203, 0.254, 0.203]
    nozzle_out = [0.203, 0.305, 0.254]
    rho_in = [gas_density(1, 30.0, 60.0), gas_density(2, -38.0, 25.0), 600.0]
    rho_out = [gas_density(1, pd["outlet_t"][0], pd["outlet_p"][0]),
               gas_density(2, pd["outlet_t"][1], pd["outlet_p"][1]),
               res.ex.ref.rho(pd["out_q"][2], pd["outlet_p"][2])]
    flows = [res.flow(s) for s in (1, 2, 3)]
    area = lambda d: math.pi * d * d / 4  # noqa: E731
    g_in = [f / area(d) for f, d in zip(flows, nozzle_in)]
    g_out = [f / area(d) / (2 if s == 3 else 1) for s, f, d in zip((1, 2, 3), flows, nozzle_out)]
    case.result("DistOut_StreamNo", [1, 2, 3], "Stream")
    case.result("StrMflux_InletNozzle", [r(g, 1) for g in g_in], "Inlet nozzle", "kg/(m2 s)")
    fin_area = [fin_geometry(FINS[3])["flow_area"] * 0.97 * PATTERN.count(s) for s in "ABC"]
    main_area = [fin_geometry(FINS[FIN_OF_LAYER[s] - 1])["flow_area"] * 0.97 * PATTERN.count(s)
                 for s in "ABC"]
    for name, values in (("StrMflux_InletDistrib1", [f / a * 1.3 for f, a in zip(flows, fin_area)]),
                         ("StrMflux_InletDistrib2", [f / a for f, a in zip(flows, fin_area)]),
                         ("StrMflux_InletMainFin", [f / a for f, a in zip(flows, main_area)]),
                         ("StrMflux_OutletMainFin", [f / a for f, a in zip(flows, main_area)]),
                         ("StrMflux_OutletDistrib2", [f / a for f, a in zip(flows, fin_area)]),
                         ("StrMflux_OutletDistrib1",
                          [f / a * 1.3 for f, a in zip(flows, fin_area)])):
        case.result(name, [r(v, 1) for v in values], key_caption(name.split("_", 1)[1]),
                    "kg/(m2 s)")
    case.result("StrMflux_OutletNozzle", [r(g, 1) for g in g_out], "Outlet nozzle", "kg/(m2 s)")
    case.result("StrMflux_InletNozzleRhoVsq", [r(g * g / rho, 0) for g, rho in zip(g_in, rho_in)],
                "Inlet nozzle rho v2", "kg/(m s2)")
    case.result("StrMflux_OutletNozzleRhoVsq",
                [r(g * g / rho, 0) for g, rho in zip(g_out, rho_out)], "Outlet nozzle rho v2",
                "kg/(m s2)")
    case.result("StrMflux_InletNozzleVelocity", [r(g / rho, 2) for g, rho in zip(g_in, rho_in)],
                "Inlet nozzle velocity", "m/s")
    case.result("StrMflux_OutletNozzleVelocity",
                [r(g / rho, 2) for g, rho in zip(g_out, rho_out)], "Outlet nozzle velocity", "m/s")

    fin4 = FINS[3]
    for side in ("DistIn", "DistOut"):
        case.result(side + "_HeaderIntDiameter", [0.254, 0.305, 0.305], "Header internal diameter",
                    "m")
        case.result(side + "_FinType", [fin4[2]] * 3, "Distributor fin type", lst=FIN_TYPES)
        case.result(side + "_FinHeight", [fin4[3]] * 3, "Distributor fin height", "mm")
        case.result(side + "_FinThickness", [fin4[4]] * 3, "Distributor fin thickness", "mm")
        case.result(side + "_FinFrequency", [fin4[5]] * 3, "Distributor fin frequency", "1/m")
        area_d = [r(layer_area("A") * DISTRIBUTOR * PATTERN.count(s) * 0.7, 1) for s in "ABC"]
        case.result(side + "_SurfaceArea", area_d, "Distributor surface area", "m2")
        case.result(side + "_PercentAreaHT", [30.0] * 3, "Area counted for heat transfer", "%")
    for name in ("Redist_FlowFraction", "Redist_FinType", "Redist_FinHeight",
                 "Redist_FinThickness", "Redist_FinFrequency", "Redist_MainFlowSurfaceArea",
                 "Redist_MainFlowPercentAreaHT", "Redist_HeaderFlowSurfaceArea",
                 "Redist_HeaderFlowPercentAreaHT", "DistInt_StreamNo", "DistInt_HeaderLocation",
                 "DistInt_FinType", "DistInt_FinHeight", "DistInt_FinThickness",
                 "DistInt_FinFrequency", "DistInt_SurfaceArea", "DistInt_PercentAreaHT"):
        case.result(name, [], key_caption(name.split("_", 1)[1]) + " (none in this case)",
                    shape=0)

    # Pipework of the thermosiphon loop.
    case.result("Pipework_FlowArea1In", [r(area(0.203), 5), None], "Flow area, first inlet element",
                "m2")
    case.result("Pipework_FlowAreaNIn", [r(area(0.203), 5), None], "Flow area, last inlet element",
                "m2")
    case.result("Pipework_NumBendsIn", [1, None], "Bends, inlet")
    case.result("Pipework_LengthPipeIn", [8.1, None], "Pipe length, inlet", "m")
    case.result("Pipework_RiseIn", [-5.6, None], "Rise, inlet", "m")
    case.result("Pipework_FlowArea1Out", [r(area(0.254), 5), None],
                "Flow area, first outlet element", "m2")
    case.result("Pipework_FlowAreaNOut", [r(area(0.254), 5), None],
                "Flow area, last outlet element", "m2")
    case.result("Pipework_NumBendsOut", [1, None], "Bends, outlet")
    case.result("Pipework_LengthPipeOut", [8.0, None], "Pipe length, outlet", "m")
    case.result("Pipework_RiseOut", [5.2, None], "Rise, outlet", "m")
    pipe_types = [(1, "Pipe"), (2, "Bend"), (3, "Valve")]
    case.result("PipeIn_ElementType", [[1, 2, 1, 3], [None] * 4], "Element", shape=[4, 2],
                lst=pipe_types)
    case.result("PipeIn_EntryDp", [[-0.0021, 0.0, 0.0, 0.0], [None] * 4], "Entry pressure change",
                P_UNIT, shape=[4, 2])
    case.result("PipeIn_ElementDp", [[0.2894, -0.0012, 0.1437, -0.0006], [None] * 4],
                "Element pressure change", P_UNIT, shape=[4, 2])
    case.result("PipeOut_ElementType", [[1, 2, 1], [None] * 3], "Element", shape=[3, 2],
                lst=pipe_types)
    case.result("PipeOut_EntryDp", [[-0.0008, 0.0, 0.0], [None] * 3], "Entry pressure change",
                P_UNIT, shape=[3, 2])
    case.result("PipeOut_ElementDp", [[-0.0063, -0.0031, -0.1706], [None] * 3],
                "Element pressure change", P_UNIT, shape=[3, 2])
    void = res.ex.ref.rho(pd["out_q"][2], pd["outlet_p"][2])
    void = pd["out_q"][2] / res.ex.ref.rho_vapour(pd["outlet_p"][2]) * void
    case.result("PipeOut_VoidFraction", [[r(void, 3)] * 3, [None] * 3], "Void fraction",
                shape=[3, 2])
    case.result("PipeOut_FlowPattern", [["Annular"] * 3, [None] * 3], "Flow pattern", shape=[3, 2])


def key_caption(key):
    out = ""
    for i, ch in enumerate(key):
        if ch.isupper() and i > 0 and not key[i - 1].isupper():
            out += " "
        out += ch.lower() if out else ch
    return out


def add_thermosiphon_results(case, res, pd):
    ref = res.ex.ref
    q_out = pd["out_q"][2]
    head_in = 5.6 * ref.rho_liquid * 9.81 / 1e5
    values = {
        "TSstream_FlowRate": (r(ref.flow, 3), "Circulation", "kg/s"),
        "TSstream_FlowRateSpecified": (None, "Specified circulation", "kg/s"),
        "TSstream_OutletQuality": (r(q_out, 3), "Outlet vapour fraction", None),
        "TSstream_ColumnQuality": (r(q_out * 0.96, 3), "Vapour fraction at drum", None),
        "TSstream_DPratio": (r(1.0, 3), "Driving head to losses", None),
        "TSstream_InletHead": (r(head_in, 4), "Liquid head at inlet", P_UNIT),
        "TSstream_DPinletFric": (r(-0.0433, 4), "Inlet line friction", P_UNIT),
        "TSstream_DPinletExtra": (r(-0.0021, 4), "Inlet line losses", P_UNIT),
        "TSstream_DPexchangerFric": (r(pd["outlet_p"][2] - ref.p_in, 4), "Exchanger", P_UNIT),
        "TSstream_DPexchangerGrav": (0.0, "Exchanger head", P_UNIT),
        "TSstream_DPoutletTotal": (r(-0.1808, 4), "Return line", P_UNIT),
        "TSstream_DPerrorIn": (r(0.0001, 4), "Balance error, inlet", P_UNIT),
        "TSstream_DPerrorOut": (r(-0.0001, 4), "Balance error, return", P_UNIT),
        "TSstream_InletPressure": (r(ref.p_in, 3), "Exchanger inlet pressure", P_UNIT),
        "TSstream_HeadLossIn": (0.8, "Velocity heads lost, inlet", None),
        "TSstream_HeadLossOut": (1.5, "Velocity heads lost, return", None),
        "TSstream_ExtraHeight": (0.4, "Extra height", "m"),
    }
    for name, (value, caption, unit) in values.items():
        case.result(name, [value], caption, unit)


def add_stream_properties(case, res):
    n = res.points
    table = {k: [] for k in ("p", "t", "h", "x", "rl", "cpl", "mul", "kl", "st", "mwl", "rv", "cpv",
                             "muv", "kv", "mwv")}
    for s in (1, 2, 3):
        col = {k: [] for k in table}
        for p in range(n):
            t = res.t_stream(s, p)
            pr = res.pressure(s, p)
            x = res.quality(s, p)
            col["p"].append(r(pr, 4))
            col["t"].append(r(t))
            if s == 3:
                h = -310.0 + res.stream_load_since_inlet(3, p) / res.flow(3)
                col["h"].append(r(h, 2))
                col["x"].append(r(x, 4))
                col["rl"].append(REF_LIQUID["density"])
                col["cpl"].append(REF_LIQUID["cp"])
                col["mul"].append(REF_LIQUID["viscosity"] * 1000)
                col["kl"].append(REF_LIQUID["conductivity"])
                col["st"].append(REF_LIQUID["tension"] * 1000)
                col["mwl"].append(REF_LIQUID["mw"])
                vap = x > 0
                col["rv"].append(r(res.ex.ref.rho_vapour(pr), 3) if vap else None)
                col["cpv"].append(REF_VAPOUR["cp"] if vap else None)
                col["muv"].append(REF_VAPOUR["viscosity"] * 1000 if vap else None)
                col["kv"].append(REF_VAPOUR["conductivity"] if vap else None)
                col["mwv"].append(REF_VAPOUR["mw"] if vap else None)
            else:
                cp = (res.ex.hot if s == 1 else res.ex.cold).cp / 1000
                col["h"].append(r(cp * t, 2))
                col["x"].append(1.0)
                for k in ("rl", "cpl", "mul", "kl", "st", "mwl"):
                    col[k].append(None)
                col["rv"].append(r(gas_density(s, t, pr), 3))
                col["cpv"].append(cp)
                col["muv"].append(r(gas_viscosity(t, pr) * 1000, 6))
                col["kv"].append(r(gas_conductivity(t, pr), 5))
                col["mwv"].append(MW[s])
        for k in table:
            table[k].append(col[k])
    case.result("StreamProp_PointNumber", [[p + 1 for p in range(n)]] * 3, "Point",
                shape=[n, STREAMS])
    for key, name, caption, unit in (
            ("p", "StreamProp_Pressure", "Pressure", P_UNIT),
            ("t", "StreamProp_Temperature", "Temperature", T_UNIT),
            ("h", "StreamProp_SpecificEnthalpy", "Specific enthalpy", "kJ/kg"),
            ("x", "StreamProp_Quality", "Vapour mass fraction", None),
            ("rl", "StreamProp_LiquidDensity", "Liquid density", "kg/m3"),
            ("cpl", "StreamProp_LiquidSpecificHeat", "Liquid specific heat", "kJ/(kg K)"),
            ("mul", "StreamProp_LiquidViscosity", "Liquid viscosity", "mPa s"),
            ("kl", "StreamProp_LiquidThermalCond", "Liquid thermal conductivity", "W/(m K)"),
            ("st", "StreamProp_SurfaceTension", "Surface tension", "mN/m"),
            ("mwl", "StreamProp_LiquidMolecularWeight", "Liquid molecular weight", None),
            ("rv", "StreamProp_VaporDensity", "Vapour density", "kg/m3"),
            ("cpv", "StreamProp_VaporSpecificHeat", "Vapour specific heat", "kJ/(kg K)"),
            ("muv", "StreamProp_VaporViscosity", "Vapour viscosity", "mPa s"),
            ("kv", "StreamProp_VaporThermalCond", "Vapour thermal conductivity", "W/(m K)"),
            ("mwv", "StreamProp_VaporMolecularWeight", "Vapour molecular weight", None)):
        case.result(name, table[key], caption, unit, shape=[n, STREAMS])


# ---------------------------------------------------------------------------------------------
# Per-stream property data: stream 1 from the Kelm databank, stream 2 from a Tolva package file,
# stream 3 from the Calorix thermodynamics package.

COMPONENTS = {
    # symbol: MW, Pc bar, Tc K, liquid molar volume cm3/mol, normal boiling point K, omega
    "METHANE": (16.043, 45.99, 190.56, 37.97, 111.66, 0.011),
    "ETHANE": (30.070, 48.72, 305.32, 55.20, 184.55, 0.099),
    "PROPANE": (44.097, 42.48, 369.83, 75.70, 231.02, 0.152),
    "ISOBUTANE": (58.123, 36.40, 407.80, 97.80, 261.34, 0.184),
    "NITROGEN": (28.014, 33.98, 126.20, 34.70, 77.35, 0.037),
    "CARBON DIOXIDE": (44.010, 73.74, 304.12, 37.30, 194.67, 0.225),
}
STREAM_COMPONENTS = {
    1: [("METHANE", 0.90), ("ETHANE", 0.06), ("PROPANE", 0.01), ("NITROGEN", 0.02),
        ("CARBON DIOXIDE", 0.01)],
    2: [("METHANE", 0.93), ("ETHANE", 0.04), ("NITROGEN", 0.03)],
    3: [("PROPANE", 0.95), ("ETHANE", 0.04), ("ISOBUTANE", 0.01)],
}
ROWS = 10  # component rows offered per stream


def component_columns(fn):
    return [[fn(s, i) for i in range(ROWS)] for s in (1, 2, 3)]


def comp(s, i):
    lst = STREAM_COMPONENTS[s]
    return lst[i] if i < len(lst) else None


def add_property_input(case):
    case.input("DBToBeUsed", [1, 2, 3], "Source of physical properties",
               lst=[(0, "Not chosen"), (1, "Kelm databank"), (2, "Tolva property package"),
                    (3, "Calorix thermodynamics package"), (4, "Property curves only"),
                    (5, "Property curves and flow reference"), (6, "Simulator databank")])
    case.input("CompositionSpecification", [1, 1, 1], "Composition given as",
               lst=[(1, "Mole fractions"), (2, "Mass fractions"), (3, "Mole flows")])
    only = lambda stream, fn: component_columns(  # noqa: E731
        lambda s, i: fn(comp(s, i)) if s == stream and comp(s, i) else None)
    shape = [ROWS, STREAMS]
    case.input("KelmDBSymbol", only(1, lambda c: c[0]), "Component", shape=shape)
    case.input("KelmDBComposition", only(1, lambda c: c[1]), "Composition", shape=shape)
    case.input("ComponentType", component_columns(
        lambda s, i: 1 if comp(s, i) else None), "Component type", shape=shape,
        # 0 is the type the component page writes for a component the user has not typed.
        lst=[(0, "Default"), (1, "Normal"), (2, "Hypothetical"), (3, "Petroleum fraction")])
    case.input("TolvaDBName", only(2, lambda c: c[0].title()), "Component name", shape=shape)
    case.input("TolvaDBComposition", only(2, lambda c: c[1]), "Composition", shape=shape)
    case.input("TolvaDBSymbol", only(2, lambda c: c[0][:4]), "Package symbol", shape=shape)
    case.input("CalorixDBSymbols", only(3, lambda c: c[0].title()), "Component", shape=shape)
    case.input("CalorixDBComposition", only(3, lambda c: c[1]), "Composition", shape=shape)
    case.input("CalorixDBHypID", only(3, lambda c: 0), "Hypothetical id", shape=shape)
    case.input("FlowRateRef", [None] * 3, "Reference flow rate", "kg/s")
    # Codes 5 and above need interaction parameters (8 also NRTL, 5 also UNIQUAC parameters).
    case.input("VLECalculationMethod", [1, 1, 1], "Phase equilibrium method",
               lst=[(1, "Ideal"), (2, "Soave-Redlich-Kwong"), (3, "Peng-Robinson"),
                    (4, "Lee-Kesler-Plocker"), (5, "UNIQUAC"), (6, "Wilson"), (7, "Van Laar"),
                    (8, "NRTL")])
    case.input("VLECalculationType", [1, 1, 1], "Phase equilibrium type",
               lst=[(1, "Equilibrium"), (2, "Non-equilibrium")])
    # One element per stream on each stream's page: the component page of stream s shows
    # element s of page s.
    case.input("TolvaPropertyMethod", [[[None, None, None]], [[None, 2, None]],
                                       [[None, None, None]]], "Tolva property method",
               shape=[3, 1, 3], lst=[(1, "Peng-Robinson"), (2, "Soave-Redlich-Kwong"),
                                     (3, "Lee-Kesler-Plocker")])
    # The method names remembered for each stream, so that another package file's list can
    # be matched by name.
    case.input("PropertyMethodString", [None, "Soave-Redlich-Kwong", None],
               "Remembered property method")
    case.input("FreeWaterMethodString", [None, "Steam tables", None],
               "Remembered free water method")
    case.scalar("TolvaPropertySelection", None, "Tolva component selection option")
    for name, caption, values, lst in (
            ("FreeWaterMethod", "Free water method", [None, 1, None],
             [(1, "Steam tables"), (2, "None")]),
            ("Solubility", "Water solubility", [None, 1, None], [(1, "Kerosene"), (2, "None")]),
            # 3 and 4 are the defaults the component page writes for a package's method.
            ("FlashOption", "Flash option", [None, 1, None],
             [(1, "Two phase"), (2, "Three phase"), (3, "Reference-equation flash"),
              (4, "Package flash")]),
            ("PropertyMethod", "Property method", [None, 2, None], None),
            ("CalorixAdvanced", "Individual phase models", [0, 0, 0], YES_NO),
            ("ApplicationType", "Application type", [1, 1, 2],
             [(1, "Single phase"), (2, "Boiling"), (3, "Condensing")]),
            ("OverwriteProperties", "Overwrite properties", [0, 0, 0], None)):
        case.input(name, values, caption, lst=lst)
    case.input("TolvaFileName", [None, "C:\\Cases\\E-101\\residue_gas.tlrbkp", None],
               "Tolva package file")
    case.scalar("TolvaReferenceFilename", None, "Referenced problem file")
    case.input("StrBuff", [None] * ROWS, "Component names")
    case.input("CalorixDBHypMW", only(3, lambda c: None), "Hypothetical molecular weight",
               shape=shape)
    # Binary interaction parameters of the Kelm stream (k = 1 .. 10, row i = component i).
    for k in range(1, ROWS + 1):
        case.input(f"EqInter{k:02d}", component_columns(
            lambda s, i, k=k: interaction(comp(s, i), comp(s, k - 1)) if s == 1 else None),
            f"Interaction parameter with component {k}", shape=shape)
        case.input(f"EqNRTL{k:02d}", [[None] * ROWS] * 3, f"NRTL parameter with component {k}",
                   shape=shape)
    case.input("EqSurPar", component_columns(
        lambda s, i: UNIQUAC[comp(s, i)[0]][1] if comp(s, i) else None),
        "UNIQUAC surface parameter", shape=shape)
    case.input("EqVolPar", component_columns(
        lambda s, i: UNIQUAC[comp(s, i)[0]][0] if comp(s, i) else None),
        "UNIQUAC volume parameter", shape=shape)


# UNIQUAC volume and surface parameters (r, q).
UNIQUAC = {"METHANE": (1.129, 1.124), "ETHANE": (1.802, 1.696), "PROPANE": (2.478, 2.236),
           "ISOBUTANE": (3.151, 2.776), "NITROGEN": (0.856, 0.930),
           "CARBON DIOXIDE": (1.300, 1.292)}
# Peng-Robinson binary interaction parameters; pairs not listed are 0.
KIJ = {frozenset(("METHANE", "NITROGEN")): 0.030, frozenset(("METHANE", "CARBON DIOXIDE")): 0.092,
       frozenset(("ETHANE", "NITROGEN")): 0.040, frozenset(("ETHANE", "CARBON DIOXIDE")): 0.132,
       frozenset(("PROPANE", "NITROGEN")): 0.085, frozenset(("PROPANE", "CARBON DIOXIDE")): 0.124,
       frozenset(("METHANE", "PROPANE")): 0.009, frozenset(("NITROGEN", "CARBON DIOXIDE")): -0.017}


def interaction(a, b):
    if a is None or b is None:
        return None
    if a[0] == b[0]:
        return 0.0
    return KIJ.get(frozenset((a[0], b[0])), 0.0)


CURVE_POINTS = 8


def property_curves(s):
    """One curve set per stream: temperatures over the range the stream sees."""
    if s == 1:
        temps = [35 - 10 * i for i in range(CURVE_POINTS)]  # 35 .. -35
        pressure = 60.0
    elif s == 2:
        temps = [-40 + 10 * i for i in range(CURVE_POINTS)]  # -40 .. 30
        pressure = 25.0
    else:
        temps = [-44 + 1.5 * i for i in range(CURVE_POINTS)]  # -44 .. -33.5, the boiling range
        pressure = 1.15
    ref = Refrigerant(2.5, 1.05, 0.28, 1200.0, 2200.0)
    rows = []
    for t in temps:
        row = {"Temperature": t}
        if s == 3:
            bub, dew = ref.bubble(pressure), ref.dew(pressure)
            x = 0.0 if t <= bub else 1.0 if t >= dew else (t - bub) / (dew - bub)
            h = -310.0 + REF_LIQUID["cp"] * (min(t, bub) - ref.t_in) + 420.0 * x
            if t > dew:
                h += REF_VAPOUR["cp"] * (t - dew)
            row.update({"LiquidDensity": REF_LIQUID["density"] if x < 1 else None,
                        "LiquidSpecificHeat": REF_LIQUID["cp"] if x < 1 else None,
                        "LiquidViscosity": REF_LIQUID["viscosity"] * 1000 if x < 1 else None,
                        "LiquidThermalConductivity": REF_LIQUID["conductivity"] if x < 1 else None,
                        "LiquidSurfaceTension": REF_LIQUID["tension"] * 1000 if x < 1 else None,
                        "LiquidMolecularWeight": REF_LIQUID["mw"] if x < 1 else None,
                        "SpecificEnthalpy": r(h, 2), "VaporMassFraction": r(x, 4),
                        "VaporDensity": r(ref.rho_vapour(pressure), 3) if x > 0 else None,
                        "VaporSpecificHeat": REF_VAPOUR["cp"] if x > 0 else None,
                        "VaporViscosity": REF_VAPOUR["viscosity"] * 1000 if x > 0 else None,
                        "VaporThermalConductivity": REF_VAPOUR["conductivity"] if x > 0 else None,
                        "VaporMolecularWeight": REF_VAPOUR["mw"] if x > 0 else None})
        else:
            cp = 2.7 if s == 1 else 2.3
            row.update({"SpecificEnthalpy": r(cp * t, 2), "VaporMassFraction": 1.0,
                        "VaporDensity": r(gas_density(s, t, pressure), 3),
                        "VaporSpecificHeat": cp,
                        "VaporViscosity": r(gas_viscosity(t, pressure) * 1000, 6),
                        "VaporThermalConductivity": r(gas_conductivity(t, pressure), 5),
                        "VaporMolecularWeight": MW[s]})
        rows.append(row)
    return rows, pressure, temps


CURVE_NAMES = [
    ("Temperature", T_UNIT), ("LiquidDensity", "kg/m3"), ("LiquidSpecificHeat", "kJ/(kg K)"),
    ("LiquidViscosity", "mPa s"), ("LiquidThermalConductivity", "W/(m K)"),
    ("LiquidSurfaceTension", "mN/m"), ("LiquidMolecularWeight", None),
    ("SpecificEnthalpy", "kJ/kg"), ("NonNewtonianFlowKValue", None),
    ("NonNewtonianFlownValue", None), ("VaporMassFraction", None), ("VaporDensity", "kg/m3"),
    ("VaporSpecificHeat", "kJ/(kg K)"), ("VaporViscosity", "mPa s"),
    ("VaporThermalConductivity", "W/(m K)"), ("VaporMolecularWeight", None),
    ("Liquid2MassFraction", None), ("Liquid2Density", "kg/m3"),
    ("Liquid2SpecificHeat", "kJ/(kg K)"), ("Liquid2Viscosity", "mPa s"),
    ("Liquid2ThermalConductivity", "W/(m K)"), ("Liquid2SurfaceTension", "mN/m"),
    ("Liquid2MolecularWeight", None)]


def add_property_curves(case):
    curves = {s: property_curves(s) for s in (1, 2, 3)}
    shape = [CURVE_POINTS, 1, STREAMS]  # row = point, column = curve set, page = stream
    for name, unit in CURVE_NAMES:
        pages = [[[row.get(name) for row in curves[s][0]]] for s in (1, 2, 3)]
        case.input(name, pages, key_caption(name), unit, shape=shape)
    case.input("TemperatureRangeOption", [1, 1, 1], "Temperature range",
               lst=[(1, "From process data"), (2, "Given")])
    case.input("TemperatureLow", [min(curves[s][2]) for s in (1, 2, 3)], "Lowest temperature",
               T_UNIT)
    case.input("TemperatureHigh", [max(curves[s][2]) for s in (1, 2, 3)], "Highest temperature",
               T_UNIT)
    case.input("NumberOfPointsOnCurve", [CURVE_POINTS] * 3, "Points per curve")
    case.input("NumberOfCurves", [1, 1, 1], "Curve sets")
    case.input("PressureReference", [[curves[s][1]] for s in (1, 2, 3)], "Curve pressure",
               P_UNIT, shape=[1, STREAMS])
    case.input("FlowRate", [7.0, 5.5, 2.5], "Flow rate for the curves", "kg/s")
    # Compositions of the phases along each curve: the gases are all vapour; the refrigerant's
    # vapour is richer in ethane than its liquid while it boils.
    k_value = {"ETHANE": 4.0, "PROPANE": 0.97, "ISOBUTANE": 0.35}
    for n in range(1, 51):
        nn = f"{n:02d}"
        liq, vap = [], []
        for s in (1, 2, 3):
            c = comp(s, n - 1)
            rows_l, rows_v = [], []
            for row in curves[s][0]:
                if c is None:
                    rows_l.append(None)
                    rows_v.append(None)
                elif s != 3:
                    rows_l.append(None)
                    rows_v.append(c[1])
                else:
                    x = row["VaporMassFraction"]
                    z = c[1]
                    k = k_value[c[0]]
                    xl = z / (1 + x * (k - 1))
                    rows_l.append(r(xl, 4) if x < 1 else None)
                    rows_v.append(r(k * xl, 4) if x > 0 else None)
            liq.append([rows_l])
            vap.append([rows_v])
        case.input(f"Comp{nn}LiqMoleFrc", liq, f"Liquid mole fraction {nn}", shape=shape)
        case.input(f"Comp{nn}VapMoleFrc", vap, f"Vapour mole fraction {nn}", shape=shape)
        case.input(f"Comp{nn}Liq2MoleFrc", [[[None] * CURVE_POINTS]] * 3,
                   f"Second liquid mole fraction {nn}", shape=shape)
    shape2 = [ROWS, STREAMS]
    symbols = component_columns(lambda s, i: comp(s, i)[0] if comp(s, i) else None)
    case.input("DBSymb", symbols, "Component", shape=shape2)
    for j, (name, unit) in enumerate((("CompMolecularWeight", None),
                                      ("CompCriticalPressure", P_UNIT),
                                      ("CompCriticalTemperature", "K"),
                                      ("CompMolarVolume", "cm3/mol"),
                                      ("CompNormalBoilingPoint", "K"),
                                      ("CompAcentricFactor", None))):
        case.input(name, component_columns(
            lambda s, i, j=j: COMPONENTS[comp(s, i)[0]][j] if comp(s, i) else None),
            key_caption(name[4:]), unit, shape=shape2)
    case.input("CompDipoleMoment", component_columns(
        lambda s, i: (0.1 if comp(s, i)[0] == "ISOBUTANE" else 0.0) if comp(s, i) else None),
        "Dipole moment", "debye", shape=shape2)
    case.input("HtLdCumul", [[[None] * CURVE_POINTS]] * 3, "Cumulative heat load", Q_UNIT,
               shape=shape)


# ---------------------------------------------------------------------------------------------
# Recap of two cases, messages, host services


def add_recap(case, cases):
    recap = [("Recap_FeedFlow", "Feed gas flow", "kg/s", lambda c: c["flow"], 2),
             ("Recap_HeatLoad", "Heat load", Q_UNIT, lambda c: c["qh"], 1),
             ("Recap_MTD", "Mean temperature difference", "K", lambda c: c["mtd"], 2),
             ("Recap_UAvalue", "UA value", "kW/K", lambda c: c["qh"] / c["mtd"], 1),
             ("Recap_FeedOutletTemperature", "Feed gas outlet temperature", T_UNIT,
              lambda c: c["out"][0], 2),
             ("Recap_ResidueOutletTemperature", "Residue gas outlet temperature", T_UNIT,
              lambda c: c["out"][1], 2),
             ("Recap_RefrigerantOutletQuality", "Refrigerant outlet vapour fraction", None,
              lambda c: c["out_q"], 3)]
    case.input("RecapVariables", [name for name, *_ in recap], "Recap variables")
    for name, caption, unit, fn, digits in recap:
        case.result(name, [r(fn(c), digits) for c in cases], caption, unit)
    case.global_("RecapCaseAttr", [0, 0], "Recap attribute")
    case.global_("TubeType", [None], "Tube type")
    case.data["case_letters"] = {"1": "A", "2": "B"}


def add_messages(case, res, pd, totals):
    q_out = pd["out_q"][2]
    msgs = [
        "Simulation of case A converged after 14 iterations.",
        f"Heat load {totals['qh']:.1f} kW; heat balance error "
        f"{100 * (totals['qh'] - totals['qc']) / totals['qh']:.3f} %.",
        f"Warning: stream 3 leaves with vapour fraction {q_out:.2f}; thermosiphon circulation "
        "is low for a vapour fraction above 0.5.",
        f"Warning: feed gas outlet {pd['outlet_t'][0]:.1f} °C is above the datasheet value "
        "-30.0 °C.",
        "Note: stream 3 enters 4.5 K subcooled by the liquid head of the downcomer.",
    ]
    case.result("PlateFinMsg", msgs, "Messages")
    case.data["messages"] = {
        "ReduceNumberOfStreams": "Reducing the number of streams deletes the data of the "
                                 "streams removed. Continue?",
        "SimulatorDatabankWarning": "Simulator databanks cannot be used in this program.",
        "LosePropertiesWarning": "Changing the source of physical properties deletes the "
                                 "stream's property data. Continue?",
        "TolvaPropertiesWarning": "The Tolva package file of this stream will be replaced. "
                                  "Continue?",
        "FileNotFound": "The file cannot be found.",
    }


def add_host_state(case):
    case.data["streams_with_own_properties"] = [1, 2, 3]
    case.data["files"] = ["C:\\Cases\\E-101\\residue_gas.tlrbkp",
                          "C:\\Cases\\E-101\\gas_plant.tlpdf"]
    case.data["thermo_infos"] = {"CalorixInfo3": {"type": "thermo", "ready": True,
                                                  "package_name": "Peng-Robinson",
                                                  "components": ["Propane", "Ethane",
                                                                 "Isobutane"]},
                                 # The package-file holders of the first and second side.
                                 "TolvaProperties1": {"type": "package_file"},
                                 "TolvaProperties2": {"type": "package_file"}}
    case.data["registry"] = [{"key": "SOFTWARE\\Velorin\\Calorix", "name": "DatabasesPath",
                              "data": "C:\\Calorix\\Databases"}]


# ---------------------------------------------------------------------------------------------
# Writing


def dump(value, indent=0):
    """JSON with one item per line for objects and arrays of arrays, plain arrays inline."""
    pad = " " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        inner = ",\n".join(f'{pad}  {json.dumps(k, ensure_ascii=False)}: {dump(v, indent + 2)}'
                           for k, v in value.items())
        return "{\n" + inner + "\n" + pad + "}"
    if isinstance(value, list) and any(isinstance(v, (list, dict)) for v in value):
        inner = ",\n".join(pad + "  " + dump(v, indent + 2) for v in value)
        return "[\n" + inner + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


# Areas whose every item holds one entry per stream (rows), one column per stream or one page
# per stream; the property input and curves below are per stream too.
PER_STREAM_AREAS = ("Strm_", "Strm0_", "StrSpec_", "StrDesign_", "StrCalc_", "StreamPoint_",
                    "StreamProp_", "StrGeom_", "StrmDp_", "StrmDpPc_", "StrMflux_",
                    "LayerDetail_")


def shape_of(item):
    shape = item.get("shape")
    if shape is None:
        return [len(item.get("values", [])), 1, 1]
    if isinstance(shape, int):
        return [shape, 1, 1]
    return list(shape) + [1] * (3 - len(shape))


def declare_stream_axes(case, per_stream_inputs):
    """Every axis of a per-stream variable that is as long as the case has streams is a stream
    axis: the host grows and shrinks it with the number of streams."""
    for collection in ("input_variables", "result_variables"):
        for name, item in case.data[collection].items():
            if not (name.startswith(PER_STREAM_AREAS) or
                    (collection == "input_variables" and name in per_stream_inputs)):
                continue
            rows, cols, pages = shape_of(item)
            axes = [axis for axis, n in (("rows", rows if cols == 1 else 0),
                                         ("columns", cols), ("pages", pages))
                    if n == STREAMS]
            if axes:
                item["stream_axis"] = axes[0] if len(axes) == 1 else axes


def build():
    ex = rated_exchanger()
    ex.solve()
    check(ex)
    ex_b = rated_exchanger(hot_flow=8.0)  # case B of the recap: 15 % more feed gas
    ex_b.solve()
    check(ex_b)
    res, res_b = Results(ex), Results(ex_b)

    case = Case()
    fill_input(case)
    pd = add_process_data(case, res, res_b)
    stats = add_point_results(case, res)
    add_stream_points(case, res, stats)
    add_layer_results(case, res)
    add_saved_points(case, res)
    add_zigzag(case, res)
    add_layer_loads(case, res)
    totals = add_stream_results(case, res, pd, stats)
    add_geometry_results(case, res)
    add_pressure_and_distributors(case, res, pd)
    add_thermosiphon_results(case, res, pd)
    add_stream_properties(case, res)
    before = set(case.data["input_variables"])
    add_property_input(case)
    add_property_curves(case)
    declare_stream_axes(case, set(case.data["input_variables"]) - before)

    def summary(r_, flow):
        return {"flow": flow, "qh": -r_.duty(1), "mtd": mean_temperature_difference(r_),
                "out": [r_.t_stream(s, r_.outlet_p(s)) for s in (1, 2, 3)],
                "out_q": r_.quality(3, r_.outlet_p(3))}

    add_recap(case, [summary(res, 7.0), summary(res_b, 8.0)])
    add_messages(case, res, pd, totals)
    add_host_state(case)
    return case, totals


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "examples", "cases",
                                                             "sample.json")
    case, totals = build()
    with open(out, "w", encoding="utf-8") as f:
        f.write(dump(case.data) + "\n")
    print(f"wrote {out}: heat load {totals['qh']:.1f} kW hot, {totals['qc']:.1f} kW cold")


if __name__ == "__main__":
    main()
