#include "annotation_editor/src/shared_gpu_canvas/webgl/webgl_backend.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include <cmath>

#include "annotation_editor/src/content_protection/gpu_content_protection_state.h"
#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_watermark.h"
#include "ostrel_common/models/support/model_errors.h"
#include "platform/scene3d/gl_renderer.h"

namespace annotation_editor::shared_gpu_canvas {

namespace {

using platform::scene3d::vec3;

constexpr const char* kVertexShader = R"(uniform float uFlipY;
void main() {
  vec4 p = projectionMatrix * modelViewMatrix * vec4(position, 1.0);
  p.y *= uFlipY;
  gl_Position = p;
}
)";
constexpr const char* kFragmentShader = R"(uniform vec4 uColor;
void main() { gl_FragColor = uColor; }
)";

platform::scene3d::Vec4 asVec4(const QColor& c) {
  return platform::scene3d::Vec4(static_cast<float>(c.redF()), static_cast<float>(c.greenF()),
                                 static_cast<float>(c.blueF()), static_cast<float>(c.alphaF()));
}

}  // namespace

bool matricesEqual(const QMatrix4x4& a, const QMatrix4x4& b) {
  const float* x = a.constData();
  const float* y = b.constData();
  for (int i = 0; i < 16; ++i) {
    if (std::isnan(x[i]) || std::isnan(y[i]) || x[i] != y[i]) return false;
  }
  return true;
}

QRect textureRect(const QRect& viewport, int textureHeight) {
  return QRect(viewport.left(), textureHeight - viewport.top() - viewport.height(), viewport.width(), viewport.height());
}

// ---- polyline handle ----

std::unique_ptr<WebGLPolylineHandle> WebGLPolylineHandle::create(platform::scene3d::Scene& scene,
                                                                 std::shared_ptr<const PolylineDescriptor> descriptor) {
  auto handle = std::make_unique<WebGLPolylineHandle>();
  handle->geometry_ = std::make_shared<platform::scene3d::BufferGeometry>();
  handle->material_ = std::make_shared<platform::scene3d::ShaderMaterial>();
  handle->material_->vertexShader = kVertexShader;
  handle->material_->fragmentShader = kFragmentShader;
  handle->material_->uniforms["uColor"] = asVec4(descriptor->color);
  handle->material_->uniforms["uFlipY"] = 1.0f;
  handle->setPoints(descriptor->points);
  handle->line_ = std::make_shared<platform::scene3d::LineSegments>(handle->geometry_, handle->material_);
  handle->line_->matrixAutoUpdate = false;
  handle->line_->frustumCulled = false;
  handle->setMatrix(descriptor->transform);
  handle->line_->visible = true;
  handle->line_->renderOrder = 0;
  scene.add(handle->line_);
  handle->descriptor_ = std::move(descriptor);
  return handle;
}

void WebGLPolylineHandle::setPoints(const PolylineDescriptor::Points& points) {
  // The renderer draws segment pairs: the strip p0 p1 p2 becomes p0 p1, p1 p2.
  std::vector<float> values;
  if (points && points->size() >= 2) {
    for (std::size_t i = 0; i + 1 < points->size(); ++i) {
      for (const auto& p : {(*points)[i], (*points)[i + 1]}) values.insert(values.end(), {p.x(), p.y(), p.z()});
    }
  }
  geometry_->setAttribute("position", std::make_shared<platform::scene3d::BufferAttribute>(std::move(values), 3));
  ++pointUploads_;
}

void WebGLPolylineHandle::setMatrix(const QMatrix4x4& transform) {
  const float* m = transform.constData();  // column-major, like the renderer's matrices
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) line_->matrix(r, c) = m[c * 4 + r];
  ++matrixWrites_;
}

void WebGLPolylineHandle::applyUpdate(std::shared_ptr<const PolylineDescriptor> descriptor) {
  if (!descriptor || descriptor == descriptor_) return;
  if (!matricesEqual(descriptor->transform, descriptor_->transform)) setMatrix(descriptor->transform);
  line_->visible = true;
  line_->renderOrder = 0;
  if (descriptor->color != descriptor_->color) material_->uniforms["uColor"] = asVec4(descriptor->color);
  if (descriptor->points != descriptor_->points) setPoints(descriptor->points);
  descriptor_ = std::move(descriptor);
}

void WebGLPolylineHandle::dispose() {
  geometry_.reset();
  material_.reset();
}

// ---- backend ----

WebGLBackend::WebGLBackend(std::function<void()> requestRender, GpuContentProtectionDependencies watermark)
    : requestRender_(std::move(requestRender)),
      watermark_(std::make_unique<Reusable3dCanvasWatermark>(
          [this] {
            if (requestRender_) requestRender_();
          },
          std::move(watermark))) {}

WebGLBackend::~WebGLBackend() { dispose(); }

void WebGLBackend::requireInitialized() const {
  if (!initialized_) throw ostrel_common::StateError("WebGLBackend not initialized. Call initialize() first.");
}

QCoro::Task<> WebGLBackend::initialize(int width, int height, double devicePixelRatio) {
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  format.setAlphaBufferSize(8);
  context_ = std::make_unique<QOpenGLContext>();
  context_->setFormat(format);
  if (!context_->create()) throw std::runtime_error("no OpenGL 3.3 context for the shared canvas");
  surface_ = std::make_unique<QOffscreenSurface>();
  surface_->setFormat(context_->format());
  surface_->create();
  if (!context_->makeCurrent(surface_.get())) throw std::runtime_error("the shared canvas's context cannot be made current");
  renderer_ = std::make_unique<platform::scene3d::GlRenderer>();
  if (!renderer_->initialize()) throw std::runtime_error("the shared canvas has no OpenGL 3.3 core context");
  texture_ = std::make_unique<platform::scene3d::RenderTarget>(std::max(1, width), std::max(1, height));
  width_ = width;
  height_ = height;
  pixelRatio_ = devicePixelRatio;
  initialized_ = true;
  co_return;
}

void WebGLBackend::resize(int width, int height) {
  requireInitialized();
  width_ = width;
  height_ = height;
  context_->makeCurrent(surface_.get());
  texture_ = std::make_unique<platform::scene3d::RenderTarget>(std::max(1, width), std::max(1, height));
}

void WebGLBackend::syncClientData(const ViewportClient& client) {
  auto& data = clients_[client.id()];
  syncCamera(client.camera(), data);
  syncRenderables(client.renderables(), data);
}

void WebGLBackend::syncCamera(const Camera& own, ClientData& data) {
  if (const auto* ortho = std::get_if<std::shared_ptr<OrthographicCamera>>(&own); ortho && *ortho) {
    auto camera = std::dynamic_pointer_cast<platform::scene3d::OrthographicCamera>(data.camera);
    if (!camera) {
      camera = std::make_shared<platform::scene3d::OrthographicCamera>(-2, 2, 1.5, -1.5, -10, 10);
      data.scene->add(camera);
      data.camera = camera;
    }
    camera->left = (*ortho)->left();
    camera->right = (*ortho)->right();
    camera->top = (*ortho)->top();
    camera->bottom = (*ortho)->bottom();
    camera->near = (*ortho)->nearPlane();
    camera->far = 10;
    camera->position = vec3(0, 0, 0);
    camera->setRotationFromAngles(0, 0, 0);
    camera->updateProjectionMatrix();
    camera->updateMatrixWorld(true);
  } else if (const auto* perspective = std::get_if<std::shared_ptr<PerspectiveCamera>>(&own);
             perspective && *perspective) {
    auto camera = std::dynamic_pointer_cast<platform::scene3d::PerspectiveCamera>(data.camera);
    if (!camera) {
      camera = std::make_shared<platform::scene3d::PerspectiveCamera>(75, 1, 0.1, 1000);
      data.scene->add(camera);
      data.camera = camera;
    }
    camera->fov = 45.83662361046284;  // the own camera's 0.8 radian
    camera->aspect = (*perspective)->aspect();
    camera->near = 0.1;
    camera->far = 100;
    camera->setRotationFromAngles(0, 0, 0);
    camera->up = vec3(0, 1, 0);
    const auto& p = (*perspective)->position();
    const auto& t = (*perspective)->target();
    camera->position = vec3(p.x(), p.y(), p.z());
    camera->lookAt(vec3(t.x(), t.y(), t.z()));
    camera->updateProjectionMatrix();
    camera->updateMatrixWorld(true);
  }
}

void WebGLBackend::syncRenderables(const std::vector<std::shared_ptr<const RenderableDescriptor>>& descriptors,
                                   ClientData& data) {
  std::vector<std::shared_ptr<const PolylineDescriptor>> polylines;
  for (const auto& d : descriptors) {
    if (auto polyline = std::dynamic_pointer_cast<const PolylineDescriptor>(d)) polylines.push_back(polyline);
  }
  const std::size_t kept = std::min(polylines.size(), data.handles.size());
  for (std::size_t i = 0; i < kept; ++i) data.handles[i]->applyUpdate(polylines[i]);
  for (std::size_t i = kept; i < polylines.size(); ++i) {
    data.handles.push_back(WebGLPolylineHandle::create(*data.scene, polylines[i]));
  }
  while (data.handles.size() > polylines.size()) {
    auto& surplus = data.handles.back();
    if (surplus->line()->parent()) data.scene->remove(surplus->line());
    surplus->dispose();
    data.handles.pop_back();
  }
}

void WebGLBackend::renderClients(const std::vector<ViewportClient*>& clients) {
  requireInitialized();
  context_->makeCurrent(surface_.get());
  for (auto* client : clients) syncClientData(*client);
  renderer_->setRenderTarget(texture_.get());
  renderer_->setScissorTest(false);
  renderer_->setViewport(0, 0, width_, height_);
  renderer_->setClearColor(platform::scene3d::Vec4(0, 0, 0, 0));
  renderer_->clear(true, true);
  std::vector<QRectF> rects;
  for (auto* client : clients) {
    rects.push_back(QRectF(textureRect(client->viewport(), height_)).intersected(QRectF(0, 0, width_, height_)));
  }
  std::vector<QRect> protectedRects;
  for (const auto& rect : nonOverlappingProtectedRects(rects)) {
    if (!rect.isEmpty()) protectedRects.push_back(rect.toRect());
  }
  const auto watermark = [&] {
    renderer_->setScissorTest(false);
    watermark_->renderOnto(protectedRects, height_, width_);
    frame_ = texture_->framebuffer()->toImage();
  };
  try {
    for (auto* client : clients) renderClient(*client);
  } catch (...) {
    watermark();
    throw;
  }
  watermark();
}

void WebGLBackend::renderClient(const ViewportClient& client) {
  const auto it = clients_.find(client.id());
  if (it == clients_.end() || !it->second.camera) return;
  const QRect rect = textureRect(client.viewport(), height_);
  renderer_->setViewport(rect.x(), rect.y(), rect.width(), rect.height());
  renderer_->setScissor(rect.x(), rect.y(), rect.width(), rect.height());
  renderer_->setScissorTest(true);
  const QColor clear = client.clearColor();
  renderer_->setClearColor(asVec4(clear));
  renderer_->clear(true, true);
  renderer_->render(*it->second.scene, *it->second.camera);
}

void WebGLBackend::freeClientData(ClientData& data) {
  for (auto& handle : data.handles) {
    if (handle->line()->parent()) data.scene->remove(handle->line());
    handle->dispose();
  }
  data.handles.clear();
  if (data.camera && data.camera->parent()) data.scene->remove(data.camera);
  data.scene->clear();
}

void WebGLBackend::clientRemoved(const ViewportClient& client) {
  const auto it = clients_.find(client.id());
  if (it == clients_.end()) return;
  freeClientData(it->second);
  clients_.erase(it);
}

void WebGLBackend::dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (context_ && surface_ && initialized_) context_->makeCurrent(surface_.get());
  watermark_->dispose();
  if (!initialized_) return;
  for (auto& entry : clients_) freeClientData(entry.second);
  clients_.clear();
  renderer_->releaseResources();
  renderer_.reset();
  texture_.reset();
  context_->doneCurrent();
  initialized_ = false;
}

std::size_t WebGLBackend::handleCount(const std::string& clientId) const {
  const auto it = clients_.find(clientId);
  return it == clients_.end() ? 0 : it->second.handles.size();
}

WebGLPolylineHandle* WebGLBackend::handle(const std::string& clientId, std::size_t index) const {
  const auto it = clients_.find(clientId);
  if (it == clients_.end() || index >= it->second.handles.size()) return nullptr;
  return it->second.handles[index].get();
}

}  // namespace annotation_editor::shared_gpu_canvas
