#pragma once
// The car models of the ego vehicle: fetched once per process from the media server (its base
// address is a setting), parsed, scaled to the car's length and turned to face forward. Every
// manager shares the loaded templates; a failed load is forgotten so that the next request
// tries again.
#include <QByteArray>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/scene3d/geometry.h"
#include "platform/scene3d/obj_loader.h"
#include "platform/scene3d/object3d.h"

namespace annotation_editor {

enum class EgoVehicleModel { vornic2025, ostrel1024 };

struct EgoVehicleModelInfo {
  const char* materialLibraryFile;
  double fallbackGroundOffset;  // metres below the sensor when a frame has none
  double templateTurnDegrees;   // about z, so the model's length runs forward
  double carLength;             // world units
};
const EgoVehicleModelInfo& egoVehicleModelInfo(EgoVehicleModel model);
// "EgoVehicleModel.<member>".
std::string egoVehicleModelText(EgoVehicleModel model);

// A load that several callers wait for; callbacks run once it completes (at once when it has).
template <class T>
class SharedLoad {
 public:
  bool done() const { return done_; }
  const T& value() const { return value_; }
  void then(std::function<void(const T&)> callback) {
    if (done_) {
      callback(value_);
    } else {
      waiters_.push_back(std::move(callback));
    }
  }
  void complete(T value) {
    value_ = std::move(value);
    done_ = true;
    auto waiters = std::move(waiters_);
    waiters_.clear();
    for (auto& w : waiters) w(value_);
  }

 private:
  bool done_ = false;
  T value_{};
  std::vector<std::function<void(const T&)>> waiters_;
};

class EgoVehicleModelLibrary {
 public:
  static constexpr const char* kAssetFolder = "media/lidar/ego/tamber/vornic-2025/";
  static constexpr const char* kGeometryFile = "vornic-2025.obj";
  // Fetches one file of the asset folder; throws when it cannot.
  using AssetFetcher = std::function<QCoro::Task<QByteArray>(std::string path)>;
  using Template = std::shared_ptr<platform::scene3d::Object3D>;

  static EgoVehicleModelLibrary& instance();

  // The media server the assets come from; empty: no server, every load fails.
  void setMediaServerBaseUrl(QUrl url) { baseUrl_ = std::move(url); }
  const QUrl& mediaServerBaseUrl() const { return baseUrl_; }
  // Replaces the HTTP fetch (tests); nullptr restores it.
  void setAssetFetcher(AssetFetcher fetcher) { fetcher_ = std::move(fetcher); }

  // The template of the model: the pending or finished load, started when there is none.
  std::shared_ptr<SharedLoad<Template>> loadTemplate(EgoVehicleModel model);
  // Geometries of loaded templates; no manager disposes them.
  bool isSharedGeometry(const platform::scene3d::BufferGeometry* geometry) const {
    return sharedGeometries_.count(geometry) > 0;
  }
  // Forgets templates and the material library (tests).
  void resetForTesting();

 private:
  friend QCoro::Task<void> buildEgoTemplate(EgoVehicleModel, std::shared_ptr<SharedLoad<Template>>,
                                            EgoVehicleModelLibrary*);
  QCoro::Task<QByteArray> fetch(std::string path);
  std::shared_ptr<SharedLoad<std::optional<platform::scene3d::ObjMaterialSet>>> materialLibraryLoad(
      EgoVehicleModel model);

  QUrl baseUrl_;
  AssetFetcher fetcher_;
  std::map<EgoVehicleModel, std::shared_ptr<SharedLoad<Template>>> futureEgoTemplates_;
  std::shared_ptr<SharedLoad<std::optional<platform::scene3d::ObjMaterialSet>>> egoMaterialLibraryLoad_;
  std::set<const platform::scene3d::BufferGeometry*> sharedGeometries_;
  std::vector<Template> keptTemplates_;  // keeps shared geometries alive for the process
};

// Scales the object uniformly so that its bounding box spans `length` along y; false when the
// box has no finite positive extent along y.
bool scaleToLengthAlongY(platform::scene3d::Object3D& object, double length);
// A copy of the tree whose meshes share the original's geometries and materials.
std::shared_ptr<platform::scene3d::Object3D> cloneSharingResources(const platform::scene3d::Object3D& source);

}  // namespace annotation_editor
