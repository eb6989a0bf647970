#pragma once
// Avatars of people and organizations: the uploaded picture when there is a usable one, else
// the initials on a colour that is stable for the identity.
#include <QPointer>
#include <QRgb>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QImage;

namespace ostrel_ui_kit {

enum class AvatarEntity { user, organization };

class AvatarIdentity {
 public:
  static QRgb colorFor(const std::optional<QString>& identity);
  static QString initialsFor(const std::optional<QString>& name);
  static constexpr QRgb kNoIdentityColor = 0xFF676B73;
};

// Address fragment (host and path, lower case) of the identity provider's generated default
// pictures; such pictures are not shown.
inline constexpr const char* kDefaultAvatarFragment = "cdn.auth0.com/avatars/";
bool isDisplayableUserAvatarUrl(const std::optional<QString>& url);

// Set on a widget: pictures below it whose URL `appliesTo` accepts are fetched again under
// `version`. Views below are told through `changed`.
class AvatarImageCacheScope : public QObject {
  Q_OBJECT
 public:
  using Predicate = std::function<bool(const QUrl&)>;
  static AvatarImageCacheScope* install(QWidget* owner, const QString& version, Predicate appliesTo);
  static AvatarImageCacheScope* of(const QWidget* widget);
  void update(const QString& version, Predicate appliesTo);
  const QString& version() const { return version_; }
  static QString versionedUrlOf(const QWidget* context, const QString& url);

 Q_SIGNALS:
  void changed();

 private:
  AvatarImageCacheScope(QWidget* owner, QString version, Predicate appliesTo);
  QString version_;
  Predicate appliesTo_;
};

// Fetches a picture and answers once with it, or with nothing on failure. The app installs
// one over its HTTP client; without one every avatar shows its initials.
using AvatarImageLoader = std::function<void(const QUrl& url, QObject* receiver,
                                             std::function<void(std::optional<QImage>)> done)>;
void setAvatarImageLoader(AvatarImageLoader loader);

class UIKitAvatar : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::optional<QString> identity;
    double radius = 16;
    AvatarEntity entity = AvatarEntity::user;
    std::optional<QString> pictureUrl;
    std::optional<QString> displayName;
  };
  explicit UIKitAvatar(Config config, QWidget* parent = nullptr);
  ~UIKitAvatar() override;
  std::optional<double> cornerRadius() const;
  QString initials() const { return initials_; }
  QRgb fallbackColor() const { return AvatarIdentity::colorFor(config_.identity); }
  bool showsPicture() const;
  // The URL asked for, once the avatar decided to load one.
  std::optional<QString> requestedUrl() const { return requested_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void changeEvent(QEvent*) override;

 private:
  void load();
  Config config_;
  QString initials_;
  std::optional<QString> requested_;
  std::unique_ptr<QImage> picture_;
  QPointer<AvatarImageCacheScope> scope_;
  int generation_ = 0;
};

}  // namespace ostrel_ui_kit
