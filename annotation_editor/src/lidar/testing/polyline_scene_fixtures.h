#pragma once
// Polylines and settings for tests of the polyline scene objects.
#include <array>
#include <memory>
#include <vector>

#include "annotation_editor/src/editor_3d/user_settings/viewer3d_settings_repository.h"
#include "annotation_editor/src/lidar/testing/lidar_fixtures.h"

namespace annotation_editor::testing {

// Through the given points in order, each joined to the next unless `connect` is false.
inline ostrel_common::PointCloudPolyline::Ptr polylineThrough(const std::vector<std::array<double, 3>>& xyz,
                                                              QUuid trackingUid, bool connect = true,
                                                              std::optional<AnnotationObject> object = lane()) {
  auto points = std::make_shared<ostrel_common::PointCloudPolyline::Points>();
  auto connections = std::make_shared<ostrel_common::PointCloudPolyline::Connections>();
  for (std::size_t i = 0; i < xyz.size(); ++i) {
    points->emplace_back(static_cast<std::int64_t>(i), xyz[i][0], xyz[i][1], xyz[i][2]);
    if (connect && i > 0) {
      connections->push_back(static_cast<std::int64_t>(i - 1));
      connections->push_back(static_cast<std::int64_t>(i));
    }
  }
  return ostrel_common::PointCloudPolyline::create(connections, 1, std::move(object), points, kSequence, trackingUid);
}

// A closed unit square at height z, from (x0, y0).
inline ostrel_common::PointCloudPolyline::Ptr squarePolyline(QUuid trackingUid, double x0 = 0, double y0 = 0,
                                                             double z = 0, double size = 1) {
  auto line = polylineThrough(
      {{x0, y0, z}, {x0 + size, y0, z}, {x0 + size, y0 + size, z}, {x0, y0 + size, z}}, trackingUid);
  auto connections = std::make_shared<ostrel_common::PointCloudPolyline::Connections>(line->connections());
  connections->insert(connections->end(), {0, 3});
  return line->copyWith({.connections = connections});
}

inline std::shared_ptr<const PointCloudPolylineFigure> figureOf(ostrel_common::PointCloudPolyline::Ptr line,
                                                                std::string uid = "figure",
                                                                ClassificationList results = {}) {
  return std::make_shared<const PointCloudPolylineFigure>(std::move(uid),
                                                          PointCloudPolylineFigureData{std::move(line), std::nullopt},
                                                          std::move(results));
}

// The saved defaults (walls shown, 0.2 high, half opaque, no fill, points shown) with changes.
inline PointCloudPolylineRenderingSettingsCubitState settings(
    const ostrel_common::PointCloudPolylineRenderingSettingsWallConfig::CopyArgs& changes) {
  return {ostrel_common::PointCloudPolylineRenderingSettingsWallConfig{true, 0.2, 0.5, false, false}.copyWith(changes)};
}

}  // namespace annotation_editor::testing

#include <gtest/gtest.h>

#include "annotation_editor/src/editor_3d/utils/three_mesh_manager.h"
#include "platform/async/fake_time.h"
#include "platform/preferences/preference_store.h"

namespace annotation_editor::testing {

// Binds the manager to the scene and adds the objects it hands over, as a 3D view does.
inline void bindToScene(ThreeMeshManager& manager, const std::shared_ptr<platform::scene3d::Scene>& scene) {
  auto mode = std::make_shared<RecordedRgbVisualizationMode>();
  for (const auto& object : manager.bindToScene(SceneInteractionsProvider::forScene(scene),
                                                VisualizationSettings({mode}, std::nullopt, mode))) {
    scene->add(object);
  }
}

// Preferences in memory that count the writes per key.
class CountingPreferenceStore final : public platform::SyncPreferenceStore {
 public:
  bool reload() override { return true; }
  std::optional<platform::PreferenceValue> get(std::string_view key) const override { return inner_.get(key); }
  bool set(std::string_view key, platform::PreferenceValue value) override {
    ++writes_[std::string(key)];
    return inner_.set(key, std::move(value));
  }
  bool remove(std::string_view key) override { return inner_.remove(key); }
  bool clear() override { return inner_.clear(); }
  std::vector<std::string> keys() const override { return inner_.keys(); }
  int writes(const std::string& key) const {
    const auto it = writes_.find(key);
    return it == writes_.end() ? 0 : it->second;
  }

 private:
  platform::MemoryPreferenceStore inner_;
  std::map<std::string, int> writes_;
};

// Saved viewer settings over counting preferences, with manual time.
struct SavedViewerSettingsTest : ::testing::Test {
  CountingPreferenceStore prefs;
  Viewer3dSettingsRepository repository{prefs};
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
};

}  // namespace annotation_editor::testing
