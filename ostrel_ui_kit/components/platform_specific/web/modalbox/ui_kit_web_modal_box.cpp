#include "ostrel_ui_kit/components/platform_specific/web/modalbox/ui_kit_web_modal_box.h"

#include <QComboBox>
#include <QDialog>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTime>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <vector>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_accent_foreground.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

namespace {

// A rounded card: fill, optional border, content clipped inside.
class Card : public QWidget {
 public:
  Card(QWidget* child, QRgb fill, std::optional<QRgb> border, double radius) : fill_(fill), border_(border), radius_(radius) {
    setObjectName(QStringLiteral("os-modal-panel"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(1, 1, 1, 1);
    if (child) v->addWidget(child);
  }
  QRgb fill() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (qAlpha(fill_) == 0) {
      // Frosted: a light veil stands in for the blur of what lies behind.
      p.setBrush(QColor::fromRgba(osWithAlpha(UIKitColor::getAppCardColor(this), 0.35)));
    } else {
      p.setBrush(QColor::fromRgba(fill_));
    }
    p.setPen(border_ ? QPen(QColor::fromRgba(*border_), 1) : Qt::NoPen);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
  }

 private:
  QRgb fill_;
  std::optional<QRgb> border_;
  double radius_;
};

QRect placeIn(const QRect& area, QSize size, Qt::Alignment a) {
  size = size.boundedTo(area.size());
  int x = area.left() + (area.width() - size.width()) / 2;
  int y = area.top() + (area.height() - size.height()) / 2;
  if (a & Qt::AlignLeft) x = area.left();
  if (a & Qt::AlignRight) x = area.right() - size.width() + 1;
  if (a & Qt::AlignTop) y = area.top();
  if (a & Qt::AlignBottom) y = area.bottom() - size.height() + 1;
  return QRect(QPoint(x, y), size);
}

}  // namespace

UIKitWebModalBox::UIKitWebModalBox(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-modal-box"));
  const QRgb border = UIKitTheme::isDarkMode(this) ? 0xFF2A2A2A : 0xFFE8E8E8;
  panel_ = new Card(config_.child, fillColor(), config_.showBorder ? std::optional<QRgb>(border) : std::nullopt, 4);
  panel_->setParent(this);
  if (hasShadow()) {
    auto* shadow = new QGraphicsDropShadowEffect(panel_);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 110));
    panel_->setGraphicsEffect(shadow);
  }
  if (config_.animationStyle == UIKitWebModalBoxAnimationStyle::fast && !OsMotion::reduced()) {
    entry_ = new QVariantAnimation(this);
    entry_->setDuration(350);
    entry_->setStartValue(0.0);
    entry_->setEndValue(1.0);
    entry_->setEasingCurve(QEasingCurve::OutCubic);
    connect(entry_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
      progress_ = v.toDouble();
      placePanel();
    });
    progress_ = 0;
  }
}

bool UIKitWebModalBox::frosted() const { return config_.backgroundColor && qAlpha(*config_.backgroundColor) == 0; }

QRgb UIKitWebModalBox::fillColor() const { return config_.backgroundColor.value_or(UIKitColor::getAppCardColor(this)); }

void UIKitWebModalBox::placePanel() {
  const QRect area = rect().marginsRemoved(config_.margin);
  QSize size = panel_->sizeHint();
  if (config_.width) size.setWidth(static_cast<int>(std::lround(*config_.width)));
  if (config_.height) size.setHeight(static_cast<int>(std::lround(*config_.height)));
  QRect r = placeIn(area, size, config_.alignment);
  // The slide covers 20 % of the panel's height over 350 ms; the fade runs a little quicker.
  const double offset = (1 - progress_) * 0.2 * r.height() * (config_.slideFromTop ? -1 : 1);
  r.translate(0, static_cast<int>(std::lround(offset)));
  panel_->setGeometry(r);
}

void UIKitWebModalBox::resizeEvent(QResizeEvent*) { placePanel(); }

void UIKitWebModalBox::showEvent(QShowEvent*) {
  if (entry_ && entry_->state() != QAbstractAnimation::Running && progress_ < 1) entry_->start();
  placePanel();
}

UIKitWebPlainModalBox::UIKitWebPlainModalBox(QWidget* child, double width, std::optional<double> height, bool showBorder,
                                             Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), alignment_(alignment) {
  setObjectName(QStringLiteral("os-plain-modal-box"));
  panel_ = new Card(child, UIKitColor::getBackground1(this),
                    showBorder ? std::optional<QRgb>(UIKitColor::getWebBorderColor(this)) : std::nullopt, 4);
  panel_->setParent(this);
  panel_->setFixedWidth(static_cast<int>(std::lround(width)));
  if (height) panel_->setFixedHeight(static_cast<int>(std::lround(*height)));
}

void UIKitWebPlainModalBox::resizeEvent(QResizeEvent*) {
  const QRect area = rect().adjusted(16, 16, -16, -16);
  panel_->setGeometry(placeIn(area, QSize(panel_->width(), panel_->minimumHeight() > 0 ? panel_->height()
                                                                                      : panel_->sizeHint().height()),
                              alignment_));
}

// ---------------------------------------------------------------------------------------------

QSize phoneStandardSize(PhoneStandard s) {
  switch (s) {
    case PhoneStandard::custom: return {375, 667};
    case PhoneStandard::iPhone13Pro: return {390, 844};
    case PhoneStandard::iPhoneXR: return {414, 896};
    case PhoneStandard::iPhoneXS: return {375, 812};
    case PhoneStandard::iPhoneXSMax: return {414, 896};
    case PhoneStandard::iPhoneX: return {375, 812};
    case PhoneStandard::iPhone8Plus: return {414, 736};
    case PhoneStandard::iPhone8: return {375, 667};
    case PhoneStandard::iPhone7Plus: return {414, 736};
    case PhoneStandard::iPhone7: return {375, 667};
    case PhoneStandard::iPhone6Plus: return {414, 736};
    case PhoneStandard::iPhone6: return {375, 667};
    case PhoneStandard::iPhone5: return {320, 568};
    case PhoneStandard::pixel5: return {393, 851};
    case PhoneStandard::samsungGalaxyS20: return {360, 800};
  }
  return {375, 667};
}

QString phoneStandardName(PhoneStandard s) {
  static const char* names[] = {"custom",      "iPhone13Pro", "iPhoneXR", "iPhoneXS",    "iPhoneXSMax",
                                "iPhoneX",     "iPhone8Plus", "iPhone8",  "iPhone7Plus", "iPhone7",
                                "iPhone6Plus", "iPhone6",     "iPhone5",  "pixel5",      "samsungGalaxyS20"};
  return QString::fromLatin1(names[static_cast<int>(s)]);
}

std::vector<PhoneStandard> allPhoneStandards() {
  std::vector<PhoneStandard> out;
  for (int i = 0; i <= static_cast<int>(PhoneStandard::samsungGalaxyS20); ++i) out.push_back(static_cast<PhoneStandard>(i));
  return out;
}

namespace {

class Frame : public QWidget {
 public:
  double radius = 30;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(UIKitColor::getWebBorderColor(this)), 1));
    p.setBrush(QColor::fromRgba(UIKitColor::getAppToolbarColor(this)));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  }
  void resizeEvent(QResizeEvent*) override {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
  }
};

class CanvasBox : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor::fromRgba(UIKitColor::getAppCanvasColor(this)));
  }
};

class TabBar : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(QRect(0, 0, width(), 1), QColor::fromRgba(UIKitColor::getWebBorderColor(this)));
  }
};

}  // namespace

UIKitMockDevice::UIKitMockDevice(QWidget* child, int selectedTab, QWidget* parent)
    : QWidget(parent), child_(child), selectedTab_(selectedTab) {
  setObjectName(QStringLiteral("os-mock-device"));
  rebuild();
}

void UIKitMockDevice::setStandard(PhoneStandard standard) {
  if (standard_ == standard) return;
  standard_ = standard;
  rebuild();
}

void UIKitMockDevice::rebuild() {
  if (child_) child_->setParent(nullptr);  // kept across rebuilds
  delete frame_;
  statusBar_ = nullptr;
  tabBar_ = nullptr;
  auto* frame = new Frame;
  frame->radius = standard_ == PhoneStandard::custom ? 4 : 30;
  frame_ = frame;
  frame_->setParent(this);
  frame_->setFixedSize(phoneStandardSize(standard_));
  auto* column = new QVBoxLayout(frame_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const bool chrome = standard_ != PhoneStandard::custom;
  const QRgb text = UIKitColor::getTextColor(this);
  if (chrome) {
    statusBar_ = new QWidget;
    statusBar_->setObjectName(QStringLiteral("os-mock-device-status"));
    statusBar_->setFixedHeight(44);
    auto* h = new QHBoxLayout(statusBar_);
    h->setContentsMargins(16, 0, 16, 0);
    h->setSpacing(8);
    // "h:mm" on a twelve-hour clock, as a phone shows it.
    const QTime now = QTime::currentTime();
    const int hour12 = now.hour() % 12 == 0 ? 12 : now.hour() % 12;
    const QString clock = QStringLiteral("%1:%2").arg(hour12).arg(now.minute(), 2, 10, QLatin1Char('0'));
    h->addWidget(new OsTextLine(clock, UIKitTheme::osHeading5(), text));
    h->addStretch(1);
    for (char32_t g : {char32_t(0xF012), char32_t(0xF1EB), char32_t(0xF240)}) {
      h->addWidget(new OsIconView(UIKitIcon::fromCodePoint(g, UIKitIconFamily::solid), 14.4, text));
    }
    column->addWidget(statusBar_);
  }
  auto* content = new CanvasBox;
  auto* cv = new QVBoxLayout(content);
  cv->setContentsMargins(0, 0, 0, 0);
  if (child_) cv->addWidget(child_);
  column->addWidget(content, 1);
  if (chrome) {
    tabBar_ = new TabBar;
    tabBar_->setObjectName(QStringLiteral("os-mock-device-tabs"));
    tabBar_->setFixedHeight(80);
    tabBar_->setCursor(Qt::PointingHandCursor);
    tabBar_->installEventFilter(this);
    auto* h = new QHBoxLayout(tabBar_);
    h->setContentsMargins(16, 16, 16, 16);
    const struct {
      const char* label;
      char32_t glyph;
    } tabs[] = {{"Home", 0xF783}, {"Tasks", 0xF0B1}, {"Lessons", 0xF02D}, {"Wallet", 0x24}};
    for (int i = 0; i < 4; ++i) {
      const bool selected = i == selectedTab_;
      const QRgb color = selected ? osBrandAccent(this) : osWithAlpha(text, 0.5);
      auto* tab = new QWidget;
      tab->setObjectName(selected ? QStringLiteral("os-mock-device-tab-selected") : QStringLiteral("os-mock-device-tab"));
      tab->setAttribute(Qt::WA_TransparentForMouseEvents);
      auto* tv = new QVBoxLayout(tab);
      tv->setContentsMargins(0, 0, 0, 0);
      tv->setSpacing(4);
      tv->addWidget(new OsIconView(UIKitIcon::fromCodePoint(tabs[i].glyph, selected ? UIKitIconFamily::solid : UIKitIconFamily::light),
                                   24, color),
                    0, Qt::AlignHCenter);
      auto* label = new OsTextLine(tabs[i].label, UIKitTheme::osBodyExtraSmall().withWeight(selected ? 700 : 400), color);
      label->setAccessibleName(QString::fromLatin1(tabs[i].label));
      tv->addWidget(label, 0, Qt::AlignHCenter);
      h->addWidget(tab, 1);
    }
    column->addWidget(tabBar_);
  }
  frame_->show();
  updateGeometry();
  resizeEvent(nullptr);
}

void UIKitMockDevice::resizeEvent(QResizeEvent*) {
  if (!frame_) return;
  frame_->move((width() - frame_->width()) / 2, (height() - frame_->height()) / 2);
  setMinimumSize(frame_->size() + QSize(32, 32));
}

void UIKitMockDevice::openPicker() {
  QDialog dialog(this);
  dialog.setWindowTitle(QStringLiteral("Select Phone Standard"));
  auto* v = new QVBoxLayout(&dialog);
  auto* combo = new QComboBox(&dialog);
  combo->setObjectName(QStringLiteral("os-mock-device-picker"));
  for (PhoneStandard s : allPhoneStandards()) combo->addItem(phoneStandardName(s), static_cast<int>(s));
  combo->setCurrentIndex(static_cast<int>(standard_));
  v->addWidget(new QLabel(QStringLiteral("Select Phone Standard")));
  v->addWidget(combo);
  connect(combo, &QComboBox::activated, &dialog, [&dialog, combo, this](int index) {
    setStandard(static_cast<PhoneStandard>(combo->itemData(index).toInt()));
    dialog.accept();
  });
  dialog.exec();
}

bool UIKitMockDevice::eventFilter(QObject* watched, QEvent* e) {
  if (watched == tabBar_ && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    openPicker();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace ostrel_ui_kit
