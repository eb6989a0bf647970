#include "ostrel_ui_kit/components/platform_specific/web/media/ui_kit_web_media.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_accent_foreground.h"
#include "ostrel_ui_kit/components/platform_specific/web/common/os_web_keys.h"
#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_text_button.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

bool isVideoUrl(const QString& url) {
  const QUrl parsed(url, QUrl::StrictMode);
  if (!parsed.isValid()) return false;
  const QString path = parsed.path().toLower();
  for (const char* ext : {".webm", ".mp4", ".mov", ".mkv"}) {
    if (path.endsWith(QLatin1String(ext))) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------

UIKitWebVideoThumbnail::UIKitWebVideoThumbnail(std::optional<QRgb> background, std::function<void()> onTap,
                                               std::function<void()> onDoubleTap, QWidget* parent)
    : QWidget(parent), background_(background.value_or(0x1F000000)), onTap_(std::move(onTap)), onDoubleTap_(std::move(onDoubleTap)) {
  setObjectName(QStringLiteral("os-video-thumbnail"));
}

void UIKitWebVideoThumbnail::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor::fromRgba(background_));
  paintUIKitIcon(p, QRectF(width() / 2.0 - 20, height() / 2.0 - 20, 40, 40),
                 UIKitIcon::fromCodePoint(0xF03D, UIKitIconFamily::solid), 0xFF9E9E9E);
}

void UIKitWebVideoThumbnail::mousePressEvent(QMouseEvent* e) {
  secondPress_ = false;
  e->accept();
}

void UIKitWebVideoThumbnail::mouseDoubleClickEvent(QMouseEvent* e) {
  secondPress_ = true;
  if (onDoubleTap_) onDoubleTap_();
  e->accept();
}

void UIKitWebVideoThumbnail::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && !secondPress_ && onTap_) onTap_();
  secondPress_ = false;
}

// ---------------------------------------------------------------------------------------------

UIKitImageSlideshow::UIKitImageSlideshow(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-image-slideshow"));
  setFocusPolicy(Qt::NoFocus);
  for (const QString& url : config_.urls) {
    QWidget* page = nullptr;
    if (isVideoUrl(url)) {
      page = new UIKitWebVideoThumbnail(config_.itemBackground, config_.onVideoTap, config_.onVideoDoubleTap);
    } else if (config_.imageBuilder) {
      page = config_.imageBuilder(url);
      if (page) page->setAttribute(Qt::WA_TransparentForMouseEvents);  // taps reach the view around
    }
    if (!page) {
      page = new QWidget;
      page->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    page->setParent(this);
    page->hide();
    pages_.push_back(page);
  }
  if (pages_.empty()) setAttribute(Qt::WA_TransparentForMouseEvents);
  timer_ = new QTimer(this);
  timer_->setInterval(kAdvanceMs);
  connect(timer_, &QTimer::timeout, this, [this] { setCurrentPage(currentPage_ + 1); });
  showPage();
  restartTimer();
}

bool UIKitImageSlideshow::hasVideo() const {
  return std::any_of(config_.urls.begin(), config_.urls.end(), [](const QString& u) { return isVideoUrl(u); });
}

bool UIKitImageSlideshow::advancesAutomatically() const {
  return config_.autoPlay && !config_.urls.empty() && (!hasVideo() || config_.autoPlayWithVideos);
}

bool UIKitImageSlideshow::currentIsVideo() const {
  if (config_.urls.empty()) return false;
  return isVideoUrl(config_.urls[static_cast<size_t>(currentPage_) % config_.urls.size()]);
}

void UIKitImageSlideshow::setCurrentPage(int page) {
  if (pages_.empty()) return;
  const int n = static_cast<int>(pages_.size());
  currentPage_ = ((page % n) + n) % n;  // looping
  showPage();
}

void UIKitImageSlideshow::setAutoPlay(bool autoPlay) {
  if (config_.autoPlay == autoPlay) return;
  config_.autoPlay = autoPlay;
  restartTimer();
}

void UIKitImageSlideshow::restartTimer() {
  timer_->stop();
  if (advancesAutomatically()) timer_->start();
}

void UIKitImageSlideshow::showPage() {
  for (size_t i = 0; i < pages_.size(); ++i) {
    pages_[i]->setVisible(static_cast<int>(i) == currentPage_);
    pages_[i]->setGeometry(rect());
  }
  update();
}

void UIKitImageSlideshow::resizeEvent(QResizeEvent*) { showPage(); }

void UIKitImageSlideshow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Left) return setCurrentPage(currentPage_ - 1);
  if (e->key() == Qt::Key_Right) return setCurrentPage(currentPage_ + 1);
  QWidget::keyPressEvent(e);
}

void UIKitImageSlideshow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (config_.itemBackground) p.fillRect(rect(), QColor::fromRgba(*config_.itemBackground));
  const int n = static_cast<int>(pages_.size());
  if (n < 2) return;
  const double r = 3;
  const double total = n * 2 * r + (n - 1) * 4;
  double x = (width() - total) / 2;
  const double y = height() - config_.indicatorBottomPadding - r;
  const QRgb off = UIKitTheme::isDarkMode(this) ? 0xFF1E1E1E : 0xFFF5F5F5;
  p.setPen(Qt::NoPen);
  for (int i = 0; i < n; ++i) {
    p.setBrush(QColor::fromRgba(i == currentPage_ ? osBrandAccent(this) : off));
    p.drawEllipse(QPointF(x + r, y), r, r);
    x += 2 * r + 4;
  }
}

// ---------------------------------------------------------------------------------------------

namespace {

class CaptionBar : public QWidget {
 public:
  explicit CaptionBar(const QString& caption) {
    setObjectName(QStringLiteral("os-image-card-caption"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(8, 6, 8, 6);
    auto* text = new UIKitWebTextButton({.label = caption,
                                         .textStyle = UIKitTheme::osBodyExtraSmall().withWeight(500).withColor(0xFFFFFFFF),
                                         .alignment = Qt::AlignRight,
                                         .maxLines = 4});
    h->addWidget(text);
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 122)); }
};

class Overlay : public QWidget {
 public:
  explicit Overlay(UIKitWebImageCard* card) : card_(card) { setAttribute(Qt::WA_TransparentForMouseEvents); }
  bool selected = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (card_->highlighted()) {
      p.fillRect(rect(), UIKitTheme::isDarkMode(this) ? QColor(0x12, 0x12, 0x12, 128) : QColor(255, 255, 255, 128));
    }
    if (selected) {
      const QRgb brand = osBrandAccent(this);
      p.fillRect(rect(), QColor::fromRgba(osWithAlpha(brand, 0.1)));
      p.setPen(QPen(QColor::fromRgba(brand), 2));
      p.drawRect(QRectF(rect()).adjusted(9, 9, -9, -9));
    }
  }

 private:
  UIKitWebImageCard* card_;
};

}  // namespace

UIKitWebImageCard::UIKitWebImageCard(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-image-card"));
  if (config_.image) {
    config_.image->setParent(this);
    config_.image->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  auto* overlay = new Overlay(this);
  overlay->selected = config_.selected;
  overlay_ = overlay;
  overlay_->setParent(this);
  caption_ = new CaptionBar(config_.caption);
  caption_->setParent(this);
  if (config_.statusBuilder) badge_ = config_.statusBuilder();
  if (!badge_ && config_.status != UIKitStatus::none) badge_ = new UIKitWebStatusIndicator({.status = config_.status, .size = 14.4});
  if (badge_) badge_->setParent(this);
  if (config_.headerTextConfig) {
    header_ = new UIKitChipAnnotation({.label = config_.headerTextConfig->text, .color = config_.headerTextConfig->color,
                                       .lowercase = true});
    header_->setParent(this);
  }
  if (interactive()) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
  }
}

void UIKitWebImageCard::resizeEvent(QResizeEvent*) {
  QRect image = rect();
  if (!config_.cover) image = image.adjusted(4, 4, -4, -4);
  if (config_.selected) image = image.adjusted(4, 4, -4, -4);
  if (config_.image) config_.image->setGeometry(image);
  overlay_->setGeometry(rect());
  const int ch = caption_->sizeHint().height();
  caption_->setGeometry(0, height() - ch, width(), ch);
  if (badge_) {
    const QSize s = badge_->sizeHint().expandedTo(badge_->minimumSize());
    badge_->setGeometry(8, height() - 8 - s.height(), s.width(), s.height());
    badge_->raise();
  }
  if (header_) header_->setGeometry(QRect(QPoint(0, 0), header_->sizeHint()));
  overlay_->raise();
}

void UIKitWebImageCard::paintEvent(QPaintEvent*) {
  if (config_.loading) QPainter(this).fillRect(rect(), Qt::white);
}

void UIKitWebImageCard::enterEvent(QEnterEvent*) {
  if (!interactive()) return;
  hovered_ = true;
  overlay_->update();
}

void UIKitWebImageCard::leaveEvent(QEvent*) {
  hovered_ = false;
  overlay_->update();
}

void UIKitWebImageCard::focusInEvent(QFocusEvent*) {
  focused_ = interactive();
  overlay_->update();
}

void UIKitWebImageCard::focusOutEvent(QFocusEvent*) {
  focused_ = false;
  overlay_->update();
}

void UIKitWebImageCard::activate() {
  auto action = config_.onOpen ? config_.onOpen : config_.onTap;
  if (action) action();
}

void UIKitWebImageCard::mousePressEvent(QMouseEvent* e) {
  secondPress_ = false;
  e->accept();
}

void UIKitWebImageCard::mouseDoubleClickEvent(QMouseEvent* e) {
  secondPress_ = true;
  // A double click opens only when a single click does something else.
  if (config_.onTap && config_.onOpen) config_.onOpen();
  e->accept();
}

void UIKitWebImageCard::mouseReleaseEvent(QMouseEvent* e) {
  const bool second = secondPress_;
  secondPress_ = false;
  if (e->button() != Qt::LeftButton || second || !rect().contains(e->position().toPoint())) return;
  auto action = config_.onTap ? config_.onTap : config_.onOpen;
  if (action) action();
}

void UIKitWebImageCard::keyPressEvent(QKeyEvent* e) {
  if (interactive() && osIsActivateKey(e)) {
    activate();
    return;
  }
  QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------------

namespace {

class Fill : public QWidget {
 public:
  Fill(const char* key, QRgb color, QSize size = QSize(), double radius = 0) : color_(color), radius_(radius) {
    setObjectName(QString::fromLatin1(key));
    if (size.isValid()) setFixedSize(size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(color_ ? color_ : UIKitColor::getWebBorderColor(this)));
    p.drawRoundedRect(QRectF(rect()), std::min(radius_, height() / 2.0), std::min(radius_, height() / 2.0));
  }

 private:
  QRgb color_;
  double radius_;
};

class SkeletonBar : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 122)); }
};

}  // namespace

UIKitWebImageCardSkeleton::UIKitWebImageCardSkeleton(std::optional<QString> semanticLabel, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("os-image-card-skeleton"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* content = new QWidget;
  auto* v = new QVBoxLayout(content);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  v->addWidget(new Fill("os-image-card-skeleton-preview", 0), 1);
  auto* bar = new SkeletonBar;
  bar->setFixedHeight(48);
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(8, 6, 8, 6);
  h->addWidget(new Fill("os-image-card-skeleton-status", 0xFF9C9FA6, QSize(64, 20), 9999), 0, Qt::AlignBottom);
  h->addStretch(1);
  auto* meta = new QVBoxLayout;
  meta->setSpacing(4);
  meta->addWidget(new Fill("os-image-card-skeleton-primary-meta", 0xFF9C9FA6, QSize(80, 8)), 0, Qt::AlignRight);
  meta->addWidget(new Fill("os-image-card-skeleton-secondary-meta", 0xFF9C9FA6, QSize(56, 8)), 0, Qt::AlignRight);
  h->addLayout(meta);
  v->addWidget(bar);
  shimmer_ = new UIKitShimmerLoading(content, true, this);
  if (semanticLabel) setAccessibleName(*semanticLabel);
}

void UIKitWebImageCardSkeleton::resizeEvent(QResizeEvent*) { shimmer_->setGeometry(rect()); }

QWidget* datasetImagesPreview(const std::vector<QString>& urls, std::function<void()> onTap,
                              const std::function<QWidget*(const QString& url)>& imageBuilder) {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("os-dataset-images-preview"));
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  for (const QString& url : urls) {
    QWidget* cell = nullptr;
    if (isVideoUrl(url)) {
      cell = new UIKitWebVideoThumbnail(std::nullopt, onTap);
    } else {
      cell = imageBuilder ? imageBuilder(url) : nullptr;
      if (!cell) cell = new QWidget;
    }
    h->addWidget(cell, 1);
  }
  return row;
}

QWidget* datasetInfoLabel(const UIKitIcon& icon, const std::optional<QString>& text, const QString& tooltip) {
  if (!text) return nullptr;
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("os-dataset-info-label"));
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 16, 0);
  h->setSpacing(6);
  const QRgb color = UIKitColor::getTextColor(row);
  h->addWidget(new OsIconView(icon, 12.8, color));
  h->addWidget(new OsTextLine(*text, UIKitTheme::osBodyExtraSmall(), color));
  UIKitTooltip::attach(row, {.message = tooltip});
  return row;
}

}  // namespace ostrel_ui_kit
