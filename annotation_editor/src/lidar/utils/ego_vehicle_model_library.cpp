#include "annotation_editor/src/lidar/utils/ego_vehicle_model_library.h"

#include <cmath>
#include <coroutine>
#include <numbers>

#include "ostrel_telemetry/telemetry.h"
#include "platform/http/http_client.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {

namespace s3 = platform::scene3d;

namespace {

// Model files are small; anything far larger is not a car model.
constexpr qint64 kMaxAssetBytes = 64 * 1024 * 1024;
constexpr std::chrono::seconds kAssetTimeout{60};

template <class T>
struct SharedLoadAwaiter {
  SharedLoad<T>* load;
  bool await_ready() const { return load->done(); }
  void await_suspend(std::coroutine_handle<> handle) { load->then([handle](const T&) { handle.resume(); }); }
  const T& await_resume() const { return load->value(); }
};

QCoro::Task<void> loadMaterialLibrary(std::string path,
                                      std::shared_ptr<SharedLoad<std::optional<s3::ObjMaterialSet>>> load,
                                      EgoVehicleModelLibrary::AssetFetcher fetch) {
  std::optional<s3::ObjMaterialSet> set;
  try {
    auto bytes = fetch(std::move(path));
    const QByteArray text = co_await std::move(bytes);
    set = s3::parseMtl(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  } catch (...) {
    ostrel_telemetry::debugPrint("CarPathMeshManager: material library not loaded: " +
                                 ostrel_telemetry::exceptionText(std::current_exception()));
  }
  load->complete(std::move(set));
}

}  // namespace

const EgoVehicleModelInfo& egoVehicleModelInfo(EgoVehicleModel model) {
  static const EgoVehicleModelInfo vornic{"vornic-2025.mtl", 2.0, 90.0, 5.0};
  static const EgoVehicleModelInfo ostrel{"ostrel_1024.mtl", 2.0, 90.0, 5.0};
  return model == EgoVehicleModel::vornic2025 ? vornic : ostrel;
}

std::string egoVehicleModelText(EgoVehicleModel model) {
  return model == EgoVehicleModel::vornic2025 ? "EgoVehicleModel.vornic2025" : "EgoVehicleModel.ostrel1024";
}

EgoVehicleModelLibrary& EgoVehicleModelLibrary::instance() {
  static EgoVehicleModelLibrary library;
  return library;
}

void EgoVehicleModelLibrary::resetForTesting() {
  futureEgoTemplates_.clear();
  egoMaterialLibraryLoad_.reset();
  sharedGeometries_.clear();
  keptTemplates_.clear();
  fetcher_ = nullptr;
  baseUrl_ = QUrl();
}

QCoro::Task<QByteArray> EgoVehicleModelLibrary::fetch(std::string path) {
  if (fetcher_) {
    auto fetched = fetcher_(std::move(path));
    QByteArray bytes = co_await std::move(fetched);
    co_return bytes;
  }
  if (baseUrl_.isEmpty() || !baseUrl_.isValid()) throw std::runtime_error("No media server address is set");
  // Lives for the process, like the templates it fetches.
  static auto* client = new platform::http::HttpClient;
  platform::http::Request request;
  request.url = baseUrl_.resolved(QUrl(QString::fromStdString(path)));
  request.timeout = kAssetTimeout;
  request.maxResponseBytes = kMaxAssetBytes;
  auto sent = client->send(request);
  platform::http::Response answer = co_await std::move(sent);
  if (!answer.isSuccess()) throw std::runtime_error("HTTP " + std::to_string(answer.status) + " for " + path);
  QByteArray body = answer.body;
  co_return body;
}

std::shared_ptr<SharedLoad<std::optional<s3::ObjMaterialSet>>> EgoVehicleModelLibrary::materialLibraryLoad(
    EgoVehicleModel model) {
  if (!egoMaterialLibraryLoad_) {
    egoMaterialLibraryLoad_ = std::make_shared<SharedLoad<std::optional<s3::ObjMaterialSet>>>();
    loadMaterialLibrary(std::string(kAssetFolder) + egoVehicleModelInfo(model).materialLibraryFile,
                        egoMaterialLibraryLoad_, [this](std::string path) { return fetch(std::move(path)); });
  }
  return egoMaterialLibraryLoad_;
}

QCoro::Task<void> buildEgoTemplate(EgoVehicleModel model,
                                   std::shared_ptr<SharedLoad<EgoVehicleModelLibrary::Template>> pending,
                                   EgoVehicleModelLibrary* library) {
  EgoVehicleModelLibrary::Template result;
  try {
    const auto materials = library->materialLibraryLoad(model);
    SharedLoadAwaiter<std::optional<s3::ObjMaterialSet>> materialsLoaded{materials.get()};
    const std::optional<s3::ObjMaterialSet> set = co_await materialsLoaded;
    auto fetched = library->fetch(std::string(EgoVehicleModelLibrary::kAssetFolder) +
                                  EgoVehicleModelLibrary::kGeometryFile);
    const QByteArray text = co_await std::move(fetched);
    auto object = s3::parseObj(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                               set ? &*set : nullptr);
    if (!object) ostrel_telemetry::debugPrint("CarPathMeshManager: OBJ loader returned null for EGO model");
    const auto& info = egoVehicleModelInfo(model);
    if (object && !scaleToLengthAlongY(*object, info.carLength)) {
      ostrel_telemetry::debugPrint("CarPathMeshManager: EGO model has no length along Y");
      object.reset();
    }
    if (!object) {
      ostrel_telemetry::debugPrint("CarPathMeshManager: EGO model returned null for " + egoVehicleModelText(model));
    } else {
      object->traverse([library](s3::Object3D& node) {
        if (auto* mesh = dynamic_cast<s3::Mesh*>(&node); mesh && mesh->geometry) {
          library->sharedGeometries_.insert(mesh->geometry.get());
        }
      });
      object->setQuaternion(
          s3::Quat(Eigen::AngleAxisd(info.templateTurnDegrees * std::numbers::pi / 180, Eigen::Vector3d::UnitZ())));
      ostrel_telemetry::debugPrint("CarPathMeshManager: EGO model loaded successfully for " +
                                   egoVehicleModelText(model));
      library->keptTemplates_.push_back(object);
      result = object;
    }
  } catch (...) {
    ostrel_telemetry::debugPrint("CarPathMeshManager: Failed to load EGO model for " + egoVehicleModelText(model) +
                                 ": " + ostrel_telemetry::exceptionText(std::current_exception()));
    ostrel_telemetry::debugPrint("Stack trace: " + ostrel_telemetry::currentStackTrace());
  }
  // A failed load is forgotten so that a later request tries again.
  if (!result) {
    const auto it = library->futureEgoTemplates_.find(model);
    if (it != library->futureEgoTemplates_.end() && it->second == pending) library->futureEgoTemplates_.erase(it);
  }
  pending->complete(result);
}

std::shared_ptr<SharedLoad<EgoVehicleModelLibrary::Template>> EgoVehicleModelLibrary::loadTemplate(
    EgoVehicleModel model) {
  if (const auto it = futureEgoTemplates_.find(model); it != futureEgoTemplates_.end()) return it->second;
  auto pending = std::make_shared<SharedLoad<Template>>();
  futureEgoTemplates_[model] = pending;
  buildEgoTemplate(model, pending, this);
  return pending;
}

bool scaleToLengthAlongY(s3::Object3D& object, double length) {
  object.updateMatrixWorld(true);
  s3::Box3f box;
  object.traverse([&box](s3::Object3D& node) {
    auto* mesh = dynamic_cast<s3::Mesh*>(&node);
    if (!mesh || !mesh->geometry) return;
    const auto position = mesh->geometry->attribute("position");
    if (!position) return;
    for (int i = 0; i < position->count(); ++i) box.expandByPoint(s3::applyMatrix4(position->getXYZ(i), node.matrixWorld));
  });
  if (box.isEmpty()) return false;
  const double size = static_cast<double>(box.max.y()) - box.min.y();
  if (!(size > 0) || !std::isfinite(size)) return false;
  const double factor = length / size;
  object.scale = (object.scale.cast<double>() * factor).cast<float>();
  object.updateMatrixWorld(true);
  return true;
}

std::shared_ptr<s3::Object3D> cloneSharingResources(const s3::Object3D& source) {
  std::shared_ptr<s3::Object3D> copy;
  if (const auto* mesh = dynamic_cast<const s3::Mesh*>(&source)) {
    copy = std::make_shared<s3::Mesh>(mesh->geometry, mesh->material);
  } else {
    copy = std::make_shared<s3::Object3D>();
  }
  copy->name = source.name;
  copy->position = source.position;
  copy->setQuaternion(source.quaternion());
  copy->scale = source.scale;
  for (const auto& child : source.children()) copy->add(cloneSharingResources(*child));
  return copy;
}

}  // namespace annotation_editor
