#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platefin/host/memory/standin.h"
#include "platefin/host/platform.h"
#include "platefin/host/value.h"
#include "tests/support/variant_print.h"

namespace platefin::test {

// Builds a small case for a test, fluently:
//
//   memory::StandIn s = CaseBuilder()
//       .Application("PlateFin").Streams(3)
//       .Scalar("Exch_NumLayerTypes", 3)
//       .InputVariable("Fin_Height", {.rows = 4}).Values({1.5, 2, "", 4})
//       .Build();
//
// Value-like calls (Value, Values, Caption, Unit, List, Status, Inactive) act on the variable or
// scalar added last. Build hands out the stand-in; the builder is then empty.
class CaseBuilder {
 public:
  CaseBuilder();

  CaseBuilder& Application(std::string name);
  CaseBuilder& Streams(int16_t count);
  CaseBuilder& CurrentCase(int32_t number);
  CaseBuilder& MessageContext(Variant context);
  CaseBuilder& StartUpMode(Variant mode, Variant enable_run_button = {});

  CaseBuilder& Scalar(const std::string& name, Variant value = {});
  CaseBuilder& ResultScalar(const std::string& name, Variant value = {});
  CaseBuilder& InputVariable(const std::string& name, memory::Shape shape = {});
  CaseBuilder& ResultVariable(const std::string& name, memory::Shape shape = {});
  CaseBuilder& GlobalVariable(const std::string& name, memory::Shape shape = {});
  CaseBuilder& TemporaryVariable(const std::string& name, memory::Shape shape = {});

  // On the last variable (or, for Value(v), the last scalar).
  CaseBuilder& Value(Variant value);  // scalars only
  CaseBuilder& Value(int32_t row, Variant value);
  CaseBuilder& Value(int32_t row, int32_t column, Variant value);
  CaseBuilder& Value(int32_t row, int32_t column, int32_t page, Variant value);
  // Element 1, 2, ... counted flat (column after column, then page after page).
  CaseBuilder& Values(std::initializer_list<Variant> values);
  CaseBuilder& Values(const std::vector<Variant>& values);
  CaseBuilder& Caption(std::string caption);
  CaseBuilder& Unit(std::string unit);
  CaseBuilder& List(std::vector<memory::ListEntry> entries);
  // Input status of every element (or of the scalar).
  CaseBuilder& Status(int32_t status);
  CaseBuilder& Inactive();

  CaseBuilder& Message(const std::string& key, std::string text);
  CaseBuilder& PageStatus(const std::string& page, const std::string& tab, int32_t index,
                          Variant flag);
  CaseBuilder& OwnProperties(int16_t stream);
  CaseBuilder& Thermo(const std::string& holder, bool ready, std::string package_name = "");
  CaseBuilder& PackageFile(const std::string& holder);
  CaseBuilder& NavigatorNode(const std::string& key, Variant index, int32_t preset_controls);
  CaseBuilder& Registry(const std::string& key, const std::string& name, std::string data);
  CaseBuilder& File(const std::string& path);

  CaseBuilder& MsgBoxAnswer(host::MsgBoxResult answer);
  CaseBuilder& FileDialogAnswer(std::string file);
  CaseBuilder& SelectCaseAnswer(bool answer);
  CaseBuilder& PrepareThermoAnswer(bool answer);
  CaseBuilder& GenerateCurvesAnswer(bool answer);
  CaseBuilder& LoadPropertiesFileAnswer(bool answer);

  // Start the trace right away.
  CaseBuilder& Recording(bool on = true);

  memory::StandIn Build();

  // The stand-in being built, for anything the builder does not cover.
  memory::StandIn& standin() { return s_; }

 private:
  memory::MemoryVariable& LastVariable(const char* call);

  memory::StandIn s_;
  memory::MemoryVariable* last_variable_ = nullptr;
  memory::MemoryScalar* last_scalar_ = nullptr;
};

}  // namespace platefin::test
