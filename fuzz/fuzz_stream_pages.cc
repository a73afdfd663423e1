// A stateful run over the per-stream pages (frmAplComp<n>, frmAplPhysProp<n>), the options page
// frmPlaApplOpt and the consistency checks, on the sample case: pages opened and closed, the
// protocol calls, user actions, answers queued for message boxes, file dialogs and outside
// objects, edits of the case by the host, failing calls and empty objects, in any order.
//
// Oracles, checked after every step:
//  - nothing crashes, leaks or reaches undefined behaviour, and a failure is a platefin::Error;
//  - the columns of every component grid stay aligned: before the run every row of the
//    grids' variables is given a tag that every column of the row carries (symbol "C<t>",
//    numbers t / 10000 or t, name "N<t>"), so a row whose columns carry different tags, or a
//    tag without its symbol, is a row that went from some of the grid's variables and not
//    from the others;
//  - steps whose outcome is "nothing changes" leave the case byte-identical: every value, input
//    status, switch and selection (the steps are listed at NothingChanges below);
//  - LoadForm leaves the default mouse pointer, and at the end every open page can be closed,
//    once the faults are switched off.
// A finding prints what was violated and the steps that led there, and aborts. Every input
// starts from a freshly read sample, so it depends on nothing else: reproduce a finding with
// build/fuzz/fuzz/fuzz_stream_pages FILE (PLATEFIN_FUZZ_STEPS=1 prints each step as it runs).
// The seeds in corpus/stream_pages/ are written by stream_pages_seeds.py.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platefin/component/CPlateFin.h"
#include "platefin/controls/control.h"
#include "platefin/controls/grid.h"
#include "platefin/host/memory/case_file.h"
#include "platefin/pages/common/embedded_form.h"
#include "platefin/pages/common/module_state.h"
#include "tools/workbench/workbench.h"

namespace {

namespace pf = platefin;
using pf::Variant;
using pf::memory::MemoryHost;
using pf::memory::MemoryVariable;

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int Pick(int n) { return Byte() % n; }
  template <class T>
  T Raw() {
    T v{};
    uint8_t bytes[sizeof(T)] = {};
    for (auto& b : bytes) b = Byte();
    std::memcpy(&v, bytes, sizeof v);
    return v;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The steps of the input so far, printed with a finding.
std::vector<std::string>& StepsSoFar() {
  static std::vector<std::string> steps;
  return steps;
}

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "\n== stream_pages finding: %s\n== after the steps:\n", what.c_str());
  for (const std::string& step : StepsSoFar()) std::fprintf(stderr, "  %s\n", step.c_str());
  std::abort();
}

// The failure the current step ended with, if any (for the list of steps).
std::string& StepFailure() {
  static std::string failure;
  return failure;
}

// What an oracle found to hold in the current step, if it was checked (for the list of steps).
std::string& StepNote() {
  static std::string note;
  return note;
}

// Runs one step; a platefin::Error is an allowed outcome. Gives whether it went through.
template <class F>
bool Try(F&& f) {
  try {
    f();
    return true;
  } catch (const pf::Error& e) {
    StepFailure() = e.what();
    return false;
  }
}

// --- The component grids and their row tags ---

// kType is the component type, a list value that carries no tag: a written row gets "Normal".
enum class Cell { kText, kName, kFraction, kNumber, kType };
struct GridColumn {
  const char* variable;
  Cell cell;
  // Every tagged row carries its tag in this column too (nothing in the module writes the
  // column on its own); otherwise an empty cell or a value without a tag is allowed.
  bool whole;
};
struct ComponentGrid {
  const char* control;
  std::vector<GridColumn> columns;  // the symbol column first
  // The streams share the list (the Tolva package): a component added for one stream is
  // written, symbol only, into every stream's list at the row just added, over what that row
  // held. Such a symbol carries a package tag and may stand beside any older row's columns.
  bool shared_list = false;
};

// Tags of the components the package's finder returns; those of rows written whole are below.
constexpr int kPackageTags = 50000;

// The grids and the columns whose pairing is checked. The Kelm component type is a list value
// (which the page defaults where it is empty), so it is written with its row but not checked. The
// Tolva composition is left out: deleting a row on one stream also deletes the composition, and
// only the composition, of that row on the other streams (the package, which the streams share,
// keeps their symbols and names), and the page empties the composition after loading a package
// file, while the symbols stay. For the same sharing the Tolva lists of the streams may differ in
// length after a delete, and a package search then writes its symbol over another stream's row (see
// shared_list).
const std::vector<ComponentGrid>& Grids() {
  static const std::vector<ComponentGrid> grids = {
      {"grdbKelmCompSymb",
       {{"KelmDBSymbol", Cell::kText, true},
        {"KelmDBComposition", Cell::kFraction, true},
        {"ComponentType", Cell::kType, false}}},
      {"grdbTolvaCompSymb",
       {{"TolvaDBSymbol", Cell::kText, false}, {"TolvaDBName", Cell::kName, false}},
       true},
      {"grdbCalorixCompSymb",
       {{"CalorixDBSymbols", Cell::kText, true},
        {"CalorixDBComposition", Cell::kFraction, true},
        {"CalorixDBHypID", Cell::kNumber, true}}},
  };
  return grids;
}

Variant TagValue(Cell cell, int tag) {
  switch (cell) {
    case Cell::kText: return Variant("C" + std::to_string(tag));
    case Cell::kName: return Variant("N" + std::to_string(tag));
    case Cell::kFraction: return Variant(tag / 10000.0);
    case Cell::kNumber: return Variant(tag);
    case Cell::kType: return Variant(1);
  }
  return {};
}

// The tag a cell carries, 0 for none.
int TagOf(Cell cell, const Variant& v) {
  if (cell == Cell::kType) return 0;
  if (cell == Cell::kText || cell == Cell::kName) {
    if (!v.IsText()) return 0;
    const std::string& s = v.text();
    const char prefix = cell == Cell::kText ? 'C' : 'N';
    if (s.size() < 2 || s.size() > 6 || s[0] != prefix) return 0;
    int tag = 0;
    for (size_t i = 1; i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9') return 0;
      tag = tag * 10 + (s[i] - '0');
    }
    return tag;
  }
  if (!v.IsNumber()) return 0;
  const double scaled = cell == Cell::kFraction ? v.ToDouble() * 10000.0 : v.ToDouble();
  const double rounded = std::round(scaled);
  if (rounded < 1000 || rounded > 99999 || std::fabs(scaled - rounded) > 1e-6) return 0;
  return static_cast<int>(rounded);
}

// A cell of the stand-in's model; Empty outside the variable.
Variant CellValue(const MemoryVariable* v, int32_t row, int32_t stream) {
  if (v == nullptr || row < 1 || row > v->rows() || stream < 1 || stream > v->columns()) return {};
  try {
    return v->value(row, stream);
  } catch (const pf::Error&) {  // a last column the host made shorter
    return {};
  }
}

bool IsBlank(const Variant& v) { return v.IsEmpty() || (v.IsText() && v.text().empty()); }

// Tags start at 1000 so that no value of the case (a component type 1 to 3, an identifier 0,
// a fraction) reads as one; they grow with every row written.
class Tags {
 public:
  int Next() { return next_++; }
  int NextPackage() { return last_package_ = next_package_++; }
  // The component the finder returned last (0 before any), to offer it again.
  int last_package() const { return last_package_; }

 private:
  int next_ = 1000;
  int next_package_ = kPackageTags;
  int last_package_ = 0;
};

MemoryVariable* GridVariable(const MemoryHost& host, const char* name) {
  return host.FindInput(name).get();
}

void WriteRow(MemoryHost& host, const ComponentGrid& grid, int32_t stream, int32_t row,
              std::optional<int> tag) {
  for (const GridColumn& column : grid.columns) {
    MemoryVariable* v = GridVariable(host, column.variable);
    if (v == nullptr || stream > v->columns() || row < 1 || row > v->rows()) continue;
    v->set_value(row, stream, 1, tag ? TagValue(column.cell, *tag) : Variant(), tag ? 1 : 0);
  }
}

// Gives every filled row of every grid, on every stream, a tag of its own, and empties the rows
// below (the sample fills the component types of streams whose Kelm list is empty).
void TagAllRows(MemoryHost& host, Tags& tags) {
  for (const ComponentGrid& grid : Grids()) {
    MemoryVariable* symbols = GridVariable(host, grid.columns[0].variable);
    if (symbols == nullptr) continue;
    for (int32_t s = 1; s <= symbols->columns(); ++s) {
      for (int32_t r = 1; r <= symbols->rows(); ++r) {
        const bool filled = !IsBlank(CellValue(symbols, r, s));
        WriteRow(host, grid, s, r, filled ? std::optional<int>(tags.Next()) : std::nullopt);
      }
    }
  }
}

std::string Describe(const ComponentGrid& grid, int32_t stream, int32_t row,
                     const std::string& what, const MemoryHost& host) {
  std::string out = std::string(grid.control) + ", stream " + std::to_string(stream) + ", row " +
                    std::to_string(row) + ": " + what + " (";
  for (const GridColumn& column : grid.columns) {
    MemoryVariable* v = GridVariable(host, column.variable);
    out += std::string(column.variable) + "=";
    out += v != nullptr ? "\"" + CellValue(v, row, stream).ToText() + "\"" : "-";
    out += " ";
  }
  return out + ")";
}

// The alignment oracle: in every row of every grid the columns carry one tag, the columns that
// always carry it carry it together, and no tag stands in a row without a symbol.
void CheckAligned(const MemoryHost& host, const std::string& after) {
  for (const ComponentGrid& grid : Grids()) {
    std::vector<MemoryVariable*> vars;
    int32_t streams = 1 << 30;
    int32_t rows = 0;
    for (const GridColumn& column : grid.columns) {
      MemoryVariable* v = GridVariable(host, column.variable);
      vars.push_back(v);
      if (v == nullptr) continue;
      streams = std::min(streams, v->columns());
      rows = std::max(rows, v->rows());
    }
    if (vars[0] == nullptr) continue;
    for (int32_t s = 1; s <= streams; ++s) {
      for (int32_t r = 1; r <= rows; ++r) {
        int tag = 0;
        bool whole_missing = false;
        bool symbol_blank = true;
        for (size_t c = 0; c < grid.columns.size(); ++c) {
          const MemoryVariable* v = vars[c];
          const Variant value = CellValue(v, r, s);
          const int t = TagOf(grid.columns[c].cell, value);
          if (c == 0) {
            symbol_blank = IsBlank(value);
            // A symbol the package wrote over the row: the other columns are the row's own.
            if (grid.shared_list && t >= kPackageTags) break;
          }
          if (t == 0) {
            if (grid.columns[c].whole && v != nullptr) whole_missing = true;
            continue;
          }
          if (tag != 0 && t != tag) {
            Finding(Describe(grid, s, r, "columns of different rows side by side after " + after,
                             host));
          }
          tag = t;
        }
        if (tag != 0 && symbol_blank) {
          Finding(
              Describe(grid, s, r, "values left in a row whose symbol went, after " + after, host));
        }
        if (tag != 0 && whole_missing) {
          Finding(
              Describe(grid, s, r, "a row that went from some columns only, after " + after, host));
        }
      }
    }
  }
}

// --- The case, for the "nothing changes" oracle ---

const nlohmann::json& OriginalCase() {
  static const nlohmann::json original =
      nlohmann::json::parse(pf::workbench::SampleCaseText(), nullptr, false);
  return original;
}

// The text the case gives for a message key.
std::string MessageText(const char* key) {
  const auto& messages = OriginalCase()["messages"];
  return messages.contains(key) ? messages[key].get<std::string>() : std::string();
}

// Whether the message boxes shown from `from` on are exactly one, of that key, so answered.
bool OneBox(const pf::memory::ScriptedPlatform& platform, size_t from, const char* key,
            pf::host::MsgBoxResult answer) {
  const auto& shown = platform.message_boxes();
  return shown.size() == from + 1 && shown[from].request.text == MessageText(key) &&
         shown[from].answer == answer;
}

void AppendValue(std::string& out, const Variant& v) {
  switch (v.kind()) {
    case Variant::Kind::kEmpty: out += "Empty"; return;
    case Variant::Kind::kText: out += '"' + v.text() + '"'; return;
    case Variant::Kind::kDouble: {
      // Bit for bit: two doubles that print alike are still told apart.
      const double d = v.ToDouble();
      uint64_t bits = 0;
      std::memcpy(&bits, &d, sizeof bits);
      out += "d" + std::to_string(bits);
      return;
    }
    default: out += v.ToText() + (v.kind() == Variant::Kind::kBool ? "b" : "i"); return;
  }
}

void AddVariables(std::vector<std::string>& lines, const char* collection,
                  const pf::memory::NameMap<MemoryVariable>& variables) {
  for (const auto& [folded, v] : variables.items()) {
    std::string line = std::string(collection) + " " + v->name() + ": shape " +
                       std::to_string(v->rows()) + "x" + std::to_string(v->columns()) + "x" +
                       std::to_string(v->pages()) + " elements " +
                       std::to_string(v->element_count()) + " selected column " +
                       std::to_string(v->selected_column()) + " page " +
                       std::to_string(v->selected_page()) + (v->active() ? " active" : " inactive");
    for (int32_t c = 1; c <= v->columns(); ++c) {
      if (!v->column_active(c)) line += " column " + std::to_string(c) + " out";
    }
    line += " values";
    for (int32_t p = 1; p <= v->pages(); ++p) {
      for (int32_t i = 1; i <= v->element_count(); ++i) {
        line += ' ';
        AppendValue(line, v->item(i, p));
        line += "/" + std::to_string(v->item_status(i, p));
      }
    }
    lines.push_back(std::move(line));
  }
}

void AddScalars(std::vector<std::string>& lines, const char* collection,
                const pf::memory::NameMap<pf::memory::MemoryScalar>& scalars) {
  for (const auto& [folded, sc] : scalars.items()) {
    std::string line = std::string(collection) + " " + sc->name() + ": ";
    AppendValue(line, sc->value());
    line += "/" + std::to_string(sc->status()) + (sc->active() ? " active" : " inactive");
    lines.push_back(std::move(line));
  }
}

// The case as the host keeps it, one line per item in name order: every value with its input
// status, the switches and the selections of every variable and scalar, and the application
// state; what the downloaded case file holds of the data (its descriptions never change).
std::vector<std::string> CaseLines(MemoryHost& host) {
  std::vector<std::string> lines;
  lines.push_back("streams " + std::to_string(host.number_of_streams()) + " case " +
                  std::to_string(host.current_case()) + " application " + host.application_name());
  std::string own = "own properties";
  for (int16_t s = 1; s <= 20; ++s) own += host.stream_has_own_properties(s) ? " 1" : " 0";
  lines.push_back(std::move(own));
  AddVariables(lines, "input", host.input_variables().variables());
  AddVariables(lines, "result", host.result_variables().variables());
  AddVariables(lines, "global", host.global_variables().variables());
  AddVariables(lines, "temporary", host.temporary_variables().variables());
  AddScalars(lines, "scalar", host.scalars().scalars());
  AddScalars(lines, "result scalar", host.result_scalars().scalars());
  std::sort(lines.begin() + 2, lines.end());
  return lines;
}

// Steps whose outcome is "nothing changes" in the case, checked byte for byte:
//  - Resize and XYMove of any page, whatever fails on the way (they move and fit controls);
//  - a component grid's row selection with a row number of 0 or less;
//  - the grid's own row delete and insert when they fail: they happen in all the grid's
//    columns or in none;
//  - the package import and reference answered Cancel at their warning, and the import whose
//    file dialog was cancelled;
//  - a databank choice refused (a simulator databank) or cancelled at the warning, when the
//    previous choice, which was input, is what the page writes back;
//  - the options page's stream count entered unchanged, or reduced and answered Cancel, when
//    the count was input;
//  - the final check in start-up mode 4.
// Those from the import on only when the step itself went through: a failing call ends such a
// step with the steps before it done.
class NothingChanges {
 public:
  explicit NothingChanges(MemoryHost& host, std::string step)
      : host_(host), step_(std::move(step)), before_(CaseLines(host)) {}
  void Check() const {
    const std::vector<std::string> after = CaseLines(host_);
    if (after == before_) {
      StepNote() = "  (case unchanged, as it must be)";
      return;
    }
    std::string changed;
    for (size_t i = 0; i < std::max(after.size(), before_.size()); ++i) {
      const std::string b = i < before_.size() ? before_[i] : "(none)";
      const std::string a = i < after.size() ? after[i] : "(none)";
      if (a == b) continue;
      changed += "\n  before: " + b.substr(0, 400) + "\n  after:  " + a.substr(0, 400);
      break;
    }
    Finding("the case changed in a step that changes nothing: " + step_ + changed);
  }

 private:
  MemoryHost& host_;
  std::string step_;
  std::vector<std::string> before_;
};

// --- Pages ---

enum class Kind { kComp, kPhysProp, kApplOpt };
struct Slot {
  std::shared_ptr<pf::pages::EmbeddedForm> page;
  Kind kind = Kind::kComp;
  int16_t stream = 0;
};

constexpr int kSlots = 3;
constexpr int32_t kHostWindow = 200;

const char* const kFiles[] = {
    "",  // a cancelled dialog
    "C:\\Cases\\E-101\\residue_gas.tlrbkp",
    "C:\\Cases\\E-101\\gas_plant.tlpdf",
    "C:\\Cases\\E-101\\missing.tlrpdf",
    "c:\\cases\\e-101\\RESIDUE_GAS.TLRBKP",
    "D:\\other.txt",
};
constexpr int kFileCount = sizeof kFiles / sizeof kFiles[0];

pf::controls::Control* Lookup(Slot& slot, std::string_view name, int index = -1) {
  pf::controls::ControlTree* tree = nullptr;
  if (!Try([&] { tree = &slot.page->Tree(); })) return nullptr;
  return tree->Lookup(name, index);
}

struct World {
  pf::memory::StandIn standin;
  Tags tags;
  std::string step;  // the step now running, for findings
  int start_up_mode = 0;
  // The file-dialog answers queued and not yet taken, as the stand-in takes them.
  std::deque<std::string> file_answers;
  size_t dialogs_seen = 0;
  // Takes the answers of the dialogs shown since the last call off the mirror.
  void SyncDialogs() {
    const size_t shown = standin.host->ui().file_dialogs().size();
    for (; dialogs_seen < shown; ++dialogs_seen) {
      if (!file_answers.empty()) file_answers.pop_front();
    }
  }
};

const char* KindName(Kind k) {
  switch (k) {
    case Kind::kComp: return "frmAplComp";
    case Kind::kPhysProp: return "frmAplPhysProp";
    case Kind::kApplOpt: return "frmPlaApplOpt";
  }
  return "";
}

// A user action on the component page, from a table of what a user does there.
void CompAction(World& w, Slot& slot, Input& in) {
  MemoryHost& host = *w.standin.host;
  auto act = [&](std::string_view name, std::string_view action, const Variant& value,
                 int index = -1) {
    w.step += " " + std::string(name) + (index >= 0 ? "(" + std::to_string(index) + ")" : "") +
              "." + std::string(action) + "(" + value.ToText() + ")";
    pf::controls::Control* c = Lookup(slot, name, index);
    if (c == nullptr) return false;
    return Try([&] { c->UserAction(action, value); });
  };
  const auto& grids = Grids();
  switch (in.Pick(16)) {
    case 0: {  // the databank choice
      const int v = in.Pick(8);
      const int32_t s = slot.stream;
      MemoryVariable* choice = host.FindInput("DBToBeUsed").get();
      const bool known = choice != nullptr && s <= choice->element_count();
      const Variant old = known ? choice->item(s) : Variant();
      const bool was_input = known && choice->item_status(s) != 0;
      const size_t boxes = w.standin.platform->message_boxes().size();
      std::optional<NothingChanges> nothing;
      if (was_input)
        nothing.emplace(host, w.step + " cmbDBToBeUsed.enter(" + std::to_string(v) + ")");
      const bool done = act("cmbDBToBeUsed", "enter", Variant(v));
      // Refused or cancelled, with the old choice written back: nothing else may change.
      const auto& platform = *w.standin.platform;
      const bool refused =
          OneBox(platform, boxes, "SimulatorDatabankWarning", pf::host::MsgBoxResult::kOK) ||
          OneBox(platform, boxes, "LosePropertiesWarning", pf::host::MsgBoxResult::kCancel);
      if (done && refused && nothing && known && choice->item(s).ToText() == old.ToText() &&
          choice->item(s).kind() == old.kind()) {
        nothing->Check();
      }
      return;
    }
    case 1: act("cbobCompSpc", "enter", Variant(in.Pick(4))); return;
    case 2: {  // a row selected in a component grid
      const auto& grid = grids[static_cast<size_t>(in.Pick(3))];
      const int row = in.Pick(14) - 3;
      if (row <= 0) {
        NothingChanges nothing(
            host, w.step + " " + grid.control + ".rowSelected(" + std::to_string(row) + ")");
        act(grid.control, "rowSelected", Variant(row));
        nothing.Check();
      } else {
        act(grid.control, "rowSelected", Variant(row));
      }
      return;
    }
    case 3: {  // a row of a grid edited by the user: the whole row takes a new tag (or goes)
      const auto& grid = grids[static_cast<size_t>(in.Pick(3))];
      const int row = 1 + in.Pick(10);
      const bool empties = in.Pick(4) == 0;
      const int tag = w.tags.Next();
      WriteRow(host, grid, slot.stream, row, empties ? std::nullopt : std::optional<int>(tag));
      const auto& column =
          grid.columns[static_cast<size_t>(in.Pick(static_cast<int>(grid.columns.size())))];
      act(grid.control, "cellChanged", Variant(column.variable));
      return;
    }
    case 4: act("cmdSearch", "click", {}); return;
    case 5: act("cmdDelete", "click", {}); return;
    case 6: act("cmdInsert", "click", {}); return;
    case 7: {  // the tab strip
      const int tab = in.Pick(7) - 1;
      w.step += " tab.clickTab(" + std::to_string(tab) + ")";
      Try([&] { slot.page->Tree().tab_control().UserAction("clickTab", Variant(tab)); });
      return;
    }
    case 8: act("TolvaSelectionOption" + std::to_string(1 + in.Pick(3)), "click", {}); return;
    case 9: {  // import or reference, with what the user answers
      const bool import = in.Pick(2) == 0;
      const size_t boxes = w.standin.platform->message_boxes().size();
      w.SyncDialogs();
      const size_t dialogs = w.dialogs_seen;
      // What the next dialog answers: "" (cancelled) when nothing is queued.
      const std::string next_file = w.file_answers.empty() ? "" : w.file_answers.front();
      NothingChanges nothing(host, w.step + (import ? " cmdImport" : " cmdReference") + ".click");
      const bool done = act(import ? "cmdImport" : "cmdReference", "click", {});
      const auto& platform = *w.standin.platform;
      const size_t dialogs_now = host.ui().file_dialogs().size();
      const bool cancelled_warning =
          OneBox(platform, boxes, "TolvaPropertiesWarning", pf::host::MsgBoxResult::kCancel) &&
          dialogs_now == dialogs;
      // The import asks for its file right after the warning; a cancelled dialog ends it.
      const bool cancelled_dialog =
          import &&
          OneBox(platform, boxes, "TolvaPropertiesWarning", pf::host::MsgBoxResult::kOK) &&
          dialogs_now == dialogs + 1 && next_file.empty();
      if (done && (cancelled_warning || cancelled_dialog)) nothing.Check();
      return;
    }
    case 10: act("CmdTolvaProperties", "click", {}); return;
    case 11: act("txtbTolvaFileName", "enter", Variant(kFiles[in.Pick(kFileCount)])); return;
    case 12: {
      static const char* const kCombos[] = {"cbPropMethod",  "cbFreeWaterMethod", "cbSolubility",
                                            "cbFlashOption", "QELComboBox2",      "achkAdvanced"};
      act(kCombos[in.Pick(6)], "enter", Variant(in.Pick(10)));
      return;
    }
    case 13: act("opModelPhase", "click", {}, in.Pick(2)); return;
    case 14: {
      const bool package = in.Pick(2) == 0;
      const char* control = package ? "QELPropPkg1" : "QELPropModel1";
      switch (in.Pick(3)) {
        case 0: act(control, package ? "packageChanged" : "modelChanged", Variant("PR")); return;
        case 1: act(control, package ? "packageChanged" : "modelChanged", Variant("")); return;
        default: act(control, "busy", Variant(in.Pick(2) == 1)); return;
      }
    }
    default: {
      static const char* const kParamGrids[] = {"grdbInteraction", "grdbNRTL", "grdbUniquac"};
      act(kParamGrids[in.Pick(3)], "cellChanged", Variant("EqInter01"));
      return;
    }
  }
}

void PhysPropAction(World& w, Slot& slot, Input& in) {
  auto act = [&](std::string_view name, std::string_view action, const Variant& value) {
    w.step += " " + std::string(name) + "." + std::string(action) + "(" + value.ToText() + ")";
    pf::controls::Control* c = Lookup(slot, name);
    if (c != nullptr) Try([&] { c->UserAction(action, value); });
  };
  switch (in.Pick(4)) {
    case 0: {
      const int tab = in.Pick(4);
      w.step += " tab.clickTab(" + std::to_string(tab) + ")";
      Try([&] { slot.page->Tree().tab_control().UserAction("clickTab", Variant(tab)); });
      return;
    }
    case 1: act("PropertyControl1", "generateRequested", {}); return;
    case 2: act("PropertyControl1", "setChanged", Variant(in.Pick(5))); return;
    default: act("PropertyControl1", "statusChanged", Variant(in.Pick(2) == 1)); return;
  }
}

void ApplOptAction(World& w, Slot& slot, Input& in) {
  MemoryHost& host = *w.standin.host;
  if (in.Pick(4) == 0) {
    const int index = in.Pick(2);
    w.step += " QELComboBox1(" + std::to_string(index) + ").enter";
    if (auto* c = Lookup(slot, "QELComboBox1", index)) {
      Try([&] { c->UserAction("enter", Variant(in.Pick(6))); });
    }
    return;
  }
  const int index = in.Pick(5);
  // Counts around the current one, and the two just outside 1 to 20.
  static const int kCounts[] = {1, 2, 3, 4, 5, 0, 21, 20, -1};
  const int count = kCounts[in.Pick(9)];
  w.step += " QELEdit1(" + std::to_string(index) + ").enter(" + std::to_string(count) + ")";
  auto* c = Lookup(slot, "QELEdit1", index);
  if (c == nullptr) return;
  auto streams = host.FindScalar("Exch_NumStreams");
  // The stream count as it was, entered again or reduced and answered Cancel: nothing changes.
  const bool count_is_input = index == 0 && streams && streams->status() != 0 &&
                              streams->value().ToText() == std::to_string(host.number_of_streams());
  const size_t boxes = w.standin.platform->message_boxes().size();
  const int16_t streams_before = host.number_of_streams();
  // The same count again finishes a change of the count that stopped part-way; otherwise it
  // does nothing.
  const bool unfinished = pf::pages::StreamCountChangeUnfinished(w.standin.host, streams_before);
  std::optional<NothingChanges> nothing;
  if (count_is_input) nothing.emplace(host, w.step);
  const bool done = Try([&] { c->UserAction("enter", Variant(count)); });
  if (!nothing || !done) return;
  const bool unchanged =
      count == streams_before && !unfinished && w.standin.platform->message_boxes().size() == boxes;
  const bool cancelled =
      count < streams_before &&
      OneBox(*w.standin.platform, boxes, "ReduceNumberOfStreams", pf::host::MsgBoxResult::kCancel);
  if (unchanged || cancelled) nothing->Check();
}

// The grid's own row delete and insert (what the control kit does in one operation): when
// they fail, they leave the case as it was.
void GridRowOperation(World& w, Slot& slot, Input& in) {
  const auto& grid = Grids()[static_cast<size_t>(in.Pick(3))];
  const bool insert = in.Pick(2) == 1;
  w.step += std::string(" ") + grid.control + (insert ? ".InsertRow" : ".DeleteRow");
  auto* g = dynamic_cast<pf::controls::Grid*>(Lookup(slot, grid.control));
  if (g == nullptr) return;
  NothingChanges nothing(*w.standin.host, w.step + " (failed)");
  if (!Try([&] { insert ? g->InsertRow() : g->DeleteRow(); })) nothing.Check();
}

// --- Host edits and answers ---

void HostEdit(World& w, Input& in) {
  MemoryHost& host = *w.standin.host;
  const int s = 1 + in.Pick(3);
  auto set_item = [&](const char* name, int32_t index, Variant v) {
    MemoryVariable* var = host.FindInput(name).get();
    if (var != nullptr && index >= 1 && index <= var->element_count()) {
      var->set_item(index, 1, std::move(v));
    }
  };
  switch (in.Pick(10)) {
    case 0:
      w.step += " edit DBToBeUsed";
      set_item("DBToBeUsed", s, Variant(in.Pick(7)));
      return;
    case 1: {
      const auto& grid = Grids()[static_cast<size_t>(in.Pick(3))];
      const int row = 1 + in.Pick(10);
      w.step += std::string(" edit a row of ") + grid.control;
      WriteRow(host, grid, s, row,
               in.Pick(4) == 0 ? std::nullopt : std::optional<int>(w.tags.Next()));
      return;
    }
    case 2:
      w.step += " edit VLECalculationMethod";
      set_item("VLECalculationMethod", s, Variant(in.Pick(10)));
      return;
    case 3:
      w.step += " edit TolvaFileName";
      set_item("TolvaFileName", s, Variant(kFiles[in.Pick(kFileCount)]));
      return;
    case 4:
      w.step += " edit own properties";
      host.set_stream_has_own_properties(static_cast<int16_t>(s), in.Pick(2) == 1);
      return;
    case 5: {
      w.step += " edit Exch_NumStreams";
      static const int kCounts[] = {1, 2, 3, 4, 0, 21};
      if (auto streams = host.FindScalar("Exch_NumStreams")) {
        streams->set_value(Variant(kCounts[in.Pick(6)]));
      }
      return;
    }
    case 6: {
      w.step += " edit TolvaPropertySelection";
      static const char* const kSelections[] = {"", "1", "2", "3"};
      const char* text = kSelections[in.Pick(4)];
      if (auto selection = host.FindScalar("TolvaPropertySelection")) {
        selection->set_value(Variant(text));
      }
      return;
    }
    case 7: {
      w.step += " edit CalorixInfo readiness";
      if (auto* thermo = host.thermo_infos().thermo_object("CalorixInfo" + std::to_string(s))) {
        thermo->set_ready(in.Pick(2) == 1);
      }
      return;
    }
    case 8: {
      w.step += " edit start-up mode";
      static const int kModes[] = {0, 3, 4};
      w.start_up_mode = kModes[in.Pick(3)];
      host.service().set_start_up_mode(Variant(w.start_up_mode));
      return;
    }
    default: {
      static const char* const kRemovable[] = {"StrBuff", "DBSymb", "OverwriteProperties",
                                               "TemperatureRangeOption"};
      const char* name = kRemovable[in.Pick(4)];
      w.step += std::string(" remove ") + name;
      host.RemoveInputVariable(name);
      return;
    }
  }
}

void Answer(World& w, Input& in) {
  MemoryHost& host = *w.standin.host;
  switch (in.Pick(6)) {
    case 0:
      w.step += " answer OK";
      w.standin.platform->QueueMsgBoxAnswer(pf::host::MsgBoxResult::kOK);
      return;
    case 1:
      w.step += " answer Cancel";
      w.standin.platform->QueueMsgBoxAnswer(pf::host::MsgBoxResult::kCancel);
      return;
    case 2: {
      const char* file = kFiles[in.Pick(kFileCount)];
      w.step += std::string(" answer file \"") + file + "\"";
      host.ui().QueueFileDialogAnswer(file);
      w.file_answers.emplace_back(file);
      return;
    }
    case 3: {
      w.step += " answer PrepareThermo";
      host.ui().QueuePrepareThermo(in.Pick(2) == 1);
      return;
    }
    case 4: {  // what the Kelm search writes: whole tagged rows
      w.step += " script Kelm search";
      pf::memory::KelmSearchScript script;
      const int n = in.Pick(3);
      for (int i = 0; i < n; ++i) {
        const int tag = w.tags.Next();
        script.rows.push_back({TagValue(Cell::kText, tag), TagValue(Cell::kFraction, tag),
                               TagValue(Cell::kType, tag)});
      }
      script.clears_names = in.Pick(8) == 0;
      w.standin.platform->set_kelm_search_script(std::move(script));
      return;
    }
    default: {  // what the package's component finder returns: symbols only
      w.step += " script component finder";
      pf::memory::FinderScript script;
      script.show_result = static_cast<int16_t>(in.Pick(2));
      const int n = in.Pick(3);
      const int previous = w.tags.last_package();
      for (int i = 0; i < n; ++i) {
        script.components.push_back("C" + std::to_string(w.tags.NextPackage()));
      }
      // One the last search returned, which the list holds already when that one was added.
      if (in.Pick(2) == 1 && previous != 0) {
        script.components.push_back("C" + std::to_string(previous));
      }
      w.standin.platform->set_finder_script(std::move(script));
      return;
    }
  }
}

// The sample without its results, which none of these pages and checks reads: reading the case
// is most of a short run.
const std::string& CaseText() {
  static const std::string text = [] {
    nlohmann::json doc = OriginalCase();
    doc.erase("result_variables");
    doc.erase("result_scalars");
    return doc.dump();
  }();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& sample = CaseText();
  // PLATEFIN_FUZZ_STEPS=1 prints every step as it runs, with the failure it ended with.
  static const bool show_steps = std::getenv("PLATEFIN_FUZZ_STEPS") != nullptr;
  Input in(data, size);
  pf::pages::ResetModuleState();
  World w{pf::memory::LoadCaseText(sample, "sample"), {}, "start", 0, {}, 0};
  MemoryHost& host = *w.standin.host;
  pf::memory::BoundaryLog& log = *w.standin.log;
  TagAllRows(host, w.tags);
  StepsSoFar().clear();
  pf::pages::InstallPlatform(w.standin.platform);
  {
    pf::component::CPlateFin component;
    Slot slots[kSlots];
    int steps = 0;
    while (!in.empty() && steps++ < 64) {
      w.step = "step " + std::to_string(steps) + ":";
      const size_t boxes_before = w.standin.platform->message_boxes().size();
      StepFailure().clear();
      StepNote().clear();
      const int op = in.Pick(16);
      Slot& slot = slots[in.Pick(kSlots)];
      switch (op) {
        case 0: {  // open a page in the slot (closing what it held first)
          if (slot.page && !slot.page->IsClosed()) Try([&] { slot.page->CloseForm(); });
          slot = Slot{};
          slot.kind = static_cast<Kind>(in.Pick(3));
          slot.stream = static_cast<int16_t>(in.Pick(5));  // 0 and 4: streams the case has not
          std::string name = KindName(slot.kind);
          if (slot.kind != Kind::kApplOpt) name += std::to_string(slot.stream);
          w.step += " LoadForm " + name;
          Try([&] {
            slot.page = pf::pages::FormOf(component.LoadForm(name, w.standin.host, kHostWindow));
          });
          if (!slot.page) {
            const auto& failure = component.LastLoadFailure();
            w.step += " -> no page" + (failure ? std::string(": ") + failure->what() : "");
          }
          if (w.standin.platform->mouse_pointer() != pf::host::kDefaultPointer) {
            Finding("the busy pointer stayed after " + w.step);
          }
          break;
        }
        case 1:
          if (slot.page) {
            w.step += " CloseForm";
            Try([&] { slot.page->CloseForm(); });
          }
          break;
        case 2:
          // A closed page only refuses (kPageClosed); the steps go to open ones.
          if (slot.page && !slot.page->IsClosed()) {
            float wd = in.Raw<int16_t>() * 2.0F;
            float ht = in.Raw<int16_t>() * 2.0F;
            w.step += " Resize";
            NothingChanges nothing(host, w.step);
            Try([&] { slot.page->Resize(wd, ht); });
            nothing.Check();
          }
          break;
        case 3:
          if (slot.page && !slot.page->IsClosed()) {
            const uint8_t which = in.Byte();
            const float l = in.Raw<int16_t>();
            const float t = in.Raw<int16_t>();
            w.step += " XYMove";
            NothingChanges nothing(host, w.step);
            Try([&] {
              slot.page->XYMove(which & 1 ? std::optional<float>(l) : std::nullopt,
                                which & 2 ? std::optional<float>(t) : std::nullopt);
            });
            nothing.Check();
          }
          break;
        case 4:
        case 5:
        case 6:
          if (slot.page && !slot.page->IsClosed()) {
            switch (slot.kind) {
              case Kind::kComp: CompAction(w, slot, in); break;
              case Kind::kPhysProp: PhysPropAction(w, slot, in); break;
              case Kind::kApplOpt: ApplOptAction(w, slot, in); break;
            }
          }
          break;
        case 7:
          if (slot.page && !slot.page->IsClosed() && slot.kind == Kind::kComp) {
            GridRowOperation(w, slot, in);
          }
          break;
        case 8: HostEdit(w, in); break;
        case 9:
        case 10: Answer(w, in); break;
        case 11: {
          const int64_t n = log.call_count() + 1 + in.Byte();
          w.step += " fail call " + std::to_string(n);
          log.FailCall(n);
          break;
        }
        case 12: {
          const int64_t n = log.object_call_count() + 1 + in.Byte();
          w.step += " empty object " + std::to_string(n);
          log.EmptyCall(n);
          break;
        }
        case 13: {
          w.step += " CPlateFin.CCCheck";
          Try([&] { component.CCCheck(w.standin.host); });
          break;
        }
        case 14: {
          w.step += " CPlateFin.FinalCCCheck";
          const bool skipped = w.start_up_mode == 4;
          std::optional<NothingChanges> nothing;
          if (skipped) nothing.emplace(host, w.step + " in start-up mode 4");
          if (Try([&] { component.FinalCCCheck(w.standin.host); }) && nothing) nothing->Check();
          break;
        }
        default:
          if (slot.page && !slot.page->IsClosed() && slot.page->HasCCCheck()) {
            w.step += " page CCCheck";
            Try([&] { slot.page->CCCheck(w.standin.host); });
          }
          break;
      }
      w.SyncDialogs();
      const auto& boxes = w.standin.platform->message_boxes();
      for (size_t b = boxes_before; b < boxes.size(); ++b) {
        w.step += "  [message \"" + boxes[b].request.text.substr(0, 48) + "\" answered " +
                  (boxes[b].answer == pf::host::MsgBoxResult::kOK ? "OK" : "Cancel") + "]";
      }
      if (!StepFailure().empty()) w.step += "  !! " + StepFailure();
      w.step += StepNote();
      if (show_steps) std::fprintf(stderr, "%s\n", w.step.c_str());
      StepsSoFar().push_back(w.step);
      CheckAligned(host, w.step);
    }
    // Every page can be closed once nothing fails any more (a close that failed half-way is
    // finished by the next one).
    log.FailCall(0);
    log.EmptyCall(0);
    for (Slot& slot : slots) {
      if (!slot.page || slot.page->IsClosed()) continue;
      for (int attempt = 0; attempt < 2 && !slot.page->IsClosed(); ++attempt) {
        StepFailure().clear();
        Try([&] { slot.page->CloseForm(); });
      }
      if (!slot.page->IsClosed()) {
        const std::string page = slot.kind == Kind::kApplOpt
                                     ? std::string(KindName(slot.kind))
                                     : KindName(slot.kind) + std::to_string(slot.stream);
        Finding("the page " + page +
                " cannot be closed once no call is told to fail: " + StepFailure());
      }
    }
    CheckAligned(host, "closing every page");
  }
  pf::pages::ResetModuleState();
  // Nothing of the run stays allocated: libFuzzer runs an input again under leak detection
  // when it ends with more allocations than it began with.
  std::vector<std::string>().swap(StepsSoFar());
  std::string().swap(StepFailure());
  std::string().swap(StepNote());
  return 0;
}
