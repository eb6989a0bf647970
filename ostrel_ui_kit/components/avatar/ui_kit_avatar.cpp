#include "ostrel_ui_kit/components/avatar/ui_kit_avatar.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrlQuery>
#include <QVariant>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {
namespace {

constexpr const char* kScopeProperty = "osAvatarCacheScope";
constexpr const char* kVersionParameter = "ostrel-avatar-version";

constexpr QRgb kIdentityPalette[] = {0xFF6B238C, 0xFF1D6C89, 0xFF227016, 0xFFB24E2D, 0xFF705000, 0xFFBC2929};

AvatarImageLoader& loader() {
  static AvatarImageLoader instance;
  return instance;
}

QString firstCharacter(const QString& part) {
  if (part.isEmpty()) return {};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, part);
  const qsizetype end = finder.toNextBoundary();
  return part.left(end > 0 ? end : 1).toUpper();
}

}  // namespace

QRgb AvatarIdentity::colorFor(const std::optional<QString>& identity) {
  if (!identity || identity->isEmpty()) return kNoIdentityColor;
  quint32 hash = 0x811C9DC5u;
  for (const QChar unit : *identity) {
    hash ^= unit.unicode();  // the whole 16-bit unit
    hash *= 16777619u;
  }
  return kIdentityPalette[hash % 6];
}

QString AvatarIdentity::initialsFor(const std::optional<QString>& name) {
  if (!name) return {};
  static const QRegularExpression separators(QStringLiteral("[\\s._@+\\-]+"));
  QStringList parts;
  for (const QString& p : name->split(separators, Qt::SkipEmptyParts)) {
    const QString trimmed = p.trimmed();
    if (!trimmed.isEmpty()) parts << trimmed;
  }
  if (parts.isEmpty()) return {};
  if (parts.size() == 1) return firstCharacter(parts.first());
  return firstCharacter(parts.first()) + firstCharacter(parts.last());
}

bool isDisplayableUserAvatarUrl(const std::optional<QString>& url) {
  if (!url || url->trimmed().isEmpty()) return false;
  // Undecodable sequences stay as they are: the raw text is tested.
  const QString decoded = QUrl::fromPercentEncoding(url->toUtf8()).toLower();
  return !decoded.contains(QLatin1String(kDefaultAvatarFragment));
}

AvatarImageCacheScope::AvatarImageCacheScope(QWidget* owner, QString version, Predicate appliesTo)
    : QObject(owner), version_(std::move(version)), appliesTo_(std::move(appliesTo)) {}

AvatarImageCacheScope* AvatarImageCacheScope::install(QWidget* owner, const QString& version, Predicate appliesTo) {
  if (!owner) return nullptr;
  if (auto* existing = qobject_cast<AvatarImageCacheScope*>(owner->property(kScopeProperty).value<QObject*>())) {
    existing->update(version, std::move(appliesTo));
    return existing;
  }
  auto* scope = new AvatarImageCacheScope(owner, version, std::move(appliesTo));
  owner->setProperty(kScopeProperty, QVariant::fromValue<QObject*>(scope));
  return scope;
}

AvatarImageCacheScope* AvatarImageCacheScope::of(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* s = qobject_cast<AvatarImageCacheScope*>(w->property(kScopeProperty).value<QObject*>())) return s;
  }
  return nullptr;
}

void AvatarImageCacheScope::update(const QString& version, Predicate appliesTo) {
  version_ = version;
  appliesTo_ = std::move(appliesTo);
  // A predicate cannot be compared, so any update counts as a change.
  Q_EMIT changed();
}

QString AvatarImageCacheScope::versionedUrlOf(const QWidget* context, const QString& url) {
  const AvatarImageCacheScope* scope = of(context);
  if (!scope || scope->version_.isEmpty()) return url;
  const QUrl parsed(url, QUrl::StrictMode);
  if (!parsed.isValid()) return url;
  bool applies = false;
  osCallSafely([&] { applies = scope->appliesTo_ && scope->appliesTo_(parsed); });
  if (!applies) return url;
  QUrlQuery query(parsed);
  query.removeAllQueryItems(QString::fromLatin1(kVersionParameter));
  query.addQueryItem(QString::fromLatin1(kVersionParameter), scope->version_);
  QUrl out = parsed;
  out.setQuery(query);
  return out.toString(QUrl::FullyEncoded);
}

void setAvatarImageLoader(AvatarImageLoader l) { loader() = std::move(l); }

UIKitAvatar::UIKitAvatar(Config config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), initials_(AvatarIdentity::initialsFor(config_.displayName)) {
  const int edge = qMax(0, qRound(2 * config_.radius));
  setFixedSize(edge, edge);
  osFollowTheme(this);
  setAccessibleName(config_.displayName.value_or(QString()));
  load();
}

UIKitAvatar::~UIKitAvatar() = default;

QSize UIKitAvatar::sizeHint() const { return size(); }

std::optional<double> UIKitAvatar::cornerRadius() const {
  if (config_.entity == AvatarEntity::organization) return 2 * config_.radius * 0.22;
  return std::nullopt;
}

bool UIKitAvatar::showsPicture() const { return picture_ && !picture_->isNull(); }

void UIKitAvatar::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ParentChange) load();  // another scope may lie above now
  QWidget::changeEvent(e);
}

void UIKitAvatar::load() {
  AvatarImageCacheScope* scope = AvatarImageCacheScope::of(this);
  if (scope != scope_) {
    if (scope_) disconnect(scope_, nullptr, this, nullptr);
    scope_ = scope;
    if (scope_) connect(scope_, &AvatarImageCacheScope::changed, this, [this] { load(); });
  }
  const int generation = ++generation_;
  if (!config_.pictureUrl || !isDisplayableUserAvatarUrl(config_.pictureUrl)) {
    requested_.reset();
    picture_.reset();
    update();
    return;
  }
  const QString url = AvatarImageCacheScope::versionedUrlOf(this, *config_.pictureUrl);
  if (requested_ == url && picture_) return;
  requested_ = url;
  picture_.reset();
  update();
  if (!loader()) return;
  QPointer<UIKitAvatar> self(this);
  osCallSafely([&] {
    loader()(QUrl(url), this, [self, generation](std::optional<QImage> image) {
      // A failed picture is dropped silently: the initials stay.
      if (!self || self->generation_ != generation || !image || image->isNull()) return;
      self->picture_ = std::make_unique<QImage>(std::move(*image));
      self->update();
    });
  });
}

void UIKitAvatar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF box(rect());
  QPainterPath shape;
  if (const auto r = cornerRadius()) shape.addRoundedRect(box, *r, *r);
  else shape.addEllipse(box);
  p.setClipPath(shape);
  p.fillRect(box, QColor::fromRgba(UIKitColor::getAppCardColor(this)));
  if (showsPicture()) {
    // Scaled to cover the square.
    const QSizeF img = picture_->size();
    const double scale = std::max(box.width() / img.width(), box.height() / img.height());
    const QSizeF drawn = img * scale;
    p.drawImage(QRectF(box.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), *picture_);
    return;
  }
  p.fillRect(box, QColor::fromRgba(fallbackColor()));
  if (initials_.isEmpty()) return;
  const double size = box.width();
  OsTextStyle style = UIKitTheme::osLabelMedium().withWeight(600).withSize(0.42 * size).withHeight(1.0);
  QFont font = style.toFont();
  const double room = size - 2 * 0.18 * size;
  const double textWidth = QFontMetricsF(font).horizontalAdvance(initials_);
  if (textWidth > room && textWidth > 0) {  // scaled down, never up
    p.translate(box.center());
    p.scale(room / textWidth, room / textWidth);
    p.translate(-box.center());
  }
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(box, Qt::AlignCenter, initials_);
}

}  // namespace ostrel_ui_kit
