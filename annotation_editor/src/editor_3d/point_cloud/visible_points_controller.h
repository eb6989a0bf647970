#pragma once
// Which point layers a lidar scene has and which of them are visible. The point-cloud mesh
// manager registers a listener and creates, hides, shows or drops the GPU objects of the layers
// it is told about; listeners run synchronously, in registration order.
#include <QVariantMap>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ostrel_common/models/lidar_data/lidar_data.h"
#include "platform/state/stream.h"

namespace annotation_editor {

// What point consumers get of one point: its index in the frame and its position.
struct LidarPointRecord {
  int indexInFrame = 0;
  double x = 0;
  double y = 0;
  double z = 0;
};

// The points of one layer (for a frame layer, one lidar frame), relative to its sensor. Equal by
// identifier alone. Listeners hear every change of the visible flag.
template <class T>
class PointsLayer {
 public:
  struct Data {
    ostrel_common::LidarData::PointArray pointArray;
    std::shared_ptr<ostrel_binary::Float32Array> pointArrayFloat32;
    std::shared_ptr<ostrel_binary::Uint8Array> recordedColors;
    ostrel_common::LidarSensor sensor;
    std::vector<ostrel_common::LidarCameraImage> cameraImages;
    std::optional<QVariantMap> cameraCalibration;
    // Minimum x, y, z then maximum x, y, z, when the source already knows them.
    std::optional<std::vector<double>> knownExtents;
  };

  PointsLayer(std::string identifier, Data data) : identifier_(std::move(identifier)), data_(std::move(data)) {}
  virtual ~PointsLayer() = default;

  const std::string& identifier() const { return identifier_; }
  const Data& data() const { return data_; }
  const ostrel_common::LidarData::PointArray& pointArray() const { return data_.pointArray; }
  const ostrel_common::LidarSensor& sensor() const { return data_.sensor; }
  // Set only by controllers that stream extra per-point values.
  const std::optional<std::vector<double>>& extraValues() const { return extraValues_; }
  void setExtraValues(std::optional<std::vector<double>> values) { extraValues_ = std::move(values); }

  bool visible() const { return visible_; }
  void setVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    changes_.add(visible);
  }
  [[nodiscard]] platform::Subscription listen(std::function<void(const bool&)> onVisibleChanged) const {
    return changes_.stream().listen(std::move(onVisibleChanged));
  }

  // Set once the half-float positions were rewritten into the viewer's axes, so they never are twice.
  bool axesRemapped() const { return axesRemapped_; }
  void markAxesRemapped() { axesRemapped_ = true; }

  bool operator==(const PointsLayer& other) const { return identifier_ == other.identifier_; }

 protected:
  // For controllers that replace a layer's points in place.
  void replaceData(Data data) { data_ = std::move(data); }

 private:
  std::string identifier_;
  Data data_;
  bool visible_ = false;
  bool axesRemapped_ = false;
  std::optional<std::vector<double>> extraValues_;
  platform::StreamController<bool> changes_;
};

template <class T>
using PointsLayers = std::vector<std::shared_ptr<PointsLayer<T>>>;

template <class T>
struct LayersStructureChangeListener {
  std::function<void(const PointsLayers<T>&)> onLayersShown;
  std::function<void(const PointsLayers<T>&)> onLayersHidden;
  std::function<void(const PointsLayers<T>&)> onLayersRemoved;
  std::function<void(const std::shared_ptr<PointsLayer<T>>&)> onLayerUpdated;
};

template <class T>
class VisiblePointsController {
 public:
  explicit VisiblePointsController(PointsLayers<T> layers = {}) : layers_(std::move(layers)) {}
  virtual ~VisiblePointsController() = default;
  VisiblePointsController(const VisiblePointsController&) = delete;
  VisiblePointsController& operator=(const VisiblePointsController&) = delete;

  const PointsLayers<T>& layers() const { return layers_; }
  std::vector<LayersStructureChangeListener<T>>& listeners() { return listeners_; }
  // Identifiers of layers that start hidden when they are created; append before creating them.
  std::vector<std::string>& initiallyHiddenIdentifiers() { return initiallyHidden_; }

  // With `mustCreate` the layers are new: they join the controller and become visible unless
  // initially hidden (listeners still hear of them and read their flag).
  void showLayersAndNotify(const PointsLayers<T>& layers, bool mustCreate = false) {
    if (layers.empty()) return;
    for (const auto& layer : layers) {
      if (mustCreate) {
        layers_.push_back(layer);
        const bool hidden = std::find(initiallyHidden_.begin(), initiallyHidden_.end(), layer->identifier()) !=
                            initiallyHidden_.end();
        layer->setVisible(!hidden);
      } else {
        layer->setVisible(true);
      }
    }
    notify(&LayersStructureChangeListener<T>::onLayersShown, layers);
  }
  void showLayerAndNotify(const std::shared_ptr<PointsLayer<T>>& layer) { showLayersAndNotify({layer}, true); }

  void hideLayersAndNotify(const PointsLayers<T>& layers) {
    if (layers.empty()) return;
    for (const auto& layer : layers) layer->setVisible(false);
    notify(&LayersStructureChangeListener<T>::onLayersHidden, layers);
  }

  // Layers the controller does not hold (as objects) are ignored; nobody hears of them.
  void removeLayersAndNotify(const PointsLayers<T>& layers) {
    PointsLayers<T> removed;
    for (const auto& layer : layers) {
      const auto it = std::find(layers_.begin(), layers_.end(), layer);
      if (it == layers_.end()) continue;
      layers_.erase(it);
      layer->setVisible(false);
      removed.push_back(layer);
    }
    if (removed.empty()) return;
    notify(&LayersStructureChangeListener<T>::onLayersRemoved, removed);
  }

 protected:
  PointsLayers<T>& mutableLayers() { return layers_; }

 private:
  void notify(std::function<void(const PointsLayers<T>&)> LayersStructureChangeListener<T>::*callback,
              const PointsLayers<T>& layers) {
    // A copy: a listener may register another one meanwhile.
    const auto listeners = listeners_;
    for (const auto& listener : listeners)
      if (listener.*callback) (listener.*callback)(layers);
  }

  PointsLayers<T> layers_;
  std::vector<LayersStructureChangeListener<T>> listeners_;
  std::vector<std::string> initiallyHidden_;
};

}  // namespace annotation_editor
