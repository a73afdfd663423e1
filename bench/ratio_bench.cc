// The performance goals of the module as ratios measured in one run, so that the machine's speed
// and load cancel out: every figure compares two things timed in interleaved rounds (the median
// of the rounds' ratios is shown).
//
//   pages     open+resize+close of every built page against building its control models, as
//             information only: a page's prescribed host calls are part of any open, so open
//             against models alone is no goal (the saved-point pages make ~750 calls for 10
//             models); the limit below counts them
//   limit     the same on the stand-in and on a trivial host against models + host calls x a
//             minimal call (gated on instructions counted by callgrind, every page's runs in
//             parallel processes before the timed rounds, where valgrind is installed, else on
//             time; the time ratio beside)
//   walls     the saved-point pages as the walls (layers) double from 10 to 160
//   points    the same as the saved points double
//   streams   the per-stream pages as the streams double
//   recap     the recap page as the recap variables double
//             (each doubling gated on instructions counted by callgrind in runs of their own,
//             where valgrind is installed, else on host calls and allocations; time beside)
//   components  the component page of stream 1 as its components go from 25 to 50 (the open
//             runs the pair checks): with no pair needing parameters gated on instructions as
//             the doublings are, with every pair needing them on host calls per pair
//   allocs    allocations per control model while a page's models are built
//   records   growth of the process over 10 000 opens of every page (the stand-in's records)
//
// Usage: ratio_bench [--quick] [--json] [--page NAME] [section ...]   (default: every section,
//        every page; --json: the tables on stderr, every row as JSON on stdout)
//        ratio_bench [--page NAME] [--walls W] --loop N    only open+resize+close each page
//        N times (on W walls and layers): a steady loop for a profiler
//        ratio_bench [--page NAME] --check-replays    every page recorded and replayed on the
//        trivial host, checked (a test)
//        ratio_bench --check-components    the components section's cases: their tab statuses,
//        and its goals in host calls and allocations (a test)
//        ratio_bench --count WHAT N PAGE    one counting run (what the gated sections run under
//        callgrind, counting only inside CountedRun*): WHAT is standin, trivial or models on
//        the sample case, a doubling section at size N (components and component-pairs: the
//        two component cases), or minimal (PAGE "-")
// Under callgrind, RunOpenResizeClose and BuildModels are the two functions to compare:
//   valgrind --tool=callgrind --toggle-collect='*BuildModels*' ratio_bench --quick allocs
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/replay/trivial_host.h"
#include "platefin/component/CPlateFin.h"
#include "platefin/component/page_catalogue.h"
#include "platefin/controls/control.h"
#include "platefin/host/memory/standin.h"
#include "platefin/pages/common/embedded_form.h"
#include "platefin/pages/common/module_state.h"

// --- allocation counting: every operator new of the process passes here ---------------------

// The replacements below pair malloc with free; GCC, seeing them inlined at their callers,
// takes that pairing for a mismatch of new and free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using platefin::Variant;
using platefin::component::CPlateFin;
using platefin::memory::MemoryHost;
using platefin::memory::MemoryVariable;
using platefin::memory::Shape;
using platefin::memory::StandIn;
using Clock = std::chrono::steady_clock;

bool g_quick = false;
std::string g_only_page;  // --page NAME: only that page

std::string SamplePath() {
  return std::string(PLATEFIN_SOURCE_DIR) + "/examples/cases/sample.json";
}

StandIn Sample() { return StandIn::FromFile(SamplePath()); }

std::string RequestName(std::string_view page) {
  if (page == "frmAplComp" || page == "frmAplPhysProp") return std::string(page) + "1";
  return std::string(page);
}

// One host with its component, as a host program holds them.
struct World {
  StandIn standin;
  CPlateFin component;

  explicit World(StandIn s) : standin(std::move(s)) {
    platefin::pages::ResetModuleState();
    platefin::pages::InstallPlatform(standin.platform);
  }
};

[[gnu::noinline]] void RunOpenResizeClose(World& world, const std::string& name) {
  auto page = world.component.LoadForm(name, world.standin.host, 200);
  if (!page) {
    // Once more with the trace on, to show where the load stopped.
    world.standin.log->SetRecording(true);
    world.component.LoadForm(name, world.standin.host, 200);
    const auto& lines = world.standin.log->lines();
    std::fprintf(stderr, "%s did not load; the end of its trace:\n", name.c_str());
    for (size_t i = lines.size() > 8 ? lines.size() - 8 : 0; i < lines.size(); ++i) {
      std::fprintf(stderr, "  %s\n", lines[i].c_str());
    }
    std::exit(1);
  }
  float w = 12000;
  float h = 9000;
  page->Resize(w, h);
  page->CloseForm();
}

// What a page does when it loads: its tree of control models, built from its layout table.
[[gnu::noinline]] void BuildModels(World& world, const platefin::controls::FormDef& form) {
  auto tree =
      std::make_unique<platefin::controls::ControlTree>(form, world.standin.platform.get(), 4096);
  asm volatile("" : : "r"(tree.get()) : "memory");
}

// The layout of a page, as the page builds its models from it.
const platefin::controls::FormDef& FormOf(World& world, const std::string& name) {
  static std::vector<platefin::pages::PagePtr> kept;  // the form lives in the page's tables
  auto page = platefin::pages::FormOf(world.component.LoadForm(name, world.standin.host, 200));
  const platefin::controls::FormDef& form = page->Tree().form();
  page->CloseForm();
  kept.push_back(page);
  return form;
}

double NanosPerRun(const std::function<void()>& run, int iterations) {
  const auto start = Clock::now();
  for (int i = 0; i < iterations; ++i) run();
  const std::chrono::duration<double, std::nano> took = Clock::now() - start;
  return took.count() / iterations;
}

// Enough iterations for about `target_ms` of work.
int Calibrate(const std::function<void()>& run, double target_ms) {
  run();  // warm up
  int n = 1;
  while (true) {
    const double ns = NanosPerRun(run, n);
    if (ns * n > target_ms * 1e6 / 8 || n >= (1 << 20)) {
      return std::max(1, static_cast<int>(target_ms * 1e6 / ns));
    }
    n *= 4;
  }
}

struct Pair {
  double a_ns = 0;
  double b_ns = 0;
  double ratio = 0;  // median over the rounds of a/b
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Times a and b in alternating rounds.
Pair Compare(const std::function<void()>& a, const std::function<void()>& b) {
  const int rounds = g_quick ? 3 : 9;
  const double target = g_quick ? 2 : 8;
  const int na = Calibrate(a, target);
  const int nb = Calibrate(b, target);
  std::vector<double> ta;
  std::vector<double> tb;
  std::vector<double> ratios;
  for (int r = 0; r < rounds; ++r) {
    ta.push_back(NanosPerRun(a, na));
    tb.push_back(NanosPerRun(b, nb));
    ratios.push_back(ta.back() / tb.back());
  }
  return Pair{Median(ta), Median(tb), Median(ratios)};
}

const char* Verdict(bool ok) { return ok ? "ok" : "OVER"; }

// --json: the tables go to stderr, and one JSON object with every row to stdout.
bool g_json = false;
std::string g_self;  // this program, for the counting runs under valgrind

[[gnu::format(printf, 1, 2)]] void Print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(g_json ? stderr : stdout, format, args);
  va_end(args);
}

struct JsonRow {
  std::string section;
  std::vector<std::pair<std::string, std::string>> fields;  // values as JSON already

  JsonRow& Text(const char* key, const std::string& value) {
    std::string out = "\"";
    for (const char c : value) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    fields.emplace_back(key, out + "\"");
    return *this;
  }
  JsonRow& Number(const char* key, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    fields.emplace_back(key, buffer);
    return *this;
  }
  JsonRow& Count(const char* key, long long value) {
    fields.emplace_back(key, std::to_string(value));
    return *this;
  }
  JsonRow& Flag(const char* key, bool value) {
    fields.emplace_back(key, value ? "true" : "false");
    return *this;
  }
};
std::vector<JsonRow> g_rows;

JsonRow& Row(const char* section) {
  g_rows.push_back(JsonRow{section, {}});
  return g_rows.back();
}

void PrintJson() {
  std::printf("{\"rows\": [");
  for (size_t i = 0; i < g_rows.size(); ++i) {
    std::printf("%s\n  {\"section\": \"%s\"", i == 0 ? "" : ",", g_rows[i].section.c_str());
    for (const auto& [key, value] : g_rows[i].fields) {
      std::printf(", \"%s\": %s", key.c_str(), value.c_str());
    }
    std::printf("}");
  }
  std::printf("\n]}\n");
}

// --- case variations ------------------------------------------------------------------------

MemoryVariable& ReshapeFilled(MemoryVariable& v, int32_t rows, int32_t columns) {
  const int32_t old_rows = std::max(1, v.rows());
  const int32_t old_columns = std::max(1, v.columns());
  std::vector<Variant> old;
  for (int32_t c = 1; c <= old_columns; ++c) {
    for (int32_t r = 1; r <= old_rows; ++r) old.push_back(v.value(r, c));
  }
  v.Reshape(Shape{rows, columns, v.pages()});
  for (int32_t c = 1; c <= columns; ++c) {
    for (int32_t r = 1; r <= rows; ++r) {
      const size_t from = static_cast<size_t>((c - 1) % old_columns) * old_rows +
                          static_cast<size_t>((r - 1) % old_rows);
      v.set_value(r, c, 1, old[from]);
    }
  }
  return v;
}

// n walls (and n layers) with the sample's temperatures repeated.
void SetWalls(MemoryHost& host, int32_t n) {
  const int32_t points = host.result_scalar("PartingSheet_NumPointPlots").value().ToInt32();
  host.result_scalar("PartingSheet_NumWalls").set_value(n);
  host.result_scalar("Exch_NumLayers").set_value(n);
  ReshapeFilled(host.result("PartingSheet_Temperatures"), n, points);
  ReshapeFilled(host.result("LayerSaved_Temperatures"), n, points);
}

void SetSavedPoints(MemoryHost& host, int32_t p) {
  host.result_scalar("PartingSheet_NumPointPlots").set_value(p);
  for (const char* name : {"PartingSheet_Temperatures", "LayerSaved_Temperatures"}) {
    MemoryVariable& v = host.result(name);
    ReshapeFilled(v, v.rows(), p);
  }
  for (const char* name : {"PartingSheet_PointNumber", "PartingSheet_DistanceFromA"}) {
    ReshapeFilled(host.result(name), p, 1);
  }
}

// n streams: every variable with a column (or an item) per stream gets n of them (the sample's
// streams repeated) and the stream counts say n.
void SetStreams(MemoryHost& host, int32_t n) {
  const int32_t old = host.number_of_streams();
  auto widen = [&](auto& collection) {
    for (const auto& [key, v] : collection.variables().items()) {
      if (v->columns() == old && v->rows() >= 1) {
        ReshapeFilled(*v, v->rows(), n);
      } else if (v->columns() == 1 && v->rows() == old) {
        ReshapeFilled(*v, n, 1);  // one item per stream
      }
    }
  };
  widen(host.input_variables());
  widen(host.result_variables());
  host.SetNumberOfStreams(static_cast<int16_t>(n));  // fits the per-stream pages, too
  host.scalar("Exch_NumStreams").set_value(n);
}

// n recap variables: the sample's seven repeated under new names.
void SetRecapVariables(MemoryHost& host, int32_t n) {
  MemoryVariable& list = host.input("RecapVariables");
  std::vector<std::string> base;
  for (int32_t i = 1; i <= std::min<int32_t>(list.element_count(), 7); ++i) {
    base.push_back(list.item(i).ToText());
  }
  list.Reshape(Shape{n, 1, 1});
  for (int32_t i = 1; i <= n; ++i) {
    const std::string& from = base[static_cast<size_t>(i - 1) % base.size()];
    std::string name = from;
    if (i > static_cast<int32_t>(base.size())) {
      name = from + "_" + std::to_string(i);
      if (!host.FindResult(name)) {
        const MemoryVariable& src = host.result(from);
        MemoryVariable& copy = host.AddResultVariable(name, Shape{src.rows(), src.columns(), 1});
        copy.description() = src.description();
        for (int32_t c = 1; c <= src.columns(); ++c) {
          for (int32_t r = 1; r <= src.rows(); ++r) copy.set_value(r, c, 1, src.value(r, c));
        }
      }
    }
    list.set_item(i, 1, name);
  }
}

// A component's number in the names of its parameter variables: at least two digits.
std::string ComponentNumber(int32_t k) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", k);
  return buffer;
}

// n components on stream 1 (Kelm databank, the sample's five repeated under new symbols), with
// the phase-equilibrium method and the component type the pair checks are run on. Every
// variable with a row per component gets n rows (the other streams' new rows empty), and
// "EqInter"/"EqNRTL" one variable per component, so that the page opens on a consistent case;
// every pair holds its interaction and NRTL parameters. Stream 1 condenses: with the Kelm
// databank that is what makes the interaction tab available, so the open runs the pair checks.
void SetComponentsOf(MemoryHost& host, int32_t n, int16_t method, int32_t type) {
  constexpr int32_t kSampleComponents = 5;
  host.input("DBToBeUsed").set_item(1, 1, Variant(1));
  host.input("ApplicationType").set_item(1, 1, Variant(3));
  host.input("VLECalculationMethod").set_item(1, 1, Variant(method));
  // One variable per component for the pair parameters, as the sample's first ten.
  for (const char* prefix : {"EqInter", "EqNRTL"}) {
    const MemoryVariable& first = host.input(std::string(prefix) + "01");
    for (int32_t k = 1; k <= n; ++k) {
      const std::string name = prefix + ComponentNumber(k);
      if (host.FindInput(name)) continue;
      MemoryVariable& added = host.AddInputVariable(name, Shape{n, first.columns(), 1});
      added.description() = first.description();
      std::string& caption = added.description().caption;  // "... with component 1"
      caption.replace(caption.rfind(' ') + 1, std::string::npos, std::to_string(k));
      added.set_stream_axes(first.stream_axes());
    }
  }
  // Every variable with a row per component (as many rows as the sample's symbols) and a column
  // per stream: n rows, the sample's values kept where they fit.
  const int32_t sample_rows = host.input("KelmDBSymbol").rows();
  for (const auto& [key, v] : host.input_variables().variables().items()) {
    if (v->rows() == sample_rows && v->stream_axes().columns && v->rows() != n) {
      v->Reshape(Shape{n, v->columns(), v->pages()});
    }
  }
  MemoryVariable& symbols = host.input("KelmDBSymbol");
  MemoryVariable& composition = host.input("KelmDBComposition");
  MemoryVariable& types = host.input("ComponentType");
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t like = (i - 1) % kSampleComponents + 1;  // the sample component it repeats
    const std::string symbol = symbols.value(like, 1).ToText();
    symbols.set_value(i, 1, 1,
                      Variant(i <= kSampleComponents ? symbol : symbol + " " + std::to_string(i)));
    composition.set_value(i, 1, 1, Variant(1.0 / n));
    types.set_value(i, 1, 1, Variant(type));
    for (const char* name : {"DBSymb", "CompMolecularWeight", "CompCriticalPressure",
                             "CompCriticalTemperature", "CompMolarVolume", "CompNormalBoilingPoint",
                             "CompAcentricFactor", "CompDipoleMoment", "EqSurPar", "EqVolPar"}) {
      MemoryVariable& v = host.input(name);
      v.set_value(i, 1, 1,
                  name == std::string_view("DBSymb") ? symbols.value(i, 1) : v.value(like, 1));
    }
  }
  // Every pair holds its parameters: the sample's interaction parameters repeated, and an NRTL
  // parameter (0 with itself).
  for (int32_t k = 1; k <= n; ++k) {
    const std::string number = ComponentNumber(k);
    const MemoryVariable& sample_inter =
        host.input("EqInter" + ComponentNumber((k - 1) % kSampleComponents + 1));
    MemoryVariable& inter = host.input("EqInter" + number);
    MemoryVariable& nrtl = host.input("EqNRTL" + number);
    for (int32_t i = 1; i <= n; ++i) {
      const Variant value =
          i == k ? Variant(0.0) : sample_inter.value((i - 1) % kSampleComponents + 1, 1);
      inter.set_value(i, 1, 1, value.IsEmpty() ? Variant(0.01) : value);
      nrtl.set_value(i, 1, 1, Variant(i == k ? 0.0 : 0.3));
    }
  }
}

// The two component cases: NRTL (both pair checks run) with components that need no parameters,
// and Wilson (the interaction check alone) with components that all need them.
constexpr int16_t kNrtl = 8;
constexpr int16_t kWilson = 6;
constexpr int32_t kNormalComponent = 1;        // needs no parameters
constexpr int32_t kHypotheticalComponent = 2;  // needs them
void SetComponents(MemoryHost& host, int32_t n) {
  SetComponentsOf(host, n, kNrtl, kNormalComponent);
}
void SetComponentPairs(MemoryHost& host, int32_t n) {
  SetComponentsOf(host, n, kWilson, kHypotheticalComponent);
}

// --- sections -------------------------------------------------------------------------------

std::vector<std::string> BuiltPages() {
  std::vector<std::string> out;
  for (const auto& entry : platefin::component::PageCatalogue()) {
    if (entry.make() == nullptr) continue;
    std::string name = RequestName(entry.name);
    // --page takes the catalogue's name or the one a host asks for (frmAplComp, frmAplComp1).
    if (!g_only_page.empty() && entry.name != g_only_page && name != g_only_page) continue;
    out.push_back(std::move(name));
  }
  return out;
}

void PagesSection() {
  Print(
      "\n== pages: open+resize+close against building the control models (sample case; "
      "information, no goal: the limit section adds the host calls every open must make)\n");
  Print("%-30s %12s %12s %8s\n", "page", "open us", "models us", "ratio");
  World world(Sample());
  for (const std::string& name : BuiltPages()) {
    const auto& form = FormOf(world, name);
    const Pair p =
        Compare([&] { RunOpenResizeClose(world, name); }, [&] { BuildModels(world, form); });
    Row("pages")
        .Text("page", name)
        .Number("open_us", p.a_ns / 1000)
        .Number("models_us", p.b_ns / 1000)
        .Number("ratio", p.ratio);
    Print("%-30s %12.2f %12.2f %8.2f\n", name.c_str(), p.a_ns / 1000, p.b_ns / 1000, p.ratio);
  }
}

// --- the trivial host ------------------------------------------------------------------------

// The least a host call can cost: a call of the trivial host that answers a number, a virtual
// call that takes the next value off the tape.
struct MinimalCalls {
  static constexpr int kCalls = 1000;
  std::shared_ptr<platefin::bench::Tape> tape = std::make_shared<platefin::bench::Tape>();
  platefin::bench::PlayVariable variable{*tape};

  MinimalCalls() {
    for (int i = 0; i < kCalls; ++i) {
      auto e = platefin::bench::Entry(platefin::bench::CallId("Variable.RowCount"), "RowCount");
      e.number = i;
      tape->entries().push_back(std::move(e));
    }
  }
  [[gnu::noinline]] int64_t Run() {
    tape->Rewind();
    platefin::host::Variable* v = &variable;
    int64_t sum = 0;
    for (int i = 0; i < kCalls; ++i) {
      asm volatile("" : "+r"(v));  // the type of the host stays unknown to the compiler
      sum += v->RowCount();
    }
    return sum;
  }
};

// One open+resize+close on the trivial host, checked to make exactly the recorded calls.
[[gnu::noinline]] void RunOnTrivialHost(CPlateFin& component, platefin::bench::TrivialHost& trivial,
                                        const std::string& name) {
  trivial.tape->Rewind();
  try {
    auto page = component.LoadForm(name, trivial.host, 200);
    if (page) {
      float w = 12000;
      float h = 9000;
      page->Resize(w, h);
      page->CloseForm();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s on the trivial host: %s\n", name.c_str(), e.what());
    std::exit(1);
  }
  if (!trivial.tape->ConsumedExactly()) {
    std::fprintf(stderr, "%s on the trivial host left its recording: %s\n", name.c_str(),
                 trivial.tape->Problem().c_str());
    std::exit(1);
  }
}

// Records one open+resize+close of `name` on the stand-in of `world` (after one open there, so
// that the recording is of the steady state every later open repeats).
std::unique_ptr<platefin::bench::TrivialHost> Record(World& world, const std::string& name) {
  RunOpenResizeClose(world, name);
  auto trivial =
      std::make_unique<platefin::bench::TrivialHost>(world.standin.host, world.standin.platform);
  platefin::pages::InstallPlatform(trivial->recording_platform);
  auto page = world.component.LoadForm(name, trivial->recording_host, 200);
  if (page) {
    float w = 12000;
    float h = 9000;
    page->Resize(w, h);
    page->CloseForm();
  }
  platefin::pages::InstallPlatform(world.standin.platform);
  return trivial;
}

struct LimitRow {
  std::string page;
  size_t host_calls = 0;
  double standin_ns = 0;
  double trivial_ns = 0;
  double models_ns = 0;
  double minimal_ns = 0;  // one minimal call
  double limit_ns = 0;
  double standin_ratio = 0;  // medians over the rounds, against the limit
  double trivial_ratio = 0;
};

// Times the four in interleaved rounds: the stand-in's open, the trivial host's, the models and
// the minimal calls.
LimitRow MeasureLimit(World& world, const std::string& name) {
  const auto& form = FormOf(world, name);
  auto trivial = Record(world, name);
  CPlateFin trivial_component;
  MinimalCalls minimal_calls;
  auto on_standin = [&] {
    platefin::pages::InstallPlatform(world.standin.platform);
    RunOpenResizeClose(world, name);
  };
  auto on_trivial = [&] {
    platefin::pages::InstallPlatform(trivial->platform);
    RunOnTrivialHost(trivial_component, *trivial, name);
  };
  auto models = [&] { BuildModels(world, form); };
  auto minimal = [&] { asm volatile("" : : "r"(minimal_calls.Run())); };
  on_trivial();  // the first replay checks the tape before anything is timed
  const int rounds = g_quick ? 3 : 9;
  const double target = g_quick ? 2 : 8;
  const int n_standin = Calibrate(on_standin, target);
  const int n_trivial = Calibrate(on_trivial, target);
  const int n_models = Calibrate(models, target);
  const int n_minimal = Calibrate(minimal, target);
  LimitRow row;
  row.page = name;
  row.host_calls = trivial->tape->calls();
  std::vector<double> ts, tt, tm, tc, rs, rt;
  for (int r = 0; r < rounds; ++r) {
    ts.push_back(NanosPerRun(on_standin, n_standin));
    tt.push_back(NanosPerRun(on_trivial, n_trivial));
    tm.push_back(NanosPerRun(models, n_models));
    tc.push_back(NanosPerRun(minimal, n_minimal) / MinimalCalls::kCalls);
    const double limit = tm.back() + static_cast<double>(row.host_calls) * tc.back();
    rs.push_back(ts.back() / limit);
    rt.push_back(tt.back() / limit);
  }
  platefin::pages::InstallPlatform(world.standin.platform);
  row.standin_ns = Median(ts);
  row.trivial_ns = Median(tt);
  row.models_ns = Median(tm);
  row.minimal_ns = Median(tc);
  row.limit_ns = row.models_ns + static_cast<double>(row.host_calls) * row.minimal_ns;
  row.standin_ratio = Median(rs);
  row.trivial_ratio = Median(rt);
  return row;
}

long long Instructions(const std::string& section, int32_t n, const std::string& page);
bool HaveValgrind();

// One counting run of this program under callgrind (--count SECTION N PAGE).
struct CountJob {
  std::string section;
  int32_t n = 0;
  std::string page;
};

// The instructions of every job, counted in parallel processes (at most 8 at once: each is a
// run of its own, so they do not disturb one another's counts); -1 where a run failed.
std::vector<long long> InstructionsOf(const std::vector<CountJob>& jobs) {
  std::vector<long long> out(jobs.size(), -1);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      out[i] = Instructions(jobs[i].section, jobs[i].n, jobs[i].page);
    }
  };
  const size_t workers =
      std::min<size_t>({8, std::max(1U, std::thread::hardware_concurrency()), jobs.size()});
  std::vector<std::thread> threads;
  for (size_t i = 0; i < workers; ++i) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();
  return out;
}

// A page's open+resize+close in instructions: on the stand-in, on the trivial host and its
// models alone.
struct LimitCounts {
  double standin = -1;
  double trivial = -1;
  double models = -1;
};

// Counts every page's three runs and the minimal call, before anything is timed (the counting
// processes would load the machine under the timed rounds). Empty without valgrind.
std::vector<LimitCounts> CountLimits(const std::vector<std::string>& pages, double& minimal) {
  minimal = -1;
  if (!HaveValgrind()) return {};
  std::vector<CountJob> jobs{{"minimal", 0, "-"}};
  for (const std::string& page : pages) {
    for (const char* what : {"standin", "trivial", "models"}) jobs.push_back({what, 0, page});
  }
  const std::vector<long long> counts = InstructionsOf(jobs);
  if (counts[0] > 0) minimal = static_cast<double>(counts[0]) / MinimalCalls::kCalls;
  std::vector<LimitCounts> out;
  for (size_t i = 0; i < pages.size(); ++i) {
    out.push_back(LimitCounts{static_cast<double>(counts[1 + 3 * i]),
                              static_cast<double>(counts[2 + 3 * i]),
                              static_cast<double>(counts[3 + 3 * i])});
  }
  return out;
}

// Open on the trivial host against the limit, in instructions: models + host calls x a minimal
// call; 0 when a count is missing.
double InstructionRatio(const LimitCounts& c, double calls, double minimal) {
  if (c.trivial <= 0 || c.models <= 0 || minimal <= 0) return 0;
  return c.trivial / (c.models + calls * minimal);
}

// Every page in instructions: the module's own per host call on the trivial host (goal on the
// saved-point pages) and the stand-in's cost per host call against a minimal call (goal on the
// wall page).
void LimitInstructions(const std::vector<LimitRow>& rows, const std::vector<LimitCounts>& counts,
                       double minimal) {
  if (!HaveValgrind()) {
    Print("(no valgrind: no instruction counts; the goal is on the time ratio)\n");
    return;
  }
  Print("\n%-30s %7s %12s %12s %12s %14s %10s %14s %6s\n", "in instructions", "calls", "stand-in",
        "trivial", "models", "module/call", "goal", "stand-in/call", "goal");
  for (size_t i = 0; i < rows.size(); ++i) {
    const LimitRow& row = rows[i];
    const LimitCounts& c = counts[i];
    const auto calls = static_cast<double>(row.host_calls);
    if (c.standin < 0 || c.trivial < 0 || c.models < 0 || minimal < 0) {
      Print(
          "%-30s %7.0f (a counting run failed: ratio_bench --count standin|trivial|models 0 %s "
          "under callgrind shows why)\n",
          row.page.c_str(), calls, row.page.c_str());
      Row("limit_instructions").Text("page", row.page).Flag("counted", false);
      continue;
    }
    // What the module does per host call beyond building its models and the calls themselves.
    const double module = calls > 0 ? (c.trivial - c.models - calls * minimal) / calls : 0;
    // A stand-in call costs what it costs beyond a trivial-host call, plus that call.
    const double per_call = calls > 0 ? ((c.standin - c.trivial) / calls + minimal) / minimal : 0;
    const bool saved_points =
        row.page == "frmPlaOutWallHeat" || row.page == "frmPlaOutTemperatureQuality";
    const bool wall = row.page == "frmPlaOutWallHeat";
    char module_goal[32] = "";
    if (saved_points)
      std::snprintf(module_goal, sizeof module_goal, "45 %s", Verdict(module <= 45));
    char call_goal[32] = "";
    if (wall) std::snprintf(call_goal, sizeof call_goal, "3x %s", Verdict(per_call <= 3));
    Print("%-30s %7.0f %12.0f %12.0f %12.0f %14.1f %10s %13.2fx %s\n", row.page.c_str(), calls,
          c.standin, c.trivial, c.models, module, module_goal, per_call, call_goal);
    auto& json = Row("limit_instructions")
                     .Text("page", row.page)
                     .Number("host_calls", calls)
                     .Number("standin", c.standin)
                     .Number("trivial", c.trivial)
                     .Number("models", c.models)
                     .Number("minimal_call", minimal)
                     .Number("module_per_call", module)
                     .Number("standin_per_call_in_minimal_calls", per_call);
    if (saved_points) json.Number("module_goal", 45).Flag("module_ok", module <= 45);
    if (wall) json.Number("standin_goal", 3).Flag("standin_ok", per_call <= 3);
  }
  Print("(minimal call: %.1f instructions)\n", minimal);
}

void LimitSection() {
  const std::vector<std::string> pages = BuiltPages();
  double minimal = -1;
  const std::vector<LimitCounts> counts = CountLimits(pages, minimal);
  const bool instructions = HaveValgrind();
  Print(
      "\n== limit: open+resize+close on the stand-in and on a trivial host (a recording of the "
      "stand-in's answers) against the limit = models + host calls x a minimal call (goal on %s)\n",
      instructions ? "instructions, time beside" : "time");
  Print("%-30s %7s %11s %11s %9s %9s %8s %8s %8s %6s\n", "page", "calls", "stand-in us",
        "trivial us", "limit us", "call ns", "s/limit", "t/limit", "instr", "goal");
  World world(Sample());
  std::vector<LimitRow> rows;
  size_t within = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::string& name = pages[i];
    const LimitRow& row = rows.emplace_back(MeasureLimit(world, name));
    const double instr =
        instructions ? InstructionRatio(counts[i], static_cast<double>(row.host_calls), minimal)
                     : 0;
    const double gated = instructions ? instr : row.trivial_ratio;
    const bool ok = gated > 0 && gated <= 2;
    Row("limit")
        .Text("page", name)
        .Number("host_calls", static_cast<double>(row.host_calls))
        .Number("standin_us", row.standin_ns / 1000)
        .Number("trivial_us", row.trivial_ns / 1000)
        .Number("limit_us", row.limit_ns / 1000)
        .Number("minimal_call_ns", row.minimal_ns)
        .Number("standin_ratio", row.standin_ratio)
        .Number("trivial_ratio", row.trivial_ratio)
        .Number("instruction_ratio", instr)
        .Text("gated_on", instructions ? "instructions" : "time")
        .Number("goal", 2)
        .Flag("ok", ok);
    Print("%-30s %7zu %11.2f %11.2f %9.2f %9.2f %8.2f %8.2f %8.2f %4.0fx %s\n", name.c_str(),
          row.host_calls, row.standin_ns / 1000, row.trivial_ns / 1000, row.limit_ns / 1000,
          row.minimal_ns, row.standin_ratio, row.trivial_ratio, instr, 2.0, Verdict(ok));
    within += ok ? 1 : 0;
  }
  Print("(%zu of %zu pages within 2x their limit in %s)\n", within, pages.size(),
        instructions ? "instructions" : "time");
  LimitInstructions(rows, counts, minimal);
}

// --- deterministic counts ---------------------------------------------------------------------

using Setter = void (*)(MemoryHost&, int32_t);

Setter SetterOf(std::string_view section);

// The measured open of a counting run: callgrind counts only inside it.
[[gnu::noinline]] void CountedRun(World& world, const std::string& page) {
  RunOpenResizeClose(world, page);
}

[[gnu::noinline]] void CountedRunOnTrivialHost(CPlateFin& component,
                                               platefin::bench::TrivialHost& trivial,
                                               const std::string& page) {
  RunOnTrivialHost(component, trivial, page);
}
[[gnu::noinline]] void CountedRunModels(World& world, const platefin::controls::FormDef& form) {
  BuildModels(world, form);
}
[[gnu::noinline]] int64_t CountedRunMinimalCalls(MinimalCalls& calls) { return calls.Run(); }

// A counting run (--count WHAT N PAGE): one run to warm up, one counted. WHAT is a doubling
// section (the case varied to size n, the open on the stand-in), or at the sample case
// "standin" (the open on the stand-in), "trivial" (on the trivial host), "models" (the page's
// models built) or "minimal" (MinimalCalls::kCalls minimal calls).
int CountOnce(const std::string& what, int32_t n, const std::string& page) {
  World world(Sample());
  if (what == "trivial") {
    auto trivial = Record(world, page);
    CPlateFin component;
    platefin::pages::InstallPlatform(trivial->platform);
    RunOnTrivialHost(component, *trivial, page);
    CountedRunOnTrivialHost(component, *trivial, page);
  } else if (what == "models") {
    const auto& form = FormOf(world, page);
    BuildModels(world, form);
    CountedRunModels(world, form);
  } else if (what == "minimal") {
    MinimalCalls calls;
    calls.Run();
    asm volatile("" : : "r"(CountedRunMinimalCalls(calls)));
  } else {
    if (what != "standin") SetterOf(what)(*world.standin.host, n);
    RunOpenResizeClose(world, page);
    CountedRun(world, page);
  }
  return 0;
}

// Every page recorded on the stand-in and replayed twice on the trivial host, each replay
// checked to make exactly the recorded calls (RunOnTrivialHost stops the program if not): what
// the limit section relies on, run as a test.
int CheckReplays() {
  for (const std::string& page : BuiltPages()) {
    World world(Sample());
    auto trivial = Record(world, page);
    CPlateFin component;
    platefin::pages::InstallPlatform(trivial->platform);
    RunOnTrivialHost(component, *trivial, page);
    RunOnTrivialHost(component, *trivial, page);
    if (trivial->tape->calls() == 0) {
      std::fprintf(stderr, "%s made no host call while recording\n", page.c_str());
      return 1;
    }
    std::printf("%-30s %5zu host calls replayed\n", page.c_str(), trivial->tape->calls());
  }
  return 0;
}

bool HaveValgrind() {
  static const bool have = std::system("valgrind --version >/dev/null 2>&1") == 0;
  return have;
}

// Instructions of one open+resize+close at size n, counted by callgrind in a run of its own;
// -1 when the machine has no valgrind (or the run failed).
long long Instructions(const std::string& section, int32_t n, const std::string& page) {
  if (!HaveValgrind()) return -1;
  static std::atomic<int> counter{0};  // the counting runs go in parallel
  const std::string out =
      (std::filesystem::temp_directory_path() / ("ratio_bench." + std::to_string(::getpid()) + "." +
                                                 std::to_string(++counter) + ".callgrind"))
          .string();
  const std::string command =
      "valgrind --tool=callgrind --collect-atstart=no "
      "--toggle-collect='*CountedRun*' --callgrind-out-file='" +
      out + "' '" + g_self + "' --count " + section + " " + std::to_string(n) + " '" + page +
      "' >/dev/null 2>&1";
  long long total = -1;
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0) {
        total = std::atoll(line.c_str() + line.find(':') + 1);
      }
    }
  }
  std::filesystem::remove(out);
  return total;
}

// Host calls and allocations of one open+resize+close (after one to warm up): the counts to
// gate on where the machine gives no instruction counts.
struct Counts {
  long long host_calls = 0;
  long long allocations = 0;
};
Counts CountOpen(World& world, const std::string& page) {
  platefin::pages::InstallPlatform(world.standin.platform);
  RunOpenResizeClose(world, page);
  world.standin.log->ResetCount();
  const long long before = g_allocations.load();
  RunOpenResizeClose(world, page);
  return Counts{world.standin.log->call_count(), g_allocations.load() - before};
}

double RatioOf(long long a, long long b) {
  return b > 0 ? static_cast<double>(a) / static_cast<double>(b) : 0;
}

// Each doubling of `sizes` on `pages`: cost at 2n against cost at n, gated on instructions
// (callgrind) where the machine has valgrind, else on the larger of the host-call and
// allocation ratios; the time ratio is shown beside.
void DoublingSection(const char* section, const char* title, const std::vector<int32_t>& sizes,
                     const std::vector<std::string>& pages, double goal,
                     const char* label = nullptr) {
  const Setter set = SetterOf(section);
  const bool instructions = HaveValgrind();
  Print("\n== %s (goal on %s)\n", title,
        instructions ? "instructions" : "host calls and allocations");
  Print("%-30s %8s %12s %12s %8s %8s %8s %8s\n", "page", "n -> 2n", "at n us", "at 2n us", "time",
        "instr", "calls", "allocs");
  // Every page at every size counted once, in parallel runs before anything is timed.
  std::vector<long long> counted;
  if (instructions) {
    std::vector<CountJob> jobs;
    for (const std::string& name : pages) {
      for (const int32_t n : sizes) jobs.push_back({section, n, name});
    }
    counted = InstructionsOf(jobs);
  }
  for (size_t k = 0; k < pages.size(); ++k) {
    const std::string& name = pages[k];
    for (size_t i = 0; i + 1 < sizes.size(); ++i) {
      World small(Sample());
      set(*small.standin.host, sizes[i]);
      World large(Sample());
      set(*large.standin.host, sizes[i + 1]);
      // The two worlds take turns; each needs its own platform installed while it runs.
      auto run = [](World& w, const std::string& page) {
        platefin::pages::InstallPlatform(w.standin.platform);
        RunOpenResizeClose(w, page);
      };
      const Pair p = Compare([&] { run(large, name); }, [&] { run(small, name); });
      const Counts cs = CountOpen(small, name);
      const Counts cl = CountOpen(large, name);
      const double calls = RatioOf(cl.host_calls, cs.host_calls);
      const double allocs = RatioOf(cl.allocations, cs.allocations);
      double instr = 0;
      if (instructions) {
        instr = RatioOf(counted[k * sizes.size() + i + 1], counted[k * sizes.size() + i]);
      }
      const double gated = instructions ? instr : std::max(calls, allocs);
      char step[32];
      std::snprintf(step, sizeof step, "%d->%d", sizes[i], sizes[i + 1]);
      Print("%-30s %8s %12.2f %12.2f %8.2f %8.2f %8.2f %8.2f %4.2fx %s\n",
            label != nullptr ? label : name.c_str(), step, p.b_ns / 1000, p.a_ns / 1000, p.ratio,
            instr, calls, allocs, goal, Verdict(gated > 0 && gated <= goal));
      JsonRow& row = Row(section).Text("page", name);
      if (label != nullptr) row.Text("case", label);
      row.Number("n", sizes[i])
          .Number("at_n_us", p.b_ns / 1000)
          .Number("at_2n_us", p.a_ns / 1000)
          .Number("time_ratio", p.ratio)
          .Number("instruction_ratio", instr)
          .Number("host_call_ratio", calls)
          .Number("allocation_ratio", allocs)
          .Text("gated_on", instructions ? "instructions" : "host calls and allocations")
          .Number("goal", goal)
          .Flag("ok", gated > 0 && gated <= goal);
    }
  }
}

Setter SetterOf(std::string_view section) {
  if (section == "walls") return SetWalls;
  if (section == "points") return SetSavedPoints;
  if (section == "streams") return SetStreams;
  if (section == "components") return SetComponents;
  if (section == "component-pairs") return SetComponentPairs;
  return SetRecapVariables;
}

// Whether the open of the component page on the varied case sends the tab statuses the case
// should give, and whether they come from the pair checks: the same case with the pair of
// components 1 and n (both needing parameters) missing its parameter must leave the tab
// incomplete; that pair is in the last column the checks reach. Prints what it found; false
// when anything differs.
bool ComponentStatusesHold(int32_t n) {
  const std::string page = "frmAplComp1";
  const std::string tab = "tabAplComp";
  constexpr int32_t kComponentsTab = 0;
  constexpr int32_t kInteractionTab = 2;
  constexpr int32_t kNrtlTab = 3;
  struct Case {
    const char* what;
    Setter set;
    bool empty_a_pair;
    bool interaction;  // the statuses the case should give
    bool nrtl;         // (under Wilson the NRTL tab needs nothing: complete)
  };
  const Case cases[] = {
      {"no pair needs parameters", SetComponents, false, true, true},
      {"  the same, components 1 and n need them, pair (1, n) empty", SetComponents, true, false,
       false},
      {"every pair needs parameters and holds one", SetComponentPairs, false, true, true},
      {"  the same, pair (1, n) empty", SetComponentPairs, true, false, true},
  };
  bool all = true;
  for (const Case& c : cases) {
    World world(Sample());
    MemoryHost& host = *world.standin.host;
    c.set(host, n);
    if (c.empty_a_pair) {
      host.input("ComponentType").set_value(1, 1, 1, Variant(kHypotheticalComponent));
      host.input("ComponentType").set_value(n, 1, 1, Variant(kHypotheticalComponent));
      for (const char* prefix : {"EqInter", "EqNRTL"}) {
        host.input(prefix + ComponentNumber(n)).set_value(1, 1, 1, Variant());
      }
    }
    RunOpenResizeClose(world, page);
    const auto components = host.navigator().tab_status(page, tab, kComponentsTab);
    const auto interaction = host.navigator().tab_status(page, tab, kInteractionTab);
    const auto nrtl = host.navigator().tab_status(page, tab, kNrtlTab);
    // The components and their compositions are complete in every case.
    const bool ok = components == true && interaction == c.interaction && nrtl == c.nrtl;
    auto text = [](const std::optional<bool>& v) {
      return !v ? "none" : *v ? "complete" : "incomplete";
    };
    Print("  %-62s components %-8s interaction %-10s NRTL %-10s %s\n", c.what, text(components),
          text(interaction), text(nrtl), ok ? "ok" : "WRONG");
    all = all && ok;
  }
  return all;
}

// The component page of stream 1 as its components grow from 25 to 50, open+resize+close; the
// open runs the page's pair checks (its tab status). With no pair needing parameters the cost
// is gated on instructions (as the doublings are); with every pair needing them, on host calls
// per ordered pair (the checks read one parameter per pair).
void ComponentsSection() {
  constexpr double kLinearGoal = 2.5;
  constexpr double kCallsPerPairGoal = 2;
  const std::string page = "frmAplComp1";
  const std::vector<int32_t> sizes = {25, 50};
  DoublingSection("components",
                  "components: the component page of stream 1 as its components double (the open "
                  "runs the pair checks); no pair needing parameters, NRTL: the interaction and "
                  "NRTL checks",
                  sizes, {page}, kLinearGoal, "no pair needs parameters");
  Print(
      "\n-- with every pair needing parameters and holding one (Wilson: the interaction check), "
      "host calls per ordered pair (goal %.0f at 50 components)\n",
      kCallsPerPairGoal);
  Print("%-30s %8s %12s %12s %8s %12s %8s\n", "page", "n", "open us", "host calls", "pairs",
        "instructions", "per pair");
  std::vector<long long> counted(sizes.size(), -1);
  if (HaveValgrind()) {
    std::vector<CountJob> jobs;
    for (const int32_t n : sizes) jobs.push_back({"component-pairs", n, page});
    counted = InstructionsOf(jobs);
  }
  for (size_t i = 0; i < sizes.size(); ++i) {
    const int32_t n = sizes[i];
    World world(Sample());
    SetComponentPairs(*world.standin.host, n);
    const Counts counts = CountOpen(world, page);
    const auto run = [&] { RunOpenResizeClose(world, page); };
    const double open_ns = NanosPerRun(run, Calibrate(run, g_quick ? 20 : 100));
    const long long pairs = static_cast<long long>(n) * (n - 1);
    const double per_pair = RatioOf(counts.host_calls, pairs);
    // The goal is set at 50 components. Below, the page's fixed reads of an open (the databank
    // choice, the application name, ...) are shared by fewer pairs: shown, not gated.
    const bool gated = n == sizes.back();
    const bool ok = per_pair > 0 && per_pair <= kCallsPerPairGoal;
    Print("%-30s %8d %12.2f %12lld %8lld %12lld %8.3f %4.2f %s\n", page.c_str(), n, open_ns / 1000,
          counts.host_calls, pairs, counted[i], per_pair, kCallsPerPairGoal,
          gated ? Verdict(ok) : "(information)");
    JsonRow& row = Row("components")
                       .Text("page", page)
                       .Text("case", "every pair needs parameters")
                       .Number("n", n)
                       .Number("open_us", open_ns / 1000)
                       .Count("host_calls", counts.host_calls)
                       .Count("pairs", pairs)
                       .Count("instructions", counted[i])
                       .Number("host_calls_per_pair", per_pair)
                       .Text("gated_on", gated ? "host calls" : "none (information)")
                       .Number("goal", kCallsPerPairGoal);
    if (gated) row.Flag("ok", ok);
  }
  Print("\n-- tab statuses after the open at %d components (the pair checks' results)\n",
        sizes.back());
  const bool statuses = ComponentStatusesHold(sizes.back());
  Row("components").Text("page", page).Text("case", "tab statuses").Flag("ok", statuses);
}

// The components section's cases checked as a test (--check-components): the varied case opens
// with the statuses it should give, and the goals hold in host calls and allocations, which
// are the same on every machine: with parameters at most two host calls per pair at 50
// components, without them at most 2.5x the cost at 25.
int CheckComponents() {
  bool ok = true;
  for (const int32_t n : {25, 50}) {
    Print("tab statuses at %d components\n", n);
    ok = ComponentStatusesHold(n) && ok;
  }
  World small(Sample());
  SetComponents(*small.standin.host, 25);
  World large(Sample());
  SetComponents(*large.standin.host, 50);
  const Counts cs = CountOpen(small, "frmAplComp1");
  const Counts cl = CountOpen(large, "frmAplComp1");
  const double growth =
      std::max(RatioOf(cl.host_calls, cs.host_calls), RatioOf(cl.allocations, cs.allocations));
  Print(
      "no pair needs parameters, 25 -> 50: host calls %lld -> %lld, allocations %lld -> %lld "
      "(%.2fx, goal 2.5x)\n",
      cs.host_calls, cl.host_calls, cs.allocations, cl.allocations, growth);
  ok = growth <= 2.5 && ok;
  World pairs(Sample());
  SetComponentPairs(*pairs.standin.host, 50);
  const Counts cp = CountOpen(pairs, "frmAplComp1");
  const double per_pair = RatioOf(cp.host_calls, 50 * 49);
  Print("every pair needs parameters, 50 components: %lld host calls, %.3f per pair (goal 2)\n",
        cp.host_calls, per_pair);
  ok = per_pair <= 2 && ok;
  return ok ? 0 : 1;
}

void AllocsSection() {
  Print("\n== allocs: allocations per control model while a page's models are built\n");
  Print("%-30s %9s %12s %10s %12s\n", "page", "controls", "allocations", "per model", "per open");
  World world(Sample());
  for (const std::string& name : BuiltPages()) {
    const auto& form = FormOf(world, name);
    BuildModels(world, form);  // warm up
    const long long before = g_allocations.load();
    BuildModels(world, form);
    const long long allocations = g_allocations.load() - before;
    const size_t controls = form.controls.size() + 2;  // with the tab control and page window
    const double per = static_cast<double>(allocations) / static_cast<double>(controls);
    RunOpenResizeClose(world, name);
    const long long before_open = g_allocations.load();
    RunOpenResizeClose(world, name);
    const long long per_open = g_allocations.load() - before_open;
    Row("allocs")
        .Text("page", name)
        .Number("controls", static_cast<double>(controls))
        .Number("allocations", static_cast<double>(allocations))
        .Number("per_model", per)
        .Number("per_open", static_cast<double>(per_open));
    Print("%-30s %9zu %12lld %10.2f %12lld", name.c_str(), controls, allocations, per, per_open);
    if (name == "frmPlaGeneral") Print("  goal 2 %s", Verdict(per <= 2));
    Print("\n");
  }
}

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages_total = 0;
  long resident = 0;
  statm >> pages_total >> resident;
  return resident * 4;
}

void RecordsSection() {
  const int opens = g_quick ? 2000 : 10000;
  Print("\n== records: growth of the process over %d opens of each page (after 500 opens)\n",
        opens);
  Print("%-30s %12s %12s\n", "page", "RSS KiB", "growth KiB");
  World world(Sample());
  for (const std::string& name : BuiltPages()) {
    for (int i = 0; i < 500; ++i) RunOpenResizeClose(world, name);
    const long before = ResidentKiB();
    for (int i = 0; i < opens; ++i) RunOpenResizeClose(world, name);
    const long after = ResidentKiB();
    Row("records")
        .Text("page", name)
        .Number("rss_kib", static_cast<double>(after))
        .Number("growth_kib", static_cast<double>(after - before));
    Print("%-30s %12ld %12ld\n", name.c_str(), after, after - before);
  }
}

// Only opens, resizes and closes each page `times` times: a steady loop for a profiler.
void LoopSection(int times, int32_t walls) {
  World world(Sample());
  if (walls > 0) SetWalls(*world.standin.host, walls);
  for (const std::string& name : BuiltPages()) {
    for (int i = 0; i < times; ++i) RunOpenResizeClose(world, name);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> sections;
  int loop = 0;
  int32_t loop_walls = 0;
  g_self = std::filesystem::absolute(argv[0]).string();
  std::string count_section;
  int32_t count_n = 0;
  std::string count_page;
  bool check_replays = false;
  bool check_components = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quick") {
      g_quick = true;
    } else if (arg == "--walls" && i + 1 < argc) {
      loop_walls = std::atoi(argv[++i]);
    } else if (arg == "--loop" && i + 1 < argc) {
      loop = std::atoi(argv[++i]);
    } else if (arg == "--json") {
      g_json = true;
    } else if (arg == "--count" && i + 3 < argc) {
      count_section = argv[i + 1];
      count_n = std::atoi(argv[i + 2]);
      count_page = argv[i + 3];
      i += 3;
    } else if (arg == "--check-replays") {
      check_replays = true;
    } else if (arg == "--check-components") {
      check_components = true;
    } else if (arg == "--page" && i + 1 < argc) {
      g_only_page = argv[++i];
    } else {
      sections.push_back(arg);
    }
  }
  if (!std::filesystem::exists(SamplePath())) {
    std::fprintf(stderr, "no sample case at %s\n", SamplePath().c_str());
    return 1;
  }
  if (!count_section.empty()) return CountOnce(count_section, count_n, count_page);
  if (check_replays) return CheckReplays();
  if (check_components) return CheckComponents();
  if (loop > 0) {
    LoopSection(loop, loop_walls);
    return 0;
  }
  auto wanted = [&](std::string_view s) {
    return sections.empty() || std::find(sections.begin(), sections.end(), s) != sections.end();
  };
  const std::vector<std::string> saved_point_pages = {"frmPlaOutWallHeat",
                                                      "frmPlaOutTemperatureQuality"};
  if (wanted("pages")) PagesSection();
  if (wanted("limit")) LimitSection();
  // Each doubling: 2x is linear; the goal leaves 2.5 % for what is fixed per open.
  constexpr double kDoubling = 2.05;
  if (wanted("walls")) {
    DoublingSection("walls", "walls: cost of each doubling of the walls (and layers)",
                    {10, 20, 40, 80, 160}, saved_point_pages, kDoubling);
  }
  if (wanted("points")) {
    DoublingSection("points", "points: cost of each doubling of the saved points",
                    {9, 18, 36, 72, 144}, saved_point_pages, kDoubling);
  }
  if (wanted("streams")) {
    DoublingSection(
        "streams", "streams: cost of each doubling of the streams", {3, 6, 12},
        {"frmPlaProcessData", "frmAplComp1", "frmAplPhysProp1", "frmPlaOutStreamDetails",
         "frmPlaOutThermalPerformance", "frmPlaOutStreamProperties"},
        kDoubling);
  }
  if (wanted("recap")) {
    DoublingSection("recap", "recap: cost of each doubling of the recap variables", {7, 14, 28, 56},
                    {"frmPlaOutRecap"}, kDoubling);
  }
  if (wanted("components")) ComponentsSection();
  if (wanted("allocs")) AllocsSection();
  if (wanted("records")) RecordsSection();
  if (g_json) PrintJson();
  return 0;
}
