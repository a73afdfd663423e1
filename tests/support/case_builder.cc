#include "tests/support/case_builder.h"

#include "platefin/host/errors.h"

namespace platefin::test {

CaseBuilder::CaseBuilder() : s_(memory::StandIn::Empty()) {}

CaseBuilder& CaseBuilder::Application(std::string name) {
  s_.host->set_application_name(std::move(name));
  return *this;
}

CaseBuilder& CaseBuilder::Streams(int16_t count) {
  s_.host->set_number_of_streams(count);
  return *this;
}

CaseBuilder& CaseBuilder::CurrentCase(int32_t number) {
  s_.host->set_current_case(number);
  return *this;
}

CaseBuilder& CaseBuilder::MessageContext(Variant context) {
  s_.host->set_message_context(std::move(context));
  return *this;
}

CaseBuilder& CaseBuilder::StartUpMode(Variant mode, Variant enable_run_button) {
  s_.host->service().set_start_up_mode(std::move(mode));
  s_.host->service().set_enable_run_button(std::move(enable_run_button));
  return *this;
}

// The pointer kept here refers to an object inside s_.host. Clearing the other pointer keeps at
// most one of the two set, which Caption, Unit, List and Status rely on to choose their target.
CaseBuilder& CaseBuilder::Scalar(const std::string& name, Variant value) {
  last_scalar_ = &s_.host->AddScalar(name, std::move(value));
  last_variable_ = nullptr;
  return *this;
}

CaseBuilder& CaseBuilder::ResultScalar(const std::string& name, Variant value) {
  last_scalar_ = &s_.host->AddResultScalar(name, std::move(value));
  last_variable_ = nullptr;
  return *this;
}

CaseBuilder& CaseBuilder::InputVariable(const std::string& name, memory::Shape shape) {
  last_variable_ = &s_.host->AddInputVariable(name, shape);
  last_scalar_ = nullptr;
  return *this;
}

CaseBuilder& CaseBuilder::ResultVariable(const std::string& name, memory::Shape shape) {
  last_variable_ = &s_.host->AddResultVariable(name, shape);
  last_scalar_ = nullptr;
  return *this;
}

CaseBuilder& CaseBuilder::GlobalVariable(const std::string& name, memory::Shape shape) {
  last_variable_ = &s_.host->AddGlobalVariable(name, shape);
  last_scalar_ = nullptr;
  return *this;
}

CaseBuilder& CaseBuilder::TemporaryVariable(const std::string& name, memory::Shape shape) {
  last_variable_ = &s_.host->AddTemporaryVariable(name, shape);
  last_scalar_ = nullptr;
  return *this;
}

// Gives the current variable, or throws kInvalidState naming the calling method. That happens at
// the start of a chain, after a scalar was added, and after Build.
memory::MemoryVariable& CaseBuilder::LastVariable(const char* call) {
  if (last_variable_ == nullptr) {
    throw Error(ErrorCode::kInvalidState,
                std::string("CaseBuilder::") + call + " needs a variable added before it");
  }
  return *last_variable_;
}

CaseBuilder& CaseBuilder::Value(Variant value) {
  if (last_scalar_ == nullptr) {
    throw Error(ErrorCode::kInvalidState,
                "CaseBuilder::Value(value) needs a scalar; give a row for a variable");
  }
  // Worked out before the value is moved away on the next line. Empty text gets status 0, anything
  // else 1.
  int32_t status = value.IsEmptyText() ? 0 : 1;
  last_scalar_->set_value(std::move(value), status);
  return *this;
}

// The shorter forms fill in 1 for what is left out, and the value comes last: Value(2, 3, x) sets
// row 2, column 3 on page 1.
CaseBuilder& CaseBuilder::Value(int32_t row, Variant value) { return Value(row, 1, 1, value); }

CaseBuilder& CaseBuilder::Value(int32_t row, int32_t column, Variant value) {
  return Value(row, column, 1, std::move(value));
}

CaseBuilder& CaseBuilder::Value(int32_t row, int32_t column, int32_t page, Variant value) {
  int32_t status = value.IsEmptyText() ? 0 : 1;
  LastVariable("Value").set_value(row, column, page, std::move(value), status);
  return *this;
}

// Copies the braced list into a vector, so that both forms share one way of filling.
CaseBuilder& CaseBuilder::Values(std::initializer_list<Variant> values) {
  return Values(std::vector<Variant>(values));
}

// Fills items in order from item 1 of page 1 and goes on to the next page when one is full. An
// empty list changes nothing, but a current variable is still required.
CaseBuilder& CaseBuilder::Values(const std::vector<Variant>& values) {
  memory::MemoryVariable& v = LastVariable("Values");
  int32_t per_page = v.element_count();
  for (size_t i = 0; i < values.size(); ++i) {
    auto flat = static_cast<int32_t>(i);
    // Must come before the next lines, where a page without elements would mean a division by
    // zero.
    if (per_page == 0) v.item(flat + 1);  // throws the index error naming the variable
    int32_t status = values[i].IsEmptyText() ? 0 : 1;
    // Turns the 0-based position into a 1-based item and page. With four elements per page,
    // position 3 gives item 4 on page 1, and position 4 gives item 1 on page 2.
    v.set_item(flat % per_page + 1, flat / per_page + 1, values[i], status);
  }
  return *this;
}

CaseBuilder& CaseBuilder::Caption(std::string caption) {
  // The scalar is tried first; with neither item current, LastVariable throws. Unit and List
  // choose in the same way.
  if (last_scalar_ != nullptr) {
    last_scalar_->description().caption = std::move(caption);
  } else {
    LastVariable("Caption").description().caption = std::move(caption);
  }
  return *this;
}

CaseBuilder& CaseBuilder::Unit(std::string unit) {
  if (last_scalar_ != nullptr) {
    last_scalar_->description().unit = std::move(unit);
  } else {
    LastVariable("Unit").description().unit = std::move(unit);
  }
  return *this;
}

CaseBuilder& CaseBuilder::List(std::vector<memory::ListEntry> entries) {
  if (last_scalar_ != nullptr) {
    last_scalar_->description().list = std::move(entries);
  } else {
    LastVariable("List").description().list = std::move(entries);
  }
  return *this;
}

// Overwrites the status and keeps the values, for a variable across all its pages and elements. It
// belongs after Value or Values, since those set the status to 0 or 1 again.
CaseBuilder& CaseBuilder::Status(int32_t status) {
  if (last_scalar_ != nullptr) {
    last_scalar_->set_value(last_scalar_->value(), status);
    return *this;
  }
  memory::MemoryVariable& v = LastVariable("Status");
  for (int32_t p = 1; p <= v.pages(); ++p) {
    // Items and pages count from 1, so both bounds are included; each value is read and written
    // back with the new status.
    for (int32_t i = 1; i <= v.element_count(); ++i) v.set_item(i, p, v.item(i, p), status);
  }
  return *this;
}

// Works on variables alone: with a scalar as the current item it throws.
CaseBuilder& CaseBuilder::Inactive() {
  LastVariable("Inactive").set_active(false);
  return *this;
}

// This and the calls below, down to Recording, leave the current item alone, so they can stand
// between a variable and its values.
CaseBuilder& CaseBuilder::Message(const std::string& key, std::string text) {
  s_.host->ui().SetMessageText(key, std::move(text));
  return *this;
}

CaseBuilder& CaseBuilder::PageStatus(const std::string& page, const std::string& tab, int32_t index,
                                     Variant flag) {
  s_.host->SetPageStatusForTesting(page, tab, index, std::move(flag));
  return *this;
}

CaseBuilder& CaseBuilder::OwnProperties(int16_t stream) {
  s_.host->set_stream_has_own_properties(stream, true);
  return *this;
}

CaseBuilder& CaseBuilder::Thermo(const std::string& holder, bool ready, std::string package_name) {
  // The reference is used at once to complete the new object; the holder does not become a current
  // item, so Value cannot reach it.
  memory::MemoryThermoObject& t = s_.host->thermo_infos().AddThermoObject(holder);
  t.set_ready(ready);
  t.set_package_name(std::move(package_name));
  return *this;
}

CaseBuilder& CaseBuilder::PackageFile(const std::string& holder) {
  s_.host->thermo_infos().AddPackageFileObject(holder);
  return *this;
}

CaseBuilder& CaseBuilder::NavigatorNode(const std::string& key, Variant index,
                                        int32_t preset_controls) {
  s_.host->navigator().AddNode(key, std::move(index), preset_controls);
  return *this;
}

CaseBuilder& CaseBuilder::Registry(const std::string& key, const std::string& name,
                                   std::string data) {
  s_.platform->SetRegistryValue(key, name, std::move(data));
  return *this;
}

CaseBuilder& CaseBuilder::File(const std::string& path) {
  s_.platform->AddFile(path);
  return *this;
}

CaseBuilder& CaseBuilder::MsgBoxAnswer(host::MsgBoxResult answer) {
  s_.platform->QueueMsgBoxAnswer(answer);
  return *this;
}

CaseBuilder& CaseBuilder::FileDialogAnswer(std::string file) {
  s_.host->ui().QueueFileDialogAnswer(std::move(file));
  return *this;
}

CaseBuilder& CaseBuilder::SelectCaseAnswer(bool answer) {
  s_.host->ui().QueueSelectCase(answer);
  return *this;
}

CaseBuilder& CaseBuilder::PrepareThermoAnswer(bool answer) {
  s_.host->ui().QueuePrepareThermo(answer);
  return *this;
}

CaseBuilder& CaseBuilder::GenerateCurvesAnswer(bool answer) {
  s_.host->ui().QueueGenerateCurves(answer);
  return *this;
}

CaseBuilder& CaseBuilder::LoadPropertiesFileAnswer(bool answer) {
  s_.host->QueueLoadPropertiesFile(answer);
  return *this;
}

CaseBuilder& CaseBuilder::Recording(bool on) {
  s_.log->SetRecording(on);
  return *this;
}

memory::StandIn CaseBuilder::Build() {
  // Both pointers refer into the host that is about to leave the builder; clearing them makes a
  // late Value or Caption throw instead of changing a case already handed over.
  last_variable_ = nullptr;
  last_scalar_ = nullptr;
  memory::StandIn out = std::move(s_);
  s_ = memory::StandIn::Empty();
  return out;
}

}  // namespace platefin::test
