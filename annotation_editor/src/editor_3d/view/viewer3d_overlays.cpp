#include "annotation_editor/src/editor_3d/view/viewer3d_overlays.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "annotation_editor/src/editor_3d/bloc/viewer3d_controller_cubit.h"
#include "ostrel_common/views/small_views.h"
#include "ostrel_ui_kit/components/joystick/ui_kit_joystick_controller.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace annotation_editor {

using ostrel_ui_kit::UIKitColor;

namespace {

constexpr int kJoystickSize = 100;
constexpr int kJoystickUpdateMs = 33;
constexpr double kRotationPerUpdate = 0.01727875959474386;  // 0.99 degree
constexpr double kNavButtonStep = 0.099;

// A 35 x 35 button that repeats its action every 33 ms while pressed.
class MobileNavButton final : public ostrel_common::PressAndHoldListener {
 public:
  MobileNavButton(char32_t glyph, std::function<void()> action, platform::TimerService& timers)
      : PressAndHoldListener(std::chrono::milliseconds(kJoystickUpdateMs), std::move(action), timers),
        glyph_(glyph) {
    setFixedSize(35, 35);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(UIKitColor::getWebBorderColor(this)), 1));
    p.setBrush(QColor::fromRgba(ostrel_ui_kit::osWithAlpha(UIKitColor::getWebCanvasColor(this), 0.5)));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    ostrel_ui_kit::paintUIKitIcon(p, QRectF(rect()).adjusted(9, 9, -9, -9),
                                  ostrel_ui_kit::UIKitIcon::fromCodePoint(glyph_, ostrel_ui_kit::UIKitIconFamily::light),
                                  UIKitColor::getTextColor(this));
  }

 private:
  char32_t glyph_;
};

QWidget* joystickView(QWidget* owner, ostrel_ui_kit::UIKitJoystickController::OnMove onMove) {
  return new ostrel_ui_kit::UIKitJoystickController(
      kJoystickSize, std::move(onMove), ostrel_ui_kit::osWithAlpha(UIKitColor::getAppCardColor(owner), 0.5),
      ostrel_ui_kit::osWithAlpha(UIKitColor::getTextColor(owner), 0.5), kJoystickUpdateMs);
}

}  // namespace

SideViewsLayoutOverlayGeometry SideViewsLayoutOverlayGeometry::of(double width, double height) {
  SideViewsLayoutOverlayGeometry g;
  const double left = 0.7 * width;
  const double pane = 0.9 * height / 3;
  g.lines.emplace_back(QPointF(left, 0), QPointF(left, height));
  for (int i = 1; i <= 3; ++i) g.lines.emplace_back(QPointF(left, i * pane), QPointF(left + 0.3 * width, i * pane));
  const QString names[] = {QStringLiteral("Left"), QStringLiteral("Rear"), QStringLiteral("Top")};
  for (int j = 0; j < 3; ++j) g.labels.emplace_back(QPointF(left + 8, j * pane + 6), names[j]);
  return g;
}

SideViewsLayoutOverlay::SideViewsLayoutOverlay(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SideViewsLayoutOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setClipRect(rect());
  const auto geometry = SideViewsLayoutOverlayGeometry::of(width(), height());
  const QColor border = QColor::fromRgba(UIKitColor::getWebBorderColor(this));
  for (const auto& line : geometry.lines) {
    // One logical pixel wide, starting at the line's position.
    const bool vertical = line.p1().x() == line.p2().x();
    p.fillRect(vertical ? QRectF(line.p1(), QSizeF(1, line.length())) : QRectF(line.p1(), QSizeF(line.length(), 1)),
               border);
  }
  QFont font = this->font();
  font.setPixelSize(11);
  font.setWeight(QFont::Medium);
  p.setFont(font);
  p.setRenderHint(QPainter::Antialiasing);
  const QFontMetricsF metrics(font);
  for (const auto& [at, text] : geometry.labels) {
    const QRectF box(at, QSizeF(metrics.horizontalAdvance(text) + 12, metrics.height() + 4));
    QPainterPath path;
    path.addRoundedRect(box, 4, 4);
    p.fillPath(path, QColor::fromRgba(UIKitColor::overlayBackgroundDim));
    p.setPen(QColor::fromRgba(UIKitColor::getWhite(this)));
    p.drawText(box, Qt::AlignCenter, text);
  }
}

JoystickMovementStep JoystickMovementStep::of(QPointF offset, long long ticks) {
  const double x = offset.x(), y = offset.y();
  const bool boost = x * x + y * y >= 0.9 &&
                     static_cast<double>(ticks) >= Viewer3dSettings::cameraControls_joystick_movementSpeed_boostMode_ticksCount;
  const double speed = boost ? 16 : 3;
  const double step = speed * kJoystickUpdateMs / 1000.0;
  return {-y * step, -x * step};
}

std::pair<double, double> joystickRotationStep(QPointF offset) {
  return {-offset.y() * kRotationPerUpdate, -offset.x() * kRotationPerUpdate};
}

QWidget* buildCameraRotationJoystick(Viewer3dControllerCubit& controller) {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->addWidget(joystickView(box, [&controller](QPointF offset, qint64) {
    const auto [pitch, yaw] = joystickRotationStep(offset);
    controller.rotateCamera(pitch, 0, 0, yaw);
  }));
  return box;
}

QWidget* buildCameraMovementJoystickControls(Viewer3dControllerCubit& controller, platform::TimerService& timers) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(16);
  auto* row = new QWidget;
  row->setFixedWidth(kJoystickSize);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->addWidget(new MobileNavButton(0xF062, [&controller] { controller.moveCamera(0, 0, kNavButtonStep); }, timers));
  rowLayout->addStretch(1);
  rowLayout->addWidget(new MobileNavButton(0xF063, [&controller] { controller.moveCamera(0, 0, -kNavButtonStep); }, timers));
  column->addWidget(row, 0, Qt::AlignHCenter);
  column->addWidget(joystickView(box, [&controller](QPointF offset, qint64 ticks) {
                      const auto step = JoystickMovementStep::of(offset, ticks);
                      controller.moveCamera(step.forward, step.left);
                    }),
                    0, Qt::AlignHCenter);
  return box;
}

}  // namespace annotation_editor
