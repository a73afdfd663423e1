#pragma once

// Shared ground of the tests of the component page's package file, component list and
// property-method handlers: the bundled sample case (stream 1 on the Kelm databank, stream 2 on
// a Tolva backup file, stream 3 on the Calorix package), optionally moved to the Rulo or Fenn
// host, and the component page opened on it the way a host does.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platefin/host/memory/standin.h"
#include "platefin/pages/common/module_state.h"
#include "platefin/properties/frmAplComp.h"
#include "tests/support/trace_helpers.h"

namespace platefin::test {

inline constexpr int32_t kHostWindow = 200;

class CompListsTest : public ::testing::Test {
 public:
  // The file the next file dialog of the host answers with.
  void ChooseFile(const std::string& file) { standin_.host->ui().QueueFileDialogAnswer(file); }

 protected:
  CompListsTest();
  ~CompListsTest() override;

  // A fresh sample case on the plate-fin host ("PlateFin"), or on Rulo or Fenn: there the
  // stream settings are side scalars (first side = stream 1, second side = every other stream)
  // whose values start as streams 1 and 2 of the sample have them, and the package-file and
  // thermodynamics holders carry the side suffixes. The module state starts afresh.
  void Use(const std::string& application = "PlateFin");

  memory::MemoryHost& host() { return *standin_.host; }
  std::shared_ptr<host::HostApp> app() { return standin_.host; }
  memory::BoundaryLog& log() { return *standin_.log; }
  memory::ScriptedPlatform& platform() { return *standin_.platform; }
  properties::HostFamily family() const;
  std::string Suffix(int16_t stream) const;

  // Case data (untraced).
  void SetDatabank(int16_t stream, int32_t choice);
  // The stream's package file name: element of "TolvaFileName" or the side scalar.
  void SetPackageFile(int16_t stream, const std::string& name);
  std::string PackageFile(int16_t stream) const;
  // A column of a list variable: rows 1.. get `values`, every later row is emptied.
  void SetColumn(const std::string& variable, int16_t stream, const std::vector<Variant>& values);
  // The texts of a column up to its last non-empty row.
  std::vector<std::string> Column(const std::string& variable, int16_t stream) const;
  // The same component list (symbols, names, compositions) for every stream on the package.
  void SetPackageComponents(const std::vector<std::string>& symbols);

  // The component page of `stream`, attached to the case (failures are thrown, not hidden).
  std::shared_ptr<properties::frmAplComp> Open(int16_t stream);
  // A user action on a control of the page ("NAME" or "NAME(i)").
  void Act(properties::frmAplComp& page, const std::string& control, const std::string& action,
           const Variant& value = {});
  void Click(properties::frmAplComp& page, const std::string& control) {
    Act(page, control, "click");
  }
  void ShowTab(properties::frmAplComp& page, int tab) { Act(page, "tabAplComp", "clickTab", tab); }

  // The model of a control of the page.
  template <class T>
  T& ControlOf(properties::frmAplComp& page, const std::string& name, int index = -1) {
    return page.Tree().Find<T>(name, index);
  }
  bool Enabled(properties::frmAplComp& page, const std::string& name);
  bool Visible(properties::frmAplComp& page, const std::string& name);

  // Recording of the boundary trace, from now on.
  void StartRecording();
  std::vector<std::string> Lines() const { return standin_.log->lines(); }
  std::vector<std::string> LinesWith(const std::string& fragment) const;
  // The message boxes shown since the last StartRecording.
  std::vector<memory::ShownMessageBox> Boxes() const { return platform().message_boxes(); }

  memory::StandIn standin_ = memory::StandIn::Empty();

 private:
  const memory::ScriptedPlatform& platform() const { return *standin_.platform; }
};

}  // namespace platefin::test
