#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_watermark.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>
#include <QOpenGLVersionFunctionsFactory>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 corner;
out vec2 uv;
void main() {
  uv = corner * 0.5 + 0.5;
  gl_Position = vec4(corner, 0.0, 1.0);
})";

constexpr const char* kFragment = R"(#version 330 core
uniform sampler2D tile;
uniform vec2 offset;
uniform vec2 repeatCount;
in vec2 uv;
out vec4 color;
void main() {
  color = texture(tile, uv * repeatCount + offset);
})";

double positiveFraction(double value) {
  const double f = value - std::floor(value);
  return f >= 1.0 ? 0.0 : f;
}

QOpenGLFunctions_3_3_Core* currentFunctions() {
  auto* context = QOpenGLContext::currentContext();
  if (!context) return nullptr;
  return QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context);
}

}  // namespace

WatermarkTextureTransform watermarkTextureTransform(QPointF drift, int tileSize, int canvasWidth, int canvasHeight) {
  const double side = tileSize;
  return {QPointF(positiveFraction(drift.x() / side), positiveFraction(drift.y() / side)),
          QPointF(canvasWidth / side, canvasHeight / side)};
}

// The full-canvas quad and its program; made with the first installed tile.
struct Reusable3dCanvasWatermark::Gl {
  std::unique_ptr<QOpenGLShaderProgram> program;
  unsigned vao = 0;
  unsigned vbo = 0;
};

Reusable3dCanvasWatermark::Reusable3dCanvasWatermark(std::function<void()> onChange,
                                                     GpuContentProtectionDependencies dependencies)
    : protection_(std::move(onChange), std::move(dependencies)) {}

Reusable3dCanvasWatermark::~Reusable3dCanvasWatermark() { dispose(); }

void Reusable3dCanvasWatermark::renderOnto(const std::vector<QRect>& glRects, int canvasHeight, int canvasWidth) {
  if (disposed_ || canvasWidth <= 0 || canvasHeight <= 0 || glRects.empty()) return;
  auto* f = currentFunctions();
  if (!f) return;

  const auto frame = protection_.prepareFrame();
  if (frame.tile && frame.tile != installedTile_) {
    try {
      installTile(frame.tile);
    } catch (const std::exception& error) {
      ostrel_telemetry::debugPrint(std::string("Reusable3dCanvasWatermark: failed to install GPU tile: ") + error.what());
    }
  }

  GLint savedViewport[4];
  GLint savedScissor[4];
  GLfloat savedClear[4];
  f->glGetIntegerv(GL_VIEWPORT, savedViewport);
  f->glGetIntegerv(GL_SCISSOR_BOX, savedScissor);
  f->glGetFloatv(GL_COLOR_CLEAR_VALUE, savedClear);
  const bool scissorWasOn = f->glIsEnabled(GL_SCISSOR_TEST);
  const bool blendWasOn = f->glIsEnabled(GL_BLEND);
  const bool depthWasOn = f->glIsEnabled(GL_DEPTH_TEST);
  GLboolean depthMask = GL_TRUE;
  f->glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);

  const auto restore = [&] {
    f->glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
    f->glScissor(savedScissor[0], savedScissor[1], savedScissor[2], savedScissor[3]);
    f->glClearColor(savedClear[0], savedClear[1], savedClear[2], savedClear[3]);
    scissorWasOn ? f->glEnable(GL_SCISSOR_TEST) : f->glDisable(GL_SCISSOR_TEST);
    blendWasOn ? f->glEnable(GL_BLEND) : f->glDisable(GL_BLEND);
    depthWasOn ? f->glEnable(GL_DEPTH_TEST) : f->glDisable(GL_DEPTH_TEST);
    f->glDepthMask(depthMask);
  };

  try {
    f->glViewport(0, 0, canvasWidth, canvasHeight);
    f->glEnable(GL_SCISSOR_TEST);
    const bool occlude = frame.mode == ContentWatermarkProtectionMode::obscure || !frame.tile ||
                         frame.tile != installedTile_ || !gl_ || !tileTexture_ || tileSize_ <= 0 || !frame.utc;
    if (occlude) {
      // An opaque black fill: nothing protected shows through.
      f->glClearColor(0, 0, 0, 1);
      for (const auto& rect : glRects) {
        if (rect.width() <= 0 || rect.height() <= 0) continue;
        f->glScissor(rect.x(), rect.y(), rect.width(), rect.height());
        f->glClear(GL_COLOR_BUFFER_BIT);
      }
    } else {
      const auto transform = watermarkTextureTransform(ostrel_common::contentWatermarkDriftOffset(*frame.utc), tileSize_,
                                                       canvasWidth, canvasHeight);
      f->glDisable(GL_DEPTH_TEST);
      f->glDepthMask(GL_FALSE);
      f->glEnable(GL_BLEND);
      f->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      gl_->program->bind();
      gl_->program->setUniformValue("tile", 0);
      gl_->program->setUniformValue("offset", transform.offset);
      gl_->program->setUniformValue("repeatCount", transform.repeat);
      f->glActiveTexture(GL_TEXTURE0);
      f->glBindTexture(GL_TEXTURE_2D, tileTexture_);
      f->glBindVertexArray(gl_->vao);
      for (const auto& rect : glRects) {
        if (rect.width() <= 0 || rect.height() <= 0) continue;
        f->glScissor(rect.x(), rect.y(), rect.width(), rect.height());
        f->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
      }
      f->glBindVertexArray(0);
      f->glBindTexture(GL_TEXTURE_2D, 0);
      gl_->program->release();
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void Reusable3dCanvasWatermark::installTile(const ContentWatermarkTilePtr& tile) {
  auto* f = currentFunctions();
  if (!f) throw std::runtime_error("no current GL context");
  const int side = tile->side;
  if (side <= 0 || tile->bytes.size() != static_cast<qsizetype>(side) * side * 4)
    throw std::invalid_argument("tile bytes do not match its size");

  if (!gl_) {
    auto gl = std::make_unique<Gl>();
    gl->program = std::make_unique<QOpenGLShaderProgram>();
    if (!gl->program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertex) ||
        !gl->program->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragment) || !gl->program->link())
      throw std::runtime_error("watermark program: " + gl->program->log().toStdString());
    static constexpr float kCorners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    f->glGenVertexArrays(1, &gl->vao);
    f->glGenBuffers(1, &gl->vbo);
    f->glBindVertexArray(gl->vao);
    f->glBindBuffer(GL_ARRAY_BUFFER, gl->vbo);
    f->glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
    f->glEnableVertexAttribArray(0);
    f->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    f->glBindVertexArray(0);
    f->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl_ = std::move(gl);
  }

  // Rows come from the top; GL textures start at the bottom.
  QByteArray flipped(tile->bytes.size(), Qt::Uninitialized);
  const qsizetype row = static_cast<qsizetype>(side) * 4;
  for (int y = 0; y < side; ++y)
    std::memcpy(flipped.data() + (side - 1 - y) * row, tile->bytes.constData() + y * row, row);

  // Start from a clean error state so the check below speaks of this upload only (bounded: a
  // lost context reports its error for ever).
  for (int i = 0; i < 16 && f->glGetError() != GL_NO_ERROR; ++i) {
  }
  GLuint texture = 0;
  f->glGenTextures(1, &texture);
  f->glBindTexture(GL_TEXTURE_2D, texture);
  f->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.constData());
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  f->glBindTexture(GL_TEXTURE_2D, 0);
  if (f->glGetError() != GL_NO_ERROR) {
    f->glDeleteTextures(1, &texture);
    throw std::runtime_error("tile texture upload failed");
  }

  if (tileTexture_) f->glDeleteTextures(1, &tileTexture_);
  tileTexture_ = texture;
  tileSize_ = side;
  installedTile_ = tile;
}

void Reusable3dCanvasWatermark::releaseGl() {
  auto* f = currentFunctions();
  if (f && gl_) {
    if (tileTexture_) f->glDeleteTextures(1, &tileTexture_);
    f->glDeleteBuffers(1, &gl_->vbo);
    f->glDeleteVertexArrays(1, &gl_->vao);
  }
  gl_.reset();
  tileTexture_ = 0;
  tileSize_ = 0;
  installedTile_.reset();
}

void Reusable3dCanvasWatermark::dispose() {
  if (disposed_) return;
  protection_.dispose();
  disposed_ = true;
  releaseGl();
}

}  // namespace annotation_editor
