// LoadForm with any name, then any sequence of protocol calls, user actions and host faults on
// the sample case. Everything either works or fails with a platefin::Error; afterwards the page
// can be closed and the pointer is back at the default.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platefin/component/CPlateFin.h"
#include "platefin/component/page_catalogue.h"
#include "platefin/controls/control.h"
#include "platefin/host/memory/case_file.h"
#include "platefin/pages/common/module_state.h"
#include "tools/workbench/workbench.h"

namespace {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  template <class T>
  T Raw() {
    T v{};
    uint8_t bytes[sizeof(T)] = {};
    for (auto& b : bytes) b = Byte();
    std::memcpy(&v, bytes, sizeof v);
    return v;
  }
  std::string Line() {
    std::string s;
    while (!empty()) {
      const char c = static_cast<char>(Byte());
      if (c == '\n') break;
      s += c;
    }
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

template <class F>
void Try(F&& f) {
  try {
    f();
  } catch (const platefin::Error&) {  // NOLINT(bugprone-empty-catch): an allowed outcome
  }
}

const char* const kActions[] = {"enter",       "select",      "click",          "clickTab",
                                "cellChanged", "rowSelected", "columnSelected", "valueChanged"};

std::string PageName(Input& in) {
  const auto& catalogue = platefin::component::PageCatalogue();
  const size_t pick = in.Byte() % (catalogue.size() + 1);
  if (pick == catalogue.size()) return in.Line();
  std::string name(catalogue[pick].name);
  if (catalogue[pick].kind == platefin::component::PageKind::kPerStream) {
    name += std::to_string(in.Byte() % 24);
  }
  return name;
}

// Reading the sample takes most of a run, so one world serves many inputs: it is read afresh
// every 64 inputs, or for every input when PLATEFIN_FUZZ_FRESH is set (to reproduce a finding
// that depends on nothing but its own input).
platefin::memory::StandIn& World() {
  static const std::string sample(platefin::workbench::SampleCaseText());
  static const bool always_fresh = std::getenv("PLATEFIN_FUZZ_FRESH") != nullptr;
  static std::optional<platefin::memory::StandIn> world;
  static int runs = 0;
  if (!world || always_fresh || ++runs % 64 == 0) {
    platefin::pages::ResetModuleState();
    world = platefin::memory::LoadCaseText(sample, "sample");
  }
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace pf = platefin;
  Input in(data, size);
  pf::memory::StandIn& world = World();
  world.log->ResetCount();
  pf::pages::ResetModuleState();
  pf::pages::InstallPlatform(world.platform);
  {
    pf::component::CPlateFin component;
    std::shared_ptr<pf::pages::EmbeddedForm> page;
    Try([&] { page = pf::pages::FormOf(component.LoadForm(PageName(in), world.host, 200)); });
    if (world.platform->mouse_pointer() != pf::host::kDefaultPointer) std::abort();
    while (page && !in.empty()) {
      switch (in.Byte() % 8) {
        case 0: {
          float w = in.Raw<float>();
          float h = in.Raw<float>();
          Try([&] { page->Resize(w, h); });
          break;
        }
        case 1: {
          const uint8_t which = in.Byte();
          const float l = in.Raw<float>();
          const float t = in.Raw<float>();
          Try([&] {
            page->XYMove(which & 1 ? std::optional<float>(l) : std::nullopt,
                         which & 2 ? std::optional<float>(t) : std::nullopt);
          });
          break;
        }
        case 2: {
          int16_t set = in.Raw<int16_t>();
          Try([&] { page->NextSet(set); });
          break;
        }
        case 3: Try([&] { page->CCCheck(world.host); }); break;
        case 4: {
          const uint8_t control = in.Byte();
          const char* action = kActions[in.Byte() % 8];
          const int value = static_cast<int8_t>(in.Byte());
          Try([&] {
            auto& controls = page->Tree().controls();
            if (controls.empty()) return;
            controls[control % controls.size()]->UserAction(action, value);
          });
          break;
        }
        case 5: world.log->FailCall(world.log->call_count() + 1 + in.Byte()); break;
        case 6: world.log->EmptyCall(world.log->object_call_count() + 1 + in.Byte()); break;
        default: Try([&] { page->CloseForm(); }); break;
      }
    }
    world.log->FailCall(0);
    world.log->EmptyCall(0);
    // A page whose close failed can be closed again.
    if (page && !page->IsClosed()) {
      Try([&] { page->CloseForm(); });
      if (!page->IsClosed()) Try([&] { page->CloseForm(); });
      if (!page->IsClosed()) std::abort();
    }
  }
  pf::pages::ResetModuleState();
  return 0;
}
