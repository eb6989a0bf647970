#include "varnook/common/dashboard/dashboard_ui_kit.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ostrel_common/multi_windows/window_with_content_frame.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace varnook::common::dashboard {

DashboardBackground::DashboardBackground(QWidget* view, Fill fill, double radius, int inset, QWidget* parent)
    : QWidget(parent), fill_(fill), radius_(radius) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(inset, inset, inset, inset);
  layout->setSpacing(0);
  if (view) layout->addWidget(view);
}

void DashboardBackground::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRgb color = fill_ == Fill::card ? ostrel_ui_kit::UIKitColor::getAppCardColor(this)
                                         : ostrel_ui_kit::UIKitColor::getAppCanvasColor(this);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), radius_, radius_);
  painter.fillPath(path, QColor::fromRgba(color));
}

ostrel_common::WindowWithContentFrame* buildWindowContentWidget(const QString& title, const QString& windowId,
                                                                QWidget* content) {
  auto* titleView = new QLabel(title);
  titleView->setFont(ostrel_ui_kit::UIKitTheme::osBodyExtraSmall().toFont());
  ostrel_common::WindowWithContentFrameConfig config;
  config.titleConfig.title = title;
  config.titleConfig.titleView = titleView;
  config.elementId = windowId;
  config.child = new DashboardBackground(content, DashboardBackground::Fill::canvas, 0, 16);
  config.showMinimize = true;
  config.showMenuButton = true;
  config.fullScreenLabel = QStringLiteral("Fullscreen");
  config.minimizeLabel = QStringLiteral("Minimize");
  return new ostrel_common::WindowWithContentFrame(std::move(config));
}

DashboardBackground* buildFullWidthWithBackground(QWidget* view) {
  auto* background = new DashboardBackground(view, DashboardBackground::Fill::card, 4, 0);
  background->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  return background;
}

DashboardBackground* buildExpandedWithBackground(QWidget* view) {
  auto* background = new DashboardBackground(view, DashboardBackground::Fill::card, 4, 0);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  policy.setHorizontalStretch(1);
  policy.setVerticalStretch(1);
  background->setSizePolicy(policy);
  return background;
}

QWidget* buildColumnWindowLayout(const std::vector<QWidget*>& views) {
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addStretch();
  for (std::size_t i = 0; i < views.size(); ++i) {
    if (i > 0) layout->addSpacing(16);
    layout->addWidget(views[i]);
  }
  layout->addStretch();
  return column;
}

}  // namespace varnook::common::dashboard
