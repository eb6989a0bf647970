#include "ostrel_ui_kit/components/platform_specific/web/upload/ui_kit_web_local_upload.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/platform_specific/web/common/os_web_keys.h"
#include "ostrel_ui_kit/components/platform_specific/web/list/ui_kit_list_items.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

QStringList uiKitAcceptedDroppedFiles(const QList<QUrl>& urls, const QStringList& supportedTypes) {
  QStringList out;
  for (const QUrl& url : urls) {
    // Only files of this machine: remote addresses are not fetched from here.
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    if (!info.isFile()) continue;
    const QString suffix = info.suffix();
    const bool ok = supportedTypes.isEmpty() ||
                    std::any_of(supportedTypes.begin(), supportedTypes.end(), [&](const QString& t) {
                      QString type = t;
                      if (type.startsWith(u'.')) type.remove(0, 1);
                      return suffix.compare(type, Qt::CaseInsensitive) == 0;
                    });
    if (ok) out << path;
  }
  return out;
}

UIKitWebLocalUpload::UIKitWebLocalUpload(QStringList supportedTypes, std::function<void()> onPick,
                                         std::function<void(const QStringList&)> onFilesDropped, QWidget* parent)
    : QWidget(parent),
      supportedTypes_(std::move(supportedTypes)),
      onPick_(std::move(onPick)),
      onFilesDropped_(std::move(onFilesDropped)) {
  setObjectName(QStringLiteral("os-local-upload"));
  setAcceptDrops(static_cast<bool>(onFilesDropped_));
  if (onPick_) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 28);
  auto* box = new QWidget;
  box->setFixedHeight(250);
  box->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* v = new QVBoxLayout(box);
  v->setAlignment(Qt::AlignCenter);
  v->setSpacing(0);
  const QRgb text = UIKitColor::getTextColor(this);
  v->addWidget(new OsIconView(UIKitIcon::fromCodePoint(0xF093, UIKitIconFamily::light), 60, osWithAlpha(text, 0.25)), 0,
               Qt::AlignHCenter);
  v->addSpacing(28);
  auto* select = new OsAutoShrinkText(QStringLiteral("Select files"), UIKitTheme::osButton().withSize(UIKitTheme::osHeading5().fontSize), text);
  select->setObjectName(QStringLiteral("os-local-upload-title"));
  v->addWidget(select, 0, Qt::AlignHCenter);
  v->addSpacing(28);
  auto* types = new OsAutoShrinkText(typesText(), UIKitTheme::osBodyExtraSmall(), text);
  types->setObjectName(QStringLiteral("os-local-upload-types"));
  v->addWidget(types, 0, Qt::AlignHCenter);
  outer->addWidget(box);
}

QString UIKitWebLocalUpload::typesText() const {
  return QStringLiteral("Supported Filetypes: ") + supportedTypes_.join(QStringLiteral(", "));
}

void UIKitWebLocalUpload::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(0.25, 0.25, width() - 0.5, 250 - 0.5);
  p.setPen(QPen(QColor::fromRgba(hasFocus() ? UIKitColor::getPrimary1(this) : UIKitColor::getWebBorderColor(this)),
                hasFocus() ? 2 : 0.5));
  p.setBrush(QColor::fromRgba(hovered_ ? UIKitColor::getAppToolbarColor(this) : UIKitColor::getWebCanvasColor(this)));
  p.drawRoundedRect(box, 4, 4);
}

void UIKitWebLocalUpload::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void UIKitWebLocalUpload::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

void UIKitWebLocalUpload::mouseReleaseEvent(QMouseEvent* e) {
  if (onPick_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
    auto pick = onPick_;
    pick();
    return;
  }
  QWidget::mouseReleaseEvent(e);
}

void UIKitWebLocalUpload::keyPressEvent(QKeyEvent* e) {
  if (onPick_ && osIsActivateKey(e)) {
    auto pick = onPick_;
    pick();
    return;
  }
  QWidget::keyPressEvent(e);
}

void UIKitWebLocalUpload::dragEnterEvent(QDragEnterEvent* e) {
  if (onFilesDropped_ && e->mimeData()->hasUrls() &&
      !uiKitAcceptedDroppedFiles(e->mimeData()->urls(), supportedTypes_).isEmpty()) {
    hovered_ = true;
    update();
    e->acceptProposedAction();
  }
}

void UIKitWebLocalUpload::dragLeaveEvent(QDragLeaveEvent*) {
  hovered_ = false;
  update();
}

void UIKitWebLocalUpload::dropEvent(QDropEvent* e) {
  hovered_ = false;
  update();
  if (!onFilesDropped_ || !e->mimeData()->hasUrls()) return;
  const QStringList files = uiKitAcceptedDroppedFiles(e->mimeData()->urls(), supportedTypes_);
  if (files.isEmpty()) return;
  e->acceptProposedAction();
  auto dropped = onFilesDropped_;
  dropped(files);
}

}  // namespace ostrel_ui_kit
