#pragma once

// Shared ground of the result-page tests: a stand-in case with the results the wall,
// temperature-quality and stream-details pages read, and a fixture that loads pages through
// the component the way a host does.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platefin/component/CPlateFin.h"
#include "platefin/controls/bound_field.h"
#include "platefin/controls/grid.h"
#include "platefin/controls/plots.h"
#include "platefin/controls/standard.h"
#include "platefin/host/memory/standin.h"
#include "platefin/pages/common/embedded_form.h"
#include "platefin/pages/common/module_state.h"
#include "tests/support/case_builder.h"
#include "tests/support/trace_helpers.h"

namespace platefin::test {

// The results a case of the three pages holds. Every count can be changed before Build.
struct ResultCase {
  int walls = 3;
  int saved_points = 40;
  int layers = 4;
  int layer_types = 3;         // input scalar Exch_NumLayerTypes
  int result_layer_types = 7;  // result scalar of the same name (not read by these pages)
  int streams = 3;
  // Layer types per calculation point of the wall-heat grid.
  std::vector<Variant> wall_layer_types = {"1", "3", "0", ""};
  // Layer types per layer (rows) and stream (columns) of the layer-details grid.
  std::vector<std::vector<Variant>> layer_detail_types = {
      {"1", "2", "3"}, {"2", "0", "1"}, {"3", "1", ""}, {"1", "1", "2"}};
  bool with_wall_source = true;
  bool with_layer_source = true;
  bool with_wall_letter_source = true;
  bool with_layer_detail_source = true;
  Variant change_tracking = 7;

  // Wall n at saved point i holds 1000 n + i; layer n at point i holds 2000 n + i.
  static double WallValue(int n, int i) { return 1000.0 * n + i; }
  static double LayerValue(int n, int i) { return 2000.0 * n + i; }

  memory::StandIn Build() const;
};

class ResultPagesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Installs the case and starts recording.
  void Use(memory::StandIn standin);
  void Use(const ResultCase& c) { Use(c.Build()); }

  std::shared_ptr<pages::EmbeddedForm> Load(const std::string& name);

  memory::MemoryHost& host() { return *world_.host; }
  memory::BoundaryLog& log() { return *world_.log; }
  const std::vector<std::string>& Trace() const { return world_.log->lines(); }

  template <class T>
  static T& Find(const std::shared_ptr<pages::EmbeddedForm>& page, const std::string& name) {
    return page->Tree().Find<T>(name);
  }
  static controls::Grid& GridOf(const std::shared_ptr<pages::EmbeddedForm>& page,
                                const std::string& name) {
    return Find<controls::Grid>(page, name);
  }
  static controls::ComboList& ListOf(const std::shared_ptr<pages::EmbeddedForm>& page,
                                     const std::string& name) {
    return Find<controls::ComboList>(page, name);
  }

  // Names of the temporary variables the host holds, sorted.
  std::vector<std::string> TemporaryNames() const;

  memory::StandIn world_;
  component::CPlateFin component_;
};

// "Temporary_Wall1,Temporary_Wall2,..." up to n, each preceded by a comma.
std::string WallColumns(int first, int last);

inline constexpr char kSavedPointBinding[] = "PartingSheet_PointNumber,PartingSheet_DistanceFromA";
inline constexpr char kWallHeatBinding[] =
    "Point_PointNumber,Point_DistanceFromA,Point_MeanTemperatureHot,Point_MeanTemperatureCold,"
    "Point_MeanTemperatureDifference,WallTemp_Mean,WallTemp_Range,WallTemp_Minimum,"
    "WallTemp_Maximum,WallTemp_MinTwWallNumber,WallTemp_MaxTwWallNumber,WallTemp_MaxTwTw,"
    "Layer_Type_Letter,WallTemp_MaxTwTwLayerNumber";
inline constexpr char kLayerDetailsBinding[] =
    "LayerDetail_LayerNumber,Layer_Type_Letter,LayerDetail_OutletTemperature,"
    "LayerDetail_RelativeHeatLoad,LayerDetail_PressureChange,LayerDetail_RelativePressureLoss,"
    "LayerDetail_InletFlow,LayerDetail_OutletFlow";

}  // namespace platefin::test
