#include "tests/results/result_pages_fixture.h"

#include <algorithm>

namespace platefin::test {

memory::StandIn ResultCase::Build() const {
  CaseBuilder b;
  b.Streams(static_cast<int16_t>(streams))
      .Scalar("Exch_NumLayerTypes", layer_types)
      .ResultScalar("Exch_NumLayerTypes", result_layer_types)
      .ResultScalar("PartingSheet_NumWalls", walls)
      .ResultScalar("Exch_NumLayers", layers)
      .ResultScalar("PartingSheet_NumPointPlots", saved_points)
      .ResultVariable("PartingSheet_PlotPointNumber");
  if (with_wall_source) {
    // With no saved points the table still gets one column, and the loops below write nothing into
    // it.
    b.ResultVariable("PartingSheet_Temperatures",
                     {.rows = walls, .columns = std::max(1, saved_points)});
    for (int n = 1; n <= walls; ++n) {
      for (int i = 1; i <= saved_points; ++i) b.Value(n, i, WallValue(n, i));
    }
  }
  if (with_layer_source) {
    b.ResultVariable("LayerSaved_Temperatures",
                     {.rows = layers, .columns = std::max(1, saved_points)});
    for (int n = 1; n <= layers; ++n) {
      for (int i = 1; i <= saved_points; ++i) b.Value(n, i, LayerValue(n, i));
    }
  }
  if (with_wall_letter_source) {
    b.ResultVariable("WallTemp_MaxTwTwLayerType",
                     {.rows = static_cast<int32_t>(wall_layer_types.size())})
        .Values(wall_layer_types);
  }
  if (with_layer_detail_source) {
    const auto rows = static_cast<int32_t>(layer_detail_types.size());
    // The first row sets the width, so the other rows must be at least as long: the loop below
    // indexes them unchecked. With no rows the width is 1 and row 0 is not read.
    const auto columns = rows == 0 ? 1 : static_cast<int32_t>(layer_detail_types[0].size());
    b.ResultVariable("LayerDetail_LayerType", {.rows = rows, .columns = columns});
    for (int32_t r = 1; r <= rows; ++r) {
      for (int32_t s = 1; s <= columns; ++s) {
        b.Value(r, s, layer_detail_types[static_cast<size_t>(r - 1)][static_cast<size_t>(s - 1)]);
      }
    }
  }
  memory::StandIn s = b.Build();
  s.host->set_change_tracking(change_tracking);
  return s;
}

void ResultPagesTest::SetUp() {
  pages::ResetModuleState();
  Use(ResultCase{});
}

void ResultPagesTest::TearDown() { pages::ResetModuleState(); }

void ResultPagesTest::Use(memory::StandIn standin) {
  world_ = std::move(standin);
  pages::InstallPlatform(world_.platform);
  // Cleared after the build and the install, so a trace holds only what the test itself causes.
  world_.log->ClearLines();
  world_.log->SetRecording(true);
}

std::shared_ptr<pages::EmbeddedForm> ResultPagesTest::Load(const std::string& name) {
  return pages::FormOf(component_.LoadForm(name, world_.host, 200));
}

std::vector<std::string> ResultPagesTest::TemporaryNames() const {
  std::vector<std::string> names;
  for (const auto& [key, variable] : world_.host->temporary_variables().variables().items()) {
    names.push_back(variable->name());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string WallColumns(int first, int last) {
  std::string out;
  // WallColumns(1, 2) gives ",Temporary_Wall1,Temporary_Wall2", ready to append to a binding; last
  // below first gives an empty string.
  for (int n = first; n <= last; ++n) out += ",Temporary_Wall" + std::to_string(n);
  return out;
}

}  // namespace platefin::test
