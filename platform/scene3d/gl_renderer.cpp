#include "platform/scene3d/gl_renderer.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>
#include <QOpenGLVersionFunctionsFactory>
#include <algorithm>

#include "ostrel_telemetry/telemetry.h"

namespace platform::scene3d {

namespace {

constexpr const char* kVertexPrefix = R"(#version 330 core
#define attribute in
#define varying out
#define texture2D texture
uniform mat4 modelMatrix;
uniform mat4 modelViewMatrix;
uniform mat4 projectionMatrix;
uniform mat4 viewMatrix;
uniform vec3 cameraPosition;
in vec3 position;
#ifdef USE_INSTANCING
in mat4 instanceMatrix;
#endif
#ifdef USE_INSTANCING_COLOR
in vec3 instanceColor;
#endif
#ifdef USE_COLOR
in vec3 color;
#endif
)";

constexpr const char* kFragmentPrefix = R"(#version 330 core
#define varying in
#define texture2D texture
out highp vec4 pc_fragColor;
#define gl_FragColor pc_fragColor
uniform mat4 viewMatrix;
uniform vec3 cameraPosition;
)";

GLenum glType(ComponentType type) {
  switch (type) {
    case ComponentType::Float32: return GL_FLOAT;
    case ComponentType::HalfFloat: return GL_HALF_FLOAT;
    case ComponentType::UInt8: return GL_UNSIGNED_BYTE;
    case ComponentType::UInt16: return GL_UNSIGNED_SHORT;
    case ComponentType::UInt32: return GL_UNSIGNED_INT;
  }
  return GL_FLOAT;
}

struct DrawFeatures {
  bool points = false;
  bool instancing = false;
  bool instancingColor = false;
  bool vertexColors = false;
};

DrawFeatures featuresOf(const Drawable& drawable) {
  DrawFeatures f;
  f.points = drawable.drawMode() == DrawMode::Points;
  if (const auto* instanced = dynamic_cast<const InstancedMesh*>(&drawable)) {
    f.instancing = true;
    f.instancingColor = instanced->instanceColor() != nullptr;
  }
  f.vertexColors = drawable.material->vertexColors && drawable.geometry->attribute("color") != nullptr;
  return f;
}

Eigen::Matrix4f toFloat(const Mat4& m) { return m.cast<float>(); }

}  // namespace

RenderTarget::RenderTarget(int width, int height) : width_(width), height_(height) {}
RenderTarget::~RenderTarget() = default;

QOpenGLFramebufferObject* RenderTarget::framebuffer() {
  if (!fbo_) {
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    fbo_ = std::make_unique<QOpenGLFramebufferObject>(width_, height_, format);
  }
  return fbo_.get();
}

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  if (gl_ && QOpenGLContext::currentContext()) releaseResources();
}

bool GlRenderer::initialize() {
  auto* context = QOpenGLContext::currentContext();
  if (!context) return false;
  gl_ = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context);
  if (!gl_ || !gl_->initializeOpenGLFunctions()) {
    gl_ = nullptr;
    return false;
  }
  gl_->glGenVertexArrays(1, &vao_);
  // Strict core contexts report [1, 1]: wide lines are then drawn one pixel wide.
  GLfloat lineWidths[2] = {1, 1};
  gl_->glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, lineWidths);
  maxLineWidth_ = std::max(1.0f, lineWidths[1]);
  return true;
}

void GlRenderer::releaseResources() {
  if (!gl_) return;
  programs_.clear();
  for (auto& [key, buffer] : buffers_) gl_->glDeleteBuffers(1, &buffer.id);
  buffers_.clear();
  if (vao_) gl_->glDeleteVertexArrays(1, &vao_);
  vao_ = 0;
  info_ = {};
}

void GlRenderer::setViewport(int x, int y, int width, int height) {
  gl_->glViewport(x, y, width, height);
  viewportHeight_ = std::max(1, height);
}

void GlRenderer::setScissor(int x, int y, int width, int height) { gl_->glScissor(x, y, width, height); }

void GlRenderer::setScissorTest(bool enabled) {
  if (enabled) {
    gl_->glEnable(GL_SCISSOR_TEST);
  } else {
    gl_->glDisable(GL_SCISSOR_TEST);
  }
}

void GlRenderer::setRenderTarget(RenderTarget* target) {
  target_ = target;
  if (target) {
    target->framebuffer()->bind();
    setViewport(0, 0, target->width(), target->height());
  } else {
    gl_->glBindFramebuffer(GL_FRAMEBUFFER, QOpenGLContext::currentContext()->defaultFramebufferObject());
  }
}

void GlRenderer::clear(bool color, bool depth, bool stencil) {
  gl_->glClearColor(clearColor_.x(), clearColor_.y(), clearColor_.z(), clearColor_.w());
  gl_->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_->glDepthMask(GL_TRUE);
  gl_->glStencilMask(0xFF);
  gl_->glClearStencil(0);
  gl_->glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0) |
               (stencil ? GL_STENCIL_BUFFER_BIT : 0));
}

QImage GlRenderer::readPixels(RenderTarget& target) { return target.framebuffer()->toImage(true); }

std::string GlRenderer::programKeyFor(const Drawable& drawable) {
  const DrawFeatures f = featuresOf(drawable);
  return drawable.material->programCacheKey() + (f.points ? "|P" : "") + (f.instancing ? "|I" : "") +
         (f.instancingColor ? "|IC" : "") + (f.vertexColors ? "|C" : "");
}

QOpenGLShaderProgram* GlRenderer::programFor(const Drawable& drawable) {
  const std::string key = programKeyFor(drawable);
  if (const auto it = programs_.find(key); it != programs_.end()) return it->second.get();
  const DrawFeatures f = featuresOf(drawable);
  std::string defines;
  if (f.points) defines += "#define IS_POINTS\n";
  if (f.instancing) defines += "#define USE_INSTANCING\n";
  if (f.instancingColor) defines += "#define USE_INSTANCING_COLOR\n";
  if (f.vertexColors) defines += "#define USE_COLOR\n";
  const ShaderSource source = drawable.material->buildSource(f.points);
  // Defines go right after the version line so the prefix's own #ifdefs see them.
  const auto withDefines = [&defines](std::string prefix) {
    const auto lineEnd = prefix.find('\n') + 1;
    prefix.insert(lineEnd, defines);
    return prefix;
  };
  auto program = std::make_unique<QOpenGLShaderProgram>();
  const bool ok =
      program->addShaderFromSourceCode(QOpenGLShader::Vertex, QByteArray::fromStdString(withDefines(kVertexPrefix) + source.vertex)) &&
      program->addShaderFromSourceCode(QOpenGLShader::Fragment, QByteArray::fromStdString(withDefines(kFragmentPrefix) + source.fragment)) &&
      program->link();
  if (!ok) {
    ostrel_telemetry::debugPrint("Shader program failed: " + program->log().toStdString());
    programs_[key] = nullptr;
    return nullptr;
  }
  auto* raw = program.get();
  programs_[key] = std::move(program);
  info_.programs = static_cast<int>(programs_.size());
  return raw;
}

unsigned GlRenderer::bufferFor(const std::shared_ptr<BufferAttribute>& attribute, bool index) {
  auto& entry = buffers_[attribute.get()];
  const GLenum target = index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
  if (entry.id == 0 || entry.owner.expired() || entry.owner.lock() != attribute) {
    if (entry.id == 0) gl_->glGenBuffers(1, &entry.id);
    entry.owner = attribute;
    entry.version = attribute->version() + 1;
  }
  gl_->glBindBuffer(target, entry.id);
  if (entry.version != attribute->version()) {
    gl_->glBufferData(target, static_cast<GLsizeiptr>(attribute->byteSize()), attribute->data(), GL_STATIC_DRAW);
    entry.version = attribute->version();
  }
  info_.buffers = static_cast<int>(buffers_.size());
  return entry.id;
}

void GlRenderer::bindAttribute(unsigned program, const char* name, const std::shared_ptr<BufferAttribute>& attribute,
                               bool instanced, std::vector<int>& enabled) {
  const int location = gl_->glGetAttribLocation(program, name);
  if (location < 0 || !attribute) return;
  bufferFor(attribute, false);
  const GLenum type = glType(attribute->type());
  const bool integer = type != GL_FLOAT && type != GL_HALF_FLOAT;
  // A mat4 attribute spans four consecutive vec4 locations.
  const int slotCount = attribute->itemSize() == 16 ? 4 : 1;
  const int size = slotCount == 4 ? 4 : attribute->itemSize();
  const GLsizei stride = slotCount == 4 ? 16 * attribute->componentBytes() : 0;
  for (int s = 0; s < slotCount; ++s) {
    const GLuint loc = static_cast<GLuint>(location + s);
    gl_->glEnableVertexAttribArray(loc);
    gl_->glVertexAttribPointer(loc, size, type, integer && attribute->normalized() ? GL_TRUE : GL_FALSE, stride,
                               reinterpret_cast<const void*>(static_cast<std::uintptr_t>(s * 4 * attribute->componentBytes())));
    gl_->glVertexAttribDivisor(loc, instanced ? 1 : 0);
    enabled.push_back(static_cast<int>(loc));
  }
}

void GlRenderer::setUniforms(unsigned program, const Drawable& drawable, const Camera& camera) {
  const auto loc = [&](const char* name) { return gl_->glGetUniformLocation(program, name); };
  const auto mat = [&](const char* name, const Mat4& m) {
    const int l = loc(name);
    if (l < 0) return;
    const Eigen::Matrix4f f = toFloat(m);
    gl_->glUniformMatrix4fv(l, 1, GL_FALSE, f.data());
  };
  mat("modelMatrix", drawable.matrixWorld);
  mat("viewMatrix", camera.matrixWorldInverse);
  mat("modelViewMatrix", Mat4(camera.matrixWorldInverse * drawable.matrixWorld));
  mat("projectionMatrix", camera.projectionMatrix);
  const Material& material = *drawable.material;
  if (const int l = loc("cameraPosition"); l >= 0) {
    gl_->glUniform3f(l, camera.matrixWorld(0, 3), camera.matrixWorld(1, 3), camera.matrixWorld(2, 3));
  }
  if (const int l = loc("diffuse"); l >= 0) gl_->glUniform3f(l, material.color.x(), material.color.y(), material.color.z());
  if (const int l = loc("opacity"); l >= 0) gl_->glUniform1f(l, material.opacity);
  if (const auto* points = dynamic_cast<const PointsMaterial*>(&material)) {
    if (const int l = loc("size"); l >= 0) gl_->glUniform1f(l, points->size);
    if (const int l = loc("scale"); l >= 0) gl_->glUniform1f(l, viewportHeight_ * 0.5f);
  }
  const auto* shader = dynamic_cast<const ShaderMaterial*>(&material);
  if (!shader) return;
  for (const auto& [name, value] : shader->uniforms) {
    const int l = loc(name.c_str());
    if (l < 0) continue;
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, float>) {
            gl_->glUniform1f(l, v);
          } else if constexpr (std::is_same_v<T, int>) {
            gl_->glUniform1i(l, v);
          } else if constexpr (std::is_same_v<T, Vec2>) {
            gl_->glUniform2f(l, v.x(), v.y());
          } else if constexpr (std::is_same_v<T, Vec3>) {
            gl_->glUniform3f(l, v.x(), v.y(), v.z());
          } else if constexpr (std::is_same_v<T, Vec4>) {
            gl_->glUniform4f(l, v.x(), v.y(), v.z(), v.w());
          } else if constexpr (std::is_same_v<T, Eigen::Matrix4f>) {
            gl_->glUniformMatrix4fv(l, 1, GL_FALSE, v.data());
          } else if constexpr (std::is_same_v<T, std::vector<float>>) {
            gl_->glUniform1fv(l, static_cast<GLsizei>(v.size()), v.data());
          } else {
            gl_->glUniform4fv(l, static_cast<GLsizei>(v.size()), v.empty() ? nullptr : v.front().data());
          }
        },
        value);
  }
}

void GlRenderer::draw(Drawable& drawable, Camera& camera) {
  if (drawable.onBeforeRender) drawable.onBeforeRender(drawable);
  QOpenGLShaderProgram* program = programFor(drawable);
  if (!program) return;
  const auto position = drawable.geometry->attribute("position");
  if (!position) return;
  program->bind();
  const unsigned id = program->programId();
  setUniforms(id, drawable, camera);

  std::vector<int> enabled;
  for (const auto& [name, attribute] : drawable.geometry->attributes()) {
    bindAttribute(id, name.c_str(), attribute, attribute && attribute->perInstance, enabled);
  }
  int instances = 0;
  auto* instanced = dynamic_cast<InstancedMesh*>(&drawable);
  if (instanced) {
    instances = instanced->count();
    bindAttribute(id, "instanceMatrix", instanced->instanceMatrix(), true, enabled);
    bindAttribute(id, "instanceColor", instanced->instanceColor(), true, enabled);
  }

  const Material& material = *drawable.material;
  if (material.depthTest) {
    gl_->glEnable(GL_DEPTH_TEST);
  } else {
    gl_->glDisable(GL_DEPTH_TEST);
  }
  gl_->glDepthMask(material.depthWrite ? GL_TRUE : GL_FALSE);
  if (material.transparent) {
    gl_->glEnable(GL_BLEND);
    gl_->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    gl_->glDisable(GL_BLEND);
  }
  if (material.side == Side::Double) {
    gl_->glDisable(GL_CULL_FACE);
  } else {
    gl_->glEnable(GL_CULL_FACE);
    gl_->glCullFace(material.side == Side::Front ? GL_BACK : GL_FRONT);
  }
  gl_->glPolygonMode(GL_FRONT_AND_BACK, material.wireframe ? GL_LINE : GL_FILL);
  const GLboolean colorWrite = material.colorWrite ? GL_TRUE : GL_FALSE;
  gl_->glColorMask(colorWrite, colorWrite, colorWrite, colorWrite);
  if (material.stencilWrite) {
    gl_->glEnable(GL_STENCIL_TEST);
    gl_->glStencilMask(material.stencilWriteMask);
    gl_->glStencilFunc(material.stencilFunc, material.stencilRef, material.stencilFuncMask);
    gl_->glStencilOp(material.stencilFail, material.stencilZFail, material.stencilZPass);
  } else {
    gl_->glDisable(GL_STENCIL_TEST);
  }
  if (drawable.drawMode() == DrawMode::Lines) gl_->glLineWidth(std::clamp(material.lineWidth, 1.0f, maxLineWidth_));

  const GLenum mode = drawable.drawMode() == DrawMode::Points  ? GL_POINTS
                      : drawable.drawMode() == DrawMode::Lines ? GL_LINES
                                                               : GL_TRIANGLES;
  const auto& index = drawable.geometry->index();
  const int total = index ? index->count() : position->count();
  const int start = std::clamp(drawable.geometry->drawStart, 0, total);
  const int count = drawable.geometry->drawCount < 0 ? total - start : std::min(total - start, drawable.geometry->drawCount);
  // An instanced mesh without instances draws nothing (not its geometry once).
  if (count > 0 && (!instanced || instances > 0)) {
    if (index) {
      bufferFor(index, true);
      const GLenum type = glType(index->type());
      const auto* offset = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(start * index->componentBytes()));
      if (instances > 0) {
        gl_->glDrawElementsInstanced(mode, count, type, offset, instances);
      } else {
        gl_->glDrawElements(mode, count, type, offset);
      }
    } else if (instances > 0) {
      gl_->glDrawArraysInstanced(mode, start, count, instances);
    } else {
      gl_->glDrawArrays(mode, start, count);
    }
    ++info_.drawCalls;
  }
  for (const int loc : enabled) gl_->glDisableVertexAttribArray(static_cast<GLuint>(loc));
  gl_->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void GlRenderer::render(Object3D& scene, Camera& camera) {
  if (!gl_) return;
  info_.drawCalls = 0;
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.owner.expired()) {
      gl_->glDeleteBuffers(1, &it->second.id);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
  scene.updateMatrixWorld();
  if (!camera.parent()) camera.updateMatrixWorld();
  if (auto* asScene = dynamic_cast<Scene*>(&scene); asScene && asScene->background) {
    const Vec4 keep = clearColor_;
    clearColor_ = *asScene->background;
    clear(true, true);
    clearColor_ = keep;
  }
  gl_->glBindVertexArray(vao_);
  gl_->glEnable(GL_PROGRAM_POINT_SIZE);

  std::vector<Drawable*> opaque, transparent;
  scene.traverseVisible([&](Object3D& object) {
    auto* drawable = dynamic_cast<Drawable*>(&object);
    if (!drawable || !drawable->geometry || !drawable->material || !drawable->material->visible) return;
    if (!object.layers.test(camera.layers)) return;
    (drawable->material->transparent ? transparent : opaque).push_back(drawable);
  });
  const auto viewDepth = [&camera](const Drawable* d) {
    return (camera.matrixWorldInverse * d->matrixWorld).col(3).z();
  };
  std::stable_sort(opaque.begin(), opaque.end(),
                   [](const Drawable* a, const Drawable* b) { return a->renderOrder < b->renderOrder; });
  std::stable_sort(transparent.begin(), transparent.end(), [&](const Drawable* a, const Drawable* b) {
    if (a->renderOrder != b->renderOrder) return a->renderOrder < b->renderOrder;
    return viewDepth(a) < viewDepth(b);  // farther (more negative z) first
  });
  for (auto* d : opaque) draw(*d, camera);
  for (auto* d : transparent) draw(*d, camera);
  gl_->glBindVertexArray(0);
  gl_->glDepthMask(GL_TRUE);
  gl_->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_->glStencilMask(0xFF);
  gl_->glDisable(GL_STENCIL_TEST);
  gl_->glLineWidth(1);
}

}  // namespace platform::scene3d
