#pragma once
// The consent line under sign-in forms with its two links, and the content of the waitlist
// screen.
#include <QRgb>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

class QLabel;

namespace ostrel_ui_kit {

class UIKitButton;

// The address of a legal page ("/legal/terms", "/legal/privacy") on the platform's web site.
QUrl osLegalPageUrl(const QString& siteHost, const QString& path);

class TermsOfService : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::optional<QRgb> linkColor;
    QString leadText, termsText, joinText, privacyText;
    QUrl termsUrl, privacyUrl;
    std::optional<OsTextStyle> style;
    double textScale = 1.0;
    // Opens a link in the system browser; the default hands it to the desktop.
    std::function<void(const QUrl&)> openUrl;
  };
  explicit TermsOfService(Config config, QWidget* parent = nullptr);
  QLabel* label() const { return label_; }
  // Activates the link "terms" or "privacy" as a click on it would.
  void activateLink(const QString& which);

 private:
  Config config_;
  QLabel* label_ = nullptr;
};

class UIKitWaitlist : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::function<void()> onLogout;
    QString title, body, logoutText, supportText;
    std::function<void()> onCheckAccess;
    QString checkAccessText;
    bool isChecking = false;
    std::optional<QString> statusMessage;
    QString supportEmail;                     // where the support button writes to
    std::function<void(const QUrl&)> openUrl;  // default: the desktop's mail program
  };
  explicit UIKitWaitlist(Config config, QWidget* parent = nullptr);
  UIKitButton* checkAccessButton() const { return check_; }
  UIKitButton* logoutButton() const { return logout_; }
  UIKitButton* supportButton() const { return support_; }
  QLabel* statusLabel() const { return status_; }

 private:
  Config config_;
  UIKitButton* check_ = nullptr;
  UIKitButton* logout_ = nullptr;
  UIKitButton* support_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace ostrel_ui_kit
