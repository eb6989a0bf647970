#pragma once
// How the platform reads an S3 bucket: through an IAM role it assumes (with the account ID,
// external ID and trust policy the user needs in AWS) or through an access key pair. The owning
// form keeps every value and hears every change.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace platform {
class Clipboard;
}

namespace varnook {

// The trust policy the role needs, as two-space indented JSON; none unless both IDs are set.
std::optional<QString> s3TrustPolicyDocument(const QString& accountId, const QString& externalId);

// The two method tiles stand side by side from 840 pixels (divided by the text scale) on.
bool s3AuthTilesSideBySide(double width, double textScale);

class S3AuthMethodFields : public QWidget {
 public:
  struct Config {
    double width = 600;
    QString authMethod = QStringLiteral("iam_role");
    QString roleArn;
    QString accountId;
    QString externalId;
    bool setupInfoLoaded = false;
    std::function<QWidget*()> setupStatusView;  // replaces the setup block when given
    QString accessKeyId;
    QString secretAccessKey;
    std::function<void(const QString&)> onAuthMethodChanged;
    std::function<void(const QString&)> onRoleArnChanged;
    std::function<void(const QString&)> onAccessKeyIdChanged;
    std::function<void(const QString&)> onSecretAccessKeyChanged;
    double textScale = 1;
    platform::Clipboard* clipboard = nullptr;  // the system clipboard when null
  };

  explicit S3AuthMethodFields(Config config, QWidget* parent = nullptr);
  // The owner's new values; the expander keeps its state.
  void setConfig(Config config);
  bool trustPolicyExpanded() const { return trustPolicyExpanded_; }
  bool isCopying() const { return copying_; }
  // The copy of one read-only value ("account", "external" or "trust-policy").
  void copy(const QString& identifier);

 private:
  void rebuild();
  QWidget* readOnlyValue(const QString& identifier, const QString& label, const QString& value, QWidget* parent);
  QString valueOf(const QString& identifier) const;

  Config config_;
  bool trustPolicyExpanded_ = false;
  bool copying_ = false;
  QPointer<QWidget> content_;
};

}  // namespace varnook
